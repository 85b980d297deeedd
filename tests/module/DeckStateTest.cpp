// The deck's scenario lines: reading with its fallbacks, which lines go on
// to the library and the host, writing, and the settings handed to the
// library with what it refuses taken back.
#include "DeckFixture.h"
#include "vorrel/control.h"

#include <cmath>
#include <sstream>

using sim::Capture;

namespace {

// One scenario line and the whole set of fields expected after it. Fields the line doesn't name
// carry their defaults (speed 1.0, interval 5.0, focus true), so each row also shows that the line
// changes nothing else.
struct LineCase {
    const char *line;
    const char *coreName;
    double speed, interval;
    bool sendFocus;
    VECTOR3 pos, dir, rot;
};
void PrintTo(const LineCase &c, std::ostream *os) { *os << '"' << c.line << '"'; }

// The deck's default attachment: at the origin, facing +z with +y up. These are also the values
// the library holds until others are accepted, which the last test relies on.
const VECTOR3 P0 = {{0, 0, 0}}, D0 = {{0, 0, 1}}, R0 = {{0, 1, 0}};

void ExpectVec(const VECTOR3 &v, const VECTOR3 &want, const char *what)
{
    EXPECT_DOUBLE_EQ(v.x, want.x) << what;
    EXPECT_DOUBLE_EQ(v.y, want.y) << what;
    EXPECT_DOUBLE_EQ(v.z, want.z) << what;
}

// A scenario with the deck as its sole ship. A CORE_NAME given here stays unresolved, so the
// settings can be checked without any coupling.
std::string DeckOnly(const fixture::Lines &lines)
{
    return fixture::Block("Deck1", "Palvane", lines);
}

// The deck's own block of a saved scenario, its lines without indent.
std::vector<std::string> SavedBlock(const std::string &scenario, const std::string &name)
{
    std::vector<std::string> out;
    std::istringstream in(scenario);
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        // Indentation is stripped before the comparisons, so an indented END closes the block as
        // well, and a blank line is kept as an empty string.
        size_t b = line.find_first_not_of(" \t");
        std::string t = b == std::string::npos ? "" : line.substr(b);
        // The colon belongs to the match: asking for Deck1 must not open the block of a ship
        // called Deck10. The header itself isn't returned, and a missing ship gives an empty list.
        if (!inside && t.rfind(name + ":", 0) == 0)
            inside = true;
        else if (inside && t == "END")
            break;
        else if (inside)
            out.push_back(t);
    }
    return out;
}

int Find(const std::vector<std::string> &lines, const std::string &prefix)
{
    // Compares at the start of the line and returns the first hit, so PAYLOAD gives the first of
    // several payload lines. The order checks below compare these indices.
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind(prefix, 0) == 0)
            return static_cast<int>(i);
    return -1;
}

} // namespace

class ScenarioLineTest : public DeckTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(ScenarioLineTest, ReadsTheValueOrKeepsTheField)
{
    const LineCase &c = GetParam();
    // The row's line is the entire block, so a field that differs from its default can have come
    // from nowhere else.
    Start(DeckOnly({c.line}));
    Palvane *deck = Deck();
    EXPECT_STREQ(deck->coreName, c.coreName);
    EXPECT_DOUBLE_EQ(deck->jettisonSpeed, c.speed);
    EXPECT_DOUBLE_EQ(deck->jettisonInterval, c.interval);
    EXPECT_EQ(deck->sendFocus, c.sendFocus);
    ExpectVec(deck->defAttPos, c.pos, "position");
    ExpectVec(deck->defAttDir, c.dir, "direction");
    ExpectVec(deck->defAttRot, c.rot, "rotation");
}

