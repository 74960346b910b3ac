#pragma once

#include "sampler/HXParameterTable.h"
#include "sampler/HXSamplerSound.h"
#include "sampler/HXSamplerVoice.h"
#include "sampler/HXSoundParameters.h"
#include "sampler/ZYSampleZone.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <vector>

// The file a '/'-separated path below a folder names; for example, a library
// written where letter case does not matter is looked up ignoring it.
using HXFileResolver = std::function<juce::File (const juce::File& folder, const juce::String& relativePath)>;

// The sample player of one plug-in instance: ten voices, the sample zones of
// the current program, the MIDI state of the sixteen channels, and ten sound
// parameters. renderNextBlock adds the voices into an audio block while it
// walks the block's MIDI events in time order.
//
// Threads: one re-entrant lock guards the voice and sound lists and every
// voice operation; renderNextBlock holds it for the whole block. setParameter
// and getPeakLevels take no lock (the values they touch are atomics).
// renderNextBlock copies the sound parameters once when it starts, so a
// change from another thread reaches the sound from the next call on; the
// MIDI events of the block (controllers, wheel, notes) apply at their own
// sample, and notes start and release with the parameters of that moment.
class HXSynthesiser
{
public:
    static constexpr int numVoices = 10;
    static constexpr int numChannels = 16;
    // Expression changes one channel keeps for its voices within a block;
    // at one more, every voice is first rendered up to that change.
    static constexpr int maxGainChanges = 512;

    HXSynthesiser();
    ~HXSynthesiser();

    // ---- parameters (any thread, no lock) --------------------------------
    // index is an HXParameter::Index; other numbers do nothing. What a value
    // does is the parameter's HXParameter::Use: a sound parameter is kept,
    // the bend range becomes floor(value x 10) semitones on every channel
    // (below 1 means 8), the fade has no effect on the sound.
    void setParameter (int index, float value);
    // Every channel's bend range := semitones; a value below 1 becomes 8.
    void setBendRange (float semitones);
    // The sound parameters as they are now (one copy of each).
    HXSoundParameters getParameters() const noexcept;

    // ---- audio ----------------------------------------------------------
    // The same rate again does nothing; another rate silences every voice at
    // once and is used by the notes started afterwards.
    void setCurrentPlaybackSampleRate (double newRate);
    double getSampleRate() const noexcept { return sampleRate; }

    // Adds the voices into the first numSamples samples of the buffer (one
    // channel: mono mix; two or more: channels 0 and 1), handling each MIDI
    // event at its own sample position. Events at negative positions or at
    // numSamples and later are not handled. Takes the lock for the whole call.
    void renderNextBlock (juce::AudioBuffer<float>& outputAudio, const juce::MidiBuffer& midiData,
                          int numSamples) noexcept;

    // ---- MIDI (under the lock) -----------------------------------------
    void handleMidiEvent (const juce::MidiMessage& m);
    void noteOn (int midiChannel, int midiNoteNumber, float velocity);
    void noteOff (int midiChannel, int midiNoteNumber);
    // channel <= 0: every voice. Clears every channel's sustain pedal.
    void allNotesOff (int midiChannel, bool allowTailOff);
    void allVoicesOff() { allNotesOff (0, false); }
    void handleController (int midiChannel, int controllerNumber, int controllerValue);
    void handleSustainPedal (int midiChannel, bool isDown);
    void handleSostenutoPedal (int midiChannel, bool isDown);

    // ---- sounds and voices (under the lock) -----------------------------
    void clear()
    {
        allVoicesOff();
        clearSounds();
    }
    void clearSounds();
    void addSound (const HXSamplerSound::Ptr& sound);
    int getNumSounds() const noexcept { return sounds.size(); }
    HXSamplerSound::Ptr getSound (int index) const noexcept { return sounds[index]; }

    void addVoice (HXSamplerVoice* newVoice); // takes ownership
    void clearVoices();
    int getNumVoices() const noexcept { return voices.size(); }
    HXSamplerVoice* getVoice (int index) const noexcept { return voices[index]; }

    // ---- zone loading (message thread; only adding the sound locks) -----
    // Loads one WAV file as a sound (at most ten seconds, at most two
    // channels) and adds it. A missing file, or one that cannot be read or
    // played safely, adds nothing and logs a one-line diagnostic naming it.
    // A path already loaded since the last clearSounds is not read again: the
    // new zone shares that sound's audio.
    // Returns whether a sound was added.
    bool loadZone (const juce::String& path, int lowNote, int highNote, int rootNote, int loopStart, int loopEnd,
                   bool main, int lowVelocity, int highVelocity);
    // For every zone in order: the file of "sample name.wav" below the data
    // folder, found through the resolver (the exact name without one), is
    // loaded with loadZone. A file that is not inside the data folder is not
    // opened (a short diagnostic says so).
    void loadProgramZones (const juce::File& dataFolder, const juce::OwnedArray<ZYSampleZone>& zones,
                           const HXFileResolver& resolve = {});

