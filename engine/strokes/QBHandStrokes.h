#pragma once
// The legacy left-hand and right-hand strokes of drums (tabla and the like). Reading one registers its
// sound and the stroke with QBStrokesManager and clears its pitch offset; it converts into a stroke of the
// instrument's part "Left Hand" or "Right Hand".

#include "rw/RWDefineCollectable.h"
#include "strokes/QBAudibleStroke.h"

class QBLeftStroke : public QBAudibleStroke
{
public:
    static constexpr RWClassID classID = 104;

    QBLeftStroke() = default;
    QBLeftStroke (QBSound* sound, const RWCollectableInt& emphasis, const RWCollectableInt& pitchOffset)
        : QBAudibleStroke (sound, emphasis, pitchOffset)
    {
    }
    QBLeftStroke (const QBLeftStroke&) = default;

    RW_DECLARE_COLLECTABLE
    void restoreGuts (RWvistream& stream) override;

    // A stroke of the part "Left Hand" (its sound of this name, added with the old sound's second value
    // as key when missing), without a note; null without such a part or without a sound.
    QBAnyStroke* toAnyStroke (QBInstrument* instrument) const override;
    // A legacy hand stroke keeps the values it was read with.
    void setEmphasis (const RWCollectableInt& emphasis) override;
    void setPitchOffset (const RWCollectableInt& pitchOffset) override;
};

class QBRightStroke : public QBAudibleStroke
{
public:
    static constexpr RWClassID classID = 109;

    QBRightStroke() = default;
    QBRightStroke (QBSound* sound, const RWCollectableInt& emphasis, const RWCollectableInt& pitchOffset)
        : QBAudibleStroke (sound, emphasis, pitchOffset)
    {
    }
    QBRightStroke (const QBRightStroke&) = default;

    RW_DECLARE_COLLECTABLE
    void restoreGuts (RWvistream& stream) override;

    // As QBLeftStroke, with the part "Right Hand".
    QBAnyStroke* toAnyStroke (QBInstrument* instrument) const override;
    void setEmphasis (const RWCollectableInt& emphasis) override;
    void setPitchOffset (const RWCollectableInt& pitchOffset) override;
};
