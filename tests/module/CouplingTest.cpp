// Coupling to the core: the deck's point on the core found by its tag or
// made, re-centring with the slot shift, detaching and reassigning, the
// jettison notice, the one-time camera copy and the dialog request.
#include "DeckFixture.h"
#include "host/controls.h"
#include "host/win32subset.h"
#include "module/Module.h"
#include "vorrel/control.h"

#include <cmath>

using sim::Capture;
using sim::Json;

namespace {

// Hauler1 with child points of the given ids, and a deck of that name with
// no core yet.
struct TagCase {
    // The deck's ship name, whose first 8 characters serve as its tag on the core. Platform01A and
    // Platform01B thus both look for Platform, while a short name such as Lift is used whole.
    const char *deck;
    std::vector<const char *> points;
    int expected;      // index of the point used, or -1 for a new one
    int occupied = -1; // index of a point that holds Probe1
};
void PrintTo(const TagCase &c, std::ostream *os)
{
    *os << c.deck << " on";
    for (const char *id : c.points)
        *os << " " << id;
    if (c.occupied >= 0)
        *os << ", Probe1 on " << c.occupied;
}

const char *Id(VESSEL *v, ATTACHMENTHANDLE h) { return v->GetAttachmentId(h); }

// Hangs `child` on a point of `parent` by a point of its own.
void Hang(VESSEL *parent, ATTACHMENTHANDLE point, VESSEL *child)
{
    // The first argument makes this a point towards a parent, the counterpart of the core's
    // points, which are created with false. AttachChild joins one of each kind.
    ATTACHMENTHANDLE own =
        child->CreateAttachment(true, _V(0, 0, 0), _V(0, 0, 1), _V(0, 1, 0), "P");
    // A failed ASSERT in a helper returns from the helper alone: the calling test is marked as
    // failed but runs on with the child not attached.
    ASSERT_TRUE(parent->AttachChild(child->GetHandle(), point, own));
}

} // namespace

// Each case runs in a fresh session, so points made by one case cannot be found by the next.
class TagTest : public DeckTest, public ::testing::WithParamInterface<TagCase> {};

TEST_P(TagTest, FindsItsPointByTagOrMakesOne)
{
    const TagCase &c = GetParam();
    // The block has no CORE_NAME line, so the deck starts uncoupled. That leaves time to put the
    // points on the core before the search for one begins.
    Start(std::string("Hauler1:Hauler\nEND\nProbe1:Probe\nEND\n") + c.deck + ":Palvane\nEND\n",
          c.deck);
    VESSEL *core = Iface("Hauler1");
    std::vector<ATTACHMENTHANDLE> points;
    // Creation order gives the indices used by `expected` and `occupied`, and it is also the order
    // that decides between two matching points.
    for (const char *id : c.points)
        points.push_back(core->CreateAttachment(false, _V(0, 0, 0), _V(0, 0, 1), _V(0, 1, 0), id));
    // The deck never takes a point that holds another vessel.
    if (c.occupied >= 0)
        Hang(core, points[c.occupied], Iface("Probe1"));
    Palvane *deck = Deck(c.deck);
    // ReassignCore resolves the ship name, picks or makes the point and attaches the deck in one
    // call, so no frame is needed before the checks.
    InModule([&] { deck->ReassignCore("Hauler1"); });
    ASSERT_NE(deck->hCoreAttach, nullptr);
    if (c.expected >= 0) {
        EXPECT_EQ(deck->hCoreAttach, points[c.expected]);
        // An unchanged count shows that the point was reused and that no spare one was made beside
        // it.
        EXPECT_EQ(core->AttachmentCount(false), points.size());
    } else {
        EXPECT_EQ(core->AttachmentCount(false), points.size() + 1);
        // A new point gets the cut name as its id, so that a later search finds it again:
        // Platform01A leaves a point called Platform.
        std::string tag = std::string(c.deck).substr(0, 8);
        EXPECT_EQ(Id(core, deck->hCoreAttach), tag);
        VECTOR3 pos, dir, rot;
        core->GetAttachmentParams(deck->hCoreAttach, pos, dir, rot);
        // A made point faces along -z with +y as its up direction, unlike the test's own points,
        // which face +z. The values therefore can't come from one of those.
        EXPECT_DOUBLE_EQ(dir.z, -1);
        EXPECT_DOUBLE_EQ(rot.y, 1);
        EXPECT_EQ(Ship(c.deck)->parent(), Ship("Hauler1"));
    }
}

