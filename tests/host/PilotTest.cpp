// What a pilot does through the host: keys for the focus vessel, a module's
// control dialog with the caption's buttons, the HUD; and what an author does
// in the scenario editor.
#include "HostFixture.h"

#include "host/controls.h"
#include "host/world.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

using Strings = std::vector<std::string>;

// A row gives the text, the main key's code and the codes of the modifiers held with it.
// "Ctrl+Shift+1" must give code 0x02 with 0x1D and 0x2A held; the R forms give other codes than
// the plain ones (RCtrl 0x9D, Ctrl 0x1D).
TEST(Keys, NamesBecomeCodesWithTheirModifiers)
{
    struct Case {
        const char *text;
        DWORD code;
        // Compared as a whole vector, so the order counts: the modifiers come in the order the
        // text names them.
        std::vector<DWORD> held;
    } cases[] = {
        {"J", 0x24, {}},
        {"Ctrl+1", 0x02, {0x1D}},
        {"RCtrl+0", 0x0B, {0x9D}},
        {"Ctrl+Space", 0x39, {0x1D}},
        {"Shift+J", 0x24, {0x2A}},
        {"RShift+J", 0x24, {0x36}},
        {"Alt+J", 0x24, {0x38}},
        {"KP1", 0x4F, {}},
        {"KP0", 0x52, {}},
        {"0x24", 0x24, {}},
        {"Ctrl+0x24", 0x24, {0x1D}},
        {"Ctrl+Shift+1", 0x02, {0x1D, 0x2A}},
        {"j", 0x24, {}},
    };
    for (const Case &c : cases) {
        // A new KeyPress for each row, so that no modifier of the row before can satisfy this one.
        sim::KeyPress k;
        ASSERT_TRUE(sim::parseKey(c.text, k)) << c.text;
        EXPECT_EQ(k.code, c.code) << c.text;
        EXPECT_EQ(k.held, c.held) << c.text;
    }
    // Refused in turn: no text, an unknown modifier, a modifier with no key after it, an unknown
    // key, a number above 0xFF, a number without digits, and a modifier standing where the key
    // belongs.
    for (const char *bad : {"", "Hyper+J", "Ctrl+", "Q9", "0x100", "0x", "Ctrl+Ctrl"}) {
        sim::KeyPress k;
        EXPECT_FALSE(sim::parseKey(bad, k)) << bad;
    }
}

// One press makes two callbacks, down and then up, in the vessel that has the focus. When the
// vessel leaves the key unused, key() returns 0 and one "key-unused" event is recorded for the
// pair, not one for each callback.
TEST_F(HostTest, KeyGoesDownThenUpToTheFocusVesselOnly)
{
    // The second argument gives the focus to B; a callback that reached A would show as a third
    // call or a wrong vessel name.
    Start(Ships("A:Probe\nEND\nB:Probe\nEND\n", "B"));
    capture.clear();
    sim::KeyPress k;
    sim::parseKey("RCtrl+Shift+1", k);
    EXPECT_EQ(host->key(k), 0);
    auto calls = ProbeEvents("clbkConsumeBufferedKey");
    ASSERT_EQ(calls.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(calls[i]["vessel"], "B");
        EXPECT_EQ(calls[i]["key"], 0x02);
        EXPECT_EQ(calls[i]["down"], i == 0);
        // The held codes are reported in ascending order, 0x2A before 0x9D, although the text
        // names RCtrl first. Both the down and the up call see the modifiers held.
        EXPECT_EQ(calls[i]["held"], sim::Json::array({0x2A, 0x9D}));
    }
    EXPECT_EQ(capture.events("key-unused").size(), 1u);

    capture.clear();
    sim::parseKey("J", k);
    EXPECT_EQ(host->key(k), 1);
    EXPECT_TRUE(capture.events("key-unused").empty());
    // With no modifier the list is there but empty. Index 0 is this press, since the capture was
    // cleared before it.
    EXPECT_EQ(ProbeEvents("clbkConsumeBufferedKey")[0]["held"], sim::Json::array());
}

