/*
 * Stores one member per equal value; a restored member that matches an earlier one is dropped.
 */
#include "rw/RWSet.h"

#include "rw/RWReadTable.h"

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

RW_DEFINE_COLLECTABLE (RWSet, rwid::set)
