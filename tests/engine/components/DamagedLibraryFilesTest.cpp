// Component files of shapes no bank maker writes, loaded as a program change loads them: an object named
// for a second owner, a member of the wrong class partway through a set, a top object of the wrong class.
// Each fails its read with the kit's reason on one line, registers nothing and leaves nothing behind (the
// sanitizer build reports a double delete or a leak).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "compositions/QBCompositionsMgr.h"
#include "support/engine/CraftedLibrary.h"
#include "persist/QBUnownedObjects.h"

namespace
{

using namespace comptest;
using namespace craftedlib;

struct DamagedFile
{
    const char* name;
    std::string (*make)();
    const char* reason;
};

const DamagedFile damagedFiles[] = {
    { "ElementNamesAnotherElementsOverride", &elementNamesAnotherElementsOverride, "claimed by two owners" },
    { "OverrideNamesAnotherOverridesStrokeSet", &overrideNamesAnotherOverridesStrokeSet, "claimed by two owners" },
    { "OverrideNamesAStrokeItemsOwnSet", &overrideNamesAStrokeItemsOwnSet, "read in place" },
    { "TrackPlaysAnInstrumentItsExtraListOwns", &trackPlaysAnInstrumentItsExtraListOwns, "claimed by two owners" },
    { "CycleWithAFractionAmongItsMarkers", &cycleWithAFractionAmongItsMarkers, "QBBar was expected" },
    { "PlainListOnTop", &plainListOnTop, "QBComponentsFile was expected" },
};

class DamagedLibraryFile : public DataRoot, public ::testing::WithParamInterface<DamagedFile>
{
};

TEST_P (DamagedLibraryFile, FailsWithTheReasonAndRegistersNothing)
{
    writeFile ("Dollu.hvb", GetParam().make());
    const std::size_t instruments = manager().getInstruments().entries();
    const std::size_t files = manager().getLoadedFiles().entries();

    ::testing::internal::CaptureStdout();
    QBInstrument* loaded = manager().loadComponentsFile (enginePath ("Dollu.hvb"));
    const std::string said = ::testing::internal::GetCapturedStdout();

    EXPECT_EQ (loaded, nullptr);
    EXPECT_EQ (manager().getInstruments().entries(), instruments);
    EXPECT_EQ (manager().getLoadedFiles().entries(), files);
    EXPECT_EQ (manager().restoringCatalogue, nullptr);
    EXPECT_THAT (said, ::testing::StartsWith ("components: cannot read "));
    EXPECT_THAT (said, ::testing::HasSubstr (GetParam().reason));
    EXPECT_EQ (std::count (said.begin(), said.end(), '\n'), 1) << said;
}

INSTANTIATE_TEST_SUITE_P (Files, DamagedLibraryFile, ::testing::ValuesIn (damagedFiles),
                          [] (const ::testing::TestParamInfo<DamagedFile>& row) {
                              return std::string (row.param.name);
                          });

// The same library without the damage loads: the edits above are what fails.
TEST_F (DataRoot, TheUndamagedLibraryLoads)
{
    Shape shape;
    shape.tracksSharingAnInstrument = 1;
    writeFile ("Udukke.hvb", library ("Udukke", shape).text());
    QBInstrument* loaded = manager().loadComponentsFile (enginePath ("Udukke.hvb"));
    ASSERT_NE (loaded, nullptr);
    EXPECT_EQ (loaded->getCurrentCatalogue()->getContainer().getItems().entries(), 4u);
    EXPECT_EQ (loaded->getCurrentCatalogue()->getContainer().getSpareList().entries(), 1u);
}

// A folder above the catalogue's folders that no folder set holds: the file loads, and the folder is kept
// with the file's unowned objects (deleted at unload) instead of being lost.
TEST_F (DataRoot, AParentFolderTheCatalogueDoesNotHoldIsKept)
{
    Shape shape;
    shape.parentOutsideTheCatalogue = true;
    writeFile ("Khuang.hvb", library ("Khuang", shape).text());
    const std::size_t kept = QBUnownedObjects::count();
    QBInstrument* loaded = manager().loadComponentsFile (enginePath ("Khuang.hvb"));
    ASSERT_NE (loaded, nullptr);
    const QBSubFolder* bols = loaded->getCurrentCatalogue()->findSubFolder ("Elsewhere\\Bols\\");
    ASSERT_NE (bols, nullptr);
    ASSERT_NE (bols->getParent(), nullptr);
    EXPECT_EQ (bols->getParent()->getName(), RWCString ("Elsewhere"));
    EXPECT_TRUE (QBUnownedObjects::holds (bols->getParent()));
    EXPECT_EQ (QBUnownedObjects::count(), kept + 1);
}

} // namespace
