/*
 * Implements a sound: a name, a low and a high range note, its part, and its own key. Reading
 * replaces the loaded range notes with the note table's canonical ones. midiKey picks a rule by
 * the instrument's kind. Fixed-key instruments and sounds with no instrument play the sound's key,
 * degree-keyed ones offset that key by scale degree, and the rest offset the drone key or the
 * part's base key by the note's index. exchangeLastNote follows the same split.
 */
#include "instruments/QBInstrumentSound.h"

#include <iostream>

#include "instruments/QBInstrument.h"
#include "instruments/QBInstrumentPart.h"
#include "notes/QBSwar.h"
#include "notes/QBSwarManager.h"
#include "playback/QBMIDIPatch.h"
#include "rw/RWDefineCollectable.h"
#include "rw/RWObjectIO.h"
#include "rw/RWvistream.h"
#include "rw/RWvostream.h"

namespace
{

// 0 for a key outside the MIDI range.
int inMidiRange (long long key)
{
    // For example, 130 or -3 gives 0, while 64 gives 64.
    return (key < 0 || key > 127) ? 0 : static_cast<int> (key);
}

// Both absent, or the same note (by index: ranges are stored as separate note objects).
bool sameNote (const QBSwar* a, const QBSwar* b)
{
    // Two null notes count as the same; one null and one set note do not.
    if (a == nullptr || b == nullptr)
        return a == b;
    return a->getIndex() == b->getIndex();
}

QBSwar* canonical (QBSwar* loaded)
{
    // A null loaded note stays null and is not looked up.
    return loaded == nullptr ? nullptr : QBSwarManager::instance().canonicalSwar (loaded);
}

} // namespace

QBInstrumentSound::QBInstrumentSound() = default;

QBInstrumentSound::QBInstrumentSound (const RWCString& name, QBSwar* rangeLow, QBSwar* rangeHigh,
                                      QBInstrumentPart* part, std::int16_t key)
    : name_ (name),
      rangeLow_ (rangeLow),
      rangeHigh_ (rangeHigh),
      part_ (part),
      key_ (key)
{
}

QBInstrumentSound::QBInstrumentSound (const QBInstrumentSound& other)
    : RWCollectable (other),
      name_ (other.name_),
      rangeLow_ (other.rangeLow_),
      rangeHigh_ (other.rangeHigh_),
      part_ (other.part_),
      lastNote_ (other.lastNote_),
      lastChannel_ (other.lastChannel_),
      key_ (other.key_)
{
}

QBInstrumentSound::~QBInstrumentSound() = default;

RW_DEFINE_COLLECTABLE (QBInstrumentSound, classID)

void QBInstrumentSound::saveGuts (RWvostream& stream) const
{
    RWCollectable::saveGuts (stream);
    stream << name_;
    stream << static_cast<const RWCollectable*> (rangeLow_);
    stream << static_cast<const RWCollectable*> (rangeHigh_);
    stream << static_cast<const RWCollectable*> (part_);
    stream << static_cast<short> (key_);
}

void QBInstrumentSound::restoreGuts (RWvistream& stream)
{
    RWCollectable::restoreGuts (stream);
    stream >> name_;
    // The notes read go to the note table, which owns them; the sound keeps the canonical notes.
    rangeLow_ = canonical (rwReadAs<QBSwar> (stream));
    rangeHigh_ = canonical (rwReadAs<QBSwar> (stream));
    // QBInstrumentPart::restoreGuts re-points the sound if this pointer names another part.
    part_ = rwReadAs<QBInstrumentPart> (stream);
    short key = 0;
    stream >> key;
    key_ = key;
}

QBInstrument* QBInstrumentSound::getInstrument() const
{
    return part_ == nullptr ? nullptr : part_->getInstrument();
}

std::int32_t QBInstrumentSound::exchangeLastNote (std::int32_t key)
{
    const QBInstrument* instrument = getInstrument();
    // For fixed-key and degree-keyed instruments the previous note is the part's, shared by all
    // its sounds; otherwise each sound keeps its own.
    if (instrument != nullptr && (instrument->hasFixedKeys() || instrument->isDegreeKeyed()))
        return part_->exchangeLastNote (key);
    const std::int32_t previous = lastNote_;
    lastNote_ = key;
    return previous;
}

std::int32_t QBInstrumentSound::exchangeLastChannel (std::int32_t channel)
{
    const std::int32_t previous = lastChannel_;
    lastChannel_ = channel;
    return previous;
}

int QBInstrumentSound::midiKey (const QBSwar* note, int transposition, const QBMIDIPatch* patch) const
{
    const QBInstrument* instrument = getInstrument();
    // A sound outside an instrument has nothing but its own key.
    if (instrument == nullptr || instrument->hasFixedKeys())
        return key_;

    long long base = 0;
    if (instrument->isDrone())
    {
        base = key_;
    }
    else if (instrument->isDegreeKeyed())
    {
        // A sound whose range is a single note, or that has no range at all, plays its own key
        // whatever the note.
        if (sameNote (rangeLow_, rangeHigh_))
            return key_;
        if (note == nullptr)
            return noKey;
        // Degree 1 adds nothing. For example, key 40, degree 3 and transposition 9 give 40 + 2 + 9
        // - 12 = 39.
        long long key = static_cast<long long> (key_) + (note->getDegree() - 1) + transposition;
        if (transposition >= 8)
            key -= 12;
        return inMidiRange (key);
    }
    else
    {
        base = part_->getBaseKey();
    }

    if (note == nullptr)
        return noKey;
    // Index 60 maps to base - 12. For example, index 62 with base key 72 and no patch or
    // transposition gives 2 + 72 - 12 = 62.
    long long key = (static_cast<long long> (note->getIndex()) - 60) + base - 12;
    // Only the part named exactly "Main" follows the patch's octave, at 12 keys per step.
    if (patch != nullptr && part_->getName() == "Main")
        key += 12LL * patch->mainOctave;
    key += transposition;
    return inMidiRange (key);
}

RWCString QBInstrumentSound::getDisplayText (const QBSwar* note) const
{
    const QBInstrument* instrument = getInstrument();
    // Fixed-key sounds show the part and sound names with no note, for example "Main : Na".
    if (instrument != nullptr && instrument->hasFixedKeys())
        return part_->getName() + " : " + name_;
    // Style 1 (the default) and anything below it give Hindustani names. A sound with no
    // instrument uses them too.
    const bool hindustani = instrument == nullptr || instrument->getNoteNameStyle() <= 1;
    return name_ + " : " + (note == nullptr ? RWCString ("-") : note->getDisplayName (hindustani));
}
