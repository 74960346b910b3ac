// The canonical notes: the index rule, the look-ups and the names in every notation.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "notes/QBSwar.h"
#include "notes/QBSwarAlias.h"
#include "notes/QBSwarManager.h"

namespace
{

// Every test reads the one shared manager, so the tables it builds on first use are the ones every
// later test sees, including BuildTablesRunsOnce.
QBSwarManager& swars()
{
    return QBSwarManager::instance();
}

// Expected spellings of one degree: the two name fields are compared with getName, and devanagari
// and carnaticCode with getGlyphs for Hindustani (true) and Carnatic (false).
struct DegreeNames
{
    const char* hindustani;
    const char* devanagari;
    const char* carnatic;
    const char* carnaticCode;
};

// Row d-1: degree d.
const DegreeNames expectedNames[12] = {
    { "Sa", "saa", "Sa", "s" }, { "Re", "ro", "Ra", "r" },   { "Re", "ro", "Ri", "k" },   { "Ga", "ga", "Gi", "ki" },
    { "Ga", "ga", "Gu", "ku" }, { "Ma", "ma", "Ma", "m" },   { "Ma", "ma", "Mi", "mi" },  { "Pa", "p", "Pa", "p" },
    { "Dha", "Qa", "Da", "t" }, { "Dha", "Qa", "Di", "ti" }, { "Ni", "naI", "Ni", "ni" }, { "Ni", "naI", "Nu", "V" },
};

// Walks the whole table of 132 notes, 11 octaves of 12 degrees, and checks the rule index = degree
// + 12 * octave + 59. For example, index 61 gives degree 2 and octave 0, and 2 + 0 + 59 = 61. It
// also checks the komal degrees 2, 4, 9 and 11, the tivra degree 7, and relativeIndex as the
// distance from index 60.
TEST (SwarTables, EveryNoteFollowsTheIndexRuleAndCarriesItsNames)
{
    ASSERT_EQ (swars().getCount(), 132);
    for (std::uint32_t i = 0; i < 132; ++i)
    {
        SCOPED_TRACE (i);
        const QBSwar* note = swars().swarAt (i);
        ASSERT_NE (note, nullptr);
        EXPECT_EQ (note->getIndex(), i);
        const int degree = note->getDegree();
        const int octave = note->getOctave();
        EXPECT_EQ (degree, static_cast<int> (i % 12) + 1);
        EXPECT_EQ (octave, static_cast<int> (i / 12) - 5);
        // At the far end, index 131 gives degree 12 and octave 5, and 12 + 60 + 59 = 131, so the
        // octaves run from -5 to 5.
        EXPECT_EQ (static_cast<int> (i), degree + 12 * octave + 59);
        EXPECT_EQ (note->isKomal(), degree == 2 || degree == 4 || degree == 9 || degree == 11);
        EXPECT_EQ (note->isTivra(), degree == 7);
        EXPECT_EQ (swars().relativeIndex (note), static_cast<int> (i) - 60);

        // Degrees run from 1 to 12, so degree - 1 picks the row and never leaves the array.
        const DegreeNames& names = expectedNames[degree - 1];
        EXPECT_EQ (note->getName (true).str(), names.hindustani);
        EXPECT_EQ (note->getName (false).str(), names.carnatic);
        EXPECT_EQ (note->getGlyphs (true).str(), names.devanagari);
        EXPECT_EQ (note->getGlyphs (false).str(), names.carnaticCode);
        EXPECT_EQ (note->getDisplayName (false).str(), names.carnatic);
        // Only the Hindustani display name carries the qualifier. The Carnatic one equals the
        // plain name, as checked just above.
        std::string display = names.hindustani;
        if (note->isKomal())
            display += " (komal)";
        else if (note->isTivra())
            display += " (tivra)";
        EXPECT_EQ (note->getDisplayName (true).str(), display);
    }
}

struct SpotNote
{
    std::uint32_t index;
    int degree;
    int octave;
    bool komal;
    bool tivra;
};

// Lets gtest print a case as its index in failure output instead of raw bytes.
void PrintTo (const SpotNote& c, std::ostream* os)
{
    *os << "index " << c.index;
}

class SwarAt : public ::testing::TestWithParam<SpotNote>
{
};

// The cases are the two ends of the table (0 and 131), plus the middle Sa (60) and its first komal
// (61) and tivra (66) notes.
TEST_P (SwarAt, SpotValues)
{
    const SpotNote& c = GetParam();
    const QBSwar* note = swars().swarAt (c.index);
    ASSERT_NE (note, nullptr);
    EXPECT_EQ (note->getDegree(), c.degree);
    EXPECT_EQ (note->getOctave(), c.octave);
    EXPECT_EQ (note->isKomal(), c.komal);
    EXPECT_EQ (note->isTivra(), c.tivra);
}

INSTANTIATE_TEST_SUITE_P (Notes, SwarAt,
                          ::testing::Values (SpotNote { 60, 1, 0, false, false }, SpotNote { 61, 2, 0, true, false },
                                             SpotNote { 66, 7, 0, false, true }, SpotNote { 0, 1, -5, false, false },
                                             SpotNote { 131, 12, 5, false, false }));

// swarAt returns nullptr for any index from 132 up, including the largest uint32_t, rather than
// reading past the table.
TEST (SwarTables, IndexesPastTheTableHaveNoNote)
{
    EXPECT_EQ (swars().swarAt (132), nullptr);
    EXPECT_EQ (swars().swarAt (std::numeric_limits<std::uint32_t>::max()), nullptr);
}

struct SwarForCase
{
    int degree;
    int octave;
    int index; // -1: no note
};

void PrintTo (const SwarForCase& c, std::ostream* os)
{
    *os << "degree " << c.degree << " octave " << c.octave;
}

class SwarFor : public ::testing::TestWithParam<SwarForCase>
{
};

TEST_P (SwarFor, DegreeAndOctave)
{
    const SwarForCase& c = GetParam();
    // Compared by pointer with swarAt, so swarFor must hand back the very table entry.
    const QBSwar* note = swars().swarFor (c.degree, c.octave);
    if (c.index < 0)
    {
        EXPECT_EQ (note, nullptr);
    }
    else
    {
        EXPECT_EQ (note, swars().swarAt (static_cast<std::uint32_t> (c.index)));
    }
}

// The index is degree + 12 * octave + 59 with no limit on the degree. Degree 13 at octave 4 gives
// 13 + 48 + 59 = 120, and degree 73 at octave 4 gives 180, past 131. Octaves outside -5..4 are
// refused, and the extreme int degrees must not wrap into a valid index.
INSTANTIATE_TEST_SUITE_P (Cases, SwarFor,
                          ::testing::Values (SwarForCase { 1, 0, 60 }, SwarForCase { 12, 4, 119 },
                                             SwarForCase { 13, 4, 120 }, // the degree is not limited: Sa of octave 5
                                             SwarForCase { 0, 0, 59 }, SwarForCase { 1, -5, 0 },
                                             SwarForCase { 1, 5, -1 }, // octave 5 is refused although its notes exist
                                             SwarForCase { 1, -6, -1 },
                                             SwarForCase { -1, -5, -1 }, // below index 0: far past the table
                                             SwarForCase { 73, 4, -1 },  // index 180
                                             SwarForCase { std::numeric_limits<int>::max(), 4, -1 },
                                             SwarForCase { std::numeric_limits<int>::min(), 0, -1 }));

// Index 48 is an octave below the middle Sa (60 - 12), and 131 is the last note (131 - 60 = 71).
TEST (SwarTables, RelativeIndexCountsFromTheMiddleSa)
{
    EXPECT_EQ (swars().relativeIndex (swars().swarAt (48)), -12);
    EXPECT_EQ (swars().relativeIndex (swars().swarAt (60)), 0);
    EXPECT_EQ (swars().relativeIndex (swars().swarAt (131)), 71);
}

struct NameCase
{
    std::uint32_t index;
    bool style;
    const char* display;
    const char* glyphs;
};

void PrintTo (const NameCase& c, std::ostream* os)
{
    *os << "index " << c.index << (c.style ? " Hindustani" : " Carnatic");
}

class SwarNames : public ::testing::TestWithParam<NameCase>
{
};

TEST_P (SwarNames, DisplayNameAndGlyphs)
{
    const NameCase& c = GetParam();
    const QBSwar* note = swars().swarAt (c.index);
    ASSERT_NE (note, nullptr);
    EXPECT_EQ (note->getDisplayName (c.style).str(), c.display);
    EXPECT_EQ (note->getGlyphs (c.style).str(), c.glyphs);
}

// Index 70 is degree 11 (70 % 12 + 1), a komal note, so its Hindustani display name is "Ni
// (komal)" while the Carnatic one is plain "Ni".
INSTANTIATE_TEST_SUITE_P (Cases, SwarNames,
                          ::testing::Values (NameCase { 61, true, "Re (komal)", "ro" },
                                             NameCase { 66, true, "Ma (tivra)", "ma" },
                                             NameCase { 60, true, "Sa", "saa" }, NameCase { 61, false, "Ra", "r" },
                                             NameCase { 62, false, "Ri", "k" },
                                             NameCase { 70, true, "Ni (komal)", "naI" },
                                             NameCase { 70, false, "Ni", "ni" }, NameCase { 67, true, "Pa", "p" },
                                             NameCase { 131, false, "Nu", "V" }));

// The komal alias has no Carnatic spellings. aliasFor gives nullptr for 0 and for 13, values
// outside the degrees 1 to 12.
TEST (SwarTables, QualifierAliases)
{
    const QBSwarAlias* komal = swars().getKomalAlias();
    const QBSwarAlias* tivra = swars().getTivraAlias();
    ASSERT_NE (komal, nullptr);
    ASSERT_NE (tivra, nullptr);
    EXPECT_EQ (komal->getHindustaniName().str(), "komal");
    EXPECT_EQ (komal->getDevanagariSpelling().str(), "kaomala");
    EXPECT_EQ (komal->getCarnaticName().str(), "");
    EXPECT_EQ (komal->getCarnaticCode().str(), "");
    EXPECT_EQ (tivra->getHindustaniName().str(), "tivra");
    EXPECT_EQ (tivra->getDevanagariSpelling().str(), "tIva`");
    EXPECT_EQ (swars().aliasFor (0), nullptr);
    EXPECT_EQ (swars().aliasFor (13), nullptr);
}

// A default-constructed note has degree 0, and every name is empty in either notation.
TEST (SwarTables, ANoteMadeByTheFactoryHasNoName)
{
    QBSwar blank;
    EXPECT_EQ (blank.getDegree(), 0);
    EXPECT_EQ (blank.getName (true).str(), "");
    EXPECT_EQ (blank.getDisplayName (true).str(), "");
    EXPECT_EQ (blank.getGlyphs (false).str(), "");
}

// A second buildTables keeps the existing entries: the note at index 60 stays at the same address.
TEST (SwarTables, BuildTablesRunsOnce)
{
    QBSwar* before = swars().swarAt (60);
    swars().buildTables();
    EXPECT_EQ (swars().swarAt (60), before);
}

} // namespace
