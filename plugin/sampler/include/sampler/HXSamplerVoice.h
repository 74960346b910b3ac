#pragma once

#include "sampler/HXSamplerSound.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>

class HXSynthesiser;

// One voice of the sampler: plays a sound by linear-interpolation resampling,
// shaped by an attack-decay-sustain-release envelope counted in source frames,
// and placed with its synthesiser's pan, volume and expression gains.
// Everything except the peaks and the active flag is used under the
// synthesiser's lock.
class HXSamplerVoice
{
public:
    enum EnvelopeState : int
    {
        attackState  = 0,
        decayState   = 1,
        sustainState = 2,
        releaseState = 3
    };

    explicit HXSamplerVoice (HXSynthesiser* owner);
    ~HXSamplerVoice();

    // Starts the note: pitch increment, gains (the velocity fraction) and the
    // envelope, from the owner's current parameters.
    void startNote (int midiNoteNumber, int midiChannel, float velocity, const HXSamplerSound::Ptr& sound);

    // With tail: the envelope goes into its release, starting from the level
    // the voice has (the sustain value while sustaining). Without: reset.
    void stopNote (bool allowTailOff);

    // Drops the sound; the voice is free again.
    void reset();

    // Adds the voice into numSamples samples of the output from startSample.
    void renderNextBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples);

    void setCurrentPlaybackSampleRate (double newRate);

    bool isPlayingChannel (int midiChannel) const noexcept      { return channel == midiChannel; }
    bool canPlaySound (const HXSamplerSound* s) const noexcept  { return s != nullptr; }
    HXSamplerSound::Ptr getSound() const                        { return sound; }

    int getCurrentlyPlayingNote() const noexcept                { return note; }
    int getChannel() const noexcept                             { return channel; }
    std::uint32_t getNoteOnNumber() const noexcept              { return noteOnNumber; }
    bool isKeyDown() const noexcept                             { return keyDown; }
    bool isSostenuto() const noexcept                           { return sostenuto; }
    int getEnvelopeState() const noexcept                       { return state; }
    float getLevel() const noexcept                             { return level; }
    double getPosition() const noexcept                         { return position; }
    double getIncrement() const noexcept                        { return increment; }
    double getOutputSampleRate() const noexcept                 { return outputSampleRate; }

    // Safe to call from any thread.
    bool isActive() const noexcept             { return active.load (std::memory_order_relaxed); }
    float getLeftPeak() const noexcept         { return leftPeak.load (std::memory_order_relaxed); }
    float getRightPeak() const noexcept        { return rightPeak.load (std::memory_order_relaxed); }

private:
    friend class HXSynthesiser;

    void storePeaks (float left, float right) noexcept;

    HXSynthesiser* owner;
    double outputSampleRate = 44100.0;
    int note = -1;
    int channel = -1;
    std::uint32_t noteOnNumber = 0;
    HXSamplerSound::Ptr sound;
    bool keyDown = false;
    bool sostenuto = false;
    double increment = 0;
    double position = 0;
    float leftGain = 0, rightGain = 0;
    float level = 0;
    float attackStep = 0, decayStep = 0, releaseStep = 0;
    int state = attackState;
    std::atomic<float> leftPeak { 0.0f }, rightPeak { 0.0f };
    std::atomic<bool> active { false };

    JUCE_DECLARE_NON_COPYABLE (HXSamplerVoice)
};
