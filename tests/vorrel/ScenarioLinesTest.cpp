// The library's scenario line "PAYLOAD SLOT NAME": what it takes and what it
// writes back.
#include "CarrierFixture.h"

#include <regex>

// Every PAYLOAD line that is not taken says why, at its line; other lines
// are not the library's and pass in silence.
TEST_F(VorrelTest, LoadStateTakesOnlyWellFormedPayloadLines)
{
    Start("Carrier1:Carrier\nEND\n");
    VESSEL *c = V("Carrier1");
    const std::string longest(255, 'n'), tooLong(256, 'n');
    struct Case {
        std::string line;
        bool taken;
        std::string notice; // empty: none
    } cases[] = {
        {"PAYLOAD 0 Crate1", true, ""},
        {"  payload\t19  Crate2  ", true, ""},
        {"Payload 07 Crate3\r", true, ""},
        {"PAYLOAD 5 " + longest, true, ""},
        {"PAYLOAD 6 " + tooLong, false, "PAYLOAD 6: a vessel name longer than 255 characters"},
        {"PAYLOAD 20 Crate4", false, "PAYLOAD 20: no such slot, the last is 19"},
        {"PAYLOAD 99999999999999999999 Crate4", false,
         "PAYLOAD 99999999999999999999: no such slot, the last is 19"},
        {"PAYLOAD -1 Crate4", false, "PAYLOAD -1: needs a slot 0 to 19 and a vessel name"},
        {"PAYLOAD x Crate4", false, "PAYLOAD x: needs a slot 0 to 19 and a vessel name"},
        {"PAYLOAD 1x Crate4", false, "PAYLOAD 1x: needs a slot 0 to 19 and a vessel name"},
        {"PAYLOAD 1", false, "PAYLOAD 1: no vessel name"},
        {"PAYLOAD", false, "PAYLOAD: needs a slot 0 to 19 and a vessel name"},
        {"PAYLOAD 1 Crate4 Crate5", false, "PAYLOAD 1: more than one vessel name"},
        {"PAYLOAD 0 Crate4", false, "PAYLOAD 0 Crate4: slot 0 is for Crate1 (line 0)"},
        {"PAYLOAD 2 Crate2", false,
         "PAYLOAD 2 Crate2: Crate2 is named for slot 19 already (line 0)"},
        {"PAYLOADS 1 Crate4", false, ""},
        {"STATUS Landed", false, ""},
        {"", false, ""},
    };
    for (const Case &k : cases) {
        std::vector<char> line(k.line.begin(), k.line.end());
        line.push_back('\0');
        sim::Capture capture;
        EXPECT_EQ(Vorrel::loadState(c, line.data()), k.taken) << '"' << k.line << '"';
        std::vector<sim::Json> notices = capture.events("notice");
        ASSERT_EQ(notices.size(), k.notice.empty() ? 0u : 1u) << '"' << k.line << '"';
        if (!k.notice.empty()) {
            EXPECT_EQ(notices[0]["message"], k.notice);
        }
    }
    EXPECT_FALSE(Vorrel::loadState(c, nullptr));
}

