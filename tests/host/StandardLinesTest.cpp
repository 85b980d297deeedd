// The standard vessel lines as the simulator reads and writes them: every
// line kept and written back in the simulator's order, what a module hands
// on, what a vessel without its module keeps, and ATTACHED in both
// directions, with the notice and the kept line of a link that cannot be
// made here.
#include "HostFixture.h"

#include "host/world.h"

namespace {

struct LinesCase {
    const char *name;
    std::string block; // vessel V, its header included
    std::string saved; // V's block in the save
};

class StandardLines : public HostTest, public ::testing::WithParamInterface<LinesCase> {};

TEST_P(StandardLines, SurviveALoadAndASave)
{
    const LinesCase &c = GetParam();
    Start(Ships(c.block));
    std::string saved = host->saveText();
    EXPECT_NE(saved.find(c.saved), std::string::npos) << saved;
    // And the save reads back to itself.
    Start(saved);
    EXPECT_EQ(host->saveText(), saved);
}

INSTANTIATE_TEST_SUITE_P(
    Host, StandardLines,
    ::testing::Values(
        LinesCase{"FreeInTheSimulatorsOrder",
                  "V:Box\n  xpdr 482\n  NAVFREQ 402 94\n  PRPLEVEL 0:0.950000 1:1.000000\n"
                  "  AFCMODE 7\n  VROT 0.1 0 0\n  arot 10 20 30\n  RVEL 1 2 3\n  RPOS 4 5 6\n"
                  "  STATUS Orbiting Moon\n  THLEVEL 0:0.500000\n  RCSMODE 2\n"
                  "  DOCKINFO 0:0,Other\n  IDS 0:588 100\nEND\n",
                  "V:Box\n  STATUS Orbiting Moon\n  RPOS 4 5 6\n  RVEL 1 2 3\n  arot 10 20 30\n"
                  "  VROT 0.1 0 0\n  RCSMODE 2\n  AFCMODE 7\n  PRPLEVEL 0:0.950000 1:1.000000\n"
                  "  THLEVEL 0:0.500000\n  DOCKINFO 0:0,Other\n  IDS 0:588 100\n"
                  "  NAVFREQ 402 94\n  xpdr 482\nEND\n"},
        LinesCase{"Landed",
                  "V:Box\n  AFCMODE 7\n  AROT -1 2 3\n  ALT 2.5\n  HEADING 135.00\n"
                  "  POS -82.3833 23.0414\n  BASE Habana:1\n  STATUS Landed Earth\nEND\n",
                  "V:Box\n  STATUS Landed Earth\n  BASE Habana:1\n  POS -82.3833 23.0414\n"
                  "  HEADING 135.00\n  ALT 2.5\n  AROT -1 2 3\n  AFCMODE 7\nEND\n"},
        LinesCase{"ElementsInPlaceOfAPosition",
                  "V:Box\n  RPOS 1 2 3\n  ELEMENTS 6678000 0.001 0.5 0 0 0 51982.5\n"
                  "  AROT 0 0 0\nEND\n",
                  "V:Box\n  STATUS Orbiting Earth\n  ELEMENTS 6678000 0.001 0.5 0 0 0 51982.5\n"
                  "  AROT 0 0 0\nEND\n"},
        LinesCase{"APositionAfterElements",
                  "V:Box\n  ELEMENTS 6678000 0.001 0.5 0 0 0 51982.5\n  RPOS 1 2 3\nEND\n",
                  "V:Box\n  STATUS Orbiting Earth\n  RPOS 1 2 3\n  RVEL 0 0 0\nEND\n"},
        // The module writes its own lines; the host keeps only the standard
        // ones it is handed, so that nothing is written twice.
        LinesCase{"WhatAModuleHandsOn",
                  "V:Probe\n  PROBE_FLAGS 3\n  AROT 1 1 1\n  CUSTOM one two\n  XPDR 7\nEND\n",
                  "V:Probe\n  STATUS Orbiting Earth\n  RPOS 0 0 0\n  RVEL 0 0 0\n  AROT 1 1 1\n"
                  "  XPDR 7\n  PROBE_FLAGS 3\n  PROBE_REAL 0.3333333333333333\n"
                  "  PROBE_TEXT two words\nEND\n"},
        // Without its module a vessel keeps every line; one of the module's
        // own that begins like a standard key (ALT) stays the module's.
        LinesCase{"AVesselWithoutItsModule",
                  "V:Ghost\n  PODANGLE 0.2 0.3\n  STATUS Orbiting Earth\n  RPOS 1 2 3\n"
                  "  ALTITUDE_HOLD 1\n  PAYLOAD MASS 1200 0\n  AFCMODE 7\nEND\n",
                  "V:Ghost\n  STATUS Orbiting Earth\n  RPOS 1 2 3\n  RVEL 0 0 0\n  AFCMODE 7\n"
                  "  PODANGLE 0.2 0.3\n  ALTITUDE_HOLD 1\n  PAYLOAD MASS 1200 0\nEND\n"},
        // A NUL ends a line, as for a module reading it: a line with a NUL
        // first is empty, one with a NUL later keeps what comes before.
        LinesCase{"LinesWithANul",
                  std::string("V:Ghost\n  \0LOST 1\n  PODANGLE 0.2\0 LOST\nEND\n", 43),
                  "V:Ghost\n  STATUS Orbiting Earth\n  RPOS 0 0 0\n  RVEL 0 0 0\n"
                  "  PODANGLE 0.2\nEND\n"}),
    [](const auto &info) { return std::string(info.param.name); });

struct AttachCase {
    const char *name;
    std::string blocks;
    const char *child, *parent; // parent: expected, null for free
    std::string notice;         // part of the one ATTACHED notice, empty for none
    std::string saved;          // the child's block in the save
};

class Attached : public HostTest, public ::testing::WithParamInterface<AttachCase> {};

TEST_P(Attached, IsReadAndWrittenInTheSimulatorsForm)
{
    const AttachCase &c = GetParam();
    Start(Ships(c.blocks));
    EXPECT_EQ(Ship(c.child)->parent(), c.parent ? Ship(c.parent) : nullptr);
    std::vector<std::string> notices;
    for (const auto &e : capture.events("notice"))
        if (e["message"].get<std::string>().find("stays free") != std::string::npos)
            notices.push_back(e["at"].get<std::string>() + " " + e["message"].get<std::string>());
    if (c.notice.empty()) {
        EXPECT_TRUE(notices.empty()) << notices[0];
    } else {
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_NE(notices[0].find(c.notice), std::string::npos) << notices[0];
    }
    std::string saved = host->saveText();
    EXPECT_NE(saved.find(c.saved), std::string::npos) << saved;
    Start(saved);
    EXPECT_EQ(host->saveText(), saved);
}

const char *const keptAs =
    "; H2 stays free, and a save writes this line again while it hangs on nothing";

INSTANTIATE_TEST_SUITE_P(
    Host, Attached,
    ::testing::Values(
        // An attached vessel is written where its topmost parent is, turned
        // as its link turns it (its own AROT gives way).
        AttachCase{"ClassPointsLink",
                   "H1:Heavy\n  STATUS Landed Moon\n  POS 1 2\nEND\n"
                   "H2:Heavy\n  ATTACHED 0:0,H1\n  AROT 5 5 5\nEND\n",
                   "H2", "H1", "",
                   "H2:Heavy\n  STATUS Landed Moon\n  POS 1 2\n  AROT 0 0 90\n"
                   "  ATTACHED 0:0,H1\nEND\n"},
        AttachCase{"APlainClassWithoutThePoint", "H1:Heavy\nEND\nH2:Box\n  ATTACHED 0:0,H1\nEND\n",
                   "H2", nullptr,
                   std::string("t.scn:8 H2 has no point 0 in its class file ") + FIXTURE_ROOT +
                       "/Config/Vessels/Box.cfg" + keptAs,
                   "H2:Box\n  STATUS Orbiting Earth\n  RPOS 0 0 0\n  RVEL 0 0 0\n"
                   "  ATTACHED 0:0,H1\nEND\n"},
        // Without its own point the simulator leaves it free and looks no
        // further: no fault for the parent's point 5 that is not there.
        AttachCase{"NeitherItsOwnPointNorTheParents",
                   "H1:Heavy\nEND\nH2:Box\n  ATTACHED 0:5,H1\nEND\n", "H2", nullptr,
                   std::string("t.scn:8 H2 has no point 0 in its class file ") + FIXTURE_ROOT +
                       "/Config/Vessels/Box.cfg" + keptAs,
                   "H2:Box\n  STATUS Orbiting Earth\n  RPOS 0 0 0\n  RVEL 0 0 0\n"
                   "  ATTACHED 0:5,H1\nEND\n"},
        AttachCase{"APointOnlyAnAbsentModuleMakes",
                   "G:Ghost\nEND\nH2:Heavy\n  ATTACHED 0:4,G\nEND\n", "H2", nullptr,
                   std::string("t.scn:8 G has no point 4: only its module Ghost, which is not "
                               "there, makes it") +
                       keptAs,
                   "H2:Heavy\n  STATUS Orbiting Earth\n  RPOS 0 0 0\n  RVEL 0 0 0\n"
                   "  ATTACHED 0:4,G\nEND\n"},
        // A vessel whose module runs has the points that module made by
        // the time the simulator links the saved vessels: the probe's one
        // point to a parent, the child's own here, is 0.
        AttachCase{"AModulesPointsMadeInTime", "H1:Heavy\nEND\nP:Probe\n  ATTACHED 0:0,H1\nEND\n",
                   "P", "H1", "",
                   "P:Probe\n  STATUS Orbiting Earth\n  RPOS 0 1 2.5\n  RVEL 0 0 0\n"
                   "  AROT 180 0 90\n  ATTACHED 0:0,H1\n  PROBE_FLAGS"},
        AttachCase{"AModulesPointNotMade", "H1:Heavy\nEND\nP:Probe\n  ATTACHED 2:0,H1\nEND\n", "P",
                   nullptr,
                   "t.scn:8 P has no point 2 to a parent when the simulator links the saved "
                   "vessels; P stays free, and a save writes this line again while it hangs on "
                   "nothing",
                   "P:Probe\n  STATUS Orbiting Earth\n  RPOS 0 0 0\n  RVEL 0 0 0\n"
                   "  ATTACHED 2:0,H1\n  PROBE_FLAGS"},
        AttachCase{"APointThatHoldsAnother",
                   "H1:Heavy\nEND\nH3:Heavy\n  ATTACHED 0:0,H1\nEND\n"
                   "H2:Heavy\n  ATTACHED 0:0,H1\nEND\n",
                   "H2", nullptr, "H1's point 0 holds another vessel",
                   "H2:Heavy\n  STATUS Orbiting Earth\n  RPOS 0 0 0\n  RVEL 0 0 0\n"
                   "  ATTACHED 0:0,H1\nEND\n"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(HostTest, AReleasedChildStaysWhereItsParentWas)
{
    Start(Ships("H1:Heavy\n  STATUS Landed Moon\n  POS 1 2\n  HEADING 90\nEND\n"
                "H2:Heavy\n  ATTACHED 0:0,H1\nEND\n"));
    VESSEL *h1 = Iface("H1");
    ASSERT_TRUE(h1->DetachChild(h1->GetAttachmentHandle(false, 0), 0.0));
    std::string saved = host->saveText();
    // Turned by the link (its rotation onto the bay's), as it stays.
    EXPECT_NE(saved.find("H2:Heavy\n  STATUS Landed Moon\n  POS 1 2\n  HEADING 90\n"
                         "  AROT 0 0 90\nEND\n"),
              std::string::npos)
        << saved;
}

} // namespace
