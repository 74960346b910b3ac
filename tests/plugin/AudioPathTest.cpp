#include "PluginFixtures.h"
#include "ZYController.h"

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr int dcTest = 5;
constexpr double rate = 48000.0;

// The DC program (a constant 0.5, looped) at 48 kHz, with a millisecond clock
// the test moves by hand.
class AudioPath : public ::testing::Test
{
protected:
    AudioPath()
    {
        root.writeStandardLibrary();
        controller = std::make_unique<ZYController> (nullptr);
        controller->prepareToPlay (rate, 480);
        controller->getPreview().getPlayHead()->setClock ([this] { return clock; });
        controller->setCurrentProgram (dcTest);
    }

    void setHost (double bpm, double ppq)
    {
        juce::AudioPlayHead::CurrentPositionInfo info;
        info.resetToDefault();
        info.bpm = bpm;
        info.ppqPosition = ppq;
        controller->getPreview().setHostPosition (info);
    }

    // Note-on and note-off pairs in the sequence.
    void addNote (int tick, int note, int length = 100)
    {
        controller->getPreview().getSequence().addNote (tick, 0x90, note, 100);
        controller->getPreview().getSequence().addNote (tick + length, 0x90, note, 0);
    }

    juce::AudioBuffer<float> block (int numSamples, const juce::MidiBuffer& host = {})
    {
        juce::AudioBuffer<float> buffer (2, numSamples);
        buffer.clear();
        juce::MidiBuffer midi (host);
        controller->processBlock (buffer, midi);
        return buffer;
    }

    struct Onset
    {
        int note;
        int blockIndex;
        int sample;
    };

    // The voices started during the last block, from the voices' note-on
    // numbers and how far each has read its sample.
    std::vector<Onset> newOnsets (int blockIndex, int numSamples)
    {
        std::vector<Onset> found;
        auto& synth = controller->getSynth();
        juce::uint32 highest = lastNoteOn;

        for (int v = 0; v < synth.getNumVoices(); ++v)
        {
            const auto* voice = synth.getVoice (v);

            if (voice->getCurrentlyPlayingNote() >= 0 && voice->getNoteOnNumber() > lastNoteOn)
            {
                const int played = (int) std::lround (voice->getPosition() / voice->getIncrement());
                found.push_back ({ voice->getCurrentlyPlayingNote(), blockIndex, numSamples - played });
                highest = std::max (highest, voice->getNoteOnNumber());
            }
        }

        lastNoteOn = highest;
        std::sort (found.begin(), found.end(), [] (const Onset& a, const Onset& b) { return a.sample < b.sample; });
        return found;
    }

    // Runs blocks, the clock following the audio, and collects the onsets.
    std::vector<Onset> run (int blocks, int numSamples, int firstBlock = 0)
    {
        std::vector<Onset> all;

        for (int b = firstBlock; b < firstBlock + blocks; ++b)
        {
            clock = (juce::uint32) ((juce::int64) b * numSamples * 1000 / (juce::int64) rate);
            block (numSamples);

            for (const auto& o : newOnsets (b, numSamples))
                all.push_back (o);
        }

        return all;
    }

    TestDataRoot root;
    std::unique_ptr<ZYController> controller;
    juce::uint32 clock = 0;
    juce::uint32 lastNoteOn = 0;
};

int firstNonZero (const juce::AudioBuffer<float>& b)
{
    for (int i = 0; i < b.getNumSamples(); ++i)
        if (b.getSample (0, i) != 0.0f)
            return i;

    return -1;
}

// Whether thread `tid` of this process sleeps in the kernel until the lock
// word at `address` changes: the system call it is blocked in (Linux), a
// futex wait on that word. A juce::CriticalSection is a pthread mutex whose
// first word is the one its waiters sleep on.
bool waitsOnLock (pid_t tid, const juce::CriticalSection& lock)
{
    static_assert (sizeof (juce::CriticalSection) == sizeof (pthread_mutex_t));
    std::ifstream file ("/proc/self/task/" + std::to_string (tid) + "/syscall");
    long number = -1;
    std::string word;

    if (! (file >> number >> word) || number != SYS_futex)
        return false;

    return std::stoull (word, nullptr, 16) == (std::uintptr_t) &lock;
}

void fillPattern (juce::AudioBuffer<float>& b)
{
    for (int c = 0; c < b.getNumChannels(); ++c)
        for (int i = 0; i < b.getNumSamples(); ++i)
            b.setSample (c, i, (float) ((i * 7 + c * 3) % 11) - 5.0f);
}
} // namespace

TEST_F (AudioPath, SilentStateLeavesTheBlockAsItCame)
{
    controller->setCurrentProgram (0);
    juce::AudioBuffer<float> buffer (2, 256), pattern (2, 256);
    fillPattern (buffer);
    fillPattern (pattern);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);

    controller->processBlock (buffer, midi);

    for (int c = 0; c < 2; ++c)
        EXPECT_EQ (0, std::memcmp (buffer.getReadPointer (c), pattern.getReadPointer (c), 256 * sizeof (float)));
}