// The probe opens its dialog (template 300) on key D with the flags of its
// PROBE_FLAGS line.
class DialogTest : public HostTest {
protected:
    // Starts a session with the given flags, presses D and keeps the window in dlg. The capture is
    // cleared last, so a test sees only the reports its own actions cause, and not those of the
    // opening.
    void Open(int flags)
    {
        Start(Ships("P:Probe\n  PROBE_FLAGS " + std::to_string(flags) + "\nEND\n"));
        sim::KeyPress d;
        sim::parseKey("D", d);
        host->key(d);
        dlg = host->dialogOf(Ship("P"));
        ASSERT_NE(dlg, nullptr);
        capture.clear();
    }
    // The dialog's commands so far, each as "id/code" in the order they arrived: control 13 with
    // notification code 1 reads "13/1".
    Strings Commands()
    {
        Strings out;
        for (const auto &e : ProbeEvents("dialog command"))
            out.push_back(std::to_string(e["id"].get<int>()) + "/" +
                          std::to_string(e["code"].get<int>()));
        return out;
    }
    // Set by Open and not reset when the window closes, so a test can ask about the old handle
    // afterwards.
    HWND dlg = nullptr;
};

TEST_F(DialogTest, OpensFromTheModuleTemplateWithItsContext)
{
    Open(7);
    ASSERT_EQ(ProbeEvents("dialog init").size(), 0u) << "cleared after opening";
    sim::Json j = host->dialogJson(Ship("P"));
    EXPECT_EQ(j["vessel"], "P");
    EXPECT_EQ(j["title"], "Probe controls");
    const sim::Json &c = j["controls"];
    // Whole objects are compared here, so a field too many fails as well as a missing one: a
    // button has no "checked", the check box below does.
    EXPECT_EQ(c["10"], (sim::Json{{"text", "Go"}, {"enabled", true}}));
    EXPECT_EQ(c["11"]["enabled"], false);
    EXPECT_EQ(c["12"], (sim::Json{{"text", "armed"}, {"checked", false}, {"enabled", true}}));
    EXPECT_EQ(c["13"]["items"], sim::Json::array({"one", "two", "three"}));
    // Nothing is selected until the pilot picks an item; 0 would mean the first one.
    EXPECT_EQ(c["13"]["selection"], -1);
    EXPECT_FALSE(c.contains("-1")) << "unnamed labels are left out";
}

// Does without Open, which clears the capture and with it the "dialog init" report this test is
// about.
TEST_F(DialogTest, InitDialogGetsTheContextThatWasPassed)
{
    Start(Ships("P:Probe\nEND\n"));
    sim::KeyPress d;
    sim::parseKey("D", d);
    host->key(d);
    auto init = ProbeEvents("dialog init");
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0]["vessel"], "P");
    EXPECT_EQ(init[0]["context"], true);
}

// Of the eight actions only the three answered Done send a command. A refused action, or one that
// changes nothing, must leave the procedure undisturbed, which the exact list of commands checks.
TEST_F(DialogTest, PilotActionsReachTheProcedureAsWindowsSendsThem)
{
    Open(7);
    EXPECT_EQ(sim::clickControl(dlg, 10), sim::Action::Done);
    EXPECT_EQ(sim::clickControl(dlg, 11), sim::Action::Disabled);
    EXPECT_EQ(sim::selectItem(dlg, 13, 2), sim::Action::Done);
    // The list has three items, numbered from 0, so 3 is the first index past the end.
    EXPECT_EQ(sim::selectItem(dlg, 13, 3), sim::Action::NoItem);
    EXPECT_EQ(sim::checkControl(dlg, 12, true), sim::Action::Done);
    EXPECT_EQ(sim::checkControl(dlg, 12, true), sim::Action::Unchanged);
    EXPECT_EQ(sim::clickControl(dlg, 99), sim::Action::NoControl);
    EXPECT_EQ(sim::selectItem(dlg, 10, 0), sim::Action::WrongKind);
    EXPECT_EQ(Commands(), (Strings{"10/0", "13/1", "12/0"}));
    auto cmds = ProbeEvents("dialog command");
    // The probe reads the control's state while it handles the command, so the new selection and
    // check mark must be in place before the command is sent.
    EXPECT_EQ(cmds[1]["selection"], 2);
    EXPECT_EQ(cmds[2]["checked"], 1);
}

