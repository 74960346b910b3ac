/*
 * Shows the chosen item's cells in a scrolling viewport. ZYLibSequencePane creates a
 * ZYLibSequenceCells as the viewport's owned component and passes item identities to it through
 * showItem. buildCells asks the port for the item's layout, makes one cell per rectangle and grows
 * to hold every row. A 30 ms timer, restarted after each non-empty build, lights the cells of the
 * element the port reports while it previews.
 */
#include "ZYLibSequencePane.h"

#include "ZYArt.h"

namespace
{
constexpr int previewing = 2;
// Below the last row, as much space as above the first.
constexpr int bottomMargin = 20;
} // namespace

ZYLibSequenceCells::ZYLibSequenceCells (ZYLibraryPort& libraryPort) : port (libraryPort)
{
    setSize (cellsWidth, minimumHeight);
    startTimer (30);
}

ZYLibSequenceCells::~ZYLibSequenceCells()
{
    stopTimer();
    cells.clear();
}

// The timer is stopped while the cells are rebuilt. lastHighlighted goes back to -1 so the first
// tick afterwards lights the new cells, even when the element number is the same as before.
void ZYLibSequenceCells::buildCells (const juce::String& itemId)
{
    stopTimer();
    lastHighlighted = -1;
    cells.clear();

    int height = minimumHeight;

    if (itemId.isNotEmpty())
    {
        // The width passed is cellsWidth (800), set by the constructor and kept by the setSize
        // below, so the engine lays rows out for exactly the cells' width.
        const auto layout = port.selectItem (itemId, getWidth());

        if (layout.has_value())
        {
            for (size_t i = 0; i < layout->size(); ++i)
            {
                const auto& element = (*layout)[i];

                for (const auto& r : element.cells)
                {
                    // A rectangle on a new y starts a new row, so the cell before it closes its
                    // row. Example: an element with pieces at y 0 and y 40 gives two cells, both
                    // numbered with that element's index; the first is marked as a row end.
                    if (auto* previous = cells.getLast(); previous != nullptr && previous->getY() != r.getY())
                        previous->setEndOfRow (true);

                    auto* cell = cells.add (new ZYLibSequenceCell ((int) i));
                    cell->getLabel().setText (element.name, juce::dontSendNotification);
                    cell->getLabel().setTooltip (element.label);
                    cell->setBounds (r);
                    addAndMakeVisible (cell);
                    // Example: a last row ending at y 440 gives a height of 460, which is above
                    // 400, so the viewport scrolls.
                    height = juce::jmax (height, r.getBottom() + bottomMargin);
                }
            }

            if (auto* last = cells.getLast())
                last->setEndOfRow (true);
        }
    }

    // Without cells there is nothing to scroll to: the view's height, and no scroll bar.
    if (cells.isEmpty())
        if (const auto* view = getParentComponent())
            height = view->getHeight();

    setSize (getWidth(), height);
    repaint();

    if (itemId.isNotEmpty())
        startTimer (30);
}

void ZYLibSequenceCells::timerCallback()
{
    // Outside a preview nothing changes, so the last lit cells stay lit.
    if (port.getPlayState() != previewing)
        return;

    const auto current = port.getCurrentCell();

    // Repaints only when the played element changes, not on every 30 ms tick.
    if (current == lastHighlighted)
        return;

    for (auto* cell : cells)
        cell->setHighlighted (cell->getCellNumber() == current);

    repaint();
    lastHighlighted = current;
}

ZYLibSequencePane::ZYLibSequencePane (ZYLibraryPort& port)
{
    addAndMakeVisible (viewport);
    viewport.setScrollBarsShown (true, false);
    viewport.setScrollBarThickness (16);
    // The true hands ownership to the viewport, which deletes the cells with it. Only the vertical
    // scroll bar is shown.
    viewport.setViewedComponent (new ZYLibSequenceCells (port), true);

    background = ZYArt::get ("paneBackground.png");
    setSize (paneWidth, paneHeight);
}

ZYLibSequenceCells* ZYLibSequencePane::getCells() const
{
    // Null if the viewed component is not a ZYLibSequenceCells; showItem then does nothing.
    return dynamic_cast<ZYLibSequenceCells*> (viewport.getViewedComponent());
}

void ZYLibSequencePane::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::black);
    g.drawImage (background, 0, 0, paneWidth, paneHeight, 0, 0, background.getWidth(), background.getHeight());
}

void ZYLibSequencePane::resized()
{
    // 816 is the 800-pixel cells plus the 16-pixel scroll bar, so no horizontal scrolling is
    // needed.
    viewport.setBounds (32, 48, 816, 192);
}

void ZYLibSequencePane::showItem (const juce::String& itemId)
{
    if (auto* cells = getCells())
        cells->buildCells (itemId);
}
