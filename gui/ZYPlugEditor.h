#pragma once

#include "ZYArt.h"
#include "ZYLibraryPort.h"
#include "ZYLookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

class ZYController;
class ZYImageSlider;
class ZYLibEditor;
class ZYLibSequencePane;
class ZYMeter;
class ZYPlugin;

// The plug-in's window. Its left 344 x 447 area is artwork with live controls
// over it: the program's name (a press opens the program menu) and picture,
// six knobs and four sliders for the sound, a value box that shows the value
// of the control being pressed, the pitch-bend range field, two level meters,
// panic, about and the librarian toggles. The librarian (right, 533 x 447)
// and the sequence pane (below, 877 x 272) are shown by the controller's pane
// mode, and the window takes the size that holds what is shown. A 50 ms timer
// keeps the controls, the bend-range field, the meters and the program
// display in step with the processor.
class ZYPlugEditor : public juce::AudioProcessorEditor,
                     public juce::Timer,
                     public juce::Button::Listener,
                     public juce::Slider::Listener,
                     public juce::Label::Listener,
                     public ZYLibraryWindow
{
public:
    explicit ZYPlugEditor (ZYPlugin& owner);
    // With another way to the library than the plug-in's controller (tests).
    ZYPlugEditor (ZYPlugin& owner, std::unique_ptr<ZYLibraryPort> library);
    ~ZYPlugEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void timerCallback() override;
    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void labelTextChanged (juce::Label* label) override;

    // Shows what the controller's pane mode asks for and sizes the window:
    // 0 the left part alone (344 x 447), 1 with the librarian (877 x 447),
    // 2 with the librarian and the sequence pane (877 x 719).
    void updatePanes() override;
    // Shows an item in the sequence pane; an empty identity empties the pane
    // and leaves the controller without a selected item.
    void showItemInPane (const juce::String& identity) override;
    // The program's name and picture (an empty label and no picture without a program).
    void updateInstrumentDisplay();
    void showParameterValue (int index, bool reset);
    void hideParameterValue();
    void updateBendRangeLabel();
    void updateMeters();

    // The program menu: one item per program, id = index + 1, upper-case names.
    static juce::PopupMenu buildProgramMenu (const ZYController& controller);
    void showProgramMenu();
    // A menu result: above 0 chooses program result - 1; 0 (dismissed) does nothing.
    void programMenuResult (int result);

    void showAboutDialog();
    juce::DialogWindow* getAboutWindow() const noexcept { return aboutWindow.getComponent(); }

    ZYLibEditor& getLibrarian() const noexcept { return *librarian; }
    ZYLibSequencePane& getSequencePane() const noexcept { return *sequencePane; }

    // The parameter a control drives, or -1.
    int parameterIndexOf (const juce::Component* control) const;
    // Where the value box goes for a parameter (its row of the parameter
    // table, HXParameter::table); empty where it stays put.
    static juce::Rectangle<int> valueBoxBounds (int parameterIndex);
    // The cell of a picture number in the instrument sheet; empty outside it.
    static juce::Rectangle<int> spriteCell (int imageNumber);

    static constexpr int baseWidth = 344;
    static constexpr int baseHeight = 447;

private:
    struct Control
    {
        juce::Slider* slider;
        int parameter;
    };

    void createChildren();
    std::unique_ptr<juce::ImageButton> makeImageButton (const char* name, const char* text);
    std::unique_ptr<juce::Slider> makeKnob (const char* name, double interval);
    std::unique_ptr<ZYImageSlider> makeSlider (const char* name, double interval);
    void setPictures();
    void setControlsFromParameters();
    juce::File guideFile() const;

    ZYPlugin& plugin;
    ZYController& controller;
    // The pictures stay decoded while the window is open, and no longer.
    juce::SharedResourcePointer<ZYArt::Keeper> art;
    juce::Image sprites;
    juce::SharedResourcePointer<ZYLookAndFeel> lookAndFeel;
    // The window's one way to the library side (lists, selection, preview,
    // play state, pane mode): the librarian, the pane and the window's own
    // buttons use it. Outlives the librarian and the pane.
    std::unique_ptr<ZYLibraryPort> library;

    std::unique_ptr<juce::ImageButton> paramValueButton;
    std::unique_ptr<juce::Slider> pitchAltCentKnob;
    std::unique_ptr<juce::Label> instrumentLabel;
    std::unique_ptr<juce::ImageButton> instrumentImageButton;
    std::unique_ptr<juce::ImageButton> showLibrarianButton;
    std::unique_ptr<ZYImageSlider> attackSlider, decaySlider, sustainSlider, releaseSlider;
    std::unique_ptr<juce::Slider> volumeKnob, pitchMainKnob, pitchMainCentKnob, panKnob, pitchAltKnob;
    std::unique_ptr<ZYLibEditor> librarian;
    std::unique_ptr<ZYLibSequencePane> sequencePane;
    std::unique_ptr<juce::ImageButton> panicButton;
    std::unique_ptr<juce::ImageButton> aboutButton;
    std::unique_ptr<ZYMeter> leftMeter, rightMeter;
    std::unique_ptr<juce::ImageButton> showLibrarianSetButton;
    std::unique_ptr<juce::Label> paramValueLabel;
    std::unique_ptr<juce::ImageButton> pbrButton;
    std::unique_ptr<juce::Label> pbrLabel;

    juce::Image background, bendPicture;
    // In the timer's order: Attack, Decay, Sustain, Release, Volume, Pitch Main
    // Semi, Pitch Main Cent, Pan, Pitch Alt Semi, Pitch Alt Cent.
    std::vector<Control> controls;
    juce::Component::SafePointer<juce::DialogWindow> aboutWindow;
    // The program menu's window while it is open (it goes with this window).
    juce::Component::SafePointer<juce::Component> programMenu;
    // The program the display shows (program changes from other threads are
    // caught up by the timer).
    int shownProgram = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZYPlugEditor)
};
