// The editor page: registration beside the library's page, the core ship
// chooser with its filters and selection, the two forms with their formats,
// limits and refusals, and an open control dialog following the page.
#include "DeckFixture.h"
#include "editor/EditorPage.h"
#include "host/controls.h"
#include "resource.h"

using sim::Action;
using sim::Capture;
using sim::Json;

namespace {

// Payload-keeping callbacks of a vessel that is not a deck.
struct OtherCarrier : VorrelCallbacks {
    void DefineVehiclePMI() override {}
    void DefineVehicleCS() override {}
};

const char kNone[] = "none (select this item to detach Palvane)";

} // namespace

// Edit opens the page and stores its window, and the other helpers work through that window, so a
// test calls Edit, or sets page itself, before using them. Values read with Control are what the
// page displays, which can differ from the deck's own state until an apply button is clicked.
class EditorTest : public DeckTest {
protected:
    // One frame runs before the editor opens. An ASSERT in a helper leaves the helper but not the
    // test, so after a failed open the test body still runs on, with page possibly null.
    void Edit(const std::string &ships, const std::string &deck = "Deck1")
    {
        Start(ships, deck);
        Frames(1);
        ASSERT_EQ(host->openEditor(Ship(deck)), Action::Done);
        page = host->editorPageWindow();
        ASSERT_NE(page, nullptr);
    }
    // Takes a new snapshot of the page at each call, so a read after a click or a keystroke sees
    // its effect.
    Json Control(int id) { return sim::controlsJson(page)[std::to_string(id)]; }
    std::vector<std::string> Cores() { return Control(IDC_CORELIST)["items"]; }
    int CoreSelection() { return Control(IDC_CORELIST)["selection"]; }
    std::string Field(int id) { return Control(id)["text"]; }
    void Type(int id, const std::string &text)
    {
        ASSERT_EQ(sim::typeText(page, id, text), Action::Done);
    }
    // Counts from the moment the Capture was made, so tests that check a click create it after
    // their typing.
    int Beeps(const Capture &c) { return static_cast<int>(c.events("beep").size()); }

    HWND page = nullptr;
};

TEST_F(EditorTest, TheDeckAddsItsPageAndThenTheLibrarys)
{
    Capture c;
    // The Capture has to exist before this call, because the pages are registered while the editor
    // opens.
    Edit(fixture::CoupledDeck());
    auto names = c.callNames();
    int send = CallIndex(names, "SendMessageA");
    int library = CallIndex(names, "DefineScenarioEditorPage");
    // Together with the next check this proves both calls happened: library must exceed send, and
    // send is at least 0.
    ASSERT_GE(send, 0);
    EXPECT_LT(send, library);
    // Element 0 is the window, so the message is element 1 and its wParam element 2.
    Json add = c.calls("SendMessageA")[0];
    EXPECT_EQ(add[1], WM_USER);
    EXPECT_EQ(add[2], 2);
    EXPECT_EQ(host->editorJson()["page"], "Palvane");
    EXPECT_EQ(Control(IDC_HEADING)["text"], "Deck1 settings");
    // Adding the deck's page must leave the library's own page reachable.
    EXPECT_EQ(host->editorPage("Vorrel"), Action::Done);
}

