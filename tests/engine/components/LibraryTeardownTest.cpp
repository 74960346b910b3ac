// A component file whose catalogue keeps, in its spare list, a composition of tracks that play one
// instrument: the file reads, reading it leaves the file version of a component file, and the catalogue,
// the instrument and the components manager go in any order without touching a freed object.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "compositions/QBCompositionsMgr.h"
#include "support/engine/CraftedLibrary.h"

namespace
{

using namespace comptest;
using namespace craftedlib;

std::string sharedInstrumentFile (const char* instrument)
{
    Shape shape;
    shape.tracksSharingAnInstrument = 2;
    return library (instrument, shape).text();
}

TEST_F (DataRoot, ACompositionInTheSpareListLeavesTheComponentFilesVersion)
{
    writeFile ("Chende.hvb", sharedInstrumentFile ("Chende"));
    QBInstrument* loaded = manager().loadComponentsFile (enginePath ("Chende.hvb"));
    ASSERT_NE (loaded, nullptr);
    const RWOrdered& spare = loaded->getCurrentCatalogue()->getContainer().getSpareList();
    ASSERT_EQ (spare.entries(), 1u);
    EXPECT_EQ (static_cast<const QBComposition*> (spare.at (0))->getTracks().entries(), 2u);
    EXPECT_EQ (QBCompositionsMgr::instance().getFileVersion(), RWCString ("HV312"));
}

// The instrument read from the file, deleted as the components manager deletes it: its catalogue deletes
// the composition, whose first track owns the instrument the second one plays.
TEST (LibraryTeardown, TheCatalogueDeletesACompositionOfTracksSharingAnInstrument)
{
    std::unique_ptr<QBComponentsFile> file = streamtest::read<QBComponentsFile> (sharedInstrumentFile ("Chende"));
    ASSERT_NE (file, nullptr);
    std::unique_ptr<QBInstrument> instrument (file->takeRoot());
    ASSERT_NE (instrument, nullptr);
    instrument.reset();
}

// The file loaded, then the library unloaded: the engine's singletons go at the end of the process.
TEST_F (DataRoot, UnloadingTheLibraryAfterLoadingTheFile)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe"); // a fresh process, whose end is the unload
    writeFile ("Tamte.hvb", sharedInstrumentFile ("Tamte"));
    const RWCString path = enginePath ("Tamte.hvb");
    const std::filesystem::path folder = root_;
    EXPECT_EXIT (
        {
            const bool loaded = manager().loadComponentsFile (path) != nullptr;
            std::filesystem::remove_all (folder);
            std::exit (loaded ? 0 : 1);
        },
        ::testing::ExitedWithCode (0), "");
}

} // namespace
