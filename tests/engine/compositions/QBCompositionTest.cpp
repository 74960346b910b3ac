/*
 * Tests the composition class in four areas: the tick and duration arithmetic of its positions,
 * the preview composition built around one catalogue item, channel assignment over its tracks, and
 * its stream form. The stream tests write with the support writer and read back with its reader.
 * They also read hand-built texts of older tags, assembled from frame, number, string, list and
 * reference helpers, so that each version gate is checked just below, at and just above its
 * boundary tag. Reading a composition changes the process-wide file version that the compositions
 * manager reports, so some expectations are about that version as well as the composition. Copying
 * and deleting are checked for track ownership and owner pointers.
 */
#include "compositions/QBComposition.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/engine/ComponentsTestSupport.h"
#include "support/engine/EngineStreamSupport.h"
#include "loops/QBLoopRange.h"
#include "rw/RWOrdered.h"
#include "tracks/QBInstrumentTrack.h"

namespace
{

using namespace streamtest;

// Formats a fraction as numerator/denominator so that expectations compare as text; for example,
// 33/2 prints as "33/2".
std::string frac (const GTFraction& f)
{
    return std::to_string (f.getNumerator()) + "/" + std::to_string (f.getDenominator());
}

// ---- positions and the preview composition ------------------------------------------------------------

struct TickCase
{
    std::int32_t numerator;
    std::uint32_t denominator;
    std::int32_t ticks;
};

void PrintTo (const TickCase& c, std::ostream* os)
{
    *os << c.numerator << "/" << c.denominator;
}

class BeatsToTick : public ::testing::TestWithParam<TickCase>
{
};

TEST_P (BeatsToTick, CountsFromBeatOneInStepsOfFour)
{
    // The rows show that beat 1 is tick 0 and that each beat after it is 480 ticks, rounded down
    // to a step of four. 3/2 gives 240 and 7/5 gives 2/5 × 480 = 192. 1009/1000 gives 0.009 × 480
    // = 4.32, which becomes 4. Positions before beat one (1/3, 0 and -3) give 0.
    EXPECT_EQ (QBComposition::beatsToTick (GTFraction (GetParam().numerator, GetParam().denominator)),
               GetParam().ticks);
}

INSTANTIATE_TEST_SUITE_P (Positions, BeatsToTick,
                          ::testing::Values (TickCase { 1, 1, 0 }, TickCase { 2, 1, 480 }, TickCase { 3, 2, 240 },
                                             TickCase { 1, 3, 0 }, TickCase { 7, 5, 192 }, TickCase { 1009, 1000, 4 },
                                             TickCase { 0, 1, 0 }, TickCase { -3, 1, 0 }));

// An item of a loaded catalogue: a sequence in the root folder of an instrument's current catalogue.
struct PreviewItem
{
    // An instrument named Tabla holds a Teentaal cycle placed in the first root folder of its
    // current catalogue. The item is only a pointer into that catalogue, and the instrument field
    // keeps the catalogue alive for the test.
    PreviewItem() : instrument (comptest::makeInstrument ("Tabla", 36, {}))
    {
        QBFactory* catalogue = instrument->getCurrentCatalogue();
        item = cattest::place (*catalogue, catalogue->firstRootFolder(), new cattest::TestCycle ("Teentaal", 0, 6));
    }
    std::unique_ptr<QBInstrument> instrument;
    cattest::TestCycle* item = nullptr;
};

struct DurationCase
{
    std::int32_t length;
    std::int32_t tempo;
    int cycles;
    std::int32_t valueA;
};

void PrintTo (const DurationCase& c, std::ostream* os)
{
    *os << c.length << " beats at " << c.tempo << ", " << c.cycles << " cycles";
}

class CurrentItem : public ::testing::TestWithParam<DurationCase>
{
};

TEST_P (CurrentItem, ValueAIsTheDurationOfTheCyclesInTenthsOfASecond)
{
    PreviewItem preview;
    const DurationCase& c = GetParam();
    QBComposition composition ("Tabla", preview.item, GTFraction (c.tempo, 1), GTFraction (c.length, 1), c.cycles);
    // Value A is the duration in tenths of a second, computed as beats × cycles at the tempo. For
    // example, 16 beats × 3 cycles at 120 per minute is 24 s, which gives 240. 7 × 3 at 90 gives
    // 14 s, which gives 140. A single beat at 700 is about 0.86 tenths, and the row expects 1.
    EXPECT_EQ (composition.getValueA(), c.valueA);
}

INSTANTIATE_TEST_SUITE_P (Durations, CurrentItem,
                          ::testing::Values (DurationCase { 16, 120, 3, 240 }, DurationCase { 1, 700, 1, 1 },
                                             DurationCase { 7, 90, 3, 140 }, DurationCase { 5, 120, 2, 50 }));

TEST (CurrentItemComposition, HoldsOneInstrumentTrackForTheItem)
{
    PreviewItem preview;
    // No cycle count is passed here. A value A of 330 with 33/2 beats at 90 implies 3 cycles: 49.5
    // beats at 90 per minute is 33 s.
    QBComposition composition ("Tabla", preview.item, GTFraction (90, 1), GTFraction (33, 2));

    EXPECT_EQ (composition.getName(), RWCString ("Current Item"));
    EXPECT_EQ (composition.getValueA(), 330);
    EXPECT_EQ (composition.getValueB(), 0);
    EXPECT_EQ (composition.getValueC(), 0);
    EXPECT_EQ (composition.getValueD(), 0);
    EXPECT_EQ (frac (composition.getTempo()), "90/1");
    EXPECT_EQ (frac (composition.getLength()), "33/2");
    EXPECT_EQ (frac (composition.getFractionE()), "4/1");
    EXPECT_EQ (frac (composition.getLegacyLoopStart()), "0/1");
    EXPECT_EQ (frac (composition.getLegacyLoopEnd()), "0/1");
    EXPECT_EQ (composition.getFloatF(), 0.0f);
    EXPECT_EQ (composition.getFloatG(), 0.0f);
    EXPECT_EQ (frac (composition.getFractionI()), "1/1");
    EXPECT_EQ (composition.getLoopRanges().entries(), 0u);
    // The preview's control track is a default track: no name, no owner, level 80.
    EXPECT_EQ (composition.getControlTrack().getName(), RWCString (""));
    EXPECT_EQ (composition.getControlTrack().getOwner(), nullptr);
    EXPECT_EQ (composition.getControlTrack().getLevel(), 80);

    ASSERT_EQ (composition.getTracks().entries(), 1u);
    auto* track = dynamic_cast<QBInstrumentTrack*> (composition.getTrack (0));
    ASSERT_NE (track, nullptr);
    EXPECT_EQ (track->getOwner(), &composition);
    EXPECT_EQ (track->getSequence(), preview.item);
    EXPECT_EQ (track->getInstrument(), preview.instrument.get());
    // The preview track borrows the instrument rather than owning it.
    EXPECT_FALSE (track->ownsInstrument());
    EXPECT_EQ (track->getName(), RWCString ("Tabla"));
    // An index past the last track gives null rather than failing.
    EXPECT_EQ (composition.getTrack (1), nullptr);
}

TEST (CurrentItemComposition, ATempoOfZeroIsAnErrorBeforeAnythingIsBuilt)
{
    PreviewItem preview;
    std::unique_ptr<QBComposition> composition;
    // A zero tempo throws GTFractionError from the constructor. The check that follows shows that
    // no instrument track was left set on the instrument by the partial build.
    EXPECT_THROW (composition =
                      std::make_unique<QBComposition> ("Tabla", preview.item, GTFraction (0, 1), GTFraction (16, 1)),
                  GTFractionError);
    EXPECT_EQ (composition, nullptr);
    EXPECT_EQ (preview.instrument->getInstrumentTrack(), nullptr);
}

// ---- channels -------------------------------------------------------------------------------------------

struct TrackSetup
{
    std::int16_t channel;
    bool needsOwnChannel;
};

struct ChannelCase
{
    const char* name;
    std::vector<TrackSetup> tracks;
    std::vector<std::int16_t> altChannels;
};

class AssignChannels : public ::testing::TestWithParam<ChannelCase>
{
};

TEST_P (AssignChannels, GivesTracksThatNeedItAFreeChannelOtherThanNine)
{
    // One instrument with a part on the alternate channel, one without.
    std::unique_ptr<QBInstrument> withAlt = comptest::makeInstrument ("Sitar", 60, {});
    // Only the Sitar's first part gets an alternate channel. Tracks marked needsOwnChannel play
    // the Sitar, and the others play the Tabla.
    static_cast<QBInstrumentPart*> (withAlt->getParts().at (0))->setAltChannel (1);
    std::unique_ptr<QBInstrument> plain = comptest::makeInstrument ("Tabla", 36, {});

    QBComposition composition;
    for (const TrackSetup& setup : GetParam().tracks)
    {
        auto* track = new QBInstrumentTrack;
        track->setOwner (&composition);
        track->setInstrument (setup.needsOwnChannel ? withAlt.get() : plain.get(), false);
        track->setChannel (setup.channel);
        // Setting -5 first means the expected values can only come from assignChannels.
        track->setAltChannel (-5);
        composition.addTrack (track);
    }
    composition.addTrack (new QBTrack (&composition, "Plain")); // a track without channels is passed over

    composition.assignChannels();

    std::vector<std::int16_t> got;
    // Only the instrument tracks are read back; the plain track added last is left out of the
    // comparison.
    for (std::size_t i = 0; i < GetParam().tracks.size(); ++i)
        got.push_back (static_cast<QBInstrumentTrack*> (composition.getTrack (i))->getAltChannel());
    EXPECT_EQ (got, GetParam().altChannels);
}

std::vector<TrackSetup> occupied (int from, int to)
{
    std::vector<TrackSetup> tracks;
    for (int channel = from; channel <= to; ++channel)
        tracks.push_back ({ static_cast<std::int16_t> (channel), false });
    return tracks;
}

std::vector<std::int16_t> sameChannels (int from, int to)
{
    std::vector<std::int16_t> channels;
    for (int channel = from; channel <= to; ++channel)
        channels.push_back (static_cast<std::int16_t> (channel));
    return channels;
}

std::vector<ChannelCase> channelCases()
{
    // SkipsChannelsInUse: channels 1, 0 and 2 are already held, so the track on 0 that needs its
    // own channel gets 3, the lowest free one. A track that needs no channel of its own keeps its
    // channel as its alternate channel.
    std::vector<ChannelCase> cases = {
        { "TwoTracksOnZero", { { 0, true }, { 0, true } }, { 1, 2 } },
        { "OneTrackOnZero", { { 0, true } }, { 1 } },
        { "NoNeed", { { 3, false }, { 5, false } }, { 3, 5 } },
        { "SkipsChannelsInUse", { { 1, false }, { 0, true }, { 2, false } }, { 1, 3, 2 } },
    };
    // Tracks fill channels 0 to 8, so the needing track on 0 skips channel 9 and gets 10.
    ChannelCase nine { "NeverNine", occupied (0, 8), sameChannels (0, 8) };
    nine.tracks.push_back ({ 0, true });
    nine.altChannels.push_back (10);
    cases.push_back (nine);
    // Channels 0 to 14 are held and 9 is never given out, so no channel is free for the needing
    // track on 15; it ends with its own channel, 15.
    ChannelCase full { "AllTaken", occupied (0, 14), sameChannels (0, 14) };
    full.tracks.push_back ({ 15, true });
    full.altChannels.push_back (15);
    cases.push_back (full);
    return cases;
}

// Each instance is named after its row, so a failure names the case.
INSTANTIATE_TEST_SUITE_P (Tracks, AssignChannels, ::testing::ValuesIn (channelCases()),
                          [] (const ::testing::TestParamInfo<ChannelCase>& row) {
                              return std::string (row.param.name);
                          });

// ---- stream form ----------------------------------------------------------------------------------------

TEST (CompositionStream, ADefaultCompositionStartsWithTheTagAndTheIntsInStoredOrder)
{
    QBComposition composition;
    const std::string text = write (&composition);
    const std::string prefix =
        ":313\r\n\\[:32779\r\n\\[5\r\n\"HV313\"\\]:32779\r\n\\[0\r\n\"\"\\]:32808\r\n\\[0\r\n\\]3\r\n4\r\n-1\r\n1\r\n:314\r\n\\[";
    // Only the start of the written text is compared against the expected prefix.
    EXPECT_EQ (text.substr (0, prefix.size()), prefix);
    // The float 0.9f, widened to double, prints as this decimal. It is searched for anywhere
    // because it comes later in the text.
    EXPECT_NE (text.find ("8.9999997615814209e-001"), std::string::npos) << "float F";
}

// A composition made by the object factory has the control track "Control", owned, at the engine's track
// level.
TEST (CompositionStream, ADefaultCompositionOwnsItsControlTrack)
{
    QBComposition composition;
    EXPECT_EQ (composition.getControlTrack().getName(), RWCString ("Control"));
    EXPECT_EQ (composition.getControlTrack().getOwner(), &composition);
    // These values contrast with the preview composition's control track, which is unnamed,
    // unowned and at level 80.
    EXPECT_EQ (composition.getControlTrack().getLevel(), 100);
}

TEST (CompositionStream, WhatIsWrittenReadsBackTheSame)
{
    QBComposition composition;
    composition.setName ("Take");
    composition.setValues (11, 12, 13, 14);
    composition.setTempo (GTFraction (95, 1));
    composition.setLength (GTFraction (7, 2));
    composition.setFloats (0.25f, 0.5f);
    composition.setTextH ("notes");
    composition.addTrack (new QBTrack (&composition, "Second"));
    auto* range = new QBLoopRange (480, 1920, 1, &composition);
    composition.addLoopRange (range);
    composition.setFilePath ("C:\\Songs\\Take.krc");

    std::unique_ptr<QBComposition> read = streamtest::read<QBComposition> (write (&composition));
    ASSERT_TRUE (read);
    EXPECT_EQ (read->getName(), RWCString ("Take"));
    EXPECT_EQ (read->getValueA(), 11);
    EXPECT_EQ (read->getValueB(), 12);
    EXPECT_EQ (read->getValueC(), 13);
    EXPECT_EQ (read->getValueD(), 14);
    EXPECT_EQ (frac (read->getTempo()), "95/1");
    EXPECT_EQ (frac (read->getLength()), "7/2");
    EXPECT_EQ (read->getFloatF(), 0.25f);
    EXPECT_EQ (read->getFloatG(), 0.5f);
    EXPECT_EQ (read->getTextH(), RWCString ("notes"));
    // The file path is not part of the stream form, so it reads back empty.
    EXPECT_EQ (read->getFilePath(), RWCString (""));
    // The composition read back reports HV313, the tag found at the head of the written text.
    EXPECT_EQ (read->getFileVersion(), RWCString ("HV313"));
    EXPECT_EQ (read->getControlTrack().getOwner(), read.get());
    ASSERT_EQ (read->getTracks().entries(), 1u);
    EXPECT_EQ (read->getTrack (0)->getName(), RWCString ("Second"));
    EXPECT_EQ (read->getTrack (0)->getOwner(), read.get());
    ASSERT_EQ (read->getLoopRanges().entries(), 1u);
    const auto* readRange = static_cast<const QBLoopRange*> (read->getLoopRanges().at (0));
    EXPECT_EQ (readRange->getStart(), 480);
    EXPECT_EQ (readRange->getEnd(), 1920);
    EXPECT_EQ (readRange->getEnabled(), 1);
    EXPECT_EQ (readRange->getOwner(), read.get());
    // The legacy loop fields are reset by every read; written again, the file is stable.
    EXPECT_EQ (frac (read->getLegacyLoopStart()), "0/1");
    EXPECT_EQ (frac (read->getLegacyLoopEnd()), "0/1");
    const std::string again = write (read.get());
    std::unique_ptr<QBComposition> reread = streamtest::read<QBComposition> (again);
    ASSERT_TRUE (reread);
    EXPECT_EQ (write (reread.get()), again);
}

// Hand-typed compositions of older versions. Entries: 1 the composition, 2 the tag, 3 the name, 4 the
// tracks, 5 the control track, 6 its name, 7 its fraction, 8 tempo, 9 fraction E, 10 length, 11 the loop
// start.
std::string controlTrack (const std::string& version)
{
    // Each gate appends fields in the order the reader takes them: one number at HV304, another at
    // HV308, the numbers 0 to 10 at HV311, and an empty list at HV312. Comparing tags as strings
    // orders them correctly because every tag shares the HV3 prefix and the same length. ref (1)
    // points back to entry 1, the composition.
    std::string guts =
        str ("Control") + num (0) + frame (40, num (1) + num (1)) + num (0) + num (0) + num (0) + ref (1) + num (100);
    if (version >= "HV304")
        guts += num (0);
    if (version >= "HV308")
        guts += num (1);
    if (version >= "HV311")
        for (int i = 0; i < 11; ++i)
            guts += num (i);
    if (version >= "HV312")
        guts += list ({});
    return frame (314, guts);
}

std::string fraction (int n, int d)
{
    return frame (40, num (n) + num (d));
}

std::string olderComposition (const std::string& version, const std::string& loop)
{
    // The loop argument is appended unchanged after the length, so each case supplies exactly the
    // tail that its tag reads.
    return frame (313, str (version) + str ("Old") + list ({}) + num (3) + num (4) + num (-1) + num (1)
                           + controlTrack (version) + fraction (120, 1) + fraction (4, 1) + fraction (16, 1) + loop);
}

struct GateCase
{
    const char* name;
    std::string text;
    bool hasRange;
    std::int32_t start;
    std::int32_t end;
    std::int32_t enabled;
};

class CompositionVersions : public ::testing::TestWithParam<GateCase>
{
};

TEST_P (CompositionVersions, OlderFilesReadTheirFieldsAndTurnTheLegacyLoopIntoARange)
{
    std::unique_ptr<QBComposition> read = streamtest::read<QBComposition> (GetParam().text);
    ASSERT_TRUE (read);
    EXPECT_EQ (read->getName(), RWCString ("Old"));
    EXPECT_EQ (read->getValueA(), 4);
    EXPECT_EQ (frac (read->getLength()), "16/1");
    EXPECT_EQ (read->getControlTrack().getLevel(), 100);
    EXPECT_EQ (read->getFloatF(), 0.9f);
    EXPECT_EQ (read->getFloatG(), 0.0f);
    EXPECT_EQ (read->getTextH(), RWCString (""));
    EXPECT_EQ (read->getLegacyLoopSwitch(), 0u);
    EXPECT_EQ (frac (read->getLegacyLoopStart()), "0/1");
    EXPECT_EQ (frac (read->getLegacyLoopEnd()), "0/1");
    EXPECT_EQ (read->getFileVersion(), RWCString ("HV313"));
    ASSERT_EQ (read->getLoopRanges().entries(), GetParam().hasRange ? 1u : 0u);
    if (GetParam().hasRange)
    {
        const auto* range = static_cast<const QBLoopRange*> (read->getLoopRanges().at (0));
        EXPECT_EQ (range->getStart(), GetParam().start);
        EXPECT_EQ (range->getEnd(), GetParam().end);
        EXPECT_EQ (range->getEnabled(), GetParam().enabled);
        EXPECT_EQ (range->getOwner(), read.get());
    }
}

INSTANTIATE_TEST_SUITE_P (
    Tags, CompositionVersions,
    ::testing::Values (GateCase { "HV304WithoutLoop", olderComposition ("HV304", ""), false, 0, 0, 0 },
                       GateCase { "HV308LoopBecomesARange",
                                  olderComposition ("HV308", num (1) + fraction (2, 1) + fraction (4, 1)), true, 480,
                                  1440, 1 },
                       GateCase { "HV308LoopEndSharesTheStartsFrame",
                                  olderComposition ("HV308", num (1) + fraction (2, 1) + ref (11)), true, 480, 480, 1 },
                       GateCase { "HV308LoopSwitchedOff",
                                  olderComposition ("HV308", num (0) + fraction (2, 1) + fraction (4, 1)), false, 0, 0,
                                  0 }),
    [] (const ::testing::TestParamInfo<GateCase>& row) { return std::string (row.param.name); });

// The tags just below, at and just above each gate of a composition ("HV306" legacy loop, "HV311" loop
// ranges, "HV312" floats, text and fraction I, "HV313" the newest that reads). Each file holds the fields
// of its tag: a legacy loop switched on from 2/1 to 4/1, a stored range from 96 to 192, float F 0.25.
TEST (CompositionStream, EachGateAtItsBoundaryTag)
{
    // The stored range is written with the engine's own writer and placed into the hand-built text
    // as a list member.
    const QBLoopRange stored (96, 192, 1, nullptr);
    const std::string range = write (&stored);
    const struct
    {
        const char* tag;
        bool legacyLoop;
        bool ranges;
        bool floats;
        std::int32_t start; // of the one range; -1: no range
        std::int32_t end;
    } rows[] = {
        { "HV305", false, false, false, -1, -1 },   { "HV306", true, false, false, 480, 1440 },
        { "HV307", true, false, false, 480, 1440 }, { "HV310", true, false, false, 480, 1440 },
        { "HV311", true, true, false, 96, 192 },    { "HV312", true, true, true, 96, 192 },
        { "HV313", true, true, true, 96, 192 },
    };
    // The HV311 and later rows carry both a legacy loop and a stored range, yet each ends with one
    // range, the stored 96 to 192. From that tag on, the legacy loop adds no range of its own.
    for (const auto& row : rows)
    {
        std::string loop;
        if (row.legacyLoop)
            loop += num (1) + fraction (2, 1) + fraction (4, 1);
        if (row.ranges)
            loop += list ({ range });
        if (row.floats)
            loop += "2.5e-001\n5.0e-001\n" + str ("h") + fraction (3, 4);
        std::unique_ptr<QBComposition> read = streamtest::read<QBComposition> (olderComposition (row.tag, loop));
        ASSERT_TRUE (read) << row.tag;
        EXPECT_EQ (read->getControlTrack().getLevel(), 100) << row.tag;
        EXPECT_EQ (read->getLegacyLoopSwitch(), 0u) << row.tag;
        ASSERT_EQ (read->getLoopRanges().entries(), row.start < 0 ? 0u : 1u) << row.tag;
        if (row.start >= 0)
        {
            const auto* first = static_cast<const QBLoopRange*> (read->getLoopRanges().at (0));
            EXPECT_EQ (first->getStart(), row.start) << row.tag;
            EXPECT_EQ (first->getEnd(), row.end) << row.tag;
            EXPECT_EQ (first->getEnabled(), 1) << row.tag;
        }
        // Tags below HV312 fall back to float F 0.9, float G 0, an empty text H and fraction I
        // 1/1.
        EXPECT_EQ (read->getFloatF(), row.floats ? 0.25f : 0.9f) << row.tag;
        EXPECT_EQ (read->getFloatG(), row.floats ? 0.5f : 0.0f) << row.tag;
        EXPECT_EQ (read->getTextH(), RWCString (row.floats ? "h" : "")) << row.tag;
        EXPECT_EQ (frac (read->getFractionI()), row.floats ? "3/4" : "1/1") << row.tag;
        // Every row reads back reporting HV313, not the file's own older tag.
        EXPECT_EQ (read->getFileVersion(), RWCString ("HV313")) << row.tag;
    }
    // Just above the newest tag the file fails its read, whatever it holds.
    const std::string newer = olderComposition ("HV314", num (1) + fraction (2, 1) + fraction (4, 1) + list ({ range })
                                                             + "2.5e-001\n5.0e-001\n" + str ("h") + fraction (3, 4));
    // readError gives the message of the failed read, and this message must mention a newer
    // version.
    EXPECT_NE (readError (newer).find ("newer version"), std::string::npos);
}

// A track that plays a library item writes the item's instrument with its library: the item, and the
// sequence it is linked to, come back with it.
TEST (CompositionStream, ATrackReadsBackWithItsItemAndItsLinkedSequence)
{
    PreviewItem preview;
    QBFactory* catalogue = preview.instrument->getCurrentCatalogue();
    auto* linked = cattest::place (*catalogue, catalogue->firstRootFolder(), new cattest::TestCycle ("Rupak", 0, 6));
    preview.item->setLength (GTFraction (4, 1));
    linked->setLength (GTFraction (7, 1));
    // Teentaal now links to Rupak in the same catalogue, so writing the track's instrument must
    // carry both sequences.
    preview.item->setLinkedSequence (linked);
    QBComposition composition ("Tabla", preview.item, GTFraction (120, 1), GTFraction (4, 1));

    std::unique_ptr<QBComposition> read = streamtest::read<QBComposition> (write (&composition));
    ASSERT_TRUE (read);
    auto* track = dynamic_cast<QBInstrumentTrack*> (read->getTrack (0));
    ASSERT_NE (track, nullptr);
    ASSERT_NE (track->getInstrument(), nullptr);
    const QBRhythmicSequence* item = track->getSequence();
    ASSERT_NE (item, nullptr);
    EXPECT_EQ (item->getName(), RWCString ("Teentaal"));
    // The read item belongs to the current catalogue of the instrument that the track read. This
    // shows that the instrument and its library came back together.
    EXPECT_EQ (item->getFactory(), track->getInstrument()->getCurrentCatalogue());
    ASSERT_NE (item->getLinkedSequence(), nullptr);
    EXPECT_EQ (item->getLinkedSequence()->getName(), RWCString ("Rupak"));
}

TEST (CompositionStream, AFileOfANewerVersionFailsTheRead)
{
    QBComposition composition;
    std::string text = write (&composition);
    // Only the tag is raised to HV314 before the read.
    text.replace (text.find ("HV313"), 5, "HV314");
    EXPECT_NE (readError (text).find ("newer version"), std::string::npos);
    // The manager still reports HV314 after the failed read, so the version was set before the
    // read was rejected.
    EXPECT_EQ (QBCompositionsMgr::instance().getFileVersion(), RWCString ("HV314"));
}

// A composition whose tracks play one instrument, read back and deleted: its tracks go in list order, the
// first of them with the instrument it owns, and the one after it must not reach the instrument then.
TEST (CompositionStream, TracksSharingAnInstrumentAreDeletedWithoutTouchingItAfterItGoes)
{
    std::unique_ptr<QBInstrument> drum = comptest::makeInstrument ("Played", 40, {});
    QBComposition composition;
    for (int i = 0; i < 2; ++i)
    {
        auto* track = new QBInstrumentTrack;
        track->setOwner (&composition);
        track->setInstrument (drum.get(), false);
        composition.addTrack (track);
    }
    std::unique_ptr<QBComposition> read = streamtest::read<QBComposition> (write (&composition));
    ASSERT_NE (read, nullptr);
    ASSERT_EQ (read->getTracks().entries(), 2u);
    const auto* first = static_cast<const QBInstrumentTrack*> (read->getTrack (0));
    // After the read only the first track owns the shared instrument, while the second points at
    // the same object.
    EXPECT_TRUE (first->ownsInstrument());
    EXPECT_EQ (first->getInstrument(), static_cast<const QBInstrumentTrack*> (read->getTrack (1))->getInstrument());
    // This deletion is itself the check; it has no expectation of its own.
    read.reset();
}

// A composition read inside another object gives its tag to what it holds; what the outer read reads after
// it sees the outer file's tag again.
TEST (CompositionStream, ACompositionInsideAnotherReadPutsTheFileVersionBack)
{
    QBComposition composition;
    RWOrdered outer;
    outer.insert (&composition);
    const std::string text = write (&outer);
    // clear removes the pointer without deleting the composition on the stack, which the
    // composition's own destructor handles.
    outer.clear();
    // After the read the manager must report this HV312, not the HV313 of the nested composition.
    const FileVersion version ("HV312");
    std::unique_ptr<RWOrdered> read = streamtest::read<RWOrdered> (text);
    ASSERT_TRUE (read && read->entries() == 1u);
    // clearAndDestroy deletes the read composition that the collection holds.
    read->clearAndDestroy();
    EXPECT_EQ (QBCompositionsMgr::instance().getFileVersion(), RWCString ("HV312"));
}

TEST (CompositionStream, TracksMustBeTracks)
{
    std::string text = olderComposition ("HV304", "");
    // The empty track list is replaced by one holding a fraction, which is not a track, so the
    // read reports an error.
    text.replace (text.find (list ({})), list ({}).size(), list ({ fraction (1, 2) }));
    EXPECT_NE (readError (text), "");

    // Nil members are dropped.
    text = olderComposition ("HV304", "");
    text.replace (text.find (list ({})), list ({}).size(), list ({ nil() }));
    std::unique_ptr<QBComposition> read = streamtest::read<QBComposition> (text);
    ASSERT_TRUE (read);
    EXPECT_EQ (read->getTracks().entries(), 0u);
}

TEST (CompositionStream, ACopyCopiesEachTrackThroughItsOwnClass)
{
    PreviewItem preview;
    QBComposition composition ("Tabla", preview.item, GTFraction (120, 1), GTFraction (16, 1));
    composition.addLoopRange (new QBLoopRange (0, 960, 1, &composition));
    // copy returns a new composition that the unique_ptr takes over. Each track is copied through
    // its own class, and every owner pointer, including those of the control track and the loop
    // range, must point at the copy.
    std::unique_ptr<QBComposition> copied (static_cast<QBComposition*> (composition.copy()));
    ASSERT_EQ (copied->getTracks().entries(), 1u);
    EXPECT_NE (dynamic_cast<QBInstrumentTrack*> (copied->getTrack (0)), nullptr);
    EXPECT_EQ (copied->getTrack (0)->getOwner(), copied.get());
    EXPECT_EQ (copied->getControlTrack().getOwner(), copied.get());
    ASSERT_EQ (copied->getLoopRanges().entries(), 1u);
    EXPECT_EQ (static_cast<const QBLoopRange*> (copied->getLoopRanges().at (0))->getOwner(), copied.get());
    EXPECT_EQ (copied->getValueA(), composition.getValueA());
}

} // namespace
