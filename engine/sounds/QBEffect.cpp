#include "sounds/QBEffect.h"

#include "rw/RWObjectIO.h"

QBEffect::~QBEffect() = default;

RWCollectable* QBEffect::newSpecies() const
{
    return new QBEffect;
}

RWCollectable* QBEffect::copy() const
{
    return new QBEffect(*this);
}

RWClassID QBEffect::isA() const
{
    return classID;
}

void QBEffect::saveGuts(RWvostream& stream) const
{
    RWCollectable::saveGuts(stream);
    rwWriteObject(stream, &text1_);
    rwWriteObject(stream, &text2_);
}

void QBEffect::restoreGuts(RWvistream& stream)
{
    RWCollectable::restoreGuts(stream);
    rwReadInto(stream, text1_);
    rwReadInto(stream, text2_);
}
