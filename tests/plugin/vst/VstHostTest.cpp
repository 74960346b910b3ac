// The built plug-in file, loaded and played through the command-line host.

#include "support/HostRun.h"
#include "support/TestDataRoot.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <memory>

namespace
{
// The test library, named to the plug-in through the environment of the
// host processes; the files of a test go beside it.
class VstHost : public ::testing::Test
{
protected:
    // Tests that skip this call see the plug-in with no program list, as the test that expects
    // "programs: 1" does.
    void writeLibrary() { testLibrary.writeStandardLibrary(); }

    // The plug-in path can be overridden so that load failures can be tested with a missing file
    // or a library that is not a plug-in.
    HostRun host (const juce::StringArray& args, const char* plugin = ZY_PLUGIN_PATH)
    {
        return runHost (ZY_HOST_PATH, plugin, args);
    }

    juce::String path (const juce::String& name) const { return temp.getChildFile (name).getFullPathName(); }

    // Reads every channel and every sample of a WAV in the scratch folder. A missing or unreadable
    // file records a test failure and yields an empty buffer. The rate is written only when a
    // pointer is given.
    juce::AudioBuffer<float> readWav (const juce::String& name, double* rate = nullptr)
    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatReader> reader (
            wav.createReaderFor (new juce::FileInputStream (temp.getChildFile (name)), true));
        EXPECT_NE (reader, nullptr);

        if (reader == nullptr)
            return {};

        juce::AudioBuffer<float> audio ((int) reader->numChannels, (int) reader->lengthInSamples);
        reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);

        if (rate != nullptr)
            *rate = reader->sampleRate;

        return audio;
    }

    // Declared before temp so that it is constructed first, since temp is initialised from its
    // scratch folder.
    TestDataRoot testLibrary;
    const juce::File temp = testLibrary.scratch();
};

// Frequency from the rising zero crossings of channel 0 in [from, to) seconds.
double measuredHz (const juce::AudioBuffer<float>& audio, double rate, double from, double to)
{
    // Seconds are truncated to sample indices: 0.1 .. 0.7 s at 48000 gives samples 4800 .. 33600.
    const int start = (int) (from * rate), end = (int) (to * rate);
    double first = -1.0, last = -1.0;
    int crossings = 0;

    // Starts one past start so that sample i - 1 is always inside the window.
    for (int i = start + 1; i < end; ++i)
    {
        const float a = audio.getSample (0, i - 1), b = audio.getSample (0, i);

        if (a < 0.0f && b >= 0.0f)
        {
            // Linear interpolation between the two samples: a = -0.2 and b = 0.6 give a / (a - b)
            // = 0.25, so the crossing lies a quarter of the way past sample i - 1.
            const double at = (i - 1) + a / (a - b);

            // The first crossing only anchors the span, and each later one counts a whole period,
            // so that crossings counts the periods between first and last.
            if (first < 0)
                first = at;
            else
                ++crossings;

            last = at;
        }
    }

    // With 11 crossings 100 samples apart at 48000, crossings = 10 and last - first = 1000, giving
    // 480 Hz. Fewer than two crossings give 0.
    return crossings > 0 ? crossings * rate / (last - first) : 0.0;
}
} // namespace

