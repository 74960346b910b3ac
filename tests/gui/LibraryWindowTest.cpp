// The window on the demo tabla's library (banks made by zymakebanks): the
// librarian's tables filled from the controller, the first item selected and
// shown in the sequence pane, and a preview whose playing cell lights up.

#include "ZYLibEditor.h"
#include "ZYLibSequencePane.h"
#include "ZYPositionInfo.h"
#include "support/DemoLibrary.h"
#include "support/EditorFixture.h"

#include <ostream>

namespace
{
constexpr int tablaProgram = 1;

class LibraryWindow : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        ASSERT_TRUE (makeDemoBanks (ZY_MAKEBANKS_PATH, library.bases()));

        controller().prepareToPlay (48000.0, 480);
        controller().getPreview().getPlayHead()->setClock ([this] { return clock; });
        controller().setCurrentProgram (tablaProgram);
    }

    template <typename T = juce::Component>
    T* librarianChild (const juce::String& name) const
    {
        for (auto* c : editor->getLibrarian().getChildren())
            if (c->getName() == name)
                return dynamic_cast<T*> (c);

        return nullptr;
    }

    // Audio blocks of 10 ms on the play head's clock.
    void runBlocks (int count) { runClockedBlocks (controller(), clock, count); }

    juce::uint32 clock = 0;
};

TEST_F (LibraryWindow, OpensOnTheFirstFolderAndItemOfTheProgramsInstrument)
{
    auto& window = open();

    auto* folders = librarianChild<juce::TableListBox> ("foldersTable");
    auto* items = librarianChild<juce::TableListBox> ("itemsTable");
    ASSERT_EQ (folders->getNumRows(), controller().getLibrarian().getFolderList().size());
    EXPECT_GT (folders->getNumRows(), 0);
    EXPECT_EQ (folders->getSelectedRow(), 0);
    ASSERT_GT (items->getNumRows(), 0);
    EXPECT_EQ (items->getSelectedRow(), 0);

    const auto first = ZYLibEditor::parseEntry (controller().getLibrarian().getItemList()[0]);
    EXPECT_EQ (librarianChild<juce::Label> ("loopPathLbl")->getText(), first.display);
    EXPECT_EQ (controller().getLibrarian().getSelectedItemId(), first.identity);
    EXPECT_EQ (controller().getPlayState(), zyPlayHostMidi);

    // The item's cells in the pane.
    auto* cells = window.getSequencePane().getCells();
    ASSERT_NE (cells, nullptr);
    EXPECT_GT (cells->getNumCells(), 0);
}

TEST_F (LibraryWindow, ThePlayingCellLightsUpAndFollowsThePreview)
{
    auto& window = open();
    auto& cells = *window.getSequencePane().getCells();
    ASSERT_GT (cells.getNumCells(), 0);

    window.getLibrarian().togglePlay();
    ASSERT_EQ (controller().getPlayState(), zyPlayPreview);
    EXPECT_TRUE (librarianChild<juce::Button> ("playButton")->getToggleState());

    juce::Array<int> seen;

    for (int step = 0; step < 40; ++step)
    {
        runBlocks (10);
        cells.timerCallback();
        const auto current = controller().getPreview().getCurrentCell();

        if (current < 0)
            continue;

        seen.addIfNotAlreadyThere (current);
        int lit = 0;

        for (int i = 0; i < cells.getNumCells(); ++i)
            lit += cells.getCell (i)->isHighlighted() ? 1 : 0;

        // The renderer's cell numbers are the pane's element numbers.
        EXPECT_GT (lit, 0) << "no cell numbered " << current;

        for (int i = 0; i < cells.getNumCells(); ++i)
            EXPECT_EQ (cells.getCell (i)->isHighlighted(), cells.getCell (i)->getCellNumber() == current)
                << "cell " << i << " at step " << step;
    }

    // The preview went through several elements.
    EXPECT_GT (seen.size(), 1);

    window.getLibrarian().togglePlay();
    EXPECT_EQ (controller().getPlayState(), zyPlayHostMidi);
    EXPECT_FALSE (librarianChild<juce::Button> ("playButton")->getToggleState());
}
struct PreviewRow
{
    const char* name;
    const char* folder; // the folder's path
    const char* item;   // the item's name
};

