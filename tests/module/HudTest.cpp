// The HUD read-out: layout at several sizes, every line with its font,
// colour and alignment, the cut at the line buffer; the same read-out on the
// host's sketchpad (what the host draws through) and on a device context,
// each given back as it came.
#include "DeckFixture.h"
#include "host/drawlog.h"
#include "host/sketchpad.h"
#include "vorrel/control.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>

using fixture::Block;
using sim::Capture;
using sim::Json;

// Builds a host from a scenario, lets it draw the HUD, and keeps a copy of the drawn texts for the
// tests to search. The order is Draw once, change the deck's fields, Redraw, then look with Text
// or Lines. Tests that need the raw draw log or a context of their own use Draw for the set-up and
// then call clbkDrawHUD themselves.
class HudTest : public DeckTest {
protected:
    // Focus decides whether the control dialog is open afterwards. With the default "Deck1" the
    // deck has its dialog open once Draw returns, so the hint line is absent. Tests that want the
    // hint start on "Hauler1", move the focus to the deck and clear openDlgRequest before the next
    // frame.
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
        // The frame is given 0.0 so that a timer a test has just set is drawn as it stands: a
        // noticeTimer of -0.01 must still be below zero here.
        host->frame(0.0);
        // Replaces the copy that Text and Lines read. A change to the deck is invisible to both
        // until this has run again.
        texts = host->hudJson()["texts"];
    }
    // The first text that starts with `prefix`, or null.
    Json Text(const std::string &prefix)
    {
        // The match is case-sensitive and starts at the first character, which keeps "Payload "
        // (the notice) apart from "payload 1:" (a list row). When several lines share the prefix,
        // the first in drawing order wins.
        for (const auto &t : texts)
            if (t["text"].get<std::string>().rfind(prefix, 0) == 0)
                return t;
        // Turns into a JSON null, so callers test is_null() before they index the result.
        return nullptr;
    }
    // The texts in drawing order, so comparing the whole vector checks the order and also fails on
    // a line too many or too few.
    std::vector<std::string> Lines()
    {
        std::vector<std::string> out;
        for (const auto &t : texts)
            out.push_back(t["text"]);
        return out;
    }
    Json texts;
};

// One HUD size with the layout expected for it, in pixels: the left margin, the top of the text
// block, the height of a line and the left edge of the right-hand column. The expected positions
// in the test are sums of these.
struct Geometry {
    int w, h;
    int margin, top, line, right;
};
// GoogleTest finds this overload by argument type and prints the parameter as "1024x768" instead
// of as raw bytes.
void PrintTo(const Geometry &g, std::ostream *os) { *os << g.w << "x" << g.h; }

class HudGeometryTest : public HudTest, public ::testing::WithParamInterface<Geometry> {};

TEST_P(HudGeometryTest, LinesSitWhereTheLayoutPutsThem)
{
    const Geometry &g = GetParam();
    // Starting on Hauler1 and clearing openDlgRequest after the focus change keeps the dialog
    // closed, and the timer below zero brings up the notice, so every kind of line is on screen to
    // be measured.
    Draw(fixture::CoupledDeck(), g.w, g.h, "Hauler1");
    ASSERT_TRUE(host->setFocus(Ship("Deck1")));
    Deck()->noticeTimer = -1;
    Deck()->openDlgRequest = false;
    Redraw();
    // A failed ASSERT inside a lambda returns from the lambda alone, so one missing line does not
    // stop the checks of the lines after it.
    auto at = [&](const std::string &prefix, int x, int y) {
        Json t = Text(prefix);
        ASSERT_FALSE(t.is_null()) << prefix;
        EXPECT_EQ(t["x"], x) << prefix;
        EXPECT_EQ(t["y"], y) << prefix;
    };
    at("Hauler1, Palvane status", g.margin + 10, g.top + 2 * g.line);
    at("Jettison parameters", g.right + 10, g.top + 2 * g.line);
    // Rows count from the header at two line heights below the top. At 1024x768, payload 1 is at y
    // = 142 + 4 * 19 = 218 and x = 8 + 20 = 28, ten pixels further in than its header.
    at("payload 1:", g.margin + 20, g.top + 4 * g.line);
    at("payload 4:", g.margin + 20, g.top + 7 * g.line);
    at("speed:", g.right + 20, g.top + 4 * g.line);
    at("interval:", g.right + 20, g.top + 5 * g.line);
    at("Payload ", g.right + 10, g.top + 8 * g.line);
    // The hint hangs from the bottom edge and the middle of the HUD, not from the top and margin:
    // at 1024x768 it is at x = 512, y = 768 - 4 * 19 = 692.
    at("[Ctrl+space]", g.w / 2, g.h - 4 * g.line);
    EXPECT_EQ(Text("Hauler1")["font"]["height"], g.line);
    EXPECT_EQ(Text("speed")["font"]["height"], g.line);
}

