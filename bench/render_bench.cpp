// The library preview's rendering as items grow: an item of n strokes (one a beat) previewed as the
// controller previews it (a preview composition around the item, its track's render of two cycles,
// then the time index), at n = 160, 1,600 and 16,000, each with an expression point every 4 beats and,
// as its references in the same run, the same item without points, and a plain loop appending as many
// events as the render with points gives to a juce::MidiMessageSequence in time order (emptied before
// each pass, as the preview's sequence is). Per stroke of the item, once the preview's sequence has room
// for the item (its first render of that size takes the room, which the later ones keep).
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <utility>
#include <string>

#include "LongTabla.h"
#include "RatioReporter.h"
#include "compositions/QBCompositionsMgr.h"
#include "midi/ZYMidiSequence.h"
#include "rhythm/QBRhythmicPattern.h"
#include "tracks/QBInstrumentTrack.h"

namespace
{

constexpr int sizes[] = { 160, 1600, 16000 };

// The catalogue of the registered "Tabla", read once from a component file of every item.
const QBFactory* catalogue()
{
    static const QBFactory* loaded = [] {
        benchlib::LongTabla tabla;
        for (int n : sizes)
        {
            tabla.addTheka (n, false);
            tabla.addTheka (n, true);
        }
        QBInstrument* instrument = tabla.load ("zyrender_bench.hvb");
        return instrument == nullptr ? nullptr : instrument->getCurrentCatalogue();
    }();
    return loaded;
}

void BM_Preview (benchmark::State& state, bool points)
{
    const int n = static_cast<int> (state.range (0));
    auto* item = benchlib::findLongItem<QBRhythmicPattern> (catalogue(),
                                                            benchlib::longName ("Theka", n, points ? " points" : ""));
    if (item == nullptr)
    {
        state.SkipWithError ("the item did not load");
        return;
    }
    QBCompositionsMgr& manager = QBCompositionsMgr::instance();
    manager.selectInstrument ("Tabla");
    manager.setCurrentItem (item);
    // The preview's sequence lives as long as the plug-in and is emptied before each render, keeping its
    // room: one of each size serves every run of that size.
    static std::map<std::pair<int, bool>, std::unique_ptr<ZYMidiSequence>> sequences;
    auto& kept = sequences[{ n, points }];
    if (kept == nullptr)
        kept = std::make_unique<ZYMidiSequence>();
    ZYMidiSequence& sequence = *kept;
    for (auto _ : state)
    {
        QBInstrumentTrack* track = manager.newPreviewComposition (item);
        if (track == nullptr)
        {
            state.SkipWithError ("no preview composition");
            return;
        }
        sequence.clear();
        track->setOutput (&sequence);
        track->render (1, 1, 2);
        sequence.rebuildTimeIndex();
        track->setOutput (nullptr);
    }
    state.counters["events"] = sequence.getNumEvents();
    state.counters["stroke_time"] = benchmark::Counter (
        static_cast<double> (n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// As many controller events as the render with points gives, two cycles of ticks apart.
void BM_PreviewReference (benchmark::State& state)
{
    const int n = static_cast<int> (state.range (0));
    static std::map<int, int> counts;
    if (counts.find (n) == counts.end())
    {
        auto* item =
            benchlib::findLongItem<QBRhythmicPattern> (catalogue(), benchlib::longName ("Theka", n, " points"));
        QBCompositionsMgr& manager = QBCompositionsMgr::instance();
        manager.selectInstrument ("Tabla");
        QBInstrumentTrack* track = item == nullptr ? nullptr : manager.newPreviewComposition (item);
        if (track == nullptr)
        {
            state.SkipWithError ("no preview composition");
            return;
        }
        ZYMidiSequence sequence;
        track->setOutput (&sequence);
        track->render (1, 1, 2);
        track->setOutput (nullptr);
        counts[n] = sequence.getNumEvents();
    }
    const int events = counts[n];
    const double ticksApart = 2.0 * 480.0 * n / events;
    juce::MidiMessageSequence sequence;
    for (auto _ : state)
    {
        sequence.clear();
        for (int e = 0; e < events; ++e)
            sequence.addEvent (juce::MidiMessage::controllerEvent (1, 11, e & 127), static_cast<int> (e * ticksApart));
    }
    state.counters["events"] = sequence.getNumEvents();
    state.counters["stroke_time"] = benchmark::Counter (
        static_cast<double> (n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE (BM_Preview, points, true)->Arg (160)->Arg (1600)->Arg (16000)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_Preview, plain, false)->Arg (160)->Arg (1600)->Arg (16000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_PreviewReference)->Arg (160)->Arg (1600)->Arg (16000)->Unit (benchmark::kMillisecond);

} // namespace

int main (int argc, char** argv)
{
    // Time per stroke: with points against the same item without them, and each kind at 16,000 strokes
    // against 160 (1 when a stroke costs the same however long the item; 1.5 when it costs half as much
    // again).
    return zybench::runWithRatios (
        argc, argv,
        {
            { "160 strokes: points / plain", "BM_Preview/points/160", "BM_Preview/plain/160", "stroke_time" },
            { "1,600 strokes: points / plain", "BM_Preview/points/1600", "BM_Preview/plain/1600", "stroke_time" },
            { "16,000 strokes: points / plain", "BM_Preview/points/16000", "BM_Preview/plain/16000", "stroke_time" },
            { "points: 16,000 / 160 strokes", "BM_Preview/points/16000", "BM_Preview/points/160", "stroke_time" },
            { "plain: 16,000 / 160 strokes", "BM_Preview/plain/16000", "BM_Preview/plain/160", "stroke_time" },
            { "plain loop: 16,000 / 160 strokes", "BM_PreviewReference/16000", "BM_PreviewReference/160",
              "stroke_time" },
            { "16,000 strokes: points / plain loop", "BM_Preview/points/16000", "BM_PreviewReference/16000",
              "stroke_time" },
            { "160 strokes: points / plain loop", "BM_Preview/points/160", "BM_PreviewReference/160", "stroke_time" },
        });
}
