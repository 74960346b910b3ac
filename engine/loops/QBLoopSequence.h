#pragma once
// A record of six numbers that the object stream reads and writes; nothing else in the engine creates or
// reads one. Ordered by number 1, then number 4 (both unsigned).

#include <cstdint>

#include "rw/RWCollectable.h"
#include "rw/RWCollectableInt.h"
#include "rw/RWDefineCollectable.h"

class QBLoopSequence : public RWCollectable
{
public:
    static constexpr RWClassID classID = 156;

    QBLoopSequence();
    // Every field, the boxed numbers by value.
    QBLoopSequence (const QBLoopSequence& other);
    QBLoopSequence& operator= (const QBLoopSequence&) = delete;
    ~QBLoopSequence() override;

    RW_DECLARE_COLLECTABLE
    // Number 1, then number 4, unsigned: -1, 0 or 1.
    int compareTo (const RWCollectable* other) const override;
    // Number 1.
    unsigned hash() const override;
    // Numbers 1 and 4 equal.
    bool isEqual (const RWCollectable* other) const override;
    // number 1, number 2, number 3, boxed number 2 (in place), boxed number 1 (in place), number 4.
    void saveGuts (RWvostream& stream) const override;
    void restoreGuts (RWvistream& stream) override;

    std::uint32_t getNumber1() const { return number1_; }
    std::uint32_t getNumber2() const { return number2_; }
    std::uint32_t getNumber3() const { return number3_; }
    std::uint32_t getNumber4() const { return number4_; }
    const RWCollectableInt& getBoxed1() const { return boxed1_; }
    const RWCollectableInt& getBoxed2() const { return boxed2_; }
    void setNumbers (std::uint32_t number1, std::uint32_t number2, std::uint32_t number3, std::uint32_t number4);
    void setBoxed (std::int32_t boxed1, std::int32_t boxed2);

private:
    std::uint32_t number1_ = 0;
    std::uint32_t number2_ = 0;
    std::uint32_t number3_ = 1;
    RWCollectableInt boxed1_;
    RWCollectableInt boxed2_;
    std::uint32_t number4_ = 1;
};