// The last two sizes straddle the point where the line height falls to zero: 40 pixels of height
// give 1, 39 give 0. At 39 the rows of both columns share y = 7 and must still be drawn.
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
    // 255 / 1.7 is 150, which is 96 in hexadecimal.
    EXPECT_EQ(hint["color"], "#009600") << "green dimmed by 1.7";
    EXPECT_EQ(hint["align"], "center");
    EXPECT_EQ(hint["font"]["weight"], 400);
    // The gap in "Payload  jettisoned" is the empty jettisonedName, as nothing has been jettisoned
    // yet. Slots 2 and 3 are empty but keep their rows, because the list runs up to the last
    // occupied slot, here the fourth.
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
    // Zero is the edge: -0.01 still shows the notice and 0.0 already hides it.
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
    // Guards the premise: the default focus must have opened the dialog, or the missing hint would
    // prove nothing.
    ASSERT_NE(Deck()->hCtrlDlg, nullptr);
    Deck()->noticeTimer = -1;
    Redraw();
    EXPECT_TRUE(Text("[Ctrl+space]").is_null());
    EXPECT_FALSE(Text("Payload ").is_null());
}

TEST_F(HudTest, WithoutCoreTheHeaderStillShowsTheName)
{
    // No vessel named Ghost is in the scenario, so the header must come from the stored name and
    // not from a vessel that was found.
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
    // 127 characters are what a 128-byte buffer holds beside its terminator. The name of 200 fills
    // them all, so the ending ", Palvane status" is lost entirely. The header is the first text
    // drawn, hence index 0.
    EXPECT_EQ(texts[0]["text"], core.substr(0, 127));
}

TEST_F(HudTest, NoPayloadsLeavesOnlyThatLineOnTheLeft)
{
    Draw("Hauler1:Hauler\nEND\nDeck1:Palvane\n  CORE_NAME Hauler1\nEND\n");
    // One "no payloads" line stands in for the numbered rows. The hint is missing because the
    // default focus has opened the dialog, and the notice because its timer is not below zero.
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"Hauler1, Palvane status", "Jettison parameters",
                                        "no payloads", "speed:   1.0 m/s", "interval:   5 s"}));
}

TEST_F(HudTest, PayloadsButNoSlotAnsweringListsAllTwenty)
{
    Draw(fixture::CoupledDeck(), 1024, 768, "Hauler1");
    ASSERT_TRUE(host->setFocus(Ship("Deck1")));
    Deck()->openDlgRequest = false; // no dialog to ask for the slots first
    // Sets up one refusal for each of the twenty slots. The deck still has payloads, but no slot
    // yields one, so the list finds no last occupied row to stop at. A dialog opened in the same
    // frame could use up some of the refusals.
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
    // Masses are set in kilograms and shown in tonnes with two decimals, padded to five
    // characters: 0.80 gets an extra space and 12.50 does not. The speed is rounded, 2.26 to 2.3,
    // while the interval drops its fraction, 0.5 to 0.
    EXPECT_FALSE(Text("payload 1:   Probe1,    mass  0.80 t").is_null());
    EXPECT_FALSE(Text("payload 2:   Tank1,    mass 12.50 t").is_null());
    EXPECT_FALSE(Text("interval:   0 s").is_null());
    EXPECT_FALSE(Text("speed:   2.3 m/s").is_null());
}

TEST_F(HudTest, TheDeviceContextIsGivenBackAsItCame)
{
    Draw(fixture::CoupledDeck());
    HDC dc = CreateCompatibleDC(NULL);
    HUDPAINTSPEC spec = {1024, 768, 512, 384, 1.0, 10};
    // Recording starts after the context is created, so that the first win32 call seen belongs to
    // the draw itself.
    Capture c;
    InModule([&] { Deck()->clbkDrawHUD(1, &spec, dc); });
    auto calls = c.callNames("win32");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "SaveDC");
    EXPECT_EQ(calls.back(), "RestoreDC");
    EXPECT_EQ(c.calls("CreateFontA").size(), 2u);
    EXPECT_EQ(c.calls("DeleteObject").size(), 2u);
    auto saved = c.calls("SaveDC");
    auto restored = c.calls("RestoreDC");
    ASSERT_EQ(restored.size(), 1u);
    // The first argument of both calls is the device context: the one restored must be the one
    // saved.
    EXPECT_EQ(restored[0][0], saved[0][0]);
    DeleteDC(dc);
}

