/*
 * Tests the QBPreferences singleton, whose initDataFolders reads a data root from a faked
 * registry, appends a backslash and derives the Bases, Songs, Binaries and temp folders from it,
 * using "C:\" when nothing usable is read. The 32-bit view is opened first, and the default view
 * is tried only when the 32-bit view has no key at all. The table cases pin the byte-level reading
 * of the value and the 1023-byte query buffer, and check that every opened key is closed. Other
 * tests cover logging of over-long values, resetting on repeated calls, fixed defaults, and
 * existence checks against real folders.
 */
#include "settings/QBPreferences.h"

#include <gtest/gtest.h>

#include "support/ScopedEnv.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "paths/NativePath.h"
#include "registry/EnvRegistry.h"
#include "support/FakeRegistry.h"

namespace
{

// Compared by addView to decide between adding a bare key and storing a value, so no table value
// may equal this one byte.
const std::string haveKey = "\x01"; // marks a key without the value in the table below

// One scenario: what each registry view holds, the expected root, and which views the code under
// test must open, in order.
struct RegistryCase
{
    const char* name;
    std::optional<std::string> view32; // nullopt: no key; haveKey: key without the value; else the value's bytes
    // Same encoding as view32, for the default registry view.
    std::optional<std::string> viewDefault;
    // Expected root, with the trailing backslash initDataFolders always appends.
    std::string dataRoot;
    // Compared with FakeRegistry::openAttempts; only32 means the default view must never be
    // opened.
    std::vector<RegistryView> viewsTried;
};

// Lets gtest name the failing scenario instead of printing raw bytes.
std::ostream& operator<< (std::ostream& out, const RegistryCase& c)
{
    return out << c.name;
}

// The bytes are stored verbatim as the value "DemoData", so a missing, embedded or repeated nul
// reaches the reader unchanged.
void addView (FakeRegistry& fake, RegistryView view, const std::optional<std::string>& entry)
{
    if (! entry)
        return;
    if (*entry == haveKey)
        fake.addKey (view, "SOFTWARE\\Halvex");
    else
        fake.setValue (view, "SOFTWARE\\Halvex", "DemoData", *entry);
}

const std::vector<RegistryView> only32 { RegistryView::view32 };
const std::vector<RegistryView> both { RegistryView::view32, RegistryView::defaultView };

// Ends the text with one nul byte; for example "D:\Data" (7 bytes) is stored as 8 bytes.
std::string zeroTerminated (const std::string& text)
{
    return text + std::string (1, '\0');
}

class InitDataFolders : public ::testing::TestWithParam<RegistryCase>
{
};

// The derived folders are compared as built, with mixed separators: "Bases/Binaries" and
// "Songs\temp" are appended to the root exactly like that.
TEST_P (InitDataFolders, ReadsTheDataRootFromTheRegistry)
{
    const RegistryCase& c = GetParam();
    FakeRegistry fake;
    // Filling the rest of the buffer with garbage proves the text length comes from the returned
    // byte count; NonTerminatedValueIsReadByItsByteCount would read junk otherwise.
    fake.setDirtyBuffer (true); // whatever follows the value in the buffer is garbage
    addView (fake, RegistryView::view32, c.view32);
    addView (fake, RegistryView::defaultView, c.viewDefault);
    // Installed only after both views are filled; initDataFolders must run while this scope is
    // alive.
    ScopedRegistry scope (fake);

    QBPreferences& preferences = QBPreferences::instance();
    preferences.initDataFolders();

    EXPECT_EQ (preferences.getDataRoot().str(), c.dataRoot);
    EXPECT_EQ (preferences.getBasesFolder().str(), c.dataRoot + "Bases");
    EXPECT_EQ (preferences.getSongsFolder().str(), c.dataRoot + "Songs");
    EXPECT_EQ (preferences.getBinariesFolder().str(), c.dataRoot + "Bases/Binaries");
    EXPECT_EQ (preferences.getTempFolder().str(), c.dataRoot + "Songs\\temp");
    EXPECT_EQ (fake.openAttempts(), c.viewsTried);
    // Checks that every key initDataFolders opened was also closed.
    EXPECT_EQ (fake.openKeyCount(), 0u) << "every key opened is closed";
    EXPECT_EQ (fake.badCloses(), 0);
    // Every query must offer 1023 bytes: a 1023-byte value without a nul fits, while 1023
    // characters plus a nul (1024 bytes) is rejected and leaves "C:\".
    for (std::uint32_t capacity : fake.queryCapacities())
        EXPECT_EQ (capacity, 1023u);
}

// The rows also pin that a backslash is appended even to a value already ending in one, or to a
// Linux path, and that an unusable 32-bit value never falls back to the default view.
INSTANTIATE_TEST_SUITE_P (
    Scenarios, InitDataFolders,
    ::testing::Values (
        RegistryCase { "NoKey", std::nullopt, std::nullopt, "C:\\", both },
        RegistryCase { "Value32", zeroTerminated ("D:\\Data"), std::nullopt, "D:\\Data\\", only32 },
        RegistryCase { "ValueEndingInBackslashGetsASecondOne", zeroTerminated ("D:\\Data\\"), std::nullopt,
                       "D:\\Data\\\\", only32 },
        RegistryCase { "Key32WithoutValueDoesNotFallBack", haveKey, zeroTerminated ("E:\\Other"), "C:\\", only32 },
        RegistryCase { "KeyOnlyInDefaultView", std::nullopt, zeroTerminated ("E:\\Other"), "E:\\Other\\", both },
        RegistryCase { "KeyOnlyInDefaultViewWithoutValue", std::nullopt, haveKey, "C:\\", both },
        RegistryCase { "Key32PreferredOverDefault", zeroTerminated ("D:\\Data"), zeroTerminated ("E:\\Other"),
                       "D:\\Data\\", only32 },
        RegistryCase { "NonTerminatedValueIsReadByItsByteCount", std::string ("D:\\Data"), std::nullopt, "D:\\Data\\",
                       only32 },
        RegistryCase { "TrailingNulsAreStripped", std::string ("D:\\Data\0\0\0", 10), std::nullopt, "D:\\Data\\",
                       only32 },
        RegistryCase { "TextEndsAtTheFirstNul", std::string ("D:\\Data\0junk", 12), std::nullopt, "D:\\Data\\",
                       only32 },
        RegistryCase { "ValueFillingTheWholeBuffer", std::string (1023, 'x'), std::nullopt,
                       std::string (1023, 'x') + "\\", only32 },
        RegistryCase { "TerminatedValueOneTooLong", zeroTerminated (std::string (1023, 'x')), std::nullopt, "C:\\",
                       only32 },
        RegistryCase { "OverLongValueDoesNotFallBack", std::string (5000, 'x'), zeroTerminated ("E:\\Other"), "C:\\",
                       only32 },
        RegistryCase { "LinuxFolder", zeroTerminated ("/home/u/lib"), std::nullopt, "/home/u/lib\\", only32 }),
    [] (const ::testing::TestParamInfo<RegistryCase>& row) { return std::string (row.param.name); });

// A 1024-byte value is one byte over the buffer; the report on stdout must name the value and its
// size, and the root stays at the default.
TEST (InitDataFoldersLog, AnOverLongValueIsReported)
{
    FakeRegistry fake;
    fake.setValue (RegistryView::view32, "SOFTWARE\\Halvex", "DemoData", std::string (1024, 'x'));
    ScopedRegistry scope (fake);
    ::testing::internal::CaptureStdout();
    QBPreferences::instance().initDataFolders();
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_NE (log.find ("DemoData"), std::string::npos) << log;
    EXPECT_NE (log.find ("1024"), std::string::npos) << log;
    EXPECT_EQ (QBPreferences::instance().getDataRoot(), "C:\\");
}

// The singleton keeps its folders between calls, so each call must restart from "C:\"; with the
// empty registry at the end, a stale "D:\Data\" would otherwise remain.
TEST (InitDataFoldersRepeat, EveryCallStartsAgainFromTheDefaultRoot)
{
    QBPreferences& preferences = QBPreferences::instance();
    {
        FakeRegistry fake;
        // Stored without a nul and still read by its byte count.
        fake.setValue (RegistryView::view32, "SOFTWARE\\Halvex", "DemoData", "D:\\Data");
        ScopedRegistry scope (fake);
        preferences.initDataFolders();
        EXPECT_EQ (preferences.getDataRoot(), "D:\\Data\\");
        // A second instance's set-up reads the registry again and leaves the same values.
        QBPreferences::instance().initDataFolders();
        EXPECT_EQ (preferences.getDataRoot(), "D:\\Data\\");
        EXPECT_EQ (preferences.getBasesFolder(), "D:\\Data\\Bases");
    }
    FakeRegistry empty;
    ScopedRegistry scope (empty);
    preferences.initDataFolders();
    EXPECT_EQ (preferences.getDataRoot(), "C:\\");
    EXPECT_EQ (preferences.getBasesFolder(), "C:\\Bases");
}

TEST (QBPreferencesInstance, IsOneObjectWithTheDocumentedDefaults)
{
    QBPreferences& preferences = QBPreferences::instance();
    // Both calls must return the same object.
    EXPECT_EQ (&preferences, &QBPreferences::instance());

    const GTFraction thresholds[] = { preferences.getTempoClass1Threshold(), preferences.getTempoClass2Threshold(),
                                      preferences.getTempoClass3Threshold(), preferences.getTempoClass4Threshold(),
                                      preferences.getTempoClass5Threshold(), preferences.getTempoClass6Threshold() };
    const int expected[] = { 15, 40, 100, 150, 200, 350 };
    // Each threshold is a whole number: numerators 15 to 350 over denominator 1.
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ (thresholds[i].getNumerator(), expected[i]);
        EXPECT_EQ (thresholds[i].getDenominator(), 1u);
    }
    EXPECT_EQ (preferences.getBaseVelocity(), 100);
    EXPECT_EQ (preferences.getDefaultTrackLevel(), 100);
    EXPECT_EQ (QBPreferences::getTicksPerBeat(), 480);
    EXPECT_EQ (QBPreferences::getTickOffset(), 0);
    EXPECT_EQ (QBPreferences::getRowHeight(), 20);
    EXPECT_EQ (QBPreferences::getPitchRowHeight(), 10);
    EXPECT_EQ (QBPreferences::getPixelsPerBeat(), 60);
    EXPECT_EQ (QBPreferences::getSeparatorChar(), 123);
    EXPECT_EQ (QBPreferences::getKomalCode(), "00{");
    EXPECT_EQ (QBPreferences::getTivraCode(), "01{");
    EXPECT_EQ (QBPreferences::getMeendStartCode(), "02{");
    EXPECT_EQ (QBPreferences::getMeendEndCode(), "03{");
    EXPECT_EQ (QBPreferences::getOctaveDownPrefix(), "2");
    EXPECT_EQ (QBPreferences::getOctaveUpPrefix(), "1");
    EXPECT_EQ (QBPreferences::getPathSeparator(), "\\");
}