void PrintTo (const PreviewRow& row, std::ostream* out)
{
    *out << row.folder << " : " << row.item;
}

class WindowDuringAPreview : public LibraryWindow, public ::testing::WithParamInterface<PreviewRow>
{
protected:
    // The row of the list whose shown text ends with the text; -1 when none does.
    static int rowEndingWith (const juce::StringArray& list, const juce::String& text)
    {
        for (int i = 0; i < list.size(); ++i)
            if (ZYLibEditor::parseEntry (list[i]).display.endsWith (text))
                return i;

        return -1;
    }
};

// The window opens, again and again, while the library previews an item at a
// speed the user changed: it shows the item's folder and the item, selected,
// its cells with the playing one lit, and the preview plays on, item and
// speed as they were.
TEST_P (WindowDuringAPreview, ShowsThePreviewedItemAndLeavesThePreviewAsItWas)
{
    const auto& row = GetParam();

    // The host at 120 beats per minute (so that choosing an item would choose its speed).
    auto host = zyZeroPosition();
    host.bpm = 120.0;
    host.timeSigNumerator = 4;
    host.timeSigDenominator = 4;
    controller().getPreview().setHostPosition (host);

    controller().getLibrarian().loadFolderList (controller().getCurrentProgram()->getInstrumentName());
    const auto folder = rowEndingWith (controller().getLibrarian().getFolderList(), row.folder);
    ASSERT_GE (folder, 0);
    controller().selectFolder (folder);
    const auto item = rowEndingWith (controller().getLibrarian().getItemList(), juce::String (" : ") + row.item);
    ASSERT_GE (item, 0);
    const auto entry = ZYLibEditor::parseEntry (controller().getLibrarian().getItemList()[item]);

    ASSERT_NE (controller().selectItem (entry.identity, 800), nullptr);
    ASSERT_TRUE (controller().getPreview().renderSelectedItem());
    controller().getPreview().halveSpeed();
    const auto speed = controller().getPreview().getSpeedExponent();
    runBlocks (20);

    for (int opening = 0; opening < 3; ++opening)
    {
        SCOPED_TRACE ("opening " + std::to_string (opening));
        auto& window = open();

        ASSERT_EQ (controller().getPlayState(), zyPlayPreview);
        EXPECT_EQ (controller().getLibrarian().getSelectedItemId(), entry.identity);
        EXPECT_EQ (controller().getPreview().getSpeedExponent(), speed);

        EXPECT_EQ (librarianChild<juce::TableListBox> ("foldersTable")->getSelectedRow(), folder);
        EXPECT_EQ (librarianChild<juce::TableListBox> ("itemsTable")->getSelectedRow(), item);
        EXPECT_EQ (librarianChild<juce::Label> ("loopPathLbl")->getText(), entry.display);
        EXPECT_TRUE (librarianChild<juce::Button> ("playButton")->getToggleState());

        // The cell of the element playing now lights up.
        auto& cells = *window.getSequencePane().getCells();
        ASSERT_GT (cells.getNumCells(), 0);
        runBlocks (5);
        const auto current = controller().getPreview().getCurrentCell();
        ASSERT_GE (current, 0);
        EXPECT_TRUE (waitUntil ([&] { return cells.getLastHighlighted() == current; }));

        for (int i = 0; i < cells.getNumCells(); ++i)
            EXPECT_EQ (cells.getCell (i)->isHighlighted(), cells.getCell (i)->getCellNumber() == current) << i;

        close();
        runBlocks (10);
        EXPECT_EQ (controller().getPlayState(), zyPlayPreview);
    }
}

INSTANTIATE_TEST_SUITE_P (LibraryWindow, WindowDuringAPreview,
                          ::testing::Values (PreviewRow { "Teentaal", "Cycles", "Teentaal" },
                                             PreviewRow { "Rupak", "Cycles", "Rupak" },
                                             PreviewRow { "Kaida", "Patterns", "Kaida" }),
                          [] (const auto& testRow) { return std::string (testRow.param.name); });
} // namespace
