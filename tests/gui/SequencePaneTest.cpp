// The sequence pane on a controller stand-in: its viewport, the cells built
// from an item's layout (rows, pieces of one element, ends of rows), the
// highlight of the playing element, and what a cell paints.

#include "FakeLibrary.h"
#include "GuiTestSupport.h"
#include "ZYLibSequencePane.h"

#include <memory>

namespace
{
// Elements of equal beats on rows of wrapAt beats, laid out as the engine
// does: a 10-pixel margin, 780 pixels per row, a row every 40 pixels with
// its cells in the lower half; an element crossing a row's end is cut.
ZYSequenceLayout evenLayout (const std::vector<double>& beats, double wrapAt)
{
    ZYSequenceLayout layout;
    double start = 0.0;
    // Since offset*60*scale reduces to offset*780/wrapAt, a full row spans 780 pixels whatever
    // wrapAt is: rows of 16 beats give 195 pixels for 4 beats, and rows of 4 give 195 pixels for
    // each beat.
    const double scale = 780.0 / (wrapAt * 60.0);

    for (size_t i = 0; i < beats.size(); ++i)
    {
        ZYSequenceElement element;
        // Names cycle through the four by index, and the label carries the index, so tests can
        // tell equally named elements apart.
        element.name = juce::StringArray ({ "DHA", "TIN", "NA", "GE" })[(int) i % 4];
        element.label = "element " + juce::String ((int) i);

        double s = start, left = beats[i];

        // The small tolerance keeps rounding leftovers from making one more, zero-width cell.
        while (left > 1.0e-9)
        {
            // The epsilon keeps a start that lands on a row boundary, up to rounding, on the new
            // row instead of the end of the old one.
            const int row = (int) (s / wrapAt + 1.0e-9);
            const double offset = s - row * wrapAt;
            // Only what fits before the row's end is placed, and the rest loops onto the next row.
            // For "split", element 1 starts at beat 2 with 3 beats: 2 fit on row 0 (x 400, width
            // 390), then 1 goes on row 1 (x 10, width 195, y 60).
            const double placed = std::min (left, wrapAt - offset);
            // Both ends are truncated on their own and the width is their difference, so
            // neighbouring cells meet with neither gap nor overlap.
            const int xs = 10 + (int) (offset * 60.0 * scale), xe = 10 + (int) ((offset + placed) * 60.0 * scale);
            // Cells sit at y 40*row+20 with height 20, the lower half of each 40-pixel row.
            element.cells.push_back ({ xs, 40 * row + 20, xe - xs, 20 });
            s += placed;
            left -= placed;
        }

        // The next element starts where this one's beats end, counted in beats and not from its
        // last piece.
        start += beats[i];
        layout.push_back (element);
    }

    return layout;
}

class SequencePaneTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // Layouts are keyed by the identity that showItem passes. "tall" gives twelve rows of one
        // element each, 480 pixels, more than the cells' default 400.
        library.layouts["row"] = evenLayout ({ 4, 4, 4, 4 }, 16);
        library.layouts["two rows"] = evenLayout ({ 4, 4, 4, 4 }, 8);
        library.layouts["split"] = evenLayout ({ 2, 3, 3 }, 4);
        library.layouts["tall"] = evenLayout (std::vector<double> (12, 4.0), 4);
        pane = std::make_unique<ZYLibSequencePane> (library);
    }

    void TearDown() override
    {
        // The pane is destroyed before the base class's teardown; as the later member it would
        // also go before library.
        pane.reset();
        GuiTest::TearDown();
    }

    ZYLibSequenceCells& cells() { return *pane->getCells(); }

    struct CellRow
    {
        int number;
        juce::Rectangle<int> bounds;
        bool endOfRow;
    };

    // Expects the cells in order, where a split element appears as consecutive entries with the
    // same number.
    void expectCells (const std::vector<CellRow>& rows)
    {
        // Both counts are asserted first, so the loop never calls getCell past the end.
        ASSERT_EQ (cells().getNumCells(), (int) rows.size());
        ASSERT_EQ (cells().getNumChildComponents(), (int) rows.size());

        for (int i = 0; i < (int) rows.size(); ++i)
        {
            // Failures name the index of the cell.
            SCOPED_TRACE (i);
            const auto* cell = cells().getCell (i);
            EXPECT_EQ (cell->getCellNumber(), rows[(size_t) i].number);
            EXPECT_EQ (cell->getBounds(), rows[(size_t) i].bounds);
            EXPECT_EQ (cell->isEndOfRow(), rows[(size_t) i].endOfRow);
            EXPECT_TRUE (cell->isVisible());
        }
    }

    FakeLibrary library;
    std::unique_ptr<ZYLibSequencePane> pane;
};

