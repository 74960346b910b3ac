// The plug-in's window on a real X server (the test runs under Xvfb): the
// editor of the plug-in made by its factory goes on the desktop, the screen
// is grabbed into PNG files (ZY_SCREENSHOT_DIR, or a temporary folder) and
// pixels of the grab are checked: artwork, program name, knob dots, slider
// thumbs, the bend range, the librarian toggle; then the program menu and
// the about dialog, which close with the window. The tests create no X atoms
// of their own (there is no window manager on the server to make those JUCE
// reads): the plug-in must see to them.

#include "FakeLibrary.h"
#include "GuiTestSupport.h"
#include "XScreen.h"
#include "ZYLibEditor.h"
#include "ZYLibSequencePane.h"
#include "ZYPlugEditor.h"
#include "ZYPlugin.h"
#include "support/DemoLibrary.h"
#include "support/TestDataRoot.h"

#include <cstdlib>

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace
{
namespace P = ZYPluginParameters;

juce::Image grab (juce::Component& component)
{
    auto* peer = component.getPeer();

    if (peer == nullptr)
        return {};

    const auto w = component.getWidth(), h = component.getHeight();
    const auto pixels = XScreen::grabWindow ((unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle(), w, h);

    if (pixels.empty())
        return {};

    juce::Image image (juce::Image::RGB, w, h, false);

    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixelAt (x, y, juce::Colour (pixels[(size_t) (y * w + x)]));

    return image;
}

juce::File screenshotFolder()
{
    const auto named = juce::SystemStats::getEnvironmentVariable ("ZY_SCREENSHOT_DIR", {});
    const auto folder =
        named.isNotEmpty() ? juce::File (named)
                           : juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("zy-screenshots");
    folder.createDirectory();
    return folder;
}

void save (const juce::Image& image, const juce::String& name)
{
    const auto file = screenshotFolder().getChildFile (name);
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}

bool isMaroon (juce::Colour c)
{
    return c.getRed() > 100 && c.getGreen() < 40 && c.getBlue() < 40;
}
bool isWhite (juce::Colour c)
{
    return c.getRed() > 200 && c.getGreen() > 200 && c.getBlue() > 200;
}

// The X server shows what the component paints: its grab equals its own
// snapshot (within a rounding of the colours).
bool showsItsPicture (juce::Component& component, const juce::Image& shot)
{
    if (! shot.isValid())
        return false;

    const auto painted = snapshotOf (component);

    for (int y = 0; y < shot.getHeight(); ++y)
        for (int x = 0; x < shot.getWidth(); ++x)
        {
            const auto a = shot.getPixelAt (x, y), b = painted.getPixelAt (x, y);

            if (std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen())
                    + std::abs (a.getBlue() - b.getBlue())
                > 24)
                return false;
        }

    return true;
}

// The component's window as the X server shows it, once it shows what the
// component paints (its pending repaints made at once).
juce::Image onScreen (juce::Component& component)
{
    juce::Image shot;
    const auto shown = waitUntil ([&] {
        if (auto* peer = component.getPeer())
            peer->performAnyPendingRepaintsNow();

        shot = grab (component);
        return showsItsPicture (component, shot);
    });

    EXPECT_TRUE (shown) << "the screen does not show what " << component.getName() << " paints";
    return shot;
}

int desktopWindows()
{
    return juce::Desktop::getInstance().getNumComponents();
}

// Pixels in an area for which the test holds.
int count (const juce::Image& image, juce::Rectangle<int> area, const std::function<bool (juce::Colour)>& test)
{
    int n = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += test (image.getPixelAt (x, y)) ? 1 : 0;

    return n;
}

class EditorScreen : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE (XScreen::available()) << "no X display";
        library.writeStandardLibrary();
        plugin.reset (dynamic_cast<ZYPlugin*> (createPluginFilter()));
        ASSERT_NE (plugin, nullptr);
    }

    void TearDown() override
    {
        closeEditor();
        plugin.reset();
        deliverPostedMessages();
        GuiTest::TearDown();
    }

    ZYPlugEditor& show (std::unique_ptr<ZYLibraryPort> libraryPort = {})
    {
        if (libraryPort != nullptr)
            editor = std::make_unique<ZYPlugEditor> (*plugin, std::move (libraryPort));
        else
            editor.reset (dynamic_cast<ZYPlugEditor*> (plugin->createEditorIfNeeded()));

        editor->setTopLeftPosition (20, 20);
        editor->addToDesktop (0);
        editor->setVisible (true);
        EXPECT_TRUE (waitUntil ([this] { return editor->isShowing() && editor->getPeer() != nullptr; }));

        // What the window's and the librarian's timers show, shown now.
        editor->timerCallback();
        editor->getLibrarian().timerCallback();
        return *editor;
    }

    // Brings the window to the front and makes the program the active one
    // (menus close at once while it is not: there is no window manager to
    // make it so).
    void activate (ZYPlugEditor& window)
    {
        window.toFront (true);
        window.grabKeyboardFocus();
        EXPECT_TRUE (waitUntil ([] { return juce::Process::isForegroundProcess(); }));
    }

    void closeEditor()
    {
        if (editor != nullptr && plugin->getActiveEditor() == editor.get())
            plugin->editorBeingDeleted (editor.get());

        editor.reset();
    }

    TestDataRoot library;
    std::unique_ptr<ZYPlugin> plugin;
    std::unique_ptr<ZYPlugEditor> editor;
};

