#pragma once
// Distinct objects by their virtual hash() and isEqual() (class ID 32811). Iterates in
// insertion order. Look-ups call probe->isEqual(stored), so a key object of another
// class with a matching hash finds a stored object.

#include <cstddef>

#include "rw/RWCollection.h"
#include "rw/RWHashedStore.h"

class RWSet : public RWCollection
{
public:
    using const_iterator = RWHashedStore<RWCollectable>::const_iterator;

    RWSet();
    RWSet (const RWSet& other);
    RWSet& operator= (const RWSet& other);

    // When an equal object is present, returns it and does not add a (the caller keeps
    // a); otherwise adds a and returns it. Null is ignored (returns null).
    RWCollectable* insert (RWCollectable* a);
    RWCollectable* find (const RWCollectable* a) const { return store_.find (a); }
    bool contains (const RWCollectable* a) const { return find (a) != nullptr; }
    // Removes the equal object and returns it, or null.
    RWCollectable* remove (const RWCollectable* a) { return store_.remove (a); }
    std::size_t entries() const override { return store_.size(); }
    void clear() override { store_.clear(); }

    const_iterator begin() const { return store_.begin(); }
    const_iterator end() const { return store_.end(); }

    RWCollectable* newSpecies() const override;
    RWCollectable* copy() const override;
    RWClassID isA() const override;

protected:
    std::vector<RWCollectable*> members() const override;
    // A member equal to one read before is dropped (rw/RWReadTable.h, rwDropped).
    void restoreMember (RWCollectable* member) override;

private:
    RWHashedStore<RWCollectable> store_;

    void reserveMembers (std::size_t n) override { store_.reserve (n); }
};
