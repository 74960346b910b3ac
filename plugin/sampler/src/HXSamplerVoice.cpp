#include "sampler/HXSamplerVoice.h"

#include <algorithm>
#include <cmath>

namespace
{
// The largest absolute value of n samples.
float peakOf (const float* samples, int n) noexcept
{
    if (n <= 0)
        return 0.0f;

    const auto range = juce::FloatVectorOperations::findMinAndMax (samples, n);
    return std::max (-range.getStart(), range.getEnd());
}
} // namespace

HXSamplerVoice::HXSamplerVoice() = default;

HXSamplerVoice::~HXSamplerVoice() = default;

void HXSamplerVoice::setCurrentPlaybackSampleRate (double newRate)
{
    // A rate that is not a positive number would make the read position run
    // backwards (or nowhere); such a rate is not taken.
    if (newRate > 0 && std::isfinite (newRate))
        outputSampleRate = newRate;
}

void HXSamplerVoice::startNote (int midiNoteNumber, int midiChannel, float velocity,
                                const HXSamplerSound::Ptr& newSound, const HXSoundParameters& parameters,
                                double pitchRatio)
{
    note = midiNoteNumber;
    channel = midiChannel;

    if (newSound == nullptr)
        return;

    sound = newSound;
    const double sourceRate = sound->getSourceSampleRate();

    increment = juce::MidiMessage::getMidiNoteInHertz (midiNoteNumber) * sourceRate
                / (juce::MidiMessage::getMidiNoteInHertz (sound->getRootNote()) * outputSampleRate);
    position = 0;
    velocityGain = velocity;

    // Envelope lengths in source frames.
    const int attackFrames  = juce::roundToInt (parameters.attack * sourceRate);
    const int decayFrames   = parameters.sustain == 1.0f ? 0 : juce::roundToInt (parameters.decay * sourceRate);
    const int releaseFrames = juce::roundToInt (std::max (0.01f, parameters.release * 10.0f) * sourceRate);

    envelope.start (attackFrames, decayFrames, releaseFrames, pitchRatio * increment);
    active.store (true, std::memory_order_relaxed);
}

void HXSamplerVoice::stopNote (bool allowTailOff, float sustainLevel)
{
    if (! allowTailOff || sound == nullptr)
    {
        reset();
        return;
    }

    envelope.release (sustainLevel);
}

void HXSamplerVoice::reset()
{
    sound = nullptr;
    note = -1;
    channel = -1;
    active.store (false, std::memory_order_relaxed);
}

void HXSamplerVoice::storePeaks (float left, float right) noexcept
{
    leftPeak.store (left, std::memory_order_relaxed);
    rightPeak.store (right, std::memory_order_relaxed);
}

void HXSamplerVoice::renderNextBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples,
                                      const RenderInputs& inputs) noexcept
{
    if (sound == nullptr || output.getNumChannels() < 1)
    {
        storePeaks (0.0f, 0.0f);
        return;
    }

    const auto& audio = sound->getAudioData();
    const float* const inL = audio.getReadPointer (0);
    const float* const inR = audio.getNumChannels() > 1 ? audio.getReadPointer (1) : nullptr;

    float* const outL = output.getWritePointer (0, startSample);
    float* const outR = output.getNumChannels() > 1 ? output.getWritePointer (1, startSample) : nullptr;

    const double length = sound->getLength();
    const int loopEnd = sound->getLoopEnd();
    const int loopStart = sound->getLoopStart();

    const float sustainValue = inputs.sustain;
    const float outGainL = inputs.leftGain, outGainR = inputs.rightGain;
    const double step = inputs.pitchRatio * increment;

    // The voice's state is worked on in locals (the output could otherwise
    // alias it) and written back when the call ends.
    double pos = position;
    HXEnvelope env = envelope;
    const float gain = velocityGain;
    bool ended = false;

    int written = 0;

    for (int k = 0; k < numSamples; ++k)
    {
        const int i = (int) pos;
        const float alpha = (float) (pos - i);
        const float invAlpha = 1.0f - alpha;

        float l = inL[i + 1] * alpha + inL[i] * invAlpha;
        float r = inR != nullptr ? inR[i + 1] * alpha + inR[i] * invAlpha : l;

        l *= gain;
        r *= gain;

        float level;

        if (! env.next (sustainValue, level))
        {
            ended = true;   // this sample is not added
            break;
        }

        l *= level;
        r *= level;

        if (outR != nullptr)
        {
            outL[k] += outGainL * l;
            outR[k] += outGainR * r;
        }
        else
        {
            outL[k] += outGainL * (l + r) * 0.5f;
        }

        ++written;
        pos += step;

        if (loopEnd > 0 && pos > loopEnd)
            pos = loopStart;

        // Also ends a voice whose position is no longer a number.
        if (! (pos <= length))
        {
            ended = true;
            break;
        }
    }

    // The peaks: the largest output values at the samples this voice added to,
    // after its own addition (so they include what earlier voices added).
    const float peakL = peakOf (outL, written);
    const float peakR = outR != nullptr ? peakOf (outR, written) : peakL;

    position = pos;
    envelope = env;

    if (ended)
        reset();

    storePeaks (peakL, peakR);
}
