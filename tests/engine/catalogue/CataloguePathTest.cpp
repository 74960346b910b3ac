/*
 * Checks how catalogue folders and items form their paths and full names, and how the catalogue
 * finds them again by those texts. With several roots a path starts with the root's name and a
 * colon ("Root:Cycles\\"); with a single root it has no root part at all. Each test builds a
 * Library, either single-root or multi-root, adds sub-folders through createSubFolder or
 * findOrCreateFolderPath, and places items in them. It then compares the texts, the hashes and the
 * set look-ups that QBFolderKey and QBItemKey give. The last test checks which rest item a folder
 * gets, from the container or from its root.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "catalogue/QBFolderKey.h"
#include "catalogue/QBItemKey.h"
#include "support/engine/CatalogueTestSupport.h"

namespace
{

using namespace cattest;

// The expected texts for one catalogue layout: the root's path and name, the paths of "Cycles"
// under the root and of "Teentaal" under Cycles, and the full name of the item "Teentaal" placed
// in Cycles.
struct PathCase
{
    bool singleRoot;
    const char* rootPath;
    const char* rootName;
    const char* cyclesPath;
    const char* nestedPath;
    const char* itemFullName;
};

// Names each case in the test output by its layout alone, since the two rows differ only in that.
void PrintTo (const PathCase& c, std::ostream* os)
{
    *os << (c.singleRoot ? "single root" : "several roots");
}

class FolderPathTest : public ::testing::TestWithParam<PathCase>
{
};

// The nested folder and the item share the name "Teentaal". The folder's path ends in a backslash
// and the item's full name does not, so each look-up finds only its own kind.
TEST_P (FolderPathTest, PathsAndFullNames)
{
    const PathCase& c = GetParam();
    Library library (c.singleRoot);
    // The folder made here reports the library's catalogue, as the checks on getCatalogue below
    // show.
    QBSubFolder* cycles = library.catalogue.createSubFolder ("Cycles", library.root);
    QBSubFolder* nested = library.catalogue.createSubFolder ("Teentaal", cycles);
    TestCycle* item = place (library.catalogue, cycles, new TestCycle ("Teentaal", 0, 0));

    EXPECT_EQ (library.root->getPath(), RWCString (c.rootPath));
    EXPECT_EQ (library.root->getName(), RWCString (c.rootName));
    EXPECT_EQ (cycles->getPath(), RWCString (c.cyclesPath));
    EXPECT_EQ (nested->getPath(), RWCString (c.nestedPath));
    EXPECT_EQ (item->getFullName(), RWCString (c.itemFullName));
    EXPECT_EQ (cycles->getCatalogue(), &library.catalogue);
    EXPECT_EQ (nested->getCatalogue(), &library.catalogue);

    EXPECT_EQ (library.catalogue.findSubFolder (c.cyclesPath), cycles);
    EXPECT_EQ (library.catalogue.findSubFolder (c.nestedPath), nested);
    EXPECT_EQ (library.catalogue.findItem (c.itemFullName), item);
    // A bare item name is not a full name, so the look-up finds nothing with either layout.
    EXPECT_EQ (library.catalogue.findItem ("Teentaal"), nullptr);
}

INSTANTIATE_TEST_SUITE_P (Catalogues, FolderPathTest,
                          ::testing::Values (PathCase { true, "", "", "Cycles\\", "Cycles\\Teentaal\\",
                                                        "Cycles\\Teentaal" },
                                             PathCase { false, "Root:", "Root", "Root:Cycles\\",
                                                        "Root:Cycles\\Teentaal\\", "Root:Cycles\\Teentaal" }));

// With several roots a path must name its root, so "Cycles\\" finds nothing. With one root a root
// part makes the path unknown, so "Root:Cycles\\" finds nothing.
TEST (FolderLookUp, RootPartOfThePathMattersOnlyWithSeveralRoots)
{
    Library multi (false);
    QBSubFolder* multiCycles = multi.catalogue.createSubFolder ("Cycles", multi.root);
    EXPECT_EQ (multi.catalogue.findSubFolder ("Root:Cycles\\"), multiCycles);
    EXPECT_EQ (multi.catalogue.findSubFolder ("Cycles\\"), nullptr);

    Library single (true);
    QBSubFolder* singleCycles = single.catalogue.createSubFolder ("Cycles", single.root);
    EXPECT_EQ (single.catalogue.findSubFolder ("Root:Cycles\\"), nullptr);
    EXPECT_EQ (single.catalogue.findSubFolder ("Cycles\\"), singleCycles);
}

// The root is chosen by the text before the last colon, and the match is case-sensitive: "root:"
// finds nothing. With several roots, a text with no colon finds no root. With a single root, any
// text, even an empty one, gives the root.
TEST (FolderLookUp, RootFolderByTheTextBeforeTheLastColon)
{
    Library multi (false, "Root");
    QBRootFolder* other = multi.catalogue.getContainer().addRootFolder (new QBRootFolder ("Other"));
    EXPECT_EQ (multi.catalogue.findRootFolder ("Other:A\\"), other);
    EXPECT_EQ (multi.catalogue.findRootFolder ("Root:"), multi.root);
    EXPECT_EQ (multi.catalogue.findRootFolder ("root:"), nullptr);
    EXPECT_EQ (multi.catalogue.findRootFolder ("A\\"), nullptr);
    EXPECT_EQ (multi.catalogue.firstRootFolder(), multi.root);

    Library single (true);
    EXPECT_EQ (single.catalogue.findRootFolder ("Anything:A\\"), single.root);
    EXPECT_EQ (single.catalogue.findRootFolder (""), single.root);

    // A catalogue built with no arguments has no root folder, so both look-ups return null.
    QBFactory empty;
    EXPECT_EQ (empty.firstRootFolder(), nullptr);
    EXPECT_EQ (empty.findRootFolder ("Root:"), nullptr);
}

// One full name reached by two different splits into folder names and an item name. The folders hang
// under the catalogue's root, or (root false) under no folder at all; an empty chain then leaves the item
// without a folder.
struct SplitCase
{
    bool singleRoot;
    // True hangs the first folder of each split under the library's root. False hangs it under no
    // folder, so it can carry its own root part, as in "Root:A".
    bool root;
    // Folder names, outermost first. One name may hold a backslash, so a single folder "A\\B"
    // spells the same path as folders "A" then "B".
    std::vector<const char*> foldersA;
    const char* nameA;
    std::vector<const char*> foldersB;
    const char* nameB;
    const char* fullName;
};

void PrintTo (const SplitCase& c, std::ostream* os)
{
    *os << ::testing::PrintToString (c.fullName) << (c.singleRoot ? ", single root" : ", several roots");
}

class SplitFullNameTest : public ::testing::TestWithParam<SplitCase>
{
protected:
    // The item and the folders it is in, owned here rather than by the catalogue: both splits give one
    // path, which the catalogue would hold once.
    TestStroke* makeItem (Library& library, const std::vector<const char*>& folders, const char* name)
    {
        // The chain starts at the root, or at no folder when the case has root set to false.
        QBFolder* parent = GetParam().root ? library.root : nullptr;
        for (const char* folderName : folders)
        {
            folders_.push_back (std::make_unique<QBSubFolder> (folderName, parent));
            // Each folder is tied to the library's catalogue even though that catalogue does not
            // hold it.
            folders_.back()->setCatalogue (&library.catalogue);
            parent = folders_.back().get();
        }
        items_.push_back (std::make_unique<TestStroke> (name));
        // An empty chain with root set to false leaves the item with no folder. Otherwise the item
        // goes in the last folder made, or in the root when the chain is empty. Example: the case
        // {"A"}, "" makes folder "A" under nothing with an item named "", giving "A\\". The other
        // split, {}, "A\\", gives an unfiled item whose name is already "A\\".
        items_.back()->setFolder (folders.empty() && ! GetParam().root ? nullptr : parent);
        return items_.back().get();
    }

private:
    std::vector<std::unique_ptr<QBSubFolder>> folders_;
    std::vector<std::unique_ptr<TestStroke>> items_;
};

// An item's hash is the hash of its full-name text. So a QBItemKey built from that text compares
// equal to either item and hashes alike, which is what lets a set find an item by its name alone.
TEST_P (SplitFullNameTest, EqualFullNamesHashAlikeAndFindEachOther)
{
    const SplitCase& c = GetParam();
    Library library (c.singleRoot);
    TestStroke* a = makeItem (library, c.foldersA, c.nameA);
    TestStroke* b = makeItem (library, c.foldersB, c.nameB);
    const QBItemKey key (c.fullName);

    ASSERT_EQ (a->getFullName(), RWCString (c.fullName));
    ASSERT_EQ (b->getFullName(), RWCString (c.fullName));
    EXPECT_TRUE (a->isEqual (b));
    EXPECT_TRUE (key.isEqual (a));
    EXPECT_EQ (a->hash(), RWCString (c.fullName).hash());
    EXPECT_EQ (b->hash(), a->hash());
    EXPECT_EQ (key.hash(), a->hash());

    RWSet set;
    EXPECT_EQ (set.insert (a), a);
    // Inserting a member equal to one already held returns the held member, a, and adds nothing;
    // the count stays 1.
    EXPECT_EQ (set.insert (b), a);
    EXPECT_EQ (set.find (&key), a);
    EXPECT_EQ (set.entries(), 1u);

    // The folders of the two splits have one path too, when they have folders.
    QBFolder* folderA = a->getFolder();
    QBFolder* folderB = b->getFolder();
    // Folders are compared only when both splits have one and their paths agree. Example: folders
    // "A" then "B" give B the path "A\\B\\", which is also the path of the single folder "A\\B".
    if (folderA != nullptr && folderB != nullptr && folderA->getPath() == folderB->getPath())
    {
        EXPECT_TRUE (folderA->isEqual (folderB));
        EXPECT_EQ (folderA->hash(), folderB->hash());
        EXPECT_EQ (folderA->hash(), QBFolderKey (folderA->getPath()).hash());
    }
}

// The last row puts a folder with an empty name under the single root, giving the path "\\". The
// item "x" in it gets the full name "\\x", the same text as an item named "\\x" directly in the
// root, whose path is "".
INSTANTIATE_TEST_SUITE_P (
    Splits, SplitFullNameTest,
    ::testing::Values (SplitCase { true, true, { "A", "B" }, "C", { "A\\B" }, "C", "A\\B\\C" },
                       SplitCase { true, true, { "A" }, "B\\C", { "A", "B" }, "C", "A\\B\\C" },
                       SplitCase { true, true, {}, "A\\B", { "A" }, "B", "A\\B" },
                       SplitCase { false, true, {}, "A\\B", { "A" }, "B", "Root:A\\B" },
                       SplitCase { false, true, { "A", "B" }, "C", { "A\\B" }, "C", "Root:A\\B\\C" },
                       SplitCase { false, false, {}, "Root:A\\B", { "Root:A" }, "B", "Root:A\\B" },
                       SplitCase { true, false, { "A" }, "", {}, "A\\", "A\\" },
                       SplitCase { true, true, { "" }, "x", {}, "\\x", "\\x" }));

TEST (SplitFullName, PathsCutAtTheDepthLimitHashAsTheyRead)
{
    // A chain of sub-folders deeper than the walks go: its path starts at the last folder reached.
    Library library (false);
    std::vector<std::unique_ptr<QBSubFolder>> chain;
    QBFolder* parent = library.root;
    // Builds maxDepth + 3 folders under the root, named "a" and "bc" by turns, so the cut paths
    // differ in length from depth to depth.
    for (int i = 0; i < QBFolder::maxDepth + 3; ++i)
    {
        chain.push_back (std::make_unique<QBSubFolder> (i % 2 == 0 ? "a" : "bc", parent));
        parent = chain.back().get();
    }
    // Checks the first folder, the two folders on either side of the depth limit, and the deepest
    // one.
    for (std::size_t depth : { std::size_t { 0 }, std::size_t (QBFolder::maxDepth - 1),
                               std::size_t (QBFolder::maxDepth), chain.size() - 1 })
    {
        const QBSubFolder& folder = *chain[depth];
        // The hash still equals the hash of the path text the folder reports, even where that text
        // is cut short.
        EXPECT_EQ (folder.hash(), folder.getPath().hash()) << depth;
        TestStroke item ("Tihai");
        item.setFolder (chain[depth].get());
        EXPECT_EQ (item.hash(), item.getFullName().hash()) << depth;
    }
    // The deepest folder's path is cut before the root is reached, so it has no "Root:" part.
    EXPECT_EQ (chain.back()->getPath().index ("Root:"), -1);
    EXPECT_EQ (chain.front()->getPath(), RWCString ("Root:a\\"));
}

// A key text, and the folder name that QBFolderKey takes from it.
struct ComponentCase
{
    const char* key;
    const char* folderName;
};

void PrintTo (const ComponentCase& c, std::ostream* os)
{
    *os << ::testing::PrintToString (c.key);
}

class LastComponentTest : public ::testing::TestWithParam<ComponentCase>
{
};

TEST_P (LastComponentTest, FolderKeyName)
{
    EXPECT_EQ (QBFolderKey (GetParam().key).getName(), RWCString (GetParam().folderName));
}

// The name is the last component before a trailing backslash or colon, so "Root:" gives "Root". A
// text that ends in neither, such as "x", gives "", and so does the empty text.
INSTANTIATE_TEST_SUITE_P (Keys, LastComponentTest,
                          ::testing::Values (ComponentCase { "Root:Cycles\\", "Cycles" },
                                             ComponentCase { "A\\B\\", "B" }, ComponentCase { "", "" },
                                             ComponentCase { "Root:", "Root" }, ComponentCase { "Cycles\\", "Cycles" },
                                             ComponentCase { "x", "" }));

// The name is the text after the last backslash or colon, or the whole text when there is neither.
// The full name is the key's text unchanged.
TEST (ItemKey, NameAfterTheLastBackslashOrColon)
{
    EXPECT_EQ (QBItemKey ("Root:Cycles\\Teentaal").getName(), RWCString ("Teentaal"));
    EXPECT_EQ (QBItemKey ("Root:Teentaal").getName(), RWCString ("Teentaal"));
    EXPECT_EQ (QBItemKey ("Teentaal").getName(), RWCString ("Teentaal"));
    EXPECT_EQ (QBItemKey ("Root:Cycles\\Teentaal").getFullName(), RWCString ("Root:Cycles\\Teentaal"));
}

// One call makes every missing folder on the path: here A under the root and B under A. Each new
// folder is linked into its parent's sub-folder set and into the container's, which is why the
// container ends with 2 entries.
TEST (FolderCreation, FindOrCreateFolderPath)
{
    Library library (false);
    QBFactory& catalogue = library.catalogue;

    QBFolder* b = catalogue.findOrCreateFolderPath ("Root:A\\B\\");
    ASSERT_NE (b, nullptr);
    EXPECT_EQ (b->getPath(), RWCString ("Root:A\\B\\"));
    QBSubFolder* a = catalogue.findSubFolder ("Root:A\\");
    ASSERT_NE (a, nullptr);
    EXPECT_EQ (static_cast<QBSubFolder*> (b)->getParent(), a);
    EXPECT_EQ (a->getParent(), library.root);
    EXPECT_TRUE (library.root->getSubFolders().contains (a));
    EXPECT_TRUE (a->getSubFolders().contains (b));
    EXPECT_EQ (catalogue.getContainer().getSubFolders().entries(), 2u);

    // A second call, and a path with doubled separators, find the same folder and create nothing.
    EXPECT_EQ (catalogue.findOrCreateFolderPath ("Root:A\\B\\"), b);
    // The empty component between the doubled backslashes is skipped, so this path leads to B.
    EXPECT_EQ (catalogue.findOrCreateFolderPath ("Root:A\\\\B\\"), b);
    EXPECT_EQ (catalogue.getContainer().getSubFolders().entries(), 2u);

    // No component: the root itself.
    EXPECT_EQ (catalogue.findOrCreateFolderPath ("Root:"), library.root);

    // A root part that names no root: nothing is created.
    EXPECT_EQ (catalogue.findOrCreateFolderPath ("Elsewhere:C\\"), nullptr);
    // With several roots, a path with no root part names no root, so it creates nothing, just as
    // "Elsewhere:" does.
    EXPECT_EQ (catalogue.findOrCreateFolderPath ("C\\"), nullptr);
    EXPECT_EQ (catalogue.getContainer().getSubFolders().entries(), 2u);
}

// With a single root the path has no root part; "A\\B\\" still makes two folders, and a repeated
// call returns B.
TEST (FolderCreation, SingleRootPathsHaveNoRootPart)
{
    Library library (true);
    QBFolder* b = library.catalogue.findOrCreateFolderPath ("A\\B\\");
    ASSERT_NE (b, nullptr);
    EXPECT_EQ (b->getPath(), RWCString ("A\\B\\"));
    EXPECT_EQ (library.catalogue.findOrCreateFolderPath ("A\\B\\"), b);
    EXPECT_EQ (library.catalogue.getContainer().getSubFolders().entries(), 2u);
}

TEST (FolderCreation, CreateSubFolder)
{
    Library library (true);
    // Without a parent no folder is made, and the result is null.
    EXPECT_EQ (library.catalogue.createSubFolder ("Orphan", nullptr), nullptr);
    QBSubFolder* first = library.catalogue.createSubFolder ("Kaida", library.root);
    // The path is taken: the folder that has it is the answer.
    EXPECT_EQ (library.catalogue.createSubFolder ("Kaida", library.root), first);
    // The repeated call added nothing, neither to the container's set nor to the root's.
    EXPECT_EQ (library.catalogue.getContainer().getSubFolders().entries(), 1u);
    EXPECT_EQ (library.root->getSubFolders().entries(), 1u);
}

// With a single root, any folder gets the container's rest item. With several roots, a folder gets
// the rest item of the root it hangs under. A root without one, or a null folder, gives null.
TEST (RestItem, FromTheContainerOrTheFoldersRoot)
{
    Library single (true);
    TestCycle* silence = place (single.catalogue, single.root, new TestCycle ("Silence", 0, 0));
    single.catalogue.getContainer().setRestItem (silence);
    QBFolder* deep = single.catalogue.findOrCreateFolderPath ("A\\B\\");
    EXPECT_EQ (single.catalogue.getRestItem (deep), silence);

    Library multi (false);
    QBRootFolder* other = multi.catalogue.getContainer().addRootFolder (new QBRootFolder ("Other"));
    TestCycle* rest = place (multi.catalogue, multi.root, new TestCycle ("Rest", 0, 0));
    multi.root->setRestItem (rest);
    QBFolder* nested = multi.catalogue.findOrCreateFolderPath ("Root:A\\B\\");
    QBFolder* elsewhere = multi.catalogue.findOrCreateFolderPath ("Other:C\\");
    EXPECT_EQ (multi.catalogue.getRestItem (nested), rest);
    EXPECT_EQ (multi.catalogue.getRestItem (multi.root), rest);
    EXPECT_EQ (multi.catalogue.getRestItem (elsewhere), nullptr);
    EXPECT_EQ (multi.catalogue.getRestItem (nullptr), nullptr);
    EXPECT_EQ (other->getRestItem(), nullptr);
}

} // namespace
