// Class capabilities, and the core carrying what the deck carries: payload
// mass as a running difference on its empty mass, payload forces, and the
// mass properties passed from core to deck to library to core.
#include "DeckFixture.h"
#include "vorrel/control.h"

using sim::Capture;
using sim::Json;

namespace {
Json Vec(double x, double y, double z) { return Json::array({x, y, z}); }
} // namespace

TEST_F(DeckTest, ClassCapabilitiesInTheirOrder)
{
    Capture c;
    // A deck alone, with no core named, so the mass properties handed to the library further down
    // are the deck's own.
    Start("Deck1:Palvane\nEND\n");
    auto calls = c.callNames();
    int first = CallIndex(calls, "SetSize");
    ASSERT_GE(first, 0);
    const std::vector<std::string> want = {"SetSize",
                                           "SetEmptyMass",
                                           "VehicleEmptyMassWasChanged",
                                           "SetCameraOffset",
                                           "SetTouchdownPoints",
                                           "EnableTransponder",
                                           "CreateAttachment",
                                           "SetDefaultAttachmentParams",
                                           "SetCapsRefreshPeriod",
                                           "SetMaximumPayloadsNumber",
                                           "SetSendFocus",
                                           "SetCrossSections",
                                           "SetPMI",
                                           "SetDetachInterval",
                                           "SetDetachSpeed",
                                           "SetSendFocusStrong",
                                           "GetPMI",
                                           "SetVehiclePMI",
                                           "GetCrossSections",
                                           "SetVehicleCS"};
    // Keeps the iterators below inside the list when fewer calls were captured.
    ASSERT_GE(calls.size(), first + want.size());
    // The calls are compared as one unbroken run from SetSize on: an extra call in between shifts
    // the rest and fails, as does a swapped pair.
    EXPECT_EQ(std::vector<std::string>(calls.begin() + first, calls.begin() + first + want.size()),
              want);

    EXPECT_EQ(c.calls("SetSize")[0][1], 10.0);
    EXPECT_EQ(c.calls("SetEmptyMass")[0][1], 0.1);
    Json td = c.calls("SetTouchdownPoints")[0];
    EXPECT_EQ(td[1], Vec(0, 0, 10));
    EXPECT_EQ(td[2], Vec(-10, 0, -10));
    EXPECT_EQ(td[3], Vec(10, 0, -10));
    Json point = c.calls("CreateAttachment")[0];
    // The arguments follow CreateAttachment: towards the parent, position, direction, rotation,
    // id, loose.
    EXPECT_EQ(point[1], true);
    EXPECT_EQ(point[2], Vec(0, 0, 0));
    EXPECT_EQ(point[3], Vec(0, 0, 1));
    EXPECT_EQ(point[4], Vec(0, 1, 0));
    EXPECT_EQ(point[5], "PVMNPNT");
    EXPECT_EQ(point[6], false);
    EXPECT_EQ(c.calls("SetCapsRefreshPeriod")[0][1], 30.0);
    EXPECT_EQ(c.calls("SetMaximumPayloadsNumber")[0][1], 20);
    EXPECT_EQ(c.calls("SetSendFocus")[0][1], false);
    // Unit values, as there is no core to take them from. With a core, a second call follows that
    // carries the core's, as the coupling test below shows.
    EXPECT_EQ(c.calls("SetVehiclePMI")[0][1], Vec(1, 1, 1));
    Json cs = c.calls("SetVehicleCS")[0];
    EXPECT_EQ(cs[1], Vec(1, 1, 1));
    EXPECT_EQ(cs[2], Vec(0, 0, 1));

    // From here on the state left behind is checked, not the calls.
    SimVessel *deck = Ship("Deck1");
    EXPECT_DOUBLE_EQ(deck->size, 10.0);
    EXPECT_TRUE(deck->transponder);
    EXPECT_NE(Deck()->hDeckAttach, nullptr);
}

TEST_F(DeckTest, FirstPreStepAddsTheWholePayloadMassToTheCore)
{
    Start(fixture::CoupledDeck());
    // Coupling alone leaves the core's empty mass as it was; the payloads are added in the first
    // frame.
    EXPECT_DOUBLE_EQ(Iface("Hauler1")->GetEmptyMass(), 20000);
    Frames(1);
    // The payloads weigh 2500 together, so the core goes from 20000 to 22500.
    EXPECT_DOUBLE_EQ(Deck()->appliedPayloadMass, 2500);
    EXPECT_DOUBLE_EQ(Iface("Hauler1")->GetEmptyMass(), 22500);
}

// The empty mass is read in every pre-step, to see what others set.
TEST_F(DeckTest, AnUnchangedTotalOnAnUnchangedCoreWritesNothing)
{
    Start(fixture::CoupledDeck());
    Frames(1);
    // Opened after the first frame, which does write the mass, so that only the second frame is
    // counted.
    Capture c;
    Frames(1);
    EXPECT_EQ(c.calls("GetEmptyMass").size(), 1u);
    EXPECT_TRUE(c.calls("SetEmptyMass").empty());
    EXPECT_EQ(c.calls("GetTotalPayloadsMass").size(), 1u);
}

