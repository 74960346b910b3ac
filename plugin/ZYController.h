#pragma once

#include "ZYPlayHead.h"
#include "ZYProgram.h"
#include "ZYSeqLock.h"
#include "midi/ZYMidiSequence.h"
#include "rw/RWCString.h"
#include "sampler/HXSynthesiser.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_data_structures/juce_data_structures.h>

#include <atomic>
#include <functional>
#include <memory>

class ZYPlugin;

// Play states.
enum ZYPlayState : int
{
    zyPlayHostMidi = 0,   // the host's MIDI plays the sampler
    zyPlaySilent = 1,     // nothing is rendered
    zyPlayPreview = 2     // the sequence plays the sampler
};

// The engine host of one plug-in instance: the program list and the current
// program, the sampler, the MIDI pattern sequence with its free-running play
// head, the user's settings file, the data folders, the table that maps
// program names to engine instruments and component files, and the lists of
// the librarian.
//
// Threads and locks. The engine's managers are shared by every instance, so
// the engine lock is one process-wide re-entrant lock; program changes, bank
// loading, the preview start and the librarian run under it. The sampler's
// lock guards the voices and sounds; where both are taken, the engine lock
// comes first. The audio thread takes only the sampler's lock: it holds it
// while it reads the play state, the sequence and renders, and the play
// state only changes under it, so the sequence is never changed while the
// audio thread reads it.
class ZYController
{
public:
    explicit ZYController (ZYPlugin* owner);
    ~ZYController();

    // ---- set-up --------------------------------------------------------
    // Opens the settings, finds the folders, fills the instrument table and
    // reads the program list; returns the number of programs.
    int init();
    void addInstrumentRow (const juce::String& key, const juce::String& instrumentName, bool raagBanks,
                           const juce::String& bankName);
    // Exact, case-sensitive look-up of the program's name; the first row wins.
    void matchProgramToInstrument (ZYProgram& program) const;
    // The data root (from the engine settings) and the data folder: the
    // root's "ZephyroData", or else the one beside the plug-in file.
    bool findFolders();
    // The data folder on this system (definitions and samples); none when
    // the root's folder has no place here and there is no plug-in file.
    juce::File getDataFolder() const                     { return dataFolder; }
    // The data root as the engine names it (ends with a backslash).
    juce::String getBaseFolder() const;

    int getNumPrograms() const noexcept                  { return programs.size(); }
    ZYProgram* getProgram (int index) const noexcept     { return programs[index]; }
    ZYProgram* getCurrentProgram() const noexcept        { return getProgram (getCurrentProgramIndex()); }
    int getCurrentProgramIndex() const noexcept          { return currentProgram.load(); }

    void prepareToPlay (double sampleRate, int blockSize);
    void setParameter (int index, float value);
    void getPeakLevels (float& left, float& right) const noexcept;

    // ---- programs ------------------------------------------------------
    // Loads the program's sample zones into the sampler and its component
    // files into the engine. The current index, or an index outside the
    // program list, changes nothing.
    void setCurrentProgram (int index);
    // Appends the program's zones from "Programs.def".
    void parseProgramZones (ZYProgram& program);
    void loadProgramBanks (const ZYProgram& program);
    void loadBank (const juce::String& stem);

    // Where the component file of a bank is handed to the engine: called
    // under the engine lock with the file's path (engine form) for each bank
    // file that exists. The controller points it at the components manager
    // (QBComponentsMgr::loadComponentsFile); an error it raises stops at the
    // engine boundary (ZYEngineBoundary.h) and the bank is skipped.
    std::function<void (const RWCString& path)> componentsFileLoader;

    // ---- play states and the audio path --------------------------------
    ZYPlayHead* getPlayHead() const noexcept             { return playHead.get(); }
    int getPlayState() const noexcept                    { return playState.load (std::memory_order_acquire); }
    // All voices off at once, then the new state (under the sampler's lock).
    void setPlayState (int state);
    void allVoicesOff();

    // The largest n of 4 .. -4 with 2^n x hostTempo <= itemTempo; else -5.
    static int bestSpeedExponent (int hostTempo, int itemTempo);
    // Only while previewing; the exponent stays within -8 .. 8.
    void doubleSpeed();
    void halveSpeed();
    int getSpeedExponent() const noexcept                { return speedExponent.load(); }
    int getPreviewTempo() const;

    // Starts playing the sequence (once it holds a rendering): "Pitch Bend
    // Range" to 0.8 through the host, the speed exponent, the ticks and the
    // play head from the host's tempo and position (or from the item's tempo
    // at 0 when the host gives none), and play state 2 last.
    void startPreview (int itemTempo);

    // The audio path: nothing while loading or silent; the host's MIDI in
    // play state 0; the sequence on the play head's clock in play state 2.
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& hostMidi) noexcept;

    // The host's position, copied at every block (bpm 0 when the host gives no tempo).
    void setHostPosition (const juce::AudioPlayHead::CurrentPositionInfo& position) noexcept { hostPosition.store (position); }
    juce::AudioPlayHead::CurrentPositionInfo getHostPosition() const noexcept { return hostPosition.load(); }
    // A position with every field zero, bpm included: what the controller
    // holds while the host gives none.
    static juce::AudioPlayHead::CurrentPositionInfo zeroPosition() noexcept;
    // The play head's position at the end of the last preview block.
    juce::AudioPlayHead::CurrentPositionInfo getPreviewPosition() const noexcept { return previewPosition.load(); }

    // The sequence; change it only under the engine lock and while the play state is not 2.
    ZYMidiSequence& getSequence() noexcept               { return sequence; }
    HXSynthesiser& getSynth() noexcept                   { return synth; }
    bool isLoading() const noexcept                      { return loading.load(); }

    static juce::CriticalSection& getEngineLock();

    // The file an engine path (Windows form) names on this system; none when it has no place here.
    static juce::File nativeFile (const juce::String& enginePath);

    // ---- read and written by the window ---------------------------------
    int loopCount = 1;                   // cycles of the MIDI export, at least 1
    juce::StringArray folderList;        // librarian folder entries
    juce::StringArray itemList;          // librarian item entries
    juce::String selectedItemId;         // hexadecimal identity of the selected item
    int showPanes = 2;                   // pane mode of the window, saved as "ShowPanes"

    static constexpr int minSpeedExponent = -8;
    static constexpr int maxSpeedExponent = 8;

private:
    void readProgramList();
    void renderPreview (juce::AudioBuffer<float>& buffer, int numSamples) noexcept;
    void showWaitCursor (bool show);
    void refreshEditor();

    juce::OwnedArray<ZYProgram> programs;
    std::atomic<int> currentProgram { 0 };
    HXSynthesiser synth;
    std::unique_ptr<ZYPlayHead> playHead;
    std::atomic<int> playState { zyPlaySilent };
    ZYMidiSequence sequence;
    std::atomic<bool> loading { false };
    juce::ApplicationProperties settings;
    std::atomic<double> sampleRate { 0.0 };
    int blockSize = 0;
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

    juce::File dataFolder;
    juce::String baseFolder;
    std::atomic<int> speedExponent { 0 };

    juce::Array<juce::String> instrumentKeys;
    juce::Array<juce::String> instrumentNames;
    juce::Array<bool> raagFlags;
    juce::Array<juce::String> bankNames;

    ZYPlugin* owner;

    JUCE_DECLARE_NON_COPYABLE (ZYController)
};
