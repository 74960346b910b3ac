/*
 * Two test doubles, one for the librarian's port and one for its window. FakeLibrary answers from
 * maps the test fills in. Loading an instrument copies its folders into the current list and
 * empties the items, selecting a folder row copies that folder's items, and selecting an item
 * returns its layout if one was set. Counters and last-argument fields record what the code under
 * test asked for. FakeWindow passes calls to a port as a pane would: it selects a shown item at
 * width 800, or clears the selection for an empty identity.
 */
#pragma once
// A controller stand-in for the librarian and the sequence pane: lists by
// folder, items with made-up layouts, a play state, and counts of the calls.

#include "ZYLibraryPort.h"

#include <map>

class FakeLibrary : public ZYLibraryPort
{
public:
    // instrument -> folder entries; folder entry -> item entries; item identity -> layout.
    std::map<juce::String, juce::StringArray> foldersOf;
    std::map<juce::String, juce::StringArray> itemsOf;
    std::map<juce::String, ZYSequenceLayout> layouts;

    juce::StringArray folders, items;
    juce::String selected;
    int loops = 1, panes = 2, playState = 0, tempo = 96, currentCell = -1;
    juce::AudioPlayHead::CurrentPositionInfo host {};
    juce::String exportPath = "/tmp/Zephyro Export.mid";

    int selectItemCalls = 0, exports = 0, halves = 0, doubles = 0, renders = 0;
    int lastWidth = 0;

    FakeLibrary() { host.bpm = 0.0; }

    juce::StringArray getFolderList() const override { return folders; }
    juce::StringArray getItemList() const override { return items; }

    void loadFolderList (const juce::String& instrument) override
    {
        folders = foldersOf.count (instrument) ? foldersOf[instrument] : juce::StringArray();
        items.clear();
    }

    void selectFolder (int row) override
    {
        // A row out of range, or a folder with no entry in itemsOf, leaves the item list empty.
        // For example, row 2 of three folders takes itemsOf[folders[2]].
        items = juce::isPositiveAndBelow (row, folders.size()) && itemsOf.count (folders[row]) ? itemsOf[folders[row]]
                                                                                               : juce::StringArray();
    }

    std::optional<ZYSequenceLayout> selectItem (const juce::String& identity, int width) override
    {
        ++selectItemCalls;
        lastWidth = width;
        // The identity is stored as selected even when it has no layout, so a selection that
        // returns nullopt still changes getSelectedItemId.
        selected = identity;

        if (layouts.count (identity) == 0)
            return std::nullopt;

        return layouts[identity];
    }

    void clearSelectedItem() override { selected = {}; }
    juce::String getSelectedItemId() const override { return selected; }
    int getLoopCount() const override { return loops; }
    // Clamped to 1..999: a request of 0 stores 1, and 1200 stores 999.
    void setLoopCount (int count) override { loops = juce::jlimit (1, 999, count); }
    int getShowPanes() const override { return panes; }
    void setShowPanes (int mode) override { panes = mode; }
    int getPlayState() const override { return playState; }
    void setPlayState (int state) override { playState = state; }

    bool renderSelectedItem() override
    {
        ++renders;

        if (selected.isEmpty())
            return false;

        // Every call is counted, but a render succeeds only when an item is selected, and then it
        // sets the play state to 2.
        playState = 2;
        return true;
    }

    void halveSpeed() override { ++halves; }
    void doubleSpeed() override { ++doubles; }
    juce::String exportMidiFile() override
    {
        ++exports;
        return exportPath;
    }
    int getPreviewTempo() const override { return tempo; }
    int getCurrentCell() const override { return currentCell; }
    juce::AudioPlayHead::CurrentPositionInfo getHostPosition() const override { return host; }
};

// The window around a librarian: counts the pane updates and keeps the item
// shown; as the window's pane does, it selects the item (or clears the selection).
class FakeWindow : public ZYLibraryWindow
{
public:
    explicit FakeWindow (ZYLibraryPort& portIn) : port (portIn) {}

    void updatePanes() override { ++paneUpdates; }

    void showItemInPane (const juce::String& identity) override
    {
        shown.add (identity);

        // An empty identity clears the selection. Any other identity goes to selectItem at a fixed
        // width of 800, which a FakeLibrary port then shows in lastWidth.
        if (identity.isEmpty())
            port.clearSelectedItem();
        else
            port.selectItem (identity, 800);
    }

    ZYLibraryPort& port;

    int paneUpdates = 0;
    juce::StringArray shown;
};