// Matching compares the first 8 characters, case included, and a shorter id must end where the tag
// ends: Lift doesn't match Lift2, nor does lift match Lift. Platform9 and Platform01B do match
// Platform01A, since they differ after the eighth character. The first free match wins even over a
// later exact name, so of Platfor, Platform9 and Platform01A index 1 is used. When point 0 is
// occupied, the second Lift is taken, or a new point is made if there is no second.
INSTANTIATE_TEST_SUITE_P(
    Tags, TagTest,
    ::testing::Values(TagCase{"Lift", {"Lift"}, 0}, TagCase{"Lift", {"Lift2"}, -1},
                      TagCase{"Platform01A", {"Platform"}, 0},
                      TagCase{"Platform01A", {"Platform01B"}, 0},
                      TagCase{"Platform01A", {"Platfor", "Platform9", "Platform01A"}, 1},
                      TagCase{"Lift", {"Lift", "Lift"}, 0}, TagCase{"Lift", {}, -1},
                      TagCase{"lift", {"Lift"}, -1}, TagCase{"Lift", {"Lift", "Lift"}, 1, 0},
                      TagCase{"Lift", {"Lift"}, -1, 0}));

TEST_F(DeckTest, PostCreationCouplesRetitlesAndPendsTheCameraCopy)
{
    Start(fixture::CoupledDeck());
    Palvane *deck = Deck();
    EXPECT_EQ(deck->hCore, Ship("Hauler1"));
    EXPECT_NE(deck->hCoreAttach, nullptr);
    // No frame has run yet: coupling is complete after the start, but the camera offset is merely
    // marked for copying in a later frame.
    EXPECT_TRUE(deck->copyCameraPending);
    EXPECT_EQ(Ship("Deck1")->parent(), Ship("Hauler1"));
}

TEST_F(DeckTest, CouplingToTheSameShipAgainFindsTheFirstPoint)
{
    Start(fixture::CoupledDeck());
    Palvane *deck = Deck();
    ATTACHMENTHANDLE first = deck->hCoreAttach;
    DWORD count = Iface("Hauler1")->AttachmentCount(false);
    // Naming the current core again must end on the same handle. The count taken before guards
    // against a second point being left on the ship with every repeated call.
    InModule([&] { deck->ReassignCore("Hauler1"); });
    EXPECT_EQ(deck->hCoreAttach, first);
    EXPECT_EQ(Iface("Hauler1")->AttachmentCount(false), count);
}

// A coupled deck whose point on the core was moved to `to` since the last
// frame; dir and rot are the point's orientation.
class RecentreTest : public DeckTest {
protected:
    void MovePoint(const VECTOR3 &to)
    {
        Start(fixture::CoupledDeck());
        // This frame settles the deck with its point at home, so the next frame a test runs is the
        // first one to see the displacement.
        Frames(1);
        deck = Deck();
        core = Iface("Hauler1");
        VECTOR3 pos;
        core->GetAttachmentParams(deck->hCoreAttach, pos, dir, rot);
        // Position alone changes. The orientation read just before is written back, and is kept in
        // the fixture so that a test can check that re-centring preserves it.
        core->SetAttachmentParams(deck->hCoreAttach, to, dir, rot);
    }
    Palvane *deck = nullptr;
    VESSEL *core = nullptr;
    VECTOR3 dir, rot;
};

