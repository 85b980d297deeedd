// Links and releases as the simulator makes them: attitudes from AROT, a
// child turned so that its point faces its parent's, a release along the
// parent point's direction turned into global axes, a release inside a
// post-step placed by the state at that step's start. The numbers are the
// simulator's own, read in it with a probe module (a Shuttle-A at AROT
// 0 -40 0 holding a carina on its first cargo point).
#include "HostFixture.h"

#include "host/world.h"

#include <cmath>

namespace {

bool Near(const VECTOR3 &v, double x, double y, double z, double eps = 1e-5)
{
    return std::fabs(v.x - x) < eps && std::fabs(v.y - y) < eps && std::fabs(v.z - z) < eps;
}

VECTOR3 Less(const VECTOR3 &a, const VECTOR3 &b) { return _V(a.x - b.x, a.y - b.y, a.z - b.z); }

class LinksTest : public HostTest {
protected:
    // The stock classes the examples fly: the Shuttle-A and the carina.
    void StartStock(const std::string &blocks)
    {
        sim::HostOptions o = Options();
        o.root = PALVANE_SOURCE_DIR "/examples";
        Load(Ships(blocks), o);
        host->start();
    }
};

const char *kHauler = "Hauler:ShuttleA\n  RPOS 5110282.48 0 4288036.144\n"
                      "  RVEL -4968.6787 0 5921.4407\n  AROT 0 -40 0\nEND\n";

TEST(Attitude, IsTheSimulatorsOfItsAngles)
{
    const struct {
        VECTOR3 arot;
        double m[9];
    } cases[] = {
        {{{30, 0, 0}}, {1, 0, 0, 0, 0.866025, 0.5, 0, -0.5, 0.866025}},
        {{{0, 30, 0}}, {0.866025, 0, -0.5, 0, 1, 0, 0.5, 0, 0.866025}},
        {{{0, 0, 30}}, {0.866025, 0.5, 0, -0.5, 0.866025, 0, 0, 0, 1}},
        {{{0, -40, 0}}, {0.766044, 0, 0.642788, 0, 1, 0, -0.642788, 0, 0.766044}},
        {{{10, 20, 30}},
         {0.813798, 0.469846, -0.342020, -0.440970, 0.882564, 0.163176, 0.378522, 0.018028,
          0.925417}},
        {{{100, -50, 170}},
         {-0.633022, 0.111619, 0.766044, 0.773099, 0.040009, 0.633022, 0.040009, 0.992945,
          -0.111619}},
    };
    for (const auto &c : cases) {
        sim::Rotation r = sim::rotationOf(c.arot);
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(r.m[i], c.m[i], 1e-6) << c.arot.x << " " << c.arot.y << " " << c.arot.z;
        // And read back as the simulator reads them.
        VECTOR3 back = sim::anglesOf(r);
        EXPECT_TRUE(Near(back, c.arot.x, c.arot.y, c.arot.z, 1e-9))
            << back.x << " " << back.y << " " << back.z;
    }
}

TEST_F(LinksTest, AChildIsTurnedSoThatItsPointFacesTheParentsPoint)
{
    const struct {
        const char *link;
        VECTOR3 offset, arot; // the child less the parent, in global axes; its angles
    } cases[] = {
        // XS at the carina's origin, pointing down: the carina lies on its side.
        {"ATTACHED 0:0,Hauler", {{5.384949, 0, 3.679453}}, {{90, 0, -40}}},
        // GS, 0.9 m up its y axis and pointing up: turned the other way round.
        {"ATTACHED 1:0,Hauler", {{4.806427, -0.1, 2.990013}}, {{90, 0, 140}}},
    };
    for (const auto &c : cases) {
        StartStock(std::string(kHauler) + "C1:carina\n  " + c.link + "\nEND\n");
        SimVessel *child = Ship("C1");
        ASSERT_EQ(child->parent(), Ship("Hauler")) << c.link;
        EXPECT_TRUE(
            Near(Less(child->rpos, Ship("Hauler")->rpos), c.offset.x, c.offset.y, c.offset.z))
            << c.link;
        EXPECT_TRUE(Near(sim::anglesOf(child->attitude), c.arot.x, c.arot.y, c.arot.z, 1e-9))
            << c.link;
        // It rides there; a save writes it there, as it is turned.
        host->frame(0.1);
        EXPECT_TRUE(
            Near(Less(child->rpos, Ship("Hauler")->rpos), c.offset.x, c.offset.y, c.offset.z))
            << c.link;
        std::string saved = host->saveText();
        size_t at = saved.find("  AROT ", saved.find("C1:carina"));
        ASSERT_NE(at, std::string::npos) << saved;
        double a, b, g;
        ASSERT_EQ(std::sscanf(saved.c_str() + at, "  AROT %lf %lf %lf", &a, &b, &g), 3);
        EXPECT_TRUE(Near(_V(a, b, g), c.arot.x, c.arot.y, c.arot.z, 1e-9)) << saved;
    }
}

// Between steps: it stays where it hung and leaves along the Shuttle-A
// point's direction (0, 0, -1) turned by the ship's attitude.
TEST_F(LinksTest, AReleaseLeavesAlongTheParentPointsDirectionInGlobalAxes)
{
    StartStock(std::string(kHauler) + "C1:carina\n  ATTACHED 0:0,Hauler\nEND\n");
    VESSEL *hauler = Iface("Hauler");
    VECTOR3 before = Ship("C1")->rpos;
    ASSERT_TRUE(hauler->DetachChild(hauler->GetAttachmentHandle(false, 0), 2.0));
    EXPECT_TRUE(Near(Ship("C1")->rpos, before.x, before.y, before.z, 1e-9));
    EXPECT_TRUE(Near(Less(Ship("C1")->rvel, Ship("Hauler")->rvel), -1.285576, 0, -1.532089));
}

// The simulator reads the state of the step's start throughout a post-step:
// a vessel let go there is put by its parent's state then and not stepped
// again, so it lags a step's travel behind; let go in a pre-step it leaves
// from where it hung. H hangs 2 m ahead of the probe P, which flies at
// 7546 m/s.
TEST_F(LinksTest, AReleaseInAPostStepLagsAStepBehind)
{
    const struct {
        const char *in;
        double lag;
    } cases[] = {{"PRE", 0}, {"POST", 754.6}};
    for (const auto &c : cases) {
        Start(Ships(std::string("P:Probe\n  RPOS 7000000 0 0\n  RVEL 0 7546 0\n  PROBE_RELEASE ") +
                    c.in + " 0.25 1\nEND\nH:Heavy\n  ATTACHED 0:0,P\nEND\n"));
        // The frame that lets it go: its pre-step at 0.3, or its post-step at 0.3.
        int frames = 0;
        while (Ship("H")->parent() && frames < 10) {
            host->frame(0.1);
            ++frames;
        }
        EXPECT_EQ(frames, c.lag ? 3 : 4) << c.in;
        VECTOR3 d = Less(Ship("H")->rpos, Ship("P")->rpos);
        EXPECT_TRUE(Near(d, 0, -c.lag, c.lag ? 2 : 2.1, 1e-6))
            << c.in << ": " << d.x << " " << d.y << " " << d.z;
        EXPECT_TRUE(Near(Less(Ship("H")->rvel, Ship("P")->rvel), 0, 0, 1, 1e-9)) << c.in;
    }
}

} // namespace
