/*
 * Checks a WAV stream's RIFF or RF64 chunk layout before JUCE's WAV reader sees it, and returns in
 * words the first problem found, or an empty string when there is none. problemWith measures the
 * stream from its current position and wraps it in a Reader whose offsets count from there. walk
 * then steps chunk by chunk from the header. Afterwards the stream is put back where the caller
 * left it, so a reader created next starts at the same byte.
 */
#include "sampler/HXWavCheck.h"

#include <cstdint>

namespace HXWavCheck
{
namespace
{
// Packs four characters low byte first, so the result equals a u32 read from the file: "RIFF"
// gives 0x46464952.
constexpr std::uint32_t id (const char (&name)[5]) noexcept
{
    return (std::uint32_t) (std::uint8_t) name[0] | ((std::uint32_t) (std::uint8_t) name[1] << 8)
           | ((std::uint32_t) (std::uint8_t) name[2] << 16) | ((std::uint32_t) (std::uint8_t) name[3] << 24);
}

// The chunks JUCE's reader reads; at any other chunk of length 0 it stops walking.
bool isReadByJuce (std::uint32_t type) noexcept
{
    for (auto known : { id ("fmt "), id ("data"), id ("bext"), id ("smpl"), id ("inst"), id ("INST"), id ("cue "),
                        id ("axml"), id ("iXML"), id ("LIST"), id ("acid"), id ("Trkn") })
        if (type == known)
            return true;

    return false;
}

// Unpacks the id low byte first and shows unprintable bytes as '?', so a binary id still yields a
// four-character quoted name.
juce::String nameOf (std::uint32_t type)
{
    juce::String name;

    for (int i = 0; i < 4; ++i)
    {
        const auto c = (char) ((type >> (8 * i)) & 0xff);
        name << (c >= 0x20 && c < 0x7f ? juce::String::charToString (c) : juce::String ("?"));
    }

    return "'" + name + "'";
}

class Reader
{
public:
    // startIn is the stream position taken as offset 0, and sizeIn is the number of bytes from
    // there to the end.
    Reader (juce::InputStream& s, std::int64_t startIn, std::uint64_t sizeIn)
        : stream (s),
          start (startIn),
          size (sizeIn)
    {
    }

    // Little-endian values at a byte offset of the file; offset + bytes must lie within it.
    std::uint32_t u32 (std::uint64_t offset) { return (std::uint32_t) read (offset, 4); }
    std::uint16_t u16 (std::uint64_t offset) { return (std::uint16_t) read (offset, 2); }
    std::uint64_t u64 (std::uint64_t offset) { return read (offset, 8); }

    // Tests offset first and then compares bytes with what remains, so no sum can overflow: with
    // size 100, offset 96 and 8 bytes, 8 <= 4 fails.
    bool fits (std::uint64_t offset, std::uint64_t bytes) const noexcept
    {
        return offset <= size && bytes <= size - offset;
    }

private:
    // b starts zeroed and is folded from its last byte down, so b[0] lands lowest: bytes 01 02
    // give 0x0201.
    std::uint64_t read (std::uint64_t offset, int bytes)
    {
        std::uint8_t b[8] = {};
        stream.setPosition (start + (std::int64_t) offset);
        stream.read (b, bytes);
        std::uint64_t v = 0;
        for (int i = bytes - 1; i >= 0; --i)
            v = (v << 8) | b[i];
        return v;
    }

    juce::InputStream& stream;
    std::int64_t start;
    std::uint64_t size;
};

juce::String walk (Reader& in, std::uint64_t size)
{
    // Twelve bytes hold the RIFF id, its length and the WAVE id.
    if (! in.fits (0, 12))
        return "too short for a WAV file";

    const auto first = in.u32 (0);
    const bool rf64 = first == id ("RF64");

    if (! rf64 && first != id ("RIFF"))
        return "not a RIFF file";

    if (in.u32 (8) != id ("WAVE"))
        return "not a WAVE file";

    // As JUCE's reader: the walk ends at the RIFF length (counted from byte 8) or at the end of the file.
    std::uint64_t end = 8 + (std::uint64_t) in.u32 (4);
    std::uint64_t position = 12;
    std::int64_t rf64DataLength = 0;

    if (rf64)
    {
        // In RF64 the ds64 chunk must come first, at byte 12, since it holds the real sizes.
        if (! in.fits (12, 8) || in.u32 (12) != id ("ds64"))
            return "an RF64 file without its ds64 chunk";

        const auto length = in.u32 (16);

        // The 64-bit RIFF size at byte 20 and the data size at byte 28 must both lie inside the
        // ds64 body.
        if (length < 28 || ! in.fits (20, length))
            return "the ds64 chunk is damaged";

        end = 8 + in.u64 (20);
        rf64DataLength = (std::int64_t) in.u64 (28);
        // Skips ds64 and its pad byte: a length of 28 puts the next chunk at byte 48.
        position = 20 + (std::uint64_t) length + (length & 1);
    }

    while (position < end && position < size)
    {
        // A chunk header cut by the end of the file reads as nothing JUCE's reader would use.
        if (! in.fits (position, 8))
            break;

        const auto type = in.u32 (position);
        const auto length = in.u32 (position + 4);
        const auto body = position + 8;

        std::uint64_t span = length;

        // For an RF64 data chunk the length comes from ds64 when ds64 gave one, not from the
        // 32-bit field.
        if (rf64 && type == id ("data") && rf64DataLength > 0)
            span = (std::uint64_t) rf64DataLength;

        if (! in.fits (body, span))
            return "the " + nameOf (type) + " chunk at byte " + juce::String ((juce::int64) position)
                   + " runs past the end of the file";

        // The reader walks a LIST chunk's sub-chunks up to its padded end.
        if (type == id ("LIST") && ! in.fits (body, span + (span & 1)))
            return "the 'LIST' chunk at byte " + juce::String ((juce::int64) position) + " lacks its pad byte";

        // The channel count follows the 2-byte format tag, and it is checked only when those bytes
        // exist.
        if (type == id ("fmt ") && in.fits (body + 2, 2))
        {
            const int channels = in.u16 (body + 2);

            if (channels < 1 || channels > maxChannels)
                return juce::String (channels) + " channels (the sampler takes 1 to " + juce::String (maxChannels)
                       + ")";
        }

        if (span == 0 && ! isReadByJuce (type))
            break;

        // Odd lengths carry a pad byte: body 20 with span 5 puts the next header at 26.
        position = body + span + (span & 1);
    }

    return {};
}
} // namespace

juce::String problemWith (juce::InputStream& stream)
{
    const auto start = stream.getPosition();
    const auto total = stream.getTotalLength();

    // getTotalLength reports a negative value when the length is unknown.
    if (total < 0 || start < 0 || start > total)
        return "the file's length is unknown";

    Reader in (stream, start, (std::uint64_t) (total - start));
    auto problem = walk (in, (std::uint64_t) (total - start));
    stream.setPosition (start);
    return problem;
}
} // namespace HXWavCheck
