#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/engine/RhythmTestSupport.h"
#include "support/engine/StrokeKit.h"
#include "loops/QBSequencedPoint.h"
#include "playback/QBPlaybackMgr.h"
#include "strokes/QBAnyStroke.h"

namespace
{

using namespace rhythmtest;

class InstrumentTrackRender : public ::testing::Test
{
protected:
    void SetUp() override { QBPlaybackMgr::lastKey = -1; }
    void TearDown() override { QBPlaybackMgr::lastKey = -1; }

    // Sixteen sixteenths of 16 beats, each playing Ge (key 36) of the drum, named `bol` for the Bols set.
    QBRhythmicPattern* sixteen (const char* bol = "DHA")
    {
        auto* stroke = pool.add (new QBMelodicStroke);
        stroke->setName (bol);
        stroke->setNameText (bol);
        stroke->getStrokes().addUnlessEqual (new QBAnyStroke (drum->findSound ("Ge"), nullptr, "", 0, 0));
        return pool.sequence (std::initializer_list<GTFraction> { f (1, 16), f (1, 16), f (1, 16), f (1, 16), f (1, 16),
                                                                  f (1, 16), f (1, 16), f (1, 16), f (1, 16), f (1, 16),
                                                                  f (1, 16), f (1, 16), f (1, 16), f (1, 16), f (1, 16),
                                                                  f (1, 16) },
                              stroke);
    }

    // The controller-11 events of `cycles` cycles of the sequence under "Tabla", in time order.
    std::vector<std::string> expressionEvents (QBRhythmicPattern* cycle, int cycles);

