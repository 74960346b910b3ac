#pragma once
// The strokes of library files older than "HV300", bound to the old sound records (QBSound). They are read
// from such files, registered with QBStrokesManager, and converted into QBAnyStroke objects for an
// instrument.

#include "rw/RWCollectable.h"
#include "rw/RWCollectableInt.h"
#include "rw/RWCollectableString.h"

class QBAnyStroke;
class QBInstrument;
class QBSound;

class QBStroke : public RWCollectable
{
public:
    QBStroke() = default;
    QBStroke (const QBStroke&) = default;

    // The old sound record, or null.
    virtual QBSound* getSound() const;
    virtual RWCollectableString getName() const = 0;
    virtual bool isAudible() const = 0;
    virtual RWCollectableInt getEmphasis() const = 0;
    virtual RWCollectableInt getPitchOffset() const = 0;
    // A new stroke of `instrument` that plays like this one (the caller owns it), or null when the
    // instrument lacks what it needs or the stroke plays nothing.
    virtual QBAnyStroke* toAnyStroke (QBInstrument* instrument) const;
    virtual void setEmphasis (const RWCollectableInt& emphasis);
    virtual void setPitchOffset (const RWCollectableInt& pitchOffset);
};
