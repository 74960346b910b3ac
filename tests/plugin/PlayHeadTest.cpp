/*
 * Tests a play head that turns a tempo and an injected millisecond clock into a quarter-note
 * position and fills host position records from it, plus a sequence lock read while another thread
 * writes. Each play-head test calls setClock with a lambda over a local counter before restarting,
 * so time moves only when the test changes that counter.
 */
#include "ZYPlayHead.h"
#include "ZYSeqLock.h"

#include <gtest/gtest.h>

#include <thread>

TEST (PlayHead, PositionFollowsTheMillisecondClock)
{
    juce::uint32 now = 5000;
    ZYPlayHead head;
    head.setClock ([&] { return now; });

    // At 120 bpm two beats pass each second, so 500 ms adds one beat: 100.25 becomes 101.25.
    head.restart (120.0, 100.25);
    EXPECT_EQ (head.getPpqPosition(), 100.25);
    now += 500;
    EXPECT_DOUBLE_EQ (head.getPpqPosition(), 101.25);

    // The expected 3.0 is two seconds at 90 beats per minute, counted from zero.
    head.restartAt (90.0);
    now += 2000;
    EXPECT_DOUBLE_EQ (head.getPpqPosition(), 3.0);
}

TEST (PlayHead, ElapsedTimeWrapsAsAnUnsigned32BitNumber)
{
    juce::uint32 now = 0xFFFFFF00u;
    ZYPlayHead head;
    head.setClock ([&] { return now; });
    head.restart (60.0, 0.0);

    // Elapsed time is 0x100 ms up to the wrap plus 0x100 after it, 512 ms in all; at 60 bpm that
    // is 0.512 beats.
    now = 0x100u; // the counter wrapped
    EXPECT_DOUBLE_EQ (head.getPpqPosition(), 0.512);
}

TEST (PlayHead, PositionRecords)
{
    juce::uint32 now = 0;
    ZYPlayHead head;
    head.setClock ([&] { return now; });
    EXPECT_EQ (head.getTempo(), 120.0);

    head.restart (100.0, 8.5);
    // 600 ms at 100 bpm is one beat, so the position becomes 9.5.
    now = 600;

    juce::AudioPlayHead::CurrentPositionInfo info;
    info.timeInSamples = 77;
    info.isPlaying = true;
    EXPECT_TRUE (head.getCurrentPosition (info));
    EXPECT_EQ (info.bpm, 100.0);
    EXPECT_EQ (info.timeSigNumerator, 4);
    EXPECT_EQ (info.timeSigDenominator, 4);
    EXPECT_DOUBLE_EQ (info.ppqPosition, 9.5);
    EXPECT_DOUBLE_EQ (info.ppqPositionOfLastBarStart, 9.5);
    // The values the test set beforehand are overwritten: no sample time and not playing.
    EXPECT_EQ (info.timeInSamples, 0);
    EXPECT_FALSE (info.isPlaying);

    const auto position = head.getPosition();
    ASSERT_TRUE (position.hasValue());
    EXPECT_EQ (*position->getBpm(), 100.0);
    EXPECT_DOUBLE_EQ (*position->getPpqPosition(), 9.5);
    EXPECT_EQ (position->getTimeSignature()->numerator, 4);
}

TEST (SeqLock, ReadersNeverSeeAHalfWrittenValue)
{
    struct Wide
    {
        juce::int64 a, b, c, d, e;
    };

    ZYSeqLock<Wide> shared (Wide { 0, 0, 0, 0, 0 });
    std::atomic<bool> done { false };
    std::atomic<int> torn { 0 };

    std::thread reader ([&] {
        while (! done.load())
        {
            const auto v = shared.load();
            // Every store writes five equal fields, so any mismatch means a read mixed two stores.
            if (v.a != v.b || v.b != v.c || v.c != v.d || v.d != v.e)
                ++torn;
        }
    });

    for (juce::int64 i = 1; i <= 200000; ++i)
        shared.store (Wide { i, i, i, i, i });

    done = true;
    reader.join();
    EXPECT_EQ (torn.load(), 0);
    EXPECT_EQ (shared.load().e, 200000);
}