    std::unique_ptr<QBInstrument> drum = strokekit::drumInstrument();
    Pool pool;
};

struct Event
{
    int tick;
    std::string text;
};

// The events as "tick kind", kind being the cell number, a note, or a controller.
std::vector<std::string> kinds (const ZYMidiSequence& sequence)
{
    std::vector<std::string> out;
    const juce::MidiMessageSequence& events = sequence.getEvents();
    for (int i = 0; i < events.getNumEvents(); ++i)
    {
        const juce::MidiMessage& m = events.getEventPointer (i)->message;
        const std::string tick = std::to_string (static_cast<long long> (m.getTimeStamp()));
        if (m.isTextMetaEvent())
            out.push_back (tick + " cell " + m.getTextFromTextMetaEvent().substring (6, 10).toStdString());
        else if (m.isNoteOn())
            out.push_back (tick + " on " + std::to_string (m.getNoteNumber()));
        else if (m.isNoteOff())
            out.push_back (tick + " off " + std::to_string (m.getNoteNumber()));
        else if (m.isController())
            out.push_back (tick + " cc" + std::to_string (m.getControllerNumber()) + " "
                           + std::to_string (m.getControllerValue()));
        else
            out.push_back (tick + " other");
    }
    return out;
}

std::vector<std::string> InstrumentTrackRender::expressionEvents (QBRhythmicPattern* cycle, int cycles)
{
    QBInstrumentTrack track ("Tabla", nullptr, cycle);
    track.setInstrument (drum.get(), false);
    ZYMidiSequence sequence;
    track.setOutput (&sequence);
    track.render (1, 1, cycles);
    std::vector<std::string> expression;
    for (const std::string& e : kinds (sequence))
        if (e.find (" cc11 ") != std::string::npos)
            expression.push_back (e);
    return expression;
}

TEST_F (InstrumentTrackRender, TwoCyclesThenTheLoopLength)
{
    QBRhythmicPattern* cycle = sixteen();
    QBInstrumentTrack track ("Tabla", nullptr, cycle);
    track.setInstrument (drum.get(), false);
    ZYMidiSequence sequence;
    track.setOutput (&sequence);
    EXPECT_EQ (track.render (1, 1, 2), 0);
    EXPECT_EQ (sequence.getLoopLength(), 15360);
    const std::vector<std::string> events = kinds (sequence);
    ASSERT_FALSE (events.empty());
    EXPECT_EQ (events.back(), "15360 cc123 0");
    // Each beat a marker and a stroke; both cycles; the drum's last note ends each cycle.
    std::vector<std::string> cells;
    for (const std::string& e : events)
        if (e.find (" cell ") != std::string::npos)
            cells.push_back (e);
    ASSERT_EQ (cells.size(), 32u);
    EXPECT_EQ (cells[0], "0 cell 0000");
    EXPECT_EQ (cells[15], "7200 cell 0015");
    EXPECT_EQ (cells[16], "7680 cell 0000");
    EXPECT_EQ (cells[31], "14880 cell 0015");
    EXPECT_NE (std::find (events.begin(), events.end(), "7680 off 36"), events.end());
    EXPECT_NE (std::find (events.begin(), events.end(), "15360 off 36"), events.end());
}

// Each render starts from a cleared last key: a key left by an earlier render gets no note-off.
TEST_F (InstrumentTrackRender, StartsFromClearedLastNotes)
{
    QBRhythmicPattern* cycle = sixteen ("TIN");
    QBInstrumentTrack track ("Bols", nullptr, cycle);
    ZYMidiSequence sequence;
    track.setOutput (&sequence);
    QBPlaybackMgr::lastKey = 50;
    track.render (1, 1, 1);
    const std::vector<std::string> events = kinds (sequence);
    ASSERT_GE (events.size(), 3u);
    EXPECT_EQ (events[0], "0 cell 0000");
    EXPECT_EQ (events[1], "0 on 50");
    EXPECT_EQ (events[2], "480 cell 0001");
}

TEST_F (InstrumentTrackRender, ExpressionRampsFollowTheNotesOfTheirCycle)
{
    QBRhythmicPattern* cycle = sixteen();
    cycle->appendExpressionPoint (new QBSequencedPoint (1, 0, 127));
    cycle->appendExpressionPoint (new QBSequencedPoint (2, 0, 127));
    const std::vector<std::string> expression = expressionEvents (cycle, 2);
    // The first point ramps to itself from 127, the flat ramp to unit 2 sends one event; in both cycles.
    EXPECT_EQ (expression, (std::vector<std::string> { "4 cc11 127", "4 cc11 127", "7684 cc11 127", "7684 cc11 127" }));
}

// A stored expression value of 100,000,000 ramps as 127 would: one cycle sends one event per value step at
// most, however far the ramp reaches.
TEST_F (InstrumentTrackRender, AStoredValueBeyondTheControllerCannotMultiplyTheEvents)
{
    const struct
    {
        std::int32_t unit;
        std::string last;
    } rows[] = {
        { 17, "7624 cc11 126" },       // the end of the 16-beat cycle: 127 steps of 60 ticks
        { 10001, "4799968 cc11 126" }, // 10,000 beats on: 127 steps of 37,796 ticks
    };
    for (const auto& row : rows)
    {
        QBRhythmicPattern* cycle = sixteen();
        cycle->appendExpressionPoint (new QBSequencedPoint (1, 0, 0));
        cycle->appendExpressionPoint (new QBSequencedPoint (row.unit, 0, 100000000));
        const std::vector<std::string> expression = expressionEvents (cycle, 1);
        EXPECT_EQ (expression.size(), 128u) << row.unit;
        if (expression.size() != 128u)
            continue;
        EXPECT_EQ (expression.front(), "4 cc11 0") << row.unit;
        EXPECT_EQ (expression.back(), row.last) << row.unit;
    }
}

TEST_F (InstrumentTrackRender, WithoutAnInstrumentTheStrokesStillSound)
{
    QBRhythmicPattern* cycle = sixteen();
    QBInstrumentTrack track ("Tabla", nullptr, cycle);
    ASSERT_EQ (track.getInstrument(), nullptr);
    ZYMidiSequence sequence;
    track.setOutput (&sequence);
    track.render (1, 1, 1);
    const std::vector<std::string> events = kinds (sequence);
    EXPECT_NE (std::find (events.begin(), events.end(), "480 on 36"), events.end());
    // No instrument, no final note-offs: the loop's all-notes-off ends the last note.
    EXPECT_EQ (std::find (events.begin(), events.end(), "7680 off 36"), events.end());
    EXPECT_EQ (sequence.getLoopLength(), 7680);
}

TEST_F (InstrumentTrackRender, WithoutASequenceNothingIsSent)
{
    QBInstrumentTrack track;
    track.setTransposition (3);
    ZYMidiSequence sequence;
    track.setOutput (&sequence);
    EXPECT_EQ (track.render (1, 1, 2), 0);
    EXPECT_EQ (sequence.getEvents().getNumEvents(), 0);
    EXPECT_EQ (sequence.getLoopLength(), 0);
    EXPECT_EQ (track.getRenderedTransposition(), 3);
}

// At double speed two cycles take the time of one.
TEST_F (InstrumentTrackRender, SpeedFactorShortensTheLoop)
{
    QBRhythmicPattern* cycle = sixteen();
    QBInstrumentTrack track ("Tabla", nullptr, cycle);
    track.setInstrument (drum.get(), false);
    ZYMidiSequence sequence;
    track.setOutput (&sequence);
    track.render (2, 1, 2);
    EXPECT_EQ (sequence.getLoopLength(), 7680);
    track.render (1, 2, 1);
    EXPECT_EQ (sequence.getLoopLength(), 15360);
}

TEST_F (InstrumentTrackRender, UsedBeatsStopAtTheLastElementThatIsNotARest)
{
    QBInstrumentTrack none;
    EXPECT_EQ (none.getUsedBeats(), 0u);
    QBRhythmicPattern* cycle = sixteen();
    QBInstrumentTrack track ("Tabla", nullptr, cycle);
    // Without a catalogue there is no rest item: all 16 beats, plus 2.
    EXPECT_EQ (track.getUsedBeats(), 18u);
    EXPECT_EQ (cycle->elementCount(), 16u);
}

} // namespace
