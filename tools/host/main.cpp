// zyhost: a small command-line host of the VST 2.4 interface.
//
// It loads a plug-in file, prints its identity, parameters and programs, sets
// parameters and the program, saves and restores its state chunk, and plays a
// Standard MIDI File or notes given on the command line through it into a WAV
// file, under a host transport whose tempo, position and state it controls.
// Through the plug-in's own calls (ZYVendorCalls.h) it lists the library of
// the program, selects a folder and an item, exports the item as a MIDI file
// and plays its preview.

#include "ZYVendorCalls.h"
#include "ZYVstPlugin.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <limits>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Turns the command line into an Options value, then runs one session of a VST plug-in and exits
// with 0, 2 for a usage error, or 1 for any other failure. run creates one instance, or one per
// --layer channel, from the same library. It applies state, programs and parameters to them, then
// merges command-line notes with MIDI file events into one list sorted by time. processBlock hands
// each block's events to the instances whose channel matches and sums their output into one
// buffer, which is written as a WAV file. When library options are given, one block is processed
// before the plug-in's own calls, and a preview is then fed at its real-time pace.
const char* const usage =
    "usage: zyhost PLUGIN.so [options]\n"
    "  --info                 print the identity, the parameters and the programs\n"
    "  --rate HZ              sample rate (default 44100)\n"
    "  --block N              block size (default 512)\n"
    "  --tempo BPM            host tempo (default 120; 0: the host gives no tempo)\n"
    "  --ppq POSITION         host position at the start, in quarter notes (default 0)\n"
    "  --stopped              the host transport is stopped (default: playing)\n"
    "  --no-time              the host gives no time information at all\n"
    "  --load-state FILE      restore the plug-in state from a chunk file\n"
    "  --program N|NAME       choose a program by index or by name\n"
    "  --param INDEX=VALUE    set a parameter (repeatable)\n"
    "  --save-state FILE      save the plug-in state chunk to a file\n"
    "  --midi FILE            play a Standard MIDI File\n"
    "  --note N[:VEL[:START[:LEN]]]  play a note (velocity 100, start 0 s, length 1 s by default; repeatable)\n"
    "  --layer CH=PROGRAM     play MIDI channel CH through an instance of its own set to PROGRAM (repeatable)\n"
    "  --length SECONDS       length of the output (default: the last event + 2 s)\n"
    "  --out FILE.wav         write the output (24-bit stereo WAV)\n"
    "  --float                write 32-bit float samples instead\n"
    "  --automation           print the parameter changes the plug-in reported\n"
    "The library of the program (not with --layer):\n"
    "  --list                 print the folder list, each folder followed by its items (indented)\n"
    "  --folder N|PATH        select the folder of row N (0: the first listed) or of the listed path\n"
    "  --item N|NAME          select the item of row N of that folder, or of that name\n"
    "  --export-midi FILE     export the item as a MIDI file, copied to FILE (prints the plug-in's file)\n"
    "  --cycles N             cycles of the export, 1..999 (default 1)\n"
    "  --preview              play the item's preview instead of MIDI input, in real time (needs --out)\n"
    "  --halve, --double      halve or double the preview's speed once it plays (repeatable, in order)\n"
    "  --clock-log FILE       write the millisecond counter just before and after the preview's start and\n"
    "                         each of its blocks, with the tempo and position given (needs --preview)\n"
    "Settings are applied in the order above: state, program, parameters, then --save-state and --info,\n"
    "then playing. When the library is used, the host first processes one block, then applies --list,\n"
    "--folder and --item, --export-midi, then --preview (and its speed changes) before the other blocks.\n";

// Thrown for a bad command line; main prints it with the usage text. findProgram and findRow also
// catch it from toInteger to tell a number apart from a name.
struct UsageError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// A MIDI message of up to three bytes, due at seconds from the start of the output; bytes a
// message lacks stay zero.
struct TimedEvent
{
    double seconds;
    int order;
    std::uint8_t bytes[3];
};

// Every setting read from the command line. run works on a copy, because its transport's sample
// position changes block by block.
struct Options
{
    std::string pluginPath;
    bool info = false, floatOutput = false, printAutomation = false;
    ZYHostTransport transport;
    std::string loadState, saveState, program, midiFile, outFile;
    std::vector<std::pair<int, float>> params;
    std::vector<TimedEvent> notes;
    // Keyed by MIDI channel 1..16, so run creates the instances in ascending channel order; a
    // repeated channel keeps the last program given.
    std::map<int, std::string> layers;
    // Read only when lengthGiven is set; otherwise run takes the time of the last event plus 2 s.
    double length = 0.0;
    bool lengthGiven = false;

