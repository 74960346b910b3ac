// WAV files are walked chunk by chunk before JUCE's reader sees them: files
// whose chunks claim more than the file holds, or whose channel count the
// sampler does not take, are refused with one line; every file JUCE reads
// well gives the very same samples through the zone loader.
#include "plugin/sampler/SamplerFixtures.h"

#include "sampler/HXWavCheck.h"

#include <cstdint>
#include <string>

using namespace zytest;

namespace
{
// Crafted files, byte by byte.
std::string u16 (std::uint32_t v)
{
    // Little-endian: low byte first.
    return { (char) (v & 0xff), (char) ((v >> 8) & 0xff) };
}
std::string u32 (std::uint32_t v)
{
    // Low 16 bits first, as RIFF fields are laid out.
    return u16 (v & 0xffff) + u16 (v >> 16);
}
std::string u64 (std::uint64_t v)
{
    return u32 ((std::uint32_t) v) + u32 ((std::uint32_t) (v >> 32));
}
// A chunk with its true length (and pad byte), or a claimed one.
std::string chunk (const char* id, const std::string& body, bool pad = true)
{
    // The id, a length equal to the body's true size, then the body. An odd body gets one zero pad
    // byte unless pad is false, so "abc" becomes 4 + 4 + 3 + 1 = 12 bytes.
    return std::string (id, 4) + u32 ((std::uint32_t) body.size()) + body
           + (pad && body.size() % 2 ? std::string (1, '\0') : "");
}
std::string claimed (const char* id, std::uint32_t length, const std::string& body)
{
    // The length field is written independently of the body, so it can claim far more bytes than
    // follow it.
    return std::string (id, 4) + u32 (length) + body;
}
std::string riff (const std::string& chunks)
{
    // The RIFF size counts the "WAVE" tag plus all chunks.
    return "RIFF" + u32 ((std::uint32_t) chunks.size() + 4) + "WAVE" + chunks;
}
std::string fmt (std::uint32_t channels, std::uint32_t rate = 44100, std::uint32_t bits = 16)
{
    // Bytes per frame: mono at 16 bits gives 2, and a byte rate of 88200 at 44100.
    const auto align = channels * bits / 8;
    return chunk ("fmt ", u16 (1) + u16 (channels) + u32 (rate) + u32 (rate * align) + u16 (align) + u16 (bits));
}
std::string extensible (std::uint32_t channels, std::uint32_t bits = 16)
{
    const auto align = channels * bits / 8;
    const std::string pcm = u32 (1) + u16 (0) + u16 (0x10) + std::string ("\x80\x00\x00\xaa\x00\x38\x9b\x71", 8);
    // Format tag 0xfffe, then an extension size of 22: valid bits, channel mask 0 and the 16-byte
    // sub-format field built just above.
    return chunk ("fmt ", u16 (0xfffe) + u16 (channels) + u32 (44100) + u32 (44100 * align) + u16 (align) + u16 (bits)
                              + u16 (22) + u16 (bits) + u32 (0) + pcm);
}
// frames x channels 16-bit samples of a ramp.
std::string pcm (int frames, int channels)
{
    std::string s;
    for (int i = 0; i < frames * channels; ++i)
        s += u16 ((std::uint32_t) (i * 331 % 60000));
    return s;
}
std::string smplBody (std::uint32_t loops, int loopsPresent)
{
    // This has nine 32-bit header words with the loop count in the eighth. Each loop that follows
    // is six words (24 bytes), and the count may claim more loops than are present.
    std::string s = u32 (0) + u32 (0) + u32 (22675) + u32 (60) + u32 (0) + u32 (0) + u32 (0) + u32 (loops) + u32 (0);
    for (int i = 0; i < loopsPresent; ++i)
        s += u32 ((std::uint32_t) i) + u32 (0) + u32 (2) + u32 (20) + u32 (0) + u32 (0);
    return s;
}

struct FileCase
{
    const char* name;
    std::string bytes;
};

void PrintTo (const FileCase& c, std::ostream* os)
{
    *os << c.name;
}

class CheckedWav : public SamplerTest, public ::testing::WithParamInterface<FileCase>
{
protected:
    juce::File write (const std::string& bytes)
    {
        const auto file = folder.getChildFile ("crafted.wav");
        // A non-fatal check, so the test still goes on to report its own failures.
        EXPECT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
        return file;
    }
};

//==============================================================================
struct RefusedCase
{
    const char* name;
    std::string bytes;
    // A piece of text that the refusal message must contain.
    const char* reason;
};

void PrintTo (const RefusedCase& c, std::ostream* os)
{
    *os << c.name;
}

class RefusedWav : public SamplerTest, public ::testing::WithParamInterface<RefusedCase>
{
};

// Refused by the walk itself, before JUCE's reader allocates, loops or reads anything.
TEST_P (RefusedWav, IsRefusedInOneLineBeforeJuceReadsIt)
{
    const auto file = folder.getChildFile ("crafted.wav");
    ASSERT_TRUE (file.replaceWithData (GetParam().bytes.data(), GetParam().bytes.size()));

    ::testing::internal::CaptureStdout();
    const bool loaded = synth->loadZone (file.getFullPathName(), 0, 127, 60, -1, -1, true, 0, 127);
    const auto output = ::testing::internal::GetCapturedStdout();

    EXPECT_FALSE (loaded);
    EXPECT_EQ (synth->getNumSounds(), 0);
    // rfind with position 0 returns 0 only when the output begins with the expected prefix.
    EXPECT_EQ (output.rfind ("sampler: zone \"" + file.getFullPathName().toStdString() + "\" not loaded: ", 0), 0u)
        << output;
    // The refusal must fit in a single line.
    EXPECT_EQ (std::count (output.begin(), output.end(), '\n'), 1) << output;
    EXPECT_NE (output.find (GetParam().reason), std::string::npos) << output;

    // The check is also called directly on the same bytes in memory.
    juce::MemoryInputStream in (GetParam().bytes.data(), GetParam().bytes.size(), false);
    in.setPosition (0);
    EXPECT_NE (HXWavCheck::problemWith (in).indexOf (GetParam().reason), -1);
    // The check must leave the stream back at position 0, where a reader would start.
    EXPECT_EQ (in.getPosition(), 0);
}

// Eight mono 16-bit frames: a small, well-formed data chunk.
const std::string data16 = chunk ("data", pcm (8, 1));

INSTANTIATE_TEST_SUITE_P (
    Table, RefusedWav,
    ::testing::Values (
        // Claims of gigabytes in a few bytes: JUCE's reader allocates each claim before it reads.
        RefusedCase { "smplClaimsGigabytes", "RIFF" + u32 (13) + "WAVE" + claimed ("smpl", 0xa8000000u, "x"),
                      "runs past the end of the file" },
        RefusedCase { "smplClaimsAMillionLoops",
                      riff (fmt (1) + claimed ("smpl", 0x7fffffffu, smplBody (0x7fffffffu, 16)) + data16),
                      "runs past the end of the file" },
        RefusedCase { "cueClaimsGigabytes", riff (fmt (1) + data16 + claimed ("cue ", 0xfffffff0u, u32 (0xfffffff))),
                      "runs past the end of the file" },
        RefusedCase { "bextClaimsGigabytes",
                      riff (fmt (1) + claimed ("bext", 0x90000000u, std::string (64, 'b')) + data16),
                      "runs past the end of the file" },
        RefusedCase { "dataLongerThanTheFile", riff (fmt (1) + claimed ("data", 1000000, pcm (8, 1))),
                      "runs past the end of the file" },
        RefusedCase { "unknownChunkPastTheEnd", riff (fmt (1) + claimed ("junk", 5000, "abcd") + data16),
                      "runs past the end of the file" },
        // The reader walks a LIST chunk's sub-chunks up to its pad byte: without it, it never ends.
        RefusedCase { "listWithoutItsPadByte",
                      riff (fmt (1) + data16 + chunk ("LIST", "adtl" + chunk ("labl", u32 (1)) + "x", false)),
                      "lacks its pad byte" },
        RefusedCase { "extensibleOf200Channels", riff (extensible (200) + data16),
                      "200 channels (the sampler takes 1 to 64)" },
        RefusedCase { "pcmOf65535Channels", riff (fmt (65535) + data16), "65535 channels" },
        RefusedCase { "pcmOf65Channels", riff (fmt (65) + chunk ("data", pcm (8, 65))), "65 channels" },
        RefusedCase { "noChannels", riff (fmt (0) + data16), "0 channels" },
        RefusedCase { "rf64DataLongerThanTheFile",
                      "RF64" + u32 (0xffffffffu) + "WAVE"
                          + chunk ("ds64", u64 (100) + u64 (0x100000000ull) + u64 (8) + u32 (0)) + fmt (1)
                          + claimed ("data", 0xffffffffu, pcm (8, 1)),
                      "runs past the end of the file" },
        RefusedCase { "notRiff", "RIFX" + u32 (4) + "WAVE", "not a RIFF file" },
        RefusedCase { "tooShort", "RIFF", "too short" }),
    [] (const auto& row) { return std::string (row.param.name); });

//==============================================================================
class AcceptedWav : public CheckedWav
{
};

// What JUCE's reader gives for the file, read directly.
juce::AudioBuffer<float> juceSamples (const juce::File& file)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (new juce::FileInputStream (file), true));
    if (reader == nullptr)
        return {};
    // At most two channels are read, and 4 frames are added past the file's length. Reading past
    // the end zero-fills them, so the sound's audio must also have this length.
    juce::AudioBuffer<float> audio ((int) std::min (reader->numChannels, 2u), (int) reader->lengthInSamples + 4);
    audio.clear();
    reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
    return audio;
}

