// A stand-in simulator session for the payload library's tests, with a
// small carrier module linked in: class "Carrier" keeps its payloads through
// the library, hands it its scenario lines and steps, and writes down every
// callback the library makes, with what it saw at that moment.
#ifndef PALVANE_TESTS_VORREL_CARRIERFIXTURE_H
#define PALVANE_TESTS_VORREL_CARRIERFIXTURE_H

#include "ScenarioText.h"
#include "host/host.h"
#include "host/journal.h"
#include "reset.h"
#include "vorrel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TestCarrier final : public VESSEL2, public VorrelCallbacks {
public:
    TestCarrier(OBJHANDLE h, int fmodel) : VESSEL2(h, fmodel)
    {
        Vorrel::init_vorrel(this, this, 2, 2);
    }
    ~TestCarrier() { Vorrel::delete_vorrel(this); }

    void clbkSetClassCaps(FILEHANDLE) override
    {
        SetEmptyMass(100.0);
        Vorrel::SetMaximumPayloadsNumber(this, 20);
    }
    void clbkLoadStateEx(FILEHANDLE scn, void *status) override
    {
        char *line;
        while (oapiReadScenario_nextline(scn, line))
            if (!Vorrel::loadState(this, line))
                ParseScenarioLineEx(line, status);
    }
    void clbkSaveState(FILEHANDLE scn) override
    {
        SaveDefaultState(scn);
        Vorrel::clbkSaveState(this, scn);
    }
    void clbkPreStep(double simt, double simdt, double mjd) override
    {
        Vorrel::clbkPreStep(this, simt, simdt, mjd);
    }
    void clbkPostStep(double simt, double simdt, double mjd) override
    {
        Vorrel::clbkPostStep(this, simt, simdt, mjd);
    }

    void OnMassPropertiesChanged() override { note("mass"); }
    void OnPayloadJettisoned(UINT reserved, OBJHANDLE h) override
    {
        char name[64];
        oapiGetObjectName(h, name, sizeof name);
        note(std::string("jettisoned ") + name + (oapiGetFocusObject() == h ? " (has focus)" : ""));
    }
    void OnPayloadsChanged(UINT, UINT) override { note("changed"); }
    void DefineVehiclePMI() override
    {
        note("definePMI");
        Vorrel::DefineVehiclePMI(this);
    }
    void DefineVehicleCS() override
    {
        note("defineCS");
        Vorrel::DefineVehicleCS(this);
    }

    std::vector<std::string> log;
    // Every callback ran as module code.
    bool allInModule = true;
    // Runs inside each callback, after it is written down.
    std::function<void(const std::string &)> onCallback;

private:
    void note(const std::string &what)
    {
        log.push_back(what);
        allInModule = allInModule && sim::inModule();
        if (onCallback)
            onCallback(what);
    }
};

namespace fixture {

inline VESSEL *CarrierInit(OBJHANDLE h, int fmodel) { return new TestCarrier(h, fmodel); }
inline void CarrierExit(VESSEL *v) { delete static_cast<TestCarrier *>(v); }

// A scenario of the given ships' blocks, the focus on `focus`.
inline std::string Scenario(const std::string &ships, const std::string &focus)
{
    return ScenarioText().desc().focus(focus).ships(ships);
}

} // namespace fixture

class VorrelTest : public ::testing::Test, private sim::FreshStandIns {
protected:
    // The ships' session, started and through its first frame, in which the
    // payloads named in the scenario are attached.
    void Start(const std::string &ships, const std::string &focus = "Carrier1")
    {
        Boot(fixture::Scenario(ships, focus));
        Frames(1);
    }

    // A new session on a whole scenario text, started.
    void Boot(const std::string &scenario)
    {
        host.reset();
        sim::HostOptions o;
        o.root = FIXTURE_ROOT;
        sim::ModuleExports e;
        e.ovcInit = fixture::CarrierInit;
        e.ovcExit = fixture::CarrierExit;
        o.linkedModules["Carrier"] = e;
        o.hud = false;
        host = std::make_unique<sim::Host>(o);
        host->loadText(scenario, "test.scn", FIXTURE_ROOT);
        host->start();
    }

    void Frames(int n, double dt = 0.1)
    {
        for (int i = 0; i < n; ++i)
            host->frame(dt);
    }

    OBJHANDLE H(const std::string &name) { return host->find(name); }
    VESSEL *V(const std::string &name)
    {
        SimVessel *s = host->find(name);
        EXPECT_NE(s, nullptr) << name;
        return s ? s->iface : nullptr;
    }
    TestCarrier *C(const std::string &name = "Carrier1")
    {
        return static_cast<TestCarrier *>(V(name));
    }

    // The carrier's child point with that id, or null.
    SimAttachment *Point(const std::string &vessel, const std::string &id)
    {
        for (auto &a : host->find(vessel)->attachments)
            if (!a->toparent && a->id == id)
                return a.get();
        return nullptr;
    }

    std::unique_ptr<sim::Host> host;
};

inline bool Near(const VECTOR3 &a, double x, double y, double z, double eps = 1e-9)
{
    return std::abs(a.x - x) < eps && std::abs(a.y - y) < eps && std::abs(a.z - z) < eps;
}

#endif
