#pragma once
// What the two hashed collections (RWSet, RWBag) share: members kept by their virtual hash() and
// isEqual(), iterated in insertion order. Look-ups call probe->isEqual(stored), so a key object of
// another class with a matching hash finds a stored object. They differ in what insert does with a
// member equal to one already there.

#include <cstddef>
#include <vector>

#include "rw/RWCollection.h"
#include "rw/RWHashedStore.h"

class RWHashedCollection : public RWCollection
{
public:
    using const_iterator = RWHashedStore<RWCollectable>::const_iterator;

    RWCollectable* find (const RWCollectable* a) const { return store_.find (a); }
    bool contains (const RWCollectable* a) const { return find (a) != nullptr; }
    // Removes one member equal to a and returns it, or null.
    RWCollectable* remove (const RWCollectable* a) { return store_.remove (a); }
    std::size_t entries() const override { return store_.size(); }
    void clear() override { store_.clear(); }

    const_iterator begin() const { return store_.begin(); }
    const_iterator end() const { return store_.end(); }

protected:
    RWHashedCollection();
    // Copies the member pointers (the members themselves are shared).
    RWHashedCollection (const RWHashedCollection& other);
    RWHashedCollection& operator= (const RWHashedCollection& other);

    std::vector<RWCollectable*> members() const override;

    RWHashedStore<RWCollectable> store_;
};
