// The audio path of the preview makes no heap allocation. This program counts
// the allocations made while a count is running: its global operator new is
// its own, and the C allocation functions (which JUCE's containers use) are
// wrapped at link time (--wrap=malloc,calloc,realloc), so allocations of the
// plug-in's archive are seen as well as those of this file.

#include "PluginFixtures.h"
#include "ZYController.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

namespace
{
std::atomic<bool> counting { false };
std::atomic<long> allocations { 0 };

void countOne() noexcept
{
    if (counting.load (std::memory_order_relaxed))
        allocations.fetch_add (1, std::memory_order_relaxed);
}

// Counts the allocations between its construction and count().
class AllocationCount
{
public:
    AllocationCount()
    {
        allocations = 0;
        counting = true;
    }

    ~AllocationCount() { counting = false; }

    long count()
    {
        counting = false;
        return allocations.load();
    }
};
} // namespace

extern "C"
{
    void* __real_malloc (std::size_t size);
    void* __real_calloc (std::size_t count, std::size_t size);
    void* __real_realloc (void* p, std::size_t size);

    void* __wrap_malloc (std::size_t size)
    {
        countOne();
        return __real_malloc (size);
    }

    void* __wrap_calloc (std::size_t count, std::size_t size)
    {
        countOne();
        return __real_calloc (count, size);
    }

    void* __wrap_realloc (void* p, std::size_t size)
    {
        countOne();
        return __real_realloc (p, size);
    }
}

namespace
{
// operator new counts through the wrapped malloc.
void* allocate (std::size_t size)
{
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size)
{
    return allocate (size);
}
void* operator new[] (std::size_t size)
{
    return allocate (size);
}
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return allocate (size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return allocate (size);
    }
    catch (...)
    {
        return nullptr;
    }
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

namespace
{
constexpr int dcTest = 5;
constexpr double rate = 48000.0;
constexpr int blockSize = 480;

class PreviewAllocation : public ::testing::Test
{
protected:
    PreviewAllocation()
    {
        root.writeStandardLibrary();
        controller = std::make_unique<ZYController> (nullptr);
        controller->prepareToPlay (rate, blockSize);
        controller->getPreview().getPlayHead()->setClock ([this] { return clock.load(); });
        controller->setCurrentProgram (dcTest);

        juce::AudioPlayHead::CurrentPositionInfo host;
        host.resetToDefault();
        host.bpm = 120.0;
        host.ppqPosition = 0.0;
        controller->getPreview().setHostPosition (host);
    }

    // Two cycles of 1920 ticks: a cell marker and a note on every beat, a
    // pitch wheel between them, then (as a render adds the expression ramps
    // of a cycle after its notes) an expression controller every 40 ticks,
    // and the loop length.
    void fillSequence()
    {
        auto& sequence = controller->getPreview().getSequence();

        for (int beat = 0; beat < 8; ++beat)
        {
            const int tick = beat * 480;
            sequence.addCellMarker (tick, beat % 4);
            sequence.addNote (tick, 0x90, 60 + beat, 100);
            sequence.addNote (tick + 120, 0xE0, 0, 80);
            sequence.addNote (tick + 240, 0x90, 60 + beat, 0);
        }

        for (int tick = 0; tick < 3840; tick += 40)
        {
            auto expression = juce::MidiMessage::controllerEvent (1, 11, tick / 40);
            expression.setTimeStamp (tick);
            sequence.addEvent (expression);
        }

        sequence.setLoopLength (3840);
        sequence.rebuildTimeIndex();
    }

    // Blocks of 10 ms with the clock following them.
    void runBlocks (int from, int count)
    {
        for (int b = from; b < from + count; ++b)
        {
            clock = (juce::uint32) (b * 10);
            buffer.clear();
            controller->processBlock (buffer, hostMidi);
        }
    }

    TestDataRoot root;
    std::unique_ptr<ZYController> controller;
    std::atomic<juce::uint32> clock { 0 };
    juce::AudioBuffer<float> buffer { 2, blockSize };
    juce::MidiBuffer hostMidi;
};
} // namespace

TEST (AllocationCounter, SeesNewAndJuceContainers)
{
    {
        AllocationCount count;
        auto text = std::make_unique<std::string> (100, 'x');
        EXPECT_GE (count.count(), 1);
    }

    {
        AllocationCount count;
        juce::MidiBuffer buffer;
        buffer.addEvent (juce::MidiMessage::noteOn (1, 60, 0.5f), 0);
        EXPECT_GE (count.count(), 1);
    }
}

TEST_F (PreviewAllocation, PreviewBlocksAllocateNothing)
{
    fillSequence();
    controller->getPreview().start (120);

    // 1000 blocks: 10 s at 120 bpm, through both cycles and five loops of the
    // second, every note, wheel and cell marker played.
    AllocationCount count;
    runBlocks (1, 1000);
    EXPECT_EQ (count.count(), 0);

    EXPECT_GE (controller->getPreview().getCurrentCell(), 0);
    EXPECT_EQ (controller->getPlayState(), zyPlayPreview);
}

TEST_F (PreviewAllocation, SpeedChangesWhilePlayingAllocateNothing)
{
    fillSequence();
    controller->getPreview().start (120);

    AllocationCount count;
    runBlocks (1, 100);
    controller->getPreview().doubleSpeed();
    runBlocks (101, 100);
    controller->getPreview().halveSpeed();
    controller->getPreview().halveSpeed();
    controller->getPreview().halveSpeed();
    runBlocks (201, 100);
    EXPECT_EQ (count.count(), 0);
}