TEST_F (EditorScreen, WindowMenuAndAboutDialogOnTheDesktop)
{
    auto& controller = plugin->getController();
    controller.setShowPanes (2);
    controller.setCurrentProgram (1); // TABLA
    plugin->setParameter (P::pitchBendRange, 0.8f);

    auto& window = show();
    ASSERT_TRUE (window.isShowing());
    ASSERT_EQ (window.getBounds().getWidth(), 877);
    ASSERT_EQ (window.getHeight(), 719);

    const auto shot = onScreen (window);
    ASSERT_TRUE (shot.isValid());
    save (shot, "editor.png");

    // Artwork: the panic face is red, the pitch section's caption saffron.
    EXPECT_GT (count (shot, { 178, 120, 24, 4 }, [] (auto c) { return c.getRed() > 120 && c.getGreen() < 90; }), 40);
    // "TABLA" in white at the label.
    EXPECT_GT (count (shot, { 29, 143, 184, 24 }, isWhite), 30);
    // The knob dots: Volume at 0.8 points right, Pan and the pitch knobs up.
    EXPECT_TRUE (isMaroon (shot.getPixelAt (269 + 38, 176 + 24)));
    EXPECT_TRUE (isMaroon (shot.getPixelAt (269 + 24, 269 + 10)));
    for (int x : { 26, 106, 187, 269 })
        EXPECT_TRUE (isMaroon (shot.getPixelAt (x + 24, 372 + 10))) << x;

    // Slider thumbs: the red centre line 22 rows below the thumb's top
    // (Attack 0.001 shows as 0: top at 94; Decay 0.001 and Release 0.01: 93; Sustain 1: 5).
    const std::pair<int, int> thumbs[] = { { 24, 94 }, { 79, 93 }, { 131, 5 }, { 181, 93 } };
    for (auto [x, top] : thumbs)
    {
        EXPECT_TRUE (isMaroon (shot.getPixelAt (x + 12, 192 + top + 22))) << x;
        EXPECT_FALSE (isMaroon (shot.getPixelAt (x + 12, 192 + top + 26))) << x;
    }

    // The bend range "8" in its pale yellow.
    EXPECT_GT (count (shot, { 253, 109, 28, 16 },
                      [] (auto c) { return c.getRed() > 150 && c.getGreen() > 150 && c.getBlue() < 140; }),
               4);
    // The librarian is shown: the toggle that hides it, with its saffron arrow.
    EXPECT_GT (count (shot, { 317, 47, 27, 40 },
                      [] (auto c) { return c.getRed() > 180 && c.getGreen() > 110 && c.getBlue() < 100; }),
               10);
    // The librarian's and the pane's artwork: their saffron titles.
    const auto saffron = [] (auto c) { return c.getRed() > 180 && c.getGreen() > 110 && c.getBlue() < 100; };
    EXPECT_GT (count (shot, { 344 + 23, 22, 100, 24 }, saffron), 40);
    EXPECT_GT (count (shot, { 32, 447 + 16, 100, 20 }, saffron), 40);

    // The program menu: black, one 20-pixel row per program.
    activate (window);
    const auto desktopBefore = desktopWindows();
    window.showProgramMenu();
    EXPECT_TRUE (waitUntil ([&] { return desktopWindows() > desktopBefore; }));

    juce::Component* menu = nullptr;
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        if (auto* c = juce::Desktop::getInstance().getComponent (i); c != &window)
            menu = c;

    ASSERT_NE (menu, nullptr) << juce::Desktop::getInstance().getNumComponents() << " on the desktop, " << desktopBefore
                              << " before";
    const auto menuShot = onScreen (*menu);
    ASSERT_TRUE (menuShot.isValid());
    save (menuShot, "menu.png");
    EXPECT_GE (menu->getHeight(), 7 * 20);
    EXPECT_LE (menu->getHeight(), 7 * 20 + 12);
    EXPECT_EQ (menuShot.getPixelAt (menu->getWidth() - 6, menu->getHeight() / 2).getARGB(), 0xff000000u);
    EXPECT_GT (count (menuShot, menuShot.getBounds(), isWhite), 100);

    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE (waitUntil ([&] { return desktopWindows() == desktopBefore; }));
    EXPECT_EQ (controller.getCurrentProgramIndex(), 1);

    // The about dialog: on the desktop, with its artwork and gradient buttons.
    window.showAboutDialog();
    EXPECT_TRUE (
        waitUntil ([&] { return window.getAboutWindow() != nullptr && window.getAboutWindow()->isShowing(); }));

    auto* about = window.getAboutWindow();
    ASSERT_NE (about, nullptr);
    EXPECT_TRUE (about->isOnDesktop());
    EXPECT_EQ (about->getCloseButton(), nullptr);

    const auto aboutShot = onScreen (*about);
    ASSERT_TRUE (aboutShot.isValid());
    save (aboutShot, "about.png");

    const auto content = about->getContentComponent()->getBounds();
    // The title in white bold, and the "Back" button light at the top and black low down.
    EXPECT_GT (count (aboutShot, juce::Rectangle<int> (136, 48, 176, 24) + content.getPosition(), isWhite), 30);
    const auto back = juce::Rectangle<int> (160, 154, 112, 20) + content.getPosition();
    EXPECT_GT (aboutShot.getPixelAt (back.getX() + 4, back.getY() + 3).getBrightness(), 0.35f);
    EXPECT_LT (aboutShot.getPixelAt (back.getX() + 4, back.getBottom() - 4).getBrightness(), 0.1f);

    // The host closes the window while the dialog is open: the dialog goes with it.
    closeEditor();
    EXPECT_TRUE (waitUntil ([] { return desktopWindows() == 0; })) << desktopWindows() << " on the desktop";
}

