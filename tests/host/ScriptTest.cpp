// The runner's scripts: what is refused before the first frame, when events
// run, and the text transcript.
#include "HostFixture.h"

#include "host/text.h"
#include "script.h"
#include "transcript.h"

#include <cstdio>
#include <fstream>

namespace {

using sim::script::Event;

// Base for the script tests: SetUp loads two vessels, A of class Probe and X of class Box, before
// each test. Names in the scripts below are checked against that host, so a test that needs other
// options has to load again before it parses.
class ScriptTest : public HostTest {
protected:
    void SetUp() override { Load(Ships("A:Probe\nEND\nX:Box\nEND\n", "A")); }
    // Parses under the name s.txt, which is why the expected errors begin with it. Parsing takes
    // the loaded host as well as the text, because vessel and class names are checked here and not
    // when the event runs.
    std::vector<Event> Parse(const std::string &text)
    {
        return sim::script::parse(text, "s.txt", *host, inputs);
    }
    // The files a script's save must not overwrite; the "save t.scn" case below depends on this
    // entry.
    sim::script::Inputs inputs{{"t.scn"}};
};

struct BadLine {
    const char *line;
    // The whole message after the "s.txt:3: " prefix, compared for equality and not as a part.
    const char *error;
};

TEST_F(ScriptTest, RefusesWhatCanBeKnownWrongBeforeTheFirstFrame)
{
    // Each line has one fault. The numbers cover text that C's strtod would accept but a script
    // may not use: hexadecimal, inf, a negative value, and 1e999, which is too large for a double.
    const BadLine cases[] = {
        {"1 fly A", "unknown verb fly"},
        {"soon focus A", "expected a time (seconds, not negative), not \"soon\""},
        {"-1 focus A", "expected a time (seconds, not negative), not \"-1\""},
        {"0x10 focus A", "expected a time (seconds, not negative), not \"0x10\""},
        {"inf focus A", "expected a time (seconds, not negative), not \"inf\""},
        {"1", "expected a verb after the time"},
        {"1 focus Nobody", "unknown vessel Nobody"},
        {"1 focus", "usage: focus VESSEL"},
        {"1 vessel A", "usage: vessel VESSEL show|mass KG"},
        {"1 vessel A mass heavy", "KG must be a mass in kg, a number not negative, not \"heavy\""},
        {"1 vessel A mass -1", "KG must be a mass in kg, a number not negative, not \"-1\""},
        {"1 vessel A mass 1e999", "KG must be a mass in kg, a number not negative, not \"1e999\""},
        {"1 key Hyper+J", "unknown key Hyper+J"},
        {"1 create B Nope",
         "unknown vessel class Nope (no Config/Vessels/Nope.cfg under " FIXTURE_ROOT ")"},
        {"1 create B:C Box", "vessel name with blanks or ':'"},
        {"1 hud maybe", "usage: hud on|off|show"},
        {"1 orbiter 2010", "expected 2016|2024-classic|2024|current, not \"2010\""},
        {"1 orbiter", "usage: orbiter 2016|2024-classic|2024|current"},
        {"1 dialog A click Go", "a control id must be a whole number in decimals, from "
                                "-2147483648 to 2147483647, not \"Go\""},
        {"1 dialog A check 12 2", "expected 0 or 1, not \"2\""},
        {"1 dialog A press 12",
         "usage: dialog VESSEL show|click ID|select ID INDEX|check ID 0|1|close|help"},
        {"1 editor set 20", "usage: editor open VESSEL|page LABEL|show|select ID INDEX|set ID TEXT|"
                            "click ID|check ID 0|1|close|help"},
        {"1 editor open Nobody", "unknown vessel Nobody"},
        {"1 library refuse NoSuchCall", "the payload library has no call NoSuchCall"},
        {"1 library refuse SetDetachSpeed -2", "N must not be negative"},
        {"1 save t.scn", "will not write over the input file t.scn"},
        {"1 save /no/such/folder/x.scn", "no folder /no/such/folder for /no/such/folder/x.scn"},
        {"1 editor set 20 \"open", "a double quote is not closed"},
    };
    // The stream is a temporary, so the file is written and closed before the first case is
    // parsed.
    std::ofstream("t.scn") << "stands for the scenario";
    for (const BadLine &c : cases) {
        try {
            Parse("# a comment\n\n" + std::string(c.line) + "\n");
            // Records the failure without leaving the test, so the other cases still run and t.scn
            // is removed at the end.
            ADD_FAILURE() << "accepted: " << c.line;
        } catch (const sim::InputError &e) {
            EXPECT_EQ(std::string(e.what()), std::string("s.txt:3: ") + c.error) << c.line;
        }
    }
    std::remove("t.scn");
}

TEST_F(ScriptTest, QuotedArgumentsCommentsAndOrder)
{
    // Times are out of order on purpose. Events come back sorted by time, and the two at 1 s keep
    // their order in the file; focus B is accepted only because create B stands before it.
    auto events = Parse("2 editor set 20 \"a # b\"  # not part of it\n"
                        "1 create B Probe\n"
                        "1 focus B   # B is made by the line above\n"
                        "0.5 hud off\n");
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].text, "hud off");
    EXPECT_EQ(events[1].text, "create B Probe");
    EXPECT_EQ(events[2].text, "focus B");
    // The verb is not among the arguments. The quotes are gone, and the # between them did not
    // start a comment.
    EXPECT_EQ(events[3].args, (std::vector<std::string>{"set", "20", "a # b"}));
    // An event keeps its line in the source: this one is sorted last but was written first.
    EXPECT_EQ(events[3].line, 1);
}

