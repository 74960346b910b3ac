// The window's controls and their parameters: which control drives which
// parameter, the value box, the bend-range field, the timer, the program
// menu and display, panic, and the two small widgets.

#include "ZYArt.h"
#include "support/EditorFixture.h"
#include "ZYLibEditor.h"

namespace
{
namespace P = ZYPluginParameters;

// One slider or knob of the window: its child name, the index of the parameter it drives, its step
// interval and its slider style.
struct ControlRow
{
    const char* name;
    int parameter;
    double interval;
    juce::Slider::SliderStyle style;
};

// Ten rows, one for each control that drives a parameter through a slider. pitchBendRange and fade
// have no row: the bend range is set through the mPBRLabel text field.
const ControlRow controls[] = {
    { "mAttackSlider", P::attack, 0.01, juce::Slider::LinearVertical },
    { "mDecaySlider", P::decay, 0.001, juce::Slider::LinearVertical },
    { "mSustainSlider", P::sustain, 0.01, juce::Slider::LinearVertical },
    { "mReleaseSlider", P::release, 0.001, juce::Slider::LinearVertical },
    { "mVolumeKnob", P::volume, 0.001, juce::Slider::Rotary },
    { "mPitchMainKnob", P::pitchMainSemi, 0.01, juce::Slider::Rotary },
    { "mPitchMainCentKnob", P::pitchMainCent, 0.01, juce::Slider::Rotary },
    { "mPanKnob", P::pan, 0.01, juce::Slider::Rotary },
    { "mPitchAltKnob", P::pitchAltSemi, 0.01, juce::Slider::Rotary },
    { "mPitchAltCentKnob", P::pitchAltCent, 0.01, juce::Slider::Rotary },
};

// Parameterised fixture. EditorTest supplies the plugin and the window; each ControlRow becomes
// one test case.
class ControlMapping : public EditorTest, public ::testing::WithParamInterface<ControlRow>
{
};

TEST_P (ControlMapping, MovingTheControlChangesItsParameterOnly)
{
    const auto row = GetParam();
    auto& window = open();
    // The ASSERT stops the test before dereferencing the slider when no Slider child of that name
    // is found.
    auto* slider = child<juce::Slider> (row.name);
    ASSERT_NE (slider, nullptr);

    EXPECT_EQ (slider->getSliderStyle(), row.style);
    EXPECT_EQ (slider->getMinimum(), 0.0);
    EXPECT_EQ (slider->getMaximum(), 1.0);
    EXPECT_DOUBLE_EQ (slider->getInterval(), row.interval);
    EXPECT_EQ (slider->getTextBoxPosition(), juce::Slider::NoTextBox);
    // parameterIndexOf maps the control back to the parameter index it was wired to, which must be
    // the row's parameter.
    EXPECT_EQ (window.parameterIndexOf (slider), row.parameter);

    // Every parameter is set to 0.5 first. Any parameter the slider also wrote would then read
    // something other than 0.5 afterwards.
    for (int i = 0; i < P::count; ++i)
        plugin->setParameter (i, 0.5f);

    // With sendNotificationSync the slider's listeners run before setValue returns, so the
    // parameter write is already visible on the next line.
    slider->setValue (0.75, juce::sendNotificationSync);

    // Only the row's own parameter reads 0.75. For mPanKnob, for example, P::pan reads 0.75 and
    // every other index still reads 0.5.
    for (int i = 0; i < P::count; ++i)
        EXPECT_FLOAT_EQ (plugin->getParameter (i), i == row.parameter ? 0.75f : 0.5f) << "parameter " << i;
}

// Each case is named after its control, for example the mPanKnob case.
INSTANTIATE_TEST_SUITE_P (Window, ControlMapping, ::testing::ValuesIn (controls),
                          [] (const auto& testRow) { return std::string (testRow.param.name); });

TEST_F (EditorTest, OpeningTheWindowWritesNoParameter)
{
    // These values are off the controls' grids: pan steps by 0.01 and volume by 0.001. A control
    // that wrote back its snapped value would therefore change them.
    plugin->setParameter (P::pan, 0.333f);
    plugin->setParameter (P::volume, 0.12345f);
    auto& window = open();
    // deliverPostedMessages runs the queued asynchronous messages, and timerCallback runs one tick
    // directly. Neither may write a parameter.
    deliverPostedMessages();
    window.timerCallback();

    EXPECT_EQ (plugin->getParameter (P::pan), 0.333f);
    EXPECT_EQ (plugin->getParameter (P::volume), 0.12345f);
    // The knob shows 0.333 snapped to its 0.01 interval, which is 0.33, while the stored parameter
    // keeps 0.333.
    EXPECT_DOUBLE_EQ (child<juce::Slider> ("mPanKnob")->getValue(), 0.33);
}

TEST_F (EditorTest, TimerPutsStoredValuesIntoControlsAndBendRangeField)
{
    auto& window = open();
    plugin->setParameter (P::attack, 0.5f);
    plugin->setParameter (P::decay, 0.1234f);
    plugin->setParameter (P::pitchAltCent, 0.9f);
    plugin->setParameter (P::pitchBendRange, 0.3f);

    // One tick is called directly instead of waiting for the timer. The stored values reach the
    // controls only through this call.
    window.timerCallback();

    EXPECT_DOUBLE_EQ (child<juce::Slider> ("mAttackSlider")->getValue(), 0.5);
    // Decay steps by 0.001, so the stored 0.1234 appears as 0.123 on the slider.
    EXPECT_DOUBLE_EQ (child<juce::Slider> ("mDecaySlider")->getValue(), 0.123);
    EXPECT_DOUBLE_EQ (child<juce::Slider> ("mPitchAltCentKnob")->getValue(), 0.9);
    // The bend range field shows the stored value times ten: 0.3 reads "3".
    EXPECT_EQ (child<juce::Label> ("mPBRLabel")->getText(), "3");
    // The echo of the timer's values writes nothing back.
    EXPECT_EQ (plugin->getParameter (P::decay), 0.1234f);
}

// One typed entry for the bend range field and the value the parameter holds once it has been
// handled.
struct BendRow
{
    const char* typed;
    float stored; // the stored value afterwards (0.8 is the default)
};

class BendRangeField : public EditorTest, public ::testing::WithParamInterface<BendRow>
{
};

// The field is edited by double-click only. A single click must not open the editor.
TEST_P (BendRangeField, AcceptsOneToEightAndShowsTheStoredValueAgain)
{
    const auto row = GetParam();
    auto& window = open();
    auto* field = child<juce::Label> ("mPBRLabel");

    EXPECT_TRUE (field->isEditableOnDoubleClick());
    EXPECT_FALSE (field->isEditableOnSingleClick());

    // The typed text is set with a synchronous notification, as if the user had finished editing.
    // The tick then redisplays whatever the parameter now holds.
    field->setText (row.typed, juce::sendNotificationSync);
    window.timerCallback();

    // A whole number from 1 to 8 is stored as tenths, so "3" becomes 0.3. Anything else ("9", "0",
    // "abc", an empty string, "-2") leaves the default 0.8.
    EXPECT_FLOAT_EQ (plugin->getParameter (P::pitchBendRange), row.stored);
    // The expected text is the stored value times ten, floored. The 0.0001 nudge keeps a product
    // that lands a hair below a whole number, such as 2.9999998, from flooring one too low.
    EXPECT_EQ (field->getText(), juce::String ((int) std::floor (row.stored * 10.0f + 0.0001f)));
}

// Cases are named Row0 to Row7 by position. Only the first three are accepted; the other five keep
// 0.8.
INSTANTIATE_TEST_SUITE_P (Window, BendRangeField,
                          ::testing::Values (BendRow { "3", 0.3f }, BendRow { "1", 0.1f }, BendRow { "8", 0.8f },
                                             BendRow { "9", 0.8f }, BendRow { "0", 0.8f }, BendRow { "abc", 0.8f },
                                             BendRow { "", 0.8f }, BendRow { "-2", 0.8f }),
                          [] (const auto& testRow) { return "Row" + std::to_string (testRow.index); });

// Where the value box should appear for one parameter. The label takes the box's position and
// height but has its own width.
struct ValueBoxRow
{
    int parameter;
    juce::Rectangle<int> box;
    int labelWidth;
};

class ValueBox : public EditorTest, public ::testing::WithParamInterface<ValueBoxRow>
{
};

// The false argument contrasts with the later test, which passes true and sees the parameter reset
// to its default. Here the parameter's current text is shown.
TEST_P (ValueBox, ShowsAtTheControlWithTheParameterText)
{
    const auto row = GetParam();
    auto& window = open();
    auto* box = child ("mParamValueButton");
    auto* label = child<juce::Label> ("mParamValueLabel");
    // The box starts hidden when the window opens.
    EXPECT_FALSE (box->isVisible());

    window.showParameterValue (row.parameter, false);

    EXPECT_TRUE (box->isVisible());
    EXPECT_EQ (box->getBounds(), row.box);
    // The label has the box's rectangle with its own width. For attack both are 28 wide. For
    // volume the label is 42 wide, one pixel more than the 41-pixel box.
    EXPECT_EQ (label->getBounds(), row.box.withWidth (row.labelWidth));
    EXPECT_EQ (label->getText(), plugin->getParameterText (row.parameter));

    window.hideParameterValue();
    EXPECT_FALSE (box->isVisible());
    // Hiding the box also empties the label's text.
    EXPECT_EQ (label->getText(), "");
}

// Cases are named by parameter index, for example "Parameter" followed by P::volume's value.
INSTANTIATE_TEST_SUITE_P (Window, ValueBox,
                          ::testing::Values (ValueBoxRow { P::volume, { 272, 232, 41, 16 }, 42 },
                                             ValueBoxRow { P::pan, { 272, 323, 41, 16 }, 42 },
                                             ValueBoxRow { P::attack, { 24, 184, 28, 16 }, 28 },
                                             ValueBoxRow { P::decay, { 77, 184, 28, 16 }, 28 },
                                             ValueBoxRow { P::sustain, { 131, 184, 28, 16 }, 28 },
                                             ValueBoxRow { P::release, { 179, 184, 28, 16 }, 28 },
                                             ValueBoxRow { P::pitchMainSemi, { 29, 426, 41, 16 }, 42 },
                                             ValueBoxRow { P::pitchMainCent, { 109, 426, 41, 16 }, 42 },
                                             ValueBoxRow { P::pitchAltSemi, { 190, 426, 41, 16 }, 42 },
                                             ValueBoxRow { P::pitchAltCent, { 272, 426, 41, 16 }, 42 },
                                             // No place of their own: the box stays where it was.
                                             ValueBoxRow { P::pitchBendRange, { 248, 48, 41, 16 }, 42 },
                                             ValueBoxRow { P::fade, { 248, 48, 41, 16 }, 42 }),
                          [] (const auto& testRow) { return "Parameter" + std::to_string (testRow.param.parameter); });

TEST_F (EditorTest, ResetShowsTheDefaultAndChangesFollowWhileTheBoxIsShown)
{
    auto& window = open();
    auto* label = child<juce::Label> ("mParamValueLabel");

    plugin->setParameter (P::pan, 0.9f);
    // With true, pan returns to its default of 0.5 and the label shows "0", the text of that
    // default.
    window.showParameterValue (P::pan, true);
    EXPECT_FLOAT_EQ (plugin->getParameter (P::pan), 0.5f);
    EXPECT_EQ (label->getText(), "0");

    // While the box is shown it follows its control: pan moved to 1.0 reads "1" at once.
    child<juce::Slider> ("mPanKnob")->setValue (1.0, juce::sendNotificationSync);
    EXPECT_EQ (label->getText(), "1");

    // A change with the box hidden leaves it hidden.
    window.hideParameterValue();
    // Volume changes while the box is hidden, and the box does not reappear.
    child<juce::Slider> ("mVolumeKnob")->setValue (0.5, juce::sendNotificationSync);
    EXPECT_FALSE (child ("mParamValueButton")->isVisible());
}

TEST_F (EditorTest, ProgramMenuListsEveryProgramInUpperCase)
{
    // buildProgramMenu is static and takes only the controller, so no window is opened for this
    // test.
    const auto menu = ZYPlugEditor::buildProgramMenu (controller());

    juce::StringArray names;
    juce::Array<int> ids;

    // The iterator walks the menu's top-level items in order, collecting each text and item ID.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        names.add (it.getItem().text);
        ids.add (it.getItem().itemID);
        EXPECT_TRUE (it.getItem().isEnabled);
        EXPECT_FALSE (it.getItem().isTicked);
    }

