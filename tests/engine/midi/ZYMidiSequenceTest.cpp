/*
 * Tests ZYMidiSequence, which stores events added by tick and hands them out a block at a time.
 * The events are notes, MIDI messages and cell markers. getEventsInRange maps a range of ticks
 * onto sample positions in a juce::MidiBuffer. Once a loop length is set, ticks past the loop end
 * fold back into the loop's second half, so after the first pass the span from half the loop to
 * its end repeats. Cell markers are never handed out; they only set the current cell.
 * Transposition changes note numbers at the moment they are added. The tests call rebuildTimeIndex
 * after setting a loop or adding events out of tick order.
 */
#include "midi/ZYMidiSequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// One handed-out event with its sample offset inside the block, copied out of the buffer so tests
// can index the events.
struct Placed
{
    int position;
    juce::MidiMessage message;
};

// Copies the buffer's events in its iteration order, which is sample-position order.
std::vector<Placed> placedEvents (const juce::MidiBuffer& buffer)
{
    std::vector<Placed> out;

    for (const auto metadata : buffer)
        out.push_back ({ metadata.samplePosition, metadata.getMessage() });

    return out;
}

// A note-on whose note number names the tick it was written at.
void addMarkerNote (ZYMidiSequence& seq, int tick, int note)
{
    // Note-on, status 0x90, velocity 100; tests tell events apart by the note number.
    seq.addNote (tick, 0x90, note, 100);
}

// Two cycles of 1920 ticks, the loop ending at 3840.
class LoopedSequence : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Notes at the start (10), at the half, 1920 (20), and at the last loop tick, 3839 (30),
        // so each possible fold target plays a different note.
        addMarkerNote (seq, 0, 10);
        addMarkerNote (seq, 1920, 20);
        addMarkerNote (seq, 3839, 30);
        // With a length of 3840, the first pass plays 0 to 3839 and then [1920, 3840) repeats.
        seq.setLoopLength (3840);
        seq.rebuildTimeIndex();
    }

    ZYMidiSequence seq;
};
} // namespace

// A tick to ask for and the note expected to play there.
struct FoldCase
{
    std::uint64_t tick;
    int expectedNote;
};

// Names a case by its tick in gtest's output.
void PrintTo (const FoldCase& c, std::ostream* os)
{
    *os << "tick " << c.tick;
}

class SequenceFold : public LoopedSequence, public ::testing::WithParamInterface<FoldCase>
{
};

// A one-tick range at a position past the loop end plays the event of the
// position it folds to.
TEST_P (SequenceFold, OneTickRangeFoldsIntoSecondCycle)
{
    const auto c = GetParam();
    // A one-tick range rendered into 64 samples must give exactly one event, at sample 0.
    const auto events = placedEvents (seq.getEventsInRange (c.tick, c.tick + 1, 64));

    ASSERT_EQ (events.size(), 1u);
    EXPECT_EQ (events[0].message.getNoteNumber(), c.expectedNote);
    EXPECT_EQ (events[0].position, 0);
}

// Worked folds: 3840 plays 1920's note 20, 5759 plays 3839's note 30, and 5760 is back at 1920.
// 3840 + 1920 * 1000 shows that a far tick still lands on 1920, because the repeat is 1920 ticks
// long.
INSTANTIATE_TEST_SUITE_P (LoopOf3840, SequenceFold,
                          ::testing::Values (FoldCase { 0, 10 }, FoldCase { 1920, 20 }, FoldCase { 3839, 30 },
                                             FoldCase { 3840, 20 }, FoldCase { 5759, 30 }, FoldCase { 5760, 20 },
                                             FoldCase { 3840 + 1920 * 1000, 20 }));

