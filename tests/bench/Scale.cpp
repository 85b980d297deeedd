/*
 * Times generated worlds of growing size and prints two tables, the first for running costs, the
 * second for a session's start and end. Scale walks fixed lists of sizes and skips those with too
 * many decks. For each size left, Measure or StartAndEnd builds a World of its own, which is gone
 * before the next one is built.
 */
#include "Scale.h"

#include "World.h"
#include "host/journal.h"
#include "module/MultiStringList.h"

#include <chrono>
#include <cstdio>
#include <memory>

namespace bench {

namespace {

const int kPayloadsPerDeck = 2;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// Mean time of one call in microseconds, over at least 0.2 s and 3 calls.
template <class F> double MicrosPerCall(F &&f)
{
    // The clock is read after each call and its cost is part of the result. A call of 0.5 s runs 3
    // times, one of 1 ms about 200 times.
    long n = 0;
    Clock::time_point start = Clock::now();
    double elapsed = 0;
    do {
        f();
        ++n;
        elapsed = Seconds(start);
    } while (elapsed < 0.2 || n < 3);
    return elapsed / n * 1e6;
}

struct Row {
    int decks, vessels;
};

WorldSpec SpecOf(const Row &r)
{
    // The HUD stays off by default. For {1, 10} the deck, its core and two payloads make 4
    // vessels, and 6 plain ships fill up the rest.
    WorldSpec spec;
    spec.decks = r.decks;
    spec.payloads = kPayloadsPerDeck;
    spec.vessels = r.vessels;
    return spec;
}

void Measure(const Row &r)
{
    // The start time covers writing the scenario text, loading it and the frames that World's
    // constructor runs.
    Clock::time_point start = Clock::now();
    World world(SpecOf(r));
    double startSeconds = Seconds(start);

    double frame = MicrosPerCall([&] { world.host().frame(World::dt); });
    std::vector<Palvane *> decks;
    for (int i = 0; i < r.decks; ++i)
        decks.push_back(world.deck(i));
    // One call here is the pre-step and post-step of all decks at the world's frozen time, without
    // the host's own frame work. The deck pointers were gathered beforehand, so the lookups by
    // name are not timed.
    double steps = MicrosPerCall([&] {
        sim::ModuleScope module;
        for (Palvane *d : decks) {
            d->clbkPreStep(world.simt(), World::dt, world.mjd());
            d->clbkPostStep(world.simt(), World::dt, world.mjd());
        }
    });
    char buffer[kMultiStringListSize];
    int items = 0;
    double list = MicrosPerCall([&] {
        sim::ModuleScope module;
        decks[0]->BuildCoreCandidateList(buffer);
    });
    // Each call above filled the same buffer anew, so the items are counted once, outside the
    // timing.
    MultiStringList::ForEach(buffer, [&items](const char *) { ++items; });
    std::printf("%6d %8zu %9.2f %12.1f %12.1f %10.3f %12.1f %6d\n", r.decks,
                world.host().all().size(), startSeconds, frame, steps, steps / r.decks, list,
                items);
    // Large worlds take long; flushing shows each row as soon as it is done, even through a pipe.
    std::fflush(stdout);
}

} // namespace

// A session's start (reading the scenario, creating every vessel, three
// frames) and its end (every vessel gone, the modules unloaded), whole and
// per vessel: flat per-vessel columns are linear growth.
void StartAndEnd(const Row &r)
{
    Clock::time_point start = Clock::now();
    auto world = std::make_unique<World>(SpecOf(r));
    double started = Seconds(start);
    // The count must be taken while the host still exists, and outside both timings.
    size_t vessels = world->host().all().size();
    Clock::time_point end = Clock::now();
    // The world is on the heap so that its end can be timed here by itself.
    world.reset();
    double ended = Seconds(end);
    std::printf("%6d %8zu %9.3f %9.3f %12.2f %12.2f\n", r.decks, vessels, started, ended,
                started / vessels * 1e6, ended / vessels * 1e6);
    std::fflush(stdout);
}

int Scale(int maxDecks)
{
    // The first four rows grow the vessels around one deck, the others add decks. A maxDecks of
    // 100 drops the two rows with 1000.
    const Row rows[] = {{1, 10},     {1, 100},     {1, 1000},    {1, 10000},   {10, 1000},
                        {100, 1000}, {100, 10000}, {1000, 4000}, {1000, 10000}};
    std::printf("payloads per deck: %d; frames without HUD; times in microseconds\n",
                kPayloadsPerDeck);
    std::printf("%6s %8s %9s %12s %12s %10s %12s %6s\n", "decks", "vessels", "start s", "frame us",
                "deck steps", "per deck", "cand. list", "items");
    for (const Row &r : rows)
        if (r.decks <= maxDecks)
            Measure(r);

    const Row sessions[] = {{1, 1000},  {1, 10000},   {1, 20000},
                            {1, 50000}, {100, 10000}, {100, 50000}};
    std::printf("\nstart and end of a session; times in seconds, per vessel in microseconds\n");
    std::printf("%6s %8s %9s %9s %12s %12s\n", "decks", "vessels", "start s", "end s",
                "start/vessel", "end/vessel");
    for (const Row &r : sessions)
        if (r.decks <= maxDecks)
            StartAndEnd(r);
    return 0;
}

} // namespace bench
