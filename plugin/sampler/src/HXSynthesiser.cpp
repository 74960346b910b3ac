/*
 * Drives a fixed pool of sampler voices from MIDI. In each block, events are handled at their
 * sample positions, and voices are rendered only up to events that could change or read them.
 * Parameter values, bend ranges and voice peaks are held in atomics, while the lock guards voices,
 * sounds and per-channel state. Expression changes are queued as per-channel gain changes, which
 * voices apply inside their own render calls. Pitch ratios are cached per channel and zone pair,
 * and expression gains are cached per controller value.
 */
#include "sampler/HXSynthesiser.h"

#include <algorithm>
#include <cmath>

using enum HXParameter::Index;

// Each parameter starts at its table entry's samplerStart. Each channel starts with a centred
// wheel, an 8-semitone bend range and full expression. A gain-change list never grows past
// maxGainChanges + 1 entries in the block loop, so this reserve keeps pushes from reallocating.
HXSynthesiser::HXSynthesiser()
{
    for (int i = 0; i < HXParameter::count; ++i)
        parameterValues[i].store (HXParameter::table[i].samplerStart, std::memory_order_relaxed);

    for (int ch = 0; ch < numChannels; ++ch)
    {
        pitchWheel[ch] = 0.0f;
        bendRange[ch].store (8.0f, std::memory_order_relaxed);
        expression[ch] = 1.0f;
        gainChanges[ch].reserve ((size_t) maxGainChanges + 1);
    }

    for (int i = 0; i < numVoices; ++i)
        addVoice (new HXSamplerVoice());
}

HXSynthesiser::~HXSynthesiser()
{
    // All voices are cut without tails before the sounds and the voices are dropped.
    allNotesOff (0, false);
    clearSounds();
    clearVoices();
}

//==============================================================================
void HXSynthesiser::setParameter (int index, float value)
{
    if (! HXParameter::isValid (index))
        return;

    switch (HXParameter::table[index].use)
    {
        case HXParameter::Use::sound:
            parameterValues[index].store (value, std::memory_order_relaxed);
            break;
        case HXParameter::Use::bendRange:
        {
            // Example: 0.35 gives 3.5 tenths, which is floored to 3 semitones. 0.05 gives 0, which
            // setBendRange replaces with 8.
            const float tenths = value * 10.0f; // single precision, as stored
            setBendRange (std::floor (tenths));
            break;
        }
        case HXParameter::Use::none:
            break;
    }
}

// Sets every channel's bend range at once; a later CC 6 overrides it for its own channel only.
void HXSynthesiser::setBendRange (float semitones)
{
    if (! (semitones >= 1.0f)) // also catches a value that is not a number
        semitones = 8.0f;

    for (auto& b : bendRange)
        b.store (semitones, std::memory_order_relaxed);
}

HXSoundParameters HXSynthesiser::getParameters() const noexcept
{
    HXSoundParameters p;

    for (int i = 0; i < HXParameter::count; ++i)
        p.values[i] = parameterValues[i].load (std::memory_order_relaxed);

    return p;
}

void HXSynthesiser::setCurrentPlaybackSampleRate (double newRate)
{
    if (newRate == sampleRate)
        return;

    const juce::ScopedLock sl (lock);
    // Voices are cut first, because each voice's increment was computed from the old rate when its
    // note started.
    allNotesOff (0, false);
    sampleRate = newRate;

    for (auto* voice : voices)
        voice->setCurrentPlaybackSampleRate (newRate);
}