// mkdtemp replaces the XXXXXX in place, which is why the pattern is a writable char array;
// TearDown removes the folder with everything inside.
class DataRootOnDisk : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zy-prefs-XXXXXX";
        ASSERT_NE (mkdtemp (pattern), nullptr);
        temp_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all (temp_); }
    std::filesystem::path temp_;
};

TEST_F (DataRootOnDisk, TheSystemRegistryAnswersFromTheEnvironment)
{
    // With no fake installed, the environment-backed registry answers with the variable's value,
    // so the root becomes the temp path plus a backslash.
    ScopedEnv root (EnvRegistry::environmentVariable, temp_.c_str());
    QBPreferences& preferences = QBPreferences::instance();
    preferences.initDataFolders();
    EXPECT_EQ (preferences.getDataRoot().str(), temp_.string() + "\\");
    EXPECT_EQ (toNativePath (preferences.getBasesFolder().str()), (temp_ / "Bases").string());
    EXPECT_EQ (toNativePath (preferences.getBinariesFolder().str()), (temp_ / "Bases" / "Binaries").string());
    EXPECT_TRUE (preferences.dataRootExists());

    // Unsetting the variable leaves no value, and the root returns to "C:\".
    ScopedEnv unset (EnvRegistry::environmentVariable, nullptr);
    preferences.initDataFolders();
    EXPECT_EQ (preferences.getDataRoot(), "C:\\");
}

