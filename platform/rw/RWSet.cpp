#include "rw/RWSet.h"

#include "rw/RWReadTable.h"

namespace
{
const RWCollectable* itself (const RWCollectable* e)
{
    return e;
}
} // namespace

RWSet::RWSet() : store_ (&itself) {}

RWSet::RWSet (const RWSet& other) : RWCollection (other), store_ (&itself)
{
    for (RWCollectable* p : other.store_)
        store_.add (p);
}

RWSet& RWSet::operator= (const RWSet& other)
{
    if (this != &other)
    {
        store_.clear();
        for (RWCollectable* p : other.store_)
            store_.add (p);
    }
    return *this;
}

RWCollectable* RWSet::insert (RWCollectable* a)
{
    if (a == nullptr)
        return nullptr;
    return store_.findOrAdd (a);
}

void RWSet::restoreMember (RWCollectable* member)
{
    if (insert (member) != member)
        rwDropped (member);
}

std::vector<RWCollectable*> RWSet::members() const
{
    return std::vector<RWCollectable*> (store_.begin(), store_.end());
}

RWCollectable* RWSet::newSpecies() const
{
    return new RWSet;
}

RWCollectable* RWSet::copy() const
{
    return new RWSet (*this);
}

RWClassID RWSet::isA() const
{
    return rwid::set;
}