//==============================================================================
void HXSynthesiser::renderNextBlock (juce::AudioBuffer<float>& outputAudio, const juce::MidiBuffer& midiData,
                                     int numSamples) noexcept
{
    const juce::ScopedLock sl (lock);
    // One snapshot of the parameters serves the whole block, so a parameter change made during the
    // block applies from the next block.
    const auto parameters = getParameters();

    // Nothing is rendered past the buffer's end, whatever count is asked for.
    numSamples = std::min (numSamples, outputAudio.getNumSamples());

    if (numSamples <= 0)
        return;

    // Each voice is rendered up to an event only when the event may change
    // what the voice reads or when handling it reads the voice; the others
    // run on through it. Voices add into each sample from the last to the
    // first, as they would if every event cut the block for all of them:
    // before a voice renders up to a sample, every voice after it has.
    // The peaks each voice keeps are those of the samples since the last
    // event, whichever event that was.
    // An expression change splits no voice: it is kept with its sample, and
    // each voice on its channel takes the new gains at that sample within
    // its own render call.
    std::fill (renderedTo.begin(), renderedTo.end(), 0);
    // Gain changes hold sample offsets within this block, so they are cleared for each block.
    for (auto& changes : gainChanges)
        changes.clear();
    // Bumping gainsGeneration invalidates every cached expression gain whenever volume or pan
    // differs from the values the cache was filled with.
    if (! (parameters[volume] == gainsVolume && parameters[pan] == gainsPan))
    {
        ++gainsGeneration;
        gainsVolume = parameters[volume];
        gainsPan = parameters[pan];
    }
    // The sample of the last handled event; each voice measures its peaks from here on.
    int pieceStart = 0;

    // Renders voices from the last down to firstVoice, each from the sample it has reached up to
    // end. renderedTo holds that sample for each voice and is reset to 0 every block.
    auto renderUpTo = [&] (int firstVoice, int end) {
        for (int v = voices.size(); --v >= firstVoice;)
        {
            int& from = renderedTo[(size_t) v];

            // An earlier call has already rendered this voice at least this far.
            if (from >= end)
                continue;

            auto* voice = voices.getUnchecked (v);

            // A voice without a sound only clears its peaks: nothing to do when they are clear.
            if (! voice->hasSound() && voice->getLeftPeak() == 0.0f && voice->getRightPeak() == 0.0f)
            {
                from = end;
                continue;
            }

            HXSamplerVoice::RenderInputs inputs;
            const HXSamplerVoice::GainChange* changesFrom = nullptr;
            int numChanges = 0;

            if (voice->hasSound())
            {
                const int channel = voice->getChannel();
                inputs = renderInputsFor (parameters, channel, voice->playsMainZone());

                if (isValidChannel (channel) && ! gainChanges[channel - 1].empty())
                {
                    // From the change in effect at the voice's first sample on.
                    const auto& changes = gainChanges[channel - 1];
                    // changes[0] holds the channel's gains from before the block's first change,
                    // so the search starts at index 1, and stepping back from the result gives the
                    // last change at or before from. Example: with changes at -1, 10 and 30 and
                    // from 20, upper_bound lands on 30, so first is the change at 10.
                    const auto first = std::upper_bound (changes.begin() + 1, changes.end(), from,
                                                         [] (int sample, const HXSamplerVoice::GainChange& c) {
                                                             return sample < c.at;
                                                         })
                                       - 1;
                    changesFrom = &*first;
                    numChanges = (int) (changes.end() - first);
                }
            }

            // The peak offset counts from the call's first sample. With pieceStart 40 and from 32,
            // peaks are measured from output sample 40, which is index 8 of the call.
            voice->renderNextBlock (outputAudio, from, end - from, inputs, std::max (0, pieceStart - from), changesFrom,
                                    numChanges);
            from = end;
        }
    };

    const auto eventsEnd = midiData.cend();

    // Events at or past numSamples are never handled.
    for (auto event = midiData.findNextSamplePosition (0); event != eventsEnd; ++event)
    {
        const auto metadata = *event;
        const int at = metadata.samplePosition;

        if (at >= numSamples)
            break;

        const auto* data = metadata.data;

        // A three-byte controller 11 (expression) is queued as a gain change and splits no voice's
        // render.
        if (metadata.numBytes >= 3 && (data[0] & 0xf0) == 0xb0 && data[1] == 11)
        {
            const int channel = (data[0] & 0x0f) + 1;
            auto& changes = gainChanges[channel - 1];

            // When the list is full, voices are first rendered up to this event using the queued
            // changes, so the list can start again from the current gains.
            if ((int) changes.size() > maxGainChanges)
            {
                renderUpTo (0, at);
                changes.clear();
            }

            // The first entry holds the gains in force before this change, at -1 so it applies
            // from a call's start. It is taken before handleController stores the new expression.
            if (changes.empty())
                changes.push_back (channelGains (parameters, -1, channel));

            handleController (channel, 11, data[2]);
            // Cached by controller value and shared by all channels. It stays valid while
            // gainsGeneration is unchanged. channelGains reads the expression that
            // handleController has just stored from data[2].
            auto& known = expressionGains[data[2]];

            if (known.generation != gainsGeneration)
            {
                const auto gains = channelGains (parameters, at, channel);
                known = { gainsGeneration, gains.leftGain, gains.rightGain };
            }

            changes.push_back ({ at, known.leftGain, known.rightGain });
        }
        else
        {
            // -1 means no voice reads the message, and it is not handled at all. voices.size()
            // means it is handled without rendering any voice first.
            const int firstVoice = firstVoiceTouchedBy (data, metadata.numBytes);

            if (firstVoice >= 0)
            {
                if (firstVoice < voices.size())
                    renderUpTo (firstVoice, at);

                handleMidiEvent (metadata.getMessage());
            }
        }

        // From here on, each voice's peaks cover the samples after this event, including voices
        // that did not render up to it.
        pieceStart = at;
    }

    // Every voice is finished to the block's end, so the peaks left are those of the last piece.
    renderUpTo (0, numSamples);
}

