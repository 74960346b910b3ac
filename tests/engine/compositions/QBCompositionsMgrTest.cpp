#include "compositions/QBCompositionsMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/QBCatalogueIdentity.h"
#include "catalogue/QBListText.h"
#include "compositions/QBComposition.h"
#include "support/engine/ComponentsTestSupport.h"
#include "support/engine/EngineStreamSupport.h"
#include "support/engine/RhythmTestSupport.h"
#include "settings/QBPreferences.h"
#include "support/ChildProcess.h"
#include "support/FileModes.h"
#include "support/ScopedEnv.h"
#include "tracks/QBInstrumentTrack.h"
#include "views/QBViewElement.h"
#include "views/QBViewElementFormat.h"
#include "views/QBViewLayout.h"
#include "views/QBViewLayouts.h"

// Fills and empties the composition slots, which no operation of the plug-in fills.
class QBCompositionsMgrTestAccess
{
public:
    // The slot takes the composition over; its previous one is deleted.
    static void fill (std::size_t slot, QBComposition* composition)
    {
        RWCollectable*& held = QBCompositionsMgr::instance().compositionSlots_.at (slot);
        delete held;
        held = composition;
    }
};

namespace
{

using comptest::DataRoot;
using comptest::makeInstrument;

// The manager is one per process: each test loads an instrument of its own name, so that tests run in one
// process do not see each other's catalogues.
class CompositionsMgr : public DataRoot
{
protected:
    QBCompositionsMgr& mgr() const { return QBCompositionsMgr::instance(); }

    // Writes `instrument` with the engine's writer into "Bases" and loads it as a program change does.
    QBInstrument* load (QBInstrument* instrument)
    {
        const std::string file = std::string (instrument->getName().data()) + ".hvb";
        writeInstrument (file, instrument);
        QBInstrument* loaded = manager().loadComponentsFile (enginePath (file));
        EXPECT_NE (loaded, nullptr) << file;
        return loaded;
    }

    // An instrument named `name` whose single root holds the stroke "Na" and a sub-folder "Kaida" with the
    // cycle "Teentaal", the stroke "Dha" and a sub-folder "Tihai" holding the cycle "Rupak"; loaded.
    QBInstrument* loadLibrary (const char* name)
    {
        std::unique_ptr<QBInstrument> written = makeInstrument (name, 36, { "Na" });
        QBFactory* catalogue = written->getCurrentCatalogue();
        QBRootFolder* root = catalogue->firstRootFolder();
        QBFolder* kaida = catalogue->createSubFolder ("Kaida", root);
        cattest::place (*catalogue, kaida, new cattest::TestCycle ("Teentaal", 0, 6));
        cattest::place (*catalogue, kaida, new cattest::TestStroke ("Dha"));
        QBFolder* tihai = catalogue->createSubFolder ("Tihai", kaida);
        cattest::place (*catalogue, tihai, new cattest::TestCycle ("Rupak", 0, 6));
        return load (written.get());
    }