// The rows show which flag gives which button: 2 the close button and 4 the help button. So 7 has
// both, 3 only close, 5 only help and 1 neither.
TEST_F(DialogTest, CaptionButtonsFollowTheFlags)
{
    struct Case {
        int flags;
        sim::Action close, help;
    } cases[] = {{7, sim::Action::Done, sim::Action::Done},
                 {3, sim::Action::Done, sim::Action::NoButton},
                 {5, sim::Action::NoButton, sim::Action::Done},
                 {1, sim::Action::NoButton, sim::Action::NoButton}};
    for (const Case &c : cases) {
        Open(c.flags);
        // Help is pressed first because a close that succeeds destroys the window, and a later
        // press would answer NoWindow whatever the flags.
        EXPECT_EQ(host->dialogFrameButton(Ship("P"), IDHELP), c.help) << c.flags;
        EXPECT_EQ(host->dialogFrameButton(Ship("P"), IDCANCEL), c.close) << c.flags;
        // The buttons arrive as commands with the standard ids, IDHELP being 9 and IDCANCEL 2,
        // both with code 0. A button that is not there sends nothing.
        Strings expected;
        if (c.help == sim::Action::Done)
            expected.push_back("9/0");
        if (c.close == sim::Action::Done)
            expected.push_back("2/0");
        EXPECT_EQ(Commands(), expected) << c.flags;
        EXPECT_EQ(host->dialogOf(Ship("P")) == nullptr, c.close == sim::Action::Done) << c.flags;
    }
}

TEST_F(DialogTest, ClosingThroughTheHostDestroysTheWindow)
{
    Open(7);
    host->dialogFrameButton(Ship("P"), IDCANCEL);
    // The command comes before the destruction: the window closes because the procedure handles
    // IDCANCEL.
    EXPECT_EQ(Probes(), (Strings{"P dialog command", "P dialog destroy"}));
    // dlg still holds the old handle, and the lookup of its context must answer null for a window
    // that is gone.
    EXPECT_EQ(oapiGetDialogContext(dlg), nullptr);
    EXPECT_EQ(host->dialogFrameButton(Ship("P"), IDCANCEL), sim::Action::NoWindow);
}

// The exact list is the point: no report from the dialog may appear among those of the deletion,
// as its context is the vessel being deleted.
TEST_F(DialogTest, DeletingTheVesselClosesWhatItLeftOpen)
{
    Open(7);
    host->remove(Ship("P"));
    EXPECT_FALSE(IsWindow(dlg));
    EXPECT_EQ(Probes(), (Strings{"P clbkFocusChanged", "P ovcExit"})) << "no dead context";
}

TEST_F(HostTest, DefaultDialogProcedureAndHelpRequests)
{
    Start(Ships("X:Box\nEND\n"));
    EXPECT_EQ(oapiDefDialogProc(nullptr, WM_COMMAND, 5, 0), FALSE);
    static char file[] = "html/a.chm", topic[] = "t.htm", toc[] = "html/a.chm::/a.hhc";
    HELPCONTEXT hc{file, topic, toc, nullptr};
    EXPECT_TRUE(oapiOpenHelp(&hc));
    EXPECT_FALSE(oapiOpenHelp(nullptr));
    auto help = capture.events("help");
    // Only the first request is recorded; the one with a null context returns false and leaves no
    // event.
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(help[0],
              (sim::Json{{"kind", "help"}, {"file", file}, {"topic", topic}, {"toc", toc}}));
}