TEST_F(RecentreTest, ThePointGoesHomeAndEverySlotShifts)
{
    MovePoint(_V(1, 2, 3));
    std::vector<VECTOR3> before(20);
    // The slots are read after the point was moved but before a frame has run, so these are still
    // the unshifted positions.
    for (int i = 0; i < 20; ++i) {
        VECTOR3 d, r;
        Vorrel::GetPayloadSlotParams(deck, i, before[i], d, r);
    }
    Frames(1);
    VECTOR3 p2, dir2, rot2;
    core->GetAttachmentParams(deck->hCoreAttach, p2, dir2, rot2);
    EXPECT_DOUBLE_EQ(p2.x, 0);
    EXPECT_DOUBLE_EQ(p2.y, 0);
    EXPECT_DOUBLE_EQ(p2.z, 0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_DOUBLE_EQ(dir2.data[k], dir.data[k]);
        EXPECT_DOUBLE_EQ(rot2.data[k], rot.data[k]);
    }
    // The displacement taken off the point is added to the slots: with the point at (1, 2, 3), a
    // slot at (x, y, z) ends at (x+1, y+2, z+3). Empty slots shift too, since CoupledDeck fills
    // just 0 and 3 of the twenty.
    for (int i = 0; i < 20; ++i) {
        VECTOR3 after, d, r;
        Vorrel::GetPayloadSlotParams(deck, i, after, d, r);
        EXPECT_DOUBLE_EQ(after.x, before[i].x + 1) << i;
        EXPECT_DOUBLE_EQ(after.y, before[i].y + 2) << i;
        EXPECT_DOUBLE_EQ(after.z, before[i].z + 3) << i;
    }
}

TEST_F(RecentreTest, APointWithinAMicrometreStaysWhereItIs)
{
    // A distance of exactly 1e-6 still counts as being at home. Without such a tolerance, rounding
    // noise could make the deck rewrite its point and twenty slots frame after frame.
    MovePoint(_V(0, 1e-6, 0));
    Capture c;
    Frames(1);
    EXPECT_TRUE(c.calls("SetAttachmentParams").empty());
    EXPECT_TRUE(c.calls("SetSlotAttachmentParams").empty());
    VECTOR3 pos, d, r;
    core->GetAttachmentParams(deck->hCoreAttach, pos, d, r);
    EXPECT_DOUBLE_EQ(pos.y, 1e-6);
}

// The dialog's title shows the coupling in force after every change.
TEST_F(DeckTest, DetachingLeavesNoCoreAndRetitlesTheDialog)
{
    Start(fixture::CoupledDeck());
    // The deck has the focus and a core, so this first frame serves the pending request and opens
    // the dialog whose title is checked below.
    Frames(1);
    Palvane *deck = Deck();
    ASSERT_NE(deck->hCtrlDlg, nullptr);
    Capture c;
    InModule([&] { deck->DetachFromCore(); });
    auto detach = c.calls("DetachChild");
    ASSERT_EQ(detach.size(), 1u);
    // The argument after the point is the release velocity. Zero means that the deck is let go
    // without a push.
    EXPECT_EQ(detach[0][2], 0.0);
    EXPECT_STREQ(deck->coreName, "");
    EXPECT_EQ(deck->hCore, nullptr);
    EXPECT_EQ(deck->core, nullptr);
    EXPECT_EQ(deck->hCoreAttach, nullptr);
    EXPECT_EQ(Ship("Deck1")->parent(), nullptr);
    // The title is the core's name followed by a fixed suffix, so an empty name leaves the suffix
    // with its leading space.
    EXPECT_EQ(sim::windowText(deck->hCtrlDlg), " (Palvane controls)");
}