TEST_F (AudioPath, HostMidiPlaysInStateZero)
{
    ASSERT_EQ (controller->getPlayState(), zyPlayHostMidi);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 100);

    const auto out = block (256, midi);
    EXPECT_EQ (firstNonZero (out), 100);
}

TEST_F (AudioPath, PreviewIgnoresHostMidi)
{
    setHost (120.0, 0.0);
    controller->getPreview().start (120);
    ASSERT_EQ (controller->getPlayState(), zyPlayPreview);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    EXPECT_EQ (firstNonZero (block (256, midi)), -1);
}

TEST_F (AudioPath, PreviewStartsAtTheHostPosition)
{
    addNote (48125, 60);
    controller->getPreview().getSequence().rebuildTimeIndex();
    setHost (120.0, 100.25);
    controller->getPreview().start (200);

    EXPECT_EQ (controller->getPreview().getSpeedExponent(), 0);
    EXPECT_EQ (controller->getPreview().getPreviewTempo(), 120);

    // 480 samples at 48 kHz are 10 ms: the block covers ticks [48120, 48130).
    const auto out = block (480);
    EXPECT_EQ (firstNonZero (out), 240);
    EXPECT_NEAR (controller->getPreview().getPreviewPosition().ppqPosition, 100.27, 1.0e-5);
    EXPECT_EQ (controller->getPreview().getPreviewPosition().bpm, 120.0);
}

TEST_F (AudioPath, PreviewWithoutHostTempoRunsAtTheItemTempoFromZero)
{
    addNote (5, 60);
    controller->getPreview().getSequence().rebuildTimeIndex();
    setHost (0.0, 37.0);
    controller->getPreview().start (90);

    EXPECT_EQ (controller->getPreview().getSpeedExponent(), 0);
    EXPECT_EQ (controller->getPreview().getPreviewTempo(), 90);
    const auto onsets = run (1, 480);
    ASSERT_EQ (onsets.size(), 1u);
    EXPECT_EQ (onsets[0].note, 60);
}

TEST_F (AudioPath, NegativeHostPositionCountsAsZero)
{
    addNote (4, 60);
    controller->getPreview().getSequence().rebuildTimeIndex();
    setHost (120.0, -2.0);
    controller->getPreview().start (120);

    const auto onsets = run (1, 480);
    ASSERT_EQ (onsets.size(), 1u);
    EXPECT_NEAR (controller->getPreview().getPreviewPosition().ppqPosition, 0.02, 1.0e-5);
}

TEST_F (AudioPath, PreviewRendersNothingWithoutASampleRate)
{
    TestDataRoot otherRoot;
    otherRoot.writeStandardLibrary();
    ZYController fresh (nullptr);
    fresh.setCurrentProgram (dcTest);
    fresh.getPreview().getSequence().addNote (0, 0x90, 60, 100);
    fresh.getPreview().start (120);

    juce::AudioBuffer<float> buffer (2, 64), pattern (2, 64);
    fillPattern (buffer);
    fillPattern (pattern);
    juce::MidiBuffer midi;
    fresh.processBlock (buffer, midi);
    EXPECT_EQ (0, std::memcmp (buffer.getReadPointer (0), pattern.getReadPointer (0), 64 * sizeof (float)));
}

TEST_F (AudioPath, LoopPlaysBothCyclesOnceThenRepeatsTheSecond)
{
    addNote (0, 60);
    addNote (1920, 62);
    controller->getPreview().getSequence().setLoopLength (3840);
    controller->getPreview().getSequence().rebuildTimeIndex();
    setHost (120.0, 0.0);
    controller->getPreview().start (120);

    // 10 ms blocks: 9.6 ticks each; 900 blocks reach tick 8640.
    const auto onsets = run (900, 480);

    ASSERT_EQ (onsets.size(), 5u);
    const int expectedTicks[] = { 0, 1920, 3840, 5760, 7680 };

    for (size_t i = 0; i < onsets.size(); ++i)
    {
        EXPECT_EQ (onsets[i].note, i == 0 ? 60 : 62) << i;
        EXPECT_NEAR (onsets[i].blockIndex, expectedTicks[i] / 9.6, 1.01) << i;
    }
}

TEST_F (AudioPath, DoubleSpeedDoublesTheNextRangeOnlyWhilePreviewing)
{
    addNote (0, 60);
    addNote (30, 62);
    controller->getPreview().getSequence().rebuildTimeIndex();

    controller->getPreview().doubleSpeed();
    EXPECT_EQ (controller->getPreview().getSpeedExponent(), 0) << "no change outside the preview";

    setHost (120.0, 0.0);
    controller->getPreview().start (120);
    ASSERT_EQ (controller->getPreview().getSpeedExponent(), 0);

    auto onsets = run (1, 480);
    ASSERT_EQ (onsets.size(), 1u);

    controller->getPreview().doubleSpeed();
    EXPECT_EQ (controller->getPreview().getSpeedExponent(), 1);

    // Ticks 10..19 of the clock are 10..28 of the sequence; 19..29 are 28..48.
    EXPECT_TRUE (run (1, 480, 1).empty());
    onsets = run (1, 480, 2);
    ASSERT_EQ (onsets.size(), 1u);
    EXPECT_EQ (onsets[0].note, 62);
}

