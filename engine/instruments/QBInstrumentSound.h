#pragma once
// A named sound of an instrument part: what a stroke plays. It turns a note into a MIDI key according to
// the kind of its instrument, remembers the last note and channel it sounded, and gives a stroke's text.

#include <cstdint>

#include "rw/RWCollectable.h"
#include "rw/RWCollectableString.h"
#include "rw/RWDefineCollectable.h"

class QBInstrument;
class QBInstrumentPart;
class QBMIDIPatch;
class QBSwar;

class QBInstrumentSound : public RWCollectable
{
public:
    static constexpr RWClassID classID = 311;

    // midiKey's answer when the sound needs a note to find its key and none is given: play nothing.
    static constexpr int noKey = -1;

    QBInstrumentSound();
    QBInstrumentSound (const RWCString& name, QBSwar* rangeLow, QBSwar* rangeHigh, QBInstrumentPart* part,
                       std::int16_t key);
    // Copies every field, the last note and channel and the part included (a part's copy re-points it).
    QBInstrumentSound (const QBInstrumentSound& other);
    QBInstrumentSound& operator= (const QBInstrumentSound&) = delete;
    ~QBInstrumentSound() override;

    RW_DECLARE_COLLECTABLE
    // name (in place), rangeLow, rangeHigh, part (pointers), key (short). The range notes read are
    // replaced by the canonical notes of their indexes.
    void restoreGuts (RWvistream& stream) override;
    void saveGuts (RWvostream& stream) const override;

    RWCollectableString getName() const { return name_; }
    QBSwar* getRangeLow() const { return rangeLow_; }
    QBSwar* getRangeHigh() const { return rangeHigh_; }
    QBInstrumentPart* getPart() const { return part_; }
    void setPart (QBInstrumentPart* part) { part_ = part; }
    std::int16_t getKey() const { return key_; }
    std::int32_t getLastNote() const { return lastNote_; }
    std::int32_t getLastChannel() const { return lastChannel_; }
    void setLastNote (std::int32_t note) { lastNote_ = note; }
    // The instrument of the part, or null.
    QBInstrument* getInstrument() const;

    // Stores key as the last note and returns the previous one. Fixed-key and degree-keyed instruments
    // keep the last note on the part, shared by its sounds.
    std::int32_t exchangeLastNote (std::int32_t key);
    // Stores channel as the last channel and returns the previous one.
    std::int32_t exchangeLastChannel (std::int32_t channel);

    // The MIDI key for playing this sound at `note`, transposed by `transposition` semitones, with the
    // track's patch or null. 0 when a key computed from the note leaves 0..127; noKey when the sound needs
    // a note and `note` is null.
    int midiKey (const QBSwar* note, int transposition, const QBMIDIPatch* patch) const;

    // Fixed-key instruments: part name + " : " + sound name. Others: sound name + " : " + the note's
    // display name in the instrument's note-name style ("-" without a note).
    RWCString getDisplayText (const QBSwar* note) const;

private:
    RWCollectableString name_;
    QBSwar* rangeLow_ = nullptr;
    QBSwar* rangeHigh_ = nullptr;
    QBInstrumentPart* part_ = nullptr;
    std::int32_t lastNote_ = -1;
    std::int32_t lastChannel_ = -1;
    std::int16_t key_ = 0;
};