// The probe's HUD is VESSEL2's: drawn only while the line offers the
// device context.
TEST_F(ScriptTest, TheLineOfTheSimulatorChangesWhenTheScriptSaysSo)
{
    auto o = Options();
    o.hud = true;
    Load(Ships("A:Probe\nEND\n", "A"), o);
    auto events = Parse("0.02 orbiter 2024-classic\n0.04 orbiter 2024\n");
    host->start();
    // Drops what starting the host recorded, so that only the run's frames are looked at.
    capture.clear();
    sim::script::run(*host, events, 0.02, 0.06);
    std::vector<double> drawn;
    for (const auto &r : capture.records)
        if (r.key == "event" && r.value["callback"] == "clbkDrawHUD")
            drawn.push_back(r.t);
    // Three frames run, from 0, 0.02 and 0.04, and exactly one drawing is expected among them.
    EXPECT_EQ(drawn, (std::vector<double>{0.04}));
    EXPECT_EQ(host->line(), sim::HostLine::V2024);
}

TEST_F(ScriptTest, EventRunsBeforeTheFirstFrameStartingAtOrAfterItsTime)
{
    // 0.05 falls inside the frame from 0.04 to 0.06, so its event waits for that frame to finish;
    // 0.06 is itself a frame start, and its event runs before that frame.
    auto events = Parse("0.05 vessel X show\n0.06 vessel A show\n");
    host->start();
    capture.clear();
    sim::script::run(*host, events, 0.02, 0.08);
    std::vector<std::string> order;
    for (const auto &r : capture.records) {
        if (r.key == "vessel")
            order.push_back("show " + r.value["name"].get<std::string>() +
                            " t=" + sim::formatNumber(r.t));
        else if (r.key == "event" && r.value["callback"] == "clbkPreStep")
            order.push_back("frame from " + sim::formatNumber(r.t));
    }
    // X's record carries the event's own time, 0.05, although the next frame starts at 0.06.
    EXPECT_EQ(order,
              (std::vector<std::string>{"frame from 0", "frame from 0.02", "frame from 0.04",
                                        "show X t=0.05", "show A t=0.06", "frame from 0.06"}));
    EXPECT_NEAR(host->time(), 0.08, 1e-12);
}

TEST_F(ScriptTest, ActionsThatCannotHappenAreIgnoredWithAnEvent)
{
    // The order matters: the dialog is asked for before key D opens it, and X is deleted before it
    // gets the focus. Parsing accepts all six, since a vessel deleted by an earlier event is
    // noticed only on execution.
    auto events = Parse("0 dialog A show\n0 delete X\n0 focus X\n0 editor show\n0 key D\n"
                        "0 dialog A click 11\n");
    host->start();
    capture.clear();
    for (const Event &e : events) {
        sim::script::execute(*host, e);
        if (e.verb == "delete")
            host->frame(0.02); // X goes at the end of the frame
    }
    std::vector<std::string> reasons;
    for (const auto &e : capture.events("ignored"))
        reasons.push_back(e["action"].get<std::string>() + ": " + e["reason"].get<std::string>());
    // Four reports from six events: delete X and key D succeed. The last reason is a disabled
    // control and not a missing dialog, which shows that the key opened it.
    EXPECT_EQ(reasons,
              (std::vector<std::string>{"dialog A show: no dialog open", "focus X: no vessel X",
                                        "editor show: the editor is not open",
                                        "dialog A click 11: control is disabled"}));
}

// As the vessel's own module would: one whole value, a call of module code.
TEST_F(ScriptTest, MassSetsTheEmptyMassAsAWholeValue)
{
    auto events = Parse("0 vessel X mass 1234.5\n");
    host->start();
    // Created after the start, so that mass calls made while starting are not counted.
    sim::Capture calls;
    sim::script::execute(*host, events[0]);
    EXPECT_DOUBLE_EQ(host->find("X")->emptyMass, 1234.5);
    auto sets = calls.calls("SetEmptyMass");
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0][0], "X");
    EXPECT_EQ(sets[0][1], 1234.5);
}

