// The library's refusal rules (sim/vorrel/rules.h) and refusals on demand.
#include "CarrierFixture.h"

#include <limits>

namespace {

// NaN makes every ordered comparison false, so a range check that asks only for "below 0 or above
// the maximum" would let it through.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

const char *kOne = "Carrier1:Carrier\n  PAYLOAD 0 Crate1\nEND\nCrate1:Crate\nEND\n";

} // namespace

TEST_F(VorrelTest, DetachSpeedAndIntervalOutsideTheirRangesAreRefusedAndKept)
{
    Start(kOne);
    VESSEL *c = V("Carrier1");
    // Both ranges include their ends: 0 to 100 for the speed, 0 to 60 for the interval. 60.5 and
    // 100.0 tell the two apart, as they are good speeds but no good intervals.
    struct Case {
        double value;
        bool speed, interval; // accepted as one, as the other
    } cases[] = {{1.0, true, true},      {5.0, true, true},      {0.0, true, true},
                 {60.0, true, true},     {60.5, true, false},    {100.0, true, false},
                 {100.01, false, false}, {-0.001, false, false}, {kNaN, false, false},
                 {kInf, false, false}};
    for (const Case &k : cases) {
        // Neither 3.0 nor 4.0 is among the cases, so reading them back after a refusal shows that
        // the earlier value was kept, not one left from the last round.
        ASSERT_TRUE(Vorrel::SetDetachSpeed(c, 3.0));
        ASSERT_TRUE(Vorrel::SetDetachInterval(c, 4.0));
        EXPECT_EQ(Vorrel::SetDetachSpeed(c, k.value), k.speed) << k.value;
        EXPECT_EQ(Vorrel::SetDetachInterval(c, k.value), k.interval) << k.value;
        EXPECT_DOUBLE_EQ(Vorrel::GetDetachSpeed(c), k.speed ? k.value : 3.0) << k.value;
        EXPECT_DOUBLE_EQ(Vorrel::GetDetachInterval(c), k.interval ? k.value : 4.0) << k.value;
    }
}

TEST_F(VorrelTest, AttachmentVectorsMustBeUnitAndPerpendicular)
{
    Start(kOne);
    VESSEL *c = V("Carrier1");
    // About 0.7071, so (s, s, 0) and (-s, s, 0) have length 1 and their product is -0.5 + 0.5 = 0:
    // a valid pair off the axes. Among the refused, (0, 0.01, 1) is about 1.00005 long and passes
    // as a unit vector, so it fails on the angle alone.
    const double s = std::sqrt(0.5);
    struct Case {
        VECTOR3 pos, dir, rot;
        bool ok;
    } cases[] = {
        {_V(1, 2, 3), _V(0, 0, 1), _V(0, 1, 0), true},
        {_V(0, 0, 0), _V(s, s, 0), _V(-s, s, 0), true},
        {_V(0, 0, 0), _V(0, 0, 1.0009), _V(0, 1, 0), true}, // within 1e-3 of unit
        {_V(0, 0, 0), _V(0, 0, 1.002), _V(0, 1, 0), false}, // too long
        {_V(0, 0, 0), _V(0, 0, 0), _V(0, 1, 0), false},     // no direction
        {_V(0, 0, 0), _V(0, 0, 1), _V(0, 0.01, 1), false},  // not perpendicular
        {_V(0, 0, 0), _V(0, 0, 1), _V(0, 0, 1), false},     // parallel
        {_V(kNaN, 0, 0), _V(0, 0, 1), _V(0, 1, 0), false},
        {_V(0, 0, 0), _V(0, 0, 1), _V(kInf, 1, 0), false},
    };
    // A valid set whose direction and rotation differ from those of the accepted cases, so a value
    // kept after a refusal cannot be taken for a new one.
    const VECTOR3 p0 = _V(9, 9, 9), d0 = _V(1, 0, 0), r0 = _V(0, 0, 1);
    for (const Case &k : cases) {
        ASSERT_TRUE(Vorrel::SetDefaultAttachmentParams(c, p0, d0, r0));
        ASSERT_TRUE(Vorrel::SetSlotAttachmentParams(c, 0, p0, d0, r0));
        EXPECT_EQ(Vorrel::SetDefaultAttachmentParams(c, k.pos, k.dir, k.rot), k.ok);
        EXPECT_EQ(Vorrel::SetSlotAttachmentParams(c, 0, k.pos, k.dir, k.rot), k.ok);
        VECTOR3 pos, dir, rot;
        Vorrel::GetDefaultAttachmentParams(c, pos, dir, rot);
        // Near allows 1e-9, so the accepted direction of length 1.0009 must come back as it was
        // given, not scaled to 1.
        EXPECT_TRUE(Near(dir, k.ok ? k.dir.x : 1, k.ok ? k.dir.y : 0, k.ok ? k.dir.z : 0));
        Vorrel::GetPayloadSlotParams(c, 0, pos, dir, rot);
        EXPECT_TRUE(Near(rot, k.ok ? k.rot.x : 0, k.ok ? k.rot.y : 0, k.ok ? k.rot.z : 1));
    }
}