// The sketchpad keeps its state from one callback to the next: the draw
// sets back the font and text colour it found, releases the two fonts it
// made, calls no entry after Text (their places differ between the host's
// versions) and says it has drawn.
TEST_F(HudTest, TheSketchpadIsGivenBackWithItsFontAndColour)
{
    Draw(fixture::CoupledDeck());
    Deck()->noticeTimer = -1; // every colour change of the read-out
    HDC dc = CreateCompatibleDC(NULL);
    sim::HudSketchpad skp(dc);
    skp.beginDraw();
    static char face[] = "Courier New";
    oapi::Font *own = oapiCreateFont(12, false, face);
    skp.SetFont(own);
    skp.SetTextColor(0x00123456);
    // Counted after the test's own font is made and before the draw, so an equal count afterwards
    // means the draw has left no font behind.
    const size_t fonts = sim::fontsInUse();
    HUDPAINTSPEC spec = {1024, 768, 512, 384, 1.0, 10};
    Capture c;
    bool drawn = false;
    InModule([&] { drawn = Deck()->clbkDrawHUD(1, &spec, &skp); });
    EXPECT_TRUE(drawn);
    EXPECT_EQ(skp.font(), own);
    EXPECT_EQ(skp.textColour(), 0x00123456u);
    EXPECT_EQ(sim::fontsInUse(), fonts) << "both fonts released";
    // A list of what is allowed, so a draw that starts to use any other Sketchpad entry fails
    // below, even if the picture is right. Host calls outside the Sketchpad, such as
    // oapiCreateFont, are not held to it.
    const std::vector<std::string> early = {"Sketchpad::SetFont", "Sketchpad::SetTextAlign",
                                            "Sketchpad::SetTextColor",
                                            "Sketchpad::SetBackgroundMode", "Sketchpad::Text"};
    for (const std::string &call : c.callNames("host"))
        if (call.rfind("Sketchpad::", 0) == 0) {
            EXPECT_NE(std::find(early.begin(), early.end(), call), early.end()) << call;
        }
    // The fonts it set are the ones it made and released.
    auto made = c.calls("oapiCreateFont");
    ASSERT_EQ(made.size(), 2u);
    // The height 19 is the line height for a HUD 768 pixels high, as in the layout table.
    EXPECT_EQ(made[0], (Json{19, true, "Arial", FONT_BOLD | FONT_UNDERLINE}));
    EXPECT_EQ(made[1], (Json{19, true, "Arial", FONT_NORMAL}));
    // Sets, because a font may be selected more than once in a draw. The test's own font is taken
    // out first, since the draw selects it again to give the sketchpad back.
    std::set<Json> set, released;
    for (const Json &a : c.calls("Sketchpad::SetFont"))
        set.insert(a[1]);
    for (const Json &a : c.calls("oapiReleaseFont"))
        released.insert(a[0]);
    set.erase(sim::handleJson(own));
    EXPECT_EQ(released.size(), 2u);
    EXPECT_EQ(set, released);
    skp.endDraw();
    oapiReleaseFont(own);
    DeleteDC(dc);
}

// One layout and one set of lines: whatever the deck's state, the sketchpad
// and the device context get the same texts at the same places, in the same
// fonts and colours, and both blank the MFDs.
struct PathCase {
    // Names the case in failure output. The state function is run once, before either path draws,
    // so both start from the same deck.
    const char *what;
    int w, h;
    void (*state)(Palvane *deck);
};
void PrintTo(const PathCase &c, std::ostream *os) { *os << c.what; }