    // The placeholder first, the program it stands for at the end.
    ASSERT_EQ (controller().getNumPrograms(), 7);
    EXPECT_EQ (names.joinIntoString ("|"), "<SELECT PGM>|TABLA|SITAR|TANPURA MID|SARANGI|DC TEST|ZUVIDOD");
    // IDs run from 1 to 7 in menu order. The next test shows programMenuResult mapping ID 3 to
    // program index 2.
    EXPECT_EQ (ids, juce::Array<int> ({ 1, 2, 3, 4, 5, 6, 7 }));
}

TEST_F (EditorTest, ProgramMenuResultChoosesTheProgramAndShowsIt)
{
    auto& window = open();
    EXPECT_EQ (child<juce::Label> ("instrumentLabel")->getText(), "<SELECT PGM>");

    // 0 is the value a dismissed popup menu returns. After it the current program index reads 0.
    window.programMenuResult (0);
    EXPECT_EQ (controller().getCurrentProgramIndex(), 0);

    // ID 3 is the third menu item, SITAR, and selects program index 2. The name label follows at
    // once, without a tick.
    window.programMenuResult (3);
    EXPECT_EQ (controller().getCurrentProgramIndex(), 2);
    EXPECT_EQ (child<juce::Label> ("instrumentLabel")->getText(), "SITAR");
}

