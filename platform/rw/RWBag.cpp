/*
 * A null member is refused; other pointers are all stored, duplicates included.
 */
#include "rw/RWBag.h"

RWCollectable* RWBag::insert (RWCollectable* a)
{
    if (a == nullptr)
        return nullptr;
    store_.add (a);
    return a;
}

RW_DEFINE_COLLECTABLE (RWBag, rwid::bag)