TEST_F (DataRootOnDisk, DataRootExistsOnlyForAnExistingFolder)
{
    // The default "C:\" root is checked against a folder below XDG_DATA_HOME, so that variable
    // points into the temp folder.
    ScopedEnv xdg ("XDG_DATA_HOME", temp_.c_str());
    std::filesystem::create_directories (temp_ / "lib");
    std::FILE* file = std::fopen ((temp_ / "file").c_str(), "w");
    ASSERT_NE (file, nullptr);
    std::fclose (file);

    struct Case
    {
        std::optional<std::string> value;
        bool exists;
    };
    // Only an existing directory counts; a missing path, a plain file or a drive path yields
    // false.
    const Case cases[] = {
        { std::nullopt, false },            // "C:\" and no Halvex folder below XDG_DATA_HOME
        { (temp_ / "lib").string(), true }, // a Linux folder
        { (temp_ / "missing").string(), false },
        { (temp_ / "file").string(), false }, // a file is no data root
        { std::string ("D:\\Data"), false },  // another drive has no place here
    };
    QBPreferences& preferences = QBPreferences::instance();
    for (const Case& c : cases)
    {
        // Each case gets a fresh fake, so no earlier value carries over into the next
        // initDataFolders.
        FakeRegistry fake;
        if (c.value)
            fake.setValue (RegistryView::view32, "SOFTWARE\\Halvex", "DemoData", *c.value);
        ScopedRegistry scope (fake);
        preferences.initDataFolders();
        EXPECT_EQ (preferences.dataRootExists(), c.exists) << preferences.getDataRoot().str();
    }

    // The default root exists once its folder does.
    std::filesystem::create_directories (temp_ / "Halvex");
    FakeRegistry empty;
    ScopedRegistry scope (empty);
    preferences.initDataFolders();
    EXPECT_TRUE (preferences.dataRootExists());
    EXPECT_EQ (toNativePath (preferences.getBasesFolder().str()), (temp_ / "Halvex" / "Bases").string());
}

} // namespace