// Any whole number parses as a control id; whether the dialog has it is known only once it is
// open. A missing control throws, unlike a disabled one, which is ignored with an event.
TEST_F(ScriptTest, AControlTheDialogDoesNotHaveStopsTheRun)
{
    auto events = Parse("0 key D\n0 dialog A click 77\n");
    host->start();
    // Outside the try block, so an error in opening the dialog cannot pass for the expected one.
    sim::script::execute(*host, events[0]);
    try {
        sim::script::execute(*host, events[1]);
        FAIL() << "accepted";
    } catch (const sim::InputError &e) {
        EXPECT_EQ(std::string(e.what()), "s.txt:2: dialog of A, control 77: no such control");
    }
}

// runLimit returns an empty string for a run that is allowed and otherwise the reason. The limit
// itself is allowed: 2e7 s at 0.02 s is 1000000000 frames, while 2.0000001e7 s is 50 more and
// refused. Size alone does not matter: 1e300 s in steps of 1e292 s is only 1e8 frames.
TEST(RunLimit, AtMostAThousandMillionFramesOfAStepThatAdvancesTime)
{
    struct Case {
        double until, dt;
        bool ok;
    } cases[] = {
        {0, 0.02, true},        {2e7, 0.02, true},    {2.0000001e7, 0.02, false},
        {1e300, 0.02, false},   {1e300, 1e292, true}, {0.1, 1e-300, false},
        {1e-300, 1e-309, true}, {9e13, 0.02, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sim::script::runLimit(c.until, c.dt).empty(), c.ok) << c.until << " " << c.dt;
    EXPECT_EQ(sim::script::runLimit(1e300, 0.02),
              "is 5e+301 frames of 0.02 s, more than the 1000000000 a run may take");
}

TEST(Transcript, TextLinesAreReadableAndStable)
{
    using sim::Json;
    using sim::transcript::text;
    // The value of kind leads without its key, and the time has two decimals.
    EXPECT_EQ(text(1, "event", Json{{"kind", "jettison"}, {"payload", "Crate1"}}),
              "t=1.00 event jettison payload=Crate1\n");
    // Members keep the order given, text before answer. A string with blanks is quoted with its
    // newline escaped, and null becomes a dash.
    EXPECT_EQ(text(0.5, "event",
                   Json{{"kind", "messagebox"},
                        {"text", "a b\nc"},
                        {"answer", 7},
                        {"owner", nullptr},
                        {"ok", false}}),
              "t=0.50 event messagebox text=\"a b\\nc\" answer=7 owner=- ok=false\n");
    // Numbers are shortened: 20000.0 loses its fraction, and both -0.0 and 1e-7 print as 0. Each
    // attachment gets an indented line of its own, with an empty id shown as "".
    EXPECT_EQ(text(2, "vessel",
                   Json{{"name", "H"},
                        {"mass", 20000.0},
                        {"pmi", Json::array({1.5, -0.0, 1e-7})},
                        {"attachments", Json::array({Json{{"id", "D1"}, {"toparent", false}},
                                                     Json{{"id", ""}, {"child", nullptr}}})}}),
              "t=2.00 vessel H mass=20000 pmi=(1.5,0,0)\n"
              "    attachment D1 toparent=false\n"
              "    attachment \"\" child=-\n");
    // Controls are keyed by id and get a line each; an array of strings stays in brackets, where
    // one of numbers has parentheses.
    EXPECT_EQ(text(3, "dialog",
                   Json{{"vessel", "D"},
                        {"title", "x (y)"},
                        {"controls", Json{{"1005", Json{{"items", Json::array({"1. A", "2. B"})},
                                                        {"selection", 0}}}}}}),
              "t=3.00 dialog D title=\"x (y)\"\n"
              "    control 1005 items=[\"1. A\",\"2. B\"] selection=0\n");
    EXPECT_EQ(text(0, "hud", Json{{"vessel", "D"}, {"texts", Json::array()}}),
              "t=0.00 hud D texts=[]\n");
    // Strings among call arguments are quoted even without blanks, unlike the bare D of the hud
    // line.
    EXPECT_EQ(text(0, "call",
                   Json{{"to", "host"}, {"name", "SetSize"}, {"args", Json::array({"D", 10.0})}}),
              "t=0.00 call host SetSize(\"D\", 10)\n");
    EXPECT_EQ(text(4, "exit", 1), "t=4.00 exit 1\n");
    // The JSON form keeps the time as a plain number, 4.0, not the fixed two decimals of the text.
    EXPECT_EQ(sim::transcript::jsonLine(4, "exit", 1), "{\"t\":4.0,\"exit\":1}\n");
}

} // namespace
