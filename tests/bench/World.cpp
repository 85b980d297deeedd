#include "World.h"

#include "DeckFixture.h"

#include <cstdio>

namespace bench {

namespace {

std::string Numbered(const char *prefix, int i)
{
    char text[32];
    std::snprintf(text, sizeof text, "%s%d", prefix, i);
    return text;
}

std::string LoadName(int deck, int slot) { return Numbered("Load", deck) + "_" + std::to_string(slot); }

} // namespace

std::string DeckName(int i) { return Numbered("Deck", i); }
std::string CoreName(int i) { return Numbered("Core", i); }

std::string ScenarioText(const WorldSpec &spec)
{
    // The plain ships come first: a lookup that walks the vessel list
    // passes them all before it meets a core.
    std::string ships;
    int fill = spec.vessels - spec.decks * (2 + spec.payloads);
    for (int i = 0; i < fill; ++i)
        ships += Numbered("Ship", i) + ":Probe\nEND\n";
    for (int d = 0; d < spec.decks; ++d) {
        ships += CoreName(d) + ":Hauler\nEND\n";
        for (int s = 0; s < spec.payloads; ++s)
            ships += LoadName(d, s) + ":Crate\nEND\n";
        ships += DeckName(d) + ":Palvane\n  CORE_NAME " + CoreName(d) + "\n";
        for (int s = 0; s < spec.payloads; ++s)
            ships += "  PAYLOAD " + std::to_string(s) + " " + LoadName(d, s) + "\n";
        ships += "END\n";
    }
    return "BEGIN_DESC\nEND_DESC\n"
           "BEGIN_FOCUS\n  Ship " + DeckName(0) + "\nEND_FOCUS\n"
           "BEGIN_SHIPS\n" + ships + "END_SHIPS\n";
}

World::World(const WorldSpec &spec) : spec_(spec)
{
    sim::HostOptions o;
    o.root = FIXTURE_ROOT;
    o.linkedModules["Palvane"] = fixture::PalvaneExports();
    o.hud = spec.hud;
    host_ = std::make_unique<sim::Host>(o);
    host_->loadText(ScenarioText(spec), "bench.scn", FIXTURE_ROOT);
    host_->start();
    for (int i = 0; i < 3; ++i)
        host_->frame(dt);
    simt_ = host_->time();
    mjd_ = host_->mjd();
}

World::~World()
{
    host_.reset();
    sim::vorrel::reset();
    sim::win32::resetConfiguration();
}

Palvane *World::deck(int i) const
{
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
    for (int s = 0; s < kMaxPayloads; ++s)
        n += Vorrel::GetPayloadByIndex(deck(i), s) != nullptr;
    return n;
}

} // namespace bench
