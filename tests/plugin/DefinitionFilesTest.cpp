/*
 * Tests the text parsers behind the definition files, with no controller: ZYProgramList::parse for
 * program lines, ZYProgramZones for note names, zone texts, selecting lines by program and
 * checking sample names, and ZYDataFiles::find for looking up files regardless of letter case. The
 * parameterised suites feed table rows through GetParam, and the PrintTo overloads make gtest show
 * each row by its label or text.
 */
#include "ZYDataFiles.h"
#include "ZYProgramList.h"
#include "ZYProgramZones.h"

#include <gtest/gtest.h>

#include <vector>

using ZYProgramZones::parseNoteName;

// ---- Instruments.def ------------------------------------------------------

namespace
{
// Splits text into lines, the form in which the parsers receive a file.
juce::StringArray linesOf (const juce::String& text)
{
    juce::StringArray lines;
    lines.addLines (text);
    return lines;
}

// Reduces each parsed entry to its name and picture number, so whole lists compare with ==.
std::vector<std::pair<juce::String, int>> programsOf (const juce::String& text)
{
    std::vector<std::pair<juce::String, int>> out;

    for (const auto& e : ZYProgramList::parse (linesOf (text)))
        out.push_back ({ e.name, e.imageNumber });

    return out;
}

using Programs = std::vector<std::pair<juce::String, int>>;
} // namespace

struct ProgramListCase
{
    const char* label;
    const char* text;
    Programs expected;
};

void PrintTo (const ProgramListCase& c, std::ostream* os)
{
    *os << c.label;
}

class ProgramListParsing : public ::testing::TestWithParam<ProgramListCase>
{
};

TEST_P (ProgramListParsing, GivesTheProgramsInOrder)
{
    EXPECT_EQ (programsOf (GetParam().text), GetParam().expected) << GetParam().label;
}

// ZUVIDOD as the first program adds the placeholder with picture 74 and moves ZUVIDOD to the end.
// Only lines whose first character is a double quote count. Leading digits give the picture. A
// comma always splits: "TAB,LA" yields the fields TAB, LA", "x" and "12", so the third field is x
// and the picture is 0. In the quotes case, the first and last characters are dropped before
// trimming, which leaves TABLA  ".
INSTANTIATE_TEST_SUITE_P (
    Table, ProgramListParsing,
    ::testing::Values (
        ProgramListCase {
            "ZUVIDOD first: placeholder, then ZUVIDOD last",
            "; list\n\"ZUVIDOD\", \"All\", \"73\"\n\"TABLA\", \"Percussion\", \"12\"\n\"SITAR\", \"Strings\", \"40\"",
            { { "<SELECT PGM>", 74 }, { "TABLA", 12 }, { "SITAR", 40 }, { "ZUVIDOD", 73 } } },
        ProgramListCase { "ZUVIDOD further down is an ordinary program",
                          "\"TABLA\", \"x\", \"12\"\n\"ZUVIDOD\", \"All\", \"73\"",
                          { { "TABLA", 12 }, { "ZUVIDOD", 73 } } },
        ProgramListCase {
            "only lines starting with a double quote count",
            " \"TABLA\", \"x\", \"12\"\n'SITAR', 'x', '40'\n\n; \"BANJO\"\n\"TANPURA MID\", \"x\", \"61\"",
            { { "TANPURA MID", 61 } } },
        ProgramListCase { "no blanks after the commas", "\"TABLA\",\"x\",\"12\"", { { "TABLA", 12 } } },
        ProgramListCase { "fewer than three fields: picture 0",
                          "\"TABLA\", \"x\"\n\"SITAR\"",
                          { { "TABLA", 0 }, { "SITAR", 0 } } },
        ProgramListCase { "a picture that is not a number is 0; a leading number counts",
                          "\"A\", \"x\", \"abc\"\n\"B\", \"x\", \" 17b \"\n\"C\", \"x\", 9\n\"D\", \"x\", \"'8'\"",
                          { { "A", 0 }, { "B", 17 }, { "C", 9 }, { "D", 0 } } },
        ProgramListCase { "a comma inside quotes splits too", "\"TAB,LA\", \"x\", \"12\"", { { "TAB", 0 } } },
        ProgramListCase { "one pair of quotes dropped, then trimmed",
                          "\"  TABLA  \"', \"x\", \"3\"",
                          { { "TABLA  \"", 3 } } },
        ProgramListCase { "an empty file", "", {} }));