// The window closes while its program menu is open, four times, the last
// time with the plug-in destroyed at once: the menu goes with the window.
TEST_F (EditorScreen, TheProgramMenuGoesWithTheWindow)
{
    plugin->getController().setCurrentProgram (1); // TABLA

    for (int opening = 0; opening < 4; ++opening)
    {
        SCOPED_TRACE ("opening " + std::to_string (opening));
        auto& window = show();
        activate (window);
        window.showProgramMenu();
        ASSERT_TRUE (waitUntil ([] { return desktopWindows() == 2; })) << desktopWindows() << " on the desktop";

        closeEditor();

        if (opening == 3)
            plugin.reset();

        ASSERT_TRUE (waitUntil ([] { return desktopWindows() == 0; })) << desktopWindows() << " on the desktop";
    }
}

// Four equal cells on one row, laid out for the pane's 800 pixels.
ZYSequenceLayout fourCells()
{
    ZYSequenceLayout layout;
    const char* const names[] = { "DHA", "TIN", "NA", "GE" };

    for (int i = 0; i < 4; ++i)
        layout.push_back ({ names[i], "bol " + juce::String (i + 1), { { 10 + 195 * i, 20, 195, 20 } } });

    return layout;
}

TEST_F (EditorScreen, LibrarianRowsAndThePlayingCell)
{
    auto& controller = plugin->getController();
    controller.setCurrentProgram (1); // TABLA

    auto fake = std::make_unique<FakeLibrary>();
    auto& items = *fake;
    const auto instrument = controller.getCurrentProgram()->getInstrumentName();
    items.foldersOf[instrument] = { "001 Kaida [f1]", "002 Rela [f2]" };
    items.itemsOf["001 Kaida [f1]"] = { "007 Teentaal [1a2b]", "008 Rupak [3c4d]" };
    items.layouts["1a2b"] = fourCells();
    items.host.bpm = 120.0;
    items.host.timeSigNumerator = 4;
    items.host.timeSigDenominator = 4;
    items.host.ppqPosition = 9.5;

    auto& window = show (std::move (fake));
    ASSERT_TRUE (window.isShowing());
    ASSERT_EQ (window.getHeight(), 719);

    // Preview the first item; its second element plays.
    window.getLibrarian().togglePlay();
    ASSERT_EQ (items.playState, 2);
    items.currentCell = 1;
    auto& paneCells = *window.getSequencePane().getCells();
    EXPECT_TRUE (waitUntil ([&] { return paneCells.getLastHighlighted() == 1; }));

    const auto shot = onScreen (window);
    ASSERT_TRUE (shot.isValid());
    save (shot, "librarian.png");

    // The folder table (its rows 24 pixels from y 89, inside a 1-pixel
    // outline): the selected first row is shaded, with white text and the
    // white marker 11 pixels from its column's right end; the second row grey.
    const juce::Rectangle<int> row0 (344 + 24, 89, 200, 24), row1 = row0.translated (0, 24);
    EXPECT_TRUE (isWhite (shot.getPixelAt (row0.getX() + 189, row0.getCentreY())));
    EXPECT_GT (count (shot, row0.withWidth (120), isWhite), 30);
    EXPECT_EQ (count (shot, row1.withWidth (120), isWhite), 0);
    EXPECT_GT (count (shot, row1.withWidth (120),
                      [] (auto c) { return c.getRed() > 110 && c.getRed() < 160 && c.getRed() == c.getGreen(); }),
               10);
    EXPECT_LT (shot.getPixelAt (row0.getX() + 150, row0.getY() + 3).getBrightness(),
               shot.getPixelAt (row1.getX() + 150, row1.getY() + 3).getBrightness() - 0.05f);

    // The item's name, the host's tempo and position, one loop, in their fields.
    EXPECT_GT (count (shot, { 344 + 280, 324, 120, 16 }, [] (auto c) { return c.getBrightness() > 0.4f; }), 20);
    EXPECT_GT (count (shot, { 344 + 320, 357, 49, 19 }, isWhite), 20);
    EXPECT_GT (count (shot, { 344 + 434, 358, 80, 16 }, isWhite), 30);

    // The play button shows its lit (down) picture while previewing.
    EXPECT_GT (count (shot, { 344 + 275, 384, 85, 28 },
                      [] (auto c) { return c.getRed() > 180 && c.getGreen() > 100 && c.getBlue() < 90; }),
               300);

    // The cells: the playing one in the warm highlight face, the others cool.
    const juce::Point<int> cells (32, 447 + 48);
    const auto lit = shot.getPixelAt (cells.x + 215, cells.y + 24);
    const auto plain = shot.getPixelAt (cells.x + 30, cells.y + 24);
    EXPECT_GT (lit.getRed(), lit.getBlue() + 60) << lit.toDisplayString (false);
    EXPECT_LT (plain.getRed(), plain.getBlue()) << plain.toDisplayString (false);
    // A cell's left edge is black; the bol names in white.
    EXPECT_EQ (shot.getPixelAt (cells.x + 205, cells.y + 30).getARGB(), 0xff000000u);
    EXPECT_GT (count (shot, { cells.x + 10, cells.y + 20, 780, 20 }, isWhite), 30);
}

