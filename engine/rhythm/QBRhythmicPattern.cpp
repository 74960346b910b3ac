/*
 * Implements the non-cycle sequence; only its kind code, clone and isCycle differ from the base
 * sequence.
 */
#include "rhythm/QBRhythmicPattern.h"

#include "rw/RWDefineCollectable.h"

RW_DEFINE_COLLECTABLE (QBRhythmicPattern, classID)

int QBRhythmicPattern::getKindCode() const
{
    return getNumber() != 0 ? 6 : 3;
}

QBRhythmicItem* QBRhythmicPattern::clone() const
{
    return new QBRhythmicPattern (*this);
}

bool QBRhythmicPattern::isCycle() const
{
    return false;
}
