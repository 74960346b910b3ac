/*
 * Drives ZYController::setCurrentProgram against a standard library written by TestDataRoot. Each
 * test checks what a program change leaves behind: the current index, the play state, the loading
 * flag, the program's zones and the sounds in the synth. Tests that rewrite the definitions after
 * a first change show which programs the controller reads again and which it keeps. spyOnBanks
 * replaces componentsFileLoader so that the bank files handed over are recorded in call order. The
 * parameterised suite at the end puts a FIFO in place of each file a change reads, and checks that
 * the change finishes without waiting on it.
 */
#include "PluginFixtures.h"
#include "ZYController.h"
#include "support/FifoGuard.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace
{
// Indices into the program list, which holds seven entries (the ProgramDefinitions case expects
// getNumPrograms() to be 7), so valid indices run from 0 to 6; index 0 is the entry that empties
// the sampler.
constexpr int tabla = 1, sitar = 2, tanpura = 3, sarangi = 4, dcTest = 5, zuvidod = 6;

class ProgramChange : public ::testing::Test
{
protected:
    // The body runs after every member is constructed, so root already exists when the library is
    // written.
    ProgramChange() { root.writeStandardLibrary(); }

    // Compared as whole vectors, so both the order and the count of loader calls matter.
    std::vector<juce::File> bankFilesLoaded;

    // Must be called before setCurrentProgram, because the loader runs during the change. The
    // lambda holds the controller by reference, so the controller has to outlive every call of it.
    void spyOnBanks (ZYController& controller)
    {
        controller.componentsFileLoader = [this, &controller] (const RWCString& path) {
            // The instrument already plays while its library loads.
            EXPECT_EQ (controller.getPlayState(), zyPlayHostMidi);
            EXPECT_FALSE (controller.isLoading());
            // The path arrives as an RWCString. nativeFile turns it back into a juce::File so that
            // it compares equal to files built from root.bases().
            bankFilesLoaded.push_back (ZYController::nativeFile (juce::String (path.data())));
        };
    }

    TestDataRoot root;
};
} // namespace

// TABLA keeps all four of its zones in the program, yet the synth gets three sounds. Sound 0
// answers note 36 only, and sounds 1 and 2 differ in whether velocity 100 falls inside their
// range.
TEST_F (ProgramChange, RealProgramLoadsItsExistingSamplesAndPlays)
{
    ZYController controller (nullptr);
    controller.setCurrentProgram (tabla);

    EXPECT_EQ (controller.getCurrentProgramIndex(), tabla);
    EXPECT_EQ (controller.getPlayState(), zyPlayHostMidi);
    EXPECT_FALSE (controller.isLoading());
    EXPECT_EQ (controller.getProgram (tabla)->zones.size(), 4);
    EXPECT_EQ (controller.getSynth().getNumSounds(), 3); // TablaMissing.wav does not exist

    const auto first = controller.getSynth().getSound (0);
    EXPECT_EQ (first->getName(), root.data().getChildFile ("TablaDha.wav").getFullPathName());
    EXPECT_TRUE (first->appliesToNote (36));
    EXPECT_FALSE (first->appliesToNote (37));
    EXPECT_FALSE (controller.getSynth().getSound (1)->appliesToVelocity (100));
    EXPECT_TRUE (controller.getSynth().getSound (2)->appliesToVelocity (100));
}

TEST_F (ProgramChange, ProgramZeroEmptiesTheSamplerAndStaysSilent)
{
    ZYController controller (nullptr);
    controller.setCurrentProgram (sitar);
    ASSERT_EQ (controller.getSynth().getNumSounds(), 2);

    // Choosing program 0 drops the two sitar sounds and switches to silent play; it does not leave
    // the previous program sounding.
    controller.setCurrentProgram (0);
    EXPECT_EQ (controller.getCurrentProgramIndex(), 0);
    EXPECT_EQ (controller.getSynth().getNumSounds(), 0);
    EXPECT_EQ (controller.getPlayState(), zyPlaySilent);
}

TEST_F (ProgramChange, TheCurrentProgramAgainChangesNothing)
{
    ZYController controller (nullptr);
    controller.setCurrentProgram (tabla);
    controller.setPlayState (zyPlayPreview);

    // The rewritten file would give TABLA a single sound. The count stays at 3 and the preview
    // state survives, so choosing the current index again neither rereads the definitions nor
    // reloads the sounds.
    root.writePrograms ("\"TABLA\", \"C3..C3 C3 TablaDha main\"\n");
    controller.setCurrentProgram (tabla);

    EXPECT_EQ (controller.getPlayState(), zyPlayPreview);
    EXPECT_EQ (controller.getSynth().getNumSounds(), 3);
}

