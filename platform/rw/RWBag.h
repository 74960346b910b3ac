#pragma once
// A counted multiset (class ID 32795): every inserted pointer is kept, equal objects
// (by hash() and isEqual()) are counted together. Iterates in insertion order.

#include <cstddef>

#include "rw/RWDefineCollectable.h"
#include "rw/RWHashedCollection.h"

class RWBag : public RWHashedCollection
{
public:
    RWBag() = default;

    // Adds a and returns it. Null is ignored (returns null).
    RWCollectable* insert (RWCollectable* a);
    // How many members are equal to a.
    std::size_t occurrencesOf (const RWCollectable* a) const { return store_.count (a); }

    RW_DECLARE_COLLECTABLE

protected:
    void restoreMember (RWCollectable* member) override { insert (member); }
};