TEST_F (EditorScreen, DemoTablaPreviewOnTheDesktop)
{
    ASSERT_TRUE (makeDemoBanks (ZY_MAKEBANKS_PATH, library.bases()));

    auto& controller = plugin->getController();
    juce::uint32 clock = 0;
    controller.prepareToPlay (48000.0, 480);
    controller.getPreview().getPlayHead()->setClock ([&clock] { return clock; });
    controller.setShowPanes (2);
    controller.setCurrentProgram (1); // TABLA

    auto& window = show();
    ASSERT_TRUE (window.isShowing());
    ASSERT_GT (controller.getLibrarian().getFolderList().size(), 0);

    // Preview the first item until a cell past the first plays.
    window.getLibrarian().togglePlay();
    ASSERT_EQ (controller.getPlayState(), zyPlayPreview);
    juce::AudioBuffer<float> buffer (2, 480);
    juce::MidiBuffer midi;

    for (int b = 0; b < 200 && controller.getPreview().getCurrentCell() < 1; ++b)
    {
        clock += 10;
        controller.processBlock (buffer, midi);
    }

    ASSERT_GE (controller.getPreview().getCurrentCell(), 1);
    auto& paneCells = *window.getSequencePane().getCells();
    EXPECT_TRUE (
        waitUntil ([&] { return paneCells.getLastHighlighted() == controller.getPreview().getCurrentCell(); }));

    const auto shot = onScreen (window);
    ASSERT_TRUE (shot.isValid());
    save (shot, "librarian-demo.png");

    // The first folder's row selected: white text and the marker.
    const juce::Rectangle<int> row0 (344 + 24, 89, 200, 24);
    EXPECT_TRUE (isWhite (shot.getPixelAt (row0.getX() + 189, row0.getCentreY())));
    EXPECT_GT (count (shot, row0.withWidth (120), isWhite), 30);

    // The pane's cells: some in the warm highlight face, more in the cool one.
    const juce::Rectangle<int> cells (32, 447 + 48, 800, 192);
    const auto warm = count (shot, cells, [] (auto c) { return c.getRed() > 150 && c.getRed() > c.getBlue() + 80; });
    const auto cool = count (shot, cells, [] (auto c) { return c.getBlue() > c.getRed() + 8 && c.getBlue() > 40; });
    EXPECT_GT (warm, 200);
    EXPECT_GT (cool, warm);

    window.getLibrarian().togglePlay();
    EXPECT_EQ (controller.getPlayState(), zyPlayHostMidi);
}
} // namespace
