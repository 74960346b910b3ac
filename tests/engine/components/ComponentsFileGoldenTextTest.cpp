/*
 * Reads a hand-typed component file through the object stream and writes it back, checking that
 * the text round-trips exactly. ReadFile registers the engine classes, reads one object, casts it
 * to QBComponentsFile and takes its root instrument into a separate owner. writeFile streams the
 * file object back out. The same text is tried with and without carriage returns, and either way
 * the writer must produce the original CR LF text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "components/QBComponentsFile.h"
#include "compositions/QBCompositionsMgr.h"
#include "instruments/QBInstrument.h"
#include "instruments/QBInstrumentPart.h"
#include "instruments/QBInstrumentSound.h"
#include "persist/QBClassRegistration.h"
#include "rw/RWObjectIO.h"
#include "rw/RWpistream.h"
#include "rw/RWpostream.h"

namespace
{

// A tiny component file typed from the stream rules, not produced by the writer: a fixed-key instrument
// "Drum" with the part "Main" (base key 48) holding the sound "Main" (key 36), and no catalogue. Object
// numbers count every object written, members in place included: 1 the file, 2 its tag, 3 the instrument,
// 4 its name, 5 its parts, 6 the part, 7 its name, 8 its sounds, 9 the sound, 10 its name.
const char* const goldenText = ":318\r\n\\["
                               ":32779\r\n\\[5\r\n\"HV312\"\\]"
                               ":303\r\n\\["
                               ":32779\r\n\\[4\r\n\"Drum\"\\]"
                               ":32808\r\n\\[1\r\n"
                               ":310\r\n\\["
                               ":32779\r\n\\[4\r\n\"Main\"\\]"
                               "0\r\n0\r\n48\r\n"
                               ":32808\r\n\\[1\r\n"
                               ":311\r\n\\["
                               ":32779\r\n\\[4\r\n\"Main\"\\]"
                               "@0\r\n@0\r\n@6\r\n36\r\n"
                               "\\]"
                               "\\]"
                               "0\r\n0\r\n0\r\n0\r\n@3\r\n0\r\n0\r\n0\r\n0\r\n"
                               "\\]"
                               "\\]"
                               "0\r\n1\r\n"
                               "\\]"
                               "\\]";

struct ReadFile
{
    explicit ReadFile (const std::string& text)
    {
        QBRegisterEngineClasses();
        std::istringstream in (text, std::ios::binary);
        RWpistream stream (in);
        // The root is taken only when a file came back, so the test asserts both owners are filled
        // before using either.
        file.reset (rwCheckedCast<QBComponentsFile> (rwReadObject (stream)));
        if (file)
            root.reset (file->takeRoot());
    }
    std::unique_ptr<QBComponentsFile> file;
    std::unique_ptr<QBInstrument> root;
};

std::string writeFile (const QBComponentsFile& file)
{
    std::ostringstream out (std::ios::binary);
    RWpostream stream (out);
    stream << static_cast<const RWCollectable*> (&file);
    return out.str();
}

// Used to show that the reader also accepts bare newlines as line ends, not only CR LF.
std::string withoutCarriageReturns (std::string text)
{
    std::string out;
    for (char c : text)
        if (c != '\r')
            out += c;
    return out;
}

TEST (ComponentsFileGoldenText, ReadsAndWritesBackByteForByte)
{
    for (const std::string& text : { std::string (goldenText), withoutCarriageReturns (goldenText) })
    {
        const ReadFile read (text);
        ASSERT_TRUE (read.file && read.root);
        // The file's tag HV312 lands in the compositions manager's process-wide state as the file
        // version, rather than being checked on the file object.
        EXPECT_EQ (QBCompositionsMgr::instance().getFileVersion(), RWCString ("HV312"));
        EXPECT_EQ (read.root->getName(), RWCString ("Drum"));
        EXPECT_TRUE (read.root->hasFixedKeys());
        EXPECT_EQ (read.root->getCurrentCatalogue(), nullptr);
        ASSERT_EQ (read.root->getParts().entries(), 1u);
        const auto* part = static_cast<const QBInstrumentPart*> (read.root->getParts().at (0));
        EXPECT_EQ (part->getBaseKey(), 48);
        // The part and the sound point back at their owners through object numbers. In the text
        // these are "@3" inside the part, naming the instrument, and "@6" inside the sound, naming
        // the part.
        EXPECT_EQ (part->getInstrument(), read.root.get());
        const QBInstrumentSound* sound = read.root->findSound ("Main");
        ASSERT_NE (sound, nullptr);
        EXPECT_EQ (sound->getPart(), part);
        EXPECT_EQ (sound->midiKey (nullptr, 0, nullptr), 36);
        // Even for the input without carriage returns, the writer emits the CR LF original, so
        // input line endings are not carried through.
        EXPECT_EQ (writeFile (*read.file), goldenText);
    }
}

} // namespace
