#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

// One loaded sample zone: the audio of a WAV file (at most two channels and at
// most a given number of seconds, plus four guard frames), the notes and
// velocities it answers, its root note, its pitch pair and its loop.
class HXSamplerSound : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<HXSamplerSound>;

    // Frames kept after the used length so that interpolation may read past it.
    static constexpr int guardFrames = 4;

    // Reads the audio from the reader's first frame. A loop whose start is
    // negative, whose end is not above its start or whose end lies past the
    // used length is dropped (both points become -1) and the zone plays once.
    HXSamplerSound (const juce::String& name, juce::AudioFormatReader& source, const juce::BigInteger& notes,
                    const juce::BigInteger& velocities, int rootNote, bool main, int loopStart, int loopEnd,
                    double maxSampleLengthSeconds);
    // Another zone of the same file: it plays the audio that sameFile holds
    // (shared, not copied), with its own notes, velocities, root, pitch pair
    // and loop (checked as above).
    HXSamplerSound (const HXSamplerSound& sameFile, const juce::BigInteger& notes, const juce::BigInteger& velocities,
                    int rootNote, bool main, int loopStart, int loopEnd);
    ~HXSamplerSound() override;

    // Whether a reader describes audio this class can play safely: a rate of
    // 1 kHz to 768 kHz, at least one channel and at least one frame. Fills
    // the reason when it does not.
    static bool isPlayable (const juce::AudioFormatReader& source, juce::String* reason = nullptr);

    bool appliesToNote (int midiNoteNumber) const noexcept { return notes[midiNoteNumber]; }
    bool appliesToVelocity (int midiVelocity) const noexcept { return velocities[midiVelocity]; }

    const juce::String& getName() const noexcept { return name; }
    const juce::AudioBuffer<float>& getAudioData() const noexcept { return *data; }
    double getSourceSampleRate() const noexcept { return sourceSampleRate; }
    const juce::BigInteger& getNotes() const noexcept { return notes; }
    const juce::BigInteger& getVelocities() const noexcept { return velocities; }
    int getLength() const noexcept { return length; }
    int getRootNote() const noexcept { return rootNote; }
    bool isMain() const noexcept { return main; }
    int getLoopStart() const noexcept { return loopStart; }
    int getLoopEnd() const noexcept { return loopEnd; }
    bool hasLoop() const noexcept { return loopEnd > 0; }

private:
    // Drops a loop that does not fit the audio (with a diagnostic when one was asked for).
    void fitLoop();

    juce::String name;
    // The decoded audio, shared by every zone of the same file; never changed once read.
    std::shared_ptr<const juce::AudioBuffer<float>> data;
    double sourceSampleRate = 0;
    juce::BigInteger notes, velocities;
    int length = 0;
    int rootNote = 0;
    bool main = true;
    int loopStart = -1, loopEnd = -1;

    JUCE_DECLARE_NON_COPYABLE (HXSamplerSound)
};