// ---- note names --------------------------------------------------------------

struct NoteCase
{
    const char* text;
    int note;
};

void PrintTo (const NoteCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class NoteNames : public ::testing::TestWithParam<NoteCase>
{
};

TEST_P (NoteNames, Parse)
{
    EXPECT_EQ (parseNoteName (GetParam().text), GetParam().note) << GetParam().text;
}

// The expected numbers follow 12 × octave + semitone, with C5 = 60. C#3 is 36 + 1 = 37, A4 is 48 +
// 9 = 57 and B-1 is -12 + 11 = -1. Blanks around the name are trimmed, and the empty text gives
// -1.
INSTANTIATE_TEST_SUITE_P (Table, NoteNames,
                          ::testing::Values (NoteCase { "C5", 60 }, NoteCase { "C#3", 37 }, NoteCase { "A4", 57 },
                                             NoteCase { "B-1", -1 }, NoteCase { "Db3", 2 }, NoteCase { "c2", 23 },
                                             NoteCase { "", -1 }, NoteCase { " G#4 ", 56 }, NoteCase { "C0", 0 },
                                             NoteCase { "C10", 120 }, NoteCase { "C", 0 },
                                             NoteCase { "C99999999999999999999", 12000000 }));

// ---- zone texts ----------------------------------------------------------------

struct ZoneCase
{
    const char* text;
    const char* sample;
    // The note fields use the numbering of NoteNames, so C2..C5 is 24..60.
    int low, high, root, loopStart, loopEnd;
    bool main;
    int lowVelocity, highVelocity;
};

void PrintTo (const ZoneCase& c, std::ostream* os)
{
    *os << c.text;
}

class ZoneTexts : public ::testing::TestWithParam<ZoneCase>
{
};

TEST_P (ZoneTexts, Parse)
{
    const auto c = GetParam();
    const auto zone = ZYProgramZones::parseZoneText (c.text);
    ASSERT_NE (zone, nullptr) << c.text;

    EXPECT_EQ (zone->sampleName, juce::String (c.sample)) << c.text;
    EXPECT_EQ (zone->lowNote, c.low) << c.text;
    EXPECT_EQ (zone->highNote, c.high) << c.text;
    EXPECT_EQ (zone->rootNote, c.root) << c.text;
    EXPECT_EQ (zone->loopStart, c.loopStart) << c.text;
    EXPECT_EQ (zone->loopEnd, c.loopEnd) << c.text;
    EXPECT_EQ (zone->main, c.main) << c.text;
    EXPECT_EQ (zone->lowVelocity, c.lowVelocity) << c.text;
    EXPECT_EQ (zone->highVelocity, c.highVelocity) << c.text;
}

// The rows show the format: a note range, the root note, the sample name (quotes dropped), an
// optional loop written "a - b" or "a to b", the keyword main or alt in any case, and an optional
// velocity range that defaults to 0..127. A single dot in the range gives a high note of -1, notes
// above 127 become 127, and backslashes in the name become slashes. Reversed velocities give a
// high velocity of -1, and velocities outside 0..127 leave the default range.
INSTANTIATE_TEST_SUITE_P (
    Table, ZoneTexts,
    ::testing::Values (
        ZoneCase { "C2..C5 C3 'SitarC3' main", "SitarC3", 24, 60, 36, -1, -1, true, 0, 127 },
        ZoneCase { "C2..C5 C3 SitarC3 1000 - 9000 alt 0..100", "SitarC3", 24, 60, 36, 1000, 9000, false, 0, 100 },
        ZoneCase { "C2.C5 C3 SitarC3 main", "SitarC3", 24, -1, 36, -1, -1, true, 0, 127 },
        ZoneCase { "  C2..C5   C3  SitarC3   MAIN   ", "SitarC3", 24, 60, 36, -1, -1, true, 0, 127 },
        ZoneCase { "C2..C5 C3 SitarC3", "SitarC3", 24, 60, 36, 0, 0, false, 0, 127 },
        ZoneCase { "C2..C5 C3 SitarC3 1000 to 9000", "SitarC3", 24, 60, 36, 1000, 9000, false, 0, 127 },
        ZoneCase { "C3..C3 C3 Dha Main 100..127", "Dha", 36, 36, 36, -1, -1, true, 100, 127 },
        ZoneCase { "C3..C3 C3 Dha alt 90..80", "Dha", 36, 36, 36, -1, -1, false, 90, -1 },
        ZoneCase { "C0..C99999 C5 Wide main", "Wide", 0, 127, 60, -1, -1, true, 0, 127 },
        ZoneCase { "c0..C5 C5 Low main", "Low", 0, 60, 60, -1, -1, true, 0, 127 },
        ZoneCase { "C12..C20 C5 High main", "High", 127, -1, 60, -1, -1, true, 0, 127 },
        ZoneCase { "C3..C3 C3 Dha main -20..300", "Dha", 36, 36, 36, -1, -1, true, 0, 127 },
        ZoneCase { "C3..C3 C3 'Sub\\Folder\\Dha' main", "Sub/Folder/Dha", 36, 36, 36, -1, -1, true, 0, 127 }));

// Tabs count as blanks both between the line's fields and inside the zone text, so the two lines
// give the same zone.
TEST (ZoneTexts, TabsReadAsBlanksInTheFile)
{
    juce::OwnedArray<ZYSampleZone> blanks, tabs;
    ZYProgramZones::appendZones (linesOf ("\"SITAR\", \"C2..C5 C3 SitarC3 1000 - 9000 alt 0..100\""), "SITAR", blanks);
    ZYProgramZones::appendZones (linesOf ("\"SITAR\",\t\"C2..C5\tC3\tSitarC3\t1000\t-\t9000\talt\t0..100\""), "SITAR",
                                 tabs);

    ASSERT_EQ (blanks.size(), 1);
    ASSERT_EQ (tabs.size(), 1);
    EXPECT_EQ (tabs[0]->loopEnd, blanks[0]->loopEnd);
    EXPECT_EQ (tabs[0]->highVelocity, blanks[0]->highVelocity);
    EXPECT_EQ (tabs[0]->main, blanks[0]->main);
}

// Only two lines are taken. The indented line is skipped because it does not start with a quote,
// and SITARS fails because the whole name must match. Fields after the second are ignored. C4
// gives 48, and C#4..C7 gives 49..84.
TEST (ZoneTexts, LinesOfTheProgramInFileOrderIgnoringCase)
{
    juce::OwnedArray<ZYSampleZone> zones;
    const auto added = ZYProgramZones::appendZones (
        linesOf ("\"Sitar\", \"C2..C4 C4 'SitarC4' 2000 - 40000 main\"\n"
                 "\"TABLA\", \"C3..C3 C3 TablaDha main\"\n"
                 "  \"SITAR\", \"C1..C1 C1 Indented main\"\n"
                 "\"SITAR\", \"C#4..C7 C6 SitarC6 2000 - 40000 alt\", \"ignored\", \"too\"\n"
                 "\"SITARS\", \"C1..C1 C1 Other main\""),
        "SITAR", zones);

    ASSERT_EQ (added, 2);
    ASSERT_EQ (zones.size(), 2);
    EXPECT_EQ (zones[0]->sampleName, "SitarC4");
    EXPECT_EQ (zones[0]->rootNote, 48);
    EXPECT_EQ (zones[1]->sampleName, "SitarC6");
    EXPECT_EQ (zones[1]->lowNote, 49);
    EXPECT_EQ (zones[1]->highNote, 84);
    EXPECT_FALSE (zones[1]->main);
}

class RejectedSampleNames : public ::testing::TestWithParam<const char*>
{
};

TEST_P (RejectedSampleNames, SkipTheZone)
{
    juce::OwnedArray<ZYSampleZone> zones;
    // The parameter is placed in the sample name position of an otherwise valid zone line.
    const juce::String line = juce::String ("\"TABLA\", \"C3..C3 C3 ") + GetParam() + " main\"";
    EXPECT_EQ (ZYProgramZones::appendZones (linesOf (line), "TABLA", zones), 0) << GetParam();
    EXPECT_EQ (zones.size(), 0);
}

// Rejected forms are parent-folder steps with either slash, absolute paths with either slash,
// names starting with ~, drive letters with or without a slash, and a quoted .. step.
INSTANTIATE_TEST_SUITE_P (Table, RejectedSampleNames,
                          ::testing::Values ("..\\..\\evil", "../evil", "sub\\..\\..\\evil", "/etc/passwd", "\\etc\\x",
                                             "~/x", "~root", "C:\\Windows\\x", "d:x", "'..'\\x"));

TEST (SafeSampleNames, KeepNamesInsideTheFolder)
{
    // Backslashes become slashes, and ".." inside a name is kept. A name with a ".." step between
    // separators gives no name.
    EXPECT_EQ (ZYProgramZones::safeSampleName ("TablaDha"), "TablaDha");
    EXPECT_EQ (ZYProgramZones::safeSampleName ("Sub\\Dha"), "Sub/Dha");
    EXPECT_EQ (ZYProgramZones::safeSampleName ("a..b"), "a..b");
    EXPECT_EQ (ZYProgramZones::safeSampleName ("x\\..\\y"), "");
}

// ---- file names in another letter case ---------------------------------------------

class DataFileNames : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The temporary file's path is used as the folder name, and creating the Definitions child
        // also creates that folder.
        folder = juce::File::createTempFile ("zyfiles");
        folder.getChildFile ("Definitions").createDirectory();
        folder.getChildFile ("Definitions/Programs.def").replaceWithText ("x");
        folder.getChildFile ("TABLADHA.WAV").replaceWithText ("x");
        folder.getChildFile ("Exact.wav").replaceWithText ("x");
    }

    // The folder and everything written into it are removed after each test.
    void TearDown() override { folder.deleteRecursively(); }

    juce::File folder;
};