TEST_P (AcceptedWav, GivesJucesOwnSamples)
{
    const auto file = write (GetParam().bytes);
    const auto expected = juceSamples (file);
    // More than 4 samples means JUCE read at least one frame of the file.
    ASSERT_GT (expected.getNumSamples(), 4) << "JUCE reads the file";

    ASSERT_TRUE (synth->loadZone (file.getFullPathName(), 0, 127, 60, -1, -1, true, 0, 127));
    const auto& audio = synth->getSound (0)->getAudioData();
    ASSERT_EQ (audio.getNumChannels(), expected.getNumChannels());
    ASSERT_EQ (audio.getNumSamples(), expected.getNumSamples());
    for (int c = 0; c < audio.getNumChannels(); ++c)
        EXPECT_EQ (0, std::memcmp (audio.getReadPointer (c), expected.getReadPointer (c),
                                   sizeof (float) * (size_t) audio.getNumSamples()))
            << c;
}

INSTANTIATE_TEST_SUITE_P (
    Table, AcceptedWav,
    ::testing::Values (
        FileCase { "plain", riff (fmt (1) + chunk ("data", pcm (100, 1))) },
        FileCase { "stereoExtensible", riff (extensible (2) + chunk ("data", pcm (100, 2))) },
        FileCase { "sixtyFourChannels", riff (fmt (64) + chunk ("data", pcm (10, 64))) },
        FileCase { "metadataChunks",
                   riff (fmt (2) + chunk ("bext", std::string (602, 'b')) + chunk ("smpl", smplBody (2, 2))
                         + chunk ("cue ", u32 (1) + u32 (1) + u32 (0) + "data" + u32 (0) + u32 (0) + u32 (5))
                         + chunk ("LIST", "INFO" + chunk ("INAM", "zone"))
                         + chunk ("LIST", "adtl" + chunk ("labl", u32 (1) + "hit")) + chunk ("data", pcm (100, 2))) },
        FileCase { "oddChunkWithPad", riff (fmt (1) + chunk ("junk", "abc") + chunk ("data", pcm (100, 1))) },
        FileCase { "lastChunkOddWithoutPad",
                   riff (fmt (1, 44100, 8) + chunk ("data", std::string (101, '\x90'), false)) },
        FileCase { "riffLengthBeyondTheFile",
                   "RIFF" + u32 (0xffffffffu) + "WAVE" + fmt (1) + chunk ("data", pcm (100, 1)) },
        FileCase { "trailingBytes", riff (fmt (1) + chunk ("data", pcm (100, 1))) + "xyz" },
        // The reader stops at an unknown chunk of length 0: what follows it is never looked at.
        FileCase { "garbageAfterAnEmptyUnknownChunk", riff (fmt (1) + chunk ("data", pcm (100, 1)) + chunk ("zero", "")
                                                            + claimed ("huge", 0xfffffff0u, "")) },
        FileCase { "rf64", "RF64" + u32 (0xffffffffu) + "WAVE"
                               + chunk ("ds64", u64 (4 + 36 + 24 + 8 + 200) + u64 (200) + u64 (100) + u32 (0)) + fmt (1)
                               + claimed ("data", 0xffffffffu, pcm (100, 1)) }),
    [] (const auto& row) { return std::string (row.param.name); });

