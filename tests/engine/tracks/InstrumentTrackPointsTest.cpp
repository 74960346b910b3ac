// Renders with expression points, whole: a phrase of a wind (notes, pitch bends, glides) and a drum
// pattern, with points that ramp up and down, meet a note's tick, step back in time and run past the
// cycle's end into the next cycle. Each render is pinned by its number of events and a fingerprint of
// every event (tick and bytes, in order), and checked against the rendering rule written out: per cycle
// the sequence's own events, then that cycle's ramps, then the loop's end, ordered by tick with the
// events of one tick in the order they were sent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/engine/RhythmTestSupport.h"
#include "support/engine/StrokeKit.h"
#include "loops/QBSequencedPoint.h"
#include "ornaments/QBSpecificSequence.h"
#include "playback/QBPlaybackMgr.h"
#include "settings/QBPreferences.h"

namespace
{

using namespace rhythmtest;
using strokekit::eventTexts;

// FNV-1a (64 bits) of the event texts, each followed by a line end.
std::uint64_t fingerprint (const std::vector<std::string>& texts)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const std::string& text : texts)
        for (char c : text + "\n")
        {
            hash ^= static_cast<unsigned char> (c);
            hash *= 1099511628211ull;
        }
    return hash;
}

long long tickOf (const std::string& text)
{
    return std::atoll (text.c_str());
}

struct Row
{
    std::string name;
    bool wind;
    std::int32_t speedNumerator;
    std::uint32_t speedDenominator;
    int cycles;
    int events;
    std::uint64_t fingerprint;
};

class RenderWithPoints : public ::testing::TestWithParam<Row>
{
protected:
    void SetUp() override { QBPlaybackMgr::lastKey = -1; }
    void TearDown() override { QBPlaybackMgr::lastKey = -1; }

    QBMelodicStroke* stroke (QBInstrument* instrument, const char* sound, int swar)
    {
        auto* item = pool.add (new QBMelodicStroke);
        item->setName (sound);
        item->getStrokes().addUnlessEqual (
            new QBAnyStroke (instrument->findSound (sound), swar < 0 ? nullptr : strokekit::swar (swar), "", 0, 0));
        return item;
    }

    // Twenty elements over 10 beats (eighths and sixteenths) playing notes of the flute, two of them
    // gliding into the next.
    QBRhythmicPattern* phrase()
    {
        const int swars[] = { 60, 62, 64, 65, 67, 69, 71, 72, 71, 69, 67, 65, 64, 62, 60, 59, 60, 64, 67, 72 };
        auto* sequence = pool.add (new QBRhythmicPattern);
        sequence->setName ("Phrase");
        for (int i = 0; i < 20; ++i)
            sequence->appendElement (new QBSequencedItem (stroke (wind.get(), i % 7 == 3 ? "Breath" : "Tone", swars[i]),
                                                          0, i % 3 == 0 ? f (1, 16) : f (3, 64), sequence));
        sequence->normalizeElementFractions();
        sequence->setLength (f (10));
        sequence->getElement (4)->ensureOverride();
        sequence->getElement (4)->getOverride()->setMeend (3);
        sequence->getElement (13)->ensureOverride();
        sequence->getElement (13)->getOverride()->setMeend (-2);
        return sequence;
    }

    // Sixteen sixteenths of 8 beats, Ge and Ke in turn.
    QBRhythmicPattern* drumPattern()
    {
        QBMelodicStroke* ge = stroke (drum.get(), "Ge", -1);
        QBMelodicStroke* ke = stroke (drum.get(), "Ke", -1);
        auto* sequence = pool.add (new QBRhythmicPattern);
        sequence->setName ("Drum");
        for (int i = 0; i < 16; ++i)
            sequence->appendElement (new QBSequencedItem (i % 3 == 0 ? ke : ge, 0, f (1, 16), sequence));
        sequence->setLength (f (8));
        return sequence;
    }

