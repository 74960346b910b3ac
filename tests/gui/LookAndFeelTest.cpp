// The look-and-feel: its typefaces, the drawings the window shows (knob dot,
// menus, labels, scroll bars, tooltips, title-less dialogs), the colours
// that matter, and one shared instance for the process.

#include "GuiTestSupport.h"
#include "ZYLookAndFeel.h"
#include "ZYPlugin.h"
#include "support/TestDataRoot.h"

namespace
{
// Checks ZYLookAndFeel by painting controls and its drawing calls into off-screen ARGB images,
// then testing single pixels, counts of painted pixels, font widths and colour ids. Tests that
// need the look-and-feel reach it through the fixture's SharedResourcePointer. Components that
// take it have it set before their snapshot and set back to nullptr before they are destroyed.
// TearDown clears the typeface cache before the base teardown runs. The last suite builds real
// plugin instances to check that the desktop default stays ours until the last instance is gone.
const juce::uint32 maroon = 0xff800000;

class LookAndFeelTest : public GuiTest
{
protected:
    // Clearing the cache here means typefaces looked up in one test, such as the embedded pixel
    // font or Liberation Sans, are not served from the cache to the next.
    void TearDown() override
    {
        juce::Typeface::clearTypefaceCache();
        GuiTest::TearDown();
    }

    juce::SharedResourcePointer<ZYLookAndFeel> lookAndFeel;

