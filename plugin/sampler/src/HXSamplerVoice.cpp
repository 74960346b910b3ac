#include "sampler/HXSamplerVoice.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    const int attackFrames = juce::roundToInt (parameters[HXParameter::attack] * sourceRate);
    const int decayFrames =
        parameters[HXParameter::sustain] == 1.0f ? 0 : juce::roundToInt (parameters[HXParameter::decay] * sourceRate);
    const int releaseFrames =
        juce::roundToInt (std::max (0.01f, parameters[HXParameter::release] * 10.0f) * sourceRate);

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

namespace
{
using GainChange = HXSamplerVoice::GainChange;

// What one render call works on, in locals: the voice's state is copied in
// (the output could otherwise alias it) and written back when the call ends.
struct Run
{
    const float* inL;
    const float* inR; // the left channel again for a mono zone
    float* outL;
    float* outR; // null for a mono output
    double step;
    double wrapAt; // past this the position wraps or the zone ends
    double length;
    int loopStart, loopEnd;
    float velocityGain, sustain;

    // The output gains of the sample reached, and the gain changes still to
    // come: the next one applies at sample changeAt of the call (INT_MAX for
    // none).
    float outGainL, outGainR;
    const GainChange* change;
    const GainChange* changesEnd;
    int changeBase; // the call's first sample, in the changes' numbering
    int changeAt;

    double pos;
    HXEnvelope env;
    bool ended = false;
};

// One output sample from its read position and envelope gain, exactly as
// the voice has always computed it: interpolation, velocity gain, envelope,
// output gains, addition.
template <bool stereoIn, bool stereoOut>
inline void renderSample (const Run& r, float* outL, float* outR, double pos, float level, float outGainL,
                          float outGainR) noexcept
{
    const int i = (int) pos;
    const float alpha = (float) (pos - i);
    const float invAlpha = 1.0f - alpha;

    float left = r.inL[i + 1] * alpha + r.inL[i] * invAlpha;
    float right = stereoIn ? r.inR[i + 1] * alpha + r.inR[i] * invAlpha : left;

    left *= r.velocityGain;
    right *= r.velocityGain;
    left *= level;
    right *= level;

    if (stereoOut)
    {
        *outL += outGainL * left;
        *outR += outGainR * right;
    }
    else
    {
        *outL += outGainL * (left + right) * 0.5f;
    }
}

#if defined(__SSE2__)
// Lanes j..3 of four, all bits set: the lanes from a change at lane j on.
alignas (16) const std::uint32_t lanesFrom[4][4] = { { ~0u, ~0u, ~0u, ~0u },
                                                     { 0u, ~0u, ~0u, ~0u },
                                                     { 0u, 0u, ~0u, ~0u },
                                                     { 0u, 0u, 0u, ~0u } };

// The two frames around each of four read positions, each pair taken in one
// load: in[i] * (1 - alpha) + in[i + 1] * alpha, added in that order.
inline __m128 interpolate (const float* in, int i0, int i1, int i2, int i3, __m128 alpha, __m128 invAlpha) noexcept
{
    auto pair = [in] (int i) { return _mm_castsi128_ps (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (in + i))); };
    const __m128 t01 = _mm_unpacklo_ps (pair (i0), pair (i1)); // in[i0], in[i1], in[i0 + 1], in[i1 + 1]
    const __m128 t23 = _mm_unpacklo_ps (pair (i2), pair (i3));
    const __m128 here = _mm_movelh_ps (t01, t23);
    const __m128 next = _mm_movehl_ps (t23, t01);
    return _mm_add_ps (_mm_mul_ps (next, alpha), _mm_mul_ps (here, invAlpha));
}
#endif

