/*
 * Gives the defaults for persistent objects: identity equality, ordering and hashing by address,
 * empty guts, and one shared nil object. The destructor removes the object from the current
 * thread's store and read tables.
 */
#include "rw/RWCollectable.h"

#include <cstdint>
#include <functional>

#include "rw/RWDefineCollectable.h"
#include "rw/RWReadTable.h"
#include "rw/RWStoreTable.h"

RW_DEFINE_COLLECTABLE (RWCollectable, rwid::nil)

RWCollectable::~RWCollectable()
{
    if (RWStoreTable* store = RWStoreTable::current())
        store->forget (this);
    if (RWReadTable* read = RWReadTable::current())
        read->forget (this);
}

unsigned RWCollectable::binaryStoreSize() const
{
    return 0;
}

int RWCollectable::compareTo (const RWCollectable* other) const
{
    // std::less gives a total order on pointers, which the built-in < does not promise for
    // unrelated objects.
    std::less<const RWCollectable*> less;
    if (this == other)
        return 0;
    return less (this, other) ? -1 : 1;
}

unsigned RWCollectable::hash() const
{
    auto bits = reinterpret_cast<std::uintptr_t> (this);
    return static_cast<unsigned> ((bits >> 4) ^ (bits >> 32));
}

bool RWCollectable::isEqual (const RWCollectable* other) const
{
    return this == other;
}

void RWCollectable::restoreGuts (RWvistream&) {}

void RWCollectable::saveGuts (RWvostream&) const {}

RWCollectable* rwNil()
{
    static RWCollectable nil;
    return &nil;
}
