// The library of the demo tabla through the command-line host and the
// plug-in's own calls: the lists, the selection, the MIDI export and the
// preview at the host's tempo.

#include "support/HostRun.h"
#include "support/TestDataRoot.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A TABLA program (after the silent program 0) whose every note plays a click (a few milliseconds of a
// constant, then silence), with the demo's tabla library beside it.
class LibraryHost : public ::testing::Test
{
protected:
    LibraryHost()
    {
        library.writeInstruments (
            "\"ZUVIDOD\", \"All\", \"73\"\r\n\"TABLA\", \"Percussion\", \"12\"\r\n\"SITAR\", \"Strings\", \"40\"\r\n");
        library.writePrograms ("\"TABLA\", \"C0..C10 C3 Click main\"\n\"SITAR\", \"C0..C10 C3 Click main\"\n");
        library.writeConstant ("Click", 0.25f, 0.004);
        library.bases().createDirectory();
        EXPECT_TRUE (juce::File (ZY_DEMO_BASES)
                         .getChildFile ("Tabla.hvb")
                         .copyFileTo (library.bases().getChildFile ("Tabla.hvb")));
    }

    HostRun host (const juce::StringArray& args) { return runHost (ZY_HOST_PATH, ZY_PLUGIN_PATH, args); }

    juce::String path (const juce::String& name) const { return temp.getChildFile (name).getFullPathName(); }

    juce::AudioBuffer<float> readWav (const juce::String& name, double& rate)
    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatReader> reader (
            wav.createReaderFor (new juce::FileInputStream (temp.getChildFile (name)), true));

        if (reader == nullptr)
        {
            ADD_FAILURE() << "no WAV " << name;
            return {};
        }

        juce::AudioBuffer<float> audio ((int) reader->numChannels, (int) reader->lengthInSamples);
        reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
        rate = reader->sampleRate;
        return audio;
    }

    TestDataRoot library;
    const juce::File temp = library.scratch();
};

// The first samples of the runs of sound that follow at least `gap` silent samples.
std::vector<int> onsets (const juce::AudioBuffer<float>& audio, int gap)
{
    std::vector<int> found;
    int silent = gap;

    for (int i = 0; i < audio.getNumSamples(); ++i)
    {
        if (std::abs (audio.getSample (0, i)) > 1.0e-4f)
        {
            if (silent >= gap)
                found.push_back (i);

            silent = 0;
        }
        else
        {
            ++silent;
        }
    }

    return found;
}

// The distinct ticks of the note-ons of a MIDI file's first track.
std::vector<double> noteOnTicks (const juce::File& file)
{
    juce::FileInputStream in (file);
    juce::MidiFile midi;
    std::vector<double> ticks;

    if (! in.openedOk() || ! midi.readFrom (in) || midi.getNumTracks() < 1)
    {
        ADD_FAILURE() << "cannot read " << file.getFullPathName();
        return ticks;
    }

    for (const auto* holder : *midi.getTrack (0))
        if (holder->message.isNoteOn() && (ticks.empty() || ticks.back() != holder->message.getTimeStamp()))
            ticks.push_back (holder->message.getTimeStamp());

    return ticks;
}

// The host's record of the preview's clock (zyhost --clock-log): the
// millisecond counter the plug-in's preview reads, as the host read it just
// before and just after the preview's start and each block, and the tempo and
// position the host gave. Each reading of the plug-in lies within its pair.
struct ClockLog
{
    struct Reading
    {
        juce::uint32 before = 0, after = 0;
    };

    struct Block
    {
        juce::int64 firstSample;
        int numSamples;
        Reading clock;
    };

    Reading start;
    double tempo = 0.0, ppq = 0.0;
    std::vector<Block> blocks;
};

