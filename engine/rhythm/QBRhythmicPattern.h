#pragma once
// Any sequence that is not a taal: a theka variation, a phrase of strokes or notes.

#include "rhythm/QBRhythmicSequence.h"
#include "rw/RWDefineCollectable.h"

class QBRhythmicPattern : public QBRhythmicSequence
{
public:
    static constexpr RWClassID classID = 107;

    QBRhythmicPattern() = default;
    QBRhythmicPattern (const QBRhythmicPattern&) = default;

    RW_DECLARE_COLLECTABLE

    // 6 when the item has a number, else 3.
    int getKindCode() const override;
    QBRhythmicItem* clone() const override;
    bool isCycle() const override;
};
