// A stand-in simulator session with the deck module linked in: scenarios
// in, frames, journal and records out.
#ifndef PALVANE_TESTS_DECKFIXTURE_H
#define PALVANE_TESTS_DECKFIXTURE_H

#include "Lifter.h"
#include "PalvaneExports.h"
#include "ScenarioText.h"
#include "deck/Palvane.h"
#include "host/host.h"
#include "host/journal.h"
#include "reset.h"
#include "vorrel/control.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace fixture {

// A scenario of the given ships' blocks, the focus on `focus`.
inline std::string Scenario(const std::string &ships, const std::string &focus = "Deck1")
{
    return ScenarioText().desc().focus(focus).ships(ships);
}

// Hauler1 (the core), Crate1 in slot 0 and Tank1 in slot 3 of Deck1, whose
// block ends with `deckLines`.
inline std::string CoupledDeck(const Lines &deckLines = {})
{
    Lines deck = {"CORE_NAME Hauler1", "PAYLOAD 0 Crate1", "PAYLOAD 3 Tank1"};
    deck.insert(deck.end(), deckLines.begin(), deckLines.end());
    return Block("Hauler1", "Hauler") + Block("Crate1", "Crate") + Block("Tank1", "Tank") +
           Block("Deck1", "Palvane", deck);
}

} // namespace fixture

class DeckTest : public ::testing::Test, private sim::FreshStandIns {
protected:
    sim::HostOptions Options()
    {
        sim::HostOptions o;
        o.root = FIXTURE_ROOT;
        o.linkedModules["Palvane"] = fixture::PalvaneExports();
        o.linkedModules["Lifter"] = fixture::LifterExports();
        o.hud = false;
        return o;
    }

    // Loads and starts; journal from the start when `journal` is given.
    void Start(const std::string &ships, const std::string &focus = "Deck1")
    {
        host = std::make_unique<sim::Host>(Options());
        host->loadText(fixture::Scenario(ships, focus), "test.scn", FIXTURE_ROOT);
        host->start();
    }

    void Frames(int n, double dt = 0.1)
    {
        for (int i = 0; i < n; ++i)
            host->frame(dt);
    }

    SimVessel *Ship(const std::string &name)
    {
        SimVessel *v = host->find(name);
        EXPECT_NE(v, nullptr) << name;
        return v;
    }
    VESSEL *Iface(const std::string &name) { return Ship(name)->iface; }
    Palvane *Deck(const std::string &name = "Deck1") { return static_cast<Palvane *>(Iface(name)); }

    std::unique_ptr<sim::Host> host;
};

// Runs f as module code, so that its calls across the seams are journaled.
template <class F> void InModule(F f)
{
    sim::ModuleScope scope;
    f();
}

// Index of the first call of that name in a capture, or -1.
inline int CallIndex(const std::vector<std::string> &calls, const std::string &name, int from = 0)
{
    for (size_t i = from; i < calls.size(); ++i)
        if (calls[i] == name)
            return static_cast<int>(i);
    return -1;
}

#endif