TEST_F (ProgramChange, ZonesAreReadOnceAndKept)
{
    ZYController controller (nullptr);
    controller.setCurrentProgram (tabla);
    // From here SITAR, never read before, takes its one zone from the new file. TABLA keeps the
    // four zones from the first reading, so it still loads three sounds.
    root.writePrograms ("\"TABLA\", \"C3..C3 C3 TablaDha main\"\n\"SITAR\", \"C2..C4 C4 SitarC4 main\"\n");

    controller.setCurrentProgram (sitar); // read from the new file
    EXPECT_EQ (controller.getSynth().getNumSounds(), 1);
    controller.setCurrentProgram (tabla); // kept from the first reading
    EXPECT_EQ (controller.getProgram (tabla)->zones.size(), 4);
    EXPECT_EQ (controller.getSynth().getNumSounds(), 3);
}

TEST_F (ProgramChange, ProgramWithoutZonesIsLookedForAgain)
{
    ZYController controller (nullptr);
    // ZUVIDOD has no zones in the standard library: choosing it loads nothing but still sets
    // host-MIDI play.
    controller.setCurrentProgram (zuvidod);
    EXPECT_EQ (controller.getSynth().getNumSounds(), 0);
    EXPECT_EQ (controller.getPlayState(), zyPlayHostMidi);

    root.writePrograms ("\"ZUVIDOD\", \"C0..C10 C5 DcHalf main\"\n");
    // Switching away first is required, since choosing the current program again changes nothing;
    // choosing ZUVIDOD afresh then reads the rewritten file and finds its one DcHalf zone.
    controller.setCurrentProgram (tabla);
    controller.setCurrentProgram (zuvidod);
    EXPECT_EQ (controller.getSynth().getNumSounds(), 1);
}

TEST_F (ProgramChange, IndexOutsideTheListChangesNothing)
{
    ZYController controller (nullptr);
    controller.setCurrentProgram (tabla);

    // 7 is the first index past the list; the negatives cover the other side. Each one must leave
    // the index, the play state and the three sounds exactly as tabla left them.
    for (const int index : { 7, 99, -1, -100 })
    {
        controller.setCurrentProgram (index);
        EXPECT_EQ (controller.getCurrentProgramIndex(), tabla) << index;
        EXPECT_EQ (controller.getPlayState(), zyPlayHostMidi) << index;
        EXPECT_EQ (controller.getSynth().getNumSounds(), 3) << index;
    }
}

TEST_F (ProgramChange, SampleFilesInAnotherLetterCase)
{
    // Sample names match files whatever their letter case, and a backslash acts as a separator:
    // tabladha finds TablaDha.wav and Sub\Tone finds SUB/TONE.wav. The sound's name is the file's
    // real path, not the spelling in the definition.
    root.writePrograms ("\"TABLA\", \"C3..C3 C3 tabladha main\"\n\"TABLA\", \"C4..C4 C4 Sub\\Tone main\"\n");
    root.writeSine ("SUB/TONE", 261.0, 0.2);
    ZYController controller (nullptr);
    controller.setCurrentProgram (tabla);

    ASSERT_EQ (controller.getSynth().getNumSounds(), 2);
    EXPECT_EQ (controller.getSynth().getSound (0)->getName(),
               root.data().getChildFile ("TablaDha.wav").getFullPathName());
    EXPECT_EQ (controller.getSynth().getSound (1)->getName(),
               root.data().getChildFile ("SUB/TONE.wav").getFullPathName());
}

TEST_F (ProgramChange, DefinitionFileInAnotherLetterCase)
{
    const auto defs = root.data().getChildFile ("Definitions");
    // Only the definitions file changes case; the controller still finds it and sitar loads its
    // two sounds.
    ASSERT_TRUE (defs.getChildFile ("Programs.def").moveFileTo (defs.getChildFile ("PROGRAMS.DEF")));
    ZYController controller (nullptr);
    controller.setCurrentProgram (sitar);
    EXPECT_EQ (controller.getSynth().getNumSounds(), 2);
}

