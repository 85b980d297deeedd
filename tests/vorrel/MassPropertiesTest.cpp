// Combined moments of inertia and cross sections, when they are written to
// the carrier and in which order the carrier hears of it.
#include "CarrierFixture.h"

namespace {

// Crate1 (100 kg, PMI 1 1 1, CS 2 3 4) is named but created by the test.
const char *kWaiting = "Carrier1:Carrier\n  PAYLOAD 0 Crate1\nEND\n";

} // namespace

class MassTest : public VorrelTest {
protected:
    // The carrier (100 kg) with vehicle PMI 2 2 2 and CS 10 10 10; Crate1
    // arrives in slot 0 at (0, 0, 2).
    void StartWithCrate()
    {
        Start(kWaiting);
        VESSEL *c = V("Carrier1");
        Vorrel::SetVehiclePMI(c, _V(2, 2, 2));
        Vorrel::SetVehicleCS(c, _V(10, 10, 10), _V(0, 0, 1));
        ASSERT_TRUE(Vorrel::SetSlotAttachmentParams(c, 0, _V(0, 0, 2), _V(0, 0, 1), _V(0, 1, 0)));
        std::string error;
        ASSERT_NE(host->create("Crate1", "Crate", &error), nullptr) << error;
        C()->log.clear();
        Frames(1);
    }
    SimVessel *Carrier() { return host->find("Carrier1"); }
};

TEST_F(MassTest, RegistrationAsksTheCarrierForItsVehicleValues)
{
    Start(kWaiting);
    ASSERT_GE(C()->log.size(), 2u);
    EXPECT_EQ(C()->log[0], "definePMI");
    EXPECT_EQ(C()->log[1], "defineCS");
}

TEST_F(MassTest, AttachedPayloadsAreAddedByMassAndOffset)
{
    StartWithCrate();
    // x, y: (100 * 2 + 100 * (1 + 2^2)) / 200; z: (100 * 2 + 100 * 1) / 200.
    EXPECT_TRUE(Near(Carrier()->pmi, 3.5, 3.5, 1.5)) << sim::vecJson(Carrier()->pmi.data);
    EXPECT_TRUE(Near(Carrier()->cs, 12, 13, 14));
    EXPECT_EQ(C()->log, (std::vector<std::string>{"mass", "changed"}));
}

TEST_F(MassTest, TheLibrarysOwnVehicleValuesServeWhenTheCarrierGivesNone)
{
    Start("Carrier1:Carrier\n  PAYLOAD 0 Crate1\nEND\nCrate1:Crate\nEND\n");
    Frames(1);
    // (100 * 0.4 + 100 * 1) / 200, and pi plus the crate's.
    EXPECT_TRUE(Near(Carrier()->pmi, 0.7, 0.7, 0.7));
    EXPECT_TRUE(Near(Carrier()->cs, 3.14159265358979 + 2, 3.14159265358979 + 3,
                     3.14159265358979 + 4, 1e-9));
}

TEST_F(MassTest, VehicleValuesAreWrittenOneAtATimeAndOnlyWithPayloads)
{
    StartWithCrate();
    VESSEL *c = V("Carrier1");
    c->SetCrossSections(_V(99, 99, 99));
    C()->log.clear();
    Vorrel::SetVehiclePMI(c, _V(4, 4, 4)); // x: (400 + 500) / 200
    EXPECT_TRUE(Near(Carrier()->pmi, 4.5, 4.5, 2.5));
    EXPECT_TRUE(Near(Carrier()->cs, 99, 99, 99));
    Vorrel::SetVehicleCS(c, _V(1, 1, 1), _V(0, 0, 1));
    EXPECT_TRUE(Near(Carrier()->cs, 3, 4, 5));
    EXPECT_EQ(C()->log, (std::vector<std::string>{"mass", "mass"}));

    // With the last payload gone the vehicle's own values come back...
    Vorrel::DetachPayloadByIndex(c, 0);
    EXPECT_TRUE(Near(Carrier()->pmi, 4, 4, 4));
    EXPECT_TRUE(Near(Carrier()->cs, 1, 1, 1));
    // ...and further vehicle values are only kept.
    C()->log.clear();
    Vorrel::SetVehiclePMI(c, _V(8, 8, 8));
    Vorrel::VehicleEmptyMassWasChanged(c);
    EXPECT_TRUE(Near(Carrier()->pmi, 4, 4, 4));
    EXPECT_TRUE(C()->log.empty());
}

