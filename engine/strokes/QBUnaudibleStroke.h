#pragma once
// The legacy silent stroke, named "Silence". It converts to nothing.

#include "rw/RWDefineCollectable.h"
#include "strokes/QBStroke.h"

class QBUnaudibleStroke : public QBStroke
{
public:
    static constexpr RWClassID classID = 155;

    QBUnaudibleStroke() = default;
    QBUnaudibleStroke (const QBUnaudibleStroke&) = default;

    RW_DECLARE_COLLECTABLE

    RWCollectableString getName() const override;
    bool isAudible() const override;
    RWCollectableInt getEmphasis() const override;
    RWCollectableInt getPitchOffset() const override;
};
