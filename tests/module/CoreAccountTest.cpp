// What a core carries whoever writes its empty mass: its own module setting
// it as a whole value, as the stock Shuttle-A does on grapple and release,
// and several decks riding it, in every order of coupling and leaving.
#include "DeckFixture.h"
#include "Lifter.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

using sim::Capture;
using sim::Json;

namespace {

// Lifter1's own values (Lifter.h), its cargo and what each deck carries.
const VECTOR3 kLifterPMI = {{30, 32, 8}};
const VECTOR3 kLifterCS = {{100, 120, 40}};
const double kCargo = 800;          // Probe1
const double kDeckA = 1000 + 20000; // Crate1 and Heavy1: more than the Lifter itself
const double kDeckB = 1500;         // Tank1
// Hauler1's own empty mass and moments (tests/fixtures).
const double kHauler = 20000;
const VECTOR3 kHaulerPMI = {{12, 14, 9}};

Json Vec(const VECTOR3 &v) { return Json::array({v.x, v.y, v.z}); }

void ExpectVec(const VECTOR3 &got, const VECTOR3 &want, const std::string &what)
{
    for (int k = 0; k < 3; ++k)
        EXPECT_DOUBLE_EQ(got.data[k], want.data[k]) << what << " " << k;
}

VECTOR3 PMI(VESSEL *v)
{
    VECTOR3 p;
    v->GetPMI(p);
    return p;
}

VECTOR3 CS(VESSEL *v)
{
    VECTOR3 c;
    v->GetCrossSections(c);
    return c;
}

} // namespace

// Lifter1 with its cargo Probe1 beside it, DeckA and DeckB on no core yet,
// Hauler1 as another core; the focus on Lifter1 for its key.
class CoreAccountTest : public DeckTest {
protected:
    void SetUp() override
    {
        Start(fixture::Block("Lifter1", "Lifter", {"LIFTER_CARGO Probe1"}) +
                  fixture::Block("Probe1", "Probe") + fixture::Block("Hauler1", "Hauler") +
                  fixture::Block("Crate1", "Crate") + fixture::Block("Heavy1", "Hauler") +
                  fixture::Block("Tank1", "Tank") +
                  fixture::Block("DeckA", "Palvane", {"PAYLOAD 0 Crate1", "PAYLOAD 1 Heavy1"}) +
                  fixture::Block("DeckB", "Palvane", {"PAYLOAD 0 Tank1"}),
              "Lifter1");
        Frames(1);
        ASSERT_DOUBLE_EQ(Lifter()->GetEmptyMass(), Lifter::kOwnMass);
    }
    VESSEL *Lifter() { return Iface("Lifter1"); }
    void Couple(const std::string &deck, const char *core = "Lifter1")
    {
        InModule([&] { Deck(deck)->ReassignCore(core); });
    }
    void Detach(const std::string &deck)
    {
        InModule([&] { Deck(deck)->DetachFromCore(); });
    }
    // Its own module grapples the cargo, or releases it.
    void Grapple()
    {
        sim::KeyPress g;
        ASSERT_TRUE(sim::parseKey("G", g));
        ASSERT_EQ(host->key(g), 1);
    }
};

// The ship of 10000 kg sets its mass once while the deck carries 21000 kg:
// it flies with both, and keeps its own value when the deck leaves (not
// 10800 - 21000).
TEST_F(CoreAccountTest, AShipThatSetsItsOwnMassCarriesThePayloadsAndKeepsItsValueAfter)
{
    Couple("DeckA");
    Frames(1);
    EXPECT_DOUBLE_EQ(Lifter()->GetEmptyMass(), Lifter::kOwnMass + kDeckA);
    Grapple();
    EXPECT_DOUBLE_EQ(Lifter()->GetEmptyMass(), Lifter::kOwnMass + kCargo) << "the module's value";
    Frames(1);
    EXPECT_DOUBLE_EQ(Lifter()->GetEmptyMass(), Lifter::kOwnMass + kCargo + kDeckA);
    Frames(3);
    EXPECT_DOUBLE_EQ(Lifter()->GetEmptyMass(), Lifter::kOwnMass + kCargo + kDeckA);
    Detach("DeckA");
    EXPECT_DOUBLE_EQ(Lifter()->GetEmptyMass(), Lifter::kOwnMass + kCargo);
    ExpectVec(PMI(Lifter()), kLifterPMI, "pmi");
    ExpectVec(CS(Lifter()), kLifterCS, "cs");
}

