#pragma once
// The class registry: class ID -> create function. The first registration of an ID wins.

#include <map>
#include <mutex>

#include "rw/RWClassID.h"

class RWCollectable;

using RWUserCreator = RWCollectable* (*) ();

class RWFactory
{
public:
    static RWFactory& instance();

    // Adds the pair unless the ID is already registered; returns true when added.
    bool addFunction (RWUserCreator fn, RWClassID id);
    void removeFunction (RWClassID id);
    bool contains (RWClassID id) const;
    // A new object of the class, or null for an ID the registry does not hold.
    RWCollectable* create (RWClassID id) const;

private:
    RWFactory() = default;
    mutable std::mutex lock_;
    std::map<RWClassID, RWUserCreator> creators_;
};

bool rwAddToFactory (RWUserCreator fn, RWClassID id);
void rwRemoveFromFactory (RWClassID id);
RWCollectable* rwCreateFromFactory (RWClassID id);