    // The loaded sequence named `name` of the instrument's current catalogue.
    static QBRhythmicSequence* sequenceNamed (const QBInstrument* instrument, const char* name)
    {
        for (RWCollectable* member : instrument->getCurrentCatalogue()->getContainer().getItems())
            if (auto* sequence = dynamic_cast<QBRhythmicSequence*> (member))
                if (sequence->getName() == RWCString (name))
                    return sequence;
        return nullptr;
    }
};

// "name:type" of every entry of a list text, sorted (the sets of a catalogue have no order of their own).
std::vector<std::string> entries (const RWCString& text)
{
    std::vector<std::string> out;
    for (const QBListEntry& entry : QBListText::parse (text))
        out.push_back (std::string (entry.name.data()) + ":" + std::to_string (entry.type));
    std::sort (out.begin(), out.end());
    return out;
}

// The folder of a list text entry named `name`, through its identity as the controller finds it.
QBFolder* folderIn (const RWCString& text, const char* name)
{
    for (const QBListEntry& entry : QBListText::parse (text))
        if (entry.name == RWCString (name))
            return QBCatalogueIdentity::resolveFolder (entry.identity);
    return nullptr;
}

// ---- list texts ---------------------------------------------------------------------------------------

TEST_F (CompositionsMgr, ListTextsWalkTheLibraryOfTheAliasInstrument)
{
    ASSERT_NE (loadLibrary ("Mridangam"), nullptr);
    // "Konnakol" is an alias of the instrument Mridangam.
    const RWCString roots = mgr().getFolderListText ("Konnakol");
    EXPECT_EQ (entries (roots), (std::vector<std::string> { "Root:0" }));
    QBFolder* root = folderIn (roots, "Root");
    ASSERT_NE (root, nullptr);

    const RWCString underRoot = mgr().getSubFolderListText ("Konnakol", root);
    EXPECT_EQ (entries (underRoot), (std::vector<std::string> { "Kaida:0" }));
    QBFolder* kaida = folderIn (underRoot, "Kaida");
    ASSERT_NE (kaida, nullptr);
    const RWCString underKaida = mgr().getSubFolderListText ("Konnakol", kaida);
    EXPECT_EQ (entries (underKaida), (std::vector<std::string> { "Tihai:0" }));
    QBFolder* tihai = folderIn (underKaida, "Tihai");
    ASSERT_NE (tihai, nullptr);
    EXPECT_EQ (mgr().getSubFolderListText ("Konnakol", tihai), RWCString (""));

    // Sequences are type 3, other items of a single-root catalogue type 1.
    struct ItemRow
    {
        QBFolder* folder;
        std::vector<std::string> items;
    };
    const ItemRow rows[] = {
        { root, { "Na:1" } },
        { kaida, { "Dha:1", "Teentaal:3" } },
        { tihai, { "Rupak:3" } },
    };
    for (const ItemRow& row : rows)
        EXPECT_EQ (entries (mgr().getItemListText ("Konnakol", row.folder)), row.items) << row.folder->getName().data();
}

TEST_F (CompositionsMgr, ListTextsAreEmptyWithoutAnInstrumentOrAFolder)
{
    QBInstrument* naal = loadLibrary ("Naal");
    ASSERT_NE (naal, nullptr);
    QBFolder* root = folderIn (mgr().getFolderListText ("Naal"), "Root");
    ASSERT_NE (root, nullptr);

    struct EmptyRow
    {
        const char* alias;
        QBFolder* folder;
    };
    const EmptyRow rows[] = {
        { "Zephyr", root },                                  // no such alias
        { "naal", root },                                    // alias names are exact
        { "Naal ", root },   { "", root }, { "Pepa", root }, // an alias whose instrument is not loaded
        { "Naal", nullptr },                                 // no folder: nothing, not the roots again
    };
    for (const EmptyRow& row : rows)
    {
        if (row.folder != nullptr)
        {
            EXPECT_EQ (mgr().getFolderListText (row.alias), RWCString ("")) << '"' << row.alias << '"';
        }
        EXPECT_EQ (mgr().getSubFolderListText (row.alias, row.folder), RWCString ("")) << '"' << row.alias << '"';
        EXPECT_EQ (mgr().getItemListText (row.alias, row.folder), RWCString ("")) << '"' << row.alias << '"';
    }
}

// ---- the current alias and item -----------------------------------------------------------------------

TEST_F (CompositionsMgr, SelectInstrumentTakesOnlyAnAliasOfALoadedInstrument)
{
    ASSERT_NE (loadLibrary ("Pakhawaj"), nullptr);
    ASSERT_NE (loadLibrary ("Ghatam"), nullptr);

    // Each row: the name asked for and the current alias after it.
    struct SelectRow
    {
        const char* name;
        const char* aliasAfter;
    };
    const SelectRow rows[] = {
        { "Pakhawaj", "Pakhawaj" }, { "Pung", "Pakhawaj" }, // an alias whose instrument is not loaded: unchanged
        { "pakhawaj", "Pakhawaj" },                         // not an alias: unchanged
        { "Zephyr", "Pakhawaj" },   { "", "Pakhawaj" },     { "Ghatam", "Ghatam" }, { "Pakhawaj", "Pakhawaj" },
    };
    for (const SelectRow& row : rows)
    {
        mgr().selectInstrument (row.name);
        EXPECT_EQ (mgr().getCurrentAliasName(), RWCString (row.aliasAfter)) << '"' << row.name << '"';
    }
}

TEST_F (CompositionsMgr, SetCurrentItemSwitchesToTheAliasOfTheInstrumentsTrack)
{
    QBInstrument* dhol = loadLibrary ("Dhol");
    ASSERT_NE (dhol, nullptr);
    QBRhythmicSequence* teentaal = sequenceNamed (dhol, "Teentaal");
    ASSERT_NE (teentaal, nullptr);
    mgr().selectInstrument ("Dhol");

    // Without an instrument track the alias stays; null is taken as an item too.
    mgr().setCurrentItem (teentaal);
    EXPECT_EQ (mgr().getCurrentAliasName(), RWCString ("Dhol"));
    mgr().setCurrentItem (nullptr);
    EXPECT_EQ (mgr().getCurrentAliasName(), RWCString ("Dhol"));

    // A track named by an alias of a loaded instrument ("Bass Dholak" is not loaded: nothing changes).
    struct TrackRow
    {
        const char* trackName;
        const char* aliasAfter;
    };
    const TrackRow rows[] = { { "Bass Dholak", "Dhol" }, { "Dhol", "Dhol" } };
    for (const TrackRow& row : rows)
    {
        QBInstrumentTrack track;
        track.setName (row.trackName);
        dhol->setInstrumentTrack (&track);
        mgr().setCurrentItem (teentaal);
        dhol->setInstrumentTrack (nullptr);
        EXPECT_EQ (mgr().getCurrentAliasName(), RWCString (row.aliasAfter)) << row.trackName;
    }

    ASSERT_NE (loadLibrary ("Duggis"), nullptr);
    QBInstrumentTrack track;
    track.setName ("Duggis");
    dhol->setInstrumentTrack (&track);
    mgr().setCurrentItem (teentaal);
    dhol->setInstrumentTrack (nullptr);
    EXPECT_EQ (mgr().getCurrentAliasName(), RWCString ("Duggis"));
}

// ---- the preview composition --------------------------------------------------------------------------

TEST_F (CompositionsMgr, PreviewCompositionRendersTheItemForTheCurrentAlias)
{
    QBInstrument* tavil = loadLibrary ("Tavil");
    ASSERT_NE (tavil, nullptr);
    QBRhythmicSequence* teentaal = sequenceNamed (tavil, "Teentaal");
    ASSERT_NE (teentaal, nullptr);
    mgr().selectInstrument ("Tavil");

    QBInstrumentTrack* track = mgr().newPreviewComposition (teentaal);
    ASSERT_NE (track, nullptr);
    const QBComposition* preview = track->getOwner();
    ASSERT_NE (preview, nullptr);
    EXPECT_EQ (preview->getName(), RWCString ("Current Item"));
    EXPECT_TRUE (preview->isPreview());
    EXPECT_EQ (preview->getTracks().entries(), 1u);
    EXPECT_EQ (preview->getTrack (0), track);
    EXPECT_EQ (track->getName(), RWCString ("Tavil"));
    EXPECT_EQ (track->getInstrument(), tavil);
    // 3 cycles of 16 beats at 120 beats per minute: 24 seconds.
    EXPECT_EQ (preview->getValueA(), 240);

    // The next preview replaces it (the sanitizer build reports the first one if it is left behind).
    teentaal->setTempo (GTFraction (60, 1));
    QBInstrumentTrack* next = mgr().newPreviewComposition (teentaal);
    ASSERT_NE (next, nullptr);
    EXPECT_EQ (next->getOwner()->getValueA(), 480);
}

TEST_F (CompositionsMgr, NoPreviewOfWhatCannotBePreviewed)
{
    QBInstrument* halgi = loadLibrary ("Halgi");
    ASSERT_NE (halgi, nullptr);
    QBRhythmicSequence* teentaal = sequenceNamed (halgi, "Teentaal");
    ASSERT_NE (teentaal, nullptr);
    QBRhythmicItem* stroke = nullptr;
    for (RWCollectable* member : halgi->getCurrentCatalogue()->getContainer().getItems())
        if (! static_cast<QBRhythmicItem*> (member)->isSequence())
            stroke = static_cast<QBRhythmicItem*> (member);
    ASSERT_NE (stroke, nullptr);
    mgr().selectInstrument ("Halgi");

    QBRhythmicSequence* rupak = sequenceNamed (halgi, "Rupak");
    ASSERT_NE (rupak, nullptr);
    rupak->setTempo (GTFraction (0, 1));
    QBRhythmicItem* refused[] = { nullptr, stroke, rupak };
    for (QBRhythmicItem* item : refused)
    {
        ASSERT_NE (mgr().newPreviewComposition (teentaal), nullptr);
        // The previous preview is gone and none takes its place; the manager goes on working.
        EXPECT_EQ (mgr().newPreviewComposition (item), nullptr);
    }
    EXPECT_NE (mgr().newPreviewComposition (teentaal), nullptr);
}

} // namespace

