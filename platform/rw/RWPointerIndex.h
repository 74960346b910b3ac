#pragma once
// The index by address of the entries of a read or write table: open addressing in one array of small
// slots (an entry number and the hash of its address), no allocation per entry, so that a table of
// hundreds of thousands of objects stays cheap to build. The addresses stay in the table's own entries:
// a look-up takes keyOf, which gives the address of entry n, to tell entries of equal hash apart.

#include <cstddef>
#include <cstdint>
#include <vector>

class RWPointerIndex
{
public:
    static constexpr std::uint32_t none = 0xFFFFFFFFu;

    // The entry entered for key, or none.
    template <class KeyOf>
    std::uint32_t find (const void* key, const KeyOf& keyOf) const
    {
        if (used_ == 0)
            return none;
        const std::uint32_t h = hash (key);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = h & mask; slots_[i].n != none; i = (i + 1) & mask)
            if (slots_[i].h == h && keyOf (slots_[i].n) == key)
                return slots_[i].n;
        return none;
    }

    // Enters entry n for key, in place of the entry entered for key before.
    template <class KeyOf>
    void assign (const void* key, std::uint32_t n, const KeyOf& keyOf)
    {
        exchange (key, n, keyOf);
    }

    // Enters entry n for key and returns the entry entered for key before, or none.
    template <class KeyOf>
    std::uint32_t exchange (const void* key, std::uint32_t n, const KeyOf& keyOf)
    {
        reserveOneMore();
        const std::uint32_t h = hash (key);
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = h & mask;
        for (; slots_[i].n != none; i = (i + 1) & mask)
        {
            if (slots_[i].h == h && keyOf (slots_[i].n) == key)
            {
                const std::uint32_t before = slots_[i].n;
                slots_[i].n = n;
                return before;
            }
        }
        slots_[i] = Slot { n, h };
        ++used_;
        return none;
    }

    // Asks for the memory a look-up or entry of key starts at, ahead of it.
    void prefetch (const void* key) const
    {
        if (! slots_.empty())
            __builtin_prefetch (&slots_[hash (key) & (slots_.size() - 1)]);
    }

    // The number of keys entered.
    std::size_t size() const { return used_; }

    // Room for n keys in all without growing again.
    void reserve (std::size_t n)
    {
        std::size_t size = slots_.empty() ? 64 : slots_.size();
        while (4 * n > 3 * size)
            size *= 2;
        if (size > slots_.size())
            rehash (size);
    }

    // Enters entry n for a key known not to be entered.
    void insertNew (const void* key, std::uint32_t n)
    {
        reserveOneMore();
        const std::uint32_t h = hash (key);
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = h & mask;
        while (slots_[i].n != none)
            i = (i + 1) & mask;
        slots_[i] = Slot { n, h };
        ++used_;
    }

    // Removes the entry entered for key; nothing happens when there is none.
    template <class KeyOf>
    void erase (const void* key, const KeyOf& keyOf) noexcept
    {
        if (used_ == 0)
            return;
        const std::uint32_t h = hash (key);
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = h & mask;
        for (;; i = (i + 1) & mask)
        {
            if (slots_[i].n == none)
                return;
            if (slots_[i].h == h && keyOf (slots_[i].n) == key)
                break;
        }
        // Linear probing without tombstones: every later slot of the run whose home is not within the
        // stretch from the gap to it moves back into the gap.
        for (std::size_t j = (i + 1) & mask; slots_[j].n != none; j = (j + 1) & mask)
        {
            const std::size_t home = slots_[j].h & mask;
            const bool homeAfterGap = i <= j ? (i < home && home <= j) : (i < home || home <= j);
            if (! homeAfterGap)
            {
                slots_[i] = slots_[j];
                i = j;
            }
        }
        slots_[i] = Slot {};
        --used_;
    }

private:
    struct Slot
    {
        std::uint32_t n = none; // none: free
        std::uint32_t h = 0;
    };

    static std::uint32_t hash (const void* key)
    {
        // Fibonacci hashing of the address: allocations are aligned, so the low bits alone would crowd.
        const auto bits = static_cast<std::uint64_t> (reinterpret_cast<std::uintptr_t> (key));
        return static_cast<std::uint32_t> ((bits * 0x9E3779B97F4A7C15ull) >> 32);
    }

    void reserveOneMore()
    {
        if (4 * (used_ + 1) <= 3 * slots_.size())
            return;
        rehash (slots_.empty() ? 64 : slots_.size() * 2);
    }

    void rehash (std::size_t size)
    {
        std::vector<Slot> old (size);
        old.swap (slots_);
        const std::size_t mask = slots_.size() - 1;
        for (const Slot& s : old)
        {
            if (s.n == none)
                continue;
            std::size_t i = s.h & mask;
            while (slots_[i].n != none)
                i = (i + 1) & mask;
            slots_[i] = s;
        }
    }

    std::vector<Slot> slots_; // a power of two in size, at most three quarters full
    std::size_t used_ = 0;
};
