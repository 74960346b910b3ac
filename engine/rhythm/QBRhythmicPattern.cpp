#include "rhythm/QBRhythmicPattern.h"

RWCollectable* QBRhythmicPattern::newSpecies() const {
    return new QBRhythmicPattern;
}

RWCollectable* QBRhythmicPattern::copy() const {
    return new QBRhythmicPattern(*this);
}

RWClassID QBRhythmicPattern::isA() const {
    return classID;
}

int QBRhythmicPattern::getKindCode() const {
    return getNumber() != 0 ? 6 : 3;
}

QBRhythmicItem* QBRhythmicPattern::clone() const {
    return new QBRhythmicPattern(*this);
}

bool QBRhythmicPattern::isCycle() const {
    return false;
}
