/*
 * Tests how a ZYController sets itself up from the folder of a TestDataRoot: its starting state,
 * the program list read from the instruments definition, where the data folder is found, the
 * ShowPanes setting kept in an XML settings file, and the preview's choice of speed exponent. Each
 * test prepares its root, with or without library files, before it constructs the controller.
 */
#include "PluginFixtures.h"
#include "ZYController.h"

#include <gtest/gtest.h>

namespace
{
// One expected row of the program list: the display name, the picture number, the instrument and
// bank names matched from the table, and whether the program merges raag banks.
struct ExpectedProgram
{
    const char* name;
    int image;
    const char* instrument;
    const char* bank;
    bool raag;
};
} // namespace

TEST (ControllerSetup, FreshControllerIsSilentOnProgramZero)
{
    TestDataRoot root;
    root.writeStandardLibrary();
    ZYController controller (nullptr);

    // A fresh controller stays silent until a program is selected.
    EXPECT_EQ (controller.getPlayState(), zyPlaySilent);
    EXPECT_EQ (controller.getCurrentProgramIndex(), 0);
    EXPECT_EQ (controller.getLoopCount(), 1);
    EXPECT_EQ (controller.getPreview().getSpeedExponent(), 0);
    EXPECT_EQ (controller.getSynth().getNumSounds(), 0);
    // The play head and the preview both start at tempo 120.
    EXPECT_EQ (controller.getPreview().getPlayHead()->getTempo(), 120.0);
    EXPECT_EQ (controller.getPreview().getPreviewTempo(), 120);
    EXPECT_FALSE (controller.isLoading());
    EXPECT_TRUE (controller.getLibrarian().getSelectedItemId().isEmpty());
}

TEST (ControllerSetup, ProgramListFromTheDataFolder)
{
    TestDataRoot root;
    root.writeStandardLibrary();
    ZYController controller (nullptr);

    // Row 0 is the placeholder that the parser adds when ZUVIDOD comes first, and ZUVIDOD moves to
    // the end. SARANGI has an instrument but no bank because it merges raag banks, and DC TEST
    // matches no instrument.
    const ExpectedProgram expected[] = {
        { "<SELECT PGM>", 74, "", "", false },          { "TABLA", 12, "Tabla", "Tabla", false },
        { "SITAR", 40, "Sitar", "Strings", true },      { "TANPURA MID", 61, "Tanpura", "Tanpura", false },
        { "SARANGI", 50, "Sarangi", "", true },         { "DC TEST", 5, "", "", false },
        { "ZUVIDOD", 73, "Zuvidod", "Zuvidod", false },
    };

    ASSERT_EQ (controller.getNumPrograms(), (int) std::size (expected));

    for (int i = 0; i < controller.getNumPrograms(); ++i)
    {
        const auto* p = controller.getProgram (i);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->name, juce::String (expected[i].name)) << i;
        EXPECT_EQ (p->imageNumber, expected[i].image) << i;
        EXPECT_EQ (p->getInstrumentName(), juce::String (expected[i].instrument)) << i;
        EXPECT_EQ (p->getBankName(), juce::String (expected[i].bank)) << i;
        EXPECT_EQ (p->raagBanks, expected[i].raag) << i;
        // Zones stay empty until a program is first selected.
        EXPECT_TRUE (p->zones.isEmpty()) << "zones are read at the first selection";
    }

    // Indices below zero and at the count both give nullptr.
    EXPECT_EQ (controller.getProgram (-1), nullptr);
    EXPECT_EQ (controller.getProgram (controller.getNumPrograms()), nullptr);
    // Before any selection the current program is row 0.
    EXPECT_EQ (controller.getCurrentProgram(), controller.getProgram (0));
}

TEST (ControllerSetup, ProgramNamesMatchTheTableExactly)
{
    TestDataRoot root;
    // Five lines: "Tabla" in mixed case, "TABLA " with a trailing blank, then KONNAKOL, GHUNGHROO
    // and BANSURI HIGH.
    root.writeInstruments ("\"Tabla\", \"x\", \"1\"\n\"TABLA \", \"x\", \"2\"\n\"KONNAKOL\", \"x\", \"3\"\n"
                           "\"GHUNGHROO\", \"x\", \"4\"\n\"BANSURI HIGH\", \"x\", \"5\"\n");
    ZYController controller (nullptr);

    ASSERT_EQ (controller.getNumPrograms(), 5);
    // "Tabla" in mixed case matches no table name, while "TABLA " matches once the blank is
    // trimmed.
    EXPECT_EQ (controller.getProgram (0)->getInstrumentName(), "");
    EXPECT_EQ (controller.getProgram (1)->getInstrumentName(), "Tabla"); // trimmed before matching
    // The bank and instrument names come from the table and may differ from the program name, as
    // Mridangam for KONNAKOL and Gunghroo for GHUNGHROO.
    EXPECT_EQ (controller.getProgram (2)->getBankName(), "Mridangam");
    EXPECT_EQ (controller.getProgram (3)->getInstrumentName(), "Gunghroo");
    EXPECT_EQ (controller.getProgram (4)->getInstrumentName(), "Bansuri (high range)");
    // A raag program has no single bank name.
    EXPECT_TRUE (controller.getProgram (4)->raagBanks);
    EXPECT_EQ (controller.getProgram (4)->getBankName(), "");
}

