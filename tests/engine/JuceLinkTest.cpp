/*
 * Links JUCE audio basics: a note-on keeps note 60.
 */
#include <gtest/gtest.h>
#include <juce_audio_basics/juce_audio_basics.h>
TEST(JuceLink, MidiMessage) { EXPECT_EQ(juce::MidiMessage::noteOn(1, 60, (juce::uint8) 100).getNoteNumber(), 60); }
