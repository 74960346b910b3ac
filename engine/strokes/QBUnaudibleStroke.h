#pragma once
// The legacy silent stroke, named "Silence". It converts to nothing.

#include "strokes/QBStroke.h"

class QBUnaudibleStroke : public QBStroke {
public:
    static constexpr RWClassID classID = 155;

    QBUnaudibleStroke() = default;
    QBUnaudibleStroke(const QBUnaudibleStroke&) = default;

    RWCollectable* newSpecies() const override;
    RWCollectable* copy() const override;
    RWClassID isA() const override;

    RWCollectableString getName() const override;
    bool isAudible() const override;
    RWCollectableInt getEmphasis() const override;
    RWCollectableInt getPitchOffset() const override;
};
