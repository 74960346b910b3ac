/*
 * Builds and runs the sampler's main window: a fixed base panel of knobs, sliders, meters and
 * buttons, plus a librarian panel to its right and a sequence pane below, shown according to the
 * library's pane mode. The controls table ties ten sliders and knobs to parameter indices; a
 * user's move goes to the host through setParameterNotifyingHost, while a 50 ms timer pulls
 * parameter values, the bend range, peak levels and the current program back into the window
 * without notification. The window listens to its children's mouse events, so pressing a bound
 * control shows its value box until release, and pressing the instrument label opens the program
 * menu. The constructor needs createChildren before anything touches a child, and the destructor
 * stops the timer and closes the menu and dialog before the children go.
 */
#include "ZYPlugEditor.h"

#include "ZYAboutDialog.h"
#include "ZYArt.h"
#include "ZYControllerLibrary.h"
#include "ZYImageSlider.h"
#include "ZYLibEditor.h"
#include "ZYLibSequencePane.h"
#include "ZYMeter.h"
#include "ZYPlugin.h"
#include "ZYWindowManagerAtoms.h"

#include <cmath>

// The parameter calls are the processor's index-based ones, which JUCE marks deprecated.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

namespace
{
namespace P = ZYPluginParameters;

// Used as every image button's overlay colour and to clear the slider colours, so only the
// pictures and the look-and-feel's drawing show.
const juce::Colour transparent (0x00000000);
const juce::Colour bendRangeText (0xcbfce387);

constexpr int librarianWidth = ZYLibEditor::panelWidth;
constexpr int paneHeight = ZYLibSequencePane::paneHeight;
// The instrument sprite sheet is a grid of 5 by 16 cells, so image numbers 0 to 79 are valid;
// spriteCell maps a number to its cell.
constexpr int spriteColumns = 5;
constexpr int spriteRows = 16;

// Each state gets its picture at full opacity with no overlay; the leading false keeps the button
// at its set bounds instead of resizing it to the picture, and a hit-test alpha threshold of 0
// lets the whole button area take clicks.
void setImagesOf (juce::ImageButton& button, bool scaleToFit, bool preserveProportions, const juce::Image& normal,
                  const juce::Image& over, const juce::Image& down)
{
    button.setImages (false, scaleToFit, preserveProportions, normal, 1.0f, transparent, over, 1.0f, transparent, down,
                      1.0f, transparent, 0.0f);
}
} // namespace

// Uses a ZYControllerLibrary over the plug-in's controller as the library port; the second
// constructor accepts any ZYLibraryPort.
ZYPlugEditor::ZYPlugEditor (ZYPlugin& owner)
    : ZYPlugEditor (owner, std::make_unique<ZYControllerLibrary> (owner.getController()))
{
}

ZYPlugEditor::ZYPlugEditor (ZYPlugin& owner, std::unique_ptr<ZYLibraryPort> libraryPort)
    : juce::AudioProcessorEditor (owner),
      plugin (owner),
      controller (owner.getController()),
      library (std::move (libraryPort))
{
    // Made when the library loaded (JUCE reads them when it connects to the
    // display); named here so that every program with this window has them.
    ZYWindowManagerAtoms::ensure();

    // Must come first: every line below uses a label, slider, button or pane that createChildren
    // makes.
    createChildren();

    background = ZYArt::get ("background.png");
    bendPicture = ZYArt::get ("bendRange.png");

    // These replace the 11.2 point fonts set in createChildren with the shared look-and-feel's
    // small pixel face.
    paramValueLabel->setFont (lookAndFeel->getSmallFont (10.0f));
    pbrLabel->setFont (lookAndFeel->getSmallFont (10.0f));

    // Children without a look-and-feel of their own take the editor's.
    setLookAndFeel (&lookAndFeel.get());
    // Sets the window size from the stored pane mode; setSize then triggers resized, which lays
    // out the children made above.
    updatePanes();

    sprites = ZYArt::get ("instruments.png");
    const auto thumb = ZYArt::get ("sliderThumb.png");

    for (auto* s : { attackSlider.get(), decaySlider.get(), sustainSlider.get(), releaseSlider.get() })
        s->setThumbImage (thumb, false);

    // Opening the window writes nothing to the host: the controls take the
    // stored values without notification (a slider rounds to its interval,
    // and a notification would send the rounded value back).
    setControlsFromParameters();

    // Registered with children included, so mouseDown and mouseUp also fire for presses on any
    // knob, slider or label, with e.eventComponent naming the child.
    addMouseListener (this, true);
    updateInstrumentDisplay();
    // The value box starts hidden and appears only while a bound control is held.
    hideParameterValue();
    // About twenty times a second the window re-reads parameters, bend range, meters and the
    // current program.
    startTimer (50);
}

