// The control dialog: the slot list and its selection, the Jettison button,
// the focus option shown from the library, the title, the refresh messages
// and the dispatch results.
#include "pilot/ControlDialog.h"
#include "DeckFixture.h"
#include "host/controls.h"
#include "module/MultiStringList.h"
#include "resource.h"

#include <cstring>

using sim::Capture;
using sim::Json;

namespace {

// Hauler1 carrying Deck1 with payloads "P<slot+1>" in the given slots.
std::string DeckWith(const std::vector<int> &slots)
{
    // Slots count from 0 and names from 1, so slot 3 gives the ship P4 and the line "PAYLOAD 3
    // P4". A payload's name then equals the number of its line in the dialog's list.
    std::string ships = fixture::Block("Hauler1", "Hauler");
    fixture::Lines deck = {"CORE_NAME Hauler1"};
    for (int s : slots) {
        std::string name = "P" + std::to_string(s + 1);
        ships += fixture::Block(name, "Crate");
        deck.push_back("PAYLOAD " + std::to_string(s) + " " + name);
    }
    return ships + fixture::Block("Deck1", "Palvane", deck);
}

} // namespace

class ControlDialogTest : public DeckTest {
protected:
    // One frame after the start is enough for the dialog, because the scenario puts the focus on
    // Deck1. The assertion leaves just this helper: after a failure here the test body still runs
    // on, with dlg null.
    void Open(const std::vector<int> &slots)
    {
        Start(DeckWith(slots));
        Frames(1);
        dlg = Deck()->hCtrlDlg;
        ASSERT_NE(dlg, nullptr);
    }
    // The state is read from the window again at each call, so a test can compare the values
    // before and after an action without holding a stale copy.
    Json Control(int id) { return sim::controlsJson(dlg)[std::to_string(id)]; }
    std::vector<std::string> Items() { return Control(IDC_PAYLOADLIST)["items"]; }
    int Selection() { return Control(IDC_PAYLOADLIST)["selection"]; }
    bool JettisonEnabled() { return Control(IDC_JETTISON)["enabled"]; }

    // Set once by Open and not cleared when the dialog closes, which lets a test ask IsWindow
    // about the old handle.
    HWND dlg = nullptr;
};

TEST_F(ControlDialogTest, AnEmptyDeckShowsOneEmptySlotSelected)
{
    Open({});
    // With no payload the list still has one line, so a selection of 0 refers to a real line, and
    // the button is off because that line's slot is empty.
    EXPECT_EQ(Items(), std::vector<std::string>{"1. ... empty slot ..."});
    EXPECT_EQ(Selection(), 0);
    EXPECT_FALSE(JettisonEnabled());
}

TEST_F(ControlDialogTest, TheListRunsToTheLastOccupiedSlotWithoutGaps)
{
    Open({3, 7});
    std::vector<std::string> want;
    for (int i = 1; i <= 8; ++i)
        want.push_back(i == 4 || i == 8 ? std::to_string(i) + ". P" + std::to_string(i)
                                        : std::to_string(i) + ". ... empty slot ...");
    EXPECT_EQ(Items(), want);
    EXPECT_EQ(Selection(), 0);
    EXPECT_FALSE(JettisonEnabled());
}

TEST_F(ControlDialogTest, TheLastSlotIsNumberedTwenty)
{
    // 19 is the highest slot index, so the 19 empty lines before it are listed too.
    Open({19});
    auto items = Items();
    ASSERT_EQ(items.size(), 20u);
    EXPECT_EQ(items.back(), "20. P20");
}

TEST_F(ControlDialogTest, TheSelectionDecidesTheJettisonButton)
{
    Open({0, 2});
    EXPECT_TRUE(JettisonEnabled());
    EXPECT_EQ(sim::selectItem(dlg, IDC_PAYLOADLIST, 1), sim::Action::Done);
    EXPECT_FALSE(JettisonEnabled());
    EXPECT_EQ(sim::selectItem(dlg, IDC_PAYLOADLIST, 2), sim::Action::Done);
    EXPECT_TRUE(JettisonEnabled());
}

