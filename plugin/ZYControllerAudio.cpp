/*
 * Audio-side entry points, each run under the sampler's lock, which the audio thread also holds
 * while it reads the loading flag and the play state and renders.
 */
#include "ZYController.h"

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

void ZYController::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& hostMidi) noexcept
{
    const juce::ScopedLock sl (synth.getLock());

    // During a program load the buffer is passed back untouched.
    if (loading.load (std::memory_order_acquire))
        return;

    const int state = playState.load (std::memory_order_acquire);

    if (state == zyPlayHostMidi)
        synth.renderNextBlock (buffer, hostMidi, buffer.getNumSamples());
    else if (state == zyPlayPreview)
        preview.renderBlock (synth, buffer, buffer.getNumSamples());
}