// Renders samples k..n-1 of the call until the voice ends or, unless the
// envelope is sustaining, it reaches its sustain; returns the sample reached.
// Every sample takes the same arithmetic steps as one sample at a time would
// (the output is bit for bit the same).
//
// While sustaining, four samples whose read positions stay short of the loop
// end (or the zone's end) are computed side by side: their positions are
// still added one after another, and everything after that is the same
// arithmetic in four lanes. A gain change among the four gives the lanes
// from its sample on its gains. Without changes (no gain change before n)
// the gains stay as they are.
template <bool stereoIn, bool stereoOut, bool sustaining, bool changes>
int renderRun (Run& r, int k, int n) noexcept
{
    const double step = r.step, wrapAt = r.wrapAt, length = r.length;
    const int loopStart = r.loopStart, loopEnd = r.loopEnd;
    const float sustainValue = r.sustain;
    double pos = r.pos;
    HXEnvelope env = r.env;
    float gainL = r.outGainL, gainR = r.outGainR;
    const GainChange* change = r.change;
    const GainChange* const changesEnd = r.changesEnd;
    const int changeBase = r.changeBase;
    int changeAt = r.changeAt;

    // The next change's gains hold from its sample on.
    auto takeChange = [&]() noexcept {
        gainL = change->leftGain;
        gainR = change->rightGain;
        ++change;
        changeAt = change != changesEnd ? change->at - changeBase : INT_MAX;
    };

#if defined(__SSE2__)
    const bool sideBySide = sustaining && step > 0.0;
    const float* const inL = r.inL;
    const float* const inR = r.inR;
    const __m128 gain = _mm_set1_ps (r.velocityGain);
    const __m128 level = _mm_set1_ps (sustainValue);
    __m128 outGainL = _mm_set1_ps (gainL), outGainR = _mm_set1_ps (gainR);
    const __m128 one = _mm_set1_ps (1.0f), half = _mm_set1_ps (0.5f);
#endif

    while (k < n)
    {
#if defined(__SSE2__)
        if (sideBySide && n - k >= 4)
        {
            const double p1 = pos + step, p2 = p1 + step, p3 = p2 + step, p4 = p3 + step;

            // The positions only grow: none of the four wraps or ends.
            if (p4 <= wrapAt)
            {
                const int i0 = (int) pos, i1 = (int) p1, i2 = (int) p2, i3 = (int) p3;
                const __m128d at01 = _mm_setr_pd (pos, p1), at23 = _mm_setr_pd (p2, p3);
                const __m128 alpha =
                    _mm_movelh_ps (_mm_cvtpd_ps (_mm_sub_pd (at01, _mm_cvtepi32_pd (_mm_cvttpd_epi32 (at01)))),
                                   _mm_cvtpd_ps (_mm_sub_pd (at23, _mm_cvtepi32_pd (_mm_cvttpd_epi32 (at23)))));
                const __m128 invAlpha = _mm_sub_ps (one, alpha);

                __m128 left = interpolate (inL, i0, i1, i2, i3, alpha, invAlpha);
                __m128 right = stereoIn ? interpolate (inR, i0, i1, i2, i3, alpha, invAlpha) : left;

                left = _mm_mul_ps (_mm_mul_ps (left, gain), level);
                right = _mm_mul_ps (_mm_mul_ps (right, gain), level);

                __m128 laneGainL = outGainL, laneGainR = outGainR;

                if (changes && changeAt < k + 4)
                {
                    do
                    {
                        const __m128 taking = _mm_castsi128_ps (
                            _mm_load_si128 (reinterpret_cast<const __m128i*> (lanesFrom[std::max (0, changeAt - k)])));
                        takeChange();
                        outGainL = _mm_set1_ps (gainL);
                        outGainR = _mm_set1_ps (gainR);
                        laneGainL = _mm_or_ps (_mm_and_ps (taking, outGainL), _mm_andnot_ps (taking, laneGainL));
                        laneGainR = _mm_or_ps (_mm_and_ps (taking, outGainR), _mm_andnot_ps (taking, laneGainR));
                    } while (changeAt < k + 4);
                }

                float* const outL = r.outL + k;

                if (stereoOut)
                {
                    float* const outR = r.outR + k;
                    const __m128 l = _mm_add_ps (_mm_loadu_ps (outL), _mm_mul_ps (laneGainL, left));
                    const __m128 o = _mm_add_ps (_mm_loadu_ps (outR), _mm_mul_ps (laneGainR, right));
                    _mm_storeu_ps (outL, l);
                    _mm_storeu_ps (outR, o);
                }
                else
                {
                    const __m128 l = _mm_add_ps (_mm_loadu_ps (outL),
                                                 _mm_mul_ps (_mm_mul_ps (laneGainL, _mm_add_ps (left, right)), half));
                    _mm_storeu_ps (outL, l);
                }

                pos = p4;
                k += 4;
                continue;
            }
        }
#endif

        // One sample.
        if (changes && changeAt <= k)
        {
            do
                takeChange();
            while (changeAt <= k);

#if defined(__SSE2__)
            outGainL = _mm_set1_ps (gainL);
            outGainR = _mm_set1_ps (gainR);
#endif
        }

        float level1;

        if (sustaining)
        {
            level1 = sustainValue;
        }
        else if (! env.next (sustainValue, level1))
        {
            r.ended = true; // this sample is not added
            break;
        }

        renderSample<stereoIn, stereoOut> (r, r.outL + k, stereoOut ? r.outR + k : nullptr, pos, level1, gainL, gainR);

        ++k;
        pos += step;

        if (! (pos <= wrapAt))
        {
            if (loopEnd > 0 && pos > loopEnd)
                pos = loopStart;

            // Also ends a voice whose position is no longer a number.
            if (! (pos <= length))
            {
                r.ended = true;
                break;
            }
        }

        if (! sustaining && env.getState() == HXEnvelope::sustainState)
            break;
    }

    r.pos = pos;
    r.env = env;
    r.outGainL = gainL;
    r.outGainR = gainR;
    r.change = change;
    r.changeAt = changeAt;
    return k;
}