TEST (ControllerSetup, NoProgramListGivesNoPrograms)
{
    TestDataRoot root;
    // Without a library there is no program list.
    ZYController controller (nullptr);

    EXPECT_EQ (controller.getNumPrograms(), 0);
    // With no programs, both an index past the end and -1 leave the index at 0 and the controller
    // silent.
    controller.setCurrentProgram (1);
    controller.setCurrentProgram (-1);
    EXPECT_EQ (controller.getCurrentProgramIndex(), 0);
    EXPECT_EQ (controller.getCurrentProgram(), nullptr);
    EXPECT_EQ (controller.getPlayState(), zyPlaySilent);
}

TEST (ControllerSetup, DataFolderUnderTheRoot)
{
    TestDataRoot root;
    ZYController controller (nullptr);

    EXPECT_EQ (controller.getDataFolder(), root.data());
    // The base folder is a path string ending in a backslash, and nativeFile turns it into the
    // root folder.
    EXPECT_EQ (ZYController::nativeFile (controller.getBaseFolder()), root.root());
    EXPECT_TRUE (controller.getBaseFolder().endsWith ("\\"));
}

TEST (ControllerSetup, DataFolderBesideTheProgramFileWhenTheRootHasNone)
{
    TestDataRoot root;
    // With the data folder gone, the controller falls back to ZephyroData next to the running
    // executable.
    root.data().deleteRecursively();
    ZYController controller (nullptr);

    const auto beside = juce::File::getSpecialLocation (juce::File::currentApplicationFile)
                            .getParentDirectory()
                            .getChildFile ("ZephyroData");
    EXPECT_EQ (controller.getDataFolder(), beside);
}

TEST (ControllerSetup, ShowPanesIsKeptInTheSettingsFile)
{
    TestDataRoot root;
    EXPECT_FALSE (root.settingsFile().exists());

    {
        // By the end of this block the setting has reached the settings file, which did not exist
        // before.
        ZYController controller (nullptr);
        // With no settings file, the default is 2.
        EXPECT_EQ (controller.getShowPanes(), 2);
        controller.setShowPanes (1);
    }

    ASSERT_TRUE (root.settingsFile().existsAsFile());
    // The file uses juce's properties layout: a PROPERTIES root holding VALUE elements with name
    // and val attributes.
    const auto xml = juce::parseXML (root.settingsFile());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "PROPERTIES");
    const auto* value = xml->getChildByAttribute ("name", "ShowPanes");
    ASSERT_NE (value, nullptr);
    EXPECT_EQ (value->getStringAttribute ("val"), "1");

    // A new controller reads the stored 1 back.
    ZYController again (nullptr);
    EXPECT_EQ (again.getShowPanes(), 1);
}

TEST (ControllerSetup, UnreadableSettingsGiveTheDefault)
{
    TestDataRoot root;
    root.settingsFile().create();
    // Cut-off XML cannot be parsed, so the default applies.
    root.settingsFile().replaceWithText ("<PROPERTIES><VALUE name=");
    ZYController controller (nullptr);
    EXPECT_EQ (controller.getShowPanes(), 2);
}

// A pane mode in the settings file other than 0, 1 or 2 is read as the
// default, the window with both panes.
TEST (ControllerSetup, StoredShowPanesOutsideItsModesGivesTheDefault)
{
    struct Case
    {
        const char* stored;
        int expected;
    };

    // Blanks around a valid mode are accepted. Negative numbers, numbers above 2, the largest int,
    // decimals, words and an empty value all give the default 2.
    for (const auto c :
         { Case { "0", 0 }, Case { "1", 1 }, Case { "2", 2 }, Case { " 1 ", 1 }, Case { "-1", 2 }, Case { "3", 2 },
           Case { "7", 2 }, Case { "2147483647", 2 }, Case { "1.5", 2 }, Case { "small", 2 }, Case { "", 2 } })
    {
        SCOPED_TRACE (c.stored);
        TestDataRoot root;
        root.settingsFile().create();
        auto xml = juce::XmlElement ("PROPERTIES");
        auto* value = xml.createNewChildElement ("VALUE");
        value->setAttribute ("name", "ShowPanes");
        value->setAttribute ("val", c.stored);
        ASSERT_TRUE (xml.writeTo (root.settingsFile()));

        ZYController controller (nullptr);
        EXPECT_EQ (controller.getShowPanes(), c.expected);
    }
}

TEST (ControllerSetup, BestSpeedExponent)
{
    // The expected values match the largest exponent e in -5..4 for which host × 2^e does not
    // exceed item. For 161 and 10, 161/16 ≈ 10.06 is above 10 and 161/32 ≈ 5.03 is not, so -5; at
    // 160 the -4 step gives exactly 10. A host of 0 gives 4.
    struct Case
    {
        int host, item, expected;
    };

    for (const auto c : { Case { 120, 200, 0 }, Case { 60, 500, 3 }, Case { 200, 40, -3 }, Case { 1000, 10, -5 },
                          Case { 120, 1920, 4 }, Case { 120, 120, 0 }, Case { 120, 40, -2 }, Case { 120, 5000, 4 },
                          Case { 0, 10, 4 }, Case { 160, 10, -4 }, Case { 161, 10, -5 } })
        EXPECT_EQ (ZYPreview::bestSpeedExponent (c.host, c.item), c.expected) << c.host << " " << c.item;
}