// Keywords match in any case, and the value may follow directly, so CORE_NAMEShip gives Ship; a
// name ends at the first blank. A missing or unreadable number keeps the field. For the focus, 1
// means true and other numbers false; 4294967297 is 2^32 + 1 and would wrap to 1 in 32 bits, yet
// must read as false. Attachment values are stored up to the first unreadable one: 1 2 x 4 sets x
// and y, leaves z at 0 and never reaches the 4.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScenarioLineTest,
    ::testing::Values(LineCase{"STATUS Orbiting Earth", "", 1.0, 5.0, true, P0, D0, R0},
                      LineCase{"jettisonspeed 2.5", "", 2.5, 5.0, true, P0, D0, R0},
                      LineCase{"JETTISONSPEED", "", 1.0, 5.0, true, P0, D0, R0},
                      LineCase{"JETTISONSPEED fast", "", 1.0, 5.0, true, P0, D0, R0},
                      LineCase{"JettisonInt 12", "", 1.0, 12.0, true, P0, D0, R0},
                      LineCase{"CORE_NAMEShip", "Ship", 1.0, 5.0, true, P0, D0, R0},
                      LineCase{"CORE_NAME  Big Ship", "Big", 1.0, 5.0, true, P0, D0, R0},
                      LineCase{"CORE_NAME", "", 1.0, 5.0, true, P0, D0, R0},
                      LineCase{"ALLOW_SEND_FOCUS", "", 1.0, 5.0, true, P0, D0, R0},
                      LineCase{"ALLOW_SEND_FOCUS 1", "", 1.0, 5.0, true, P0, D0, R0},
                      LineCase{"ALLOW_SEND_FOCUS 0", "", 1.0, 5.0, false, P0, D0, R0},
                      LineCase{"ALLOW_SEND_FOCUS 2", "", 1.0, 5.0, false, P0, D0, R0},
                      LineCase{"ALLOW_SEND_FOCUS -1", "", 1.0, 5.0, false, P0, D0, R0},
                      LineCase{"ALLOW_SEND_FOCUS yes", "", 1.0, 5.0, true, P0, D0, R0},
                      LineCase{"ALLOW_SEND_FOCUS 4294967297", "", 1.0, 5.0, false, P0, D0, R0},
                      LineCase{"DEF_ATT_PARAMS 1 2 3", "", 1.0, 5.0, true, {{1, 2, 3}}, D0, R0},
                      LineCase{"DEF_ATT_PARAMS 1 2 x 4", "", 1.0, 5.0, true, {{1, 2, 0}}, D0, R0},
                      LineCase{"DEF_ATT_PARAMS 1 2 3 0 1 0 1 0 0",
                               "",
                               1.0,
                               5.0,
                               true,
                               {{1, 2, 3}},
                               {{0, 1, 0}},
                               {{1, 0, 0}}}));

TEST_F(DeckTest, ALongCoreNameIsCutAt255)
{
    // A name longer than the deck keeps is cut and not rejected, the same limit that ReassignCore
    // applies.
    std::string name(300, 'k');
    Start(DeckOnly({"CORE_NAME " + name}));
    EXPECT_EQ(std::string(Deck()->coreName), name.substr(0, 255));
}

TEST_F(DeckTest, KeyLinesStayWithTheDeckAndOtherLinesReachLibraryThenHost)
{
    // The capture has to exist before the start, because the lines are parsed while the scenario
    // loads.
    Capture c;
    Start(fixture::CoupledDeck(
        {"STATUS Landed Earth", "JETTISONSPEED 2", "ATTACHED 0:6,Hauler1", "attached 0:0,Crate1"}));
    std::vector<std::string> seen; // line texts in the order the two parsers got them
    // The raw records are walked, not two separate call lists, because the test needs the order
    // between the two parsers.
    for (const auto &r : c.records) {
        if (r.key != "call")
            continue;
        std::string name = r.value["name"];
        if (name == "loadState" || name == "ParseScenarioLineEx")
            seen.push_back(name + ":" + r.value["args"][1].get<std::string>());
    }
    // Gives the place of the first matching entry in the common sequence, or -1 if that parser
    // never got the line.
    auto pos = [&](const std::string &s) {
        for (size_t i = 0; i < seen.size(); ++i)
            if (seen[i] == s)
                return static_cast<int>(i);
        return -1;
    };
    EXPECT_EQ(pos("loadState:CORE_NAME Hauler1"), -1);
    EXPECT_EQ(pos("ParseScenarioLineEx:JETTISONSPEED 2"), -1);
    int lib = pos("loadState:PAYLOAD 0 Crate1");
    int std = pos("ParseScenarioLineEx:PAYLOAD 0 Crate1");
    ASSERT_GE(lib, 0);
    // Adjacent places show that a line goes to the library and then at once to the host, before
    // the next line is read.
    EXPECT_EQ(std, lib + 1);
    lib = pos("loadState:STATUS Landed Earth");
    ASSERT_GE(lib, 0);
    EXPECT_EQ(pos("ParseScenarioLineEx:STATUS Landed Earth"), lib + 1);
    // The deck's own link to a parent goes to the library alone: the deck
    // couples itself, so the host's link at load never looks for its point.
    for (const char *line : {"ATTACHED 0:6,Hauler1", "attached 0:0,Crate1"}) {
        EXPECT_GE(pos(std::string("loadState:") + line), 0) << line;
        EXPECT_EQ(pos(std::string("ParseScenarioLineEx:") + line), -1) << line;
    }
    EXPECT_EQ(Ship("Deck1")->parent(), Ship("Hauler1"));
}

