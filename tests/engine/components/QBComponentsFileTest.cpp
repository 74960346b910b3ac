/*
 * Reads a hand-typed component file of a one-part, one-sound tabla with no catalogue, checks the
 * objects it yields, and writes it back to compare with the typed text. The read records the
 * file's tag as the compositions manager's file version, a process-wide value each test checks
 * right after its own read. The written text is compared in CR LF form whatever line ends were
 * read, and writing a file whose catalogue was never given takes the root's current one. A tag
 * newer than HV312 still reads, but gives no root.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "compositions/QBCompositionsMgr.h"
#include "support/engine/ComponentsTestSupport.h"
#include "support/engine/EngineStreamSupport.h"

namespace
{

using namespace comptest;

// Typed by hand from the stream rules: a tabla with one part holding one sound, and no catalogue.
// Entries: 1 the file, 2 its tag, 3 the instrument, 4 its name, 5 the parts, 6 the part, 7 its name,
// 8 its sounds, 9 the sound, 10 its name.
const char tinyTabla[] = ":318\n"
                         "\\[:32779\n"
                         "\\[5\n"
                         "\"HV312\"\\]:303\n"
                         "\\[:32779\n"
                         "\\[5\n"
                         "\"Tabla\"\\]:32808\n"
                         "\\[1\n"
                         ":310\n"
                         "\\[:32779\n"
                         "\\[4\n"
                         "\"Main\"\\]0\n" // spare shorts
                         "0\n"
                         "48\n" // base key
                         ":32808\n"
                         "\\[1\n"
                         ":311\n"
                         "\\[:32779\n"
                         "\\[2\n"
                         "\"Ge\"\\]@0\n" // no range
                         "@0\n"
                         "@6\n"      // the part
                         "36\n"      // key
                         "\\]\\]0\n" // spare longs
                         "0\n"
                         "0\n"
                         "1\n"  // spare flag
                         "@3\n" // the instrument
                         "0\n"  // alternate channel, spare ints
                         "0\n"
                         "-1\n"
                         "-1\n"
                         "\\]\\]0\n" // no catalogue
                         "1\n"       // note name style
                         "\\]\\]";

// Puts a CR before each LF, so "a\nb" becomes "a\r\nb"; this is the form the writer is expected to
// produce.
std::string withCRLF (const std::string& lf)
{
    std::string crlf;
    for (char c : lf)
    {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    return crlf;
}

// True feeds the reader the CR LF form of the typed text, false the LF form as typed.
class ComponentsFileText : public ::testing::TestWithParam<bool>
{
};

TEST_P (ComponentsFileText, ReadsTheHandTypedFileAndWritesItBackByteForByte)
{
    const std::string text = GetParam() ? withCRLF (tinyTabla) : std::string (tinyTabla);
    std::unique_ptr<QBComponentsFile> file = streamtest::read<QBComponentsFile> (text);
    ASSERT_TRUE (file);
    EXPECT_EQ (QBCompositionsMgr::instance().getFileVersion(), RWCString ("HV312"));
    QBInstrument* tabla = file->getRoot();
    ASSERT_NE (tabla, nullptr);
    EXPECT_NE (dynamic_cast<QBRhythmicInstrument*> (tabla), nullptr);
    EXPECT_EQ (tabla->getName(), RWCString ("Tabla"));
    EXPECT_EQ (file->getCatalogue(), nullptr);
    // A file read from a stream rather than loaded from a path carries this name.
    EXPECT_EQ (file->getName(), RWCString ("ComponentsFile.hvb"));
    const QBInstrumentPart* main = tabla->findPart ("Main");
    ASSERT_NE (main, nullptr);
    EXPECT_EQ (main->getBaseKey(), 48);
    EXPECT_EQ (main->getInstrument(), tabla);
    const QBInstrumentSound* ge = tabla->findSound ("Ge");
    ASSERT_NE (ge, nullptr);
    EXPECT_EQ (ge->getKey(), 36);

    // Both parameters compare with the CR LF form: the writer ends each line with CR LF whatever
    // the input had.
    EXPECT_EQ (streamtest::write (file.get()), withCRLF (tinyTabla));
}

INSTANTIATE_TEST_SUITE_P (LineEnds, ComponentsFileText, ::testing::Bool(),
                          [] (const ::testing::TestParamInfo<bool>& row) {
                              return std::string (row.param ? "CRLF" : "LF");
                          });

TEST (ComponentsFile, WritingMakesTheCatalogueTheRootsCurrentOne)
{
    std::unique_ptr<QBInstrument> tabla = makeInstrument ("Tabla", 48, { "Dha" });
    QBComponentsFile file;
    file.setRoot (tabla.get());
    streamtest::write (&file);
    // No catalogue was set before the write, yet afterwards the file names the one the root
    // currently uses.
    EXPECT_EQ (file.getCatalogue(), tabla->getCurrentCatalogue());
}

TEST (ComponentsFile, ANewerFileReadsNoRoot)
{
    std::string text = tinyTabla;
    // The replacement has the same five letters, so the length before the tag stays right and only
    // its value differs.
    text.replace (text.find ("HV312"), 5, "HV313");
    std::unique_ptr<QBComponentsFile> file = streamtest::read<QBComponentsFile> (text);
    ASSERT_TRUE (file);
    EXPECT_EQ (file->getRoot(), nullptr);
    // The version is recorded even though the root is left null.
    EXPECT_EQ (QBCompositionsMgr::instance().getFileVersion(), RWCString ("HV313"));
}

} // namespace