// Follows one editing session from secInit and the page's creation, through typing and a click, to
// closing the editor and opening it again for a vessel without a page.
TEST_F(HostTest, EditorTakesThePagesOfSecInitAndAnswersTheEditedVessel)
{
    Start(Ships("X:Box\nEND\nP:Probe\nEND\n"));
    capture.clear();
    ASSERT_EQ(host->openEditor(Ship("P")), sim::Action::Done);
    EXPECT_EQ(Probes(), (Strings{"P secInit", "P page init"}));
    EXPECT_EQ(ProbeEvents("secInit")[0]["editor"], "editor");
    auto opened = capture.events("editor");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]["pages"], sim::Json::array({"Probe"}));

    sim::Json j = host->editorJson();
    EXPECT_EQ(j["page"], "Probe");
    EXPECT_EQ(j["controls"]["22"]["text"], "Probe page");
    HWND page = host->editorPageWindow();
    // Six characters are typed and the field keeps the first four, as it would for a user at the
    // keyboard. The click below then makes the page read back "1234".
    EXPECT_EQ(sim::typeText(page, 20, "123456"), sim::Action::Done);
    EXPECT_EQ(host->editorJson()["controls"]["20"]["text"], "1234") << "the field's limit";
    EXPECT_EQ(sim::clickControl(page, 21), sim::Action::Done);
    auto cmd = ProbeEvents("page command");
    // Guards the back() calls below, which would be undefined on an empty list. The last command
    // is the one of the click.
    ASSERT_FALSE(cmd.empty());
    EXPECT_EQ(cmd.back()["vessel"], "P") << "WM_USER/4 answered with the edited vessel";
    EXPECT_EQ(cmd.back()["text"], "1234");
    EXPECT_EQ(host->editorPage("Nope"), sim::Action::NoPage);

    host->closeEditor();
    EXPECT_FALSE(host->editorOpen());
    // Opened again in the same session, so a page left over from P would show here.
    ASSERT_EQ(host->openEditor(Ship("X")), sim::Action::Done);
    EXPECT_EQ(host->editorPageWindow(), nullptr) << "a plain vessel adds no page";
}

// The editor calls secInit only of the library the edited vessel's class
// file names as its EditorModule, found as LoadLibrary finds a bare name.
struct EditorModuleCase {
    const char *what;
    // The vessel blocks, in the form Ships takes them.
    const char *ships;
    // The name of the vessel the editor is opened for; it must be one of those in ships.
    const char *edited;
    Strings probes; // "vessel callback" of the probe's reports
    // The titles of the pages the editor offers, in order.
    Strings pages;
    std::string notice; // the start of the notice about the class file; empty: none
};
// googletest finds this by the argument's type, so it has to stay in the same namespace as the
// struct. Failures then show the row's description instead of its bytes.
void PrintTo(const EditorModuleCase &c, std::ostream *os) { *os << c.what; }

// HostTest is already a googletest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class EditorModuleTest : public HostTest, public ::testing::WithParamInterface<EditorModuleCase> {};

TEST_P(EditorModuleTest, SecInitComesFromTheEditorModuleOfTheClassFile)
{
    const EditorModuleCase &c = GetParam();
    Start(Ships(c.ships));
    // Drops the notices of loading and starting, so that those counted below come from opening the
    // editor.
    capture.clear();
    ASSERT_EQ(host->openEditor(Ship(c.edited)), sim::Action::Done);
    EXPECT_EQ(Probes(), c.probes);
    auto opened = capture.events("editor");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]["pages"], sim::Json(c.pages));
    auto notices = capture.events("notice");
    if (c.notice.empty()) {
        // The streamed part is evaluated only when the check fails, and then the list has an
        // element, so front() is never called on an empty one.
        EXPECT_TRUE(notices.empty()) << notices.front();
    } else {
        ASSERT_EQ(notices.size(), 1u);
        // rfind with position 0 matches only at the very start, which makes this a test for a
        // prefix; the rest of the message is left open.
        EXPECT_EQ(notices[0]["message"].get<std::string>().rfind(c.notice, 0), 0u)
            << notices[0]["message"];
        EXPECT_NE(notices[0]["at"].get<std::string>().find(".cfg:"), std::string::npos);
    }
    host->closeEditor();
    EXPECT_FALSE(host->editorOpen());
}

// Being called and adding a page are separate results: the library beside the executable has its
// secInit called and yet gives no page, so probes and pages are listed apart.
INSTANTIATE_TEST_SUITE_P(
    Lookups, EditorModuleTest,
    ::testing::Values(
        EditorModuleCase{
            "its own module", "P:Probe\nEND\n", "P", {"P secInit", "P page init"}, {"Probe"}, ""},
        EditorModuleCase{"no key, no page, though the module has a secInit",
                         "U:Unedited\nEND\n",
                         "U",
                         {},
                         {},
                         "no EditorModule: the scenario editor does not call the secInit of "
                         "module Probe, so U gets no page of its own"},
        EditorModuleCase{"a plain class, the module loaded for another vessel",
                         "P:Probe\nEND\nB:Borrowing\nEND\n",
                         "B",
                         {"B secInit", "B page init"},
                         {"Probe"},
                         ""},
        EditorModuleCase{"a module not loaded is not looked for in the module folder",
                         "L:Unloaded\nEND\n",
                         "L",
                         {},
                         {},
                         "EditorModule NoInit is not a module the simulator has loaded, nor a "
                         "library beside it"},
        EditorModuleCase{
            "a library beside the executable", "S:Beside\nEND\n", "S", {"S secInit"}, {}, ""},
        EditorModuleCase{"a plain vessel", "X:Box\nEND\n", "X", {}, {}, ""}));

