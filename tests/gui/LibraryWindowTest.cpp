// The window on the demo tabla's library (banks made by zymakebanks): the
// librarian's tables filled from the controller, the first item selected and
// shown in the sequence pane, and a preview whose playing cell lights up.

#include "ZYLibEditor.h"
#include "ZYLibSequencePane.h"
#include "support/DemoLibrary.h"
#include "support/EditorFixture.h"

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
} // namespace
