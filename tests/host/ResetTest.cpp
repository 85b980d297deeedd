// sim::resetForTest, which every fixture runs before and after its test:
// each piece of the stand-ins' state, left dirty as a careless test would
// leave it, is back as at start; and what a process keeps stays.
#include "HostFixture.h"

#include "host/drawlog.h"
#include "host/internal.h"
#include "host/sketchpad.h"
#include "vorrel.h"

#include <windows.h>

namespace {

struct NoCallbacks : VorrelCallbacks {
    void DefineVehiclePMI() override {}
    void DefineVehicleCS() override {}
};

struct Counting : sim::Sink {
    void record(double, const std::string &, const sim::Json &) override { ++records; }
    int records = 0;
};

TEST_F(HostTest, ResetForTestPutsBackEveryPieceOfTheStandIns)
{
    // A session with the HUD drawn and a probe's dialog open.
    auto o = Options();
    o.hud = true;
    o.line = sim::HostLine::V2016; // the probe's HUD is VESSEL2's
    Load(Ships("A:Probe\nEND\nB:Box\nEND\nC:Box\nEND\n", "A"), o);
    host->start();
    host->frame(0.1);
    sim::KeyPress d;
    ASSERT_TRUE(sim::parseKey("D", d));
    host->key(d);
    HWND dialog = host->dialogOf(Ship("A"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_FALSE(sim::drawLog().empty());
    // A carrier whose module never unregisters it, holding a payload, and
    // refusals still due.
    NoCallbacks callbacks;
    Vorrel::init_vorrel(Iface("B"), &callbacks, 0, 0);
    ASSERT_EQ(sim::vorrel::carrierCount(), 1);
    char payload[] = "PAYLOAD 0 C";
    ASSERT_TRUE(Vorrel::loadState(Iface("B"), payload));
    ASSERT_NE(Vorrel::GetPayloadByIndex(Iface("B"), 0), nullptr);
    ASSERT_EQ(sim::vorrel::heldCount(), 1);
    ASSERT_TRUE(sim::vorrel::refuse("SetDetachSpeed", 3));
    // A sketchpad's font the host made and nobody released.
    static char face[] = "Arial";
    ASSERT_NE(oapiCreateFont(20, true, face), nullptr);
    ASSERT_EQ(sim::fontsInUse(), 1u);
    // A device context with a font of its own selected, neither freed.
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = CreateFontA(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    ASSERT_NE(SelectObject(dc, font), nullptr);
    // A window left open with the focus, a message posted, an error set.
    HWND left = CreateWindowExA(0, "Static", "left", WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
    ASSERT_NE(left, nullptr);
    SetFocus(left);
    PostMessageA(left, WM_USER, 1, 2);
    SetLastError(ERROR_INVALID_INDEX);
    // The subset's knobs turned.
    sim::win32::hideLibrary("Vorrel.dll");
    sim::win32::setMessageBoxAnswer(IDYES);
    sim::win32::registerResources(reinterpret_cast<HINSTANCE>(0x7150000), "/nonexistent/X.rc");
    EXPECT_EQ(CreateDialogParamA(reinterpret_cast<HINSTANCE>(0x7150000), MAKEINTRESOURCE(1),
                                 nullptr, nullptr, 0),
              nullptr);
    ASSERT_FALSE(sim::win32::lastResourceError().empty());
    // The journal: a sink, a time, the module's side, named handles.
    Counting sink;
    sim::setSink(&sink);
    sim::setTime(42.0);
    int named = 0, unnamed = 0;
    sim::nameHandle(&named, "named");
    ASSERT_EQ(sim::handleJson(&unnamed), "#1");
    ASSERT_EQ(sim::handleJson(&named), "named");
    auto *module = new sim::ModuleScope;

    sim::resetForTest();

    EXPECT_FALSE(sim::inModule());
    delete module; // gives back the side it found: the stand-ins'
    EXPECT_FALSE(sim::inModule());
    int before = sink.records;
    sim::emit("event", sim::Json::object());
    EXPECT_EQ(sink.records, before) << "no sink after the reset";
    EXPECT_EQ(sim::currentTime(), 0.0);
    EXPECT_EQ(sim::handleJson(&named), "#1") << "names forgotten, counted from 1 again";

    // The session ended: its vessels gone, its windows closed, its module
    // unloaded; the fixture still owns it.
    EXPECT_TRUE(host->living().empty());
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_TRUE(sim::HostInternals(*host).moduleList().empty());
    EXPECT_TRUE(sim::drawLog().empty());

    EXPECT_EQ(sim::vorrel::carrierCount(), 0);
    EXPECT_EQ(sim::vorrel::heldCount(), 0) << "no payload's carrier left in the index";
    EXPECT_EQ(sim::vorrel::refusalsLeft("SetDetachSpeed"), 0);

    EXPECT_EQ(sim::fontsInUse(), 0u);
    EXPECT_FALSE(DeleteDC(dc)) << "no DC left";
    EXPECT_FALSE(DeleteObject(font)) << "no font left";
    HDC fresh = CreateCompatibleDC(nullptr);
    HGDIOBJ gui = GetStockObject(DEFAULT_GUI_FONT);
    EXPECT_NE(SelectObject(fresh, gui), nullptr) << "the stock objects stay";
    EXPECT_TRUE(DeleteDC(fresh));

    EXPECT_FALSE(IsWindow(left));
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(GetActiveWindow(), nullptr);
    MSG m;
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(GetLastError(), 0u);
    EXPECT_TRUE(sim::win32::lastResourceError().empty());
    HMODULE vorrel = LoadLibraryA("Vorrel.dll");
    EXPECT_NE(vorrel, nullptr) << "no library hidden";
    FreeLibrary(vorrel);
    {
        sim::Capture answers;
        EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", MB_YESNO), IDNO);
    }

    // Kept as a process keeps them: no handle is used twice.
    HWND next =
        CreateWindowExA(0, "Static", "next", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(next, nullptr);
    EXPECT_NE(next, left);
    EXPECT_NE(next, dialog);

    // Deleting the session after the reset ends nothing twice.
    sim::Capture after;
    host.reset();
    EXPECT_TRUE(after.records.empty());
}

TEST_F(HostTest, ClearingRefusalsLeavesTheSessionAndItsCarriers)
{
    Start(Ships("B:Box\nEND\n"));
    NoCallbacks callbacks;
    Vorrel::init_vorrel(Iface("B"), &callbacks, 0, 0);
    ASSERT_TRUE(sim::vorrel::refuse("SetDetachSpeed", 3));
    sim::vorrel::clearRefusals();
    EXPECT_EQ(sim::vorrel::refusalsLeft("SetDetachSpeed"), 0);
    EXPECT_EQ(sim::vorrel::carrierCount(), 1);
    EXPECT_NE(host->find("B"), nullptr);
    Vorrel::delete_vorrel(Iface("B"));
}

} // namespace
