#include "strokes/QBUnaudibleStroke.h"

RWCollectable* QBUnaudibleStroke::newSpecies() const {
    return new QBUnaudibleStroke;
}

RWCollectable* QBUnaudibleStroke::copy() const {
    return new QBUnaudibleStroke(*this);
}

RWClassID QBUnaudibleStroke::isA() const {
    return classID;
}

RWCollectableString QBUnaudibleStroke::getName() const {
    return RWCollectableString("Silence");
}

bool QBUnaudibleStroke::isAudible() const {
    return false;
}

RWCollectableInt QBUnaudibleStroke::getEmphasis() const {
    return RWCollectableInt(0);
}

RWCollectableInt QBUnaudibleStroke::getPitchOffset() const {
    return RWCollectableInt(0);
}
