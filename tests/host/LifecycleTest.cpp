// The simulator's order of calls: start, frames, focus, vessels that appear
// and go while running, the end of the session; and the MFD modes.
#include "HostFixture.h"

#include "host/world.h"

namespace {

using Strings = std::vector<std::string>;

// The focus is on B, the last vessel, so a test can tell an explicit focus from the first-vessel
// default. X is a plain Box and adds no probe reports.
const std::string twoProbes = Ships("A:Probe\nEND\nX:Box\nEND\nB:Probe\nEND\n", "B");

// As the simulator starts (measured with a vessel module that logs its
// callbacks): every vessel made, then the focus, before the saved links are
// made, then every clbkPostCreation.
TEST_F(HostTest, StartCreatesInFileOrderThenTheFocusThenPostCreation)
{
    Start(twoProbes);
    EXPECT_EQ(Probes(),
              (Strings{" InitModule", "A ovcInit", "A clbkSetClassCaps", "A clbkLoadStateEx",
                       "B ovcInit", "B clbkSetClassCaps", "B clbkLoadStateEx", "B clbkFocusChanged",
                       "A clbkPostCreation", "B clbkPostCreation"}));
    auto focus = ProbeEvents("clbkFocusChanged");
    EXPECT_EQ(focus[0]["focus"], true);
    EXPECT_EQ(focus[0]["new"], "B");
    EXPECT_EQ(focus[0]["old"], "");
    EXPECT_EQ(ProbeEvents("ovcInit")[0]["fmodel"], 1);
}

TEST_F(HostTest, WithoutFocusSectionTheFirstVesselHasTheFocus)
{
    Start(Ships("X:Box\nEND\nA:Probe\nEND\n"));
    EXPECT_EQ(host->focus(), Ship("X"));
}

TEST_F(HostTest, FrameRunsPreStepsThenPostStepsThenTheFocusHud)
{
    auto o = Options();
    o.hud = true;
    o.line = sim::HostLine::V2016; // the probe's HUD is VESSEL2's
    Load(twoProbes, o);
    host->start();
    capture.clear();
    host->frame(0.5);
    host->frame(0.5);
    EXPECT_EQ(Probes(),
              (Strings{"A clbkPreStep", "B clbkPreStep", "A clbkPostStep", "B clbkPostStep",
                       "B clbkDrawHUD", "A clbkPreStep", "B clbkPreStep", "A clbkPostStep",
                       "B clbkPostStep", "B clbkDrawHUD"}));
    // As the simulator tells them (measured in it): the pre-step gets the
    // step's start, the post-step its end, and oapiGetSimTime answers the
    // start in both.
    const struct {
        const char *step;
        double simt, now;
    } told[] = {{"clbkPreStep", 0.5, 0.5}, {"clbkPostStep", 1.0, 0.5}};
    for (const auto &k : told) {
        sim::Json e = ProbeEvents(k.step)[2];
        EXPECT_EQ(e["simt"], k.simt) << k.step;
        EXPECT_EQ(e["dt"], 0.5) << k.step;
        EXPECT_DOUBLE_EQ(e["mjd"].get<double>(), 51544.5 + k.simt / 86400) << k.step;
        EXPECT_EQ(e["now"], k.now) << k.step;
    }
    EXPECT_EQ(host->time(), 1.0);
    // Records of the pre-step carry the frame's start, those after it its end.
    std::vector<double> times;
    for (const auto &r : capture.records)
        times.push_back(r.t);
    EXPECT_EQ(times, (std::vector<double>{0, 0, 0.5, 0.5, 0.5, 0.5, 0.5, 1, 1, 1}));
}

TEST_F(HostTest, ManyFramesDoNotDriftInTime)
{
    Start(Ships("X:Box\nEND\n"));
    for (int i = 0; i < 1000; ++i)
        host->frame(0.01);
    EXPECT_EQ(host->frames(), 1000);
    // The tolerance leaves room for rounding only; one frame lost or counted twice would be off by
    // 0.01.
    EXPECT_NEAR(host->time(), 10.0, 1e-12);
}

TEST_F(HostTest, FocusPassesFromTheLoserToTheGainer)
{
    Start(twoProbes);
    capture.clear();
    ASSERT_TRUE(host->setFocus(Ship("A")));
    // Both vessels are told the same new and old names; only the focus flag says which side each
    // is on.
    EXPECT_EQ(Probes(), (Strings{"B clbkFocusChanged", "A clbkFocusChanged"}));
    auto calls = ProbeEvents("clbkFocusChanged");
    EXPECT_EQ(calls[0]["focus"], false);
    EXPECT_EQ(calls[1]["focus"], true);
    for (const auto &c : calls) {
        EXPECT_EQ(c["new"], "A");
        EXPECT_EQ(c["old"], "B");
    }
    auto events = capture.events("focus");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["from"], "B");
    EXPECT_EQ(events[0]["to"], "A");