// Between two frames: what the module set last is what the ship keeps.
TEST_F(CoreAccountTest, AValueSetJustBeforeTheDeckLeavesIsWhatTheShipKeeps)
{
    Couple("DeckA");
    Frames(1);
    Grapple();
    Grapple(); // released again: 10000
    Detach("DeckA");
    EXPECT_DOUBLE_EQ(Lifter()->GetEmptyMass(), Lifter::kOwnMass);
}

// A pre-step that finds the value the decks wrote reads it and writes
// nothing; one that finds another writes once.
TEST_F(CoreAccountTest, TheEmptyMassIsWrittenOnlyWhenSomethingChanged)
{
    Couple("DeckA");
    Frames(1);
    Capture c;
    Frames(1);
    EXPECT_EQ(c.calls("GetEmptyMass").size(), 1u);
    EXPECT_TRUE(c.calls("SetEmptyMass").empty());
    Grapple();
    Capture after;
    Frames(1);
    auto sets = after.calls("SetEmptyMass");
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0][0], "Lifter1");
    EXPECT_EQ(sets[0][1], Lifter::kOwnMass + kCargo + kDeckA);
}

// The second deck on a ship hands the library the ship's own values, not
// the first deck's combination with its payloads.
TEST_F(CoreAccountTest, ASecondDeckTakesTheShipsOwnValues)
{
    Couple("DeckA");
    Frames(1);
    ASSERT_NE(PMI(Lifter()).x, kLifterPMI.x) << "DeckA's payloads are in the ship's moments";
    Capture c;
    Couple("DeckB");
    auto pmi = c.calls("SetVehiclePMI");
    auto cs = c.calls("SetVehicleCS");
    ASSERT_FALSE(pmi.empty());
    EXPECT_EQ(pmi.back()[0], "DeckB");
    EXPECT_EQ(pmi.back()[1], Vec(kLifterPMI));
    EXPECT_EQ(cs.back()[1], Vec(kLifterCS));
}

// While both ride, the ship's moments are its own with the payloads of the
// deck that reported last; when one leaves, those of the one that stays.
TEST_F(CoreAccountTest, WhenOneOfTwoLeavesTheShipsMomentsHoldTheOthersPayloads)
{
    Couple("DeckA");
    Couple("DeckB");
    Frames(1);
    Detach("DeckB");
    // Crate1 (4 4 4) and Heavy1 (40 42 18) on DeckA.
    ExpectVec(CS(Lifter()), _V(144, 166, 62), "with DeckA's payloads");
    ExpectVec(PMI(Lifter()), PMI(Iface("DeckA")), "DeckA's combination");
    Couple("DeckB");
    Frames(1);
    Detach("DeckA");
    // Tank1 (6 6 5) on DeckB.
    ExpectVec(CS(Lifter()), _V(106, 126, 45), "with DeckB's payloads");
    ExpectVec(PMI(Lifter()), PMI(Iface("DeckB")), "DeckB's combination");
    Detach("DeckB");
    ExpectVec(CS(Lifter()), kLifterCS, "its own");
    ExpectVec(PMI(Lifter()), kLifterPMI, "its own");
}

// Every order in which two decks couple to Lifter1 and leave it, its module
// setting its mass at any point between, with or without frames between the
// steps, and each way of leaving: the empty mass is the ship's own value
// plus the payloads of the decks that ride, and the last to leave gives back
// its own moments and cross sections.
enum class Leave { Detach, Destroyed, ToAnotherCore };
struct Order {
    std::vector<std::string> steps; // "+A", "-B", "G"
    Leave leave;
    bool frames; // a frame after each step, checked there
};

std::string Name(const Order &o)
{
    std::string s;
    for (const std::string &step : o.steps)
        s += step == "G" ? "G" : std::string(step[0] == '+' ? "in" : "out") + step[1];
    const char *ways[] = {"Detach", "Destroyed", "ToHauler"};
    return s + "_" + ways[int(o.leave)] + (o.frames ? "_Frames" : "_Between");
}
void PrintTo(const Order &o, std::ostream *os) { *os << Name(o); }