// The exact spelling wins when it exists. Otherwise a spelling that differs in case is found, also
// for folder parts of the path. A missing file, a missing folder, or a default-constructed File
// gives a file that does not exist.
TEST_F (DataFileNames, ExactNameFirstThenOneDifferingInCase)
{
    EXPECT_EQ (ZYDataFiles::find (folder, "Exact.wav"), folder.getChildFile ("Exact.wav"));
    EXPECT_EQ (ZYDataFiles::find (folder, "TablaDha.wav"), folder.getChildFile ("TABLADHA.WAV"));
    EXPECT_EQ (ZYDataFiles::find (folder, "definitions/PROGRAMS.def"),
               folder.getChildFile ("Definitions/Programs.def"));
    EXPECT_FALSE (ZYDataFiles::find (folder, "Missing.wav").exists());
    EXPECT_FALSE (ZYDataFiles::find (folder, "Missing/Programs.def").exists());
    EXPECT_FALSE (ZYDataFiles::find (juce::File(), "Exact.wav").exists());
}

TEST_F (DataFileNames, AmongSeveralMatchesTheFirstInNameOrderWinsWhateverTheFolderOrder)
{
    // Sixty-four spellings of one name, the first in name order (all capitals)
    // written halfway, so that neither the order of writing nor the folder's
    // own order gives it by chance.
    const juce::String stem ("tablabol");
    // Bit i of mask puts letter i of the stem in capitals, so 255 capitalises all eight letters.
    const auto spelling = [&] (int mask) {
        juce::String name;
        for (int i = 0; i < stem.length(); ++i)
            name += (mask >> i) & 1 ? stem.substring (i, i + 1).toUpperCase() : stem.substring (i, i + 1);
        return name + ".wav";
    };

    // Mask 0, the all-lowercase spelling that is searched for, is never written, so no exact match
    // exists.
    for (int mask = 1; mask <= 64; ++mask)
        folder.getChildFile (spelling (mask == 32 ? 255 : mask)).replaceWithText ("x");

    // TABLABOL.wav comes first in name order because capital letters sort before lowercase ones.
    EXPECT_EQ (ZYDataFiles::find (folder, "tablabol.wav"), folder.getChildFile ("TABLABOL.wav"));
}
