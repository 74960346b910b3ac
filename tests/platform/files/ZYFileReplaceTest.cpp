// Replacing a file whole: the temporary file beside it is the replacement's own (never a file or link
// that stood at its name), the replacement keeps the old file's permissions, and every failure leaves the
// old file byte for byte as it was with no temporary file behind.

#include "files/ZYFileReplace.h"

#include <gtest/gtest.h>

#include "support/ChildProcess.h"
#include "support/FileModes.h"
#include "support/FileText.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{

using filetext::readFile;
using filetext::writeFile;

// The two texts differ, so reading the target shows whether the replacement took place.
const std::string oldText = "the old file, as the user left it\n";
const std::string newText = "the new file\n";

// The usual writer given to zyReplaceFile: it puts newText into the stream it receives.
void writeNew (std::ostream& out)
{
    out << newText;
}

class Replace : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test gets its own folder, named by process id and test name. Any leftover from an
        // earlier run with the same name is removed first.
        folder_ = fs::temp_directory_path()
                  / ("zy-replace-" + std::to_string (::getpid()) + "-"
                     + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all (folder_);
        fs::create_directories (folder_);
    }
    void TearDown() override
    {
        // Owner permissions come back first because the read-only-folder case sets the folder to
        // 0555, which would stop remove_all from deleting the entries inside it.
        fs::permissions (folder_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all (folder_);
    }

    fs::path target() const { return folder_ / "Instruments.dat"; }
    // The sorted names of everything in the folder, so a test can compare them to a fixed list and
    // see any temporary file left behind.
    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator (folder_))
            found.push_back (entry.path().filename().string());
        std::sort (found.begin(), found.end());
        return found;
    }

    fs::path folder_;
};

TEST_F (Replace, WritesTheFileAndLeavesNothingElse)
{
    writeFile (target(), oldText);
    // The first call replaces an existing file. The second, made after the file is removed, shows
    // that a missing target is created the same way.
    zyReplaceFile (target().string(), writeNew);
    EXPECT_EQ (readFile (target()), newText);
    EXPECT_EQ (names(), std::vector<std::string> { "Instruments.dat" });

    fs::remove (target());
    zyReplaceFile (target().string(), writeNew);
    EXPECT_EQ (readFile (target()), newText);
    EXPECT_EQ (names(), std::vector<std::string> { "Instruments.dat" });
}

// Whatever stands at a temporary name already (a link to another file of the user, a file) is never
// opened, written or removed: the next name is taken.
TEST_F (Replace, APlantedLinkOrFileAtATemporaryNameIsLeftAlone)
{
    const fs::path victim = folder_ / "private";
    writeFile (victim, "private bytes");
    writeFile (target(), oldText);
    // tmpA links to a real file, tmpB is a plain file and tmpC is a dangling link, so each kind of
    // obstacle must be passed over.
    fs::create_symlink (victim, folder_ / "Instruments.dat.tmpA");
    writeFile (folder_ / "Instruments.dat.tmpB", "someone's file");
    fs::create_symlink (folder_ / "nowhere", folder_ / "Instruments.dat.tmpC");

    const std::vector<std::string> given { "A", "B", "C", "D" };
    std::size_t next = 0;
    // The generator gives A, B, C and D in turn, and only D is free, so it is called four times. A
    // fifth call would make .at throw.
    zyReplaceFile (target().string(), writeNew, [&] { return given.at (next++); });

    EXPECT_EQ (next, 4u);
    EXPECT_EQ (readFile (victim), "private bytes");
    EXPECT_EQ (readFile (target()), newText);
    EXPECT_FALSE (fs::is_symlink (target()));
    EXPECT_TRUE (fs::is_symlink (folder_ / "Instruments.dat.tmpA"));
    EXPECT_EQ (readFile (folder_ / "Instruments.dat.tmpB"), "someone's file");
    EXPECT_TRUE (fs::is_symlink (folder_ / "Instruments.dat.tmpC"));
    EXPECT_FALSE (fs::exists (folder_ / "nowhere"));
    EXPECT_EQ (names(), (std::vector<std::string> { "Instruments.dat", "Instruments.dat.tmpA", "Instruments.dat.tmpB",
                                                    "Instruments.dat.tmpC", "private" }));
}

