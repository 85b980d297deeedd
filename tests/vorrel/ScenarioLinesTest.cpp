// The library's scenario line "PAYLOAD SLOT NAME": what it takes and what it
// writes back.
#include "CarrierFixture.h"

#include <regex>

TEST_F(VorrelTest, LoadStateTakesOnlyWellFormedPayloadLines)
{
    Start("Carrier1:Carrier\nEND\n");
    VESSEL *c = V("Carrier1");
    const std::string longest(255, 'n'), tooLong(256, 'n');
    struct Case {
        std::string line;
        bool taken;
    } cases[] = {
        {"PAYLOAD 0 Crate1", true},
        {"  payload\t19  Crate1  ", true},
        {"Payload 07 Crate1\r", true},
        {"PAYLOAD 5 " + longest, true},
        {"PAYLOAD 6 " + tooLong, false},
        {"PAYLOAD 20 Crate1", false},
        {"PAYLOAD -1 Crate1", false},
        {"PAYLOAD 99999999999999999999 Crate1", false},
        {"PAYLOAD x Crate1", false},
        {"PAYLOAD 1x Crate1", false},
        {"PAYLOAD 1", false},
        {"PAYLOAD", false},
        {"PAYLOAD 1 Crate1 Crate2", false},
        {"PAYLOADS 1 Crate1", false},
        {"STATUS Landed", false},
        {"", false},
    };
    for (const Case &k : cases) {
        std::vector<char> line(k.line.begin(), k.line.end());
        line.push_back('\0');
        EXPECT_EQ(Vorrel::loadState(c, line.data()), k.taken) << '"' << k.line << '"';
    }
    EXPECT_FALSE(Vorrel::loadState(c, nullptr));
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
    // A later line for the same slot replaces a waiting name.
    char line[] = "PAYLOAD 7 Ghost2";
    ASSERT_TRUE(Vorrel::loadState(V("Carrier1"), line));
    saved = host->saveText();
    EXPECT_EQ(saved.find("Ghost1"), std::string::npos);
    EXPECT_NE(saved.find("PAYLOAD 7 Ghost2"), std::string::npos);
    // A slot that holds a payload does not take another line.
    char taken[] = "PAYLOAD 3 Tank1";
    EXPECT_FALSE(Vorrel::loadState(V("Carrier1"), taken));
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