    // The library.
    bool list = false, preview = false;
    std::string folder, item, exportMidi, clockLog;
    int cycles = 1;
    std::vector<int> speedChanges; // -1 halve, +1 double, in order

    // --cycles and --clock-log alone do not count: parseArguments refuses --clock-log without
    // --preview, and the cycle count only matters to --export-midi.
    bool usesLibrary() const
    {
        return list || preview || ! folder.empty() || ! item.empty() || ! exportMidi.empty() || ! speedChanges.empty();
    }
};

// The whole text must be used: "12abc" stops after 2 of 5 characters and is refused. Empty or
// out-of-range text, which makes stod throw, gets the same UsageError.
double toNumber (const std::string& text, const std::string& what)
{
    try
    {
        size_t used = 0;
        const double v = std::stod (text, &used);

        // "nan" and "inf" are numbers to stod, but no setting takes them.
        if (used == text.size() && std::isfinite (v))
            return v;
    }
    catch (const std::exception&)
    {
    }

    throw UsageError ("bad " + what + ": \"" + text + "\"");
}

// "3.0" is taken as 3, while "3.5" is refused. The range test comes before the cast, so a value
// such as 1e12 is refused rather than converted.
int toInteger (const std::string& text, const std::string& what)
{
    const double v = toNumber (text, what);

    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max() || v != std::floor (v))
        throw UsageError ("bad " + what + ": \"" + text + "\"");

    return (int) v;
}

// Splits N[:VEL[:START[:LEN]]] at colons. For example, "60:90:1.5" gives note 60 at velocity 90, a
// note-on at 1.5 s and a note-off at 2.5 s after the default length of 1 s, both on MIDI channel
// 1.
void addNote (Options& o, const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;

    for (;;)
    {
        const auto colon = text.find (':', start);
        // For the last piece colon is npos, so colon - start wraps to a huge count and substr
        // takes the rest. An empty piece, as in "60::1", reaches toInteger as "" and is refused.
        parts.push_back (text.substr (start, colon - start));

        if (colon == std::string::npos)
            break;

        start = colon + 1;
    }

    if (parts.size() > 4)
        throw UsageError ("bad note: \"" + text + "\"");

    const int note = toInteger (parts[0], "note number");
    const int velocity = parts.size() > 1 ? toInteger (parts[1], "velocity") : 100;
    const double at = parts.size() > 2 ? toNumber (parts[2], "note start") : 0.0;
    const double len = parts.size() > 3 ? toNumber (parts[3], "note length") : 1.0;

    if (note < 0 || note > 127 || velocity < 1 || velocity > 127 || at < 0 || len <= 0)
        throw UsageError ("bad note: \"" + text + "\"");

    // The note-on takes the count of events before it and the note-off the next number.
    const int order = (int) o.notes.size();
    o.notes.push_back ({ at, order, { 0x90, (std::uint8_t) note, (std::uint8_t) velocity } });
    o.notes.push_back ({ at + len, order + 1, { 0x80, (std::uint8_t) note, 0 } });
}