class HudPathTest : public HudTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(HudPathTest, BothPathsDrawTheSameReadOut)
{
    const PathCase &c = GetParam();
    Draw(fixture::CoupledDeck(), c.w, c.h);
    c.state(Deck());
    HDC dc = CreateCompatibleDC(NULL);
    SetTextColor(dc, 0x0080C811); // the HUD colour of both
    HUDPAINTSPEC spec = {c.w, c.h, c.w / 2, c.h / 2, 1.0, 10};
    // Draws once by the chosen path and returns each text with its place and style as one string.
    // The first draw leaves both MFDs at mode 0, so the saved modes are cleared and modes 3 and 5
    // opened again each time; without that the second path would have nothing to blank.
    auto drawn = [&](bool sketchpad) {
        Deck()->savedMfdMode[0] = Deck()->savedMfdMode[1] = kNoMfdMode;
        host->openMfd(3, 0);
        host->openMfd(5, 1);
        sim::clearDrawLog();
        sim::HudSketchpad skp(dc);
        skp.beginDraw();
        InModule([&] {
            if (sketchpad)
                Deck()->clbkDrawHUD(1, &spec, &skp);
            else
                Deck()->clbkDrawHUD(1, &spec, dc);
        });
        skp.endDraw();
        EXPECT_EQ(host->mfdMode(0), 0) << (sketchpad ? "sketchpad" : "device context");
        EXPECT_EQ(host->mfdMode(1), 0) << (sketchpad ? "sketchpad" : "device context");
        std::vector<std::string> out;
        for (const sim::DrawnText &t : sim::drawLog()) {
            // Holds the place and style only. The text is joined on as a string, so a long header
            // is not cut by this buffer.
            char line[96];
            // The mask keeps the horizontal bits: 0 for left, 6 for centre. A difference in
            // vertical alignment would not show in this comparison.
            snprintf(line, sizeof line, " @%d,%d align %u colour %06x %s %d %d %d", t.x, t.y,
                     t.align & TA_CENTER, t.color, t.font.face.c_str(), t.font.height,
                     t.font.weight, t.font.underline);
            out.push_back(t.text + line);
        }
        return out;
    };
    std::vector<std::string> onDc = drawn(false);
    // Keeps two empty logs from passing as equal. Five is the shortest read-out: two headers, "no
    // payloads", speed and interval.
    EXPECT_GE(onDc.size(), 5u);
    EXPECT_EQ(drawn(true), onDc);
    DeleteDC(dc);
}

INSTANTIATE_TEST_SUITE_P(States, HudPathTest,
                         ::testing::Values(PathCase{"notice and hint", 1024, 768,
                                                    [](Palvane *d) {
                                                        d->noticeTimer = -1;
                                                        strcpy(d->jettisonedName, "Crate1");
                                                        // Draw has left the dialog open, and the hint is
                                                        // drawn only while this handle is null.
                                                        d->hCtrlDlg = NULL;
                                                    }},
                                           PathCase{"dialog open, another size", 800, 600,
                                                    [](Palvane *) {}},
                                           PathCase{"lines of height 0", 400, 39,
                                                    [](Palvane *d) { d->hCtrlDlg = NULL; }},
                                           PathCase{"a core name cut at the line buffer", 1024, 768,
                                                    [](Palvane *d) {
                                                        memset(d->coreName, 'k', 200);
                                                        d->coreName[200] = '\0';
                                                    }},
                                           PathCase{"no payloads", 1024, 768, [](Palvane *d) {
                                                        InModule([&] {
                                                            // Keeps the focus on the deck when its payloads
                                                            // leave. Slots count from 0 here and from 1 on
                                                            // screen: 0 and 3 are the rows "payload 1:" and
                                                            // "payload 4:".
                                                            d->SetSendFocusOption(0);
                                                            d->JettisonSlot(0);
                                                            d->JettisonSlot(3);
                                                        });
                                                    }}));

// Every line of the simulator shows the same read-out: each asks the deck
// to draw on the sketchpad first, and the deck says it has drawn.
TEST_F(HudTest, EveryLineOfTheSimulatorShowsTheSameReadOut)
{
    // Stays null until the first simulator line has drawn; its texts are then the reference for
    // the others.
    Json first;
    for (sim::HostLine line : {sim::HostLine::Current, sim::HostLine::V2016,
                               sim::HostLine::V2024Classic, sim::HostLine::V2024}) {
        sim::HostOptions o = Options();
        o.hud = true;
        o.line = line;
        host = std::make_unique<sim::Host>(o);
        host->loadText(fixture::Scenario(fixture::CoupledDeck()), "test.scn", FIXTURE_ROOT);
        host->start();
        Capture c;
        Frames(2);
        EXPECT_EQ(host->mfdMode(0), 0) << sim::hostLineName(line);
        // An empty list of SaveDC calls shows that the device context path, which begins with that
        // call, was not taken.
        EXPECT_TRUE(c.calls("SaveDC").empty()) << "no device context path";
        Json texts = host->hudJson()["texts"];
        if (first.is_null())
            first = texts;
        EXPECT_EQ(texts, first) << sim::hostLineName(line);
    }
    EXPECT_GE(first.size(), 5u);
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
    // Two headers, four payload rows, speed and interval. The open dialog hides the hint, and no
    // notice is due.
    EXPECT_EQ(first.size(), 8u);
    DeleteDC(dc);
}