TEST (ZYMidiSequence, WrappingBlockSplitsItsSamplesAtTheLoopEnd)
{
    ZYMidiSequence seq;
    addMarkerNote (seq, 1920, 1);
    addMarkerNote (seq, 1940, 2);
    addMarkerNote (seq, 3800, 3);
    addMarkerNote (seq, 3820, 4);
    seq.setLoopLength (3840);
    seq.rebuildTimeIndex();

    // The block from 3800 to 3880 crosses the loop end at 3840. 80 ticks over 512 samples is 6.4
    // samples a tick, so 3800 lands at 0 and 3820 at 128. After the fold, ticks 3840 and 3860 play
    // 1920 and 1940 at 256 and 384.
    const auto events = placedEvents (seq.getEventsInRange (3800, 3880, 512));

    ASSERT_EQ (events.size(), 4u);
    const int expectedNotes[] = { 3, 4, 1, 2 };
    const int expectedPositions[] = { 0, 128, 256, 384 };

    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ (events[i].message.getNoteNumber(), expectedNotes[i]) << i;
        EXPECT_EQ (events[i].position, expectedPositions[i]) << i;
    }
}

TEST (ZYMidiSequence, PositionsAreProportionalWithinTheBlock)
{
    ZYMidiSequence seq;
    addMarkerNote (seq, 100, 1);
    addMarkerNote (seq, 105, 2);
    addMarkerNote (seq, 110, 3);

    // 10 ticks over 480 samples is 48 samples a tick, so tick 105 lands at 5 * 48 = 240.
    const auto events = placedEvents (seq.getEventsInRange (100, 110, 480));

    ASSERT_EQ (events.size(), 2u); // the end is exclusive
    EXPECT_EQ (events[0].position, 0);
    EXPECT_EQ (events[1].position, 240);
}

TEST (ZYMidiSequence, EventsOnOneTickComeOutInInsertionOrder)
{
    ZYMidiSequence seq;
    addMarkerNote (seq, 480, 61);
    addMarkerNote (seq, 480, 60);
    addMarkerNote (seq, 0, 50); // out of order: the index needs a rebuild
    // After the rebuild, note 50 at tick 0 comes first, and the two notes at 480 keep their
    // insertion order, 61 before 60.
    seq.rebuildTimeIndex();

    const auto events = placedEvents (seq.getEventsInRange (0, 960, 100));

    ASSERT_EQ (events.size(), 3u);
    EXPECT_EQ (events[0].message.getNoteNumber(), 50);
    EXPECT_EQ (events[1].message.getNoteNumber(), 61);
    EXPECT_EQ (events[2].message.getNoteNumber(), 60);
}

TEST (ZYMidiSequence, ManyEventsOnOneTickAreAllDeliveredAtThatTick)
{
    ZYMidiSequence seq;

    // 150 events on one tick, more than the 32 samples of the block, must all come out at that
    // tick.
    for (int i = 0; i < 150; ++i)
        seq.addNote (240, 0x90, i % 128, 1 + i % 100);

    // An event one tick later checks that the crowded tick neither swallows nor delays the next
    // tick's event.
    addMarkerNote (seq, 241, 127);

    const auto atTick = placedEvents (seq.getEventsInRange (240, 241, 32));
    ASSERT_EQ (atTick.size(), 150u);

    for (int i = 0; i < 150; ++i)
    {
        // Note numbers repeat after 128, so the note and the velocity together identify each of
        // the 150 events.
        EXPECT_EQ (atTick[(size_t) i].message.getNoteNumber(), i % 128);
        EXPECT_EQ (atTick[(size_t) i].message.getVelocity(), 1 + i % 100);
    }

    const auto next = placedEvents (seq.getEventsInRange (241, 242, 32));
    ASSERT_EQ (next.size(), 1u);
    EXPECT_EQ (next[0].message.getNoteNumber(), 127);
}

