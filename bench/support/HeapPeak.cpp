// The allocation functions of a program whose heap is measured (HeapPeak.h).
#include "HeapPeak.h"

#include <malloc.h>

#include <cstddef>
#include <cstdlib>
#include <new>

namespace heappeak
{
namespace
{
long long live = 0;
long long peak = 0;

void add (void* p) noexcept
{
    if (p == nullptr)
        return;
    live += static_cast<long long> (malloc_usable_size (p));
    if (live > peak)
        peak = live;
}

void remove (void* p) noexcept
{
    if (p != nullptr)
        live -= static_cast<long long> (malloc_usable_size (p));
}
} // namespace

long long liveBytes()
{
    return live;
}

long long peakBytes()
{
    return peak;
}

void resetPeak()
{
    peak = live;
}
} // namespace heappeak

extern "C"
{
    void* __real_malloc (std::size_t size);
    void* __real_calloc (std::size_t count, std::size_t size);
    void* __real_realloc (void* p, std::size_t size);
    void __real_free (void* p);

    void* __wrap_malloc (std::size_t size)
    {
        void* p = __real_malloc (size);
        heappeak::add (p);
        return p;
    }

    void* __wrap_calloc (std::size_t count, std::size_t size)
    {
        void* p = __real_calloc (count, size);
        heappeak::add (p);
        return p;
    }

    void* __wrap_realloc (void* p, std::size_t size)
    {
        const long long before = p == nullptr ? 0 : static_cast<long long> (malloc_usable_size (p));
        void* q = __real_realloc (p, size);
        if (q != nullptr)
        {
            heappeak::live -= before;
            heappeak::add (q);
        }
        else if (size == 0)
        {
            heappeak::live -= before;
        }
        return q;
    }

    void __wrap_free (void* p)
    {
        heappeak::remove (p);
        __real_free (p);
    }
}

void* operator new (std::size_t size)
{
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* operator new[] (std::size_t size)
{
    return operator new (size);
}

void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    return std::malloc (size == 0 ? 1 : size);
}

void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    return std::malloc (size == 0 ? 1 : size);
}

void operator delete (void* p) noexcept
{
    std::free (p);
}

void operator delete[] (void* p) noexcept
{
    std::free (p);
}

void operator delete (void* p, std::size_t) noexcept
{
    std::free (p);
}

void operator delete[] (void* p, std::size_t) noexcept
{
    std::free (p);
}

void operator delete (void* p, const std::nothrow_t&) noexcept
{
    std::free (p);
}

void operator delete[] (void* p, const std::nothrow_t&) noexcept
{
    std::free (p);
}