// The read-out keeps nothing between draws: a change of any value a line is
// made from shows in the very next draw, and a line kept from an earlier draw
// fails here.
class HudChangeTest;
// One change and its effect, given as line prefixes: `gone` must be on screen before the change
// and absent after it, `shown` must be there after it. The change is a plain function pointer, so
// its lambdas capture nothing and reach the deck through the test they are handed.
struct LaterChange {
    const char *what;
    void (*change)(HudChangeTest &);
    std::vector<std::string> shown, gone;
};
void PrintTo(const LaterChange &c, std::ostream *os) { *os << c.what; }

// Makes the protected helpers public, because the lambdas in the table are not members of the
// test. The class is declared ahead of LaterChange, which names it in its function type.
class HudChangeTest : public HudTest, public ::testing::WithParamInterface<LaterChange> {
public:
    Palvane *Deck() { return HudTest::Deck(); }
    VESSEL *Iface(const std::string &name) { return HudTest::Iface(name); }
    void Redraw() { HudTest::Redraw(); }
};

TEST_P(HudChangeTest, TheNextDrawShowsTheNewValue)
{
    const LaterChange &c = GetParam();
    Draw(fixture::CoupledDeck(), 1024, 768, "Hauler1");
    ASSERT_TRUE(host->setFocus(Ship("Deck1")));
    Deck()->openDlgRequest = false;
    Deck()->noticeTimer = -1;
    strcpy(Deck()->jettisonedName, "Crate1");
    Redraw();
    Redraw(); // a second draw of the same values, as a kept line would be
    // Without this check, a misspelt prefix in `gone` would pass as a line that has disappeared.
    for (const auto &line : c.gone)
        ASSERT_FALSE(Text(line).is_null()) << "before: " << line;
    c.change(*this);
    Redraw();
    for (const auto &line : c.shown)
        EXPECT_FALSE(Text(line).is_null()) << line;
    for (const auto &line : c.gone)
        EXPECT_TRUE(Text(line).is_null()) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Values, HudChangeTest,
    ::testing::Values(
        LaterChange{"core name",
                    [](HudChangeTest &t) { strcpy(t.Deck()->coreName, "Hauler2"); },
                    {"Hauler2, Palvane status"},
                    {"Hauler1, Palvane status"}},
        LaterChange{"core name emptied",
                    [](HudChangeTest &t) { t.Deck()->coreName[0] = '\0'; },
                    {", Palvane status"},
                    {"Hauler1, Palvane status"}},
        LaterChange{"payload name",
                    [](HudChangeTest &) { sim::vorrel::refuse("GetPayloadName", 1); },
                    {"payload 1:   ,    mass  1.00 t"},
                    {"payload 1:   Crate1,    mass  1.00 t"}},
        LaterChange{"payload mass",
                    [](HudChangeTest &t) { t.Iface("Crate1")->SetEmptyMass(2504.9); },
                    {"payload 1:   Crate1,    mass  2.50 t"},
                    {"payload 1:   Crate1,    mass  1.00 t"}},
        LaterChange{"payload mass in its last digit",
                    [](HudChangeTest &t) { t.Iface("Crate1")->SetEmptyMass(1006); },
                    {"payload 1:   Crate1,    mass  1.01 t"},
                    {"payload 1:   Crate1,    mass  1.00 t"}},
        LaterChange{"last payload leaves, the list gets shorter",
                    [](HudChangeTest &t) {
                        InModule([&] {
                            t.Deck()->SetSendFocusOption(0); // the HUD stays the deck's
                            // With slot 3 empty, slot 0 is the last occupied one, so the list
                            // shrinks from four rows to one. The jettison also puts its own name
                            // in the notice, replacing Crate1.
                            t.Deck()->JettisonSlot(3);
                        });
                    },
                    {"payload 1:   Crate1,    mass  1.00 t", "Payload Tank1 jettisoned"},
                    {"payload 2:", "payload 4:", "Payload Crate1 jettisoned"}},
        LaterChange{"every payload leaves",
                    [](HudChangeTest &t) {
                        InModule([&] {
                            t.Deck()->SetSendFocusOption(0);
                            t.Deck()->JettisonSlot(0);
                            t.Deck()->JettisonSlot(3);
                        });
                    },
                    {"no payloads"},
                    {"payload 1:", "payload 4:"}},
        LaterChange{"speed",
                    [](HudChangeTest &t) {
                        t.Deck()->jettisonSpeed = 2.26;
                        InModule([&] { t.Deck()->ApplyJettisonSettings(); });
                    },
                    {"speed:   2.3 m/s"},
                    {"speed:   1.0 m/s"}},
        LaterChange{"interval",
                    [](HudChangeTest &t) {
                        // 12.7 tells dropping the fraction from rounding: it must show as 12, not
                        // 13.
                        t.Deck()->jettisonInterval = 12.7;
                        InModule([&] { t.Deck()->ApplyJettisonSettings(); });
                    },
                    {"interval:   12 s"},
                    {"interval:   5 s"}},
        LaterChange{"notice name",
                    [](HudChangeTest &t) { strcpy(t.Deck()->jettisonedName, "Tank1"); },
                    {"Payload Tank1 jettisoned"},
                    {"Payload Crate1 jettisoned"}},
        LaterChange{
            "notice ends", [](HudChangeTest &t) { t.Deck()->noticeTimer = 0; }, {}, {"Payload "}},
        LaterChange{"dialog opens",
                    [](HudChangeTest &t) { t.Deck()->openDlgRequest = true; },
                    {},
                    {"[Ctrl+space] - open control dialog"}},
        LaterChange{"dialog opens and closes",
                    [](HudChangeTest &t) {
                        t.Deck()->openDlgRequest = true;
                        // This frame opens the dialog. The name is then changed while the dialog
                        // is up and the hint hidden, so the draw after closing must bring back the
                        // hint and also take the new name.
                        t.Redraw();
                        ASSERT_NE(t.Deck()->hCtrlDlg, nullptr);
                        t.Deck()->coreName[0] = 'X';
                        // SendMessageA returns after the dialog has handled the cancel, so the
                        // handle can be checked on the next line.
                        SendMessageA(t.Deck()->hCtrlDlg, WM_COMMAND, IDCANCEL, 0);
                        ASSERT_EQ(t.Deck()->hCtrlDlg, nullptr);
                    },
                    {"[Ctrl+space] - open control dialog", "Xauler1, Palvane status"},
                    {"Hauler1, Palvane status"}}));

