/*
 * Is the processor the host drives. Parameter values live in an atomic array that setParameter
 * fills, after holding each value to 0..1, and then passes on to the controller. Saved state is a
 * block built by makeStateBlock; setStateInformation reads all of it before applying the program
 * and then each parameter. Each audio block first hands the host's position to the preview and
 * then goes to the controller. The controller reports back through bendRangeNotice and
 * editorRefreshNeeded.
 */
#include "ZYPlugin.h"

#include "ZYDefinitionText.h"
#include "ZYEngineBoundary.h"
#include "ZYPositionInfo.h"
#include "ZYVendorCallHandler.h"

#include <cmath>
#include <cstdio>

// The index-based parameter calls and CurrentPositionInfo used here are ones JUCE marks
// deprecated.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

namespace
{
constexpr const char* stateTag = "ZEPHYROSETTINGS";
constexpr const char* programAttribute = "PROGRAM";

// XML attribute names cannot hold spaces, so a name such as "A B" is stored as "A_B".
juce::String attributeName (int index)
{
    return ZYPluginParameters::name (index).replaceCharacter (' ', '_');
}

// Attribute look-up that ignores the case of the name; "" when missing.
juce::String findAttribute (const juce::XmlElement& xml, const juce::String& name)
{
    // When several attributes differ only in case, the first one in attribute order wins.
    for (int i = 0; i < xml.getNumAttributes(); ++i)
        if (xml.getAttributeName (i).equalsIgnoreCase (name))
            return xml.getAttributeValue (i);

    return {};
}

// The host's position as the controller keeps it: bpm 0 when the host gives
// no tempo (rather than a made-up 120).
juce::AudioPlayHead::CurrentPositionInfo hostPositionOf (juce::AudioPlayHead* playHead)
{
    auto info = zyZeroPosition();

    if (playHead == nullptr)
        return info;

    const auto position = playHead->getPosition();

    if (! position.hasValue())
        return info;

    // A missing time signature falls back to JUCE's default TimeSignature, which is 4/4, unlike
    // the tempo, which falls back to 0.
    const auto signature = position->getTimeSignature().orFallback (juce::AudioPlayHead::TimeSignature {});
    info.bpm = position->getBpm().orFallback (0.0);
    info.timeSigNumerator = signature.numerator;
    info.timeSigDenominator = signature.denominator;
    info.timeInSamples = position->getTimeInSamples().orFallback (0);
    info.timeInSeconds = position->getTimeInSeconds().orFallback (0.0);
    info.editOriginTime = position->getEditOriginTime().orFallback (0.0);
    info.ppqPosition = position->getPpqPosition().orFallback (0.0);
    info.ppqPositionOfLastBarStart = position->getPpqPositionOfLastBarStart().orFallback (0.0);

    // Loop points are copied only when the host gives them; otherwise they stay 0 from the zero
    // position.
    if (const auto loop = position->getLoopPoints())
    {
        info.ppqLoopStart = loop->ppqStart;
        info.ppqLoopEnd = loop->ppqEnd;
    }

    if (const auto frameRate = position->getFrameRate())
        info.frameRate = *frameRate;

    info.isPlaying = position->getIsPlaying();
    info.isRecording = position->getIsRecording();
    info.isLooping = position->getIsLooping();
    return info;
}
} // namespace

ZYPlugin::ZYPlugin()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    // The defaults must be in place before the loop below reads them back through getParameter.
    for (int i = 0; i < ZYPluginParameters::count; ++i)
        values[i] = ZYPluginParameters::defaultValue (i);

    // The controller must exist before the loop below, because setParameterNotifyingHost calls
    // setParameter, which forwards each value to the controller.
    controller = std::make_unique<ZYController> (static_cast<ZYControllerCallbacks*> (this));

    // Only where the GUI runs (a host's wrapper); a processor made by a
    // command-line program or a test has no desktop to set.
    if (onMessageThread())
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel.get());

    // Every default reaches the sampler, replacing its own starting values.
    for (int i = 0; i < ZYPluginParameters::count; ++i)
        setParameterNotifyingHost (i, getParameter (i));
}