TEST_F(ControlDialogTest, ARefreshSelectsTheFirstLineAgain)
{
    Open({0, 4});
    sim::selectItem(dlg, IDC_PAYLOADLIST, 4);
    SendMessageA(dlg, MSG_REFRESH_LIST, 0, reinterpret_cast<LPARAM>(Deck()));
    EXPECT_EQ(Selection(), 0);
    EXPECT_TRUE(JettisonEnabled());
}

TEST_F(ControlDialogTest, JettisonReleasesTheSelectedSlotAndTheListFollows)
{
    Open({0, 2});
    sim::selectItem(dlg, IDC_PAYLOADLIST, 2);
    // The capture begins after the selection, so the calls counted below come from the click.
    Capture c;
    EXPECT_EQ(sim::clickControl(dlg, IDC_JETTISON), sim::Action::Done);
    auto detach = c.calls("DetachPayloadByIndex");
    ASSERT_EQ(detach.size(), 1u);
    // Argument 1 is the slot index, equal to the selected line. With slot 2 gone the last occupied
    // slot is 0, and the list shrinks from three lines to one.
    EXPECT_EQ(detach[0][1], 2);
    EXPECT_EQ(Items(), std::vector<std::string>{"1. P1"});
    EXPECT_STREQ(Deck()->jettisonedName, "P3");
}

TEST_F(ControlDialogTest, JettisonAllStartsTheSequence)
{
    Open({0, 1});
    Capture c;
    sim::clickControl(dlg, IDC_JETTISONALL);
    EXPECT_EQ(c.calls("BeginDetachPayloads").size(), 1u);
}

TEST_F(ControlDialogTest, TheTitleNamesTheCoreCutTo63Characters)
{
    // Open is not used, since it always names the core Hauler1. The deck's name field has room for
    // all 100 characters, so the cut to 63 belongs to the title alone.
    std::string core(100, 'c');
    Start("Deck1:Palvane\n  CORE_NAME " + core + "\nEND\n" + core + ":Hauler\nEND\n");
    Frames(1);
    ASSERT_NE(Deck()->hCtrlDlg, nullptr);
    EXPECT_EQ(sim::windowText(Deck()->hCtrlDlg), core.substr(0, 63) + " (Palvane controls)");
}

TEST_F(ControlDialogTest, AnEmptyCoreNameGivesALeadingBlank)
{
    Open({});
    // Writing the field directly tells the dialog nothing. The title follows when the refresh
    // message hands it the deck.
    Deck()->coreName[0] = '\0';
    SendMessageA(dlg, MSG_REFRESH_TITLE, 0, reinterpret_cast<LPARAM>(Deck()));
    EXPECT_EQ(sim::windowText(dlg), " (Palvane controls)");
}

TEST_F(ControlDialogTest, TheFocusOptionShowsWhatTheLibraryKeeps)
{
    Open({0});
    EXPECT_EQ(Control(IDC_SENDFOCUS)["checked"], true);
    EXPECT_EQ(sim::checkControl(dlg, IDC_SENDFOCUS, false), sim::Action::Done);
    EXPECT_FALSE(Deck()->sendFocus);
    EXPECT_EQ(Control(IDC_SENDFOCUS)["checked"], false);
    // A library that keeps its value: the box comes back at once, and the
    // deck saves what is in force, not what was refused.
    sim::vorrel::refuse("SetSendFocusStrong");
    // The library still holds false from the uncheck above and refuses the new true. The box, the
    // deck's field and the saved line must all go back to that false.
    sim::checkControl(dlg, IDC_SENDFOCUS, true);
    EXPECT_EQ(Control(IDC_SENDFOCUS)["checked"], false);
    EXPECT_FALSE(Deck()->sendFocus);
    EXPECT_NE(host->saveText().find("  ALLOW_SEND_FOCUS 0\n"), std::string::npos);
}

TEST_F(ControlDialogTest, TheFrameButtonsCloseAndOpenTheHelp)
{
    Open({0});
    Capture c;
    // Help is tried before Cancel because Cancel destroys the window.
    EXPECT_EQ(host->dialogFrameButton(Ship("Deck1"), IDHELP), sim::Action::Done);
    auto help = c.events("help");
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(help[0]["topic"], "Palvane_cd.htm");
    EXPECT_EQ(help[0]["file"], "html/vessels/Palvane.chm");
    EXPECT_EQ(help[0]["toc"], "html/vessels/Palvane.chm::/Palvane.hhc");
    EXPECT_EQ(host->dialogFrameButton(Ship("Deck1"), IDCANCEL), sim::Action::Done);
    EXPECT_EQ(Deck()->hCtrlDlg, nullptr);
    EXPECT_FALSE(IsWindow(dlg));
}

