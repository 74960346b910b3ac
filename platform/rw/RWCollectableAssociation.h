#pragma once
// A key/value pair of a dictionary (class ID 32776). Owns neither. Equality, ordering
// and hash are the key's. Stored as the key's frame, then the value's frame; a stored
// pair whose key is another pair fails the read.

#include "rw/RWCollectable.h"
#include "rw/RWDefineCollectable.h"

class RWCollectableAssociation : public RWCollectable
{
public:
    RWCollectableAssociation() = default;
    RWCollectableAssociation (RWCollectable* key, RWCollectable* value) : key_ (key), value_ (value) {}

    RWCollectable* key() const { return key_; }
    RWCollectable* value() const { return value_; }
    // Sets the value and returns the old one.
    RWCollectable* value (RWCollectable* v);

    RW_DECLARE_COLLECTABLE
    int compareTo (const RWCollectable* other) const override;
    unsigned hash() const override;
    bool isEqual (const RWCollectable* other) const override;
    void restoreGuts (RWvistream& stream) override;
    void saveGuts (RWvostream& stream) const override;

private:
    RWCollectable* key_ = nullptr;
    RWCollectable* value_ = nullptr;
};