TEST_F (ProgramChange, SampleNamesLeavingTheDataFolderAreNotRead)
{
    root.writeSine ("../Outside", 100.0, 0.2);
    root.writeSine ("Inside", 100.0, 0.2);
    ASSERT_TRUE (root.root().getChildFile ("Outside.wav").existsAsFile());
    // Four TABLA zones: a parent path with a backslash, one with a slash, an absolute path outside
    // the data folder, and a plain name inside it. Only the last becomes a zone, even though
    // Outside.wav really exists.
    root.writePrograms ("\"TABLA\", \"C3..C3 C3 ..\\Outside main\"\n"
                        "\"TABLA\", \"C3..C3 C3 ../Outside main\"\n"
                        "\"TABLA\", \"C3..C3 C3 "
                        + root.root().getChildFile ("Outside").getFullPathName()
                        + " main\"\n"
                          "\"TABLA\", \"C3..C3 C3 Inside main\"\n");

    ZYController controller (nullptr);
    controller.setCurrentProgram (tabla);

    EXPECT_EQ (controller.getProgram (tabla)->zones.size(), 1);
    ASSERT_EQ (controller.getSynth().getNumSounds(), 1);
    EXPECT_TRUE (controller.getSynth().getSound (0)->getName().endsWith ("Inside.wav"));
}

TEST_F (ProgramChange, HugeNoteRangesAreClamped)
{
    // Note and velocity ranges far past MIDI are clamped rather than rejected, so the zone still
    // loads and both its highest note and its highest velocity are 127.
    root.writePrograms ("\"TABLA\", \"C0..C99999999 C5 DcHalf main 0..99999999\"\n");
    ZYController controller (nullptr);
    controller.setCurrentProgram (tabla);

    ASSERT_EQ (controller.getSynth().getNumSounds(), 1);
    const auto sound = controller.getSynth().getSound (0);
    EXPECT_TRUE (sound->appliesToNote (0));
    EXPECT_TRUE (sound->appliesToNote (127));
    EXPECT_EQ (sound->getNotes().getHighestBit(), 127);
    EXPECT_EQ (sound->getVelocities().getHighestBit(), 127);
}

TEST_F (ProgramChange, RaagBanksLoadTheExistingFilesInListOrder)
{
    // Three .hvb files share the sitar's stem in different letter cases and one .txt shares it
    // too. The .txt is ignored, and the banks arrive as All, DURGA, Yaman rather than in the order
    // they were written.
    for (const char* name : { "Strings-Yaman.hvb", "Strings-All.hvb", "strings-DURGA.hvb", "Strings-Lalit.txt" })
        root.bases().getChildFile (name).replaceWithText ("x");

    ZYController controller (nullptr);
    spyOnBanks (controller);
    controller.setCurrentProgram (sitar);

    const std::vector<juce::File> expected { root.bases().getChildFile ("Strings-All.hvb"),
                                             root.bases().getChildFile ("strings-DURGA.hvb"),
                                             root.bases().getChildFile ("Strings-Yaman.hvb") };
    EXPECT_EQ (bankFilesLoaded, expected);
}

TEST_F (ProgramChange, RaagBanksWithoutAStemHaveNoPrefix)
{
    // SARANGI's banks carry no prefix: All.hvb and Todi.hvb load, while -All.hvb, the dash with an
    // empty stem in front, is not taken.
    for (const char* name : { "All.hvb", "Todi.hvb", "-All.hvb" })
        root.bases().getChildFile (name).replaceWithText ("x");

    ZYController controller (nullptr);
    spyOnBanks (controller);
    controller.setCurrentProgram (sarangi);

    const std::vector<juce::File> expected { root.bases().getChildFile ("All.hvb"),
                                             root.bases().getChildFile ("Todi.hvb") };
    EXPECT_EQ (bankFilesLoaded, expected);
}

TEST_F (ProgramChange, SingleBankAndProgramZeroLoadsNothing)
{
    root.bases().getChildFile ("Tanpura.hvb").replaceWithText ("x");
    root.bases().getChildFile (".hvb").replaceWithText ("x");

    ZYController controller (nullptr);
    spyOnBanks (controller);
    controller.setCurrentProgram (tanpura);
    ASSERT_EQ (bankFilesLoaded.size(), 1u);
    EXPECT_EQ (bankFilesLoaded[0], root.bases().getChildFile ("Tanpura.hvb"));

    // Program 0 hands over no bank, so the second entry can only come from dcTest.
    controller.setCurrentProgram (0);
    controller.setCurrentProgram (dcTest); // no instrument: its empty stem names ".hvb", a bank file like any other
    EXPECT_EQ (bankFilesLoaded.size(), 2u);
}

