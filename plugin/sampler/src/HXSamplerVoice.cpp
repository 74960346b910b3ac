#include "sampler/HXSamplerVoice.h"

#include "sampler/HXSynthesiser.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace
{
std::uint32_t bitsOf (const std::atomic<float>& value) noexcept
{
    return std::bit_cast<std::uint32_t> (value.load (std::memory_order_relaxed));
}

// The largest absolute value of n samples.
float peakOf (const float* samples, int n) noexcept
{
    if (n <= 0)
        return 0.0f;

    const auto range = juce::FloatVectorOperations::findMinAndMax (samples, n);
    return std::max (-range.getStart(), range.getEnd());
}
} // namespace

HXSamplerVoice::HXSamplerVoice (HXSynthesiser* ownerSynth)
    : owner (ownerSynth)
{
}

HXSamplerVoice::~HXSamplerVoice() = default;

void HXSamplerVoice::setCurrentPlaybackSampleRate (double newRate)
{
    // A rate that is not a positive number would make the read position run
    // backwards (or nowhere); such a rate is not taken.
    if (newRate > 0 && std::isfinite (newRate))
        outputSampleRate = newRate;
}

void HXSamplerVoice::startNote (int midiNoteNumber, int midiChannel, float velocity,
                                const HXSamplerSound::Ptr& newSound)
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
    leftGain = rightGain = velocity;

    const float attackParam  = owner->parameter (owner->attack);
    const float decayParam   = owner->parameter (owner->decay);
    const float sustainParam = owner->parameter (owner->sustain);
    const float releaseParam = owner->parameter (owner->release);

    // Envelope lengths in source frames.
    const int attackFrames  = juce::roundToInt (attackParam * sourceRate);
    const int decayFrames   = sustainParam == 1.0f ? 0 : juce::roundToInt (decayParam * sourceRate);
    const int releaseFrames = juce::roundToInt (std::max (0.01f, releaseParam * 10.0f) * sourceRate);

    const double stepBase = owner->getPitchRatio (midiChannel, sound->isMain()) * increment;

    if (attackFrames > 0)
    {
        level = 0.0f;
        state = attackState;
        attackStep = (float) (stepBase / attackFrames);
    }
    else
    {
        attackStep = 0.0f;

        if (decayFrames > 0)
        {
            level = 1.0f;
            state = decayState;
        }
        else
        {
            level = 1.0f;
            state = sustainState;
        }
    }

    decayStep   = decayFrames   != 0 ? (float) -(stepBase / decayFrames)   : 0.0f;
    releaseStep = releaseFrames != 0 ? (float) -(stepBase / releaseFrames) : 0.0f;

    active.store (true, std::memory_order_relaxed);
}

void HXSamplerVoice::stopNote (bool allowTailOff)
{
    if (! allowTailOff || sound == nullptr)
    {
        reset();
        return;
    }

    // The release starts from where the envelope is, so a note let go during
    // its attack or decay fades from its current level instead of jumping.
    if (state == sustainState)
        level = owner->parameter (owner->sustain);

    state = releaseState;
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

void HXSamplerVoice::renderNextBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples)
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

    const HXSynthesiser& synth = *owner;
    const bool main = sound->isMain();
    const double length = sound->getLength();
    const int loopEnd = sound->getLoopEnd();
    const int loopStart = sound->getLoopStart();
    const float sustainValue = synth.parameter (synth.sustain);

    // The pitch wheel and the expression only change between render calls.
    // The parameters and the bend range may change at any moment and are read
    // every sample; the ratio and the gains are recomputed only when the bits
    // of one of their inputs changed, so the arithmetic stays the same.
    const float wheel = synth.getWheel (channel);
    const float expr = synth.getExpression (channel);
    const std::atomic<float>* const bendSlot = synth.getBendSlot (channel);
    const std::atomic<float>& semiParam = main ? synth.pitchMainSemi : synth.pitchAltSemi;
    const std::atomic<float>& centParam = main ? synth.pitchMainCent : synth.pitchAltCent;

    std::uint32_t volumeBits = 0, panBits = 0, bendBits = 0, semiBits = 0, centBits = 0;
    float outGainL = 0, outGainR = 0;
    double step = increment;   // ratio x increment; the ratio is 1 off the sixteen channels

    auto updateGains = [&] (std::uint32_t v, std::uint32_t p)
    {
        const float volume = std::bit_cast<float> (v);
        const float panValue = std::bit_cast<float> (p);
        outGainL = HXSynthesiser::gainFor (std::min (1.0f, 2.0f - 2.0f * panValue), expr, volume);
        outGainR = HXSynthesiser::gainFor (std::min (1.0f, 2.0f * panValue), expr, volume);
        volumeBits = v;
        panBits = p;
    };

    auto updateStep = [&] (std::uint32_t b, std::uint32_t s, std::uint32_t c)
    {
        step = HXSynthesiser::pitchRatioFor (wheel, std::bit_cast<float> (b), std::bit_cast<float> (s),
                                             std::bit_cast<float> (c))
               * increment;
        bendBits = b;
        semiBits = s;
        centBits = c;
    };

    updateGains (bitsOf (synth.volume), bitsOf (synth.pan));

    if (bendSlot != nullptr)
        updateStep (bitsOf (*bendSlot), bitsOf (semiParam), bitsOf (centParam));

    // The voice's state is worked on in locals (the output could otherwise
    // alias it) and written back when the call ends.
    double pos = position;
    float lvl = level;
    int env = state;
    const float gainL = leftGain, gainR = rightGain;
    const float attackDelta = attackStep, decayDelta = decayStep, releaseDelta = releaseStep;
    bool ended = false;

    int written = 0;

    for (int k = 0; k < numSamples; ++k)
    {
        const int i = (int) pos;
        const float alpha = (float) (pos - i);
        const float invAlpha = 1.0f - alpha;

        float l = inL[i + 1] * alpha + inL[i] * invAlpha;
        float r = inR != nullptr ? inR[i + 1] * alpha + inR[i] * invAlpha : l;

        l *= gainL;
        r *= gainR;

        if (env == sustainState)
        {
            l *= sustainValue;
            r *= sustainValue;
        }
        else if (env == attackState)
        {
            l *= lvl;
            r *= lvl;
            lvl += attackDelta;

            if (lvl >= 1.0f)
            {
                lvl = 1.0f;
                env = decayDelta < 0.0f ? decayState : sustainState;
            }
        }
        else if (env == decayState)
        {
            l *= lvl;
            r *= lvl;
            lvl += decayDelta;

            if (lvl <= sustainValue)
                env = sustainState;
        }
        else
        {
            l *= lvl;
            r *= lvl;
            lvl += releaseDelta;

            if (lvl <= 0.0f)
            {
                ended = true;   // this sample is not added
                break;
            }
        }

        {
            const auto v = bitsOf (synth.volume);
            const auto p = bitsOf (synth.pan);

            if (((v ^ volumeBits) | (p ^ panBits)) != 0)
                updateGains (v, p);
        }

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

        if (bendSlot != nullptr)
        {
            const auto b = bitsOf (*bendSlot);
            const auto se = bitsOf (semiParam);
            const auto c = bitsOf (centParam);

            if (((b ^ bendBits) | (se ^ semiBits) | (c ^ centBits)) != 0)
                updateStep (b, se, c);
        }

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
    level = lvl;
    state = env;

    if (ended)
        stopNote (false);

    storePeaks (peakL, peakR);
}
