#pragma once
// A probe for item look-ups: hashes like the item whose full name is `key` and equals it.

#include "rhythm/QBRhythmicItem.h"
#include "rw/RWCollectableString.h"

class QBItemKey : public QBRhythmicItem
{
public:
    explicit QBItemKey (const RWCString& key);

    // A key with the same text.
    RWCollectable* copy() const override;
    // The hash of the key's text, as an item of that full name hashes.
    unsigned hash() const override;

    // The key unchanged.
    RWCString getFullName() const override;
    // The text after the last backslash or, failing that, the last colon; the whole key with neither.
    RWCString getName() const override;
    // A key with the same text.
    QBRhythmicItem* clone() const override;
    void resolveAfterLoad() override;

private:
    RWCollectableString key_;
};
