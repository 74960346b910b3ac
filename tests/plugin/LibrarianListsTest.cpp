// The librarian's lists built from list texts given by hand (the engine's
// texts stand behind ZYLibraryTexts): folder paths and numbering, the item
// entries, XML escapes, identities, and the depth limit.

#include "ZYLibrarian.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
// A library written as list texts: per folder identity, its sub-folder and
// item list texts and its name; "top" is the instrument's folder list.
class CannedTexts : public ZYLibraryTexts
{
public:
    // Maps keyed by folder identity. operator[] gives empty text for an identity never set, so
    // such a folder has no sub-folders, items or name.
    std::map<juce::String, juce::String> subFolders, items, names;
    juce::String top;

    // The same top-level list is returned whatever instrument is asked for.
    juce::String folderListText (const juce::String&) override { return top; }
    juce::String subFolderListText (const juce::String&, const juce::String& id) override { return subFolders[id]; }
    juce::String itemListText (const juce::String&, const juce::String& id) override { return items[id]; }
    juce::String folderName (const juce::String& id) override { return names[id]; }
};

// Builds one entry of a list text: the name, then [type:identity], then the "{" separator. The
// helpers use type 0 for a folder, 3 for a cycle and 1 for a stroke.
juce::String folder (const juce::String& name, const juce::String& id)
{
    return name + "[0:" + id + "]{";
}
juce::String cycle (const juce::String& name, const juce::String& id)
{
    return name + "[3:" + id + "]{";
}
juce::String stroke (const juce::String& name, const juce::String& id)
{
    return name + "[1:" + id + "]{";
}

struct Lists
{
    juce::StringArray folders, items;
};

class LibrarianLists : public ::testing::Test
{
protected:
    // The librarian owns the texts, and the raw pointer lets each test edit the canned maps
    // afterwards while the librarian lives.
    LibrarianLists()
    {
        auto owned = std::make_unique<CannedTexts>();
        texts = owned.get();
        librarian = std::make_unique<ZYLibrarian> (std::move (owned));
    }

    CannedTexts* texts;
    std::unique_ptr<ZYLibrarian> librarian;
};
} // namespace

TEST_F (LibrarianLists, RootIsLeftOutOfThePathAndItemsCarryTheFolderRow)
{
    // The item rows take the folder's name from names, and the trailing blank of "Kaida 1 " is
    // trimmed in the entry.
    texts->top = folder ("Root", "a0");
    texts->subFolders["a0"] = folder ("Kaida", "b1");
    texts->items["b1"] = cycle ("Kaida 1 ", "c1") + cycle ("Kaida 2", "c2");
    texts->names["b1"] = "Kaida";

    librarian->loadFolderList ("Tabla");
    EXPECT_EQ (librarian->getFolderList(), juce::StringArray ("001 Kaida [b1]"));

    librarian->selectFolder ("Tabla", 0);
    EXPECT_EQ (librarian->getItemList(), juce::StringArray ("001 Kaida : Kaida 1 [c1]", "001 Kaida : Kaida 2 [c2]"));
}

TEST_F (LibrarianLists, OnlyFoldersHoldingCyclesAreListedAndNumbered)
{
    // Kaida holds strokes only; its sub-folder Tihai holds a pattern.
    texts->top = folder ("Root", "r") + folder ("Kaida", "k");
    texts->items["k"] = stroke ("Dha", "s1");
    texts->subFolders["k"] = folder ("Tihai", "t");
    texts->items["t"] = cycle ("Tihai 5/7", "p1");
    texts->subFolders["r"] = folder ("Cycles", "c");
    texts->items["c"] = cycle ("Teentaal", "p2");

    librarian->loadFolderList ("Tabla");
    // Depth first, in the order of the texts; "Root" holds nothing itself.
    EXPECT_EQ (librarian->getFolderList(), juce::StringArray ("001 Cycles [c]", "002 Kaida:Tihai [t]"));
}

TEST_F (LibrarianLists, FolderNamesAreEscapedInPathsButNotInItemEntries)
{
    texts->top = folder ("R&B <\"x\">", "f");
    texts->items["f"] = cycle ("Groove", "g");
    texts->names["f"] = "R&B <\"x\">";

    librarian->loadFolderList ("Tabla");
    // In the folder list, &, <, " and > are escaped; the item entries below keep the plain name.
    EXPECT_EQ (librarian->getFolderList(), juce::StringArray ("001 R&amp;B &lt;&quot;x&quot;&gt; [f]"));

    librarian->selectFolder ("Tabla", 0);
    EXPECT_EQ (librarian->getItemList(), juce::StringArray ("001 R&B <\"x\"> : Groove [g]"));
}

TEST (LibrarianEscapes, EachCharacterOnce)
{
    // Every character is escaped one time, so an existing "&amp;" becomes "&amp;amp;".
    const std::pair<const char*, const char*> cases[] = {
        { "&<\">", "&amp;&lt;&quot;&gt;" },
        { "&amp;", "&amp;amp;" },
        { "R&B", "R&amp;B" },
        { "plain", "plain" },
        { "", "" },
    };

    for (const auto& [text, escaped] : cases)
        EXPECT_EQ (ZYLibrarian::escapeXmlCharacters (text), juce::String (escaped)) << text;
}

