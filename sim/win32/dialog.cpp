// The dialog manager: modeless dialogs built from a module's templates
// (read from its .rc file) and the default dialog procedure that hands each
// message to the dialog's DLGPROC and does the default work when it returns
// FALSE. Left out: modal dialogs, dialog-unit to pixel mapping, keyboard
// navigation (tab, default button, mnemonics), WM_SETFONT. The focus
// follows the activation: an activated dialog gives it back to the control
// that had it, else to its first tab stop.
#include "host/win32subset.h"
#include "rc.h"
#include "wnd.h"

#include <map>

namespace sim::win32 {

namespace {

struct ModuleResources {
    std::string path; // empty: the module's own file name with .rc
    bool read = false;
    RcFile file;
};

std::map<HINSTANCE, ModuleResources> g_resources;
std::string g_lastError;
std::map<HWND, HFONT> g_dialogFonts; // made from a template's FONT, deleted with the dialog

std::string rcPathOf(HINSTANCE module)
{
    std::string path = moduleFileName(module);
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        path.resize(dot);
    return path.empty() ? path : path + ".rc";
}

// The module's templates, read once; null (and the error noted) when its
// file cannot be read.
const RcFile *templatesOf(HINSTANCE module)
{
    ModuleResources &r = g_resources[module];
    if (!r.read) {
        if (r.path.empty())
            r.path = rcPathOf(module);
        std::string error;
        if (r.path.empty())
            error = "no dialog templates: the module's file is unknown";
        else if (!parseRcFile(r.path, r.file, error))
            r.file = RcFile{};
        r.read = error.empty();
        if (!r.read) {
            g_lastError = error;
            return nullptr;
        }
    }
    return &r.file;
}

HWND firstTabStop(const Window &dlg)
{
    for (HWND k : dlg.children)
        if (auto c = liveWindow(k))
            if ((c->style & (WS_TABSTOP | WS_VISIBLE | WS_DISABLED)) == (WS_TABSTOP | WS_VISIBLE))
                return k;
    return nullptr;
}

bool isChildOf(HWND h, HWND dlg)
{
    for (auto w = liveWindow(h); w && (w->style & WS_CHILD); w = liveWindow(w->parent))
        if (w->parent == dlg)
            return true;
    return false;
}

} // namespace

void clearResources()
{
    g_resources.clear();
    g_lastError.clear();
}

std::string templateName(LPCSTR name)
{
    if (IS_INTRESOURCE(name))
        return std::to_string(reinterpret_cast<ULONG_PTR>(name));
    return name ? name : "";
}

void forgetDialogFonts()
{
    for (const auto &f : g_dialogFonts)
        DeleteObject(f.second);
    g_dialogFonts.clear();
}

void registerResources(HINSTANCE module, const std::string &rcPath)
{
    g_resources[module] = ModuleResources{rcPath, false, {}};
}

std::string lastResourceError() { return g_lastError; }

} // namespace sim::win32

using namespace sim::win32;

