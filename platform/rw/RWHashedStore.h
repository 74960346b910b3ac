#pragma once
// Storage of the hashed collections: elements in insertion order, found through the
// virtual hash() and isEqual() of the probe (probe->isEqual(stored key)).

#include <cstddef>
#include <iterator>
#include <list>
#include <unordered_map>

#include "rw/RWCollectable.h"

template <class T>
class RWHashedStore {
public:
    using List = std::list<T*>;
    using const_iterator = typename List::const_iterator;

    // Key of an element: the element itself, or the key of an association.
    using KeyOf = const RWCollectable* (*)(const T*);

    explicit RWHashedStore(KeyOf keyOf) : keyOf_(keyOf) {}
    RWHashedStore(const RWHashedStore&) = delete;
    RWHashedStore& operator=(const RWHashedStore&) = delete;

    std::size_t size() const { return order_.size(); }
    const_iterator begin() const { return order_.begin(); }
    const_iterator end() const { return order_.end(); }

    // The first stored element whose key the probe equals, or null.
    T* find(const RWCollectable* probe) const
    {
        auto it = locate(probe);
        return it == buckets_.end() ? nullptr : *it->second.pos;
    }

    // The number of stored elements whose key the probe equals.
    std::size_t count(const RWCollectable* probe) const
    {
        if (probe == nullptr)
            return 0;
        std::size_t n = 0;
        auto range = buckets_.equal_range(probe->hash());
        for (auto it = range.first; it != range.second; ++it)
            if (probe->isEqual(keyOf_(*it->second.pos)))
                ++n;
        return n;
    }

    void add(T* element)
    {
        order_.push_back(element);
        auto pos = std::prev(order_.end());
        try {
            buckets_.emplace(keyOf_(element)->hash(), Slot{pos, added_++});
        } catch (...) {
            order_.pop_back();
            throw;
        }
    }

    // Removes the first element whose key the probe equals and returns it, or null.
    T* remove(const RWCollectable* probe)
    {
        auto it = locate(probe);
        if (it == buckets_.end())
            return nullptr;
        T* element = *it->second.pos;
        order_.erase(it->second.pos);
        buckets_.erase(it);
        return element;
    }

    void clear()
    {
        buckets_.clear();
        order_.clear();
    }

private:
    // Where an element is in the order, and when it was added (to tell the first of equal elements).
    struct Slot {
        typename List::iterator pos;
        unsigned long long added;
    };
    using Buckets = std::unordered_multimap<unsigned, Slot>;

    typename Buckets::const_iterator locate(const RWCollectable* probe) const
    {
        if (probe == nullptr)
            return buckets_.end();
        // The first match in insertion order.
        auto best = buckets_.end();
        auto range = buckets_.equal_range(probe->hash());
        for (auto it = range.first; it != range.second; ++it) {
            if (!probe->isEqual(keyOf_(*it->second.pos)))
                continue;
            if (best == buckets_.end() || it->second.added < best->second.added)
                best = it;
        }
        return best;
    }

    KeyOf keyOf_;
    List order_;
    Buckets buckets_;
    unsigned long long added_ = 0;
};
