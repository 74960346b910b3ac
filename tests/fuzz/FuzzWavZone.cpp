// Fuzz harness: a sample zone loaded from a WAV file, as a program change loads it. Each input becomes the
// file; the synthesiser loads it as a zone (or refuses it) and plays one note of it.

#include <unistd.h>

#include <cstddef>
#include <cstdint>

#include <juce_audio_basics/juce_audio_basics.h>

#include "sampler/HXSynthesiser.h"

namespace
{

const juce::File& sampleFile()
{
    static const juce::File file = [] {
        auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("zy-fuzz-wav-" + juce::String (static_cast<int> (::getpid())));
        folder.createDirectory();
        return folder.getChildFile ("Zone.wav");
    }();
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const juce::File& file = sampleFile();
    file.replaceWithData (data, size);

    HXSynthesiser synth;
    synth.setCurrentPlaybackSampleRate (44100.0);
    if (synth.loadZone (file.getFullPathName(), 0, 127, 60, 0, 64, true, 0, 127))
    {
        juce::AudioBuffer<float> out (2, 256);
        out.clear();
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 72, 1.0f), 0);
        synth.renderNextBlock (out, midi, out.getNumSamples());
    }
    return 0;
}
