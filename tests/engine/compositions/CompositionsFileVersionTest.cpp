/*
 * Checks two pieces of engine state that are reached through singletons. The first is the tempo
 * class that the preferences give a fraction tempo, tested over a table of boundary tempos. The
 * second is the file version held by the compositions manager. A fresh process shows that version
 * empty before any read. A registered test class whose reader hands its tag to the manager shows
 * the version following the last file read, even a file that fails after its tag, and shows that
 * the getter returns a copy. The factory entry for that class is added in SetUp and removed in
 * TearDown.
 */
#include "compositions/QBCompositionsMgr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "persist/QBClassRegistration.h"
#include "rw/RWCollectableString.h"
#include "rw/RWObjectIO.h"
#include "rw/RWpistream.h"
#include "rw/RWpostream.h"
#include "settings/QBPreferences.h"

namespace
{

struct TempoCase
{
    std::int32_t numerator;
    std::int32_t denominator;
    int tempoClass;
};

void PrintTo (const TempoCase& c, std::ostream* os)
{
    *os << "tempo " << c.numerator << "/" << c.denominator;
}

class TempoClass : public ::testing::TestWithParam<TempoCase>
{
};

TEST_P (TempoClass, CountsTheThresholdsTheTempoReaches)
{
    const TempoCase& c = GetParam();
    EXPECT_EQ (QBPreferences::instance().getTempoClass (GTFraction::fromSigned (c.numerator, c.denominator)),
               c.tempoClass)
        << c.numerator << "/" << c.denominator;
}

// Each row holds a tempo as numerator/denominator and the class expected for it. 79/2 = 39.5 gives
// 1 and 81/2 = 40.5 gives 2, so the step to class 2 lies between them; 0 and -120 both give class
// 0.
INSTANTIATE_TEST_SUITE_P (Table, TempoClass,
                          ::testing::Values (TempoCase { 14, 1, 0 }, TempoCase { 15, 1, 1 }, TempoCase { 39, 1, 1 },
                                             TempoCase { 40, 1, 2 }, TempoCase { 79, 2, 1 }, TempoCase { 81, 2, 2 },
                                             TempoCase { 120, 1, 3 }, TempoCase { 150, 1, 4 }, TempoCase { 199, 1, 4 },
                                             TempoCase { 200, 1, 5 }, TempoCase { 350, 1, 6 }, TempoCase { 701, 2, 6 },
                                             TempoCase { 0, 1, 0 }, TempoCase { -120, 1, 0 }));

TEST (FileVersion, IsEmptyBeforeAnyReadAndSortsBelowEveryTag)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe"); // a fresh process, in which nothing has been read
    // The check runs in a child that exits 0 only if the version is null and compares below HV300,
    // so a version left behind by an earlier read in this process cannot affect it.
    EXPECT_EXIT (
        {
            const RWCString version = QBCompositionsMgr::instance().getFileVersion();
            const bool ok = version.isNull() && version.compareTo ("HV300") < 0;
            std::exit (ok ? 0 : 1);
        },
        ::testing::ExitedWithCode (0), "");
}

// A top-level object of a test file: its reader takes the file's tag first, as the engine's top-level
// readers do, then reads a fraction.
class TaggedFile : public RWCollectable
{
public:
    static constexpr RWClassID classID = 60201;
    RWCollectable* newSpecies() const override { return new TaggedFile; }
    RWClassID isA() const override { return classID; }
    void saveGuts (RWvostream& stream) const override
    {
        RWCollectable::saveGuts (stream);
        stream << tag;
        stream << value;
    }
    void restoreGuts (RWvistream& stream) override
    {
        RWCollectable::restoreGuts (stream);
        stream >> tag;
        // The tag goes to the manager before the fraction is read, which is why a file cut short
        // inside its later data still leaves its tag as the version.
        QBCompositionsMgr::instance().setFileVersion (tag);
        rwReadInto (stream, value);
    }
    RWCollectableString tag;
    GTFraction value;
};

class ReadingContext : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QBRegisterEngineClasses();
        rwAddToFactory (&QBCreateInstance<TaggedFile>, TaggedFile::classID);
    }
    void TearDown() override { rwRemoveFromFactory (TaggedFile::classID); }

    static std::string write (const char* tag)
    {
        TaggedFile file;
        file.tag = tag;
        file.value = GTFraction (3, 4);
        std::ostringstream text;
        RWpostream stream (text);
        rwWriteObject (stream, &file);
        return text.str();
    }
    static void read (const std::string& text)
    {
        std::istringstream in (text);
        RWpistream stream (in);
        delete rwReadObject (stream);
    }
};

TEST_F (ReadingContext, TheFileVersionStaysTheTagOfTheLastFileRead)
{
    QBCompositionsMgr& manager = QBCompositionsMgr::instance();
    read (write ("HV312"));
    EXPECT_EQ (manager.getFileVersion(), "HV312");
    read (write ("HV313"));
    EXPECT_EQ (manager.getFileVersion(), "HV313");

    // A file that fails after its tag was read leaves its tag as well.
    std::string damaged = write ("HV311");
    // Dropping the last 8 characters cuts the end off the text, so the read throws RWReadError
    // only after the tag has been handed over.
    damaged.resize (damaged.size() - 8);
    EXPECT_THROW (read (damaged), RWReadError);
    EXPECT_EQ (manager.getFileVersion(), "HV311");

    // The getter hands out a copy.
    RWCString copy = manager.getFileVersion();
    // Appending to the returned string must not reach the manager's own value, which the next
    // expectation confirms.
    copy.append ("x");
    EXPECT_EQ (manager.getFileVersion(), "HV311");
}

} // namespace
