#pragma once
// The usual console table, followed by the ratios of pairs of cases measured in the same run: each
// pair compares one counter (bytes or items per second) of a case with that of its reference. With
// --benchmark_repetitions the medians are compared, otherwise the single runs.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zybench
{

struct Ratio
{
    std::string label;
    std::string measured;  // the case's name
    std::string reference; // its reference's name
    std::string counter;   // "bytes_per_second", "items_per_second" or a time per item ("..._time", seconds)
};

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    explicit RatioReporter (std::vector<Ratio> ratios) : ratios_ (std::move (ratios)) {}

    void ReportRuns (const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
        {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (! median && run.run_type != Run::RT_Iteration)
                continue;
            const std::string name = run.run_name.str();
            for (const auto& [counter, value] : run.counters)
            {
                auto& slot = values_[name][counter];
                // A median replaces the single runs it summarises.
                if (median || ! slot.second)
                    slot = { static_cast<double> (value), median };
            }
        }
        ConsoleReporter::ReportRuns (runs);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const Ratio& r : ratios_)
        {
            const double m = value (r.measured, r.counter);
            const double ref = value (r.reference, r.counter);
            if (m <= 0 || ref <= 0)
                continue;
            const bool bytes = r.counter == "bytes_per_second";
            const bool time = r.counter.size() > 5 && r.counter.compare (r.counter.size() - 5, 5, "_time") == 0;
            const double scale = time ? 1e9 : bytes ? 1e-6 : 1e-3;
            const char* unit = time ? "ns" : bytes ? "MB/s" : "k items/s";
            std::printf ("%-44s %9.2f %s, reference %9.2f %s, ratio %.3f\n", r.label.c_str(), m * scale, unit,
                         ref * scale, unit, m / ref);
        }
    }

private:
    double value (const std::string& name, const std::string& counter) const
    {
        auto run = values_.find (name);
        if (run == values_.end())
            return 0;
        auto c = run->second.find (counter);
        return c == run->second.end() ? 0 : c->second.first;
    }

    std::vector<Ratio> ratios_;
    // run name -> counter -> (value, is a median)
    std::map<std::string, std::map<std::string, std::pair<double, bool>>> values_;
};

// Runs the benchmarks given on the command line with the ratio table at the end.
inline int runWithRatios (int argc, char** argv, std::vector<Ratio> ratios)
{
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    RatioReporter reporter (std::move (ratios));
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace zybench
