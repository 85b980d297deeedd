// Single jettison, jettison of all in sequence, and the focus passing.
#include "CarrierFixture.h"

namespace {

// Payloads in slots 1, 4 and 7 (not in file order).
const char *kThree = "Carrier1:Carrier\n  PAYLOAD 7 Probe7\n  PAYLOAD 1 Probe1\n"
                     "  PAYLOAD 4 Probe4\nEND\n"
                     "Probe1:Probe\nEND\nProbe4:Probe\nEND\nProbe7:Probe\nEND\n";

struct Release {
    double t;
    std::string payload;
    int slot;
};

// Picks the jettison events out of the capture in the order they were recorded. It walks the raw
// records because the time stands on the record, not in the event's value.
std::vector<Release> Releases(const sim::Capture &capture)
{
    std::vector<Release> out;
    for (const auto &r : capture.records)
        if (r.key == "event" && r.value.value("kind", "") == "jettison")
            out.push_back({r.t, r.value["payload"].get<std::string>(), r.value["slot"].get<int>()});
    return out;
}

} // namespace

TEST_F(VorrelTest, SingleJettisonReleasesAtTheSpeedAlongTheSlotsDirection)
{
    Start(kThree);
    VESSEL *c = V("Carrier1");
    ASSERT_TRUE(Vorrel::SetDetachSpeed(c, 2.5));
    // Pointing slot 4 along +x puts the whole 2.5 m/s into one component, so the check below
    // expects y and z to equal the carrier's.
    ASSERT_TRUE(Vorrel::SetSlotAttachmentParams(c, 4, _V(0, 0, 0), _V(1, 0, 0), _V(0, 1, 0)));
    sim::Capture capture;
    Vorrel::DetachPayloadByIndex(c, 4);

    EXPECT_EQ(Vorrel::GetPayloadByIndex(c, 4), nullptr);
    EXPECT_EQ(host->find("Probe4")->parent(), nullptr);
    EXPECT_TRUE(Near(host->find("Probe4")->rvel, host->find("Carrier1")->rvel.x + 2.5,
                     host->find("Carrier1")->rvel.y, host->find("Carrier1")->rvel.z));
    auto e = capture.events("jettison");
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0]["carrier"], "Carrier1");
    EXPECT_EQ(e[0]["payload"], "Probe4");
    EXPECT_EQ(e[0]["slot"], 4);
}

TEST_F(VorrelTest, JettisonOfAnEmptyOrUnknownSlotDoesNothing)
{
    Start(kThree);
    VESSEL *c = V("Carrier1");
    C()->log.clear();
    sim::Capture capture;
    // The carrier has 20 slots: 0 and 19 are in range but empty, the others lie outside it.
    for (int slot : {0, 19, 20, -1, 1000})
        Vorrel::DetachPayloadByIndex(c, slot);
    EXPECT_TRUE(capture.events().empty());
    EXPECT_TRUE(C()->log.empty());
    // All three probes are still held, at 50 kg each.
    EXPECT_DOUBLE_EQ(Vorrel::GetTotalPayloadsMass(c), 150.0);
}

TEST_F(VorrelTest, SequenceReleasesLowestSlotFirstOneIntervalApart)
{
    Start(kThree);
    VESSEL *c = V("Carrier1");
    ASSERT_TRUE(Vorrel::SetDetachInterval(c, 5.0));
    Frames(9); // t = 1.0
    sim::Capture capture(false);
    Vorrel::BeginDetachPayloads(c);
    EXPECT_EQ(Releases(capture).size(), 1u); // the first at once
    Frames(120);                             // to t = 13.0
    auto r = Releases(capture);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].slot, 1);
    EXPECT_EQ(r[1].slot, 4);
    EXPECT_EQ(r[2].slot, 7);
    EXPECT_EQ(r[2].payload, "Probe7");
    EXPECT_NEAR(r[0].t, 1.0, 1e-9);
    // Due at 6.0 and 11.0: released in the pre-step of the frame that
    // starts there, where the simulator places a released vessel right.
    EXPECT_NEAR(r[1].t, 6.0, 1e-9);
    EXPECT_NEAR(r[2].t, 11.0, 1e-9);
    EXPECT_TRUE(Vorrel::IsAllDetached(c));
}

// The sequence lets its payloads go in the carrier's pre-step: in a
// post-step the simulator would put one by the state of that step's start,
// a step's travel (here 754.6 m) behind its carrier. Probe4 hangs at the
// carrier's origin and leaves at the library's 0.5 m/s along the slot's z.
TEST_F(VorrelTest, ASequenceReleaseLeavesFromWhereThePayloadHung)
{
    Start("Carrier1:Carrier\n  RPOS 7000000 0 0\n  RVEL 0 7546 0\n  PAYLOAD 1 Probe1\n"
          "  PAYLOAD 4 Probe4\nEND\nProbe1:Probe\nEND\nProbe4:Probe\nEND\n");
    VESSEL *c = V("Carrier1");
    ASSERT_TRUE(Vorrel::SetDetachInterval(c, 1.0));
    Vorrel::BeginDetachPayloads(c);
    SimVessel *p4 = host->find("Probe4"), *carrier = host->find("Carrier1");
    int frames = 0;
    while (p4->parent() && frames < 20) {
        host->frame(0.1);
        ++frames;
    }
    ASSERT_EQ(p4->parent(), nullptr);
    EXPECT_NEAR(p4->rpos.x - carrier->rpos.x, 0, 1e-6);
    EXPECT_NEAR(p4->rpos.y - carrier->rpos.y, 0, 1e-6);
    EXPECT_NEAR(p4->rpos.z - carrier->rpos.z, 0.05, 1e-9);
}