TEST_F(VorrelTest, SlotIndicesAndSlotCountsOutsideTheRangeAreRefused)
{
    Start("Carrier1:Carrier\nEND\n");
    VESSEL *c = V("Carrier1");
    // The call gives no answer to check, so the refusal shows in the count, which stays at the 20
    // set in clbkSetClassCaps.
    for (int n : {0, -1, 21})
        Vorrel::SetMaximumPayloadsNumber(c, n);
    EXPECT_EQ(Vorrel::GetMaximumPayloadsNumber(c), 20);
    for (int slot : {-1, 20, 21}) {
        EXPECT_FALSE(
            Vorrel::SetSlotAttachmentParams(c, slot, _V(0, 0, 0), _V(0, 0, 1), _V(0, 1, 0)))
            << slot;
        // Outside the range the defaults are read.
        VECTOR3 pos = _V(7, 7, 7), dir, rot;
        // pos starts at (7, 7, 7) so that the zeros below prove it was written.
        Vorrel::GetPayloadSlotParams(c, slot, pos, dir, rot);
        EXPECT_TRUE(Near(pos, 0, 0, 0) && Near(dir, 0, 0, 1) && Near(rot, 0, 1, 0)) << slot;
    }
    Vorrel::SetMaximumPayloadsNumber(c, 1);
    EXPECT_EQ(Vorrel::GetMaximumPayloadsNumber(c), 1);
}

TEST_F(VorrelTest, RefusalOnDemandAnswersTheNextCallsThenLets)
{
    Start(kOne);
    VESSEL *c = V("Carrier1");
    // 2.0 is a legal speed, so the two failures come from the demand alone. Each refused call uses
    // up one of the count and leaves the default of 0.5; the third goes through.
    ASSERT_TRUE(sim::vorrel::refuse("SetDetachSpeed", 2));
    EXPECT_FALSE(Vorrel::SetDetachSpeed(c, 2.0));
    EXPECT_EQ(sim::vorrel::refusalsLeft("SetDetachSpeed"), 1);
    EXPECT_FALSE(Vorrel::SetDetachSpeed(c, 2.0));
    EXPECT_DOUBLE_EQ(Vorrel::GetDetachSpeed(c), 0.5);
    EXPECT_TRUE(Vorrel::SetDetachSpeed(c, 2.0));
    EXPECT_DOUBLE_EQ(Vorrel::GetDetachSpeed(c), 2.0);
}