TEST_F(DeckTest, ReassigningToAnUnknownNameLeavesTheNameUnresolved)
{
    Start(fixture::CoupledDeck());
    Frames(1);
    Palvane *deck = Deck();
    InModule([&] { deck->ReassignCore("Nobody"); });
    // The name is stored even though no such ship exists, which lets a ship created later under it
    // be coupled. The old core is released all the same.
    EXPECT_STREQ(deck->coreName, "Nobody");
    EXPECT_EQ(deck->core, nullptr);
    EXPECT_EQ(Ship("Deck1")->parent(), nullptr);
    EXPECT_EQ(sim::windowText(deck->hCtrlDlg), "Nobody (Palvane controls)");
}

TEST_F(DeckTest, ReassigningToAnotherShipCouplesAndRetitlesTheDialog)
{
    Start(fixture::CoupledDeck() + "Hauler2:Hauler\nEND\n");
    Frames(1);
    Palvane *deck = Deck();
    Capture c;
    InModule([&] { deck->ReassignCore("Hauler2"); });
    EXPECT_EQ(Ship("Deck1")->parent(), Ship("Hauler2"));
    auto sent = c.calls("SendMessageA");
    // Reassigning both leaves the old ship and joins the new one, yet the dialog gets a single
    // message, sent once the final name is in place.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][1], MSG_REFRESH_TITLE);
    char title[256];
    GetWindowTextA(deck->hCtrlDlg, title, sizeof title);
    EXPECT_STREQ(title, "Hauler2 (Palvane controls)");
}

TEST_F(DeckTest, ALongNameGivenToReassignIsCutAt255)
{
    Start(fixture::CoupledDeck());
    // No ship bears this name, so the deck stays uncoupled and the stored text is all there is to
    // compare: 255 of the 300 characters.
    std::string name(300, 'q');
    InModule([&] { Deck()->ReassignCore(name.c_str()); });
    EXPECT_EQ(std::string(Deck()->coreName), name.substr(0, 255));
}

TEST_F(DeckTest, JettisonNoticeRunsThreeSecondsAndRefreshesAnOpenDialog)
{
    Start(fixture::CoupledDeck());
    Frames(1, 0.5);
    Palvane *deck = Deck();
    ASSERT_NE(deck->hCtrlDlg, nullptr);
    Capture c;
    InModule([&] { deck->JettisonSlot(0); });
    EXPECT_STREQ(deck->jettisonedName, "Crate1");
    // The notice timer counts up from -3 towards 0 by the frame time, and a negative value means
    // that the notice is still running.
    EXPECT_DOUBLE_EQ(deck->noticeTimer, -3.0);
    bool refreshed = false;
    for (const auto &args : c.calls("SendMessageA"))
        refreshed |= args[1] == MSG_REFRESH_LIST;
    EXPECT_TRUE(refreshed);
    // Five frames of 0.5 s bring -3.0 to -0.5, the sixth reaches 0.0 and the seventh adds nothing.
    // Steps of 0.5 are exact in binary, so no rounding blurs the stop.
    Frames(5, 0.5);
    EXPECT_DOUBLE_EQ(deck->noticeTimer, -0.5);
    Frames(1, 0.5);
    EXPECT_DOUBLE_EQ(deck->noticeTimer, 0.0);
    Frames(1, 0.5);
    EXPECT_DOUBLE_EQ(deck->noticeTimer, 0.0) << "it stops at the first value not below 0";
}

TEST_F(DeckTest, AJettisonWithTheDialogClosedSendsNothing)
{
    // With the focus on Hauler1 the request for the dialog stays unserved, which is how the test
    // gets a coupled deck without a window.
    Start(fixture::CoupledDeck(), "Hauler1");
    Frames(1);
    Palvane *deck = Deck();
    ASSERT_EQ(deck->hCtrlDlg, nullptr);
    Capture c;
    InModule([&] { deck->JettisonSlot(3); });
    EXPECT_STREQ(deck->jettisonedName, "Tank1");
    EXPECT_DOUBLE_EQ(deck->noticeTimer, -3.0);
    EXPECT_TRUE(c.calls("SendMessageA").empty());
}