TEST_F(DeckTest, ReadingEndsWithTheJettisonSettingsOnce)
{
    Capture c;
    Start(DeckOnly({}));
    // Once from the class capabilities, once at the end of reading.
    EXPECT_EQ(c.calls("SetDetachInterval").size(), 2u);
    EXPECT_EQ(c.calls("SetSendFocusStrong").size(), 2u);
}

TEST_F(DeckTest, DefaultAttachmentLineHandsAllNineValuesAndIgnoresARefusal)
{
    Capture c;
    // Two refusals cover both offers made during loading: the first is the one before the
    // scenario's values are known, the second carries those of the line. They must be set up
    // before the start.
    sim::vorrel::refuse("SetDefaultAttachmentParams", 2);
    Start(DeckOnly({"DEF_ATT_PARAMS 4 5 6"}));
    // Refusals live outside the session, so any left over are cleared before the checks go on.
    sim::vorrel::clearRefusals();
    auto offers = c.calls("SetDefaultAttachmentParams");
    ASSERT_EQ(offers.size(), 2u);
    // The line gives just the position. Direction and rotation are filled from the fields, so the
    // library is still offered a complete set of nine values.
    EXPECT_EQ(offers[1][1], sim::Json::array({4.0, 5.0, 6.0}));
    EXPECT_EQ(offers[1][2], sim::Json::array({0.0, 0.0, 1.0}));
    EXPECT_EQ(offers[1][3], sim::Json::array({0.0, 1.0, 0.0}));
    // Unlike SetDefaultAttachment, reading a line neither asks the library for its values after a
    // refusal nor touches the slots.
    EXPECT_EQ(c.calls("GetDefaultAttachmentParams").size(), 0u);
    EXPECT_EQ(c.calls("SetSlotAttachmentParams").size(), 0u);
    ExpectVec(Deck()->defAttPos, {{4, 5, 6}}, "kept although refused");
}

TEST_F(DeckTest, SaveWritesTheFiveLinesBetweenHostAndLibraryLines)
{
    Start(fixture::CoupledDeck());
    auto block = SavedBlock(host->saveText(), "Deck1");
    int status = Find(block, "STATUS");
    int core = Find(block, "CORE_NAME");
    int speed = Find(block, "JETTISONSPEED");
    int interval = Find(block, "JETTISONINT");
    int focus = Find(block, "ALLOW_SEND_FOCUS");
    int att = Find(block, "DEF_ATT_PARAMS");
    int payload = Find(block, "PAYLOAD");
    ASSERT_GE(status, 0);
    // The host's lines come first, then the deck's own in a fixed order without gaps, then the
    // library's. The checks on core + 1 to core + 4 fail if another line slips in between.
    EXPECT_LT(status, core);
    EXPECT_EQ(speed, core + 1);
    EXPECT_EQ(interval, core + 2);
    EXPECT_EQ(focus, core + 3);
    EXPECT_EQ(att, core + 4);
    EXPECT_GT(payload, att);
    EXPECT_EQ(block[core], "CORE_NAME Hauler1");
    EXPECT_EQ(block[focus], "ALLOW_SEND_FOCUS 1");
    // Positions are written with three decimals and the two directions with five, which bounds
    // what a reload can restore.
    EXPECT_EQ(block[att], "DEF_ATT_PARAMS 0.000 0.000 0.000 0.00000 0.00000 1.00000 0.00000 "
                          "1.00000 0.00000");
}

TEST_F(DeckTest, SaveWithoutCoreNameWritesNoCoreLine)
{
    Start(DeckOnly({"ALLOW_SEND_FOCUS 0"}));
    auto block = SavedBlock(host->saveText(), "Deck1");
    EXPECT_EQ(Find(block, "CORE_NAME"), -1);
    EXPECT_EQ(block[Find(block, "ALLOW_SEND_FOCUS")], "ALLOW_SEND_FOCUS 0");
}