extern "C" {

HWND WINAPI CreateDialogParamA(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc,
                               LPARAM param)
{
    SIM_WIN32_SEAM(CreateDialogParamA, instance, name, parent, proc, param);
    const RcFile *rc = templatesOf(instance);
    if (!rc) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    const RcDialog *t = rc->find(name);
    if (!t) {
        g_lastError = g_resources[instance].path + ": no dialog template " + templateName(name);
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    DWORD exStyle =
        t->exStyle | WS_EX_CONTROLPARENT | ((t->style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0);
    HWND dlg = CreateWindowExA(exStyle, t->className.empty() ? "#32770" : t->className.c_str(),
                               t->caption.c_str(), (t->style & ~WS_VISIBLE) | DS_3DLOOK, t->x, t->y,
                               t->cx, t->cy, parent, nullptr, instance, nullptr);
    if (!dlg)
        return nullptr;
    sim::nameHandle(dlg, "dialog " + (t->id >= 0 ? std::to_string(t->id) : t->name));
    SetWindowLongPtrA(dlg, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
    HFONT font = nullptr;
    if (t->style & DS_SETFONT) {
        // Points at 96 dots per inch, as a character height.
        font = CreateFontA(-(t->pointSize * 96 + 36) / 72, 0, 0, 0, t->weight, t->italic, 0, 0,
                           static_cast<DWORD>(t->charset), 0, 0, 0, 0, t->face.c_str());
        g_dialogFonts[dlg] = font;
        SendMessageA(dlg, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    }
    for (const RcControl &c : t->controls) {
        HWND ctl = CreateWindowExA(
            c.exStyle, c.className.c_str(), c.text.c_str(), c.style, c.x, c.y, c.cx, c.cy, dlg,
            reinterpret_cast<HMENU>(static_cast<LONG_PTR>(c.id)), instance, nullptr);
        if (!ctl && !(t->style & DS_NOFAILCREATE)) {
            g_lastError = t->file + ":" + std::to_string(c.line) +
                          ": cannot create a control of class '" + c.className + "'";
            DestroyWindow(dlg);
            return nullptr;
        }
        if (ctl && font)
            SendMessageA(ctl, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    }
    auto w = liveWindow(dlg);
    HWND focus = w ? firstTabStop(*w) : nullptr;
    LRESULT setFocus = SendMessageA(dlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(focus), param);
    if (!IsWindow(dlg)) // the procedure may close its dialog at once
        return nullptr;
    if (setFocus && focus) {
        w->savedFocus = focus;
        SetFocus(focus);
    }
    if (t->style & WS_VISIBLE)
        ShowWindow(dlg, SW_SHOWNORMAL);
    return dlg;
}

LRESULT WINAPI DefDlgProcA(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    SIM_WIN32_SEAM(DefDlgProcA, hDlg, msg, wParam, lParam);
    auto w = liveWindow(hDlg);
    if (!w)
        return 0;
    SetWindowLongPtrA(hDlg, DWLP_MSGRESULT, 0);
    auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(hDlg, DWLP_DLGPROC));
    INT_PTR result = proc ? proc(hDlg, msg, wParam, lParam) : 0;
    if (!IsWindow(hDlg))
        return 0;
    if (msg == WM_NCDESTROY) {
        auto f = g_dialogFonts.find(hDlg);
        if (f != g_dialogFonts.end()) {
            DeleteObject(f->second);
            g_dialogFonts.erase(f);
        }
    }
    if (!result) {
        switch (msg) {
        case WM_INITDIALOG:
            return 0;
        case WM_SETFONT:
            w->font = reinterpret_cast<HGDIOBJ>(wParam);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(w->font);
        case WM_ACTIVATE:
            // The control that had the focus gets it back.
            if (LOWORD(wParam) == WA_INACTIVE) {
                if (isChildOf(GetFocus(), hDlg))
                    w->savedFocus = GetFocus();
            } else if (isChildOf(w->savedFocus, hDlg)) {
                SetFocus(w->savedFocus);
            }
            return 0;
        case WM_SETFOCUS: {
            HWND to = isChildOf(w->savedFocus, hDlg) ? w->savedFocus : firstTabStop(*w);
            if (to) {
                w->savedFocus = to;
                SetFocus(to);
            }
            return 0;
        }
        case WM_ERASEBKGND:
            SendMessageA(hDlg, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(hDlg));
            return TRUE;
        case WM_CLOSE: {
            // Closing a dialog means Cancel, unless its Cancel button is disabled.
            HWND cancel = GetDlgItem(hDlg, IDCANCEL);
            if (!cancel || IsWindowEnabled(cancel))
                PostMessageA(hDlg, WM_COMMAND, IDCANCEL, reinterpret_cast<LPARAM>(cancel));
            return 0;
        }
        default:
            return DefWindowProcA(hDlg, msg, wParam, lParam);
        }
    }
    if (msg == WM_INITDIALOG)
        return result;
    return GetWindowLongPtrA(hDlg, DWLP_MSGRESULT);
}

} // extern "C"
