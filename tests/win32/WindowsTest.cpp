// Windows and dialogs: creation from the templates, relations, window data,
// synchronous and re-entrant SendMessageA, destruction, the journal's names.
#include "Win32Fixture.h"

#include <algorithm>

#include <fstream>

namespace {

// Reads a window's text, cut to 255 characters because the last byte of the buffer is kept for the
// terminator. The tests' texts are far shorter.
std::string textOf(HWND h)
{
    char buf[256];
    GetWindowTextA(h, buf, sizeof buf);
    return buf;
}

// Gives the class name as it was registered, whatever case the creator used: a window made as
// "BUTTON" reads back as "Button".
std::string classOf(HWND h)
{
    char buf[64];
    GetClassNameA(h, buf, sizeof buf);
    return buf;
}

} // namespace

TEST_F(Win32Test, DialogIsBuiltInTemplateOrderAndInitialised)
{
    HWND dlg = open(101, nullptr, 0x1234);
    ASSERT_NE(dlg, nullptr);
    // A copy taken before the queries below. Reading the text of a window in the same process
    // sends it WM_GETTEXT, which the dialog procedure would record and the comparison at the end
    // would then see.
    std::vector<UINT> msgs = messages(dlg);
    EXPECT_EQ(classOf(dlg), "#32770");
    EXPECT_EQ(textOf(dlg), "Palvane controls");
    EXPECT_FALSE(IsWindowVisible(dlg)); // no WS_VISIBLE: the host shows it
    DWORD style = static_cast<DWORD>(GetWindowLongA(dlg, GWL_STYLE));
    // The whole style word is compared, so an extra bit fails the test just as a missing one does.
    EXPECT_EQ(style, DWORD(WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS |
                           WS_CLIPSIBLINGS | DS_3DLOOK));
    EXPECT_EQ(
        static_cast<DWORD>(GetWindowLongA(dlg, GWL_EXSTYLE)),
        DWORD(WS_EX_TOOLWINDOW | WS_EX_CONTROLPARENT | WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE));

    // GW_CHILD gives the topmost child and GW_HWNDNEXT walks down from it, so this list shows the
    // z-order as well as the set of controls. The ids differ, which lets GetDlgItem lead back to
    // the same handle.
    std::vector<std::pair<int, std::string>> children;
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        EXPECT_EQ(GetParent(c), dlg);
        EXPECT_EQ(GetDlgItem(dlg, GetDlgCtrlID(c)), c);
        children.emplace_back(GetDlgCtrlID(c), classOf(c));
    }
    EXPECT_EQ(children,
              (std::vector<std::pair<int, std::string>>{
                  {1005, "ComboBox"}, {1004, "Button"}, {1002, "Button"}, {1003, "Button"}}));
    EXPECT_EQ(textOf(GetDlgItem(dlg, 1002)), "Jettison");
    EXPECT_EQ(GetWindowLongA(GetDlgItem(dlg, 1003), GWL_ID), 1003);
    // The combo box hands its scroll bar to its list.
    EXPECT_FALSE(GetWindowLongA(GetDlgItem(dlg, 1005), GWL_STYLE) & WS_VSCROLL);

    // The font first, then WM_INITDIALOG with the first tab stop and the parameter.
    ASSERT_EQ(msgs, (std::vector<UINT>{WM_SETFONT, WM_INITDIALOG}));
    // Index 1 is WM_INITDIALOG: the assertion above ends the test unless exactly two messages
    // came. Later messages only append to the record, so the index still holds.
    EXPECT_EQ(received[1].wParam, reinterpret_cast<WPARAM>(GetDlgItem(dlg, 1005)));
    EXPECT_EQ(received[1].lParam, 0x1234);
    // The font must have reached the controls too, not only the dialog.
    EXPECT_NE(SendMessageA(GetDlgItem(dlg, 1002), WM_GETFONT, 0, 0), 0);
}

