// Entry points and the deck's life: creation registers with the payload
// library after the presence check, destruction closes the control dialog
// before the library lets go, the version is computed once.
#include "DeckFixture.h"
#include "host/win32subset.h"

#include <cstdio>

using sim::Capture;

namespace {

// Calls from the module while `f` runs inside it.
template <class F> std::vector<std::string> ModuleCalls(Capture &c, F f)
{
    // Whatever the capture held is dropped first, so both the returned names and any later
    // c.calls() in the same test cover the run of `f` alone.
    c.clear();
    InModule([&] { f(); });
    return c.callNames();
}

} // namespace

TEST_F(DeckTest, CreationChecksForTheLibraryThenRegistersWithTwoTwos)
{
    // The capture has to exist before Start, since the deck is created and registered in there.
    Capture c;
    Start(fixture::CoupledDeck());
    auto calls = c.callNames();
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[0], "VESSEL") << "the host's vessel part first";
    EXPECT_EQ(calls[1], "LoadLibraryA");
    EXPECT_EQ(calls[2], "init_vorrel");
    // While registering, the library asks for the vehicle's defaults; the
    // carrier base answers them. The deck's constructor adds nothing.
    int caps = CallIndex(calls, "SetSize");
    // CallIndex gives -1 for a call that was not made, so this also stops the test when SetSize is
    // missing. Otherwise the loop below would check nothing and pass.
    ASSERT_GT(caps, 2);
    for (int i = 3; i < caps; ++i)
        EXPECT_TRUE(calls[i] == "DefineVehiclePMI" || calls[i] == "DefineVehicleCS") << calls[i];
    EXPECT_EQ(c.calls("LoadLibraryA")[0][0], "Vorrel.dll");
    sim::Json reg = c.calls("init_vorrel")[0];
    EXPECT_EQ(reg[0], "Deck1");
    EXPECT_EQ(reg[2], 2);
    EXPECT_EQ(reg[3], 2);
}

TEST_F(DeckTest, EveryDeckLoadsTheLibraryOnceAndNeverFreesIt)
{
    Capture c;
    // Three decks in one scenario: the counts below are one load, one registration and one removal
    // for each. The capture stays open past host->end(), so a FreeLibrary at shutdown would be
    // counted too.
    Start(fixture::CoupledDeck() + "Deck2:Palvane\nEND\n" + "Deck3:Palvane\nEND\n");
    EXPECT_EQ(c.calls("LoadLibraryA").size(), 3u);
    EXPECT_EQ(c.calls("init_vorrel").size(), 3u);
    host->end();
    EXPECT_EQ(c.calls("FreeLibrary").size(), 0u);
    EXPECT_EQ(c.calls("delete_vorrel").size(), 3u);
}

TEST_F(DeckTest, ExitWithNullDoesNothing)
{
    Start(fixture::CoupledDeck());
    Capture c;
    auto calls = ModuleCalls(c, [] { ovcExit(nullptr); });
    EXPECT_TRUE(calls.empty());
    EXPECT_NE(host->find("Deck1"), nullptr);
}

TEST_F(DeckTest, DestroyingADeckWithItsDialogOpenClosesItFirst)
{
    Start(fixture::CoupledDeck());
    Frames(1);
    Palvane *deck = Deck();
    ASSERT_NE(deck->hCtrlDlg, nullptr) << "the dialog opens at the first post-step with focus";
    // Copied now because the deck object that holds the handle is gone after remove(), and the
    // last check still needs it.
    HWND dlg = deck->hCtrlDlg;

    Capture c;
    ASSERT_TRUE(host->remove(Ship("Deck1")));
    auto calls = c.callNames();
    int send = CallIndex(calls, "SendMessageA");
    int close = CallIndex(calls, "oapiCloseDialog");
    int unregister = CallIndex(calls, "delete_vorrel");
    // A missing call has index -1, which would satisfy the first "less than" by itself. Once
    // `send` is known to be found, the two comparisons also prove that the close and the removal
    // took place.
    ASSERT_GE(send, 0);
    EXPECT_LT(send, close);
    EXPECT_LT(close, unregister);
    sim::Json args = c.calls("SendMessageA")[0];
    EXPECT_EQ(args[1], WM_COMMAND);
    EXPECT_EQ(args[2], IDCANCEL);
    EXPECT_FALSE(IsWindow(dlg));
}

