// The about dialog: its children, and what its two buttons open and close.

#include "GuiTestSupport.h"
#include "ZYAboutDialog.h"
#include "ZYLookAndFeel.h"

namespace
{
struct LabelRow
{
    juce::Rectangle<int> bounds;
    float height;
    bool bold;
    juce::Justification justification;
};

// Fixture that builds the dialog with two callbacks which only record what happens: each file the
// dialog asks to open is added to `launched`, and each request to close increments `closed`.
// Button tests can then check both without opening anything on the machine.
class AboutDialogTest : public GuiTest
{
protected:
    // The lambdas capture `this`, so a dialog made here must not outlive the fixture. Each test
    // keeps it in a local unique_ptr, so it is destroyed before the fixture is. An empty `guide`
    // stands for "no guide file".
    std::unique_ptr<ZYAboutDialog> make (const juce::File& guide)
    {
        return std::make_unique<ZYAboutDialog> (
            guide, [this] (const juce::File& f) { launched.add (f); }, [this] { ++closed; });
    }

    juce::Array<juce::File> launched;
    int closed = 0;
};

TEST_F (AboutDialogTest, ChildrenWithTheirTextsFontsAndBounds)
{
    // Keeps one shared ZYLookAndFeel instance alive for the whole test, while the dialog is built
    // and while it is drawn into the snapshot.
    juce::SharedResourcePointer<ZYLookAndFeel> lookAndFeel;
    auto dialog = make ({});
    EXPECT_EQ (dialog->getName(), "ZYAboutDialog");
    EXPECT_EQ (dialog->getBounds(), juce::Rectangle<int> (0, 0, 321, 207));
    // An ASSERT rather than an EXPECT: the checks below read children 0 to 4 by index and would go
    // past the end if there were fewer.
    ASSERT_EQ (dialog->getNumChildComponents(), 5);

    // Expected rows for children 0, 1 and 2, in child order. Child 0 is the bold 16.4 heading at x
    // 136. Child 1 is the centred 15-point line across the bottom 304 pixels. Child 2 is the small
    // line just under the heading.
    const LabelRow labels[] = {
        { { 136, 48, 176, 24 }, 16.4f, true, juce::Justification::centredLeft },
        { { 8, 180, 304, 24 }, 15.0f, false, juce::Justification::centred },
        { { 136, 65, 176, 24 }, 11.2f, false, juce::Justification::centredLeft },
    };

    // Only the first three children are labels. Indices 3 and 4 are the buttons, checked further
    // down. Child 2's text is not compared.
    for (int i = 0; i < 3; ++i)
    {
        auto* label = dynamic_cast<juce::Label*> (dialog->getChildComponent (i));
        ASSERT_NE (label, nullptr);
        EXPECT_EQ (label->getName(), "new label");
        EXPECT_EQ (label->getBounds(), labels[i].bounds);
        EXPECT_EQ (label->getFont().getTypefaceName(), "Arial");
        EXPECT_FLOAT_EQ (label->getFont().getHeight(), labels[i].height);
        EXPECT_EQ (label->getFont().isBold(), labels[i].bold);
        EXPECT_EQ (label->getJustificationType(), labels[i].justification);
        EXPECT_FALSE (label->isEditable());
        EXPECT_EQ (label->findColour (juce::Label::textColourId), juce::Colours::white);
    }

    EXPECT_EQ (dynamic_cast<juce::Label*> (dialog->getChildComponent (0))->getText(), "Zephyro v 3.0.5");
    // The heading's text and the static versionText() must match, so both are checked against the
    // same string.
    EXPECT_EQ (ZYAboutDialog::versionText(), "Zephyro v 3.0.5");
    EXPECT_EQ (dynamic_cast<juce::Label*> (dialog->getChildComponent (1))->getText(),
               "w w w . h a l v e x . e x a m p l e");

    // Each cast yields null if the child at that index is not a TextButton. The ASSERTs stop the
    // test before either pointer is dereferenced.
    auto* manual = dynamic_cast<juce::TextButton*> (dialog->getChildComponent (3));
    auto* back = dynamic_cast<juce::TextButton*> (dialog->getChildComponent (4));
    ASSERT_NE (manual, nullptr);
    ASSERT_NE (back, nullptr);
    EXPECT_EQ (manual->getName(), "userManualButton");
    EXPECT_EQ (manual->getButtonText(), "User Manual");
    EXPECT_EQ (manual->getBounds(), juce::Rectangle<int> (160, 96, 112, 20));
    EXPECT_EQ (back->getName(), "closeButton");
    EXPECT_EQ (back->getButtonText(), "Back");
    EXPECT_EQ (back->getBounds(), juce::Rectangle<int> (160, 154, 112, 20));

    // The background picture is drawn under everything.
    const auto image = snapshotOf (*dialog);
    // Point (160, 20) lies above every child: the labels start at y 48 and the buttons at y 96.
    // Only the background is drawn there, and full alpha shows it covers that spot.
    EXPECT_EQ (image.getPixelAt (160, 20).getAlpha(), 255);
}

TEST_F (AboutDialogTest, UserManualWithoutAGuideOpensNothingAndCloses)
{
    // TemporaryFile only chooses a name and creates nothing. The folder is never created, so the
    // guide path built under it does not exist.
    juce::TemporaryFile folder;
    auto dialog = make (folder.getFile().getChildFile (ZYAboutDialog::guideFileName));

    // buttonClicked is called directly with child 3, the user manual button, instead of simulating
    // a mouse click.
    dialog->buttonClicked (dynamic_cast<juce::Button*> (dialog->getChildComponent (3)));

    EXPECT_TRUE (launched.isEmpty());
    EXPECT_EQ (closed, 1);
}

TEST_F (AboutDialogTest, UserManualOpensTheGuideThenCloses)
{
    juce::TemporaryFile folder;
    // Unlike the previous test, here the folder is created and a file starting with a PDF header
    // is written, so the guide exists.
    ASSERT_TRUE (folder.getFile().createDirectory());
    const auto guide = folder.getFile().getChildFile ("Zephyro User Guide.pdf");
    ASSERT_TRUE (guide.replaceWithText ("%PDF-1.4"));
    auto dialog = make (guide);

    dialog->buttonClicked (dynamic_cast<juce::Button*> (dialog->getChildComponent (3)));

    ASSERT_EQ (launched.size(), 1);
    EXPECT_EQ (launched[0], guide);
    EXPECT_EQ (closed, 1);
    // Removes the folder together with the guide written into it.
    folder.getFile().deleteRecursively();
}

TEST_F (AboutDialogTest, BackOnlyCloses)
{
    auto dialog = make ({});
    dialog->buttonClicked (dynamic_cast<juce::Button*> (dialog->getChildComponent (4)));
    EXPECT_TRUE (launched.isEmpty());
    EXPECT_EQ (closed, 1);
}

TEST (AboutDialogText, SpacedOutPutsABlankBetweenEveryTwoCharacters)
{
    // A blank goes between each pair of neighbouring characters and none at either end, so "ab.c"
    // becomes seven characters. A single character or an empty string comes back unchanged.
    EXPECT_EQ (ZYAboutDialog::spacedOut ("ab.c"), "a b . c");
    EXPECT_EQ (ZYAboutDialog::spacedOut ("a"), "a");
    EXPECT_EQ (ZYAboutDialog::spacedOut (""), "");
}
} // namespace
