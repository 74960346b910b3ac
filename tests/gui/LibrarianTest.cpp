// The librarian panel on a controller stand-in: its children, the list
// texts and their rows, the choice of folder and item, the transport, the
// loop count, the pane toggle, the tempo and position texts and the drag out.

#include "FakeLibrary.h"
#include "GuiTestSupport.h"
#include "ZYLibEditor.h"

#include <memory>
#include <ostream>

namespace
{
// Fixture on a fake library. Instrument "Tabla" has two folders; the first holds two items and the
// second one. Entries carry their identity in brackets.
class LibrarianTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        library.foldersOf["Tabla"] = { "001 Kaida [f1]", "002 Rela [f2]" };
        library.itemsOf["001 Kaida [f1]"] = { "007 Teentaal [1a2b3c]", "008 Rupak [4d5e]" };
        library.itemsOf["002 Rela [f2]"] = { "011 Fast Rela [77]" };
        // The panel is made after the library is filled, with the fake window and the library as
        // its controller.
        panel = std::make_unique<ZYLibEditor> (window, library);
        // Drags out go to this hook instead of the system. It records the files joined by "|" with
        // "move" or "copy", and returns true.
        panel->externalFileDrag = [this] (const juce::StringArray& files, bool canMove) {
            drags.add (files.joinIntoString ("|") + (canMove ? " move" : " copy"));
            return true;
        };
    }

    void TearDown() override
    {
        // The panel is destroyed before the base class tears down.
        panel.reset();
        GuiTest::TearDown();
    }

    // Searches only the panel's direct children and returns the first one with that name. The
    // result is null when none matches or when it is of another type.
    template <typename T = juce::Component>
    T* child (const juce::String& name) const
    {
        for (auto* c : panel->getChildren())
            if (c->getName() == name)
                return dynamic_cast<T*> (c);

        return nullptr;
    }

    // These helpers dereference without checking, so a wrong name crashes the test rather than
    // failing it.
    juce::String text (const char* label) const { return child<juce::Label> (label)->getText(); }
    int selectedRow (const char* table) const { return child<juce::TableListBox> (table)->getSelectedRow(); }
    bool playToggle() const { return child<juce::Button> ("playButton")->getToggleState(); }
    // Calls buttonClicked directly. Any toggle state therefore changes only when the panel itself
    // sets it.
    void click (const char* button) { panel->buttonClicked (child<juce::Button> (button)); }

    FakeLibrary library;
    // Declared after `library` because it is built from it, and members are initialised in
    // declaration order.
    FakeWindow window { library };
    std::unique_ptr<ZYLibEditor> panel;
    juce::StringArray drags;
};

enum class Kind
{
    label,
    table,
    imageButton
};

struct ChildRow
{
    const char* name;
    Kind kind;
    juce::Rectangle<int> bounds;
};

const ChildRow children[] = {
    { "numLoopsLbl", Kind::label, { 440, 300, 25, 16 } },
    { "foldersTable", Kind::table, { 23, 88, 227, 328 } },
    { "itemsTable", Kind::table, { 282, 88, 228, 184 } },
    { "posLbl", Kind::label, { 434, 358, 80, 16 } },
    { "playButton", Kind::imageButton, { 275, 384, 85, 28 } },
    { "loopPathLbl", Kind::label, { 280, 324, 232, 16 } },
    { "bpmLbl", Kind::label, { 320, 357, 49, 19 } },
    { "seqPaneButton", Kind::imageButton, { 376, 421, 127, 24 } },
    { "halfButton", Kind::imageButton, { 354, 384, 83, 28 } },
    { "doubleButton", Kind::imageButton, { 432, 384, 83, 28 } },
    { "seqPaneSetButton", Kind::imageButton, { 372, 419, 135, 39 } },
    { "plusLoopsButton", Kind::imageButton, { 435, 303, 7, 8 } },
    { "minusLoopsButton", Kind::imageButton, { 463, 304, 6, 7 } },
};

