// The sound registry: built-in sets, look-ups, syllable keys, and the user patches of
// "Instruments.dat" (merge, save, and files that must survive an unload untouched).

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/engine/LegacyStrokeText.h"
#include "persist/QBClassRegistration.h"
#include "support/StreamText.h"
#include "playback/QBMIDIPatch.h"
#include "playback/QBPlaybackMgr.h"
#include "rw/RWCollectableString.h"
#include "rw/RWObjectIO.h"
#include "rw/RWOrdered.h"
#include "rw/RWpostream.h"
#include "support/ChildProcess.h"
#include "support/FifoGuard.h"
#include "support/FileText.h"
#include "support/FileModes.h"

namespace fs = std::filesystem;
using streamtext::crlf;

namespace
{

// What an unload writes when there are no user patches: the tag "HV313" and then an empty list,
// with CR LF line ends.
const std::string emptyUserFile = crlf (":32779\n\\[5\n\"HV313\"\\]:32808\n\\[0\n\\]");

using filetext::readFile;
using filetext::writeFile;

// A user file as the engine's writer makes it: the tag, then the list, two top-level writes.
std::string userFileText (const char* tag, std::initializer_list<QBMIDIPatch> patches)
{
    // The list only points at the patches; owned holds the copies and frees them after the list is
    // gone.
    std::vector<std::unique_ptr<QBMIDIPatch>> owned;
    RWOrdered list;
    for (const QBMIDIPatch& p : patches)
    {
        owned.push_back (std::make_unique<QBMIDIPatch> (p));
        list.insert (owned.back().get());
    }
    std::ostringstream out (std::ios::binary);
    RWpostream stream (out);
    // The tag goes out as its own top-level object ahead of the list, which is the layout the
    // registry reads back.
    const RWCollectableString tagObject (tag);
    rwWriteObject (stream, &tagObject);
    rwWriteObject (stream, &list);
    // The borrowed pointers are dropped, so owned remains the only owner of the copies.
    list.clear();
    return out.str();
}

// A user patch in bank 108 and sub-bank 0, like the built-ins, with listIndex 5, mainOctave 2,
// transposition 3 and keyFromSwar set. The merge tests check these values to tell it from the
// built-in row it replaces (the built-in Tabla has 58, 0 and 2).
QBMIDIPatch userPatch (const char* name, std::int16_t program, const char* dls = "User.dls")
{
    QBMIDIPatch p (name, 108, 0, program, 5, dls, "", "", "", 2, false);
    p.transposition = 3;
    p.keyFromSwar = true;
    return p;
}

class SoundRegistry : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QBRegisterEngineClasses();
        // One folder per process and test name, so concurrent runs and separate tests never share
        // a user file. It is removed first to clear whatever a crashed run left behind.
        folder_ = fs::temp_directory_path()
                  / ("zy-registry-" + std::to_string (::getpid()) + "-"
                     + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all (folder_);
        fs::create_directories (folder_);
    }
    void TearDown() override { fs::remove_all (folder_); }

    // The root the registry is built on; the tests expect its user file at userFile(), inside this
    // folder.
    RWCString dataRoot() const { return RWCString (folder_.string() + "/"); }
    fs::path userFile() const { return folder_ / "Instruments.dat"; }
    // Files in the data root other than the user file.
    std::vector<std::string> strayFiles() const
    {
        // Used after an unload to show that the write-back left no temporary or extra file beside
        // the user file.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator (folder_))
            if (entry.path().filename() != "Instruments.dat")
                names.push_back (entry.path().filename().string());
        return names;
    }

    fs::path folder_;
};