// A program chosen through the controller rather than the menu reaches the name label only on the
// next timer tick.
TEST_F (EditorTest, ProgramChangedElsewhereShowsAfterATimerTick)
{
    auto& window = open();
    controller().setCurrentProgram (1);
    window.timerCallback();
    EXPECT_EQ (child<juce::Label> ("instrumentLabel")->getText(), "TABLA");
}

// A picture number and the rectangle it should cut from the instruments sheet. An empty rectangle
// means no picture.
struct SpriteRow
{
    int number;
    juce::Rectangle<int> cell;
};

class SpriteCells : public ::testing::TestWithParam<SpriteRow>
{
};

// Cells are 158 by 68, with columns 159 pixels apart starting at x 1, and rows touching at
// 68-pixel steps. Number 7 is column 2, row 1: x = 1 + 2 × 159 = 319, y = 68. Numbers 80 and -1
// fall outside the 80 cells and give an empty rectangle.
TEST_P (SpriteCells, CutFiveColumnsOfSixteenRows)
{
    EXPECT_EQ (ZYPlugEditor::spriteCell (GetParam().number), GetParam().cell);
}

INSTANTIATE_TEST_SUITE_P (Window, SpriteCells,
                          ::testing::Values (SpriteRow { 0, { 1, 0, 158, 68 } }, SpriteRow { 7, { 319, 68, 158, 68 } },
                                             SpriteRow { 74, { 637, 952, 158, 68 } },
                                             SpriteRow { 79, { 637, 1020, 158, 68 } }, SpriteRow { 80, {} },
                                             SpriteRow { -1, {} }),
                          [] (const auto& testRow) { return "Row" + std::to_string (testRow.index); });