// Returns the lowest voice index whose rendering the message can change or read, so renderUpTo
// brings that voice and all after it up to the event. -1 marks a message that nothing reads.
int HXSynthesiser::firstVoiceTouchedBy (const juce::uint8* data, int numBytes) const noexcept
{
    const int everyVoice = 0, noVoice = voices.size();

    // System messages (status 0xf0 and above) touch no voice. Any other short message, such as a
    // two-byte channel message, has every voice rendered first.
    if (numBytes < 3)
        return numBytes < 1 || (data[0] & 0xf0) == 0xf0 ? noVoice : everyVoice;

    int channelVoices = noVoice;

    switch (data[0] & 0xf0)
    {
        case 0x90: // note on; with velocity 0 a note off
            if (data[2] != 0)
                return everyVoice; // choosing or releasing a voice looks at them all
            channelVoices = 0;
            break;

        case 0x80: // note off
        case 0xe0: // pitch wheel
            channelVoices = 0;
            break;

        case 0xb0:
            switch (data[1])
            {
                case 6:   // bend range: the pitch
                case 66:  // sostenuto: holds or releases
                case 120: // all sound off
                case 123: // all notes off
                    channelVoices = 0;
                    break;
                case 64: // sustain: letting go releases; pressing only marks the channel
                    if (data[2] >= 64)
                        return noVoice;
                    channelVoices = 0;
                    break;
                default: // read by nothing
                    return -1;
            }
            break;

        default:
            return noVoice;
    }

    const int channel = (data[0] & 0x0f) + 1;

    // Only voices sounding on the message's channel need rendering. The first such index is
    // enough, because renderUpTo covers every voice above it.
    for (int v = channelVoices; v < noVoice; ++v)
        if (voices.getUnchecked (v)->isPlayingChannel (channel))
            return v;

    return noVoice;
}

//==============================================================================
void HXSynthesiser::handleMidiEvent (const juce::MidiMessage& m)
{
    const int channel = m.getChannel();

    if (m.isNoteOn())
    {
        noteOn (channel, m.getNoteNumber(), m.getFloatVelocity());
    }
    else if (m.isNoteOff())
    {
        noteOff (channel, m.getNoteNumber());
    }
    else if (m.isAllNotesOff())
    {
        allNotesOff (channel, true);
    }
    else if (m.isAllSoundOff())
    {
        allNotesOff (channel, false);
    }
    else if (m.isPitchWheel())
    {
        // The wheel is stored in semitones. Example: with a bend of 8, a value of 16383 gives
        // 8191/8192 * 8, just under +8, and 0 gives -8.
        if (isValidChannel (channel))
            pitchWheel[channel - 1] = (float) (m.getPitchWheelValue() - 8192) / 8192.0f
                                      * bendRange[channel - 1].load (std::memory_order_relaxed);
    }
    else if (m.isController())
    {
        handleController (channel, m.getControllerNumber(), m.getControllerValue());
    }
}

