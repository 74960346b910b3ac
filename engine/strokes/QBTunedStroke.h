#pragma once
// The legacy stroke of a string or other pitched sound: an audible stroke with a note. Equal tuned strokes
// are shared through QBStrokesManager: reading one that equals a registered stroke records it as a
// duplicate.

#include "rw/RWDefineCollectable.h"
#include "strokes/QBAudibleStroke.h"

class QBSwar;

class QBTunedStroke : public QBAudibleStroke
{
public:
    static constexpr RWClassID classID = 161;

    QBTunedStroke() = default;
    QBTunedStroke (QBSound* sound, const RWCollectableInt& emphasis, const RWCollectableInt& pitchOffset, QBSwar* swar);
    QBTunedStroke (const QBTunedStroke& other);

    RW_DECLARE_COLLECTABLE
    // Another tuned stroke equal as an audible stroke, with the same note object.
    bool isEqual (const RWCollectable* other) const override;
    // The audible stroke's fields, then the note (reference).
    void saveGuts (RWvostream& stream) const override;
    // The canonical note replaces the one read.
    void restoreGuts (RWvistream& stream) override;

    QBAnyStroke* toAnyStroke (QBInstrument* instrument) const override;
    // The stroke of the part and sound that the old sound's name describes ("Main - Sa": the sound "Main"
    // of the default part, stroke name "Sa"; "Chikari ..." and "Sympathetic ..." strings have parts of
    // their own). Null without the part or without a sound.
    QBAnyStroke* toTunedAnyStroke (QBInstrument* instrument) const;
    void setEmphasis (const RWCollectableInt& emphasis) override;
    void setPitchOffset (const RWCollectableInt& pitchOffset) override;

    QBSwar* getSwar() const { return swar_; }

private:
    QBSwar* swar_ = nullptr;
};
