// What a dialog's procedure hears from the window manager when it is shown,
// activated, loses and regains the focus and goes, message by message with
// its parameters: the sequences measured under Wine (WINEDEBUG=+msg) for
// the control dialog.
#include "Win32Fixture.h"

#include <tuple>

namespace {

using Msg = std::tuple<UINT, WPARAM, LPARAM>;

// W and L turn a handle into the integer types of the two message parameters, so that expected
// messages can be written as plain tuples.
WPARAM W(HWND h) { return reinterpret_cast<WPARAM>(h); }
LPARAM L(HWND h) { return reinterpret_cast<LPARAM>(h); }

// It leaves every message to the default handling and records nothing, so the frame's own messages
// don't mix with those of the dialog.
LRESULT CALLBACK PlainProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    return DefWindowProcA(h, msg, w, l);
}

} // namespace

// A test notes the length of the record, acts, and compares everything recorded since then with a
// full list. An extra, missing or reordered message therefore fails the comparison.
class ActivationTest : public Win32Test {
protected:
    // What the dialog got from the index on, structure pointers left out
    // (they live on the window manager's stack).
    std::vector<Msg> since(size_t from) const
    {
        std::vector<Msg> out;
        for (size_t i = from; i < received.size(); ++i) {
            const Received &r = received[i];
            // For these three messages lParam is an address that can differ between runs, so it is
            // replaced by 0. Their wParam is still compared, such as the buffer size of 256 in
            // WM_GETTEXT.
            bool pointer = r.msg == WM_WINDOWPOSCHANGING || r.msg == WM_WINDOWPOSCHANGED ||
                           r.msg == WM_GETTEXT;
            out.emplace_back(r.msg, r.wParam, pointer ? 0 : r.lParam);
        }
        return out;
    }
    static Msg command(HWND ctl, int code)
    {
        // A control's notification has its id in the low word of wParam, the code in the high
        // word, and its handle in lParam. For control 1005 and CBN_KILLFOCUS, which is 4, wParam
        // is 0x000403ED.
        return {WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(ctl), code), L(ctl)};
    }
    static LPARAM dcOf(const std::vector<Msg> &m)
    {
        // The device context isn't known beforehand, so it is taken from the wParam of the first
        // WM_ERASEBKGND. The result is 0 if no such message was recorded.
        for (const Msg &x : m)
            if (std::get<0>(x) == WM_ERASEBKGND)
                return static_cast<LPARAM>(std::get<1>(x));
        return 0;
    }
};

TEST_F(ActivationTest, ShownActivatedFocusedAndGoneAsUser32Does)
{
    HWND dlg = open(101);
    HWND list = GetDlgItem(dlg, 1005);
    size_t mark = received.size();
    ShowWindow(dlg, SW_SHOW);
    std::vector<Msg> shown = since(mark);
    // The expected list is built with the context found in the record itself. That still proves
    // something: it must not be 0, and WM_CTLCOLORDLG must name the same one as WM_ERASEBKGND.
    WPARAM dc = static_cast<WPARAM>(dcOf(shown));
    EXPECT_NE(dc, 0u);
    // The dialog itself gets the focus first and passes it on to the list, which is why
    // WM_KILLFOCUS names the list. Activation and focus are settled before the painting starts,
    // and WM_WINDOWPOSCHANGED closes the sequence.
    EXPECT_EQ(shown, (std::vector<Msg>{{WM_SHOWWINDOW, 1, 0},
                                       {WM_WINDOWPOSCHANGING, 0, 0},
                                       {WM_QUERYNEWPALETTE, 0, 0},
                                       {WM_ACTIVATEAPP, 1, 0},
                                       {WM_NCACTIVATE, 1, 0},
                                       {WM_GETTEXT, 256, 0},
                                       {WM_ACTIVATE, WA_ACTIVE, 0},
                                       {WM_IME_SETCONTEXT, 1, ISC_SHOWUIALL},
                                       {WM_SETFOCUS, 0, 0},
                                       {WM_KILLFOCUS, W(list), 0},
                                       {WM_IME_SETCONTEXT, 0, ISC_SHOWUIALL},
                                       command(list, CBN_SETFOCUS),
                                       {WM_NCPAINT, 1, 0},
                                       {WM_GETTEXT, 256, 0},
                                       {WM_ERASEBKGND, dc, 0},
                                       {WM_CTLCOLORDLG, dc, L(dlg)},
                                       {WM_WINDOWPOSCHANGED, 0, 0}}));
    EXPECT_EQ(GetFocus(), list);
    EXPECT_EQ(GetActiveWindow(), dlg);

    // A caption shown anew is read back; a press moves the focus away from
    // the list, which closes it.
    mark = received.size();
    SetWindowTextA(dlg, "t");
    HWND jettison = GetDlgItem(dlg, 1002);
    // The click takes the focus before it is reported, so both notifications of the list come
    // ahead of BN_CLICKED. The focus moves between two children, so the dialog gets no
    // WM_KILLFOCUS of its own.
    SendMessageA(jettison, BM_CLICK, 0, 0);
    EXPECT_EQ(since(mark), (std::vector<Msg>{{WM_SETTEXT, 0, reinterpret_cast<LPARAM>("t")},
                                             {WM_GETTEXT, 256, 0},
                                             command(list, CBN_SELENDCANCEL),
                                             command(list, CBN_KILLFOCUS),
                                             command(jettison, BN_CLICKED)}));
    EXPECT_EQ(GetFocus(), jettison);

    // The list needs the focus again, or its two closing notifications would be absent from the
    // sequence below. The mark is taken after this call, which keeps CBN_SETFOCUS out of the
    // comparison.
    SetFocus(list);
    // The dialog is deactivated while it still exists: the activation and focus messages all
    // precede WM_DESTROY, and WM_NCDESTROY is the last one.
    std::vector<Msg> gone{
        {WM_WINDOWPOSCHANGING, 0, 0},  {WM_WINDOWPOSCHANGED, 0, 0}, {WM_NCACTIVATE, 0, 0},
        {WM_ACTIVATE, WA_INACTIVE, 0}, {WM_ACTIVATEAPP, 0, 0},      command(list, CBN_SELENDCANCEL),
        command(list, CBN_KILLFOCUS),  {WM_DESTROY, 0, 0},          {WM_NCDESTROY, 0, 0}};
    mark = received.size();
    DestroyWindow(dlg);
    EXPECT_EQ(since(mark), gone);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(GetActiveWindow(), nullptr);
}

