// The host's vessel lookups (by name ignoring case, index and handle) are
// kept in indexes beside the vessel records (sim::VesselIndex), and each
// vessel keeps its parent beside its attachments; after every creation,
// deletion and link they must answer as a walk over the records would.
#include "HostFixture.h"

#include "host/internal.h"
#include "host/world.h"

#include <cctype>
#include <set>

namespace {

class LookupTest : public HostTest {
protected:
    // What a walk over every record gives: names compared as the simulator
    // compares them, ASCII letters in either case alike.
    static bool SameName(const std::string &a, const std::string &b)
    {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i) {
            char x = a[i], y = b[i];
            if (x != y && !(std::isalpha(static_cast<unsigned char>(x)) && (x ^ 0x20) == y))
                return false;
        }
        return true;
    }
    SimVessel *FirstLiving(const std::string &name)
    {
        for (auto &v : host->all())
            if (!v->gone && SameName(v->name, name))
                return v.get();
        return nullptr;
    }
    std::vector<SimVessel *> Living()
    {
        std::vector<SimVessel *> out;
        for (auto &v : host->all())
            if (!v->gone)
                out.push_back(v.get());
        return out;
    }
    void ExpectAgrees(const std::string &step)
    {
        SCOPED_TRACE(step);
        for (const char *name :
             {"A", "a", "B", "b", "C", "D", "d", "Nobody", "Box", "box", "X_1", "x_1",
              "X\x7f"
              "1"})
            EXPECT_EQ(host->find(name), FirstLiving(name)) << name;
        std::vector<SimVessel *> living = Living();
        EXPECT_EQ(host->living(), living);
        ASSERT_EQ(oapiGetVesselCount(), living.size());
        for (size_t i = 0; i < living.size(); ++i)
            EXPECT_EQ(oapiGetVesselByIndex(int(i)), living[i]) << i;
        EXPECT_EQ(oapiGetVesselByIndex(int(living.size())), nullptr);
        EXPECT_EQ(oapiGetVesselByIndex(-1), nullptr);
        sim::HostInternals internals(*host);
        for (auto &v : host->all()) {
            EXPECT_EQ(internals.anyVesselOf(v.get()), v.get()) << v->name;
            EXPECT_EQ(internals.vesselOf(v.get()), v->gone ? nullptr : v.get()) << v->name;
            EXPECT_EQ(oapiGetVesselByName(v->nameBuf.data()), FirstLiving(v->name)) << v->name;
        }
        int local = 0;
        EXPECT_EQ(internals.anyVesselOf(&local), nullptr);
    }
};

TEST_F(LookupTest, IndexesFollowCreationAndDeletion)
{
    Start(Ships("A:Box\nEND\nB:Box\nEND\nC:Box\nEND\n"));
    ExpectAgrees("start");
    std::string error;
    struct Step {
        const char *what, *name;
    };
    const Step steps[] = {
        {"remove", "B"},                  // from the middle
        {"create", "D"}, {"create", "B"}, // a name used before, now at the end
        {"remove", "A"},                  // the first
        {"remove", "D"},                  // the last
        {"create", "A"}, {"remove", "B"}, {"remove", "C"}, {"remove", "A"}, // none left
        {"create", "C"},
    };
    for (const Step &s : steps) {
        std::string label = std::string(s.what) + " " + s.name;
        if (std::string(s.what) == "create")
            ASSERT_NE(host->create(s.name, "Box", &error), nullptr) << label << ": " << error;
        else
            ASSERT_TRUE(host->remove(host->find(s.name))) << label;
        ExpectAgrees(label);
    }
    EXPECT_EQ(host->create("C", "Box", &error), nullptr) << "the name is taken";
    ExpectAgrees("second C refused");
    EXPECT_EQ(host->create("c", "Box", &error), nullptr) << "the name is taken in any case";
    EXPECT_EQ(error, "a vessel named C exists (names differ only in case)");
    ExpectAgrees("second c refused");
    host->end();
    ExpectAgrees("end");
    EXPECT_TRUE(host->living().empty());
}

