#include "paths/NativePath.h"

#include <gtest/gtest.h>

#include "support/FileModes.h"
#include "support/ScopedEnv.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace
{

TEST (DefaultDataRootFolder, FollowsXdgDataHomeElseTheHomeFolder)
{
    {
        ScopedEnv xdg ("XDG_DATA_HOME", "/x/data");
        EXPECT_EQ (defaultDataRootFolder(), "/x/data/Halvex/");
    }
    {
        ScopedEnv xdg ("XDG_DATA_HOME", "/x/data/");
        EXPECT_EQ (defaultDataRootFolder(), "/x/data/Halvex/");
    }
    ScopedEnv home ("HOME", "/home/u");
    for (const char* unusable : { static_cast<const char*> (nullptr), "", "relative/data" })
    {
        ScopedEnv xdg ("XDG_DATA_HOME", unusable);
        EXPECT_EQ (defaultDataRootFolder(), "/home/u/.local/share/Halvex/") << (unusable ? unusable : "(unset)");
    }
}

struct PathCase
{
    const char* engine;
    const char* native;
};

void PrintTo (const PathCase& c, std::ostream* os)
{
    *os << ::testing::PrintToString (c.engine);
}

class ToNativePath : public ::testing::TestWithParam<PathCase>
{
};

TEST_P (ToNativePath, MapsTheEngineFormIntoThisSystem)
{
    ScopedEnv xdg ("XDG_DATA_HOME", "/x/data");
    EXPECT_EQ (toNativePath (GetParam().engine), GetParam().native);
}

INSTANTIATE_TEST_SUITE_P (
    Table, ToNativePath,
    ::testing::Values (
        // The default data root and what the engine derives from it.
        PathCase { "C:\\", "/x/data/Halvex/" }, PathCase { "C:", "/x/data/Halvex/" },
        PathCase { "C:\\Bases\\x.hvb", "/x/data/Halvex/Bases/x.hvb" },
        PathCase { "c:\\Bases\\x.hvb", "/x/data/Halvex/Bases/x.hvb" },
        PathCase { "C:\\Bases/Binaries", "/x/data/Halvex/Bases/Binaries" },
        PathCase { "C:\\Songs\\temp", "/x/data/Halvex/Songs/temp" },
        PathCase { "C:\\Instruments.dat", "/x/data/Halvex/Instruments.dat" },
        PathCase { "C:/Bases/x.hvb", "/x/data/Halvex/Bases/x.hvb" },
        // A root from HALVEX_DEMODATA: a Linux folder with the engine's backslash appended.
        PathCase { "/home/u/lib\\", "/home/u/lib/" },
        PathCase { "/home/u/lib\\Bases\\x.hvb", "/home/u/lib/Bases/x.hvb" },
        PathCase { "/home/u/lib\\Bases/Binaries", "/home/u/lib/Bases/Binaries" },
        PathCase { "/home/u/lib/\\Bases", "/home/u/lib/Bases" }, // a value that already ended in a separator
        PathCase { "/home/u/lib\\ZephyroData\\Definitions\\Instruments.def",
                   "/home/u/lib/ZephyroData/Definitions/Instruments.def" },
        // Another drive has no place here.
        PathCase { "D:\\Data\\Bases", "" }, PathCase { "d:", "" },
        // Relative paths keep their place; a drive letter needs a separator after it.
        PathCase { "Bases\\x.hvb", "Bases/x.hvb" }, PathCase { "C:x", "C:x" }, PathCase { "", "" }));

// The folder of the user's own for files without another place: made once under $TMPDIR with a name of
// its own and permissions 0700, kept while it is there, made again when it is gone or $TMPDIR changes.
TEST (PrivateTemporaryFolder, IsTheUsersOwnAndKeptWhileItIsThere)
{
    const std::filesystem::path base =
        std::filesystem::temp_directory_path() / ("zy-private-" + std::to_string (::getpid()));
    std::filesystem::remove_all (base);
    std::filesystem::create_directories (base / "one");
    std::filesystem::create_directories (base / "two");
    {
        const ScopedEnv tmpdir ("TMPDIR", (base / "one").c_str());
        const std::string first = privateTemporaryFolder();
        ASSERT_FALSE (first.empty());
        EXPECT_EQ (first.rfind ((base / "one").string() + "/Zephyro-", 0), 0u) << first;
        EXPECT_EQ (first.back(), '/');
        EXPECT_EQ (fileMode (first.substr (0, first.size() - 1)), 0700u);
        EXPECT_EQ (privateTemporaryFolder(), first);

        // Gone: a new one.
        std::filesystem::remove (first);
        const std::string again = privateTemporaryFolder();
        EXPECT_TRUE (std::filesystem::is_directory (again));

        // Another temporary folder: a new one there.
        const ScopedEnv other ("TMPDIR", (base / "two").c_str());
        EXPECT_EQ (privateTemporaryFolder().rfind ((base / "two").string() + "/Zephyro-", 0), 0u);
    }
    {
        // No folder can be made where the temporary folder is a file.
        std::ofstream (base / "file") << "x";
        const ScopedEnv tmpdir ("TMPDIR", (base / "file").c_str());
        EXPECT_EQ (privateTemporaryFolder(), "");
    }
    std::filesystem::remove_all (base);
}

} // namespace
