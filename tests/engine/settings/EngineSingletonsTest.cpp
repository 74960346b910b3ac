#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "components/QBComponentsMgr.h"
#include "compositions/QBCompositionsMgr.h"
#include "notes/QBSwarManager.h"
#include "playback/QBPlaybackMgr.h"
#include "registry/EnvRegistry.h"
#include "settings/QBPreferences.h"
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
        char pattern[] = "/tmp/zy-unload-XXXXXX";
        ASSERT_NE (mkdtemp (pattern), nullptr);
        temp_ = pattern;
        std::filesystem::create_directories (temp_ / "work");
    }
    void TearDown() override { std::filesystem::remove_all (temp_); }
    std::filesystem::path temp_;
};

TEST_P (UnloadWithoutDataRoot, WritesNothingAndEndsCleanly)
{
    const bool rootFromRegistry = GetParam();
    const std::string missing = (temp_ / "missing").string();
    ScopedEnv xdg ("XDG_DATA_HOME", temp_.c_str()); // the default root would be <temp>/Halvex/, not there
    ScopedEnv root (EnvRegistry::environmentVariable, rootFromRegistry ? missing.c_str() : nullptr);
    GTEST_FLAG_SET (death_test_style, "threadsafe");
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
    EXPECT_FALSE (std::filesystem::exists (temp_ / "Halvex"));
    EXPECT_FALSE (std::filesystem::exists (missing));
}

INSTANTIATE_TEST_SUITE_P (Roots, UnloadWithoutDataRoot, ::testing::Values (false, true),
                          [] (const ::testing::TestParamInfo<bool>& row) {
                              return std::string (row.param ? "RegistryFolderMissing" : "DefaultFolderMissing");
                          });

} // namespace