TEST_F (SoundRegistry, WithoutAUserFileTheBuiltInSetsInTableOrder)
{
    QBPlaybackMgr registry (dataRoot());
    // With no user file there are 77 built-in rows. Each shares bank 108 and sub-bank 0, has empty
    // texts, and starts with plainName and noPitchBendCopy equal to name and noPitchBend.
    ASSERT_EQ (registry.entries(), 77u);
    for (std::size_t i = 0; i < registry.entries(); ++i)
    {
        const QBMIDIPatch* p = registry.patchAt (i);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->bank, 108);
        EXPECT_EQ (p->subBank, 0);
        EXPECT_EQ (p->noPitchBendCopy, p->noPitchBend);
        EXPECT_EQ (p->plainName.str(), p->name.str());
        EXPECT_EQ (p->text1.str(), "");
        EXPECT_EQ (p->text2.str(), "");
        EXPECT_EQ (p->text3.str(), "");
    }
    // One past the last row gives nullptr, not an error.
    EXPECT_EQ (registry.patchAt (77), nullptr);
    EXPECT_EQ (registry.getUserPatches().entries(), 0u);
}

// One row of the built-in table, with the columns checked against patchAt(index).
struct RowCase
{
    std::size_t index;
    const char* name;
    const char* dls;
    int program;
    int listIndex;
    bool noPitchBend;
    bool keyFromSwar;
    int transposition;
    int mainOctave;
};

// Lets gtest name a failing case by its row and name.
void PrintTo (const RowCase& c, std::ostream* os)
{
    *os << "row " << c.index << " " << c.name;
}

class BuiltInRow : public SoundRegistry, public ::testing::WithParamInterface<RowCase>
{
};

TEST_P (BuiltInRow, Columns)
{
    const RowCase& c = GetParam();
    QBPlaybackMgr registry (dataRoot());
    const QBMIDIPatch* p = registry.patchAt (c.index);
    ASSERT_NE (p, nullptr);
    EXPECT_EQ (p->name.str(), c.name);
    EXPECT_EQ (p->dlsFile.str(), c.dls);
    EXPECT_EQ (p->program, c.program);
    EXPECT_EQ (p->listIndex, c.listIndex);
    EXPECT_EQ (p->noPitchBend, c.noPitchBend);
    EXPECT_EQ (p->keyFromSwar, c.keyFromSwar);
    EXPECT_EQ (p->transposition, c.transposition);
    EXPECT_EQ (p->mainOctave, c.mainOctave);
}

// Sampled rows: the first two, the last two at 75 and 76, and rows with noPitchBend, keyFromSwar,
// a non-zero transposition or mainOctave 1.
INSTANTIATE_TEST_SUITE_P (
    Rows, BuiltInRow,
    ::testing::Values (RowCase { 0, "Tanpura (low range)", "Tanpura-low.dls", 21, 62, false, false, 1, 0 },
                       RowCase { 1, "Tanpura (mid range)", "Tanpura-mid.dls", 22, 63, false, false, 6, 0 },
                       RowCase { 4, "Tabla", "Tabla.dls", 0, 58, true, false, 2, 0 },
                       RowCase { 9, "Sitar", "Sitar.dls", 50, 54, false, false, 0, 1 },
                       RowCase { 19, "Bols", "Bols.dls", 110, 8, true, true, 0, 0 },
                       RowCase { 20, "Sargam", "Sargam.dls", 111, 51, true, true, 0, 0 },
                       RowCase { 21, "Aahs", "Aahs.dls", 112, 51, false, false, 0, 1 },
                       RowCase { 30, "Naal", "Naal.dls", 15, 40, true, false, 10, 0 },
                       RowCase { 35, "Harmonium 2", "Harmonium2.dls", 75, 26, false, false, 1, 1 },
                       RowCase { 49, "Konnakol", "Konnakol.dls", 113, 34, true, true, 0, 0 },
                       RowCase { 73, "Zuvidod", "Zuvidod.dls", 81, 0, false, false, 1, 0 },
                       RowCase { 75, "Tabla (mid range)", "Tabla-mid.dls", 42, 59, true, false, 9, 0 },
                       RowCase { 76, "Bass Dholak", "BassDholak.dls", 43, 59, true, false, 1, 0 }));

struct NameCase
{
    const char* text;
    int index; // -1: none
};

void PrintTo (const NameCase& c, std::ostream* os)
{
    *os << ::testing::PrintToString (c.text);
}

class PatchByName : public SoundRegistry, public ::testing::WithParamInterface<NameCase>
{
};

