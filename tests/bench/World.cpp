/*
 * Generates a scenario's text from a spec, runs it in a host and times the start. The text and the
 * later lookups build vessel names with the same helpers, so an index finds the vessel written for
 * it.
 */
#include "World.h"

#include "PalvaneExports.h"
#include "ScenarioText.h"
#include "reset.h"

#include <chrono>
#include <cstdio>

namespace bench {

namespace {

std::string Numbered(const char *prefix, int i)
{
    char text[32];
    std::snprintf(text, sizeof text, "%s%d", prefix, i);
    return text;
}

std::string LoadName(int deck, int slot)
{
    return Numbered("Load", deck) + "_" + std::to_string(slot);
}

} // namespace

std::string DeckName(int i) { return Numbered("Deck", i); }
std::string CoreName(int i) { return Numbered("Core", i); }

std::string WorldScenario(const WorldSpec &spec)
{
    fixture::ScenarioText text;
    text.desc().focus(DeckName(0));
    // The plain ships come first: a lookup that walks the vessel list
    // passes them all before it meets a core.
    int fill = spec.vessels - spec.decks * (2 + spec.payloads);
    // 1000 vessels with one deck of 2 payloads give 1000 - 1 * (2 + 2) = 996 plain ships; a total
    // below what the decks need gives a negative count and adds none.
    for (int i = 0; i < fill; ++i)
        text.ship(Numbered("Ship", i), "Probe");
    for (int d = 0; d < spec.decks; ++d) {
        text.ship(CoreName(d), "Hauler");
        fixture::Lines deck = {"CORE_NAME " + CoreName(d)};
        for (int s = 0; s < spec.payloads; ++s) {
            text.ship(LoadName(d, s), "Crate");
            deck.push_back("PAYLOAD " + std::to_string(s) + " " + LoadName(d, s));
        }
        text.ship(DeckName(d), "Palvane", deck);
    }
    return text;
}

World::World(const WorldSpec &spec) : spec_(spec)
{
    sim::resetForTest();
    std::string text = WorldScenario(spec);
    // The clock starts after the reset and the text's generation, so neither counts as start time.
    auto start = std::chrono::steady_clock::now();
    sim::HostOptions o;
    o.root = FIXTURE_ROOT;
    o.linkedModules["Palvane"] = fixture::PalvaneExports();
    o.hud = spec.hud;
    host_ = std::make_unique<sim::Host>(o);
    host_->loadText(text, "bench.scn", FIXTURE_ROOT);
    host_->start();
    for (int i = 0; i < 3; ++i)
        host_->frame(dt);
    startSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    simt_ = host_->time();
    mjd_ = host_->mjd();
}

World::~World() = default;

Palvane *World::deck(int i) const
{
    // The cast is unchecked: it relies on WorldScenario giving these names the class Palvane.
    SimVessel *v = host_->find(DeckName(i));
    return v ? static_cast<Palvane *>(v->iface) : nullptr;
}

VESSEL *World::core(int i) const
{
    SimVessel *v = host_->find(CoreName(i));
    return v ? v->iface : nullptr;
}

int World::payloadsHeld(int i) const
{
    int n = 0;
    // Asks for every slot up to kMaxPayloads, whatever the spec filled, finding the deck by name
    // each time.
    for (int s = 0; s < kMaxPayloads; ++s)
        n += Vorrel::GetPayloadByIndex(deck(i), s) != nullptr;
    return n;
}

} // namespace bench
