// The predefined controls as the module's dialogs use them: buttons (push
// buttons, check boxes, group boxes), single-line edit fields with a text
// limit that applies to typing only, drop-down list combo boxes, statics.
// Left out: drawing, mouse positions, focus and caret movement keys,
// clipboard, undo, multi-line edits, owner-drawn and editable combo boxes'
// edit part, the drop-down list itself.
#include "wnd.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace sim::win32 {

namespace {

// ---------------------------------------------------------------- buttons

struct ButtonData : ControlData {
    int check = BST_UNCHECKED;
    bool pushed = false;
};

// How many check states a button type has above unchecked.
int maxCheck(DWORD type)
{
    switch (type) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return BST_CHECKED;
    case BS_3STATE:
    case BS_AUTO3STATE:
        return BST_INDETERMINATE;
    default:
        return BST_UNCHECKED;
    }
}

// ------------------------------------------------------------- edit fields

// The text limit a single-line edit field starts with, and the one that
// EM_LIMITTEXT with 0 sets.
constexpr size_t kDefaultEditLimit = 30000;
constexpr size_t kMaxEditLimit = 0x7FFFFFFE;

struct EditData : ControlData {
    size_t anchor = 0, caret = 0; // the selection runs between them
    size_t limit = kDefaultEditLimit;
    size_t selStart() const { return std::min(anchor, caret); }
    size_t selEnd() const { return std::max(anchor, caret); }
};

void editChanged(HWND h)
{
    notifyParent(h, EN_UPDATE);
    notifyParent(h, EN_CHANGE);
}

// Replaces the selection with as much of s as the limit leaves room for.
// Returns false when nothing of s fitted.
bool replaceSelection(Window &w, EditData &d, std::string s, bool notify)
{
    size_t b = d.selStart(), e = d.selEnd();
    size_t room = w.text.size() - (e - b) >= d.limit ? 0 : d.limit - (w.text.size() - (e - b));
    bool cut = s.size() > room;
    if (cut)
        s.resize(room);
    if (w.style & ES_UPPERCASE)
        for (char &c : s)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (w.style & ES_LOWERCASE)
        for (char &c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    w.text.replace(b, e - b, s);
    d.anchor = d.caret = b + s.size();
    HWND h = w.handle;
    // USER32 reports the limit first, then a change even when nothing fitted.
    if (cut && notify)
        notifyParent(h, EN_MAXTEXT);
    if (notify)
        editChanged(h);
    return !s.empty() || !cut;
}

void typeChar(Window &w, EditData &d, unsigned char c)
{
    if (w.style & ES_READONLY)
        return;
    if (c == VK_BACK) {
        if (d.anchor == d.caret && d.caret > 0)
            d.anchor = d.caret - 1;
        if (d.anchor != d.caret)
            replaceSelection(w, d, "", true);
        return;
    }
    if (c < 0x20) // control characters do not go into a single-line field
        return;
    if ((w.style & ES_NUMBER) && !std::isdigit(c))
        return;
    replaceSelection(w, d, std::string(1, static_cast<char>(c)), true);
}

// ------------------------------------------------------------- combo boxes

struct ComboItem {
    std::string text;
    LPARAM data = 0;
};

struct ComboData : ControlData {
    std::vector<ComboItem> items;
    int sel = -1;
};

bool editable(const Window &w) { return (w.style & 3) != CBS_DROPDOWNLIST; }

int insertItem(Window &w, ComboData &d, int index, const char *text)
{
    std::string s = text ? text : "";
    if (index < 0) {
        index = static_cast<int>(d.items.size());
        if (w.style & CBS_SORT)
            for (int i = 0; i < static_cast<int>(d.items.size()); ++i)
                if (compareNoCase(s, d.items[i].text) < 0) {
                    index = i;
                    break;
                }
    } else if (index > static_cast<int>(d.items.size())) {
        return CB_ERR;
    }
    d.items.insert(d.items.begin() + index, ComboItem{s, 0});
    if (d.sel >= index)
        ++d.sel;
    return index;
}

// First item from after start on (wrapping) whose text equals s, or begins
// with it when prefix is true, ignoring case.
int findItem(const ComboData &d, int start, const char *s, bool prefix)
{
    int n = static_cast<int>(d.items.size());
    std::string key = s ? s : "";
    if (start < -1 || start >= n)
        start = -1;
    for (int k = 1; k <= n; ++k) {
        int i = (start + k) % n;
        const std::string &t = d.items[i].text;
        std::string head = prefix ? t.substr(0, key.size()) : t;
        if (compareNoCase(head, key) == 0)
            return i;
    }
    return CB_ERR;
}

void selectItem(Window &w, ComboData &d, int index)
{
    d.sel = index;
    if (editable(w))
        w.text = index >= 0 ? d.items[index].text : "";
}

} // namespace