TEST (ZYMidiSequence, TranspositionMovesOnlyNoteEventsModulo128)
{
    ZYMidiSequence seq;
    // The transposition of 7 applies as notes are added: 60 becomes 67, 125 becomes 132 - 128 = 4,
    // and the note-off at 60 becomes 67. Pitch wheel, controller and marker stay unchanged.
    seq.setTransposition (7);
    seq.addNote (0, 0x90, 60, 100);
    seq.addNote (1, 0x90, 125, 100);
    seq.addNote (2, 0x80, 60, 0);
    seq.addNote (3, 0xE0, 0, 70);
    auto cc = juce::MidiMessage::controllerEvent (1, 11, 90);
    cc.setTimeStamp (4);
    seq.addEvent (cc);
    seq.addCellMarker (5, 3);

    const auto& ev = seq.getEvents();
    ASSERT_EQ (ev.getNumEvents(), 6);
    EXPECT_EQ (ev.getEventPointer (0)->message.getNoteNumber(), 67);
    EXPECT_EQ (ev.getEventPointer (1)->message.getNoteNumber(), 4);
    EXPECT_EQ (ev.getEventPointer (2)->message.getNoteNumber(), 67);
    // The pitch wheel's data2 of 70 gives a wheel value of 70 * 128 = 8960.
    EXPECT_EQ (ev.getEventPointer (3)->message.getPitchWheelValue(), 70 * 128);
    EXPECT_EQ (ev.getEventPointer (4)->message.getControllerNumber(), 11);
    EXPECT_EQ (ev.getEventPointer (4)->message.getControllerValue(), 90);
    EXPECT_EQ (ev.getEventPointer (5)->message.getTextFromTextMetaEvent(), "Cell# 0003");
}

TEST (ZYMidiSequence, NegativeTranspositionWrapsDownward)
{
    ZYMidiSequence seq;
    // Note 2 moved down by 5 gives -3, which wraps to 125 instead of stopping at 0.
    seq.setTransposition (-5);
    seq.addNote (0, 0x90, 2, 100);
    EXPECT_EQ (seq.getEvents().getEventPointer (0)->message.getNoteNumber(), 125);
}

// One addNote call and what its message must be: pitch wheel, note-on or note-off.
struct AddNoteCase
{
    int status, data1, data2;
    bool pitchWheel, noteOn;
    int value; // wheel position, or velocity
};

// Names a case by its status and data bytes in gtest's output.
void PrintTo (const AddNoteCase& c, std::ostream* os)
{
    *os << "status " << c.status << " data " << c.data1 << " " << c.data2;
}

class SequenceAddNote : public ::testing::TestWithParam<AddNoteCase>
{
};

TEST_P (SequenceAddNote, BuildsTheMessageOnChannelOne)
{
    const auto c = GetParam();
    ZYMidiSequence seq;
    // addNote returns 1 in every row, and the message is on channel 1 in every row, even for
    // status 0xEF.
    EXPECT_EQ (seq.addNote (96, c.status, c.data1, c.data2), 1);

    const juce::MidiMessage m = seq.getEvents().getEventPointer (0)->message;
    EXPECT_EQ (m.getChannel(), 1);
    EXPECT_EQ (m.getTimeStamp(), 96.0);

    if (c.pitchWheel)
    {
        ASSERT_TRUE (m.isPitchWheel());
        EXPECT_EQ (m.getPitchWheelValue(), c.value);
    }
    else if (c.noteOn)
    {
        ASSERT_TRUE (m.isNoteOn());
        EXPECT_EQ (m.getNoteNumber(), c.data1 & 127);
        EXPECT_EQ (m.getVelocity(), c.value);
    }
    else
    {
        ASSERT_TRUE (m.isNoteOff (false));
        EXPECT_EQ (m.getRawData()[0], 0x80);
        EXPECT_EQ (m.getVelocity(), 0);
    }
}

// Worked rows: the wheel value is data2 * 128 (64 gives 8192, 127 gives 16256), and 0xEF with
// data1 5 and data2 32 still gives 4096. Note 188 becomes 188 & 127 = 60. Velocities 200 and 0x17F
// come out as 127, while 0x105 comes out as 5. Status 0x00 gives a note-on. Velocity 0 on 0x90,
// and -3 on 0x80, give a note-off with raw status 0x80 and velocity 0.
INSTANTIATE_TEST_SUITE_P (
    Table, SequenceAddNote,
    ::testing::Values (AddNoteCase { 0xE0, 0, 64, true, false, 8192 }, AddNoteCase { 0xE0, 0, 127, true, false, 16256 },
                       AddNoteCase { 0xE0, 0, 0, true, false, 0 }, AddNoteCase { 0xEF, 5, 32, true, false, 4096 },
                       AddNoteCase { 0x90, 60, 100, false, true, 100 },
                       AddNoteCase { 0x90, 188, 100, false, true, 100 },
                       AddNoteCase { 0x90, 60, 200, false, true, 127 },
                       AddNoteCase { 0x90, 60, 0x17F, false, true, 127 },
                       AddNoteCase { 0x90, 60, 0x105, false, true, 5 }, AddNoteCase { 0x00, 60, 1, false, true, 1 },
                       AddNoteCase { 0x90, 60, 0, false, false, 0 }, AddNoteCase { 0x80, 60, -3, false, false, 0 }));

