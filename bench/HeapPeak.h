#pragma once
// The heap a benchmark holds at its highest, in bytes above what was held when the measure began, for a
// program built with support/HeapPeak.cpp and linked with -Wl,--wrap=malloc,--wrap=calloc,--wrap=realloc,
// --wrap=free: the C allocation functions (which JUCE's containers use) are wrapped at link time, and the
// program's own operator new and delete go through them, so the engine's and JUCE's allocations are all
// seen. Bytes are the allocator's usable sizes. Single-threaded use.

namespace heappeak
{
long long liveBytes();
long long peakBytes();
void resetPeak();

// Peak bytes from here on.
class Measure
{
public:
    Measure() : start_ (liveBytes()) { resetPeak(); }
    long long bytes() const { return peakBytes() - start_; }

private:
    long long start_;
};
} // namespace heappeak