TEST_F (LibrarianLists, ItemRowsNumberTheFolderAndSkipOtherItems)
{
    texts->top = folder ("A", "a") + folder ("B", "b") + folder ("C", "c");

    for (const char* id : { "a", "b", "c" })
        texts->items[id] = cycle ("One", juce::String (id) + "1");

    // Folder c gets a stroke, an entry of type 2, and a second cycle; only the two cycles appear
    // as items.
    texts->items["c"] += stroke ("Stroke", "s") + juce::String ("Other[2:o]{") + cycle ("Two", "c2");
    texts->names["c"] = "C";

    librarian->loadFolderList ("Tabla");
    ASSERT_EQ (librarian->getFolderList().size(), 3);

    librarian->selectFolder ("Tabla", 2);
    // Rows are numbered by their position in the folder list, so the third folder gives 003.
    EXPECT_EQ (librarian->getItemList(), juce::StringArray ("003 C : One [c1]", "003 C : Two [c2]"));

    // Rows past the end and -1 give an empty item list.
    for (const int row : { 3, 7, -1 })
    {
        librarian->selectFolder ("Tabla", row);
        EXPECT_TRUE (librarian->getItemList().isEmpty()) << row;
    }
}

TEST_F (LibrarianLists, ABracketInANameIsReadAtTheLastBracket)
{
    // Brackets earlier in a name stay in the name, because the identity is read from the last
    // bracket.
    texts->top = folder ("Odd [1] name", "f");
    texts->items["f"] = cycle ("Cycle [A]", "c");
    texts->names["f"] = "Odd [1] name";

    librarian->loadFolderList ("Tabla");
    EXPECT_EQ (librarian->getFolderList(), juce::StringArray ("001 Odd [1] name [f]"));

    librarian->selectFolder ("Tabla", 0);
    EXPECT_EQ (librarian->getItemList(), juce::StringArray ("001 Odd [1] name : Cycle [A] [c]"));
}

// A "{" (the separator of the list texts) in a name stays in the entry; the
// identities, which selection and the export use, are the ones the engine
// gave, as they were before.
TEST_F (LibrarianLists, ABraceInANameStaysInTheEntry)
{
    texts->top = folder ("Teen{taal", "f1") + folder ("Plain", "f2");
    texts->items["f1"] = cycle ("Ek{Do", "c1") + cycle ("{", "c2") + stroke ("Na{", "s1");
    texts->items["f2"] = cycle ("Rupak", "c3");
    texts->names["f1"] = "Teen{taal";

    librarian->loadFolderList ("Tabla");
    const auto folders = librarian->getFolderList();
    EXPECT_EQ (folders, juce::StringArray ("001 Teen{taal [f1]", "002 Plain [f2]"));

    librarian->selectFolder ("Tabla", 0);
    const auto items = librarian->getItemList();
    EXPECT_EQ (items, juce::StringArray ("001 Teen{taal : Ek{Do [c1]", "001 Teen{taal : { [c2]"));

    // Each entry, including one with "{" in its name, gives back the identity the canned texts
    // used; the stroke Na{ does not appear as an item.
    const std::pair<juce::String, const char*> identities[] = {
        { folders[0], "f1" }, { folders[1], "f2" }, { items[0], "c1" }, { items[1], "c2" }
    };

    for (const auto& [entry, identity] : identities)
        EXPECT_EQ (ZYLibrarian::identityOfEntry (entry), identity) << entry;
}

TEST_F (LibrarianLists, ANewFolderListEmptiesTheItemList)
{
    texts->top = folder ("A", "a");
    texts->items["a"] = cycle ("One", "a1");
    librarian->loadFolderList ("Tabla");
    librarian->selectFolder ("Tabla", 0);
    ASSERT_EQ (librarian->getItemList().size(), 1);

    // An empty top list for the next instrument must also clear the items of the folder selected
    // before.
    texts->top = {};
    librarian->loadFolderList ("Sitar");
    EXPECT_TRUE (librarian->getFolderList().isEmpty());
    EXPECT_TRUE (librarian->getItemList().isEmpty());
}

TEST_F (LibrarianLists, AFolderThatContainsItselfStopsAtTheDepthLimit)
{
    // The folder lists itself as its own sub-folder, so only the depth limit ends the walk; each
    // level adds ":Loop" to the path.
    texts->top = folder ("Loop", "x");
    texts->subFolders["x"] = folder ("Loop", "x");
    texts->items["x"] = cycle ("One", "o");

    librarian->loadFolderList ("Tabla");
    EXPECT_EQ (librarian->getFolderList().size(), ZYLibrarian::maxFolderDepth);
    EXPECT_TRUE (librarian->getFolderList()[1].startsWith ("002 Loop:Loop ["));
}

TEST (LibrarianIdentities, TakenFromTheLastBracketWithoutTheTypeCode)
{
    // The identity is the text in the last brackets, or the whole text when there are none; a type
    // code before a colon is dropped, and blank text gives none.
    const std::pair<const char*, const char*> cases[] = {
        { "55d0c0", "55d0c0" },
        { "3:55d0c0", "55d0c0" },
        { "001 Cycles : Teentaal [55d0c0]", "55d0c0" },
        { "Name [x] [3:55d0c0]", "55d0c0" },
        { "  ", "" },
        { "", "" },
    };

    for (const auto& [entry, identity] : cases)
        EXPECT_EQ (ZYLibrarian::identityOfEntry (entry), juce::String (identity)) << entry;
}
