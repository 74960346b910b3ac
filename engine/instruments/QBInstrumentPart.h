#pragma once
// A named part of an instrument ("Main", "Left Hand", "Chikari Strings", ...) holding the sounds that
// strokes play. The part owns its sounds; the instrument owns its parts.

#include <cstdint>

#include "rw/RWCollectable.h"
#include "rw/RWCollectableString.h"
#include "rw/RWDefineCollectable.h"
#include "rw/RWOrdered.h"

class QBInstrument;
class QBInstrumentSound;
class QBSwar;

class QBInstrumentPart : public RWCollectable
{
public:
    static constexpr RWClassID classID = 310;

    QBInstrumentPart();
    explicit QBInstrumentPart (const RWCString& name);
    // Copies every field (the last note and the instrument included) and every sound; each sound copy's
    // part is the new part.
    QBInstrumentPart (const QBInstrumentPart& other);
    QBInstrumentPart& operator= (const QBInstrumentPart&) = delete;
    // Destroys the sounds.
    ~QBInstrumentPart() override;

    RW_DECLARE_COLLECTABLE
    // name, spareShort1, spareShort2, baseKey, sounds, spareLong3, spareLong2, spareLong1, spareFlag,
    // instrument, then from "HV306" (file version) altChannel, spareInt1, spareInt3, spareInt2.
    // After reading, every sound's part is this part.
    void restoreGuts (RWvistream& stream) override;
    void saveGuts (RWvostream& stream) const override;

    RWCollectableString getName() const { return name_; }

    // The first sound named exactly `name`, else null.
    QBInstrumentSound* findSound (const RWCString& name) const;
    // A new sound of this part, appended; null (and nothing added) when the part has a sound of that name.
    QBInstrumentSound* addSound (const RWCString& name, QBSwar* rangeLow, QBSwar* rangeHigh, std::int16_t key);

    // Stores key as the part's last note and returns the previous one.
    std::int32_t exchangeLastNote (std::int32_t key);
    // The last note of the part and of every sound become -1.
    void resetLastNotes();

    const RWOrdered& getSounds() const { return sounds_; }
    QBInstrument* getInstrument() const { return instrument_; }
    void setInstrument (QBInstrument* instrument) { instrument_ = instrument; }
    std::int16_t getBaseKey() const { return baseKey_; }
    void setBaseKey (std::int16_t key) { baseKey_ = key; }
    std::int32_t getAltChannel() const { return altChannel_; }
    void setAltChannel (std::int32_t flag) { altChannel_ = flag; }
    std::int32_t getLastNote() const { return lastNote_; }

    std::int16_t getSpareShort1() const { return spareShort1_; }
    std::int16_t getSpareShort2() const { return spareShort2_; }
    std::uint32_t getSpareLong1() const { return spareLong1_; }
    std::uint32_t getSpareLong2() const { return spareLong2_; }
    std::uint32_t getSpareLong3() const { return spareLong3_; }
    bool getSpareFlag() const { return spareFlag_; }
    std::int32_t getSpareInt1() const { return spareInt1_; }
    std::int32_t getSpareInt2() const { return spareInt2_; }
    std::int32_t getSpareInt3() const { return spareInt3_; }

private:
    RWCollectableString name_;
    std::int16_t spareShort1_ = 0;
    std::int16_t spareShort2_ = 0;
    std::int16_t baseKey_ = 0;
    RWOrdered sounds_;
    std::uint32_t spareLong1_ = 0;
    std::uint32_t spareLong2_ = 0;
    std::uint32_t spareLong3_ = 0;
    bool spareFlag_ = true;
    std::int32_t lastNote_ = -1;
    QBInstrument* instrument_ = nullptr;
    std::int32_t altChannel_ = 0;
    std::int32_t spareInt1_ = 0;
    std::int32_t spareInt2_ = -1;
    std::int32_t spareInt3_ = -1;
};