    // The true argument clears the new image to transparent, so any pixel with alpha above zero
    // was painted by draw, which is what opaquePixels relies on.
    juce::Image paint (int w, int h, const std::function<void (juce::Graphics&)>& draw)
    {
        juce::Image image (juce::Image::ARGB, w, h, true);
        juce::Graphics g (image);
        draw (g);
        return image;
    }
};

// Counts every pixel whose alpha is above zero, faint anti-aliased edges included; an untouched
// image gives 0.
int opaquePixels (const juce::Image& image)
{
    int n = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            n += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;

    return n;
}

TEST_F (LookAndFeelTest, SmallTypefaceIsTheEmbeddedPixelFont)
{
    const auto small = lookAndFeel->getSmallTypeface();
    ASSERT_NE (small, nullptr);
    EXPECT_EQ (small->getName(), "ProggyTinyTT");
    // Six pixels a character: a fallback face would give another width.
    EXPECT_EQ (lookAndFeel->getSmallFont (10.0f).getStringWidth ("VOLUME"), 36);
    EXPECT_EQ (lookAndFeel->getPopupMenuFont().getTypefacePtr()->getName(), "ProggyTinyTT");
    EXPECT_FLOAT_EQ (lookAndFeel->getPopupMenuFont().getHeight(), 10.0f);
}

TEST_F (LookAndFeelTest, ArialIsServedByLiberationSans)
{
    const juce::Font plain ("Arial", 15.0f, juce::Font::plain);
    const juce::Font bold ("Arial", 16.4f, juce::Font::bold);

    EXPECT_EQ (lookAndFeel->getTypefaceForFont (plain)->getName(), "Liberation Sans");
    EXPECT_EQ (lookAndFeel->getTypefaceForFont (bold)->getStyle(), "Bold");
    EXPECT_EQ (lookAndFeel->getTypefaceForFont (plain)->getStyle(), "Regular");
}

// A slider position from 0 to 1 and the pixel that must be maroon on a 48 by 48 knob. For 0.5 that
// pixel is (24,10), 14 pixels straight above the centre (24,24); for 0.0 it is (17,36), 7 across
// and 12 down, about 13.9 away.
struct DotRow
{
    float position;
    int x, y;
};

class RotaryDot : public LookAndFeelTest, public ::testing::WithParamInterface<DotRow>
{
};

TEST_P (RotaryDot, OnlyAMaroonDotFourteenPixelsFromTheCentre)
{
    juce::Slider knob (juce::Slider::Rotary, juce::Slider::NoTextBox);
    knob.setLookAndFeel (&*lookAndFeel);
    knob.setRange (0.0, 1.0, 0.01);
    knob.setSize (48, 48);
    knob.setValue (GetParam().position, juce::dontSendNotification);

    const auto image = snapshotOf (knob);
    // Detached right after the snapshot, so every check below works on the captured image alone.
    knob.setLookAndFeel (nullptr);

    EXPECT_EQ (image.getPixelAt (GetParam().x, GetParam().y).getARGB(), maroon);

    // Nothing else: every painted pixel is within the dot.
    const auto dot = juce::Rectangle<int> (GetParam().x - 2, GetParam().y - 2, 5, 5);
    // The 5 by 5 box runs from x-2 to x+2 and y-2 to y+2 around the expected dot. When the whole
    // image has no more painted pixels than that clip, nothing was drawn outside it: no track, arc
    // or pointer.
    EXPECT_EQ (opaquePixels (image), opaquePixels (image.getClippedImage (dot)));
    EXPECT_EQ (knob.getComponentEffect(), nullptr);
    EXPECT_EQ (lookAndFeel->getSliderEffect (knob), nullptr);
}

INSTANTIATE_TEST_SUITE_P (LookAndFeel, RotaryDot,
                          ::testing::Values (DotRow { 0.5f, 24, 10 }, DotRow { 0.0f, 17, 36 }, DotRow { 1.0f, 31, 36 },
                                             DotRow { 0.8f, 38, 24 }),
                          [] (const auto& testRow) { return "Row" + std::to_string (testRow.index); });

TEST_F (LookAndFeelTest, PopupMenuRowsAreTwentyPixelsHighSeparatorsToo)
{
    juce::LookAndFeel_V1 base;
    int baseWidth = 0, baseHeight = 0, width = 0, height = 0;
    // Only baseHeight is reused later, as a scratch output; the expectations compare against the
    // probe's width.
    base.getIdealPopupMenuItemSize ("TANPURA MID", false, -1, baseWidth, baseHeight);
    lookAndFeel->getIdealPopupMenuItemSize ("TANPURA MID", false, -1, width, height);
    EXPECT_EQ (height, 20);
    EXPECT_GT (width, 0);

    // An empty text with the separator flag set must also give a 20-pixel row.
    lookAndFeel->getIdealPopupMenuItemSize ({}, true, -1, width, height);
    EXPECT_EQ (height, 20);

    // The width is the base's for the pixel font, plus 5.
    int fontWidth = 0;
    juce::Font font = lookAndFeel->getPopupMenuFont();
    // Probe is the plain V1 look-and-feel with only its popup menu font swapped for the pixel
    // font, so its ideal width is the base measure for that font and the difference isolates the
    // extra 5 pixels.
    struct Probe : juce::LookAndFeel_V1
    {
        juce::Font f;
        juce::Font getPopupMenuFont() override { return f; }
    } probe;
    probe.f = font;
    probe.getIdealPopupMenuItemSize ("TANPURA MID", false, -1, fontWidth, baseHeight);
    lookAndFeel->getIdealPopupMenuItemSize ("TANPURA MID", false, -1, width, height);
    EXPECT_EQ (width, fontWidth + 5);
}

TEST_F (LookAndFeelTest, LabelsCutTheirCornersAndDimWhenDisabled)
{
    juce::Label label ("l", "MMMM");
    label.setLookAndFeel (&*lookAndFeel);
    label.setSize (60, 20);
    label.setColour (juce::Label::backgroundColourId, juce::Colours::blue);
    label.setColour (juce::Label::textColourId, juce::Colours::white);

    auto enabled = snapshotOf (label);
    // Both opposite corners stay transparent while the pixel just right of the top-left corner is
    // the full blue background, so only the outermost corner pixel is cut.
    EXPECT_EQ (enabled.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_EQ (enabled.getPixelAt (59, 19).getAlpha(), 0);
    EXPECT_EQ (enabled.getPixelAt (1, 0).getARGB(), 0xff0000ffu);

    // With the background transparent, the peak alpha comes from the text alone: 255 when enabled
    // and about half, 128 within 2, when disabled.
    label.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    auto peak = [&] {
        int best = 0;
        const auto image = snapshotOf (label);

        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 60; ++x)
                best = juce::jmax (best, (int) image.getPixelAt (x, y).getAlpha());

        return best;
    };

    const auto enabledPeak = peak();
    label.setEnabled (false);
    const auto disabledPeak = peak();
    label.setLookAndFeel (nullptr);

    EXPECT_EQ (enabledPeak, 255);
    EXPECT_NEAR (disabledPeak, 128, 2);
}

TEST_F (LookAndFeelTest, ScrollbarThumbIsFaintAndStrongerUnderTheMouse)
{
    juce::ScrollBar bar (true);
    bar.setColour (juce::ScrollBar::thumbColourId, juce::Colours::black);

    // Paints a vertical bar 8 by 100 with the thumb starting at 20; a thumb of 50 covers 20 to 70,
    // so (4,40) lies inside it. Returns that pixel's alpha and the image's painted-pixel count;
    // size 0 must paint nothing, 0.15 gives about 38 and 0.4 about 102.
    auto alphaAt = [&] (int thumbSize, bool over) {
        const auto image = paint (8, 100, [&] (juce::Graphics& g) {
            lookAndFeel->drawScrollbar (g, bar, 0, 0, 8, 100, true, 20, thumbSize, over, false);
        });
        return std::pair { image.getPixelAt (4, 40).getAlpha(), opaquePixels (image) };
    };

    EXPECT_EQ (alphaAt (0, false).second, 0);
    EXPECT_NEAR (alphaAt (50, false).first, 0.15 * 255, 2);
    EXPECT_NEAR (alphaAt (50, true).first, 0.4 * 255, 2);
    EXPECT_EQ (lookAndFeel->getDefaultScrollbarWidth(), 8);
}

TEST_F (LookAndFeelTest, TooltipHasAFrameAndWhiteText)
{
    const auto image =
        paint (120, 24, [&] (juce::Graphics& g) { lookAndFeel->drawTooltip (g, "007 Teentaal", 120, 24); });

    // The corner pixel is the grey outline and (2,2) is already the black background inside the
    // frame.
    EXPECT_EQ (image.getPixelAt (0, 0).getARGB(), 0xffb0b0b0u);
    EXPECT_EQ (image.getPixelAt (2, 2).getARGB(), 0xff000000u);

    int white = 0;

    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 120; ++x)
            white += image.getPixelAt (x, y).getARGB() == 0xffffffffu ? 1 : 0;