TEST_P (PatchByName, ExactThenContained)
{
    const NameCase& c = GetParam();
    QBPlaybackMgr registry (dataRoot());
    EXPECT_EQ (registry.patchByName (RWCollectableString (c.text)),
               c.index < 0 ? nullptr : registry.patchAt (static_cast<std::size_t> (c.index)));
}

// An exact, case-sensitive match wins first, then the first name that contains the text. "Dhol"
// finds row 22 by its exact name, even though row 6, found by "Dholak", holds it earlier.
// "Tanpura" has no exact match and gets row 0. "" is held by every name and also gets row 0.
// "tabla" matches nothing.
INSTANTIATE_TEST_SUITE_P (Texts, PatchByName,
                          ::testing::Values (NameCase { "Tabla", 4 }, NameCase { "Tanpura", 0 },
                                             NameCase { "tabla", -1 }, NameCase { "", 0 },
                                             NameCase { "(mid range)", 1 }, NameCase { "Dhol", 22 },
                                             NameCase { "Dholak", 6 }, NameCase { "Bols", 19 },
                                             NameCase { "Flute", -1 }));

TEST_F (SoundRegistry, PatchByKeys)
{
    QBPlaybackMgr registry (dataRoot());
    // A patch is found only when bank, sub-bank and program all match; changing any one of the
    // three misses.
    const QBMIDIPatch* bols = registry.patchByKeys (108, 0, 110);
    ASSERT_NE (bols, nullptr);
    EXPECT_EQ (bols->name.str(), "Bols");
    EXPECT_EQ (registry.patchByKeys (108, 0, 5), nullptr);
    EXPECT_EQ (registry.patchByKeys (108, 1, 110), nullptr);
    EXPECT_EQ (registry.patchByKeys (107, 0, 110), nullptr);
    // Program 0 belongs to the built-in Tabla at row 4.
    EXPECT_EQ (registry.patchByKeys (108, 0, 0), registry.patchAt (4));
}

TEST_F (SoundRegistry, KeyForSyllableKeepsTheLastKey)
{
    QBPlaybackMgr registry (dataRoot());
    // The value is shared by every registry and set back to -1 by construction.
    EXPECT_EQ (QBPlaybackMgr::lastKey, -1);
    int previous = 99;
    // The old key, -1, goes to previous before the hit sets lastKey. The blanks around " dha " are
    // stripped, and the syllable match ignores case.
    EXPECT_EQ (registry.keyForSyllable (RWCollectableString ("Bols"), RWCollectableString (" dha "), &previous), 36);
    EXPECT_EQ (previous, -1);
    EXPECT_EQ (QBPlaybackMgr::lastKey, 36);

    // A miss returns -1 but still reports the previous key, and it leaves lastKey at 36.
    EXPECT_EQ (registry.keyForSyllable (RWCollectableString ("Bols"), RWCollectableString ("XYZ"), &previous), -1);
    EXPECT_EQ (previous, 36);
    EXPECT_EQ (QBPlaybackMgr::lastKey, 36);

    // previous may be nullptr, and the key is still recorded.
    EXPECT_EQ (registry.keyForSyllable (RWCollectableString ("Bols"), RWCollectableString ("GI"), nullptr), 63);
    EXPECT_EQ (QBPlaybackMgr::lastKey, 63);

    // Shared by every registry; a new one starts again from -1.
    QBPlaybackMgr second (dataRoot());
    EXPECT_EQ (QBPlaybackMgr::lastKey, -1);
    EXPECT_EQ (second.keyForSyllable (RWCollectableString ("Konnakol"), RWCollectableString ("ta"), &previous), 50);
    // The first registry sees the key its sibling set, because lastKey belongs to the class and
    // not to an instance.
    EXPECT_EQ (registry.keyForSyllable (RWCollectableString ("Konnakol"), RWCollectableString ("none"), &previous), -1);
    EXPECT_EQ (previous, 50);
}

struct SyllableCase
{
    const char* instrument;
    const char* syllable;
    int key;
};

void PrintTo (const SyllableCase& c, std::ostream* os)
{
    *os << ::testing::PrintToString (c.syllable) << " for " << c.instrument;
}

class KeyForSyllable : public SoundRegistry, public ::testing::WithParamInterface<SyllableCase>
{
};

