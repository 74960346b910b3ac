/*
 * Numbers the objects of one top-level write in the order they are added: objects_ holds them by
 * entry number, and index_ maps an address to its number, reading addresses back through objects_.
 */
#include "rw/RWStoreTable.h"

#include <stdexcept>

#include "rw/RWCollectable.h"

RWStoreTable* RWStoreTable::current()
{
    return Scope::current();
}

RWStoreTable::RWStoreTable()
{
    // Entry 0 is taken here, so the first object added gets 1.
    add (rwNil());
}

std::int32_t RWStoreTable::find (const RWCollectable* obj) const
{
    const std::uint32_t n = index_.find (obj, [this] (std::uint32_t m) -> const void* { return objects_[m]; });
    return n == RWPointerIndex::none ? -1 : static_cast<std::int32_t> (n);
}

std::int32_t RWStoreTable::add (const RWCollectable* obj)
{
    // Entry numbers are written as ints.
    if (objects_.size() > static_cast<std::size_t> (INT32_MAX))
        throw std::length_error ("too many objects in one write");
    const auto n = static_cast<std::uint32_t> (objects_.size());
    objects_.push_back (obj);
    try
    {
        index_.assign (obj, n, [this] (std::uint32_t m) -> const void* { return objects_[m]; });
    }
    catch (...)
    {
        // Keeps objects_ and index_ in step if the index throws.
        objects_.pop_back();
        throw;
    }
    return static_cast<std::int32_t> (n);
}

void RWStoreTable::forget (const RWCollectable* obj) noexcept
{
    index_.erase (obj, [this] (std::uint32_t m) -> const void* { return objects_[m]; });
}