TEST_F (SequencePaneTest, ViewportScrollsTheCellsVertically)
{
    EXPECT_EQ (pane->getBounds(), juce::Rectangle<int> (0, 0, 877, 272));
    ASSERT_EQ (pane->getNumChildComponents(), 1);
    EXPECT_EQ (pane->getChildComponent (0), &pane->getViewport());
    EXPECT_EQ (pane->getViewport().getName(), "layoutViewport");
    // The width of 816 is the cells' 800 plus the 16-pixel scroll bar. The height of 192 is less
    // than the cells' 400, which is why only the vertical bar shows.
    EXPECT_EQ (pane->getViewport().getBounds(), juce::Rectangle<int> (32, 48, 816, 192));
    EXPECT_EQ (pane->getViewport().getScrollBarThickness(), 16);
    EXPECT_TRUE (pane->getViewport().isVerticalScrollBarShown());
    EXPECT_FALSE (pane->getViewport().isHorizontalScrollBarShown());
    EXPECT_EQ (cells().getBounds(), juce::Rectangle<int> (0, 0, 800, 400));
    // The highlight timer runs from construction, before any item is shown, every 30 ms.
    EXPECT_TRUE (cells().isTimerRunning());
    EXPECT_EQ (cells().getTimerInterval(), 30);
}

TEST_F (SequencePaneTest, OneRowOfFourCells)
{
    pane->showItem ("row");
    // The pane asks the library for a layout at the cells' width, 800.
    EXPECT_EQ (library.lastWidth, 800);
    EXPECT_EQ (library.selected, "row");
    expectCells ({ { 0, { 10, 20, 195, 20 }, false },
                   { 1, { 205, 20, 195, 20 }, false },
                   { 2, { 400, 20, 195, 20 }, false },
                   { 3, { 595, 20, 195, 20 }, true } });
    // A cell's label shows the element's name, with the element's label as its tooltip.
    EXPECT_EQ (cells().getCell (1)->getLabel().getText(), "TIN");
    EXPECT_EQ (cells().getCell (1)->getLabel().getTooltip(), "element 1");
    EXPECT_TRUE (cells().isTimerRunning());
}

TEST_F (SequencePaneTest, TwoRowsEndEachRow)
{
    pane->showItem ("two rows");
    // With rows of 8 beats each 4-beat element is 390 pixels wide, and the second one on each row
    // ends it.
    expectCells ({ { 0, { 10, 20, 390, 20 }, false },
                   { 1, { 400, 20, 390, 20 }, true },
                   { 2, { 10, 60, 390, 20 }, false },
                   { 3, { 400, 60, 390, 20 }, true } });
}

TEST_F (SequencePaneTest, AnElementAcrossARowsEndGivesTwoCellsOfOneNumber)
{
    pane->showItem ("split");
    // Beats 0-2, 2-5 (cut at 4), 5-8 on rows of 4 beats (195 pixels a beat).
    expectCells ({ { 0, { 10, 20, 390, 20 }, false },
                   { 1, { 400, 20, 390, 20 }, true },
                   { 1, { 10, 60, 195, 20 }, false },
                   { 2, { 205, 60, 585, 20 }, true } });
}

TEST_F (SequencePaneTest, ALayoutOfManyRowsGrowsTheCellsToHoldThem)
{
    pane->showItem ("tall");
    EXPECT_EQ (cells().getNumCells(), 12);
    // The twelfth row's cell lies at 40*11+20 = 460 and ends at 480, past the default 400.
    EXPECT_EQ (cells().getCell (11)->getBounds().getY(), 460);
    EXPECT_EQ (cells().getHeight(), 500);
    EXPECT_EQ (cells().getWidth(), 800);

    // A short item again: back to 400.
    pane->showItem ("row");
    // The height shrinks back to the default instead of keeping the larger one.
    EXPECT_EQ (cells().getHeight(), 400);
}

TEST_F (SequencePaneTest, AnEmptyIdentityEmptiesThePaneAndStopsTheTimer)
{
    pane->showItem ("row");
    pane->showItem ("");
    EXPECT_EQ (cells().getNumChildComponents(), 0);
    EXPECT_FALSE (cells().isTimerRunning());
    // Only the first showItem reached the library; the empty identity cleared the pane without a
    // selection.
    EXPECT_EQ (library.selectItemCalls, 1);
}

// A pane without cells (no item, or an item that is no sequence) has
// nothing to scroll to and shows no scroll bar; cells taller than the view do.
TEST_F (SequencePaneTest, OnlyCellsTallerThanTheViewShowAScrollBar)
{
    auto& bar = pane->getViewport().getVerticalScrollBar();

    pane->showItem ("row");
    EXPECT_TRUE (bar.isVisible());

    // Each case without cells is followed by "tall", so the bar is shown again before the next
    // case checks that it disappears.
    for (const char* item : { "", "pattern" })
    {
        SCOPED_TRACE (item);
        pane->showItem (item);
        // Without cells the cells component is exactly the view's height, leaving nothing to
        // scroll.
        EXPECT_EQ (cells().getHeight(), pane->getViewport().getViewHeight());
        EXPECT_FALSE (bar.isVisible());

        pane->showItem ("tall");
        EXPECT_TRUE (bar.isVisible());
    }
}

