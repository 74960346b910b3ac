#include "instruments/QBInstrumentKinds.h"

#define QB_INSTRUMENT_KIND(Kind)                 \
    RWCollectable* Kind::newSpecies() const {    \
        return new Kind;                         \
    }                                            \
    RWCollectable* Kind::copy() const {          \
        return new Kind(*this);                  \
    }                                            \
    RWClassID Kind::isA() const {                \
        return classID;                          \
    }

QB_INSTRUMENT_KIND(QBHVInstrument)
QB_INSTRUMENT_KIND(QBRhythmicInstrument)
QB_INSTRUMENT_KIND(QBMelodicInstrument)
QB_INSTRUMENT_KIND(QBStringsInstrument)
QB_INSTRUMENT_KIND(QBWindInstrument)
QB_INSTRUMENT_KIND(QBDroneInstrument)
QB_INSTRUMENT_KIND(QBAudioInstrument)
QB_INSTRUMENT_KIND(QBGMInstrument)

#undef QB_INSTRUMENT_KIND

QBInstrument* QBRhythmicInstrument::cloneInstrument() const {
    return new QBRhythmicInstrument(*this);
}

bool QBRhythmicInstrument::hasFixedKeys() const {
    return true;
}

QBInstrument* QBStringsInstrument::cloneInstrument() const {
    return new QBStringsInstrument(*this);
}

QBInstrumentPart* QBStringsInstrument::getDefaultPart() const {
    return findPart("Main");
}

QBInstrument* QBWindInstrument::cloneInstrument() const {
    return new QBWindInstrument(*this);
}

QBInstrumentPart* QBWindInstrument::getDefaultPart() const {
    return findPart("Main");
}

QBInstrument* QBDroneInstrument::cloneInstrument() const {
    return new QBDroneInstrument(*this);
}

bool QBDroneInstrument::isDrone() const {
    return true;
}

QBInstrumentPart* QBDroneInstrument::getDefaultPart() const {
    return findPart("Main Strings");
}

QBInstrument* QBAudioInstrument::cloneInstrument() const {
    return new QBAudioInstrument(*this);
}

bool QBAudioInstrument::hasFixedKeys() const {
    return true;
}

QBInstrument* QBGMInstrument::cloneInstrument() const {
    return new QBGMInstrument(*this);
}

bool QBGMInstrument::hasFixedKeys() const {
    return true;
}