TEST_F(HostTest, ALibraryLoadedForTheEditorIsFreedWhenItCloses)
{
    Start(Ships("S:Beside\nEND\n"));
    const char *library = "ProbeEditor.so";
    // GetModuleHandleA does not add a reference, so these checks cannot themselves keep the
    // library loaded. If it were loaded already, the check after opening would prove nothing.
    ASSERT_EQ(GetModuleHandleA(library), nullptr) << "not loaded before";
    ASSERT_EQ(host->openEditor(Ship("S")), sim::Action::Done);
    EXPECT_NE(GetModuleHandleA(library), nullptr);
    host->closeEditor();
    EXPECT_EQ(GetModuleHandleA(library), nullptr);
}

TEST_F(HostTest, HudIsDrawnForTheFocusVesselOnAClearedGreenDc)
{
    auto o = Options();
    o.hud = true;
    o.line = sim::HostLine::V2016; // the probe's HUD is VESSEL2's
    // A size other than the 1024 wide default that the tests of the lines expect, so the callback
    // must have been given the option's values.
    o.hudWidth = 320;
    o.hudHeight = 200;
    Load(Ships("A:Probe\nEND\nB:Probe\nEND\n", "A"), o);
    host->start();
    host->frame(0.1);
    auto draws = ProbeEvents("clbkDrawHUD");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]["vessel"], "A");
    EXPECT_EQ(draws[0]["W"], 320);
    EXPECT_EQ(draws[0]["H"], 200);
    // A Windows colour keeps red in the lowest byte and blue in the third, while the JSON text
    // puts red first. Pure green reads the same either way.
    EXPECT_EQ(draws[0]["color"], 0x0000FF00);
    sim::Json hud = host->hudJson();
    ASSERT_EQ(hud["texts"].size(), 1u);
    EXPECT_EQ(hud["texts"][0]["text"], "probe");
    EXPECT_EQ(hud["texts"][0]["x"], 10);
    EXPECT_EQ(hud["texts"][0]["color"], "#00ff00");
    EXPECT_EQ(hud["texts"][0]["align"], "left");

    std::string png = (std::filesystem::temp_directory_path() / "palvane-host-hud.png").string();
    ASSERT_TRUE(host->writeHudPng(png));
    std::ifstream in(png, std::ios::binary);
    char magic[4] = {0};
    in.read(magic, 4);
    // A PNG file begins with one byte that is not text and then the letters PNG. The length is
    // given because the four bytes read have no terminating zero.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    std::filesystem::remove(png);

    host->setHud(false);
    host->frame(0.1);
    // The capture was not cleared, so still one event means that the second frame drew nothing.
    EXPECT_EQ(ProbeEvents("clbkDrawHUD").size(), 1u);
    EXPECT_EQ(host->hudJson()["texts"].size(), 1u) << "the last draw stays";
}

// Each line of the simulator draws the focus vessel's HUD its own way: a
// VESSEL3 on the sketchpad first; the device context through VESSEL2's
// callback after that only where the line offers one, and only when the
// sketchpad's callback said it did not draw (or the vessel is a VESSEL2).
struct LineCase {
    const char *what;
    // The row is run once for each of these, and the results must be the same in all of them.
    std::vector<sim::HostLine> lines;
    const char *ships;
    Strings draws; // the probe's HUD callbacks, in order
    // The texts left in the HUD after the frame, those of both callbacks together when both draw.
    Strings texts;
};
void PrintTo(const LineCase &c, std::ostream *os) { *os << c.what; }