LRESULT controlDefault(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto w = liveWindow(h);
    if (w && msg == WM_SETFONT) {
        w->font = reinterpret_cast<HGDIOBJ>(wParam);
        return 0;
    }
    if (w && msg == WM_GETFONT)
        return reinterpret_cast<LRESULT>(w->font);
    return DefWindowProcA(h, msg, wParam, lParam);
}

LRESULT CALLBACK ButtonProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto w = liveWindow(h);
    if (!w)
        return 0;
    DWORD type = w->style & BS_TYPEMASK;
    ButtonData &d = controlData<ButtonData>(*w);
    switch (msg) {
    case BM_GETCHECK:
        return d.check;
    case BM_SETCHECK:
        d.check = std::min(static_cast<int>(wParam), maxCheck(type));
        return 0;
    case BM_GETSTATE:
        return d.check | (d.pushed ? BST_PUSHED : 0) | (GetFocus() == h ? BST_FOCUS : 0);
    case BM_SETSTATE:
        d.pushed = wParam != 0;
        return 0;
    case BM_SETSTYLE:
        w->style = (w->style & ~0xFFFFu) | static_cast<WORD>(wParam);
        return 0;
    case BM_CLICK:
        // The press and release are sent, not input, so a disabled button
        // is clicked too (as USER32 under Wine does).
        SendMessageA(h, WM_LBUTTONDOWN, 1, 0);
        SendMessageA(h, WM_LBUTTONUP, 0, 0);
        return 0;
    case WM_LBUTTONDOWN:
        if (type == BS_GROUPBOX)
            return 0;
        SetFocus(h); // a press takes the focus, as USER32 does
        d.pushed = true;
        return 0;
    case WM_LBUTTONUP:
        if (!d.pushed)
            return 0;
        d.pushed = false;
        if (type == BS_AUTOCHECKBOX)
            d.check = d.check == BST_UNCHECKED ? BST_CHECKED : BST_UNCHECKED;
        else if (type == BS_AUTO3STATE)
            d.check = (d.check + 1) % 3;
        else if (type == BS_AUTORADIOBUTTON)
            d.check = BST_CHECKED;
        notifyParent(h, BN_CLICKED);
        return 0;
    default:
        return controlDefault(h, msg, wParam, lParam);
    }
}

LRESULT CALLBACK EditProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto w = liveWindow(h);
    if (!w)
        return 0;
    EditData &d = controlData<EditData>(*w);
    size_t len = w->text.size();
    switch (msg) {
    case WM_SETTEXT:
        // The limit is for typing: a text set by the program stays whole.
        w->text = lParam ? reinterpret_cast<const char *>(lParam) : "";
        d.anchor = d.caret = 0;
        editChanged(h);
        return TRUE;
    case WM_CHAR:
        typeChar(*w, d, static_cast<unsigned char>(wParam));
        return 0;
    case WM_CLEAR:
        if (!(w->style & ES_READONLY) && d.anchor != d.caret)
            replaceSelection(*w, d, "", true);
        return 0;
    case EM_REPLACESEL:
        replaceSelection(*w, d, lParam ? reinterpret_cast<const char *>(lParam) : "", true);
        return 0;
    case EM_SETSEL: {
        auto clamp = [len](WPARAM v) {
            return static_cast<INT_PTR>(v) < 0 ? len : std::min(static_cast<size_t>(v), len);
        };
        if (static_cast<int>(wParam) == -1) { // deselect, caret stays
            d.anchor = d.caret;
            return 1;
        }
        d.anchor = clamp(wParam);
        d.caret = clamp(static_cast<WPARAM>(lParam));
        return 1;
    }
    case EM_GETSEL: {
        DWORD b = static_cast<DWORD>(d.selStart()), e = static_cast<DWORD>(d.selEnd());
        if (wParam)
            *reinterpret_cast<DWORD *>(wParam) = b;
        if (lParam)
            *reinterpret_cast<DWORD *>(lParam) = e;
        return (b > 0xFFFF || e > 0xFFFF) ? -1 : MAKELONG(b, e);
    }
    case EM_LIMITTEXT:
        d.limit =
            wParam == 0 ? kMaxEditLimit : std::min(static_cast<size_t>(wParam), kMaxEditLimit);
        return 0;
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(d.limit);
    case EM_SETREADONLY:
        w->style = wParam ? (w->style | ES_READONLY) : (w->style & ~ES_READONLY);
        return TRUE;
    default:
        return controlDefault(h, msg, wParam, lParam);
    }
}

