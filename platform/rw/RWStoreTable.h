#pragma once
// The per-thread table of objects written during one top-level write: an object's
// address -> its entry number. Entry 0 is the nil object. An object destroyed while the
// write is active leaves the table (its entry number stays used).

#include <cstdint>
#include <vector>

#include "rw/RWPointerIndex.h"
#include "rw/RWTableScope.h"

class RWCollectable;

class RWStoreTable
{
public:
    // The table of the top-level write active on this thread, or null.
    static RWStoreTable* current();

    // Entry number of the object, or -1 when it is not in the table.
    std::int32_t find (const RWCollectable* obj) const;
    // Enters the object with the next entry number and returns that number.
    std::int32_t add (const RWCollectable* obj);
    // Called by the destructor of every RWCollectable.
    void forget (const RWCollectable* obj) noexcept;

    // Installs a table for the outermost write on this thread; nested scopes share it.
    using Scope = RWTableScope<RWStoreTable>;

private:
    friend class RWTableScope<RWStoreTable>;
    RWStoreTable();
    // The objects by entry number, and their index by address.
    std::vector<const RWCollectable*> objects_;
    RWPointerIndex index_;
};