TEST_F (VstHost, IdentityParametersAndPrograms)
{
    writeLibrary();
    const auto run = host ({ "--info" });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    const auto lines = run.lines();
    // Each expected line must match a whole output line exactly, in any order.
    for (const char* expected :
         { "name: Zephyro", "vendor: Halvex", "product: Zephyro", "vst version: 2400", "unique id: Hx64 (0x48783634)",
           "version: 0x030005", "category: 2", "inputs: 2", "outputs: 2", "parameters: 12", "programs: 7",
           "program 0: <SELECT PGM>", "program 1: TABLA", "program 2: SITAR", "program 3: TANPURA MID",
           "program 4: SARANGI", "program 5: DC TEST", "program 6: ZUVIDOD", "current program: 0" })
        EXPECT_TRUE (lines.contains (expected)) << expected << "\n" << run.output;

    // The flags must appear on exactly one line, and each flag is checked as a substring of it.
    const auto flags = run.linesStarting ("flags: ");
    ASSERT_EQ (flags.size(), 1);
    EXPECT_TRUE (flags[0].contains ("synth") && flags[0].contains ("chunks") && flags[0].contains ("replacing"));
    EXPECT_TRUE (flags[0].contains ("editor"));

    const juce::StringArray parameters {
        "parameter 0: Volume = 0.800000012 [4.1]",
        "parameter 1: Pan = 0.5 [0]",
        "parameter 2: Pitch Bend Range = 0.800000012 [8]",
        "parameter 3: Attack = 0.00100000005 [0]",
        "parameter 4: Decay = 0.00100000005 [0]",
        "parameter 5: Sustain = 1 [1]",
        "parameter 6: Fade = 0 [-10]",
        "parameter 7: Release = 0.00999999978 [0.1]",
        "parameter 8: Pitch Main Semi = 0.5 [0]",
        "parameter 9: Pitch Main Cent = 0.5 [0]",
        "parameter 10: Pitch Alt Semi = 0.5 [0]",
        "parameter 11: Pitch Alt Cent = 0.5 [0]",
    };
    // Compared as a whole array, so the count, the order and the exact number formatting of all
    // twelve parameters must match.
    EXPECT_EQ (run.linesStarting ("parameter "), parameters);
}

TEST_F (VstHost, OtherEntryPointsReturnZero)
{
    // RTLD_NOW resolves every symbol at load time, so an unresolved reference fails here and not
    // later at a call.
    void* library = dlopen (ZY_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE (library, nullptr) << dlerror();

    for (const char* name : { "VSTPluginMain", "main" })
        EXPECT_NE (dlsym (library, name), nullptr) << name;

    auto* newPlugIn = reinterpret_cast<void* (*) ()> (dlsym (library, "NewPlugIn"));
    auto* descriptor = reinterpret_cast<void* (*) (long, void*)> (dlsym (library, "_PI_GetRoutineDescriptor"));
    ASSERT_NE (newPlugIn, nullptr);
    ASSERT_NE (descriptor, nullptr);
    // Called with no host, these entry points must return null.
    EXPECT_EQ (newPlugIn(), nullptr);
    EXPECT_EQ (descriptor (0, nullptr), nullptr);
    // Nothing but the entry points is exported (here: the processor's factory).
    EXPECT_EQ (dlsym (library, "_Z18createPluginFilterv"), nullptr);
    dlclose (library);
}

TEST_F (VstHost, ProgramZeroIsSilent)
{
    writeLibrary();
    // Without --program the plug-in stays on program 0, which --info reports as current.
    const auto run = host ({ "--note", "60:100:0:0.5", "--note", "36:127:0.1:0.3", "--length", "1", "--float", "--out",
                             path ("silent.wav") });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    const auto audio = readWav ("silent.wav");
    ASSERT_EQ (audio.getNumChannels(), 2);
    // Without --rate, one second of output is 44100 samples.
    ASSERT_EQ (audio.getNumSamples(), 44100);
    // A peak of exactly 0 over every sample means no sound at all, not just quiet sound.
    EXPECT_EQ (audio.getMagnitude (0, audio.getNumSamples()), 0.0f);
}

TEST_F (VstHost, NotesSoundAtThePitchTheirZoneGives)
{
    writeLibrary();

    struct Case
    {
        int note;
        double hz; // from the zone's root and its sample
    };

    // Notes 67 and 43 each lie five semitones below their zone's root, so both expect the root
    // frequency scaled by 2^(-5/12). Note 48 plays at its root.
    for (const auto c : { Case { 67, noteHz (72) * std::pow (2.0, -5.0 / 12.0) }, // alternate zone, root C6
                          Case { 43, noteHz (48) * std::pow (2.0, -5.0 / 12.0) }, // main zone, root C4
                          Case { 48, noteHz (48) } })
    {
        const auto note = juce::String (c.note) + ":100:0:0.8";
        const auto run = host ({ "--program", "SITAR", "--rate", "48000", "--block", "100", "--note", note, "--length",
                                 "1", "--float", "--out", path ("pitch.wav") });
        ASSERT_EQ (run.exitCode, 0) << run.output;

        double rate = 0;
        const auto audio = readWav ("pitch.wav", &rate);
        ASSERT_EQ (rate, 48000.0);
        // The measurement runs from 0.1 to 0.7 s, skipping the attack and ending before the note's
        // 0.8 s end. The tolerance is 0.2 % of the expected frequency.
        EXPECT_NEAR (measuredHz (audio, rate, 0.1, 0.7), c.hz, c.hz * 0.002) << c.note;
        // From sample 4800 (0.1 s at 48000), spanning 24000 samples (0.5 s).
        EXPECT_GT (audio.getMagnitude (0, 4800, 24000), 0.3f) << c.note;
    }
}

TEST_F (VstHost, StateSavedAndRestoredThroughTheHost)
{
    writeLibrary();
    juce::StringArray first { "--program", "3" };
    const char* values[] = {
        "0.25", "0.1", "0.37", "0.3", "0.4", "0.6", "0.7", "0.123456789", "0.9", "0.05", "1", "0"
    };

    // Each of the twelve parameters gets a distinct value, so a value restored to the wrong index
    // would show.
    for (int i = 0; i < 12; ++i)
        first.addArray (juce::StringArray { "--param", juce::String (i) + "=" + values[i] });

    first.addArray (juce::StringArray { "--save-state", path ("state.bin"), "--info" });
    const auto saved = host (first);
    ASSERT_EQ (saved.exitCode, 0) << saved.output;
    ASSERT_TRUE (saved.lines().contains ("current program: 3"));

    // A separate host process restores the state, so nothing carries over but the file.
    const auto restored = host ({ "--load-state", path ("state.bin"), "--info", "--automation" });
    ASSERT_EQ (restored.exitCode, 0) << restored.output;
    EXPECT_TRUE (restored.lines().contains ("current program: 3"));
    // The restored parameter lines must equal the saved ones exactly, including their printed
    // values.
    EXPECT_EQ (restored.linesStarting ("parameter "), saved.linesStarting ("parameter "));

    // Every restored value reached the host as a parameter change.
    const auto changes = restored.linesStarting ("automation: ");
    // Exactly one change per parameter. The first and last are checked by index, so the changes
    // come in parameter order.
    ASSERT_EQ (changes.size(), 12) << restored.output;
    EXPECT_EQ (changes[0], "automation: parameter 0 = 0.25");
    EXPECT_EQ (changes[11], "automation: parameter 11 = 0");

    // The chunk is the plug-in's own block: "VC2!", its length, the element, a zero byte.
    juce::MemoryBlock chunk;
    ASSERT_TRUE (temp.getChildFile ("state.bin").loadFileAsData (chunk));
    // More than 9 bytes means the 4-byte tag, the 4-byte length, at least one byte of text and the
    // trailing zero.
    ASSERT_GT (chunk.getSize(), 9u);
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) chunk.getData(), 4), "VC2!");
    const auto* bytes = static_cast<const char*> (chunk.getData());
    // The text starts at offset 8 and excludes the final zero byte, hence size - 9 bytes.
    EXPECT_TRUE (juce::String::fromUTF8 (bytes + 8, (int) chunk.getSize() - 9)
                     .startsWith ("<ZEPHYROSETTINGS PROGRAM=\"3\" Volume=\"0.25\" "));
    EXPECT_EQ (bytes[chunk.getSize() - 1], 0);
}

