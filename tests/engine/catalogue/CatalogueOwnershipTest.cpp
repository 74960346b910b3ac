// Who owns what a catalogue read makes, when the file is damaged in ways that reach past the usual checks: a
// catalogue read inside a folder or a part that takes that object and then fails, members of the wrong
// class in a folder that is still being read, and objects that nothing in the file owns.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "catalogue/QBFont.h"
#include "support/engine/CatalogueTestSupport.h"
#include "support/engine/EngineStreamSupport.h"
#include "instruments/QBInstrumentKinds.h"
#include "persist/QBReadingContext.h"
#include "persist/QBUnownedObjects.h"
#include "rhythm/QBSequencedItem.h"

namespace
{

using namespace cattest;
using namespace streamtest;

// An instrument holding a current-layout catalogue with one sub-folder set, item set and spare list (no root
// folders). Inside another object of a file, its entries follow that object's.
std::string catalogueInstrument (const std::string& subFolders, const std::string& items, const std::string& spare)
{
    return frame (305, str ("Inner") + list ({}) + num (1) + num (1) + num (0) + str ("Inner") + set ({}) + subFolders
                           + items + nil() + spare);
}

std::string part (const std::string& sounds)
{
    return frame (310, str ("Main") + num (0) + num (0) + num (60) + sounds + num (0) + num (0) + num (0) + num (1)
                           + nil() + num (0) + num (0) + num (-1) + num (-1));
}

struct DamageCase
{
    const char* label;
    std::string text;
    const char* errorWords;
};

void PrintTo (const DamageCase& c, std::ostream* os)
{
    *os << c.label;
}

class CatalogueInsideTest : public ::testing::TestWithParam<DamageCase>
{
};

// Before, these ended in a use of a deleted set or list, or in a cast of a text to a folder.
TEST_P (CatalogueInsideTest, FailsToLoad)
{
    registerTestItems();
    FileVersion version ("HV312");
    const std::string error = readError (GetParam().text);
    EXPECT_NE (error.find (GetParam().errorWords), std::string::npos) << GetParam().label << ": " << error;
}

INSTANTIATE_TEST_SUITE_P (
    Cases, CatalogueInsideTest,
    ::testing::Values (
        // Entries: 1 the list, 2 the folder A, 3 its name, 4 its sub-folders; the inner catalogue takes A (its
        // sub-folder set holds @2), then fails on a text among its items, and deletes A while A's sub-folders
        // are still being read.
        DamageCase { "a catalogue that takes the folder it is read in, then fails",
                     list ({ frame (116, str ("A") + nil()
                                             + set ({ catalogueInstrument (set ({ ref (2) }), set ({ str ("x") }),
                                                                           list ({})) })) }),
                     "QBRhythmicItem was expected" },
        // As above, the catalogue's spare list takes the part whose sounds are being read (entry 2); its folder
        // A (entry 11) is its own parent.
        DamageCase { "a catalogue that takes the part it is read in, then fails",
                     list ({ part (list ({ catalogueInstrument (set ({ frame (116, str ("A") + ref (11) + set ({})) }),
                                                                set ({}), list ({ ref (2) })) })) }),
                     "lead back" },
        // The inner catalogue takes A and looks for folder cycles while a text is already among A's
        // sub-folders.
        DamageCase { "a text among the sub-folders of a folder still being read",
                     list ({ frame (116, str ("A") + nil()
                                             + set ({ str ("s"), catalogueInstrument (set ({ ref (2) }), set ({}),
                                                                                      list ({})) })) }),
                     "QBSubFolder was expected" }));

// Objects a read made that nothing in the file owns are kept by the engine, so that they are neither lost nor
// deleted while something still points at them.
struct KeptCase
{
    const char* label;
    // A legacy record holding `text` in the field the layout drops (files before "HV308"), or a current one.
    bool legacy;
    std::string text;
    std::size_t kept;
};

void PrintTo (const KeptCase& c, std::ostream* os)
{
    *os << c.label;
}

// A legacy-layout instrument record (files before "HV308": no note-name style) whose catalogue has no
// folders or items, with `skipped` in the one pointer field the layout drops.
std::string legacyInstrument (const std::string& skipped)
{
    std::string fonts;
    for (int i = 0; i < 4; ++i)
    {
        const QBFont font;
        fonts += write (&font);
    }
    return frame (301, str ("Tabla") + list ({}) + num (1) + integer (1) + num (7) + num (8) + str ("Tabla") + num (9)
                           + fonts + str ("MS Sans Serif") + set ({}) + set ({}) + set ({}) + nil() + integer (2)
                           + integer (3) + num (10) + num (11) + skipped + integer (4) + integer (5) + num (12)
                           + num (13) + num (14) + num (15));
}

// Multi-root instrument records: 1 the instrument, 2 its name, 3 its parts, 4 the catalogue name, 5 the root
// folders, 6 the root, 7 its name, 8 its sub-folders, 9 the first of them.
std::string multiRoot (const std::string& rootSubFolders, const std::string& subFolders,
                       const std::string& items = set ({}))
{
    return frame (305, str ("Sitar") + list ({}) + num (1) + num (1) + num (0) + str ("Sitar")
                           + set ({ frame (110, str ("Root") + rootSubFolders + nil() + nil()) }) + subFolders + items
                           + nil() + list ({}));
}

// The sub-folder "A" under the root (entries 9-11), and an item "Dha" in it.
const std::string folderA = frame (116, str ("A") + ref (6) + set ({}));
const std::string dhaInA = frame (TestStroke::classID, ref (9) + num (0) + str ("Dha") + str ("") + str (""));

class UnownedObjectsTest : public ::testing::TestWithParam<KeptCase>
{
};

// Before, each kept object leaked.
TEST_P (UnownedObjectsTest, AreKept)
{
    registerTestItems();
    const KeptCase& c = GetParam();
    FileVersion version (c.legacy ? "3.0" : "HV312");
    // Built here: writing the fonts registers the engine classes, which the row table must not do.
    const std::string text = c.legacy ? legacyInstrument (c.text) : c.text;
    const std::size_t before = QBUnownedObjects::count();
    std::unique_ptr<QBInstrument> instrument = read<QBInstrument> (text);
    ASSERT_TRUE (instrument);
    ASSERT_NE (instrument->getCurrentCatalogue(), nullptr);
    EXPECT_EQ (QBUnownedObjects::count() - before, c.kept);
}

INSTANTIATE_TEST_SUITE_P (
    Cases, UnownedObjectsTest,
    ::testing::Values (
        KeptCase { "a sub-folder that only its root folder lists", false,
                   multiRoot (set ({ frame (116, str ("A") + ref (6) + set ({})) }), set ({})), 1 },
        KeptCase { "a sub-folder that the catalogue holds", false,
                   multiRoot (set ({ frame (116, str ("A") + ref (6) + set ({})) }), set ({ ref (9) })), 0 },
        // A is the catalogue's; its parent, a sub-folder no folder set holds, is not. Before, the
        // parent leaked.
        KeptCase { "the parent of a sub-folder, when the catalogue does not hold it", false,
                   multiRoot (set ({ frame (116, str ("A") + frame (116, str ("Elsewhere") + ref (6) + set ({}))
                                                     + set ({})) }),
                              set ({ ref (9) })),
                   1 },
        KeptCase { "a new text in the field a legacy catalogue drops", true, str ("dropped"), 1 },
        KeptCase { "a reference in the field a legacy catalogue drops", true, ref (2), 0 },
        KeptCase { "nothing in the field a legacy catalogue drops", true, nil(), 0 },
        // The item set drops the second "Dha" of A (an equal member). Before, it leaked.
        KeptCase { "an item equal to one before it in the item set", false,
                   multiRoot (set ({ folderA }), set ({ ref (9) }), set ({ dhaInA, dhaInA })), 1 },
        KeptCase { "an item once in the item set, then again by reference", false,
                   multiRoot (set ({ folderA }), set ({ ref (9) }), set ({ dhaInA, ref (14) })), 0 }));

// An element whose item the catalogue's item set does not hold, written by the engine's writer (the item
// goes with the element). Before, nothing owned that item.
TEST (ElementOwnership, AnItemOutsideTheCatalogueIsKept)
{
    registerTestItems();
    FileVersion version ("HV312");
    TestStroke stray ("Stray");
    const QBSequencedItem element (&stray, 0, GTFraction (1, 1), nullptr);
    const std::string text = write (&element);

    Library library (true);
    library.catalogue.setVersion ("HV312");
    QBRestoringCatalogueScope restoring (&library.catalogue);
    const std::size_t before = QBUnownedObjects::count();
    std::unique_ptr<QBSequencedItem> read = streamtest::read<QBSequencedItem> (text);
    ASSERT_TRUE (read);
    ASSERT_NE (read->getItem(), nullptr);
    EXPECT_EQ (read->getItem()->getName(), RWCString ("Stray"));
    EXPECT_EQ (QBUnownedObjects::count() - before, 1u);
}

} // namespace
