/*
 * Exercises the track's defaults, its stream writing and reading, copying, and the replay of
 * rendered events. distinctTrack gives every stored field its own value, so a single expected text
 * pins the order of the fields, and reading it back shows which fields survive. For the version
 * tests, a FileVersion object is held across each read. Each test reads a hand-built frame
 * followed by a marker integer; the marker coming out intact shows the reader took exactly the
 * fields its version gates allow. Collect stands in for the receiver that replay hands events to,
 * so the tests can count and inspect what was handed out.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/engine/EngineStreamSupport.h"
#include "rw/RWCollectableInt.h"
#include "rw/RWOrdered.h"
#include "tracks/QBMIDIEvent.h"
#include "tracks/QBMIDITrack.h"
#include "tracks/QBTrack.h"

namespace
{

using namespace streamtest;
using Record = QBTrack::SettingsRecord;

TEST (Track, Defaults)
{
    const QBTrack track;
    EXPECT_EQ (track.getLevel(), 80);
    EXPECT_EQ (track.getTransposition(), 0);
    EXPECT_TRUE (track.isAltChannelAllowed());
    EXPECT_EQ (track.getValueC(), 0);
    EXPECT_FALSE (track.getFlagA());
    EXPECT_FALSE (track.getFlagB());
    const GTFraction whole (1, 1);
    EXPECT_TRUE (track.getFraction().isEqual (&whole));
    // Every one of the four settings records starts as { 0, 0, 1, 0 }.
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ (track.getSettingsRecord (i), (Record { 0, 0, 1, 0 }));
    EXPECT_EQ (track.getInstrument(), nullptr);
    EXPECT_FALSE (track.usesAltChannel());

    // Built with a name, a track starts at level 100 instead of the 80 that default construction
    // gives.
    const QBTrack named (nullptr, "Control");
    EXPECT_EQ (named.getLevel(), 100);
    EXPECT_EQ (named.getName(), RWCString ("Control"));
}

// A track with a distinct value in every stored field.
std::unique_ptr<QBTrack> distinctTrack()
{
    auto track = std::make_unique<QBTrack>();
    track->setName ("Tabla");
    track->setFlagA (true);
    track->setFraction (GTFraction (3, 4));
    track->setFlagB (true);
    track->setTransposition (-2);
    track->setLevel (90);
    track->setValueC (7);
    track->setAltChannelAllowed (false);
    // Record i becomes { 100 + i, 10(i+1)+1, 10(i+1)+2, 10(i+1)+3 }; for example, record 0 is {
    // 100, 11, 12, 13 }, so every stored number shows where it lands in the text.
    for (std::int32_t i = 0; i < 4; ++i)
        track->settingsRecord (static_cast<std::size_t> (i)) =
            Record { 100 + i, 10 * (i + 1) + 1, 10 * (i + 1) + 2, 10 * (i + 1) + 3 };
    track->addExtraObject (new RWCollectableInt (5));
    return track;
}

std::string lines (std::initializer_list<int> values)
{
    std::string text;
    for (int v : values)
        text += std::to_string (v) + "\r\n";
    return text;
}

TEST (Track, SaveOrder)
{
    const std::unique_ptr<QBTrack> track = distinctTrack();
    // The expected text runs: class tag 314, name, flag A, the 3/4 fraction frame, then flag B, 43
    // (record 4's d), -2 (transposition), and a null reference. After that come level 90, value C
    // 7, 0 (alt channel not allowed), and the records' c, b, d in the order record 0, record 2,
    // record 3 without its d, record 1. The extra-object list holding the integer 5 closes it.
    const std::string expected = ":314\r\n\\[:32779\r\n\\[5\r\n\"Tabla\"\\]1\r\n:40\r\n\\[3\r\n4\r\n\\]"
                                 + lines ({ 1, 43, -2 }) + "@0\r\n"
                                 + lines ({ 90, 7, 0, 12, 11, 13, 32, 31, 33, 42, 41, 22, 21, 23 })
                                 + ":32808\r\n\\[1\r\n:32778\r\n\\[5\r\n\\]\\]\\]";
    EXPECT_EQ (write (track.get()), expected);
}

TEST (Track, RoundTripKeepsEveryStoredField)
{
    const std::unique_ptr<QBTrack> track = distinctTrack();
    // HV312 is the first tag whose reading includes the extra objects, so the round trip can check
    // all the fields.
    FileVersion version ("HV312");
    std::unique_ptr<QBTrack> back = read<QBTrack> (write (track.get()));
    ASSERT_NE (back, nullptr);
    EXPECT_EQ (back->getName(), RWCString ("Tabla"));
    EXPECT_TRUE (back->getFlagA());
    EXPECT_TRUE (back->getFlagB());
    EXPECT_EQ (back->getFraction().getNumerator(), 3);
    EXPECT_EQ (back->getTransposition(), -2);
    EXPECT_EQ (back->getLevel(), 90);
    EXPECT_EQ (back->getValueC(), 7);
    EXPECT_FALSE (back->isAltChannelAllowed());
    // The records' a are not stored.
    for (std::int32_t i = 0; i < 4; ++i)
        EXPECT_EQ (back->getSettingsRecord (static_cast<std::size_t> (i)),
                   (Record { 0, 10 * (i + 1) + 1, 10 * (i + 1) + 2, 10 * (i + 1) + 3 }));
    // Exactly the one extra object written comes back, with its value 5.
    ASSERT_EQ (back->getExtraObjects().entries(), 1u);
    EXPECT_EQ (static_cast<const RWCollectableInt*> (back->getExtraObjects().at (0))->value(), 5);
}

// Hand-typed tracks of each version, read without an owner (the version of the file then applies),
// followed in their list by a marker that must come out intact: the tags just below, at and just above each
// gate ("HV304", "HV308", "HV311", "HV312").
TEST (Track, VersionGates)
{
    const struct
    {
        const char* tag;
        bool valueC;
        bool alt;
        bool records;
        bool extra;
    } rows[] = { { "HV300", false, false, false, false }, { "HV303", false, false, false, false },
                 { "HV304", true, false, false, false },  { "HV305", true, false, false, false },
                 { "HV307", true, false, false, false },  { "HV308", true, true, false, false },
                 { "HV309", true, true, false, false },   { "HV310", true, true, false, false },
                 { "HV311", true, true, true, false },    { "HV312", true, true, true, true },
                 { "HV313", true, true, true, true } };
    for (const auto& row : rows)
    {
        // These fields are read under every tag; the 43 in the middle is record 4's d.
        std::string guts =
            str ("Sitar") + num (1) + frame (40, num (3) + num (4)) + num (0) + num (43) + num (-2) + nil() + num (90);
        if (row.valueC)
            guts += num (7);
        if (row.alt)
            guts += num (0);
        if (row.records)
            guts += num (12) + num (11) + num (13) + num (32) + num (31) + num (33) + num (42) + num (41) + num (22)
                    + num (21) + num (23);
        if (row.extra)
            guts += list ({ integer (5), integer (6) });
        FileVersion version (row.tag);
        // The marker 77 sits after the track, so any field read beyond or short of what the tag
        // allows would shift into it.
        std::unique_ptr<RWOrdered> held = read<RWOrdered> (list ({ frame (314, guts), integer (77) }));
        ASSERT_TRUE (held && held->entries() == 2) << row.tag;
        std::unique_ptr<QBTrack> track (dynamic_cast<QBTrack*> (held->at (0)));
        std::unique_ptr<RWCollectable> marker (held->at (1));
        held->clear();
        ASSERT_NE (track, nullptr) << row.tag;
        ASSERT_NE (dynamic_cast<RWCollectableInt*> (marker.get()), nullptr) << row.tag;
        EXPECT_EQ (static_cast<RWCollectableInt*> (marker.get())->value(), 77) << row.tag;

        EXPECT_EQ (track->getName(), RWCString ("Sitar")) << row.tag;
        EXPECT_TRUE (track->getFlagA()) << row.tag;
        EXPECT_FALSE (track->getFlagB()) << row.tag;
        // Record 4's d comes with the oldest fields.
        EXPECT_EQ (track->getSettingsRecord (3).d, 43) << row.tag;
        EXPECT_EQ (track->getTransposition(), -2) << row.tag;
        EXPECT_EQ (track->getLevel(), 90) << row.tag;
        EXPECT_EQ (track->getValueC(), row.valueC ? 7 : 0) << row.tag;
        EXPECT_EQ (track->isAltChannelAllowed(), ! row.alt) << row.tag;
        if (row.records)
        {
            EXPECT_EQ (track->getSettingsRecord (0), (Record { 0, 11, 12, 13 })) << row.tag;
            EXPECT_EQ (track->getSettingsRecord (1), (Record { 0, 21, 22, 23 })) << row.tag;
            EXPECT_EQ (track->getSettingsRecord (2), (Record { 0, 31, 32, 33 })) << row.tag;
            EXPECT_EQ (track->getSettingsRecord (3), (Record { 0, 41, 42, 43 })) << row.tag;
        }
        else
        {
            // With no records in the file, the first three records keep their defaults and record
            // 4 differs only by the d of 43 read earlier.
            for (std::size_t i = 0; i < 3; ++i)
                EXPECT_EQ (track->getSettingsRecord (i), (Record { 0, 0, 1, 0 })) << row.tag;
            EXPECT_EQ (track->getSettingsRecord (3), (Record { 0, 0, 1, 43 })) << row.tag;
        }
        EXPECT_EQ (track->getExtraObjects().entries(), row.extra ? 2u : 0u) << row.tag;
    }
}

// Each track owns its extra objects: a copy has its own.
TEST (Track, CopyOwnsCopiesOfTheExtraObjects)
{
    auto track = std::make_unique<QBTrack> (nullptr, "Control");
    track->addExtraObject (new RWCollectableInt (1));
    track->addExtraObject (new RWCollectableInt (2));
    auto copy = std::unique_ptr<QBTrack> (static_cast<QBTrack*> (track->copy()));
    ASSERT_EQ (copy->getExtraObjects().entries(), 2u);
    EXPECT_NE (copy->getExtraObjects().at (0), track->getExtraObjects().at (0));
    EXPECT_TRUE (copy->getExtraObjects().at (1)->isEqual (track->getExtraObjects().at (1)));
    // The copy also keeps the level of 100 that the named constructor gave the source.
    EXPECT_EQ (copy->getLevel(), 100);
    // Deleting the source first shows that the copy's extra objects do not depend on the source's.
    track.reset();
    EXPECT_EQ (static_cast<const RWCollectableInt*> (copy->getExtraObjects().at (0))->value(), 1);
}

// Stores each event that replay hands out, by value, in the order received.
class Collect : public QBMIDIEventReceiver
{
public:
    void receiveEvent (const QBMIDIEvent& event) override { events.push_back (event); }
    std::vector<QBMIDIEvent> events;
};

// Builds a note-like event; data bytes default to 60 and 100 unless given.
QBMIDIEvent* event (std::uint32_t time, std::uint8_t status, std::uint8_t data1 = 60, std::uint8_t data2 = 100)
{
    return new QBMIDIEvent (time, status, data1, data2);
}

TEST (TrackReplay, EmptyTrackHandsOutNothing)
{
    QBTrack track;
    Collect out;
    // With nothing rendered, replay returns false and hands nothing out.
    EXPECT_FALSE (track.replay (0, out));
    EXPECT_TRUE (out.events.empty());
}

// Events at 0, 480 (note-on, pitch wheel, controller) and 960; a track of level 90 transposed by 3 since
// its last render.
TEST (TrackReplay, EventsOfOneTickCarryTheOffsetsByStatus)
{
    QBTrack track;
    track.setLevel (90);
    track.setRenderedTransposition (2);
    track.setTransposition (5);
    QBMIDITrack& rendered = track.firstRendered();
    rendered.appendEvent (event (0, 0x90));
    rendered.appendEvent (event (480, 0x91));
    rendered.appendEvent (event (480, 0xE0));
    rendered.appendEvent (event (480, 0xB0));
    rendered.appendEvent (event (960, 0x90));
    // Five events share three distinct ticks (0, 480, 960), so the time index holds three entries.
    EXPECT_EQ (rendered.indexedTimes(), 3u);

    Collect out;
    // Only the three events at tick 480 are handed out, in the order they were appended.
    EXPECT_TRUE (track.replay (480, out));
    ASSERT_EQ (out.events.size(), 3u);
    // The note-on gets both offsets: -10 matches level 90 against 100, and 3 is transposition 5
    // minus the rendered 2.
    EXPECT_EQ (out.events[0].velocityOffset, -10);
    EXPECT_EQ (out.events[0].transpositionOffset, 3);
    // The pitch-wheel event carries the transposition offset but no velocity offset; the
    // controller that follows carries neither.
    EXPECT_EQ (out.events[1].velocityOffset, 0);
    EXPECT_EQ (out.events[1].transpositionOffset, 3);
    EXPECT_EQ (out.events[2].velocityOffset, 0);
    EXPECT_EQ (out.events[2].transpositionOffset, 0);
    EXPECT_EQ (out.events[2].status, 0xB0);

    // Times between and after the events.
    const struct
    {
        std::uint32_t time;
        bool late;
        bool answer;
    } rows[] = {
        { 100, false, true }, { 960, false, true }, { 961, false, false }, { 1500, true, true }, { 1501, true, false }
    };
    // The answer is true while the time is not past the last event: 960 gives true and 961 gives
    // false, and a late event at 1500 moves the limit to 1500.
    for (const auto& row : rows)
    {
        QBMIDITrack copy (rendered);
        if (row.late)
            copy.appendLateEvent (event (1500, 0x90));
        Collect none;
        EXPECT_EQ (copy.replay (row.time, none, 0, 0), row.answer) << row.time;
        // A copy has no time index: nothing is handed out.
        EXPECT_TRUE (none.events.empty()) << row.time;
    }
}

TEST (TrackReplay, ClearRenderedEmptiesOnlyTheFirstList)
{
    QBTrack track;
    track.firstRendered().appendEvent (event (0, 0x90));
    track.secondRendered().appendEvent (event (0, 0x90));
    track.secondRendered().setCount (3);
    // Clearing returns 0 and empties the first list, while the second list keeps its event and its
    // count of 3.
    EXPECT_EQ (track.clearRendered (1, 2), 0);
    EXPECT_TRUE (track.firstRendered().getEvents().isEmpty());
    EXPECT_EQ (track.secondRendered().getEvents().entries(), 1u);
    EXPECT_EQ (track.secondRendered().getCount(), 3);
    Collect out;
    // The one event handed out can only come from the second list, because the first is now empty.
    EXPECT_TRUE (track.replay (0, out));
    EXPECT_EQ (out.events.size(), 1u);
}

} // namespace