ZYPlugEditor::~ZYPlugEditor()
{
    // Stopped first so timerCallback cannot run against children being reset below.
    stopTimer();

    // Nothing this window opened stays on the desktop: the about dialog is
    // deleted, the program menu dismissed (JUCE deletes its window).
    if (auto* window = aboutWindow.getComponent())
        delete window;

    if (auto* menu = programMenu.getComponent())
    {
        // The menu's callback then receives 0, which programMenuResult treats as no choice.
        menu->exitModalState (0);
        menu->setVisible (false);
    }

    removeMouseListener (this);
    // Detaches the shared look-and-feel while the window still exists, so no component still
    // refers to it when the lookAndFeel member lets go of its share.
    setLookAndFeel (nullptr);

    // The children are deleted here in the body, while plugin, controller and library are still
    // alive; the librarian and sequence pane were built with references to library.
    paramValueButton.reset();
    pitchAltCentKnob.reset();
    instrumentLabel.reset();
    instrumentImageButton.reset();
    showLibrarianButton.reset();
    attackSlider.reset();
    decaySlider.reset();
    sustainSlider.reset();
    releaseSlider.reset();
    volumeKnob.reset();
    pitchMainKnob.reset();
    pitchMainCentKnob.reset();
    panKnob.reset();
    pitchAltKnob.reset();
    librarian.reset();
    sequencePane.reset();
    panicButton.reset();
    aboutButton.reset();
    leftMeter.reset();
    rightMeter.reset();
    showLibrarianSetButton.reset();
    paramValueLabel.reset();
    pbrButton.reset();
    pbrLabel.reset();
}

std::unique_ptr<juce::ImageButton> ZYPlugEditor::makeImageButton (const char* name, const char* text)
{
    // The constructor argument also becomes the button's text; setName then changes only the
    // component name.
    auto button = std::make_unique<juce::ImageButton> (text);
    button->setName (name);
    addAndMakeVisible (*button);
    button->addListener (this);
    return button;
}

// Knobs work on the normalised range 0 to 1 that parameters use; the interval rounds each value,
// so with 0.01 a value of 0.4567 becomes 0.46. Clearing all four colours leaves the look-and-feel
// to draw only the dot over the background artwork.
std::unique_ptr<juce::Slider> ZYPlugEditor::makeKnob (const char* name, double interval)
{
    auto knob = std::make_unique<juce::Slider> (name);
    addAndMakeVisible (*knob);
    knob->setRange (0.0, 1.0, interval);
    knob->setSliderStyle (juce::Slider::Rotary);
    knob->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);

    for (auto id : { juce::Slider::thumbColourId, juce::Slider::trackColourId, juce::Slider::rotarySliderFillColourId,
                     juce::Slider::rotarySliderOutlineColourId })
        knob->setColour (id, transparent);

    knob->addListener (this);
    return knob;
}