// The focus option in force is the library's, after a load as after the
// control dialog's box: a refused one is neither shown nor saved.
TEST_F(DeckTest, AFocusOptionTheLibraryRefusesAtLoadIsNotKept)
{
    // Refused in the class capabilities and at the end of the lines.
    sim::vorrel::refuse("SetSendFocusStrong", 2);
    Start(DeckOnly({"ALLOW_SEND_FOCUS 1"}));
    // The scenario asked for 1, but after the refusal the deck takes over the value in force in
    // the library. The save below must then show 0, or the next load would ask for the refused
    // value again.
    EXPECT_FALSE(Deck()->sendFocus);
    auto block = SavedBlock(host->saveText(), "Deck1");
    EXPECT_EQ(block[Find(block, "ALLOW_SEND_FOCUS")], "ALLOW_SEND_FOCUS 0");
}

TEST_F(DeckTest, SavedSettingsReadBackToTheSameValues)
{
    // 1.23456 has more decimals than a position keeps, so it comes back as 1.235; the other values
    // fit their formats and return unchanged. Hauler9 doesn't exist, which shows that an
    // unresolved core name survives a save.
    Start(DeckOnly({"CORE_NAME Hauler9", "JETTISONSPEED 2.75", "JETTISONINT 12.5",
                    "ALLOW_SEND_FOCUS 0", "DEF_ATT_PARAMS 1.23456 -2 3 0.6 0.8 0 0 0 1"}));
    std::string saved = host->saveText();
    // Destroys the first session before the second is made, so that the values found below can
    // come from the saved text alone.
    host.reset();
    host = std::make_unique<sim::Host>(Options());
    host->loadText(saved, "saved.scn", FIXTURE_ROOT);
    host->start();
    Palvane *deck = Deck();
    EXPECT_STREQ(deck->coreName, "Hauler9");
    EXPECT_DOUBLE_EQ(deck->jettisonSpeed, 2.75);
    EXPECT_DOUBLE_EQ(deck->jettisonInterval, 12.5);
    EXPECT_FALSE(deck->sendFocus);
    ExpectVec(deck->defAttPos, {{1.235, -2, 3}}, "position to three decimals");
    ExpectVec(deck->defAttDir, {{0.6, 0.8, 0}}, "direction");
    ExpectVec(deck->defAttRot, {{0, 0, 1}}, "rotation");
}

TEST_F(DeckTest, HugeAttachmentValuesAreWrittenWholeAndReadBack)
{
    Start(DeckOnly({}));
    Palvane *deck = Deck();
    // The fields are set directly, so the library has no say in them. In fixed notation 1.7e308
    // takes 309 digits before the point, which makes this line far longer than an ordinary one; a
    // writer with a short buffer would cut it.
    deck->defAttPos = _V(-1.7e308, 1e300, -4e200);
    deck->defAttDir = _V(-1.5e308, 0, 1);
    deck->defAttRot = _V(0, 1.25e308, 0);
    std::string saved = host->saveText();
    host.reset();
    host = std::make_unique<sim::Host>(Options());
    host->loadText(saved, "saved.scn", FIXTURE_ROOT);
    host->start();
    // The earlier pointer died with the first host, so the deck has to be looked up again.
    deck = Deck();
    EXPECT_DOUBLE_EQ(deck->defAttPos.x, -1.7e308);
    EXPECT_DOUBLE_EQ(deck->defAttPos.z, -4e200);
    EXPECT_DOUBLE_EQ(deck->defAttDir.x, -1.5e308);
    // This is the eighth of the nine numbers and its default is 1, so finding the huge value shows
    // that the line was neither cut nor read partly.
    EXPECT_DOUBLE_EQ(deck->defAttRot.y, 1.25e308);
    EXPECT_DOUBLE_EQ(deck->defAttRot.z, 0);
}

struct RefusalCase {
    // The library call that is made to refuse. The row's other members give what
    // ApplyJettisonSettings returns and which values it leaves in the deck.
    const char *refused;
    bool result;
    double interval, speed; // what the deck holds afterwards
};
void PrintTo(const RefusalCase &c, std::ostream *os)
{
    *os << (*c.refused ? c.refused : "none refused");
}

