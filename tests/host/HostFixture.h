// A host session on the test root (plain classes Box and Heavy, the probe
// module) with the records captured from before the scenario is loaded.
#ifndef PALVANE_TESTS_HOSTFIXTURE_H
#define PALVANE_TESTS_HOSTFIXTURE_H

#include "ScenarioText.h"
#include "host/host.h"
#include "host/journal.h"
#include "reset.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// An empty focus skips the focus call, so the scenario names no focus vessel. The blocks go in as
// given, so each vessel in them brings its own END.
inline std::string Ships(const std::string &blocks, const std::string &focus = "")
{
    fixture::ScenarioText s;
    s.desc("A test scenario");
    if (!focus.empty())
        s.focus(focus);
    return s.ships(blocks);
}

// The private base is constructed before the members and destroyed after them, so it outlives both
// the capture and the host.
class HostTest : public ::testing::Test, private sim::FreshStandIns {
protected:
    sim::HostOptions Options()
    {
        sim::HostOptions o;
        o.root = FIXTURE_ROOT;
        o.hud = false;
        return o;
    }

    void Load(const std::string &text, sim::HostOptions o)
    {
        // The old host goes first; assignment alone would build the new one while the old still
        // existed.
        host.reset();
        host = std::make_unique<sim::Host>(std::move(o));
        host->loadText(text, "t.scn", FIXTURE_ROOT);
    }
    void Load(const std::string &text) { Load(text, Options()); }
    void Start(const std::string &text)
    {
        Load(text);
        host->start();
    }

    SimVessel *Ship(const std::string &name)
    {
        // EXPECT rather than ASSERT, because the method returns a value: an unknown name marks the
        // test failed and gives null, which Iface would then dereference.
        SimVessel *v = host->find(name);
        EXPECT_NE(v, nullptr) << name;
        return v;
    }
    VESSEL *Iface(const std::string &name) { return Ship(name)->iface; }

    // "Vessel callback" of every probe report since the last clear.
    std::vector<std::string> Probes(const char *only = nullptr)
    {
        std::vector<std::string> out;
        for (const auto &e : capture.events("probe")) {
            std::string cb = e["callback"];
            // Module-level reports have an empty vessel name, so InitModule comes out as "
            // InitModule" with a leading space.
            if (!only || cb == only)
                out.push_back(e["vessel"].get<std::string>() + " " + cb);
        }
        return out;
    }
    std::vector<sim::Json> ProbeEvents(const char *callback)
    {
        std::vector<sim::Json> out;
        for (const auto &e : capture.events("probe"))
            if (e["callback"] == callback)
                out.push_back(e);
        return out;
    }

    // Declared before the host, so it is destroyed after it and still exists while the host shuts
    // down.
    sim::Capture capture{false};
    std::unique_ptr<sim::Host> host;
};

#endif
