// Keys, focus and the MFDs: the tests of a key in their order, and the MFDs
// switched off once per focus period and given back when the focus goes.
#include "DeckFixture.h"

using sim::Capture;

namespace {

// A row with an empty call demands that the key makes no library call at all. The slot is compared
// for DetachPayloadByIndex alone, so the 0 in the other rows is filler and proves nothing.
struct KeyCase {
    const char *key;
    int result;
    const char *call; // library call made, or ""
    int slot;         // its slot argument, for DetachPayloadByIndex
    bool request;     // asks for the control dialog
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KeyCase. A failing case then shows its key text instead of raw bytes.
void PrintTo(const KeyCase &k, std::ostream *os) { *os << k.key; }

} // namespace

class KeyTest : public DeckTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTest, ConsumesOnlyItsCommands)
{
    const KeyCase &k = GetParam();
    Start(fixture::CoupledDeck());
    // Starting the deck may leave a request pending. Clearing it here makes the last check speak
    // for this key alone.
    Deck()->openDlgRequest = false;
    sim::KeyPress press;
    ASSERT_TRUE(sim::parseKey(k.key, press)) << k.key;
    // Capturing starts only after the deck is up, so the calls of its creation don't count against
    // the key.
    Capture c;
    EXPECT_EQ(host->key(press), k.result) << k.key;
    auto lib = c.callNames("library");
    if (*k.call) {
        ASSERT_EQ(lib.size(), 1u) << k.key;
        EXPECT_EQ(lib[0], k.call);
        // Wrapped in std::string because == between two char pointers would compare addresses, not
        // text.
        if (std::string(k.call) == "DetachPayloadByIndex") {
            EXPECT_EQ(c.calls(k.call)[0][1], k.slot);
        }
    } else {
        EXPECT_TRUE(lib.empty()) << k.key;
    }
    EXPECT_EQ(Deck()->openDlgRequest, k.request) << k.key;
}

// Digits count slots from zero with 0 coming last: Ctrl+1 gives slot 0, Ctrl+9 slot 8 and Ctrl+0
// slot 9. The refused rows matter as much as the others: an added Shift, a keypad digit or a bare
// digit has to come back as 0, so that the key stays free for other uses.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTest,
    ::testing::Values(
        KeyCase{"J", 1, "BeginDetachPayloads", 0, false},
        KeyCase{"Alt+J", 1, "BeginDetachPayloads", 0, false}, KeyCase{"Shift+J", 0, "", 0, false},
        KeyCase{"Ctrl+J", 0, "", 0, false}, KeyCase{"Ctrl+1", 1, "DetachPayloadByIndex", 0, false},
        KeyCase{"Ctrl+5", 1, "DetachPayloadByIndex", 4, false},
        KeyCase{"Ctrl+9", 1, "DetachPayloadByIndex", 8, false},
        KeyCase{"RCtrl+0", 1, "DetachPayloadByIndex", 9, false},
        KeyCase{"Ctrl+Shift+1", 0, "", 0, false}, KeyCase{"Ctrl+Space", 1, "", 0, true},
        KeyCase{"Ctrl+Shift+Space", 0, "", 0, false}, KeyCase{"RShift+Space", 0, "", 0, false},
        KeyCase{"1", 0, "", 0, false}, KeyCase{"Ctrl+KP1", 0, "", 0, false},
        KeyCase{"KP1", 0, "", 0, false}, KeyCase{"Space", 0, "", 0, false}));

// The press is filled in by hand to hold both Ctrl keys at once. Code 0x03 is the 2 key, so slot 1
// is expected, and exactly one call shows that the second Ctrl doesn't repeat the command.
TEST_F(DeckTest, BothCtrlKeysActAsOne)
{
    Start(fixture::CoupledDeck());
    sim::KeyPress press;
    press.code = 0x03;
    press.held = {0x1D, 0x9D};
    press.text = "LCtrl+RCtrl+2";
    Capture c;
    EXPECT_EQ(host->key(press), 1);
    ASSERT_EQ(c.calls("DetachPayloadByIndex").size(), 1u);
    EXPECT_EQ(c.calls("DetachPayloadByIndex")[0][1], 1);
}

TEST_F(DeckTest, AReleaseIsNeverConsumed)
{
    Start(fixture::CoupledDeck());
    char kstate[256] = {};
    // The high bit marks a key as held. With Ctrl down, 0x02 (1) and 0x39 (Space) would be
    // commands if pressed, so only the release flag can make the result 0.
    kstate[0x1D] = static_cast<char>(0x80);
    Deck()->openDlgRequest = false;
    Capture c;
    for (DWORD key : {0x24u, 0x02u, 0x39u}) {
        // The callback is called directly here, not through host->key, so the test has to enter
        // the module itself.
        sim::ModuleScope scope;
        EXPECT_EQ(Deck()->clbkConsumeBufferedKey(key, false, kstate), 0);
    }
    EXPECT_TRUE(c.callNames().empty());
    EXPECT_FALSE(Deck()->openDlgRequest);
}

