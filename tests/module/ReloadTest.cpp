// A save of a coupled deck with payloads on board loads again as the
// simulator loads it: the saved ATTACHED lines are linked by index before any
// clbkPostCreation (a parent's point that is not there then stops the load,
// as the simulator would crash), the deck couples itself afterwards, and the
// payload library takes its payloads back.
#include "DeckFixture.h"
#include "host/check.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class ReloadTest : public DeckTest {
protected:
    // Starts the scenario text under `root`, with the deck's class file of
    // the runner's folder.
    void StartText(const std::string &text, const std::string &root)
    {
        sim::HostOptions o = Options();
        o.root = root;
        o.ownDir = FIXTURE_ROOT;
        host = std::make_unique<sim::Host>(o);
        host->loadText(text, "saved.scn", root);
        host->start();
    }

    // What the deck holds: the payload of each slot by name, "-" for none.
    std::vector<std::string> Slots(int n)
    {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) {
            OBJHANDLE h = Vorrel::GetPayloadByIndex(Iface("Deck1"), i);
            out.push_back(h ? static_cast<SimVessel *>(h)->name : "-");
        }
        return out;
    }

    // The deck's point on its core, by its index among the core's points.
    int DeckPointOnCore()
    {
        SimVessel *core = Ship("Deck1")->parent();
        if (!core)
            return -1;
        std::vector<SimAttachment *> points = core->points(false);
        for (size_t i = 0; i < points.size(); ++i)
            if (points[i]->child == Ship("Deck1"))
                return int(i);
        return -1;
    }

    // palvane-sim check on the text, as a file under `root`.
    std::vector<sim::Finding> Check(const std::string &text, const std::string &root)
    {
        fs::path file = fs::temp_directory_path() / "palvane-reload-check.scn";
        std::ofstream(file) << text;
        sim::HostOptions o;
        o.root = root;
        o.ownDir = FIXTURE_ROOT;
        std::vector<sim::Finding> found = sim::checkScenario(file.string(), o);
        fs::remove(file);
        return found;
    }
};

std::string ReadFile(const std::string &path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(ReloadTest, TheDemoSavedWithItsPayloadsOnBoardLoadsAgain)
{
    const std::string examples = PALVANE_SOURCE_DIR "/examples";
    StartText(ReadFile(examples + "/Scenarios/Palvane/Demo.scn"), examples);
    Frames(5);
    std::string saved = host->saveText();
    // As the simulator writes them: the deck on the Shuttle-A's point 6, the
    // payloads on the deck's points of their slots.
    for (const char *line : {"  ATTACHED 0:6,Hauler1\n", "  ATTACHED 0:0,Deck1\n",
                             "  ATTACHED 0:1,Deck1\n", "  PAYLOAD 0 Carina1\n"})
        EXPECT_NE(saved.find(line), std::string::npos) << line << saved;
    EXPECT_TRUE(Check(saved, examples).empty()) << Check(saved, examples)[0].message;

    StartText(saved, examples);
    EXPECT_EQ(Ship("Deck1")->parent(), Ship("Hauler1"));
    EXPECT_EQ(DeckPointOnCore(), 6);
    EXPECT_EQ(Slots(2), (std::vector<std::string>{"Carina1", "PB1"}));
    EXPECT_EQ(Ship("Carina1")->parent(), Ship("Deck1"));
    EXPECT_EQ(Ship("PB1")->parent(), Ship("Deck1"));
    std::string again = host->saveText();
    EXPECT_EQ(again.substr(again.find("BEGIN_SHIPS")), saved.substr(saved.find("BEGIN_SHIPS")));
}

// A payload let go before the save leaves its slot's point behind: the points
// stay numbered by slot, so the last payload's line still names its own.
TEST_F(ReloadTest, APayloadJettisonedBeforeTheSaveLeavesNoGapInThePoints)
{
    Start(fixture::Block("Hauler1", "Hauler") + fixture::Block("Crate1", "Crate") +
          fixture::Block("Crate2", "Crate") + fixture::Block("Tank1", "Tank") +
          fixture::Block(
              "Deck1", "Palvane",
              {"CORE_NAME Hauler1", "PAYLOAD 0 Crate1", "PAYLOAD 1 Crate2", "PAYLOAD 3 Tank1"}));
    Frames(1);
    Vorrel::DetachPayloadByIndex(Iface("Deck1"), 1);
    Frames(1);
    std::string saved = host->saveText();
    EXPECT_NE(saved.find("  ATTACHED 0:3,Deck1\n"), std::string::npos) << saved;

    StartText(saved, FIXTURE_ROOT);
    EXPECT_EQ(Slots(4), (std::vector<std::string>{"Crate1", "-", "-", "Tank1"}));
    EXPECT_EQ(Ship("Tank1")->parent(), Ship("Deck1"));
    EXPECT_EQ(Ship("Crate2")->parent(), nullptr);
    EXPECT_EQ(DeckPointOnCore(), 0);
}

// Payloads the host linked to each other's slot points (a save whose points
// were numbered otherwise) are taken back, each onto its own slot's.
TEST_F(ReloadTest, PayloadsOnEachOthersPointsAreTakenBack)
{
    const std::string examples = PALVANE_SOURCE_DIR "/examples";
    fixture::Lines place = {"RPOS 7000000 0 0", "RVEL 0 7546 0"};
    auto on = [&](const char *link) {
        fixture::Lines l = place;
        l.push_back(link);
        return l;
    };
    StartText(fixture::Scenario(
                  fixture::Block("Hauler1", "ShuttleA", place) +
                      fixture::Block("Deck1", "Palvane",
                                     {"CORE_NAME Hauler1", "PAYLOAD 0 C1", "PAYLOAD 2 C2"}) +
                      fixture::Block("C1", "carina", on("ATTACHED 0:2,Deck1")) +
                      fixture::Block("C2", "carina", on("ATTACHED 0:0,Deck1")),
                  "Deck1"),
              examples);
    EXPECT_EQ(Slots(3), (std::vector<std::string>{"C1", "-", "C2"}));
    std::vector<SimAttachment *> points = Ship("Deck1")->points(false);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0]->child, Ship("C1"));
    EXPECT_EQ(points[2]->child, Ship("C2"));
    std::string saved = host->saveText();
    size_t c1 = saved.find("C1:carina\n"), c2 = saved.find("C2:carina\n");
    EXPECT_EQ(saved.find("  ATTACHED 0:0,Deck1\n", c1), saved.find("  ATTACHED", c1)) << saved;
    EXPECT_EQ(saved.find("  ATTACHED 0:2,Deck1\n", c2), saved.find("  ATTACHED", c2)) << saved;
}

} // namespace