// argv[1] is always taken as the plug-in path, even if it starts with "--". Options may come in
// any order, and a repeated single-value option keeps its last value. The checks after the loop
// see only the final values.
Options parseArguments (int argc, char** argv)
{
    if (argc < 2)
        throw UsageError ("no plug-in file given");

    Options o;
    o.pluginPath = argv[1];

    for (int i = 2; i < argc; ++i)
    {
        const std::string a = argv[i];
        // Takes the argument after the option by advancing i, so the loop does not read it again
        // as an option.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                throw UsageError (a + " needs a value");

            return argv[++i];
        };

        if (a == "--info")
            o.info = true;
        else if (a == "--float")
            o.floatOutput = true;
        else if (a == "--automation")
            o.printAutomation = true;
        else if (a == "--stopped")
            o.transport.playing = false;
        else if (a == "--no-time")
            o.transport.answersTime = false;
        else if (a == "--rate")
            o.transport.sampleRate = toNumber (value(), "sample rate");
        else if (a == "--block")
            o.transport.blockSize = toInteger (value(), "block size");
        else if (a == "--tempo")
            o.transport.tempo = toNumber (value(), "tempo");
        else if (a == "--ppq")
            o.transport.startPpq = toNumber (value(), "position");
        else if (a == "--load-state")
            o.loadState = value();
        else if (a == "--save-state")
            o.saveState = value();
        else if (a == "--program")
            o.program = value();
        else if (a == "--midi")
            o.midiFile = value();
        else if (a == "--out")
            o.outFile = value();
        else if (a == "--length")
        {
            o.length = toNumber (value(), "length");
            o.lengthGiven = true;
        }
        else if (a == "--note")
            addNote (o, value());
        else if (a == "--list")
            o.list = true;
        else if (a == "--preview")
            o.preview = true;
        else if (a == "--folder")
            o.folder = value();
        else if (a == "--item")
            o.item = value();
        else if (a == "--export-midi")
            o.exportMidi = value();
        else if (a == "--clock-log")
            o.clockLog = value();
        else if (a == "--halve")
            o.speedChanges.push_back (-1);
        else if (a == "--double")
            o.speedChanges.push_back (1);
        else if (a == "--cycles")
        {
            const auto v = value();
            o.cycles = toInteger (v, "cycle count");

            if (o.cycles < 1 || o.cycles > 999)
                throw UsageError ("the cycle count must lie between 1 and 999: " + v);
        }
        else if (a == "--param" || a == "--layer")
        {
            const auto v = value();
            // Both options split at the first '='. A parameter index is not range-checked here;
            // run checks it once the plug-in's parameter count is known.
            const auto eq = v.find ('=');

            if (eq == std::string::npos)
                throw UsageError ("bad " + a + ": \"" + v + "\"");

            if (a == "--param")
                o.params.push_back ({ toInteger (v.substr (0, eq), "parameter index"),
                                      (float) toNumber (v.substr (eq + 1), "parameter value") });
            else
            {
                const int channel = toInteger (v.substr (0, eq), "MIDI channel");

                if (channel < 1 || channel > 16)
                    throw UsageError ("bad MIDI channel: " + v);

                o.layers[channel] = v.substr (eq + 1);
            }
        }
        else
            throw UsageError ("unknown option " + a);
    }

    if (o.transport.sampleRate < 1000 || o.transport.sampleRate > 768000)
        throw UsageError ("the sample rate must lie between 1000 and 768000");

    if (o.transport.blockSize < 1 || o.transport.blockSize > 65536)
        throw UsageError ("the block size must lie between 1 and 65536");

    if (o.transport.tempo < 0)
        throw UsageError ("the tempo cannot be negative");

    if (o.lengthGiven && o.length < 0)
        throw UsageError ("the length cannot be negative");

    // With layers each instance gets its own program, so a single --program would have no one
    // instance to apply to.
    if (! o.layers.empty() && ! o.program.empty())
        throw UsageError ("--program and --layer cannot be combined");

    if (! o.layers.empty() && o.usesLibrary())
        throw UsageError ("the library options cannot be combined with --layer");

    if (o.preview && (! o.midiFile.empty() || ! o.notes.empty()))
        throw UsageError ("--preview cannot be combined with --midi or --note");

    if (o.preview && o.outFile.empty())
        throw UsageError ("--preview needs --out");

    if (! o.speedChanges.empty() && ! o.preview)
        throw UsageError ("--halve and --double need --preview");

    if (! o.clockLog.empty() && ! o.preview)
        throw UsageError ("--clock-log needs --preview");

    if (! o.item.empty() && o.folder.empty())
        throw UsageError ("--item needs --folder");

    return o;
}

std::vector<std::uint8_t> readFile (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);

    if (! in)
        throw std::runtime_error ("cannot read " + path);

    return { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };
}

void writeFile (const std::string& path, const std::vector<std::uint8_t>& data)
{
    // A file that cannot be opened leaves the stream failed, so that case is also reported by the
    // check below.
    std::ofstream out (path, std::ios::binary);
    out.write ((const char*) data.data(), (std::streamsize) data.size());

    if (! out)
        throw std::runtime_error ("cannot write " + path);
}

// A choice that reads as an integer is only ever an index: a number out of range throws
// runtime_error, which the catch below does not take. Any other text matches program names without
// regard to case, and the first match wins.
int findProgram (ZYVstPlugin& plugin, const std::string& choice)
{
    const int count = plugin.effect().numPrograms;

    try
    {
        const int index = toInteger (choice, "program");

        if (index < 0 || index >= count)
            throw std::runtime_error ("no program " + choice + " (the plug-in has " + std::to_string (count) + ")");

        return index;
    }
    catch (const UsageError&)
    {
    }

    for (int i = 0; i < count; ++i)
        if (juce::String (plugin.getProgramName (i)).equalsIgnoreCase (juce::String (choice)))
            return i;

    throw std::runtime_error ("no program named \"" + choice + "\"");
}

// Reads the four bytes from the most significant down, so 0x41424344 gives "ABCD"; any byte
// outside printable ASCII shows as '?'.
std::string idText (int id)
{
    std::string s;

    for (int shift = 24; shift >= 0; shift -= 8)
    {
        const char c = (char) ((id >> shift) & 0xff);
        s += (c >= 32 && c < 127) ? c : '?';
    }

    return s;
}