void HXSynthesiser::handleController (int midiChannel, int controllerNumber, int controllerValue)
{
    switch (controllerNumber)
    {
        case 6:
            if (isValidChannel (midiChannel))
                bendRange[midiChannel - 1].store (controllerValue >= 1 ? (float) controllerValue : 8.0f,
                                                  std::memory_order_relaxed);
            break;

        case 11:
            if (isValidChannel (midiChannel))
                expression[midiChannel - 1] = (float) controllerValue / 127.0f;
            break;

        case 64:
            // Values of 64 and above count as pressed.
            handleSustainPedal (midiChannel, controllerValue >= 64);
            break;
        case 66:
            handleSostenutoPedal (midiChannel, controllerValue >= 64);
            break;
        default:
            break;
    }
}

//==============================================================================
void HXSynthesiser::noteOn (int midiChannel, int midiNoteNumber, float velocity)
{
    const juce::ScopedLock sl (lock);

    // The zones are chosen by the MIDI velocity the fraction came from.
    const int midiVelocity = juce::jlimit (0, 127, juce::roundToInt (velocity * 127.0f));

    // Each sound whose note and velocity ranges both match starts a voice of its own, so layered
    // zones sound together. Sounds are scanned from the last one added.
    for (int s = sounds.size(); --s >= 0;)
    {
        const HXSamplerSound::Ptr sound (sounds.getUnchecked (s));

        if (! (sound->appliesToNote (midiNoteNumber) && sound->appliesToVelocity (midiVelocity)))
            continue;

        // The same note again on this channel: the ringing voice goes into its release.
        for (int v = voices.size(); --v >= 0;)
        {
            auto* voice = voices.getUnchecked (v);

            if (voice->getCurrentlyPlayingNote() == midiNoteNumber && voice->isPlayingChannel (midiChannel))
                releaseVoice (*voice);
        }

        // With no free voice and stealing off, findFreeVoice returns null and startVoice does
        // nothing.
        startVoice (findFreeVoice (sound.get(), shouldStealNotes), sound, midiChannel, midiNoteNumber, velocity);
    }
}

HXSamplerVoice* HXSynthesiser::findFreeVoice (const HXSamplerSound* sound, bool stealIfNoneAvailable) const
{
    const juce::ScopedLock sl (lock);

    for (int v = voices.size(); --v >= 0;)
    {
        auto* voice = voices.getUnchecked (v);

        // A negative note marks an idle voice; reset sets it to -1.
        if (voice->getCurrentlyPlayingNote() < 0 && voice->canPlaySound (sound))
            return voice;
    }

    if (! stealIfNoneAvailable)
        return nullptr;

    // The voice started longest ago; on a tie the one met first from the end.
    HXSamplerVoice* oldest = nullptr;

    for (int v = voices.size(); --v >= 0;)
    {
        auto* voice = voices.getUnchecked (v);

        // The note-on counter grows with each start, so the smallest number belongs to the voice
        // started longest ago.
        if (voice->canPlaySound (sound) && (oldest == nullptr || voice->getNoteOnNumber() < oldest->getNoteOnNumber()))
            oldest = voice;
    }

    return oldest;
}

void HXSynthesiser::startVoice (HXSamplerVoice* voice, const HXSamplerSound::Ptr& sound, int midiChannel,
                                int midiNoteNumber, float velocity)
{
    if (voice == nullptr || sound == nullptr)
        return;

    // A stolen voice is cut without a tail before it restarts.
    if (voice->hasSound())
        voice->reset();

    // This pitch ratio, taken at note-on, only seeds the envelope. Each render call applies the
    // channel's current ratio again.
    voice->startNote (midiNoteNumber, midiChannel, velocity, sound, getParameters(),
                      getPitchRatio (midiChannel, sound->isMain()));
    // The counter orders voices for stealing. Sostenuto is cleared so that a pedal pressed before
    // this note does not hold it.
    voice->setNoteOnNumber (++lastNoteOnCounter);
    voice->setKeyDown (true);
    voice->setSostenuto (false);
}

void HXSynthesiser::noteOff (int midiChannel, int midiNoteNumber)
{
    const juce::ScopedLock sl (lock);

    for (int v = voices.size(); --v >= 0;)
    {
        auto* voice = voices.getUnchecked (v);

        if (voice->getCurrentlyPlayingNote() == midiNoteNumber && voice->isPlayingChannel (midiChannel)
            && voice->hasSound() && voice->getSound()->appliesToNote (midiNoteNumber))
        {
            voice->setKeyDown (false);

            // sustainPedalsDown is indexed by channel number, as handleSustainPedal sets it. A
            // note held by a pedal only loses its key-down mark here and is released when that
            // pedal lifts.
            if (! (sustainPedalsDown[midiChannel] || voice->isSostenuto()))
                releaseVoice (*voice);
        }
    }
}