TEST_F (Replace, EveryNameTakenIsAFailure)
{
    writeFile (target(), oldText);
    writeFile (folder_ / "Instruments.dat.tmpA", "taken");
    // A generator that only ever returns A never gives a free name, so the call must end in
    // runtime_error.
    EXPECT_THROW (zyReplaceFile (target().string(), writeNew, [] { return std::string ("A"); }), std::runtime_error);
    EXPECT_EQ (readFile (target()), oldText);
    EXPECT_EQ (readFile (folder_ / "Instruments.dat.tmpA"), "taken");
}

TEST_F (Replace, TheNamesAreUnpredictable)
{
    std::vector<std::string> seen;
    for (int i = 0; i < 2; ++i)
        zyReplaceFile (target().string(), [&] (std::ostream& out) {
            for (const auto& name : names())
                if (name != "Instruments.dat")
                    seen.push_back (name);
            out << newText;
        });
    ASSERT_EQ (seen.size(), 2u);
    EXPECT_NE (seen[0], seen[1]);
    for (const std::string& name : seen)
    {
        // Each name starts with the target's name plus .tmp and carries at least 12 more
        // characters, and the two runs must not share a name.
        EXPECT_EQ (name.rfind ("Instruments.dat.tmp", 0), 0u) << name;
        EXPECT_GE (name.size(), std::string ("Instruments.dat.tmp").size() + 12) << name;
    }
}

struct ModeCase
{
    unsigned umask;
    int oldMode; // -1: no old file
    unsigned expected;
};

// gtest prints a parameter through PrintTo. Modes are shown in octal, so umask 022 with old mode
// 0640 prints as umask 022, old file 0640.
void PrintTo (const ModeCase& c, std::ostream* os)
{
    *os << std::oct << "umask 0" << c.umask << ", old file ";
    if (c.oldMode < 0)
        *os << "none";
    else
        *os << "0" << c.oldMode;
}

class ReplaceMode : public Replace, public ::testing::WithParamInterface<ModeCase>
{
};

TEST_P (ReplaceMode, KeepsTheOldFilesPermissionsElseTheUmasks)
{
    const ModeCase& c = GetParam();
    if (c.oldMode >= 0)
    {
        writeFile (target(), oldText);
        // The old mode is set after writing, so the umask in force when the file was created has
        // no effect on it.
        fs::permissions (target(), static_cast<fs::perms> (c.oldMode));
    }
    {
        // The umask is changed only around the replacement. In the table, a new file's expected
        // mode is 0666 with the umask's bits taken away: 0666 less 027 is 0640.
        const ScopedUmask mask (c.umask);
        zyReplaceFile (target().string(), writeNew);
    }
    EXPECT_EQ (readFile (target()), newText);
    EXPECT_EQ (fileMode (target().string()), c.expected);
}

// Each row reads umask, old mode, expected mode. An existing file keeps its mode even where the
// umask would take bits away, but the expected mode keeps only permission bits.
INSTANTIATE_TEST_SUITE_P (Table, ReplaceMode,
                          ::testing::Values (ModeCase { 022, 0600, 0600 }, ModeCase { 022, 0640, 0640 },
                                             // bits the umask would take away come back
                                             ModeCase { 022, 0660, 0660 }, ModeCase { 077, 0644, 0644 },
                                             ModeCase { 022, 0444, 0444 },
                                             // never more than permissions: no set-id bits
                                             ModeCase { 022, 04755, 0755 },
                                             // a new file: what the umask gives
                                             ModeCase { 022, -1, 0644 }, ModeCase { 027, -1, 0640 },
                                             ModeCase { 077, -1, 0600 }));

// Failures: the old file stays byte for byte with its permissions, and no temporary file is left.
enum class Failure
{
    writerThrows,
    writerFailsTheStream,
    diskFull,
    readOnlyFolder,
    folderMissing,
};

struct FailureCase
{
    const char* name;
    Failure failure;
};