void printInfo (ZYVstPlugin& plugin)
{
    auto& fx = plugin.effect();
    std::printf ("name: %s\n", plugin.getString (effGetEffectName).c_str());
    std::printf ("vendor: %s\n", plugin.getString (effGetVendorString).c_str());
    std::printf ("product: %s\n", plugin.getString (effGetProductString).c_str());
    std::printf ("vendor version: %ld\n", (long) plugin.dispatch (effGetVendorVersion));
    std::printf ("vst version: %ld\n", (long) plugin.dispatch (effGetVstVersion));
    std::printf ("unique id: %s (0x%08x)\n", idText (fx.uniqueID).c_str(), (unsigned) fx.uniqueID);
    std::printf ("version: 0x%06x\n", (unsigned) fx.version);
    std::printf ("category: %ld\n", (long) plugin.dispatch (effGetPlugCategory));

    std::printf ("flags: 0x%lx", (unsigned long) fx.flags);
    // Only these five flags get names; the hex value above shows every bit.
    const std::pair<long, const char*> flagNames[] = { { effFlagsHasEditor, "editor" },
                                                       { effFlagsCanReplacing, "replacing" },
                                                       { effFlagsProgramChunks, "chunks" },
                                                       { effFlagsIsSynth, "synth" },
                                                       { effFlagsCanDoubleReplacing, "double" } };
    for (const auto& [bit, name] : flagNames)
        if ((fx.flags & bit) != 0)
            std::printf (" %s", name);

    std::printf ("\ninputs: %d\noutputs: %d\n", fx.numInputs, fx.numOutputs);
    std::printf ("parameters: %d\n", fx.numParams);

    for (int i = 0; i < fx.numParams; ++i)
        std::printf ("parameter %d: %s = %.9g [%s]\n", i, plugin.getParameterName (i).c_str(),
                     (double) plugin.getParameter (i), plugin.getParameterDisplay (i).c_str());

    std::printf ("programs: %d\n", fx.numPrograms);

    for (int i = 0; i < fx.numPrograms; ++i)
        std::printf ("program %d: %s\n", i, plugin.getProgramName (i).c_str());

    std::printf ("current program: %d\n", plugin.getProgram());
}

// The path is resolved against the working directory. Events from all tracks are merged in track
// order, with times in seconds from the file's own tempo map, so the list is not sorted; run sorts
// it.
std::vector<TimedEvent> readMidiFile (const std::string& path)
{
    juce::File file (juce::File::getCurrentWorkingDirectory().getChildFile (path));
    juce::FileInputStream in (file);
    juce::MidiFile midi;

    if (! in.openedOk() || ! midi.readFrom (in))
        throw std::runtime_error ("cannot read the MIDI file " + path);

    midi.convertTimestampTicksToSeconds();

    std::vector<TimedEvent> events;
    int order = 0;

    for (int t = 0; t < midi.getNumTracks(); ++t)
    {
        for (const auto* holder : *midi.getTrack (t))
        {
            const auto& m = holder->message;

            // Only messages that fit the three bytes of a TimedEvent are kept, so meta events and
            // system exclusive data are dropped.
            if (m.getRawDataSize() > 3 || m.isMetaEvent() || m.isSysEx())
                continue;

            TimedEvent e { m.getTimeStamp(), order++, { 0, 0, 0 } };
            std::copy (m.getRawData(), m.getRawData() + m.getRawDataSize(), e.bytes);
            events.push_back (e);
        }
    }

    return events;
}

struct Layer
{
    std::unique_ptr<ZYVstPlugin> plugin;
    // A channel of 1..16 gets only that channel's events, while 0 gets every event.
    int channel; // 0: every channel
};

void writeWav (const std::string& path, const juce::AudioBuffer<float>& audio, double rate, bool floatSamples)
{
    juce::File file (juce::File::getCurrentWorkingDirectory().getChildFile (path));
    // juce::FileOutputStream writes at the end of an existing file, so an old file is deleted
    // first to keep its samples out of the output.
    file.deleteFile();
    auto stream = std::make_unique<juce::FileOutputStream> (file);

    if (! stream->openedOk())
        throw std::runtime_error ("cannot write " + path);

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), rate, (unsigned) audio.getNumChannels(), floatSamples ? 32 : 24, {}, 0));

    if (writer == nullptr)
        throw std::runtime_error ("cannot write a WAV file at this rate: " + path);

    // Once createWriterFor succeeds the writer owns the stream. If it fails the unique_ptr still
    // deletes it, which is why release comes only after the null check.
    stream.release();

    // The writer finishes the WAV file when it is destroyed at the end of this function.
    if (! writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()))
        throw std::runtime_error ("cannot write " + path);
}

