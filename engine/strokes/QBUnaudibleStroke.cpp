/*
 * The silent stroke answers with fixed values and keeps no state: the name "Silence", not audible,
 * and an emphasis and pitch offset of 0.
 */
#include "strokes/QBUnaudibleStroke.h"

#include "rw/RWDefineCollectable.h"

RW_DEFINE_COLLECTABLE (QBUnaudibleStroke, classID)

RWCollectableString QBUnaudibleStroke::getName() const
{
    return RWCollectableString ("Silence");
}

bool QBUnaudibleStroke::isAudible() const
{
    return false;
}

RWCollectableInt QBUnaudibleStroke::getEmphasis() const
{
    return RWCollectableInt (0);
}

RWCollectableInt QBUnaudibleStroke::getPitchOffset() const
{
    return RWCollectableInt (0);
}