// Files JUCE's own writer makes, in every sample format it writes.
TEST_F (SamplerTest, FilesOfJucesWriterGiveTheSameSamples)
{
    // The loop covers every bit depth the writer is asked for.
    for (const int bits : { 8, 16, 24, 32 })
    {
        const auto file = folder.getChildFile ("written" + juce::String (bits) + ".wav");
        {
            juce::AudioBuffer<float> audio (2, 500);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 500; ++i)
                    audio.setSample (c, i, (float) std::sin (0.01 * i * (c + 1)));
            // These metadata keys make JUCE's WAV writer add sample-loop, cue and
            // broadcast-extension chunks, so the walk meets them in real files.
            juce::StringPairArray metadata;
            metadata.set ("NumSampleLoops", "1");
            metadata.set ("Loop0Start", "10");
            metadata.set ("Loop0End", "400");
            metadata.set ("NumCuePoints", "1");
            metadata.set ("Cue0Identifier", "1");
            metadata.set ("Cue0Offset", "100");
            metadata.set ("bwav description", "zone");
            auto stream = std::make_unique<juce::FileOutputStream> (file);
            juce::WavAudioFormat wav;
            std::unique_ptr<juce::AudioFormatWriter> writer (
                wav.createWriterFor (stream.get(), 48000.0, 2, bits, metadata, 0));
            ASSERT_NE (writer, nullptr);
            // The stream is released only after the writer exists, since the writer then owns it.
            // If creation fails, the unique_ptr still deletes the stream.
            stream.release();
            writer->writeFromAudioSampleBuffer (audio, 0, 500);
        }
        const auto expected = juceSamples (file);
        ASSERT_TRUE (synth->loadZone (file.getFullPathName(), 0, 127, 60, -1, -1, true, 0, 127)) << bits;
        // Zones pile up across the loop, so the one just loaded is the last sound.
        const auto& audio = synth->getSound (synth->getNumSounds() - 1)->getAudioData();
        ASSERT_EQ (audio.getNumSamples(), expected.getNumSamples());
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ (0, std::memcmp (audio.getReadPointer (c), expected.getReadPointer (c),
                                       sizeof (float) * (size_t) audio.getNumSamples()))
                << bits;
    }
}
} // namespace