// ---- the library, through the plug-in's own calls ----------------------------

// One of the plug-in's own calls; its text answer (grown until it fits) into text.
std::intptr_t vendorCall (ZYVstPlugin& plugin, ZYVendorOperation operation, ZYVendorCall& call,
                          std::string* text = nullptr)
{
    // Starts with 4096 bytes when a text answer is wanted. A 5000-byte answer reports length 5000
    // in the first call, so the buffer grows to 5001 and the call is repeated. Without text, one
    // call is made with no buffer.
    std::vector<char> buffer (text != nullptr ? 4096 : 0);

    for (;;)
    {
        call.text = buffer.empty() ? nullptr : buffer.data();
        call.capacity = (std::int64_t) buffer.size();
        call.length = 0;
        const auto answer = plugin.dispatch (effVendorSpecific, zyVendorIndex, operation, &call);

        if (text == nullptr)
            return answer;

        // A length equal to the capacity counts as not fitting, so the call is repeated with one
        // more byte.
        if (call.length < call.capacity)
        {
            text->assign (buffer.data(), (size_t) call.length);
            return answer;
        }

        buffer.resize ((size_t) call.length + 1);
    }
}

// A trailing newline adds no empty last line, and empty text gives no lines; an empty line between
// two others is kept.
std::vector<std::string> splitLines (const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;

    while (start < text.size())
    {
        const auto end = text.find ('\n', start);
        lines.push_back (text.substr (start, end - start));

        if (end == std::string::npos)
            break;

        start = end + 1;
    }

    return lines;
}

// An entry as the window shows it: without its " [identity]".
std::string shownEntry (const std::string& entry)
{
    // rfind finds the last " [", so a name that itself holds " [" keeps that part.
    const auto open = entry.rfind (" [");
    return open == std::string::npos ? entry : entry.substr (0, open);
}

// The listed path of a folder entry ("003 Teentaal:Variations [...]" -> "Teentaal:Variations").
std::string folderPath (const std::string& entry)
{
    const auto shown = shownEntry (entry);
    // Drops the three-digit row number and its space, the first four characters; an entry of four
    // characters or fewer gives an empty path.
    return shown.size() > 4 ? shown.substr (4) : std::string();
}

// The row a choice names: its number when it is one, else the first row whose entry matches.
template <typename Matches>
int findRow (const std::vector<std::string>& entries, const std::string& choice, const char* what, Matches&& matches)
{
    try
    {
        // A choice that reads as an integer is always a row, so a folder whose name is a number
        // can only be chosen by its row. An out-of-range row throws runtime_error, which the catch
        // below does not take.
        const int row = toInteger (choice, what);

        if (row < 0 || row >= (int) entries.size())
            throw std::runtime_error (std::string ("no ") + what + " " + choice + " (the list has "
                                      + std::to_string (entries.size()) + ")");

        return row;
    }
    catch (const UsageError&)
    {
    }

    for (size_t i = 0; i < entries.size(); ++i)
        if (matches (entries[i]))
            return (int) i;

    throw std::runtime_error (std::string ("no ") + what + " \"" + choice + "\"");
}

std::vector<std::string> loadFolders (ZYVstPlugin& plugin)
{
    ZYVendorCall call;
    std::string text;

    // Any answer other than 1 counts as failure, as in every library call below.
    if (vendorCall (plugin, zyVendorLoadFolderList, call, &text) != 1)
        throw std::runtime_error ("the plug-in does not answer the library calls");

    return splitLines (text);
}

std::vector<std::string> selectFolder (ZYVstPlugin& plugin, int row)
{
    ZYVendorCall call;
    // The row goes to the plug-in in number, and its answer lists the items of that folder, one
    // per line.
    call.number = row;
    std::string text;

    if (vendorCall (plugin, zyVendorSelectFolder, call, &text) != 1)
        throw std::runtime_error ("the plug-in cannot select folder row " + std::to_string (row));

    return splitLines (text);
}

// Lists the items by selecting each folder in turn, so the plug-in is left on the last folder. run
// applies --folder after this, so the chosen folder is selected again.
void listLibrary (ZYVstPlugin& plugin)
{
    const auto folders = loadFolders (plugin);

    for (size_t row = 0; row < folders.size(); ++row)
    {
        std::printf ("%s\n", shownEntry (folders[row]).c_str());

        for (const auto& item : selectFolder (plugin, (int) row))
            std::printf ("  %s\n", shownEntry (item).c_str());
    }
}