void HXSynthesiser::allNotesOff (int midiChannel, bool allowTailOff)
{
    const juce::ScopedLock sl (lock);

    for (int v = voices.size(); --v >= 0;)
    {
        auto* voice = voices.getUnchecked (v);

        // A channel of 0 or below means every voice.
        if (midiChannel <= 0 || voice->isPlayingChannel (midiChannel))
        {
            if (allowTailOff)
                releaseVoice (*voice);
            else
                voice->reset();
        }
    }

    // Clears the pedal state of every channel, even when only one channel was turned off.
    sustainPedalsDown.clear();
}

void HXSynthesiser::handleSustainPedal (int midiChannel, bool isDown)
{
    const juce::ScopedLock sl (lock);

    if (isDown)
    {
        if (isValidChannel (midiChannel))
            sustainPedalsDown.setBit (midiChannel);
        return;
    }

    for (int v = voices.size(); --v >= 0;)
    {
        auto* voice = voices.getUnchecked (v);

        // Lifting the pedal releases only voices whose keys are up; voices with held keys sound
        // until their note-off.
        if (voice->isPlayingChannel (midiChannel) && ! voice->isKeyDown())
            releaseVoice (*voice);
    }

    sustainPedalsDown.clearBit (midiChannel);
}

void HXSynthesiser::handleSostenutoPedal (int midiChannel, bool isDown)
{
    const juce::ScopedLock sl (lock);

    for (int v = voices.size(); --v >= 0;)
    {
        auto* voice = voices.getUnchecked (v);

        if (! voice->isPlayingChannel (midiChannel))
            continue;

        // Pressing holds each voice then sounding on the channel. Lifting releases the held voices
        // whether or not their keys are up.
        if (isDown)
            voice->setSostenuto (true);
        else if (voice->isSostenuto())
            releaseVoice (*voice);
    }
}

//==============================================================================
void HXSynthesiser::clearSounds()
{
    const juce::ScopedLock sl (lock);
    sounds.clear();
    soundsByPath.clear();
}

void HXSynthesiser::addSound (const HXSamplerSound::Ptr& sound)
{
    const juce::ScopedLock sl (lock);
    sounds.add (sound);
    soundsByPath.emplace (sound->getName(), sound);
}

void HXSynthesiser::addVoice (HXSamplerVoice* newVoice)
{
    const juce::ScopedLock sl (lock);
    voices.add (newVoice);
    // renderUpTo indexes renderedTo by voice, so it must have one entry for each voice.
    renderedTo.resize ((size_t) voices.size());
}

void HXSynthesiser::clearVoices()
{
    const juce::ScopedLock sl (lock);
    voices.clear();
    renderedTo.clear();
}

//==============================================================================
void HXSynthesiser::getPeakLevels (float& left, float& right) const noexcept
{
    // Only active voices count, so a voice that ended in its last render no longer contributes,
    // even though it stored peaks.
    left = right = 0.0f;

    for (int v = voices.size(); --v >= 0;)
    {
        const auto* voice = voices.getUnchecked (v);

        if (voice->isActive())
        {
            left = std::max (left, voice->getLeftPeak());
            right = std::max (right, voice->getRightPeak());
        }
    }
}

double HXSynthesiser::pitchRatioFor (float wheel, float bend, float semi, float cent) noexcept
{
    // A value of 0.5 means no offset for either semi or cent: semi spans ±1 and cent ±0.1, their
    // sum is clamped to ±1 and then scaled by the bend range. Example: semi 1, cent 0.5, bend 8
    // and wheel 0 give an offset of 1, which is 8 semitones, so the ratio is 2^(8/12) ≈ 1.587.
    float offset = (2.0f * semi - 1.0f) + (2.0f * cent - 1.0f) / 10.0f;
    offset = offset < -1.0f ? -1.0f : (offset > 1.0f ? 1.0f : offset);
    return std::exp2 ((double) (wheel + offset * bend) / 12.0);
}