TEST_F (EditorTest, InstrumentPictureIsTheProgramsCellOfTheSheet)
{
    // spriteCell (12) is column 2, row 2, which is the rectangle at (319, 136).
    controller().setCurrentProgram (1); // TABLA, picture 12
    open();

    auto* button = child<juce::ImageButton> ("instrumentImageButton");
    const auto picture = button->getNormalImage();
    // The picture has the cell's size, 158 by 68, rather than the button's bounds.
    ASSERT_TRUE (picture.isValid());
    EXPECT_EQ (picture.getWidth(), 158);
    EXPECT_EQ (picture.getHeight(), 68);

    const auto sheet = ZYArt::get ("instruments.png");
    // The sheet's 795 by 1089 size fits the grid: 5 columns × 159 = 795, and 16 rows × 68 = 1088.
    ASSERT_EQ (sheet.getBounds(), juce::Rectangle<int> (0, 0, 795, 1089));
    const auto cell = ZYPlugEditor::spriteCell (12);

    // The sample points include both corners of the cell, (0, 0) and (157, 67), so an offset of
    // one pixel in either direction would show.
    for (auto [x, y] : { std::pair { 0, 0 }, { 79, 34 }, { 157, 67 }, { 20, 12 } })
        EXPECT_EQ (picture.getPixelAt (x, y), sheet.getPixelAt (cell.getX() + x, cell.getY() + y)) << x << "," << y;

    // The pressed image matches the normal one at the centre pixel.
    EXPECT_EQ (button->getDownImage().getPixelAt (79, 34), picture.getPixelAt (79, 34));
}

TEST_F (EditorTest, WithoutProgramsTheWindowShowsNoNameAndNoPicture)
{
    // An instruments file holding only a comment line. The plugin is rebuilt so it reads this file
    // and has no programs.
    library.writeInstruments ("; no programs\r\n");
    // The old plugin is destroyed before the new one is built, so only one exists at a time.
    plugin.reset();
    plugin = std::make_unique<ZYPlugin>();
    ASSERT_EQ (controller().getNumPrograms(), 0);

    auto& window = open();
    // A tick with no programs leaves the name empty and the picture unset.
    window.timerCallback();

    EXPECT_EQ (child<juce::Label> ("instrumentLabel")->getText(), "");
    EXPECT_FALSE (child<juce::ImageButton> ("instrumentImageButton")->getNormalImage().isValid());
}

