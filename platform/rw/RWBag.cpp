#include "rw/RWBag.h"

namespace
{
const RWCollectable* itself (const RWCollectable* e)
{
    return e;
}
} // namespace

RWBag::RWBag() : store_ (&itself) {}

RWBag::RWBag (const RWBag& other) : RWCollection (other), store_ (&itself)
{
    for (RWCollectable* p : other.store_)
        store_.add (p);
}

RWBag& RWBag::operator= (const RWBag& other)
{
    if (this != &other)
    {
        store_.clear();
        for (RWCollectable* p : other.store_)
            store_.add (p);
    }
    return *this;
}

RWCollectable* RWBag::insert (RWCollectable* a)
{
    if (a == nullptr)
        return nullptr;
    store_.add (a);
    return a;
}

std::vector<RWCollectable*> RWBag::members() const
{
    return std::vector<RWCollectable*> (store_.begin(), store_.end());
}

RWCollectable* RWBag::newSpecies() const
{
    return new RWBag;
}

RWCollectable* RWBag::copy() const
{
    return new RWBag (*this);
}

RWClassID RWBag::isA() const
{
    return rwid::bag;
}