TEST (ZYMidiSequence, CellMarkerIsAFourteenByteTextEvent)
{
    ZYMidiSequence seq;
    seq.addCellMarker (0, 12);

    const juce::MidiMessage m = seq.getEvents().getEventPointer (0)->message;
    // A text meta event (0xFF, type 0x01) of length 11: the cell number padded to four digits,
    // then a zero byte, for 3 + 11 = 14 bytes in all.
    const juce::uint8 expected[] = { 0xFF, 0x01, 0x0B, 'C', 'e', 'l', 'l', '#', ' ', '0', '0', '1', '2', 0x00 };

    ASSERT_EQ (m.getRawDataSize(), 14);
    EXPECT_EQ (0, std::memcmp (m.getRawData(), expected, sizeof (expected)));
}

TEST (ZYMidiSequence, CellMarkerTextStaysWithinItsElevenBytes)
{
    ZYMidiSequence seq;
    // 1234567 does not fit, so the text is cut to its first eleven bytes and keeps 12345.
    seq.addCellMarker (0, 1234567);

    const juce::MidiMessage m = seq.getEvents().getEventPointer (0)->message;
    ASSERT_EQ (m.getRawDataSize(), 14);
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) m.getRawData() + 3, 11), "Cell# 12345");
}

TEST (ZYMidiSequence, CellMarkerSetsTheCurrentCellAndIsNotHandedOut)
{
    ZYMidiSequence seq;
    // No marker has been played yet, so the cell is -1.
    EXPECT_EQ (seq.getCurrentCell(), -1);

    seq.addCellMarker (10, 12);
    addMarkerNote (seq, 10, 40);

    // The marker at tick 10 is played through in this range: only the note comes out, and the
    // current cell becomes 12.
    const auto events = placedEvents (seq.getEventsInRange (0, 20, 64));
    ASSERT_EQ (events.size(), 1u);
    EXPECT_EQ (events[0].message.getNoteNumber(), 40);
    EXPECT_EQ (seq.getCurrentCell(), 12);

    // The cell survives a clear; so does the transposition.
    seq.setTransposition (7);
    seq.clear();
    EXPECT_EQ (seq.getCurrentCell(), 12);
    EXPECT_EQ (seq.getTransposition(), 7);
    EXPECT_EQ (seq.getEvents().getNumEvents(), 0);
    // clear drops both the events and the loop length.
    EXPECT_EQ (seq.getLoopLength(), 0);
}

TEST (ZYMidiSequence, EmptySequenceGivesAnEmptyBuffer)
{
    ZYMidiSequence seq;
    // With no events, any range is empty; clear after setting a loop leaves no loop to fold into.
    EXPECT_TRUE (seq.getEventsInRange (0, 100000, 512).isEmpty());

    seq.setLoopLength (3840);
    seq.clear();
    EXPECT_TRUE (seq.getEventsInRange (3800, 3900, 512).isEmpty());
}