TEST_F (ProgramChange, AFailingBankLeavesTheProgramAndTheOtherBanksLoaded)
{
    for (const char* name : { "Strings-All.hvb", "Strings-Durga.hvb", "Strings-Yaman.hvb" })
        root.bases().getChildFile (name).replaceWithText ("x");

    ZYController controller (nullptr);
    // Its own loader replaces spyOnBanks so that one bank can throw. The failure is caught for
    // that bank alone: it is printed to stdout, the banks on either side still load, and the
    // program keeps its sounds, host-MIDI play and finished loading.
    controller.componentsFileLoader = [this] (const RWCString& path) {
        const auto file = ZYController::nativeFile (juce::String (path.data()));
        if (file.getFileName() == "Strings-Durga.hvb")
            throw std::runtime_error ("damaged component file");
        bankFilesLoaded.push_back (file);
    };

    ::testing::internal::CaptureStdout();
    controller.setCurrentProgram (sitar);
    const auto output = ::testing::internal::GetCapturedStdout();

    const std::vector<juce::File> expected { root.bases().getChildFile ("Strings-All.hvb"),
                                             root.bases().getChildFile ("Strings-Yaman.hvb") };
    EXPECT_EQ (bankFilesLoaded, expected);
    EXPECT_NE (output.find ("plugin: bank load failed: damaged component file"), std::string::npos) << output;
    EXPECT_EQ (controller.getCurrentProgramIndex(), sitar);
    EXPECT_EQ (controller.getSynth().getNumSounds(), 2);
    EXPECT_EQ (controller.getPlayState(), zyPlayHostMidi);
    EXPECT_FALSE (controller.isLoading());
}

namespace
{
// A FIFO in the place of a file that choosing a program reads.
struct FifoCase
{
    // Printed by PrintTo and used as the instantiated test's name.
    const char* name;
    const char* file; // below the data root
    int programs;     // programs in the list
    int zones;        // zones of TABLA
    int sounds;       // sounds loaded for TABLA
};

// Lets gtest show a case by its name instead of its raw bytes.
void PrintTo (const FifoCase& c, std::ostream* os)
{
    *os << c.name;
}

// Inherits the library-writing constructor of ProgramChange and takes a FifoCase as its parameter.
class FifoInPlace : public ProgramChange, public ::testing::WithParamInterface<FifoCase>
{
};
} // namespace

// None is opened for reading (that open would wait for ever for a writer):
// each is skipped as a file that cannot be read, and the rest loads.
TEST_P (FifoInPlace, IsSkippedWithoutWaiting)
{
    const auto& c = GetParam();
    const auto file = root.root().getChildFile (c.file);
    // The file the library wrote is deleted so that the FIFO can be made at the same path.
    file.deleteFile();
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    FifoGuard fifo (file.getFullPathName().toStdString());
    ASSERT_TRUE (fifo.made());

    {
        // The inner scope destroys the controller before readerWasStuck is checked.
        ZYController controller (nullptr);
        controller.setCurrentProgram (tabla);

        EXPECT_EQ (controller.getNumPrograms(), c.programs);

        // With the program list as a FIFO there are no programs and getProgram gives null, so the
        // zone check is skipped.
        if (const auto* program = controller.getProgram (tabla))
        {
            EXPECT_EQ (program->zones.size(), c.zones);
        }

        EXPECT_EQ (controller.getSynth().getNumSounds(), c.sounds);
    }

    EXPECT_FALSE (fifo.readerWasStuck());
}

// A FIFO program list leaves no programs. FIFO definitions leave seven programs but no TABLA
// zones. A FIFO sample keeps all four zones but drops that sound, leaving two. A FIFO bank leaves
// the three sounds untouched.
INSTANTIATE_TEST_SUITE_P (
    Files, FifoInPlace,
    ::testing::Values (FifoCase { "ProgramList", "ZephyroData/Definitions/Instruments.def", 0, 0, 0 },
                       FifoCase { "ProgramDefinitions", "ZephyroData/Definitions/Programs.def", 7, 0, 0 },
                       FifoCase { "Sample", "ZephyroData/TablaDha.wav", 7, 4, 2 },
                       FifoCase { "ComponentFile", "Bases/Tabla.hvb", 7, 4, 3 }),
    [] (const auto& row) { return std::string (row.param.name); });
