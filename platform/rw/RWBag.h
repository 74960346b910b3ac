#pragma once
// A counted multiset (class ID 32795): every inserted pointer is kept, equal objects
// (by hash() and isEqual()) are counted together. Iterates in insertion order.

#include <cstddef>

#include "rw/RWCollection.h"
#include "rw/RWHashedStore.h"

class RWBag : public RWCollection
{
public:
    using const_iterator = RWHashedStore<RWCollectable>::const_iterator;

    RWBag();
    RWBag (const RWBag& other);
    RWBag& operator= (const RWBag& other);

    // Adds a and returns it. Null is ignored (returns null).
    RWCollectable* insert (RWCollectable* a);
    // How many members are equal to a.
    std::size_t occurrencesOf (const RWCollectable* a) const { return store_.count (a); }
    RWCollectable* find (const RWCollectable* a) const { return store_.find (a); }
    bool contains (const RWCollectable* a) const { return find (a) != nullptr; }
    // Removes one member equal to a and returns it, or null.
    RWCollectable* remove (const RWCollectable* a) { return store_.remove (a); }
    // All members, duplicates included.
    std::size_t entries() const override { return store_.size(); }
    void clear() override { store_.clear(); }

    const_iterator begin() const { return store_.begin(); }
    const_iterator end() const { return store_.end(); }

    RWCollectable* newSpecies() const override;
    RWCollectable* copy() const override;
    RWClassID isA() const override;

protected:
    std::vector<RWCollectable*> members() const override;
    void restoreMember (RWCollectable* member) override { insert (member); }

private:
    RWHashedStore<RWCollectable> store_;
};