class JettisonSettingsTest : public DeckTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(JettisonSettingsTest, RefusedValuesAreTakenFromTheLibrary)
{
    Start(DeckOnly({}));
    Palvane *deck = Deck();
    // Both values differ from the 5.0 and 1.0 that the library holds, so each result tells whether
    // it was kept or taken back.
    deck->jettisonInterval = 9.0;
    deck->jettisonSpeed = 3.0;
    if (*GetParam().refused)
        sim::vorrel::refuse(GetParam().refused);
    Capture c;
    bool result;
    InModule([&] { result = deck->ApplyJettisonSettings(); });
    // One refusal makes the result false but doesn't stop the rest. With the interval refused, the
    // deck falls back to 5.0 and still gets its speed of 3.0 accepted.
    EXPECT_EQ(result, GetParam().result);
    EXPECT_DOUBLE_EQ(deck->jettisonInterval, GetParam().interval);
    EXPECT_DOUBLE_EQ(deck->jettisonSpeed, GetParam().speed);
    auto calls = c.callNames();
    EXPECT_EQ(CallIndex(calls, "SetDetachInterval"), 0) << "the interval is offered first";
    EXPECT_GT(CallIndex(calls, "SetDetachSpeed"), 0);
    // The focus option goes last and is sent even when an earlier setting was refused.
    EXPECT_EQ(calls.back(), "SetSendFocusStrong");
}

// The library held 5.0 s and 1.0 m/s from the deck's defaults.
INSTANTIATE_TEST_SUITE_P(Refusals, JettisonSettingsTest,
                         ::testing::Values(RefusalCase{"", true, 9.0, 3.0},
                                           RefusalCase{"SetDetachInterval", false, 5.0, 3.0},
                                           RefusalCase{"SetDetachSpeed", false, 9.0, 1.0}));

TEST_F(DeckTest, OutOfRangeSettingsInTheScenarioGiveWayToTheLibrarysValues)
{
    Start(DeckOnly({"JETTISONSPEED -4", "JETTISONINT 1e9"}));
    EXPECT_DOUBLE_EQ(Deck()->jettisonSpeed, 1.0);
    EXPECT_DOUBLE_EQ(Deck()->jettisonInterval, 5.0);
}

TEST_F(DeckTest, DefaultAttachmentReorientsAllTwentySlots)
{
    Start(fixture::CoupledDeck());
    Frames(1);
    Palvane *deck = Deck();
    // The accepted round has to run first: it gives the library the orientation that the refused
    // round then gets back.
    for (bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused" : "accepted");
        if (refused)
            sim::vorrel::refuse("SetDefaultAttachmentParams");
        // A new capture for each round keeps the counts apart, so twenty slot calls are expected
        // both times and not forty in the second.
        Capture c;
        bool result;
        InModule(
            [&] { result = deck->SetDefaultAttachment(_V(1, 1, 1), _V(1, 0, 0), _V(0, 0, 1)); });
        EXPECT_EQ(result, !refused);
        auto sets = c.calls("SetSlotAttachmentParams");
        ASSERT_EQ(sets.size(), 20u);
        // Accepted: the new orientation; refused: the library's, which is
        // the one accepted just before.
        for (int i = 0; i < 20; ++i) {
            // Argument 1 is the slot's index, 3 and 4 its direction and rotation. The position,
            // argument 2, is left out of the check because the default orientation is what gets
            // spread over the slots.
            EXPECT_EQ(sets[i][1], i);
            EXPECT_EQ(sets[i][3], sim::Json::array({1.0, 0.0, 0.0}));
            EXPECT_EQ(sets[i][4], sim::Json::array({0.0, 0.0, 1.0}));
        }
        // The library is asked for its values after a refusal; on success the deck already holds
        // what was accepted.
        EXPECT_EQ(c.calls("GetDefaultAttachmentParams").size(), refused ? 1u : 0u);
        ExpectVec(deck->defAttDir, {{1, 0, 0}}, "direction");
    }
}

TEST_F(DeckTest, RefusedDefaultsAreReplacedByTheLibrarys)
{
    Start(DeckOnly({}));
    Palvane *deck = Deck();
    bool result;
    {
        sim::ModuleScope scope;
        // Not unit length: the stand-in library refuses it.
        result = deck->SetDefaultAttachment(_V(2, 0, 0), _V(0, 0, 3), _V(0, 1, 0));
    }
    EXPECT_FALSE(result);
    // The position (2, 0, 0) wasn't what got refused, yet it is gone too: the nine values stand or
    // fall together, and the deck takes the library's full set.
    ExpectVec(deck->defAttPos, P0, "position");
    ExpectVec(deck->defAttDir, D0, "direction");
}
