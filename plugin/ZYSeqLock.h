#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <type_traits>

// A value written by one thread and read by others without a lock and
// without tearing: a reader that overlaps a write reads again.
template <typename Value>
class ZYSeqLock
{
    static_assert (std::is_trivially_copyable_v<Value>);

public:
    ZYSeqLock() { store (Value {}); }
    explicit ZYSeqLock (const Value& v) { store (v); }

    // One writer at a time.
    void store (const Value& v) noexcept
    {
        std::array<std::uint64_t, numWords> words {};
        std::memcpy (words.data(), &v, sizeof (Value));

        const auto s = sequence.load (std::memory_order_relaxed);
        sequence.store (s + 1, std::memory_order_relaxed);
        std::atomic_thread_fence (std::memory_order_release);

        for (size_t i = 0; i < numWords; ++i)
            data[i].store (words[i], std::memory_order_relaxed);

        sequence.store (s + 2, std::memory_order_release);
    }

    Value load() const noexcept
    {
        std::array<std::uint64_t, numWords> words {};

        for (;;)
        {
            const auto before = sequence.load (std::memory_order_acquire);

            if ((before & 1) != 0)
                continue;

            for (size_t i = 0; i < numWords; ++i)
                words[i] = data[i].load (std::memory_order_relaxed);

            std::atomic_thread_fence (std::memory_order_acquire);

            if (sequence.load (std::memory_order_relaxed) == before)
                break;
        }

        // Trivially copyable (checked above), so its bytes may be copied into it.
        Value v;
        std::memcpy (static_cast<void*> (&v), words.data(), sizeof (Value));
        return v;
    }

private:
    static constexpr size_t numWords = (sizeof (Value) + 7) / 8;

    std::atomic<std::uint32_t> sequence { 0 };
    std::array<std::atomic<std::uint64_t>, numWords> data {};
};
