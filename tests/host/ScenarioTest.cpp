// Scenario files: bad input with its FILE:LINE message, what a vessel's block
// hands the vessel, and saving that loads again to the same state.
#include "HostFixture.h"

#include "host/world.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// One scenario that must be refused. The name becomes part of the test's name, so it may hold only
// letters and digits.
struct BadCase {
    const char *name;
    std::string text;
    // Only the end is compared because messages begin with the path of the file, which depends on
    // where the test runs.
    std::string error; // the message's end: "FILE:LINE: message"
    bool atStart;      // found while the vessels read their blocks
};

// Makes a name of n characters; 256 is one more than a vessel name may have.
std::string Long(size_t n) { return std::string(n, 'N'); }

class BadScenario : public HostTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadScenario, IsReportedWithFileAndLine)
{
    const BadCase &c = GetParam();
    // An error found at load leaves the block at Load(). If Load() returns, the case must be
    // marked atStart, and start() then has to throw; getting past it means the bad text was taken.
    try {
        Load(c.text);
        ASSERT_TRUE(c.atStart) << "accepted at load";
        host->start();
        FAIL() << "accepted";
    } catch (const sim::InputError &e) {
        std::string what = e.what();
        // Without this check a message shorter than the expected end would make the subtraction
        // below wrap round, and substr would throw instead of showing the message.
        ASSERT_GE(what.size(), c.error.size()) << what;
        EXPECT_EQ(what.substr(what.size() - c.error.size()), c.error);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Host, BadScenario,
    ::testing::Values(
        BadCase{"BlockWithoutEnd", "BEGIN_SHIPS\nA:Box\n  STATUS Landed\nEND_SHIPS\n",
                "t.scn:2: vessel block A has no END", false},
        BadCase{"ShipsWithoutEnd", "BEGIN_SHIPS\nA:Box\nEND\n",
                "t.scn:3: BEGIN_SHIPS without END_SHIPS", false},
        BadCase{"HeaderWithoutClass", "BEGIN_SHIPS\nA Box\nEND\nEND_SHIPS\n",
                "t.scn:2: expected a vessel block NAME:CLASS, found \"A Box\"", false},
        BadCase{"UnknownClass", "BEGIN_SHIPS\nA:Nope\nEND\nEND_SHIPS\n",
                "t.scn:2: unknown vessel class Nope (no Config/Vessels/Nope.cfg under " +
                    std::string(FIXTURE_ROOT) + ")",
                false},
        BadCase{"SecondVesselOfAName", "BEGIN_SHIPS\nA:Box\nEND\nA:Heavy\nEND\nEND_SHIPS\n",
                "t.scn:4: second vessel named A", false},
        BadCase{"NamesThatDifferOnlyInCase",
                "BEGIN_SHIPS\nHauler:Box\nEND\nB:Box\nEND\nhauler:Heavy\nEND\nEND_SHIPS\n",
                "t.scn:6: vessel name hauler differs from Hauler (line 2) only in case: the "
                "simulator takes them for one name",
                false},
        BadCase{"OverlongName", "BEGIN_SHIPS\n" + Long(256) + ":Box\nEND\nEND_SHIPS\n",
                "t.scn:2: vessel name longer than 255 characters: \"" + Long(256) + ":Box\"",
                false},
        BadCase{"FocusOnNobody", Ships("A:Box\nEND\n", "Z"),
                "t.scn:5: focus vessel Z is not in the scenario", false},
        BadCase{"MjdNotANumber", "BEGIN_ENVIRONMENT\n  Date MJD soon\nEND_ENVIRONMENT\n",
                "t.scn:2: Date MJD needs a number", false},
        BadCase{"ModuleWithoutOvcInit", "BEGIN_SHIPS\nA:NoInit\nEND\nEND_SHIPS\n",
                "NoInit.so has no ovcInit", false},
        BadCase{"TextInAClassNumber", "BEGIN_SHIPS\nA:Broken\nEND\nEND_SHIPS\n",
                "Broken.cfg:3: Mass needs a number", false},
        BadCase{"TextForATank", "BEGIN_SHIPS\nA:LeakyTank\nEND\nEND_SHIPS\n",
                "LeakyTank.cfg:3: MaxFuel needs a number for each tank", false},
        BadCase{"PointWithoutNumbers", "BEGIN_SHIPS\nA:Points\nEND\nEND_SHIPS\n",
                "Points.cfg:6: an attachment point is P or C, nine numbers and an optional id",
                false},
        BadCase{"BlockWithoutEndInAClass", "BEGIN_SHIPS\nA:Unended\nEND\nEND_SHIPS\n",
                "Unended.cfg:3: BEGIN_ATTACHMENT without END_ATTACHMENT", false},
        BadCase{"ClassNameLeavingTheRoot", "BEGIN_SHIPS\nA:../Vessels/Box\nEND\nEND_SHIPS\n",
                "t.scn:2: unknown vessel class ../Vessels/Box (no Config/Vessels/../Vessels/"
                "Box.cfg under " +
                    std::string(FIXTURE_ROOT) + ")",
                false},
        BadCase{"TextInRpos", "BEGIN_SHIPS\nA:Box\n  RPOS 1 two 3\nEND\nEND_SHIPS\n",
                "t.scn:3: RPOS needs three numbers", true},
        BadCase{"RvelShort", "BEGIN_SHIPS\nA:Box\nEND\nB:Probe\n  RVEL 1 2\nEND\nEND_SHIPS\n",
                "t.scn:5: RVEL needs three numbers", true},
        BadCase{"AttachedToNobody", "BEGIN_SHIPS\nA:Box\n  ATTACHED 0:0,Q\nEND\nEND_SHIPS\n",
                "t.scn:3: ATTACHED names an unknown vessel Q", true},
        // The stand-in's own form of old, and indices that are not whole numbers.
        BadCase{"AttachedInTheOldForm",
                "BEGIN_SHIPS\nA:Box\nEND\nB:Box\n  ATTACHED A 0 0\nEND\nEND_SHIPS\n",
                "t.scn:5: ATTACHED needs I:J,PARENT (the vessel's point, the parent's point, "
                "the parent's name)",
                true},
        // The simulator links saved vessels before any module's
        // clbkPostCreation, by index, and faults on a parent's point it
        // does not find for a vessel that has its own: a point the probe's
        // module would make later, one a plain class lacks.
        BadCase{"AttachedToAPointNotMadeYet",
                "BEGIN_SHIPS\nP:Probe\nEND\nA:Heavy\n  ATTACHED 0:5,P\nEND\nEND_SHIPS\n",
                "t.scn:5: ATTACHED names point 5 of P, which has only point 0 for a child when "
                "the simulator links the saved vessels (before any module's clbkPostCreation): "
                "the simulator would crash loading this line",
                true},
        BadCase{"AttachedToAPointThePlainClassLacks",
                "BEGIN_SHIPS\nA:Heavy\n  ATTACHED 0:0,B\nEND\nB:Box\nEND\nEND_SHIPS\n",
                "t.scn:3: ATTACHED names point 0 of B, which has no point for a child when the "
                "simulator links the saved vessels (before any module's clbkPostCreation): the "
                "simulator would crash loading this line",
                true},
        BadCase{"AttachedWithTextIndex", "BEGIN_SHIPS\nA:Box\n  ATTACHED 0:x,A\nEND\nEND_SHIPS\n",
                "t.scn:3: ATTACHED needs I:J,PARENT (the vessel's point, the parent's point, "
                "the parent's name)",
                true}),
    [](const auto &info) { return std::string(info.param.name); });

// Vessel names are found as the simulator finds them, ignoring case: the
// focus, a parent, a module's lookup; what is saved is each vessel's own name.
TEST_F(HostTest, NamesAreFoundIgnoringCase)
{
    Start(Ships("Mother:Heavy\nEND\nChild:Heavy\n  ATTACHED 0:0,MOTHER\nEND\n", "cHILD"));
    EXPECT_EQ(host->focus(), Ship("Child"));
    EXPECT_EQ(Ship("Child")->parent(), Ship("Mother"));
    char lower[] = "mother";
    EXPECT_EQ(oapiGetVesselByName(lower), Ship("Mother"));
    std::string saved = host->saveText();
    EXPECT_NE(saved.find("  Ship Child\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("  ATTACHED 0:0,Mother\n"), std::string::npos) << saved;
}

TEST_F(HostTest, PlainVesselTakesItsClassFile)
{
    Start(Ships("H:Heavy\n  RPOS 1 2 3\n  RVEL 0 0 1\nEND\nG:hEAVY\nEND\n"));
    sim::Json v = host->vesselJson(Ship("H"));
    // The class as the scenario names it, not the file's ClassName, as in
    // the simulator (measured: Far:Carina of a file whose ClassName is
    // carina answers Carina, Carina1:carina carina).
    EXPECT_EQ(v["class"], "Heavy");
    EXPECT_STREQ(Iface("G")->GetClassName(), "hEAVY");
    EXPECT_EQ(v["empty_mass"], 12500.0);
    EXPECT_EQ(v["size"], 8.5);
    EXPECT_EQ(v["pmi"], sim::Json::array({10.0, 10.0, 5.0}));
    EXPECT_EQ(v["cs"], sim::Json::array({40.0, 40.0, 20.0}));
    EXPECT_EQ(v["camera_offset"], sim::Json::array({0.0, 1.5, -2.0}));
    EXPECT_STREQ(Iface("H")->GetClassName(), "Heavy");
    // The attachment block's points, in file order, with and without an id.
    ASSERT_EQ(v["attachments"].size(), 2u);
    EXPECT_EQ(v["attachments"][0]["toparent"], false);
    EXPECT_EQ(v["attachments"][0]["id"], "BAY ONE");
    EXPECT_EQ(v["attachments"][0]["pos"], sim::Json::array({0.0, 1.0, 2.5}));
    EXPECT_EQ(v["attachments"][0]["rot"], sim::Json::array({1.0, 0.0, 0.0}));
    EXPECT_EQ(v["attachments"][1]["toparent"], true);
    EXPECT_EQ(v["attachments"][1]["id"], "");
    std::string saved = host->saveText();
    EXPECT_NE(saved.find("H:Heavy\n  STATUS Orbiting Earth\n  RPOS 1 2 3\n  RVEL 0 0 1\nEND\n"),
              std::string::npos)
        << saved;
}

// The propellant PRPLEVEL puts in the class's tanks counts in the mass, as
// the simulator fills them (these masses are the simulator's, for a
// Shuttle-A): a vessel without the line has empty tanks, a level is held to
// 0..1, a tank the class lacks is passed over and reading stops at a pair
// that cannot be read. The line itself is written back as it was read.
TEST_F(HostTest, PropellantLevelsFillTheClassTanks)
{
    const struct {
        const char *line;
        double mass;
    } cases[] = {{nullptr, 13000},
                 {"PRPLEVEL 0:1.000000 1:1.000000", 87200},
                 {"PRPLEVEL 0:0.5 1:0.0", 48750},
                 {"PRPLEVEL 1:0.5 5:1 0:0.25", 32225},
                 {"PRPLEVEL 0:1.5", 84500},
                 {"PRPLEVEL 0:-0.5 x:1 1:1", 13000}};
    for (const auto &c : cases) {
        std::string block = "T:Tanker\n";
        if (c.line)
            block += std::string("  ") + c.line + "\n";
        Start(Ships(block + "END\n"));
        EXPECT_EQ(Iface("T")->GetMass(), c.mass) << (c.line ? c.line : "no line");
        EXPECT_EQ(Iface("T")->GetEmptyMass(), 13000.0);
        EXPECT_EQ(host->vesselJson(Ship("T"))["mass"], c.mass);
        if (c.line) {
            EXPECT_NE(host->saveText().find(std::string("\n  ") + c.line + "\n"), std::string::npos)
                << c.line;
        }
    }
}

// What a class file leaves out takes the simulator's defaults (Inertia
// 2*Size, 2*Size, Size per component) or ours; names are found in any case.
TEST_F(HostTest, ClassFileDefaultsAndNamesInAnyCase)
{
    Start(Ships("A:partial\nEND\nB:PARTIAL\nEND\nC:OneAxis\nEND\n"));
    sim::Json a = host->vesselJson(Ship("A"));
    // With Size 1 the default inertia is 2*1, 2*1, 1.
    EXPECT_EQ(a["pmi"], sim::Json::array({2.0, 2.0, 1.0}));
    EXPECT_EQ(a["empty_mass"], 10.0);
    EXPECT_EQ(Ship("A")->cls, Ship("B")->cls) << "one class, however it is spelt";
    sim::Json c = host->vesselJson(Ship("C"));
    EXPECT_EQ(c["empty_mass"], 1.0);
    // A single number in the file replaces only the first component; the others still come from
    // Size 4 as 2*4 = 8 and 4.
    EXPECT_EQ(c["pmi"], sim::Json::array({7.0, 8.0, 4.0})) << "Inertia 7 with Size 4";
    EXPECT_EQ(c["cs"], sim::Json::array({16.0, 16.0, 16.0}));
    std::string saved = host->saveText();
    // Sharing one class does not change the spelling: each vessel is saved with the class name its
    // own line used.
    EXPECT_NE(saved.find("A:partial\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("B:PARTIAL\n"), std::string::npos) << saved;
}

TEST_F(HostTest, AClassWhoseModuleIsNotThereRunsAsAPlainVesselWithOneNotice)
{
    Start(Ships("A:Ghost\n  GHOST_LEVEL 3\n  STATUS Orbiting Mars\nEND\nB:ghost\nEND\n"));
    auto notices = capture.events("notice");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0]["at"].get<std::string>().find("Ghost.cfg:2"), std::string::npos);
    EXPECT_EQ(notices[0]["message"],
              "module Ghost is not there (not in Modules under " + std::string(FIXTURE_ROOT) +
                  "): class Ghost runs as a plain vessel from its class file");
    EXPECT_TRUE(Ship("A")->own);
    EXPECT_EQ(host->vesselJson(Ship("A"))["empty_mass"], 4200.0);
    EXPECT_NE(host->saveText().find("A:Ghost\n  STATUS Orbiting Mars\n  RPOS 0 0 0\n"
                                    "  RVEL 0 0 0\n  GHOST_LEVEL 3\nEND\n"),
              std::string::npos)
        << host->saveText();
}

TEST_F(HostTest, ModuleVesselGetsItsOwnBlockLineByLine)
{
    // P's block mixes spaces, a tab, trailing blanks and an empty line. The module must get its
    // lines trimmed and without the empty one, and nothing from the blocks of A and B around it.
    Start(Ships("A:Box\n  STATUS Landed\nEND\n"
                "P:Probe\n   PROBE_FLAGS 3  \n\n  STATUS Landed Mars\n\tCUSTOM one two\nEND\n"
                "B:Box\nEND\n"));
    auto loads = ProbeEvents("clbkLoadStateEx");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0]["lines"],
              sim::Json::array({"PROBE_FLAGS 3", "STATUS Landed Mars", "CUSTOM one two"}));
    // Lines the module hands on reach the host's own parser.
    EXPECT_NE(host->saveText().find("P:Probe\n  STATUS Landed Mars\n"), std::string::npos);
}

TEST_F(HostTest, SavedScenarioLoadsToTheSameState)
{
    const std::string text = fixture::ScenarioText()
                                 .desc("Kept as it was")
                                 .section("ENVIRONMENT", {"System Sol", "Date MJD 51983.5"})
                                 .focus("P2")
                                 .section("CAMERA", {"TARGET P1"})
                                 .ship("H", "Heavy", {"RPOS 100 200 300", "RVEL 1 0 0"})
                                 .ship("P1", "Probe", {"PROBE_FLAGS 3", "RVEL 0 2 0"})
                                 .ship("P2", "Probe", {"ATTACHED 0:0,P1"})
                                 .section("TRAILER", {"kept too"});
    Start(text);
    ASSERT_EQ(Ship("P2")->parent(), Ship("P1"));
    for (int i = 0; i < 7; ++i)
        host->frame(0.1);
    host->setFocus(Ship("H"));
    std::string first = host->saveText();
    std::vector<sim::Json> before;
    for (SimVessel *v : host->living())
        before.push_back(host->vesselJson(v));

    // The date is the save's: 0.7 s after the start.
    for (const char *kept :
         {"BEGIN_DESC\nKept as it was\nEND_DESC\n", "  Date MJD 51983.50000810185\n",
          "BEGIN_CAMERA\n  TARGET P1\nEND_CAMERA\n", "BEGIN_TRAILER\n  kept too\nEND_TRAILER\n",
          "BEGIN_FOCUS\n  Ship H\nEND_FOCUS\n",
          // Exact: seven steps of 0.1 are not quite 0.7.
          "  RPOS 100.69999999999996 200 300\n",
          "  PROBE_FLAGS 3\n  PROBE_REAL 0.3333333333333333\n"
          "  PROBE_TEXT two words\n",
          // P2's point faces P1's, 2 m ahead of P1: P2 is there, turned about y.
          "P2:Probe\n  STATUS Orbiting Earth\n  RPOS 0 1.4 2\n  RVEL 0 2 0\n  AROT 180 0 180\n"
          "  ATTACHED 0:0,P1\n"})
        EXPECT_NE(first.find(kept), std::string::npos) << kept << "\nin\n" << first;

    Start(first);
    EXPECT_EQ(host->saveText(), first);
    std::vector<sim::Json> after;
    for (SimVessel *v : host->living())
        after.push_back(host->vesselJson(v));
    EXPECT_EQ(after, before);
    EXPECT_EQ(host->focus(), Ship("H"));
    EXPECT_EQ(Ship("P2")->parent(), Ship("P1"));
}

TEST_F(HostTest, ScenarioWithoutShipsSectionGetsOneOnSave)
{
    Start(fixture::ScenarioText().desc("nothing yet"));
    std::string error;
    // The new vessel is the only one, and the save below names it as the focus without a call to
    // setFocus().
    ASSERT_NE(host->create("N", "Box", &error), nullptr) << error;
    // The whole text is compared, so the missing sections must come after the description, focus
    // before ships, with nothing else added.
    EXPECT_EQ(host->saveText(), "BEGIN_DESC\nnothing yet\nEND_DESC\n"
                                "BEGIN_FOCUS\n  Ship N\nEND_FOCUS\n"
                                "BEGIN_SHIPS\nN:Box\n  STATUS Orbiting Earth\n  RPOS 0 0 0\n"
                                "  RVEL 0 0 0\nEND\nEND_SHIPS\n");
}

// A save holds the state itself, however large or small its numbers.
TEST_F(HostTest, ExtremeNumbersReadBackFromASaveAsTheyWere)
{
    // These are the largest double, the smallest one above zero and the smallest normal one. The
    // -0 is saved as plain 0, which still compares equal.
    Start(Ships("H:Heavy\n  RPOS 1.7976931348623157e308 -1e70 5e-324\n"
                "  RVEL 2.2250738585072014e-308 0.1 -0\nEND\n"));
    std::string saved = host->saveText();
    EXPECT_NE(saved.find("  RPOS 1.7976931348623157e+308 -1e+70 5e-324\n"
                         "  RVEL 2.2250738585072014e-308 0.1 0\n"),
              std::string::npos)
        << saved;
    // Copies, taken before the second Start() replaces the vessel they come from.
    VECTOR3 pos = Ship("H")->rpos, vel = Ship("H")->rvel;
    Start(saved);
    for (int i = 0; i < 3; ++i) {
        // Compared exactly, without a tolerance, since a save must not lose even the last bit.
        EXPECT_EQ(Ship("H")->rpos.data[i], pos.data[i]) << i;
        EXPECT_EQ(Ship("H")->rvel.data[i], vel.data[i]) << i;
    }
    EXPECT_EQ(host->saveText(), saved);
}

class SaveFileTest : public HostTest {
protected:
    void SetUp() override
    {
        // The process id in the name keeps test processes that run at the same time out of each
        // other's folder.
        dir = fs::temp_directory_path() / ("palvane-host-save-" + std::to_string(::getpid()));
        // Clears what an earlier process with the same id may have left, so the folder's content
        // is known.
        fs::remove_all(dir);
        fs::create_directories(dir);
        scn = (dir / "in.scn").string();
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete when load() reads it.
        std::ofstream(scn) << Ships("A:Box\nEND\n");
        // The host is given a path here and not a text, since these tests are about the file it
        // read.
        host = std::make_unique<sim::Host>(Options());
        host->load(scn);
        host->start();
    }
    void TearDown() override { fs::remove_all(dir); }
    // Returns the file's bytes as text; a file that cannot be opened gives an empty string.
    static std::string Read(const fs::path &p)
    {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir;
    std::string scn;
};

TEST_F(SaveFileTest, WritesTheWholeScenarioAndLeavesNoTemporaryFile)
{
    std::string error;
    fs::path out = dir / "out.scn";
    // The target already exists, so the save has to replace it completely, leaving nothing of the
    // older text.
    std::ofstream(out) << "an older save";
    ASSERT_TRUE(host->save(out.string(), &error)) << error;
    EXPECT_EQ(Read(out), host->saveText());
    // Only the input and the save may be in the folder, so a third file would be a leftover of the
    // writing.
    for (const auto &e : fs::directory_iterator(dir))
        EXPECT_TRUE(e.path() == out || e.path() == scn) << e.path();
}

TEST_F(SaveFileTest, NeverWritesOverTheScenarioItRead)
{
    std::string before = Read(scn), error;
    // The extra "." spells the path differently from the one that was loaded, so comparing the two
    // as text would not notice that they are the same file.
    EXPECT_FALSE(host->save((dir / "." / "in.scn").string(), &error));
    EXPECT_NE(error.find("will not write over"), std::string::npos) << error;
    EXPECT_EQ(Read(scn), before);
}

TEST_F(SaveFileTest, AFolderThatIsNotThereLosesNothing)
{
    std::string error;
    // The failure must come back as false with a message, not as an exception.
    EXPECT_FALSE(host->save((dir / "missing" / "out.scn").string(), &error));
    EXPECT_FALSE(error.empty());
}

} // namespace

// A class file is read once in a process while it stays as it was: a later
// session takes what was parsed, and reads the file again when its size or
// the time of its last write has changed.
TEST_F(HostTest, AClassFileIsReadAgainOnlyWhenItHasChanged)
{
    fs::path root = fs::temp_directory_path() / ("palvane-class-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Config" / "Vessels");
    fs::path cfg = root / "Config" / "Vessels" / "Shifty.cfg";
    auto massOf = [&](const std::string &text, bool sameTime) {
        if (!text.empty()) {
            fs::file_time_type before = fs::last_write_time(cfg);
            std::ofstream(cfg, std::ios::trunc) << text;
            if (sameTime)
                fs::last_write_time(cfg, before);
            else
                fs::last_write_time(cfg, before + std::chrono::seconds(1));
        }
        sim::HostOptions o = Options();
        o.root = root.string();
        Load(Ships("S:Shifty\nEND\n"), o);
        host->start();
        return Ship("S")->emptyMass;
    };
    std::ofstream(cfg) << "Mass = 100\n";
    EXPECT_EQ(massOf("", false), 100.0);
    EXPECT_EQ(massOf("Mass = 200\n", true), 100.0) << "same size and time: not read again";
    EXPECT_EQ(massOf("Mass = 300\n", false), 300.0) << "a new time";
    EXPECT_EQ(massOf("Mass = 4000\n", true), 4000.0) << "a new size";
    host.reset();
    fs::remove_all(root);
}
