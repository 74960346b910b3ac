// Long patterns loaded and built, per element, at n = 160, 1,600 and 16,000 elements:
//   loading a component file holding "Theka n" and "Echo n" (element i of the echo plays element i of
//   the theka), against the same file with "Copy n" in place of the echo (as many elements, playing
//   strokes), in the same run;
//   building "Echo n" in code, element by element, against building "Copy n" (each pass with a new
//   "Theka n", so that nothing the engine keeps of it carries over from one pass to the next).
// The loads are per element of the two patterns together; the builds per element of the one built.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "LongTabla.h"
#include "RatioReporter.h"
#include "compositions/QBCompositionsMgr.h"
#include "persist/QBReadingContext.h"
#include "rhythm/QBRhythmicPattern.h"

namespace
{

// The component file's text of a tabla with "Theka n" and either "Echo n" or "Copy n".
const std::string& componentsText (int n, bool echo)
{
    static std::map<std::pair<int, bool>, std::string> texts;
    auto found = texts.find ({ n, echo });
    if (found != texts.end())
        return found->second;
    benchlib::LongTabla tabla;
    QBRhythmicPattern* theka = tabla.addTheka (n, false);
    if (echo)
        tabla.addEcho (theka, n);
    else
        tabla.addCopy (theka, n);
    return texts[{ n, echo }] = tabla.componentsText();
}

void BM_Load (benchmark::State& state, bool echo)
{
    QBCompositionsMgr::instance().setFileVersion ("HV312");
    const int n = static_cast<int> (state.range (0));
    const std::string& text = componentsText (n, echo);
    for (auto _ : state)
    {
        std::unique_ptr<QBInstrument> read = benchlib::readComponents (text);
        const auto* second = benchlib::findLongItem<QBRhythmicPattern> (read ? read->getCurrentCatalogue() : nullptr,
                                                                        benchlib::longName (echo ? "Echo" : "Copy", n));
        if (second == nullptr || second->elementCount() != static_cast<std::size_t> (n))
        {
            state.SkipWithError ("the file did not read back");
            return;
        }
        state.PauseTiming();
        read.reset();
        state.ResumeTiming();
    }
    state.counters["element_time"] =
        benchmark::Counter (2.0 * n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Build (benchmark::State& state, bool echo)
{
    const int n = static_cast<int> (state.range (0));
    for (auto _ : state)
    {
        state.PauseTiming();
        auto tabla = std::make_unique<benchlib::LongTabla>();
        QBRhythmicPattern* theka = tabla->addTheka (n, false);
        state.ResumeTiming();
        std::unique_ptr<QBRhythmicPattern> built (echo ? benchlib::LongTabla::echo (theka, n)
                                                       : benchlib::LongTabla::copy (theka, n));
        benchmark::DoNotOptimize (built.get());
        state.PauseTiming();
        {
            // Deleted as a catalogue deletes its items: the elements leave their items' lists of users as
            // they are (taking one user at a time out of a list of thousands costs more than the build).
            QBClearingScope clearing;
            built.reset();
            tabla.reset();
        }
        state.ResumeTiming();
    }
    state.counters["element_time"] = benchmark::Counter (
        static_cast<double> (n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE (BM_Load, echo, true)->Arg (160)->Arg (1600)->Arg (16000)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_Load, copy, false)->Arg (160)->Arg (1600)->Arg (16000)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_Build, echo, true)->Arg (160)->Arg (1600)->Arg (16000)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_Build, copy, false)->Arg (160)->Arg (1600)->Arg (16000)->Unit (benchmark::kMillisecond);

} // namespace

int main (int argc, char** argv)
{
    // Time per element: the echo against the copy at each size, and each kind at 16,000 elements
    // against 160 (1 when an element costs the same however long the pattern).
    return zybench::runWithRatios (
        argc, argv,
        {
            { "load 160: echo / copy", "BM_Load/echo/160", "BM_Load/copy/160", "element_time" },
            { "load 1,600: echo / copy", "BM_Load/echo/1600", "BM_Load/copy/1600", "element_time" },
            { "load 16,000: echo / copy", "BM_Load/echo/16000", "BM_Load/copy/16000", "element_time" },
            { "load echo: 16,000 / 160", "BM_Load/echo/16000", "BM_Load/echo/160", "element_time" },
            { "load copy: 16,000 / 160", "BM_Load/copy/16000", "BM_Load/copy/160", "element_time" },
            { "build 160: echo / copy", "BM_Build/echo/160", "BM_Build/copy/160", "element_time" },
            { "build 1,600: echo / copy", "BM_Build/echo/1600", "BM_Build/copy/1600", "element_time" },
            { "build 16,000: echo / copy", "BM_Build/echo/16000", "BM_Build/copy/16000", "element_time" },
            { "build echo: 16,000 / 160", "BM_Build/echo/16000", "BM_Build/echo/160", "element_time" },
            { "build copy: 16,000 / 160", "BM_Build/copy/16000", "BM_Build/copy/160", "element_time" },
        });
}
