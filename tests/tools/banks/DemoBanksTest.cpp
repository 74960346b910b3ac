#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GoldenRenders.h"
#include "support/MidiEventTexts.h"
#include "ZYDemoBanks.h"
#include "catalogue/QBContainer.h"
#include "catalogue/QBFactory.h"
#include "catalogue/QBFolder.h"
#include "catalogue/QBSubFolder.h"
#include "components/QBComponentsMgr.h"
#include "compositions/QBComposition.h"
#include "instruments/QBInstrument.h"
#include "instruments/QBInstrumentPart.h"
#include "instruments/QBInstrumentSound.h"
#include "midi/ZYMidiSequence.h"
#include "playback/QBPlaybackMgr.h"
#include "rhythm/QBRhythmicSequence.h"
#include "rw/RWObjectIO.h"
#include "rw/RWpistream.h"
#include "tracks/QBInstrumentTrack.h"

namespace
{

// The demo files, generated once into a temporary data root and loaded through the components manager
// as a program change loads them: Tabla.hvb, then All.hvb and Yaman.hvb.
class DemoLibrary : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        char pattern[] = "/tmp/zy-demo-banks-XXXXXX";
        ASSERT_NE (mkdtemp (pattern), nullptr);
        root_ = new std::filesystem::path (pattern);
        written_ = ZYDemoBanks::writeAll (*root_ / "Bases");
        tabla_ = load ("Tabla.hvb");
        all_ = load ("All.hvb");
        general_ = load ("Yaman.hvb");
    }
    static void TearDownTestSuite()
    {
        std::filesystem::remove_all (*root_);
        delete root_;
        root_ = nullptr;
    }
    void SetUp() override { QBPlaybackMgr::lastKey = -1; }

    static QBInstrument* load (const char* file)
    {
        return QBComponentsMgr::instance().loadComponentsFile ((root_->string() + "\\Bases\\" + file).c_str());
    }

    // The item named `name` in one of the instrument's catalogues.
    static QBRhythmicSequence* item (const QBInstrument* instrument, const char* name)
    {
        for (const RWCollectable* c : instrument->getCatalogues())
        {
            for (RWCollectable* member : static_cast<const QBFactory*> (c)->getContainer().getItems())
            {
                auto* sequence = dynamic_cast<QBRhythmicSequence*> (member);
                if (sequence != nullptr && sequence->getName() == name)
                    return sequence;
            }
        }
        return nullptr;
    }

    // Renders two cycles of the item at speed 1/1 through a preview track of the sound set.
    static std::vector<std::string> render (QBRhythmicSequence* sequence, const char* soundSet)
    {
        ZYMidiSequence out;
        QBInstrumentTrack track (soundSet, nullptr, sequence);
        track.setOutput (&out);
        track.render (1, 1, 2);
        return testsupport::eventTexts (out);
    }

    static std::filesystem::path* root_;
    static std::vector<std::string> written_;
    static QBInstrument* tabla_;
    static QBInstrument* all_;
    static QBInstrument* general_;
};

std::filesystem::path* DemoLibrary::root_ = nullptr;
std::vector<std::string> DemoLibrary::written_;
QBInstrument* DemoLibrary::tabla_ = nullptr;
QBInstrument* DemoLibrary::all_ = nullptr;
QBInstrument* DemoLibrary::general_ = nullptr;

TEST_F (DemoLibrary, FilesLoadAndRegisterTheirInstruments)
{
    EXPECT_EQ (written_, (std::vector<std::string> { "Tabla.hvb", "All.hvb", "Yaman.hvb" }));
    ASSERT_NE (tabla_, nullptr);
    EXPECT_EQ (tabla_->getName(), RWCString ("Tabla"));
    EXPECT_TRUE (tabla_->hasFixedKeys());
    ASSERT_NE (all_, nullptr);
    // Yaman.hvb brings "General" again: its catalogue joins the instrument of All.hvb, whose parts stay.
    EXPECT_EQ (general_, all_);
    EXPECT_EQ (general_->getCatalogues().entries(), 2u);
    ASSERT_NE (general_->findSound ("Main"), nullptr);
    EXPECT_EQ (general_->findSound ("Main")->getPart()->getBaseKey(), 72);
    EXPECT_TRUE (general_->usesAltChannel());
    for (const char* name :
         { "Teentaal", "Rupak", "Tihai 5/7", "Kaida", "Kaida B", "Kaida layout", "Theka ref", "Swell" })
        EXPECT_NE (item (tabla_, name), nullptr) << name;
    // The cycles are offered as practice cycles.
    EXPECT_NE (item (tabla_, "Teentaal")->findTag ("Practice Cycle"), nullptr);
    EXPECT_NE (item (tabla_, "Rupak")->findTag ("Practice Cycle"), nullptr);
    EXPECT_NE (item (general_, "Aaroh"), nullptr);
    EXPECT_NE (item (general_, "Pakad"), nullptr);
    // The programs' sound sets find them: TABLA and BOLS the tabla, BANSURI the wind.
    QBComponentsMgr& manager = QBComponentsMgr::instance();
    EXPECT_EQ (manager.instrumentForAlias ("Tabla"), tabla_);
    EXPECT_EQ (manager.instrumentForAlias ("Bols"), tabla_);
    EXPECT_EQ (manager.instrumentForAlias ("Bansuri"), general_);
}

