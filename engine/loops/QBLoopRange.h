#pragma once
// A loop of a composition: a span of ticks (480 per quarter note) with its switch, name and owner.
// Stored with its start and end moved up by two beats (960 ticks); the start and end given at
// construction are kept beside them but not stored.

#include <cstdint>

#include "rw/RWCollectable.h"
#include "rw/RWCollectableString.h"
#include "rw/RWDefineCollectable.h"

class QBComposition;

class QBLoopRange : public RWCollectable
{
public:
    static constexpr RWClassID classID = 321;

    QBLoopRange();
    // Numbers, flag and name empty; the initial start and end are start and end.
    QBLoopRange (std::int32_t start, std::int32_t end, std::int32_t enabled, QBComposition* owner);
    // Every field, the initial start and end and the owner included.
    QBLoopRange (const QBLoopRange& other);
    QBLoopRange& operator= (const QBLoopRange&) = delete;
    ~QBLoopRange() override;

    RW_DECLARE_COLLECTABLE
    // number 1, name (in place), owner (reference), number 3, number 2, start + 960, flag, enabled,
    // end + 960.
    void saveGuts (RWvostream& stream) const override;
    void restoreGuts (RWvistream& stream) override;

    std::int32_t getStart() const { return start_; }
    std::int32_t getEnd() const { return end_; }
    std::int32_t getEnabled() const { return enabled_; }
    void setStart (std::int32_t tick) { start_ = tick; }
    void setEnd (std::int32_t tick) { end_ = tick; }
    void setEnabled (std::int32_t enabled) { enabled_ = enabled; }
    char getFlag() const { return flag_; }
    void setFlag (char flag) { flag_ = flag; }
    std::int32_t getNumber1() const { return number1_; }
    std::int32_t getNumber2() const { return number2_; }
    std::uint32_t getNumber3() const { return number3_; }
    void setNumbers (std::int32_t number1, std::int32_t number2, std::uint32_t number3);
    QBComposition* getOwner() const { return owner_; }
    void setOwner (QBComposition* owner) { owner_ = owner; }
    RWCollectableString getName() const { return name_; }
    void setName (const RWCString& name) { name_ = name; }
    std::int32_t getInitialStart() const { return initialStart_; }
    std::int32_t getInitialEnd() const { return initialEnd_; }

private:
    std::int32_t start_ = 0;
    std::int32_t end_ = 0;
    std::int32_t enabled_ = 0;
    char flag_ = 0;
    std::int32_t number1_ = 0;
    std::int32_t number2_ = 0;
    std::uint32_t number3_ = 0;
    QBComposition* owner_ = nullptr;
    RWCollectableString name_;
    std::int32_t initialStart_ = 0;
    std::int32_t initialEnd_ = 0;
};