// Renders until the voice ends or the call's samples are done; returns the
// samples added.
template <bool stereoIn, bool stereoOut>
int renderAll (Run& r, int numSamples) noexcept
{
    int k = 0;

    while (k < numSamples && ! r.ended)
    {
        const bool sustaining = r.env.getState() == HXEnvelope::sustainState;

        if (r.changeAt < numSamples)
            k = sustaining ? renderRun<stereoIn, stereoOut, true, true> (r, k, numSamples)
                           : renderRun<stereoIn, stereoOut, false, true> (r, k, numSamples);
        else
            k = sustaining ? renderRun<stereoIn, stereoOut, true, false> (r, k, numSamples)
                           : renderRun<stereoIn, stereoOut, false, false> (r, k, numSamples);
    }

    return k;
}

// The largest magnitude of n samples; 0 for none. Taken lane by lane in
// order, which also fixes what a sample that is not a number does to it.
float peakInOrder (const float* samples, int n) noexcept
{
    float peak = 0.0f;
    int k = 0;

#if defined(__SSE2__)
    if (n >= 4)
    {
        const __m128 magnitude = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
        __m128 peaks = _mm_setzero_ps();

        for (; k + 4 <= n; k += 4)
            peaks = _mm_max_ps (peaks, _mm_and_ps (_mm_loadu_ps (samples + k), magnitude));

        alignas (16) float lanes[4];
        _mm_store_ps (lanes, peaks);
        peak = std::max (std::max (lanes[0], lanes[1]), std::max (lanes[2], lanes[3]));
    }
#endif

    for (; k < n; ++k)
        peak = std::max (peak, std::abs (samples[k]));

    return peak;
}

