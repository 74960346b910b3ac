/*
 * Tests QBFactory's naming of copies and its moving or copying of items between folders and
 * catalogues, using cattest's Library and place helpers. Full names read "Root:" or a given root
 * name before the folder path. In the one Library (true) test that checks a full name, no root
 * prefix appears.
 */
#include <gtest/gtest.h>

#include "support/engine/CatalogueTestSupport.h"

namespace
{

using namespace cattest;

// The first free name is returned as is. After that the names run "Copy of", "Copy(1) of",
// "Copy(2) of", each taken only once the one before it is used, and names are checked per folder.
TEST (UniqueCopyName, PrefixesTheOriginalName)
{
    Library library (false);
    QBFactory& catalogue = library.catalogue;
    QBSubFolder* cycles = catalogue.createSubFolder ("Cycles", library.root);

    EXPECT_EQ (catalogue.uniqueCopyName ("Teentaal", cycles), RWCString ("Teentaal"));
    place (catalogue, cycles, new TestCycle ("Teentaal", 0, 0));
    EXPECT_EQ (catalogue.uniqueCopyName ("Teentaal", cycles), RWCString ("Copy of Teentaal"));
    place (catalogue, cycles, new TestCycle ("Copy of Teentaal", 0, 0));
    EXPECT_EQ (catalogue.uniqueCopyName ("Teentaal", cycles), RWCString ("Copy(1) of Teentaal"));
    place (catalogue, cycles, new TestCycle ("Copy(1) of Teentaal", 0, 0));
    EXPECT_EQ (catalogue.uniqueCopyName ("Teentaal", cycles), RWCString ("Copy(2) of Teentaal"));
    // The same name elsewhere is free.
    EXPECT_EQ (catalogue.uniqueCopyName ("Teentaal", library.root), RWCString ("Teentaal"));
}

// A sub-folder with the name blocks it just as an item would.
TEST (UniqueCopyName, ASubFolderTakesTheName)
{
    Library library (true);
    QBSubFolder* cycles = library.catalogue.createSubFolder ("Cycles", library.root);
    library.catalogue.createSubFolder ("Teentaal", cycles);
    EXPECT_EQ (library.catalogue.uniqueCopyName ("Teentaal", cycles), RWCString ("Copy of Teentaal"));
}

// Inside one catalogue the same object is returned, and its folder, full name and look-up all
// follow it.
TEST (MoveOrCopyItem, WithinTheCatalogueTheItemMoves)
{
    Library library (false);
    QBFactory& catalogue = library.catalogue;
    QBSubFolder* from = catalogue.createSubFolder ("Drafts", library.root);
    QBSubFolder* to = catalogue.createSubFolder ("Cycles", library.root);
    TestCycle* item = place (catalogue, from, new TestCycle ("Jhaptaal", 0, 0));

    EXPECT_EQ (catalogue.moveOrCopyItem (item, to, "Jhaptaal"), item);
    EXPECT_EQ (item->getFolder(), to);
    EXPECT_EQ (item->getFullName(), RWCString ("Root:Cycles\\Jhaptaal"));
    EXPECT_FALSE (from->getItems().contains (item));
    EXPECT_TRUE (to->getItems().contains (item));
    EXPECT_EQ (catalogue.findItem ("Root:Cycles\\Jhaptaal"), item);
    EXPECT_EQ (catalogue.findItem ("Root:Drafts\\Jhaptaal"), nullptr);
    // One entry in the container shows the item moved and was not copied.
    EXPECT_EQ (catalogue.getContainer().getItems().entries(), 1u);
}

// An item of the same name in the target makes the move fail with nullptr, and the item stays in
// its folder.
TEST (MoveOrCopyItem, WithinTheCatalogueATakenNameRefuses)
{
    Library library (false);
    QBFactory& catalogue = library.catalogue;
    QBSubFolder* from = catalogue.createSubFolder ("Drafts", library.root);
    QBSubFolder* to = catalogue.createSubFolder ("Cycles", library.root);
    TestCycle* item = place (catalogue, from, new TestCycle ("Rupak", 0, 0));
    place (catalogue, to, new TestCycle ("Rupak", 0, 0));

    EXPECT_EQ (catalogue.moveOrCopyItem (item, to, "Rupak"), nullptr);
    EXPECT_EQ (item->getFolder(), from);
    EXPECT_TRUE (from->getItems().contains (item));
    EXPECT_EQ (catalogue.findItem ("Root:Drafts\\Rupak"), item);
}

// Unlike a taken item name, a sub-folder of the name makes the item move under the "Copy of" name.
TEST (MoveOrCopyItem, WithinTheCatalogueASubFolderOfTheNameRenames)
{
    Library library (true);
    QBFactory& catalogue = library.catalogue;
    QBSubFolder* to = catalogue.createSubFolder ("Cycles", library.root);
    catalogue.createSubFolder ("Ektaal", to);
    TestCycle* item = place (catalogue, library.root, new TestCycle ("Ektaal", 0, 0));
    EXPECT_EQ (catalogue.moveOrCopyItem (item, to, "Ektaal"), item);
    EXPECT_EQ (item->getFullName(), RWCString ("Cycles\\Copy of Ektaal"));
}

// Across catalogues a new object is placed in the target catalogue, and the original is left in
// place.
TEST (MoveOrCopyItem, IntoAnotherCatalogueACopyIsPlaced)
{
    Library source (false);
    Library target (false, "Main");
    QBSubFolder* from = source.catalogue.createSubFolder ("Cycles", source.root);
    TestStroke* item = place (source.catalogue, from, new TestStroke ("Meend"));
    QBSubFolder* to = target.catalogue.createSubFolder ("Strokes", target.root);

    QBRhythmicItem* placed = source.catalogue.moveOrCopyItem (item, to, "Meend");
    ASSERT_NE (placed, nullptr);
    ASSERT_NE (placed, item);
    EXPECT_EQ (placed->getFolder(), to);
    EXPECT_EQ (placed->getFactory(), &target.catalogue);
    EXPECT_EQ (placed->getFullName(), RWCString ("Main:Strokes\\Meend"));
    // The copy's resolved counter reads 1 once it has been placed.
    EXPECT_EQ (static_cast<TestStroke*> (placed)->resolved, 1);
    EXPECT_EQ (target.catalogue.findItem ("Main:Strokes\\Meend"), placed);
    EXPECT_TRUE (to->getItems().contains (placed));
    // The original stays where it was.
    EXPECT_EQ (item->getFolder(), from);
    EXPECT_EQ (source.catalogue.findItem ("Root:Cycles\\Meend"), item);
}

// When the name is taken in the other catalogue, that item is returned, nothing is added, and its
// resolved counter stays 0.
TEST (MoveOrCopyItem, IntoAnotherCatalogueATakenNameGivesThatItem)
{
    Library source (false);
    Library target (false);
    TestStroke* item = place (source.catalogue, source.root, new TestStroke ("Gamak"));
    TestStroke* existing = place (target.catalogue, target.root, new TestStroke ("Gamak"));

    EXPECT_EQ (source.catalogue.moveOrCopyItem (item, target.root, "Gamak"), existing);
    EXPECT_EQ (target.catalogue.getContainer().getItems().entries(), 1u);
    EXPECT_EQ (existing->resolved, 0);
}

// A null target or a null item each give nullptr.
TEST (MoveOrCopyItem, NoTargetNoPlace)
{
    Library library (true);
    TestStroke* item = place (library.catalogue, library.root, new TestStroke ("Kan"));
    EXPECT_EQ (library.catalogue.moveOrCopyItem (item, nullptr, "Kan"), nullptr);
    EXPECT_EQ (library.catalogue.moveOrCopyItem (nullptr, library.root, "Kan"), nullptr);
}

} // namespace
