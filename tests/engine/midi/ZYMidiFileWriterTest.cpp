#include "midi/ZYMidiFileWriter.h"

#include "midi/ZYMidiSequence.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace
{

std::string hex (const std::string& bytes)
{
    std::string text;

    for (unsigned char c : bytes)
    {
        char two[4];
        std::snprintf (two, sizeof two, "%02X ", c);
        text += two;
    }

    return text;
}

std::string written (const ZYMidiSequence& sequence)
{
    std::ostringstream out;
    const auto size = zyWriteMidiFile (sequence, 480, out);
    EXPECT_EQ (size, out.str().size());
    return out.str();
}

// What juce::MidiFile writes for the same events.
std::string writtenByJuce (const ZYMidiSequence& sequence)
{
    juce::MidiFile file;
    file.setTicksPerQuarterNote (480);
    file.addTrack (sequence.getEvents());
    juce::MemoryOutputStream out;
    file.writeTo (out, 1);
    return std::string ((const char*) out.getData(), out.getDataSize());
}

juce::MidiMessage at (juce::MidiMessage m, double tick)
{
    m.setTimeStamp (tick);
    return m;
}

juce::MidiMessage raw (std::vector<juce::uint8> bytes, double tick)
{
    return juce::MidiMessage (bytes.data(), (int) bytes.size(), tick);
}

struct WriterRow
{
    const char* name;
    std::function<void (ZYMidiSequence&)> fill;
};

class WriterMatchesJuce : public ::testing::TestWithParam<WriterRow>
{
};

} // namespace

// The export's own writer gives the bytes of JUCE's for every kind of event the sequence can hold.
TEST_P (WriterMatchesJuce, ByteForByte)
{
    ZYMidiSequence sequence;
    GetParam().fill (sequence);
    EXPECT_EQ (hex (written (sequence)), hex (writtenByJuce (sequence)));
}

INSTANTIATE_TEST_SUITE_P (
    Events, WriterMatchesJuce,
    ::testing::Values (WriterRow { "Empty", [] (ZYMidiSequence&) {} },
                       // One status repeated is written once (running status), a new one again.
                       WriterRow { "RunningStatus",
                                   [] (ZYMidiSequence& s) {
                                       s.addNote (0, 0x90, 40, 100);
                                       s.addNote (0, 0x90, 47, 90);
                                       s.addNote (240, 0x90, 40, 0);
                                       s.addNote (240, 0xE0, 0, 70);
                                       s.addNote (480, 0x90, 52, 127);
                                       s.addEvent (at (juce::MidiMessage::controllerEvent (1, 11, 64), 480));
                                       s.addEvent (at (juce::MidiMessage::controllerEvent (1, 11, 80), 490));
                                   } },
                       // Cell markers and other meta events break the running status; a text longer than the
                       // events kept in place, a system exclusive message with its length.
                       WriterRow { "MetaAndSystemExclusive",
                                   [] (ZYMidiSequence& s) {
                                       s.addNote (0, 0x90, 40, 100);
                                       s.addCellMarker (0, 1);
                                       s.addNote (10, 0x90, 41, 100);
                                       s.addEvent (juce::MidiMessage::textMetaEvent (
                                           1, "a text of more than sixteen bytes, kept apart"));
                                       s.addEvent (raw ({ 0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7 }, 20));
                                       s.addEvent (raw ({ 0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0x01, 0x02,
                                                          0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0xF7 },
                                                        30));
                                       s.addNote (40, 0x90, 41, 0);
                                       s.addCellMarker (40, 12345);
                                   } },
                       // The sequence's own end of track is not written twice.
                       WriterRow { "EndOfTrackGiven",
                                   [] (ZYMidiSequence& s) {
                                       s.addNote (0, 0x90, 40, 100);
                                       s.addEvent (at (juce::MidiMessage::endOfTrack(), 960));
                                   } },
                       // Ticks are the time stamps rounded; long gaps take four bytes, and more than 28 bits of
                       // gap are cut as JUCE cuts them.
                       WriterRow { "RoundedTicksAndLongGaps",
                                   [] (ZYMidiSequence& s) {
                                       s.addEvent (at (juce::MidiMessage::noteOn (1, 40, (juce::uint8) 100), 10.5));
                                       s.addEvent (at (juce::MidiMessage::noteOn (1, 41, (juce::uint8) 100), 11.5));
                                       s.addEvent (at (juce::MidiMessage::noteOn (1, 42, (juce::uint8) 100), 12.49));
                                       s.addNote (127, 0x90, 43, 100);
                                       s.addNote (127 + 128, 0x90, 44, 100);
                                       s.addNote (16384 + 1000, 0x90, 45, 100);
                                       s.addNote (2097152 + 20000, 0x90, 46, 100);
                                       s.addNote (300000000, 0x90, 47, 100);
                                   } },
                       // Events added out of time order (a rendering's expression ramps come after each cycle's
                       // notes), transposed as they are added; a loop end.
                       WriterRow { "OutOfOrderTransposed",
                                   [] (ZYMidiSequence& s) {
                                       s.setTransposition (5);
                                       for (int cycle = 0; cycle < 3; ++cycle)
                                       {
                                           for (int beat = 0; beat < 4; ++beat)
                                           {
                                               s.addCellMarker (cycle * 1920 + beat * 480, beat);
                                               s.addNote (cycle * 1920 + beat * 480, 0x90, 40 + beat, 100);
                                               s.addNote (cycle * 1920 + beat * 480 + 240, 0x90, 40 + beat, 0);
                                           }
                                           for (int step = 0; step < 8; ++step)
                                               s.addEvent (at (juce::MidiMessage::controllerEvent (1, 11, 60 + step),
                                                               cycle * 1920 + step * 240));
                                       }
                                       s.setLoopLength (3 * 1920);
                                   } }),
    [] (const ::testing::TestParamInfo<WriterRow>& row) { return std::string (row.param.name); });

// The file of two notes and a cell marker, as typed from the format: header, one track, running status
// for the second note, the status written again after the marker.
TEST (ZYMidiFileWriter, TwoNotesAndAMarker)
{
    ZYMidiSequence sequence;
    sequence.addNote (0, 0x90, 60, 100);
    sequence.addNote (480, 0x90, 64, 80);
    sequence.addCellMarker (480, 2);
    sequence.addNote (960, 0x90, 62, 90);

    EXPECT_EQ (hex (written (sequence)), "4D 54 68 64 00 00 00 06 00 01 00 01 01 E0 "
                                         "4D 54 72 6B 00 00 00 20 "
                                         "00 90 3C 64 "
                                         "83 60 40 50 "
                                         "00 FF 01 0B 43 65 6C 6C 23 20 30 30 30 32 00 "
                                         "83 60 90 3E 5A "
                                         "00 FF 2F 00 ");
}
