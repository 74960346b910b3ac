// Melodic strokes (names, glyphs and marks from their note) and joined strokes of older files.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/engine/CatalogueTestSupport.h"
#include "support/engine/RhythmTestSupport.h"
#include "support/engine/LegacyStrokeText.h"
#include "instruments/QBInstrumentKinds.h"
#include "instruments/QBInstrumentPart.h"
#include "notes/QBSwar.h"
#include "rhythm/QBJoinedStroke.h"
#include "strokes/QBStroke.h"

namespace
{

using namespace rhythmtest;

struct NoteRow
{
    // The row's test name, used by RowName().
    const char* name;
    // Swar indices added in order. Only the first one supplies the name, glyphs and marks.
    std::vector<unsigned> swars;
    // Note-name style set on the instrument that owns the catalogue. Styles 0 and 1 give the
    // Hindustani name, and style 2 gives the Carnatic one.
    int noteNameStyle;
    const char* expectName; // null: the note's Carnatic name
    // Expected marks text, compared as it stands.
    const char* marks;
};

class MelodicTexts : public ::testing::TestWithParam<NoteRow>
{
};

TEST_P (MelodicTexts, NameAndMarksFromTheFirstNote)
{
    const NoteRow& row = GetParam();
    QBRhythmicInstrument instrument;
    instrument.setNoteNameStyle (row.noteNameStyle);
    // The stroke is placed in a catalogue owned by the instrument, so it can see the instrument's
    // note-name style.
    cattest::Library library (true);
    library.catalogue.setOwner (&instrument);
    auto* stroke = cattest::place (library.catalogue, library.root, new QBMelodicStroke);
    // The swar tables must be built before swarAt is used.
    QBSwarManager::instance().buildTables();
    for (unsigned index : row.swars)
        stroke->getStrokes().addUnlessEqual (
            new QBAnyStroke (nullptr, QBSwarManager::instance().swarAt (index), "", 0, 0));
    // Null only for the empty row. That row supplies expectName "-", so first is never
    // dereferenced when it is null.
    const QBSwar* first = row.swars.empty() ? nullptr : QBSwarManager::instance().swarAt (row.swars.front());
    const RWCString name = row.expectName != nullptr ? RWCString (row.expectName) : first->getName (false);
    EXPECT_EQ (stroke->getElementName (7), name);
    if (first != nullptr)
        EXPECT_EQ (stroke->getElementGlyphs (7), first->getGlyphs (row.noteNameStyle <= 1));
    else
        EXPECT_EQ (stroke->getElementGlyphs (7), "-");
    EXPECT_EQ (stroke->getElementMarks (7), row.marks);
    // The indices 7 and 3 are not elements of a stroke. The element queries answer with the stroke
    // itself and its own stroke set.
    EXPECT_EQ (stroke->getElementItem (3), stroke);
    EXPECT_EQ (stroke->getElementStrokes (3), &stroke->getStrokes());
    EXPECT_EQ (stroke->getKindCode(), 8);
}

// TwoStrokes starts with 76 like GaOctaveUp and takes its name Ga, yet its marks are empty because
// the set holds two strokes. With no strokes, the name and glyphs are both "-".
INSTANTIATE_TEST_SUITE_P (Rows, MelodicTexts,
                          ::testing::Values (NoteRow { "SaHindustani", { 60 }, 1, "Sa", "" },
                                             NoteRow { "SaStyleZero", { 60 }, 0, "Sa", "" },
                                             NoteRow { "SaCarnatic", { 60 }, 2, nullptr, "" },
                                             NoteRow { "GaOctaveUp", { 76 }, 1, "Ga", "11{" },
                                             NoteRow { "KomalReOctaveDown", { 49 }, 1, "Re", "21{00{" },
                                             NoteRow { "TivraMa", { 66 }, 1, "Ma", "01{" },
                                             NoteRow { "TwoOctavesUp", { 84 }, 1, "Sa", "12{" },
                                             NoteRow { "TwoStrokes", { 76, 49 }, 1, "Ga", "" },
                                             NoteRow { "NoStrokes", {}, 1, "-", "" }),
                          RowName());

// Without a catalogue and instrument, no style can be found, and the Hindustani name and glyphs
// are used.
TEST (MelodicTexts, WithoutACatalogueTheStyleIsHindustani)
{
    Pool pool;
    auto* stroke = pool.note ({ 60 });
    EXPECT_EQ (stroke->getElementName (0), "Sa");
    EXPECT_EQ (stroke->getElementGlyphs (0), "saa");
}

// Texts set on the stroke take precedence over those derived from its note.
TEST (MelodicTexts, OwnTextsWin)
{
    Pool pool;
    auto* stroke = pool.note ({ 60 });
    stroke->setNameText ("Dha");
    stroke->setGlyphText ("Qa");
    EXPECT_EQ (stroke->getElementName (0), "Dha");
    EXPECT_EQ (stroke->getElementGlyphs (0), "Qa");
}

// A clone stores the name and glyphs it derived from the note as its own texts, and has an empty
// version tag. Its stroke is a distinct object that still points at the same swar, which the swar
// manager holds.
TEST (MelodicCopy, FreezesTheDerivedTexts)
{
    Pool pool;
    auto* stroke = pool.note ({ 60 });
    std::unique_ptr<QBRhythmicItem> item (stroke->clone());
    auto* copy = dynamic_cast<QBMelodicStroke*> (item.get());
    ASSERT_NE (copy, nullptr);
    EXPECT_EQ (copy->getNameText(), "Sa");
    EXPECT_EQ (copy->getGlyphText(), "saa");
    EXPECT_EQ (copy->getVersionTag(), "");
    ASSERT_NE (copy->getStrokes().firstStroke (true), nullptr);
    EXPECT_NE (copy->getStrokes().firstStroke (true), stroke->getStrokes().firstStroke (true));
    EXPECT_EQ (copy->getStrokes().firstSwar (true), stroke->getStrokes().firstSwar (true));
}

TEST (MelodicStream, RoundTrip)
{
    Pool pool;
    auto* stroke = pool.note ({}, "Re");
    stroke->setNameText ("Name");
    stroke->setGlyphText ("ro");
    const std::string stored = writeAll ({ stroke });
    // The version tag in effect while the stored text is read.
    Reading reading ("HV312");
    ReadBack back (stored);
    auto* read = back.at<QBMelodicStroke> (0);
    ASSERT_NE (read, nullptr);
    EXPECT_EQ (read->getName(), "Re");
    EXPECT_EQ (read->getNameText(), "Name");
    EXPECT_EQ (read->getGlyphText(), "ro");
    // A read melodic stroke carries "HV3000" as its version tag, though the reading tag is
    // "HV312".
    EXPECT_EQ (read->getVersionTag(), "HV3000");
    // The stroke was made with no swars, so its set reads back empty.
    EXPECT_EQ (read->getStrokes().entries(), 0u);
}

TEST (JoinedStream, CurrentFormRoundTrip)
{
    Pool pool;
    auto* joined = pool.add (new QBJoinedStroke);
    joined->setName ("DhaGe");
    joined->setNameText ("Dha Ge");
    joined->setGlyphText ("Qa ge");
    const std::string stored = writeAll ({ joined });
    Reading reading ("HV312");
    ReadBack back (stored);
    auto* read = back.at<QBJoinedStroke> (0);
    ASSERT_NE (read, nullptr);
    EXPECT_EQ (read->getName(), "DhaGe");
    // Element name and glyphs of a joined stroke come from its own texts, and it gives no marks.
    EXPECT_EQ (read->getElementName (0), "Dha Ge");
    EXPECT_EQ (read->getElementGlyphs (0), "Qa ge");
    EXPECT_EQ (read->getElementMarks (0), "");
    EXPECT_EQ (read->getElementItem (4), read);
    EXPECT_EQ (read->getKindCode(), 2);
    // The current form stores no legacy strokes, so none are read.
    EXPECT_EQ (read->getLegacyStroke1(), nullptr);
}

TEST (JoinedStroke, WithoutLegacyStrokesTheStrokeSetStays)
{
    Pool pool;
    auto* joined = pool.add (new QBJoinedStroke);
    QBSwarManager::instance().buildTables();
    joined->getStrokes().addUnlessEqual (new QBAnyStroke (nullptr, QBSwarManager::instance().swarAt (64), "", 0, 0));
    // With no legacy strokes to convert, initAfterLoad succeeds and leaves the existing set as it
    // was: one stroke on swar 64.
    EXPECT_TRUE (joined->initAfterLoad());
    ASSERT_NE (joined->getStrokes().firstSwar (true), nullptr);
    EXPECT_EQ (joined->getStrokes().firstSwar (true)->getIndex(), 64u);
}

TEST (JoinedStream, ReadOutsideACatalogueFails)
{
    Pool pool;
    auto* joined = pool.add (new QBJoinedStroke);
    // A joined stroke read without a Reading scope must report a non-empty error.
    EXPECT_NE (streamtest::readError (writeAll ({ joined })), "");
}

// Around "HV300": an older joined stroke holds two legacy stroke references and a placeholder in place of
// its stroke set; from "HV300" on it holds the stroke set.
TEST (JoinedStream, LegacyFormOnlyBeforeHV300)
{
    using namespace legacytext;
    // One case on each side of the "HV300" gate and one above it.
    const struct
    {
        const char* tag;
        bool legacy;
    } rows[] = { { "HV299", true }, { "HV300", false }, { "HV301", false } };
    for (const auto& row : rows)
    {
        std::string guts = nil() + num (0) + str ("DhaDha") + str ("") + str ("");
        if (row.legacy)
            guts += left (legacytext::sound ("JoinedGateDha", 3), 1, 0) + ref (6); // entry 6: the first stroke
        guts += str ("glyph") + str ("Dha Dha");
        // A legacy stroke ends with a placeholder integer, while the current form ends with an
        // empty stroke set.
        guts += row.legacy ? integer (0) : frame (159, set ({}));
        Reading reading (row.tag);
        ReadBack back (list ({ frame (102, guts) }));
        auto* joined = back.at<QBJoinedStroke> (0);
        ASSERT_NE (joined, nullptr) << row.tag;
        EXPECT_EQ (joined->getLegacyStroke1() != nullptr, row.legacy) << row.tag;
        // In the current form both legacy pointers are null. In the legacy form both point to the
        // same read stroke.
        EXPECT_EQ (joined->getLegacyStroke2(), joined->getLegacyStroke1()) << row.tag;
        EXPECT_EQ (joined->getElementName (0), "Dha Dha") << row.tag;
        EXPECT_EQ (joined->getElementGlyphs (0), "glyph") << row.tag;
        // Neither form fills the stroke set while reading: the legacy strokes are converted only
        // later by initAfterLoad.
        EXPECT_EQ (joined->getStrokes().entries(), 0u) << row.tag;
    }
}

// A joined stroke of a catalogue older than "HV300": two legacy strokes, converted after loading.
TEST (JoinedLegacy, ConvertedOnceTheCatalogueIsAttached)
{
    using namespace legacytext;
    const std::string dha = left (legacytext::sound ("JoinedTestDha", 3), 1, 0);
    // The same stroke twice (a reference to the first, entry 6 after the list, the stroke and its three
    // texts): the conversions are equal, one stroke stays.
    const std::string joinedText = frame (102, nil() + num (0) + str ("DhaDha") + str ("") + str ("") + dha + ref (6)
                                                   + str ("glyph") + str ("Dha Dha") + integer (0));
    // "HV206" is below the gate, so the legacy form is read.
    Reading reading ("HV206");
    ReadBack back (list ({ joinedText }));
    auto* joined = back.at<QBJoinedStroke> (0);
    ASSERT_NE (joined, nullptr);
    ASSERT_NE (joined->getLegacyStroke1(), nullptr);
    EXPECT_EQ (joined->getLegacyStroke2(), joined->getLegacyStroke1());
    EXPECT_EQ (joined->getElementName (0), "Dha Dha");
    EXPECT_EQ (joined->getElementGlyphs (0), "glyph");

    // A rhythmic instrument with a "Left Hand" part and a factory, owning the catalogue. The
    // conversion run by initAfterLoad reaches it through the stroke's folder.
    std::unique_ptr<QBInstrument> tabla = std::make_unique<QBRhythmicInstrument>();
    tabla->addPart (new QBInstrumentPart ("Left Hand"));
    tabla->attachFactory (new QBFactory);
    cattest::Library library (true);
    library.catalogue.setOwner (tabla.get());
    // The folder is attached only around initAfterLoad and then cleared.
    joined->setFolder (library.root);
    EXPECT_TRUE (joined->initAfterLoad());
    joined->setFolder (nullptr);
    // After conversion both legacy references are cleared, and the stroke set holds the converted
    // stroke instead.
    EXPECT_EQ (joined->getLegacyStroke1(), nullptr);
    EXPECT_EQ (joined->getLegacyStroke2(), nullptr);
    ASSERT_NE (joined->getStrokes().firstStroke (true), nullptr);
    EXPECT_FALSE (joined->getStrokes().hasSeveral());
}

} // namespace
