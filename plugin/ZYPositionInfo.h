#pragma once
// A position record with every field zero: no tempo, no time signature, not
// playing. JUCE's own default says 120 bpm, which would pass for a host tempo.

#include <juce_audio_basics/juce_audio_basics.h>

inline juce::AudioPlayHead::CurrentPositionInfo zyZeroPosition() noexcept
{
    juce::AudioPlayHead::CurrentPositionInfo info;
    info.bpm = 0.0;
    info.timeSigNumerator = 0;
    info.timeSigDenominator = 0;
    info.timeInSamples = 0;
    info.timeInSeconds = 0.0;
    info.editOriginTime = 0.0;
    info.ppqPosition = 0.0;
    info.ppqPositionOfLastBarStart = 0.0;
    info.ppqLoopStart = info.ppqLoopEnd = 0.0;
    info.isPlaying = info.isRecording = info.isLooping = false;
    return info;
}