// Same setup as makeKnob for vertical image sliders, except that the thumb colour is left as it
// is.
std::unique_ptr<ZYImageSlider> ZYPlugEditor::makeSlider (const char* name, double interval)
{
    auto slider = std::make_unique<ZYImageSlider> (name);
    addAndMakeVisible (*slider);
    slider->setRange (0.0, 1.0, interval);
    slider->setSliderStyle (juce::Slider::LinearVertical);
    slider->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);

    for (auto id : { juce::Slider::trackColourId, juce::Slider::rotarySliderFillColourId,
                     juce::Slider::rotarySliderOutlineColourId })
        slider->setColour (id, transparent);

    slider->addListener (this);
    return slider;
}

void ZYPlugEditor::createChildren()
{
    paramValueButton = makeImageButton ("mParamValueButton", "");
    pitchAltCentKnob = makeKnob ("mPitchAltCentKnob", 0.01);

    instrumentLabel = std::make_unique<juce::Label> ("instrumentLabel", "");
    addAndMakeVisible (*instrumentLabel);
    instrumentLabel->setFont (juce::Font (12.4f, juce::Font::bold));
    instrumentLabel->setJustificationType (juce::Justification::centredLeft);
    // Not editable: a click on it reaches mouseDown through the editor's mouse listener and opens
    // the program menu.
    instrumentLabel->setEditable (false, false, false);
    instrumentLabel->setColour (juce::Label::textColourId, juce::Colours::white);
    instrumentLabel->setColour (juce::TextEditor::textColourId, juce::Colours::black);
    instrumentLabel->setColour (juce::TextEditor::backgroundColourId, transparent);

    instrumentImageButton = makeImageButton ("instrumentImageButton", "new button");
    showLibrarianButton = makeImageButton ("showLibrarianButton", "new button");
    attackSlider = makeSlider ("mAttackSlider", 0.01);
    decaySlider = makeSlider ("mDecaySlider", 0.001);
    sustainSlider = makeSlider ("mSustainSlider", 0.01);
    releaseSlider = makeSlider ("mReleaseSlider", 0.001);
    volumeKnob = makeKnob ("mVolumeKnob", 0.001);
    pitchMainKnob = makeKnob ("mPitchMainKnob", 0.01);
    pitchMainCentKnob = makeKnob ("mPitchMainCentKnob", 0.01);
    panKnob = makeKnob ("mPanKnob", 0.01);
    pitchAltKnob = makeKnob ("mPitchAltKnob", 0.01);

    librarian = std::make_unique<ZYLibEditor> (*this, *library);
    librarian->setName ("librarianPanel");
    addAndMakeVisible (*librarian);
    sequencePane = std::make_unique<ZYLibSequencePane> (*library);
    sequencePane->setName ("sequencePane");
    addAndMakeVisible (*sequencePane);

    panicButton = makeImageButton ("panicButton", "new button");
    aboutButton = makeImageButton ("aboutButton", "new button");

    leftMeter = std::make_unique<ZYMeter>();
    addAndMakeVisible (*leftMeter);
    rightMeter = std::make_unique<ZYMeter>();
    addAndMakeVisible (*rightMeter);

    showLibrarianSetButton = makeImageButton ("showLibrarianSetButton", "new button");

    // Shares its bounds with paramValueButton, so the value text sits on the value box picture;
    // showParameterValue moves both.
    paramValueLabel = std::make_unique<juce::Label> ("mParamValueLabel", "");
    addAndMakeVisible (*paramValueLabel);
    paramValueLabel->setFont (juce::Font (11.2f, juce::Font::plain));
    paramValueLabel->setJustificationType (juce::Justification::centred);
    paramValueLabel->setEditable (false, false, false);
    paramValueLabel->setColour (juce::TextEditor::textColourId, juce::Colours::black);
    paramValueLabel->setColour (juce::TextEditor::backgroundColourId, transparent);

    pbrButton = makeImageButton ("mPBRButton", "");

    pbrLabel = std::make_unique<juce::Label> ("mPBRLabel", "");
    addAndMakeVisible (*pbrLabel);
    pbrLabel->setFont (juce::Font (11.2f, juce::Font::plain));
    pbrLabel->setJustificationType (juce::Justification::centred);
    // Edits open on double click only; a typed value goes to labelTextChanged.
    pbrLabel->setEditable (false, true, false);
    pbrLabel->setColour (juce::Label::textColourId, bendRangeText);
    pbrLabel->setColour (juce::TextEditor::textColourId, bendRangeText);
    pbrLabel->setColour (juce::TextEditor::backgroundColourId, transparent);
    pbrLabel->addListener (this);

    // The only link between a control and its parameter: setControlsFromParameters,
    // parameterIndexOf and through it mouseDown and sliderValueChanged all read this table, so a
    // control left out neither follows nor writes a parameter.
    controls = { { attackSlider.get(), P::attack },
                 { decaySlider.get(), P::decay },
                 { sustainSlider.get(), P::sustain },
                 { releaseSlider.get(), P::release },
                 { volumeKnob.get(), P::volume },
                 { pitchMainKnob.get(), P::pitchMainSemi },
                 { pitchMainCentKnob.get(), P::pitchMainCent },
                 { panKnob.get(), P::pan },
                 { pitchAltKnob.get(), P::pitchAltSemi },
                 { pitchAltCentKnob.get(), P::pitchAltCent } };

    setPictures();
}