    // ---- read-outs -------------------------------------------------------
    // The largest peak of the sounding voices (any thread, no lock).
    void getPeakLevels (float& left, float& right) const noexcept;
    // Playback-rate factor of a voice on the channel: pitch wheel plus the
    // main or alt offset, in semitones. Channels outside 1..16 give 1.
    double getPitchRatio (int midiChannel, bool main) const noexcept;
    float getLeftGain (int midiChannel) const noexcept;
    float getRightGain (int midiChannel) const noexcept;
    // What a voice on the channel playing a main or alt zone renders with:
    // the gains and pitch factor above, from the given parameters.
    HXSamplerVoice::RenderInputs getRenderInputs (const HXSoundParameters& parameters, int midiChannel,
                                                  bool main) const noexcept;

    const juce::CriticalSection& getLock() const noexcept { return lock; }

private:
    static bool isValidChannel (int ch) noexcept { return ch >= 1 && ch <= numChannels; }
    static double pitchRatioFor (float wheel, float bend, float semi, float cent) noexcept;
    static float gainFor (float panFactor, float expressionValue, float volumeValue) noexcept
    {
        return panFactor * expressionValue * volumeValue / 0.8f;
    }

    float parameter (HXParameter::Index index) const noexcept
    {
        return parameterValues[index].load (std::memory_order_relaxed);
    }
    float getExpression (int ch) const noexcept { return isValidChannel (ch) ? expression[ch - 1] : 1.0f; }
    float getWheel (int ch) const noexcept { return isValidChannel (ch) ? pitchWheel[ch - 1] : 0.0f; }
    // Into its release, from the sustain level of this moment.
    void releaseVoice (HXSamplerVoice& voice) const noexcept
    {
        voice.stopNote (true, parameter (HXParameter::sustain));
    }

    // For a MIDI event: the first voice (by index) whose sound it may change
    // or whose state handling it reads; the voice count when none; -1 when
    // handling it changes nothing at all. Not for expression changes, which
    // the voices take as gain changes within their render calls.
    int firstVoiceTouchedBy (const juce::uint8* data, int numBytes) const noexcept;
    // The output gains of a voice on the channel (1..16) from the given sample on.
    HXSamplerVoice::GainChange channelGains (const HXSoundParameters& parameters, int sample,
                                             int midiChannel) const noexcept;
    // getRenderInputs, keeping each channel's pitch factor while its inputs stay.
    HXSamplerVoice::RenderInputs renderInputsFor (const HXSoundParameters& parameters, int midiChannel,
                                                  bool main) noexcept;

    HXSamplerVoice* findFreeVoice (const HXSamplerSound* sound, bool stealIfNoneAvailable) const;
    void startVoice (HXSamplerVoice* voice, const HXSamplerSound::Ptr& sound, int midiChannel, int midiNoteNumber,
                     float velocity);

    // The sound parameters by HXParameter::Index (those the sampler keeps:
    // the slots of the bend range, kept per channel below, and of the fade
    // stay as they start).
    std::atomic<float> parameterValues[HXParameter::count];

    juce::CriticalSection lock;
    // The first sound of each path in the sound list, for zones that share its audio.
    std::map<juce::String, HXSamplerSound::Ptr> soundsByPath;
    juce::OwnedArray<HXSamplerVoice> voices;
    juce::ReferenceCountedArray<HXSamplerSound> sounds;
    struct PitchCache
    {
        bool valid = false;
        float wheel = 0, bend = 0, semi = 0, cent = 0;
        double ratio = 1.0;
    };
    PitchCache pitchCache[numChannels][2]; // main, alt; audio thread, under the lock
    // How far each voice has rendered the current block (audio thread, under the lock).
    std::vector<int> renderedTo;
    // Each channel's expression changes in the current block, in sample order,
    // after a first entry (at -1) with the gains the block started with;
    // empty while the channel has none. Sized once (audio thread, under the lock).
    std::vector<HXSamplerVoice::GainChange> gainChanges[numChannels];
    // The output gains of each expression controller value as worked out for
    // the volume and pan of a generation; an entry of an older generation is
    // worked out again (audio thread, under the lock).
    struct ExpressionGains
    {
        std::uint64_t generation = 0;
        float leftGain = 0, rightGain = 0;
    };
    ExpressionGains expressionGains[256];
    std::uint64_t gainsGeneration = 0;
    float gainsVolume = std::numeric_limits<float>::quiet_NaN();
    float gainsPan = std::numeric_limits<float>::quiet_NaN();

    float pitchWheel[numChannels];             // semitones; audio thread, under the lock
    std::atomic<float> bendRange[numChannels]; // semitones
    float expression[numChannels];             // 0..1; audio thread, under the lock

    double sampleRate = 0;
    std::uint32_t lastNoteOnCounter = 0;
    bool shouldStealNotes = true;
    juce::BigInteger sustainPedalsDown;

    JUCE_DECLARE_NON_COPYABLE (HXSynthesiser)
};
