// The host's vessel lookups (by name, index and handle) are kept in indexes
// beside the vessel records; after every creation and deletion they must
// answer as a walk over the records in creation order would.
#include "HostFixture.h"

#include "host/internal.h"
#include "host/world.h"

namespace {

class LookupTest : public HostTest {
protected:
    // What a walk over every record gives.
    SimVessel *FirstLiving(const std::string &name)
    {
        for (auto &v : host->all())
            if (!v->gone && v->name == name)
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
        for (const char *name : {"A", "B", "C", "D", "Nobody"})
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
    host->end();
    ExpectAgrees("end");
    EXPECT_TRUE(host->living().empty());
}

} // namespace