// The first sub-folder of that name in the instrument's catalogues, or null.
const QBFolder* subFolder (const QBInstrument* instrument, const char* name)
{
    for (const RWCollectable* c : instrument->getCatalogues())
        for (RWCollectable* member : static_cast<const QBFactory*> (c)->getContainer().getSubFolders())
            if (static_cast<const QBFolder*> (member)->getName() == name)
                return static_cast<const QBFolder*> (member);
    return nullptr;
}

// The librarian's lists: the root folders of every catalogue, the sub-folders of a root, the items of a
// folder.
TEST_F (DemoLibrary, ListTextsNameFoldersAndItems)
{
    const std::string tablaRoots = tabla_->getFolderListText (nullptr, GTFraction (0, 1)).data();
    EXPECT_EQ (tablaRoots.rfind ("Root[0:", 0), 0u) << tablaRoots;
    const std::string generalRoots = general_->getFolderListText (nullptr, GTFraction (0, 1)).data();
    EXPECT_EQ (generalRoots.rfind ("Bansuri[0:", 0), 0u) << generalRoots;
    EXPECT_NE (generalRoots.find ("{Yaman[0:"), std::string::npos) << generalRoots;

    const QBFolder* cycles = subFolder (tabla_, "Cycles");
    ASSERT_NE (cycles, nullptr);
    const std::string tablaFolders =
        tabla_->getFolderListText (static_cast<const QBSubFolder*> (cycles)->getParent(), GTFraction (0, 1)).data();
    for (const char* folder : { "Bols[0:", "Cycles[0:", "Patterns[0:" })
        EXPECT_NE (tablaFolders.find (folder), std::string::npos) << tablaFolders;
    const std::string cycleItems = tabla_->getItemListText (cycles).data();
    EXPECT_NE (cycleItems.find ("Teentaal[3:"), std::string::npos) << cycleItems;
    EXPECT_NE (cycleItems.find ("Rupak[3:"), std::string::npos) << cycleItems;
    const QBFolder* phrases = subFolder (general_, "Phrases");
    ASSERT_NE (phrases, nullptr);
    const std::string phraseItems = general_->getItemListText (phrases).data();
    EXPECT_TRUE (phraseItems.find ("Aaroh[3:") != std::string::npos
                 || phraseItems.find ("Pakad[3:") != std::string::npos)
        << phraseItems;
}

// The whole list, event by event: the first differences by index, then the counts.
template <std::size_t N>
void expectEvents (const std::vector<std::string>& actual, const char* const (&expected)[N])
{
    int reported = 0;
    for (std::size_t i = 0; i < std::min (actual.size(), N) && reported < 5; ++i)
    {
        if (actual[i] != expected[i])
        {
            ADD_FAILURE() << "event " << i << ": " << actual[i] << ", expected " << expected[i];
            ++reported;
        }
    }
    EXPECT_EQ (actual.size(), N);
}

TEST_F (DemoLibrary, TeentaalUnderTablaTwoCycles)
{
    QBRhythmicSequence* teentaal = item (tabla_, "Teentaal");
    ASSERT_NE (teentaal, nullptr);
    expectEvents (render (teentaal, "Tabla"), golden::teentaalUnderTabla);
}

TEST_F (DemoLibrary, PakadUnderBansuriTwoCycles)
{
    QBRhythmicSequence* pakad = item (general_, "Pakad");
    ASSERT_NE (pakad, nullptr);
    expectEvents (render (pakad, "Bansuri"), golden::pakadUnderBansuri);
}

// (tick, key) of the note-ons of a rendered list.
std::vector<std::pair<int, int>> noteOns (const std::vector<std::string>& events)
{
    std::vector<std::pair<int, int>> ons;
    for (const std::string& e : events)
    {
        int tick = 0;
        unsigned status = 0, key = 0, velocity = 0;
        if (std::sscanf (e.c_str(), "%d: %X %X %X", &tick, &status, &key, &velocity) == 4 && status == 0x90
            && velocity > 0)
            ons.emplace_back (tick, static_cast<int> (key));
    }
    return ons;
}