void ZYPlugEditor::setPictures()
{
    const auto valueBox = ZYArt::get ("valueBox.png");
    // The same picture in all three states keeps the value boxes unchanged on hover and press.
    setImagesOf (*paramValueButton, true, false, valueBox, valueBox, valueBox);
    setImagesOf (*pbrButton, true, false, valueBox, valueBox, valueBox);

    const auto show = ZYArt::get ("librarianShow.png");
    setImagesOf (*showLibrarianButton, true, true, show, show, ZYArt::get ("librarianShowDown.png"));
    const auto hideOver = ZYArt::get ("librarianHideOver.png");
    setImagesOf (*showLibrarianSetButton, true, true, ZYArt::get ("librarianHide.png"), hideOver, hideOver);

    setImagesOf (*aboutButton, true, true, ZYArt::get ("aboutNormal.png"), ZYArt::get ("aboutOver.png"),
                 ZYArt::get ("aboutDown.png"));
}

void ZYPlugEditor::setControlsFromParameters()
{
    // Runs at construction and on every timer tick, which is how host automation and program
    // changes reach the controls; without notification, sliderValueChanged is not called and
    // nothing is written back.
    for (const auto& c : controls)
        c.slider->setValue (plugin.getParameter (c.parameter), juce::dontSendNotification);
}

void ZYPlugEditor::paint (juce::Graphics& g)
{
    // Where no pane covers the window (while it resizes), black.
    g.fillAll (juce::Colours::black);
    g.setColour (juce::Colours::black);
    g.drawImage (background, 0, 0, baseWidth, baseHeight, 0, 0, background.getWidth(), background.getHeight());
    // The bend range picture sits just below the bend range box at 255, 109.
    g.drawImage (bendPicture, 255, 125, 24, 16, 0, 0, bendPicture.getWidth(), bendPicture.getHeight());
}

void ZYPlugEditor::resized()
{
    // Fixed pixel layout matching the background artwork; the librarian sits right of the base
    // area and the sequence pane below it, spanning both widths.
    paramValueButton->setBounds (248, 48, 41, 16);
    pitchAltCentKnob->setBounds (269, 372, 48, 48);
    instrumentLabel->setBounds (29, 143, 184, 24);
    instrumentImageButton->setBounds (38, 68, 132, 56);
    showLibrarianButton->setBounds (317, 48, 27, 127);
    attackSlider->setBounds (24, 192, 24, 149);
    decaySlider->setBounds (79, 192, 24, 149);
    sustainSlider->setBounds (131, 192, 24, 149);
    releaseSlider->setBounds (181, 192, 24, 149);
    volumeKnob->setBounds (269, 176, 48, 48);
    pitchMainKnob->setBounds (26, 372, 48, 48);
    pitchMainCentKnob->setBounds (106, 372, 48, 48);
    panKnob->setBounds (269, 269, 48, 48);
    pitchAltKnob->setBounds (187, 372, 48, 48);
    librarian->setBounds (baseWidth, 0, librarianWidth, baseHeight);
    sequencePane->setBounds (0, baseHeight, baseWidth + librarianWidth, paneHeight);
    panicButton->setBounds (174, 117, 32, 24);
    aboutButton->setBounds (248, 66, 38, 32);
    leftMeter->setBounds (179, 64, 9, 51);
    rightMeter->setBounds (190, 64, 9, 51);
    showLibrarianSetButton->setBounds (317, 47, 27, 127);
    paramValueLabel->setBounds (248, 48, 41, 16);
    pbrButton->setBounds (255, 109, 23, 16);
    pbrLabel->setBounds (253, 109, 28, 16);
}

