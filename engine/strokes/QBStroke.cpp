/*
 * Defaults for legacy strokes: no sound, no conversion, and setters that ignore their values.
 */
#include "strokes/QBStroke.h"

QBSound* QBStroke::getSound() const
{
    return nullptr;
}

QBAnyStroke* QBStroke::toAnyStroke (QBInstrument*) const
{
    return nullptr;
}

void QBStroke::setEmphasis (const RWCollectableInt&) {}

void QBStroke::setPitchOffset (const RWCollectableInt&) {}
