#pragma once

#include "ZYControllerCallbacks.h"
#include "ZYLibrarian.h"
#include "ZYPlayState.h"
#include "ZYPreview.h"
#include "ZYProgram.h"
#include "midi/ZYMidiSequence.h"
#include "rw/RWCString.h"
#include "sampler/HXSynthesiser.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_data_structures/juce_data_structures.h>

#include <atomic>
#include <functional>
#include <memory>

class QBViewLayout;

// The engine host of one plug-in instance: the program list and the current
// program, the sampler, the play state, the user's settings file, the data
// folders and the table that maps program names to engine instruments and
// component files. The library preview (ZYPreview: the rendering, its clock
// and the MIDI export) and the librarian's lists (ZYLibrarian) are parts of
// it, which the window reaches directly; the preview asks what it needs of
// the controller through ZYPreviewOwner. The controller tells the processor
// what it must know through ZYControllerCallbacks.
//
// Threads and locks. The engine's managers are shared by every instance, so
// the engine lock (zyEngineLock) is one process-wide re-entrant lock; program
// changes, bank loading, the preview start and the librarian run under it. The sampler's
// lock guards the voices and sounds; where both are taken, the engine lock
// comes first. The audio thread takes only the sampler's lock: it holds it
// while it reads the play state, the sequence and renders, and the play
// state only changes under it, so the sequence is never changed while the
// audio thread reads it.
class ZYController
{
public:
    // The callbacks may be null (nobody is told).
    explicit ZYController (ZYControllerCallbacks* callbacks);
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
    juce::File getDataFolder() const { return dataFolder; }
    // The data root as the engine names it (ends with a backslash).
    juce::String getBaseFolder() const;

    int getNumPrograms() const noexcept { return programs.size(); }
    ZYProgram* getProgram (int index) const noexcept { return programs[index]; }
    ZYProgram* getCurrentProgram() const noexcept { return getProgram (getCurrentProgramIndex()); }
    int getCurrentProgramIndex() const noexcept { return currentProgram.load(); }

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
    int getPlayState() const noexcept { return playState.load (std::memory_order_acquire); }
    // All voices off at once, then the new state (under the sampler's lock).
    void setPlayState (int state);
    void allVoicesOff();

    // The audio path: nothing while loading or silent; the host's MIDI in
    // play state 0; the preview's sequence on its play head's clock in play
    // state 2.
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& hostMidi) noexcept;

    // ---- the parts -------------------------------------------------------
    // The library preview: its rendering, clock, speed, positions and export.
    ZYPreview& getPreview() noexcept { return preview; }
    // The librarian's lists and the selected item.
    ZYLibrarian& getLibrarian() noexcept { return librarian; }
    HXSynthesiser& getSynth() noexcept { return synth; }
    bool isLoading() const noexcept { return loading.load(); }

    // The file an engine path (Windows form) names on this system; none when it has no place here.
    static juce::File nativeFile (const juce::String& enginePath);

    // ---- the librarian ---------------------------------------------------
    // The item list of a row of the current instrument's folder list (empty
    // for a row outside it).
    void selectFolder (int row);
    // Selects the item an identity (or a whole list entry) names and builds
    // its view for a pane `width` pixels wide; its first layout, or null when
    // it has none. The preview's speed exponent is chosen for the item at the
    // host's tempo (0 without one). An identity that names nothing loaded
    // changes nothing; "" clears the selection.
    const QBViewLayout* selectItem (const juce::String& identity, int width);

    // ---- read and written by the window (any thread) ----------------------
    // Cycles of the MIDI export, held to 1 .. 999.
    int getLoopCount() const noexcept { return loopCount.load(); }
    void setLoopCount (int count) noexcept { loopCount = juce::jlimit (1, ZYPreview::maxLoopCount, count); }
    // Pane mode of the window, saved as "ShowPanes".
    int getShowPanes() const noexcept { return showPanes.load(); }
    void setShowPanes (int mode) noexcept { showPanes = mode; }

private:
    class PreviewOwner;

    void readProgramList();
    void showWaitCursor (bool show);
    void refreshEditor();

    ZYControllerCallbacks* callbacks;
    juce::OwnedArray<ZYProgram> programs;
    std::atomic<int> currentProgram { 0 };
    HXSynthesiser synth;
    std::atomic<int> playState { zyPlaySilent };
    std::atomic<bool> loading { false };
    juce::ApplicationProperties settings;
    std::atomic<int> showPanes { 2 };
    std::atomic<int> loopCount { 1 };
    ZYLibrarian librarian;
    std::unique_ptr<PreviewOwner> previewOwner;
    ZYPreview preview;

    juce::File dataFolder;
    juce::String baseFolder;

    juce::Array<juce::String> instrumentKeys;
    juce::Array<juce::String> instrumentNames;
    juce::Array<bool> raagFlags;
    juce::Array<juce::String> bankNames;

    JUCE_DECLARE_NON_COPYABLE (ZYController)
};
