// What a change of core does to the ships' masses: a ship the deck leaves
// gets back its own empty mass (the one its module last set), moments of
// inertia and cross sections; a ship it takes receives the whole payload
// total; coupling to the same ship again counts nothing twice; a ship that
// has gone is never touched.
#include "DeckFixture.h"

#include <cstring>
#include <functional>

using sim::Capture;
using sim::Json;

namespace {

// What a ship weighs and how it turns and drags.
struct Mass {
    double empty;
    VECTOR3 pmi, cs;
};

Mass Of(VESSEL *v)
{
    Mass m;
    m.empty = v->GetEmptyMass();
    v->GetPMI(m.pmi);
    v->GetCrossSections(m.cs);
    return m;
}

void ExpectSame(const Mass &got, const Mass &want, const std::string &what)
{
    EXPECT_DOUBLE_EQ(got.empty, want.empty) << what;
    for (int k = 0; k < 3; ++k) {
        EXPECT_DOUBLE_EQ(got.pmi.data[k], want.pmi.data[k]) << what << " pmi " << k;
        EXPECT_DOUBLE_EQ(got.cs.data[k], want.cs.data[k]) << what << " cs " << k;
    }
}

// The Hauler's own values (tests/fixtures/Config/Vessels/Hauler.cfg).
const Mass kHauler = {20000, {{12, 14, 9}}, {{40, 42, 18}}};
// Crate1 (1000 kg) and Tank1 (1500 kg) on the deck: the Hauler's cross
// sections plus theirs.
const double kPayloads = 2500;
const VECTOR3 kLoadedCS = {{50, 52, 27}};

Json Vec(const VECTOR3 &v) { return Json::array({v.x, v.y, v.z}); }

} // namespace

// Deck1 coupled to Hauler1 with Crate1 and Tank1; Hauler2 beside them.
class ChangeOfCoreTest : public DeckTest {
protected:
    void SetUp() override
    {
        Start(fixture::CoupledDeck() + "Hauler2:Hauler\nEND\n", "Hauler2");
        Frames(1);
        loaded = Of(Iface("Hauler1"));
        ASSERT_DOUBLE_EQ(loaded.empty, kHauler.empty + kPayloads);
        ASSERT_DOUBLE_EQ(loaded.cs.x, kLoadedCS.x);
    }
    void Reassign(const char *name)
    {
        InModule([&] { Deck()->ReassignCore(name); });
    }
    void Detach()
    {
        InModule([&] { Deck()->DetachFromCore(); });
    }

    Mass loaded; // Hauler1 as the deck loaded it
};

class LeavingTest;
struct Leaving {
    const char *how;
    std::function<void(LeavingTest &)> leave;
};
void PrintTo(const Leaving &l, std::ostream *os) { *os << l.how; }

class LeavingTest : public ChangeOfCoreTest, public ::testing::WithParamInterface<Leaving> {
public:
    using ChangeOfCoreTest::Detach;
    using ChangeOfCoreTest::Reassign;
    bool Remove(const std::string &name) { return host->remove(Ship(name)); }
};

TEST_P(LeavingTest, TheFormerCoreGetsBackItsOwnValues)
{
    GetParam().leave(*this);
    ExpectSame(Of(Iface("Hauler1")), kHauler, "right after leaving");
    Frames(2);
    ExpectSame(Of(Iface("Hauler1")), kHauler, "frames later");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LeavingTest,
    ::testing::Values(Leaving{"detach", [](LeavingTest &t) { t.Detach(); }},
                      Leaving{"another core", [](LeavingTest &t) { t.Reassign("Hauler2"); }},
                      Leaving{"an unknown name", [](LeavingTest &t) { t.Reassign("Nobody"); }},
                      Leaving{"the deck destroyed",
                              [](LeavingTest &t) { ASSERT_TRUE(t.Remove("Deck1")); }}));

// Set by the core's own module after the last frame: what it set stays.
TEST_F(ChangeOfCoreTest, AValueSetMeanwhileIsWhatTheFormerCoreKeeps)
{
    VESSEL *core = Iface("Hauler1");
    core->SetEmptyMass(kHauler.empty + 50);
    Detach();
    EXPECT_DOUBLE_EQ(core->GetEmptyMass(), kHauler.empty + 50);
}

TEST_F(ChangeOfCoreTest, TheNewCoreReceivesTheWholePayloadTotal)
{
    Reassign("Hauler2");
    Frames(1);
    Mass got = Of(Iface("Hauler2"));
    EXPECT_DOUBLE_EQ(got.empty, kHauler.empty + kPayloads);
    for (int k = 0; k < 3; ++k) {
        EXPECT_DOUBLE_EQ(got.pmi.data[k], loaded.pmi.data[k]) << k;
        EXPECT_DOUBLE_EQ(got.cs.data[k], kLoadedCS.data[k]) << k;
    }
}