TEST_F(ControlDialogTest, DispatchResults)
{
    Open({0});
    EXPECT_EQ(ControlDialogProc(dlg, WM_COMMAND, IDHELP, 0), TRUE);
    // The high word carries notification code 5, which is not a change of selection, so the
    // procedure reports the command as not handled.
    EXPECT_EQ(ControlDialogProc(dlg, WM_COMMAND, MAKEWPARAM(IDC_PAYLOADLIST, 5), 0), 0);
    EXPECT_EQ(ControlDialogProc(dlg, WM_COMMAND, 4242, 0), 0);
    EXPECT_EQ(ControlDialogProc(dlg, MSG_REFRESH_FOCUS_OPTION, 0, 0), 0);
    Capture c;
    EXPECT_EQ(ControlDialogProc(dlg, WM_USER + 77, 1, 2), 0);
    // Unhandled messages go to the host's default procedure.
    sim::ModuleScope scope;
    // The earlier call ran outside a module scope, where calls are not journaled. Clearing the
    // capture leaves the count below to the one call made inside the scope.
    c.clear();
    ControlDialogProc(dlg, WM_USER + 77, 1, 2);
    EXPECT_EQ(c.calls("oapiDefDialogProc").size(), 1u);
}

TEST_F(ControlDialogTest, ClosingByTheHostClearsTheDeckField)
{
    Open({0});
    // The window is destroyed without going through the deck, so the field has to be cleared in
    // answer to the destruction itself. Otherwise the deck would keep sending messages to a dead
    // handle.
    DestroyWindow(dlg);
    EXPECT_EQ(Deck()->hCtrlDlg, nullptr);
}

TEST_F(DeckTest, ALongPayloadNameIsCutInItsLine)
{
    std::string name(80, 'n');
    Start("Hauler1:Hauler\nEND\n" + name + ":Crate\nEND\n" +
          "Deck1:Palvane\n  CORE_NAME Hauler1\n  PAYLOAD 9 " + name + "\nEND\n");
    char buffer[kMultiStringListSize];
    InModule([&] { Deck()->BuildPayloadList(buffer); });
    std::vector<std::string> lines;
    MultiStringList::ForEach(buffer, [&](const char *s) { lines.push_back(s); });
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[9], "10. " + name.substr(0, 57));
}

TEST(MultiStringListTest, ATextThatDoesNotFitEndsTheList)
{
    // The 8 extra bytes lie behind the size the list works with, and the fill with 'x' makes every
    // zero found later one that the list wrote.
    char buffer[kMultiStringListSize + 8];
    memset(buffer, 'x', sizeof buffer);
    MultiStringList list(buffer);
    std::string big(4000, 'a'), rest(93, 'b'), one("c");
    EXPECT_TRUE(list.Append(big.c_str()));  // 4001 used, 95 left
    EXPECT_TRUE(list.Append(rest.c_str())); // 93 <= 95 - 2: fits, 1 left
    // Two bytes are set aside for each text's own zero and the zero that ends the list. The room
    // left is 1 - 2 = -1, so the comparison must be signed: an unsigned difference would wrap to a
    // huge value and let the text in.
    EXPECT_FALSE(list.Append(""));          // 0 > 1 - 2
    EXPECT_FALSE(list.Append(one.c_str())) << "nothing is tried after the first miss";
    list.Close();
    // Offset 4094 is the zero of the second text and 4095, the last byte of the buffer, is the
    // zero that ends the list.
    EXPECT_EQ(buffer[4000 + 1 + 93], '\0');
    EXPECT_EQ(buffer[4000 + 1 + 93 + 1], '\0');
    EXPECT_EQ(buffer[kMultiStringListSize], 'x') << "the list stays within its buffer";
    std::vector<std::string> got;
    MultiStringList::ForEach(buffer, [&](const char *s) { got.push_back(s); });
    EXPECT_EQ(got, (std::vector<std::string>{big, rest}));
}