LRESULT CALLBACK ComboBoxProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto w = liveWindow(h);
    if (!w)
        return 0;
    ComboData &d = controlData<ComboData>(*w);
    int n = static_cast<int>(d.items.size());
    int index = static_cast<int>(wParam);
    bool inRange = index >= 0 && index < n;
    switch (msg) {
    case CB_ADDSTRING:
        return insertItem(*w, d, -1, reinterpret_cast<const char *>(lParam));
    case CB_INSERTSTRING:
        return insertItem(*w, d, index < 0 ? n : index, reinterpret_cast<const char *>(lParam));
    case CB_DELETESTRING:
        if (!inRange)
            return CB_ERR;
        d.items.erase(d.items.begin() + index);
        if (d.sel == index)
            selectItem(*w, d, -1);
        else if (d.sel > index)
            --d.sel;
        return n - 1;
    case CB_RESETCONTENT:
        d.items.clear();
        selectItem(*w, d, -1);
        return TRUE; // not CB_OKAY: USER32 answers TRUE
    case CB_GETCOUNT:
        return n;
    case CB_GETCURSEL:
        return d.sel;
    case CB_SETCURSEL:
        // -1 clears the selection; another index out of range leaves it.
        if (index == -1)
            selectItem(*w, d, -1);
        if (!inRange)
            return CB_ERR;
        selectItem(*w, d, index);
        return index;
    case CB_GETLBTEXTLEN:
        return inRange ? static_cast<LRESULT>(d.items[index].text.size()) : CB_ERR;
    case CB_GETLBTEXT:
        if (!inRange || !lParam)
            return CB_ERR;
        // No bound: the caller asks CB_GETLBTEXTLEN first, as in Windows.
        std::memcpy(reinterpret_cast<char *>(lParam), d.items[index].text.c_str(),
                    d.items[index].text.size() + 1);
        return static_cast<LRESULT>(d.items[index].text.size());
    case CB_GETITEMDATA:
        return inRange ? d.items[index].data : CB_ERR;
    case CB_SETITEMDATA:
        if (!inRange)
            return CB_ERR;
        d.items[index].data = lParam;
        return TRUE;
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
        return findItem(d, index, reinterpret_cast<const char *>(lParam), msg == CB_FINDSTRING);
    case CB_SELECTSTRING: {
        int found = findItem(d, index, reinterpret_cast<const char *>(lParam), true);
        if (found != CB_ERR)
            selectItem(*w, d, found);
        return found;
    }
    case WM_SETFOCUS:
        notifyParent(h, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        // Losing the focus closes the (never dropped) list: cancelled.
        notifyParent(h, CBN_SELENDCANCEL);
        if (liveWindow(h))
            notifyParent(h, CBN_KILLFOCUS);
        return 0;
    case WM_NCCREATE: // the scroll bars are the list's, not the box's
        w->style &= ~(WS_VSCROLL | WS_HSCROLL);
        return controlDefault(h, msg, wParam, lParam);
    case WM_SETTEXT: // a drop-down list has no text of its own to set
        return editable(*w) ? DefWindowProcA(h, msg, wParam, lParam) : CB_ERR;
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
        if (!editable(*w)) // a drop-down list shows its selected item
            w->text = d.sel >= 0 ? d.items[d.sel].text : "";
        return controlDefault(h, msg, wParam, lParam);
    default:
        return controlDefault(h, msg, wParam, lParam);
    }
}

LRESULT CALLBACK StaticProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return controlDefault(h, msg, wParam, lParam);
}

} // namespace sim::win32
