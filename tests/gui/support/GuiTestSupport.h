#pragma once
// The window's tests: JUCE's GUI runtime for the whole test program, a log of
// JUCE's assertions that fails the test in which one fires, and a message pump.

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Every JUCE assertion logged since the last call, one line each.
juce::StringArray takeLoggedAssertions();

// A test that fails when JUCE logged an assertion while it ran.
class GuiTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
};

// Runs the message loop for about that long, or until done() is true.
void pumpMessages (int milliseconds, const std::function<bool()>& done = {});

// The image a component paints (children included), at its own size.
juce::Image snapshotOf (juce::Component& component);
