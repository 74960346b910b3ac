#pragma once

#include "ZYPlayHead.h"
#include "ZYSeqLock.h"
#include "midi/ZYMidiSequence.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <memory>

class HXSynthesiser;
class ZYPreviewOwner;

// The library preview of one plug-in instance: the rendering of the selected
// item into a MIDI pattern sequence, its free-running clock (the play head),
// the speed exponent, the host's and the preview's position copies, the audio
// path of play state 2, and the MIDI export of the same rendering. What it
// needs of its plug-in instance it asks of a ZYPreviewOwner.
//
// Threads. The rendering runs on the message thread under the engine lock,
// into a sequence of its own; it becomes the playing one, together with the
// clock's start, under the sampler's lock, and only then does the play state
// become 2. The audio thread reads the playing sequence only under the
// sampler's lock (renderBlock is called with it held), so a new rendering
// never changes a sequence while it is read. The export renders into a
// sequence of its own and leaves the playing one, the play state and the
// speed exponent alone.
class ZYPreview
{
public:
    explicit ZYPreview (ZYPreviewOwner& owner);
    ~ZYPreview();

    static constexpr int ticksPerQuarterNote = 480;
    static constexpr int minSpeedExponent = -8;
    static constexpr int maxSpeedExponent = 8;
    static constexpr int maxLoopCount = 999;
    static constexpr const char* exportFileName = "HalvexMIDI.mid";

    // The largest n of 4 .. -4 with 2^n x hostTempo <= itemTempo; else -5.
    static int bestSpeedExponent (int hostTempo, int itemTempo);

    // The sample rate, and room for the events of a block, made here so that
    // the audio path never allocates.
    void prepare (double sampleRate, int blockSize);

    // ---- message thread -------------------------------------------------
    // Renders the owner's selected item (2 cycles at speed 1) and starts
    // playing it; false (and nothing changed) when there is no selection, the
    // identity names nothing loaded, or the engine fails.
    bool renderSelectedItem();
    // Renders the selected item as the export has it (the loop count's
    // cycles at 2^n) into `target`; false when nothing was rendered.
    bool renderForExport (ZYMidiSequence& target);
    // Writes "HalvexMIDI.mid" into the data root (when the root cannot be
    // written, into a folder of the user's own in the temporary folder,
    // privateTemporaryFolder) and returns its full path; "" when nothing is
    // selected or no file could be written.
    juce::String exportMidiFile();

    // Starts playing the sequence as it is (once it holds a rendering), under
    // the engine lock: "Pitch Bend Range" to 0.8 through the host
    // (ZYPreviewOwner::previewStarting), the speed exponent, the ticks and the
    // play head from the host's tempo and position (from the item's tempo at
    // 0 when the host gives none), the current cell reset, and play state 2
    // last. With takeNewRendering, the last rendering of renderSelectedItem
    // becomes the playing sequence first.
    void start (int itemTempo, bool takeNewRendering = false);

    // Only while previewing; the exponent stays within -8 .. 8.
    void doubleSpeed();
    void halveSpeed();
    int getSpeedExponent() const noexcept { return speedExponent.load(); }
    void setSpeedExponent (int exponent) noexcept;
    // The preview clock's tempo, whole beats per minute.
    int getPreviewTempo() const;

    // ---- audio thread (with the sampler's lock held) ---------------------
    // One block of play state 2: the sequence's events of the ticks the clock
    // advanced, at the speed exponent, into the synthesizer.
    void renderBlock (HXSynthesiser& synth, juce::AudioBuffer<float>& buffer, int numSamples) noexcept;

    // ---- positions ----------------------------------------------------------
    // The host's position, copied at every block (bpm 0 when the host gives no tempo).
    void setHostPosition (const juce::AudioPlayHead::CurrentPositionInfo& position) noexcept
    {
        hostPosition.store (position);
    }
    juce::AudioPlayHead::CurrentPositionInfo getHostPosition() const noexcept { return hostPosition.load(); }
    // The play head's position at the end of the last preview block.
    juce::AudioPlayHead::CurrentPositionInfo getPreviewPosition() const noexcept { return previewPosition.load(); }

    ZYPlayHead* getPlayHead() const noexcept { return playHead.get(); }
    // The playing sequence (change it only under the engine lock and while the play state is not 2).
    ZYMidiSequence& getSequence() noexcept { return *playing; }
    const ZYMidiSequence& getSequence() const noexcept { return *playing; }
    // The cell the preview plays now (-1 before the first cell of a preview).
    int getCurrentCell() const noexcept { return playing->getCurrentCell(); }

private:
    // The selected item's track rendered into `target` (under the engine
    // lock); the item's tempo (whole beats per minute) into itemTempo.
    bool renderInto (ZYMidiSequence& target, bool forExport, int& itemTempo);
    bool writeMidiFile (const ZYMidiSequence& source, const juce::File& target) const;

    ZYPreviewOwner& owner;
    std::unique_ptr<ZYPlayHead> playHead;
    std::unique_ptr<ZYMidiSequence> playing, staging;
    juce::MidiBuffer blockEvents;

    std::atomic<double> sampleRate { 0.0 };
    std::atomic<int> speedExponent { 0 };
    ZYSeqLock<juce::AudioPlayHead::CurrentPositionInfo> previewPosition;
    ZYSeqLock<juce::AudioPlayHead::CurrentPositionInfo> hostPosition;

    // The preview clock and the sequence position, in ticks; changed under
    // the sampler's lock. The sequence position is computed from a base, so
    // that fractions of a tick are kept at negative speed exponents.
    juce::int64 lastTick = 0;
    juce::int64 sequencePosition = 0;
    juce::int64 tickBase = 0;
    juce::int64 sequenceBase = 0;
    int baseExponent = 0;

    JUCE_DECLARE_NON_COPYABLE (ZYPreview)
};