TEST_F(VorrelTest, EachKindOfCallHasItsRefusalAnswer)
{
    Start(kOne);
    VESSEL *c = V("Carrier1");
    Frames(1);
    // Without a count, one call of each is refused. That is why GetPayloadByIndex gives null at
    // first and can serve as a witness further down.
    for (const char *call : {"GetPayloadByIndex", "GetPayloadName", "GetPayloadMass",
                             "IsAllDetached", "HasVesselVorrel", "DetachPayloadByIndex",
                             "SetSendFocusStrong", "loadState", "GetDefaultAttachmentParams"})
        ASSERT_TRUE(sim::vorrel::refuse(call)) << call;
    EXPECT_EQ(Vorrel::GetPayloadByIndex(c, 0), nullptr);
    char name[16] = "junk";
    Vorrel::GetPayloadName(c, 0, name, sizeof name);
    EXPECT_STREQ(name, "");
    EXPECT_DOUBLE_EQ(Vorrel::GetPayloadMass(c, 0), 0.0);
    EXPECT_FALSE(Vorrel::IsAllDetached(c)); // while nothing is found either
    EXPECT_FALSE(Vorrel::HasVesselVorrel(c));
    // This call returns nothing, so its refusal is seen in Crate1 still being in slot 0.
    Vorrel::DetachPayloadByIndex(c, 0);
    EXPECT_EQ(Vorrel::GetPayloadByIndex(c, 0), H("Crate1"));
    Vorrel::SetSendFocusStrong(c, true);
    EXPECT_FALSE(Vorrel::GetSendFocusStrong(c));
    // A well-formed line for a free slot, which would be taken but for the refusal.
    char line[] = "PAYLOAD 1 Crate2";
    EXPECT_FALSE(Vorrel::loadState(c, line));
    ASSERT_TRUE(Vorrel::SetDefaultAttachmentParams(c, _V(1, 1, 1), _V(0, 0, 1), _V(0, 1, 0)));
    VECTOR3 pos, dir, rot;
    Vorrel::GetDefaultAttachmentParams(c, pos, dir, rot);
    EXPECT_TRUE(Near(pos, 0, 0, 0)); // the built-in defaults
    Vorrel::GetDefaultAttachmentParams(c, pos, dir, rot);
    EXPECT_TRUE(Near(pos, 1, 1, 1));
}

TEST_F(VorrelTest, RefuseKnowsOnlyTheLibrarysCallsAndResetDropsAll)
{
    EXPECT_FALSE(sim::vorrel::refuse("SetDetachSpeeds"));
    // delete_vorrel cannot be refused though it is one of the library's calls, so the loop below
    // passes over it.
    EXPECT_FALSE(sim::vorrel::refuse("delete_vorrel"));
    EXPECT_FALSE(sim::vorrel::refuse("SetDetachSpeed", -1));
    EXPECT_EQ(sim::vorrel::callNames().size(), 35u);
    for (const std::string &call : sim::vorrel::callNames()) {
        if (call != "delete_vorrel") {
            EXPECT_TRUE(sim::vorrel::refuse(call, 3)) << call;
        }
    }
    sim::vorrel::reset();
    for (const std::string &call : sim::vorrel::callNames())
        EXPECT_EQ(sim::vorrel::refusalsLeft(call), 0) << call;
    // A new demand replaces the one before instead of adding to it: 4, then 0, leaves 0.
    ASSERT_TRUE(sim::vorrel::refuse("SetDetachInterval", 4));
    ASSERT_TRUE(sim::vorrel::refuse("SetDetachInterval", 0));
    EXPECT_EQ(sim::vorrel::refusalsLeft("SetDetachInterval"), 0);
}

TEST_F(VorrelTest, ARefusedRegistrationLeavesTheCarrierUnknown)
{
    // Must come before Start, because the carrier registers in its constructor while the session
    // is being set up.
    ASSERT_TRUE(sim::vorrel::refuse("init_vorrel"));
    Start(kOne);
    VESSEL *c = V("Carrier1");
    EXPECT_FALSE(Vorrel::HasVesselVorrel(c));
    EXPECT_FALSE(Vorrel::SetDetachSpeed(c, 1.0));
    // A vessel the library does not know counts as having nothing attached, and as having 0 slots
    // even though clbkSetClassCaps asked for 20.
    EXPECT_TRUE(Vorrel::IsAllDetached(c));
    EXPECT_EQ(Vorrel::GetMaximumPayloadsNumber(c), 0);
    EXPECT_EQ(H("Crate1") ? host->find("Crate1")->parent() : nullptr, nullptr);
}