void ZYPlugEditor::updatePanes()
{
    // Mode 0 shows only the base panel, any mode above 0 adds the librarian, and mode 2 also adds
    // the sequence pane.
    const int mode = library->getShowPanes();

    // The show and hide buttons sit in almost the same bounds, so exactly one of them is visible
    // in each mode.
    showLibrarianButton->setVisible (mode == 0);
    showLibrarianSetButton->setVisible (mode != 0);
    sequencePane->setVisible (mode == 2);
    librarian->setVisible (mode > 0);

    // In mode 2 the window becomes baseWidth plus librarianWidth wide and baseHeight plus
    // paneHeight tall; in mode 0 it is just the base size.
    setSize (baseWidth + (librarian->isVisible() ? librarian->getWidth() : 0),
             baseHeight + (sequencePane->isVisible() ? sequencePane->getHeight() : 0));
}

// Cells are 159 pixels apart with a one-pixel left offset and 68 pixels tall; image 7 is column 2,
// row 1, giving x 319, y 68, size 158 by 68. Numbers outside 0 to 79 give an empty rectangle.
juce::Rectangle<int> ZYPlugEditor::spriteCell (int imageNumber)
{
    if (imageNumber < 0 || imageNumber >= spriteColumns * spriteRows)
        return {};

    return { (imageNumber % spriteColumns) * 159 + 1, (imageNumber / spriteColumns) * 68, 158, 68 };
}

void ZYPlugEditor::updateInstrumentDisplay()
{
    const auto* program = controller.getCurrentProgram();
    // Recorded so timerCallback can tell when the controller's program changes elsewhere.
    shownProgram = controller.getCurrentProgramIndex();

    // No program (an empty list, or an index outside it): an empty label and no picture.
    instrumentLabel->setText (program != nullptr ? program->name.toUpperCase() : juce::String(),
                              juce::dontSendNotification);

    juce::Image picture;
    const auto cell = program != nullptr ? spriteCell (program->imageNumber) : juce::Rectangle<int>();

    // The picture stays a null image when the cell is empty or the sheet failed to load, and the
    // button then shows nothing.
    if (! cell.isEmpty() && sprites.isValid())
        picture = sprites.getClippedImage (cell);

    setImagesOf (*instrumentImageButton, false, true, picture, picture, picture);
    instrumentImageButton->repaint();

    // The librarian is pointed at the current program's instrument folder, or at an empty name
    // when there is no program.
    librarian->showFolder (program != nullptr ? program->getInstrumentName() : juce::String());
}

void ZYPlugEditor::showItemInPane (const juce::String& identity)
{
    // An empty identity also clears the library's selection before the pane is told.
    if (identity.isEmpty())
        library->clearSelectedItem();

    if (sequencePane != nullptr)
        sequencePane->showItem (identity);
}

juce::Rectangle<int> ZYPlugEditor::valueBoxBounds (int parameterIndex)
{
    // An invalid index gives an empty rectangle, and showParameterValue then keeps the button
    // where it already is.
    if (! HXParameter::isValid (parameterIndex))
        return {};

    const auto& box = HXParameter::table[parameterIndex].valueBox;
    return { box.x, box.y, box.width, box.height };
}