TEST_F(DeckTest, APayloadThatLeavesTakesItsMassFromTheCore)
{
    Start(fixture::CoupledDeck(), "Hauler1");
    Frames(1);
    InModule([&] { Deck()->JettisonSlot(0); });
    // The core is corrected in a pre-step, so a frame must pass after the jettison. Slot 0 held
    // 1000 of the 2500: 22500 becomes 21500, and 1500 stay applied.
    Frames(1);
    EXPECT_DOUBLE_EQ(Iface("Hauler1")->GetEmptyMass(), 21500);
    EXPECT_DOUBLE_EQ(Deck()->appliedPayloadMass, 1500);
}

// Another value on the core is its own module's, set as a whole: the
// payloads go on top of it, the new total with them.
TEST_F(DeckTest, AValueOthersSetIsTheCoresOwnAndThePayloadsGoOnTop)
{
    Start(fixture::CoupledDeck());
    Frames(1);
    // Overwrites the 22500 that included the payloads, so the 2500 added before are lost with it.
    // The crate's extra 200 makes the new total 2700, and the core must end at 22750. Adding just
    // the difference of 200 would give 20250.
    Iface("Hauler1")->SetEmptyMass(20050);
    Iface("Crate1")->SetEmptyMass(Iface("Crate1")->GetEmptyMass() + 200);
    Frames(1);
    EXPECT_DOUBLE_EQ(Iface("Hauler1")->GetEmptyMass(), 20050 + 2700);
}

TEST_F(DeckTest, PayloadForcesActOnTheCore)
{
    Capture c;
    Start(fixture::CoupledDeck());
    Frames(1);
    auto forces = c.calls("ApplyPayloadsForcesToVessel");
    // The capture covers the start as well, so a single call means one for the frame and none
    // while loading.
    ASSERT_EQ(forces.size(), 1u);
    EXPECT_EQ(forces[0][0], "Deck1");
    EXPECT_EQ(forces[0][1], "Hauler1");
}

// The parameter is text put into the deck's block: either no core line at all, or one that names a
// vessel the scenario does not have.
class NoCoreTest : public DeckTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(NoCoreTest, NoMassIsReadAndNoForceApplied)
{
    // A crate is on board in both cases, so there is a payload mass that could wrongly reach the
    // hauler.
    Start("Hauler1:Hauler\nEND\nCrate1:Crate\nEND\nDeck1:Palvane\n" + std::string(GetParam()) +
          "  PAYLOAD 0 Crate1\nEND\n");
    // A marker that fits no real total: had the deck written the crate's mass or reset the field
    // to zero, the 7 would be gone.
    Deck()->appliedPayloadMass = 7;
    Capture c;
    Frames(2);
    EXPECT_TRUE(c.calls("GetTotalPayloadsMass").empty());
    EXPECT_TRUE(c.calls("ApplyPayloadsForcesToVessel").empty());
    EXPECT_DOUBLE_EQ(Deck()->appliedPayloadMass, 7);
    EXPECT_DOUBLE_EQ(Iface("Hauler1")->GetEmptyMass(), 20000);
}

INSTANTIATE_TEST_SUITE_P(Names, NoCoreTest, ::testing::Values("", "  CORE_NAME Nobody\n"));

TEST_F(DeckTest, CouplingCarriesTheCoresMassPropertiesToTheLibraryAndBack)
{
    Capture c;
    Start(fixture::CoupledDeck());
    // Core to deck to library: the core's own values are the vehicle's.
    auto pmi = c.calls("SetVehiclePMI");
    // The first call carries the deck's class defaults, the second the core's values after
    // coupling, so index 1 must exist before it is read.
    ASSERT_GE(pmi.size(), 2u);
    EXPECT_EQ(pmi[1][1], Vec(12, 14, 9));
    auto cs = c.calls("SetVehicleCS");
    EXPECT_EQ(cs[1][1], Vec(40, 42, 18));
    EXPECT_EQ(cs[1][2], Vec(0, 0, 1));
    Frames(1);
    // Library to core: what the deck holds when the library reports a change.
    VECTOR3 deckPmi, corePmi, deckCs, coreCs;
    // Both sides are read from the vessels after a frame and compared with each other, so the test
    // need not know the combined values.
    Iface("Deck1")->GetPMI(deckPmi);
    Iface("Hauler1")->GetPMI(corePmi);
    Iface("Deck1")->GetCrossSections(deckCs);
    Iface("Hauler1")->GetCrossSections(coreCs);
    for (int k = 0; k < 3; ++k) {
        EXPECT_DOUBLE_EQ(corePmi.data[k], deckPmi.data[k]);
        EXPECT_DOUBLE_EQ(coreCs.data[k], deckCs.data[k]);
    }
    // Needed besides the loop: if the core had merely kept its own 12 and the deck had copied it,
    // the two would agree as well.
    EXPECT_NE(corePmi.x, 12) << "the payloads changed the combined values";
}

TEST_F(DeckTest, MassPropertiesNoticeWithoutCoreChangesNothing)
{
    Start("Hauler1:Hauler\nEND\nDeck1:Palvane\nEND\n");
    Capture c;
    // The notice is called directly, as a deck without a core would get it; neither setter may be
    // called on any vessel.
    InModule([&] { Deck()->OnMassPropertiesChanged(); });
    for (const auto &name : c.callNames())
        EXPECT_TRUE(name != "SetPMI" && name != "SetCrossSections") << name;
    VECTOR3 pmi;
    Iface("Hauler1")->GetPMI(pmi);
    // The hauler is in the scenario but not named as core, so it keeps its own 12.
    EXPECT_DOUBLE_EQ(pmi.x, 12);
}
