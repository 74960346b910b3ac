#pragma once

#include "sampler/HXEnvelope.h"
#include "sampler/HXSamplerSound.h"
#include "sampler/HXSoundParameters.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>

// One voice of the sampler: plays a sound by linear-interpolation resampling,
// shaped by an attack-decay-sustain-release envelope counted in source frames,
// and placed with the pan, volume and expression gains its synthesiser hands
// it. Everything except the peaks and the active flag is used under the
// synthesiser's lock.
class HXSamplerVoice
{
public:
    // What one render call uses, read once when the call starts: the gains
    // (pan, expression and volume), the pitch factor (wheel, bend range and
    // the pitch pair) and the sustain level.
    struct RenderInputs
    {
        float leftGain = 0.0f;
        float rightGain = 0.0f;
        double pitchRatio = 1.0;
        float sustain = 1.0f;
    };

    // New output gains from an output sample on (the sample index of the
    // buffer the voice renders into): an expression change on the voice's
    // channel inside a render call.
    struct GainChange
    {
        int at = 0;
        float leftGain = 0.0f;
        float rightGain = 0.0f;
    };

    HXSamplerVoice();
    ~HXSamplerVoice();

    // Starts the note: pitch increment, velocity gains and the envelope, from
    // the given parameters and the pitch factor of the note's channel.
    void startNote (int midiNoteNumber, int midiChannel, float velocity, const HXSamplerSound::Ptr& sound,
                    const HXSoundParameters& parameters, double pitchRatio);

    // With tail: the envelope goes into its release from the level the voice
    // has (sustainLevel while sustaining). Without: reset.
    void stopNote (bool allowTailOff, float sustainLevel);

    // Drops the sound; the voice is free again.
    void reset();

    // Adds the voice into numSamples samples of the output from startSample.
    // The peaks it keeps are those of the samples from startSample + peakFrom
    // on (none when the voice ends before them).
    // gainChanges (numGainChanges of them, in sample order) replace the gains
    // of the inputs from their sample on, exactly as if the call were cut
    // there and the rest rendered with the new gains; those at or before
    // startSample give the gains the call starts with, those at or after its
    // end are not used.
    void renderNextBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples, const RenderInputs& inputs,
                          int peakFrom = 0, const GainChange* gainChanges = nullptr, int numGainChanges = 0) noexcept;

    void setCurrentPlaybackSampleRate (double newRate);

    // Kept by the synthesiser: the order of note starts, the key and the sostenuto pedal.
    void setNoteOnNumber (std::uint32_t number) noexcept { noteOnNumber = number; }
    void setKeyDown (bool down) noexcept { keyDown = down; }
    void setSostenuto (bool held) noexcept { sostenuto = held; }

    bool isPlayingChannel (int midiChannel) const noexcept { return channel == midiChannel; }
    bool canPlaySound (const HXSamplerSound* s) const noexcept { return s != nullptr; }
    bool hasSound() const noexcept { return sound != nullptr; }
    bool playsMainZone() const noexcept { return sound != nullptr && sound->isMain(); }
    HXSamplerSound::Ptr getSound() const { return sound; }

    int getCurrentlyPlayingNote() const noexcept { return note; }
    int getChannel() const noexcept { return channel; }
    std::uint32_t getNoteOnNumber() const noexcept { return noteOnNumber; }
    bool isKeyDown() const noexcept { return keyDown; }
    bool isSostenuto() const noexcept { return sostenuto; }
    const HXEnvelope& getEnvelope() const noexcept { return envelope; }
    HXEnvelope::State getEnvelopeState() const noexcept { return envelope.getState(); }
    double getPosition() const noexcept { return position; }
    double getIncrement() const noexcept { return increment; }
    double getOutputSampleRate() const noexcept { return outputSampleRate; }

    // Safe to call from any thread.
    bool isActive() const noexcept { return active.load (std::memory_order_relaxed); }
    float getLeftPeak() const noexcept { return leftPeak.load (std::memory_order_relaxed); }
    float getRightPeak() const noexcept { return rightPeak.load (std::memory_order_relaxed); }

private:
    void storePeaks (float left, float right) noexcept;

    double outputSampleRate = 44100.0;
    int note = -1;
    int channel = -1;
    std::uint32_t noteOnNumber = 0;
    HXSamplerSound::Ptr sound;
    bool keyDown = false;
    bool sostenuto = false;
    double increment = 0;
    double position = 0;
    float velocityGain = 0;
    HXEnvelope envelope;
    std::atomic<float> leftPeak { 0.0f }, rightPeak { 0.0f };
    std::atomic<bool> active { false };

    JUCE_DECLARE_NON_COPYABLE (HXSamplerVoice)
};