TEST_F (LibrarianTest, ChildrenInCreationOrderWithNamesKindsAndBounds)
{
    ASSERT_EQ (panel->getNumChildComponents(), (int) std::size (children));
    // The panel is 533 by 447, the size the window's layout gives librarianPanel.
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (0, 0, 533, 447));

    for (int i = 0; i < (int) std::size (children); ++i)
    {
        SCOPED_TRACE (children[i].name);
        auto* c = panel->getChildComponent (i);
        EXPECT_EQ (c->getName(), children[i].name);
        EXPECT_EQ (c->getBounds(), children[i].bounds);

        switch (children[i].kind)
        {
            case Kind::label:
                EXPECT_NE (dynamic_cast<juce::Label*> (c), nullptr);
                break;
            case Kind::table:
                EXPECT_NE (dynamic_cast<juce::TableListBox*> (c), nullptr);
                break;
            case Kind::imageButton:
                EXPECT_NE (dynamic_cast<juce::ImageButton*> (c), nullptr);
                break;
        }
    }

    EXPECT_EQ (child<juce::Button> ("playButton")->getTooltip(), "Play Button");
    EXPECT_EQ (child<juce::Button> ("halfButton")->getButtonText(), "new button");
    // The loop count starts at 1.
    EXPECT_EQ (text ("numLoopsLbl"), "1");
    EXPECT_EQ (child<juce::Label> ("numLoopsLbl")->getFont().getTypefaceName(), "ProggyTinyTT");
    EXPECT_EQ (child<juce::Label> ("loopPathLbl")->getFont().getTypefaceName(), "ProggyTinyTT");
    EXPECT_FLOAT_EQ (child<juce::Label> ("bpmLbl")->getFont().getHeight(), 15.7f);

    // Both tables have one column 200 wide, a hidden header and 24-pixel rows.
    for (const char* name : { "foldersTable", "itemsTable" })
    {
        auto* table = child<juce::TableListBox> (name);
        EXPECT_EQ (table->getRowHeight(), 24) << name;
        EXPECT_EQ (table->getHeaderHeight(), 0) << name;
        EXPECT_EQ (table->getHeader().getNumColumns (true), 1) << name;
        EXPECT_EQ (table->getHeader().getColumnWidth (1), 200) << name;
        EXPECT_FALSE (table->getModel() == nullptr) << name;
    }

    EXPECT_EQ (child<juce::TableListBox> ("foldersTable")->getHeader().getColumnName (1), "Folders");
    EXPECT_EQ (child<juce::TableListBox> ("itemsTable")->getHeader().getColumnName (1), "Items");
}

struct EntryRow
{
    const char* entry;
    const char* display;
    const char* identity;
};

// Lets the test framework print the entry text in failure messages instead of the struct's raw
// bytes.
void PrintTo (const EntryRow& row, std::ostream* os)
{
    *os << '"' << row.entry << '"';
}

class Entries : public ::testing::TestWithParam<EntryRow>
{
};

TEST_P (Entries, SplitIntoNameAndIdentity)
{
    const auto row = GetParam();
    const auto entry = ZYLibEditor::parseEntry (row.entry);
    EXPECT_EQ (entry.display, row.display);
    EXPECT_EQ (entry.identity, row.identity);
}

// An entry without brackets has an empty identity. "Tight[9]" shows that no space is needed before
// the bracket. An empty entry gives two empty parts.
INSTANTIATE_TEST_SUITE_P (Librarian, Entries,
                          ::testing::Values (EntryRow { "007 Teentaal [1a2b3c]", "007 Teentaal", "1a2b3c" },
                                             // A "[" in the name: the identity is the last bracket.
                                             EntryRow { "Tihai [short] [ff01]", "Tihai [short]", "ff01" },
                                             EntryRow { "No identity", "No identity", "" },
                                             EntryRow { "Tight[9]", "Tight", "9" }, EntryRow { "", "", "" }));

