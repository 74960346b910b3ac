/*
 * Tests how selecting a program makes the controller read bank files into the components manager.
 * The fixture's TestDataRoot writes the standard library, and writeBank stores an instrument built
 * by comptest as a bank file in the bases folder. Each test then constructs a ZYController, calls
 * setCurrentProgram, and checks the result through the aliases of the QBComponentsMgr instance.
 * The cases are registration and reuse across two controllers, several raag bank files merging
 * into one instrument, a truncated bank, and a loader that throws. The last test checks the
 * instrument table against the manager's aliases.
 */
#include "PluginFixtures.h"
#include "ZYController.h"
#include "ZYInstrumentTable.h"
#include "components/QBComponentsMgr.h"
#include "support/engine/ComponentsTestSupport.h"
#include "instruments/QBInstrumentAlias.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

namespace
{
// Program indices in the standard library's list; ControllerSetup expects row 1 to be TABLA, row 2
// SITAR and row 3 TANPURA MID.
constexpr int tabla = 1, sitar = 2, tanpura = 3;

class BankLoading : public ::testing::Test
{
protected:
    // The library is written before the controller exists, so each test's controller finds a
    // program list.
    BankLoading() { root.writeStandardLibrary(); }

    // ASSERT_TRUE inside a void helper returns only from the helper, so a failed write does not
    // stop the calling test by itself.
    void writeBank (const char* fileName, QBInstrument* instrument) const
    {
        const std::string text = comptest::componentsText (instrument);
        ASSERT_TRUE (root.bases().getChildFile (fileName).replaceWithData (text.data(), text.size()));
    }

    // Every test reads the loaded instruments through this one manager, also across two
    // controllers.
    static QBComponentsMgr& manager() { return QBComponentsMgr::instance(); }

    // The controller's data folder is root.data(), as DataFolderUnderTheRoot checks.
    TestDataRoot root;
};
} // namespace

TEST_F (BankLoading, AProgramChangeRegistersItsInstrumentWithTheEngine)
{
    const auto written = comptest::makeInstrument ("Tabla", 36, { "Teentaal", "Rupak" });
    writeBank ("TABLA.hvb", written.get()); // bank names are matched ignoring case

    ZYController controller (nullptr);
    controller.setCurrentProgram (tabla);

    const QBInstrument* loaded = manager().instrumentForAlias ("Tabla");
    ASSERT_NE (loaded, nullptr);
    EXPECT_EQ (loaded->getName(), RWCString ("Tabla"));
    ASSERT_NE (loaded->getCurrentCatalogue(), nullptr);
    // The two items are the catalogue entries Teentaal and Rupak given to makeInstrument.
    EXPECT_EQ (loaded->getCurrentCatalogue()->getContainer().getItems().entries(), 2u);
    // "Bols" is a second alias that must resolve to the same instrument object.
    EXPECT_EQ (manager().instrumentForAlias ("Bols"), loaded);

    // A second instance choosing the same program reads nothing again.
    ZYController other (nullptr);
    other.setCurrentProgram (tabla);
    EXPECT_EQ (manager().instrumentForAlias ("Tabla"), loaded);
    // Still one catalogue: reading the bank again would add one, as the raag merge test shows with
    // two files giving two catalogues.
    EXPECT_EQ (loaded->getCatalogues().entries(), 1u);
}

TEST_F (BankLoading, RaagBanksOfOneInstrumentMergeIntoIt)
{
    const auto all = comptest::makeInstrument<QBStringsInstrument> ("Strings", 60, { "Alap" });
    const auto yaman = comptest::makeInstrument<QBStringsInstrument> ("Strings", 48, { "Pakad", "Jor" });
    writeBank ("Strings-All.hvb", all.get());
    writeBank ("Strings-Yaman.hvb", yaman.get());

    ZYController controller (nullptr);
    // The sitar program has bank "Strings" with raagBanks set, so both Strings-*.hvb files are
    // read.
    controller.setCurrentProgram (sitar);

    const QBInstrument* strings = manager().instrumentForAlias ("Sitar");
    ASSERT_NE (strings, nullptr);
    EXPECT_EQ (strings->getCatalogues().entries(), 2u);
    // The current catalogue is the one read last: Yaman, with its two items Pakad and Jor.
    EXPECT_EQ (strings->getCurrentCatalogue()->getContainer().getItems().entries(), 2u) << "Yaman comes last";
    // Both files define the part with base keys 60 and 48; the merge keeps 60, the value from
    // Strings-All.
    EXPECT_EQ (strings->findPart ("Main")->getBaseKey(), 60) << "the parts of the first file stay";
}