    // More than 20 exactly white pixels shows the text is drawn in opaque white, not only in grey
    // anti-aliased edges.
    EXPECT_GT (white, 20);
}

TEST_F (LookAndFeelTest, DocumentWindowsGetNoTitleBarButtons)
{
    // All title-bar buttons are requested, yet the look-and-feel must leave every one of them
    // uncreated.
    juce::DocumentWindow window ("About Zephyro", juce::Colours::black, juce::DocumentWindow::allButtons, false);
    window.setLookAndFeel (&*lookAndFeel);
    window.setSize (200, 100);

    EXPECT_EQ (window.getCloseButton(), nullptr);
    EXPECT_EQ (window.getMinimiseButton(), nullptr);
    EXPECT_EQ (window.getMaximiseButton(), nullptr);

    // Checks every child, so no button appears under another role either.
    for (auto* c : window.getChildren())
        EXPECT_EQ (dynamic_cast<juce::Button*> (c), nullptr);

    window.setLookAndFeel (nullptr);
}

TEST_F (LookAndFeelTest, ColoursTheWindowDrawsWith)
{
    // Each row pairs a colour id with the exact ARGB findColour must return; a failure prints the
    // id in hex.
    const std::pair<int, juce::uint32> rows[] = {
        { juce::PopupMenu::backgroundColourId, 0xff000000 },
        { juce::PopupMenu::textColourId, 0xffffffff },
        { juce::PopupMenu::highlightedBackgroundColourId, 0x80ff0000 },
        { juce::PopupMenu::highlightedTextColourId, 0xffffffff },
        { juce::Label::textColourId, 0xffffffff },
        { juce::Label::backgroundColourId, 0x00000000 },
        { juce::TooltipWindow::backgroundColourId, 0xff000000 },
        { juce::TooltipWindow::outlineColourId, 0xffb0b0b0 },
        { juce::ScrollBar::thumbColourId, 0xff000000 },
        { juce::ListBox::backgroundColourId, 0x00000000 },
        { juce::TextButton::textColourOffId, 0xffffffff },
        { juce::ResizableWindow::backgroundColourId, 0xff404140 },
        { juce::Slider::rotarySliderFillColourId, 0x00000000 },
        { 0x1004500 /* CodeEditorComponent::backgroundColourId */, 0xffffffff },
    };

    for (const auto& [id, argb] : rows)
        EXPECT_EQ (lookAndFeel->findColour (id).getARGB(), argb) << std::hex << id;
}

TEST_F (LookAndFeelTest, ButtonsAreLightAtTheTopAndBlackBelowTwoThirds)
{
    juce::TextButton button ("Back");
    button.setSize (112, 20);
    const auto image = paint (112, 20, [&] (juce::Graphics& g) {
        lookAndFeel->drawButtonBackground (g, button, juce::Colours::red, false, false);
    });

    // Brightness must fall from y=2 to y=8, and at y=15, past two-thirds of the 20-pixel height,
    // the pixel must be opaque black even though the colour passed is red.
    EXPECT_GT (image.getPixelAt (56, 2).getBrightness(), 0.4f);
    EXPECT_GT (image.getPixelAt (56, 2).getBrightness(), image.getPixelAt (56, 8).getBrightness());
    EXPECT_EQ (image.getPixelAt (56, 15).getARGB(), 0xff000000u);
    // The black outline darkens the top row.
    EXPECT_LT (image.getPixelAt (56, 1).getBrightness(), image.getPixelAt (56, 2).getBrightness());
}

// Two instances share one look-and-feel; it stays the default until the last
// instance goes, which takes it out of the desktop without an assertion.
class SharedLook : public GuiTest
{
protected:
    // True only while the desktop default look-and-feel is a ZYLookAndFeel.
    static bool defaultIsOurs()
    {
        return dynamic_cast<ZYLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()) != nullptr;
    }
};

TEST_F (SharedLook, DefaultStaysWhileAnyInstanceLives)
{
    // A standard library is written to the test data root before any plugin is constructed.
    TestDataRoot library;
    library.writeStandardLibrary();

    auto first = std::make_unique<ZYPlugin>();
    auto second = std::make_unique<ZYPlugin>();
    EXPECT_TRUE (defaultIsOurs());
    // Kept so the check after the first reset can show the surviving default is the same object,
    // not a replacement.
    const auto* shared = &juce::LookAndFeel::getDefaultLookAndFeel();

    first.reset();
    EXPECT_TRUE (defaultIsOurs());
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), shared);

    // Releasing the last instance must take our look-and-feel out as the default.
    second.reset();
    EXPECT_FALSE (defaultIsOurs());
}
} // namespace