TEST_F(Win32Test, ChildPageAndOwnedPopup)
{
    HWND owner = open(101);
    HWND page = open(200, owner);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GetParent(page), owner); // WS_CHILD: a child of the window given
    EXPECT_EQ(GetWindow(owner, GW_CHILD), GetDlgItem(owner, 1005)); // controls come first
    // The id has to come back as the signed value -1, not as 65535. Several controls may share it,
    // and GetDlgItem then returns the first.
    EXPECT_EQ(GetDlgCtrlID(GetDlgItem(page, -1)), -1);
    EXPECT_EQ(textOf(GetDlgItem(page, -1)), "");    // the first IDC_STATIC is the frame of Done
    HWND popup = open(101, GetDlgItem(page, 1010)); // a control given: owned by its top window
    // GetParent answers with the parent for a child window but with the owner for a popup.
    // GW_OWNER below confirms that this link is ownership.
    EXPECT_EQ(GetParent(popup), owner);
    EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);
    EXPECT_EQ(GetParent(owner), nullptr);
}

TEST_F(Win32Test, MissingTemplateOrBadFileGivesNoDialog)
{
    // Cleared so that the code read afterwards can only come from this call.
    SetLastError(0);
    EXPECT_EQ(open(999), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_EQ(sim::win32::lastResourceError(), kRc + ": no dialog template 999");

    // The process id keeps test processes running at the same time from writing each other's file.
    std::string bad = testing::TempDir() + "/bad_" + std::to_string(getpid()) + ".rc";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the next one registers it. LISTBOX stands on the file's third line, hence the ":3:"
    // in the expected error.
    std::ofstream(bad) << "101 DIALOGEX 0, 0, 1, 1\nBEGIN\n  LISTBOX 1, 0, 0, 1, 1\nEND\n";
    // Registering the same instance again replaces its resource file, so template 101, which other
    // tests open from kRc, is now looked up in the bad one.
    sim::win32::registerResources(kInstance, bad);
    EXPECT_EQ(open(101), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_DATA_NOT_FOUND));
    EXPECT_EQ(sim::win32::lastResourceError(), bad + ":3: unsupported control statement 'LISTBOX'");
    // Both attempts failed before the dialog procedure got a single message.
    EXPECT_TRUE(received.empty());

    // A module nobody registered and that is no loaded file has no templates.
    EXPECT_EQ(CreateDialogParamA(reinterpret_cast<HINSTANCE>(0x77), MAKEINTRESOURCE(101), nullptr,
                                 nullptr, 0),
              nullptr);
}

TEST_F(Win32Test, SendMessageRunsTheProcedureBeforeReturningAndNests)
{
    HWND dlg = open(101);
    // The hook holds this vector by reference and outlives the test body. TearDown clears
    // current(), after which Proc returns FALSE without calling the hook, so a late message can't
    // touch the dead local.
    std::vector<std::string> order;
    // Values from WM_APP up are left to applications, so this can't clash with a system message.
    constexpr UINT kRefresh = WM_APP + 2;
    // Like the deck's check box: the command sends a refresh to its own
    // dialog, which settles the box on another value before the click ends.
    hook = [&](HWND h, UINT msg, WPARAM w, LPARAM) -> INT_PTR {
        if (msg == WM_COMMAND && LOWORD(w) == 1004) {
            // The button flips its check before it notifies the dialog, so the box, clear at
            // first, already reads 1 here.
            order.push_back("command, checked " + std::to_string(IsDlgButtonChecked(h, 1004)));
            // Runs the refresh branch of this same hook to its end before returning, which puts
            // "refresh" between the two command entries.
            SendMessageA(h, kRefresh, 0, 0);
            order.push_back("command done");
        } else if (msg == kRefresh) {
            CheckDlgButton(h, 1004, BST_UNCHECKED);
            order.push_back("refresh");
        }
        return FALSE;
    };
    SendDlgItemMessageA(dlg, 1004, BM_CLICK, 0, 0);
    order.push_back("click returned");
    EXPECT_EQ(order, (std::vector<std::string>{"command, checked 1", "refresh", "command done",
                                               "click returned"}));
    // The value set by the nested refresh must last: the button may not put its own check back
    // once the command returns.
    EXPECT_EQ(IsDlgButtonChecked(dlg, 1004), UINT(BST_UNCHECKED));
}

