/*
 * Reads and works the controls of a dialog through window messages, the way a person at the screen
 * would. Each action first looks its control up by id, checks its kind and whether it is enabled,
 * and returns a reason instead of acting when that fails. The exception is sendCommand, which goes
 * straight to the dialog. Controls are described as JSON keyed by id.
 */
#include "controls.h"
#include "text.h"

namespace sim {

namespace {

enum class Kind { None, Push, Check, Group, Combo, Edit, Static, Other };

Kind kindOf(HWND c)
{
    char cls[32] = {0};
    GetClassNameA(c, cls, sizeof cls);
    std::string name(cls);
    if (iequals(name, "Button")) {
        // The mask removes the other style bits, which would otherwise make the comparisons with
        // single button types fail.
        LONG type = GetWindowLongA(c, GWL_STYLE) & BS_TYPEMASK;
        if (type == BS_GROUPBOX)
            return Kind::Group;
        if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
            type == BS_AUTO3STATE || type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON)
            return Kind::Check;
        // Button types not listed above, default buttons among them, count as push buttons.
        return Kind::Push;
    }
    if (iequals(name, "ComboBox"))
        return Kind::Combo;
    if (iequals(name, "Edit"))
        return Kind::Edit;
    if (iequals(name, "Static"))
        return Kind::Static;
    return Kind::Other;
}

// The control, or why a person could not act on it.
Action find(HWND dlg, int id, Kind want, HWND &c)
{
    if (!dlg || !IsWindow(dlg))
        return Action::NoWindow;
    c = GetDlgItem(dlg, id);
    if (!c)
        return Action::NoControl;
    Kind k = kindOf(c);
    // A check box or radio button may also be clicked like a push button, but a push button cannot
    // be checked.
    if (k != want && !(want == Kind::Push && k == Kind::Check))
        return Action::WrongKind;
    // c is already set when this returns Disabled; checkControl relies on that to read the state
    // of a disabled box.
    return IsWindowEnabled(c) ? Action::Done : Action::Disabled;
}

std::string itemText(HWND c, int i)
{
    LRESULT len = SendMessageA(c, CB_GETLBTEXTLEN, WPARAM(i), 0);
    if (len < 0)
        return "";
    // One extra byte holds the terminating zero. The reported length may exceed the real one, so
    // the string is cut at the zero afterwards.
    std::string s(size_t(len) + 1, '\0');
    SendMessageA(c, CB_GETLBTEXT, WPARAM(i), LPARAM(&s[0]));
    s.resize(std::char_traits<char>::length(s.c_str()));
    return s;
}

} // namespace

std::string windowText(HWND w)
{
    int len = GetWindowTextLengthA(w);
    if (len <= 0)
        return "";
    std::string s(size_t(len) + 1, '\0');
    int got = GetWindowTextA(w, &s[0], len + 1);
    s.resize(got > 0 ? size_t(got) : 0);
    return s;
}

Json controlsJson(HWND dlg)
{
    Json out = Json::object();
    // Walks direct children only. If two share an id, the later one replaces the earlier in the
    // result.
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        int id = GetDlgCtrlID(c);
        if (id == -1 || id == 0xFFFF)
            continue; // IDC_STATIC: labels and frames nobody addresses
        Json o = Json::object();
        Kind k = kindOf(c);
        if (k == Kind::Combo) {
            Json items = Json::array();
            LRESULT n = SendMessageA(c, CB_GETCOUNT, 0, 0);
            for (int i = 0; i < n; ++i)
                items.push_back(itemText(c, i));
            o["items"] = items;
            // -1 when nothing is selected.
            o["selection"] = SendMessageA(c, CB_GETCURSEL, 0, 0);
        } else {
            o["text"] = windowText(c);
        }
        if (k == Kind::Check)
            o["checked"] = SendMessageA(c, BM_GETCHECK, 0, 0) == BST_CHECKED;
        if (k != Kind::Static && k != Kind::Group)
            o["enabled"] = IsWindowEnabled(c) != 0;
        out[std::to_string(id)] = o;
    }
    return out;
}

Action clickControl(HWND dlg, int id)
{
    HWND c = nullptr;
    Action a = find(dlg, id, Kind::Push, c);
    if (a == Action::Done)
        SendMessageA(c, BM_CLICK, 0, 0);
    return a;
}

Action selectItem(HWND dlg, int id, int index)
{
    HWND c = nullptr;
    Action a = find(dlg, id, Kind::Combo, c);
    if (a != Action::Done)
        return a;
    // A negative index is refused before sending, since CB_SETCURSEL with -1 would clear the
    // selection.
    if (index < 0 || SendMessageA(c, CB_SETCURSEL, WPARAM(index), 0) == CB_ERR)
        return Action::NoItem;
    // CB_SETCURSEL does not notify the parent, so the dialog is told here as if the user had
    // chosen the item.
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), LPARAM(c));
    return Action::Done;
}

Action checkControl(HWND dlg, int id, bool on)
{
    HWND c = nullptr;
    Action a = find(dlg, id, Kind::Check, c);
    if (a == Action::WrongKind || a == Action::NoControl || a == Action::NoWindow)
        return a;
    // The state is compared before the disabled result is used: a disabled box already in the
    // wanted state gives Unchanged, otherwise Disabled and no click.
    if ((SendMessageA(c, BM_GETCHECK, 0, 0) == BST_CHECKED) == on)
        return Action::Unchanged;
    if (a == Action::Done)
        SendMessageA(c, BM_CLICK, 0, 0);
    return a;
}

Action typeText(HWND dlg, int id, const std::string &text)
{
    HWND c = nullptr;
    Action a = find(dlg, id, Kind::Edit, c);
    if (a != Action::Done)
        return a;
    SetWindowTextA(c, "");
    // Characters go one by one so that the edit control applies its own input rules and the dialog
    // sees each change. Unsigned bytes keep 0xE9 at 233 instead of a negative value.
    for (unsigned char ch : text)
        SendMessageA(c, WM_CHAR, WPARAM(ch), 1);
    return Action::Done;
}

// Looks up no control, so the dialog gets the command even when the control is disabled or absent.
void sendCommand(HWND dlg, int id) { SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

const char *actionText(Action a)
{
    switch (a) {
    case Action::Done:
        return "done";
    case Action::Unchanged:
        return "unchanged";
    case Action::Disabled:
        return "control is disabled";
    case Action::NoWindow:
        return "no such window open";
    case Action::NoControl:
        return "no such control";
    case Action::WrongKind:
        return "control of another kind";
    case Action::NoButton:
        return "the frame has no such button";
    case Action::NoItem:
        return "no such item";
    case Action::NoPage:
        return "no such page";
    }
    return "?";
}

} // namespace sim
