/*
 * Checks how an instrument's catalogue, a QBFactory with its QBContainer, is written to and read
 * from the text stream. The file version set by FileVersion chooses the layout the reader expects.
 * Legacy records, from files before "HV308", are written here by LegacyTabla and must read as a
 * single-root catalogue. A multi-root catalogue written by the engine must read back whole.
 * Hand-typed records are built with the stream helpers (frame, str, num, set, list, ref, nil),
 * where ref(n) points back at the n-th entry in the order the reader meets them; damaged versions
 * of these must fail with given words in the error. The last two tests pin down the write order of
 * the legacy font record and how its flags are read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "catalogue/QBFont.h"
#include "support/engine/CatalogueTestSupport.h"
#include "support/engine/EngineStreamSupport.h"
#include "instruments/QBInstrumentKinds.h"
#include "rw/RWCollectableInt.h"
#include "rw/RWvostream.h"

namespace
{

using namespace cattest;
using namespace streamtest;

// Writes an instrument record of a file older than "HV308" whose catalogue has the legacy layout: the
// catalogue name "Tabla", one root folder with a sub-folder "Bols" holding the item "Dha", which is also
// the rest item.
class LegacyTabla : public RWCollectable
{
public:
    // Builds a root folder holding the sub-folder "Bols", which holds the item "Dha". Dha is also
    // the rest item. The three sets of this object hold the folders and the item.
    LegacyTabla()
    {
        auto* root = new QBRootFolder;
        auto* bols = new QBSubFolder ("Bols", root);
        root->getSubFolders().insert (bols);
        auto* dha = new TestStroke ("Dha");
        dha->setFolder (bols);
        roots_.insert (root);
        subs_.insert (bols);
        items_.insert (dha);
        rest_ = dha;
    }
    // Deletes what the sets hold: items first, then sub-folders, then roots.
    ~LegacyTabla() override
    {
        items_.clearAndDestroy();
        subs_.clearAndDestroy();
        roots_.clearAndDestroy();
    }

    // 301 is the record ID that expectLegacyTabla reads back as a QBInstrument with the legacy
    // layout.
    RWClassID isA() const override { return 301; }
    void saveGuts (RWvostream& s) const override
    {
        s << name_ << parts_ << 1; // has a catalogue; no note-name style before "HV308"
        // The order below is the legacy instrument record: an int object, two numbers, the
        // catalogue name, a number, then four fonts. The face text and the root, sub-folder and
        // item sets follow, then the rest item, and after that further ints and numbers.
        s << ints_[0] << 7 << 8 << catalogueName_ << 9u;
        for (const QBFont& font : fonts_)
            s << font;
        s << text_ << roots_ << subs_ << items_;
        s << static_cast<const RWCollectable*> (rest_);
        s << ints_[1] << ints_[2] << 10u << 11u;
        // A null in the one pointer field that the legacy layout drops.
        s << static_cast<const RWCollectable*> (nullptr);
        s << ints_[3] << ints_[4] << 12u << 13 << 14 << 15;
    }

private:
    RWCollectableString name_ { "Tabla" };
    RWCollectableString catalogueName_ { "Tabla" };
    RWOrdered parts_;
    // Five int objects, each written at its own place in saveGuts.
    RWCollectableInt ints_[5] { RWCollectableInt (1), RWCollectableInt (2), RWCollectableInt (3), RWCollectableInt (4),
                                RWCollectableInt (5) };
    // Four default fonts, the count the legacy layout holds.
    QBFont fonts_[4];
    RWCollectableString text_ { "MS Sans Serif" };
    RWSet roots_;
    RWSet subs_;
    RWSet items_;
    // Points at Dha, which items_ already holds, so the item is not deleted twice.
    QBRhythmicItem* rest_ = nullptr;
};

void expectLegacyTabla (const std::string& text)
{
    // "3.0" is below "HV308", so the reader takes the legacy layout.
    FileVersion version ("3.0");
    std::unique_ptr<QBInstrument> tabla = read<QBInstrument> (text);
    ASSERT_TRUE (tabla);
    EXPECT_EQ (tabla->getName(), RWCString ("Tabla"));
    // The legacy record stores no note-name style, yet the instrument reads with style 1.
    EXPECT_EQ (tabla->getNoteNameStyle(), 1);
    QBFactory* catalogue = tabla->getCurrentCatalogue();
    ASSERT_NE (catalogue, nullptr);
    EXPECT_EQ (catalogue->getVersion(), RWCString ("3.0"));
    const QBContainer& container = catalogue->getContainer();
    EXPECT_EQ (container.getName(), RWCString ("Tabla"));
    // A legacy catalogue reads as single-root, so its paths have no root part ("Bols\\",
    // "Bols\\Dha").
    EXPECT_TRUE (container.isSingleRoot());
    EXPECT_EQ (container.getSpareList().entries(), 0u);
    ASSERT_EQ (container.getRootFolders().entries(), 1u);
    QBSubFolder* bols = catalogue->findSubFolder ("Bols\\");
    ASSERT_NE (bols, nullptr);
    EXPECT_EQ (bols->getCatalogue(), catalogue);
    QBRhythmicItem* dha = catalogue->findItem ("Bols\\Dha");
    ASSERT_NE (dha, nullptr);
    EXPECT_TRUE (bols->getItems().contains (dha));
    // The item's version tag reads as "HV3000", not the file's "3.0".
    EXPECT_EQ (dha->getVersionTag(), RWCString ("HV3000"));
    EXPECT_EQ (container.getRestItem(), dha);
    // Bols gets the container's rest item, as every folder of a single-root catalogue does.
    EXPECT_EQ (catalogue->getRestItem (bols), dha);
}

TEST (LegacyContainer, FourFontsAcrossWrappedLines)
{
    registerTestItems();
    LegacyTabla legacy;
    const std::string text = write (&legacy);

    // The writer wrapped lines inside the fonts: a line end that follows no number.
    const std::size_t fontsStart = text.find (":152");
    const std::size_t fontsEnd = text.find ("\"MS"); // the text object after the fonts
    ASSERT_NE (fontsStart, std::string::npos);
    ASSERT_NE (fontsEnd, std::string::npos);
    bool wrapped = false;
    // A line end counts as a wrap when the character before it is not a digit. The index at - 1
    // stays in range because each match lies after fontsStart.
    for (std::size_t at = text.find ("\r\n", fontsStart); at < fontsEnd; at = text.find ("\r\n", at + 1))
        wrapped = wrapped || ! std::isdigit (static_cast<unsigned char> (text[at - 1]));
    EXPECT_TRUE (wrapped);

    expectLegacyTabla (text);

    // More line ends where a reader meets them: inside a face name and before a frame's brace.
    std::string moreWraps = text;
    const std::size_t arial = moreWraps.find ("\"Arial\"");
    ASSERT_NE (arial, std::string::npos);
    // Seven characters, the quoted "Arial", become the same name split by a line end.
    moreWraps.replace (arial, 7, "\"Ar\r\nial\"");
    const std::size_t brace = moreWraps.find (":152");
    // Adds a line end before the first frame brace after the first font, so the reader meets one
    // there too.
    moreWraps.insert (moreWraps.find ("\\[", brace), "\r\n");
    expectLegacyTabla (moreWraps);
}

// The same legacy text read with "HV312" fails: the file version alone chooses the layout.
TEST (LegacyContainer, TheCatalogueVersionChoosesTheLayout)
{
    registerTestItems();
    LegacyTabla legacy;
    const std::string text = write (&legacy);
    // Legacy data under a current version is no current container.
    FileVersion version ("HV312");
    EXPECT_NE (readError (text), "");
}

// A multi-root catalogue written by the engine and read back.
TEST (CurrentContainer, FoldersItemsAndRestItemsReadBack)
{
    registerTestItems();
    QBStringsInstrument sitar;
    sitar.setName ("Sitar");
    auto* catalogue = new QBFactory;
    catalogue->getContainer().setSingleRoot (false);
    QBRootFolder* hindustani = catalogue->getContainer().addRootFolder (new QBRootFolder ("Hindustani"));
    catalogue->getContainer().addRootFolder (new QBRootFolder ("Carnatic"));
    QBFolder* tihai = catalogue->findOrCreateFolderPath ("Hindustani:Kaida\\Tihai\\");
    catalogue->findOrCreateFolderPath ("Carnatic:Varnam\\");
    place (*catalogue, catalogue->findSubFolder ("Hindustani:Kaida\\"), new TestCycle ("Teentaal", 2, 3));
    place (*catalogue, tihai, new TestStroke ("Meend"));
    hindustani->setRestItem (place (*catalogue, hindustani, new TestCycle ("Silence", 0, 0)));
    sitar.attachFactory (catalogue);

    FileVersion version ("HV312");
    std::unique_ptr<QBInstrument> copy = read<QBInstrument> (write (&sitar));
    ASSERT_TRUE (copy);
    QBFactory* read = copy->getCurrentCatalogue();
    ASSERT_NE (read, nullptr);
    EXPECT_FALSE (read->getContainer().isSingleRoot());
    EXPECT_EQ (read->getContainer().getName(), RWCString ("Sitar"));
    EXPECT_EQ (read->getContainer().getRootFolders().entries(), 2u);
    EXPECT_EQ (read->getContainer().getSubFolders().entries(), 3u);
    EXPECT_EQ (read->getContainer().getItems().entries(), 3u);

    QBRootFolder* root = read->findRootFolder ("Hindustani:");
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getCatalogue(), read);
    QBSubFolder* readTihai = read->findSubFolder ("Hindustani:Kaida\\Tihai\\");
    ASSERT_NE (readTihai, nullptr);
    EXPECT_EQ (readTihai->getCatalogue(), read);
    QBRhythmicItem* meend = read->findItem ("Hindustani:Kaida\\Tihai\\Meend");
    ASSERT_NE (meend, nullptr);
    EXPECT_EQ (meend->getFolder(), readTihai);
    EXPECT_TRUE (readTihai->getItems().contains (meend));
    EXPECT_NE (read->findItem ("Hindustani:Kaida\\Teentaal"), nullptr);
    EXPECT_NE (read->findSubFolder ("Carnatic:Varnam\\"), nullptr);
    QBRhythmicItem* silence = read->findItem ("Hindustani:Silence");
    ASSERT_NE (silence, nullptr);
    // Tihai reaches Silence through its root. Varnam's root, Carnatic, has no rest item, so it
    // gets null.
    EXPECT_EQ (read->getRestItem (readTihai), silence);
    EXPECT_EQ (read->getRestItem (read->findSubFolder ("Carnatic:Varnam\\")), nullptr);
}

// Hand-typed instrument records around a multi-root container. Entries: 1 instrument, 2 its name, 3 its
// parts, 4 the catalogue name, 5 the root folders, 6 the root "Root", 7 its name, 8 its sub-folders,
// then what they hold.
std::string instrumentWith (const std::string& rootSubFolders, const std::string& subFolders, const std::string& items,
                            const std::string& rest, const std::string& spare)
{
    // Arguments in record order: the root's own sub-folder set, then the container's sub-folder
    // set, item set, rest item and spare list.
    const std::string root = frame (110, str ("Root") + rootSubFolders + nil() + nil());
    return frame (305, str ("Sitar") + list ({}) + num (1) + num (1) + num (0) + str ("Sitar") + set ({ root })
                           + subFolders + items + rest + spare);
}

// The sub-folder "A" under the root: 9 A, 10 its name, 11 its sub-folders.
const std::string folderA = frame (116, str ("A") + ref (6) + set ({}));
// An item in A, after 12 the container's sub-folders and 13 its items: 14 the item, 15-17 its texts.
const std::string itemInA = frame (TestStroke::classID, ref (9) + num (0) + str ("Dha") + str ("") + str (""));

std::string validText()
{
    // A is listed under the root and again, as ref(9), in the container's sub-folders. The rest
    // item, ref(14), is the item itself.
    return instrumentWith (set ({ folderA }), set ({ ref (9) }), set ({ itemInA }), ref (14), list ({}));
}

// The damage cases below change this text. Since it reads, each of them fails on its damage alone.
TEST (DamagedCatalogue, TheUndamagedTextReads)
{
    registerTestItems();
    FileVersion version ("HV312");
    std::unique_ptr<QBInstrument> sitar = read<QBInstrument> (validText());
    ASSERT_TRUE (sitar);
    QBFactory* catalogue = sitar->getCurrentCatalogue();
    ASSERT_NE (catalogue, nullptr);
    QBRhythmicItem* dha = catalogue->findItem ("Root:A\\Dha");
    ASSERT_NE (dha, nullptr);
    EXPECT_EQ (catalogue->getContainer().getRestItem(), dha);
    EXPECT_TRUE (catalogue->findSubFolder ("Root:A\\")->getItems().contains (dha));
}

struct DamageCase
{
    const char* label;
    std::string text;
    // Words that the error text must contain.
    const char* errorWords;
};

void PrintTo (const DamageCase& c, std::ostream* os)
{
    *os << c.label;
}

class DamagedCatalogueTest : public ::testing::TestWithParam<DamageCase>
{
};

TEST_P (DamagedCatalogueTest, FailsToLoad)
{
    registerTestItems();
    FileVersion version ("HV312");
    // readError gives the reader's error text, an empty text meaning no error, as
    // TheCatalogueVersionChoosesTheLayout relies on.
    const std::string error = readError (GetParam().text);
    EXPECT_NE (error.find (GetParam().errorWords), std::string::npos) << GetParam().label << ": " << error;
}

// Error words by kind: "lead back" for parent chains that loop, "contains itself" for a folder
// among its own sub-folders, and "expected" for an object of the wrong class. "two owners" is for
// an object held both by a set and by the spare list, and "end" for text that stops short.
INSTANTIATE_TEST_SUITE_P (
    Cases, DamagedCatalogueTest,
    ::testing::Values (
        DamageCase { "a folder that is its own parent",
                     instrumentWith (set ({ frame (116, str ("A") + ref (9) + set ({})) }), set ({ ref (9) }), set ({}),
                                     nil(), list ({})),
                     "lead back" },
        DamageCase {
            "two folders that are each other's parent",
            instrumentWith (set ({ frame (116, str ("A") + frame (116, str ("B") + ref (9) + set ({})) + set ({})) }),
                            set ({ ref (9), ref (11) }), set ({}), nil(), list ({})),
            "lead back" },
        // The two share a name, so the set compares their paths while it is read: the path of the first
        // must end although its parents never do.
        DamageCase { "a folder that is its own parent beside a folder of the same name",
                     instrumentWith (set ({ frame (116, str ("A") + ref (9) + set ({})),
                                            frame (116, str ("A") + ref (6) + set ({})) }),
                                     set ({ ref (9), ref (12) }), set ({}), nil(), list ({})),
                     "lead back" },
        // No folder set holds the item's folder.
        DamageCase {
            "an item in a folder that is its own parent",
            instrumentWith (set ({}), set ({}),
                            set ({ frame (TestStroke::classID, frame (116, str ("X") + ref (12) + set ({})) + num (0)
                                                                   + str ("Dha") + str ("") + str ("")) }),
                            nil(), list ({})),
            "lead back" },
        DamageCase { "a folder among its own sub-folders",
                     instrumentWith (set ({ frame (116, str ("A") + ref (6) + set ({ ref (9) })) }), set ({ ref (9) }),
                                     set ({}), nil(), list ({})),
                     "contains itself" },
        DamageCase { "a root folder among the items",
                     instrumentWith (set ({ folderA }), set ({ ref (9) }), set ({ ref (6) }), nil(), list ({})),
                     "expected" },
        DamageCase { "a sub-folder among the root folders",
                     frame (305, str ("Sitar") + list ({}) + num (1) + num (1) + num (0) + str ("Sitar")
                                     + set ({ frame (116, str ("A") + nil() + set ({})) }) + set ({}) + set ({}) + nil()
                                     + list ({})),
                     "expected" },
        DamageCase { "a folder as the rest item",
                     instrumentWith (set ({ folderA }), set ({ ref (9) }), set ({ itemInA }), ref (9), list ({})),
                     "expected" },
        DamageCase { "a string as a folder's parent",
                     instrumentWith (set ({ frame (116, str ("A") + str ("Root") + set ({})) }), set ({ ref (9) }),
                                     set ({}), nil(), list ({})),
                     "expected" },
        DamageCase {
            "an item in the items and in the spare list",
            instrumentWith (set ({ folderA }), set ({ ref (9) }), set ({ itemInA }), nil(), list ({ ref (14) })),
            "two owners" },
        DamageCase {
            "a root folder in the spare list",
            instrumentWith (set ({ folderA }), set ({ ref (9) }), set ({ itemInA }), nil(), list ({ ref (6) })),
            "two owners" },
        DamageCase { "a truncated catalogue", validText().substr (0, validText().size() / 2), "end" }));

TEST (LegacyFont, DefaultWriteOrder)
{
    QBFont font;
    // The default font: height -11, weight 400, pitch and family 34, face "Arial".
    std::string expected = frame (152, integer (-11) + integer (0) + integer (0) + integer (0) + integer (400) + num (0)
                                           + num (0) + num (0) + integer (0) + integer (1) + integer (2) + integer (1)
                                           + integer (34) + str ("Arial") + integer (0));
    std::string withCrLf;
    // The writer ends its lines with CR LF, so each newline in the expected text becomes one.
    for (char c : expected)
        withCrLf += c == '\n' ? std::string ("\r\n") : std::string (1, c);
    EXPECT_EQ (write (&font), withCrLf);

    std::unique_ptr<QBFont> copy = read<QBFont> (write (&font));
    ASSERT_TRUE (copy);
    EXPECT_EQ (copy->getHeight().value(), -11);
    EXPECT_EQ (copy->getWeight().value(), 400);
    EXPECT_EQ (copy->getPitchAndFamily().value(), 34);
    EXPECT_EQ (copy->getFaceName(), RWCString ("Arial"));
}

TEST (LegacyFont, OnlyOneSetsAFlag)
{
    // Makes a bold Courier New font record with the three flags given.
    auto fontWithFlags = [] (int italic, int underline, int strikeOut) {
        return frame (152, integer (-13) + integer (0) + integer (0) + integer (0) + integer (700) + num (italic)
                               + num (underline) + num (strikeOut) + integer (0) + integer (1) + integer (2)
                               + integer (1) + integer (34) + str ("Courier New") + integer (0));
    };
    // Only the value 1 sets a flag: italic 2 and strike-out -1 both read as 0.
    std::unique_ptr<QBFont> font = read<QBFont> (fontWithFlags (2, 1, -1));
    ASSERT_TRUE (font);
    EXPECT_EQ (font->getItalic(), 0);
    EXPECT_EQ (font->getUnderline(), 1);
    EXPECT_EQ (font->getStrikeOut(), 0);
    EXPECT_EQ (font->getHeight().value(), -13);
    EXPECT_EQ (font->getFaceName(), RWCString ("Courier New"));

    // The copy keeps the flag and the weight that were read.
    QBFont copy (*font);
    EXPECT_EQ (copy.getUnderline(), 1);
    EXPECT_EQ (copy.getWeight().value(), 700);
}

} // namespace
