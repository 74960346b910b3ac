/*
 * Tests the post-load pass over a catalogue's items, attaching a catalogue to an instrument,
 * emptying a container, merging a second copy of an instrument into the first, and the copy() of
 * containers and folders. Items come from cattest's TestStroke and TestCycle. Their initialised
 * counters and initResult flags show which items the pass reached and make an item fail on demand.
 */
#include <gtest/gtest.h>

#include <memory>

#include "support/engine/CatalogueTestSupport.h"
#include "instruments/QBInstrumentKinds.h"
#include "instruments/QBInstrumentPart.h"
#include "instruments/QBInstrumentSound.h"
#include "persist/QBReadingContext.h"

namespace
{

using namespace cattest;

// Items are visited in the order they were placed. The pass stops at B, so C is not reached.
TEST (PostLoad, StopsAtTheFirstItemThatCannotComplete)
{
    Library library (true);
    TestStroke* first = place (library.catalogue, library.root, new TestStroke ("A"));
    TestStroke* failing = place (library.catalogue, library.root, new TestStroke ("B"));
    TestStroke* last = place (library.catalogue, library.root, new TestStroke ("C"));
    failing->initResult = false;

    EXPECT_FALSE (library.catalogue.postLoad());
    EXPECT_EQ (first->initialised, 1);
    EXPECT_EQ (failing->initialised, 1);
    EXPECT_EQ (last->initialised, 0);

    // Once B succeeds, a second pass reaches C.
    failing->initResult = true;
    EXPECT_TRUE (library.catalogue.postLoad());
    EXPECT_EQ (last->initialised, 1);
}

// attachFactory links the instrument and the catalogue both ways and names the container after the
// instrument. It also runs the post-load pass over the items.
TEST (AttachFactory, NamesTheContainerAndRunsThePostLoadPass)
{
    QBRhythmicInstrument tabla;
    tabla.setName ("Tabla");
    auto* catalogue = new QBFactory;
    QBRootFolder* root = catalogue->getContainer().addRootFolder (new QBRootFolder);
    TestStroke* item = place (*catalogue, root, new TestStroke ("Na"));
    item->initResult = false;

    // The false result comes from the failing item, yet the catalogue stays attached.
    EXPECT_FALSE (tabla.attachFactory (catalogue));
    EXPECT_EQ (tabla.getCurrentCatalogue(), catalogue);
    EXPECT_EQ (catalogue->getInstrument(), &tabla);
    EXPECT_EQ (catalogue->getContainer().getName(), RWCString ("Tabla"));
    EXPECT_EQ (item->initialised, 1);
}

// reset drops the items, sub-folders, root folders, name and rest item, and returns the container
// to single-root.
TEST (ContainerReset, EmptiesTheCatalogue)
{
    Library library (false);
    QBSubFolder* folder = library.catalogue.createSubFolder ("Cycles", library.root);
    TestCycle* rest = place (library.catalogue, folder, new TestCycle ("Rest", 0, 0));
    library.catalogue.getContainer().setRestItem (rest);
    library.catalogue.getContainer().setName ("Tabla");

    QBContainer& container = library.catalogue.getContainer();
    container.reset();
    EXPECT_EQ (container.getItems().entries(), 0u);
    EXPECT_EQ (container.getSubFolders().entries(), 0u);
    EXPECT_EQ (container.getRootFolders().entries(), 0u);
    EXPECT_EQ (container.getName(), RWCString (""));
    EXPECT_TRUE (container.isSingleRoot());
    EXPECT_EQ (container.getRestItem(), nullptr);
    // The clearing flag is off again once reset returns.
    EXPECT_FALSE (QBIsClearing());
    // The root folder that reset let go of goes with the catalogue (the sanitizer build checks).
}

// Merging keeps the first instrument's parts and sounds, adds the later catalogue and makes it
// current. Strokes are rebound to the first instrument's sounds by name.
TEST (MergeCatalogue, FirstLoadedPartsWinAndStrokesFollowByName)
{
    QBStringsInstrument sitar;
    sitar.setName ("Sitar");
    auto* main = new QBInstrumentPart ("Main");
    sitar.addPart (main);
    QBInstrumentSound* mainMain = main->addSound ("Main", nullptr, nullptr, 0);
    QBInstrumentSound* mainString2 = main->addSound ("String 2", nullptr, nullptr, 0);
    sitar.attachFactory (new QBFactory);
    QBFactory* firstCatalogue = sitar.getCurrentCatalogue();

    // The same instrument read again from another file, with a catalogue of its own.
    auto* later = new QBStringsInstrument;
    later->setName ("Sitar");
    auto* laterMain = new QBInstrumentPart ("Main");
    later->addPart (laterMain);
    laterMain->addSound ("Main", nullptr, nullptr, 0);
    QBInstrumentSound* laterString2 = laterMain->addSound ("String 2", nullptr, nullptr, 0);
    QBInstrumentSound* laterChikari = laterMain->addSound ("Chikari", nullptr, nullptr, 0);
    auto* catalogue = new QBFactory;
    QBRootFolder* root = catalogue->getContainer().addRootFolder (new QBRootFolder);
    later->attachFactory (catalogue);
    TestStroke* byName = place (*catalogue, root, new TestStroke ("Jor"));
    byName->stroke = std::make_unique<QBAnyStroke> (laterString2, nullptr, "Sa", 0, 0);
    TestStroke* missing = place (*catalogue, root, new TestStroke ("Jhala"));
    missing->stroke = std::make_unique<QBAnyStroke> (laterChikari, nullptr, "", 0, 0);

    EXPECT_TRUE (sitar.mergeCatalogue (later));

    ASSERT_EQ (sitar.getParts().entries(), 1u);
    EXPECT_EQ (sitar.findPart ("Main"), main);
    // Chikari is not added, so the Main part keeps its two sounds.
    EXPECT_EQ (main->getSounds().entries(), 2u);
    ASSERT_EQ (sitar.getCatalogues().entries(), 2u);
    EXPECT_EQ (sitar.getCatalogues().at (0), firstCatalogue);
    EXPECT_EQ (sitar.getCurrentCatalogue(), catalogue);
    EXPECT_EQ (catalogue->getInstrument(), &sitar);
    EXPECT_EQ (byName->instrument, &sitar);
    EXPECT_EQ (byName->stroke->getSound(), mainString2);
    // A stroke whose sound has no namesake ends on the sound named "Main".
    EXPECT_EQ (missing->stroke->getSound(), mainMain);
    // The stroke name is interned in the new catalogue's symbol table.
    EXPECT_EQ (byName->stroke->getStrokeName(), catalogue->getSymbols().intern (6, RWCollectableString ("Sa")));
}

// A newcomer without a catalogue is refused and deleted, and the current catalogue stays. Merging
// null or the instrument into itself is also refused.
TEST (MergeCatalogue, WithoutACatalogueOnlyTheNewcomerGoes)
{
    QBStringsInstrument sitar;
    sitar.attachFactory (new QBFactory);
    QBFactory* current = sitar.getCurrentCatalogue();
    auto* later = new QBStringsInstrument;
    later->addPart (new QBInstrumentPart ("Main"));

    EXPECT_FALSE (sitar.mergeCatalogue (later)); // `later` is deleted (the sanitizer build checks)
    EXPECT_EQ (sitar.getCurrentCatalogue(), current);
    EXPECT_EQ (sitar.getCatalogues().entries(), 1u);
    EXPECT_FALSE (sitar.mergeCatalogue (nullptr));
    EXPECT_FALSE (sitar.mergeCatalogue (&sitar));
    EXPECT_EQ (sitar.getCatalogues().entries(), 1u);
}

} // namespace