TEST_F(MassTest, ANewVehicleMassReweighsTheMoments)
{
    StartWithCrate();
    VESSEL *c = V("Carrier1");
    c->SetEmptyMass(300.0);
    C()->log.clear();
    Vorrel::VehicleEmptyMassWasChanged(c);
    // x: (300 * 2 + 100 * 5) / 400
    EXPECT_TRUE(Near(Carrier()->pmi, 2.75, 2.75, 1.75));
    EXPECT_EQ(C()->log, (std::vector<std::string>{"mass"}));
}

// The vehicle's moments weigh with the mass of the ship the carrier hangs
// on: the carrier stands in for that ship, whatever it weighs itself.
struct Basis {
    const char *ship; // the carrier hangs on it; null: on none
    double x, z;      // the combined PMI's x (= y) and z
};
void PrintTo(const Basis &b, std::ostream *os) { *os << (b.ship ? b.ship : "none"); }

class BasisTest : public MassTest, public ::testing::WithParamInterface<Basis> {};

TEST_P(BasisTest, TheVehicleWeighsWithTheShipTheCarrierHangsOn)
{
    StartWithCrate();
    VESSEL *c = V("Carrier1");
    if (const char *name = GetParam().ship) {
        std::string error;
        ASSERT_NE(host->create(name, name, &error), nullptr) << error;
        VESSEL *ship = V(name);
        ATTACHMENTHANDLE hold =
            ship->CreateAttachment(false, _V(0, 0, 0), _V(0, 0, -1), _V(0, 1, 0), "HOLD");
        ATTACHMENTHANDLE own =
            c->CreateAttachment(true, _V(0, 0, 0), _V(0, 0, 1), _V(0, 1, 0), "HANG");
        ASSERT_TRUE(ship->AttachChild(c->GetHandle(), hold, own));
    }
    Vorrel::SetVehiclePMI(c, _V(2, 2, 2));
    const Basis &b = GetParam();
    EXPECT_TRUE(Near(Carrier()->pmi, b.x, b.x, b.z)) << sim::vecJson(Carrier()->pmi.data);
}

// Crate1: 100 kg, PMI 1 at (0, 0, 2); the vehicle's PMI 2.
INSTANTIATE_TEST_SUITE_P(
    Ships, BasisTest,
    ::testing::Values(Basis{nullptr, 3.5, 1.5}, // the carrier, 100 kg
                      Basis{"Probe", (50 * 2 + 100 * 5) / 150.0, 200 / 150.0}, // 50 kg
                      Basis{"Tank", (300 * 2 + 100 * 5) / 400.0, 700 / 400.0}));

TEST_F(MassTest, PayloadChangesArePickedUpOncePerRefreshPeriod)
{
    StartWithCrate();
    VESSEL *c = V("Carrier1");
    Vorrel::SetCapsRefreshPeriod(c, 1.0);
    V("Crate1")->SetEmptyMass(300.0);
    C()->log.clear();
    Frames(5);
    EXPECT_TRUE(Near(Carrier()->pmi, 3.5, 3.5, 1.5));
    Frames(6);
    // x: (200 + 300 * 5) / 400
    EXPECT_TRUE(Near(Carrier()->pmi, 4.25, 4.25, 1.25));
    EXPECT_EQ(C()->log, (std::vector<std::string>{"mass"}));
    Frames(30); // nothing new: nothing written, no callback
    EXPECT_EQ(C()->log.size(), 1u);
}

TEST_F(MassTest, ForcesOnHeldPayloadsActOnTheTargetAtTheirPlaces)
{
    StartWithCrate();
    std::string error;
    ASSERT_NE(host->create("Tug", "Crate", &error), nullptr) << error;
    // What the crate's own code would add in a step; the carrier's idle.
    V("Crate1")->AddForce(_V(0, 50, 0), _V(0, 0, 0));
    Vorrel::ApplyPayloadsForcesToVessel(V("Carrier1"), V("Tug"));
    SimVessel *tug = host->find("Tug");
    EXPECT_TRUE(Near(tug->force, 0, 50, 0));
    // At the slot's place (0, 0, 2): r x F = (-100, 0, 0).
    EXPECT_TRUE(Near(tug->torque, -100, 0, 0)) << sim::vecJson(tug->torque.data);
    // A payload that has left gives nothing more.
    Vorrel::DetachPayloadByIndex(V("Carrier1"), 0);
    tug->force = tug->torque = VECTOR3{};
    Vorrel::ApplyPayloadsForcesToVessel(V("Carrier1"), V("Tug"));
    EXPECT_TRUE(Near(tug->force, 0, 0, 0));
}