TEST_F (EditorTest, PanicFromAPreviewEndsInHostMidiState)
{
    auto& window = open();
    controller().setPlayState (zyPlayPreview);

    juce::Button* play = nullptr;
    // The play button is a child of the librarian panel, not of the window. It is found by walking
    // the librarian's children.
    for (auto* c : window.getLibrarian().getChildren())
        if (c->getName() == "playButton")
            play = dynamic_cast<juce::Button*> (c);

    ASSERT_NE (play, nullptr);
    // dontSendNotification ticks the button without running its click handling, so only panic can
    // untick it.
    play->setToggleState (true, juce::dontSendNotification);

    // Panic puts the controller back in zyPlayHostMidi and unticks play.
    window.buttonClicked (child<juce::Button> ("panicButton"));
    EXPECT_EQ (controller().getPlayState(), zyPlayHostMidi);
    EXPECT_FALSE (play->getToggleState());
}

// The 46-pixel thumb travels from y 94 at 0 to y 5 at 1, which is 89 pixels: y = 94 − 89 × value.
// At 0.5 this gives 49.5, which reads 49.
TEST (ImageSlider, ThumbTravelsEightyNinePixelsInTheWindowsSliders)
{
    ZYImageSlider slider ("s");
    slider.setRange (0.0, 1.0, 0.001);
    slider.setSize (24, 149);
    juce::Image thumb (juce::Image::ARGB, 21, 46, true);
    thumb.clear (thumb.getBounds(), juce::Colours::red);
    slider.setThumbImage (thumb, false);

    slider.setValue (0.0, juce::dontSendNotification);
    EXPECT_EQ (slider.getThumbPosition(), juce::Point<int> (2, 94));
    auto image = slider.createComponentSnapshot (slider.getLocalBounds());
    // The thumb's top row at y 94 is opaque red, and the row above it is still transparent.
    EXPECT_EQ (image.getPixelAt (12, 94).getARGB(), 0xffff0000u);
    EXPECT_EQ (image.getPixelAt (12, 93).getAlpha(), 0);

    slider.setValue (1.0, juce::dontSendNotification);
    EXPECT_EQ (slider.getThumbPosition(), juce::Point<int> (2, 5));
    slider.setValue (0.5, juce::dontSendNotification);
    EXPECT_EQ (slider.getThumbPosition().y, 49);
}

// A level given to the meter and how many of its 51 rows it should light.
struct MeterRow
{
    float level;
    int litRows;
};

// Built on GuiTest for snapshotOf. This fixture has no editor window.
class Meter : public GuiTest, public ::testing::WithParamInterface<MeterRow>
{
};

TEST_P (Meter, LightsRowsFromTheBottom)
{
    ZYMeter meter;
    // The unlit snapshot is the baseline. A lit row is one whose pixel differs from it.
    const auto unlit = snapshotOf (meter);
    meter.setLevel (GetParam().level);
    // A level of 0.5 lights 25 of 51 rows. Levels above 1 light all 51 rows, and levels below 0
    // light none.
    EXPECT_EQ (meter.getLitRows(), GetParam().litRows);

    const auto image = snapshotOf (meter);

    // Segments are three rows lit and one dark; row 50 - 4k is always a lit row.
    for (int y = 2; y < 51; y += 4)
    {
        // Row y is lit when y >= 51 − litRows. With 25 lit rows, rows 26 to 50 are lit, so of the
        // sampled rows 2, 6 … 50, the rows from 26 up must differ.
        const bool lit = y >= 51 - GetParam().litRows;
        EXPECT_EQ (image.getPixelAt (4, y) != unlit.getPixelAt (4, y), lit) << "row " << y;
    }
}

// 2.0 and -1.0 lie outside 0 to 1 and give the same result as 1.0 and 0.0.
INSTANTIATE_TEST_SUITE_P (Window, Meter,
                          ::testing::Values (MeterRow { 0.0f, 0 }, MeterRow { 0.5f, 25 }, MeterRow { 1.0f, 51 },
                                             MeterRow { 2.0f, 51 }, MeterRow { -1.0f, 0 }),
                          [] (const auto& testRow) { return "Row" + std::to_string (testRow.index); });
} // namespace
