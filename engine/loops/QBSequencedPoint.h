#pragma once
// One point of a sequence's expression curve: a position given as a unit (counted from 1) and a percent
// within it, and the expression level (MIDI controller 11, 0..127) there.

#include <cstdint>

#include "rw/RWCollectable.h"
#include "rw/RWDefineCollectable.h"

class QBSequencedPoint : public RWCollectable
{
public:
    static constexpr RWClassID classID = 320;

    // Unit 1, percent 0, value 0.
    QBSequencedPoint();
    QBSequencedPoint (std::int32_t unit, std::int32_t percent, std::int32_t value);
    QBSequencedPoint (const QBSequencedPoint& other);
    // The three numbers.
    QBSequencedPoint& operator= (const QBSequencedPoint& other);
    ~QBSequencedPoint() override;

    RW_DECLARE_COLLECTABLE
    // unit, percent, value. Reading needs the catalogue being read: one older than "HV304" holds a
    // fraction (read and dropped) and the value; unit and percent then keep their values.
    void saveGuts (RWvostream& stream) const override;
    void restoreGuts (RWvistream& stream) override;

    std::int32_t getUnit() const { return unit_; }
    std::int32_t getPercent() const { return percent_; }
    std::int32_t getValue() const { return value_; }

private:
    std::int32_t unit_ = 1;
    std::int32_t percent_ = 0;
    std::int32_t value_ = 0;
};
