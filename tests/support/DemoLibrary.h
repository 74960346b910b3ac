#pragma once
// The demo library in a controller's tests: its component files made by the
// zymakebanks tool, and audio blocks played on the play head's clock. For the
// test programs that link the plug-in.

#include "ZYController.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

// Writes the demo library's component files into `bases` with the zymakebanks
// program at `tool`.
inline ::testing::AssertionResult makeDemoBanks (const juce::String& tool, const juce::File& bases)
{
    juce::ChildProcess makeBanks;

    if (! makeBanks.start (juce::StringArray { tool, bases.getFullPathName() }))
        return ::testing::AssertionFailure() << "cannot start " << tool;

    const auto output = makeBanks.readAllProcessOutput();
    const auto exitCode = makeBanks.getExitCode();

    if (exitCode != 0u)
        return ::testing::AssertionFailure() << tool << " ended with " << exitCode << ": " << output;

    return ::testing::AssertionSuccess();
}

// Audio blocks of 10 ms (480 samples at 48 kHz), the play head's clock (in
// milliseconds) moved on by 10 before each.
inline void runClockedBlocks (ZYController& controller, juce::uint32& clock, int count)
{
    juce::AudioBuffer<float> buffer (2, 480);
    juce::MidiBuffer midi;

    for (int b = 0; b < count; ++b)
    {
        clock += 10;
        buffer.clear();
        controller.processBlock (buffer, midi);
    }
}