    // Points of (unit, percent, value): from 127, up and down, two at one place, one stepping back, one
    // on a note's tick, and the last two past the end of a cycle of 8 or 10 beats.
    static void addPoints (QBRhythmicSequence* sequence)
    {
        const std::int32_t points[][3] = { { 1, 0, 127 }, { 2, 50, 60 },  { 2, 50, 90 }, { 4, 0, 20 },  { 3, 0, 100 },
                                           { 5, 0, 110 }, { 7, 25, 127 }, { 8, 0, 10 },  { 12, 0, 80 }, { 11, 0, 40 } };
        for (const auto& p : points)
            sequence->appendExpressionPoint (new QBSequencedPoint (p[0], p[1], p[2]));
    }

    std::unique_ptr<QBInstrument> wind = strokekit::windInstrument();
    std::unique_ptr<QBInstrument> drum = strokekit::drumInstrument();
    Pool pool;
};

// The rendering rule: the parts a render sends, in the order it sends them, each part's events in the order
// of their ticks, then all of them ordered by tick, parts in order within a tick.
std::vector<std::string> byTheRule (QBRhythmicPattern* item, QBInstrument* instrument, const char* soundSet,
                                    std::int32_t speedNumerator, std::uint32_t speedDenominator, int cycles)
{
    QBInstrumentTrack track (soundSet, nullptr, item);
    track.setInstrument (instrument, false);
    instrument->resetLastNotes();
    QBPlaybackMgr::lastKey = -1;
    const GTFraction speed =
        GTFraction (speedNumerator, 1) / GTFraction (static_cast<std::int32_t> (speedDenominator), 1);
    std::vector<std::string> parts;
    const auto send = [&] (const auto& render) {
        ZYMidiSequence part;
        track.setOutput (&part);
        render();
        track.setOutput (nullptr);
        const std::vector<std::string> texts = eventTexts (part);
        parts.insert (parts.end(), texts.begin(), texts.end());
    };
    GTFraction position;
    for (int cycle = 0; cycle < cycles; ++cycle)
    {
        GTFraction length;
        send ([&] { length = item->render (&track, position, speed); });
        send ([&] {
            track.renderExpressionCurves (item->getExpressionPoints(), item->getCurrentLength(), position, speed);
        });
        position += length;
    }
    send ([&] {
        track.getOutput()->setLoopLength (
            (GTFraction (QBPreferences::getTicksPerBeat(), 1) * item->getCurrentLength() * position).intValue());
    });
    std::stable_sort (parts.begin(), parts.end(),
                      [] (const std::string& a, const std::string& b) { return tickOf (a) < tickOf (b); });
    return parts;
}

TEST_P (RenderWithPoints, GivesTheEventsOfTheRule)
{
    const Row& row = GetParam();
    QBRhythmicPattern* item = row.wind ? phrase() : drumPattern();
    addPoints (item);
    QBInstrument* instrument = row.wind ? wind.get() : drum.get();
    const char* soundSet = row.wind ? "Bansuri" : "Tabla";

    QBInstrumentTrack track (soundSet, nullptr, item);
    track.setInstrument (instrument, false);
    ZYMidiSequence sequence;
    track.setOutput (&sequence);
    track.render (row.speedNumerator, row.speedDenominator, row.cycles);
    sequence.rebuildTimeIndex();
    const std::vector<std::string> events = eventTexts (sequence);

    EXPECT_EQ (static_cast<int> (events.size()), row.events);
    EXPECT_EQ (fingerprint (events), row.fingerprint) << std::hex << fingerprint (events);
    EXPECT_EQ (events, byTheRule (item, instrument, soundSet, row.speedNumerator, row.speedDenominator, row.cycles));
}

INSTANTIATE_TEST_SUITE_P (Renders, RenderWithPoints,
                          ::testing::Values (Row { "WindThreeCycles", true, 1, 1, 3, 1376, 0x82e0cc7577d752d7ull },
                                             Row { "WindAtDoubleSpeed", true, 2, 1, 2, 817, 0x7ae16ec185db50d6ull },
                                             Row { "WindAtHalfSpeed", true, 1, 2, 2, 981, 0x2ff827715bb0ab5bull },
                                             Row { "DrumTwoCycles", false, 1, 1, 2, 768, 0xd624a9a1d5e01a7full }),
                          RowName());

} // namespace
