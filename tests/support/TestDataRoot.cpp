/*
 * Builds a throwaway data root and fills it with definition files and WAV samples. The constructor
 * makes a temporary folder holding "root" and "config" and points the environment at them.
 * writeFile works relative to the root, while writeWav, writeSine and writeConstant work relative
 * to data(). The destructor drops the environment settings before deleting the folder.
 */
#include "support/TestDataRoot.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>

double noteHz (int note)
{
    // Equal temperament from A4: noteHz(69) is 440, and noteHz(60) is 440·2^(-9/12), about 261.63.
    return 440.0 * std::pow (2.0, (note - 69) / 12.0);
}

TestDataRoot::TestDataRoot()
{
    temp = juce::File::createTempFile ("zyroot");
    temp.createDirectory();
    rootFolder = temp.getChildFile ("root");
    // JUCE's createDirectory also creates the missing parents, so this makes ZephyroData too.
    data().getChildFile ("Definitions").createDirectory();
    bases().createDirectory();

    dataEnv = std::make_unique<ScopedEnv> ("HALVEX_DEMODATA", rootFolder.getFullPathName().toRawUTF8());
    // The folder named here is the config folder that settingsFile() builds its path under.
    configEnv =
        std::make_unique<ScopedEnv> ("XDG_CONFIG_HOME", temp.getChildFile ("config").getFullPathName().toRawUTF8());
}

TestDataRoot::~TestDataRoot()
{
    // The environment stops naming the folder before the folder is removed.
    configEnv.reset();
    dataEnv.reset();
    temp.deleteRecursively();
}

void TestDataRoot::writeFile (const juce::String& relativePath, const juce::String& text) const
{
    // The path is relative to the root, not data(), which is why writeInstruments adds the
    // "ZephyroData/" prefix.
    const auto file = rootFolder.getChildFile (relativePath);
    file.getParentDirectory().createDirectory();
    // No Unicode and no line-feed conversion: the text's own line ends reach the file. A failed
    // ASSERT returns only from this function.
    ASSERT_TRUE (file.replaceWithText (text, false, false, nullptr));
}

void TestDataRoot::writeInstruments (const juce::String& text) const
{
    writeFile ("ZephyroData/Definitions/Instruments.def", text);
}

void TestDataRoot::writePrograms (const juce::String& text) const
{
    writeFile ("ZephyroData/Definitions/Programs.def", text);
}

void TestDataRoot::writeWav (const juce::String& relativePath, const juce::AudioBuffer<float>& audio, double rate) const
{
    const auto file = data().getChildFile (relativePath);
    file.getParentDirectory().createDirectory();
    // A JUCE FileOutputStream appends to an existing file, so an old file is removed first.
    file.deleteFile();

    auto stream = std::make_unique<juce::FileOutputStream> (file);
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), rate, (unsigned) audio.getNumChannels(), 32, {}, 0));
    ASSERT_NE (writer, nullptr);
    // Once created, the writer owns the stream. If creation fails, the assert returns first and
    // the unique_ptr still deletes the stream.
    stream.release();
    ASSERT_TRUE (writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()));
}

void TestDataRoot::writeSine (const juce::String& stem, double hz, double seconds, float level) const
{
    constexpr double rate = 44100.0;
    // The length is truncated to whole samples: 0.5 s gives 22050.
    juce::AudioBuffer<float> audio (1, (int) (seconds * rate));

    for (int i = 0; i < audio.getNumSamples(); ++i)
        audio.setSample (0, i, level * (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * i / rate));

    writeWav (stem + ".wav", audio, rate);
}

void TestDataRoot::writeConstant (const juce::String& stem, float value, double seconds) const
{
    constexpr double rate = 44100.0;
    juce::AudioBuffer<float> audio (1, (int) (seconds * rate));

    for (int i = 0; i < audio.getNumSamples(); ++i)
        audio.setSample (0, i, value);

    writeWav (stem + ".wav", audio, rate);
}

void TestDataRoot::writeStandardLibrary() const
{
    // Instruments.def uses CR LF. Programs.def uses LF, with a mixed-case "Sitar", a tab
    // separator, a quoted sample name and velocity ranges. SARANGI has no zones, and no WAV is
    // written for TablaMissing.
    writeInstruments ("; fixture program list\r\n"
                      "\"ZUVIDOD\", \"All\", \"73\"\r\n"
                      "\"TABLA\", \"Percussion\", \"12\"\r\n"
                      "\"SITAR\", \"Strings\", \"40\"\r\n"
                      "\"TANPURA MID\", \"Drone\", \"61\"\r\n"
                      "\"SARANGI\", \"Strings\", \"50\"\r\n"
                      "\"DC TEST\", \"Test\", \"5\"\r\n");

    writePrograms ("; \"PROGRAM\", \"low..high root sample [loopStart - loopEnd] main|alt [vlow..vhigh]\"\n"
                   "\"TABLA\", \"C3..C3 C3 TablaDha main\"\n"
                   "\"TABLA\", \"C#3..C#3 C#3 TablaTin main 0..99\"\n"
                   "\"TABLA\", \"C#3..C#3 C#3 TablaTinHard main 100..127\"\n"
                   "\"TABLA\", \"D3..D3 D3 TablaMissing main\"\n"
                   "\"Sitar\", \"C2..C4 C4 'SitarC4' 2000 - 40000 main\"\n"
                   "\"SITAR\", \"C#4..C7 C6 SitarC6 2000 - 40000 alt\"\n"
                   "\"TANPURA MID\",\t\"C0..C10 C5 TanpuraSa 4000 - 80000 main\"\n"
                   "\"DC TEST\", \"C0..C10 C5 DcHalf 100 - 80000 main\"\n");

    // Each sine is at its zone's root note in this file's naming, with C3 = 36: C4 is 48, C5 is 60
    // and C6 is 72.
    writeSine ("TablaDha", noteHz (36), 0.5);
    writeSine ("TablaTin", noteHz (37), 0.5);
    writeSine ("TablaTinHard", noteHz (37), 0.5);
    writeSine ("SitarC4", noteHz (48), 1.0);
    writeSine ("SitarC6", noteHz (72), 1.0);
    writeSine ("TanpuraSa", noteHz (60), 2.0);
    // 2 s at 44.1 kHz gives 88200 samples of 0.5.
    writeConstant ("DcHalf", 0.5f, 2.0);
}