TEST_F(DeckTest, DestroyingADeckWithoutDialogSendsNothing)
{
    Start(fixture::CoupledDeck(), "Hauler1");
    Frames(1);
    // The same single frame that opens the dialog in the test above must leave the handle null
    // here, or the missing SendMessageA would prove nothing.
    ASSERT_EQ(Deck()->hCtrlDlg, nullptr);
    Capture c;
    ASSERT_TRUE(host->remove(Ship("Deck1")));
    EXPECT_EQ(CallIndex(c.callNames(), "SendMessageA"), -1);
    EXPECT_EQ(c.calls("delete_vorrel").size(), 1u);
}

TEST_F(DeckTest, VersionIsComputedOnceFromTheBuildDate)
{
    Capture c;
    int first = 0, second = 0;
    auto calls = ModuleCalls(c, [&] {
        first = GetModuleVersion();
        second = GetModuleVersion();
    });
    // Two digits each for year, month and day, read as one int: the year's leading zero is lost,
    // which leaves five digits.
    EXPECT_EQ(first, 60425);
    EXPECT_EQ(second, 60425);
    // Earlier tests in this process may have asked already.
    EXPECT_LE(c.calls("Date2Int").size(), 1u);
    for (const auto &args : c.calls("Date2Int"))
        EXPECT_EQ(args[0], "Apr 25 2006");
}

// The presence check, in a child process: the module ends it.
class MissingLibraryTest : public DeckTest {
protected:
    // Runs in the child process of EXPECT_EXIT, which matches its pattern against stderr; hence
    // the printer writes every record there. The library is hidden and the answer set before the
    // host starts, as the check happens while the deck is created. If the module does not end the
    // process, exit(0) does, and the expected code 1 fails the test.
    static void Run(int answer)
    {
        struct Printer : sim::Sink {
            void record(double, const std::string &key, const sim::Json &v) override
            {
                fprintf(stderr, "%s %s\n", key.c_str(), v.dump().c_str());
            }
            bool wantsCalls() const override { return true; }
        } printer;
        sim::setSink(&printer);
        sim::win32::hideLibrary("Vorrel.dll");
        sim::win32::setMessageBoxAnswer(answer);
        sim::Host h(sim::HostOptions{FIXTURE_ROOT, "", {{"Palvane", fixture::PalvaneExports()}}});
        h.loadText(fixture::Scenario(fixture::CoupledDeck()), "test.scn", FIXTURE_ROOT);
        h.start();
        fprintf(stderr, "still running\n");
        exit(0);
    }
};

TEST_F(MissingLibraryTest, NoEndsTheProcessWithOneAfterTheMessage)
{
    EXPECT_EXIT(Run(IDNO), ::testing::ExitedWithCode(1), "\"caption\":\"Vorrel\".*\"flags\":4116");
}

TEST_F(MissingLibraryTest, MessageHasTheLinesOfTheNotice)
{
    // The text is matched as dumped JSON, where a line break is a backslash and an "n". Four
    // backslashes in the literal make two in the pattern, which match one. The bracket accepts any
    // address up to the next break.
    EXPECT_EXIT(Run(IDNO), ::testing::ExitedWithCode(1),
                "Vorrel.dll not found.\\\\nPlease, reinstall Vorrel for Orbiter.\\\\n"
                "You can download it from [^\\\\]+\\\\nOrbiter will be closed now, sorry for "
                "inconveniences.\\\\n\\\\nWould you like to open download location right now\\?");
}

TEST_F(MissingLibraryTest, YesOpensTheDownloadPageThenEnds)
{
    // The pattern fixes the order: the message box, then the call, then the shell record it leads
    // to.
    EXPECT_EXIT(Run(IDYES), ::testing::ExitedWithCode(1),
                "messagebox.*\n.*ShellExecuteA.*\n.*\"kind\":\"shell\".*\"show\":1");
}
