#pragma once

#include <juce_core/juce_core.h>

class HXSynthesiser;
class ZYProgram;

// What the library preview needs of the plug-in instance that owns it: the
// item to render and the instrument to render it for, the export's loop
// count and file, the sampler it plays, and the play state. The controller
// gives it one of its parts; tests may give their own.
class ZYPreviewOwner
{
public:
    virtual ~ZYPreviewOwner() = default;

    // The identity of the librarian's selected item ("" when none).
    virtual juce::String getSelectedItemId() const = 0;
    // The program whose instrument renders the item (null when none).
    virtual const ZYProgram* getCurrentProgram() const = 0;
    // Cycles of the MIDI export, 1 .. 999.
    virtual int getLoopCount() const = 0;
    // The export's file in the data root; none when there is no data root.
    virtual juce::File getExportFile (const juce::String& fileName) const = 0;

    virtual HXSynthesiser& getSynth() = 0;
    virtual int getPlayState() const = 0;
    virtual void setPlayState (int state) = 0;
    // A preview is about to start (under the engine lock): the host hears of
    // the bend range it plays with.
    virtual void previewStarting() = 0;
};