struct PositionRow
{
    int numerator, denominator;
    double ppq;
    const char* text;
};

// Prints the meter and position in failure messages.
void PrintTo (const PositionRow& row, std::ostream* os)
{
    *os << row.numerator << "/" << row.denominator << " at " << row.ppq;
}

class Positions : public ::testing::TestWithParam<PositionRow>
{
};

TEST_P (Positions, ReadAsBarBeatTick)
{
    const auto row = GetParam();
    // Bar and beat count from 1, and ticks are three digits. In x/4, 4/4 at 9.5 gives bar 3, beat
    // 2 and 0.5 × 960 = 480 ticks; 5/4 at 7.25 gives bar 2, beat 3, 240. 0/4, 4/0, 1/8 and a
    // negative position all read "1 : 1 : 000".
    EXPECT_EQ (ZYLibEditor::formatHostPosition (row.numerator, row.denominator, row.ppq), row.text)
        << row.numerator << "/" << row.denominator << " at " << row.ppq;
}

INSTANTIATE_TEST_SUITE_P (
    Librarian, Positions,
    ::testing::Values (PositionRow { 4, 4, 9.5, "3 : 2 : 480" }, PositionRow { 6, 8, 4.0, "2 : 3 : 000" },
                       PositionRow { 0, 4, 5.0, "1 : 1 : 000" }, PositionRow { 4, 0, 5.0, "1 : 1 : 000" },
                       PositionRow { 1, 8, 5.0, "1 : 1 : 000" }, PositionRow { 5, 4, 7.25, "2 : 3 : 240" },
                       PositionRow { 3, 4, 2.999, "1 : 3 : 959" }, PositionRow { 4, 4, 0.0, "1 : 1 : 000" },
                       // Whole ticks: 160, not 159.99999...
                       PositionRow { 7, 8, 3.5, "2 : 2 : 160" }, PositionRow { 4, 4, 3.9999999999, "1 : 4 : 959" },
                       // A host's pre-roll reads as the start.
                       PositionRow { 4, 4, -2.5, "1 : 1 : 000" }));

TEST_F (LibrarianTest, ShowFolderSelectsTheFirstFolderAndItemWithOneItemSelection)
{
    // Showing a folder selects the first folder and its first item. The pane first receives an
    // empty identity, then the item's.
    panel->showFolder ("Tabla");

    EXPECT_EQ (selectedRow ("foldersTable"), 0);
    EXPECT_EQ (selectedRow ("itemsTable"), 0);
    EXPECT_EQ (child<juce::TableListBox> ("itemsTable")->getNumRows(), 2);
    EXPECT_EQ (text ("loopPathLbl"), "007 Teentaal");
    // The pane is emptied first, then shows the first item, once.
    EXPECT_EQ (window.shown, juce::StringArray ({ "", "1a2b3c" }));

    // The user picks the second folder: its items, and its first item.
    child<juce::TableListBox> ("foldersTable")->selectRow (1);
    EXPECT_EQ (child<juce::TableListBox> ("itemsTable")->getNumRows(), 1);
    EXPECT_EQ (selectedRow ("itemsTable"), 0);
    EXPECT_EQ (text ("loopPathLbl"), "011 Fast Rela");
    // The last entry of `shown` is what the pane received most recently.
    EXPECT_EQ (window.shown[window.shown.size() - 1], "77");

    // The user picks an item.
    child<juce::TableListBox> ("foldersTable")->selectRow (0);
    child<juce::TableListBox> ("itemsTable")->selectRow (1);
    EXPECT_EQ (text ("loopPathLbl"), "008 Rupak");
    EXPECT_EQ (window.shown[window.shown.size() - 1], "4d5e");
}

