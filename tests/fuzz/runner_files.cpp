// The runner's two input files: a scenario and, after a line "%%", a
// script. Each is parsed as the runner parses it; either is fine or an
// InputError (the user's "FILE:LINE: message"), nothing else. A pair that
// parses runs for at most three seconds of simulation time (without the
// script's saves, which would write where the input says) and saves a
// scenario that loads again. The scenario and the one saved after the run
// are fixed points of a save and a reload.
#include "FuzzSession.h"
#include "script.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string scenario, script;
    fuzz::SplitRunnerFiles(std::string(reinterpret_cast<const char *>(data), size), scenario,
                           script);

    fuzz::Session s(fuzz::Journaled(data, size), size % 2 == 1);
    s.host = std::make_unique<sim::Host>(fuzz::Session::Options(true));
    sim::script::Inputs inputs;
    inputs.files = {"fuzz.scn", "fuzz.txt"};
    std::vector<sim::script::Event> events;
    try {
        s.host->loadText(scenario, "fuzz.scn", FIXTURE_ROOT);
    } catch (const sim::InputError &) {
        return 0; // a scenario that does not load has no fixed point
    }
    try {
        events = sim::script::parse(script, "fuzz.txt", *s.host, inputs);
    } catch (const sim::InputError &) {
        s.CheckLoaded(scenario);
        return 0;
    }
    events.erase(std::remove_if(events.begin(), events.end(),
                                [](const sim::script::Event &e) { return e.verb == "save"; }),
                 events.end());
    const double dt = 0.1;
    double until = std::min(3.0, (events.empty() ? 0.0 : events.back().time) + dt);
    try {
        s.host->start();
    } catch (const sim::InputError &) {
        return 0;
    }
    s.CheckStarted(scenario);
    try {
        sim::script::run(*s.host, events, dt, until);
    } catch (const sim::InputError &) {
    }
    s.ReloadSaved();
    return 0;
}
