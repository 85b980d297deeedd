#include "Scale.h"

#include "World.h"
#include "host/journal.h"
#include "module/MultiStringList.h"
#include "reset.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// Mean time of one call in seconds, over at least 0.3 s and 3 calls.
template <class F> double SecondsPerCall(F &&f)
{
    long n = 0;
    Clock::time_point start = Clock::now();
    double elapsed = 0;
    do {
        f();
        ++n;
        elapsed = Seconds(start);
    } while (elapsed < 0.3 || n < 3);
    return elapsed / n;
}

// The process's peak resident memory in bytes (VmHWM).
size_t PeakBytes()
{
    FILE *f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char line[256];
    size_t kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %zu kB", &kb) == 1)
            break;
    std::fclose(f);
    return kb * 1024;
}

// The best of five read passes over a buffer of `bytes`, written first so
// that its pages are there: what streaming that much memory costs here.
double ReadPassSeconds(size_t bytes)
{
    std::vector<uint64_t> buffer(bytes / sizeof(uint64_t) + 1);
    for (size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = i;
    double best = 1e9;
    uint64_t sum = 0;
    for (int pass = 0; pass < 5; ++pass) {
        Clock::time_point start = Clock::now();
        for (uint64_t w : buffer)
            sum += w;
        best = std::min(best, Seconds(start));
    }
    if (sum == 1) // keeps the passes from being left out
        std::printf(" ");
    return best;
}

// Runs f in a child process, so that each row's peak memory is its own,
// and hands back what f returns.
template <class F> double InChild(F &&f)
{
    std::fflush(stdout);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        std::perror("palvane-bench scale: pipe");
        std::exit(1);
    }
    pid_t pid = fork();
    if (pid == 0) {
        double value = f();
        std::fflush(stdout);
        _exit(write(pipeEnds[1], &value, sizeof value) == sizeof value ? 0 : 1);
    }
    close(pipeEnds[1]);
    double value = 0;
    int status = 0;
    bool read = pid > 0 && ::read(pipeEnds[0], &value, sizeof value) == sizeof value;
    close(pipeEnds[0]);
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0 || !read) {
        std::fprintf(stderr, "palvane-bench scale: a row failed\n");
        std::exit(1);
    }
    return value;
}

// The end of a session as a test or a fuzz target has it: every vessel
// gone, the modules unloaded, then every stand-in put back (sim/reset.h).
double EndSeconds(std::unique_ptr<World> &world)
{
    Clock::time_point start = Clock::now();
    world.reset();
    sim::resetForTest();
    return Seconds(start);
}

// Decks of 20 payloads, each on its own core: the world's start, frame and
// end, its peak memory and the frame's floor, one read pass over that much.
// Returns the start's seconds.
double LoadedRow(int decks)
{
    WorldSpec spec;
    spec.decks = decks;
    spec.payloads = kMaxPayloads;
    auto world = std::make_unique<World>(spec);
    for (int i = 0; i < decks; ++i)
        if (world->payloadsHeld(i) != kMaxPayloads) {
            std::fprintf(stderr, "deck %d holds %d payloads\n", i, world->payloadsHeld(i));
            std::exit(1);
        }
    size_t vessels = world->host().all().size();
    double frame = SecondsPerCall([&] { world->host().frame(World::dt); });
    char buffer[kMultiStringListSize];
    double list = SecondsPerCall([&] {
        sim::ModuleScope module;
        world->deck(0)->BuildCoreCandidateList(buffer);
    });
    double started = world->startSeconds();
    double ended = EndSeconds(world);
    size_t peak = PeakBytes();
    double pass = ReadPassSeconds(peak);
    std::printf("%6d %8zu %9.3f %9.2f %9.3f %9.3f %7.2f %9.3f %9.3f %8.1f\n", decks, vessels,
                started, started / vessels * 1e6, frame * 1e3, pass * 1e3, frame / pass, list * 1e3,
                ended, peak / 1048576.0);
    return started;
}

// A session of plain ships with a few decks of two payloads: start and end,
// whole and per vessel; flat per-vessel columns are linear growth.
double SessionRow(int decks, int vessels)
{
    WorldSpec spec;
    spec.decks = decks;
    spec.payloads = 2;
    spec.vessels = vessels;
    auto world = std::make_unique<World>(spec);
    size_t made = world->host().all().size();
    double started = world->startSeconds();
    double ended = EndSeconds(world);
    std::printf("%6d %8zu %9.3f %9.3f %12.2f %12.2f\n", decks, made, started, ended,
                started / made * 1e6, ended / made * 1e6);
    return started;
}

} // namespace

int Scale(int maxDecks)
{
    std::printf("decks of %d payloads, each on its own core; frames without HUD\n", kMaxPayloads);
    std::printf("%6s %8s %9s %9s %9s %9s %7s %9s %9s %8s\n", "decks", "vessels", "start s",
                "us/vessel", "frame ms", "pass ms", "f/pass", "list ms", "end s", "peak MiB");
    double started[3] = {};
    const int rows[3] = {10, 100, 1000};
    for (int i = 0; i < 3; ++i)
        if (rows[i] <= maxDecks)
            started[i] = InChild([&] { return LoadedRow(rows[i]); });
    if (started[1] > 0 && started[2] > 0) {
        double growth = started[2] / started[1];
        std::printf("start of 1000 decks / 100 decks: %.1f (linear: 10; goal: at most 15) %s\n",
                    growth, growth <= 15 ? "within goal" : "MISSES GOAL");
    }

    const int sessions[][2] = {{1, 1000},  {1, 10000},   {1, 20000},
                               {1, 50000}, {100, 10000}, {100, 50000}};
    std::printf("\nstart and end of a session of plain ships and decks of 2 payloads; times in "
                "seconds, per vessel in microseconds\n");
    std::printf("%6s %8s %9s %9s %12s %12s\n", "decks", "vessels", "start s", "end s",
                "start/vessel", "end/vessel");
    for (const auto &s : sessions)
        if (s[0] <= maxDecks)
            InChild([&s] { return SessionRow(s[0], s[1]); });
    return 0;
}

} // namespace bench