TEST_P (KeyForSyllable, TableByInstrumentName)
{
    const SyllableCase& c = GetParam();
    QBPlaybackMgr registry (dataRoot());
    int previous = 0;
    EXPECT_EQ (
        registry.keyForSyllable (RWCollectableString (c.instrument), RWCollectableString (c.syllable), &previous),
        c.key);
    EXPECT_EQ (QBPlaybackMgr::lastKey, c.key); // -1 before, and unchanged by a miss
}

// The instrument name chooses the table case-sensitively, while the syllable match is not
// case-sensitive. So "dha" gives 36 under "Bols" and 57 under "bols". "short ta" and "SHORT TA"
// both give 49 in the Konnakol table but miss in the Bols table.
INSTANTIATE_TEST_SUITE_P (
    Cases, KeyForSyllable,
    ::testing::Values (SyllableCase { "Konnakol", "short ta", 49 }, // the inner blank stays
                       SyllableCase { "Konnakol", "  SHORT TA  ", 49 }, SyllableCase { "Konnakol", "shortta", -1 },
                       SyllableCase { "Tabla", "DHA", 57 }, // any name but "Bols" uses the Konnakol table
                       SyllableCase { "bols", "dha", 57 }, SyllableCase { "Bols", "dha", 36 },
                       SyllableCase { "Bols", "tin", 50 }, SyllableCase { "Bols", "gi", 63 },
                       SyllableCase { "Bols", "SHORT TA", -1 }, SyllableCase { "Konnakol", "de", 36 },
                       SyllableCase { "Konnakol", "gi", 61 }, SyllableCase { "Konnakol", "TIN", -1 },
                       SyllableCase { "Bols", "\tDHA", -1 }, // only blanks are stripped
                       SyllableCase { "Bols", "", -1 }));

TEST_F (SoundRegistry, AUserPatchWithABuiltInKeyReplacesItInPlace)
{
    // Keys 108, 0 and 0 are those of the built-in Tabla at row 4, so the user patch takes that row
    // and the count stays 77.
    writeFile (userFile(), userFileText ("HV313", { userPatch ("MyTabla", 0, "MyTabla.dls") }));
    QBPlaybackMgr registry (dataRoot());
    EXPECT_EQ (registry.entries(), 77u);
    const QBMIDIPatch* p = registry.patchAt (4);
    EXPECT_EQ (p->name.str(), "MyTabla");
    EXPECT_EQ (p->dlsFile.str(), "MyTabla.dls");
    EXPECT_FALSE (p->noPitchBend);
    EXPECT_TRUE (p->keyFromSwar);
    EXPECT_EQ (p->transposition, 3);
    EXPECT_EQ (p->mainOctave, 2);
    EXPECT_EQ (p->listIndex, 5);
    // No exact "Tabla" any more: the first name holding it is the user's.
    EXPECT_EQ (registry.patchByName (RWCollectableString ("Tabla")), registry.patchAt (4));
    ASSERT_EQ (registry.getUserPatches().entries(), 1u);
    // The registry's row is an object of its own, apart from the one held in the user list.
    EXPECT_NE (registry.getUserPatches()[0], registry.patchAt (4));
}

TEST_F (SoundRegistry, ANewUserPatchGoesBeforeTheFirstGreaterName)
{
    // Programs 200 and 201 match no built-in row, so both are inserted by name.
    writeFile (userFile(), userFileText ("HV313", { userPatch ("Aaa", 200), userPatch ("Zzz", 201) }));
    QBPlaybackMgr registry (dataRoot());
    ASSERT_EQ (registry.entries(), 79u);
    // The first name greater than "Aaa" is row 0, so "Aaa" takes row 0 and the built-ins move down
    // one: the Tanpura row with program 21 is now row 1.
    EXPECT_EQ (registry.patchAt (0)->name.str(), "Aaa");
    EXPECT_EQ (registry.patchAt (1)->name.str(), "Tanpura (low range)");
    EXPECT_EQ (registry.patchAt (1)->program, 21);
    // No name compares greater than "Zzz": appended.
    EXPECT_EQ (registry.patchAt (78)->name.str(), "Zzz");
    EXPECT_EQ (registry.patchByKeys (108, 0, 200), registry.patchAt (0));
}