TEST_F(DeckTest, WithoutCoreTheNoticeAndTheDialogRequestWait)
{
    Start("Crate1:Crate\nEND\nDeck1:Palvane\n  CORE_NAME Later\n  PAYLOAD 0 Crate1\nEND\n");
    Palvane *deck = Deck();
    InModule([&] { deck->JettisonSlot(0); });
    // Fifty frames of 0.1 s make 5 s, longer than the 3 s notice, so an unchanged timer shows that
    // it is held and hasn't merely been slow. The deck has the focus here, which leaves the absent
    // core as the reason for the wait.
    Frames(50);
    EXPECT_DOUBLE_EQ(deck->noticeTimer, -3.0);
    EXPECT_TRUE(deck->openDlgRequest);
    EXPECT_EQ(deck->hCtrlDlg, nullptr);
}

TEST_F(DeckTest, TheDialogRequestWaitsForTheFocus)
{
    Start(fixture::CoupledDeck(), "Hauler1");
    Frames(3);
    Palvane *deck = Deck();
    EXPECT_TRUE(deck->openDlgRequest);
    EXPECT_EQ(deck->hCtrlDlg, nullptr);
    ASSERT_TRUE(host->setFocus(Ship("Deck1")));
    Capture c;
    Frames(1);
    EXPECT_FALSE(deck->openDlgRequest);
    ASSERT_NE(deck->hCtrlDlg, nullptr);
    auto opened = c.calls("oapiOpenDialogEx");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0][1], 101);
    EXPECT_EQ(opened[0][3], 7);
}

TEST_F(DeckTest, ARequestWhileTheDialogIsOpenOpensNoSecond)
{
    Start(fixture::CoupledDeck());
    Frames(1);
    Palvane *deck = Deck();
    HWND first = deck->hCtrlDlg;
    ASSERT_NE(first, nullptr);
    // The request is raised again by hand. It must be consumed though the window exists, or it
    // would reopen the dialog as soon as the user closed it.
    deck->openDlgRequest = true;
    Capture c;
    Frames(1);
    EXPECT_FALSE(deck->openDlgRequest);
    EXPECT_EQ(deck->hCtrlDlg, first);
    EXPECT_TRUE(c.calls("oapiOpenDialogEx").empty());
}

TEST_F(DeckTest, AFailedOpenClearsTheRequest)
{
    Start(fixture::CoupledDeck());
    // The resources are swapped after the start and before the first frame, because that frame is
    // where the dialog is opened.
    sim::win32::registerResources(ModuleInstance(), "/nonexistent/Palvane.rc");
    Frames(1);
    // A failed open consumes the request too, so it isn't tried again on every following frame.
    EXPECT_FALSE(Deck()->openDlgRequest);
    EXPECT_EQ(Deck()->hCtrlDlg, nullptr);
}

TEST_F(DeckTest, TheCameraOffsetIsCopiedOncePerCoupling)
{
    Start(fixture::CoupledDeck());
    // The offset is set after the start but before the first frame, so finding it on the deck
    // shows that the copy is made in the frame and not while loading.
    Iface("Hauler1")->SetCameraOffset(_V(0, 2.5, 7));
    Frames(1);
    VECTOR3 offset;
    Iface("Deck1")->GetCameraOffset(offset);
    EXPECT_DOUBLE_EQ(offset.y, 2.5);
    EXPECT_DOUBLE_EQ(offset.z, 7);
    EXPECT_FALSE(Deck()->copyCameraPending);
    Iface("Hauler1")->SetCameraOffset(_V(0, 9, 9));
    Frames(1);
    Iface("Deck1")->GetCameraOffset(offset);
    EXPECT_DOUBLE_EQ(offset.y, 2.5);
}

