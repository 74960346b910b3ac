/*
 * Keeps object pointers in insertion order: insert appends, the at overloads and removeAt check
 * the position against entries() and raise RWBoundsError past the end, and find and remove locate
 * their element through index, which matches by the argument's isEqual.
 */
#include "rw/RWOrdered.h"

#include <string>

#include "rw/RWBoundsError.h"
#include "rw/RWDefineCollectable.h"

namespace
{
[[noreturn]] void outOfBounds (std::size_t i, std::size_t n)
{
    // For i = 5 in three entries the message reads "index 5 out of bounds (3 entries)".
    throw RWBoundsError ("index " + std::to_string (i) + " out of bounds (" + std::to_string (n) + " entries)");
}
} // namespace

RWCollectable* RWOrdered::insert (RWCollectable* a)
{
    items_.push_back (a);
    return a;
}

RWCollectable*& RWOrdered::at (std::size_t i)
{
    if (i >= items_.size())
        outOfBounds (i, items_.size());
    return items_[i];
}

RWCollectable* RWOrdered::at (std::size_t i) const
{
    if (i >= items_.size())
        outOfBounds (i, items_.size());
    return items_[i];
}

RWCollectable* RWOrdered::removeAt (std::size_t i)
{
    if (i >= items_.size())
        outOfBounds (i, items_.size());
    RWCollectable* p = items_[i];
    // The pointer is handed back, not deleted here.
    items_.erase (items_.begin() + static_cast<std::ptrdiff_t> (i));
    return p;
}

std::ptrdiff_t RWOrdered::index (const RWCollectable* a) const
{
    if (a == nullptr)
        return -1;
    // Null members are skipped, so isEqual never receives null.
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i] != nullptr && a->isEqual (items_[i]))
            return static_cast<std::ptrdiff_t> (i);
    return -1;
}

RWCollectable* RWOrdered::find (const RWCollectable* a) const
{
    std::ptrdiff_t i = index (a);
    return i < 0 ? nullptr : items_[static_cast<std::size_t> (i)];
}

RWCollectable* RWOrdered::remove (const RWCollectable* a)
{
    std::ptrdiff_t i = index (a);
    // Only the first equal element goes.
    return i < 0 ? nullptr : removeAt (static_cast<std::size_t> (i));
}

RW_DEFINE_COLLECTABLE (RWOrdered, rwid::ordered)