void selectLibraryItem (ZYVstPlugin& plugin, const Options& o)
{
    const auto folders = loadFolders (plugin);
    // Paths are compared exactly, with case, unlike program names.
    const int folderRow = findRow (folders, o.folder, "folder",
                                   [&] (const std::string& entry) { return folderPath (entry) == o.folder; });
    const auto items = selectFolder (plugin, folderRow);
    std::printf ("folder: %s\n", shownEntry (folders[(size_t) folderRow]).c_str());

    if (o.item.empty())
        return;

    // An item entry is "NNN " + folder name + " : " + item name + " [identity]".
    const int itemRow = findRow (items, o.item, "item", [&] (const std::string& entry) {
        const auto shown = shownEntry (entry);
        const auto tail = " : " + o.item;
        return shown.size() >= tail.size() && shown.compare (shown.size() - tail.size(), tail.size(), tail) == 0;
    });

    const auto& entry = items[(size_t) itemRow];
    ZYVendorCall call;
    // The full entry, identity included, goes to the plug-in. items stays alive until the call
    // returns, so the pointer stays valid.
    call.identity = entry.c_str();

    if (vendorCall (plugin, zyVendorSelectItem, call) != 1)
        throw std::runtime_error ("the plug-in cannot select the item " + shownEntry (entry));

    std::printf ("item: %s\n", shownEntry (entry).c_str());
}

void exportMidi (ZYVstPlugin& plugin, const Options& o)
{
    ZYVendorCall call;
    // The cycle count, already limited to 1..999, goes in number; the answer is the path of the
    // file the plug-in wrote.
    call.number = o.cycles;
    std::string written;

    if (vendorCall (plugin, zyVendorExportMidi, call, &written) != 1 || written.empty())
        throw std::runtime_error ("the plug-in wrote no MIDI file (is an item selected?)");

    std::printf ("midi export: %s\n", written.c_str());

    const auto source = juce::File (juce::String::fromUTF8 (written.c_str()));
    const auto target = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (o.exportMidi));

    // No copy is made when the plug-in already wrote to the target file.
    if (source != target && ! source.copyFileTo (target))
        throw std::runtime_error ("cannot write " + o.exportMidi);
}

// The preview's clock as the host saw it. The plug-in's preview reads the
// process's monotonic millisecond counter (juce::Time::getMillisecondCounter)
// when it starts and in each block; the host reads the same counter just
// before and just after each of those calls, so every reading of the plug-in
// lies between the two. With the tempo and position the host gave, a test
// learns from it where the preview put each note, however late a block came.
//
//   start BEFORE AFTER TEMPO PPQ       (tempo 0: the host gave none)
//   block FIRST-SAMPLE SAMPLES BEFORE AFTER
class ClockLog
{
public:
    // With an empty path write does nothing, but start and block still run and time their calls.
    explicit ClockLog (std::string pathIn) : path (std::move (pathIn)) {}

    template <typename Call>
    void start (Call&& call)
    {
        const auto before = juce::Time::getMillisecondCounter();
        call();
        const auto after = juce::Time::getMillisecondCounter();
        const auto* given = zyLastTimeInfo();
        // With no time information, or no valid tempo in it, both tempo and position are logged as
        // 0.
        const bool hasTempo = given != nullptr && (given->flags & kVstTempoValid) != 0;
        // Seventeen significant digits let the tempo and position be read back exactly; the
        // setting stays on the stream but does not change the integers written later.
        lines << "start " << before << " " << after << " " << std::setprecision (17) << (hasTempo ? given->tempo : 0.0)
              << " " << (hasTempo ? given->ppqPos : 0.0) << "\n";
    }

    template <typename Call>
    void block (std::int64_t firstSample, int numSamples, Call&& call)
    {
        const auto before = juce::Time::getMillisecondCounter();
        call();
        const auto after = juce::Time::getMillisecondCounter();
        lines << "block " << firstSample << " " << numSamples << " " << before << " " << after << "\n";
    }

    void write() const
    {
        if (path.empty())
            return;

        std::ofstream out (path);
        out << lines.str();

        if (! out)
            throw std::runtime_error ("cannot write " + path);
    }

private:
    std::string path;
    std::ostringstream lines;
};

void startPreview (ZYVstPlugin& plugin, const Options& o, ClockLog& clockLog)
{
    ZYVendorCall call;
    std::intptr_t started = 0;
    // started is set inside the lambda so that the two clock readings bracket only the preview
    // call.
    clockLog.start ([&] { started = vendorCall (plugin, zyVendorPreview, call); });

    if (started != 1)
        throw std::runtime_error ("the plug-in cannot preview (is an item selected?)");

    // Speed changes go in the order given on the command line, and their answers are not checked.
    for (const int change : o.speedChanges)
        vendorCall (plugin, change < 0 ? zyVendorHalveSpeed : zyVendorDoubleSpeed, call);

    // The same call structure comes back with the play state in state and the speed exponent in
    // number.
    vendorCall (plugin, zyVendorGetState, call);
    std::printf ("preview: play state %d, speed exponent %d\n", (int) call.state, (int) call.number);
}

