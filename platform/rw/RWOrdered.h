#pragma once
// A vector of object pointers in insertion order (class ID 32808). Null members are
// kept (a stored "@0" reads back as a null member).

#include <cstddef>
#include <vector>

#include "rw/RWCollection.h"
#include "rw/RWDefineCollectable.h"

class RWOrdered : public RWCollection
{
public:
    using const_iterator = std::vector<RWCollectable*>::const_iterator;

    RWOrdered() = default;

    // Appends; returns the argument.
    RWCollectable* insert (RWCollectable* a);
    std::size_t entries() const override { return items_.size(); }
    // Element i; raises RWBoundsError when i >= entries().
    RWCollectable*& at (std::size_t i);
    RWCollectable* at (std::size_t i) const;
    RWCollectable*& operator[] (std::size_t i) { return at (i); }
    RWCollectable* operator[] (std::size_t i) const { return at (i); }
    // Removes element i and returns it; later elements move down. RWBoundsError past the end.
    RWCollectable* removeAt (std::size_t i);
    // The first element that a->isEqual(), or null.
    RWCollectable* find (const RWCollectable* a) const;
    // Position of the first element that a->isEqual(), or -1.
    std::ptrdiff_t index (const RWCollectable* a) const;
    bool contains (const RWCollectable* a) const { return find (a) != nullptr; }
    // Removes the first element that a->isEqual() and returns it, or null.
    RWCollectable* remove (const RWCollectable* a);
    void clear() override { items_.clear(); }

    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

    RW_DECLARE_COLLECTABLE

protected:
    std::vector<RWCollectable*> members() const override { return items_; }
    void restoreMember (RWCollectable* member) override { items_.push_back (member); }

private:
    std::vector<RWCollectable*> items_;
};
