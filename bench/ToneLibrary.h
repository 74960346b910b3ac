#pragma once
// A data root for the plug-in's benchmarks: the two definition files and one WAV, "Tone.wav", of a 261.63 Hz
// sine at 44.1 kHz stereo, named to the plug-in through the environment. The caller deletes the folder.

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace benchlib
{
inline juce::File makeToneLibrary (const juce::String& programs, int samples, int bitsPerSample)
{
    const auto root = juce::File::createTempFile ("zybench");
    const auto data = root.getChildFile ("ZephyroData");
    data.getChildFile ("Definitions").createDirectory();
    data.getChildFile ("Definitions/Instruments.def")
        .replaceWithText ("\"ZUVIDOD\", \"All\", \"73\"\n\"SITAR\", \"Strings\", \"40\"\n");
    data.getChildFile ("Definitions/Programs.def").replaceWithText (programs);

    juce::AudioBuffer<float> audio (2, samples);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            audio.setSample (c, i,
                             0.1f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 261.63 * i / 44100.0));

    auto stream = std::make_unique<juce::FileOutputStream> (data.getChildFile ("Tone.wav"));
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), 44100.0, 2, bitsPerSample, {}, 0));
    stream.release();
    writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());

    setenv ("HALVEX_DEMODATA", root.getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_CONFIG_HOME", root.getChildFile ("config").getFullPathName().toRawUTF8(), 1);
    return root;
}
} // namespace benchlib