// However the deck comes back to Hauler1, it is loaded as the first time,
// and the library is handed the Hauler's own values as the vehicle's.
struct Return {
    const char *how;
    std::vector<const char *> cores; // nullptr: detach
};
void PrintTo(const Return &r, std::ostream *os) { *os << r.how; }

class ReturnTest : public ChangeOfCoreTest, public ::testing::WithParamInterface<Return> {};

TEST_P(ReturnTest, CouplingAgainCountsNothingTwice)
{
    Capture c;
    for (int round = 0; round < 3; ++round)
        for (const char *core : GetParam().cores) {
            if (core)
                Reassign(core);
            else
                Detach();
            Frames(1);
        }
    ExpectSame(Of(Iface("Hauler1")), loaded, "Hauler1");
    ExpectSame(Of(Iface("Hauler2")), kHauler, "Hauler2");
    EXPECT_EQ(c.calls("SetVehiclePMI").back()[1], Vec(kHauler.pmi));
    EXPECT_EQ(c.calls("SetVehicleCS").back()[1], Vec(kHauler.cs));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ReturnTest,
    ::testing::Values(Return{"the same core chosen again", {"Hauler1"}},
                      Return{"to another core and back", {"Hauler2", "Hauler1"}},
                      Return{"detached and chosen again", {nullptr, "Hauler1"}}));

TEST_F(ChangeOfCoreTest, AShipThatHasGoneGetsNothingAndANewOneStartsFromItsOwn)
{
    ASSERT_TRUE(host->remove(Ship("Hauler1")));
    InModule([&] { Deck()->JettisonSlot(0); });
    Frames(1);
    std::string error;
    ASSERT_NE(host->create("Hauler1", "Hauler", &error), nullptr) << error;
    Frames(2);
    // Only Tank1 is left on the deck.
    Mass got = Of(Iface("Hauler1"));
    EXPECT_DOUBLE_EQ(got.empty, kHauler.empty + 1500);
    EXPECT_DOUBLE_EQ(got.cs.x, kHauler.cs.x + 6);
    EXPECT_DOUBLE_EQ(got.cs.z, kHauler.cs.z + 5);
}

// While the deck's lines are read its core name is set but nothing is
// coupled yet; a notice of the library then must not reach the named ship.
TEST_F(DeckTest, AMassNoticeBeforeCouplingReachesNoShip)
{
    Start("Hauler1:Hauler\nEND\nCrate1:Crate\nEND\nDeck1:Palvane\n  PAYLOAD 0 Crate1\nEND\n");
    Frames(1);
    strcpy(Deck()->coreName, "Hauler1");
    Capture c;
    InModule([&] { Deck()->OnMassPropertiesChanged(); });
    ExpectSame(Of(Iface("Hauler1")), kHauler, "Hauler1");
    for (const auto &args : c.calls("SetPMI"))
        EXPECT_EQ(args[0], "Deck1");
}

// A name that finds the deck itself, one of its payloads or any deck (of
// this module or a class named like it) names no core: the payloads' mass
// would stay on a deck and never reach a ship.
struct NotACore {
    const char *name;
    double emptyMass; // the named vessel's own
};
void PrintTo(const NotACore &c, std::ostream *os) { *os << c.name; }

class NotACoreTest : public DeckTest, public ::testing::WithParamInterface<NotACore> {};

TEST_P(NotACoreTest, TheDeckStaysUncoupledAndNothingWeighsMore)
{
    Start("Crate1:Crate\nEND\nDeck2:Palvane\nEND\nMk2:PalvaneMk2\nEND\n"
          "Deck1:Palvane\n  CORE_NAME " +
          std::string(GetParam().name) + "\n  PAYLOAD 0 Crate1\nEND\n");
    Frames(2);
    Palvane *deck = Deck();
    EXPECT_EQ(deck->core, nullptr);
    EXPECT_EQ(Ship("Deck1")->parent(), nullptr);
    EXPECT_EQ(Vorrel::GetPayloadByIndex(deck, 0), Ship("Crate1"));
    EXPECT_DOUBLE_EQ(Iface("Deck1")->GetEmptyMass(), 0.1);
    EXPECT_DOUBLE_EQ(Iface(GetParam().name)->GetEmptyMass(), GetParam().emptyMass);
    VECTOR3 pmi;
    Iface("Crate1")->GetPMI(pmi);
    EXPECT_DOUBLE_EQ(pmi.x, 0.5);
    // No point of the deck's tag on any of them.
    for (const char *name : {"Deck1", "Crate1", "Deck2", "Mk2"}) {
        VESSEL *v = Iface(name);
        for (DWORD i = 0; i < v->AttachmentCount(false); ++i)
            EXPECT_STRNE(v->GetAttachmentId(v->GetAttachmentHandle(false, i)), "Deck1") << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Names, NotACoreTest,
                         ::testing::Values(NotACore{"Deck1", 0.1}, NotACore{"Crate1", 1000},
                                           NotACore{"Deck2", 0.1}, NotACore{"Mk2", 100}));
