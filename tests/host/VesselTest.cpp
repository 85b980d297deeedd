// The VESSEL interface on the host's records: attachment points in both
// directions with their links, forces of a step, and handles that are not
// the vessel's own.
#include "HostFixture.h"

#include "host/world.h"

namespace {

// A moves at 10 along x while B and C start at rest, so a velocity of 10 on either of them can
// only have come from A. C is a Box and has no attachment points until a test creates one.
class AttachTest : public HostTest {
protected:
    void SetUp() override
    {
        Start(Ships("A:Probe\n  RVEL 10 0 0\nEND\nB:Probe\nEND\nC:Box\nEND\n"));
        a = Iface("A");
        b = Iface("B");
        // The flag of GetAttachmentHandle is the direction: false gives a point that holds a
        // child, true one that hangs on a parent. A is therefore the parent and B the child in the
        // tests below.
        hold = a->GetAttachmentHandle(false, 0);
        probe = b->GetAttachmentHandle(true, 0);
    }
    VESSEL *a, *b;
    ATTACHMENTHANDLE hold, probe;
};

TEST_F(AttachTest, PointsAreCountedAndIndexedPerDirection)
{
    // The Probe class has already made one point in each direction, so the new child point gets
    // index 1 and the count towards parents stays 1.
    ATTACHMENTHANDLE extra =
        a->CreateAttachment(false, _V(1, 2, 3), _V(0, 1, 0), _V(1, 0, 0), "EXTRA");
    EXPECT_EQ(a->AttachmentCount(false), 2u);
    EXPECT_EQ(a->AttachmentCount(true), 1u);
    EXPECT_EQ(a->GetAttachmentHandle(false, 1), extra);
    EXPECT_EQ(a->GetAttachmentHandle(false, 2), nullptr);
    EXPECT_STREQ(a->GetAttachmentId(hold), "HOLD");
    EXPECT_STREQ(a->GetAttachmentId(a->GetAttachmentHandle(true, 0)), "PROBE");
    // The simulator keeps 8 characters of an id.
    EXPECT_STREQ(a->GetAttachmentId(a->CreateAttachment(false, _V(0, 0, 0), _V(0, 0, 1),
                                                        _V(0, 1, 0), "ABCDEFGHIJ")),
                 "ABCDEFGH");
    VECTOR3 pos, dir, rot;
    a->SetAttachmentParams(extra, _V(4, 5, 6), _V(0, 0, -1), _V(0, 1, 0));
    a->GetAttachmentParams(extra, pos, dir, rot);
    EXPECT_EQ(pos.x + pos.y + pos.z, 15);
    EXPECT_EQ(dir.z, -1);
    // Another vessel's point is not this vessel's to read or change.
    EXPECT_EQ(b->GetAttachmentId(hold), nullptr);
    // The call through b must leave the point alone: x stays 4 and does not become 9.
    b->SetAttachmentParams(extra, _V(9, 9, 9), _V(0, 0, 1), _V(0, 1, 0));
    a->GetAttachmentParams(extra, pos, dir, rot);
    EXPECT_EQ(pos.x, 4);
}

TEST_F(AttachTest, AttachAndDetachWithVelocity)
{
    // Events from the start of the scenario are dropped, so that the two counted at the end are
    // this test's own.
    capture.clear();
    ASSERT_TRUE(a->AttachChild(b->GetHandle(), hold, probe));
    EXPECT_EQ(a->GetAttachmentStatus(hold), b->GetHandle());
    EXPECT_EQ(b->GetAttachmentStatus(probe), a->GetHandle());
    EXPECT_EQ(host->vesselJson(Ship("B"))["parent"], "A");
    // Asking for a link that already exists succeeds but makes no second attach event; the count
    // of two below depends on it.
    EXPECT_TRUE(a->AttachChild(b->GetHandle(), hold, probe)) << "already so";
    host->frame(1.0);
    EXPECT_EQ(Ship("B")->rpos.x, 10) << "rides with its parent";

    // B leaves with its parent's velocity plus 2 along the direction of HOLD, which is (0, 0, 1):
    // 10 in x and 2 in z.
    ASSERT_TRUE(a->DetachChild(hold, 2.0));
    EXPECT_FALSE(a->DetachChild(hold, 2.0)) << "nothing left to detach";
    EXPECT_EQ(Ship("B")->rvel.x, 10);
    EXPECT_EQ(Ship("B")->rvel.z, 2) << "pushed along the point's direction";
    // The events are fetched by kind and joined, so their order in the list says nothing about
    // which was recorded first.
    auto events = capture.events("attach");
    for (const auto &e : capture.events("detach"))
        events.push_back(e);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0],
              (sim::Json{{"kind", "attach"}, {"parent", "A"}, {"child", "B"}, {"point", "HOLD"}}));
    EXPECT_EQ(events[1]["kind"], "detach");
    EXPECT_EQ(events[1]["speed"], 2.0);
}

