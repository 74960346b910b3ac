#include "ZYController.h"

#include "ZYPlugin.h"

#include <cmath>

void ZYController::allVoicesOff()
{
    const juce::ScopedLock sl (synth.getLock());
    synth.allVoicesOff();
}

void ZYController::setPlayState (int state)
{
    const juce::ScopedLock sl (synth.getLock());
    synth.allVoicesOff();
    playState.store (state, std::memory_order_release);
}

int ZYController::bestSpeedExponent (int hostTempo, int itemTempo)
{
    for (int n = 4; n >= -4; --n)
        if (std::ldexp (1.0f, n) * (float) hostTempo <= (float) itemTempo)
            return n;

    return -5;
}

void ZYController::doubleSpeed()
{
    if (getPlayState() == zyPlayPreview)
        speedExponent = juce::jmin (maxSpeedExponent, speedExponent.load() + 1);
}

void ZYController::halveSpeed()
{
    if (getPlayState() == zyPlayPreview)
        speedExponent = juce::jmax (minSpeedExponent, speedExponent.load() - 1);
}

int ZYController::getPreviewTempo() const
{
    return (int) playHead->getTempo();
}

void ZYController::startPreview (int itemTempo)
{
    const juce::ScopedLock sl (getEngineLock());

    if (owner != nullptr)
    {
        JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
        owner->setParameterNotifyingHost (ZYPluginParameters::pitchBendRange, 0.8f);
        JUCE_END_IGNORE_WARNINGS_GCC_LIKE
    }

    const auto host = getHostPosition();
    const juce::ScopedLock audio (synth.getLock());

    if (host.bpm > 0.0)
    {
        // A position before the host's zero (pre-roll) counts as zero.
        const double ppq = juce::jmax (0.0, host.ppqPosition);
        speedExponent = juce::jlimit (minSpeedExponent, maxSpeedExponent, bestSpeedExponent ((int) host.bpm, itemTempo));
        lastTick = sequencePosition = (juce::int64) std::llround (ppq * 480.0);
        playHead->restart (host.bpm, ppq);
    }
    else
    {
        speedExponent = 0;
        lastTick = sequencePosition = 0;
        playHead->restartAt ((double) itemTempo);
    }

    tickBase = lastTick;
    sequenceBase = sequencePosition;
    baseExponent = speedExponent.load();

    setPlayState (zyPlayPreview);
}

void ZYController::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& hostMidi) noexcept
{
    const juce::ScopedLock sl (synth.getLock());

    if (loading.load (std::memory_order_acquire))
        return;

    const int state = playState.load (std::memory_order_acquire);

    if (state == zyPlayHostMidi)
        synth.renderNextBlock (buffer, hostMidi, buffer.getNumSamples());
    else if (state == zyPlayPreview)
        renderPreview (buffer, buffer.getNumSamples());
}

void ZYController::renderPreview (juce::AudioBuffer<float>& buffer, int numSamples) noexcept
{
    const double rate = sampleRate.load();

    // Without a sample rate the block's length in time is unknown.
    if (rate <= 0.0)
        return;

    auto position = getHostPosition(); // only for its layout; every field is set below
    playHead->getCurrentPosition (position);
    const float tempo = (float) position.bpm;
    position.ppqPosition += (double) ((float) numSamples / (float) rate * tempo / 60.0f);
    previewPosition.store (position);

    const auto endTick = (juce::int64) std::llround (juce::jmax (0.0, position.ppqPosition) * 480.0);

    // A change of speed starts a new base, so that the position before it stays.
    const int exponent = speedExponent.load();

    if (exponent != baseExponent)
    {
        tickBase = lastTick;
        sequenceBase = sequencePosition;
        baseExponent = exponent;
    }

    auto delta = endTick - lastTick;

    // After a stall (the host stopped calling for a while) the clock is
    // resynchronised instead of walking everything it missed.
    const double blockSeconds = (double) numSamples / rate;
    const auto maxDelta = (juce::int64) std::ceil ((2.0 + blockSeconds) * juce::jmax (0.0f, tempo) / 60.0 * 480.0);

    if (delta > maxDelta)
    {
        lastTick = endTick;
        tickBase = lastTick;
        sequenceBase = sequencePosition;
        delta = 0;
    }

    juce::MidiBuffer events;

    if (delta > 0)
    {
        lastTick += delta;
        const auto end = sequenceBase + (juce::int64) std::floor (std::ldexp ((double) (lastTick - tickBase), exponent));
        events = sequence.getEventsInRange ((std::uint64_t) sequencePosition, (std::uint64_t) end, numSamples);
        sequencePosition = end;
    }

    synth.renderNextBlock (buffer, events, numSamples);
}