TEST_F (VstHost, StateOfAnotherTagChangesNothing)
{
    writeLibrary();
    const juce::String xml ("<OTHERSETTINGS PROGRAM=\"2\" Volume=\"0.1\" Pan=\"0.2\"/>");
    juce::MemoryOutputStream block;
    // The same layout as the plug-in's own chunk, so only the root tag differs from a valid state.
    block.write ("VC2!", 4);
    block.writeInt ((int) xml.getNumBytesAsUTF8());
    block.write (xml.toRawUTF8(), xml.getNumBytesAsUTF8());
    block.writeByte (0);
    ASSERT_TRUE (temp.getChildFile ("other.bin").replaceWithData (block.getData(), block.getDataSize()));

    // A host that loads nothing gives the baseline. Loading the other tag must leave the program
    // at 0 and every parameter as in this baseline.
    const auto fresh = host ({ "--info" });
    const auto loaded = host ({ "--load-state", path ("other.bin"), "--info" });
    ASSERT_EQ (loaded.exitCode, 0) << loaded.output;
    EXPECT_TRUE (loaded.lines().contains ("current program: 0"));
    EXPECT_EQ (loaded.linesStarting ("parameter "), fresh.linesStarting ("parameter "));
}

TEST_F (VstHost, MidiFileUnderAHostWithoutTempo)
{
    writeLibrary();
    juce::MidiMessageSequence track;
    // Note on at tick 480, off at tick 960: one quarter note, starting one quarter note in.
    track.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 480.0);
    track.addEvent (juce::MidiMessage::noteOff (1, 60), 960.0);
    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (480);
    midi.addTrack (track);
    {
        juce::FileOutputStream out (temp.getChildFile ("one.mid"));
        ASSERT_TRUE (midi.writeTo (out));
    }

    for (const char* time : { "--no-time", "--stopped" })
    {
        const auto run = host ({ "--program", "TANPURA MID", "--tempo", "0", time, "--midi", path ("one.mid"),
                                 "--float", "--out", path ("midi.wav") });
        ASSERT_EQ (run.exitCode, 0) << run.output;

        // 480 ticks at the file's default 120 beats per minute: half a second.
        const auto audio = readWav ("midi.wav");
        // The onset is due at 0.5 s × 44100 = 22050 samples. Samples 0 .. 21999 must be silent,
        // and sound must start by 22100, leaving a 100-sample margin around the onset.
        EXPECT_EQ (audio.getMagnitude (0, 0, 22000), 0.0f) << time;
        EXPECT_GT (audio.getMagnitude (0, 22100, 22000), 0.3f) << time;
    }
}