TEST_F(ActivationTest, AnotherWindowTakesTheActivationAndGivesItBack)
{
    // As the scenario editor's window does: never shown, activated when a
    // button of it is pressed.
    WNDCLASSA wc{};
    wc.lpfnWndProc = PlainProc;
    wc.hInstance = kInstance;
    wc.lpszClassName = "ActivationFrame";
    ASSERT_NE(RegisterClassA(&wc), 0);
    HWND dlg = open(101);
    ShowWindow(dlg, SW_SHOW);
    HWND list = GetDlgItem(dlg, 1005);
    // The style lacks WS_VISIBLE and ShowWindow isn't called for the frame, so it stays hidden
    // throughout the test.
    HWND frame = CreateWindowExA(0, "ActivationFrame", "Frame", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10,
                                 nullptr, nullptr, kInstance, nullptr);
    HWND button = CreateWindowExA(0, "Button", "Apply", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0,
                                  1, 1, frame, reinterpret_cast<HMENU>(7), kInstance, nullptr);
    // Taken after both windows are made, so that nothing their creation may send to the dialog is
    // counted.
    size_t mark = received.size();
    SendMessageA(button, BM_CLICK, 0, 0);
    // The lParam names the window on the other side of the change, here the frame. WM_ACTIVATEAPP
    // is absent because the activation stays within one application.
    EXPECT_EQ(since(mark), (std::vector<Msg>{{WM_NCACTIVATE, 0, L(frame)},
                                             {WM_GETTEXT, 256, 0},
                                             {WM_ACTIVATE, WA_INACTIVE, L(frame)},
                                             command(list, CBN_SELENDCANCEL),
                                             command(list, CBN_KILLFOCUS)}));
    EXPECT_EQ(GetActiveWindow(), frame);
    EXPECT_EQ(GetFocus(), button);

    mark = received.size();
    DestroyWindow(frame);
    // The list had the focus when the dialog was deactivated and gets it back directly. Unlike at
    // the first showing, the dialog sees no WM_SETFOCUS and no WM_KILLFOCUS.
    EXPECT_EQ(since(mark), (std::vector<Msg>{{WM_QUERYNEWPALETTE, 0, 0},
                                             {WM_NCACTIVATE, 1, L(frame)},
                                             {WM_GETTEXT, 256, 0},
                                             {WM_ACTIVATE, WA_ACTIVE, L(frame)},
                                             command(list, CBN_SETFOCUS)}));
    EXPECT_EQ(GetActiveWindow(), dlg);
    EXPECT_EQ(GetFocus(), list);
    DestroyWindow(dlg);
    // A class can be unregistered once no window of it is left; the frame was destroyed above.
    UnregisterClassA("ActivationFrame", kInstance);
}
