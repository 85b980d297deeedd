// A module linked into the test executable: the host enters it through the
// exports it was handed, as a load would (InitLib, then InitModule with an
// instance of its own), and its templates come from the file it names.
#include "HostFixture.h"

#include "host/controls.h"
#include "host/world.h"

namespace {

HINSTANCE g_instance = nullptr;
int g_inits = 0, g_exits = 0, g_vessels = 0;

INT_PTR CALLBACK NoteProc(HWND, UINT msg, WPARAM, LPARAM lp)
{
    if (msg == WM_INITDIALOG)
        sim::emit("event", sim::Json{{"kind", "linked-init"}, {"context", lp != 0}});
    return FALSE;
}

class Linked final : public VESSEL2 {
public:
    using VESSEL2::VESSEL2;
    int clbkConsumeBufferedKey(DWORD key, bool down, char *) override
    {
        if (down)
            oapiOpenDialogEx(g_instance, 300, NoteProc, 7, this);
        return 1;
    }
};

sim::ModuleExports LinkedExports()
{
    sim::ModuleExports e;
    e.InitModule = [](HINSTANCE h) { g_instance = h, ++g_inits; };
    e.ExitModule = [](HINSTANCE h) { g_exits += h == g_instance; };
    e.ovcInit = [](OBJHANDLE h, int f) -> VESSEL * { return ++g_vessels, new Linked(h, f); };
    e.ovcExit = [](VESSEL *v) { --g_vessels, delete static_cast<Linked *>(v); };
    e.resources = FIXTURE_ROOT "/Modules/Probe.rc";
    return e;
}

TEST_F(HostTest, LinkedModuleIsEnteredThroughTheExportsItWasHanded)
{
    g_inits = g_exits = g_vessels = 0;
    auto o = Options();
    o.linkedModules["Probe"] = LinkedExports(); // instead of Modules/Probe.so
    Load(Ships("L:Probe\nEND\n"), o);
    EXPECT_EQ(g_inits, 1);
    EXPECT_NE(g_instance, nullptr);
    host->start();
    EXPECT_EQ(g_vessels, 1);
    sim::KeyPress k;
    sim::parseKey("D", k);
    host->key(k);
    EXPECT_EQ(capture.events("linked-init").size(), 1u);
    EXPECT_EQ(host->dialogJson(Ship("L"))["title"], "Probe controls");
    host->end();
    EXPECT_EQ(g_vessels, 0);
    EXPECT_EQ(g_exits, 1);
}

TEST_F(HostTest, LinkedModuleWithoutOvcInitIsRefused)
{
    auto o = Options();
    o.linkedModules["Probe"] = sim::ModuleExports{};
    try {
        Load(Ships("L:Probe\nEND\n"), o);
        FAIL() << "accepted";
    } catch (const sim::InputError &e) {
        EXPECT_NE(std::string(e.what()).find("Probe.cfg:3: linked module Probe has no ovcInit"),
                  std::string::npos)
            << e.what();
    }
}

} // namespace