void ZYPlugEditor::showParameterValue (int index, bool reset)
{
    // With reset, the parameter is reset before its text is read, so the box shows the value after
    // the reset.
    if (reset)
        plugin.resetParameter (index);

    // Bounds are set only when the box appears; while it stays visible, further calls only refresh
    // the text.
    if (! paramValueButton->isVisible())
    {
        if (const auto bounds = valueBoxBounds (index); ! bounds.isEmpty())
            paramValueButton->setBounds (bounds);

        paramValueButton->setVisible (true);

        const auto box = paramValueButton->getBounds();
        const auto width = box.getWidth() + 1;
        // The label is the box width plus one, rounded down to even: a 41-pixel box gives 42, a
        // 40-pixel box stays 40.
        paramValueLabel->setBounds (box.getX(), box.getY(), width - (width % 2), box.getHeight());
    }

    paramValueLabel->setText (plugin.getParameterText (index), juce::dontSendNotification);
}

void ZYPlugEditor::hideParameterValue()
{
    paramValueButton->setVisible (false);
    // The label stays visible but empty, which leaves nothing over the hidden box.
    paramValueLabel->setText ({}, juce::dontSendNotification);
}

int ZYPlugEditor::parameterIndexOf (const juce::Component* control) const
{
    for (const auto& c : controls)
        if (c.slider == control)
            return c.parameter;

    // -1 means the component is not a bound control; callers ignore it.
    return -1;
}

juce::PopupMenu ZYPlugEditor::buildProgramMenu (const ZYController& controller)
{
    juce::PopupMenu menu;

    for (int i = 0; i < controller.getNumPrograms(); ++i)
        if (const auto* program = controller.getProgram (i))
            menu.addItem (i + 1, program->name.toUpperCase(), true, false);

    return menu;
}

void ZYPlugEditor::showProgramMenu()
{
    auto menu = buildProgramMenu (controller);
    menu.setLookAndFeel (&lookAndFeel.get());

    // The host may close the window while the menu is open. JUCE deletes the
    // menu's window after this callback has run and before the callback
    // goes: the callback keeps the look-and-feel the menu uses until then,
    // also when the plug-in is destroyed right after its window.
    auto& modal = *juce::ModalComponentManager::getInstance();
    // Counting modal components before and after is how the menu's own window is found below.
    const auto modalBefore = modal.getNumModalComponents();
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (instrumentLabel.get()),
                        [safe = juce::Component::SafePointer<ZYPlugEditor> (this), look = lookAndFeel] (int result) {
                            if (auto* editor = safe.getComponent())
                                editor->programMenuResult (result);
                        });

    // The menu's window is the modal component it has just added.
    if (modal.getNumModalComponents() > modalBefore)
        programMenu = modal.getModalComponent (0);
}

void ZYPlugEditor::programMenuResult (int result)
{
    // Zero or below means the menu was dismissed without a choice; otherwise the ID is turned back
    // into a program index.
    if (result <= 0)
        return;

    controller.setCurrentProgram (result - 1);
    updateInstrumentDisplay();
}

juce::File ZYPlugEditor::guideFile() const
{
    const auto base = ZYController::nativeFile (controller.getBaseFolder());
    // An empty base folder gives an empty file, which is passed on to the about dialog as is.
    return base == juce::File() ? juce::File() : base.getChildFile (ZYAboutDialog::guideFileName);
}

void ZYPlugEditor::showAboutDialog()
{
    // Only one about dialog at a time: a second press brings the open one to the front.
    if (aboutWindow != nullptr)
    {
        aboutWindow->toFront (true);
        return;
    }

    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = "About Zephyro";
    options.content.setOwned (new ZYAboutDialog (guideFile()));
    options.componentToCentreAround = this;
    options.dialogBackgroundColour = juce::Colour (0x00000000);
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = false;
    options.resizable = false;
    options.useBottomRightCornerResizer = false;

    // The window owns the dialog and deletes itself when it closes; this
    // window deletes it if it is still open when the host closes the editor.
    auto* window = options.create();
    window->setLookAndFeel (&lookAndFeel.get());
    // The last argument makes the window delete itself when dismissed; aboutWindow then reads as
    // null.
    window->enterModalState (true, nullptr, true);
    aboutWindow = window;
}