TEST_F (AudioPath, SpeedExponentStaysInItsRange)
{
    setHost (120.0, 0.0);
    controller->getPreview().start (120);

    for (int i = 0; i < 20; ++i)
        controller->getPreview().doubleSpeed();
    EXPECT_EQ (controller->getPreview().getSpeedExponent(), ZYPreview::maxSpeedExponent);

    for (int i = 0; i < 40; ++i)
        controller->getPreview().halveSpeed();
    EXPECT_EQ (controller->getPreview().getSpeedExponent(), ZYPreview::minSpeedExponent);

    controller->setPlayState (zyPlayHostMidi);
    controller->getPreview().doubleSpeed();
    EXPECT_EQ (controller->getPreview().getSpeedExponent(), ZYPreview::minSpeedExponent);
}

TEST_F (AudioPath, NegativeExponentKeepsTheFractionOfEachBlock)
{
    // Host 120, item 40: n = -2, a quarter tick of the sequence per clock tick.
    // 64-sample blocks (1.33 ms, about 1.3 ticks each) for one second of clock.
    addNote (0, 60, 10);
    addNote (200, 62, 10);
    addNote (232, 64, 5);
    addNote (250, 65, 5);
    controller->getPreview().getSequence().rebuildTimeIndex();
    setHost (120.0, 0.0);
    controller->getPreview().start (40);
    ASSERT_EQ (controller->getPreview().getSpeedExponent(), -2);

    const auto onsets = run (750, 64);

    ASSERT_EQ (onsets.size(), 3u);
    EXPECT_EQ (onsets[0].note, 60);
    EXPECT_EQ (onsets[1].note, 62);
    EXPECT_EQ (onsets[2].note, 64);
    EXPECT_NEAR (onsets[1].blockIndex, 200 * 4 / 1.28, 3.0);
}

TEST_F (AudioPath, AStalledClockResynchronisesInsteadOfCatchingUp)
{
    addNote (100, 60);
    addNote (2000, 62);
    controller->getPreview().getSequence().rebuildTimeIndex();
    setHost (120.0, 0.0);
    controller->getPreview().start (120);

    EXPECT_TRUE (run (10, 480).empty()); // up to tick 96

    // The host stops calling for 20 s: that block plays nothing and the
    // sequence goes on from where it was.
    clock += 20000;
    block (480);
    EXPECT_TRUE (newOnsets (0, 480).empty());

    std::vector<Onset> onsets;

    for (int b = 1; b <= 10; ++b)
    {
        clock += 10;
        block (480);

        for (const auto& o : newOnsets (b, 480))
            onsets.push_back (o);
    }

    ASSERT_EQ (onsets.size(), 1u);
    EXPECT_EQ (onsets[0].note, 60);
}

TEST_F (AudioPath, StoppingThePreviewSilencesEveryVoice)
{
    addNote (0, 60, 5000);
    controller->getPreview().getSequence().rebuildTimeIndex();
    setHost (120.0, 0.0);
    controller->getPreview().start (120);
    ASSERT_EQ (run (1, 480).size(), 1u);

    controller->setPlayState (zyPlayHostMidi);
    EXPECT_EQ (firstNonZero (block (480)), -1);
}

// The audio thread reads the play state only once it holds the sampler's
// lock, so a block that waits for the lock sees the state set meanwhile:
// here a stopped preview (state 0), whose block plays the host's note.
TEST_F (AudioPath, ABlockWaitingForTheSamplerLockSeesTheStateSetMeanwhile)
{
    setHost (120.0, 0.0);
    controller->getPreview().start (120); // an empty sequence: the preview itself is silent

    juce::AudioBuffer<float> buffer (2, 256);
    buffer.clear();
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);

    std::atomic<pid_t> audioThread { 0 };
    std::thread audio;
    bool reached = false;

    {
        const auto& lock = controller->getSynth().getLock();
        const juce::ScopedLock sl (lock);
        audio = std::thread ([&] {
            audioThread = (pid_t) syscall (SYS_gettid);
            controller->processBlock (buffer, midi);
        });

        // The block has reached the lock once its thread sleeps on it (a
        // minute without that is a failure, not a reason to wait on).
        const auto giveUp = juce::Time::getMillisecondCounter() + 60000;

        while (! (reached = audioThread.load() != 0 && waitsOnLock (audioThread.load(), lock))
               && juce::Time::getMillisecondCounter() < giveUp)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));

        if (reached)
            controller->setPlayState (zyPlayHostMidi);
    }

    audio.join();
    ASSERT_TRUE (reached) << "the block never waited for the sampler's lock";
    EXPECT_GT (buffer.getMagnitude (0, 0, 256), 0.0f);
}