double HXSynthesiser::getPitchRatio (int midiChannel, bool main) const noexcept
{
    // An invalid channel plays at ratio 1, without the wheel or the zone's offsets.
    if (! isValidChannel (midiChannel))
        return 1.0;

    const float semi = parameter (main ? pitchMainSemi : pitchAltSemi);
    const float cent = parameter (main ? pitchMainCent : pitchAltCent);
    return pitchRatioFor (getWheel (midiChannel), bendRange[midiChannel - 1].load (std::memory_order_relaxed), semi,
                          cent);
}

float HXSynthesiser::getLeftGain (int midiChannel) const noexcept
{
    // Pan 0.5 gives both sides a factor of 1. Pan 0 gives left 1 and right 0, and pan 1 gives the
    // reverse.
    return gainFor (std::min (1.0f, 2.0f - 2.0f * parameter (pan)), getExpression (midiChannel), parameter (volume));
}

float HXSynthesiser::getRightGain (int midiChannel) const noexcept
{
    return gainFor (std::min (1.0f, 2.0f * parameter (pan)), getExpression (midiChannel), parameter (volume));
}

HXSamplerVoice::GainChange HXSynthesiser::channelGains (const HXSoundParameters& p, int sample,
                                                        int midiChannel) const noexcept
{
    const float expressionValue = getExpression (midiChannel);
    // The same gains as getLeftGain and getRightGain, but taken from the block's parameter
    // snapshot and tagged with the sample they apply from.
    return { sample, gainFor (std::min (1.0f, 2.0f - 2.0f * p[pan]), expressionValue, p[volume]),
             gainFor (std::min (1.0f, 2.0f * p[pan]), expressionValue, p[volume]) };
}

HXSamplerVoice::RenderInputs HXSynthesiser::renderInputsFor (const HXSoundParameters& p, int midiChannel,
                                                             bool main) noexcept
{
    // Channels outside the range bypass the cache, which has one slot per channel.
    if (! isValidChannel (midiChannel))
        return getRenderInputs (p, midiChannel, main);

    // The pitch factor of the channel's last render, while its inputs stay.
    auto& cached = pitchCache[midiChannel - 1][main ? 0 : 1];
    const float wheel = getWheel (midiChannel);
    const float bend = bendRange[midiChannel - 1].load (std::memory_order_relaxed);
    const float semi = main ? p[pitchMainSemi] : p[pitchAltSemi];
    const float cent = main ? p[pitchMainCent] : p[pitchAltCent];

    if (! (cached.valid && cached.wheel == wheel && cached.bend == bend && cached.semi == semi && cached.cent == cent))
        cached = { true, wheel, bend, semi, cent, pitchRatioFor (wheel, bend, semi, cent) };

    HXSamplerVoice::RenderInputs inputs;
    const float expressionValue = getExpression (midiChannel);
    inputs.leftGain = gainFor (std::min (1.0f, 2.0f - 2.0f * p[pan]), expressionValue, p[volume]);
    inputs.rightGain = gainFor (std::min (1.0f, 2.0f * p[pan]), expressionValue, p[volume]);
    inputs.sustain = p[sustain];
    inputs.pitchRatio = cached.ratio;
    return inputs;
}

HXSamplerVoice::RenderInputs HXSynthesiser::getRenderInputs (const HXSoundParameters& p, int midiChannel,
                                                             bool main) const noexcept
{
    HXSamplerVoice::RenderInputs inputs;
    const float expressionValue = getExpression (midiChannel);
    inputs.leftGain = gainFor (std::min (1.0f, 2.0f - 2.0f * p[pan]), expressionValue, p[volume]);
    inputs.rightGain = gainFor (std::min (1.0f, 2.0f * p[pan]), expressionValue, p[volume]);
    inputs.sustain = p[sustain];

    // Without a valid channel, pitchRatio keeps the default value of RenderInputs.
    if (isValidChannel (midiChannel))
        inputs.pitchRatio =
            pitchRatioFor (getWheel (midiChannel), bendRange[midiChannel - 1].load (std::memory_order_relaxed),
                           main ? p[pitchMainSemi] : p[pitchAltSemi], main ? p[pitchMainCent] : p[pitchAltCent]);

    return inputs;
}
