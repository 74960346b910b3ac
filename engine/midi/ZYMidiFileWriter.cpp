#include "midi/ZYMidiFileWriter.h"

#include "midi/ZYMidiSequence.h"

#include <algorithm>

namespace
{

// Counts the bytes it is given.
struct Counter
{
    std::uint64_t bytes = 0;

    void put (std::uint8_t) { ++bytes; }
    void put (const std::uint8_t*, std::size_t size) { bytes += size; }
};

// Passes the bytes on to a stream, a block at a time.
class Writer
{
public:
    explicit Writer (std::ostream& stream) : out (stream) {}
    ~Writer() { flush(); }

    void put (std::uint8_t byte)
    {
        if (used == sizeof (block))
            flush();

        block[used++] = byte;
    }

    void put (const std::uint8_t* data, std::size_t size)
    {
        for (std::size_t i = 0; i < size; ++i)
            put (data[i]);
    }

    void flush()
    {
        out.write ((const char*) block, (std::streamsize) used);
        used = 0;
    }

private:
    std::ostream& out;
    std::uint8_t block[1 << 16];
    std::size_t used = 0;
};

// A variable-length quantity, seven bits a byte, the first bytes flagged: held in 32 bits while it is
// built, as MidiFile holds it.
template <typename Sink>
void putVariableLength (Sink& sink, std::uint32_t value)
{
    std::uint32_t buffer = value & 0x7f;

    while ((value >>= 7) != 0)
    {
        buffer <<= 8;
        buffer |= ((value & 0x7f) | 0x80);
    }

    for (;;)
    {
        sink.put ((std::uint8_t) buffer);

        if ((buffer & 0x80) == 0)
            break;

        buffer >>= 8;
    }
}

// The track's events: each one's tick difference to the one before (ticks are the time stamps rounded,
// a step back counts as none), then its bytes, the status byte left out where it repeats the last one.
template <typename Sink>
void putTrack (Sink& sink, const ZYMidiSequence& sequence)
{
    const int count = sequence.getNumEvents();
    int lastTick = 0;
    std::uint8_t lastStatus = 0;
    bool endWritten = false;

    for (int i = 0; i < count; ++i)
    {
        const auto event = sequence.getEvent (i);
        const std::uint8_t* data = event.data;
        auto size = (std::size_t) event.size;

        if (size >= 2 && data[0] == 0xff && data[1] == 0x2f)
            endWritten = true;

        const int tick = juce::roundToInt (event.time);
        const auto delta = (std::int64_t) tick - lastTick;
        putVariableLength (sink, (std::uint32_t) std::max<std::int64_t> (0, delta));
        lastTick = tick;

        const std::uint8_t status = data[0];

        if (status == lastStatus && (status & 0xf0) != 0xf0 && size > 1 && i > 0)
        {
            ++data;
            --size;
        }
        else if (status == 0xf0)
        {
            sink.put (status);
            ++data;
            --size;
            putVariableLength (sink, (std::uint32_t) size);
        }

        sink.put (data, size);
        lastStatus = status;
    }

    if (! endWritten)
    {
        const std::uint8_t endOfTrack[] = { 0x00, 0xff, 0x2f, 0x00 };
        sink.put (endOfTrack, sizeof (endOfTrack));
    }
}

template <typename Sink>
void putBigEndian (Sink& sink, std::uint32_t value, int bytes)
{
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        sink.put ((std::uint8_t) (value >> shift));
}

} // namespace

std::uint64_t zyWriteMidiFile (const ZYMidiSequence& sequence, int ticksPerQuarterNote, std::ostream& out)
{
    Counter track;
    putTrack (track, sequence);

    Writer writer (out);
    const std::uint8_t header[] = { 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1 };
    writer.put (header, sizeof (header));
    putBigEndian (writer, (std::uint32_t) (std::uint16_t) ticksPerQuarterNote, 2);

    const std::uint8_t trackTag[] = { 'M', 'T', 'r', 'k' };
    writer.put (trackTag, sizeof (trackTag));
    putBigEndian (writer, (std::uint32_t) track.bytes, 4);
    putTrack (writer, sequence);
    writer.flush();

    return sizeof (header) + 2 + sizeof (trackTag) + 4 + track.bytes;
}
