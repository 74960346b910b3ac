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

// Runs the message loop until the condition holds; false when it still does
// not after a deadline far longer than any wait of a loaded machine. Tests
// wait on what they need, never for a time.
bool waitUntil (const std::function<bool()>& condition);

// Runs the message loop until every message posted before the call (timer
// callbacks due, asynchronous notifications) has been delivered.
void deliverPostedMessages();

// The image a component paints (children included), at its own size.
juce::Image snapshotOf (juce::Component& component);
