/*
 * Tests how rhythmic patterns render into a MIDI sequence. Each test builds strokes and patterns
 * in the fixture's pool on a drum, or on an instrument it makes itself, and renders them through a
 * track. It then sorts the recorded events with Sent into cell markers, note-ons and note-offs and
 * compares their ticks and keys. In the shown expectations a beat spans 480 ticks, so a four-beat
 * pattern places its markers at 0, 480, 960 and 1440. QBPlaybackMgr::lastKey is static and is
 * reset around every test. Each instrument's last notes are reset before a render, so each render
 * starts from the same state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/engine/RhythmTestSupport.h"
#include "support/engine/StrokeKit.h"
#include "instruments/QBInstrumentKinds.h"
#include "instruments/QBInstrumentPart.h"
#include "instruments/QBInstrumentSound.h"
#include "loops/QBSequencedPoint.h"
#include "ornaments/QBSpecificSequence.h"
#include "playback/QBPlaybackMgr.h"
#include "strokes/QBAnyStroke.h"

namespace
{

using namespace rhythmtest;
using strokekit::TrackInto;
using Ticks = std::vector<int>;
using Notes = std::vector<std::pair<int, int>>;

// What the render sent, by kind.
struct Sent
{
    // Walks the events in sequence order and files each one by kind. Only text meta events,
    // note-ons and note-offs are kept; pitch-wheel and other events are dropped, so tests that
    // need them read the sequence directly.
    explicit Sent (const ZYMidiSequence& sequence)
    {
        const juce::MidiMessageSequence& events = sequence.getEvents();
        for (int i = 0; i < events.getNumEvents(); ++i)
        {
            const juce::MidiMessage& m = events.getEventPointer (i)->message;
            // The timestamp is truncated toward zero, so a marker at a fractional tick is recorded
            // at the tick below it.
            const int tick = static_cast<int> (m.getTimeStamp());
            if (m.isTextMetaEvent())
            {
                markers.push_back (tick);
                // The cell number is whatever follows "Cell# " in the text; if that prefix is
                // absent, fromFirstOccurrenceOf gives an empty string and getIntValue turns it
                // into 0.
                cells.push_back (
                    m.getTextFromTextMetaEvent().fromFirstOccurrenceOf ("Cell# ", false, false).getIntValue());
            }
            else if (m.isNoteOn())
            {
                ons.emplace_back (tick, m.getNoteNumber());
            }
            else if (m.isNoteOff())
            {
                offs.emplace_back (tick, m.getNoteNumber());
            }
        }
    }
    // markers and cells run in parallel: entry i of each describes the same text event.
    Ticks markers;
    std::vector<int> cells;
    // Pairs of (tick, key), in the order the sequence holds them.
    Notes ons;
    Notes offs;
};

// The note-on ticks in order, without their keys, for tests that only check timing.
Ticks onTicks (const Sent& sent)
{
    Ticks ticks;
    for (const auto& on : sent.ons)
        ticks.push_back (on.first);
    return ticks;
}

class SequenceRender : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // lastKey is static and outlives any one test, so it is cleared on entry and on exit; no
        // test then sees a key left by another.
        QBPlaybackMgr::lastKey = -1;
        drum->resetLastNotes();
    }
    void TearDown() override { QBPlaybackMgr::lastKey = -1; }

    // A stroke item playing one sound of the drum (Ge 36, Ke 38).
    QBMelodicStroke* hit (const char* sound, const char* name = nullptr)
    {
        // The stroke is registered with the fixture's pool, and its pointer stays usable for the
        // rest of the test.
        auto* stroke = pool.add (new QBMelodicStroke);
        // Without a separate name the stroke is named after the sound. With one, both the name and
        // the name text are set; the Bols test relies on this, because there the syllable rather
        // than the sound picks the key.
        stroke->setName (name == nullptr ? sound : name);
        if (name != nullptr)
            stroke->setNameText (name);
        // One QBAnyStroke for the drum sound looked up by name, with no pitch; its remaining
        // arguments are left empty or zero.
        stroke->getStrokes().addUnlessEqual (new QBAnyStroke (drum->findSound (sound), nullptr, "", 0, 0));
        return stroke;
    }

    // A pattern of `length` beats whose elements play the given items, each for the given share.
    QBRhythmicPattern* pattern (int length, std::initializer_list<std::pair<QBRhythmicItem*, GTFraction>> elements,
                                const char* name = "Pattern")
    {
        auto* sequence = pool.add (new QBRhythmicPattern);
        sequence->setName (name);
        for (const auto& e : elements)
            sequence->appendElement (new QBSequencedItem (e.first, 0, e.second, sequence));
        // The length is in beats, so a length of 4 spans 1920 ticks at 480 per beat.
        sequence->setLength (f (length));
        return sequence;
    }

    // A sequence element playing element `index` of `item`.
    static void append (QBRhythmicSequence* sequence, QBRhythmicItem* item, unsigned index, const GTFraction& share)
    {
        // index picks which element of item the new element plays. Giving successive indices lets
        // one sub-pattern be spread over several outer elements.
        sequence->appendElement (new QBSequencedItem (item, index, share, sequence));
    }

    // Each test gets a fresh drum from strokekit, on which Ge sends key 36 and Ke sends key 38.
    std::unique_ptr<QBInstrument> drum = strokekit::drumInstrument();
    Pool pool;
};

// c and v are passed as the second and third arguments of render. markers holds the expected
// marker ticks, and result the fraction render must return.
struct PatternRow
{
    GTFraction c;
    GTFraction v;
    Ticks markers;
    GTFraction result;
};

TEST_F (SequenceRender, MarkersAndResultOfFourQuarters)
{
    QBMelodicStroke* ge = hit ("Ge");
    QBRhythmicPattern* four = pattern (4, { { ge, f (1, 4) }, { ge, f (1, 4) }, { ge, f (1, 4) }, { ge, f (1, 4) } });
    // c=1 moves every marker by 1920 ticks, one whole four-beat pass. v=2 halves the spacing to
    // 240 ticks and the returned fraction to 1/2.
    const PatternRow rows[] = { { f (0), f (1), { 0, 480, 960, 1440 }, f (1) },
                                { f (1), f (1), { 1920, 2400, 2880, 3360 }, f (1) },
                                { f (0), f (2), { 0, 240, 480, 720 }, f (1, 2) } };
    for (const PatternRow& row : rows)
    {
        // Cleared for each row so that the note-off check below sees only this row's notes.
        drum->resetLastNotes();
        TrackInto out (drum.get(), "Tabla");
        const GTFraction result = four->render (&out.track, row.c, row.v);
        EXPECT_TRUE (same (result, row.result)) << text (row.c) << " " << text (row.v);
        const Sent sent (out.sequence);
        EXPECT_EQ (sent.markers, row.markers) << text (row.c) << " " << text (row.v);
        EXPECT_EQ (sent.cells, (std::vector<int> { 0, 1, 2, 3 }));
        // Each stroke at its marker; the drum's last note ends at the cycle's end.
        EXPECT_EQ (onTicks (sent), row.markers);
        // The end is one step past the last marker: 1440 + 480 = 1920 in the first row, 3360 + 480
        // = 3840 in the second, and 720 + 240 = 960 in the third.
        const int end = row.markers.back() + (row.markers[1] - row.markers[0]);
        ASSERT_FALSE (sent.offs.empty());
        EXPECT_EQ (sent.offs.back(), std::make_pair (end, 36));
    }
}

TEST_F (SequenceRender, SpokenSyllablesUnderTheBolsSoundSet)
{
    QBRhythmicPattern* bols = pattern (4, { { hit ("Ge", "DHA"), f (1, 4) },
                                            { hit ("Ge", "TIN"), f (1, 4) },
                                            { hit ("Ge", "XYZ"), f (1, 4) },
                                            { hit ("Ge", "NA"), f (1, 4) } });
    // The track has no instrument, so the keys come from the syllable names DHA, TIN and NA (36,
    // 50 and 46 here), not from the drum.
    TrackInto out (nullptr, "Bols");
    bols->render (&out.track, f (0), f (1));
    const Sent sent (out.sequence);
    EXPECT_EQ (sent.markers, (Ticks { 0, 480, 960, 1440 }));
    // The unknown syllable sends nothing: TIN keeps sounding until NA.
    EXPECT_EQ (sent.ons, (Notes { { 0, 36 }, { 480, 50 }, { 1440, 46 } }));
    // Each sounding syllable ends where the next sounding one starts; NA's own note-off is not
    // among the recorded events.
    EXPECT_EQ (sent.offs, (Notes { { 480, 36 }, { 1440, 50 } }));
    const juce::MidiMessageSequence& events = out.sequence.getEvents();
    for (int i = 0; i < events.getNumEvents(); ++i)
    {
        if (events.getEventPointer (i)->message.isNoteOn())
        {
            // Every note-on sent under this sound set has velocity 120.
            EXPECT_EQ (events.getEventPointer (i)->message.getVelocity(), 120);
        }
    }
}

// "Kaida": eight eighths, Ge on even and Ke on odd elements, with a play window.
QBRhythmicPattern* kaida (QBRhythmicPattern* sub, QBMelodicStroke* ge, QBMelodicStroke* ke, int window)
{
    // Even indices play Ge and odd indices play Ke, each with a share of 1/8. The play window is
    // stored as given and is tested only through its effect on rendering.
    for (int i = 0; i < 8; ++i)
        sub->appendElement (new QBSequencedItem (i % 2 == 0 ? ge : ke, 0, f (1, 8), sub));
    sub->setPlayWindow (f (window));
    return sub;
}

TEST_F (SequenceRender, WholeWindowSpreadAcrossItsRun)
{
    QBMelodicStroke* ge = hit ("Ge");
    QBMelodicStroke* ke = hit ("Ke");
    auto* sub = kaida (pool.add (new QBRhythmicPattern), ge, ke, 100);
    auto* outer = pool.add (new QBRhythmicPattern);
    outer->setName ("Layout");
    // Four outer elements each play one index (0 to 3) of the same sub-pattern with a share of
    // 1/8. Together they cover half of the four-beat layout, 960 ticks, and the final Ge takes the
    // other half.
    for (unsigned i = 0; i < 4; ++i)
        append (outer, sub, i, f (1, 8));
    append (outer, ge, 0, f (1, 2));
    outer->setLength (f (4));

    TrackInto out (drum.get(), "Tabla");
    const GTFraction result = outer->render (&out.track, f (0), f (1));
    EXPECT_TRUE (same (result, f (1)));
    const Sent sent (out.sequence);
    // The four sub-pattern elements send a single marker at 0, and the Ge that follows them is
    // cell 4.
    EXPECT_EQ (sent.markers, (Ticks { 0, 960 }));
    EXPECT_EQ (sent.cells, (std::vector<int> { 0, 4 }));
    // All eight strokes of the sub-pattern are spread over 960 ticks, 120 ticks apart, rather than
    // the four its elements would hold.
    EXPECT_EQ (sent.ons, (Notes { { 0, 36 },
                                  { 120, 38 },
                                  { 240, 36 },
                                  { 360, 38 },
                                  { 480, 36 },
                                  { 600, 38 },
                                  { 720, 36 },
                                  { 840, 38 },
                                  { 960, 36 } }));
}

TEST_F (SequenceRender, HalfWindowSpreadOrAtItsOwnDensityBesideItsLink)
{
    QBMelodicStroke* ge = hit ("Ge");
    QBMelodicStroke* ke = hit ("Ke");
    auto* sub = kaida (pool.add (new QBRhythmicPattern), ge, ke, 50100);
    QBRhythmicPattern* link =
        pattern (4, { { ke, f (1, 4) }, { ke, f (1, 4) }, { ke, f (1, 4) }, { ke, f (1, 4) } }, "Link");
    auto* outer = pool.add (new QBRhythmicPattern);
    // Layout: Ge over ticks 0–960, the sub-pattern over 960–1440, then Ge from 1440.
    append (outer, ge, 0, f (1, 2));
    append (outer, sub, 0, f (1, 4));
    append (outer, ge, 0, f (1, 4));
    outer->setLength (f (4));
    {
        TrackInto out (drum.get(), "Tabla");
        outer->render (&out.track, f (0), f (1));
        const Sent sent (out.sequence);
        EXPECT_EQ (sent.markers, (Ticks { 0, 960, 1440 }));
        // Without a link, four strokes are placed 120 ticks apart inside the sub-pattern's 480
        // ticks.
        EXPECT_EQ (onTicks (sent), (Ticks { 0, 960, 1080, 1200, 1320, 1440 }));
    }
    // Linking changes how the same 480 ticks are filled, so the layout is rendered again with the
    // same outer pattern.
    sub->setLinkedSequence (link);
    {
        drum->resetLastNotes();
        TrackInto out (drum.get(), "Tabla");
        outer->render (&out.track, f (0), f (1));
        const Sent sent (out.sequence);
        EXPECT_EQ (sent.markers, (Ticks { 0, 960, 1440 }));
        // Elements 4..7 of the sub-pattern at their own density, then the whole linked pattern.
        EXPECT_EQ (sent.ons, (Notes { { 0, 36 },
                                      { 960, 36 },
                                      { 1020, 38 },
                                      { 1080, 36 },
                                      { 1140, 38 },
                                      { 1200, 38 },
                                      { 1260, 38 },
                                      { 1320, 38 },
                                      { 1380, 38 },
                                      { 1440, 36 } }));
    }
    sub->setLinkedSequence (nullptr);
}

// An element with a glide that does not strike the next: the next gets its marker but no note.
TEST_F (SequenceRender, GlideCarriesIntoTheNextElement)
{
    // A wind instrument, so strokes carry a pitch (swar 60) and a glide can bend the pitch wheel.
    auto flute = strokekit::windInstrument();
    auto* tone = pool.add (new QBMelodicStroke);
    tone->setName ("Sa");
    tone->getStrokes().addUnlessEqual (new QBAnyStroke (flute->findSound ("Tone"), strokekit::swar (60), "", 0, 0));
    QBRhythmicPattern* phrase =
        pattern (4, { { tone, f (1, 4) }, { tone, f (1, 4) }, { tone, f (1, 4) }, { tone, f (1, 4) } });
    // ensureOverride has to run first: getOverride is then dereferenced without a check.
    phrase->getElement (1)->ensureOverride();
    phrase->getElement (1)->getOverride()->setMeend (2);
    flute->resetLastNotes();
    TrackInto out (flute.get(), "Bansuri");
    phrase->render (&out.track, f (0), f (1));
    const Sent sent (out.sequence);
    EXPECT_EQ (sent.markers, (Ticks { 0, 480, 960, 1440 }));
    // Element 2 keeps its marker at 960 but sends no note-on.
    EXPECT_EQ (onTicks (sent), (Ticks { 0, 480, 1440 }));
    // The glide of element 1 reaches two eighths of the swing 28 ticks before its end (the final bend 4
    // ticks later); element 3, struck again, centres the wheel.
    bool reached = false;
    const juce::MidiMessageSequence& events = out.sequence.getEvents();
    for (int i = 0; i < events.getNumEvents(); ++i)
    {
        const juce::MidiMessage& m = events.getEventPointer (i)->message;
        // Only a wheel event at exactly tick 936 counts. If several fall on that tick, the last
        // one in sequence order decides the result.
        if (m.isPitchWheel() && m.getTimeStamp() == 936.0)
            reached = m.getPitchWheelValue() == 10240;
    }
    EXPECT_TRUE (reached);
    // After the render the track's pitch offset is back at 0.
    EXPECT_EQ (out.track.getPitchOffset(), 0);
}

TEST_F (SequenceRender, FixedKeysEndWithTheCycleAndWindowsMoveWithIt)
{
    QBMelodicStroke* ge = hit ("Ge");
    QBMelodicStroke* ke = hit ("Ke");
    auto* sub = kaida (pool.add (new QBRhythmicPattern), ge, ke, 100);
    auto* outer = pool.add (new QBRhythmicPattern);
    append (outer, sub, 0, f (1, 2));
    append (outer, ke, 0, f (1, 2));
    outer->setLength (f (2));
    // Unlike TrackInto, this renders through a full QBInstrumentTrack with the drum, so loop
    // length and cycle ends are set by the track itself.
    QBInstrumentTrack track ("Tabla", nullptr, outer);
    track.setInstrument (drum.get(), false);
    ZYMidiSequence sequence;
    track.setOutput (&sequence);
    // With these arguments two passes of the 960-tick outer pattern are rendered, as the markers
    // at 0 and 960 and the loop length of 1920 show.
    track.render (1, 1, 2);
    const Sent sent (sequence);
    EXPECT_EQ (sent.markers, (Ticks { 0, 480, 960, 1440 }));
    Ticks windowOns;
    for (const auto& on : sent.ons)
        windowOns.push_back (on.first);
    // In each pass the sub-pattern's eight strokes sit 60 ticks apart within its 480 ticks,
    // followed by Ke at 480 or 1440.
    EXPECT_EQ (windowOns, (Ticks { 0, 60, 120, 180, 240, 300, 360, 420, 480, 960, 1020, 1080, 1140, 1200, 1260, 1320,
                                   1380, 1440 }));
    // Ke last sounded in each cycle: its note-off at each cycle's end.
    ASSERT_GE (sent.offs.size(), 2u);
    EXPECT_EQ (sent.offs.back(), std::make_pair (1920, 38));
    // The first pass ends Ke at 960, exactly where the second pass starts.
    EXPECT_NE (std::find (sent.offs.begin(), sent.offs.end(), std::make_pair (960, 38)), sent.offs.end());
    EXPECT_EQ (sequence.getLoopLength(), 1920);
}

// An instrument of the given kind and name as a component file gives it (reading it back is what makes its
// name count): part "Baaj" (base key 62) with the sound "Da" (key 50), part "Chikari" (base key 76) with
// "Ri" (key 64), neither with a range of notes. Played at Sa of octave 0 both kinds give keys 50 and 64.
template <class Kind>
std::unique_ptr<QBInstrument> readBackInstrument (const char* name)
{
    Kind built;
    built.setName (name);
    auto* baaj = new QBInstrumentPart ("Baaj");
    baaj->setBaseKey (62);
    built.addPart (baaj);
    baaj->addSound ("Da", nullptr, nullptr, 50);
    auto* chikari = new QBInstrumentPart ("Chikari");
    chikari->setBaseKey (76);
    built.addPart (chikari);
    chikari->addSound ("Ri", nullptr, nullptr, 64);
    // The version scope lives until the function returns, so it governs both the write and the
    // read in the return expression.
    streamtest::FileVersion version ("HV312");
    // Only the read-back instrument is returned; built is destroyed at the end of the function.
    return streamtest::read<QBInstrument> (streamtest::write (&built));
}

// At the end of a cycle the last note of every part ends when the instrument has fixed keys or is
// degree-keyed by its name; a pitched instrument of another name keeps its last notes per sound and ends
// none of them there.
TEST_F (SequenceRender, DegreeKeyedInstrumentsEndTheirPartsNotesWithTheCycle)
{
    // inCycle holds only the note-offs between strokes; withEnds adds the last note of each part,
    // Da's 50 and Ri's 64, ending at the cycle end of 1920.
    const Notes inCycle { { 960, 50 }, { 1440, 64 } };
    const Notes withEnds { { 960, 50 }, { 1440, 64 }, { 1920, 50 }, { 1920, 64 } };
    const struct
    {
        const char* label;
        std::unique_ptr<QBInstrument> (*make) (const char*);
        const char* name;
        bool degreeKeyed;
        Notes offs;
    } rows[] = {
        { "strings Ektara", &readBackInstrument<QBStringsInstrument>, "Ektara", true, withEnds },
        { "wind Tumbi", &readBackInstrument<QBWindInstrument>, "Tumbi", true, withEnds },
        { "strings Duggi Tarang", &readBackInstrument<QBStringsInstrument>, "Duggi Tarang", true, withEnds },
        { "strings Sitar", &readBackInstrument<QBStringsInstrument>, "Sitar", false, inCycle },
        { "wind duggi (lower case)", &readBackInstrument<QBWindInstrument>, "duggi", false, inCycle },
    };
    for (const auto& row : rows)
    {
        std::unique_ptr<QBInstrument> instrument = row.make (row.name);
        ASSERT_NE (instrument, nullptr) << row.label;
        ASSERT_FALSE (instrument->hasFixedKeys()) << row.label;
        ASSERT_EQ (instrument->isDegreeKeyed(), row.degreeKeyed) << row.label;
        // Captures the current row's instrument by reference, so the strokes are made for that
        // row's instrument. The pool keeps the strokes from every row until the test ends.
        const auto stroke = [&] (const char* sound) {
            auto* item = pool.add (new QBMelodicStroke);
            item->setName (sound);
            item->getStrokes().addUnlessEqual (
                new QBAnyStroke (instrument->findSound (sound), strokekit::swar (60), "", 0, 0));
            return item;
        };
        QBMelodicStroke* da = stroke ("Da");
        QBMelodicStroke* ri = stroke ("Ri");
        QBRhythmicPattern* phrase =
            pattern (4, { { da, f (1, 4) }, { ri, f (1, 4) }, { da, f (1, 4) }, { ri, f (1, 4) } });
        instrument->resetLastNotes();
        // The track name is the same for every row; only the instrument differs.
        TrackInto out (instrument.get(), "Harmonium");
        phrase->render (&out.track, f (0), f (1));
        const Sent sent (out.sequence);
        // Both kinds give Da key 50 and Ri key 64, on alternating quarters.
        EXPECT_EQ (sent.ons, (Notes { { 0, 50 }, { 480, 64 }, { 960, 50 }, { 1440, 64 } })) << row.label;
        EXPECT_EQ (sent.offs, row.offs) << row.label;
    }
}

TEST_F (SequenceRender, FiveBeatsInSevenElements)
{
    QBMelodicStroke* ge = hit ("Ge");
    auto* tihai = pool.add (new QBRhythmicPattern);
    // Seven equal elements in five beats, 2400 ticks: each spans 2400/7 ≈ 342.86 ticks.
    for (int i = 0; i < 7; ++i)
        append (tihai, ge, 0, f (1, 7));
    tihai->setLength (f (5));
    QBInstrumentTrack track ("Tabla", nullptr, tihai);
    track.setInstrument (drum.get(), false);
    ZYMidiSequence sequence;
    track.setOutput (&sequence);
    track.render (1, 1, 2);
    const Sent sent (sequence);
    const Ticks first (sent.markers.begin(), sent.markers.begin() + 7);
    // Marker ticks as truncated by Sent, for example 2 × 342.86 = 685.7 becomes 685.
    EXPECT_EQ (first, (Ticks { 0, 342, 685, 1028, 1371, 1714, 2057 }));
    const Ticks strokes = onTicks (sent);
    // Each note-on here falls on the multiple of 4 at or below its marker: 342→340, 685→684 and
    // 1371→1368.
    EXPECT_EQ (Ticks (strokes.begin(), strokes.begin() + 7), (Ticks { 0, 340, 684, 1028, 1368, 1712, 2056 }));
    // 4800 ticks is two passes of the five-beat pattern.
    EXPECT_EQ (sequence.getLoopLength(), 4800);
}

TEST_F (SequenceRender, ElementWithoutAnItemKeepsItsPlace)
{
    QBMelodicStroke* ge = hit ("Ge");
    QBRhythmicPattern* two = pattern (2, { { ge, f (1, 2) }, { ge, f (1, 2) } });
    TrackInto out (drum.get(), "Tabla");
    // The element has no item but still belongs to the pattern and keeps its share.
    QBSequencedItem* missing = new QBSequencedItem (nullptr, 0, f (1, 2), two);
    two->appendElement (missing);
    // Normalising turns three halves into thirds, so each element takes 2 × 480 / 3 = 320 ticks.
    two->normalizeElementFractions();
    const GTFraction result = two->render (&out.track, f (0), f (1));
    EXPECT_TRUE (same (result, f (1)));
    EXPECT_EQ (Sent (out.sequence).markers, (Ticks { 0, 320, 640 }));
    // The itemless element gets a marker at 640 but sends no note.
    EXPECT_EQ (onTicks (Sent (out.sequence)), (Ticks { 0, 320 }));
}

} // namespace