// The BOLS program speaks the syllables of the cycle: DHA 36, DHIN 47, TIN 50, TA 41.
TEST_F (DemoLibrary, TeentaalSpokenUnderBols)
{
    const std::vector<std::pair<int, int>> ons = noteOns (render (item (tabla_, "Teentaal"), "Bols"));
    ASSERT_EQ (ons.size(), 32u);
    const int keys[] = { 36, 47, 47, 36, 36, 47, 47, 36, 36, 50, 50, 41, 41, 47, 47, 36 };
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ (ons[static_cast<std::size_t> (i)], std::make_pair (480 * i, keys[i % 16])) << i;
}

// Windows read back from the file: "Kaida" whole across four eighths of "Kaida layout", the second half
// of "Kaida B" spread across its quarter, then DHA; markers only where a run starts.
TEST_F (DemoLibrary, KaidaLayoutPlaysItsWindows)
{
    const std::vector<std::string> events = render (item (tabla_, "Kaida layout"), "Tabla");
    std::vector<int> markers;
    for (const std::string& e : events)
        if (e.find (": FF 01") != std::string::npos)
            markers.push_back (std::atoi (e.c_str()));
    EXPECT_EQ (markers, (std::vector<int> { 0, 960, 1440, 1920, 2880, 3360 }));
    std::vector<int> strokeTicks;
    for (const auto& on : noteOns (events))
        if (strokeTicks.empty() || strokeTicks.back() != on.first)
            strokeTicks.push_back (on.first);
    const std::vector<int> firstCycle (strokeTicks.begin(), strokeTicks.begin() + 13);
    EXPECT_EQ (firstCycle, (std::vector<int> { 0, 120, 240, 360, 480, 600, 720, 840, 960, 1080, 1200, 1320, 1440 }));
}

// The composition files of the demo items read back as one top-level object each. A preview renders its
// item as the loaded bank's item renders under the same sound set (Pakad's instrument in the bank is the one
// of All.hvb, whose part lies higher, so only its reading is compared).
TEST_F (DemoLibrary, CompositionFilesReadBackAndPreviewTheirItems)
{
    const struct
    {
        const char* file;
        const char* item;
        const char* soundSet;
        bool rendersLikeTheBank;
    } previews[] = { { "Teentaal.krc", "Teentaal", "Tabla", true },
                     { "Kaida layout.krc", "Kaida layout", "Bols", true },
                     { "Aaroh.krc", "Aaroh", "Bansuri", true },
                     { "Pakad.krc", "Pakad", "Bansuri", false } };
    const std::vector<std::pair<std::string, std::string>> files = ZYDemoBanks::compositionTexts();
    ASSERT_EQ (files.size(), 5u);
    const auto read = [] (const std::string& text) {
        std::istringstream in (text, std::ios::binary);
        RWpistream stream (in);
        return std::unique_ptr<QBComposition> (rwReadAs<QBComposition> (stream));
    };

    for (std::size_t i = 0; i < 4; ++i)
    {
        const auto& row = previews[i];
        SCOPED_TRACE (row.file);
        EXPECT_EQ (files[i].first, row.file);
        std::unique_ptr<QBComposition> composition = read (files[i].second);
        ASSERT_NE (composition, nullptr);
        EXPECT_EQ (composition->getName(), RWCString (QBComposition::currentItemName));
        ASSERT_EQ (composition->getTracks().entries(), 1u);
        auto* track = dynamic_cast<QBInstrumentTrack*> (composition->getTrack (0));
        ASSERT_NE (track, nullptr);
        ASSERT_NE (track->getSequence(), nullptr);
        EXPECT_EQ (track->getSequence()->getName(), RWCString (row.item));
        EXPECT_EQ (track->getName(), RWCString (row.soundSet));
        EXPECT_TRUE (track->ownsInstrument()) << "the instrument read with the track is the track's";
        if (! row.rendersLikeTheBank)
            continue;
        ZYMidiSequence out;
        track->setOutput (&out);
        track->render (1, 1, 2);
        track->setOutput (nullptr);
        const QBInstrument* bank = std::string (row.soundSet) == "Bansuri" ? general_ : tabla_;
        EXPECT_EQ (testsupport::eventTexts (out), render (item (bank, row.item), row.soundSet));
    }

    EXPECT_EQ (files[4].first, "Take.krc");
    std::unique_ptr<QBComposition> take = read (files[4].second);
    ASSERT_NE (take, nullptr);
    EXPECT_EQ (take->getName(), RWCString ("Take"));
    EXPECT_EQ (take->getTracks().entries(), 2u);
    EXPECT_EQ (take->getLoopRanges().entries(), 1u);
}

} // namespace
