#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The content of the about dialog: name and version, the maker's web address
// and a notice over a background picture, a button that opens the user guide
// and one that closes the dialog.
class ZYAboutDialog : public juce::Component, public juce::Button::Listener
{
public:
    // Opens a document with the system's application for it.
    using Launcher = std::function<void (const juce::File&)>;
    using Closer = std::function<void()>;

    // guide: the user guide's file, opened only when it exists. close: what
    // closing does; by default the dialog's window leaves its modal state.
    explicit ZYAboutDialog (const juce::File& guide, Launcher launch = {}, Closer close = {});
    ~ZYAboutDialog() override;

    static juce::String versionText();
    // "a b c": a blank between every two characters.
    static juce::String spacedOut (const juce::String& text);
    static constexpr const char* guideFileName = "Zephyro User Guide.pdf";

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

private:
    void close();

    juce::File guideFile;
    Launcher launcher;
    Closer closer;
    std::unique_ptr<juce::Label> titleLabel, webLabel, noticeLabel;
    std::unique_ptr<juce::TextButton> userManualButton, closeButton;
    juce::Image background;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZYAboutDialog)
};
