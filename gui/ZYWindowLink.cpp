/*
 * Keeps a shared ZYLookAndFeel alive behind the opaque Held struct, so users of this share need
 * not see that type, and creates the plug-in's editor window for a ZYPlugin.
 */
#include "ZYWindowLink.h"

#include "ZYLookAndFeel.h"
#include "ZYPlugEditor.h"

struct ZYLookAndFeelShare::Held
{
    juce::SharedResourcePointer<ZYLookAndFeel> lookAndFeel;
};

ZYLookAndFeelShare::ZYLookAndFeelShare() : held (std::make_unique<Held>()) {}

ZYLookAndFeelShare::~ZYLookAndFeelShare() = default;

juce::LookAndFeel& ZYLookAndFeelShare::get() const
{
    return held->lookAndFeel.get();
}

int ZYLookAndFeelShare::getReferenceCount() const
{
    return held->lookAndFeel.getReferenceCount();
}

juce::AudioProcessorEditor* zyCreateEditor (ZYPlugin& plugin)
{
    return new ZYPlugEditor (plugin);
}
