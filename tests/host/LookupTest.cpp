// The host's vessel lookups (by name ignoring case, index and handle) are
// kept in indexes beside the vessel records (sim::VesselIndex), and each
// vessel keeps its parent beside its attachments; after every creation,
// deletion and link they must answer as a walk over the records would.
#include "HostFixture.h"

#include "host/internal.h"
#include "host/world.h"

#include <cctype>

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

// A vessel's parent as a walk over its points finds it.
SimVessel *WalkedParent(const SimVessel &v)
{
    for (auto &a : v.attachments)
        if (a->toparent && a->peer)
            return a->peer->owner;
    return nullptr;
}

TEST_F(LookupTest, ParentsFollowEveryLinkMadeAndUndone)
{
    // Heavy: child point 0, parent point 0.
    Start(Ships("A:Heavy\nEND\nB:Heavy\n  ATTACHED 0:0,A\nEND\nC:Heavy\n  ATTACHED 0:0,B\nEND\n"
                "D:Heavy\nEND\n"));
    auto agrees = [&](const std::string &step) {
        SCOPED_TRACE(step);
        for (auto &v : host->all()) {
            EXPECT_EQ(v->parent(), WalkedParent(*v)) << v->name;
            SimAttachment *up = v->parentPoint();
            EXPECT_EQ(up ? up->peer->owner : nullptr, v->parent()) << v->name;
        }
    };
    agrees("scenario");
    VESSEL *a = Ship("A")->iface, *d = Ship("D")->iface, *c = Ship("C")->iface;
    auto point = [](VESSEL *v, bool toparent) { return v->GetAttachmentHandle(toparent, 0); };
    ASSERT_TRUE(d->AttachChild(Ship("C"), point(d, false), point(c, true)));
    agrees("C moved from B to D");
    EXPECT_EQ(Ship("C")->parent(), Ship("D"));
    ASSERT_TRUE(a->DetachChild(point(a, false), 1.0));
    agrees("B released");
    EXPECT_EQ(Ship("B")->parent(), nullptr);
    ASSERT_TRUE(host->remove(Ship("D")));
    agrees("D deleted");
    EXPECT_EQ(Ship("C")->parent(), nullptr);
    host->end();
    agrees("end");
}

} // namespace
