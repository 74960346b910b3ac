/*
 * Writes the base part and then the two texts as objects; restoreGuts reads them back into the
 * members in that same order.
 */
#include "sounds/QBEffect.h"

#include "rw/RWDefineCollectable.h"
#include "rw/RWObjectIO.h"

QBEffect::~QBEffect() = default;

RW_DEFINE_COLLECTABLE (QBEffect, classID)

void QBEffect::saveGuts (RWvostream& stream) const
{
    RWCollectable::saveGuts (stream);
    rwWriteObject (stream, &text1_);
    rwWriteObject (stream, &text2_);
}

void QBEffect::restoreGuts (RWvistream& stream)
{
    RWCollectable::restoreGuts (stream);
    rwReadInto (stream, text1_);
    rwReadInto (stream, text2_);
}