class ReplaceFailure : public Replace, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P (ReplaceFailure, LeavesTheOldFileAsItWas)
{
    const Failure failure = GetParam().failure;
    writeFile (target(), oldText);
    fs::permissions (target(), static_cast<fs::perms> (0640));
    // 256 KiB is far more than the 64 KiB file-size limit of the disk-full case, so that write has
    // to fail partway.
    const std::string big (256 * 1024, 'x');
    const auto replace = [&] (const std::string& path) {
        zyReplaceFile (path, [&] (std::ostream& out) {
            out << big;
            // The data is written before any failure, so a partly written temporary file exists
            // and has to be gone afterwards.
            if (failure == Failure::writerThrows)
                throw std::logic_error ("the writer gave up");
            // Marking the stream bad without throwing must still make zyReplaceFile report
            // runtime_error.
            if (failure == Failure::writerFailsTheStream)
                out.setstate (std::ios::badbit);
        });
    };

    switch (failure)
    {
        case Failure::writerThrows:
            EXPECT_THROW (replace (target().string()), std::logic_error);
            break;
        case Failure::writerFailsTheStream:
            EXPECT_THROW (replace (target().string()), std::runtime_error);
            break;
        case Failure::folderMissing:
            // The path lies inside a folder that does not exist, so no temporary file can be made
            // beside it.
            EXPECT_THROW (replace ((folder_ / "missing" / "Instruments.dat").string()), std::runtime_error);
            break;
        case Failure::diskFull:
        case Failure::readOnlyFolder:
        {
            if (failure == Failure::readOnlyFolder)
                fs::permissions (folder_, static_cast<fs::perms> (0555));
            // Run in a child process, which reports by code. 0 means runtime_error was caught, 1
            // means replace returned normally, and 3 means obeyFilePermissions found that
            // permissions are not enforced here.
            const int code = runInChild ([&] {
                if (failure == Failure::diskFull)
                    limitFileSize (64 * 1024);
                else if (! obeyFilePermissions())
                    return 3;
                try
                {
                    replace (target().string());
                }
                catch (const std::runtime_error&)
                {
                    return 0;
                }
                return 1;
            });
            // Write permission comes back before GTEST_SKIP can return from the test body, so
            // tear-down can still remove the folder.
            fs::permissions (folder_, fs::perms::owner_all, fs::perm_options::add);
            if (code == 3)
                GTEST_SKIP() << "permissions do not bite here";
            EXPECT_EQ (code, 0) << "the failure is reported";
            break;
        }
    }
    EXPECT_EQ (readFile (target()), oldText);
    EXPECT_EQ (fileMode (target().string()), 0640u);
    EXPECT_EQ (names(), std::vector<std::string> { "Instruments.dat" });
}

INSTANTIATE_TEST_SUITE_P (Table, ReplaceFailure,
                          ::testing::Values (FailureCase { "WriterThrows", Failure::writerThrows },
                                             FailureCase { "WriterFailsTheStream", Failure::writerFailsTheStream },
                                             FailureCase { "DiskFull", Failure::diskFull },
                                             FailureCase { "ReadOnlyFolder", Failure::readOnlyFolder },
                                             FailureCase { "FolderMissing", Failure::folderMissing }),
                          [] (const ::testing::TestParamInfo<FailureCase>& row) {
                              // The row's name becomes the test's suffix, as in
                              // Table/ReplaceFailure.LeavesTheOldFileAsItWas/DiskFull.
                              return std::string (row.param.name);
                          });

// A folder in the file's place cannot be replaced: it stays, and so does nothing else.
TEST_F (Replace, AFolderInThePlaceStays)
{
    // A folder that is not empty stands at the target's name. The keep entry inside it shows
    // afterwards that the folder was neither removed nor replaced.
    fs::create_directories (target() / "keep");
    EXPECT_THROW (zyReplaceFile (target().string(), writeNew), std::runtime_error);
    EXPECT_TRUE (fs::is_directory (target() / "keep"));
    EXPECT_EQ (names(), std::vector<std::string> { "Instruments.dat" });
}

} // namespace