TEST_F (SoundRegistry, ANewUserPatchNamedLikeABuiltInOneGoesAfterIt)
{
    // Other keys than the built-in "Tanpura (low range)" (first in the list): a second patch of that name.
    writeFile (userFile(), userFileText ("HV313", { userPatch ("Tanpura (low range)", 202) }));
    QBPlaybackMgr registry (dataRoot());
    ASSERT_EQ (registry.entries(), 78u);
    EXPECT_EQ (registry.patchAt (0)->program, 21);
    // Insertion stops only at a greater name, and an equal one is not greater. So the user patch,
    // with a key no built-in has, lands after row 0, which keeps its place and its program 21.
    const QBMIDIPatch* user = registry.patchByKeys (108, 0, 202);
    ASSERT_NE (user, nullptr);
    EXPECT_NE (user, registry.patchAt (0));
    // patchByName still returns row 0, the first exact match of the shared name.
    EXPECT_EQ (registry.patchByName (RWCollectableString ("Tanpura (low range)")), registry.patchAt (0));
}

TEST_F (SoundRegistry, WithoutAUserFileUnloadWritesTheEmptyList)
{
    {
        // Constructed and destroyed at once: the write-back happens at unload even when nothing
        // was loaded.
        QBPlaybackMgr registry (dataRoot());
    }
    EXPECT_EQ (readFile (userFile()), emptyUserFile);
    EXPECT_TRUE (strayFiles().empty());
}

TEST_F (SoundRegistry, AnOlderTagIsWrittenBackAsTheCurrentOne)
{
    const QBMIDIPatch a = userPatch ("Aaa", 200);
    const QBMIDIPatch b = userPatch ("MyTabla", 0);
    // An older tag that the registry accepts; the patches come back unchanged, under "HV313".
    writeFile (userFile(), userFileText ("HV311", { a, b }));
    {
        QBPlaybackMgr registry (dataRoot());
    }
    EXPECT_EQ (readFile (userFile()), userFileText ("HV313", { a, b }));
}

TEST_F (SoundRegistry, UserPatchesRoundTripByteForByte)
{
    // The braces in the name must survive both the read and the rewrite unchanged.
    const std::string text = userFileText ("HV313", { userPatch ("Aaa", 200), userPatch ("Bbb {x}", 4) });
    writeFile (userFile(), text);
    {
        QBPlaybackMgr registry (dataRoot());
        EXPECT_EQ (registry.getUserPatches().entries(), 2u);
    }
    EXPECT_EQ (readFile (userFile()), text);
    EXPECT_TRUE (strayFiles().empty());
}

TEST_F (SoundRegistry, AFileWithLineFeedsOnlyIsReadAndRewritten)
{
    // The CR LF form with every '\r' removed; the write-back puts the CR LF form back.
    std::string lf;
    for (char c : userFileText ("HV313", { userPatch ("Aaa", 200) }))
        if (c != '\r')
            lf += c;
    writeFile (userFile(), lf);
    {
        QBPlaybackMgr registry (dataRoot());
        EXPECT_EQ (registry.entries(), 78u);
    }
    EXPECT_EQ (readFile (userFile()), userFileText ("HV313", { userPatch ("Aaa", 200) }));
}

// A user file that the registry must leave alone, with the name gtest gives to its case.
struct KeptFileCase
{
    const char* name;
    std::string bytes;
};

std::ostream& operator<< (std::ostream& out, const KeptFileCase& c)
{
    return out << c.name;
}

// Drops the last drop bytes, to make a file that ends mid-stream.
std::string cutShort (const std::string& text, std::size_t drop)
{
    return text.substr (0, text.size() - drop);
}