TEST_F (LibrarianTest, AnInstrumentWithoutLibraryEmptiesTablesNameAndPane)
{
    panel->showFolder ("Tabla");
    panel->showFolder ("Sitar");

    // "Sitar" has no folders in the fake, so both tables empty out, and the pane's last entry is
    // empty.
    EXPECT_EQ (child<juce::TableListBox> ("foldersTable")->getNumRows(), 0);
    EXPECT_EQ (child<juce::TableListBox> ("itemsTable")->getNumRows(), 0);
    EXPECT_EQ (text ("loopPathLbl"), "");
    EXPECT_EQ (window.shown[window.shown.size() - 1], "");
}

TEST_F (LibrarianTest, ModelTextsTooltipsAndRowsFollowTheLists)
{
    panel->showFolder ("Tabla");
    auto* items = child<juce::TableListBox> ("itemsTable")->getModel();

    EXPECT_EQ (items->getNumRows(), 2);
    EXPECT_EQ (items->getCellTooltip (0, 1), "007 Teentaal");
    // Rows outside the list, past the end or negative, give an empty tooltip.
    EXPECT_EQ (items->getCellTooltip (2, 1), "");
    EXPECT_EQ (items->getCellTooltip (-1, 1), "");

    // Without its panel a model is empty.
    ZYLibEditor::ZYItemsTableModel loose;
    EXPECT_EQ (loose.getNumRows(), 0);
    EXPECT_EQ (loose.getCellTooltip (0, 1), "");
}

