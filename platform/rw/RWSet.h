#pragma once
// Distinct objects by their virtual hash() and isEqual() (class ID 32811). Iterates in
// insertion order.

#include "rw/RWDefineCollectable.h"
#include "rw/RWHashedCollection.h"

class RWSet : public RWHashedCollection
{
public:
    RWSet() = default;

    // When an equal object is present, returns it and does not add a (the caller keeps
    // a); otherwise adds a and returns it. Null is ignored (returns null).
    RWCollectable* insert (RWCollectable* a);

    RW_DECLARE_COLLECTABLE

protected:
    // A member equal to one read before is dropped (rw/RWReadTable.h, rwDropped).
    void restoreMember (RWCollectable* member) override;

private:
    void reserveMembers (std::size_t n) override { store_.reserve (n); }
};