TEST_F(HudTest, NamesThatFillTheirBuffersChangeInTheirLastCharacter)
{
    Draw(fixture::CoupledDeck());
    Deck()->noticeTimer = -1;
    // With the terminator these take 32 and 256 bytes. Both rounds use names of equal length, so a
    // comparison by length, or one that stops before the last character, would miss the change.
    std::string notice(31, 'n'), core(255, 'c');
    for (char last : {'a', 'b'}) {
        notice.back() = last;
        // Index 100 lies within the 127 characters shown, so this is the change the header makes
        // visible; the last character, at index 254, is cut off.
        core[100] = last;
        core.back() = last;
        strcpy(Deck()->jettisonedName, notice.c_str());
        strcpy(Deck()->coreName, core.c_str());
        Redraw();
        EXPECT_FALSE(Text("Payload " + notice + " jettisoned").is_null()) << last;
        EXPECT_EQ(texts[0]["text"], core.substr(0, 127)) << last;
    }
}

TEST_F(HudTest, TheHeaderIsCutAsTheFormattingCutsIt)
{
    Draw(fixture::CoupledDeck());
    // ", Palvane status" is 17 characters: 110 fill the 127 exactly.
    for (size_t n : {0, 109, 110, 111, 127, 200, 255, 110}) {
        std::string core(n, 'k');
        // An empty name has no character to mark; writing at index 0 would overwrite the
        // terminator.
        if (n)
            core[n / 2] = static_cast<char>('a' + n % 26); // no two alike
        strcpy(Deck()->coreName, core.c_str());
        Redraw();
        char expected[128];
        // snprintf cuts at 127 characters and terminates, which gives the expected header for
        // short and long names alike.
        snprintf(expected, sizeof expected, "%s, Palvane status", core.c_str());
        EXPECT_EQ(texts[0]["text"], expected) << n;
        EXPECT_LE(texts[0]["text"].get<std::string>().size(), 127u) << n;
    }
}

