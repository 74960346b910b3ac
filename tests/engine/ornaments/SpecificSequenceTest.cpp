/*
 * Tests QBSpecificSequence, a stroke-sequence override holding names, two numbers, a stroke set
 * and a meend (glide) given by amount, start, shape and curve text. The streamtest helpers (nil,
 * num, str, ref, frame, list) build stream text field by field, and the read runs inside a
 * CatalogueBeingRead. The tag of that catalogue selects the layout: before "HV300" legacy strokes
 * and no glide, then glide fields, a shape from "HV308", and curve text from "HV310". Older glides
 * are turned into curve text on read. Further tests cover who owns the stroke set, how legacy
 * strokes are converted against an instrument, the round trip, and relinking names to another
 * catalogue's symbols.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/engine/LegacyStrokeText.h"
#include "support/engine/StrokeKit.h"
#include "ornaments/QBSpecificSequence.h"
#include "persist/QBUnownedObjects.h"
#include "rhythm/QBRhythmicItem.h"
#include "rw/RWCollectableInt.h"
#include "strokes/QBAnyStroke.h"
#include "strokes/QBMultiStroke.h"
#include "strokes/QBStroke.h"

namespace
{

using namespace streamtest;
using namespace strokekit;

// An item whose element 1 plays the given strokes.
class StrokeItem : public QBRhythmicItem
{
public:
    explicit StrokeItem (QBMultiStroke* strokes) : strokes_ (strokes) {}
    // clone and resolveAfterLoad are stubs, and only getElementStrokes matters to the override.
    QBRhythmicItem* clone() const override { return nullptr; }
    void resolveAfterLoad() override {}
    QBMultiStroke* getElementStrokes (int index) override { return index == 1 ? strokes_ : nullptr; }

private:
    QBMultiStroke* strokes_;
};

// setMeend clamps the amount to -8..8 (12 is stored as 8, -20 as -8). Any nonzero amount sets
// start 60 and the curve "200:0;400:±100", signed like the amount whatever its size. Zero gives
// start 0, an empty curve and no meend.
TEST (SetMeend, AmountCurveAndStrikeNext)
{
    const struct
    {
        int amount;
        int stored;
        int start;
        const char* curve;
        bool hasMeend;
    } rows[] = { { 12, 8, 60, "200:0;400:100", true },
                 { -3, -3, 60, "200:0;400:-100", true },
                 { -20, -8, 60, "200:0;400:-100", true },
                 { 0, 0, 0, "", false } };
    for (const auto& row : rows)
    {
        QBSpecificSequence override;
        override.setMeend (row.amount);
        EXPECT_EQ (override.getMeendAmount(), row.stored) << row.amount;
        EXPECT_EQ (override.getMeendStart(), row.start) << row.amount;
        EXPECT_EQ (override.getCurve(), RWCString (row.curve)) << row.amount;
        EXPECT_FALSE (override.getStrikeNext()) << row.amount;
        EXPECT_EQ (override.hasMeend(), row.hasMeend) << row.amount;
        // setMeend leaves the shape and number 3 at 0.
        EXPECT_EQ (override.getMeendShape(), 0);
        EXPECT_EQ (override.getNumber3(), 0);
    }
}

// The fields of an override of the current layouts up to the meend start: nil names, numbers 4 and 5, no
// stroke set.
std::string baseFields (int strike, int amount, int start)
{
    // The field order matters to the reader: three nil names, number 1 = 4, number 2 = 5, a nil
    // stroke set, then strike-next, amount and start. The shape, number 3 and curve come after,
    // depending on the tag.
    return nil() + nil() + nil() + num (4) + num (5) + nil() + num (strike) + num (amount) + num (start);
}

struct CurveCase
{
    const char* tag;
    int start;
    int amount;
    int shape; // -1: not stored
    const char* curve;
};

void PrintTo (const CurveCase& c, std::ostream* os)
{
    *os << c.tag << " " << c.start << "/" << c.amount << "/" << c.shape;
}

class ConvertedCurveTest : public ::testing::TestWithParam<CurveCase>
{
};

// For a layout without curve text, the read turns the start and shape into curve text and then
// resets start to 0, shape to -1 and number 3 to 0, while keeping the amount. The result must
// equal the static convertedCurve for the same values.
TEST_P (ConvertedCurveTest, OlderGlideBecomesACurve)
{
    const CurveCase& c = GetParam();
    std::string guts = baseFields (0, c.amount, c.start);
    // The 7 is number 3, which is stored only beside the shape.
    if (c.shape >= 0)
        guts += num (c.shape) + num (7);
    CatalogueBeingRead catalogue (c.tag);
    std::unique_ptr<QBSpecificSequence> override = read<QBSpecificSequence> (frame (157, guts));
    ASSERT_NE (override, nullptr);
    EXPECT_EQ (override->getCurve(), RWCString (c.curve));
    EXPECT_EQ (override->getMeendStart(), 0);
    EXPECT_EQ (override->getMeendShape(), -1);
    EXPECT_EQ (override->getNumber3(), 0);
    EXPECT_EQ (override->getMeendAmount(), c.amount);
    EXPECT_EQ (RWCString (QBSpecificSequence::convertedCurve (c.start, c.shape, c.amount)), RWCString (c.curve));
}

// The curve begins at four times the start (60 gives 240, 95 gives 380, 99 gives 396) and ends at
// 400 with ±100, signed like the amount. With no shape, or shape 0, it has just the two points.
// Shape 1 rises slowly (2, 8, 20, 40) and shape 2 quickly (60, 80, 91, 97), in steps of 4. Start
// 100 gives the degenerate "400:0;400:100".
INSTANTIATE_TEST_SUITE_P (
    Table, ConvertedCurveTest,
    ::testing::Values (CurveCase { "HV306", 60, 5, -1, "240:0;400:100" },
                       CurveCase { "HV308", 95, 3, 1, "380:0;384:2;388:8;392:20;396:40;400:100" },
                       CurveCase { "HV308", 95, 3, 2, "380:0;384:60;388:80;392:91;396:97;400:100" },
                       CurveCase { "HV308", 95, -3, 1, "380:0;384:-2;388:-8;392:-20;396:-40;400:-100" },
                       CurveCase { "HV308", 95, -3, 2, "380:0;384:-60;388:-80;392:-91;396:-97;400:-100" },
                       CurveCase { "HV308", 100, 2, 1, "400:0;400:100" },
                       CurveCase { "HV308", 99, 2, 2, "396:0;400:100" },
                       CurveCase { "HV309", 50, 0, 0, "200:0;400:100" }),
    [] (const auto& p) {
        const CurveCase& c = p.param;
        // One readable name per row; "none" stands for an unstored shape.
        return testName (std::string (c.tag) + " start " + std::to_string (c.start) + " amount "
                         + std::to_string (c.amount) + " shape "
                         + (c.shape < 0 ? std::string ("none") : std::to_string (c.shape)));
    });

// Which fields each layout holds, at the tags just below, at and just above each gate ("HV300", "HV308",
// "HV310"): the override is read inside a list, followed by a marker that must come out intact.
TEST (SpecificSequenceGates, EachLayoutReadsItsFields)
{
    enum Layout
    {
        legacy,  // before "HV300": legacy strokes, names and numbers, no glide
        noShape, // the glide without its shape
        shape,   // the shape and number 3 as well
        curve    // the curve text as well
    };
    const struct
    {
        const char* tag;
        Layout layout;
    } rows[] = { { "HV299", legacy },  { "HV300", noShape }, { "HV301", noShape },
                 { "HV307", noShape }, { "HV308", shape },   { "HV309", shape },
                 { "HV310", curve },   { "HV311", curve },   { "HV312", curve } };
    for (const auto& row : rows)
    {
        std::string guts;
        if (row.layout == legacy)
        {
            // No legacy strokes (nil, nil); each number is preceded by an int that is dropped.
            guts = str ("Tihai") + nil() + nil() + str ("above") + str ("Dhin") + num (9) + num (4) + num (9) + num (5)
                   + nil();
        }
        else
        {
            // The current layout stores strike-next 1, amount -2 and start 95. The shape and curve
            // fields below are added only for the tags that hold them.
            guts = str ("Tihai") + str ("above") + str ("Dhin") + num (4) + num (5) + nil() + num (1) + num (-2)
                   + num (95);
            if (row.layout == shape || row.layout == curve)
                guts += num (1) + num (7);
            if (row.layout == curve)
                guts += str ("100:0;400:50");
        }
        CatalogueBeingRead catalogue (row.tag);
        // If the override read too few or too many fields, the integer after it in the list would
        // not come out as 77.
        std::unique_ptr<RWOrdered> held = read<RWOrdered> (list ({ frame (157, guts), integer (77) }));
        ASSERT_TRUE (held && held->entries() == 2) << row.tag;
        // The unique_ptrs take over both entries, and clear() then empties the list without
        // deleting them, so each object is deleted exactly once.
        std::unique_ptr<QBSpecificSequence> override (dynamic_cast<QBSpecificSequence*> (held->at (0)));
        std::unique_ptr<RWCollectable> marker (held->at (1));
        held->clear();
        ASSERT_NE (override, nullptr) << row.tag;
        ASSERT_NE (dynamic_cast<RWCollectableInt*> (marker.get()), nullptr) << row.tag;
        EXPECT_EQ (static_cast<RWCollectableInt*> (marker.get())->value(), 77) << row.tag;

        EXPECT_EQ (override->getNameText(), RWCString ("Tihai")) << row.tag;
        EXPECT_EQ (override->getLabelText(), RWCString ("above")) << row.tag;
        EXPECT_EQ (override->getElementText(), RWCString ("Dhin")) << row.tag;
        EXPECT_EQ (override->getNumber1(), 4) << row.tag;
        EXPECT_EQ (override->getNumber2(), 5) << row.tag;
        // Stored as 1 from "HV300" on; older files keep the default.
        EXPECT_TRUE (override->getStrikeNext()) << row.tag;
        // Without a shape, start 95 becomes "380:0;400:-100". With shape 1, the slow ramp is
        // negated and number 3 is reset to 0 although 7 was stored. With curve text, that text is
        // kept as read, and start, shape and number 3 keep their stored values.
        switch (row.layout)
        {
            case legacy:
                EXPECT_EQ (override->getMeendAmount(), 0) << row.tag;
                EXPECT_EQ (override->getCurve(), RWCString()) << row.tag;
                break;
            case noShape:
                EXPECT_EQ (override->getMeendAmount(), -2) << row.tag;
                EXPECT_EQ (override->getCurve(), RWCString ("380:0;400:-100")) << row.tag;
                break;
            case shape:
                EXPECT_EQ (override->getMeendAmount(), -2) << row.tag;
                EXPECT_EQ (override->getCurve(), RWCString ("380:0;384:-2;388:-8;392:-20;396:-40;400:-100")) << row.tag;
                EXPECT_EQ (override->getNumber3(), 0) << row.tag;
                break;
            case curve:
                EXPECT_EQ (override->getMeendAmount(), -2) << row.tag;
                EXPECT_EQ (override->getCurve(), RWCString ("100:0;400:50")) << row.tag;
                EXPECT_EQ (override->getMeendStart(), 95) << row.tag;
                EXPECT_EQ (override->getMeendShape(), 1) << row.tag;
                EXPECT_EQ (override->getNumber3(), 7) << row.tag;
                break;
        }
    }
}

TEST (SpecificSequenceGates, ReadOutsideACatalogueFails)
{
    // The fields form a complete current-layout override, so the error can only come from the
    // missing CatalogueBeingRead.
    EXPECT_NE (readError (frame (157, baseFields (1, 0, 0) + num (0) + num (0) + str (""))), "");
}

// A glide that would start tens of thousands of element lengths early is damaged data.
TEST (SpecificSequenceGates, AbsurdOlderMeendStartFailsTheRead)
{
    CatalogueBeingRead catalogue ("HV306");
    // A start of -2000000000 fails the read, while an ordinary negative start such as -50 is
    // accepted.
    EXPECT_NE (readError (frame (157, baseFields (0, 3, -2000000000))), "");
    EXPECT_EQ (readError (frame (157, baseFields (0, 3, -50))), "");
}

// An override owns its stroke set (when it holds no legacy stroke): a second override that names the same
// set fails the read, in the layout before "HV300" and in the current one, and the set is deleted once.
TEST (SpecificSequenceStrokes, AStrokeSetNamedByTwoOverridesFailsTheRead)
{
    const QBMultiStroke empty;
    // The empty set is written once and inserted wherever an override should hold it.
    const std::string set = write (&empty);
    // The override in the list (entry 2) without names; its stroke set is entry 3.
    auto legacy = [] (const std::string& strokes) {
        // Legacy layout: name, two legacy strokes, label and text (all nil), numbers 4 and 5 each
        // after a dropped 0, then the stroke set.
        return frame (157, nil() + nil() + nil() + nil() + nil() + num (0) + num (4) + num (0) + num (5) + strokes);
    };
    auto current = [] (const std::string& strokes) {
        // Current layout: three nil names, numbers 4 and 5, the stroke set, then strike-next,
        // amount, start, shape, number 3 and an empty curve.
        return frame (157, nil() + nil() + nil() + num (4) + num (5) + strokes + num (0) + num (0) + num (0) + num (0)
                               + num (0) + str (""));
    };
    for (const char* tag : { "HV250", "HV312" })
    {
        // The unary + turns each captureless lambda into a function pointer, so both branches of
        // ?: have one type.
        auto override = std::string (tag) == "HV250" ? +legacy : +current;
        CatalogueBeingRead catalogue (tag);
        // One set per override reads fine. clearAndDestroy deletes both overrides, and with them
        // the set owned by the first.
        std::unique_ptr<RWOrdered> held = read<RWOrdered> (list ({ override (set), override (nil()) }));
        ASSERT_TRUE (held && held->entries() == 2) << tag;
        held->clearAndDestroy();
        // ref (3) makes the second override point back at the set already owned by the first,
        // which must fail with "two owners".
        EXPECT_THAT (readError (list ({ override (set), override (ref (3)) })), ::testing::HasSubstr ("two owners"))
            << tag;
    }
}

// Beside legacy strokes an override does not own its stroke set: a set that nothing else in the file owns
// is kept with the file's unowned objects (before, it leaked).
TEST (SpecificSequenceLegacy, AStrokeSetBesideLegacyStrokesIsKept)
{
    using legacytext::sound;
    using legacytext::tuned;
    const QBMultiStroke empty;
    // A legacy stroke 1 is present and stroke 2 is nil, so the stroke set that follows is not
    // owned by the override.
    const std::string guts = nil() + tuned (sound ("Main - Dhe"), 2, 0, nil()) + nil() + nil() + nil() + num (0)
                             + num (4) + num (0) + num (5) + write (&empty);
    // Counted before the read, so only what this read adds is measured.
    const std::size_t kept = QBUnownedObjects::count();
    std::unique_ptr<QBSpecificSequence> override;
    {
        // The catalogue scope closes before the checks, so the set must stay recorded after the
        // read has ended.
        CatalogueBeingRead catalogue ("HV250");
        override = read<QBSpecificSequence> (frame (157, guts));
    }
    ASSERT_NE (override, nullptr);
    ASSERT_NE (override->getLegacyStroke1(), nullptr);
    ASSERT_NE (override->getStrokes(), nullptr);
    EXPECT_TRUE (QBUnownedObjects::holds (override->getStrokes()));
    EXPECT_EQ (QBUnownedObjects::count(), kept + 1);
}

// A file older than "HV300" holds legacy strokes, then the names and numbers, and no glide.
TEST (SpecificSequenceLegacy, LegacyStrokesBecomeTheStrokeSetOnFirstConversion)
{
    using legacytext::sound;
    using legacytext::tuned;
    const std::string guts = str ("Tihai") + tuned (sound ("Main - Dhi"), 2, 0, nil())
                             + tuned (sound ("Main - Dhi"), 2, 0, nil()) + str ("above") + str ("Dhin") + num (9)
                             + num (4) + num (9) + num (5) + nil();
    std::unique_ptr<QBSpecificSequence> override;
    {
        CatalogueBeingRead catalogue ("HV250");
        override = read<QBSpecificSequence> (frame (157, guts));
    }
    ASSERT_NE (override, nullptr);
    EXPECT_EQ (override->getMeendAmount(), 0);
    EXPECT_TRUE (override->getStrikeNext());
    EXPECT_EQ (override->getCurve(), RWCString());
    EXPECT_EQ (override->getNumber1(), 4);
    EXPECT_EQ (override->getNumber2(), 5);
    ASSERT_NE (override->getLegacyStroke1(), nullptr);
    ASSERT_NE (override->getLegacyStroke2(), nullptr);

    // A copy of an unconverted override shares the legacy stroke pointers and, like the original,
    // has no stroke set.
    const QBSpecificSequence copy (*override);
    EXPECT_EQ (copy.getStrokes(), nullptr);
    EXPECT_EQ (copy.getLegacyStroke1(), override->getLegacyStroke1());
    EXPECT_EQ (copy.getLegacyStroke2(), override->getLegacyStroke2());

    auto instrument = windInstrument();
    // Sounds are named "Main - Dhi", so the instrument needs a part "Main" for the conversion to
    // resolve them.
    instrument->addPart (new QBInstrumentPart ("Main"));
    // Conversion clears both legacy strokes and builds the set from them. The two equal strokes
    // are merged into one, whose sound belongs to part "Main".
    EXPECT_TRUE (override->convertStrokes (instrument.get()));
    EXPECT_EQ (override->getLegacyStroke1(), nullptr);
    EXPECT_EQ (override->getLegacyStroke2(), nullptr);
    ASSERT_NE (override->getStrokes(), nullptr);
    // The two conversions are equal: one stroke.
    ASSERT_EQ (override->getStrokes()->entries(), 1u);
    const QBAnyStroke* stroke = override->getStrokes()->anyStrokes()[0];
    EXPECT_EQ (RWCString (*stroke->getStrokeName()), RWCString ("Dhi"));
    EXPECT_EQ (stroke->getSound()->getPart(), instrument->findPart ("Main"));

    // From now on the set converts itself, and keeps what it holds.
    EXPECT_TRUE (override->convertStrokes (instrument.get()));
    // A second conversion works on the set itself and keeps the same stroke object.
    EXPECT_EQ (override->getStrokes()->anyStrokes()[0], stroke);
    const QBSpecificSequence converted (*override);
    ASSERT_NE (converted.getStrokes(), nullptr);
    // A copy of a converted override gets its own set, at another address, with the same strokes.
    EXPECT_NE (converted.getStrokes(), override->getStrokes());
    EXPECT_EQ (converted.getStrokes()->entries(), 1u);
}

// An override of a current file keeps its strokes through the conversion; a round trip keeps every field.
TEST (SpecificSequenceStrokes, CurrentOverrideKeepsItsStrokesThroughConversion)
{
    auto instrument = windInstrument();
    QBMultiStroke element;
    element.addUnlessEqual (new QBAnyStroke (instrument->findSound ("Tone"), swar (62), "Ri", 2, 0));
    element.addUnlessEqual (new QBAnyStroke (instrument->findSound ("Breath"), swar (64), "Ga", 0, 1));
    StrokeItem item (&element);
    // Built from element 1 of the item, the override copies the strokes into a set of its own
    // rather than pointing at the element's object.
    QBSpecificSequence override (&item, 1);
    ASSERT_NE (override.getStrokes(), nullptr);
    EXPECT_NE (override.getStrokes(), &element);
    EXPECT_EQ (override.getStrokes()->entries(), 2u);
    EXPECT_EQ (QBSpecificSequence (&item, 0).getStrokes()->entries(), 0u);
    override.setMeend (-5);

    // roundTrip writes the override with the instrument and reads both back. The read copy keeps
    // start 60 and the curve set by setMeend, strike-next false, and number 1 at -1.
    ReadBack<QBSpecificSequence> back = roundTrip (instrument.get(), override);
    ASSERT_TRUE (back.object);
    QBSpecificSequence& read = *back.object;
    EXPECT_EQ (read.getMeendAmount(), -5);
    EXPECT_EQ (read.getMeendStart(), 60);
    EXPECT_FALSE (read.getStrikeNext());
    EXPECT_EQ (read.getCurve(), RWCString ("200:0;400:-100"));
    EXPECT_EQ (read.getNumber1(), -1);
    ASSERT_NE (read.getStrokes(), nullptr);
    const std::vector<QBAnyStroke*> before = read.getStrokes()->anyStrokes();
    ASSERT_EQ (before.size(), 2u);
    // Converting a current override leaves the very same stroke pointers in place.
    EXPECT_TRUE (read.convertStrokes (back.instrument.get()));
    EXPECT_EQ (read.getStrokes()->anyStrokes(), before);
}

TEST (SpecificSequenceRelink, NamesBecomeTheTargetsSymbols)
{
    auto instrument = windInstrument();
    QBFactory* target = instrument->getCurrentCatalogue();
    RWCollectableString name ("Tihai");
    RWCollectableString text ("Dhin");
    QBSpecificSequence override;
    override.setNameSymbol (&name);
    override.setTextSymbol (&text);
    // relink interns each present name into the target's symbols (table 5). The absent label stays
    // nullptr, and its text stays empty.
    override.relink (target);
    EXPECT_EQ (override.getNameSymbol(), target->getSymbols().intern (5, RWCollectableString ("Tihai")));
    EXPECT_EQ (override.getTextSymbol(), target->getSymbols().intern (5, RWCollectableString ("Dhin")));
    EXPECT_EQ (override.getLabelSymbol(), nullptr);
    EXPECT_EQ (override.getLabelText(), RWCString());
}

} // namespace