std::vector<Order> EveryOrder()
{
    std::vector<Order> out;
    for (std::string in : {"AB", "BA"})
        for (std::string outOrder : {"AB", "BA"})
            for (int grapple = -1; grapple <= 4; ++grapple)
                for (Leave leave : {Leave::Detach, Leave::Destroyed, Leave::ToAnotherCore})
                    for (bool frames : {true, false}) {
                        std::vector<std::string> steps = {
                            "+" + in.substr(0, 1), "+" + in.substr(1, 1),
                            "-" + outOrder.substr(0, 1), "-" + outOrder.substr(1, 1)};
                        if (grapple >= 0)
                            steps.insert(steps.begin() + grapple, "G");
                        out.push_back({steps, leave, frames});
                    }
    return out;
}

class OrderTest : public CoreAccountTest, public ::testing::WithParamInterface<Order> {};

TEST_P(OrderTest, TheShipCarriesItsOwnValueAndTheRidersPayloads)
{
    const Order &o = GetParam();
    double own = Lifter::kOwnMass;
    // The decks that ride, and those of them whose share a pre-step has
    // put on the ship.
    std::set<std::string> riding, carried;
    auto expected = [&] {
        double m = own;
        for (const std::string &d : carried)
            m += d == "DeckA" ? kDeckA : kDeckB;
        return m;
    };
    auto frame = [&] {
        Frames(1);
        carried = riding;
    };
    for (const std::string &step : o.steps) {
        SCOPED_TRACE(step);
        std::string deck = step.size() > 1 ? "Deck" + step.substr(1) : "";
        if (step == "G") {
            Grapple();
            own = own == Lifter::kOwnMass ? Lifter::kOwnMass + kCargo : Lifter::kOwnMass;
        } else if (step[0] == '+') {
            Couple(deck);
            riding.insert(deck);
        } else {
            riding.erase(deck);
            carried.erase(deck);
            if (o.leave == Leave::Detach)
                Detach(deck);
            else if (o.leave == Leave::Destroyed)
                ASSERT_TRUE(host->remove(Ship(deck)));
            else
                Couple(deck, "Hauler1");
            // Leaving writes at once what stays on the ship.
            EXPECT_DOUBLE_EQ(Lifter()->GetEmptyMass(), expected()) << "on leaving";
        }
        if (o.frames) {
            frame();
            EXPECT_DOUBLE_EQ(Lifter()->GetEmptyMass(), expected());
        }
    }
    frame();
    EXPECT_DOUBLE_EQ(Lifter()->GetEmptyMass(), own);
    ExpectVec(PMI(Lifter()), kLifterPMI, "pmi");
    ExpectVec(CS(Lifter()), kLifterCS, "cs");
    if (o.leave == Leave::ToAnotherCore) {
        EXPECT_DOUBLE_EQ(Iface("Hauler1")->GetEmptyMass(), kHauler + kDeckA + kDeckB);
        EXPECT_EQ(Ship("DeckA")->parent(), Ship("Hauler1"));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryOrder, OrderTest, ::testing::ValuesIn(EveryOrder()),
                         [](const ::testing::TestParamInfo<Order> &i) { return Name(i.param); });

// A ship is its account's by handle and name: one given the handle of a
// ship that has gone (the host frees handles) is a new ship of its own.
TEST_F(CoreAccountTest, AShipUnderAFreedShipsHandleIsTakenAsANewOne)
{
    Couple("DeckA");
    Frames(1);
    // Lifter1 goes, and Hauler1 is what its handle now names.
    Deck("DeckA")->account->ship = Ship("Hauler1");
    ASSERT_TRUE(host->remove(Ship("Lifter1")));
    Capture c;
    Couple("DeckB", "Hauler1");
    EXPECT_EQ(c.calls("SetVehiclePMI").back()[1], Vec(kHaulerPMI));
    Frames(1);
    EXPECT_DOUBLE_EQ(Iface("Hauler1")->GetEmptyMass(), kHauler + kDeckB);
    EXPECT_EQ(Deck("DeckA")->account, nullptr);
}
