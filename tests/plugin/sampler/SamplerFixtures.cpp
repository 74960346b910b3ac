/*
 * Builds the inputs and harness the sampler tests share: WAV files written two ways, plain sample
 * vectors, a block-by-block renderer and the fixture around one synthesiser. writeFloatWav goes
 * through JUCE's writer for exact data, while writeRawPcmWav assembles a header by hand so that
 * field values JUCE would not write can be tried. SetUp must run before wav and addZone because
 * they write into the fixture's folder and load into its synthesiser. TearDown releases the
 * synthesiser before deleting that folder.
 */
#include "plugin/sampler/SamplerFixtures.h"

namespace zytest
{
void writeFloatWav (const juce::File& file, double sampleRate, const std::vector<std::vector<float>>& channels)
{
    // A JUCE FileOutputStream on an existing file starts writing at its end, so the old file is
    // removed first; the wav helper relies on this to overwrite a sample under the same name.
    file.deleteFile();
    const int numChannels = (int) channels.size();
    // The frame count comes from the first channel, so an empty channel list gives a 0 by 0
    // buffer.
    const int frames = numChannels > 0 ? (int) channels[0].size() : 0;

    juce::AudioBuffer<float> buffer (numChannels, frames);
    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < frames; ++i)
            buffer.setSample (c, i, channels[(size_t) c][(size_t) i]);

    juce::WavAudioFormat format;
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    ASSERT_TRUE (stream->openedOk());
    std::unique_ptr<juce::AudioFormatWriter> writer (
        format.createWriterFor (stream.get(), sampleRate, (unsigned int) numChannels, 32, {}, 0));
    ASSERT_NE (writer, nullptr);
    // Ownership passes to the writer only after it was created; on an earlier failed assert the
    // unique_ptr still frees the stream.
    stream.release(); // owned by the writer now
    ASSERT_TRUE (writer->writeFromAudioSampleBuffer (buffer, 0, frames));
}

// Writes a canonical 44-byte header and a zero-filled data chunk. For 44100 Hz, 1 channel and 100
// frames, dataBytes is 200, the RIFF size is 36 + 200 = 236, the byte rate is 88200 and the block
// align is 2.
void writeRawPcmWav (const juce::File& file, juce::uint32 sampleRate, juce::uint16 channels, juce::uint32 frames)
{
    juce::MemoryOutputStream out;
    const juce::uint16 bits = 16;
    const juce::uint32 dataBytes = frames * channels * (bits / 8u);

    out.write ("RIFF", 4);
    // 36 counts the "WAVE" tag, the 24-byte fmt chunk and the 8-byte data chunk header.
    out.writeInt ((int) (36 + dataBytes));
    out.write ("WAVE", 4);
    out.write ("fmt ", 4);
    out.writeInt (16);
    out.writeShort (1); // PCM
    out.writeShort ((short) channels);
    out.writeInt ((int) sampleRate);
    out.writeInt ((int) (sampleRate * channels * (bits / 8u))); // bytes per second
    out.writeShort ((short) (channels * (bits / 8u)));          // block align
    out.writeShort ((short) bits);
    out.write ("data", 4);
    out.writeInt ((int) dataBytes);
    out.writeRepeatedByte (0, dataBytes);

    ASSERT_TRUE (file.replaceWithData (out.getData(), out.getDataSize()));
}

// With frames equal to n the values run from 0 up to (n - 1) / n, just short of 1.
std::vector<float> ramp (int frames, int n)
{
    std::vector<float> v ((size_t) frames);
    for (int i = 0; i < frames; ++i)
        v[(size_t) i] = (float) i / (float) n;
    return v;
}

std::vector<float> dc (int frames, float value)
{
    return std::vector<float> ((size_t) frames, value);
}

// Each block gets only the events whose absolute sample falls inside it, shifted to block-relative
// offsets, so an event at or past totalSamples is never sent. For 13000 samples in 512-sample
// blocks there are 26 blocks, and the last one renders only 200 samples.
juce::AudioBuffer<float> renderBlocks (HXSynthesiser& synth, int totalSamples, const std::vector<TimedEvent>& events,
                                       int blockSize, int numChannels)
{
    juce::AudioBuffer<float> result (numChannels, totalSamples);
    result.clear();
    juce::AudioBuffer<float> block (numChannels, blockSize);

    for (int start = 0; start < totalSamples; start += blockSize)
    {
        const int n = std::min (blockSize, totalSamples - start);
        juce::MidiBuffer midi;

        for (const auto& e : events)
            if (e.sample >= start && e.sample < start + n)
                midi.addEvent (e.message, e.sample - start);

        // Cleared before each render, so one block's output never carries into the next.
        block.clear();
        synth.renderNextBlock (block, midi, n);

        for (int c = 0; c < numChannels; ++c)
            result.copyFrom (c, start, block, c, 0, n);
    }

    return result;
}

void SamplerTest::SetUp()
{
    // A name of its own: the tests may run in parallel processes.
    folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                 .getChildFile ("zysampler-" + juce::Uuid().toString());
    ASSERT_TRUE (folder.createDirectory());
    synth = std::make_unique<HXSynthesiser>();
    // The rate must be set before loading, since tests compare lengths and cap limits against 44.1
    // kHz playback.
    synth->setCurrentPlaybackSampleRate (44100.0);
    synth->setParameter (HXParameter::volume, 0.8f);
}

void SamplerTest::TearDown()
{
    // The synthesiser and its sounds go first, then the files they were loaded from.
    synth.reset();
    folder.deleteRecursively();
}

juce::String SamplerTest::wav (const juce::String& name, double sampleRate,
                               const std::vector<std::vector<float>>& channels)
{
    const auto file = folder.getChildFile (name + ".wav");
    writeFloatWav (file, sampleRate, channels);
    return file.getFullPathName();
}

// A failed ASSERT here returns only from this helper; the calling test records the failure but
// keeps running.
void SamplerTest::addZone (const juce::String& name, const std::vector<std::vector<float>>& channels, int low, int high,
                           int root, int loopStart, int loopEnd, bool main, int lowVelocity, int highVelocity,
                           double sampleRate)
{
    const auto path = wav (name, sampleRate, channels);
    ASSERT_TRUE (synth->loadZone (path, low, high, root, loopStart, loopEnd, main, lowVelocity, highVelocity));
}

int SamplerTest::activeVoices() const
{
    // A voice counts as active while it reports a note of 0 or above; JUCE voices report -1 when
    // idle.
    int n = 0;
    for (int v = 0; v < synth->getNumVoices(); ++v)
        if (synth->getVoice (v)->getCurrentlyPlayingNote() >= 0)
            ++n;
    return n;
}
} // namespace zytest
