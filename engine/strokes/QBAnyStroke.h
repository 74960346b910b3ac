#pragma once
// One stroke of an element: a sound of an instrument part, optionally a note, an interned stroke name
// ("Mute" silences), an emphasis that raises or lowers the velocity, and a pitch offset.
//
// The stroke name is a symbol of kind 6 of the symbol manager of the current catalogue of the sound's
// instrument; the stroke does not own it. A stroke whose sound leads to no catalogue keeps its own copy.
//
// Playing a stroke ends the note its sound (or, on a track keyed from the notes, the track) left sounding
// and starts its own, all at one tick: pitch-wheel centre, note-off, note-on, in that order.

#include <cstdint>
#include <memory>

#include "rw/RWCollectable.h"
#include "rw/RWCollectableString.h"
#include "rw/RWDefineCollectable.h"

class GTFraction;
class QBFactory;
class QBInstrument;
class QBInstrumentSound;
class QBInstrumentTrack;
class QBSwar;

class QBAnyStroke : public RWCollectable
{
public:
    static constexpr RWClassID classID = 312;
    // The symbol kind of stroke names.
    static constexpr unsigned strokeNameKind = 6;

    QBAnyStroke();
    QBAnyStroke (QBInstrumentSound* sound, QBSwar* swar, const RWCString& name, std::int32_t emphasis,
                 std::int32_t pitchOffset);
    // The same sound, note and symbol.
    QBAnyStroke (const QBAnyStroke& other);
    QBAnyStroke& operator= (const QBAnyStroke&) = delete;
    ~QBAnyStroke() override;

    RW_DECLARE_COLLECTABLE
    // sound (reference), pitch offset, stroke name (reference), note (reference), emphasis. Reading
    // interns the name in the sound's catalogue and takes the canonical note; a file older than "HV306"
    // has its emphasis and pitch offset converted to the current steps.
    void saveGuts (RWvostream& stream) const override;
    void restoreGuts (RWvistream& stream) override;

    // The same object, or the same sound, pitch offset, note and emphasis and stroke names of equal text.
    bool equals (const QBAnyStroke* other) const;
    // The sound's display text for the stroke's note; "" without a sound.
    RWCString getText() const;
    // sound := the instrument's sound named like the current one, else its sound "Main", else none.
    void relinkSound (const QBInstrument* instrument);
    // Moves the stroke into another catalogue: the name interned there, the sound the catalogue's
    // instrument's sound that plays like the current one.
    void relink (QBFactory* catalogue);

    // Sends the stroke's events into the track at the tick of element offset d within the cycle at
    // position p of a sequence of `length` beats. `meend` keeps a stroke of a part flagged for the
    // alternate channel on the main channel. Speed, element index and track index are not used for the
    // events. A stroke without a sound, or without the note its key needs, sends nothing.
    void play (QBInstrumentTrack* track, const GTFraction& length, const GTFraction& p, const GTFraction& speed,
               const GTFraction& d, bool meend, int elementIndex, int trackIndex) const;

    // The track channel the stroke's note takes (before a track keyed from the notes takes its main
    // channel): the alternate channel for a part flagged for it, or, on a melodic instrument that has such
    // a part, for every part unless `meend` keeps a main part on the main channel. altFound tells whether
    // the instrument's parts were walked and a flagged one found. Needs a sound.
    std::int32_t channelFor (const QBInstrumentTrack& track, bool meend, bool& altFound) const;
    // The tick of a stroke: 4 x trunc((tick offset + 480 x length x (p + d)) / 4).
    static std::int32_t strokeTick (const GTFraction& length, const GTFraction& p, const GTFraction& d);
    // The velocity of an emphasis: base velocity + 4 x emphasis, clamped to 0..127.
    static std::int32_t velocityFor (std::int32_t emphasis);

    QBInstrumentSound* getSound() const { return sound_; }
    QBSwar* getSwar() const { return swar_; }
    const RWCollectableString* getStrokeName() const { return strokeName_; }
    std::int32_t getEmphasis() const { return emphasis_; }
    std::int32_t getPitchOffset() const { return pitchOffset_; }

private:
    void setStrokeName (const RWCString& name);

    std::int32_t emphasis_ = 0;
    std::int32_t pitchOffset_ = 0;
    QBSwar* swar_ = nullptr;
    RWCollectableString* strokeName_ = nullptr;
    QBInstrumentSound* sound_ = nullptr;
    // The name, when no catalogue took it.
    std::unique_ptr<RWCollectableString> ownName_;
};
