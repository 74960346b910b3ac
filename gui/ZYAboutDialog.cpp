/*
 * Builds the about panel. Helper functions create three labels and two buttons and add them to the
 * dialog. A background picture is drawn at a fixed size, and each child gets fixed bounds in
 * resized. Both buttons end in close(). close() runs the injected closer when one was given;
 * otherwise it takes the enclosing DialogWindow out of its modal state. The manual button first
 * launches the guide file, but only when that file exists.
 */
#include "ZYAboutDialog.h"

#include "ZYArt.h"

#ifndef ZY_VERSION_STRING
#error "ZY_VERSION_STRING must name the plug-in's version"
#endif

namespace
{
constexpr const char* webAddress = "www.halvex.example";
constexpr const char* notice = "Sampled instruments of India";

// Returns a read-only label already added to parent and made visible. The parent only points at
// it, and the returned unique_ptr owns it.
std::unique_ptr<juce::Label> makeLabel (juce::Component& parent, const juce::String& text, const juce::Font& font,
                                        juce::Justification justification)
{
    auto label = std::make_unique<juce::Label> ("new label", text);
    parent.addAndMakeVisible (*label);
    label->setFont (font);
    label->setJustificationType (justification);
    label->setEditable (false, false, false);
    label->setColour (juce::Label::textColourId, juce::Colours::white);
    label->setColour (juce::TextEditor::textColourId, juce::Colours::black);
    label->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
    return label;
}

// Returns a button added to parent with parent registered as its listener, so its clicks arrive in
// the parent's buttonClicked.
std::unique_ptr<juce::TextButton> makeButton (ZYAboutDialog& parent, const char* name, const char* text)
{
    auto button = std::make_unique<juce::TextButton> (name);
    parent.addAndMakeVisible (*button);
    button->setButtonText (text);
    button->addListener (&parent);
    return button;
}
} // namespace

// An empty launcher is replaced by one that starts the file with its system application, so
// launcher is never empty after construction; closer, by contrast, may stay empty.
ZYAboutDialog::ZYAboutDialog (const juce::File& guide, Launcher launch, Closer closeAction)
    : juce::Component ("ZYAboutDialog"),
      guideFile (guide),
      launcher (launch ? std::move (launch) : Launcher ([] (const juce::File& f) { f.startAsProcess(); })),
      closer (std::move (closeAction))
{
    titleLabel = makeLabel (*this, versionText(), juce::Font ("Arial", 16.4f, juce::Font::bold),
                            juce::Justification::centredLeft);
    webLabel = makeLabel (*this, spacedOut (webAddress), juce::Font ("Arial", 15.0f, juce::Font::plain),
                          juce::Justification::centred);
    noticeLabel =
        makeLabel (*this, notice, juce::Font ("Arial", 11.2f, juce::Font::plain), juce::Justification::centredLeft);
    userManualButton = makeButton (*this, "userManualButton", "User Manual");
    closeButton = makeButton (*this, "closeButton", "Back");

    background = ZYArt::get ("aboutBackground.png");
    setSize (321, 207);
}

ZYAboutDialog::~ZYAboutDialog()
{
    titleLabel.reset();
    webLabel.reset();
    noticeLabel.reset();
    userManualButton.reset();
    closeButton.reset();
}

juce::String ZYAboutDialog::versionText()
{
    return juce::String ("Zephyro v ") + ZY_VERSION_STRING;
}

// A blank is written before each character except the first, which is detected by spaced still
// being empty; an empty text yields an empty string.
juce::String ZYAboutDialog::spacedOut (const juce::String& text)
{
    juce::String spaced;

    for (auto c : text)
    {
        if (spaced.isNotEmpty())
            spaced << ' ';

        spaced << juce::String::charToString (c);
    }

    return spaced;
}

void ZYAboutDialog::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::black);
    // The picture is scaled from its full size into the fixed 321 by 207 area, the same size the
    // constructor gives the component.
    g.drawImage (background, 0, 0, 321, 207, 0, 0, background.getWidth(), background.getHeight());
}

void ZYAboutDialog::resized()
{
    titleLabel->setBounds (136, 48, 176, 24);
    webLabel->setBounds (8, 180, 304, 24);
    noticeLabel->setBounds (136, 65, 176, 24);
    userManualButton->setBounds (160, 96, 112, 20);
    closeButton->setBounds (160, 154, 112, 20);
}

// Buttons are told apart by pointer; a click from any other button does nothing.
void ZYAboutDialog::buttonClicked (juce::Button* button)
{
    if (button == userManualButton.get())
    {
        // A missing guide opens nothing (the system would start a browser
        // chain for a file that is not there).
        if (guideFile.existsAsFile())
            launcher (guideFile);

        close();
    }
    else if (button == closeButton.get())
    {
        close();
    }
}

void ZYAboutDialog::close()
{
    if (closer)
    {
        closer();
        return;
    }

    // Without a closer and outside a DialogWindow there is nothing to close, and the call does
    // nothing.
    if (auto* window = findParentComponentOfClass<juce::DialogWindow>())
        window->exitModalState (0);
}
