#pragma once
// A legacy stroke that sounds: an old sound record, an emphasis and a pitch offset. Strokes of one class
// are equal when their names (the sound's name), emphases and pitch offsets are; they hash by the name.

#include <cstdint>

#include "strokes/QBStroke.h"

class QBStrokesManager;

class QBAudibleStroke : public QBStroke
{
public:
    QBAudibleStroke();
    QBAudibleStroke (QBSound* sound, const RWCollectableInt& emphasis, const RWCollectableInt& pitchOffset);
    // Through the source's getSound, getEmphasis and getPitchOffset.
    QBAudibleStroke (const QBAudibleStroke& other);

    // Names as text; another kind of object orders by address.
    int compareTo (const RWCollectable* other) const override;
    unsigned hash() const override;
    // A stroke of the same class with an equal name, emphasis and pitch offset.
    bool isEqual (const RWCollectable* other) const override;
    // sound (reference), emphasis and pitch offset (objects).
    void saveGuts (RWvostream& stream) const override;

    QBSound* getSound() const override { return sound_; }
    // The sound's name; "" without a sound.
    RWCollectableString getName() const override;
    bool isAudible() const override;
    RWCollectableInt getEmphasis() const override { return emphasis_; }
    RWCollectableInt getPitchOffset() const override { return pitchOffset_; }
    void setEmphasis (const RWCollectableInt& emphasis) override;
    void setPitchOffset (const RWCollectableInt& pitchOffset) override;

protected:
    // Reads the sound, lets `registerSound` of the strokes manager record it, then reads the emphasis and
    // the pitch offset.
    void restoreSoundAndValues (RWvistream& stream, void (QBStrokesManager::*registerSound) (QBSound*));

    RWCollectableInt emphasis_;
    RWCollectableInt pitchOffset_;
    QBSound* sound_ = nullptr;
    std::int32_t spare_ = 0;
};