TEST_F(Win32Test, DialogResultsAndDefaultProcessing)
{
    HWND dlg = open(101);
    hook = [](HWND h, UINT msg, WPARAM w, LPARAM) -> INT_PTR {
        if (msg == WM_COMMAND && LOWORD(w) == 1003) {
            // A dialog procedure's return value only says whether it handled the message. The
            // result for the sender travels in this slot.
            SetWindowLongPtrA(h, DWLP_MSGRESULT, 77);
            return TRUE;
        }
        return FALSE;
    };
    // FALSE for a command: nothing more happens, the dialog stays.
    EXPECT_EQ(SendMessageA(dlg, WM_COMMAND, IDOK, 0), 0);
    EXPECT_EQ(SendMessageA(dlg, WM_COMMAND, IDCANCEL, 0), 0);
    EXPECT_TRUE(IsWindow(dlg));
    // TRUE: the result is what the procedure left in DWLP_MSGRESULT.
    EXPECT_EQ(SendMessageA(dlg, WM_COMMAND, 1003, 0), 77);
    // Unhandled texts go to the default procedure.
    EXPECT_TRUE(SetWindowTextA(dlg, "Core (Palvane controls)"));
    EXPECT_EQ(textOf(dlg), "Core (Palvane controls)");

    // Closing asks for Cancel through the queue.
    received.clear();
    // The default handling of WM_CLOSE in a dialog posts a Cancel command instead of destroying
    // the window, so the dialog is still there until someone acts on that command.
    EXPECT_EQ(SendMessageA(dlg, WM_CLOSE, 0, 0), 0);
    EXPECT_TRUE(IsWindow(dlg));
    MSG m;
    // An assertion, because the checks below read m, which is filled only when a message was
    // waiting.
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.hwnd, dlg);
    EXPECT_EQ(m.message, UINT(WM_COMMAND));
    EXPECT_EQ(m.wParam, WPARAM(IDCANCEL));
    DispatchMessageA(&m);
    // The posted command reaches the dialog procedure only through the dispatch above. Its
    // notification code is 0.
    EXPECT_EQ(commands().back(), std::make_pair(IDCANCEL, 0));
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

namespace {
// Points to a local of the running test, since a plain window procedure can't capture one. It is
// null except while that test needs it.
std::vector<std::string> *g_destroyLog;
WNDPROC g_editProc;
LRESULT CALLBACK LoggingEdit(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    // The control id can still be read during WM_NCDESTROY, the last message a window gets.
    if (g_destroyLog && (msg == WM_DESTROY || msg == WM_NCDESTROY))
        g_destroyLog->push_back(std::string(msg == WM_DESTROY ? "destroy " : "ncdestroy ") +
                                std::to_string(GetDlgCtrlID(h)));
    // Every message goes on to the earlier procedure, without which the edit control would stop
    // working as one.
    return CallWindowProcA(g_editProc, h, msg, w, l);
}
} // namespace