ZYPlugin::~ZYPlugin()
{
    // The controller is made silent before it is destroyed, so that nothing is left playing
    // through it.
    controller->setPlayState (zyPlaySilent);
    controller.reset();

    // The last instance takes the look-and-feel out of the desktop before it goes.
    if (lookAndFeel.getReferenceCount() == 1 && onMessageThread()
        && &juce::LookAndFeel::getDefaultLookAndFeel() == &lookAndFeel.get())
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

bool ZYPlugin::onMessageThread()
{
    // getInstanceWithoutCreating does not create a message manager where there is none, as in a
    // command-line program; the lock check is true only on the message thread.
    const auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    return messageManager != nullptr && messageManager->currentThreadHasLockedMessageManager();
}

juce::pointer_sized_int ZYPlugin::handleVstManufacturerSpecific (juce::int32 index, juce::pointer_sized_int value,
                                                                 void* ptr, float)
{
    return zyHandleVendorCall (*controller, index, value, ptr);
}

void ZYPlugin::bendRangeNotice (float value)
{
    setParameterNotifyingHost (ZYPluginParameters::pitchBendRange, value);
}

void ZYPlugin::editorRefreshNeeded()
{
    // The window compares the program it shows with the current one on its
    // own timer, whichever thread changed it; on the message thread it is
    // redrawn at once.
    if (! juce::MessageManager::existsAndIsCurrentThread())
        return;

    if (auto* editor = getActiveEditor())
        editor->repaint();
}

juce::AudioProcessorEditor* ZYPlugin::createEditor()
{
    return zyCreateEditor (*this);
}

void ZYPlugin::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    controller->prepareToPlay (sampleRate, samplesPerBlock);
}

bool ZYPlugin::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // Only stereo in and stereo out are accepted; a mono or surround layout is refused.
    return layouts.getMainInputChannelSet() == juce::AudioChannelSet::stereo()
           && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

void ZYPlugin::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) noexcept
{
    // The host position is refreshed before each block, so the preview works from this block's
    // transport state.
    controller->getPreview().setHostPosition (hostPositionOf (getPlayHead()));
    controller->processBlock (buffer, midi);
}

const juce::String ZYPlugin::getInputChannelName (int channelIndex) const
{
    // Channels are named by their number from 1: "1" and "2".
    return juce::String (channelIndex + 1);
}

const juce::String ZYPlugin::getOutputChannelName (int channelIndex) const
{
    return juce::String (channelIndex + 1);
}

const juce::String ZYPlugin::getParameterName (int index)
{
    return ZYPluginParameters::name (index);
}

float ZYPlugin::getParameter (int index)
{
    // An index outside the table reads as 0 instead of going past the end of the array.
    return juce::isPositiveAndBelow (index, ZYPluginParameters::count) ? values[index].load() : 0.0f;
}

float ZYPlugin::getParameterDisplayValue (int index)
{
    return ZYPluginParameters::displayValue (index, getParameter (index));
}

const juce::String ZYPlugin::getParameterText (int index)
{
    return ZYPluginParameters::displayText (getParameterDisplayValue (index));
}

void ZYPlugin::setParameter (int index, float value)
{
    if (! juce::isPositiveAndBelow (index, ZYPluginParameters::count))
        return;

    // A NaN is dropped and the stored value stays; other values are held, for example 1.7 becomes
    // 1.0 and -3 becomes 0.
    const auto held = ZYPluginParameters::heldValue (value);

    if (! held.has_value())
        return;

    value = *held;
    const float product = value * 10.0f;
    // Only the pitch bend range is stored rounded down to tenths: 0.47 gives 4.7, then 4, then
    // 0.4. The controller still gets 0.47.
    values[index] = index == ZYPluginParameters::pitchBendRange ? std::floor (product) / 10.0f : value;
    controller->setParameter (index, value);
}