ClockLog readClockLog (const juce::File& file)
{
    ClockLog log;
    juce::StringArray lines;
    lines.addLines (file.loadFileAsString());

    for (const auto& line : lines)
    {
        const auto words = juce::StringArray::fromTokens (line, " ", "");
        const auto ms = [&] (int i) { return (juce::uint32) words[i].getLargeIntValue(); };

        if (words[0] == "start" && words.size() == 5)
        {
            log.start = { ms (1), ms (2) };
            log.tempo = words[3].getDoubleValue();
            log.ppq = words[4].getDoubleValue();
        }
        else if (words[0] == "block" && words.size() == 5)
        {
            log.blocks.push_back ({ words[1].getLargeIntValue(), words[2].getIntValue(), { ms (3), ms (4) } });
        }
        else if (line.isNotEmpty())
        {
            ADD_FAILURE() << "clock log line: " << line;
        }
    }

    if (log.blocks.empty())
        ADD_FAILURE() << "no blocks in " << file.getFullPathName();

    return log;
}

// The output sample at which the preview plays the host position q (quarter
// notes), with each reading of the plug-in's clock taken at the early or the
// late end of its pair. A block plays the span from the furthest position an
// earlier block reached up to its clock's position at the block's end, spread
// evenly over its samples; a span longer than two seconds (a stalled host)
// is skipped, the sequence holding its place. -1 when no block reaches q.
double sampleOf (const ClockLog& log, double rate, double q, bool early)
{
    const auto started = early ? log.start.before : log.start.after;
    const double beatsPerSecond = log.tempo / 60.0;
    double reached = log.ppq;

    for (const auto& b : log.blocks)
    {
        const juce::uint32 elapsed = (early ? b.clock.after : b.clock.before) - started;
        const double blockBeats = b.numSamples / rate * beatsPerSecond;
        const double end = log.ppq + elapsed / 1000.0 * beatsPerSecond + blockBeats;

        if (end - reached > (2.0 + b.numSamples / rate) * beatsPerSecond)
        {
            q += end - reached;
            reached = end;
        }
        else if (end > reached)
        {
            if (q < end)
                return (double) b.firstSample + (q - reached) / (end - reached) * b.numSamples;

            reached = end;
        }
    }

    return -1.0;
}

const juce::StringArray demoList {
    "001 Cycles",
    "  001 Cycles : Teentaal",
    "  001 Cycles : Rupak",
    "002 Patterns",
    "  002 Patterns : Tihai 5/7",
    "  002 Patterns : Kaida",
    "  002 Patterns : Kaida B",
    "  002 Patterns : Kaida layout",
    "  002 Patterns : Theka ref",
    "  002 Patterns : Swell",
};
} // namespace

TEST_F (LibraryHost, ListShowsTheFoldersAndTheirItemsWithoutIdentities)
{
    const auto run = host ({ "--program", "TABLA", "--list" });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_EQ (run.lines(), demoList);

    // An instrument without a library lists nothing.
    const auto sitar = host ({ "--program", "SITAR", "--list" });
    EXPECT_EQ (sitar.exitCode, 0) << sitar.output;
    EXPECT_TRUE (sitar.lines().isEmpty()) << sitar.output;
}

TEST_F (LibraryHost, FoldersAndItemsByRowPathOrName)
{
    struct Case
    {
        const char* folder;
        const char* item;
        const char* shown;
    };

    const Case cases[] = {
        { "0", "1", "item: 001 Cycles : Rupak" },
        { "Cycles", "Teentaal", "item: 001 Cycles : Teentaal" },
        { "1", "Tihai 5/7", "item: 002 Patterns : Tihai 5/7" },
        { "Patterns", "0", "item: 002 Patterns : Tihai 5/7" },
    };

    for (const auto& c : cases)
    {
        const auto run = host ({ "--program", "TABLA", "--folder", c.folder, "--item", c.item });
        EXPECT_EQ (run.exitCode, 0) << run.output;
        EXPECT_EQ (run.lineStarting ("item:"), juce::String (c.shown)) << c.folder << " " << c.item;
    }

    const std::pair<const char*, const char*> missing[] = {
        { "2", "0" }, { "Loops", "0" }, { "0", "Dadra" }, { "0", "5" }
    };

    for (const auto& [folder, item] : missing)
    {
        const auto run = host ({ "--program", "TABLA", "--folder", folder, "--item", item });
        EXPECT_EQ (run.exitCode, 1) << folder << " " << item;
        EXPECT_TRUE (run.output.contains ("zyhost: no ")) << run.output;
    }
}

