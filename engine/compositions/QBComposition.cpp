#include "compositions/QBComposition.h"

QBComposition::QBComposition() = default;

QBComposition::~QBComposition() = default;

RWCollectable* QBComposition::newSpecies() const {
    return new QBComposition;
}

RWClassID QBComposition::isA() const {
    return classID;
}

void QBComposition::setFileVersion(const RWCString& tag) {
    fileVersion_ = tag;
}
