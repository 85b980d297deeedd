// A generated world in the stand-in simulator with the deck module linked
// in: decks, each on its own core with its payloads, and plain ships to fill
// the vessel list up to a given count, in stand-ins made fresh first
// (sim::resetForTest). What it leaves when it goes, the next world or
// fixture resets (scripts/scale.sh times the two together as the end). No
// sink is set, so nothing is journaled and the stand-ins cost what they cost
// without a listener.
#ifndef PALVANE_TESTS_BENCH_WORLD_H
#define PALVANE_TESTS_BENCH_WORLD_H

#include "deck/Palvane.h"
#include "host/host.h"

#include <memory>
#include <string>

namespace bench {

struct WorldSpec {
    int decks = 1;
    int payloads = 0; // per deck, at most 20
    int vessels = 0;  // total; plain ships fill up to it
    bool hud = false; // the host draws the focus deck's HUD every frame
};

// Plain ships "Ship<n>" first, then deck i "Deck<i>" on core "Core<i>" with
// payloads "Load<i>_<slot>"; the focus is on deck 0.
std::string WorldScenario(const WorldSpec &spec);

class World {
public:
    // Loads, starts and runs a few frames so that every payload is held and
    // the core carries its mass.
    explicit World(const WorldSpec &spec);
    ~World();
    World(const World &) = delete;
    World &operator=(const World &) = delete;

    sim::Host &host() { return *host_; }
    Palvane *deck(int i = 0) const;
    VESSEL *core(int i = 0) const;
    int payloadsHeld(int i = 0) const;
    // Seconds from reading the scenario's text to the end of the first frames.
    double startSeconds() const { return startSeconds_; }
    // A time and step to hand the callbacks: the host's own, frozen.
    double simt() const { return simt_; }
    double mjd() const { return mjd_; }
    static constexpr double dt = 0.02;

private:
    WorldSpec spec_;
    std::unique_ptr<sim::Host> host_;
    double simt_ = 0, mjd_ = 0, startSeconds_ = 0;
};

std::string DeckName(int i);
std::string CoreName(int i);

} // namespace bench

#endif
