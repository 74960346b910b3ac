#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <functional>

// The free-running clock of the library preview: a quarter-note position that
// advances with wall-clock milliseconds at a tempo, from a start position.
//
// It is restarted on the message thread and read on the audio thread, so its
// three fields are atomics.
class ZYPlayHead : public juce::AudioPlayHead
{
public:
    using Clock = std::function<juce::uint32()>;

    ZYPlayHead();

    // The position now: start position + (now - start time) x tempo / 60000,
    // the time difference taken as an unsigned 32-bit number.
    double getPpqPosition() const;

    // All zero, then 4/4, the tempo, and the position as both the position
    // and the position of the last bar start. Always true.
    bool getCurrentPosition (CurrentPositionInfo& info) const;
    juce::Optional<PositionInfo> getPosition() const override;

    void restart (double tempoBpm, double startPpq);
    void restartAt (double tempoBpm) { restart (tempoBpm, 0.0); }

    double getTempo() const noexcept { return tempo.load(); }

    // The millisecond clock (juce::Time::getMillisecondCounter unless replaced).
    void setClock (Clock newClock);

private:
    juce::uint32 now() const;

    std::atomic<juce::uint32> startTime { 0 };
    std::atomic<double> startPosition { 0.0 };
    std::atomic<double> tempo { 120.0 };
    Clock clock;
};
