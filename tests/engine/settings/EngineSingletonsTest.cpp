/*
 * Engine singleton and unload tests. They check that each manager accessor always returns the same
 * object, and that ending the program without a data root writes nothing. They also check that
 * unloading a loaded library in the managers' order leaves the engine as a fresh one would be. The
 * unload tests change the environment, the working folder and shared manager state. They therefore
 * run their body in a separate child process through EXPECT_EXIT, and check files and exit codes
 * from the parent.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "catalogue/QBCatalogueIdentity.h"
#include "components/QBComponentsMgr.h"
#include "compositions/QBCompositionsMgr.h"
#include "support/engine/ComponentsTestSupport.h"
#include "support/engine/LegacyStrokeText.h"
#include "notes/QBSwarManager.h"
#include "persist/QBUnownedObjects.h"
#include "playback/QBPlaybackMgr.h"
#include "registry/EnvRegistry.h"
#include "settings/QBPreferences.h"
#include "strokes/QBAnyStroke.h"
#include "strokes/QBStrokesManager.h"
#include "support/ScopedEnv.h"

namespace
{

TEST (EngineSingletons, EachAccessorReturnsOneObject)
{
    EXPECT_EQ (&QBPreferences::instance(), &QBPreferences::instance());
    EXPECT_EQ (&QBSwarManager::instance(), &QBSwarManager::instance());
    EXPECT_EQ (&QBPlaybackMgr::instance(), &QBPlaybackMgr::instance());
    EXPECT_EQ (&QBStrokesManager::instance(), &QBStrokesManager::instance());
    EXPECT_EQ (&QBComponentsMgr::instance(), &QBComponentsMgr::instance());
    EXPECT_EQ (&QBCompositionsMgr::instance(), &QBCompositionsMgr::instance());
}

class UnloadWithoutDataRoot : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        // mkdtemp rewrites the trailing XXXXXX in place, so the pattern must be a writable array,
        // not a string literal.
        char pattern[] = "/tmp/zy-unload-XXXXXX";
        ASSERT_NE (mkdtemp (pattern), nullptr);
        temp_ = pattern;
        // The child changes into "work", so any file saved by a relative path would land there and
        // be caught by the emptiness check.
        std::filesystem::create_directories (temp_ / "work");
    }
    void TearDown() override { std::filesystem::remove_all (temp_); }
    std::filesystem::path temp_;
};

TEST_P (UnloadWithoutDataRoot, WritesNothingAndEndsCleanly)
{
    const bool rootFromRegistry = GetParam();
    const std::string missing = (temp_ / "missing").string();
    // Points the default data root below the temp folder, where no "Halvex" folder exists.
    ScopedEnv xdg ("XDG_DATA_HOME", temp_.c_str()); // the default root would be <temp>/Halvex/, not there
    // With the parameter true, the registry variable names a folder that does not exist. Otherwise
    // it is unset, and the default root applies.
    ScopedEnv root (EnvRegistry::environmentVariable, rootFromRegistry ? missing.c_str() : nullptr);
    // The threadsafe style re-runs the test program in the child before executing the block, so
    // the child starts from a fresh process.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    // Exit codes: 2 if chdir fails, 3 if a data root turns up, 0 otherwise. std::exit runs static
    // destruction, which is where the managers unload. The empty regex accepts any error output.
    EXPECT_EXIT (
        {
            if (chdir ((temp_ / "work").c_str()) != 0)
                std::exit (2);
            QBPreferences::instance().initDataFolders();
            QBSwarManager::instance();
            QBStrokesManager::instance();
            QBPlaybackMgr::instance();
            QBCompositionsMgr::instance();
            std::exit (QBPreferences::instance().dataRootExists() ? 3 : 0); // unload runs the saves
        },
        ::testing::ExitedWithCode (0), "");
    EXPECT_TRUE (std::filesystem::is_empty (temp_ / "work")) << "nothing lands in the working folder";
    // Neither the default root nor the missing registry folder may have been created by the saves
    // at exit.
    EXPECT_FALSE (std::filesystem::exists (temp_ / "Halvex"));
    EXPECT_FALSE (std::filesystem::exists (missing));
}

INSTANTIATE_TEST_SUITE_P (Roots, UnloadWithoutDataRoot, ::testing::Values (false, true),
                          [] (const ::testing::TestParamInfo<bool>& row) {
                              return std::string (row.param ? "RegistryFolderMissing" : "DefaultFolderMissing");
                          });

// Loads a library into every manager, unloads it with the managers' own unload operations in the order of
// the library's unload, and answers where the engine then differs from a new one (one line each).
std::string leftAfterUnload (const std::filesystem::path& root)
{
    std::string left;
    // Collects one line for each failed condition. An empty result means the engine matches a new
    // one.
    const auto expect = [&left] (bool holds, const char* otherwise) {
        if (! holds)
            left += std::string (otherwise) + "\n";
    };
    ::setenv (EnvRegistry::environmentVariable, root.c_str(), 1);
    QBPreferences::instance().initDataFolders();
    // The bank file must sit in the root's "Bases" folder before loadComponentsFile is called.
    std::filesystem::create_directories (root / "Bases");

    // A bank, its item selected and shown.
    std::unique_ptr<QBInstrument> written = comptest::makeInstrument ("Nagara", 36, { "Dha" });
    {
        std::ofstream out (root / "Bases" / "Nagara.hvb", std::ios::binary);
        out << comptest::componentsText (written.get());
    }
    const RWCString path ((root.string() + "\\Bases\\Nagara.hvb").c_str());
    QBComponentsMgr& components = QBComponentsMgr::instance();
    QBCompositionsMgr& compositions = QBCompositionsMgr::instance();
    QBInstrument* nagara = components.loadComponentsFile (path);
    // The rest needs a loaded instrument, so the function stops with a single reason.
    if (nagara == nullptr)
        return "the bank does not load";
    // Takes the first item of the instrument's current catalogue and records its identity. The
    // check after the unload can then confirm that the identity no longer resolves.
    auto* item = static_cast<QBRhythmicItem*> (*nagara->getCurrentCatalogue()->getContainer().getItems().begin());
    QBCatalogueIdentity::remember (item);
    const RWCString identity = QBCatalogueIdentity::identityOf (item);
    compositions.selectInstrument ("Nagara");
    compositions.setCurrentItem (item);
    // A legacy stroke, which the strokes manager keeps, and a stroke name no object owns, which the engine
    // keeps.
    std::unique_ptr<RWOrdered> strokes = streamtest::read<RWOrdered> (
        ":32808\n\\[1\n" + legacytext::left (legacytext::sound ("Unload Ge", 36), 2, 5) + "\\]");
    strokes->clear();
    QBAnyStroke named (nullptr, nullptr, "DHA", 2, 0);
    {
        streamtest::FileVersion version ("HV312");
        // Reading a stroke named "DHA" with no owner leaves an object in QBUnownedObjects, which
        // the unload must delete.
        streamtest::read<QBAnyStroke> (streamtest::write (&named));
    }
    // Guards against a vacuous pass: the unload checks mean something only if both kinds of
    // leftover existed.
    expect (QBStrokesManager::instance().getStrokes().entries() > 0 && QBUnownedObjects::count() > 0,
            "the read left nothing to unload");

    // The unload steps run in the library's unload order. Unowned objects go first, then
    // compositions, components, strokes and swars.
    QBUnownedObjects::deleteAll();
    compositions.reset();
    components.unloadAll();
    QBStrokesManager::instance().unloadAll();
    QBSwarManager::instance().unloadAll();

    expect (QBUnownedObjects::count() == 0, "objects no file owned are still kept");
    expect (compositions.getCurrentAliasName().isNull(), "the current alias is still set");
    expect (compositions.getFileVersion().isNull(), "the file version is still set");
    compositions.buildViewLayouts (1, 800);
    // Building layouts with no current item yields none, which shows that the reset cleared the
    // current item.
    expect (compositions.getViewLayouts (1) == nullptr, "the current item is still set");
    expect (components.getInstruments().entries() == 0 && components.getLoadedFiles().entries() == 0,
            "instruments or files are still registered");
    // Unloading removes only loaded aliases. The count must return to the 75 that a new engine
    // holds.
    expect (components.getAliases().entries() == 75, "a built-in alias went");
    expect (QBCatalogueIdentity::resolve (identity) == nullptr, "the identity of an unloaded item still resolves");
    expect (QBStrokesManager::instance().getStrokes().entries() == 0
                && QBStrokesManager::instance().findLeftSound ("Unload Ge") == nullptr,
            "legacy strokes or sounds remain");
    // The silent stroke must survive the strokes manager's unload.
    expect (QBStrokesManager::instance().getSilentStroke() != nullptr, "the silent stroke went");
    // The bank must load again and register exactly one instrument, which shows that nothing from
    // the first load blocks it.
    expect (components.loadComponentsFile (path) != nullptr && components.getInstruments().entries() == 1,
            "the bank does not load again");
    return left;
}

TEST (EngineSingletons, UnloadingTheLibraryLeavesWhatANewEngineHolds)
{
    char pattern[] = "/tmp/zy-unload-all-XXXXXX";
    ASSERT_NE (mkdtemp (pattern), nullptr);
    const std::filesystem::path root (pattern);
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    // In a process of its own: the unload empties managers that the other tests of this program share. The
    // exit code tells whether anything is left; the error output, which the child program also starts with
    // JUCE's banner, names what.
    EXPECT_EXIT (
        {
            const std::string left = leftAfterUnload (root);
            std::fputs (left.c_str(), stderr);
            std::exit (left.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode (0), "");
    // Runs in the parent after the child has ended, so the child's files are removed too.
    std::filesystem::remove_all (root);
}

} // namespace
