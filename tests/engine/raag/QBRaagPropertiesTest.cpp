// Raag properties: the stored form, reading in current and older catalogues, and copying.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/engine/CatalogueBeingRead.h"
#include "support/engine/NoteStreamText.h"
#include "notes/QBSwar.h"
#include "notes/QBSwarManager.h"
#include "persist/QBClassRegistration.h"
#include "support/StreamText.h"
#include "raag/QBRaagProperties.h"
#include "rw/RWCollectableString.h"
#include "rw/RWObjectIO.h"
#include "rw/RWOrdered.h"
#include "rw/RWReadError.h"
#include "rw/RWpistream.h"

using namespace notetext;

namespace
{

// The shared note manager; the tests compare the notes that were read with its own objects, by
// address.
QBSwarManager& swars()
{
    return QBSwarManager::instance();
}

// The stored form of a nil member, used for absent notes.
const std::string nil = "@0\n";

// The parts of a stored raag, in the order raagText writes them. The defaults give a current-form
// raag with nil notes, empty lines and nine zero flags.
struct Stored
{
    std::string note1 = nil;
    std::string note2 = nil;
    std::vector<std::string> ascending;
    std::vector<std::string> descending;
    bool older = false; // the two extra lines of older catalogues
    std::vector<std::string> extra1;
    std::vector<std::string> extra2;
    // Nine flags, read back through getFlag(1) to getFlag(9).
    std::vector<int> flags = std::vector<int> (9, 0);
};

// A list written as its count, its members and a closing brace. The count is taken from members,
// so it always matches what follows.
std::string listOf (const std::vector<std::string>& members)
{
    std::string text = ":32808\n\\[" + num (static_cast<long long> (members.size()));
    for (const std::string& m : members)
        text += m;
    return text + "\\]";
}

// The name "Bhairav" and the values 7, 8 and 9 are fixed and are checked after reading. The extra
// lines are written only in the older form, between the two note lines and the flags.
std::string raagText (const Stored& s)
{
    std::string text = ":164\n\\[" + num (7) + str ("Bhairav") + s.note1 + num (8) + num (9) + s.note2
                       + listOf (s.ascending) + listOf (s.descending);
    if (s.older)
        text += listOf (s.extra1) + listOf (s.extra2);
    for (int flag : s.flags)
        text += num (flag);
    return text + "\\]";
}

// Reads [raag, "after"]; the raag is handed out, the trailing text must read as "after".
std::unique_ptr<QBRaagProperties> readRaagThenText (const std::string& raag)
{
    // The raag sits first in a two-member list, ahead of "after". A read that takes too many or
    // too few tokens breaks the text that follows it.
    std::istringstream in (":32808\n\\[2\n" + raag + str ("after") + "\\]", std::ios::binary);
    RWpistream stream (in);
    std::unique_ptr<RWCollectable> obj (rwReadObject (stream));
    auto* list = dynamic_cast<RWOrdered*> (obj.get());
    EXPECT_NE (list, nullptr);
    if (list == nullptr || list->entries() != 2)
        return nullptr;
    // The text is owned here so that it is freed; the raag goes to the caller.
    std::unique_ptr<RWCollectable> after ((*list)[1]);
    auto* text = dynamic_cast<RWCollectableString*> (after.get());
    EXPECT_TRUE (text != nullptr && text->str() == "after") << "the stream lost step after the raag";
    return std::unique_ptr<QBRaagProperties> (dynamic_cast<QBRaagProperties*> ((*list)[0]));
}

std::vector<int> indexes (const RWOrdered& list)
{
    std::vector<int> out;
    for (RWCollectable* member : list)
        out.push_back (member == nullptr ? -1 : static_cast<int> (static_cast<QBSwar*> (member)->getIndex()));
    return out;
}

// Each non-nil member must be the manager's own swar for its index, not a copy of it.
void expectCanonical (const RWOrdered& list)
{
    for (RWCollectable* member : list)
    {
        if (member != nullptr)
        {
            EXPECT_EQ (member, swars().swarAt (static_cast<QBSwar*> (member)->getIndex()));
        }
    }
}

class RaagProperties : public ::testing::Test
{
protected:
    void SetUp() override { QBRegisterEngineClasses(); }
};

TEST_F (RaagProperties, DefaultObjectWrittenAndReadInACurrentCatalogue)
{
    QBRaagProperties fresh;
    const std::string text = streamtext::write (&fresh);
    EXPECT_EQ (text, streamtext::crlf (":164\n\\[0\n:32779\n\\[8\n\"New\\x20Raag\"\\]@0\n0\n0\n@0\n"
                                       ":32808\n\\[0\n\\]:32808\n\\[0\n\\]0\n0\n0\n0\n0\n0\n0\n0\n0\n\\]"));

    // Reading takes place inside a catalogue tagged "HV312"; outside one, the same read throws.
    CatalogueBeingRead catalogue ("HV312");
    std::unique_ptr<QBRaagProperties> back = readRaagThenText (text);
    ASSERT_NE (back, nullptr);
    EXPECT_EQ (back->getName().str(), "New Raag");
    EXPECT_EQ (back->getValue1(), 0u);
    EXPECT_EQ (back->getValue2(), 0u);
    EXPECT_EQ (back->getValue3(), 0u);
    EXPECT_EQ (back->getNote1(), nullptr);
    EXPECT_EQ (back->getNote2(), nullptr);
    EXPECT_EQ (back->getAscending().entries(), 0u);
    EXPECT_EQ (back->getDescending().entries(), 0u);
    for (std::size_t i = 1; i <= 9; ++i)
        EXPECT_FALSE (back->getFlag (i));
}

TEST_F (RaagProperties, CurrentCatalogueKeepsTheStoredNotes)
{
    Stored s;
    s.note1 = note (62);
    s.note2 = note (67);
    s.ascending = { note (60), note (62), note (64) };
    s.descending = { note (72), "@4\n" }; // entry 4: note 1
    // The values 2 and -1 read as true, like 1.
    s.flags = { 1, 0, 2, 0, 0, 0, 0, 0, -1 };
    CatalogueBeingRead catalogue ("HV312");
    std::unique_ptr<QBRaagProperties> raag = readRaagThenText (raagText (s));
    ASSERT_NE (raag, nullptr);
    EXPECT_EQ (raag->getName().str(), "Bhairav");
    EXPECT_EQ (raag->getValue1(), 7u);
    EXPECT_EQ (raag->getValue2(), 8u);
    EXPECT_EQ (raag->getValue3(), 9u);
    EXPECT_EQ (raag->getNote1(), swars().swarAt (62));
    EXPECT_EQ (raag->getNote2(), swars().swarAt (67));
    EXPECT_EQ (indexes (raag->getAscending()), (std::vector<int> { 60, 62, 64 }));
    EXPECT_EQ (indexes (raag->getDescending()), (std::vector<int> { 72, 62 }));
    expectCanonical (raag->getAscending());
    expectCanonical (raag->getDescending());
    const bool flags[9] = { true, false, true, false, false, false, false, false, true };
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_EQ (raag->getFlag (i + 1), flags[i]) << "flag " << i + 1;
}

// An older-catalogue case: the stored raag, and either what note1 and the two lines must read as
// or that the read must throw.
struct OlderCase
{
    const char* name;
    Stored stored;
    int note1;                  // -1: nil
    std::vector<int> ascending; // -1: nil element
    std::vector<int> descending;
    bool fails;
};

std::ostream& operator<< (std::ostream& out, const OlderCase& c)
{
    return out << c.name;
}

// Builds an older-form raag; the two extra lines default to empty.
Stored older (std::string note1, std::vector<std::string> ascending, std::vector<std::string> descending = {},
              std::vector<std::string> extra1 = {}, std::vector<std::string> extra2 = {})
{
    Stored s;
    s.older = true;
    s.note1 = std::move (note1);
    s.ascending = std::move (ascending);
    s.descending = std::move (descending);
    s.extra1 = std::move (extra1);
    s.extra2 = std::move (extra2);
    return s;
}

class OlderRaag : public RaagProperties, public ::testing::WithParamInterface<OlderCase>
{
};

TEST_P (OlderRaag, NotesMoveUpAndTheExtraLinesAreSkipped)
{
    const OlderCase& c = GetParam();
    // "HV211" is below "HV300", so the extra lines are read.
    CatalogueBeingRead catalogue ("HV211");
    if (c.fails)
    {
        // A failing case reads the raag on its own and expects the RWReadError out of
        // rwReadObject.
        std::istringstream in (raagText (c.stored), std::ios::binary);
        RWpistream stream (in);
        EXPECT_THROW (rwReadObject (stream), RWReadError);
        return;
    }
    std::unique_ptr<QBRaagProperties> raag = readRaagThenText (raagText (c.stored));
    ASSERT_NE (raag, nullptr);
    EXPECT_EQ (raag->getNote1(), c.note1 < 0 ? nullptr : swars().swarAt (static_cast<unsigned> (c.note1)));
    EXPECT_EQ (indexes (raag->getAscending()), c.ascending);
    EXPECT_EQ (indexes (raag->getDescending()), c.descending);
    expectCanonical (raag->getAscending());
    expectCanonical (raag->getDescending());
}

// Notes in the lines move up 60 and single notes move up 36: oldNote(0) reads as 60, oldNote(24)
// as 60 and oldNote(11) as 71. In the shared case, "@5\n" stores the same note again, so both
// lines hold 72 and the note is not moved twice.
INSTANTIATE_TEST_SUITE_P (
    Cases, OlderRaag,
    ::testing::Values (
        OlderCase { "LineNotesEndSixtyUp",
                    older (nil, { oldNote (0), oldNote (2), oldNote (4) }),
                    -1,
                    { 60, 62, 64 },
                    {},
                    false },
        OlderCase { "SingleNotesEndThirtySixUp", older (oldNote (24), {}, { oldNote (11) }), 60, {}, { 71 }, false },
        OlderCase { "ALineNotePastTheTableAtTheLastStepIsNil",
                    older (nil, { oldNote (72), oldNote (10) }),
                    -1,
                    { -1, 70 },
                    {},
                    false },
        OlderCase { "ALineNotePastTheTableOnLoadingFails", older (nil, { oldNote (96) }), -1, {}, {}, true },
        OlderCase { "ASingleNotePastTheTableFails", older (oldNote (96), {}), -1, {}, {}, true },
        OlderCase { "ExtraLinesAreReadAndTheirNotesTaken",
                    older (nil, { oldNote (1) }, { oldNote (3) }, { oldNote (5), oldNote (7) }, { oldNote (9) }),
                    -1,
                    { 61 },
                    { 63 },
                    false },
        OlderCase { "ANotePastTheTableInAnExtraLineFails", older (nil, {}, {}, { oldNote (96) }), -1, {}, {}, true },
        OlderCase { "SharedStoredNoteInBothLines",
                    older (nil, { oldNote (12) }, { "@5\n" }),
                    -1,
                    { 72 },
                    { 72 },
                    false }));

// The two extra lines are stored up to "HV300" and no longer from it: each catalogue tag just below, at and
// just above it reads the lines its file holds and then the flags that follow them.
TEST_F (RaagProperties, ExtraLinesReadOnlyBeforeHV300)
{
    // The tags just below, at and just above "HV300", each paired with whether its file holds the
    // extra lines.
    const struct
    {
        const char* tag;
        bool older;
    } rows[] = { { "HV299", true }, { "HV300", false }, { "HV301", false } };
    for (const auto& row : rows)
    {
        Stored s;
        s.older = row.older;
        // Flags 2 and 9 are set, so a read that consumes the wrong number of lines shows in the
        // flags.
        s.flags = { 0, 1, 0, 0, 0, 0, 0, 0, 1 };
        CatalogueBeingRead catalogue (row.tag);
        std::unique_ptr<QBRaagProperties> raag = readRaagThenText (raagText (s));
        ASSERT_NE (raag, nullptr) << row.tag;
        for (std::size_t i = 1; i <= 9; ++i)
            EXPECT_EQ (raag->getFlag (i), i == 2 || i == 9) << row.tag << " flag " << i;
    }
}

TEST_F (RaagProperties, AFrameOutsideACatalogueFailsTheRead)
{
    // The same stored form, read with no catalogue being read.
    QBRaagProperties fresh;
    std::istringstream in (streamtext::write (&fresh), std::ios::binary);
    RWpistream stream (in);
    EXPECT_THROW (rwReadObject (stream), RWReadError);
}

TEST_F (RaagProperties, AnotherClassInALineFailsTheRead)
{
    // A text where only notes belong, in the ascending line.
    Stored s;
    s.ascending = { str ("Sa") };
    CatalogueBeingRead catalogue ("HV312");
    std::istringstream in (raagText (s), std::ios::binary);
    RWpistream stream (in);
    EXPECT_THROW (rwReadObject (stream), RWReadError);
}

TEST_F (RaagProperties, CopySharesTheCanonicalNotes)
{
    Stored s;
    s.note1 = note (60);
    s.ascending = { note (60), note (62), note (64) };
    s.descending = { note (64), note (60) };
    s.flags = { 0, 1, 0, 0, 0, 0, 0, 0, 0 };
    CatalogueBeingRead catalogue ("HV312");
    std::unique_ptr<QBRaagProperties> raag = readRaagThenText (raagText (s));
    ASSERT_NE (raag, nullptr);

    // The copy gets lists of its own but holds the same note objects.
    std::unique_ptr<QBRaagProperties> copy (static_cast<QBRaagProperties*> (raag->copy()));
    EXPECT_EQ (copy->getName().str(), "Bhairav");
    EXPECT_EQ (copy->getValue3(), 9u);
    EXPECT_EQ (copy->getNote1(), raag->getNote1());
    EXPECT_TRUE (copy->getFlag (2));
    EXPECT_NE (&copy->getAscending(), &raag->getAscending());
    ASSERT_EQ (copy->getAscending().entries(), 3u);
    ASSERT_EQ (copy->getDescending().entries(), 2u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ (copy->getAscending()[i], raag->getAscending()[i]);
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_EQ (copy->getDescending()[i], raag->getDescending()[i]);

    // Freeing the copy must leave the shared notes alive and unchanged, both in the manager and in
    // the original.
    copy.reset();
    EXPECT_EQ (raag->getAscending()[0], swars().swarAt (60));
    EXPECT_EQ (swars().swarAt (60)->getIndex(), 60u);
    EXPECT_EQ (static_cast<QBSwar*> (raag->getAscending()[2])->getIndex(), 64u);
}

} // namespace
