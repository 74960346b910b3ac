/*
 * Drives the process-wide components manager through loadComponentsFile and its alias look-ups. A
 * load reads a file once and caches it under its path however that path is spelled, and a second
 * file of an already registered instrument adds its catalogue to that instrument instead of
 * registering another. A failing load registers and caches nothing. Since registrations persist
 * across tests, each test counts instruments and loaded files before acting, and the unload tests
 * run in a child process so the manager is torn down at that child's exit.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "compositions/QBComposition.h"
#include "compositions/QBCompositionsMgr.h"
#include "support/engine/ComponentsTestSupport.h"
#include "instruments/QBInstrumentAlias.h"
#include "rhythm/QBRhythmicSequence.h"
#include "rw/RWCollectableString.h"
#include "support/FifoGuard.h"

namespace
{

using namespace comptest;

// Each test registers instruments of its own names: the manager lives as long as the process.

class ComponentsCache : public DataRoot
{
};

TEST_F (ComponentsCache, AFileIsReadOnceWhateverTheSpellingOfItsPath)
{
    std::unique_ptr<QBInstrument> written = makeInstrument ("Nagara", 36, { "Dha", "Tin" });
    writeInstrument ("Nagara.hvb", written.get());
    const std::size_t instruments = manager().getInstruments().entries();
    const std::size_t files = manager().getLoadedFiles().entries();

    QBInstrument* first = manager().loadComponentsFile (enginePath ("Nagara.hvb"));
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->getName(), RWCString ("Nagara"));
    EXPECT_EQ (QBCompositionsMgr::instance().getFileVersion(), RWCString ("HV312"));
    ASSERT_EQ (first->getCatalogues().entries(), 1u);
    EXPECT_EQ (first->getCurrentCatalogue()->getContainer().getItems().entries(), 2u);

    // Nothing is read again: the file on disk no longer holds a component file.
    writeFile ("Nagara.hvb", "damaged");
    // The same file through a doubled slash, and below through backslashes with a .. and a .
    // segment.
    const std::string slashes = root_.string() + "/Bases//Nagara.hvb";
    const std::string dots = root_.string() + "\\Bases\\..\\Bases\\.\\Nagara.hvb";
    // The disk now holds "damaged", so a fresh read could not give an instrument; getting the
    // first one back for each spelling shows the cache was used.
    for (const RWCString& path : { enginePath ("Nagara.hvb"), RWCString (slashes.c_str()), RWCString (dots.c_str()) })
        EXPECT_EQ (manager().loadComponentsFile (path), first) << path.str();

    // Four calls, one registration: each count rises by exactly one.
    EXPECT_EQ (manager().getInstruments().entries(), instruments + 1);
    EXPECT_EQ (manager().getLoadedFiles().entries(), files + 1);
    EXPECT_EQ (first->getCatalogues().entries(), 1u) << "no second copy of the catalogue";
}

TEST_F (ComponentsCache, TheCachedFileKeepsThePathItWasLoadedFromAndItsCatalogue)
{
    std::unique_ptr<QBInstrument> written = makeInstrument ("Chimta", 40, { "Ching" });
    writeInstrument ("Chimta.hvb", written.get());
    QBInstrument* chimta = manager().loadComponentsFile (enginePath ("Chimta.hvb"));
    ASSERT_NE (chimta, nullptr);

    const QBComponentsFile* file = nullptr;
    // Each association's value is a QBComponentsFile; the one whose root is the loaded instrument
    // is picked.
    for (const RWCollectableAssociation* pair : manager().getLoadedFiles())
        if (static_cast<const QBComponentsFile*> (pair->value())->getRoot() == chimta)
            file = static_cast<const QBComponentsFile*> (pair->value());
    ASSERT_NE (file, nullptr);
    // The cached file keeps the path passed to the load, not a default name.
    EXPECT_EQ (file->getName(), enginePath ("Chimta.hvb"));
    EXPECT_EQ (file->getCatalogue(), chimta->getCurrentCatalogue());
}

// Two files bringing the same instrument: the first one's parts stay, the second adds its catalogue.
TEST_F (ComponentsCache, ASecondFileOfTheSameInstrumentAddsItsCatalogue)
{
    std::unique_ptr<QBInstrument> all = makeInstrument<QBWindInstrument> ("Dimdi", 72, { "Aaroh" });
    // Same instrument name as the line above, with base key 60 against 72 and two sounds instead
    // of one.
    std::unique_ptr<QBInstrument> yaman = makeInstrument<QBWindInstrument> ("Dimdi", 60, { "Pakad", "Chalan" });
    writeInstrument ("All.hvb", all.get());
    writeInstrument ("Yaman.hvb", yaman.get());
    const std::size_t instruments = manager().getInstruments().entries();

    QBInstrument* first = manager().loadComponentsFile (enginePath ("All.hvb"));
    ASSERT_NE (first, nullptr);
    QBFactory* firstCatalogue = first->getCurrentCatalogue();
    const QBInstrumentPart* firstMain = first->findPart ("Main");
    ASSERT_NE (firstMain, nullptr);

    // The second load gives back the instrument the first registered, and the instrument count
    // rises only once.
    EXPECT_EQ (manager().loadComponentsFile (enginePath ("Yaman.hvb")), first);
    EXPECT_EQ (manager().getInstruments().entries(), instruments + 1);
    ASSERT_EQ (first->getCatalogues().entries(), 2u);
    // The first file's catalogue stays at index 0; the one the second file brought is appended,
    // becomes current and is tied to the registered instrument.
    EXPECT_EQ (first->getCatalogues().at (0), firstCatalogue);
    QBFactory* current = first->getCurrentCatalogue();
    EXPECT_NE (current, firstCatalogue);
    EXPECT_EQ (current->getInstrument(), first);
    EXPECT_EQ (current->getContainer().getItems().entries(), 2u);
    // Parts come only from the first file: one part, the very same object, still at base key 72
    // rather than 60.
    ASSERT_EQ (first->getParts().entries(), 1u);
    EXPECT_EQ (first->findPart ("Main"), firstMain);
    EXPECT_EQ (firstMain->getBaseKey(), 72);

    // The second file's cache entry also points at the registered instrument and at the catalogue
    // it added.
    for (const RWCollectableAssociation* pair : manager().getLoadedFiles())
    {
        const auto* file = static_cast<const QBComponentsFile*> (pair->value());
        if (file->getName() == enginePath ("Yaman.hvb"))
        {
            EXPECT_EQ (file->getRoot(), first);
            EXPECT_EQ (file->getCatalogue(), current);
        }
    }
    // The added catalogue's two items did not go into the first catalogue, which keeps its one.
    EXPECT_EQ (firstCatalogue->getContainer().getItems().entries(), 1u);
}

// Files that cannot be loaded: nothing is registered, nothing cached, nothing left behind.
struct FailingFile
{
    const char* name;
    // Turns the text of a good file into the file written.
    std::string (*damage) (const std::string& good);
    const char* versionAfter; // the file version the read leaves, or null when no tag was read
};

// Replaces only the first occurrence; a missing pattern fails the running test and returns the
// text unchanged, so a row whose edit no longer matches the writer's output is reported.
std::string replaceFirst (std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find (from);
    EXPECT_NE (at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace (at, from.size(), to);
    return text;
}

// The good text comes from the writer, so its line ends are CR LF and the patterns include them.
// Rows that change the text after the tag expect HV312 to stay recorded, rows that edit the tag
// expect the edited one, and null rows expect the marker set before the load; TruncatedAfterTheTag
// keeps the seven characters of the quoted tag plus the two after it.
const FailingFile failingFiles[] = {
    { "NewerTag", [] (const std::string& good) { return replaceFirst (good, "\"HV312\"", "\"HV313\""); }, "HV313" },
    { "LongerTag", [] (const std::string& good) { return replaceFirst (good, "5\r\n\"HV312\"", "6\r\n\"HV3120\""); },
      "HV3120" },
    { "LetterTag", [] (const std::string& good) { return replaceFirst (good, "5\r\n\"HV312\"", "2\r\n\"Hx\""); },
      "Hx" },
    { "TruncatedInTheMiddle", [] (const std::string& good) { return good.substr (0, good.size() / 2); }, "HV312" },
    { "TruncatedAfterTheTag", [] (const std::string& good) { return good.substr (0, good.find ("\"HV312\"") + 9); },
      "HV312" },
    { "UnknownClassForTheInstrument", [] (const std::string& good) { return replaceFirst (good, ":303", ":999"); },
      "HV312" },
    { "UnknownClassForAPart", [] (const std::string& good) { return replaceFirst (good, ":310", ":999"); }, "HV312" },
    { "RootOfAnotherClass",
      [] (const std::string& good) { return good.substr (0, good.find (":303")) + ":40\r\n\\[1\r\n2\r\n\\]\\]"; },
      "HV312" },
    { "NoRoot", [] (const std::string& good) { return good.substr (0, good.find (":303")) + "@0\r\n\\]"; }, "HV312" },
    { "NotAComponentsFile", [] (const std::string&) { return std::string (":32779\r\n\\[5\r\n\"HV312\"\\]"); },
      nullptr },
    { "Empty", [] (const std::string&) { return std::string(); }, nullptr },
    { "Text", [] (const std::string&) { return std::string ("Tabla\r\n"); }, nullptr },
};

class ComponentsFailure : public DataRoot, public ::testing::WithParamInterface<FailingFile>
{
};

TEST_P (ComponentsFailure, RegistersNothingAndGivesNull)
{
    // Every row starts from the same good text of a two-sound instrument.
    std::unique_ptr<QBInstrument> written = makeInstrument ("Morsing", 50, { "Ting", "Tong" });
    const std::string good = componentsText (written.get());
    writeFile ("Morsing.hvb", GetParam().damage (good));
    const std::size_t instruments = manager().getInstruments().entries();
    const std::size_t files = manager().getLoadedFiles().entries();
    // A marker, so rows whose file has no tag can show the load left the version untouched.
    QBCompositionsMgr::instance().setFileVersion ("none");

    EXPECT_EQ (manager().loadComponentsFile (enginePath ("Morsing.hvb")), nullptr);
    EXPECT_EQ (manager().getInstruments().entries(), instruments);
    EXPECT_EQ (manager().getLoadedFiles().entries(), files);
    // The manager's restoringCatalogue must also be null after the failed load.
    EXPECT_EQ (manager().restoringCatalogue, nullptr);
    EXPECT_EQ (QBCompositionsMgr::instance().getFileVersion(),
               RWCString (GetParam().versionAfter ? GetParam().versionAfter : "none"));

    // The failure was not cached: the repaired file loads.
    writeFile ("Morsing.hvb", good);
    // The same path, now holding the good text, loads: the earlier failure left no cached entry to
    // be returned instead.
    QBInstrument* loaded = manager().loadComponentsFile (enginePath ("Morsing.hvb"));
    ASSERT_NE (loaded, nullptr);
    EXPECT_EQ (loaded->getName(), RWCString ("Morsing"));
}

INSTANTIATE_TEST_SUITE_P (Files, ComponentsFailure, ::testing::ValuesIn (failingFiles),
                          [] (const ::testing::TestParamInfo<FailingFile>& row) {
                              return std::string (row.param.name);
                          });

TEST_F (ComponentsCache, MissingFilesAndPathsWithoutAPlaceGiveNull)
{
    const std::size_t files = manager().getLoadedFiles().entries();
    EXPECT_EQ (manager().loadComponentsFile (enginePath ("Absent.hvb")), nullptr);
    EXPECT_EQ (manager().loadComponentsFile ("D:\\Bases\\Tabla.hvb"), nullptr);
    EXPECT_EQ (manager().loadComponentsFile (enginePath ("")), nullptr); // the Bases folder itself
    // None of the three loads leaves a cache entry.
    EXPECT_EQ (manager().getLoadedFiles().entries(), files);
}

// A FIFO named like a component file is refused without being opened for reading (that open would wait
// for ever for a writer); nothing is registered or cached.
TEST_F (ComponentsCache, AFifoNamedLikeAComponentFileIsRefused)
{
    // The FIFO sits at the native path that enginePath ("Halgi.hvb") names, so the load meets it
    // in place of a regular file.
    FifoGuard fifo (nativePath ("Halgi.hvb").string());
    ASSERT_TRUE (fifo.made());
    const std::size_t instruments = manager().getInstruments().entries();
    const std::size_t files = manager().getLoadedFiles().entries();
    EXPECT_EQ (manager().loadComponentsFile (enginePath ("Halgi.hvb")), nullptr);
    EXPECT_FALSE (fifo.readerWasStuck());
    EXPECT_EQ (manager().getInstruments().entries(), instruments);
    EXPECT_EQ (manager().getLoadedFiles().entries(), files);
}

// Users link libraries into their data folder: a link to a component file loads it.
TEST_F (ComponentsCache, AComponentFileReachedThroughALinkLoads)
{
    std::unique_ptr<QBInstrument> written = makeInstrument ("Halgi", 38, { "Dhin" });
    // The real file lies in the data root, written in binary mode so its CR LF ends are kept; only
    // a symbolic link to it sits at the looked-up path.
    const std::filesystem::path elsewhere = root_ / "library.hvb";
    std::ofstream (elsewhere, std::ios::binary) << componentsText (written.get());
    std::filesystem::create_symlink (elsewhere, nativePath ("Halgi.hvb"));
    QBInstrument* loaded = manager().loadComponentsFile (enginePath ("Halgi.hvb"));
    ASSERT_NE (loaded, nullptr);
    EXPECT_EQ (loaded->getName(), RWCString ("Halgi"));
}

// The line ends of a file do not matter: the writer's CR LF and an LF copy give the same objects.
TEST_F (ComponentsCache, AnLFCopyLoadsTheSameObjects)
{
    std::unique_ptr<QBInstrument> written = makeInstrument ("Tudd", 44, { "Dhi", "Ta" });
    const std::string crlf = componentsText (written.get());
    // Guards the premise: without CR LF in the writer's text the LF copy would not differ from it.
    ASSERT_NE (crlf.find ("\r\n"), std::string::npos);
    std::string lf;
    // Drops every CR, so each CR LF becomes a bare LF.
    for (char c : crlf)
        if (c != '\r')
            lf += c;
    writeFile ("Tudd.hvb", lf);

    QBInstrument* loaded = manager().loadComponentsFile (enginePath ("Tudd.hvb"));
    ASSERT_NE (loaded, nullptr);
    // The CR LF text read straight from a stream, outside the manager, is the reference.
    std::unique_ptr<QBComponentsFile> original = streamtest::read<QBComponentsFile> (crlf);
    ASSERT_TRUE (original);
    ASSERT_NE (original->getRoot(), nullptr);
    // Writing both back gives the same text, so the LF copy produced the same objects.
    EXPECT_EQ (componentsText (loaded), componentsText (original->getRoot()));
    EXPECT_EQ (loaded->getCurrentCatalogue()->getContainer().getItems().entries(), 2u);
}

// Alias look-ups: exact names only; the instrument first, the bank second.
struct AliasLookup
{
    const char* name;
    // Each column gives the instrument name expected at one stage: nothing loaded, General loaded,
    // then Strings too; null means no instrument.
    const char* withNothing;
    const char* withGeneral;
    const char* withGeneralAndStrings;
};

// Sitar and Surbahar find General while only that bank is loaded and Strings once it is, so the
// instrument wins over the bank; Bansuri and Aahs stay on General. A lowercase letter or a
// trailing space finds nothing.
const AliasLookup aliasLookups[] = {
    { "Sitar", nullptr, "General", "Strings" },
    { "Surbahar", nullptr, "General", "Strings" },
    { "sitar", nullptr, nullptr, nullptr },
    { "Sitar ", nullptr, nullptr, nullptr },
    { "Bansuri", nullptr, "General", "General" },
    { "Aahs", nullptr, "General", "General" },
    { "Strings", nullptr, nullptr, nullptr }, // an instrument name, not an alias
    { "", nullptr, nullptr, nullptr },
};

TEST_F (ComponentsCache, InstrumentForAliasTriesTheInstrumentThenTheBank)
{
    // Takes a pointer to one expected column, so one loop checks every row against what is loaded
    // at that point.
    auto lookUpAll = [this] (const char* AliasLookup::*expected) {
        for (const AliasLookup& row : aliasLookups)
        {
            const QBInstrument* found = manager().instrumentForAlias (row.name);
            const char* want = row.*expected;
            const std::string got = found == nullptr ? "null" : found->getName().str();
            EXPECT_EQ (got, want == nullptr ? "null" : want) << '"' << row.name << '"';
        }
    };
    lookUpAll (&AliasLookup::withNothing);

    std::unique_ptr<QBInstrument> general = makeInstrument<QBWindInstrument> ("General", 72, {});
    writeInstrument ("General.hvb", general.get());
    ASSERT_NE (manager().loadComponentsFile (enginePath ("General.hvb")), nullptr);
    lookUpAll (&AliasLookup::withGeneral);
    // With only the bank loaded the group look-up finds nothing, where instrumentForAlias falls
    // back to General.
    EXPECT_EQ (manager().instrumentForAliasGroup ("Sitar"), nullptr);

    std::unique_ptr<QBInstrument> strings = makeInstrument<QBStringsInstrument> ("Strings", 60, {});
    writeInstrument ("Strings.hvb", strings.get());
    ASSERT_NE (manager().loadComponentsFile (enginePath ("Strings.hvb")), nullptr);
    lookUpAll (&AliasLookup::withGeneralAndStrings);
    EXPECT_EQ (manager().instrumentForAliasGroup ("Sitar"), manager().instrumentForAlias ("Sitar"));
}

// A few rows of the built-in table, and its extent.
struct AliasRowCase
{
    const char* display;
    const char* instrument;
    const char* bank;
    bool flag1;
    bool flag2;
};

// Includes the table's first and last entries; the display name, instrument and bank can all
// differ, as Bols plays Tabla and Naal sits in the Tabla bank.
const AliasRowCase aliasRows[] = {
    { "Tanpura", "Tanpura", "Tanpura", false, false },
    { "Bols", "Tabla", "Tabla", true, false },
    { "Naal", "Naal", "Tabla", true, false },
    { "Harmonium", "Harmonium", "General", false, true },
    { "Nadaswaram", "Carnatic", "Carnatic", true, true },
    { "Konnakol", "Mridangam", "Mridangam", false, false },
    { "Tutari", "Tutari", "Tutari", false, true },
    { "Bass Dholak", "Bass Dholak", "Bass Dholak", false, false },
};

TEST (ComponentsAliases, TheBuiltInTableInItsOrder)
{
    const QBComponentsMgr& manager = QBComponentsMgr::instance();
    // Exactly 75 entries, Tanpura first and Bass Dholak last in iteration order.
    ASSERT_EQ (manager.getAliases().entries(), 75u);
    const auto* first = static_cast<const QBInstrumentAlias*> ((*manager.getAliases().begin())->value());
    EXPECT_EQ (first->getName(), RWCString ("Tanpura"));
    const RWCollectableAssociation* last = nullptr;
    for (const RWCollectableAssociation* pair : manager.getAliases())
    {
        last = pair;
        // Each association's key is a string equal to its alias's display name.
        EXPECT_EQ (*static_cast<const RWCollectableString*> (pair->key()),
                   static_cast<const QBInstrumentAlias*> (pair->value())->getName());
    }
    EXPECT_EQ (static_cast<const QBInstrumentAlias*> (last->value())->getName(), RWCString ("Bass Dholak"));

    for (const AliasRowCase& row : aliasRows)
    {
        const QBInstrumentAlias* alias = manager.findAlias (row.display);
        ASSERT_NE (alias, nullptr) << row.display;
        EXPECT_EQ (alias->getName(), RWCString (row.display));
        EXPECT_EQ (alias->getInstrumentName(), RWCString (row.instrument)) << row.display;
        EXPECT_EQ (alias->getBankName(), RWCString (row.bank)) << row.display;
        EXPECT_EQ (alias->getFlag1(), row.flag1) << row.display;
        EXPECT_EQ (alias->getFlag2(), row.flag2) << row.display;
    }
    // Look-up is by exact name: Bols exists, bols does not.
    EXPECT_EQ (manager.findAlias ("bols"), nullptr);
    EXPECT_EQ (manager.findAlias ("Zephyr"), nullptr);
}

// The manager's objects go at unload; the sanitizer build reports any use after free or leak.
TEST_F (ComponentsCache, UnloadsCleanlyAfterLoadingAndMerging)
{
    // The threadsafe style runs the body in a fresh run of the test binary, so the manager is
    // built there and destroyed at that child's exit.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    // Both files name the instrument Khol, so the second load merges into the first before
    // teardown; a failed load exits with 3, and a crash during teardown never reaches exit code 0.
    EXPECT_EXIT (
        {
            std::unique_ptr<QBInstrument> a = makeInstrument ("Khol", 40, { "Ghe", "Na" });
            std::unique_ptr<QBInstrument> b = makeInstrument ("Khol", 41, { "Ta" });
            writeInstrument ("Khol.hvb", a.get());
            writeInstrument ("Khol-2.hvb", b.get());
            const bool loaded = manager().loadComponentsFile (enginePath ("Khol.hvb")) != nullptr
                                && manager().loadComponentsFile (enginePath ("Khol-2.hvb")) != nullptr;
            a.reset();
            b.reset();
            std::exit (loaded ? 0 : 3);
        },
        ::testing::ExitedWithCode (0), "");
}

// Before writing, a cycle named Keherwa is placed in the catalogue's first root folder, so the
// loaded catalogue holds a sequence for the preview to play.
TEST_F (ComponentsCache, UnloadsCleanlyWithAPreviewOfALoadedItem)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    // Exit codes 3, 4 and 5 tell apart a failed load, a catalogue without a sequence and a preview
    // whose first track plays another instrument.
    EXPECT_EXIT (
        {
            std::unique_ptr<QBInstrument> written = makeInstrument ("Duff", 40, { "Dum" });
            QBFactory* catalogue = written->getCurrentCatalogue();
            cattest::place (*catalogue, catalogue->firstRootFolder(), new cattest::TestCycle ("Keherwa", 0, 6));
            writeInstrument ("Duff.hvb", written.get());
            written.reset();
            QBInstrument* duff = manager().loadComponentsFile (enginePath ("Duff.hvb"));
            if (duff == nullptr)
                std::exit (3);
            QBRhythmicSequence* item = nullptr;
            for (RWCollectable* member : duff->getCurrentCatalogue()->getContainer().getItems())
                if (auto* sequence = dynamic_cast<QBRhythmicSequence*> (member))
                    item = sequence;
            if (item == nullptr)
                std::exit (4);
            // Held as the compositions manager holds its preview: built after the components manager, so
            // gone before it.
            static const std::unique_ptr<QBComposition> preview =
                std::make_unique<QBComposition> ("Duff", item, GTFraction (120, 1), GTFraction (8, 1));
            std::exit (preview->getTrack (0)->getInstrument() == duff ? 0 : 5);
        },
        ::testing::ExitedWithCode (0), "");
}

} // namespace
