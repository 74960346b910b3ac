#pragma once
// Storage of the hashed collections: elements in insertion order, found through the
// virtual hash() and isEqual() of the probe (probe->isEqual(stored key)).
//
// The order is an array of the elements as they were added, where a removed element leaves a gap that
// iteration steps over; the gaps are closed up only when an element is added and the array would
// otherwise grow. So an iterator stays valid while other elements are removed or added, unless an add
// closes the gaps (after as many removals as there are elements left). The elements are found through
// one array of slots with open addressing, each slot holding an element's place in the order and its
// key's hash; among equal elements the one placed first in the order is the one added first.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "rw/RWCollectable.h"

template <class T>
class RWHashedStore
{
public:
    // Key of an element: the element itself, or the key of an association.
    using KeyOf = const RWCollectable* (*) (const T*);

    // Iterates the elements in insertion order. End is reached past the last element there is at the
    // time, so elements added during an iteration are visited.
    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = T* const*;
        using reference = T* const&;

        const_iterator() = default;
        reference operator*() const { return (*order_)[i_]; }
        pointer operator->() const { return &(*order_)[i_]; }
        const_iterator& operator++()
        {
            ++i_;
            skipGaps();
            return *this;
        }
        const_iterator operator++ (int)
        {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator== (const const_iterator& a, const const_iterator& b)
        {
            const bool aEnd = a.atEnd();
            return aEnd == b.atEnd() && (aEnd || (a.order_ == b.order_ && a.i_ == b.i_));
        }
        friend bool operator!= (const const_iterator& a, const const_iterator& b) { return ! (a == b); }

    private:
        friend class RWHashedStore;
        const_iterator (const std::vector<T*>* order, std::size_t i) : order_ (order), i_ (i) { skipGaps(); }
        bool atEnd() const { return order_ == nullptr || i_ >= order_->size(); }
        void skipGaps()
        {
            while (i_ < order_->size() && (*order_)[i_] == nullptr)
                ++i_;
        }

        const std::vector<T*>* order_ = nullptr;
        std::size_t i_ = 0;
    };

    explicit RWHashedStore (KeyOf keyOf) : keyOf_ (keyOf) {}
    RWHashedStore (const RWHashedStore&) = delete;
    RWHashedStore& operator= (const RWHashedStore&) = delete;

    std::size_t size() const { return live_; }
    const_iterator begin() const { return const_iterator (&order_, head_); }
    const_iterator end() const { return const_iterator(); }

    // The first stored element whose key the probe equals, or null.
    T* find (const RWCollectable* probe) const
    {
        const std::size_t i = probe == nullptr ? noSlot : locate (probe, probe->hash());
        return i == noSlot ? nullptr : order_[slots_[i].pos];
    }

    // The number of stored elements whose key the probe equals.
    std::size_t count (const RWCollectable* probe) const
    {
        if (probe == nullptr || live_ == 0)
            return 0;
        const unsigned h = probe->hash();
        std::size_t n = 0;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = home (h); slots_[i].used(); i = (i + 1) & mask)
            if (slots_[i].hash == h && probe->isEqual (keyOf_ (order_[slots_[i].pos])))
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
            return order_[slots_[i].pos];
        addHashed (element, h);
        return element;
    }

    // Removes the first element whose key the probe equals and returns it, or null.
    T* remove (const RWCollectable* probe)
    {
        const std::size_t i = probe == nullptr ? noSlot : locate (probe, probe->hash());
        if (i == noSlot)
            return nullptr;
        const std::size_t pos = slots_[i].pos;
        T* element = order_[pos];
        vacate (i);
        order_[pos] = nullptr;
        --live_;
        while (! order_.empty() && order_.back() == nullptr)
            order_.pop_back();
        while (head_ < order_.size() && order_[head_] == nullptr)
            ++head_;
        if (order_.empty())
            head_ = 0;
        return element;
    }

    void clear()
    {
        slots_.clear();
        order_.clear();
        live_ = 0;
        head_ = 0;
    }

    // Room for n elements in all without growing the slots or the order again.
    void reserve (std::size_t n)
    {
        if (n == 0)
            return;
        std::size_t size = slots_.empty() ? 16 : slots_.size();
        while (size < 2 * n)
            size *= 2;
        if (size > slots_.size())
            rehash (size);
        if (n > live_)
            order_.reserve (order_.size() + (n - live_));
    }

private:
    // Eight bytes: the element's place in order_ (free: noPos) and its key's hash.
    struct Slot
    {
        std::uint32_t pos = noPos;
        unsigned hash = 0;
        bool used() const { return pos != noPos; }
    };
    static constexpr std::uint32_t noPos = 0xFFFFFFFFu;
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
        // Rather than growing the order, close its gaps once there are as many as elements.
        if (order_.size() == order_.capacity() && order_.size() > live_ && order_.size() - live_ >= live_)
            closeGaps();
        if (order_.size() >= noPos)
        {
            closeGaps();
            if (order_.size() >= noPos)
                throw std::length_error ("too many elements in a hashed collection");
        }
        order_.push_back (element);
        place (Slot { static_cast<std::uint32_t> (order_.size() - 1), h });
        ++live_;
    }

    // Moves the elements together over the gaps, keeping their order, and points the slots at their new
    // places.
    void closeGaps()
    {
        std::vector<std::uint32_t> moved (order_.size(), noPos);
        std::size_t to = 0;
        for (std::size_t from = 0; from < order_.size(); ++from)
        {
            if (order_[from] == nullptr)
                continue;
            moved[from] = static_cast<std::uint32_t> (to);
            order_[to++] = order_[from];
        }
        order_.resize (to);
        head_ = 0;
        for (Slot& s : slots_)
            if (s.used())
                s.pos = moved[s.pos];
    }

    // The slot of the first element, in insertion order, whose key the probe (of hash h) equals, or
    // noSlot.
    std::size_t locate (const RWCollectable* probe, unsigned h) const
    {
        if (live_ == 0)
            return noSlot;
        std::size_t best = noSlot;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = home (h); slots_[i].used(); i = (i + 1) & mask)
        {
            const Slot& s = slots_[i];
            if (s.hash != h || (best != noSlot && s.pos > slots_[best].pos))
                continue;
            if (probe->isEqual (keyOf_ (order_[s.pos])))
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
        if (2 * (live_ + 1) <= slots_.size())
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
    std::vector<T*> order_;   // the elements in insertion order; null where one was removed
    std::vector<Slot> slots_; // a power of two in size (or none while empty)
    std::size_t live_ = 0;    // the elements in order_
    std::size_t head_ = 0;    // no element in order_ before it
};
