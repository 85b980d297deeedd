// Frames allocate nothing: whole host frames (pre-step, post-step, the HUD
// of the focus deck) in the states a flight goes through, counting every
// allocation made while module code runs, then every allocation of the
// runner's frames.
#include "Counter.h"
#include "World.h"

#include "host/drawlog.h"
#include "reset.h"
#include "script.h"
#include "transcript.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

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
    bool recentre;    // the core moves the deck's point off its origin before each frame
    bool dialogOpen;  // else the HUD shows the hint
    bool notice;      // a jettison notice is up
    bool jettisonAll; // J pressed before counting: payloads leave while counted
};

std::ostream &operator<<(std::ostream &os, const FrameCase &c) { return os << c.name; }

class FrameAllocationTest : public ::testing::TestWithParam<FrameCase>, private sim::FreshStandIns {
protected:
    // The world of the case, three frames after the start, in its state.
    void SetUp() override
    {
        const FrameCase &c = GetParam();
        bench::WorldSpec spec;
        spec.payloads = c.payloads;
        spec.hud = true;
        world = std::make_unique<bench::World>(spec);
        sim::Host &host = world->host();
        Palvane *deck = world->deck();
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
        heldBefore = world->payloadsHeld();
        point = static_cast<SimAttachment *>(deck->hCoreAttach);
        ASSERT_NE(point, nullptr);
    }

    // Long enough for two releases at the default interval.
    int Frames() const { return GetParam().jettisonAll ? 600 : 20; }

    void BeforeFrame()
    {
        if (GetParam().recentre)
            point->pos = _V(1, 2, 3);
    }

    // The paths under test did run.
    void ExpectTheirWork()
    {
        const FrameCase &c = GetParam();
        EXPECT_TRUE(world->host().hudDrawn());
        if (!c.jettisonAll) { // else the focus may have gone with a payload
            EXPECT_FALSE(sim::drawLog().empty());
        }
        if (c.recentre) {
            EXPECT_EQ(point->pos.x + point->pos.y + point->pos.z, 0.0);
        }
        if (c.jettisonAll) {
            EXPECT_LT(world->payloadsHeld(), heldBefore - 1);
        }
    }

    std::unique_ptr<bench::World> world;
    SimAttachment *point = nullptr;
    int heldBefore = 0;
};

TEST_P(FrameAllocationTest, FramesAllocateNothingInTheModule)
{
    alloc::Counts counts;
    std::string where;
    {
        alloc::Counting counting;
        for (int i = 0; i < Frames(); ++i) {
            BeforeFrame();
            world->host().frame(bench::World::dt);
        }
        counts = counting.counts();
        where = counting.firstStack();
    }
    EXPECT_EQ(counts.news, 0) << "operator new in the module, first at:\n" << where;
    EXPECT_EQ(counts.mallocs, 0) << "malloc in the module, first at:\n" << where;
    ExpectTheirWork();
}

// The runner's printer, counting what it is given.
class CountingPrinter : public sim::Sink {
public:
    explicit CountingPrinter(std::FILE *out) : printer_(out, false, false) {}
    void record(double t, const std::string &key, const sim::Json &value) override
    {
        ++records;
        printer_.record(t, key, value);
    }
    long records = 0;

private:
    sim::transcript::Printer printer_;
};

// The whole runner's frames, as palvane-sim runs them with the HUD on and
// no picture asked for: its frame loop and printer, the host, the payload
// library, the Win32 subset and the module. A frame that prints a record (a
// jettison, the focus passing) may allocate for it; every other frame
// allocates nothing at all.
TEST_P(FrameAllocationTest, WholeFramesOfTheRunnerAllocateNothingUnlessTheyPrint)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE *)> null(std::fopen("/dev/null", "w"),
                                                          &std::fclose);
    ASSERT_NE(null, nullptr);
    CountingPrinter printer(null.get());
    sim::Sink *previous = sim::setSink(&printer);
    const std::vector<sim::script::Event> none;
    sim::Host &host = world->host();
    int quiet = 0;
    long allocations = 0;
    std::string where;
    for (int i = 0; i < Frames(); ++i) {
        long recordsBefore = printer.records;
        alloc::Counts counts;
        std::string stack;
        {
            alloc::Counting counting(alloc::Scope::Everything);
            BeforeFrame();
            sim::script::run(host, none, bench::World::dt, host.time() + bench::World::dt);
            counts = counting.counts();
            if (counts.total() && where.empty())
                stack = counting.firstStack();
        }
        if (printer.records != recordsBefore)
            continue;
        ++quiet;
        allocations += counts.total();
        if (where.empty() && !stack.empty())
            where = "frame " + std::to_string(i) + ", first at:\n" + stack;
    }
    sim::setSink(previous);
    EXPECT_EQ(allocations, 0) << "allocations in frames that printed nothing; " << where;
    EXPECT_GT(quiet, Frames() / 2) << "too few frames printed nothing to tell";
    ExpectTheirWork();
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
