/*
 * Tests the list texts a catalogue hands out and the identities in them. Each entry is written as
 * name[type:identity]{, with type 0 for a folder, 3 for a sequence, and 1 or 2 for other items.
 * QBListText::split cuts a text into entries, parse reads each entry into a name, a type and an
 * identity, and QBCatalogueIdentity turns an identity back into the live object. The tests build
 * catalogues with the Library, place, TestCycle and TestStroke helpers. They then check what
 * folderListText and itemListText produce and what their identities resolve to.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/QBCatalogueIdentity.h"
#include "catalogue/QBListText.h"
#include "support/engine/CatalogueTestSupport.h"
#include "instruments/QBInstrumentKinds.h"

namespace
{

using namespace cattest;

TEST (ListText, SingleRootCatalogueListsItsRootAsRoot)
{
    // A single-root catalogue lists its root under the fixed name Root, not the stored name given
    // here. Passing no folder asks for the roots themselves.
    Library library (true, "Stored name");
    // A zero tempo applies no tempo filter; the tempo table below shows the same for sub-folders.
    const RWCString text = library.catalogue.folderListText (nullptr, GTFraction (0, 1));
    EXPECT_EQ (text, RWCString ("Root[0:") + QBCatalogueIdentity::identityOf (library.root) + "]{");

    const std::vector<QBListEntry> entries = QBListText::parse (text);
    ASSERT_EQ (entries.size(), 1u);
    EXPECT_EQ (entries[0].name, RWCString ("Root"));
    EXPECT_EQ (entries[0].type, 0);
    EXPECT_EQ (QBCatalogueIdentity::resolveFolder (entries[0].identity), library.root);
}

TEST (ListText, MultiRootCatalogueNamesItsRoots)
{
    Library library (false, "Hindustani");
    // With several roots, each root is listed under its own name, in the order the roots were
    // added. With no parent folder, a tempo of 120 drops neither root, even though neither holds a
    // tagged cycle.
    QBRootFolder* carnatic = library.catalogue.getContainer().addRootFolder (new QBRootFolder ("Carnatic"));
    const std::vector<QBListEntry> entries =
        QBListText::parse (library.catalogue.folderListText (nullptr, GTFraction (120, 1)));
    ASSERT_EQ (entries.size(), 2u);
    EXPECT_EQ (entries[0].name, RWCString ("Hindustani"));
    EXPECT_EQ (entries[1].name, RWCString ("Carnatic"));
    EXPECT_EQ (QBCatalogueIdentity::resolve (entries[1].identity), carnatic);
}

struct TypeCase
{
    bool singleRoot;
    int strokeType;
};

void PrintTo (const TypeCase& c, std::ostream* os)
{
    *os << (c.singleRoot ? "single root" : "several roots");
}

class ItemTypeTest : public ::testing::TestWithParam<TypeCase>
{
};

// Cycles are listed with type 3 in both setups. Strokes take type 1 in a single-root catalogue and
// type 2 in one with several roots, as the instantiation below pairs them.
TEST_P (ItemTypeTest, SequencesAreThreeOtherItemsDependOnTheRoots)
{
    Library library (GetParam().singleRoot);
    QBSubFolder* kaida = library.catalogue.createSubFolder ("Kaida", library.root);
    TestCycle* cycle = place (library.catalogue, kaida, new TestCycle ("Teentaal Kaida", 0, 0));
    TestStroke* stroke = place (library.catalogue, kaida, new TestStroke ("Meend"));

    // Items come out in the order they were placed in the folder.
    const std::vector<QBListEntry> entries = QBListText::parse (library.catalogue.itemListText (kaida));
    ASSERT_EQ (entries.size(), 2u);
    EXPECT_EQ (entries[0].name, RWCString ("Teentaal Kaida"));
    EXPECT_EQ (entries[0].type, 3);
    EXPECT_EQ (QBCatalogueIdentity::resolveItem (entries[0].identity), cycle);
    EXPECT_EQ (entries[1].name, RWCString ("Meend"));
    EXPECT_EQ (entries[1].type, GetParam().strokeType);
    EXPECT_EQ (QBCatalogueIdentity::resolveItem (entries[1].identity), stroke);

    // With no folder there are no items, so the text is empty rather than falling back to the
    // roots.
    EXPECT_EQ (library.catalogue.itemListText (nullptr), RWCString (""));
}

INSTANTIATE_TEST_SUITE_P (Roots, ItemTypeTest, ::testing::Values (TypeCase { true, 1 }, TypeCase { false, 2 }));

TEST (ListText, NamesWithBracketsAreReadAtTheLastBracket)
{
    Library library (true);
    TestStroke* stroke = place (library.catalogue, library.root, new TestStroke ("Tihai [fast]"));
    TestStroke* braced = place (library.catalogue, library.root, new TestStroke ("Mukhda {2}"));
    const std::vector<QBListEntry> entries = QBListText::parse (library.catalogue.itemListText (library.root));
    // The separator inside the second name cuts that entry; the pieces left do not name another object.
    ASSERT_GE (entries.size(), 1u);
    // The name keeps its own bracket pair because an entry is read from its last '[', which is the
    // one that opens the type and identity.
    EXPECT_EQ (entries[0].name, RWCString ("Tihai [fast]"));
    EXPECT_EQ (QBCatalogueIdentity::resolveItem (entries[0].identity), stroke);
    for (const QBListEntry& entry : entries)
    {
        RWCollectable* named = QBCatalogueIdentity::resolve (entry.identity);
        EXPECT_TRUE (named == stroke || named == braced);
    }
}

TEST (CatalogueIdentity, AnswersOnlyLiveListedObjectsOfTheRightKind)
{
    // Held by pointer so the catalogue can be destroyed partway through, to show its identities
    // then stop resolving.
    auto library = std::make_unique<Library> (false);
    QBSubFolder* unlisted = library->catalogue.createSubFolder ("Unlisted", library->root);
    TestStroke* stroke = place (library->catalogue, library->root, new TestStroke ("Kan"));
    // Producing both list texts is what lets the stroke and the root resolve below. The Unlisted
    // folder appears in neither text, since one lists items and the other lists roots.
    library->catalogue.itemListText (library->root);
    library->catalogue.folderListText (nullptr, GTFraction (0, 1));
    const RWCString strokeId = QBCatalogueIdentity::identityOf (stroke);
    const RWCString rootId = QBCatalogueIdentity::identityOf (library->root);

    EXPECT_EQ (QBCatalogueIdentity::resolve (strokeId), stroke);
    // resolve accepts a bare identity, one prefixed with its type, or a whole entry. Type 2
    // matches here because strokes in a multi-root catalogue are listed as 2.
    EXPECT_EQ (QBCatalogueIdentity::resolve ("2:" + strokeId), stroke);
    EXPECT_EQ (QBCatalogueIdentity::resolve ("Kan[2:" + strokeId + "]{"), stroke);
    // A type that disagrees with the object is refused: 0 is the folder type but the stroke is an
    // item, and 1 is an item type but the root is a folder.
    EXPECT_EQ (QBCatalogueIdentity::resolve ("0:" + strokeId), nullptr);
    EXPECT_EQ (QBCatalogueIdentity::resolve ("1:" + rootId), nullptr);
    // resolveFolder and resolveItem also check the object's kind, not only that the identity is
    // live.
    EXPECT_EQ (QBCatalogueIdentity::resolveFolder (strokeId), nullptr);
    EXPECT_EQ (QBCatalogueIdentity::resolveItem (rootId), nullptr);
    // Never named in a list text.
    EXPECT_EQ (QBCatalogueIdentity::resolve (QBCatalogueIdentity::identityOf (unlisted)), nullptr);

    // None of these texts is an identity handed out by a list, so each must resolve to nothing;
    // the streamed junk names the failing text.
    for (const char* junk : { "", "zz", "0x10", "7:10", "12345678901234567890", "-1", "[", "]{" })
        EXPECT_EQ (QBCatalogueIdentity::resolve (junk), nullptr) << junk;

    // Gone with the catalogue.
    library.reset();
    EXPECT_EQ (QBCatalogueIdentity::resolve (strokeId), nullptr);
    EXPECT_EQ (QBCatalogueIdentity::resolve (rootId), nullptr);
}

// A "{" in a name is the lists' separator: the text keeps the entry format as it is, and the entry is still
// read whole, with the identity that finds the object.
TEST (ListText, ABraceInANameStaysInTheName)
{
    Library library (true);
    // The folder name holds a brace too, so the folder list is checked the same way further down.
    QBSubFolder* folder = library.catalogue.createSubFolder ("Teen{taal", library.root);
    TestCycle* cycle = place (library.catalogue, folder, new TestCycle ("Ek{Do", 0, 0));
    TestCycle* brace = place (library.catalogue, folder, new TestCycle ("{", 0, 0));
    TestCycle* closing = place (library.catalogue, folder, new TestCycle ("x]{y", 0, 0));

    const RWCString items = library.catalogue.itemListText (folder);
    // The names go into the text unescaped, so the name "{" yields "{[3:" right after the previous
    // entry's "]{".
    EXPECT_EQ (items, RWCString ("Ek{Do[3:") + QBCatalogueIdentity::identityOf (cycle)
                          + "]{{[3:" + QBCatalogueIdentity::identityOf (brace)
                          + "]{x]{y[3:" + QBCatalogueIdentity::identityOf (closing) + "]{");
    // Three entries still come back, because a brace only separates entries when it follows an
    // identity.
    const std::vector<QBListEntry> entries = QBListText::parse (items);
    ASSERT_EQ (entries.size(), 3u);
    EXPECT_EQ (entries[0].name.str(), "Ek{Do");
    EXPECT_EQ (QBCatalogueIdentity::resolveItem (entries[0].identity), cycle);
    EXPECT_EQ (entries[1].name.str(), "{");
    EXPECT_EQ (QBCatalogueIdentity::resolveItem (entries[1].identity), brace);
    EXPECT_EQ (entries[2].name.str(), "x]{y");
    EXPECT_EQ (QBCatalogueIdentity::resolveItem (entries[2].identity), closing);

    const std::vector<QBListEntry> folders =
        QBListText::parse (library.catalogue.folderListText (library.root, GTFraction (0, 1)));
    ASSERT_EQ (folders.size(), 1u);
    EXPECT_EQ (folders[0].name.str(), "Teen{taal");
    EXPECT_EQ (QBCatalogueIdentity::resolveFolder (folders[0].identity), folder);
}

// A separator ends an entry only after an identity; what is left after the last one is a piece too.
TEST (ListText, SplitEndsEntriesOnlyAfterAnIdentity)
{
    // Each row pairs a text with the pieces split must return. In the last row, "a[:1]" has no
    // type and "b[01]" has no colon, so neither counts as an identity and their braces stay inside
    // the first piece.
    const std::pair<const char*, std::vector<const char*>> cases[] = {
        { "", { "" } },
        { "a[0:1f]{", { "a[0:1f]", "" } },
        { "Teen{taal[3:ab]{b[1:c]{", { "Teen{taal[3:ab]", "b[1:c]", "" } },
        { "{{a[0:1]{", { "{{a[0:1]", "" } },
        { "a[x]{b[0:1]{", { "a[x]{b[0:1]", "" } },
        { "a[0:1]{tail", { "a[0:1]", "tail" } },
        { "a[:1]{b[01]{c[0:]{", { "a[:1]{b[01]{c[0:]", "" } },
    };
    for (const auto& [text, pieces] : cases)
    {
        std::vector<std::string> got;
        for (const RWCString& piece : QBListText::split (text))
            got.push_back (piece.str());
        EXPECT_EQ (got, std::vector<std::string> (pieces.begin(), pieces.end())) << text;
    }
}

TEST (ListText, ParseSkipsWhatIsNoEntry)
{
    // Only a and e are read. "junk" has no brackets, b has a non-digit type, c has an empty
    // identity, and d's identity is in capital letters.
    const std::vector<QBListEntry> entries = QBListText::parse ("a[0:1f]{junk{b[x:10]{c[3:]{d[2:AB]{e[1:ab]{{");
    ASSERT_EQ (entries.size(), 2u);
    EXPECT_EQ (entries[0].name, RWCString ("a"));
    // The identity field holds only the hex part, without the type prefix.
    EXPECT_EQ (entries[0].identity, RWCString ("1f"));
    EXPECT_EQ (entries[1].name, RWCString ("e"));
    EXPECT_EQ (entries[1].type, 1);
}

struct TempoCase
{
    GTFraction tempo;
    std::vector<const char*> listed;
};

void PrintTo (const TempoCase& c, std::ostream* os)
{
    *os << "tempo " << c.tempo.getNumerator() << "/" << c.tempo.getDenominator();
}

class TempoFilterTest : public ::testing::TestWithParam<TempoCase>
{
};

TEST_P (TempoFilterTest, PracticeFoldersOfTheTemposClass)
{
    Library library (false);
    QBFactory& catalogue = library.catalogue;
    // Tags are symbols interned under 3. Only "Practice Cycle" makes a folder count for a tempo:
    // Madhya spans every class but is tagged otherwise, so Untagged never shows for a nonzero
    // tempo.
    RWCollectableString* practice = catalogue.getSymbols().intern (3, RWCollectableString ("Practice Cycle"));
    RWCollectableString* other = catalogue.getSymbols().intern (3, RWCollectableString ("Composition"));

    QBSubFolder* slow = catalogue.createSubFolder ("Slow", library.root);
    // In this table the two numbers act as the lowest and highest tempo class a cycle covers.
    // Vilambit covers 1 to 3, so tempos of class 1, 2 and 3 list Slow; Drut covers 4 to 5, so 150
    // (class 4) lists Fast.
    place (catalogue, slow, new TestCycle ("Vilambit", 1, 3))->addTag (practice);
    QBSubFolder* fast = catalogue.createSubFolder ("Fast", library.root);
    place (catalogue, fast, new TestStroke ("Kan"));
    place (catalogue, fast, new TestCycle ("Drut", 4, 5))->addTag (practice);
    QBSubFolder* untagged = catalogue.createSubFolder ("Untagged", library.root);
    place (catalogue, untagged, new TestCycle ("Madhya", 0, 6))->addTag (other);
    QBSubFolder* strokes = catalogue.createSubFolder ("Strokes", library.root);
    place (catalogue, strokes, new TestStroke ("Meend"));
    // Deeper folders are not the root's own sub-folders.
    place (catalogue, catalogue.createSubFolder ("Deep", slow), new TestCycle ("Deep", 0, 6))->addTag (practice);

    std::vector<RWCString> names;
    for (const QBListEntry& entry : QBListText::parse (catalogue.folderListText (library.root, GetParam().tempo)))
    {
        // Folders are listed with type 0 whatever tempo is asked for.
        EXPECT_EQ (entry.type, 0);
        names.push_back (entry.name);
    }
    std::vector<RWCString> expected (GetParam().listed.begin(), GetParam().listed.end());
    EXPECT_EQ (names, expected);
}

// A zero tempo lists every direct sub-folder, tagged or not, whatever it holds. Class 6 and class
// 0 list nothing, because Madhya lacks the practice tag and Deep is not a direct sub-folder.
INSTANTIATE_TEST_SUITE_P (Tempos, TempoFilterTest,
                          ::testing::Values (TempoCase { GTFraction (0, 1), { "Slow", "Fast", "Untagged", "Strokes" } },
                                             TempoCase { GTFraction (40, 1), { "Slow" } },  // class 2
                                             TempoCase { GTFraction (15, 1), { "Slow" } },  // class 1
                                             TempoCase { GTFraction (120, 1), { "Slow" } }, // class 3
                                             TempoCase { GTFraction (150, 1), { "Fast" } }, // class 4
                                             TempoCase { GTFraction (350, 1), {} },         // class 6
                                             TempoCase { GTFraction (14, 1), {} }));        // class 0

TEST (InstrumentListText, ConcatenatedOverTheCatalogues)
{
    QBStringsInstrument sitar;
    sitar.setName ("Sitar");
    // An instrument with no catalogue attached lists nothing, whether roots or items are asked
    // for.
    EXPECT_EQ (sitar.getFolderListText (nullptr, GTFraction (0, 1)), RWCString (""));
    EXPECT_EQ (sitar.getItemListText (nullptr), RWCString (""));

    auto* first = new QBFactory;
    QBRootFolder* firstRoot = first->getContainer().addRootFolder (new QBRootFolder);
    auto* second = new QBFactory;
    QBRootFolder* secondRoot = second->getContainer().addRootFolder (new QBRootFolder);
    // Each catalogue here has a single root, so the stroke is listed with type 1.
    place (*second, secondRoot, new TestStroke ("Meend"));
    sitar.attachFactory (first);
    sitar.attachFactory (second);

    // The folder list is the attached catalogues' own lists joined in the order the catalogues
    // were attached.
    const std::vector<QBListEntry> roots = QBListText::parse (sitar.getFolderListText (nullptr, GTFraction (0, 1)));
    ASSERT_EQ (roots.size(), 2u);
    EXPECT_EQ (QBCatalogueIdentity::resolveFolder (roots[0].identity), firstRoot);
    EXPECT_EQ (QBCatalogueIdentity::resolveFolder (roots[1].identity), secondRoot);

    const std::vector<QBListEntry> items = QBListText::parse (sitar.getItemListText (secondRoot));
    ASSERT_EQ (items.size(), 1u);
    EXPECT_EQ (items[0].name, RWCString ("Meend"));
    EXPECT_EQ (items[0].type, 1);
    // firstRoot holds no items, so its text is empty even though the other attached catalogue has
    // one.
    EXPECT_EQ (sitar.getItemListText (firstRoot), RWCString (""));
}

} // namespace