TEST_F (LibraryHost, ExportIsCopiedAndHoldsTheCyclesAsked)
{
    const auto target = path ("teentaal.mid");
    const auto run = host ({ "--program", "TABLA", "--tempo", "60", "--folder", "Cycles", "--item", "Teentaal",
                             "--export-midi", target, "--cycles", "3" });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_EQ (run.lineStarting ("midi export:"),
               "midi export: " + library.root().getChildFile ("HalvexMIDI.mid").getFullPathName());

    juce::FileInputStream in { juce::File (target) };
    juce::MidiFile midi;
    ASSERT_TRUE (midi.readFrom (in));
    EXPECT_EQ (midi.getTimeFormat(), 480);
    ASSERT_EQ (midi.getNumTracks(), 1);

    int cycles = 0;

    for (const auto* holder : *midi.getTrack (0))
        if (holder->message.isTextMetaEvent() && holder->message.getTextFromTextMetaEvent().startsWith ("Cell# 0000"))
            ++cycles;

    EXPECT_EQ (cycles, 3);
    // Host 60 with the item at 120: exponent 1, 240 ticks a beat, 16 beats a cycle.
    EXPECT_EQ (midi.getLastTimestamp(), 3 * 16 * 240.0);

    // Without an item there is nothing to export.
    const auto none = host ({ "--program", "TABLA", "--folder", "Cycles", "--export-midi", path ("none.mid") });
    EXPECT_EQ (none.exitCode, 1);
    EXPECT_FALSE (juce::File (path ("none.mid")).exists());
}

// Host tempo -> the speed exponent of Teentaal (120 beats per minute).
class PreviewTempo : public LibraryHost, public ::testing::WithParamInterface<std::pair<double, int>>
{
};

TEST_P (PreviewTempo, NotesSoundWhereThePluginsClockPutsTheExportedTicks)
{
    const auto [tempo, exponent] = GetParam();
    const juce::String bpm (tempo);
    const auto run = host ({ "--program", "TABLA", "--tempo", bpm, "--folder", "Cycles", "--item", "Teentaal",
                             "--export-midi", path ("cycle.mid"), "--preview", "--length", "2.5", "--out",
                             path ("preview.wav"), "--clock-log", path ("clock.log") });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_EQ (run.lineStarting ("preview:"), "preview: play state 2, speed exponent " + juce::String (exponent));

    // The export is rendered at the same speed, so its ticks are the host's.
    double rate = 0.0;
    const auto audio = readWav ("preview.wav", rate);
    const auto ticks = noteOnTicks (juce::File (path ("cycle.mid")));
    ASSERT_GE (ticks.size(), 2u);
    EXPECT_DOUBLE_EQ (ticks[1] - ticks[0], 480.0 / std::ldexp (1.0, exponent));

    const auto clock = readClockLog (juce::File (path ("clock.log")));
    ASSERT_EQ (clock.tempo, tempo);
    ASSERT_EQ (clock.ppq, 0.0);

    // Where the plug-in's clock puts each note, within the rounding of the
    // preview and the export to whole ticks (and the export's alignment to 4
    // ticks); the detector finds a click a sample or two into its attack.
    // Notes a late block crowds together may sound as one onset: such a
    // group needs an onset in its first note's window and may have more up
    // to its last note's. However late the blocks came, the host's pace from
    // the preview's start lets the output hold as much of the preview as it
    // is long, so the notes it holds do not depend on the machine's load;
    // only how they group does.
    const double tolerance = 5.0 / 480.0;
    const int gap = (int) (rate * 0.01), click = (int) (rate * 0.004), attack = 2;
    const double length = audio.getNumSamples();
    const auto orEnd = [length] (double sample) { return sample < 0.0 ? length : sample; };

    struct Window
    {
        double earliest, latest, groupLatest;
        size_t notes;
    };
    std::vector<Window> expected;

    for (const double tick : ticks)
    {
        const double q = tick / 480.0;
        const double earliest = orEnd (sampleOf (clock, rate, q - tolerance, true));
        const double latest = orEnd (sampleOf (clock, rate, q + tolerance, false)) + attack;

        if (earliest >= length)
            break;

        if (expected.empty() || earliest > expected.back().groupLatest + click + gap)
        {
            expected.push_back ({ earliest, latest, latest, 1 });
        }
        else
        {
            expected.back().groupLatest = latest;
            ++expected.back().notes;
        }
    }

    // A note whose window reaches past the output's end may or may not sound.
    const auto found = onsets (audio, gap);
    std::vector<int> unexplained;
    size_t f = 0, matched = 0;

    for (const auto& w : expected)
    {
        while (f < found.size() && found[f] < w.earliest)
            unexplained.push_back (found[f++]);

        if (f < found.size() && found[f] <= w.latest)
        {
            matched += w.notes;

            while (++f < found.size() && found[f] <= w.groupLatest)
                ;
        }
        else if (w.latest < length)
        {
            ADD_FAILURE() << "no onset within samples " << w.earliest << " .. " << w.latest
                          << ", where the plug-in's clock puts a note";
        }
    }

    unexplained.insert (unexplained.end(), found.begin() + (std::ptrdiff_t) f, found.end());
    EXPECT_TRUE (unexplained.empty()) << "onsets where the plug-in's clock puts no note, the first at sample "
                                      << unexplained.front();
    EXPECT_GE (matched, 4u) << "too few notes to say anything";
}