// A link that moves a vessel moves what hangs on it at once, not at the
// next frame: a save between the two holds one state.
TEST_F(AttachTest, WhatHangsOnAVesselMovesWithItAtOnce)
{
    // The chain is built from the bottom up: C hangs on B before B hangs on A. No frame runs in
    // this test, so C's velocity has to be passed down through B by AttachChild and DetachChild
    // themselves.
    VESSEL *c = Iface("C");
    ATTACHMENTHANDLE cUp = c->CreateAttachment(true, _V(0, 0, 0), _V(0, 0, 1), _V(0, 1, 0), "UP");
    ATTACHMENTHANDLE bHold = b->CreateAttachment(false, _V(0, 0, 0), _V(0, 0, 1), _V(0, 1, 0), "B");
    ASSERT_TRUE(b->AttachChild(c->GetHandle(), bHold, cUp));  // C on B, both at rest
    ASSERT_TRUE(a->AttachChild(b->GetHandle(), hold, probe)); // B with C on A
    EXPECT_EQ(Ship("C")->rvel.x, 10);
    ASSERT_TRUE(a->DetachChild(hold, 2.0));
    EXPECT_EQ(Ship("C")->rvel.x, 10);
    EXPECT_EQ(Ship("C")->rvel.z, 2) << "released with B";
}

TEST_F(AttachTest, RefusesLinksTheSimulatorWouldNotMake)
{
    ATTACHMENTHANDLE aProbe = a->GetAttachmentHandle(true, 0);
    ATTACHMENTHANDLE bHold = b->GetAttachmentHandle(false, 0);
    // The rows run while nothing is attached, so none is refused because a point is occupied. The
    // address of the table serves as a handle that belongs to no vessel.
    struct Case {
        const char *what;
        VESSEL *parent;
        OBJHANDLE child;
        ATTACHMENTHANDLE point, childPoint;
    } cases[] = {
        {"parent point that points to a parent", a, b->GetHandle(), aProbe, probe},
        {"child point that holds children", a, b->GetHandle(), hold, bHold},
        {"point of another vessel", a, b->GetHandle(), bHold, probe},
        {"itself", a, a->GetHandle(), hold, aProbe},
        {"a vessel that is not there", a, reinterpret_cast<OBJHANDLE>(&cases), hold, probe},
        {"a child without points", a, Ship("C"), hold, nullptr},
    };
    for (const Case &c : cases)
        EXPECT_FALSE(c.parent->AttachChild(c.child, c.point, c.childPoint)) << c.what;

    ASSERT_TRUE(a->AttachChild(b->GetHandle(), hold, probe));
    // B already hangs on A, so A on B would close a circle of parents.
    EXPECT_FALSE(b->AttachChild(a->GetHandle(), bHold, aProbe)) << "a loop";
    host->create("D", "Probe", nullptr);
    VESSEL *d = Iface("D");
    EXPECT_FALSE(a->AttachChild(d->GetHandle(), hold, d->GetAttachmentHandle(true, 0)))
        << "the point holds B";
    // A child that is attached elsewhere moves to its new parent.
    EXPECT_TRUE(d->AttachChild(b->GetHandle(), d->GetAttachmentHandle(false, 0), probe));
    EXPECT_EQ(a->GetAttachmentStatus(hold), nullptr);
}

TEST_F(AttachTest, ForcesAddUpWithinOneStepOnly)
{
    a->AddForce(_V(1, 0, 0), _V(0, 1, 0));
    a->AddForce(_V(2, 0, 0), _V(0, 0, 0));
    EXPECT_EQ(host->vesselJson(Ship("A"))["force"], sim::Json::array({3.0, 0.0, 0.0}));
    // The torque is arm cross force: (0, 1, 0) x (1, 0, 0) = (0, 0, -1). The second force acts at
    // the origin and adds none.
    EXPECT_EQ(Ship("A")->torque.z, -1);
    // The frame uses up the sum, so a module has to add its force again for each step.
    host->frame(0.1);
    EXPECT_EQ(host->vesselJson(Ship("A"))["force"], sim::Json::array({0.0, 0.0, 0.0}));
}

TEST_F(AttachTest, GoneVesselAnswersWithNothing)
{
    SimVessel *rec = Ship("C");
    // A second interface to C's record, held by the test itself, so that it can still be called
    // after the host has removed the vessel.
    VESSEL c(rec, 1);
    host->remove(rec);
    // The setter must be ignored and the getter answer 0, not the 5 just passed. The name alone
    // can still be read.
    c.SetEmptyMass(5);
    EXPECT_EQ(c.GetEmptyMass(), 0);
    EXPECT_EQ(c.CreateAttachment(false, _V(0, 0, 0), _V(0, 0, 1), _V(0, 1, 0), "X"), nullptr);
    EXPECT_STREQ(c.GetName(), "C");
}

} // namespace