TEST_F(HudTest, TwoDecksEachShowTheirOwnLines)
{
    Draw(Block("Hauler1", "Hauler") + Block("Crate1", "Crate") +
         Block("Deck1", "Palvane", {"CORE_NAME Hauler1", "PAYLOAD 0 Crate1"}) +
         Block("Hauler2", "Hauler") + Block("Tank1", "Tank") +
         Block("Deck2", "Palvane",
               {"CORE_NAME Hauler2", "PAYLOAD 1 Tank1", "JETTISONSPEED 2", "JETTISONINT 7"}));
    for (Palvane *deck : {Deck("Deck1"), Deck("Deck2")}) {
        deck->openDlgRequest = false;
        deck->noticeTimer = -1;
    }
    strcpy(Deck("Deck1")->jettisonedName, "Probe1");
    strcpy(Deck("Deck2")->jettisonedName, "Probe2");
    // The speed of 1.0 and the interval of 5 are what a deck shows when its scenario block sets
    // neither. Deck2 sets both, and its payload sits in slot 1, so its list begins with an empty
    // first row.
    const std::vector<std::string> first = {
        "Hauler1, Palvane status", "Jettison parameters", "payload 1:   Crate1,    mass  1.00 t",
        "speed:   1.0 m/s",        "interval:   5 s",     "Payload Probe1 jettisoned"};
    const std::vector<std::string> second = {"Hauler2, Palvane status",
                                             "Jettison parameters",
                                             "payload 1:   ",
                                             "payload 2:   Tank1,    mass  1.50 t",
                                             "speed:   2.0 m/s",
                                             "interval:   7 s",
                                             "Payload Probe2 jettisoned"};
    // Each deck is drawn again after the other has been, so a line held in common by the two would
    // turn up under the wrong name.
    for (const char *focus : {"Deck1", "Deck2", "Deck1", "Deck2"}) {
        ASSERT_TRUE(host->setFocus(Ship(focus)));
        // The dialog a first focus asks for is not drawn for: close it.
        if (HWND dlg = Deck(focus)->hCtrlDlg)
            SendMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
        Redraw();
        auto lines = Lines();
        // With the dialog closed the hint may be the last line. It is the same for both decks, so
        // it is dropped rather than listed.
        if (!lines.empty() && lines.back().rfind("[Ctrl+space]", 0) == 0)
            lines.pop_back();
        EXPECT_EQ(lines, std::string(focus) == "Deck1" ? first : second) << focus;
    }
}

TEST_F(HudTest, ANewHudSizeMovesTheLinesInTheNextDraw)
{
    Draw(fixture::CoupledDeck());
    HDC dc = CreateCompatibleDC(NULL);
    struct Size {
        int w, h, headerX, headerY, speedX;
    };
    // The numbers follow from the layout table: for 1024x768 the header is at 8 + 10 = 18 and 142
    // + 2 * 19 = 180, and the speed at 675 + 20 = 695. Going back to the first size catches a
    // layout held over from the second.
    for (Size s : {Size{1024, 768, 18, 180, 695}, Size{800, 600, 16, 141, 548},
                   Size{1024, 768, 18, 180, 695}}) {
        sim::clearDrawLog();
        HUDPAINTSPEC spec = {s.w, s.h, s.w / 2, s.h / 2, 1.0, 10};
        InModule([&] { Deck()->clbkDrawHUD(0, &spec, dc); });
        const auto &log = sim::drawLog();
        ASSERT_GE(log.size(), 5u);
        EXPECT_EQ(log[0].text, "Hauler1, Palvane status");
        EXPECT_EQ(log[0].x, s.headerX) << s.w;
        EXPECT_EQ(log[0].y, s.headerY) << s.w;
        // Records that the line was found; otherwise a read-out without a speed line would skip
        // the check and pass.
        bool speed = false;
        for (const auto &t : log)
            if (t.text.rfind("speed:", 0) == 0) {
                speed = true;
                EXPECT_EQ(t.x, s.speedX) << s.w;
            }
        EXPECT_TRUE(speed) << s.w;
    }
    DeleteDC(dc);
}
