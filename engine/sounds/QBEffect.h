#pragma once
// An effect record of older component files: two texts, stored and copied, read by nothing.

#include "rw/RWCollectableString.h"
#include "rw/RWDefineCollectable.h"

class QBEffect : public RWCollectable
{
public:
    static constexpr RWClassID classID = 322;

    QBEffect() = default;
    QBEffect (const QBEffect&) = default;
    QBEffect& operator= (const QBEffect&) = default;
    ~QBEffect() override;

    RW_DECLARE_COLLECTABLE
    // The two texts, in order.
    void restoreGuts (RWvistream& stream) override;
    void saveGuts (RWvostream& stream) const override;

    RWCollectableString getText1() const { return text1_; }
    RWCollectableString getText2() const { return text2_; }

private:
    RWCollectableString text1_;
    RWCollectableString text2_;
};
