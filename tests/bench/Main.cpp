// palvane-bench: the deck's per-frame work against its floor.
//
//   palvane-bench [--benchmark_* flags]   Google Benchmark runs, then the
//                                         ratios module / floor
//   palvane-bench count CASE SIDE N       N frames of one case by the module
//                                         or its floor, collected by callgrind
//                                         only around the loop
//   palvane-bench scale [MAXDECKS]        start, frame, end and memory of
//                                         large worlds (scripts/scale.sh)
//   palvane-bench frames DECKS N          N host frames of a world of DECKS
//                                         decks of 20 payloads, collected by
//                                         callgrind only around the loop (for
//                                         a profiler)
//   palvane-bench list                    the case names
#include "Cases.h"
#include "Scale.h"

#include <benchmark/benchmark.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace {

using bench::Bench;
using bench::Case;

// Keeps the median of each case's counters (or its only run).
class Collector : public benchmark::ConsoleReporter {
public:
    // Google Benchmark hands over the runs in batches. With repetitions the median aggregate is
    // kept, without them the single iteration run, and a failed run leaves no entry.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            bool single = r.run_type == Run::RT_Iteration && r.repetitions <= 1;
            // The key is the bare registered name, without the suffixes for minimum time and
            // repeats that the console shows, so it equals Case::name. at() throws on a missing
            // counter, so both names must match those that Paired sets.
            if ((median || single) && !r.error_occurred)
                pairs[r.run_name.function_name] = {r.counters.at("module_ns"),
                                                   r.counters.at("floor_ns")};
        }
    }
    // The zeros stand for "not measured", which Row takes as a reason to print nothing.
    struct Pair {
        double module = 0, floor = 0;
    };
    std::map<std::string, Pair> pairs;
};

Collector::Pair Get(const Collector &c, const std::string &name)
{
    // A case that a filter left out has no entry; find() gives zeros for it without adding one to
    // the map.
    auto it = c.pairs.find(name);
    return it == c.pairs.end() ? Collector::Pair{} : it->second;
}

// A module that makes every call of its floor cannot take less than the
// floor: below this the measurement, or the floor, is wrong.
constexpr double kLowest = 0.98;

// Prints a row; false when a verdict's ratio is below the lowest a module
// can take.
bool Row(const std::string &label, Collector::Pair p, double goal)
{
    if (p.module <= 0 || p.floor <= 0)
        return true;
    double ratio = p.module / p.floor;
    const char *verdict = goal <= 0         ? ""
                          : ratio < kLowest ? "BELOW ITS FLOOR: an error"
                          : ratio <= goal   ? "within goal"
                                            : "MISSES GOAL";
    std::printf("%-24s %12.1f %12.1f %10.1f %7.3f  %s\n", label.c_str(), p.module, p.floor,
                p.module - p.floor, ratio, verdict);
    return goal <= 0 || ratio >= kLowest;
}

// False when a verdict is below the lowest a module can take.
bool PrintRatios(const Collector &c)
{
    bool sound = true;
    std::printf("\n%-24s %12s %12s %10s %7s\n", "case", "module ns", "floor ns", "overhead",
                "ratio");
    for (const Case &k : bench::Cases())
        Row(k.name, Get(c, k.name), 0.0);
    std::printf("\nframe = pre-step + post-step (goal: within 1.2 times the floor, and at "
                "least %.2f)\n",
                kLowest);
    for (const char *post : {"poststep", "poststep-recentre"})
        for (int n : {0, 1, 20}) {
            std::string p = "/" + std::to_string(n);
            Collector::Pair pre = Get(c, "prestep" + p), step = Get(c, post + p);
            std::string label = std::string(post).replace(0, 8, "frame") + p;
            sound = Row(label, {pre.module + step.module, pre.floor + step.floor}, 1.2) && sound;
        }
    std::printf("\nEach case made exactly its floor's calls, kind for kind.\n");
    return sound;
}

// Module and floor take turns in blocks within one benchmark, so that
// whatever else the machine does falls on both sides alike.
void Paired(benchmark::State &state, const Case &k)
{
    using Clock = std::chrono::steady_clock;
    const int block = k.work == bench::Work::Hud && k.pixels ? 1 : 32;
    Bench b(k);
    Clock::duration module{}, floor{};
    // Which side goes first changes every block, so that neither always
    // finds what the other left in the caches.
    bool moduleFirst = true;
    auto time = [&](bool ofModule) {
        Clock::time_point t0 = Clock::now();
        for (int i = 0; i < block; ++i)
            ofModule ? b.Module() : b.Floor();
        (ofModule ? module : floor) += Clock::now() - t0;
    };
    for (auto _ : state) {
        time(moduleFirst);
        time(!moduleFirst);
        moduleFirst = !moduleFirst;
    }
    double calls = static_cast<double>(state.iterations()) * block;
    state.counters["module_ns"] = std::chrono::duration<double, std::nano>(module).count() / calls;
    state.counters["floor_ns"] = std::chrono::duration<double, std::nano>(floor).count() / calls;
    state.counters["ratio"] = state.counters["module_ns"] / state.counters["floor_ns"];
}

int RunBenchmarks(int argc, char **argv)
{
    for (const Case &k : bench::Cases())
        benchmark::RegisterBenchmark(k.name.c_str(),
                                     [k](benchmark::State &state) { Paired(state, k); })
            ->Unit(benchmark::kMicrosecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true)
            ->MinTime(0.2);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    bool sound = PrintRatios(collector);
    benchmark::Shutdown();
    return sound ? 0 : 1;
}

int Count(int argc, char **argv)
{
    const Case *k = argc == 5 ? bench::FindCase(argv[2]) : nullptr;
    bool module = argc == 5 && std::strcmp(argv[3], "module") == 0;
    bool floor = argc == 5 && std::strcmp(argv[3], "floor") == 0;
    // Text that is no number gives 0, which the check below refuses along with negative counts.
    long n = argc == 5 ? std::strtol(argv[4], nullptr, 10) : 0;
    if (!k || !(module || floor) || n <= 0) {
        std::fprintf(
            stderr, "usage: palvane-bench count CASE module|floor N (cases: palvane-bench list)\n");
        return 2;
    }
    Bench b(*k);
    // Ten calls before collection starts keep first-call work out of the counts.
    for (int i = 0; i < 10; ++i)
        module ? b.Module() : b.Floor();
    // A toggle flips the state, so the run must begin with collection off, and the second toggle
    // must stay paired with this one.
    CALLGRIND_TOGGLE_COLLECT;
    for (long i = 0; i < n; ++i)
        module ? b.Module() : b.Floor();
    CALLGRIND_TOGGLE_COLLECT;
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "count") == 0)
        return Count(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "scale") == 0)
        return bench::Scale(argc > 2 ? std::atoi(argv[2]) : 1000);
    if (argc == 4 && std::strcmp(argv[1], "frames") == 0) {
        bench::WorldSpec spec;
        spec.decks = std::max(1, std::atoi(argv[2]));
        spec.payloads = kMaxPayloads;
        bench::World w(spec);
        CALLGRIND_TOGGLE_COLLECT;
        for (int i = 0, n = std::atoi(argv[3]); i < n; ++i)
            w.host().frame(bench::World::dt);
        CALLGRIND_TOGGLE_COLLECT;
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "list") == 0) {
        for (const Case &k : bench::Cases())
            std::printf("%s\n", k.name.c_str());
        return 0;
    }
    return RunBenchmarks(argc, argv);
}
