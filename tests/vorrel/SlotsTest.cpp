// Slots, the payloads held in them and their attachment points.
#include "CarrierFixture.h"

#include <cstring>

namespace {

// Crate1 before the carrier in the file, Tank1 after it: both resolve.
const char *kTwoPayloads = "Crate1:Crate\nEND\n"
                           "Carrier1:Carrier\n  PAYLOAD 0 Crate1\n  PAYLOAD 3 Tank1\nEND\n"
                           "Tank1:Tank\nEND\n";

} // namespace

TEST_F(VorrelTest, PayloadsNamedInTheScenarioHangOnTheirSlotsPoints)
{
    Start(kTwoPayloads);
    VESSEL *c = V("Carrier1");
    EXPECT_EQ(Vorrel::GetPayloadByIndex(c, 0), H("Crate1"));
    EXPECT_EQ(Vorrel::GetPayloadByIndex(c, 3), H("Tank1"));

    SimAttachment *p0 = Point("Carrier1", "VORREL00");
    SimAttachment *p3 = Point("Carrier1", "VORREL03");
    ASSERT_NE(p0, nullptr);
    ASSERT_NE(p3, nullptr);
    EXPECT_EQ(p0->child, host->find("Crate1"));
    EXPECT_EQ(p3->child, host->find("Tank1"));
    // The points are made in slot order up to the highest slot named, so
    // that slot i's point is the carrier's point i; the payloads got a
    // parent point of their own.
    std::vector<SimAttachment *> points = host->find("Carrier1")->points(false);
    ASSERT_EQ(points.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(points[size_t(i)], Point("Carrier1", ("VORREL0" + std::to_string(i)).c_str()));
    EXPECT_EQ(points[1]->child, nullptr);
    EXPECT_EQ(host->find("Crate1")->parent(), host->find("Carrier1"));
    EXPECT_NE(host->find("Tank1")->parentPoint(), nullptr);
}

TEST_F(VorrelTest, ReadersAnswerByTheSlotAndNothingOutsideTheRange)
{
    Start(kTwoPayloads);
    VESSEL *c = V("Carrier1");
    // With the maximum at 20 the slots run from 0 to 19. Slots 1 and 19 are in range but empty, 20
    // and -1 lie outside, and both kinds give the same empty answer.
    struct Case {
        int slot;
        const char *name;
        double mass;
    } cases[] = {{0, "Crate1", 100.0}, {3, "Tank1", 300.0}, {1, "", 0.0},
                 {19, "", 0.0},        {20, "", 0.0},       {-1, "", 0.0}};
    for (const Case &k : cases) {
        // The buffer starts with other text so that an empty slot passes only if the reader really
        // writes an empty string; a buffer left alone would still say junk.
        char name[32] = "junk";
        Vorrel::GetPayloadName(c, k.slot, name, sizeof name);
        EXPECT_STREQ(name, k.name) << k.slot;
        EXPECT_DOUBLE_EQ(Vorrel::GetPayloadMass(c, k.slot), k.mass) << k.slot;
        // The mass serves as the mark of a held slot: the two cases with a mass above 0 must give
        // a handle, the other four must give null.
        EXPECT_EQ(Vorrel::GetPayloadByIndex(c, k.slot) != nullptr, k.mass > 0) << k.slot;
    }
    EXPECT_DOUBLE_EQ(Vorrel::GetTotalPayloadsMass(c), 400.0);
    EXPECT_FALSE(Vorrel::IsAllDetached(c));
    EXPECT_EQ(Vorrel::GetMaximumPayloadsNumber(c), 20);
}

TEST_F(VorrelTest, PayloadNameIsCutToTheBufferAndAlwaysTerminated)
{
    Start(kTwoPayloads);
    char name[8];
    std::memset(name, 'x', sizeof name);
    // A size of 4 is given for a buffer of 8. Three letters of Crate1 and the terminator fill
    // bytes 0 to 3, so byte 4 must keep its x.
    Vorrel::GetPayloadName(V("Carrier1"), 0, name, 4);
    EXPECT_STREQ(name, "Cra");
    EXPECT_EQ(name[4], 'x'); // nothing written past the size given
}

TEST_F(VorrelTest, NameWithoutVesselWaitsAndAttachesWhenTheVesselAppears)
{
    // Late1 has no block in this scenario, so slot 2 starts with a name that no vessel answers to.
    Start("Carrier1:Carrier\n  PAYLOAD 2 Late1\nEND\n");
    // The frames show that a lookup which finds nothing leaves the name in place for a later try.
    Frames(2);
    VESSEL *c = V("Carrier1");
    // A name that still waits doesn't count as a payload: the slot gives no handle, and the
    // carrier passes as fully detached.
    EXPECT_EQ(Vorrel::GetPayloadByIndex(c, 2), nullptr);
    EXPECT_TRUE(Vorrel::IsAllDetached(c));
    // Still written back, so a save loses nothing.
    EXPECT_NE(host->saveText().find("PAYLOAD 2 Late1"), std::string::npos);

    std::string error;
    ASSERT_NE(host->create("Late1", "Probe", &error), nullptr) << error;
    // Emptied here so that the log holds just the callbacks that the attachment causes. Their
    // order is part of the check: mass first, then changed.
    C()->log.clear();
    Frames(1);
    EXPECT_EQ(Vorrel::GetPayloadByIndex(c, 2), H("Late1"));
    EXPECT_EQ(C()->log, (std::vector<std::string>{"mass", "changed"}));
}

TEST_F(VorrelTest, NamesThatCannotBeHeldAreDropped)
{
    // The carrier itself, and a vessel that an earlier slot holds already.
    Start("Crate1:Crate\nEND\n"
          "Carrier1:Carrier\n  PAYLOAD 0 Carrier1\n  PAYLOAD 1 Crate1\n  PAYLOAD 2 Crate1\nEND\n");
    Frames(1);
    VESSEL *c = V("Carrier1");
    EXPECT_EQ(Vorrel::GetPayloadByIndex(c, 0), nullptr);
    // Crate1 is named by slots 1 and 2. The lower slot keeps it and the higher one ends up empty.
    EXPECT_EQ(Vorrel::GetPayloadByIndex(c, 1), H("Crate1"));
    EXPECT_EQ(Vorrel::GetPayloadByIndex(c, 2), nullptr);
    std::string saved = host->saveText();
    // A dropped name also disappears from the saved text, unlike a name that waits for its vessel,
    // which is written back.
    EXPECT_EQ(saved.find("PAYLOAD 0"), std::string::npos);
    EXPECT_EQ(saved.find("PAYLOAD 2"), std::string::npos);
}

TEST_F(VorrelTest, APayloadThatIsDeletedLeavesItsSlot)
{
    Start(kTwoPayloads);
    VESSEL *c = V("Carrier1");
    ASSERT_EQ(Vorrel::GetPayloadByIndex(c, 3), H("Tank1"));
    C()->log.clear();
    sim::Capture capture;
    ASSERT_TRUE(host->remove(host->find("Tank1")));
    EXPECT_EQ(Vorrel::GetPayloadByIndex(c, 3), nullptr);
    EXPECT_DOUBLE_EQ(Vorrel::GetTotalPayloadsMass(c), 100.0);
    EXPECT_EQ(C()->log, (std::vector<std::string>{"mass", "changed"}));
    // Found gone by the carrier's own point: the simulator checks no
    // handle, and a deleted payload's is freed memory there.
    EXPECT_EQ(capture.events("fault"), std::vector<sim::Json>{});
}

// The library knows each payload's carrier without walking the carriers:
// that index follows every way a payload comes and goes, so that a vessel
// held once is refused to a second carrier only while it is held.
TEST_F(VorrelTest, EachPayloadsCarrierIsKnownWhileItIsHeldAndNoLonger)
{
    Start(std::string(kTwoPayloads) + "Carrier2:Carrier\nEND\nCarrier3:Carrier\nEND\n");
    VESSEL *c1 = V("Carrier1"), *c2 = V("Carrier2"), *c3 = V("Carrier3");
    char crate[] = "PAYLOAD 0 Crate1", crateIn5[] = "PAYLOAD 5 Crate1";
    EXPECT_EQ(sim::vorrel::heldCount(), 2);
    auto refusedTo = [&](VESSEL *c) {
        sim::Capture capture;
        EXPECT_TRUE(Vorrel::loadState(c, crate));
        Vorrel::GetPayloadByIndex(c, 0);
        std::vector<sim::Json> notices = capture.events("notice");
        return notices.empty() ? std::string() : notices[0]["message"].get<std::string>();
    };
    EXPECT_EQ(refusedTo(c2), "PAYLOAD 0 Crate1: Crate1 is held by Carrier1 already");

    Vorrel::DetachPayloadByIndex(c1, 0); // jettisoned: free for another carrier
    EXPECT_EQ(sim::vorrel::heldCount(), 1);
    EXPECT_EQ(refusedTo(c2), "");
    EXPECT_EQ(Vorrel::GetPayloadByIndex(c2, 0), H("Crate1"));
    EXPECT_EQ(refusedTo(c3), "PAYLOAD 0 Crate1: Crate1 is held by Carrier2 already");
    EXPECT_EQ(sim::vorrel::heldCount(), 2);

    ASSERT_TRUE(host->remove(host->find("Tank1"))); // deleted: gone at the next call
    Vorrel::GetPayloadByIndex(c1, 3);
    EXPECT_EQ(sim::vorrel::heldCount(), 1);

    ASSERT_TRUE(host->remove(host->find("Carrier2"))); // its carrier goes
    EXPECT_EQ(sim::vorrel::heldCount(), 0);
    EXPECT_TRUE(Vorrel::loadState(c1, crateIn5));
    EXPECT_EQ(Vorrel::GetPayloadByIndex(c1, 5), H("Crate1"));
    EXPECT_EQ(sim::vorrel::heldCount(), 1);
}

TEST_F(VorrelTest, DefaultsPlaceSlotsWithoutParamsOfTheirOwn)
{
    Start(kTwoPayloads);
    VESSEL *c = V("Carrier1");
    // Slot 3 gets its own params before the defaults change. In this order the test would catch a
    // change of defaults that overwrites them.
    ASSERT_TRUE(Vorrel::SetSlotAttachmentParams(c, 3, _V(0, 5, 0), _V(1, 0, 0), _V(0, 0, 1)));
    ASSERT_TRUE(Vorrel::SetDefaultAttachmentParams(c, _V(1, 2, 3), _V(0, -1, 0), _V(1, 0, 0)));

    VECTOR3 pos, dir, rot;
    Vorrel::GetPayloadSlotParams(c, 0, pos, dir, rot); // follows the defaults
    EXPECT_TRUE(Near(pos, 1, 2, 3) && Near(dir, 0, -1, 0) && Near(rot, 1, 0, 0));
    Vorrel::GetPayloadSlotParams(c, 3, pos, dir, rot); // keeps its own
    EXPECT_TRUE(Near(pos, 0, 5, 0) && Near(dir, 1, 0, 0) && Near(rot, 0, 0, 1));
    Vorrel::GetDefaultAttachmentParams(c, pos, dir, rot);
    EXPECT_TRUE(Near(pos, 1, 2, 3) && Near(dir, 0, -1, 0) && Near(rot, 1, 0, 0));

    // The points on the carrier moved with them.
    EXPECT_TRUE(Near(Point("Carrier1", "VORREL00")->pos, 1, 2, 3));
    // Slot 0 was already attached when the defaults changed, so its existing point has to be
    // moved, not just the stored params.
    EXPECT_TRUE(Near(Point("Carrier1", "VORREL00")->dir, 0, -1, 0));
    EXPECT_TRUE(Near(Point("Carrier1", "VORREL03")->pos, 0, 5, 0));
}

TEST_F(VorrelTest, ANewSlotIsMadeAtTheParamsInForce)
{
    Start("Carrier1:Carrier\n  PAYLOAD 5 Probe1\nEND\n");
    VESSEL *c = V("Carrier1");
    // Probe1 doesn't exist yet, so slot 5 holds nothing. The params must be kept until the
    // attachment makes the point, which then starts at z = -4.
    ASSERT_TRUE(Vorrel::SetSlotAttachmentParams(c, 5, _V(0, 0, -4), _V(0, 0, -1), _V(0, 1, 0)));
    std::string error;
    ASSERT_NE(host->create("Probe1", "Probe", &error), nullptr) << error;
    Frames(1);
    SimAttachment *p = Point("Carrier1", "VORREL05");
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(Near(p->pos, 0, 0, -4));
    EXPECT_TRUE(Near(p->dir, 0, 0, -1));
}

TEST_F(VorrelTest, ReducingTheSlotsBelowAHeldPayloadIsRefused)
{
    Start(kTwoPayloads);
    VESSEL *c = V("Carrier1");
    // A maximum of 3 leaves slots 0 to 2. The request is refused as a whole and the old 20 stays,
    // with no partial reduction.
    Vorrel::SetMaximumPayloadsNumber(c, 3); // slot 3 holds Tank1
    EXPECT_EQ(Vorrel::GetMaximumPayloadsNumber(c), 20);
    // Once slot 3 is free, the one payload left is Crate1 in slot 0, below the new maximum, so the
    // same request goes through.
    Vorrel::DetachPayloadByIndex(c, 3);
    Vorrel::SetMaximumPayloadsNumber(c, 3);
    EXPECT_EQ(Vorrel::GetMaximumPayloadsNumber(c), 3);
    // Slots beyond the maximum answer as out of range.
    EXPECT_FALSE(Vorrel::SetSlotAttachmentParams(c, 3, _V(0, 0, 0), _V(0, 0, 1), _V(0, 1, 0)));
}

TEST_F(VorrelTest, OnlyRegisteredVesselsCarryAnInstance)
{
    Start(kTwoPayloads);
    EXPECT_TRUE(Vorrel::HasVesselVorrel(V("Carrier1")));
    EXPECT_FALSE(Vorrel::HasVesselVorrel(V("Crate1")));
    EXPECT_FALSE(Vorrel::HasVesselVorrel(nullptr));
    // Three vessels exist, but the count covers carriers alone. It must return to 0 when the host
    // goes, or instances would carry over into the next test.
    EXPECT_EQ(sim::vorrel::carrierCount(), 1);
    host.reset();
    EXPECT_EQ(sim::vorrel::carrierCount(), 0);
}

TEST_F(VorrelTest, CarrierCallsAreJournaledAndTheLibrarysOwnHostCallsAreNot)
{
    // The capture has to exist before Start, because init_vorrel is called while the scenario is
    // being loaded.
    sim::Capture capture;
    Start(kTwoPayloads);
    Frames(1);
    auto library = capture.callNames("library");
    EXPECT_NE(std::find(library.begin(), library.end(), "init_vorrel"), library.end());
    EXPECT_NE(std::find(library.begin(), library.end(), "clbkPostStep"), library.end());
    // The library attached the payloads itself: no AttachChild in the journal.
    auto hostCalls = capture.callNames("host");
    EXPECT_EQ(std::find(hostCalls.begin(), hostCalls.end(), "AttachChild"), hostCalls.end());
    EXPECT_EQ(capture.events("attach").size(), 2u);
    EXPECT_TRUE(C()->allInModule);
}