    capture.clear();
    EXPECT_TRUE(host->setFocus(Ship("A")));
    EXPECT_TRUE(capture.records.empty()) << "the focus did not change";
    // The API call returns the vessel that had the focus before, not the one that gains it.
    EXPECT_EQ(oapiSetFocusObject(Ship("X")), Ship("A"));
    EXPECT_EQ(oapiGetFocusObject(), Ship("X"));
}

TEST_F(HostTest, VesselCreatedWhileRunningSkipsTheScenarioBlock)
{
    Start(twoProbes);
    capture.clear();
    std::string error;
    SimVessel *c = host->create("C", "Probe", &error);
    ASSERT_NE(c, nullptr) << error;
    EXPECT_EQ(Probes(), (Strings{"C ovcInit", "C clbkSetClassCaps", "C clbkPostCreation"}));
    EXPECT_EQ(host->create("C", "Box", &error), nullptr);
    EXPECT_EQ(error, "a vessel named C exists");
    EXPECT_EQ(host->create("D", "Nope", &error), nullptr);
    EXPECT_EQ(error, "unknown vessel class Nope (no Config/Vessels/Nope.cfg under " +
                         std::string(FIXTURE_ROOT) + ")");
    EXPECT_EQ(oapiGetVesselCount(), 4u);
    EXPECT_EQ(oapiGetVesselByIndex(3), c);
}

TEST_F(HostTest, DeletedVesselLetsGoOfItsLinksAndItsHandleIsNotReused)
{
    // A chain, A holding B and B holding C, so deleting B has to undo one link where it is the
    // child and one where it is the parent.
    Start(Ships("A:Probe\nEND\nB:Probe\n  ATTACHED 0:0,A\nEND\nC:Probe\n  ATTACHED 0:0,B\nEND\n",
                "B"));
    SimVessel *b = Ship("B");
    ASSERT_EQ(Ship("C")->parent(), b);
    capture.clear();
    ASSERT_TRUE(host->remove(b));
    // The focus moves away while B still exists; its ovcExit comes last.
    EXPECT_EQ(Probes(), (Strings{"B clbkFocusChanged", "A clbkFocusChanged", "B ovcExit"}));
    EXPECT_EQ(host->focus(), Ship("A"));
    Strings links;
    for (const auto &e : capture.events())
        if (e["kind"] == "detach")
            links.push_back(e["parent"].get<std::string>() + ">" + e["child"].get<std::string>());
    EXPECT_EQ(links, (Strings{"A>B", "B>C"}));
    EXPECT_EQ(Ship("C")->parent(), nullptr);
    static char name[] = "B";
    EXPECT_EQ(oapiGetVesselByName(name), nullptr);
    EXPECT_EQ(oapiGetVesselInterface(b), nullptr);
    EXPECT_EQ(oapiGetVesselCount(), 2u);
    // The old pointer still serves as a handle after removal, but a second removal is refused.
    EXPECT_FALSE(host->remove(b));

    std::string error;
    SimVessel *again = host->create("B", "Probe", &error);
    ASSERT_NE(again, nullptr) << error;
    // The name can be used again, but the new vessel gets a different handle, so a stale one
    // cannot reach it.
    EXPECT_NE(again, b);
    char buf[8];
    oapiGetObjectName(b, buf, sizeof buf); // a gone vessel keeps its name
    EXPECT_STREQ(buf, "B");
}

// As the simulator's oapiDeleteVessel (measured in it): the vessel is still
// found and stepped through the frame that follows, and goes at its end,
// after the post-steps, its links undone then.
TEST_F(HostTest, DeletedWhileRunningTheVesselGoesAtTheEndOfTheNextFrame)
{
    Start(Ships("A:Probe\nEND\nB:Probe\n  ATTACHED 0:0,A\nEND\n", "A"));
    SimVessel *b = Ship("B");
    host->frame(0.5);
    capture.clear();
    ASSERT_TRUE(host->deleteVessel(b));
    EXPECT_EQ(host->find("B"), b);
    EXPECT_EQ(capture.events("delete").size(), 1u);
    host->frame(0.5);
    EXPECT_EQ(Probes(), (Strings{"A clbkPreStep", "B clbkPreStep", "A clbkPostStep",
                                 "B clbkPostStep", "B ovcExit"}));
    EXPECT_EQ(host->find("B"), nullptr);
    auto detach = capture.events("detach");
    ASSERT_EQ(detach.size(), 1u);
    EXPECT_EQ(capture.events("delete").size(), 1u) << "told once, when asked";
    double at = -1;
    for (const auto &r : capture.records)
        if (r.key == "event" && r.value["kind"] == "detach")
            at = r.t;
    EXPECT_EQ(at, 1.0) << "at the end of the frame";
    host->frame(0.5);
    EXPECT_EQ(Probes("clbkPreStep"), (Strings{"A clbkPreStep", "B clbkPreStep", "A clbkPreStep"}));
    EXPECT_FALSE(host->deleteVessel(b));
}