// Enough vessels for the handle table to grow several times, made and
// deleted in turns: every handle still found, the gone ones as gone, and a
// handle of no vessel found as none.
TEST_F(LookupTest, HandlesStayFoundAsTheWorldGrows)
{
    Start(Ships("A:Box\nEND\n"));
    std::string error;
    for (int i = 0; i < 300; ++i) {
        std::string name = "X_" + std::to_string(i);
        ASSERT_NE(host->create(name, "Box", &error), nullptr) << name << ": " << error;
        if (i % 3 == 1) {
            ASSERT_TRUE(host->remove(host->find("x_" + std::to_string(i - 1)))) << name;
        }
    }
    ExpectAgrees("300 made, 100 gone");
    std::vector<int> locals(64);
    sim::HostInternals internals(*host);
    for (int &l : locals)
        EXPECT_EQ(internals.anyVesselOf(&l), nullptr);
}

// A vessel's parent and children as a walk over its points finds them.
SimVessel *WalkedParent(const SimVessel &v)
{
    for (auto &a : v.attachments)
        if (a->toparent && a->peer)
            return a->peer->owner;
    return nullptr;
}

std::multiset<const SimVessel *> WalkedChildren(const SimVessel &v)
{
    std::multiset<const SimVessel *> out;
    for (auto &a : v.attachments)
        if (!a->toparent && a->child)
            out.insert(a->child);
    return out;
}

std::multiset<const SimVessel *> ListedChildren(const SimVessel &v)
{
    std::multiset<const SimVessel *> out;
    for (const SimVessel *c = v.firstChild; c; c = c->nextSibling)
        out.insert(c);
    return out;
}

TEST_F(LookupTest, ParentsFollowEveryLinkMadeAndUndone)
{
    // Heavy: a point for a child and one to a parent.
    Start(Ships("A:Heavy\nEND\nB:Heavy\n  ATTACHED 0:0,A\nEND\nC:Heavy\n  ATTACHED 0:0,B\nEND\n"
                "D:Heavy\nEND\nE:Heavy\nEND\n"));
    auto agrees = [&](const std::string &step) {
        SCOPED_TRACE(step);
        for (auto &v : host->all()) {
            EXPECT_EQ(v->parent(), WalkedParent(*v)) << v->name;
            SimAttachment *up = v->parentPoint();
            EXPECT_EQ(up ? up->peer->owner : nullptr, v->parent()) << v->name;
            EXPECT_EQ(ListedChildren(*v), WalkedChildren(*v)) << v->name;
        }
    };
    agrees("scenario");
    VESSEL *a = Ship("A")->iface, *d = Ship("D")->iface;
    auto up = [this](const std::string &name) {
        return Ship(name)->iface->GetAttachmentHandle(true, 0);
    };
    // D holds three: its own point and two more.
    ATTACHMENTHANDLE at[3] = {
        d->GetAttachmentHandle(false, 0),
        d->CreateAttachment(false, _V(1, 0, 0), _V(0, 0, 1), _V(0, 1, 0), "2"),
        d->CreateAttachment(false, _V(2, 0, 0), _V(0, 0, 1), _V(0, 1, 0), "3")};
    ASSERT_TRUE(d->AttachChild(Ship("C"), at[0], up("C")));
    agrees("C moved from B to D");
    ASSERT_TRUE(d->AttachChild(Ship("E"), at[1], up("E")));
    ASSERT_TRUE(d->AttachChild(Ship("B"), at[2], up("B")));
    agrees("E and B on D");
    EXPECT_EQ(Ship("B")->parent(), Ship("D"));
    EXPECT_FALSE(a->DetachChild(a->GetAttachmentHandle(false, 0), 1.0)) << "A holds none now";
    ASSERT_TRUE(d->DetachChild(at[1], 1.0));
    agrees("E, the middle one, released");
    EXPECT_EQ(Ship("E")->parent(), nullptr);
    ASSERT_TRUE(host->remove(Ship("D")));
    agrees("D deleted");
    EXPECT_EQ(Ship("C")->parent(), nullptr);
    EXPECT_EQ(Ship("B")->parent(), nullptr);
    host->end();
    agrees("end");
}

} // namespace