TEST_F (VstHost, WithoutAProgramListThePlugInStillLoadsAndPlaysNothing)
{
    // No writeLibrary here, so the plug-in runs without a program list.
    const auto run = host ({ "--info", "--note", "60", "--float", "--out", path ("none.wav") });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_TRUE (run.lines().contains ("programs: 1"));
    // Program 0 is listed with an empty name.
    EXPECT_TRUE (run.lines().contains ("program 0: "));
    EXPECT_EQ (readWav ("none.wav").getMagnitude (0, 44100), 0.0f);
}

TEST_F (VstHost, BadArgumentsAndFilesGiveAMessageAndFail)
{
    writeLibrary();

    // Each failure is checked for both its exit code and a substring of its message.
    auto failsWith = [this] (const juce::StringArray& args, int code, const char* message,
                             const char* plugin = ZY_PLUGIN_PATH) {
        const auto run = host (args, plugin);
        EXPECT_EQ (run.exitCode, code) << args.joinIntoString (" ") << "\n" << run.output;
        EXPECT_TRUE (run.output.contains (message)) << args.joinIntoString (" ") << "\n" << run.output;
    };

    // Exit code 2 marks malformed arguments. Exit code 1 marks well-formed requests that fail at
    // run time: a missing program, parameter or file, or a plug-in that cannot be loaded.
    failsWith ({ "--rate" }, 2, "--rate needs a value");
    failsWith ({ "--rate", "fast" }, 2, "bad sample rate");
    failsWith ({ "--block", "0" }, 2, "block size");
    failsWith ({ "--block", "1e20" }, 2, "bad block size");
    failsWith ({ "--rate", "nan" }, 2, "bad sample rate");
    failsWith ({ "--tempo", "inf" }, 2, "bad tempo");
    failsWith ({ "--length", "-3", "--out", path ("x.wav") }, 2, "length cannot be negative");
    failsWith ({ "--length", "nan", "--out", path ("x.wav") }, 2, "bad length");
    failsWith ({ "--length", "1e12", "--out", path ("x.wav") }, 1, "too long");
    failsWith ({ "--note", "200" }, 2, "bad note");
    failsWith ({ "--param", "3" }, 2, "bad --param");
    failsWith ({ "--frobnicate" }, 2, "unknown option");
    failsWith ({ "--program", "NOSUCH" }, 1, "no program named");
    failsWith ({ "--program", "7" }, 1, "no program 7");
    failsWith ({ "--param", "12=0.5" }, 1, "no parameter 12");
    failsWith ({ "--load-state", path ("missing.bin") }, 1, "cannot read");
    failsWith ({ "--midi", path ("missing.mid"), "--out", path ("x.wav") }, 1, "cannot read the MIDI file");
    failsWith ({ "--info" }, 1, "cannot load", "/nonexistent/Zephyro.so");
    // A library that loads but is not a plug-in.
    failsWith ({ "--info" }, 1, "is not a VST 2.4 plug-in", "libm.so.6");
}