// Paints one row, background then column 1, into a 200 by 24 image: the column's width and the
// row's height.
juce::Image paintRow (juce::TableListBoxModel& model, int row, bool selected)
{
    juce::Image image (juce::Image::ARGB, 200, 24, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    model.paintRowBackground (g, row, 200, 24, selected);
    model.paintCell (g, row, 1, 200, 24, selected);
    return image;
}

// Counts the pixels whose ARGB matches exactly; blended edge pixels do not count.
int countColour (const juce::Image& image, juce::uint32 argb)
{
    int n = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            n += image.getPixelAt (x, y).getARGB() == argb ? 1 : 0;

    return n;
}

TEST_F (LibrarianTest, RowsPaintGreyOrWhiteTextAndTheFoldersMarker)
{
    panel->showFolder ("Tabla");
    auto& folders = *child<juce::TableListBox> ("foldersTable")->getModel();
    auto& items = *child<juce::TableListBox> ("itemsTable")->getModel();

    const auto selectedFolder = paintRow (folders, 0, true);
    // The selected background at (100, 1) is black at 0x66 alpha. For a folder, the pixel 11 in
    // from the right is the white marker.
    EXPECT_EQ (selectedFolder.getPixelAt (100, 1).getARGB(), 0x66000000u);
    EXPECT_EQ (selectedFolder.getPixelAt (200 - 11, 12).getARGB(), 0xffffffffu);
    EXPECT_GT (countColour (selectedFolder, 0xffffffff), 30);

    const auto selectedItem = paintRow (items, 0, true);
    // At the same spot an item row shows only the selected background, so items have no marker.
    EXPECT_EQ (selectedItem.getPixelAt (200 - 11, 12).getARGB(), 0x66000000u);

    const auto plain = paintRow (folders, 1, false);
    EXPECT_EQ (plain.getPixelAt (100, 1).getAlpha(), 0);
    EXPECT_EQ (plain.getPixelAt (200 - 11, 12).getAlpha(), 0);
    // An unselected row has no background, no marker and grey text, with no white pixel anywhere.
    EXPECT_GT (countColour (plain, 0xff888888), 20);
    EXPECT_EQ (countColour (plain, 0xffffffff), 0);

    // Out of range: nothing.
    EXPECT_EQ (countColour (paintRow (folders, 5, false), 0xff888888), 0);
}

TEST_F (LibrarianTest, PlayTogglesThePreviewAndTheButtonFollowsThePlayState)
{
    panel->showFolder ("Tabla");

    click ("playButton");
    // Play starts the preview, state 2, and ticks the button. A second click returns to 0 and
    // unticks it.
    EXPECT_EQ (library.playState, 2);
    EXPECT_TRUE (playToggle());

    click ("playButton");
    EXPECT_EQ (library.playState, 0);
    EXPECT_FALSE (playToggle());

    // The space key too; other keys are passed on.
    EXPECT_TRUE (panel->keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_EQ (library.playState, 2);
    EXPECT_FALSE (panel->keyPressed (juce::KeyPress ('a')));
    EXPECT_EQ (library.playState, 2);
}

TEST_F (LibrarianTest, ChoosingAnItemStopsThePreviewAndNothingElse)
{
    panel->showFolder ("Tabla");
    click ("playButton");
    ASSERT_EQ (library.playState, 2);

    // The row of the item being previewed, chosen again: the preview stops too.
    panel->itemChosen (0);
    EXPECT_EQ (library.playState, 0);
    EXPECT_FALSE (playToggle());
    EXPECT_EQ (library.selected, "1a2b3c");

    click ("playButton");
    // Choosing another row through the table also stops the preview.
    child<juce::TableListBox> ("itemsTable")->selectRow (1);
    EXPECT_EQ (library.playState, 0);
    EXPECT_FALSE (playToggle());
    EXPECT_EQ (library.selected, "4d5e");

    // Silent (state 1) stays silent.
    library.playState = 1;
    child<juce::TableListBox> ("itemsTable")->selectRow (0);
    EXPECT_EQ (library.playState, 1);
}

struct PreviewedRow
{
    const char* name;
    int folder, item;
    const char* identity;
    const char* shown;
};

// Names the case in failure messages.
void PrintTo (const PreviewedRow& row, std::ostream* out)
{
    *out << row.name;
}

class PreviewedItem : public LibrarianTest, public ::testing::WithParamInterface<PreviewedRow>
{
};

// The window opens again while an item previews: the panel shows that
// item's folder and the item, selected, the item in the pane (the selection
// never cleared on the way), and the preview plays on.
TEST_P (PreviewedItem, ShowingTheFolderAgainShowsTheItemAndKeepsThePreview)
{
    const auto& row = GetParam();
    panel->showFolder ("Tabla");
    child<juce::TableListBox> ("foldersTable")->selectRow (row.folder);
    child<juce::TableListBox> ("itemsTable")->selectRow (row.item);
    click ("playButton");
    ASSERT_EQ (library.playState, 2);
    ASSERT_EQ (library.selected, row.identity);
    // Cleared so that only what the second showFolder sends is checked.
    window.shown.clear();

    panel->showFolder ("Tabla");
    EXPECT_EQ (library.playState, 2);
    EXPECT_TRUE (playToggle());
    EXPECT_EQ (library.selected, row.identity);
    EXPECT_EQ (selectedRow ("foldersTable"), row.folder);
    EXPECT_EQ (selectedRow ("itemsTable"), row.item);
    EXPECT_EQ (text ("loopPathLbl"), row.shown);
    // Exactly one entry, the identity. Unlike the first showFolder, no empty identity is sent
    // first.
    EXPECT_EQ (window.shown, juce::StringArray (row.identity));
}

INSTANTIATE_TEST_SUITE_P (Librarian, PreviewedItem,
                          ::testing::Values (PreviewedRow { "FirstItem", 0, 0, "1a2b3c", "007 Teentaal" },
                                             PreviewedRow { "SecondItem", 0, 1, "4d5e", "008 Rupak" },
                                             PreviewedRow { "SecondFolder", 1, 0, "77", "011 Fast Rela" }),
                          [] (const auto& testRow) { return std::string (testRow.param.name); });

TEST_F (LibrarianTest, AnotherInstrumentDuringAPreviewStopsItAndClearsTheSelection)
{
    panel->showFolder ("Tabla");
    click ("playButton");
    ASSERT_EQ (library.playState, 2);

    // An instrument without the item: the preview stops, nothing is selected.
    panel->showFolder ("Sitar");
    EXPECT_EQ (library.playState, 0);
    EXPECT_FALSE (playToggle());
    EXPECT_EQ (library.selected, "");

    // Play then previews nothing.
    click ("playButton");
    EXPECT_EQ (library.playState, 0);
}

TEST_F (LibrarianTest, PlayWithoutAnItemStartsNothing)
{
    panel->showFolder ("Tabla");
    library.clearSelectedItem();

    click ("playButton");
    // The fake records one render request from the click, yet the play state stays 0 and the
    // button unticked.
    EXPECT_EQ (library.renders, 1);
    EXPECT_EQ (library.playState, 0);
    EXPECT_FALSE (playToggle());
}

TEST_F (LibrarianTest, SpeedButtonsGoToTheController)
{
    click ("halfButton");
    click ("doubleButton");
    click ("doubleButton");
    // Each click reaches the controller once: one half and two doubles.
    EXPECT_EQ (library.halves, 1);
    EXPECT_EQ (library.doubles, 2);
}

TEST_F (LibrarianTest, LoopButtonsCountDownToOneAndUp)
{
    // At 1 the minus button keeps the count at 1.
    click ("minusLoopsButton");
    EXPECT_EQ (library.loops, 1);
    EXPECT_EQ (text ("numLoopsLbl"), "1");

    for (int i = 0; i < 3; ++i)
        click ("plusLoopsButton");

    EXPECT_EQ (library.loops, 4);
    EXPECT_EQ (text ("numLoopsLbl"), "4");

    click ("minusLoopsButton");
    EXPECT_EQ (text ("numLoopsLbl"), "3");
}

struct ToggleRow
{
    int from, to;
};

void PrintTo (const ToggleRow& row, std::ostream* os)
{
    *os << row.from << " to " << row.to;
}

// Each case gives the pane mode before and after clicking the visible toggle.
class PaneToggle : public LibrarianTest, public ::testing::WithParamInterface<ToggleRow>
{
};

TEST_P (PaneToggle, SwitchesThePaneAndUpdatesTheWindow)
{
    library.panes = GetParam().from;
    // A tick first makes the toggles match library.panes. With mode 2 the set button is visible;
    // otherwise the plain one is.
    panel->timerCallback();
    const char* shownToggle = GetParam().from == 2 ? "seqPaneSetButton" : "seqPaneButton";
    EXPECT_TRUE (child (shownToggle)->isVisible());

    click (shownToggle);
    // 2 goes to 1, and both 1 and 0 go to 2. The window is told exactly once.
    EXPECT_EQ (library.panes, GetParam().to);
    EXPECT_EQ (window.paneUpdates, 1);

    panel->timerCallback();
    EXPECT_EQ (child ("seqPaneSetButton")->isVisible(), GetParam().to == 2);
    EXPECT_EQ (child ("seqPaneButton")->isVisible(), GetParam().to != 2);
}

INSTANTIATE_TEST_SUITE_P (Librarian, PaneToggle,
                          ::testing::Values (ToggleRow { 2, 1 }, ToggleRow { 1, 2 }, ToggleRow { 0, 2 }),
                          [] (const auto& row) { return "From" + std::to_string (row.param.from); });

struct TimerRow
{
    double bpm;
    int numerator, denominator;
    double ppq;
    const char* tempoText;
    const char* positionText;
};

void PrintTo (const TimerRow& row, std::ostream* os)
{
    *os << "bpm " << row.bpm << ", " << row.numerator << "/" << row.denominator << " at " << row.ppq;
}

class TempoAndPosition : public LibrarianTest, public ::testing::WithParamInterface<TimerRow>
{
};

TEST_P (TempoAndPosition, ShowTheHostOrThePreview)
{
    const auto row = GetParam();
    library.host.bpm = row.bpm;
    library.host.timeSigNumerator = row.numerator;
    library.host.timeSigDenominator = row.denominator;
    library.host.ppqPosition = row.ppq;

    // The timer reads the host's tempo, meter and position from the fake library and fills both
    // labels.
    panel->timerCallback();
    EXPECT_EQ (text ("bpmLbl"), row.tempoText);
    EXPECT_EQ (text ("posLbl"), row.positionText);
}

INSTANTIATE_TEST_SUITE_P (Librarian, TempoAndPosition,
                          ::testing::Values (TimerRow { 0.0, 4, 4, 9.5, "96", "0 : 0 : 000" },
                                             TimerRow { 120.0, 4, 4, 9.5, "120", "3 : 2 : 480" },
                                             TimerRow { 133.3333333333, 4, 4, 0.0, "133.333", "1 : 1 : 000" }));

// The texts the tempo and position fields show, drawn at their font's own
// width up to bar 999 (a label squeezes a text wider than it leaves room for).
TEST_F (LibrarianTest, TempoAndPositionFitTheirFieldsUpToBar999)
{
    const std::pair<const char*, const char*> texts[] = {
        { "posLbl", "999 : 4 : 959" }, { "posLbl", "12 : 3 : 480" }, { "bpmLbl", "133.5" }, { "bpmLbl", "999" }
    };

    for (const auto& [name, text] : texts)
    {
        const auto& label = *child<juce::Label> (name);
        // The room is the width less the left border taken twice.
        const auto room = label.getWidth() - 2 * label.getBorderSize().getLeft();
        // getStringWidthFloat is the text's natural width before any squeezing.
        EXPECT_LE (label.getFont().getStringWidthFloat (text), (float) room) << name << " " << text;
    }
}

TEST_F (LibrarianTest, TimerRunsEveryFiftyMilliseconds)
{
    EXPECT_TRUE (panel->isTimerRunning());
    EXPECT_EQ (panel->getTimerInterval(), 50);
}

juce::MouseEvent mouseEvent (juce::Component& on, juce::Point<float> at)
{
    // A synthetic event on `on`. `at` is used both as the position and as the mouse-down position,
    // for one click at the current time, with `on` as both event and origin component.
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, {},
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &on, &on,
                             juce::Time::getCurrentTime(), at, juce::Time::getCurrentTime(), 1, false);
}

TEST_F (LibrarianTest, DraggingTheItemNameExportsOnceAndDragsTheFile)
{
    auto& name = *child<juce::Label> ("loopPathLbl");

    // No item: nothing.
    panel->mouseDrag (mouseEvent (name, { 5.0f, 5.0f }));
    // Before any folder is shown there is no item, so a drag exports nothing.
    EXPECT_EQ (library.exports, 0);
    EXPECT_TRUE (drags.isEmpty());

    panel->showFolder ("Tabla");
    click ("playButton");
    ASSERT_EQ (library.playState, 2);

    panel->mouseDown (mouseEvent (name, { 5.0f, 5.0f }));
    panel->mouseDrag (mouseEvent (name, { 9.0f, 5.0f }));
    // A 4-pixel drag from a press on the name stops the preview, exports once and drags the
    // exported file as a move.
    EXPECT_EQ (library.playState, 0);
    EXPECT_FALSE (playToggle());
    EXPECT_EQ (library.exports, 1);
    EXPECT_EQ (drags, juce::StringArray ({ "/tmp/Zephyro Export.mid move" }));

    // Further drag events of the same press export nothing.
    panel->mouseDrag (mouseEvent (name, { 20.0f, 5.0f }));
    EXPECT_EQ (library.exports, 1);

    // A new press: a new export.
    panel->mouseDown (mouseEvent (*panel, { 300.0f, 330.0f }));
    panel->mouseDrag (mouseEvent (*panel, { 310.0f, 330.0f }));
    EXPECT_EQ (library.exports, 2);
    EXPECT_EQ (drags.size(), 2);
}

} // namespace
