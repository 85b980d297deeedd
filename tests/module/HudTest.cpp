// The HUD read-out: layout at several sizes, every line with its font,
// colour and alignment, the cut at the line buffer, and the device context
// given back as it came.
#include "DeckFixture.h"
#include "host/drawlog.h"
#include "vorrel/control.h"

#include <cstring>

#include <cmath>

using sim::Capture;
using sim::Json;

class HudTest : public DeckTest {
protected:
    void Draw(const std::string &ships, int w = 1024, int h = 768,
              const std::string &focus = "Deck1")
    {
        sim::HostOptions o = Options();
        o.hud = true;
        o.hudWidth = w;
        o.hudHeight = h;
        host = std::make_unique<sim::Host>(o);
        host->loadText(fixture::Scenario(ships, focus), "test.scn", FIXTURE_ROOT);
        host->start();
        Frames(1);
        Redraw();
    }
    // Draws again with the deck's state as it is now.
    void Redraw()
    {
        host->frame(0.0);
        texts = host->hudJson()["texts"];
    }
    // The first text that starts with `prefix`, or null.
    Json Text(const std::string &prefix)
    {
        for (const auto &t : texts)
            if (t["text"].get<std::string>().rfind(prefix, 0) == 0)
                return t;
        return nullptr;
    }
    std::vector<std::string> Lines()
    {
        std::vector<std::string> out;
        for (const auto &t : texts)
            out.push_back(t["text"]);
        return out;
    }
    Json texts;
};

struct Geometry {
    int w, h;
    int margin, top, line, right;
};
void PrintTo(const Geometry &g, std::ostream *os) { *os << g.w << "x" << g.h; }

class HudGeometryTest : public HudTest, public ::testing::WithParamInterface<Geometry> {};

TEST_P(HudGeometryTest, LinesSitWhereTheLayoutPutsThem)
{
    const Geometry &g = GetParam();
    Draw(fixture::CoupledDeck(), g.w, g.h, "Hauler1");
    ASSERT_TRUE(host->setFocus(Ship("Deck1")));
    Deck()->noticeTimer = -1;
    Deck()->openDlgRequest = false;
    Redraw();
    auto at = [&](const std::string &prefix, int x, int y) {
        Json t = Text(prefix);
        ASSERT_FALSE(t.is_null()) << prefix;
        EXPECT_EQ(t["x"], x) << prefix;
        EXPECT_EQ(t["y"], y) << prefix;
    };
    at("Hauler1, Palvane status", g.margin + 10, g.top + 2 * g.line);
    at("Jettison parameters", g.right + 10, g.top + 2 * g.line);
    at("payload 1:", g.margin + 20, g.top + 4 * g.line);
    at("payload 4:", g.margin + 20, g.top + 7 * g.line);
    at("speed:", g.right + 20, g.top + 4 * g.line);
    at("interval:", g.right + 20, g.top + 5 * g.line);
    at("Payload ", g.right + 10, g.top + 8 * g.line);
    at("[Ctrl+space]", g.w / 2, g.h - 4 * g.line);
    EXPECT_EQ(Text("Hauler1")["font"]["height"], g.line);
    EXPECT_EQ(Text("speed")["font"]["height"], g.line);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, HudGeometryTest,
    ::testing::Values(Geometry{1024, 768, 8, 142, 19, 675}, Geometry{800, 600, 6, 111, 15, 528},
                      Geometry{1000, 648, 8, 119, 16, 659}, Geometry{640, 81, 5, 14, 2, 422},
                      Geometry{1920, 1296, 16, 239, 33, 1264}, Geometry{400, 39, 3, 7, 0, 264},
                      Geometry{400, 40, 3, 7, 1, 264}));

TEST_F(HudTest, EveryLineHasItsFontColourAndAlignment)
{
    Draw(fixture::CoupledDeck(), 1024, 768, "Hauler1");
    ASSERT_TRUE(host->setFocus(Ship("Deck1")));
    Deck()->noticeTimer = -0.01;
    Deck()->openDlgRequest = false;
    Redraw();
    const std::string green = "#00ff00";
    Json head = Text("Hauler1, Palvane status");
    EXPECT_EQ(head["font"]["face"], "Arial");
    EXPECT_EQ(head["font"]["weight"], 700);
    EXPECT_EQ(head["font"]["underline"], true);
    EXPECT_EQ(head["color"], green);
    EXPECT_EQ(head["align"], "left");
    EXPECT_EQ(Text("Jettison parameters")["font"]["weight"], 700);
    Json body = Text("payload 1:");
    EXPECT_EQ(body["font"]["weight"], 400);
    EXPECT_EQ(body["font"]["underline"], false);
    EXPECT_EQ(body["color"], green);
    Json notice = Text("Payload ");
    EXPECT_EQ(notice["color"], "#ff0000");
    Json hint = Text("[Ctrl+space] - open control dialog");
    EXPECT_EQ(hint["color"], "#009600") << "green dimmed by 1.7";
    EXPECT_EQ(hint["align"], "center");
    EXPECT_EQ(hint["font"]["weight"], 400);
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "Hauler1, Palvane status", "Jettison parameters",
                           "payload 1:   Crate1,    mass  1.00 t",
                           "payload 2:   ", "payload 3:   ", "payload 4:   Tank1,    mass  1.50 t",
                           "speed:   1.0 m/s", "interval:   5 s", "Payload  jettisoned",
                           "[Ctrl+space] - open control dialog"}));
}