int run (const Options& options)
{
    Options o = options;
    ZYVstLibrary library (o.pluginPath);

    std::vector<Layer> layers;

    if (o.layers.empty())
        layers.push_back ({ std::make_unique<ZYVstPlugin> (library, o.transport), 0 });
    else
        for (const auto& [channel, program] : o.layers)
            layers.push_back ({ std::make_unique<ZYVstPlugin> (library, o.transport), channel });

    // The only instance without layers, or the one of the lowest channel. --program, --save-state,
    // --info and every library call go through it alone.
    auto& first = *layers.front().plugin;

    // Every instance gets the same state, read from the file once for each.
    if (! o.loadState.empty())
        for (auto& layer : layers)
            layer.plugin->setChunk (readFile (o.loadState));

    if (! o.program.empty())
        first.setProgram (findProgram (first, o.program));

    for (auto& layer : layers)
        if (layer.channel > 0)
            layer.plugin->setProgram (findProgram (*layer.plugin, o.layers[layer.channel]));

    // The index is checked against the first instance's parameter count, then set on every
    // instance.
    for (const auto& [index, value] : o.params)
    {
        if (index < 0 || index >= first.effect().numParams)
            throw std::runtime_error ("no parameter " + std::to_string (index));

        for (auto& layer : layers)
            layer.plugin->setParameter (index, value);
    }

    // Saved after state, program and parameters, so the chunk holds all three.
    if (! o.saveState.empty())
        writeFile (o.saveState, first.getChunk());

    if (o.info)
        printInfo (first);

    std::vector<TimedEvent> events = o.notes;

    if (! o.midiFile.empty())
    {
        auto fromFile = readMidiFile (o.midiFile);
        events.insert (events.end(), fromFile.begin(), fromFile.end());
    }

    // A stable sort keeps equal times in insertion order, command-line notes before file events.
    // With --note 60:100:0:1 --note 60:100:1, the first note's note-off at 1 s stays before the
    // second note's note-on at 1 s, so the second note is not cut off.
    std::stable_sort (events.begin(), events.end(),
                      [] (const TimedEvent& a, const TimedEvent& b) { return a.seconds < b.seconds; });

    const bool plays = ! o.outFile.empty();
    const bool usesLibrary = o.usesLibrary();
    const double rate = o.transport.sampleRate;
    const int block = o.transport.blockSize;
    double seconds = o.length;

    if (! o.lengthGiven)
        seconds = (events.empty() ? 0.0 : events.back().seconds) + 2.0;

    // The output is held in one buffer, whose length is an int.
    if (plays && seconds * rate > (double) std::numeric_limits<int>::max())
        throw std::runtime_error ("the output would be too long: " + std::to_string (seconds) + " s");

    // Zero when nothing is played; 2.5 s at 44100 Hz gives 110250 samples.
    const auto total = plays ? (std::int64_t) std::llround (seconds * rate) : 0;
    // At least two channels, so a mono plug-in still gives a stereo file whose second channel is
    // silent.
    const int numOut = std::max (2, first.effect().numOutputs);
    // The buffer gets at least one sample and is shrunk to zero before writing when total is 0.
    juce::AudioBuffer<float> mix (numOut, (int) std::max<std::int64_t> (total, 1));
    mix.clear();

    // Instances are started only when blocks will be processed.
    if (plays || usesLibrary)
        for (auto& layer : layers)
            layer.plugin->start();

    // Index of the first event not yet given, kept across blocks. out receives each instance's
    // output in turn.
    size_t next = 0;
    std::vector<std::vector<float>> out;

    // One block from pos, n samples long, into the output when it is kept.
    auto processBlock = [&] (std::int64_t pos, int n, bool keep) {
        std::vector<std::vector<ZYVstPlugin::MidiEvent>> perLayer (layers.size());

        // An event goes to the block holding its rounded sample. At 44100 Hz with 512-sample
        // blocks, an event at 0.02 s is sample 882, so it goes to the block from 512 at offset
        // 370. An event whose sample lies before pos gets offset 0.
        while (next < events.size() && (std::int64_t) std::llround (events[next].seconds * rate) < pos + n)
        {
            const auto& e = events[next++];
            const int offset = (int) std::max<std::int64_t> (0, std::llround (e.seconds * rate) - pos);
            // The low nibble of the status byte gives the channel, so 0x93 is channel 4.
            const int channel = (e.bytes[0] & 0x0f) + 1;

            for (size_t l = 0; l < layers.size(); ++l)
                if (layers[l].channel == 0 || layers[l].channel == channel)
                    perLayer[l].push_back ({ offset, { e.bytes[0], e.bytes[1], e.bytes[2] } });
        }

        // Set before any instance processes this block.
        o.transport.samplePosition = pos;

        for (size_t l = 0; l < layers.size(); ++l)
        {
            layers[l].plugin->process (perLayer[l], out, n);

            // Only channels that exist both in the mix and in the plug-in's output are summed, so
            // the instances' outputs add up. When keep is set, pos + n never passes total.
            if (keep)
                for (int c = 0; c < numOut && c < (int) out.size(); ++c)
                    mix.addFrom (c, (int) pos, out[(size_t) c].data(), n);
        }
    };

    std::int64_t pos = 0;
    ClockLog clockLog (o.clockLog);
    // Where the preview's pace starts: the moment it started and the sample then.
    std::chrono::steady_clock::time_point paceStart;
    std::int64_t paceSample = 0;

    if (usesLibrary)
    {
        // One block first, so that the plug-in knows the host's tempo and position.
        const int n = plays ? (int) std::min<std::int64_t> (block, total) : block;

        if (n > 0)
            processBlock (0, n, plays);

        pos = plays ? n : 0;

        if (o.list)
            listLibrary (first);

        if (! o.folder.empty())
            selectLibraryItem (first, o);

        if (! o.exportMidi.empty())
            exportMidi (first, o);

        if (o.preview)
        {
            startPreview (first, o, clockLog);
            // The pace is counted from just after the preview started, at the sample after that
            // first block.
            paceStart = std::chrono::steady_clock::now();
            paceSample = pos;
        }
    }

    if (plays)
    {
        for (; pos < total; pos += block)
        {
            const int n = (int) std::min<std::int64_t> (block, total - pos);

            // The preview runs on the plug-in's own wall clock: its blocks are
            // given at the pace they would be played, counted from its start,
            // so that the output holds as much of the preview as it is long.
            // (Counted from before the library calls, the time they took, long
            // on a busy machine, would be blocks given at once to catch up, in
            // which the clock barely moves.)
            if (o.preview)
            {
                // With 22050 samples since paceSample at 44100 Hz, the block is given 0.5 s after
                // the preview started. A block that is already late is given at once.
                std::this_thread::sleep_until (paceStart
                                               + std::chrono::duration_cast<std::chrono::steady_clock::duration> (
                                                   std::chrono::duration<double> ((double) (pos - paceSample) / rate)));
                clockLog.block (pos, n, [&] { processBlock (pos, n, true); });
            }
            else
            {
                processBlock (pos, n, true);
            }
        }
    }

    // Written before the instances stop; with no --clock-log it writes nothing.
    clockLog.write();

    for (auto& layer : layers)
        layer.plugin->stop();

    if (plays)
    {
        if (total == 0)
            mix.setSize (numOut, 0);

        writeWav (o.outFile, mix, rate, o.floatOutput);

        // The largest absolute sample over all channels, so a value above 1 shows that the mix
        // clips.
        float peak = 0.0f;
        for (int c = 0; c < mix.getNumChannels(); ++c)
            peak = std::max (peak, mix.getMagnitude (c, 0, mix.getNumSamples()));

        std::printf ("wrote %s: %.3f s, %d channels, peak %.4f\n", o.outFile.c_str(), seconds, mix.getNumChannels(),
                     (double) peak);
    }

    if (o.printAutomation)
        for (const auto& a : zyTakeAutomation())
            std::printf ("automation: parameter %d = %.9g\n", a.index, (double) a.value);

    std::fflush (stdout);
    // The instances are destroyed here, before the library they were created from.
    layers.clear();
    return 0;
}
} // namespace

// --help or -h is recognised only as the sole argument. Usage errors exit with 2 after printing
// the usage text, and any other exception exits with 1.
int main (int argc, char** argv)
{
    try
    {
        if (argc == 2 && (std::string (argv[1]) == "--help" || std::string (argv[1]) == "-h"))
        {
            std::cout << usage;
            return 0;
        }

        return run (parseArguments (argc, argv));
    }
    catch (const UsageError& e)
    {
        std::cerr << "zyhost: " << e.what() << "\n" << usage;
        return 2;
    }
    catch (const std::exception& e)
    {
        std::cerr << "zyhost: " << e.what() << "\n";
        return 1;
    }
}