// The point on the core belongs to the ship it was made on.
TEST_F(DeckTest, ThePointOfAShipThatHasGoneIsDropped)
{
    Start(fixture::CoupledDeck(), "Hauler1");
    Frames(1);
    Palvane *deck = Deck();
    ASSERT_NE(deck->hCoreAttach, nullptr);
    // Removing the ship leaves the deck holding handles that belong to it. The next frame has to
    // notice this and clear the interface pointer together with the point.
    ASSERT_TRUE(host->remove(Ship("Hauler1")));
    Frames(1);
    EXPECT_EQ(deck->core, nullptr);
    EXPECT_EQ(deck->hCoreAttach, nullptr);
}

// A core that appears after the start is coupled at the next pre-step as a
// load couples it, so that a save made then loads into the same state.
TEST_F(DeckTest, ACoreThatAppearsLaterIsCoupledAsALoadCouplesIt)
{
    Start("Crate1:Crate\nEND\nDeck1:Palvane\n  CORE_NAME Late\n  PAYLOAD 0 Crate1\nEND\n",
          "Crate1");
    Frames(1);
    std::string error;
    ASSERT_NE(host->create("Late", "Hauler", &error), nullptr) << error;
    Capture c;
    Frames(1);
    Palvane *deck = Deck();
    EXPECT_EQ(Ship("Deck1")->parent(), Ship("Late"));
    ASSERT_NE(deck->hCoreAttach, nullptr);
    EXPECT_DOUBLE_EQ(Iface("Late")->GetEmptyMass(), 21000);
    EXPECT_EQ(c.calls("GetCameraOffset").size(), 1u);
    // The states and the saved text are taken at the same moment, one frame after Late appeared
    // and before the test moves the point. Taken later, they would include the shift of the slots.
    std::vector<Json> flown;
    for (const char *name : {"Late", "Deck1", "Crate1"})
        flown.push_back(host->vesselJson(Ship(name)));
    std::string saved = host->saveText();
    // Re-centred from then on; the camera is not copied again.
    auto *point = static_cast<SimAttachment *>(deck->hCoreAttach);
    point->pos = _V(1, 2, 3);
    Frames(1);
    EXPECT_DOUBLE_EQ(point->pos.x, 0);
    EXPECT_EQ(c.calls("GetCameraOffset").size(), 1u);

    // The old session must be gone before the next is built: make_unique runs before the
    // assignment, so without this reset two hosts would exist at once.
    host.reset();
    host = std::make_unique<sim::Host>(Options());
    host->loadText(saved, "saved.scn", FIXTURE_ROOT);
    host->start();
    Frames(1);
    int i = 0;
    for (const char *name : {"Late", "Deck1", "Crate1"})
        EXPECT_EQ(host->vesselJson(Ship(name)), flown[i++]) << name;
}

// Gone and back within one frame: the next pre-step couples the deck to the
// new ship, on a point of its own, and never touches the old one.
TEST_F(DeckTest, ANewShipUnderTheCoresNameNeverSeesTheOldPoint)
{
    Start(fixture::CoupledDeck(), "Crate1");
    Frames(1);
    Palvane *deck = Deck();
    auto *old = static_cast<SimAttachment *>(deck->hCoreAttach);
    ASSERT_NE(old, nullptr);
    // The displacement is bait: a deck that still re-centred this point would set x back to 0, so
    // the 1 found at the end shows it was left alone.
    old->pos = _V(1, 2, 3);
    std::string error;
    // No frame runs between removal and creation, so at the next pre-step the name resolves as if
    // nothing had happened. The change shows in the ship's handle, not in its name.
    ASSERT_TRUE(host->remove(Ship("Hauler1")));
    ASSERT_NE(host->create("Hauler1", "Hauler", &error), nullptr) << error;
    Frames(3);
    EXPECT_EQ(deck->hCore, Ship("Hauler1"));
    auto *point = static_cast<SimAttachment *>(deck->hCoreAttach);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->owner, Ship("Hauler1"));
    EXPECT_EQ(Ship("Deck1")->parent(), Ship("Hauler1"));
    EXPECT_DOUBLE_EQ(old->pos.x, 1) << "the old ship's point was moved";
}

