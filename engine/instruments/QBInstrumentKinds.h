#pragma once
// The kinds of instrument. They add no data: each answers its class ID and the kind's questions.
//
//   kind                    ID   copy  fixed keys  drone  default part
//   QBHVInstrument          302  -     no          no     -
//   QBRhythmicInstrument    303  yes   yes         no     -
//   QBMelodicInstrument     304  -     no          no     -
//   QBStringsInstrument     305  yes   no          no     "Main"
//   QBWindInstrument        306  yes   no          no     "Main"
//   QBDroneInstrument       316  yes   no          yes    "Main Strings"
//   QBAudioInstrument       302  yes   yes         no     -
//   QBGMInstrument          302  yes   yes         no     -
//
// Three kinds answer 302; the class registry keeps QBAudioInstrument for it, so an instrument of the other
// two kinds reads back as a QBAudioInstrument.

#include "instruments/QBInstrument.h"
#include "rw/RWDefineCollectable.h"

class QBHVInstrument : public QBInstrument
{
public:
    static constexpr RWClassID classID = 302;
    QBHVInstrument() = default;
    QBHVInstrument (const QBHVInstrument&) = default;
    RW_DECLARE_COLLECTABLE
};

class QBRhythmicInstrument : public QBHVInstrument
{
public:
    static constexpr RWClassID classID = 303;
    QBRhythmicInstrument() = default;
    QBRhythmicInstrument (const QBRhythmicInstrument&) = default;
    RW_DECLARE_COLLECTABLE
    QBInstrument* cloneInstrument() const override;
    bool hasFixedKeys() const override;
};

class QBMelodicInstrument : public QBHVInstrument
{
public:
    static constexpr RWClassID classID = 304;
    QBMelodicInstrument() = default;
    QBMelodicInstrument (const QBMelodicInstrument&) = default;
    RW_DECLARE_COLLECTABLE
};

class QBStringsInstrument : public QBMelodicInstrument
{
public:
    static constexpr RWClassID classID = 305;
    QBStringsInstrument() = default;
    QBStringsInstrument (const QBStringsInstrument&) = default;
    RW_DECLARE_COLLECTABLE
    QBInstrument* cloneInstrument() const override;
    QBInstrumentPart* getDefaultPart() const override;
};

class QBWindInstrument : public QBMelodicInstrument
{
public:
    static constexpr RWClassID classID = 306;
    QBWindInstrument() = default;
    QBWindInstrument (const QBWindInstrument&) = default;
    RW_DECLARE_COLLECTABLE
    QBInstrument* cloneInstrument() const override;
    QBInstrumentPart* getDefaultPart() const override;
};

class QBDroneInstrument : public QBHVInstrument
{
public:
    static constexpr RWClassID classID = 316;
    QBDroneInstrument() = default;
    QBDroneInstrument (const QBDroneInstrument&) = default;
    RW_DECLARE_COLLECTABLE
    QBInstrument* cloneInstrument() const override;
    bool isDrone() const override;
    QBInstrumentPart* getDefaultPart() const override;
};

class QBAudioInstrument : public QBInstrument
{
public:
    static constexpr RWClassID classID = 302;
    QBAudioInstrument() = default;
    QBAudioInstrument (const QBAudioInstrument&) = default;
    RW_DECLARE_COLLECTABLE
    QBInstrument* cloneInstrument() const override;
    bool hasFixedKeys() const override;
};

class QBGMInstrument : public QBInstrument
{
public:
    static constexpr RWClassID classID = 302;
    QBGMInstrument() = default;
    QBGMInstrument (const QBGMInstrument&) = default;
    RW_DECLARE_COLLECTABLE
    QBInstrument* cloneInstrument() const override;
    bool hasFixedKeys() const override;
};