TEST_F(VorrelTest, ALongStepReleasesEveryoneThatFellDue)
{
    Start(kThree);
    VESSEL *c = V("Carrier1");
    ASSERT_TRUE(Vorrel::SetDetachInterval(c, 2.0));
    sim::Capture capture(false);
    Vorrel::BeginDetachPayloads(c);
    host->frame(4.5); // 2.0 and 4.0 both fall in this step: made at the next one's start
    EXPECT_EQ(Releases(capture).size(), 1u);
    host->frame(4.5);
    EXPECT_EQ(Releases(capture).size(), 3u);
}

TEST_F(VorrelTest, ZeroIntervalReleasesAllAtOnceAndASecondBeginChangesNothing)
{
    Start(kThree);
    VESSEL *c = V("Carrier1");
    ASSERT_TRUE(Vorrel::SetDetachInterval(c, 10.0));
    sim::Capture capture(false);
    Vorrel::BeginDetachPayloads(c);
    Vorrel::BeginDetachPayloads(c); // the running sequence goes on as it was
    EXPECT_EQ(Releases(capture).size(), 1u);

    ASSERT_TRUE(Vorrel::SetDetachInterval(c, 0.0));
    Frames(1); // due at 10.0 still: the interval in force at each release counts
    EXPECT_EQ(Releases(capture).size(), 1u);
    host->frame(10.0);
    host->frame(0.1);
    EXPECT_EQ(Releases(capture).size(), 3u);
}

TEST_F(VorrelTest, SpeedInForceAtEachReleaseIsUsed)
{
    Start(kThree);
    VESSEL *c = V("Carrier1");
    ASSERT_TRUE(Vorrel::SetDetachInterval(c, 1.0));
    sim::Capture capture(false);
    Vorrel::BeginDetachPayloads(c);
    // Set after the begin, when the first payload has already left at the default speed; the later
    // ones must read the speed anew. The 25 frames below cover 2.5 s, enough for releases 1 and 2
    // s after the first.
    ASSERT_TRUE(Vorrel::SetDetachSpeed(c, 7.0));
    Frames(25);
    auto detach = capture.events("detach");
    ASSERT_EQ(detach.size(), 3u);
    EXPECT_DOUBLE_EQ(detach[0]["speed"].get<double>(), 0.5); // the library's default
    EXPECT_DOUBLE_EQ(detach[1]["speed"].get<double>(), 7.0);
}

TEST_F(VorrelTest, AfterAReleaseTheCarrierHearsOfItBeforeTheFocusPasses)
{
    Start(kThree);
    VESSEL *c = V("Carrier1");
    Vorrel::SetSendFocusStrong(c, true);
    C()->log.clear();
    Vorrel::DetachPayloadByIndex(c, 1);
    // The carrier's note would end in "(has focus)" if the focus had passed before the callback,
    // so the plain text proves the order, while the next check shows that it did pass.
    EXPECT_EQ(C()->log, (std::vector<std::string>{"mass", "jettisoned Probe1", "changed"}));
    EXPECT_EQ(oapiGetFocusObject(), H("Probe1"));
    EXPECT_TRUE(C()->allInModule);
}

TEST_F(VorrelTest, WeakFocusOptionPassesOnlyAFocusTheCarrierHas)
{
    struct Case {
        bool weak, strong;
        const char *focusBefore;
        const char *focusAfter;
    } cases[] = {
        {true, false, "Carrier1", "Probe1"},
        {true, false, "Probe4", "Probe4"},
        {false, true, "Probe4", "Probe1"},
        {false, false, "Carrier1", "Carrier1"},
    };
    // The weak option hands over the focus if the carrier has it, so Probe4 keeps its own in the
    // second case; the strong one takes it from Probe4 too. Both are set in each round, so no case
    // rests on the defaults.
    for (const Case &k : cases) {
        Start(kThree, k.focusBefore);
        VESSEL *c = V("Carrier1");
        Vorrel::SetSendFocus(c, k.weak);
        Vorrel::SetSendFocusStrong(c, k.strong);
        EXPECT_EQ(Vorrel::GetSendFocusStrong(c), k.strong);
        Vorrel::DetachPayloadByIndex(c, 1);
        EXPECT_EQ(oapiGetFocusObject(), H(k.focusAfter))
            << k.weak << k.strong << " from " << k.focusBefore;
        host.reset();
    }
}

TEST_F(VorrelTest, ACarrierThatUnregistersInsideACallbackStopsTheSequence)
{
    Start(kThree);
    VESSEL *c = V("Carrier1");
    ASSERT_TRUE(Vorrel::SetDetachInterval(c, 0.0));
    // Unregisters from within the library's own call, after the first release. With a zero
    // interval the other two are due at the same moment, so the sequence has to notice that its
    // carrier is gone before it goes on.
    C()->onCallback = [c](const std::string &what) {
        if (what.rfind("jettisoned", 0) == 0)
            Vorrel::delete_vorrel(c);
    };
    sim::Capture capture(false);
    Vorrel::BeginDetachPayloads(c);
    EXPECT_EQ(Releases(capture).size(), 1u);
    EXPECT_FALSE(Vorrel::HasVesselVorrel(c));
    // The vessel itself lives on after unregistering, so C() still finds it.
    C()->onCallback = nullptr;
}
