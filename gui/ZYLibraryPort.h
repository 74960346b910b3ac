#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <vector>

// One drawn element of a library item: its caption, its second text (the
// cell's tooltip) and the rectangles of its cells, in pixels of the sequence
// pane (a piece per row the element covers).
struct ZYSequenceElement
{
    juce::String name;
    juce::String label;
    std::vector<juce::Rectangle<int>> cells;
};

// The drawn elements of an item in their order. A copy: nothing in it points
// into the engine's view layouts, which the next build replaces.
using ZYSequenceLayout = std::vector<ZYSequenceElement>;

// What the window, its librarian panel and its sequence pane ask of the
// plug-in's library side. The window makes one over its plug-in's controller,
// librarian and preview; tests give it their own.
class ZYLibraryPort
{
public:
    virtual ~ZYLibraryPort() = default;

    // The librarian's lists: entries "<name> [<identity>]".
    virtual juce::StringArray getFolderList() const = 0;
    virtual juce::StringArray getItemList() const = 0;
    // Fills the folder list of an instrument and empties the item list.
    virtual void loadFolderList (const juce::String& instrumentName) = 0;
    // Fills the item list from a row of the folder list.
    virtual void selectFolder (int row) = 0;
    // Makes the item the selected one and returns its drawn elements laid
    // out for a pane of that width; none for an item that is not a sequence.
    virtual std::optional<ZYSequenceLayout> selectItem (const juce::String& identity, int width) = 0;
    // No item selected: Play then previews nothing.
    virtual void clearSelectedItem() = 0;
    virtual juce::String getSelectedItemId() const = 0;

    // Cycles of the exported MIDI file, at least 1.
    virtual int getLoopCount() const = 0;
    virtual void setLoopCount (int count) = 0;
    // The window's pane mode: 0 controls only, 1 with the librarian, 2 with the sequence pane too.
    virtual int getShowPanes() const = 0;
    virtual void setShowPanes (int mode) = 0;

    // 0 the host's MIDI plays, 1 silent, 2 previewing.
    virtual int getPlayState() const = 0;
    virtual void setPlayState (int state) = 0;
    // Starts previewing the selected item; false when there is nothing to preview.
    virtual bool renderSelectedItem() = 0;
    virtual void halveSpeed() = 0;
    virtual void doubleSpeed() = 0;
    // Writes the selected item's MIDI file and returns its full path (empty when nothing was written).
    virtual juce::String exportMidiFile() = 0;
    // The preview's tempo, a whole number of beats per minute.
    virtual int getPreviewTempo() const = 0;
    // The element of the previewed item being played, -1 for none.
    virtual int getCurrentCell() const = 0;
    // The host's last position; bpm 0 when the host gives no tempo.
    virtual juce::AudioPlayHead::CurrentPositionInfo getHostPosition() const = 0;
};

// What the librarian panel asks of the window it sits in.
class ZYLibraryWindow
{
public:
    virtual ~ZYLibraryWindow() = default;

    // Shows the panes the pane mode asks for and sizes the window.
    virtual void updatePanes() = 0;
    // Shows an item in the sequence pane (an empty identity empties the pane).
    virtual void showItemInPane (const juce::String& identity) = 0;
};