std::vector<KeptFileCase> keptFiles()
{
    // Two valid patches, the source of the truncated cases.
    const std::string two = userFileText ("HV313", { userPatch ("Aaa", 200), userPatch ("Bbb", 201) });
    // Reused for both streams and emptied after each write, since it only borrows pointers to
    // locals of this function.
    RWOrdered holder;
    const RWCollectableString notAPatch ("text");
    std::ostringstream mixed (std::ios::binary);
    {
        RWpostream stream (mixed);
        const RWCollectableString tag ("HV313");
        rwWriteObject (stream, &tag);
        // insert takes a non-const pointer; the string is only written out, never changed.
        holder.insert (const_cast<RWCollectableString*> (&notAPatch));
        rwWriteObject (stream, &holder);
        holder.clear();
    }
    // One patch entered twice: two owners for one object.
    std::ostringstream twice (std::ios::binary);
    {
        RWpostream stream (twice);
        const RWCollectableString tag ("HV313");
        QBMIDIPatch patch = userPatch ("Aaa", 200);
        rwWriteObject (stream, &tag);
        holder.insert (&patch);
        holder.insert (&patch);
        rwWriteObject (stream, &holder);
        holder.clear();
    }
    // The tag's stored form, as it begins emptyUserFile, put ahead of the hand-written cases.
    const std::string tagText = ":32779\n\\[5\n\"HV313\"\\]";
    // Each entry is a user file that must yield no user patch and stay byte for byte. The entries
    // cover newer tags, cuts at several points, a first object that is not a text, and a second
    // object that is not a list or holds something other than patches. They also cover a count or
    // a length of 4000000000 that the bytes cannot back.
    return {
        { "NewerTag", userFileText ("HV399", { userPatch ("Aaa", 200) }) },
        { "MuchNewerTag", userFileText ("HV4", {}) },
        { "CutInTheList", cutShort (two, 40) },
        // Every patch read and checked, then the list's closing brace cut: the patches go with the list.
        { "CutInTheListsClose", cutShort (two, 1) },
        { "ListNotClosed", cutShort (two, 2) },
        { "CutAfterTheTag", two.substr (0, two.find (":32808")) },
        { "CutInTheTag", two.substr (0, 5) },
        { "Empty", "" },
        { "NotAnObjectStream", "hello world\r\n" },
        { "ListHoldsNotAPatch", mixed.str() },
        // A legacy stroke hands itself to the strokes manager while it is read: rejecting the
        // list must not free it under the manager.
        { "ListHoldsALegacyStroke", crlf (tagText + ":32808\n\\[1\n"
                                          + legacytext::left (legacytext::sound ("UserFileStroke", 5), 0, 0) + "\\]") },
        { "ListHoldsAnEmptyEntry", crlf (tagText + ":32808\n\\[1\n@0\n\\]") },
        { "ListHoldsOnePatchTwice", twice.str() },
        { "TagIsNotAText", crlf (":40\n\\[1\n1\n\\]:32808\n\\[0\n\\]") },
        // What such a first object holds is freed with it.
        { "TagIsAListOfTexts",
          crlf (":32808\n\\[2\n" + streamtest::str ("HV313") + streamtest::str ("a") + "\\]:32808\n\\[0\n\\]") },
        { "TagIsAPairOfTexts",
          crlf (":32776\n\\[" + streamtest::str ("HV313") + streamtest::str ("a") + "\\]:32808\n\\[0\n\\]") },
        { "ListIsNotAList", crlf (":32779\n\\[5\n\"HV313\"\\]:32779\n\\[0\n\"\"\\]") },
        { "NilList", crlf (":32779\n\\[5\n\"HV313\"\\]@0\n") },
        { "HugeCount", crlf (":32779\n\\[5\n\"HV313\"\\]:32808\n\\[4000000000\n\\]") },
        { "HugeTagLength", crlf (":32779\n\\[4000000000\n\"HV313\"\\]:32808\n\\[0\n\\]") },
    };
}

class KeptUserFile : public SoundRegistry, public ::testing::WithParamInterface<KeptFileCase>
{
};

// For each such file the registry shows only the 77 built-ins in their usual order, and unload
// leaves the same bytes and no other file.
TEST_P (KeptUserFile, IsLeftByteForByteAndAddsNoPatch)
{
    const KeptFileCase& c = GetParam();
    writeFile (userFile(), c.bytes);
    {
        QBPlaybackMgr registry (dataRoot());
        EXPECT_EQ (registry.entries(), 77u);
        EXPECT_EQ (registry.getUserPatches().entries(), 0u);
        EXPECT_EQ (registry.patchAt (0)->name.str(), "Tanpura (low range)");
    }
    EXPECT_EQ (readFile (userFile()), c.bytes);
    EXPECT_TRUE (strayFiles().empty());
}