namespace
{

using namespace cattest;

// A container copy keeps the name, the owner and the same item and folder pointers. It is not
// single-root and has no rest item.
TEST (CatalogueCopies, ContainerCopySharesTheFoldersAndItems)
{
    Library library (false);
    QBSubFolder* folder = library.catalogue.createSubFolder ("Cycles", library.root);
    TestCycle* item = place (library.catalogue, folder, new TestCycle ("Rupak", 0, 0));
    library.catalogue.getContainer().setRestItem (item);
    library.catalogue.getContainer().setName ("Tabla");
    {
        std::unique_ptr<QBContainer> copy (static_cast<QBContainer*> (library.catalogue.getContainer().copy()));
        EXPECT_EQ (copy->getName(), RWCString ("Tabla"));
        EXPECT_FALSE (copy->isSingleRoot());
        EXPECT_EQ (copy->getOwner(), &library.catalogue);
        EXPECT_EQ (copy->getItems().find (item), item);
        EXPECT_EQ (copy->getSubFolders().find (folder), folder);
        EXPECT_EQ (copy->getRestItem(), nullptr);
    }
    // The copy went without deleting what it shares (the sanitizer build checks).
    EXPECT_EQ (library.catalogue.findItem ("Root:Cycles\\Rupak"), item);
}

// A sub-folder copy keeps its path and catalogue but holds no items. A root copy keeps its root
// name and drops the rest item, the raag properties and the sub-folders.
TEST (CatalogueCopies, FolderCopies)
{
    Library library (false, "Hindustani");
    QBSubFolder* folder = library.catalogue.createSubFolder ("Cycles", library.root);
    library.root->setRestItem (place (library.catalogue, folder, new TestCycle ("Rest", 0, 0)));

    std::unique_ptr<QBSubFolder> subCopy (static_cast<QBSubFolder*> (folder->copy()));
    EXPECT_EQ (subCopy->getPath(), RWCString ("Hindustani:Cycles\\"));
    EXPECT_EQ (subCopy->getCatalogue(), &library.catalogue);
    EXPECT_EQ (subCopy->getItems().entries(), 0u);

    std::unique_ptr<QBRootFolder> rootCopy (static_cast<QBRootFolder*> (library.root->copy()));
    EXPECT_EQ (rootCopy->getRootName(), RWCString ("Hindustani"));
    EXPECT_EQ (rootCopy->getRestItem(), nullptr);
    EXPECT_EQ (rootCopy->getRaagProperties(), nullptr);
    EXPECT_EQ (rootCopy->getSubFolders().entries(), 0u);
}

} // namespace
