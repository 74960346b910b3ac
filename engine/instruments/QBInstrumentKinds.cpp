/*
 * Registers each instrument kind with the class registry under its class ID. It also gives the
 * overrides that decide whether sounds play fixed keys, whether the instrument is a drone, and
 * which part plays by default. A kind answers the QBInstrument defaults for anything it does not
 * override.
 */
#include "instruments/QBInstrumentKinds.h"

#include "rw/RWDefineCollectable.h"

RW_DEFINE_COLLECTABLE (QBHVInstrument, classID)
RW_DEFINE_COLLECTABLE (QBRhythmicInstrument, classID)
RW_DEFINE_COLLECTABLE (QBMelodicInstrument, classID)
RW_DEFINE_COLLECTABLE (QBStringsInstrument, classID)
RW_DEFINE_COLLECTABLE (QBWindInstrument, classID)
RW_DEFINE_COLLECTABLE (QBDroneInstrument, classID)
RW_DEFINE_COLLECTABLE (QBAudioInstrument, classID)
RW_DEFINE_COLLECTABLE (QBGMInstrument, classID)

QBInstrument* QBRhythmicInstrument::cloneInstrument() const
{
    // The copy goes through QBInstrument's copy constructor, so the clone has the parts but no
    // catalogues and no instrument track.
    return new QBRhythmicInstrument (*this);
}

bool QBRhythmicInstrument::hasFixedKeys() const
{
    return true;
}

QBInstrument* QBStringsInstrument::cloneInstrument() const
{
    return new QBStringsInstrument (*this);
}

QBInstrumentPart* QBStringsInstrument::getDefaultPart() const
{
    // The result is null when the instrument has no part named exactly "Main"; with duplicates,
    // the first added wins.
    return findPart ("Main");
}

QBInstrument* QBWindInstrument::cloneInstrument() const
{
    return new QBWindInstrument (*this);
}

QBInstrumentPart* QBWindInstrument::getDefaultPart() const
{
    return findPart ("Main");
}

QBInstrument* QBDroneInstrument::cloneInstrument() const
{
    return new QBDroneInstrument (*this);
}

bool QBDroneInstrument::isDrone() const
{
    return true;
}

QBInstrumentPart* QBDroneInstrument::getDefaultPart() const
{
    return findPart ("Main Strings");
}

QBInstrument* QBAudioInstrument::cloneInstrument() const
{
    return new QBAudioInstrument (*this);
}

bool QBAudioInstrument::hasFixedKeys() const
{
    return true;
}

QBInstrument* QBGMInstrument::cloneInstrument() const
{
    return new QBGMInstrument (*this);
}

bool QBGMInstrument::hasFixedKeys() const
{
    return true;
}
