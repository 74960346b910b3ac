// The MIDI export as items grow: "Theka n" (n strokes, one a beat) rendered as the export renders it
// (a preview composition around the item, its track's render of the loop count's cycles, the time index),
// then written as a Standard MIDI File of one track (into a stream that keeps nothing), the sequence
// released last. At 99 cycles of n = 160, 1,600 and 16,000 strokes, and at 999 cycles of 1,600 strokes.
// Per stroke and cycle, the time of the whole export; the heap held at its highest, in MB above what was
// held before: up to the end of the rendering and over the whole export. The reference in the same run is
// a plain loop appending as many events in time order to a juce::MidiMessageSequence (as many cell
// markers, the rest three-byte notes), written by juce::MidiFile.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <ostream>
#include <streambuf>
#include <string>
#include <utility>

#include "HeapPeak.h"
#include "LongTabla.h"
#include "RatioReporter.h"
#include "compositions/QBCompositionsMgr.h"
#include "midi/ZYMidiFileWriter.h"
#include "midi/ZYMidiSequence.h"
#include "rhythm/QBRhythmicPattern.h"
#include "tracks/QBInstrumentTrack.h"

namespace
{

constexpr int sizes[] = { 160, 1600, 16000 };
constexpr double megabyte = 1024.0 * 1024.0;

const QBFactory* catalogue()
{
    static const QBFactory* loaded = [] {
        benchlib::LongTabla tabla;
        for (int n : sizes)
            tabla.addTheka (n, false);
        QBInstrument* instrument = tabla.load ("zyexport_bench.hvb");
        return instrument == nullptr ? nullptr : instrument->getCurrentCatalogue();
    }();
    return loaded;
}

// Counts the bytes written and keeps none.
class NullStream : public juce::OutputStream
{
public:
    void flush() override {}
    bool setPosition (juce::int64) override { return false; }
    juce::int64 getPosition() override { return written_; }
    bool write (const void*, size_t bytes) override
    {
        written_ += static_cast<juce::int64> (bytes);
        return true;
    }

private:
    juce::int64 written_ = 0;
};

// Keeps nothing of what it is given.
class NullBuffer : public std::streambuf
{
protected:
    int overflow (int c) override { return c; }
    std::streamsize xsputn (const char*, std::streamsize n) override { return n; }
};

// Writes the rendering as the export does; the file's size.
juce::int64 writeExport (const ZYMidiSequence& sequence)
{
    NullBuffer nothing;
    std::ostream out (&nothing);
    return static_cast<juce::int64> (zyWriteMidiFile (sequence, 480, out));
}

// Writes the events with JUCE's writer, for the reference; the file's size.
juce::int64 writeFile (const juce::MidiMessageSequence& events)
{
    juce::MidiFile file;
    file.setTicksPerQuarterNote (480);
    file.addTrack (events);
    NullStream out;
    file.writeTo (out, 1);
    return out.getPosition();
}

// The number of events of each export, for its reference.
std::map<std::pair<int, int>, int>& eventCounts()
{
    static std::map<std::pair<int, int>, int> counts;
    return counts;
}

struct Figures
{
    double renderSeconds = 0;
    long long renderPeak = 0;
    long long exportPeak = 0;
    int events = 0;
    juce::int64 fileBytes = 0;
};

Figures exportItem (QBRhythmicPattern* item, int cycles)
{
    Figures figures;
    heappeak::Measure heap;
    {
        ZYMidiSequence sequence;
        const auto start = std::chrono::steady_clock::now();
        QBInstrumentTrack* track = QBCompositionsMgr::instance().newPreviewComposition (item);
        if (track == nullptr)
            return figures;
        sequence.clear();
        track->setOutput (&sequence);
        track->render (1, 1, cycles);
        sequence.rebuildTimeIndex();
        track->setOutput (nullptr);
        figures.renderSeconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        figures.renderPeak = heap.bytes();
        figures.events = sequence.getNumEvents();
        figures.fileBytes = writeExport (sequence);
    }
    figures.exportPeak = heap.bytes();
    return figures;
}

void BM_Export (benchmark::State& state)
{
    const int n = static_cast<int> (state.range (0));
    const int cycles = static_cast<int> (state.range (1));
    auto* item = benchlib::findLongItem<QBRhythmicPattern> (catalogue(), benchlib::longName ("Theka", n));
    if (item == nullptr)
    {
        state.SkipWithError ("the item did not load");
        return;
    }
    QBCompositionsMgr& manager = QBCompositionsMgr::instance();
    manager.selectInstrument ("Tabla");
    manager.setCurrentItem (item);
    Figures figures;
    double renderSeconds = 0;
    for (auto _ : state)
    {
        figures = exportItem (item, cycles);
        renderSeconds += figures.renderSeconds;
    }
    eventCounts()[{ n, cycles }] = figures.events;
    const double strokes = static_cast<double> (n) * cycles;
    state.counters["events"] = figures.events;
    state.counters["file_MB"] = static_cast<double> (figures.fileBytes) / megabyte;
    state.counters["render_peak_MB"] = static_cast<double> (figures.renderPeak) / megabyte;
    state.counters["export_peak_MB"] = static_cast<double> (figures.exportPeak) / megabyte;
    state.counters["render_s"] = renderSeconds / static_cast<double> (state.iterations());
    state.counters["stroke_time"] =
        benchmark::Counter (strokes, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// As many events as the export of that item and loop count: one cell marker per stroke, the rest notes.
void BM_ExportReference (benchmark::State& state)
{
    const int n = static_cast<int> (state.range (0));
    const int cycles = static_cast<int> (state.range (1));
    auto counted = eventCounts().find ({ n, cycles });
    if (counted == eventCounts().end())
    {
        state.SkipWithError ("run BM_Export of the same size first");
        return;
    }
    const int events = counted->second;
    const int markers = n * cycles;
    const juce::uint8 marker[] = { 0xFF, 0x01, 0x0B, 'C', 'e', 'l', 'l', '#', ' ', '0', '0', '0', '0', 0 };
    long long peak = 0;
    for (auto _ : state)
    {
        heappeak::Measure heap;
        {
            juce::MidiMessageSequence sequence;
            const int perMarker = events / markers;
            for (int e = 0; e < events; ++e)
            {
                const double tick = static_cast<double> ((e / perMarker) * 480);
                if (e % perMarker == 0 && e / perMarker < markers)
                    sequence.addEvent (juce::MidiMessage (marker, static_cast<int> (sizeof marker), tick));
                else
                    sequence.addEvent (juce::MidiMessage::noteOn (1, 40, static_cast<juce::uint8> (100)), tick);
            }
            benchmark::DoNotOptimize (writeFile (sequence));
        }
        peak = heap.bytes();
    }
    state.counters["events"] = events;
    state.counters["export_peak_MB"] = static_cast<double> (peak) / megabyte;
    state.counters["stroke_time"] = benchmark::Counter (
        static_cast<double> (n) * cycles, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void exportSizes (benchmark::internal::Benchmark* b)
{
    for (int n : sizes)
        b->Args ({ n, 99 });
    b->Args ({ 1600, 999 });
    b->Unit (benchmark::kMillisecond);
}

BENCHMARK (BM_Export)->Apply (exportSizes);
BENCHMARK (BM_ExportReference)->Apply (exportSizes);

} // namespace

int main (int argc, char** argv)
{
    // Time per stroke and cycle: each export against its plain loop, and the exports of 16,000 strokes
    // and of 999 cycles against that of 160 strokes.
    return zybench::runWithRatios (
        argc, argv,
        {
            { "160 x 99: export / plain loop", "BM_Export/160/99", "BM_ExportReference/160/99", "stroke_time" },
            { "1,600 x 99: export / plain loop", "BM_Export/1600/99", "BM_ExportReference/1600/99", "stroke_time" },
            { "16,000 x 99: export / plain loop", "BM_Export/16000/99", "BM_ExportReference/16000/99", "stroke_time" },
            { "1,600 x 999: export / plain loop", "BM_Export/1600/999", "BM_ExportReference/1600/999", "stroke_time" },
            { "export: 16,000 x 99 / 160 x 99", "BM_Export/16000/99", "BM_Export/160/99", "stroke_time" },
            { "export: 1,600 x 999 / 160 x 99", "BM_Export/1600/999", "BM_Export/160/99", "stroke_time" },
        });
}
