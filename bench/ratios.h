// SPDX-License-Identifier: MIT
// What every benchmark program runs its benchmarks with: repetitions interleaved at random
// (a shared machine's load falls on both sides of a comparison), the median of each, and a
// table of the ratios the program compares, each of one clock with the same clock.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace pictavo::bench {

// Which median a ratio divides: wall-clock time, processor time (of the thread, or of the
// process where the benchmark says so), or a counter the benchmark sets.
struct Measure {
    enum Kind { Wall, Cpu, Counter } kind = Wall;
    std::string counter = {};
};
inline const Measure Wall{Measure::Wall};
inline const Measure Cpu{Measure::Cpu};

struct Ratio {
    std::string label;
    std::string ours;  // benchmark names as registered, "/" and the arguments after
    std::string baseline;
    Measure measure;
    // Why the two do not do the same work; the row is then printed without a ratio.
    std::string notComparable = {};
};

struct Medians {
    double wall = 0;  // milliseconds
    double cpu = 0;   // milliseconds
    std::map<std::string, double> counters;
};

// Runs the registered benchmarks: by default five repetitions of each, interleaved at random,
// reporting only their aggregates (the command line may say otherwise). Returns the median of
// each benchmark (its only run when not repeated), by registered name.
std::map<std::string, Medians> runBenchmarks(int argc, char **argv);

// Prints a table of the ratios, ours over the baseline (lower is better), from the medians.
void printRatios(const std::map<std::string, Medians> &medians, const std::vector<Ratio> &ratios);

}  // namespace pictavo::bench