// The case's name becomes the test name, so each name must consist of letters, digits and
// underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P (Files, KeptUserFile, ::testing::ValuesIn (keptFiles()),
                          [] (const ::testing::TestParamInfo<KeptFileCase>& file) { return file.param.name; });

TEST_F (SoundRegistry, AFileThatAppearsAfterLoadingIsLeftAlone)
{
    const std::string theirs = userFileText ("HV313", { userPatch ("Theirs", 200) });
    {
        QBPlaybackMgr registry (dataRoot());
        // Written after the registry loaded and found no user file; the write-back at unload must
        // not replace what appeared in the meantime.
        writeFile (userFile(), theirs);
    }
    EXPECT_EQ (readFile (userFile()), theirs);
}

TEST_F (SoundRegistry, AUserFileThatIsAFolderIsLeftAlone)
{
    // A directory in the file's place: unload must leave it a directory, with nothing added beside
    // it.
    fs::create_directory (userFile());
    {
        QBPlaybackMgr registry (dataRoot());
    }
    EXPECT_TRUE (fs::is_directory (userFile()));
    EXPECT_TRUE (strayFiles().empty());
}

TEST_F (SoundRegistry, NoWriteWithoutAnExistingDataRoot)
{
    const fs::path missing = folder_ / "missing";
    {
        // A root that does not exist: unload must create neither it nor anything in it.
        QBPlaybackMgr registry (RWCString (missing.string() + "/"));
    }
    EXPECT_FALSE (fs::exists (missing));
}

TEST_F (SoundRegistry, NoWriteToARelativeDataRoot)
{
    fs::create_directory (folder_ / "relative");
    const fs::path before = fs::current_path();
    // A relative root resolves against the current folder, which is set here to folder_.
    fs::current_path (folder_);
    {
        QBPlaybackMgr registry (RWCString ("relative/"));
    }
    // Restored before the checks and before TearDown deletes folder_, so the process never stays
    // in a removed folder.
    fs::current_path (before);
    EXPECT_FALSE (fs::exists (folder_ / "relative" / "Instruments.dat"));
}

// The write-back at unload is the user's file: nothing planted beside it redirects it, it keeps its
// permissions, and a failed write leaves it as it was.

// The name the temporary file once had, planted as a link to another file of the user.
TEST_F (SoundRegistry, ALinkPlantedAtATemporaryNameRedirectsNothing)
{
    const fs::path victim = folder_ / "private";
    writeFile (victim, "private bytes");
    fs::permissions (victim, fs::perms::owner_read | fs::perms::owner_write);
    const std::string text = userFileText ("HV311", { userPatch ("Aaa", 200) });
    writeFile (userFile(), text);
    // The planted name is the user file's name, then ".tmp", then the process id.
    const fs::path planted = folder_ / ("Instruments.dat.tmp" + std::to_string (::getpid()));
    fs::create_symlink (victim, planted);
    {
        QBPlaybackMgr registry (dataRoot());
    }
    // The link's target keeps its bytes and the link itself is still there. The user file gets the
    // new content as a plain file, not a link.
    EXPECT_EQ (readFile (victim), "private bytes");
    EXPECT_FALSE (fs::is_symlink (userFile()));
    EXPECT_EQ (readFile (userFile()), userFileText ("HV313", { userPatch ("Aaa", 200) }));
    EXPECT_TRUE (fs::is_symlink (planted));
}

