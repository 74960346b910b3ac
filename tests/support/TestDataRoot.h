#pragma once

#include "support/ScopedEnv.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <memory>

// The test library: a data root in a temporary folder, named to the plug-in
// through the environment (of this process and of the processes it starts),
// with the settings folder beside it.
//
//   <root>/Bases/
//   <root>/ZephyroData/Definitions/Instruments.def, Programs.def
//   <root>/ZephyroData/*.wav
//   <temp>/config/Zephyro/Zephyro.settings
class TestDataRoot
{
public:
    TestDataRoot();
    ~TestDataRoot();

    juce::File root() const { return rootFolder; }
    juce::File data() const { return rootFolder.getChildFile ("ZephyroData"); }
    juce::File bases() const { return rootFolder.getChildFile ("Bases"); }
    juce::File settingsFile() const { return temp.getChildFile ("config/Zephyro/Zephyro.settings"); }
    // A folder for the test's own files, removed with the root.
    juce::File scratch() const { return temp; }

    void writeInstruments (const juce::String& text) const;
    void writePrograms (const juce::String& text) const;
    void writeFile (const juce::String& relativePath, const juce::String& text) const;

    // Mono 32-bit float WAV files at 44.1 kHz.
    void writeSine (const juce::String& stem, double hz, double seconds, float level = 0.5f) const;
    void writeConstant (const juce::String& stem, float value, double seconds) const;
    void writeWav (const juce::String& relativePath, const juce::AudioBuffer<float>& audio, double rate) const;

    // The fixture of the tests: ZUVIDOD first, TABLA, SITAR, TANPURA MID,
    // SARANGI, a program of DC zones, and their samples.
    void writeStandardLibrary() const;

private:
    juce::File temp, rootFolder;
    std::unique_ptr<ScopedEnv> dataEnv, configEnv;
};

// The frequency of a MIDI note (A4 = 440 Hz).
double noteHz (int note);