TEST_F(Win32Test, DestroyWindowTakesTheTreeAndTheHandlesFailAfterwards)
{
    // The tree is dlg with page as its child, the edit control 1010 inside page, and popup owned
    // by dlg. Destroying dlg must reach all of them.
    HWND dlg = open(101);
    HWND page = open(200, dlg);
    HWND popup = open(101, dlg);
    HWND edit = GetDlgItem(page, 1010);
    std::vector<std::string> log;
    g_destroyLog = &log;
    // Replacing the procedure returns the former one, which LoggingEdit needs for passing messages
    // on. No other control is subclassed, so 1010 is the only control in the log.
    g_editProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LoggingEdit)));
    // Writes to the same log as LoggingEdit, so the order between dialogs and control can be
    // compared. Returning FALSE leaves the default processing in place.
    hook = [&](HWND h, UINT msg, WPARAM, LPARAM) -> INT_PTR {
        const char *who = h == dlg ? "dlg" : h == page ? "page" : h == popup ? "popup" : "?";
        if (msg == WM_DESTROY) {
            EXPECT_TRUE(IsWindow(h)); // still whole while it hears of it
            log.push_back(std::string("destroy ") + who);
        } else if (msg == WM_NCDESTROY) {
            log.push_back(std::string("ncdestroy ") + who);
        }
        return FALSE;
    };
    EXPECT_TRUE(DestroyWindow(dlg));
    // Detached before the local log goes out of scope.
    g_destroyLog = nullptr;
    // Owned windows first; WM_DESTROY parent first, WM_NCDESTROY children first.
    EXPECT_EQ(log, (std::vector<std::string>{"destroy popup", "ncdestroy popup", "destroy dlg",
                                             "destroy page", "destroy 1010", "ncdestroy 1010",
                                             "ncdestroy page", "ncdestroy dlg"}));
    for (HWND h : {dlg, page, popup, edit})
        EXPECT_FALSE(IsWindow(h));
    // Starts non-empty to show that the failing call still stores an empty string.
    char buf[8] = "x";
    SetLastError(0);
    EXPECT_EQ(GetWindowTextA(edit, buf, sizeof buf), 0);
    EXPECT_EQ(buf[0], 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
    // Reset again, otherwise the error left by GetWindowTextA would satisfy the check on
    // SendMessageA.
    SetLastError(0);
    EXPECT_EQ(SendMessageA(dlg, WM_COMMAND, IDCANCEL, 0), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_FALSE(DestroyWindow(dlg));
    EXPECT_EQ(GetDlgItem(dlg, 1005), nullptr);
    EXPECT_FALSE(ShowWindow(dlg, SW_SHOW));
    EXPECT_EQ(GetWindowLongPtrA(dlg, DWLP_USER), 0);
}

TEST_F(Win32Test, DialogMayDestroyItselfInItsOwnProcedure)
{
    HWND dlg = open(101);
    hook = [&](HWND h, UINT msg, WPARAM w, LPARAM) -> INT_PTR {
        if (msg == WM_COMMAND && LOWORD(w) == IDCANCEL) {
            DestroyWindow(h);
            EXPECT_FALSE(IsWindow(h));
            return TRUE;
        }
        return FALSE;
    };
    // The hook returns TRUE, but the window that would hold DWLP_MSGRESULT is gone by then, and
    // the sender gets 0.
    EXPECT_EQ(SendMessageA(dlg, WM_COMMAND, IDCANCEL, 0), 0);
    EXPECT_FALSE(IsWindow(dlg));
    // The records are matched by handle value alone, so they can be read after the window's end.
    // Nothing may follow WM_NCDESTROY.
    EXPECT_EQ(messages(dlg).back(), UINT(WM_NCDESTROY));

    // And in WM_INITDIALOG, which leaves the caller no dialog.
    hook = [](HWND h, UINT msg, WPARAM, LPARAM) -> INT_PTR {
        if (msg == WM_INITDIALOG)
            DestroyWindow(h);
        return FALSE;
    };
    EXPECT_EQ(open(101), nullptr);
}

TEST_F(Win32Test, WindowDataStylesAndProperties)
{
    HWND dlg = open(101);
    HWND jet = GetDlgItem(dlg, 1002);
    int marker = 0;
    // The setter returns the value it replaces: 0 from a fresh slot here, and 5 below when 6 is
    // stored over it.
    EXPECT_EQ(SetWindowLongPtrA(dlg, DWLP_USER, reinterpret_cast<LONG_PTR>(&marker)), 0);
    EXPECT_EQ(GetWindowLongPtrA(dlg, DWLP_USER), reinterpret_cast<LONG_PTR>(&marker));
    EXPECT_EQ(SetWindowLongPtrA(jet, GWLP_USERDATA, 5), 0);
    EXPECT_EQ(SetWindowLongPtrA(jet, GWLP_USERDATA, 6), 5);
    EXPECT_EQ(GetWindowLongPtrA(jet, GWLP_USERDATA), 6);
    // A control has no extra bytes: an index into them fails.
    SetLastError(0);
    EXPECT_EQ(GetWindowLongPtrA(jet, DWLP_USER), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_INDEX));

    // EnableWindow returns whether the window was disabled before, not whether the call worked.
    // The three calls therefore give FALSE, TRUE and TRUE.
    EXPECT_FALSE(EnableWindow(jet, FALSE)); // was enabled
    EXPECT_TRUE(EnableWindow(jet, FALSE));  // was disabled
    EXPECT_FALSE(IsWindowEnabled(jet));
    EXPECT_TRUE(GetWindowLongA(jet, GWL_STYLE) & WS_DISABLED);
    EXPECT_TRUE(EnableWindow(jet, TRUE));
    EXPECT_TRUE(IsWindowEnabled(jet));

    // ShowWindow likewise returns the earlier visibility, so the same call gives FALSE first and
    // TRUE the second time.
    EXPECT_FALSE(ShowWindow(dlg, SW_SHOW));
    EXPECT_TRUE(ShowWindow(dlg, SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(jet));
    ShowWindow(dlg, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(jet)); // a hidden parent hides its children
    // Shown once, hidden once: the window manager's sequences are ActivationTest's.
    std::vector<UINT> got = messages(dlg);
    // Three ShowWindow calls give two messages, because the second SW_SHOW changes nothing.
    EXPECT_EQ(std::count(got.begin(), got.end(), WM_SHOWWINDOW), 2);
    EXPECT_EQ(std::count(got.begin(), got.end(), WM_WINDOWPOSCHANGED), 2);
    EXPECT_EQ(std::vector<UINT>(got.begin(), got.begin() + 3),
              (std::vector<UINT>{WM_SETFONT, WM_INITDIALOG, WM_SHOWWINDOW}));

    EXPECT_TRUE(SetPropA(dlg, "HostRecord", &marker));
    EXPECT_EQ(GetPropA(dlg, "hostrecord"), &marker); // names ignore case
    // Removing hands back the stored pointer, and the entry is then gone for both calls below.
    EXPECT_EQ(RemovePropA(dlg, "HOSTRECORD"), &marker);
    EXPECT_EQ(GetPropA(dlg, "HostRecord"), nullptr);
    EXPECT_EQ(RemovePropA(dlg, "HostRecord"), nullptr);
}

TEST_F(Win32Test, WindowTextIsBoundedAndTerminated)
{
    HWND dlg = open(101);
    SetWindowTextA(dlg, "hello");
    // The size counts the terminator: size 5 leaves room for four characters of "hello", so "hell"
    // and 4 come back, and size 1 leaves room for the terminator only.
    struct Case {
        int size;
        int result;
        const char *text;
    } cases[] = {{64, 5, "hello"}, {6, 5, "hello"}, {5, 4, "hell"}, {3, 2, "he"}, {1, 0, ""}};
    for (const Case &c : cases) {
        // One byte more than the largest size, 64, so that buf[c.size] exists in each case and its
        // '#' shows whether the call wrote too far.
        char buf[65];
        std::fill(std::begin(buf), std::end(buf), '#');
        EXPECT_EQ(GetWindowTextA(dlg, buf, c.size), c.result) << c.size;
        EXPECT_STREQ(buf, c.text) << c.size;
        EXPECT_EQ(buf[c.size], '#') << "wrote past " << c.size;
    }
    char buf[4] = "abc";
    // With size 0 not even a terminator is written, and the old content stays.
    EXPECT_EQ(GetWindowTextA(dlg, buf, 0), 0);
    EXPECT_STREQ(buf, "abc");
    EXPECT_EQ(GetWindowTextLengthA(dlg), 5);
    char cls[4];
    EXPECT_EQ(GetClassNameA(GetDlgItem(dlg, 1002), cls, sizeof cls), 3);
    EXPECT_STREQ(cls, "But");
}

namespace {
int g_created = 0;
// Counts creations and lets the creator choose the outcome: lpCreateParams is the last argument of
// CreateWindowExA, and returning -1 from WM_CREATE makes that call give a null handle.
LRESULT CALLBACK FrameProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_CREATE) {
        ++g_created;
        auto *cs = reinterpret_cast<CREATESTRUCTA *>(l);
        return cs->lpCreateParams ? -1 : 0; // a parameter asks to fail
    }
    return DefWindowProcA(h, msg, w, l);
}
} // namespace

