#pragma once
// Storage of the hashed collections: elements in insertion order, found through the
// virtual hash() and isEqual() of the probe (probe->isEqual(stored key)).
//
// The order is a list (its iterators stay valid while other elements come and go); the
// elements are found through one array of slots with open addressing, each slot holding an
// element's place in the order, its key's hash and when it was added (the first of equal
// elements is the one added first).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <list>
#include <vector>

#include "rw/RWCollectable.h"

template <class T>
class RWHashedStore
{
public:
    using List = std::list<T*>;
    using const_iterator = typename List::const_iterator;

    // Key of an element: the element itself, or the key of an association.
    using KeyOf = const RWCollectable* (*) (const T*);

    explicit RWHashedStore (KeyOf keyOf) : keyOf_ (keyOf) {}
    RWHashedStore (const RWHashedStore&) = delete;
    RWHashedStore& operator= (const RWHashedStore&) = delete;

    std::size_t size() const { return order_.size(); }
    const_iterator begin() const { return order_.begin(); }
    const_iterator end() const { return order_.end(); }

    // The first stored element whose key the probe equals, or null.
    T* find (const RWCollectable* probe) const
    {
        const std::size_t i = probe == nullptr ? noSlot : locate (probe, probe->hash());
        return i == noSlot ? nullptr : *slots_[i].pos;
    }

    // The number of stored elements whose key the probe equals.
    std::size_t count (const RWCollectable* probe) const
    {
        if (probe == nullptr || order_.empty())
            return 0;
        const unsigned h = probe->hash();
        std::size_t n = 0;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = home (h); slots_[i].used(); i = (i + 1) & mask)
            if (slots_[i].hash == h && probe->isEqual (keyOf_ (*slots_[i].pos)))
                ++n;
        return n;
    }

    void add (T* element) { addHashed (element, keyOf_ (element)->hash()); }

    // The first stored element whose key equals the element's key; when there is none, the element is
    // added and returned. The key is hashed once.
    T* findOrAdd (T* element)
    {
        const RWCollectable* key = keyOf_ (element);
        const unsigned h = key->hash();
        const std::size_t i = locate (key, h);
        if (i != noSlot)
            return *slots_[i].pos;
        addHashed (element, h);
        return element;
    }

    // Removes the first element whose key the probe equals and returns it, or null.
    T* remove (const RWCollectable* probe)
    {
        const std::size_t i = probe == nullptr ? noSlot : locate (probe, probe->hash());
        if (i == noSlot)
            return nullptr;
        T* element = *slots_[i].pos;
        order_.erase (slots_[i].pos);
        vacate (i);
        return element;
    }

    void clear()
    {
        slots_.clear();
        order_.clear();
    }

    // Room for n elements in all without growing the slots again.
    void reserve (std::size_t n)
    {
        if (n == 0)
            return;
        std::size_t size = slots_.empty() ? 16 : slots_.size();
        while (size < 2 * n)
            size *= 2;
        if (size > slots_.size())
            rehash (size);
    }

private:
    // Sixteen bytes: `added` counts from 1 (0: a free slot), renumbered before it would wrap.
    struct Slot
    {
        typename List::iterator pos {};
        unsigned hash = 0;
        std::uint32_t added = 0;
        bool used() const { return added != 0; }
    };
    static constexpr std::size_t noSlot = static_cast<std::size_t> (-1);

    // The first slot to look at for a hash: its bits mixed, as hashes of addresses or small numbers
    // differ in a few bits only.
    std::size_t home (unsigned h) const
    {
        std::uint32_t x = h;
        x ^= x >> 16;
        x *= 0x45d9f3bu;
        x ^= x >> 16;
        return x & (slots_.size() - 1);
    }

    void addHashed (T* element, unsigned h)
    {
        reserveOneMore();
        if (added_ == UINT32_MAX)
            renumber();
        order_.push_back (element);
        place (Slot { std::prev (order_.end()), h, ++added_ });
    }

    // The slots' numbers from 1 again, in the order they were added.
    void renumber()
    {
        std::vector<Slot*> used;
        for (Slot& s : slots_)
            if (s.used())
                used.push_back (&s);
        std::sort (used.begin(), used.end(), [] (const Slot* a, const Slot* b) { return a->added < b->added; });
        added_ = 0;
        for (Slot* s : used)
            s->added = ++added_;
    }

    // The slot of the first element, in insertion order, whose key the probe (of hash h) equals, or
    // noSlot.
    std::size_t locate (const RWCollectable* probe, unsigned h) const
    {
        if (order_.empty())
            return noSlot;
        std::size_t best = noSlot;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = home (h); slots_[i].used(); i = (i + 1) & mask)
        {
            const Slot& s = slots_[i];
            if (s.hash != h || (best != noSlot && s.added > slots_[best].added))
                continue;
            if (probe->isEqual (keyOf_ (*s.pos)))
                best = i;
        }
        return best;
    }

    void place (const Slot& slot)
    {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = home (slot.hash);
        while (slots_[i].used())
            i = (i + 1) & mask;
        slots_[i] = slot;
    }

    // Room for one more element: at most half of the slots used.
    void reserveOneMore()
    {
        if (2 * (order_.size() + 1) <= slots_.size())
            return;
        rehash (slots_.empty() ? 16 : slots_.size() * 2);
    }

    void rehash (std::size_t size)
    {
        std::vector<Slot> old (size);
        old.swap (slots_);
        for (const Slot& s : old)
            if (s.used())
                place (s);
    }

    // Empties slot i; the later slots of its run move back so that every element stays reachable.
    void vacate (std::size_t i)
    {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t j = (i + 1) & mask; slots_[j].used(); j = (j + 1) & mask)
        {
            const std::size_t h = home (slots_[j].hash);
            const bool homeAfterGap = i <= j ? (i < h && h <= j) : (i < h || h <= j);
            if (! homeAfterGap)
            {
                slots_[i] = slots_[j];
                i = j;
            }
        }
        slots_[i] = Slot {};
    }

    KeyOf keyOf_;
    List order_;
    std::vector<Slot> slots_; // a power of two in size (or none while empty)
    std::uint32_t added_ = 0;
};