TEST_F (SoundRegistry, TheWriteBackKeepsTheFilesPermissions)
{
    // A fixed umask makes the mode of a newly made file independent of the runner's own umask.
    const ScopedUmask mask (022);
    // Each mode is set on a freshly written file, and the rewrite at unload must keep it.
    for (const unsigned mode : { 0600u, 0640u, 0660u })
    {
        writeFile (userFile(), userFileText ("HV311", { userPatch ("Aaa", 200) }));
        fs::permissions (userFile(), static_cast<fs::perms> (mode));
        {
            QBPlaybackMgr registry (dataRoot());
        }
        EXPECT_EQ (readFile (userFile()), userFileText ("HV313", { userPatch ("Aaa", 200) })) << std::oct << mode;
        EXPECT_EQ (fileMode (userFile().string()), mode) << std::oct << mode;
    }
    // A new file: what the umask gives.
    fs::remove (userFile());
    {
        QBPlaybackMgr registry (dataRoot());
    }
    // Under the 022 mask, a file that the registry creates is expected with mode 0644.
    EXPECT_EQ (fileMode (userFile().string()), 0644u);
    EXPECT_TRUE (strayFiles().empty());
}

// A full disk, and a data root that cannot be written to (also where it runs as root): the old file stays
// byte for byte, nothing is left.
TEST_F (SoundRegistry, AFailedWriteBackLeavesTheFileAsItWas)
{
    // The limit in the disk-full run is half this text's size, too little for a rewrite of the
    // same two patches.
    const std::string text = userFileText ("HV311", { userPatch ("Aaa", 200), userPatch ("Bbb", 201) });
    for (const bool diskFull : { true, false })
    {
        const char* run = diskFull ? "disk full" : "read-only";
        writeFile (userFile(), text);
        fs::permissions (userFile(), static_cast<fs::perms> (0600));
        // The size limit and the read-only folder are set inside a child process, so they end with
        // it and the parent can check and clean up. Exit code 1 flags a failed load and 3 flags
        // permissions that are not enforced.
        const int code = runInChild ([&] {
            auto registry = std::make_unique<QBPlaybackMgr> (dataRoot());
            if (registry->getUserPatches().entries() != 2)
                return 1;
            if (diskFull)
                limitFileSize (text.size() / 2);
            else
                fs::permissions (folder_, static_cast<fs::perms> (0555));
            if (! diskFull && ! obeyFilePermissions())
                return 3;
            // Destroying the registry here runs the write-back while the limit or the read-only
            // folder is in force.
            registry.reset();
            return 0;
        });
        // Write access comes back in the parent before any check, so the next run can rewrite the
        // file and TearDown can remove the folder.
        fs::permissions (folder_, fs::perms::owner_all, fs::perm_options::add);
        // Only the read-only run can return 3, and it does so before unloading.
        if (code == 3)
            GTEST_SKIP() << "permissions do not bite here";
        EXPECT_EQ (code, 0) << run;
        EXPECT_EQ (readFile (userFile()), text) << run;
        EXPECT_EQ (fileMode (userFile().string()), 0600u) << run;
        EXPECT_TRUE (strayFiles().empty()) << run;
    }
}

// A FIFO in the user file's place: never opened (its open would wait for ever), and left as it is at
// unload. A link to a user file is read as the file.
TEST_F (SoundRegistry, AFifoInTheUserFilesPlaceIsLeftAlone)
{
    // A FIFO made at the user file's path; made() must hold before the registry is built on it.
    FifoGuard fifo (userFile().string());
    ASSERT_TRUE (fifo.made());
    {
        QBPlaybackMgr registry (dataRoot());
        EXPECT_EQ (registry.entries(), 77u);
        EXPECT_EQ (registry.getUserPatches().entries(), 0u);
    }
    EXPECT_FALSE (fifo.readerWasStuck());
    EXPECT_TRUE (fs::is_fifo (userFile()));
    EXPECT_TRUE (strayFiles().empty());
}

TEST_F (SoundRegistry, AUserFileReachedThroughALinkIsRead)
{
    const fs::path elsewhere = folder_ / "library";
    fs::create_directory (elsewhere);
    writeFile (elsewhere / "Instruments.dat", userFileText ("HV313", { userPatch ("Aaa", 200) }));
    // The user file is a link to a file in another folder; the registry reads through it and puts
    // "Aaa" at row 0.
    fs::create_symlink (elsewhere / "Instruments.dat", userFile());
    QBPlaybackMgr registry (dataRoot());
    EXPECT_EQ (registry.getUserPatches().entries(), 1u);
    EXPECT_EQ (registry.patchAt (0)->name.str(), "Aaa");
}

} // namespace
