// SPDX-License-Identifier: MIT
#include "ratios.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace pictavo::bench {

namespace {

// Keeps the median of each benchmark, or its one run when it was not repeated.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    // Coloured on a terminal only, so saved reports stay plain text.
    MedianReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_None) {}
    // The library hands over finished runs in batches, and the base class prints each batch before
    // the loop picks out what to keep. When single repetitions are reported as well, the first one
    // fills the entry and the median, which comes after them, overwrites it.
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            // A failed run adds nothing; a benchmark with no other run gets no entry, and
            // printRatios then leaves out its rows.
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            // The key is the function name and arguments alone, such as "BM_ViewerClose/200",
            // without the suffixes the library prints for iterations or process time, so a Ratio
            // can name a benchmark as it was registered.
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty()) name += '/' + run.run_name.args;
            // Mean, deviation and other aggregates are dropped here, and so is a plain run once
            // its name has an entry.
            if (!median && (run.run_type != Run::RT_Iteration || medians.count(name))) continue;
            // The multiplier is units per second: for microseconds 1e3 / 1e6 = 0.001, so 250 us
            // are kept as 0.25 ms and benchmarks of different units can be divided.
            const double toMs = 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            Medians &m = medians[name];
            m.wall = run.GetAdjustedRealTime() * toMs;
            m.cpu = run.GetAdjustedCPUTime() * toMs;
            for (const auto &[key, counter] : run.counters) m.counters[key] = counter.value;
        }
    }
    std::map<std::string, Medians> medians;
};

// Matches by prefix, so "--benchmark_repetitions=3" counts as given whatever its value; argv[0],
// the program's name, is skipped.
bool given(int argc, char **argv, const char *flag) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0) return true;
    return false;
}

// A counter the benchmark never set reads as 0, which as a baseline makes printRatios drop the
// row.
double valueOf(const Medians &m, const Measure &measure) {
    switch (measure.kind) {
        case Measure::Wall:
            return m.wall;
        case Measure::Cpu:
            return m.cpu;
        case Measure::Counter: {
            const auto it = m.counters.find(measure.counter);
            return it == m.counters.end() ? 0 : it->second;
        }
    }
    return 0;
}

std::string nameOf(const Measure &measure) {
    switch (measure.kind) {
        case Measure::Wall:
            return "wall";
        case Measure::Cpu:
            return "cpu";
        case Measure::Counter:
            return measure.counter;
    }
    return {};
}

}  // namespace

std::map<std::string, Medians> runBenchmarks(int argc, char **argv) {
    std::vector<char *> args(argv, argv + argc);
    // These strings must outlive Initialize, because args holds bare pointers into them.
    std::string repetitions = "--benchmark_repetitions=5";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    if (!given(argc, argv, "--benchmark_repetitions")) args.push_back(repetitions.data());
    if (!given(argc, argv, "--benchmark_enable_random_interleaving"))
        args.push_back(interleave.data());
    if (!given(argc, argv, "--benchmark_report_aggregates_only") &&
        !given(argc, argv, "--benchmark_display_aggregates_only"))
        args.push_back(aggregates.data());
    // Counted before the closing null is added, as argc does not include it: a bare program name
    // plus the three defaults gives 4.
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.medians;
}

void printRatios(const std::map<std::string, Medians> &medians, const std::vector<Ratio> &ratios) {
    std::printf("\nratios of medians, ours / baseline (lower is better)\n");
    std::printf("%-44s %-6s %12s %12s %7s\n", "comparison", "clock", "ours ms", "base ms", "ratio");
    for (const Ratio &r : ratios) {
        const auto ours = medians.find(r.ours), base = medians.find(r.baseline);
        // A benchmark left out by a filter on the command line has no entry, so its rows are
        // skipped.
        if (ours == medians.end() || base == medians.end()) continue;
        const double o = valueOf(ours->second, r.measure), b = valueOf(base->second, r.measure);
        if (!r.notComparable.empty()) {
            std::printf("%-44s %-6s %12.4g %12.4g     n/c  (%s)\n", r.label.c_str(),
                        nameOf(r.measure).c_str(), o, b, r.notComparable.c_str());
        } else if (b > 0) {
            std::printf("%-44s %-6s %12.4g %12.4g %7.2f\n", r.label.c_str(),
                        nameOf(r.measure).c_str(), o, b, o / b);
        }
    }
    std::fflush(stdout);
}

}  // namespace pictavo::bench
