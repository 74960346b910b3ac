#pragma once

#include "ZYLibSequenceCell.h"
#include "ZYLibraryPort.h"

// The cells of the chosen item, laid out by the engine for a width of 800
// pixels, rows of 40 pixels; they fill at least 800 x 400 and grow downwards
// to hold every row (without cells, only the view, which then does not
// scroll). While the item previews, a 30 ms timer lights the cells of the
// element being played (every piece of an element carries its number).
class ZYLibSequenceCells : public juce::Component, public juce::Timer
{
public:
    explicit ZYLibSequenceCells (ZYLibraryPort& port);
    ~ZYLibSequenceCells() override;

    // Replaces the cells by those of the item (none for an empty identity,
    // which also leaves the timer stopped, or for an item that is no sequence).
    void buildCells (const juce::String& itemId);
    void timerCallback() override;

    int getNumCells() const noexcept { return cells.size(); }
    ZYLibSequenceCell* getCell (int index) const { return cells[index]; }
    int getLastHighlighted() const noexcept { return lastHighlighted; }

    static constexpr int cellsWidth = 800;
    static constexpr int minimumHeight = 400;

private:
    ZYLibraryPort& port;
    int lastHighlighted = -1;
    juce::OwnedArray<ZYLibSequenceCell> cells;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZYLibSequenceCells)
};

// The strip below the window's controls (877 x 272): its artwork and a
// viewport that scrolls the cells vertically.
class ZYLibSequencePane : public juce::Component
{
public:
    explicit ZYLibSequencePane (ZYLibraryPort& port);

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Shows an item's cells (an empty identity empties the pane).
    void showItem (const juce::String& itemId);

    juce::Viewport& getViewport() noexcept { return viewport; }
    ZYLibSequenceCells* getCells() const;

    static constexpr int paneWidth = 877;
    static constexpr int paneHeight = 272;

private:
    juce::Viewport viewport { "layoutViewport" };
    juce::Image background;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZYLibSequencePane)
};