// Receives presses on the editor and all its children through the mouse listener set in the
// constructor.
void ZYPlugEditor::mouseDown (const juce::MouseEvent& e)
{
    if (e.eventComponent == instrumentLabel.get())
    {
        showProgramMenu();
        return;
    }

    // Holding the command key while pressing a bound control resets its parameter.
    if (const auto index = parameterIndexOf (e.eventComponent); index >= 0)
        showParameterValue (index, e.mods.isCommandDown());
}

void ZYPlugEditor::mouseUp (const juce::MouseEvent&)
{
    // Any release, on any child, hides the value box.
    hideParameterValue();
}

void ZYPlugEditor::buttonClicked (juce::Button* button)
{
    if (button == showLibrarianButton.get() || button == showLibrarianSetButton.get())
    {
        // The buttons toggle between mode 0 and mode 2; mode 1 from the library also goes to 0.
        library->setShowPanes (library->getShowPanes() > 0 ? 0 : 2);
        updatePanes();
    }
    else if (button == panicButton.get())
    {
        // From a preview too: every voice stops, and the sampler ends in the host's MIDI state.
        if (library->getPlayState() == zyPlayPreview)
            librarian->togglePlay();

        library->setPlayState (zyPlaySilent);
        library->setPlayState (zyPlayHostMidi);
    }
    else if (button == aboutButton.get())
    {
        showAboutDialog();
    }
}

void ZYPlugEditor::sliderValueChanged (juce::Slider* slider)
{
    // Only user moves arrive here, since the timer sets values without notification.
    const auto index = parameterIndexOf (slider);

    if (index < 0)
        return;

    plugin.setParameterNotifyingHost (index, (float) slider->getValue());

    // While the box is shown, a drag keeps its text current.
    if (paramValueButton->isVisible())
        showParameterValue (index, false);
}

void ZYPlugEditor::labelTextChanged (juce::Label* label)
{
    if (label != pbrLabel.get())
        return;

    // Text that is not a number gives 0 and is ignored like any value outside 1 to 8; the next
    // timer tick then restores the label.
    const auto n = label->getText().getIntValue();

    // Typing 4 stores 0.4 plus 1e-7; the small offset keeps the stored float from reading back as
    // 0.39999 and showing 3.
    if (n > 0 && n < 9)
        plugin.setParameterNotifyingHost (P::pitchBendRange, (float) ((float) (n / 10.0) + 1e-7));
}

void ZYPlugEditor::updateBendRangeLabel()
{
    // Skipped while the user is typing, so the timer does not overwrite the edit.
    if (pbrLabel->isBeingEdited())
        return;

    // The 0.0001 guards the same rounding: 0.4000001 times 10 plus 0.0001 floors to 4.
    const auto tenths = std::floor (plugin.getParameter (P::pitchBendRange) * 10.0f + 0.0001f);
    pbrLabel->setText (juce::String ((int) tenths), juce::dontSendNotification);
}

void ZYPlugEditor::updateMeters()
{
    float left = 0.0f, right = 0.0f;
    // Both levels start at 0 in case the controller leaves them unset.
    controller.getPeakLevels (left, right);
    leftMeter->setLevel (left);
    rightMeter->setLevel (right);
}

void ZYPlugEditor::timerCallback()
{
    setControlsFromParameters();
    updateBendRangeLabel();
    updateMeters();

    // The instrument picture, label and librarian folder are rebuilt only when the program index
    // has changed.
    if (controller.getCurrentProgramIndex() != shownProgram)
        updateInstrumentDisplay();
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