class HostLineTest : public HostTest, public ::testing::WithParamInterface<LineCase> {};

// Each line gets a session of its own and draws a single frame. The order of the callbacks is
// compared as well as their presence.
TEST_P(HostLineTest, TheHudCallbacksAreTheLinesOwn)
{
    const LineCase &c = GetParam();
    for (sim::HostLine line : c.lines) {
        SCOPED_TRACE(sim::hostLineName(line));
        auto o = Options();
        o.hud = true;
        o.line = line;
        Load(Ships(c.ships, "A"), o);
        host->start();
        capture.clear();
        host->frame(0.1);
        Strings draws;
        // Keeps both HUD callbacks, since "A clbkDrawHUD" is also the start of "A clbkDrawHUD
        // sketchpad", and leaves out whatever else the probe reports during the frame.
        for (const std::string &p : Probes())
            if (p.find(" clbkDrawHUD") != std::string::npos)
                draws.push_back(p);
        EXPECT_EQ(draws, c.draws);
        const sim::Json hud = host->hudJson();
        Strings texts;
        for (const auto &t : hud["texts"])
            texts.push_back(t["text"]);
        EXPECT_EQ(texts, c.texts);
        // The size and colour must be the same for both ways of drawing. A row without draws
        // passes through here with nothing to check.
        for (const char *draw : {"clbkDrawHUD", "clbkDrawHUD sketchpad"})
            for (const auto &e : ProbeEvents(draw)) {
                EXPECT_EQ(e["W"], 1024) << draw;
                EXPECT_EQ(e["color"], 0x0000FF00) << draw << ": the HUD colour";
            }
    }
}

const std::vector<sim::HostLine> withDc = {sim::HostLine::V2016, sim::HostLine::V2024Classic};
const std::vector<sim::HostLine> withoutDc = {sim::HostLine::V2024, sim::HostLine::Current};

// PROBE_SKETCHPAD 0 makes the probe's sketchpad callback answer that it did not draw, although its
// text "probe3" is already in the HUD. Where there is a device context, "probe" therefore follows
// it; elsewhere "probe3" stands alone.
INSTANTIATE_TEST_SUITE_P(
    Lines, HostLineTest,
    ::testing::Values(LineCase{"VESSEL2, a line with a device context",
                               withDc,
                               "A:Probe\nEND\n",
                               {"A clbkDrawHUD"},
                               {"probe"}},
                      LineCase{"VESSEL2, a line without", withoutDc, "A:Probe\nEND\n", {}, {}},
                      LineCase{"VESSEL3 that draws, any line",
                               {sim::HostLine::V2016, sim::HostLine::V2024Classic,
                                sim::HostLine::V2024, sim::HostLine::Current},
                               "A:Probe3\nEND\n",
                               {"A clbkDrawHUD sketchpad"},
                               {"probe3"}},
                      LineCase{"VESSEL3 that does not, a line with a device context",
                               withDc,
                               "A:Probe3\n  PROBE_SKETCHPAD 0\nEND\n",
                               {"A clbkDrawHUD sketchpad", "A clbkDrawHUD"},
                               {"probe3", "probe"}},
                      LineCase{"VESSEL3 that does not, a line without",
                               withoutDc,
                               "A:Probe3\n  PROBE_SKETCHPAD 0\nEND\n",
                               {"A clbkDrawHUD sketchpad"},
                               {"probe3"}}));

TEST(HostLines, NamesReadBack)
{
    for (sim::HostLine line : {sim::HostLine::V2016, sim::HostLine::V2024Classic,
                               sim::HostLine::V2024, sim::HostLine::Current}) {
        sim::HostLine read = sim::HostLine::Current;
        EXPECT_TRUE(sim::parseHostLine(sim::hostLineName(line), read)) << int(line);
        EXPECT_EQ(read, line);
    }
    sim::HostLine read;
    // The names are matched exactly: "Current" fails for its capital letter, and "2024-dx7"
    // although it begins with a valid name.
    for (const char *bad : {"", "2010", "Current", "2024-dx7"})
        EXPECT_FALSE(sim::parseHostLine(bad, read)) << bad;
    EXPECT_STREQ(sim::hostLineChoices(), "2016|2024-classic|2024|current");
}

} // namespace
