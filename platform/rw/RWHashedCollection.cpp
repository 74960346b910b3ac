/*
 * Holds the shared part of the set and bag: a hashed store keyed by each member itself, and
 * copying that re-adds every pointer so that both collections share the members.
 */
#include "rw/RWHashedCollection.h"

namespace
{
const RWCollectable* itself (const RWCollectable* e)
{
    return e;
}
} // namespace

RWHashedCollection::RWHashedCollection() : store_ (&itself) {}

RWHashedCollection::RWHashedCollection (const RWHashedCollection& other) : RWCollection (other), store_ (&itself)
{
    for (RWCollectable* p : other.store_)
        store_.add (p);
}

RWHashedCollection& RWHashedCollection::operator= (const RWHashedCollection& other)
{
    if (this != &other)
    {
        // Assignment drops the old pointers without deleting them.
        store_.clear();
        for (RWCollectable* p : other.store_)
            store_.add (p);
    }
    return *this;
}

std::vector<RWCollectable*> RWHashedCollection::members() const
{
    return std::vector<RWCollectable*> (store_.begin(), store_.end());
}