// The notices of lines read from a scenario name its file and line, also
// for a vessel that turns out not to be a payload once all vessels exist;
// a line not taken makes no attachment point, so the points a save numbers
// are those of the payloads alone.
TEST_F(VorrelTest, PayloadLinesNotTakenAreNoticedAtTheirLine)
{
    struct Case {
        const char *ships;
        bool carried; // Tank1 carries the carrier
        const char *at, *line, *why;
    } cases[] = {
        {"Carrier1:Carrier\n  PAYLOAD 0 Carrier1\n  PAYLOAD 1 Crate1\nEND\nCrate1:Crate\nEND\n",
         false, "test.scn:8", "PAYLOAD 0 Carrier1", "Carrier1 cannot carry itself"},
        {"Carrier1:Carrier\n  PAYLOAD 1 Crate1\n  PAYLOAD 1 Tank1\nEND\n"
         "Crate1:Crate\nEND\nTank1:Tank\nEND\n",
         false, "test.scn:9", "PAYLOAD 1 Tank1", "slot 1 is for Crate1 (line 8)"},
        {"Carrier1:Carrier\n  PAYLOAD 1 Crate1\nEND\n"
         "Carrier2:Carrier\n  PAYLOAD 0 Crate1\nEND\nCrate1:Crate\nEND\n",
         false, "test.scn:11", "PAYLOAD 0 Crate1", "Crate1 is held by Carrier1 already"},
        {"Carrier1:Carrier\n  PAYLOAD 0 Tank1\n  PAYLOAD 1 Crate1\nEND\n"
         "Crate1:Crate\nEND\nTank1:Tank\nEND\n",
         true, "test.scn:8", "PAYLOAD 0 Tank1", "Tank1 carries Carrier1"},
    };
    for (const Case &k : cases) {
        sim::Capture capture;
        Boot(fixture::Scenario(k.ships, "Carrier1"));
        if (k.carried) {
            VESSEL *t = V("Tank1"), *c = V("Carrier1");
            ATTACHMENTHANDLE up =
                c->CreateAttachment(true, _V(0, 0, 0), _V(0, 0, 1), _V(0, 1, 0), "UP");
            ATTACHMENTHANDLE down =
                t->CreateAttachment(false, _V(0, 0, 0), _V(0, 0, 1), _V(0, 1, 0), "DOWN");
            ASSERT_TRUE(t->AttachChild(c->GetHandle(), down, up));
        }
        Frames(1);
        std::vector<sim::Json> notices = capture.events("notice");
        ASSERT_EQ(notices.size(), 1u) << k.line;
        EXPECT_EQ(notices[0]["at"], k.at);
        EXPECT_EQ(notices[0]["message"], std::string(k.line) + ": " + k.why);
        // Crate1 hangs on its slot's point, which is the carrier's point 1
        // whichever lines were refused: slot i's point is always point i.
        std::vector<SimAttachment *> points = host->find("Carrier1")->points(false);
        ASSERT_EQ(host->find("Crate1")->parent(), host->find("Carrier1")) << k.line;
        ASSERT_EQ(points.size(), 2u) << k.line;
        EXPECT_EQ(points[1]->child, host->find("Crate1"));
        EXPECT_EQ(points[0]->child, nullptr);
        EXPECT_EQ(host->saveText().find(k.line), std::string::npos)
            << "a line not taken is not saved: " << k.line;
    }
}

TEST_F(VorrelTest, SaveWritesTheSlotsInUseInSlotOrder)
{
    Start("Crate1:Crate\nEND\nTank1:Tank\nEND\n"
          "Carrier1:Carrier\n  PAYLOAD 12 Tank1\n  PAYLOAD 3 Crate1\n  PAYLOAD 7 Ghost1\nEND\n");
    Frames(1);
    std::string saved = host->saveText();
    std::smatch m;
    ASSERT_TRUE(std::regex_search(saved, m,
                                  std::regex("PAYLOAD 3 Crate1\\s*\\n\\s*PAYLOAD 7 Ghost1\\s*\\n"
                                             "\\s*PAYLOAD 12 Tank1\\s*\\n")))
        << saved;
    // A later line for a slot that waits leaves the first one there.
    char line[] = "PAYLOAD 7 Ghost2";
    ASSERT_FALSE(Vorrel::loadState(V("Carrier1"), line));
    saved = host->saveText();
    EXPECT_NE(saved.find("PAYLOAD 7 Ghost1"), std::string::npos);
    EXPECT_EQ(saved.find("Ghost2"), std::string::npos);
    // A slot that holds a payload does not take another line.
    char taken[] = "PAYLOAD 3 Tank2";
    sim::Capture capture;
    EXPECT_FALSE(Vorrel::loadState(V("Carrier1"), taken));
    ASSERT_EQ(capture.events("notice").size(), 1u);
    EXPECT_EQ(capture.events("notice")[0]["message"], "PAYLOAD 3 Tank2: slot 3 holds Crate1");
}

TEST_F(VorrelTest, ASavedScenarioLoadsBackWithTheSamePayloads)
{
    Start("Crate1:Crate\nEND\nTank1:Tank\nEND\n"
          "Carrier1:Carrier\n  PAYLOAD 1 Tank1\n  PAYLOAD 4 Crate1\nEND\n");
    VESSEL *c = V("Carrier1");
    Vorrel::DetachPayloadByIndex(c, 1);
    std::string saved = host->saveText();
    EXPECT_EQ(saved.find("PAYLOAD 1"), std::string::npos) << saved;

    Boot(saved);
    c = V("Carrier1");
    EXPECT_EQ(Vorrel::GetPayloadByIndex(c, 4), H("Crate1"));
    EXPECT_EQ(Vorrel::GetPayloadByIndex(c, 1), nullptr);
    EXPECT_EQ(host->find("Tank1")->parent(), nullptr);
}