TEST_F(DeckTest, CtrlSpaceWhileTheDialogIsOpenIsConsumedAndOpensNoSecond)
{
    Start(fixture::CoupledDeck());
    Frames(1);
    HWND first = Deck()->hCtrlDlg;
    ASSERT_NE(first, nullptr);
    sim::KeyPress press;
    ASSERT_TRUE(sim::parseKey("Ctrl+Space", press));
    EXPECT_EQ(host->key(press), 1);
    // The request is acted on in a frame, not in the key callback. Without this frame the handle
    // would be unchanged even if a second dialog were on its way.
    Frames(1);
    EXPECT_EQ(Deck()->hCtrlDlg, first);
    EXPECT_FALSE(Deck()->openDlgRequest);
}

class FocusTest : public DeckTest {
protected:
    // The focus begins on Hauler1, so each test picks the moment Deck1 gains it. The two MFDs get
    // different modes, 3 and 5, so that giving them back in swapped order would show.
    void SetUp() override
    {
        Start(fixture::CoupledDeck(), "Hauler1");
        host->setHud(true);
        host->openMfd(3, 0);
        host->openMfd(5, 1);
    }
    // Turns each MFD call into text such as "oapiOpenMFD[3,0]", mode 3 on MFD 0. Reads and
    // switches stay in one list, so their order relative to each other can be checked too.
    std::vector<std::string> MfdCalls(const Capture &c)
    {
        std::vector<std::string> out;
        for (const auto &r : c.records)
            if (r.key == "call" &&
                (r.value["name"] == "oapiOpenMFD" || r.value["name"] == "oapiGetMFDMode"))
                out.push_back(r.value["name"].get<std::string>() + r.value["args"].dump());
        return out;
    }
};

TEST_F(FocusTest, GainingTheFocusMakesNoMfdCall)
{
    Capture c;
    ASSERT_TRUE(host->setFocus(Ship("Deck1")));
    EXPECT_TRUE(Deck()->hasFocus);
    EXPECT_TRUE(MfdCalls(c).empty());
}

// With the HUD off nothing is drawn for the deck, so no mode is ever saved. Losing the focus then
// has nothing to give back, and MFD 0 keeps its mode 3.
TEST_F(FocusTest, LosingTheFocusWithoutAHudDrawMakesNoMfdCall)
{
    host->setHud(false);
    ASSERT_TRUE(host->setFocus(Ship("Deck1")));
    Frames(2);
    Capture c;
    ASSERT_TRUE(host->setFocus(Ship("Hauler1")));
    EXPECT_FALSE(Deck()->hasFocus);
    EXPECT_TRUE(MfdCalls(c).empty());
    EXPECT_EQ(host->mfdMode(0), 3);
}

TEST_F(FocusTest, TheMfdsAreSwitchedOffOncePerFocusPeriodAndGivenBack)
{
    ASSERT_TRUE(host->setFocus(Ship("Deck1")));
    Capture c;
    Frames(3);
    // Three frames yield one set of four calls. Both modes are read before either MFD is switched
    // off.
    EXPECT_EQ(MfdCalls(c), (std::vector<std::string>{"oapiGetMFDMode[0]", "oapiGetMFDMode[1]",
                                                     "oapiOpenMFD[0,0]", "oapiOpenMFD[0,1]"}));
    EXPECT_EQ(host->mfdMode(0), 0);
    EXPECT_EQ(host->mfdMode(1), 0);
    // The pilot switches one on again; it stays until the focus goes.
    host->openMfd(7, 0);
    Frames(1);
    EXPECT_EQ(host->mfdMode(0), 7);
    c.clear();
    ASSERT_TRUE(host->setFocus(Ship("Hauler1")));
    // What returns is the pair saved at the first draw, 3 and 5; the 7 chosen in between is
    // dropped. The saved modes then go back to kNoMfdMode, which lets the next period save and
    // blank afresh.
    EXPECT_EQ(MfdCalls(c), (std::vector<std::string>{"oapiOpenMFD[3,0]", "oapiOpenMFD[5,1]"}));
    EXPECT_EQ(host->mfdMode(0), 3);
    EXPECT_EQ(host->mfdMode(1), 5);
    EXPECT_EQ(Deck()->savedMfdMode[0], kNoMfdMode);
    EXPECT_EQ(Deck()->savedMfdMode[1], kNoMfdMode);
    // The next focus period blanks them again at its first draw.
    ASSERT_TRUE(host->setFocus(Ship("Deck1")));
    Frames(1);
    EXPECT_EQ(host->mfdMode(0), 0);
}