TEST_F(DeckTest, DetachingAfterTheCoreHasGoneTouchesNoShip)
{
    Start(fixture::CoupledDeck(), "Crate1");
    Frames(1);
    // The deck gets no frame in which to notice the loss, so DetachFromCore itself has to find out
    // that the core is gone before using the point.
    ASSERT_TRUE(host->remove(Ship("Hauler1")));
    Capture c;
    InModule([&] { Deck()->DetachFromCore(); });
    EXPECT_TRUE(c.calls("DetachChild").empty());
    EXPECT_EQ(Deck()->hCoreAttach, nullptr);
}

// Two decks whose names begin alike have the same tag: each hangs on a
// point of its own, and neither pulls the other off.
TEST_F(DeckTest, DecksOfOneTagShareNoPoint)
{
    // Both names cut to 8 characters give Platform. The second deck finds the first one's point by
    // that tag, must see that it is taken, and makes its own.
    Start("Hauler1:Hauler\nEND\n"
          "Platform01A:Palvane\n  CORE_NAME Hauler1\nEND\n"
          "Platform01B:Palvane\n  CORE_NAME Hauler1\nEND\n",
          "Hauler1");
    Frames(1);
    VESSEL *core = Iface("Hauler1");
    EXPECT_EQ(Ship("Platform01A")->parent(), Ship("Hauler1"));
    EXPECT_EQ(Ship("Platform01B")->parent(), Ship("Hauler1"));
    ASSERT_EQ(core->AttachmentCount(false), 2u);
    EXPECT_NE(Deck("Platform01A")->hCoreAttach, Deck("Platform01B")->hCoreAttach);
    Capture c;
    InModule([&] { Deck("Platform01B")->DetachFromCore(); });
    // The event names the child that was released, which tells whether B let itself go or pulled A
    // off the shared tag.
    auto detached = c.events("detach");
    ASSERT_EQ(detached.size(), 1u);
    EXPECT_EQ(detached[0]["child"], "Platform01B");
    EXPECT_EQ(Ship("Platform01A")->parent(), Ship("Hauler1"));
    // Back again: B finds its own point, free now, and makes no third.
    InModule([&] { Deck("Platform01B")->ReassignCore("Hauler1"); });
    EXPECT_EQ(Ship("Platform01B")->parent(), Ship("Hauler1"));
    EXPECT_EQ(Ship("Platform01A")->parent(), Ship("Hauler1"));
    EXPECT_EQ(core->AttachmentCount(false), 2u);
}

// The deck's point, left by the deck and taken by another vessel, is not
// the deck's to move or detach any more.
TEST_F(DeckTest, APointThatNowHoldsAnotherVesselIsLeftAlone)
{
    Start(fixture::CoupledDeck() + "Probe1:Probe\nEND\n", "Hauler1");
    Frames(1);
    Palvane *deck = Deck();
    VESSEL *core = Iface("Hauler1");
    ATTACHMENTHANDLE point = deck->hCoreAttach;
    // The point is freed behind the deck's back, directly on the core, so the deck still remembers
    // it in hCoreAttach when Probe1 takes it.
    ASSERT_TRUE(core->DetachChild(point, 0.0));
    Hang(core, point, Iface("Probe1"));
    VECTOR3 pos, dir, rot;
    core->GetAttachmentParams(point, pos, dir, rot);
    core->SetAttachmentParams(point, _V(1, 2, 3), dir, rot);
    Capture c;
    // The frame would re-centre the point and the detach would free it if the deck trusted its
    // stored handle. Both have to check first that the point's child is this deck.
    Frames(1);
    InModule([&] { deck->DetachFromCore(); });
    core->GetAttachmentParams(point, pos, dir, rot);
    EXPECT_DOUBLE_EQ(pos.x, 1);
    EXPECT_TRUE(c.calls("SetSlotAttachmentParams").empty());
    EXPECT_TRUE(c.calls("DetachChild").empty());
    EXPECT_EQ(Ship("Probe1")->parent(), Ship("Hauler1"));
}