// The focus of a vessel that goes passes to the nearest of the others, as
// in the simulator (measured with ships 20, 35, 50 and 200 m away).
TEST_F(HostTest, FocusOfAVesselThatGoesPassesToTheNearestOther)
{
    auto at = [](const char *name, double y) {
        return std::string(name) + ":Box\n  RPOS 7000000 " + std::to_string(y) + " 0\nEND\n";
    };
    Start(Ships(at("C", 200) + at("A", 50) + at("F", 0) + at("B", 20) + at("D", 35), "F"));
    Strings took;
    for (const char *gone : {"F", "B", "D"}) {
        ASSERT_TRUE(host->deleteVessel(Ship(gone)));
        host->frame(0.1);
        took.push_back(host->focus()->name);
    }
    EXPECT_EQ(took, (Strings{"B", "D", "A"}));
}

// Made at the focus vessel's state, as the referee's probe makes one in the
// simulator, whose new vessels start with their tanks full (measured: a
// Shuttle-A of 13000 kg made beside one half full weighs 87200 kg).
TEST_F(HostTest, VesselCreatedWhileRunningStartsAtTheFocusWithFullTanks)
{
    Start(Ships("A:Box\n  RPOS 1 2 3\nEND\nF:Box\n  RPOS 7000000.5 5 -6\n  RVEL 10 20 30\n"
                "  AROT 0 -40 0\nEND\n",
                "F"));
    std::string error;
    SimVessel *t = host->create("T", "Tanker", &error);
    ASSERT_NE(t, nullptr) << error;
    EXPECT_EQ(t->iface->GetMass(), 13000.0 + 71500 + 2700);
    EXPECT_EQ(t->iface->GetEmptyMass(), 13000.0);
    std::string saved = host->saveText();
    std::string block = saved.substr(saved.find("T:Tanker"));
    block = block.substr(0, block.find("END\n"));
    EXPECT_EQ(block, "T:Tanker\n  STATUS Orbiting Earth\n  RPOS 7000000.5 5 -6\n  RVEL 10 20 30\n"
                     "  AROT 0 -40 0\n  PRPLEVEL 0:1.000000 1:1.000000\n");
}

TEST_F(HostTest, EndOfSessionDestroysEveryVesselThenUnloadsTheModule)
{
    Start(twoProbes);
    capture.clear();
    host->end();
    // The module leaves only after its last vessel is destroyed, since ovcExit is an export of
    // that module.
    EXPECT_EQ(Probes(), (Strings{"A ovcExit", "B ovcExit", " ExitModule"}));
    host->end();
    // The capture is not cleared between the calls, so a repeated shutdown would raise the count
    // above three.
    EXPECT_EQ(Probes().size(), 3u) << "ends once";
}

TEST_F(HostTest, MfdsKeepTheirModesAndReportChanges)
{
    Start(twoProbes);
    EXPECT_EQ(oapiGetMFDMode(MFD_LEFT), 1);
    EXPECT_EQ(oapiGetMFDMode(MFD_RIGHT), 2);
    EXPECT_EQ(oapiGetMFDMode(2), MFD_NONE);
    capture.clear();
    // Of these four calls two count: the first closes the left MFD and the last sets the right one
    // to 5. The repeated close and the call for MFD 3 record nothing.
    oapiOpenMFD(MFD_NONE, MFD_LEFT);
    oapiOpenMFD(MFD_NONE, MFD_LEFT);
    oapiOpenMFD(7, 3);
    oapiOpenMFD(5, MFD_RIGHT);
    EXPECT_EQ(oapiGetMFDMode(MFD_LEFT), MFD_NONE);
    EXPECT_EQ(oapiGetMFDMode(MFD_RIGHT), 5);
    auto events = capture.events("mfd");
    ASSERT_EQ(events.size(), 2u) << "only real changes";
    EXPECT_EQ(events[0], (sim::Json{{"kind", "mfd"}, {"mfd", 0}, {"mode", 0}}));
    EXPECT_EQ(events[1], (sim::Json{{"kind", "mfd"}, {"mfd", 1}, {"mode", 5}}));
}

TEST(Date2Int, CountsYearMonthAndDay)
{
    struct Case {
        const char *date;
        int value;
    } cases[] = {{"Apr 25 2006", 60425},
                 {"dec 31 1999", 991231},
                 {"JAN 01 2000", 101},
                 {"Sep 09 2010", 100909},
                 {"Apr 25", 0}};
    for (const Case &c : cases) {
        // A copy, because the function is given a writable character pointer and the table holds
        // literals.
        std::string d = c.date;
        EXPECT_EQ(Date2Int(&d[0]), c.value) << c.date;
    }
    EXPECT_EQ(Date2Int(nullptr), 0);
}

} // namespace
