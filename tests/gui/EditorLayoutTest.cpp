// The window's layout contract: its children in creation order with their
// names, kinds and bounds, and the pane modes with the window sizes.

#include "support/EditorFixture.h"
#include "ZYLibEditor.h"
#include "ZYLibSequencePane.h"

namespace
{
// The kinds of child the layout table names; isKind turns each into a type check.
enum class Kind
{
    imageButton,
    knob,
    imageSlider,
    label,
    librarian,
    pane,
    meter
};

// One window child as expected at its index: name, kind and bounds.
struct ChildRow
{
    const char* name;
    Kind kind;
    juce::Rectangle<int> bounds;
};

// Rows are in creation order, so a row's index is the child's index. The two meters have no name.
// mParamValueButton and mParamValueLabel share one rectangle, and the two librarian toggles sit
// one pixel apart.
const ChildRow children[] = {
    { "mParamValueButton", Kind::imageButton, { 248, 48, 41, 16 } },
    { "mPitchAltCentKnob", Kind::knob, { 269, 372, 48, 48 } },
    { "instrumentLabel", Kind::label, { 29, 143, 184, 24 } },
    { "instrumentImageButton", Kind::imageButton, { 38, 68, 132, 56 } },
    { "showLibrarianButton", Kind::imageButton, { 317, 48, 27, 127 } },
    { "mAttackSlider", Kind::imageSlider, { 24, 192, 24, 149 } },
    { "mDecaySlider", Kind::imageSlider, { 79, 192, 24, 149 } },
    { "mSustainSlider", Kind::imageSlider, { 131, 192, 24, 149 } },
    { "mReleaseSlider", Kind::imageSlider, { 181, 192, 24, 149 } },
    { "mVolumeKnob", Kind::knob, { 269, 176, 48, 48 } },
    { "mPitchMainKnob", Kind::knob, { 26, 372, 48, 48 } },
    { "mPitchMainCentKnob", Kind::knob, { 106, 372, 48, 48 } },
    { "mPanKnob", Kind::knob, { 269, 269, 48, 48 } },
    { "mPitchAltKnob", Kind::knob, { 187, 372, 48, 48 } },
    { "librarianPanel", Kind::librarian, { 344, 0, 533, 447 } },
    { "sequencePane", Kind::pane, { 0, 447, 877, 272 } },
    { "panicButton", Kind::imageButton, { 174, 117, 32, 24 } },
    { "aboutButton", Kind::imageButton, { 248, 66, 38, 32 } },
    { "", Kind::meter, { 179, 64, 9, 51 } },
    { "", Kind::meter, { 190, 64, 9, 51 } },
    { "showLibrarianSetButton", Kind::imageButton, { 317, 47, 27, 127 } },
    { "mParamValueLabel", Kind::label, { 248, 48, 41, 16 } },
    { "mPBRButton", Kind::imageButton, { 255, 109, 23, 16 } },
    { "mPBRLabel", Kind::label, { 253, 109, 28, 16 } },
};

// Checks the kind by dynamic_cast. A knob is a rotary Slider that is not a ZYImageSlider, so an
// image slider never counts as a knob. The final return false covers a value outside the listed
// cases.
bool isKind (juce::Component* c, Kind kind)
{
    switch (kind)
    {
        case Kind::imageButton:
            return dynamic_cast<juce::ImageButton*> (c) != nullptr;
        case Kind::imageSlider:
            return dynamic_cast<ZYImageSlider*> (c) != nullptr;
        case Kind::label:
            return dynamic_cast<juce::Label*> (c) != nullptr;
        case Kind::meter:
            return dynamic_cast<ZYMeter*> (c) != nullptr;
        case Kind::knob:
        {
            auto* s = dynamic_cast<juce::Slider*> (c);
            return s != nullptr && dynamic_cast<ZYImageSlider*> (c) == nullptr
                   && s->getSliderStyle() == juce::Slider::Rotary;
        }
        case Kind::librarian:
            return dynamic_cast<ZYLibEditor*> (c) != nullptr;
        case Kind::pane:
            return dynamic_cast<ZYLibSequencePane*> (c) != nullptr;
    }

    return false;
}

TEST_F (EditorTest, ChildrenInCreationOrderWithNamesKindsAndBounds)
{
    // Mode 2 shows both panes, so the librarianPanel and sequencePane rows hold their bounds at
    // full window size.
    controller().setShowPanes (2);
    auto& window = open();

    // An ASSERT because the loop reads children by table index and would run off the end if there
    // were fewer.
    ASSERT_EQ (window.getNumChildComponents(), (int) std::size (children));

    for (int i = 0; i < (int) std::size (children); ++i)
    {
        // Adds the row's name to any failure inside this iteration. For the two meters the name is
        // empty.
        SCOPED_TRACE (children[i].name);
        auto* c = window.getChildComponent (i);
        EXPECT_EQ (c->getName(), children[i].name);
        EXPECT_TRUE (isKind (c, children[i].kind));
        EXPECT_EQ (c->getBounds(), children[i].bounds);
    }

    // The image buttons' texts: empty for the two value-box pictures.
    EXPECT_EQ (child<juce::Button> ("mParamValueButton")->getButtonText(), "");
    EXPECT_EQ (child<juce::Button> ("mPBRButton")->getButtonText(), "");
    // Unlike the two value-box pictures, the about button keeps a text, "new button".
    EXPECT_EQ (child<juce::Button> ("aboutButton")->getButtonText(), "new button");
}

// One pane mode with the window size it gives and which toggles and panes are visible.
struct PaneRow
{
    int mode;
    int width, height;
    bool showButton, setButton, librarian, pane;
};

class PaneModes : public EditorTest, public ::testing::WithParamInterface<PaneRow>
{
};

// Mode 0 is the 344 by 447 main part alone. Mode 1 adds the 533-wide librarian, 344 + 533 = 877.
// Mode 2 adds the 272-high sequence pane, 447 + 272 = 719.
TEST_P (PaneModes, SizeAndVisibilityFollowTheMode)
{
    const auto row = GetParam();
    controller().setShowPanes (row.mode);
    auto& window = open();

    EXPECT_EQ (window.getWidth(), row.width);
    EXPECT_EQ (window.getHeight(), row.height);
    EXPECT_EQ (child ("showLibrarianButton")->isVisible(), row.showButton);
    EXPECT_EQ (child ("showLibrarianSetButton")->isVisible(), row.setButton);
    EXPECT_EQ (child ("librarianPanel")->isVisible(), row.librarian);
    EXPECT_EQ (child ("sequencePane")->isVisible(), row.pane);
}

INSTANTIATE_TEST_SUITE_P (Window, PaneModes,
                          ::testing::Values (PaneRow { 0, 344, 447, true, false, false, false },
                                             PaneRow { 1, 877, 447, false, true, true, false },
                                             PaneRow { 2, 877, 719, false, true, true, true }),
                          [] (const auto& testRow) { return "Mode" + std::to_string (testRow.param.mode); });

// The set button, visible whenever the librarian is shown, goes to mode 0. The plain button goes
// to mode 2 with both panes, never to 1.
TEST_F (EditorTest, LibrarianTogglesHideAShownLibrarianAndShowBothPanesOtherwise)
{
    controller().setShowPanes (1);
    auto& window = open();

    window.buttonClicked (child<juce::Button> ("showLibrarianSetButton"));
    EXPECT_EQ (controller().getShowPanes(), 0);
    EXPECT_EQ (window.getBounds().getWidth(), 344);
    EXPECT_EQ (window.getBounds().getHeight(), 447);

    window.buttonClicked (child<juce::Button> ("showLibrarianButton"));
    EXPECT_EQ (controller().getShowPanes(), 2);
    EXPECT_EQ (window.getWidth(), 877);
    EXPECT_EQ (window.getHeight(), 719);

    window.buttonClicked (child<juce::Button> ("showLibrarianSetButton"));
    EXPECT_EQ (controller().getShowPanes(), 0);
}

// Three rounds of open, deliver the posted messages and close. Each window is closed before the
// next is opened.
TEST_F (EditorTest, OpensAndClosesRepeatedlyWithoutAssertions)
{
    for (int i = 0; i < 3; ++i)
    {
        open();
        deliverPostedMessages();
        close();
    }
}
} // namespace