TEST (ZYMidiSequence, LoopLengthAddsAllNotesOffThatPlaybackNeverHandsOut)
{
    ZYMidiSequence seq;
    addMarkerNote (seq, 0, 1);
    addMarkerNote (seq, 1920, 2);
    seq.setLoopLength (3840);
    seq.rebuildTimeIndex();

    // The loop half is 3840 / 2 = 1920, where each repeat starts.
    EXPECT_EQ (seq.getLoopHalf(), 1920);
    // setLoopLength appends an all-notes-off (controller 123, value 0) on channel 1 at the
    // loop-end tick.
    const juce::MidiMessage last = seq.getEvents().getEventPointer (seq.getNumEvents() - 1)->message;
    EXPECT_TRUE (last.isControllerOfType (123));
    EXPECT_EQ (last.getControllerValue(), 0);
    EXPECT_EQ (last.getChannel(), 1);
    EXPECT_EQ (last.getTimeStamp(), 3840.0);

    // Walk blocks of several sizes through many loops.
    for (std::uint64_t step : { 1u, 7u, 10u, 40u, 333u })
    {
        int notes0 = 0, notes1920 = 0;

        // Each step size walks six loop lengths, 23040 ticks, in back-to-back blocks that never
        // overlap.
        for (std::uint64_t t = 0; t + step <= 3840 * 6; t += step)
        {
            for (const auto& e : placedEvents (seq.getEventsInRange (t, t + step, 256)))
            {
                // The all-notes-off at 3840 is never handed out, even by blocks that cross the
                // loop end.
                EXPECT_FALSE (e.message.isController()) << "step " << step << " at " << t;
                EXPECT_GE (e.position, 0);
                EXPECT_LT (e.position, 256);
                notes0 += e.message.getNoteNumber() == 1;
                notes1920 += e.message.getNoteNumber() == 2;
            }
        }

        // Tick 0 lies before the repeating half, so note 1 plays only once.
        EXPECT_EQ (notes0, 1) << step;
        // Besides the first pass at 1920, the note recurs at 3840 + 1920k for k = 0 to 9, the last
        // below 23040.
        EXPECT_EQ (notes1920, 11) << step; // once in the lead-in, then every 1920 ticks
    }
}

TEST (ZYMidiSequence, OddLoopLengthRepeatsItsWholeSecondPart)
{
    ZYMidiSequence seq;
    addMarkerNote (seq, 3840, 5);
    // With an odd length of 3841, the half is 1920, so the repeat [1920, 3841) is 1921 ticks long
    // and still contains the event at 3840.
    seq.setLoopLength (3841);
    seq.rebuildTimeIndex();

    int heard = 0;

    // The walk covers 3841 + 4 * 1921 ticks, the first pass plus four repeats, each of which hears
    // the note once.
    for (std::uint64_t t = 0; t < 3841 + 1921 * 4; t += 10)
        heard += (int) placedEvents (seq.getEventsInRange (t, t + 10, 64)).size();

    EXPECT_EQ (heard, 5); // once, then once per repeat of [1920, 3841)
}

TEST (ZYMidiSequence, PlainRangeWithoutLoop)
{
    ZYMidiSequence seq;
    addMarkerNote (seq, 5000, 9);

    EXPECT_EQ (placedEvents (seq.getEventsInRange (4990, 5010, 100)).size(), 1u);
    // With no loop, 20 ticks over 100 samples is 5 samples a tick, so tick 5000 lands at (5000 -
    // 4990) * 5 = 50.
    EXPECT_EQ (placedEvents (seq.getEventsInRange (4990, 5010, 100))[0].position, 50);
    // The range after the only event is empty; with no loop set, nothing folds back.
    EXPECT_TRUE (seq.getEventsInRange (5001, 9000, 100).isEmpty());
}

// Events added in runs that go back in time, some of them cell markers, with the sequence read (put in
// order) after every `readEvery` additions: the events come out ordered by tick, those of one tick in the
// order they were added, and a walk through the ticks in blocks hands out the same events and cells.
struct RunsRow
{
    const char* name;
    // How many events the row adds.
    int count;
    int longestRun;  // events in time order before a step back
    int readEvery;   // 0: read only at the end
    int backBy = 40; // a step back goes back by up to this many ticks (not before 0)
};

class SequenceRuns : public ::testing::TestWithParam<RunsRow>
{
};

// One event as the test added it, kept to build the expected order.
struct Added
{
    int tick;
    int id; // the note (low 7 bits) and velocity (the rest, plus 1) of a note, or the cell of a marker
    bool marker;
};

std::string describe (const Added& a)
{
    // Gives the same text for an added event as describe gives for its stored message.
    return (a.marker ? "cell " : "note ") + std::to_string (a.id);
}

