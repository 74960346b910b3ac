// The library preview's rendering as items grow: an item of n strokes (one a beat) previewed as the
// controller previews it (a preview composition around the item, its track's render of two cycles,
// then the time index), at n = 160, 1,600 and 16,000, each with an expression point every 4 beats and,
// as its reference in the same run, the same item without points. Per stroke of the item.
#include <benchmark/benchmark.h>

#include <map>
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
    ZYMidiSequence sequence;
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
    state.counters["events"] = sequence.getEvents().getNumEvents();
    state.counters["stroke_time"] = benchmark::Counter (
        static_cast<double> (n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE (BM_Preview, points, true)->Arg (160)->Arg (1600)->Arg (16000)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_Preview, plain, false)->Arg (160)->Arg (1600)->Arg (16000)->Unit (benchmark::kMillisecond);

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
        });
}