TEST_F (SequencePaneTest, AnItemThatIsNoSequenceGivesNoCellsAndTheTimerRuns)
{
    pane->showItem ("row");
    pane->showItem ("pattern");
    // Unlike the empty identity, "pattern" is passed to the library, which holds no layout for it.
    // The pane empties, but its timer keeps running.
    EXPECT_EQ (library.selectItemCalls, 2);
    EXPECT_EQ (cells().getNumChildComponents(), 0);
    EXPECT_TRUE (cells().isTimerRunning());
}

// Collects cell indices, not element numbers, so a split element yields two entries.
std::vector<int> highlighted (ZYLibSequenceCells& cells)
{
    std::vector<int> lit;

    for (int i = 0; i < cells.getNumCells(); ++i)
        if (cells.getCell (i)->isHighlighted())
            lit.push_back (i);

    return lit;
}

TEST_F (SequencePaneTest, ThePlayingElementLightsUpWithAllItsPieces)
{
    pane->showItem ("split");
    library.playState = 2;

    library.currentCell = 1;
    // The callback is called directly, so each step sees exactly one update without waiting for
    // the timer.
    cells().timerCallback();
    // Element 1 of "split" is cells 1 and 2, while getLastHighlighted reports the element number.
    EXPECT_EQ (highlighted (cells()), (std::vector<int> { 1, 2 }));
    EXPECT_EQ (cells().getLastHighlighted(), 1);

    library.currentCell = 2;
    cells().timerCallback();
    // Moving to element 2 unlights both pieces of element 1 and lights cell 3.
    EXPECT_EQ (highlighted (cells()), (std::vector<int> { 3 }));

    // Outside the preview nothing changes: the last cell stays lit.
    library.playState = 0;
    library.currentCell = 0;
    cells().timerCallback();
    EXPECT_EQ (highlighted (cells()), (std::vector<int> { 3 }));

    // No cell (a preview just started): none lit.
    library.playState = 2;
    library.currentCell = -1;
    cells().timerCallback();
    EXPECT_TRUE (highlighted (cells()).empty());

    // New cells start unlit.
    library.currentCell = 0;
    // Lights element 0, so the re-shown item is seen to drop the old highlight.
    cells().timerCallback();
    pane->showItem ("split");
    EXPECT_TRUE (highlighted (cells()).empty());
    EXPECT_EQ (cells().getLastHighlighted(), -1);
}

TEST_F (SequencePaneTest, TheTimerLightsCellsWhileThePreviewRuns)
{
    pane->showItem ("row");
    library.playState = 2;
    library.currentCell = 2;
    // Here the running timer does the lighting, not a direct call.
    EXPECT_TRUE (waitUntil ([this] { return ! highlighted (cells()).empty(); }));
    EXPECT_EQ (highlighted (cells()), (std::vector<int> { 2 }));
}

TEST_F (SequencePaneTest, CellsDrawTheirRightEdgeOnlyAtTheEndOfARow)
{
    // A free-standing cell, made without a pane, with its default bounds of 70 by 20.
    ZYLibSequenceCell cell (0);
    EXPECT_EQ (cell.getBounds(), juce::Rectangle<int> (0, 0, 70, 20));
    EXPECT_EQ (cell.getLabel().getName(), "text");
    EXPECT_EQ (cell.getLabel().getText(), "caption");
    EXPECT_EQ (cell.getLabel().getBounds(), cell.getLocalBounds());
    // The caption is cleared so its text does not paint over the sampled pixels.
    cell.getLabel().setText ({}, juce::dontSendNotification);

    const auto middle = snapshotOf (cell);
    const auto face = middle.getPixelAt (35, 10);
    // Opaque black at the left, top and bottom edges is the cell's outline.
    EXPECT_EQ (middle.getPixelAt (0, 10).getARGB(), 0xff000000u);
    EXPECT_EQ (middle.getPixelAt (35, 0).getARGB(), 0xff000000u);
    EXPECT_EQ (middle.getPixelAt (35, 19).getARGB(), 0xff000000u);
    EXPECT_NE (face.getARGB(), 0xff000000u);
    // Away from a row's end, the rightmost column shows the face colour, not the outline.
    EXPECT_EQ (middle.getPixelAt (69, 10), face);

    cell.setEndOfRow (true);
    EXPECT_EQ (snapshotOf (cell).getPixelAt (69, 10).getARGB(), 0xff000000u);

    cell.setHighlighted (true);
    // Sampled at the same centre pixel as face, so the two pictures are compared on their face
    // alone.
    const auto lit = snapshotOf (cell).getPixelAt (35, 10);
    EXPECT_NE (lit, face);
    // The highlight face is warm, the normal face cool.
    EXPECT_GT (lit.getRed(), lit.getBlue());
    EXPECT_LT (face.getRed(), face.getBlue());
}
} // namespace