TEST_F(EditorTest, OnlyShipsThatCanCarryTheDeckAreOffered)
{
    // Each kind of ship to be left out appears once: the deck itself, its payload Crate1, the two
    // other decks Other and Mk2, and Keeper. Keeper and Gamma share the class Probe, so Keeper's
    // absence from the list comes from its registration below and not from its class.
    Start("Alpha:Hauler\nEND\n"
          "Crate1:Crate\nEND\n"
          "Other:Palvane\nEND\n"
          "Mk2:PalvaneMk2\nEND\n"
          "Keeper:Probe\nEND\n"
          "Beta:Tank\nEND\n"
          "Deck1:Palvane\n  PAYLOAD 0 Crate1\nEND\n"
          "Gamma:Probe\nEND\n");
    OtherCarrier carrier;
    // Must come before the editor opens, since the list is filled then.
    Vorrel::init_vorrel(Iface("Keeper"), &carrier, 2, 2);
    ASSERT_EQ(host->openEditor(Ship("Deck1")), Action::Done);
    page = host->editorPageWindow();
    EXPECT_EQ(Cores(), (std::vector<std::string>{kNone, "Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(CoreSelection(), 0);
    host->closeEditor();
    // carrier is a local of this test, so the registration that was given its address has to end
    // before it goes out of scope.
    Vorrel::delete_vorrel(Iface("Keeper"));
}

TEST_F(EditorTest, ADeckAmongItsOwnPayloadsOffersOnlyNone)
{
    Edit("Crate1:Crate\nEND\nDeck1:Palvane\n  PAYLOAD 0 Crate1\nEND\n");
    EXPECT_EQ(Cores(), std::vector<std::string>{kNone});
    EXPECT_EQ(CoreSelection(), 0);
}

TEST_F(EditorTest, TheSelectionFollowsTheCoupledCore)
{
    Edit("A:Hauler\nEND\nB:Hauler\nEND\nC:Hauler\nEND\nD:Hauler\nEND\n"
         "Deck1:Palvane\n  CORE_NAME D\nEND\n");
    // Item 0 is the "none" text and A to D follow as 1 to 4.
    EXPECT_EQ(CoreSelection(), 4);
    // A named core that is not there shows item 0.
    host->closeEditor();
    // Destroys the first host before Edit starts the next, so two never exist at once. The old
    // page handle is dead from here until Edit replaces it.
    host.reset();
    Edit("A:Hauler\nEND\nDeck1:Palvane\n  CORE_NAME Absent\nEND\n");
    EXPECT_EQ(CoreSelection(), 0);
}

TEST_F(EditorTest, ChoosingACoreCouplesAndNoneDetaches)
{
    Edit(fixture::CoupledDeck() + "Hauler2:Hauler\nEND\n");
    auto cores = Cores();
    ASSERT_EQ(cores.back(), "Hauler2");
    // Hauler2 was appended to the scenario and so is the last item; counting starts at 0 with
    // "none".
    int index = static_cast<int>(cores.size()) - 1;
    EXPECT_EQ(sim::selectItem(page, IDC_CORELIST, index), Action::Done);
    EXPECT_STREQ(Deck()->coreName, "Hauler2");
    EXPECT_EQ(Ship("Deck1")->parent(), Ship("Hauler2"));
    EXPECT_EQ(CoreSelection(), index);
    EXPECT_EQ(sim::windowText(Deck()->hCtrlDlg), "Hauler2 (Palvane controls)");

    EXPECT_EQ(sim::selectItem(page, IDC_CORELIST, 0), Action::Done);
    EXPECT_STREQ(Deck()->coreName, "");
    EXPECT_EQ(Ship("Deck1")->parent(), nullptr);
    EXPECT_EQ(CoreSelection(), 0);
    // The title is the core name followed by fixed text, so an empty name leaves the leading
    // space.
    EXPECT_EQ(sim::windowText(Deck()->hCtrlDlg), " (Palvane controls)");
}

// Ships whose names fill the list before the core's: the page shows no
// selection rather than "none" for a deck that is coupled, and choosing
// "none" then detaches it.
TEST_F(EditorTest, ACoreNotInTheListIsNotShownAsNone)
{
    std::string ships;
    // The names run from a to q, 17 ships, one more than the list takes. Core comes after them in
    // the scenario and so gets no item.
    for (char c = 'a'; c < 'a' + 17; ++c)
        ships += std::string(250, c) + ":Hauler\nEND\n";
    Edit(ships + "Core:Hauler\nEND\nDeck1:Palvane\n  CORE_NAME Core\nEND\n");
    // Without a real coupling the missing selection below would prove nothing.
    ASSERT_EQ(Ship("Deck1")->parent(), Ship("Core"));
    auto cores = Cores();
    EXPECT_EQ(cores.size(), 17u) << "the names of 16 long ships fit, and none";
    EXPECT_EQ(CoreSelection(), -1);
    EXPECT_EQ(sim::selectItem(page, IDC_CORELIST, 0), Action::Done);
    EXPECT_STREQ(Deck()->coreName, "");
    EXPECT_EQ(Ship("Deck1")->parent(), nullptr);
    EXPECT_EQ(CoreSelection(), 0);
}

TEST_F(EditorTest, AnItemTooLongForACoreNameChangesNothing)
{
    Edit(fixture::CoupledDeck());
    std::string longName(300, 'z');
    // Puts the item straight into the combo box, past the page's own filling. CB_ADDSTRING returns
    // the new item's index, which is then selected as a user would.
    int index = static_cast<int>(SendDlgItemMessageA(page, IDC_CORELIST, CB_ADDSTRING, 0,
                                                     reinterpret_cast<LPARAM>(longName.c_str())));
    EXPECT_EQ(sim::selectItem(page, IDC_CORELIST, index), Action::Done);
    EXPECT_STREQ(Deck()->coreName, "Hauler1");
    EXPECT_EQ(Ship("Deck1")->parent(), Ship("Hauler1"));
    // Two items are "none" and Hauler1; the added one has gone.
    EXPECT_EQ(Cores().size(), 2u) << "the list is filled again";
}

TEST_F(EditorTest, TheHeadingIsCutAt127Characters)
{
    std::string name(200, 'd');
    Edit("Hauler1:Hauler\nEND\n" + name + ":Palvane\nEND\n", name);
    // The 200 letters alone pass the limit, so the heading is 127 of them and nothing of "
    // settings" remains.
    EXPECT_EQ(Control(IDC_HEADING)["text"], (name + " settings").substr(0, 127));
}

TEST_F(EditorTest, DispatchResults)
{
    Edit(fixture::CoupledDeck());
    // The procedure is called directly because its return value is what is tested: FALSE means the
    // message was not handled.
    EXPECT_EQ(EditorPageProc(page, WM_COMMAND, IDC_DONE, 0), FALSE);
    EXPECT_EQ(EditorPageProc(page, WM_COMMAND, 4242, 0), FALSE);
    EXPECT_EQ(EditorPageProc(page, WM_USER + 9, 0, 0), FALSE);
    // The high word carries the notification code. This one is not a selection change, yet a
    // message from the core list counts as handled.
    EXPECT_EQ(EditorPageProc(page, WM_COMMAND, MAKEWPARAM(IDC_CORELIST, 3), 0), TRUE);
    EXPECT_EQ(EditorPageProc(page, WM_COMMAND, IDC_REFRESH, 0), TRUE);
    Capture c;
    EXPECT_EQ(EditorPageProc(page, WM_COMMAND, IDHELP, 0), TRUE);
    auto help = c.events("help");
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(help[0]["topic"], "Palvane_se.htm");
}

TEST_F(EditorTest, ThePayloadFormShowsTheLibrarysValues)
{
    Edit(fixture::CoupledDeck({"JETTISONINT 5.9"}));
    // One decimal, padded on the left to four characters.
    EXPECT_EQ(Field(IDC_SPEED), " 1.0");
    EXPECT_EQ(Field(IDC_INTERVAL), "5");
    EXPECT_EQ(Control(IDC_ED_SENDFOCUS)["checked"], true);
    Capture c;
    EXPECT_EQ(sim::clickControl(page, IDC_APPLY_PAYLOAD), Action::Done);
    // The field showed 5.9 cut to "5", and applying writes back what the field shows, so the
    // fraction is lost from the deck as well.
    EXPECT_DOUBLE_EQ(Deck()->jettisonInterval, 5.0);
    EXPECT_DOUBLE_EQ(Deck()->jettisonSpeed, 1.0);
    EXPECT_EQ(Beeps(c), 0);
}

TEST_F(EditorTest, TypingStopsAtTheFieldsLimit)
{
    Edit(fixture::CoupledDeck());
    // The limits are 6 characters for speed, 2 for interval, 7 for a position and 8 for a
    // direction; sign and point count too.
    Type(IDC_SPEED, "12.3456789");
    EXPECT_EQ(Field(IDC_SPEED), "12.345");
    Type(IDC_INTERVAL, "1234");
    EXPECT_EQ(Field(IDC_INTERVAL), "12");
    Type(IDC_POS_X, "-1234.5678");
    EXPECT_EQ(Field(IDC_POS_X), "-1234.5");
    Type(IDC_DIR_X, "0.123456789");
    EXPECT_EQ(Field(IDC_DIR_X), "0.123456");
}

TEST_F(EditorTest, ApplyingThePayloadFormSetsDeckLibraryAndOpenDialog)
{
    Edit(fixture::CoupledDeck());
    HWND dlg = Deck()->hCtrlDlg;
    ASSERT_NE(dlg, nullptr);
    Type(IDC_SPEED, "2.5");
    Type(IDC_INTERVAL, "9");
    ASSERT_EQ(sim::checkControl(page, IDC_ED_SENDFOCUS, false), Action::Done);
    EXPECT_TRUE(Deck()->sendFocus) << "ticking alone applies nothing";
    Capture c;
    sim::clickControl(page, IDC_APPLY_PAYLOAD);
    EXPECT_DOUBLE_EQ(Deck()->jettisonSpeed, 2.5);
    EXPECT_DOUBLE_EQ(Deck()->jettisonInterval, 9.0);
    EXPECT_FALSE(Deck()->sendFocus);
    // The open dialog has its own check box, with a different id from the page's, and must be
    // brought into line by the apply.
    EXPECT_EQ(sim::controlsJson(dlg)[std::to_string(IDC_SENDFOCUS)]["checked"], false);
    // The padding, absent from the typed "2.5", shows that the field was filled again from the
    // applied value.
    EXPECT_EQ(Field(IDC_SPEED), " 2.5");
    EXPECT_EQ(Beeps(c), 0);
}

TEST_F(EditorTest, ARefusedSpeedBeepsOnceAndShowsTheLibrarysSpeed)
{
    Edit(fixture::CoupledDeck());
    Type(IDC_SPEED, "");
    Type(IDC_INTERVAL, "7");
    // An empty field would otherwise be accepted as 0. The refusal must stop the speed alone:
    // interval and focus option are still applied below.
    sim::vorrel::refuse("SetDetachSpeed");
    ASSERT_EQ(sim::checkControl(page, IDC_ED_SENDFOCUS, false), Action::Done);
    Capture c;
    sim::clickControl(page, IDC_APPLY_PAYLOAD);
    EXPECT_EQ(Beeps(c), 1);
    EXPECT_EQ(c.events("beep")[0]["type"], 0xFFFFFFFFu);
    EXPECT_EQ(Field(IDC_SPEED), " 1.0");
    EXPECT_DOUBLE_EQ(Deck()->jettisonSpeed, 1.0);
    EXPECT_DOUBLE_EQ(Deck()->jettisonInterval, 7.0);
    EXPECT_FALSE(Deck()->sendFocus);
}

TEST_F(EditorTest, AnEmptySpeedFieldAppliesZero)
{
    Edit(fixture::CoupledDeck());
    Type(IDC_SPEED, "");
    sim::clickControl(page, IDC_APPLY_PAYLOAD);
    EXPECT_DOUBLE_EQ(Deck()->jettisonSpeed, 0.0);
    EXPECT_EQ(Field(IDC_SPEED), " 0.0");
}

TEST_F(EditorTest, TheAttachmentFormShowsAndAppliesTheDefaults)
{
    // Nine numbers in three groups: position, direction, rotation. Positions show two decimals, so
    // 1234.567 becomes 1234.57, and the other two groups show five.
    Edit(fixture::CoupledDeck({"DEF_ATT_PARAMS 1234.567 0 -2 -0.7071068 0.7071068 0 0 0 1"}));
    EXPECT_EQ(Field(IDC_POS_X), "1234.57");
    EXPECT_EQ(Field(IDC_POS_Z), "-2.00");
    EXPECT_EQ(Field(IDC_DIR_X), "-0.70711");
    EXPECT_EQ(Field(IDC_DIR_Y), "0.70711");
    EXPECT_EQ(Field(IDC_ROT_Z), "1.00000");

    // Direction becomes (0, 1, 0) and rotation (1, 0, 0), both of length 1 and at right angles.
    // They change together because the values are sent in one apply.
    Type(IDC_POS_Y, "5");
    Type(IDC_DIR_X, "0");
    Type(IDC_DIR_Y, "1");
    Type(IDC_ROT_X, "1");
    Type(IDC_ROT_Z, "0");
    Capture c;
    sim::clickControl(page, IDC_APPLY_ATTACH);
    EXPECT_EQ(Beeps(c), 0);
    EXPECT_DOUBLE_EQ(Deck()->defAttPos.y, 5);
    EXPECT_DOUBLE_EQ(Deck()->defAttDir.y, 1);
    EXPECT_DOUBLE_EQ(Deck()->defAttRot.x, 1);
    // One apply reaches all twenty slots.
    EXPECT_EQ(c.calls("SetSlotAttachmentParams").size(), 20u);
    EXPECT_EQ(Field(IDC_DIR_Y), "1.00000");
}

TEST_F(EditorTest, RefusedAttachmentValuesBeepOnceAndShowTheLibrarys)
{
    Edit(fixture::CoupledDeck());
    // A direction with a z of 2 cannot have length 1, whatever x and y are.
    Type(IDC_DIR_Z, "2");
    Capture c;
    sim::clickControl(page, IDC_APPLY_ATTACH);
    EXPECT_EQ(Beeps(c), 1);
    EXPECT_EQ(Field(IDC_DIR_Z), "1.00000");
    EXPECT_DOUBLE_EQ(Deck()->defAttDir.z, 1);
}

TEST_F(EditorTest, RefreshFillsThePageFromTheLibraryAgain)
{
    Edit(fixture::CoupledDeck());
    // Typed but never applied, so the refresh must discard both values.
    Type(IDC_SPEED, "9");
    Type(IDC_POS_X, "7");
    sim::clickControl(page, IDC_REFRESH);
    EXPECT_EQ(Field(IDC_SPEED), " 1.0");
    EXPECT_EQ(Field(IDC_POS_X), "0.00");
}
