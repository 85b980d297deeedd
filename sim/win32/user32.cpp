// The window manager of the native Win32 subset: classes, windows with
// their parent/child and owner relations, texts, styles, window data and
// properties, synchronous SendMessageA and a posted-message queue. Handles
// are never reused within a process, so a destroyed window's handle fails
// as Windows makes it fail (ERROR_INVALID_WINDOW_HANDLE). Left out: sizes
// and positions in pixels, input, Z order beyond creation order, threads,
// Unicode. Modelled as USER32 sends it to a window's procedure: showing and
// hiding a top-level window (WM_WINDOWPOSCHANGING/CHANGED, its frame and
// background drawn at once: WM_NCPAINT, WM_ERASEBKGND, the caption read
// with WM_GETTEXT), activation (WM_QUERYNEWPALETTE, WM_ACTIVATEAPP,
// WM_NCACTIVATE, WM_ACTIVATE) and the focus (WM_KILLFOCUS, WM_SETFOCUS,
// WM_IME_SETCONTEXT), also when a window goes. Left out: the client area's
// painting (WM_PAINT and the controls' WM_CTLCOLOR* messages).
#include "wnd.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <deque>

namespace sim::win32 {

namespace {

// Built at the first call, with the system classes in front. The list holds pointers so that a
// WindowClass keeps its address while the list grows; each window refers to its class by raw
// pointer.
std::vector<std::unique_ptr<WindowClass>> &classes()
{
    static std::vector<std::unique_ptr<WindowClass>> list = [] {
        std::vector<std::unique_ptr<WindowClass>> l;
        auto add = [&l](const char *name, WNDPROC proc, int extra) {
            auto c = std::make_unique<WindowClass>();
            c->name = name;
            c->proc = proc;
            c->extraBytes = extra;
            c->system = true;
            // Atoms count up from 0xC000: "Button" gets 0xC000 and "#32770" gets 0xC004.
            c->atom = static_cast<ATOM>(0xC000 + l.size());
            l.push_back(std::move(c));
        };
        add("Button", ButtonProc, 0);
        add("Edit", EditProc, 0);
        add("Static", StaticProc, 0);
        add("ComboBox", ComboBoxProc, 0);
        add("#32770", DefDlgProcA, DLGWINDOWEXTRA);
        return l;
    }();
    return list;
}

// Shared ownership lets a function go on using a Window after a message handler has destroyed it.
// Whether the handle is still valid is a separate question, answered by liveWindow, and it has to
// be asked again after each message.
std::map<HWND, std::shared_ptr<Window>> g_windows;
// Creation order. Children are listed in their parent instead, so a handle is in one of the two
// places.
std::vector<HWND> g_topLevel;
// Goes up by 4 for each window and is never set back, not even by forgetWindows.
uintptr_t g_nextHandle = 0x10010;
// May be a child window, whereas g_active is the top-level window above it.
HWND g_focus = nullptr;
HWND g_active = nullptr; // the active top-level window
// Only PostMessageA adds here; sent messages go straight to the window procedure.
std::deque<MSG> g_posted;
HDC g_windowDC = nullptr; // made at its first use

WindowClass *findClass(LPCSTR name, HINSTANCE instance)
{
    WindowClass *other = nullptr;
    for (auto &c : classes()) {
        bool match = IS_INTRESOURCE(name) ? c->atom == reinterpret_cast<ULONG_PTR>(name)
                                          : compareNoCase(c->name, className(name)) == 0;
        if (!match)
            continue;
        // A system class or one of the caller's own instance ends the search. A class registered
        // by another instance is remembered as a fallback, the last one in the list winning. A
        // null name matches no atom and finds nothing.
        if (c->system || c->instance == instance)
            return c.get();
        other = c.get();
    }
    return other;
}

const std::vector<HWND> *siblings(const Window &w)
{
    if (w.parent) {
        // Null when the parent is gone, which callers must tell apart from an empty list.
        auto p = liveWindow(w.parent);
        return p ? &p->children : nullptr;
    }
    return &g_topLevel;
}

bool badWindow()
{
    // Returns false so that callers with a numeric result can return it directly as 0. Those
    // returning a handle call it and then return nullptr themselves.
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
}

// Reads or writes one window value; width is 4 for the LONG calls.
bool windowValue(Window &w, int index, size_t width, LONG_PTR *get, const LONG_PTR *set)
{
    // A null set only reads. The old value goes out through get in both cases, and false is
    // returned for an index outside the extra bytes alone.
    LONG_PTR old = 0;
    switch (index) {
    case GWL_STYLE:
        // Through LONG so that the top bit extends the sign: WS_POPUP, 0x80000000, comes out as a
        // negative number, the same for both widths.
        old = static_cast<LONG_PTR>(static_cast<LONG>(w.style));
        if (set)
            w.style = static_cast<DWORD>(*set);
        break;
    case GWL_EXSTYLE:
        old = static_cast<LONG_PTR>(static_cast<LONG>(w.exStyle));
        if (set)
            w.exStyle = static_cast<DWORD>(*set);
        break;
    case GWLP_ID:
        old = w.id;
        if (set)
            w.id = *set;
        break;
    case GWLP_USERDATA:
        old = w.userData;
        if (set)
            w.userData = *set;
        break;
    case GWLP_WNDPROC:
        old = reinterpret_cast<LONG_PTR>(w.proc);
        if (set)
            w.proc = reinterpret_cast<WNDPROC>(*set);
        break;
    case GWLP_HINSTANCE:
        old = reinterpret_cast<LONG_PTR>(w.instance);
        if (set)
            w.instance = reinterpret_cast<HINSTANCE>(*set);
        break;
    case GWLP_HWNDPARENT:
        // Reads the parent of a child, otherwise the owner. Writing changes the owner only; for a
        // window with a parent the new value is ignored and the old one still returned.
        old = reinterpret_cast<LONG_PTR>(w.parent ? w.parent : w.owner);
        if (set && !w.parent)
            w.owner = reinterpret_cast<HWND>(*set);
        break;
    default:
        // A negative index must be caught before the cast makes it huge. The whole value has to
        // fit: with 8 extra bytes, index 4 is good for a width of 4 but not for 8, since 12
        // exceeds 8.
        if (index < 0 || static_cast<size_t>(index) + width > w.extra.size()) {
            SetLastError(ERROR_INVALID_INDEX);
            return false;
        }
        if (width == 4) {
            LONG v = 0;
            // Copied bytewise because the offset doesn't have to be aligned.
            std::memcpy(&v, &w.extra[index], 4);
            old = v;
            if (set) {
                v = static_cast<LONG>(*set);
                std::memcpy(&w.extra[index], &v, 4);
            }
        } else {
            std::memcpy(&old, &w.extra[index], sizeof old);
            if (set)
                std::memcpy(&w.extra[index], set, sizeof *set);
        }
    }
    *get = width == 4 ? static_cast<LONG>(old) : old;
    return true;
}

void destroyMessages(const std::shared_ptr<Window> &w)
{
    // The parent hears WM_DESTROY before its children, and the whole tree is still in place while
    // the messages run. The child list is copied because handlers can change it, and each child is
    // looked up again because an earlier handler may have removed it.
    SendMessageA(w->handle, WM_DESTROY, 0, 0);
    std::vector<HWND> kids = w->children;
    for (HWND k : kids)
        if (auto c = liveWindow(k))
            destroyMessages(c);
}

void unlink(const std::shared_ptr<Window> &w)
{
    // The reverse of destroyMessages: children leave before their parent, so WM_NCDESTROY reaches
    // a window when its children are gone.
    std::vector<HWND> kids = w->children;
    for (HWND k : kids)
        if (auto c = liveWindow(k))
            unlink(c);
    // The handle still works during this message; everything that refers to it is removed
    // afterwards.
    SendMessageA(w->handle, WM_NCDESTROY, 0, 0);
    std::vector<HWND> *list = &g_topLevel;
    if (w->parent)
        if (auto p = liveWindow(w->parent))
            list = &p->children;
    list->erase(std::remove(list->begin(), list->end(), w->handle), list->end());
    // Without this, PeekMessageA could hand out messages for a window that no longer exists.
    g_posted.erase(std::remove_if(g_posted.begin(), g_posted.end(),
                                  [&](const MSG &m) { return m.hwnd == w->handle; }),
                   g_posted.end());
    if (g_focus == w->handle)
        g_focus = nullptr;
    if (g_active == w->handle)
        g_active = nullptr;
    // Ends the handle's life. The object lasts as long as the caller's pointer.
    g_windows.erase(w->handle);
}

HWND topLevelOf(HWND h)
{
    auto w = liveWindow(h);
    // Climbs by WS_CHILD, not through owners: an owned popup is its own top level. The result is
    // null when the window or a parent on the way is gone.
    while (w && (w->style & WS_CHILD) && w->parent)
        w = liveWindow(w->parent);
    return w ? w->handle : nullptr;
}

// The test for null matters when top is null too: without it, no window would count as being
// inside no window.
bool within(HWND h, HWND top) { return h && topLevelOf(h) == top; }

bool canFocus(HWND h)
{
    // One disabled window on the way up refuses the focus for everything below it. The climb ends
    // well at the first window without WS_CHILD; visibility isn't considered.
    for (auto w = liveWindow(h); w; w = liveWindow(w->parent)) {
        if (w->style & WS_DISABLED)
            return false;
        if (!(w->style & WS_CHILD))
            return true;
    }
    return false;
}

void setFocusTo(HWND h);

// Activation as USER32 does it: the window losing it hears first, then the
// one gaining it; shown or left the activation, it also takes the focus
// unless one of its own windows has it (SetFocus activates without). With no
// window left the application is deactivated and the focus goes.
void activate(HWND h, bool focus)
{
    HWND prev = g_active;
    // Also ends recursion: handlers of the messages below can ask for the same activation again.
    if (prev == h)
        return;
    // Set before any message goes out, so that GetActiveWindow and nested calls already see the
    // new state.
    g_active = h;
    if (liveWindow(prev)) {
        SendMessageA(prev, WM_NCACTIVATE, FALSE, reinterpret_cast<LPARAM>(h));
        SendMessageA(prev, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(h));
    }
    if (!h) {
        if (liveWindow(prev))
            SendMessageA(prev, WM_ACTIVATEAPP, FALSE, 0);
        setFocusTo(nullptr);
        return;
    }
    SendMessageA(h, WM_QUERYNEWPALETTE, 0, 0);
    // WM_ACTIVATEAPP goes out only when no window was active before; a change between two windows
    // of the application doesn't send it.
    if (!prev)
        SendMessageA(h, WM_ACTIVATEAPP, TRUE, 0);
    SendMessageA(h, WM_NCACTIVATE, TRUE, reinterpret_cast<LPARAM>(prev));
    SendMessageA(h, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(prev));
    // The handlers may have activated another window or already placed the focus. DefWindowProcA
    // does the latter on WM_ACTIVATE, and then nothing is left to do here.
    if (focus && g_active == h && !within(g_focus, h))
        setFocusTo(h);
}

// The next visible, enabled top-level window takes the activation from one
// that goes away, its owner first.
void activateOther(const Window &going)
{
    HWND next = nullptr;
    // A null owner fails the lookup and so needs no test of its own. Windows marked as destroying
    // are passed over, or the activation would go to one about to vanish.
    auto usable = [&](HWND c) {
        auto o = liveWindow(c);
        return o && c != going.handle && !o->destroying && (o->style & WS_VISIBLE) &&
               !(o->style & WS_DISABLED);
    };
    if (usable(going.owner))
        next = going.owner;
    // The first usable window in creation order; once next is set the loop changes nothing. If
    // none is found, activate gets null and deactivates the application.
    for (HWND c : g_topLevel)
        if (!next && usable(c))
            next = c;
    activate(next, true);
}

void setFocusTo(HWND h)
{
    // The focus has to lie within the active window, so activation comes first. The false keeps
    // activate from giving the focus to the top-level window itself, when h may be one of its
    // controls.
    if (h && !within(g_active, topLevelOf(h)))
        activate(topLevelOf(h), false);
    // Read only now, since the messages of the activation may have moved the focus or destroyed h.
    HWND old = g_focus;
    if (old == h || (h && !liveWindow(h)))
        return;
    // Changed before the messages, so GetFocus inside WM_KILLFOCUS already names the new window.
    g_focus = h;
    if (liveWindow(old)) {
        SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(h), 0);
        SendMessageA(old, WM_IME_SETCONTEXT, FALSE, static_cast<LPARAM>(ISC_SHOWUIALL));
    }
    // Skipped when the old window's handler sent the focus elsewhere: telling h it gained the
    // focus would then be untrue.
    if (h && g_focus == h) {
        SendMessageA(h, WM_IME_SETCONTEXT, TRUE, static_cast<LPARAM>(ISC_SHOWUIALL));
        SendMessageA(h, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    }
}

// A top-level window shown or hidden moves through WM_WINDOWPOSCHANGING and
// WM_WINDOWPOSCHANGED; between them a shown window is activated and its
// frame and background are drawn at once, and the activation leaves a
// hidden one after them.
void showTopLevel(const std::shared_ptr<Window> &w, bool show, bool activates)
{
    HWND h = w->handle;
    // One structure serves both messages. What a handler writes into it isn't applied to the
    // window.
    WINDOWPOS pos{h,
                  nullptr,
                  w->x,
                  w->y,
                  w->cx,
                  w->cy,
                  static_cast<UINT>(SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER |
                                    (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW))};
    SendMessageA(h, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    // The bit changes between the two position messages, so the first handler still sees the old
    // visibility and the second the new one.
    w->style = show ? (w->style | WS_VISIBLE) : (w->style & ~WS_VISIBLE);
    if (show) {
        if (activates)
            activate(h, true);
        // Looked up before each further message, because any handler may have destroyed the
        // window.
        if (liveWindow(h))
            SendMessageA(h, WM_NCPAINT, 1, 0);
        if (liveWindow(h))
            SendMessageA(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(windowDC()), 0);
    }
    if (liveWindow(h))
        SendMessageA(h, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    // If a handler destroyed the window, unlink has already cleared g_active and this is skipped.
    if (!show && g_active == h)
        activateOther(*w);
}

// The caption is drawn with the window's text, read as USER32 reads it.
void drawCaption(HWND h)
{
    auto w = liveWindow(h);
    // WS_CAPTION consists of two bits, WS_BORDER and WS_DLGFRAME, so both are compared: a window
    // with a border alone has no caption to draw.
    if (!w || (w->style & WS_CAPTION) != WS_CAPTION || !IsWindowVisible(h))
        return;
    // The text itself is thrown away. What counts is that the window procedure receives the
    // WM_GETTEXT it would get on Windows.
    char text[256];
    SendMessageA(h, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
}

void markDestroying(Window &w)
{
    // The whole tree is marked before the first message. A handler that calls DestroyWindow on one
    // of these windows then gets TRUE without starting a second destruction.
    w.destroying = true;
    for (HWND k : w.children)
        if (auto c = liveWindow(k))
            markDestroying(*c);
}

void destroy(const std::shared_ptr<Window> &w)
{
    markDestroying(*w);
    // Owned windows go first, as in Windows.
    std::vector<std::shared_ptr<Window>> owned;
    // Collected first, because each destruction erases from g_windows and would break a loop
    // running over it. The lookup afterwards skips windows that went with an earlier one.
    for (auto &[h, o] : g_windows)
        if (o->owner == w->handle && !o->destroying)
            owned.push_back(o);
    for (auto &o : owned)
        if (liveWindow(o->handle))
            destroy(o);
    // Hiding a visible top-level window also passes on its activation. The other branch does that
    // for an active window that was already hidden.
    if (!(w->style & WS_CHILD) && (w->style & WS_VISIBLE))
        showTopLevel(w, false, false);
    else if (g_active == w->handle)
        activateOther(*w);
    w->style &= ~WS_VISIBLE;
    // Must come before the window is unlinked, so that it still receives WM_KILLFOCUS.
    if (within(g_focus, w->handle))
        setFocusTo(nullptr);
    // Two full passes: each window in the tree gets WM_DESTROY before the first gets WM_NCDESTROY.
    destroyMessages(w);
    unlink(w);
}

} // namespace

std::string className(LPCSTR name)
{
    // An integer name becomes text with a number sign: 32770 gives "#32770", the name of the
    // dialog class. Null counts as the integer 0.
    if (IS_INTRESOURCE(name))
        return "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name));
    return name ? name : "";
}

// Makes property names independent of case. Integer names get the "#" form, so both kinds share
// one map.
std::string propKey(LPCSTR name) { return IS_INTRESOURCE(name) ? className(name) : upper(name); }

std::shared_ptr<Window> liveWindow(HWND hwnd)
{
    // A window counts as live until unlink erases it, thus also while it is being destroyed. Null
    // is never a key.
    auto it = g_windows.find(hwnd);
    return it == g_windows.end() ? nullptr : it->second;
}

int compareNoCase(const std::string &a, const std::string &b)
{
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // toupper is undefined for negative values other than EOF, which plain char can produce
        // for bytes from 0x80 on.
        int ca = std::toupper(static_cast<unsigned char>(a[i]));
        int cb = std::toupper(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // With equal beginnings the shorter string comes first: "ab" against "ABC" gives -1.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::string upper(const std::string &s)
{
    std::string u = s;
    for (char &c : u)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

void forgetWindows()
{
    // Sends no messages, unlike destroy. Registered classes stay, and so does the handle counter.
    g_windows.clear();
    g_topLevel.clear();
    g_focus = nullptr;
    g_active = nullptr;
    g_posted.clear();
    g_windowDC = nullptr; // goes with the other DCs (forgetGdiObjects)
}

HDC windowDC()
{
    if (!g_windowDC)
        g_windowDC = CreateCompatibleDC(nullptr);
    return g_windowDC;
}

void notifyParent(HWND control, WORD code)
{
    auto w = liveWindow(control);
    if (!w || !w->parent)
        return;
    // The id goes in the low word, the code in the high word: id 5 with EN_CHANGE (0x0300) gives
    // 0x03000005. The id is cut to 16 bits, so -1 arrives as 65535.
    SendMessageA(w->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(w->id), code),
                 reinterpret_cast<LPARAM>(control));
}

} // namespace sim::win32

using namespace sim::win32;
using sim::handleJson;

extern "C" {

ATOM WINAPI RegisterClassA(const WNDCLASSA *wc)
{
    SIM_WIN32_SEAM(RegisterClassA, wc);
    // Integer names are refused, since the name is stored as text below.
    if (!wc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) || !wc->lpfnWndProc ||
        wc->cbWndExtra < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    for (auto &c : classes())
        if (!c->system && c->instance == wc->hInstance &&
            compareNoCase(c->name, wc->lpszClassName) == 0) {
            SetLastError(ERROR_CLASS_ALREADY_EXISTS);
            return 0;
        }
    auto c = std::make_unique<WindowClass>();
    c->name = wc->lpszClassName;
    c->proc = wc->lpfnWndProc;
    c->extraBytes = wc->cbWndExtra;
    c->instance = wc->hInstance;
    c->atom = static_cast<ATOM>(0xC000 + classes().size());
    // Kept before the move, after which c is empty.
    ATOM atom = c->atom;
    classes().push_back(std::move(c));
    return atom;
}

BOOL WINAPI UnregisterClassA(LPCSTR name, HINSTANCE instance)
{
    SIM_WIN32_SEAM(UnregisterClassA, name, instance);
    for (auto it = classes().begin(); it != classes().end(); ++it) {
        WindowClass &c = **it;
        bool match = IS_INTRESOURCE(name) ? c.atom == reinterpret_cast<ULONG_PTR>(name)
                                          : compareNoCase(c.name, className(name)) == 0;
        // System classes are passed over, so trying to remove one ends with
        // ERROR_CLASS_DOES_NOT_EXIST.
        if (c.system || !match || c.instance != instance)
            continue;
        // Windows hold a raw pointer to their class, which erasing it would leave dangling.
        for (auto &[h, w] : g_windows)
            if (w->cls == &c) {
                SetLastError(ERROR_CLASS_HAS_WINDOWS);
                return FALSE;
            }
        classes().erase(it);
        return TRUE;
    }
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
}

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR cls, LPCSTR title, DWORD style, int x, int y,
                            int cx, int cy, HWND parent, HMENU menu, HINSTANCE instance,
                            LPVOID param)
{
    SIM_WIN32_SEAM(CreateWindowExA, exStyle, cls, title, style, x, y, cx, cy, parent, menu,
                   instance, param);
    WindowClass *wc = findClass(cls, instance);
    if (!wc) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    std::shared_ptr<Window> parentWin = parent ? liveWindow(parent) : nullptr;
    // A parent that is given must be live, and a child window can't do without one.
    if ((parent && !parentWin) || ((style & WS_CHILD) && !parent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // Styles the window manager adds, as USER32 does.
    if (!(style & WS_CHILD)) {
        // A window that is neither child nor popup is an overlapped one and gets a caption,
        // whether asked for or not.
        style |= WS_CLIPSIBLINGS;
        if (!(style & WS_POPUP))
            style |= WS_CAPTION;
    }
    // WS_CAPTION includes WS_DLGFRAME, so a plain overlapped window gets the raised edge unless
    // WS_EX_STATICEDGE is set. In the remaining cases the bit is removed even if the caller passed
    // it.
    if ((exStyle & WS_EX_DLGMODALFRAME) ||
        (!(exStyle & WS_EX_STATICEDGE) && (style & (WS_DLGFRAME | WS_THICKFRAME))))
        exStyle |= WS_EX_WINDOWEDGE;
    else
        exStyle &= ~WS_EX_WINDOWEDGE;
    auto w = std::make_shared<Window>();
    w->handle = reinterpret_cast<HWND>(g_nextHandle);
    g_nextHandle += 4;
    w->cls = wc;
    w->proc = wc->proc;
    w->instance = instance;
    // Every window starts hidden. ShowWindow sets the bit at the end, because it sends its
    // messages only when the visibility changes.
    w->style = style & ~WS_VISIBLE;
    w->exStyle = exStyle;
    w->x = x, w->y = y, w->cx = cx, w->cy = cy;
    w->extra.assign(static_cast<size_t>(wc->extraBytes), 0);
    if (style & WS_CHILD) {
        w->parent = parent;
        // For a child the menu argument carries the control id.
        w->id = reinterpret_cast<LONG_PTR>(menu);
        parentWin->children.push_back(w->handle);
        sim::nameHandle(w->handle, handleJson(parent).get<std::string>() + "/" +
                                       std::to_string(static_cast<int>(w->id)));
    } else {
        // The owner of a top-level window is the top-level window above the parent.
        while (parentWin && parentWin->parent)
            parentWin = liveWindow(parentWin->parent);
        // May be null. Owned windows are destroyed together with this one and offer it the
        // activation first when they go.
        w->owner = parentWin ? parentWin->handle : nullptr;
        g_topLevel.push_back(w->handle);
        sim::nameHandle(w->handle, wc->name);
    }
    HWND h = w->handle;
    // Has to precede the first message, since SendMessageA finds the procedure through this map.
    g_windows[h] = w;

    // The structure lists size and position in reverse, cy, cx, y, x. Its style still contains
    // WS_VISIBLE, though the window is hidden so far.
    CREATESTRUCTA cs{param, instance, menu,   parent, cy, cx, y, x, static_cast<LONG>(style),
                     title, cls,      exStyle};
    // A refusal here removes the window with WM_NCDESTROY but without WM_DESTROY. The title is
    // stored by DefWindowProcA during this message, so a procedure that doesn't pass it on leaves
    // the text empty.
    if (!SendMessageA(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        if (liveWindow(h))
            unlink(w);
        return nullptr;
    }
    // Only -1 refuses. From here on the window goes through the full destruction.
    if (SendMessageA(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        if (liveWindow(h))
            DestroyWindow(h);
        return nullptr;
    }
    if ((style & WS_VISIBLE) && liveWindow(h))
        ShowWindow(h, SW_SHOW);
    // Handlers of the messages above may have destroyed the window; its dead handle isn't
    // returned.
    return liveWindow(h) ? h : nullptr;
}

BOOL WINAPI DestroyWindow(HWND hWnd)
{
    SIM_WIN32_SEAM(DestroyWindow, hWnd);
    auto w = liveWindow(hWnd);
    if (!w)
        return badWindow();
    // A nested call during destruction succeeds without doing anything.
    if (!w->destroying)
        destroy(w);
    return TRUE;
}

LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    SIM_WIN32_SEAM(DefWindowProcA, hWnd, msg, wParam, lParam);
    auto w = liveWindow(hWnd);
    if (!w)
        return 0;
    switch (msg) {
    case WM_NCCREATE: {
        auto *cs = reinterpret_cast<const CREATESTRUCTA *>(lParam);
        // lpszName may hold a resource number, which must not be read as a string.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
            w->text = cs->lpszName;
        return TRUE;
    }
    case WM_SETTEXT:
        w->text = lParam ? reinterpret_cast<const char *>(lParam) : "";
        drawCaption(hWnd);
        return TRUE;
    case WM_GETTEXT: {
        // A size of 0 would wrap in the subtraction below.
        if (wParam == 0 || !lParam)
            return 0;
        // wParam includes the terminator: "Palvane" read with 5 gives "Palv" and returns 4.
        size_t n = std::min(w->text.size(), static_cast<size_t>(wParam) - 1);
        std::memcpy(reinterpret_cast<char *>(lParam), w->text.data(), n);
        reinterpret_cast<char *>(lParam)[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
    case WM_CLOSE:
        DestroyWindow(hWnd);
        return 0;
    case WM_ACTIVATE:
        // Runs inside activate, which afterwards finds the focus in place. A procedure that
        // handles WM_ACTIVATE itself leaves that step to activate.
        if (LOWORD(wParam) != WA_INACTIVE)
            SetFocus(hWnd);
        return 0;
    case WM_NCACTIVATE:
    case WM_NCPAINT:
        drawCaption(hWnd);
        return TRUE;
    case WM_ERASEBKGND:
        return TRUE;
    default:
        return 0;
    }
}

LRESULT WINAPI CallWindowProcA(WNDPROC proc, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    SIM_WIN32_SEAM(CallWindowProcA, proc, hWnd, msg, wParam, lParam);
    // hWnd isn't checked here. This is how a replaced window procedure passes messages to the one
    // it replaced.
    return proc ? proc(hWnd, msg, wParam, lParam) : 0;
}

LRESULT WINAPI SendMessageA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    SIM_WIN32_SEAM(SendMessageA, hWnd, msg, wParam, lParam);
    auto w = liveWindow(hWnd);
    if (!w)
        return badWindow();
    // The procedure is read at each call, so a new one set with SetWindowLongPtrA gets the very
    // next message. w keeps the Window alive even if the procedure destroys it.
    return w->proc(hWnd, msg, wParam, lParam);
}

LRESULT WINAPI SendDlgItemMessageA(HWND hDlg, int id, UINT msg, WPARAM wParam, LPARAM lParam)
{
    SIM_WIN32_SEAM(SendDlgItemMessageA, hDlg, id, msg, wParam, lParam);
    HWND item = GetDlgItem(hDlg, id);
    return item ? SendMessageA(item, msg, wParam, lParam) : 0;
}

BOOL WINAPI PostMessageA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    SIM_WIN32_SEAM(PostMessageA, hWnd, msg, wParam, lParam);
    // A null window is allowed and queues a message that belongs to no window.
    if (hWnd && !liveWindow(hWnd))
        return badWindow();
    MSG m{};
    m.hwnd = hWnd;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    g_posted.push_back(m);
    return TRUE;
}

BOOL WINAPI PeekMessageA(MSG *out, HWND hWnd, UINT first, UINT last, UINT remove)
{
    SIM_WIN32_SEAM(PeekMessageA, out, hWnd, first, last, remove);
    for (auto it = g_posted.begin(); it != g_posted.end(); ++it) {
        // Matches this window exactly; messages for its children are not included.
        if (hWnd && it->hwnd != hWnd)
            continue;
        // Both limits 0 mean no filter. Otherwise the range includes both ends: 0x400 to 0x400
        // lets just that message through.
        if ((first || last) && (it->message < first || it->message > last))
            continue;
        if (out)
            *out = *it;
        // Erasing invalidates the iterator; the return follows at once, and the message was copied
        // before.
        if (remove & PM_REMOVE)
            g_posted.erase(it);
        return TRUE;
    }
    return FALSE;
}

LRESULT WINAPI DispatchMessageA(const MSG *m)
{
    SIM_WIN32_SEAM(DispatchMessageA, m);
    if (!m)
        return 0;
    auto w = liveWindow(m->hwnd);
    if (!w)
        return badWindow();
    return w->proc(m->hwnd, m->message, m->wParam, m->lParam);
}

BOOL WINAPI TranslateMessage(const MSG *m)
{
    SIM_WIN32_SEAM(TranslateMessage, m);
    return FALSE; // no keyboard input to translate
}

BOOL WINAPI ShowWindow(HWND hWnd, int cmd)
{
    SIM_WIN32_SEAM(ShowWindow, hWnd, cmd);
    auto w = liveWindow(hWnd);
    if (!w)
        return badWindow();
    bool was = (w->style & WS_VISIBLE) != 0;
    bool want = cmd != SW_HIDE;
    // Nothing is sent when the visibility stays the same, so showing a visible window again
    // doesn't activate it either.
    if (was != want) {
        SendMessageA(hWnd, WM_SHOWWINDOW, want, 0);
        // WM_SHOWWINDOW goes out before the style changes, and its handler may have destroyed the
        // window.
        auto still = liveWindow(hWnd);
        bool activates = cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE && cmd != SW_SHOWMINNOACTIVE;
        if (still && !(still->style & WS_CHILD))
            showTopLevel(still, want, activates);
        else if (still)
            still->style = want ? (still->style | WS_VISIBLE) : (still->style & ~WS_VISIBLE);
    }
    // The visibility before the call, not whether it worked.
    return was;
}

BOOL WINAPI IsWindow(HWND hWnd)
{
    SIM_WIN32_SEAM(IsWindow, hWnd);
    return liveWindow(hWnd) != nullptr;
}

BOOL WINAPI IsWindowVisible(HWND hWnd)
{
    SIM_WIN32_SEAM(IsWindowVisible, hWnd);
    // Every parent must be visible too: a child with WS_VISIBLE in a hidden parent counts as
    // hidden. Owners play no part.
    for (auto w = liveWindow(hWnd); w; w = liveWindow(w->parent)) {
        if (!(w->style & WS_VISIBLE))
            return FALSE;
        if (!w->parent)
            return TRUE;
    }
    return FALSE;
}

BOOL WINAPI IsWindowEnabled(HWND hWnd)
{
    SIM_WIN32_SEAM(IsWindowEnabled, hWnd);
    auto w = liveWindow(hWnd);
    if (!w)
        return badWindow();
    return !(w->style & WS_DISABLED);
}

BOOL WINAPI EnableWindow(HWND hWnd, BOOL enable)
{
    SIM_WIN32_SEAM(EnableWindow, hWnd, enable);
    auto w = liveWindow(hWnd);
    if (!w)
        return badWindow();
    bool wasDisabled = (w->style & WS_DISABLED) != 0;
    // True when the state has to change: disabled and to be enabled, or enabled and to be
    // disabled. The cast turns any nonzero BOOL into true before the comparison.
    if (wasDisabled == static_cast<bool>(enable)) {
        w->style = enable ? (w->style & ~WS_DISABLED) : (w->style | WS_DISABLED);
        SendMessageA(hWnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    }
    return wasDisabled;
}

HWND WINAPI GetDlgItem(HWND hDlg, int id)
{
    SIM_WIN32_SEAM(GetDlgItem, hDlg, id);
    auto w = liveWindow(hDlg);
    if (!w) {
        badWindow();
        return nullptr;
    }
    // Direct children only, in creation order; with duplicate ids the oldest wins. Ids are
    // compared as int, so the upper half of the stored LONG_PTR doesn't count.
    for (HWND k : w->children)
        if (auto c = liveWindow(k); c && static_cast<int>(c->id) == id)
            return k;
    SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}

int WINAPI GetDlgCtrlID(HWND hWnd)
{
    SIM_WIN32_SEAM(GetDlgCtrlID, hWnd);
    auto w = liveWindow(hWnd);
    if (!w)
        return badWindow();
    return static_cast<int>(w->id);
}

HWND WINAPI GetParent(HWND hWnd)
{
    SIM_WIN32_SEAM(GetParent, hWnd);
    auto w = liveWindow(hWnd);
    if (!w) {
        badWindow();
        return nullptr;
    }
    if (w->style & WS_CHILD)
        return w->parent;
    // An owner is reported for popups alone; for an overlapped window GetWindow with GW_OWNER has
    // to be asked.
    return (w->style & WS_POPUP) ? w->owner : nullptr;
}

HWND WINAPI GetWindow(HWND hWnd, UINT cmd)
{
    SIM_WIN32_SEAM(GetWindow, hWnd, cmd);
    auto w = liveWindow(hWnd);
    if (!w) {
        badWindow();
        return nullptr;
    }
    if (cmd == GW_CHILD)
        return w->children.empty() ? nullptr : w->children.front();
    if (cmd == GW_OWNER)
        return w->owner;
    const std::vector<HWND> *list = siblings(*w);
    if (!list || list->empty())
        return nullptr;
    // Neighbours follow creation order: GW_HWNDNEXT gives the window created after this one,
    // GW_HWNDPREV the one before, and null at either end.
    auto it = std::find(list->begin(), list->end(), hWnd);
    switch (cmd) {
    case GW_HWNDFIRST:
        return list->front();
    case GW_HWNDLAST:
        return list->back();
    case GW_HWNDNEXT:
        return (it == list->end() || it + 1 == list->end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV:
        return (it == list->end() || it == list->begin()) ? nullptr : *(it - 1);
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

int WINAPI GetClassNameA(HWND hWnd, LPSTR buf, int n)
{
    SIM_WIN32_SEAM(GetClassNameA, hWnd, buf, n);
    auto w = liveWindow(hWnd);
    if (!w)
        return badWindow();
    if (!buf || n <= 0)
        return 0;
    size_t len = std::min(w->cls->name.size(), static_cast<size_t>(n) - 1);
    std::memcpy(buf, w->cls->name.data(), len);
    buf[len] = 0;
    return static_cast<int>(len);
}

LONG WINAPI GetWindowLongA(HWND hWnd, int index)
{
    SIM_WIN32_SEAM(GetWindowLongA, hWnd, index);
    auto w = liveWindow(hWnd);
    LONG_PTR v = 0;
    if (!w)
        return badWindow();
    // 0 can be a stored value or a failure; a failed index leaves ERROR_INVALID_INDEX as the last
    // error.
    return windowValue(*w, index, 4, &v, nullptr) ? static_cast<LONG>(v) : 0;
}

LONG WINAPI SetWindowLongA(HWND hWnd, int index, LONG value)
{
    SIM_WIN32_SEAM(SetWindowLongA, hWnd, index, value);
    auto w = liveWindow(hWnd);
    LONG_PTR v = 0, set = value;
    if (!w)
        return badWindow();
    return windowValue(*w, index, 4, &v, &set) ? static_cast<LONG>(v) : 0;
}

LONG_PTR WINAPI GetWindowLongPtrA(HWND hWnd, int index)
{
    SIM_WIN32_SEAM(GetWindowLongPtrA, hWnd, index);
    auto w = liveWindow(hWnd);
    LONG_PTR v = 0;
    if (!w)
        return badWindow();
    return windowValue(*w, index, sizeof(LONG_PTR), &v, nullptr) ? v : 0;
}

LONG_PTR WINAPI SetWindowLongPtrA(HWND hWnd, int index, LONG_PTR value)
{
    SIM_WIN32_SEAM(SetWindowLongPtrA, hWnd, index, value);
    auto w = liveWindow(hWnd);
    LONG_PTR v = 0;
    if (!w)
        return badWindow();
    return windowValue(*w, index, sizeof(LONG_PTR), &v, &value) ? v : 0;
}

BOOL WINAPI SetPropA(HWND hWnd, LPCSTR name, HANDLE data)
{
    SIM_WIN32_SEAM(SetPropA, hWnd, name, data);
    auto w = liveWindow(hWnd);
    if (!w)
        return badWindow();
    // Setting a name again replaces its value. The handle is only stored, never freed here.
    w->props[propKey(name)] = data;
    return TRUE;
}

HANDLE WINAPI GetPropA(HWND hWnd, LPCSTR name)
{
    SIM_WIN32_SEAM(GetPropA, hWnd, name);
    auto w = liveWindow(hWnd);
    if (!w)
        return nullptr;
    auto it = w->props.find(propKey(name));
    return it == w->props.end() ? nullptr : it->second;
}

HANDLE WINAPI RemovePropA(HWND hWnd, LPCSTR name)
{
    SIM_WIN32_SEAM(RemovePropA, hWnd, name);
    auto w = liveWindow(hWnd);
    if (!w)
        return nullptr;
    auto it = w->props.find(propKey(name));
    if (it == w->props.end())
        return nullptr;
    HANDLE data = it->second;
    w->props.erase(it);
    return data;
}

BOOL WINAPI SetWindowTextA(HWND hWnd, LPCSTR text)
{
    SIM_WIN32_SEAM(SetWindowTextA, hWnd, text);
    if (!liveWindow(hWnd))
        return badWindow();
    // Sent as a message, so the window's procedure can change or refuse the text. Null ends up as
    // an empty text in DefWindowProcA.
    return static_cast<BOOL>(SendMessageA(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)));
}

int WINAPI GetWindowTextA(HWND hWnd, LPSTR buf, int n)
{
    SIM_WIN32_SEAM(GetWindowTextA, hWnd, buf, n);
    if (!buf || n <= 0)
        return 0;
    // Leaves the caller a valid empty string when the window is gone or its procedure writes
    // nothing.
    buf[0] = 0;
    if (!liveWindow(hWnd))
        return badWindow();
    return static_cast<int>(
        SendMessageA(hWnd, WM_GETTEXT, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(buf)));
}

int WINAPI GetWindowTextLengthA(HWND hWnd)
{
    SIM_WIN32_SEAM(GetWindowTextLengthA, hWnd);
    if (!liveWindow(hWnd))
        return badWindow();
    return static_cast<int>(SendMessageA(hWnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL WINAPI SetDlgItemTextA(HWND hDlg, int id, LPCSTR text)
{
    SIM_WIN32_SEAM(SetDlgItemTextA, hDlg, id, text);
    HWND item = GetDlgItem(hDlg, id);
    return item ? SetWindowTextA(item, text) : FALSE;
}

UINT WINAPI GetDlgItemTextA(HWND hDlg, int id, LPSTR buf, int n)
{
    SIM_WIN32_SEAM(GetDlgItemTextA, hDlg, id, buf, n);
    HWND item = GetDlgItem(hDlg, id);
    if (item)
        return static_cast<UINT>(GetWindowTextA(item, buf, n));
    // A missing control also yields an empty string instead of an untouched buffer.
    if (buf && n > 0)
        buf[0] = 0;
    return 0;
}

BOOL WINAPI CheckDlgButton(HWND hDlg, int id, UINT check)
{
    SIM_WIN32_SEAM(CheckDlgButton, hDlg, id, check);
    SendDlgItemMessageA(hDlg, id, BM_SETCHECK, check, 0);
    return TRUE; // whether or not the button exists, as USER32 does
}

UINT WINAPI IsDlgButtonChecked(HWND hDlg, int id)
{
    SIM_WIN32_SEAM(IsDlgButtonChecked, hDlg, id);
    return static_cast<UINT>(SendDlgItemMessageA(hDlg, id, BM_GETCHECK, 0, 0));
}

HWND WINAPI GetFocus(void)
{
    SIM_WIN32_SEAM(GetFocus);
    return g_focus;
}

HWND WINAPI SetFocus(HWND hWnd)
{
    SIM_WIN32_SEAM(SetFocus, hWnd);
    if (hWnd && !liveWindow(hWnd)) {
        badWindow();
        return nullptr;
    }
    HWND old = g_focus;
    // A disabled window, or one inside a disabled parent, leaves the focus where it is. Null is
    // let through and takes the focus from every window.
    if (hWnd && !canFocus(hWnd))
        return nullptr;
    setFocusTo(hWnd);
    return old;
}

HWND WINAPI GetActiveWindow(void)
{
    SIM_WIN32_SEAM(GetActiveWindow);
    return g_active;
}

} // extern "C"
