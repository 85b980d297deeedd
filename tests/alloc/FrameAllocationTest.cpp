// The deck's per-frame paths allocate nothing: whole host frames (pre-step,
// post-step, the HUD of the focus deck) in the states a flight goes
// through, with every allocation made while module code runs counted.
#include "Counter.h"
#include "World.h"

#include "host/drawlog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The counter itself: it must see what module code allocates, in C and C++,
// and nothing that the stand-ins allocate.
TEST(AllocationCounter, CountsOnlyWhatModuleCodeAllocates)
{
    // Called as functions, which the compiler may not leave out as it may
    // a new-expression whose result goes nowhere.
    static void *volatile sink;
    alloc::Counting counting;
    sink = ::operator new(64);
    ::operator delete(sink);
    free(strdup("outside"));
    EXPECT_EQ(counting.counts().total(), 0);
    {
        sim::ModuleScope module;
        sink = ::operator new(64);
        ::operator delete(sink);
        free(strdup("inside"));
        {
            // A stand-in entry point called from the module.
            sim::Seam seam;
            sink = ::operator new(64);
            ::operator delete(sink);
        }
    }
    EXPECT_EQ(counting.counts().news, 1);
    EXPECT_EQ(counting.counts().mallocs, 1);
    // The report names the place (addr2line comes with the toolchain).
    EXPECT_NE(counting.firstStack().find("CountsOnlyWhatModuleCodeAllocates"), std::string::npos)
        << counting.firstStack();
}

struct FrameCase {
    const char *name;
    int payloads;
    bool recentre;     // the core moves the deck's point off its origin before each frame
    bool dialogOpen;   // else the HUD shows the hint
    bool notice;       // a jettison notice is up
    bool jettisonAll;  // J pressed before counting: payloads leave while counted
};

std::ostream &operator<<(std::ostream &os, const FrameCase &c) { return os << c.name; }

class FrameAllocationTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameAllocationTest, FramesAllocateNothingInTheModule)
{
    const FrameCase &c = GetParam();
    bench::WorldSpec spec;
    spec.payloads = c.payloads;
    spec.hud = true;
    bench::World world(spec);
    sim::Host &host = world.host();
    Palvane *deck = world.deck();
    ASSERT_NE(deck, nullptr);
    ASSERT_NE(deck->hCtrlDlg, nullptr) << "the control dialog opens by itself";
    if (!c.dialogOpen)
        host.dialogFrameButton(host.find(bench::DeckName(0)), IDCANCEL);
    if (c.notice)
        deck->noticeTimer = -3.0;
    if (c.jettisonAll) {
        sim::KeyPress j;
        ASSERT_TRUE(sim::parseKey("J", j));
        host.key(j);
    }
    int heldBefore = world.payloadsHeld();
    auto *point = static_cast<SimAttachment *>(deck->hCoreAttach);
    ASSERT_NE(point, nullptr);

    // Long enough for two releases at the default interval.
    const int frames = c.jettisonAll ? 600 : 20;
    alloc::Counts counts;
    std::string where;
    {
        alloc::Counting counting;
        for (int i = 0; i < frames; ++i) {
            if (c.recentre)
                point->pos = _V(1, 2, 3);
            host.frame(bench::World::dt);
        }
        counts = counting.counts();
        where = counting.firstStack();
    }
    EXPECT_EQ(counts.news, 0) << "operator new in the module, first at:\n" << where;
    EXPECT_EQ(counts.mallocs, 0) << "malloc in the module, first at:\n" << where;

    // The paths under test did run.
    EXPECT_TRUE(host.hudDrawn());
    if (!c.jettisonAll) { // else the focus may have gone with a payload
        EXPECT_FALSE(sim::drawLog().empty());
    }
    if (c.recentre) {
        EXPECT_EQ(point->pos.x + point->pos.y + point->pos.z, 0.0);
    }
    if (c.jettisonAll) {
        EXPECT_LT(world.payloadsHeld(), heldBefore - 1);
    }
}

const FrameCase kFrames[] = {
    {"NoPayloads", 0, false, true, false, false},
    {"OnePayload", 1, false, true, false, false},
    {"TwentyPayloads", 20, false, true, false, false},
    {"RecentreEveryFrame", 20, true, true, false, false},
    {"HintAndNoticeOnTheHud", 20, false, false, true, false},
    {"JettisonSequence", 3, false, true, false, true},
};

INSTANTIATE_TEST_SUITE_P(Deck, FrameAllocationTest, ::testing::ValuesIn(kFrames),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