INSTANTIATE_TEST_SUITE_P (HostTempos, PreviewTempo,
                          ::testing::Values (std::make_pair (60.0, 1), std::make_pair (120.0, 0),
                                             std::make_pair (200.0, -1)));

TEST_F (LibraryHost, HalveAndDoubleActOnceThePreviewPlays)
{
    const std::pair<juce::StringArray, int> cases[] = {
        { { "--double" }, 1 },
        { { "--halve", "--halve" }, -2 },
        { { "--double", "--halve", "--double" }, 1 },
    };

    for (const auto& [changes, exponent] : cases)
    {
        juce::StringArray args { "--program", "TABLA",     "--tempo",  "120", "--folder", "Cycles",          "--item",
                                 "Teentaal",  "--preview", "--length", "0.2", "--out",    path ("speed.wav") };
        args.addArray (changes);
        const auto run = host (args);
        EXPECT_EQ (run.exitCode, 0) << run.output;
        EXPECT_EQ (run.lineStarting ("preview:"), "preview: play state 2, speed exponent " + juce::String (exponent))
            << changes.joinIntoString (" ");
    }
}

TEST_F (LibraryHost, LibraryOptionsThatCannotGoTogetherAreUsageErrors)
{
    const juce::StringArray cases[] = {
        { "--cycles", "0" },
        { "--cycles", "1000" },
        { "--cycles", "two" },
        { "--preview", "--midi", "x.mid", "--out", "x.wav" },
        { "--preview", "--note", "60", "--out", "x.wav" },
        { "--list", "--layer", "1=TABLA" },
        { "--folder", "0", "--layer", "1=TABLA" },
        { "--export-midi", "x.mid", "--layer", "1=TABLA" },
        { "--preview", "--layer", "1=TABLA", "--out", "x.wav" },
        { "--preview" },
        { "--halve" },
        { "--clock-log", "x.log", "--out", "x.wav" },
        { "--item", "0" },
        { "--folder" },
    };

    for (const auto& args : cases)
    {
        const auto run = host (args);
        EXPECT_EQ (run.exitCode, 2) << args.joinIntoString (" ");
        EXPECT_TRUE (run.output.contains ("usage: zyhost")) << args.joinIntoString (" ");
    }
}
