#pragma once

#include "ZYController.h"
#include "ZYControllerCallbacks.h"
#include "ZYPluginParameters.h"
#include "ZYWindowLink.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

// The audio processor the host's plug-in wrapper drives, one per instance:
// the twelve parameters, the saved state, and the audio blocks, which go to
// the controller with everything else.
class ZYPlugin : public juce::AudioProcessor, public juce::VSTCallbackHandler, private ZYControllerCallbacks
{
public:
    ZYPlugin();
    ~ZYPlugin() override;

    const juce::String getName() const override { return "Zephyro"; }
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override {}
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) noexcept override;
    using juce::AudioProcessor::processBlock;

    const juce::String getInputChannelName (int channelIndex) const override;
    const juce::String getOutputChannelName (int channelIndex) const override;
    bool isInputChannelStereoPair (int) const override { return true; }
    bool isOutputChannelStereoPair (int) const override { return true; }
    bool silenceInProducesSilenceOut() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    int getNumParameters() override { return ZYPluginParameters::count; }
    const juce::String getParameterName (int index) override;
    float getParameter (int index) override;
    const juce::String getParameterText (int index) override;
    void setParameter (int index, float value) override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    float getParameterDisplayValue (int index);
    void resetParameter (int index);

    ZYController& getController() noexcept { return *controller; }

    // The plug-in's own VST 2.4 calls (ZYVendorCalls.h); 0 for every other.
    juce::pointer_sized_int handleVstManufacturerSpecific (juce::int32 index, juce::pointer_sized_int value, void* ptr,
                                                           float opt) override;

    // The state block: "VC2!", the byte length of the XML text (32-bit,
    // little-endian), the element on one line without a declaration, a zero
    // byte. The values are written with nine significant digits.
    static juce::MemoryBlock makeStateBlock (int program, const float (&values)[ZYPluginParameters::count]);

private:
    static bool onMessageThread();

    // What the controller tells the processor.
    void bendRangeNotice (float value) override;
    void editorRefreshNeeded() override;

    std::atomic<float> values[ZYPluginParameters::count];
    // One look-and-feel for the whole process, the default while any instance
    // lives (menus and dialogs of every instance's window find it).
    ZYLookAndFeelShare lookAndFeel;
    std::unique_ptr<ZYController> controller;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZYPlugin)
};
