#include <gtest/gtest.h>

#include "catalogue/QBFolderKey.h"
#include "catalogue/QBItemKey.h"
#include "engine/catalogue/CatalogueTestSupport.h"

namespace
{

using namespace cattest;

struct PathCase
{
    bool singleRoot;
    const char* rootPath;
    const char* rootName;
    const char* cyclesPath;
    const char* nestedPath;
    const char* itemFullName;
};

void PrintTo (const PathCase& c, std::ostream* os)
{
    *os << (c.singleRoot ? "single root" : "several roots");
}

class FolderPathTest : public ::testing::TestWithParam<PathCase>
{
};

TEST_P (FolderPathTest, PathsAndFullNames)
{
    const PathCase& c = GetParam();
    Library library (c.singleRoot);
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
    EXPECT_EQ (library.catalogue.findItem ("Teentaal"), nullptr);
}

INSTANTIATE_TEST_SUITE_P (Catalogues, FolderPathTest,
                          ::testing::Values (PathCase { true, "", "", "Cycles\\", "Cycles\\Teentaal\\",
                                                        "Cycles\\Teentaal" },
                                             PathCase { false, "Root:", "Root", "Root:Cycles\\",
                                                        "Root:Cycles\\Teentaal\\", "Root:Cycles\\Teentaal" }));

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

    QBFactory empty;
    EXPECT_EQ (empty.firstRootFolder(), nullptr);
    EXPECT_EQ (empty.findRootFolder ("Root:"), nullptr);
}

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

INSTANTIATE_TEST_SUITE_P (Keys, LastComponentTest,
                          ::testing::Values (ComponentCase { "Root:Cycles\\", "Cycles" },
                                             ComponentCase { "A\\B\\", "B" }, ComponentCase { "", "" },
                                             ComponentCase { "Root:", "Root" }, ComponentCase { "Cycles\\", "Cycles" },
                                             ComponentCase { "x", "" }));

TEST (ItemKey, NameAfterTheLastBackslashOrColon)
{
    EXPECT_EQ (QBItemKey ("Root:Cycles\\Teentaal").getName(), RWCString ("Teentaal"));
    EXPECT_EQ (QBItemKey ("Root:Teentaal").getName(), RWCString ("Teentaal"));
    EXPECT_EQ (QBItemKey ("Teentaal").getName(), RWCString ("Teentaal"));
    EXPECT_EQ (QBItemKey ("Root:Cycles\\Teentaal").getFullName(), RWCString ("Root:Cycles\\Teentaal"));
}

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
    EXPECT_EQ (catalogue.findOrCreateFolderPath ("Root:A\\\\B\\"), b);
    EXPECT_EQ (catalogue.getContainer().getSubFolders().entries(), 2u);

    // No component: the root itself.
    EXPECT_EQ (catalogue.findOrCreateFolderPath ("Root:"), library.root);

    // A root part that names no root: nothing is created.
    EXPECT_EQ (catalogue.findOrCreateFolderPath ("Elsewhere:C\\"), nullptr);
    EXPECT_EQ (catalogue.findOrCreateFolderPath ("C\\"), nullptr);
    EXPECT_EQ (catalogue.getContainer().getSubFolders().entries(), 2u);
}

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
    EXPECT_EQ (library.catalogue.createSubFolder ("Orphan", nullptr), nullptr);
    QBSubFolder* first = library.catalogue.createSubFolder ("Kaida", library.root);
    // The path is taken: the folder that has it is the answer.
    EXPECT_EQ (library.catalogue.createSubFolder ("Kaida", library.root), first);
    EXPECT_EQ (library.catalogue.getContainer().getSubFolders().entries(), 1u);
    EXPECT_EQ (library.root->getSubFolders().entries(), 1u);
}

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
