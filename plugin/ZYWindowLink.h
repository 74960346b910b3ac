#pragma once

// The processor's link to the window layer above it. The processor makes its
// window and keeps the process's one look-and-feel while any instance lives,
// without knowing the window's classes: gui/ZYWindowLink.cpp defines what is
// declared here, and the plug-in file holds both.

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class ZYPlugin;

// A share of the process's one look-and-feel: the first share makes it, the
// last one to go deletes it.
class ZYLookAndFeelShare
{
public:
    ZYLookAndFeelShare();
    ~ZYLookAndFeelShare();
    ZYLookAndFeelShare (const ZYLookAndFeelShare&) = delete;
    ZYLookAndFeelShare& operator= (const ZYLookAndFeelShare&) = delete;

    juce::LookAndFeel& get() const;
    // How many shares there are, this one included.
    int getReferenceCount() const;

private:
    struct Held;
    std::unique_ptr<Held> held;
};

// The processor's window.
juce::AudioProcessorEditor* zyCreateEditor (ZYPlugin& plugin);