TEST_F(Win32Test, RegisteredClassesMakeWindows)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = FrameProc;
    // Room for exactly one pointer-sized value, which makes index 0 valid for the window data
    // calls below.
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hInstance = kInstance;
    wc.lpszClassName = "EditorFrame";
    ASSERT_NE(RegisterClassA(&wc), 0);
    EXPECT_EQ(RegisterClassA(&wc), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_CLASS_ALREADY_EXISTS));

    // The counter is a global, so it is reset before the creation it is meant to count.
    g_created = 0;
    HWND frame = CreateWindowExA(0, "editorframe", "Scenario editor", WS_OVERLAPPEDWINDOW, 0, 0,
                                 100, 100, nullptr, nullptr, kInstance, nullptr);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(g_created, 1);
    EXPECT_EQ(textOf(frame), "Scenario editor"); // DefWindowProcA takes it from WM_NCCREATE
    EXPECT_EQ(classOf(frame), "EditorFrame");
    EXPECT_EQ(SetWindowLongPtrA(frame, 0, 9), 0);
    EXPECT_EQ(GetWindowLongPtrA(frame, 0), 9);

    // For a WS_CHILD window the menu argument carries the control id, here 42, by which GetDlgItem
    // then finds it.
    HWND button = CreateWindowExA(0, "BUTTON", "ok", WS_CHILD | BS_AUTOCHECKBOX, 0, 0, 10, 10,
                                  frame, reinterpret_cast<HMENU>(42), kInstance, nullptr);
    EXPECT_EQ(GetDlgItem(frame, 42), button);
    EXPECT_EQ(classOf(button), "Button");
    EXPECT_EQ(CreateWindowExA(0, "Button", "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, kInstance,
                              nullptr),
              nullptr); // a child needs a parent

    // Only the address matters: any non-null parameter makes FrameProc refuse, and the value is
    // not read.
    int fail = 1;
    EXPECT_EQ(
        CreateWindowExA(0, "EditorFrame", "", 0, 0, 0, 1, 1, nullptr, nullptr, kInstance, &fail),
        nullptr);
    EXPECT_EQ(
        CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, kInstance, nullptr),
        nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_CANNOT_FIND_WND_CLASS));

    EXPECT_FALSE(UnregisterClassA("EditorFrame", kInstance)); // still has a window
    // DefWindowProcA closes a window by destroying it.
    SendMessageA(frame, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(frame));
    // The button was never closed itself. It goes down with its parent.
    EXPECT_FALSE(IsWindow(button));
    // Works now that the frame is gone, which also shows that the refused creation left no window
    // of the class behind.
    EXPECT_TRUE(UnregisterClassA("EditorFrame", kInstance));
}

TEST_F(Win32Test, JournalNamesWindowsByTemplate)
{
    HWND dlg = open(101);
    // Started after the dialog is open, so the calls that built it are not expected in the list.
    sim::Capture capture;
    {
        sim::ModuleScope module;
        SendDlgItemMessageA(dlg, 1005, CB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>("1. ... empty slot ..."));
        EnableWindow(GetDlgItem(dlg, 1002), FALSE);
    }
    // GetDlgItem is listed before EnableWindow because it is evaluated first, as that call's
    // argument.
    auto calls = capture.callNames("win32");
    EXPECT_EQ(calls,
              (std::vector<std::string>{"SendDlgItemMessageA", "GetDlgItem", "EnableWindow"}));
    // 323 is CB_ADDSTRING. The last argument is recorded as the text it points to, not as an
    // address.
    EXPECT_EQ(capture.calls("SendDlgItemMessageA")[0],
              sim::Json::parse(R"(["dialog 101", 1005, 323, 0, "1. ... empty slot ..."])"));
    // A control is named by its dialog's template and its own id, so the entry doesn't depend on
    // handle values that may change between runs.
    EXPECT_EQ(capture.calls("EnableWindow")[0], sim::Json::parse(R"(["dialog 101/1002", 0])"));
}
