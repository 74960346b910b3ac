// Notes on the object stream: the current and the older layout, and the canonical note that
// every note read stands for.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "support/engine/CatalogueBeingRead.h"
#include "support/engine/NoteStreamText.h"
#include "notes/QBSwar.h"
#include "notes/QBSwarManager.h"
#include "persist/QBClassRegistration.h"
#include "support/StreamText.h"
#include "rw/RWBoundsError.h"
#include "rw/RWCollectableString.h"
#include "rw/RWObjectIO.h"
#include "rw/RWOrdered.h"
#include "rw/RWReadError.h"
#include "rw/RWpistream.h"

using namespace notetext;

namespace
{

// The shared note table that all these tests compare against.
QBSwarManager& swars()
{
    return QBSwarManager::instance();
}

// Reads the text as one top-level object.
std::unique_ptr<RWCollectable> readText (const std::string& text)
{
    // Binary mode keeps the stream text's CR LF pairs as they are.
    std::istringstream in (text, std::ios::binary);
    RWpistream stream (in);
    return std::unique_ptr<RWCollectable> (rwReadObject (stream));
}

// Reads a list; its members stay the caller's.
std::unique_ptr<RWOrdered> readList (const std::string& text)
{
    std::unique_ptr<RWCollectable> obj = readText (text);
    auto* list = dynamic_cast<RWOrdered*> (obj.get());
    // The returned pointer takes ownership only when the object is a list; anything else is
    // deleted with obj.
    if (list != nullptr)
        obj.release();
    return std::unique_ptr<RWOrdered> (list);
}

class SwarStream : public ::testing::Test
{
protected:
    // Registers the engine classes so the stream can create notes and lists when it reads them.
    void SetUp() override { QBRegisterEngineClasses(); }
};

TEST_F (SwarStream, WritesTheCurrentLayout)
{
    // Two table notes, 66 and 1, pinned in the current layout's field order.
    EXPECT_EQ (streamtext::write (swars().swarAt (66)), streamtext::crlf (":160\n\\[66\n7\n0\n0\n1\n\\]"));
    EXPECT_EQ (streamtext::write (swars().swarAt (1)), streamtext::crlf (":160\n\\[1\n2\n-5\n1\n0\n\\]"));
}

TEST_F (SwarStream, OutsideACatalogueTheCurrentLayoutIsReadAndOnlyTheIndexCounts)
{
    std::unique_ptr<RWCollectable> obj = readText (note (24, 9, 3, 1, 1));
    auto* loaded = dynamic_cast<QBSwar*> (obj.get());
    ASSERT_NE (loaded, nullptr);
    EXPECT_EQ (loaded->getIndex(), 24u);
    EXPECT_EQ (loaded->getDegree(), 9);
    EXPECT_TRUE (loaded->isTivra());
    // Although the degree is 9 and the tivra flag is set, the table note at index 24 comes back;
    // the read note is released into canonicalSwar here.
    EXPECT_EQ (swars().canonicalSwar (static_cast<QBSwar*> (obj.release())), swars().swarAt (24));
}

struct LayoutCase
{
    const char* tag;
    bool older;
};

void PrintTo (const LayoutCase& c, std::ostream* os)
{
    *os << "tag " << ::testing::PrintToString (c.tag);
}

class SwarLayoutByTag : public SwarStream, public ::testing::WithParamInterface<LayoutCase>
{
};

TEST_P (SwarLayoutByTag, ACatalogueTagChoosesTheLayoutAndTheShift)
{
    const LayoutCase& c = GetParam();
    CatalogueBeingRead catalogue (c.tag);
    // The same index 24, stored in either layout: under an older tag it maps to table note 60, 24
    // + 36, and under a current tag it stays at 24.
    const std::string stored = c.older ? oldNote (24, 1, -3) : note (24, 1, -3);
    std::unique_ptr<RWOrdered> members = readList (list ({ stored, str ("after") }));
    ASSERT_NE (members, nullptr);
    ASSERT_EQ (members->entries(), 2u);
    auto* loaded = dynamic_cast<QBSwar*> ((*members)[0]);
    ASSERT_NE (loaded, nullptr);
    EXPECT_EQ (swars().canonicalSwar (loaded), swars().swarAt (c.older ? 60 : 24));
    // The layout was read to its end: the next object follows in step.
    std::unique_ptr<RWCollectable> after ((*members)[1]);
    auto* text = dynamic_cast<RWCollectableString*> (after.get());
    ASSERT_NE (text, nullptr);
    EXPECT_EQ (text->str(), "after");
}

// In these rows, the empty tag and tags below HV300 select the older layout, while HV300, HV312
// and HV3000 select the current one.
INSTANTIATE_TEST_SUITE_P (Tags, SwarLayoutByTag,
                          ::testing::Values (LayoutCase { "", true }, LayoutCase { "HV200", true },
                                             LayoutCase { "HV299", true }, LayoutCase { "HV300", false },
                                             LayoutCase { "HV3000", false }, LayoutCase { "HV312", false }));

TEST_F (SwarStream, TwoReferencesToOneStoredNoteGiveOneCanonicalNote)
{
    CatalogueBeingRead catalogue ("HV200");
    // Entry 1 is the list, entry 2 the note (its text objects follow it).
    std::unique_ptr<RWOrdered> members = readList (list ({ oldNote (5), "@2\n" }));
    ASSERT_NE (members, nullptr);
    ASSERT_EQ (members->entries(), 2u);
    auto* first = static_cast<QBSwar*> ((*members)[0]);
    // The back reference yields the very same object as the first entry, not a second note.
    ASSERT_EQ (first, (*members)[1]);
    // Under HV200, stored note 5 maps to table note 5 + 36 = 41.
    EXPECT_EQ (swars().canonicalSwar (first), swars().swarAt (41));
    EXPECT_EQ (swars().canonicalSwar (first), swars().swarAt (41)); // taken once, not twice
}

TEST_F (SwarStream, TwoStoredNotesOfOneIndexGiveOneCanonicalNote)
{
    std::unique_ptr<RWOrdered> members = readList (list ({ note (33), note (33) }));
    ASSERT_NE (members, nullptr);
    ASSERT_EQ (members->entries(), 2u);
    // Two separately stored notes of index 33 are distinct objects, yet both map to the one table
    // entry.
    ASSERT_NE ((*members)[0], (*members)[1]);
    EXPECT_EQ (swars().canonicalSwar (static_cast<QBSwar*> ((*members)[0])), swars().swarAt (33));
    EXPECT_EQ (swars().canonicalSwar (static_cast<QBSwar*> ((*members)[1])), swars().swarAt (33));
}

TEST_F (SwarStream, ACanonicalNoteStandsForItself)
{
    EXPECT_EQ (swars().canonicalSwar (swars().swarAt (7)), swars().swarAt (7));
    CatalogueBeingRead catalogue ("HV200");
    // In an older catalogue it stands for the note three octaves up, and stays canonical.
    EXPECT_EQ (swars().canonicalSwar (swars().swarAt (7)), swars().swarAt (43));
    // The shift applies only to the result; the table note itself keeps index 7.
    EXPECT_EQ (swars().swarAt (7)->getIndex(), 7u);
}

struct BoundsCase
{
    const char* tag; // nullptr: no catalogue
    unsigned index;
    int canonical; // -1: bounds error
};

void PrintTo (const BoundsCase& c, std::ostream* os)
{
    *os << "index " << c.index << " under " << (c.tag ? c.tag : "no catalogue");
}

class SwarBounds : public SwarStream, public ::testing::WithParamInterface<BoundsCase>
{
};

TEST_P (SwarBounds, AnIndexPastTheTableIsABoundsError)
{
    const BoundsCase& c = GetParam();
    std::unique_ptr<CatalogueBeingRead> catalogue;
    if (c.tag != nullptr)
        catalogue = std::make_unique<CatalogueBeingRead> (c.tag);
    // A standalone note with the case's index; when a bounds error is expected, the test keeps
    // owning it and deletes it.
    auto loaded = std::make_unique<QBSwar> (c.index, 1, 0, false, false);
    if (c.canonical < 0)
    {
        EXPECT_THROW (swars().canonicalSwar (loaded.get()), RWBoundsError);
    }
    else
    {
        EXPECT_EQ (swars().canonicalSwar (loaded.release()), swars().swarAt (static_cast<unsigned> (c.canonical)));
    }
}

// Without a catalogue or under HV312, 131 is the last valid index and 132 fails. Under HV299 the
// shift of 36 makes 95 the last valid index (95 + 36 = 131) and 96 fails. 4294967295 must fail
// rather than wrap round to a small index after the shift.
INSTANTIATE_TEST_SUITE_P (Cases, SwarBounds,
                          ::testing::Values (BoundsCase { nullptr, 131, 131 }, BoundsCase { nullptr, 132, -1 },
                                             BoundsCase { "HV312", 131, 131 }, BoundsCase { "HV299", 95, 131 },
                                             BoundsCase { "HV299", 96, -1 },
                                             BoundsCase { "HV299", 4294967295u, -1 })); // no wrap round

} // namespace