// A bank that does not load leaves the program playing, without that bank's instrument.
TEST_F (BankLoading, ADamagedBankLeavesTheProgramLoaded)
{
    const auto written = comptest::makeInstrument ("Tanpura", 48, { "Sa Pa" });
    const std::string good = comptest::componentsText (written.get());
    // Cutting the text at half its length leaves a bank that cannot be read completely.
    const std::string truncated = good.substr (0, good.size() / 2);
    ASSERT_TRUE (root.bases().getChildFile ("Tanpura.hvb").replaceWithData (truncated.data(), truncated.size()));
    // Instrument count before the selection; the failed bank must add none.
    const auto instruments = manager().getInstruments().entries();

    ZYController controller (nullptr);
    controller.setCurrentProgram (tanpura);

    EXPECT_EQ (controller.getCurrentProgramIndex(), tanpura);
    EXPECT_EQ (controller.getPlayState(), zyPlayHostMidi);
    EXPECT_FALSE (controller.isLoading());
    EXPECT_EQ (controller.getSynth().getNumSounds(), 1);
    EXPECT_EQ (manager().getInstruments().entries(), instruments);
    // No catalogue is left in the middle of being restored after the failure.
    EXPECT_EQ (manager().restoringCatalogue, nullptr);
}

TEST_F (BankLoading, AnEngineErrorNeverLeavesTheController)
{
    // The file's content does not matter here, because the loader below replaces the engine's
    // reading.
    root.bases().getChildFile ("Tabla.hvb").replaceWithText ("x");

    ZYController controller (nullptr);
    // The replaced loader throws, so the failure comes from inside the load call that
    // setCurrentProgram makes.
    controller.componentsFileLoader = [] (const RWCString&) { throw std::runtime_error ("engine failure"); };
    // The exception has to be caught inside the controller; the state checks below show the
    // program still switched.
    EXPECT_NO_THROW (controller.setCurrentProgram (tabla));

    EXPECT_EQ (controller.getCurrentProgramIndex(), tabla);
    EXPECT_EQ (controller.getPlayState(), zyPlayHostMidi);
    EXPECT_FALSE (controller.isLoading());
    EXPECT_EQ (controller.getSynth().getNumSounds(), 3);
}

// Every program's instrument name is one of the engine's aliases; only "Aahs" serves no program.
TEST (BankAliases, EveryProgramInstrumentHasAnAlias)
{
    std::set<std::string> used;
    // Each row of the instrument table must name an alias, and the names found are collected for
    // the second check.
    for (size_t i = 0; i < zyInstrumentTableSize; ++i)
    {
        const char* name = zyInstrumentTable[i].instrumentName;
        // On failure, the row's key and name are printed to show which row it was.
        EXPECT_NE (QBComponentsMgr::instance().findAlias (name), nullptr) << zyInstrumentTable[i].key << ": " << name;
        used.insert (name);
    }

    std::set<std::string> unused;
    // Each alias is stored as an association whose value is a QBInstrumentAlias.
    for (const RWCollectableAssociation* pair : QBComponentsMgr::instance().getAliases())
    {
        const auto name = static_cast<const QBInstrumentAlias*> (pair->value())->getName().str();
        if (used.count (name) == 0)
            unused.insert (name);
    }
    // Exactly one alias may go unused, so adding an alias without a table row, or dropping the row
    // of a used one, fails here.
    EXPECT_EQ (unused, std::set<std::string> { "Aahs" });
}