TEST_F(HudTest, TheNoticeShowsWhileTheTimerIsBelowZero)
{
    Draw(fixture::CoupledDeck());
    for (double timer : {-3.0, -0.01, 0.0, 0.5}) {
        Deck()->noticeTimer = timer;
        strcpy(Deck()->jettisonedName, "Crate1");
        Redraw();
        EXPECT_EQ(!Text("Payload Crate1 jettisoned").is_null(), timer < 0) << timer;
    }
}

TEST_F(HudTest, AnOpenDialogHidesTheHintButNotTheNotice)
{
    Draw(fixture::CoupledDeck());
    ASSERT_NE(Deck()->hCtrlDlg, nullptr);
    Deck()->noticeTimer = -1;
    Redraw();
    EXPECT_TRUE(Text("[Ctrl+space]").is_null());
    EXPECT_FALSE(Text("Payload ").is_null());
}

TEST_F(HudTest, WithoutCoreTheHeaderStillShowsTheName)
{
    Draw("Deck1:Palvane\n  CORE_NAME Ghost\nEND\n");
    EXPECT_FALSE(Text("Ghost, Palvane status").is_null());
    Deck()->coreName[0] = '\0';
    Redraw();
    EXPECT_FALSE(Text(", Palvane status").is_null());
}

TEST_F(HudTest, ALongCoreNameIsCutAtTheLineBuffer)
{
    std::string core(200, 'h');
    Draw("Deck1:Palvane\n  CORE_NAME " + core + "\nEND\n");
    EXPECT_EQ(texts[0]["text"], core.substr(0, 127));
}

TEST_F(HudTest, NoPayloadsLeavesOnlyThatLineOnTheLeft)
{
    Draw("Hauler1:Hauler\nEND\nDeck1:Palvane\n  CORE_NAME Hauler1\nEND\n");
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"Hauler1, Palvane status", "Jettison parameters",
                                        "no payloads", "speed:   1.0 m/s", "interval:   5 s"}));
}

TEST_F(HudTest, PayloadsButNoSlotAnsweringListsAllTwenty)
{
    Draw(fixture::CoupledDeck(), 1024, 768, "Hauler1");
    ASSERT_TRUE(host->setFocus(Ship("Deck1")));
    Deck()->openDlgRequest = false; // no dialog to ask for the slots first
    sim::vorrel::refuse("GetPayloadByIndex", 20);
    Redraw();
    int slots = 0;
    for (const auto &l : Lines())
        slots += l.rfind("payload ", 0) == 0;
    EXPECT_EQ(slots, 20);
    EXPECT_FALSE(Text("payload 20:").is_null());
}

TEST_F(HudTest, MassesAndIntervalAreFormattedAsThePilotReadsThem)
{
    Draw("Hauler1:Hauler\nEND\nProbe1:Probe\nEND\nTank1:Tank\nEND\n"
         "Deck1:Palvane\n  CORE_NAME Hauler1\n  JETTISONINT 0.5\n  JETTISONSPEED 2.26\n"
         "  PAYLOAD 0 Probe1\n  PAYLOAD 1 Tank1\nEND\n");
    Iface("Tank1")->SetEmptyMass(12500);
    Redraw();
    EXPECT_FALSE(Text("payload 1:   Probe1,    mass  0.80 t").is_null());
    EXPECT_FALSE(Text("payload 2:   Tank1,    mass 12.50 t").is_null());
    EXPECT_FALSE(Text("interval:   0 s").is_null());
    EXPECT_FALSE(Text("speed:   2.3 m/s").is_null());
}

TEST_F(HudTest, TheDeviceContextIsGivenBackAsItCame)
{
    Draw(fixture::CoupledDeck());
    Capture c;
    Redraw();
    auto calls = c.callNames("win32");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "SaveDC");
    EXPECT_EQ(calls.back(), "RestoreDC");
    EXPECT_EQ(c.calls("CreateFontA").size(), 2u);
    EXPECT_EQ(c.calls("DeleteObject").size(), 2u);
    auto saved = c.calls("SaveDC");
    auto restored = c.calls("RestoreDC");
    ASSERT_EQ(restored.size(), 1u);
    EXPECT_EQ(restored[0][0], saved[0][0]);
}

TEST_F(HudTest, TheReadOutIsTheSameInEveryHudMode)
{
    Draw(fixture::CoupledDeck());
    HDC dc = CreateCompatibleDC(NULL);
    std::vector<std::string> first;
    for (int mode : {0, 1, 2, 3}) {
        sim::clearDrawLog();
        HUDPAINTSPEC spec = {1024, 768, 512, 384, 1.0, 10};
        InModule([&] { Deck()->clbkDrawHUD(mode, &spec, dc); });
        std::vector<std::string> lines;
        for (const auto &t : sim::drawLog())
            lines.push_back(t.text + "@" + std::to_string(t.x) + "," + std::to_string(t.y));
        if (mode == 0)
            first = lines;
        EXPECT_EQ(lines, first) << mode;
    }
    EXPECT_EQ(first.size(), 8u);
    DeleteDC(dc);
}