std::string describe (const juce::MidiMessage& m)
{
    // substring (6) skips the six characters of "Cell# "; a note is rebuilt as note + 128 *
    // (velocity - 1), the inverse of how ids were added.
    if (m.isTextMetaEvent())
        return "cell " + std::to_string (m.getTextFromTextMetaEvent().substring (6).getIntValue());
    return "note " + std::to_string (m.getNoteNumber() + 128 * (m.getVelocity() - 1));
}

TEST_P (SequenceRuns, ComeOutInTimeThenArrivalOrder)
{
    const RunsRow& row = GetParam();
    ZYMidiSequence seq;
    std::vector<Added> added;
    // A fixed seed with a linear congruential step makes every run of the test add the same
    // events.
    unsigned random = 12345;
    const auto next = [&random] (unsigned range) {
        random = random * 1103515245u + 12345u;
        return (int) ((random >> 8) % range);
    };
    int tick = 0;

    for (int i = 0; i < row.count; ++i)
    {
        // Forward by 0..3 ticks, or back once a run is long enough.
        if (next ((unsigned) row.longestRun) == 0)
            tick = std::max (0, tick - next ((unsigned) row.backBy));
        else
            tick += next (4);

        // Every ninth event, where i % 9 == 4, is a cell marker.
        const Added a { tick, i, i % 9 == 4 };
        added.push_back (a);

        if (a.marker)
            seq.addCellMarker (a.tick, a.id);
        else
            seq.addNote (a.tick, 0x90, a.id & 127, 1 + a.id / 128);

        // Rebuilding partway checks that events added after an index already exists are still
        // placed in order.
        if (row.readEvery > 0 && (i + 1) % row.readEvery == 0)
            seq.rebuildTimeIndex();
    }

    // stable_sort keeps equal ticks in insertion order, which is the order the sequence must keep.
    std::stable_sort (added.begin(), added.end(), [] (const Added& a, const Added& b) { return a.tick < b.tick; });
    std::vector<std::string> expected, actual;

    for (const auto& a : added)
        expected.push_back (std::to_string (a.tick) + " " + describe (a));

    for (const auto* holder : seq.getEvents())
        actual.push_back (std::to_string ((int) holder->message.getTimeStamp()) + " " + describe (holder->message));

    EXPECT_EQ (actual, expected);

    // Blocks of 7 ticks: the notes of each block in order (a buffer's time is the sample, not the tick);
    // after each block the last cell marked so far.
    std::vector<std::string> notes, played;
    // The cell expected after each block: that of the last marker before the block's end, or -1
    // before any marker.
    int cell = -1;
    size_t a = 0;

    // Blocks of 7 ticks from 0 through the last added tick, so each event falls in exactly one
    // block.
    for (std::uint64_t start = 0; start <= (std::uint64_t) added.back().tick; start += 7)
    {
        for (const auto& e : placedEvents (seq.getEventsInRange (start, start + 7, 70)))
            played.push_back (describe (e.message));

        // Takes the sorted additions that fall before this block's end, sending markers to the
        // cell and notes to the expected playback.
        for (; a < added.size() && (std::uint64_t) added[a].tick < start + 7; ++a)
        {
            if (added[a].marker)
                cell = added[a].id;
            else
                notes.push_back (describe (added[a]));
        }

        EXPECT_EQ (seq.getCurrentCell(), cell) << "block from " << start;
    }

    // Markers are left out of the notes because the sequence never hands them out.
    EXPECT_EQ (played, notes);
}

// BackToTheStart steps back by up to a million ticks, so each step back stops at 0; ReadBetween
// and ReadOften rebuild partway through.
INSTANTIATE_TEST_SUITE_P (Rows, SequenceRuns,
                          ::testing::Values (RunsRow { "InOrder", 400, 1000000, 0 },
                                             RunsRow { "LongRuns", 2000, 200, 0 }, RunsRow { "ShortRuns", 2000, 3, 0 },
                                             RunsRow { "ReadBetween", 2000, 50, 170 },
                                             RunsRow { "ReadOften", 600, 4, 7 },
                                             RunsRow { "BackToTheStart", 3000, 40, 0, 1000000 },
                                             RunsRow { "BackFarThenRead", 3000, 25, 400, 600 }),
                          [] (const ::testing::TestParamInfo<RunsRow>& row) { return std::string (row.param.name); });
