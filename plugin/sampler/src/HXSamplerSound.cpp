/*
 * Loads one zone's audio from a JUCE reader into a shared buffer of at most two channels, cut to a
 * maximum duration, and keeps the zone's note and velocity sets, root note and loop points.
 * isPlayable screens a reader before a sound is built from it. The second constructor shares
 * another sound's buffer for a further zone of the same file. Both constructors end with fitLoop,
 * which drops loop points that do not fit the frames kept.
 */
#include "sampler/HXSamplerSound.h"

#include "log/ZYLog.h"

#include <algorithm>
#include <limits>

namespace
{
constexpr double minSourceRate = 1000.0;
constexpr double maxSourceRate = 768000.0;
} // namespace

// The checks run in order, so only the first failure is reported, and an empty reason means
// playable. A rate that is not a number fails the range test.
bool HXSamplerSound::isPlayable (const juce::AudioFormatReader& source, juce::String* reason)
{
    juce::String why;

    if (! (source.sampleRate >= minSourceRate && source.sampleRate <= maxSourceRate))
        why = "sample rate " + juce::String (source.sampleRate) + " outside 1 kHz..768 kHz";
    else if (source.numChannels == 0)
        why = "no channels";
    else if (source.lengthInSamples <= 0)
        why = "no frames";

    if (reason != nullptr)
        *reason = why;

    return why.isEmpty();
}

HXSamplerSound::HXSamplerSound (const juce::String& soundName, juce::AudioFormatReader& source,
                                const juce::BigInteger& midiNotes, const juce::BigInteger& midiVelocities,
                                int midiRootNote, bool isMainZone, int loopStartFrame, int loopEndFrame,
                                double maxSampleLengthSeconds)
    : name (soundName),
      sourceSampleRate (source.sampleRate),
      notes (midiNotes),
      velocities (midiVelocities),
      rootNote (midiRootNote),
      main (isMainZone),
      loopStart (loopStartFrame),
      loopEnd (loopEndFrame)
{
    // Frames used: the file's length, cut at the maximum duration. Kept well
    // inside int so that length + guard frames cannot overflow.
    const double capFrames = std::max (0.0, sourceSampleRate * maxSampleLengthSeconds);
    // Example: at 48 kHz with a 10 s maximum, capFrames is 480000, well under limit. A very large
    // maximum is held at limit, so length + guardFrames stays inside int.
    const juce::int64 limit = std::numeric_limits<int>::max() - 64;
    const juce::int64 cap = capFrames >= (double) limit ? limit : (juce::int64) capFrames;
    length = (int) std::max<juce::int64> (0, std::min (source.lengthInSamples, cap));

    // Channels past the second are not read, and a mono file gets a one-channel buffer.
    const int channels = (int) std::min<unsigned int> (source.numChannels, 2u);
    auto audio = std::make_shared<juce::AudioBuffer<float>> (channels, length + guardFrames);
    audio->clear();

    // Reads past the end of the file give silence.
    if (channels > 0)
        source.read (audio.get(), 0, length + guardFrames, 0, true, true);

    data = std::move (audio);
    fitLoop();
}

HXSamplerSound::HXSamplerSound (const HXSamplerSound& sameFile, const juce::BigInteger& midiNotes,
                                const juce::BigInteger& midiVelocities, int midiRootNote, bool isMainZone,
                                int loopStartFrame, int loopEndFrame)
    : name (sameFile.name),
      data (sameFile.data),
      sourceSampleRate (sameFile.sourceSampleRate),
      notes (midiNotes),
      velocities (midiVelocities),
      length (sameFile.length),
      rootNote (midiRootNote),
      main (isMainZone),
      loopStart (loopStartFrame),
      loopEnd (loopEndFrame)
{
    fitLoop();
}

void HXSamplerSound::fitLoop()
{
    if (loopEnd > 0 && (loopStart < 0 || loopEnd <= loopStart || loopEnd > length))
    {
        zyLog ("sampler",
               (juce::String ("loop ") + juce::String (loopStart) + ".." + juce::String (loopEnd) + " does not fit \""
                + name + "\" (" + juce::String (length) + " frames); played without loop")
                   .toStdString());
    }

    // A loop is kept only when 0 <= loopStart < loopEnd <= length. A loopEnd of 0 or -1 means no
    // loop and is cleared without a log line; 100..50, for example, is logged above and cleared
    // here.
    if (loopEnd <= 0 || loopStart < 0 || loopEnd <= loopStart || loopEnd > length)
        loopStart = loopEnd = -1;
}

HXSamplerSound::~HXSamplerSound() = default;