// peakInOrder, faster: among numbers the order of taking the maxima does not
// change the largest, so sixteen samples at a time go into four running
// maxima side by side; only samples with one that is not a number are taken
// in order again.
float peakOf (const float* samples, int n) noexcept
{
#if defined(__SSE2__)
    if (n >= 16)
    {
        const __m128 magnitude = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
        __m128 p0 = _mm_setzero_ps(), p1 = p0, p2 = p0, p3 = p0, unordered = p0;
        int k = 0;

        for (; k + 16 <= n; k += 16)
        {
            const __m128 x0 = _mm_loadu_ps (samples + k), x1 = _mm_loadu_ps (samples + k + 4);
            const __m128 x2 = _mm_loadu_ps (samples + k + 8), x3 = _mm_loadu_ps (samples + k + 12);
            unordered = _mm_or_ps (unordered, _mm_or_ps (_mm_cmpunord_ps (x0, x1), _mm_cmpunord_ps (x2, x3)));
            p0 = _mm_max_ps (p0, _mm_and_ps (x0, magnitude));
            p1 = _mm_max_ps (p1, _mm_and_ps (x1, magnitude));
            p2 = _mm_max_ps (p2, _mm_and_ps (x2, magnitude));
            p3 = _mm_max_ps (p3, _mm_and_ps (x3, magnitude));
        }

        for (; k + 4 <= n; k += 4)
        {
            const __m128 x = _mm_loadu_ps (samples + k);
            unordered = _mm_or_ps (unordered, _mm_cmpunord_ps (x, x));
            p0 = _mm_max_ps (p0, _mm_and_ps (x, magnitude));
        }

        alignas (16) float lanes[4];
        _mm_store_ps (lanes, _mm_max_ps (_mm_max_ps (p0, p1), _mm_max_ps (p2, p3)));
        float peak = std::max (std::max (lanes[0], lanes[1]), std::max (lanes[2], lanes[3]));
        bool numbers = _mm_movemask_ps (unordered) == 0;

        for (; k < n; ++k)
        {
            numbers = numbers && ! std::isnan (samples[k]);
            peak = std::max (peak, std::abs (samples[k]));
        }

        if (numbers)
            return peak;
    }
#endif

    return peakInOrder (samples, n);
}
} // namespace

void HXSamplerVoice::renderNextBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples,
                                      const RenderInputs& inputs, int peakFrom, const GainChange* gainChanges,
                                      int numGainChanges) noexcept
{
    if (sound == nullptr || output.getNumChannels() < 1)
    {
        storePeaks (0.0f, 0.0f);
        return;
    }

    const auto& audio = sound->getAudioData();
    const bool stereoIn = audio.getNumChannels() > 1;
    const bool stereoOut = output.getNumChannels() > 1;

    Run r;
    r.inL = audio.getReadPointer (0);
    r.inR = stereoIn ? audio.getReadPointer (1) : r.inL;
    r.outL = output.getWritePointer (0, startSample);
    r.outR = stereoOut ? output.getWritePointer (1, startSample) : nullptr;
    r.length = sound->getLength();
    r.loopStart = sound->getLoopStart();
    r.loopEnd = sound->getLoopEnd();
    r.wrapAt = r.loopEnd > 0 ? (double) r.loopEnd : r.length;
    r.step = inputs.pitchRatio * increment;
    r.velocityGain = velocityGain;
    r.sustain = inputs.sustain;
    r.outGainL = inputs.leftGain;
    r.outGainR = inputs.rightGain;
    r.change = gainChanges;
    r.changesEnd = numGainChanges > 0 ? gainChanges + numGainChanges : gainChanges;

    for (; r.change != r.changesEnd && r.change->at <= startSample; ++r.change)
    {
        r.outGainL = r.change->leftGain;
        r.outGainR = r.change->rightGain;
    }

    r.changeBase = startSample;
    r.changeAt = r.change != r.changesEnd ? r.change->at - startSample : INT_MAX;
    r.pos = position;
    r.env = envelope;

    int written = 0;

    if (stereoIn)
    {
        if (stereoOut)
            written = renderAll<true, true> (r, numSamples);
        else
            written = renderAll<true, false> (r, numSamples);
    }
    else
    {
        if (stereoOut)
            written = renderAll<false, true> (r, numSamples);
        else
            written = renderAll<false, false> (r, numSamples);
    }

    position = r.pos;
    envelope = r.env;

    if (r.ended)
        reset();

    // The peaks: the largest output values at the samples this voice added to
    // from peakFrom on, after its own addition (so they include what earlier
    // voices added).
    const float peakL = peakOf (r.outL + peakFrom, written - peakFrom);
    storePeaks (peakL, stereoOut ? peakOf (r.outR + peakFrom, written - peakFrom) : peakL);
}
