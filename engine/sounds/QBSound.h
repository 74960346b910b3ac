#pragma once
// A sound record of older component files: three texts, five numbers, a reference and a
// list. The legacy strokes take its name and its second number (the MIDI key of the sound
// a converted stroke gets). Sounds order, compare and hash by their name alone.

#include <cstdint>

#include "rw/RWCollectableInt.h"
#include "rw/RWCollectableString.h"
#include "rw/RWDefineCollectable.h"
#include "rw/RWOrdered.h"

class QBSound : public RWCollectable
{
public:
    static constexpr RWClassID classID = 114;

    QBSound();
    // Copies the texts and numbers (the plain number too); shares the reference and the
    // list's elements (a new list holding the same pointers).
    QBSound (const QBSound&) = default;
    QBSound& operator= (const QBSound&) = default;
    // Deletes neither the referenced object nor the list's elements (those a file held for a sound alone
    // are kept in persist/QBUnownedObjects.h).
    ~QBSound() override;

    RW_DECLARE_COLLECTABLE
    // By name; an object of another class is never equal (compareTo non-zero).
    int compareTo (const RWCollectable* other) const override;
    unsigned hash() const override;
    bool isEqual (const RWCollectable* other) const override;
    // Name, second and third text, numbers 1 to 5, the list (its elements as object
    // references), then the reference. The plain number is not stored.
    void restoreGuts (RWvistream& stream) override;
    void saveGuts (RWvostream& stream) const override;

    RWCollectableString getName() const { return name_; }
    RWCollectableString getText2() const { return text2_; }
    RWCollectableString getText3() const { return text3_; }
    RWCollectableInt getValue1() const { return value1_; }
    RWCollectableInt getValue2() const { return value2_; }
    RWCollectableInt getValue3() const { return value3_; }
    RWCollectableInt getValue4() const { return value4_; }
    RWCollectableInt getValue5() const { return value5_; }
    // Copied with the record, never stored.
    std::int32_t getPlainValue() const { return plainValue_; }
    void setPlainValue (std::int32_t value) { plainValue_ = value; }
    // Neither is owned by the sound.
    const RWCollectable* getReference() const { return reference_; }
    const RWOrdered& getList() const { return list_; }

private:
    RWCollectableString name_ { "Sound" };
    RWCollectableString text2_;
    RWCollectableString text3_;
    RWCollectableInt value1_;
    RWCollectableInt value2_;
    std::int32_t plainValue_ = 0;
    RWCollectableInt value3_;
    RWCollectableInt value4_;
    RWCollectableInt value5_;
    RWCollectable* reference_ = nullptr;
    RWOrdered list_;
};