namespace
{

// ---- the view of the current item ---------------------------------------------------------------------

// A sequence of four quarters of the stroke "Dha", WrapAt `wrapAt`, 16 beats.
struct ViewedItem
{
    explicit ViewedItem (const GTFraction& wrapAt)
    {
        QBRhythmicItem* stroke = pool.note ({ 60 }, "Dha");
        const GTFraction quarter (1, 4);
        sequence = pool.sequence ({ quarter, quarter, quarter, quarter }, stroke);
        sequence->setLength (GTFraction (16, 1));
        sequence->setWrapAt (wrapAt);
    }
    rhythmtest::Pool pool;
    QBRhythmicSequence* sequence = nullptr;
};

std::string fraction (const GTFraction& value)
{
    return std::to_string (value.getNumerator()) + "/" + std::to_string (value.getDenominator());
}

struct ScaleRow
{
    GTFraction wrapAt;
    int width;
    const char* scale; // null: no view
};

void PrintTo (const ScaleRow& row, std::ostream* os)
{
    *os << "WrapAt " << fraction (row.wrapAt) << " width " << row.width;
}

class ViewScale : public ::testing::TestWithParam<ScaleRow>
{
};

// WrapAt beats at 60 pixels a beat fill the width less two margins of 10.
TEST_P (ViewScale, FitsALineToThePane)
{
    const ScaleRow& row = GetParam();
    ViewedItem item (row.wrapAt);
    item.sequence->setViewScale (GTFraction (7, 1));
    QBCompositionsMgr& mgr = QBCompositionsMgr::instance();
    mgr.setCurrentItem (item.sequence);
    mgr.buildViewLayouts (1, row.width);
    const QBViewLayouts* layouts = mgr.getViewLayouts (1);
    if (row.scale == nullptr)
    {
        EXPECT_EQ (layouts, nullptr);
    }
    else
    {
        ASSERT_NE (layouts, nullptr);
        EXPECT_EQ (fraction (item.sequence->getViewScale()), row.scale);
    }
    mgr.setCurrentItem (nullptr);
    mgr.buildViewLayouts (1, row.width);
}

INSTANTIATE_TEST_SUITE_P (
    Widths, ViewScale,
    ::testing::Values (ScaleRow { GTFraction (16, 1), 980, "1/1" }, ScaleRow { GTFraction (8, 1), 500, "1/1" },
                       ScaleRow { GTFraction (16, 1), 500, "1/2" }, ScaleRow { GTFraction (16, 1), 21, "1/960" },
                       ScaleRow { GTFraction (1, 60), 500, "480/1" },
                       // nothing to fit: no view rather than a scale of 0 or below
                       ScaleRow { GTFraction (16, 1), 20, nullptr }, ScaleRow { GTFraction (16, 1), 0, nullptr },
                       ScaleRow { GTFraction (16, 1), -500, nullptr },
                       // under one pixel a line: no scale can be formed
                       ScaleRow { GTFraction (1, 61), 500, nullptr }, ScaleRow { GTFraction (0, 1), 500, nullptr },
                       ScaleRow { GTFraction (-8, 1), 500, nullptr }));

TEST (CompositionsMgrViews, OneLayoutOfTheElementsWithTheirLabels)
{
    ViewedItem item (GTFraction (8, 1));
    QBCompositionsMgr& mgr = QBCompositionsMgr::instance();
    mgr.setCurrentItem (item.sequence);
    mgr.buildViewLayouts (1, 500);
    const QBViewLayouts* layouts = mgr.getViewLayouts (1);
    ASSERT_NE (layouts, nullptr);
    ASSERT_EQ (layouts->entries(), 1u);
    const QBViewLayout* layout = layouts->at (0);
    ASSERT_NE (layout, nullptr);
    EXPECT_EQ (layouts->at (1), nullptr);

    const char* cells[] = { "10-250@0", "250-490@0", "10-250@1", "250-490@1" };
    ASSERT_EQ (layout->entries(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
    {
        const QBViewElement* element = layout->getElement (i);
        EXPECT_EQ (element->getName(), item.sequence->getElementName (static_cast<unsigned> (i)));
        EXPECT_EQ (element->getLabel(), item.sequence->getElementLabel (i));
        EXPECT_FALSE (element->getLabel().isNull());
        const std::vector<QBViewRect>& rects = element->getFormat (0)->getRects();
        ASSERT_EQ (rects.size(), 1u);
        const QBViewRect& r = rects[0];
        const int row = (r.getYTop() - 20) / 40;
        EXPECT_EQ (std::to_string (r.getXStart()) + "-" + std::to_string (r.getXEnd()) + "@" + std::to_string (row),
                   cells[i]);
        EXPECT_EQ (r.getYBottom(), r.getYTop() + 20);
    }
    mgr.setCurrentItem (nullptr);
    mgr.buildViewLayouts (1, 500);
}

TEST (CompositionsMgrViews, OnlySlotOneIsEverBuilt)
{
    ViewedItem item (GTFraction (16, 1));
    QBCompositionsMgr& mgr = QBCompositionsMgr::instance();
    mgr.setCurrentItem (item.sequence);
    mgr.buildViewLayouts (1, 980);
    const QBViewLayouts* built = mgr.getViewLayouts (1);
    ASSERT_NE (built, nullptr);

    // Other indexes build nothing and leave slot 1 alone; reading outside the slots gives null.
    for (int index : { 0, 2, 3, 4, 5, -1, 1000 })
        mgr.buildViewLayouts (index, 980);
    EXPECT_EQ (mgr.getViewLayouts (1), built);
    for (int index : { 0, 2, 3, 4, 5, -1, 1000 })
        EXPECT_EQ (mgr.getViewLayouts (index), nullptr) << index;

    // A sequence no longer current, or an item that is not one: slot 1 empty.
    QBRhythmicItem* stroke = item.pool.note ({ 62 }, "Re");
    mgr.setCurrentItem (stroke);
    mgr.buildViewLayouts (1, 980);
    EXPECT_EQ (mgr.getViewLayouts (1), nullptr);
    mgr.setCurrentItem (item.sequence);
    mgr.buildViewLayouts (1, 980);
    EXPECT_NE (mgr.getViewLayouts (1), nullptr);
    mgr.setCurrentItem (nullptr);
    mgr.buildViewLayouts (1, 980);
    EXPECT_EQ (mgr.getViewLayouts (1), nullptr);
}

} // namespace

namespace
{

// ---- saving the composition slots ---------------------------------------------------------------------

// The file at `path`, whole.
std::string fileText (const std::filesystem::path& path)
{
    std::ifstream in (path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The files of a folder, by name.
std::vector<std::string> filesIn (const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator (folder))
        names.push_back (entry.path().filename().string());
    std::sort (names.begin(), names.end());
    return names;
}

struct SaveRow
{
    const char* name;     // appended to the folder; null: an empty name
    const char* filePath; // the composition's own path, appended to the folder; null: none
    const char* written;  // the file written; null: none
};

void PrintTo (const SaveRow& row, std::ostream* os)
{
    *os << (row.name == nullptr ? "(no name)" : row.name) << " / "
        << (row.filePath == nullptr ? "(no path)" : row.filePath);
}

class SaveComposition : public DataRoot, public ::testing::WithParamInterface<SaveRow>
{
};

TEST_P (SaveComposition, WritesTheSlotUnderItsName)
{
    const SaveRow& row = GetParam();
    const std::string folder = root_.string() + "/";
    auto* composition = new QBComposition;
    composition->setName ("Take 1");
    if (row.filePath != nullptr)
        composition->setFilePath ((folder + row.filePath).c_str());
    QBCompositionsMgrTestAccess::fill (2, composition);

    const RWCString name = row.name == nullptr ? RWCString() : RWCString ((folder + row.name).c_str());
    const bool saved = QBCompositionsMgr::instance().saveComposition (name, 2);
    std::vector<std::string> expected { "Bases" };
    if (row.written != nullptr)
        expected.push_back (row.written);
    std::sort (expected.begin(), expected.end());
    EXPECT_EQ (saved, row.written != nullptr);
    EXPECT_EQ (filesIn (root_), expected);
    if (row.written != nullptr)
    {
        EXPECT_EQ (composition->getFilePath(), RWCString ((folder + row.written).c_str()));
        // Reading a composition sets the file version every later read sees: put it back after.
        const RWCString version = QBCompositionsMgr::instance().getFileVersion();
        const streamtest::FileVersion keepVersion (version.data());
        std::unique_ptr<QBComposition> back = streamtest::read<QBComposition> (fileText (root_ / row.written));
        ASSERT_NE (back, nullptr);
        EXPECT_EQ (back->getName(), RWCString ("Take 1"));
    }
    QBCompositionsMgrTestAccess::fill (2, nullptr);
}

INSTANTIATE_TEST_SUITE_P (
    Names, SaveComposition,
    ::testing::Values (SaveRow { "Take", nullptr, "Take.krc" }, SaveRow { "take.Krc", nullptr, "take.Krc" },
                       SaveRow { "my.krc.bak", nullptr, "my.krc.bak" }, SaveRow { "Take", "Other.krc", "Take.krc" },
                       SaveRow { nullptr, "Song", "Song.krc" }, SaveRow { nullptr, "Song.KRC", "Song.KRC" },
                       SaveRow { nullptr, nullptr, nullptr },
                       // a folder that is not there: not written, and said so
                       SaveRow { "Missing/Take", nullptr, nullptr }));

TEST_F (DataRoot, SaveCompositionNeedsAFilledSlot)
{
    QBCompositionsMgr& mgr = QBCompositionsMgr::instance();
    const RWCString name = (root_.string() + "/Take").c_str();
    for (int slot : { -1, 0, 1, 2, 3, 4, 100 })
        EXPECT_FALSE (mgr.saveComposition (name, slot)) << slot;
    EXPECT_EQ (filesIn (root_), std::vector<std::string> { "Bases" });
}

// Saving over a file of the user: a link planted at the name the temporary file once had redirects
// nothing, and the file keeps its permissions.
TEST_F (DataRoot, SavingOverAFileKeepsItsPermissionsAndFollowsNoPlantedLink)
{
    const ScopedUmask mask (022);
    const std::filesystem::path take = root_ / "Take.krc";
    const std::filesystem::path victim = root_ / "private";
    std::ofstream (victim, std::ios::binary) << "private bytes";
    std::ofstream (take, std::ios::binary) << "an older take";
    std::filesystem::permissions (take, static_cast<std::filesystem::perms> (0600));
    const std::filesystem::path planted = root_ / ("Take.krc.tmp" + std::to_string (::getpid()));
    std::filesystem::create_symlink (victim, planted);
    auto* composition = new QBComposition;
    composition->setName ("Take 1");
    QBCompositionsMgrTestAccess::fill (2, composition);

    EXPECT_TRUE (QBCompositionsMgr::instance().saveComposition ((root_.string() + "/Take").c_str(), 2));
    QBCompositionsMgrTestAccess::fill (2, nullptr);

    EXPECT_EQ (fileText (victim), "private bytes");
    EXPECT_TRUE (std::filesystem::is_symlink (planted));
    EXPECT_FALSE (std::filesystem::is_symlink (take));
    EXPECT_EQ (fileMode (take.string()), 0600u);
    const RWCString version = QBCompositionsMgr::instance().getFileVersion();
    const streamtest::FileVersion keepVersion (version.data());
    std::unique_ptr<QBComposition> back = streamtest::read<QBComposition> (fileText (take));
    ASSERT_NE (back, nullptr);
    EXPECT_EQ (back->getName(), RWCString ("Take 1"));
}

// A full disk, and a folder that cannot be written to (also where it runs as root): false, the old file
// byte for byte, nothing left.
TEST_F (DataRoot, AFailedSaveLeavesTheFileAsItWas)
{
    const std::filesystem::path take = root_ / "Take.krc";
    for (const bool diskFull : { true, false })
    {
        const char* run = diskFull ? "disk full" : "read-only";
        std::ofstream (take, std::ios::binary | std::ios::trunc) << "an older take";
        std::filesystem::permissions (take, static_cast<std::filesystem::perms> (0640));
        if (! diskFull)
            std::filesystem::permissions (root_, static_cast<std::filesystem::perms> (0555));
        const int code = runInChild ([&] {
            auto* composition = new QBComposition;
            composition->setName ("Take 1");
            QBCompositionsMgrTestAccess::fill (2, composition);
            if (diskFull)
                limitFileSize (8);
            else if (! obeyFilePermissions())
                return 3;
            return QBCompositionsMgr::instance().saveComposition ((root_.string() + "/Take").c_str(), 2) ? 1 : 0;
        });
        std::filesystem::permissions (root_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
        if (code == 3)
            GTEST_SKIP() << "permissions do not bite here";
        EXPECT_EQ (code, 0) << run;
        EXPECT_EQ (fileText (take), "an older take") << run;
        EXPECT_EQ (fileMode (take.string()), 0640u) << run;
        EXPECT_EQ (filesIn (root_), (std::vector<std::string> { "Bases", "Take.krc" })) << run;
    }
}

TEST_F (CompositionsMgr, APreviewIsSavedOnlyWithThreeRenderingTracks)
{
    QBInstrument* nishan = loadLibrary ("Nishan");
    ASSERT_NE (nishan, nullptr);
    QBRhythmicSequence* teentaal = sequenceNamed (nishan, "Teentaal");
    ASSERT_NE (teentaal, nullptr);
    const std::string folder = root_.string() + "/";

    // Each row: how the composition's tracks render, first one first, and whether it is written.
    struct PreviewRow
    {
        std::vector<bool> rendering;
        bool written;
    };
    const PreviewRow rows[] = {
        { { true }, false },
        { { true, true }, false },
        { { true, true, false }, false },
        { { true, false, true }, false },
        { { true, true, true }, true },
        { { true, true, true, false }, true },
    };
    int n = 0;
    for (const PreviewRow& row : rows)
    {
        auto* preview = new QBComposition ("Nishan", teentaal, GTFraction (120, 1), GTFraction (16, 1));
        preview->setPreview (true);
        for (std::size_t i = 1; i < row.rendering.size(); ++i)
            preview->addTrack (row.rendering[i] ? new QBInstrumentTrack ("Nishan", preview, teentaal)
                                                : new QBInstrumentTrack);
        QBCompositionsMgrTestAccess::fill (3, preview);
        const std::string name = "Preview" + std::to_string (++n);
        EXPECT_EQ (mgr().saveComposition ((folder + name).c_str(), 3), row.written) << name;
        EXPECT_EQ (std::filesystem::exists (root_ / (name + ".krc")), row.written) << name;
    }
    QBCompositionsMgrTestAccess::fill (3, nullptr);
}

// At unload the filled slots from 1 on are written at their own paths; slot 0 never is.
TEST_F (DataRoot, UnloadSavesTheFilledSlotsFromOne)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    // The child runs the test again in a fresh process: it writes into the parent's folder.
    const char* parentFolder = std::getenv ("ZY_UNLOAD_TEST_ROOT");
    const std::string root = parentFolder != nullptr ? parentFolder : root_.string();
    const ScopedEnv shared ("ZY_UNLOAD_TEST_ROOT", root.c_str());
    const std::string folder = root + "/";
    EXPECT_EXIT (
        {
            ::setenv ("HALVEX_DEMODATA", root.c_str(), 1);
            QBPreferences::instance().initDataFolders();
            for (std::size_t slot : { 0u, 1u, 3u })
            {
                auto* composition = new QBComposition;
                composition->setFilePath ((folder + "Slot" + std::to_string (slot)).c_str());
                QBCompositionsMgrTestAccess::fill (slot, composition);
            }
            std::exit (0);
        },
        ::testing::ExitedWithCode (0), "");
    EXPECT_EQ (filesIn (root), (std::vector<std::string> { "Bases", "Slot1.krc", "Slot3.krc" }));
}

} // namespace