void ZYPlugin::resetParameter (int index)
{
    if (! juce::isPositiveAndBelow (index, ZYPluginParameters::count))
        return;

    // The default is stored first and then sent through the notifying path, so both the host and
    // the controller hear of it.
    values[index] = ZYPluginParameters::defaultValue (index);
    setParameterNotifyingHost (index, getParameter (index));
}

int ZYPlugin::getNumPrograms()
{
    return controller->getNumPrograms();
}

int ZYPlugin::getCurrentProgram()
{
    return controller->getCurrentProgramIndex();
}

void ZYPlugin::setCurrentProgram (int index)
{
    controller->setCurrentProgram (index);
}

const juce::String ZYPlugin::getProgramName (int index)
{
    const auto* program = controller->getProgram (index);
    return program != nullptr ? program->name : juce::String();
}

juce::MemoryBlock ZYPlugin::makeStateBlock (int program, const float (&parameterValues)[ZYPluginParameters::count])
{
    juce::XmlElement xml (stateTag);
    xml.setAttribute (programAttribute, program);

    for (int i = 0; i < ZYPluginParameters::count; ++i)
    {
        char text[40];
        // Nine significant digits are enough for a float to read back to the same value.
        std::snprintf (text, sizeof (text), "%.9g", (double) parameterValues[i]);
        xml.setAttribute (attributeName (i), juce::String (text));
    }

    const auto text = xml.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    // The length counts UTF-8 bytes, not characters, so non-ASCII text is measured correctly.
    const auto length = (juce::uint32) text.getNumBytesAsUTF8();

    juce::MemoryBlock block;
    block.append ("VC2!", 4);
    // The length is written in little-endian order on any machine.
    const juce::uint32 littleEndianLength = juce::ByteOrder::swapIfBigEndian (length);
    block.append (&littleEndianLength, 4);
    block.append (text.toRawUTF8(), length);
    // The trailing zero byte is not counted in the length. This matches the layout of JUCE's
    // copyXmlToBinary, which getXmlFromBinary reads back, and the block's size is 4 + 4 + length +
    // 1.
    block.append ("", 1);
    return block;
}

void ZYPlugin::getStateInformation (juce::MemoryBlock& destination)
{
    float current[ZYPluginParameters::count];

    for (int i = 0; i < ZYPluginParameters::count; ++i)
        current[i] = getParameter (i);

    destination = makeStateBlock (controller->getCurrentProgramIndex(), current);
}

void ZYPlugin::setStateInformation (const void* data, int sizeInBytes)
{
    // The whole state is read before anything changes, so a state that
    // cannot be read changes nothing.
    int program = 0;
    float restored[ZYPluginParameters::count] {};
    bool readable = false;

    zyCallEngine ("state restore", [&] {
        const auto xml = getXmlFromBinary (data, sizeInBytes);

        // A block with no XML, or with another tag (compared ignoring case), leaves readable
        // false.
        if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (stateTag))
            return;

        // A missing attribute gives its parameter 0.
        program = ZYDefinitionText::leadingInteger (findAttribute (*xml, programAttribute));

        for (int i = 0; i < ZYPluginParameters::count; ++i)
            restored[i] = (float) findAttribute (*xml, attributeName (i)).getDoubleValue();

        readable = true;
    });

    if (! readable)
        return;

    // The program first (an index outside the list changes nothing), then every parameter.
    setCurrentProgram (program);

    // Held to 0..1 before the host hears of them, like every value that reaches the plug-in.
    for (int i = 0; i < ZYPluginParameters::count; ++i)
        if (const auto held = ZYPluginParameters::heldValue (restored[i]))
            setParameterNotifyingHost (i, *held);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // The host's entry point: each call makes a new, independent instance.
    return new ZYPlugin();
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
