// Stable names for the windows of dialogs in records, as the native subset
// gives them: "dialog 101" for a dialog made from template 101 and
// "dialog 101/1005" for its control 1005. Real USER32 keeps no template id, so
// the host's own CreateDialogParamA calls are replaced (in the executable's
// import table) by one that names each window as a CBT hook sees it made,
// before the dialog procedure first runs.
#include "win32build.h"

#include "host/journal.h"
#include "imports.h"

#include <string>

namespace sim::win32build {

namespace {

struct Making {
    std::string name; // "dialog 101"
    HWND dialog = nullptr;
    HHOOK hook = nullptr;
};
Making *g_making = nullptr;

// USER32's own, since the executable's import of it leads here.
using CreateDialogFn = HWND(WINAPI *)(HINSTANCE, LPCSTR, HWND, DLGPROC, LPARAM);
CreateDialogFn g_createDialog = nullptr;

LRESULT CALLBACK nameWindow(int code, WPARAM wParam, LPARAM lParam)
{
    Making *m = g_making;
    if (code == HCBT_CREATEWND && m) {
        HWND w = reinterpret_cast<HWND>(wParam);
        const CREATESTRUCTA *cs = reinterpret_cast<CBT_CREATEWNDA *>(lParam)->lpcs;
        if (!m->dialog) {
            m->dialog = w;
            nameHandle(w, m->name);
        } else if (cs->hwndParent == m->dialog) {
            auto id = static_cast<int>(reinterpret_cast<INT_PTR>(cs->hMenu));
            nameHandle(w, m->name + "/" + std::to_string(id));
        }
    }
    return CallNextHookEx(m ? m->hook : nullptr, code, wParam, lParam);
}

HWND WINAPI namingCreateDialogParamA(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc,
                                     LPARAM param)
{
    Making m;
    m.name = "dialog " + (IS_INTRESOURCE(name) ? std::to_string(reinterpret_cast<ULONG_PTR>(name))
                                               : std::string(name));
    m.hook = SetWindowsHookExA(WH_CBT, nameWindow, nullptr, GetCurrentThreadId());
    Making *outer = g_making;
    g_making = &m;
    HWND dlg = g_createDialog(instance, name, parent, proc, param);
    g_making = outer;
    UnhookWindowsHookEx(m.hook);
    return dlg;
}

struct NameDialogs {
    NameDialogs()
    {
        g_createDialog = reinterpret_cast<CreateDialogFn>(reinterpret_cast<void *>(
            GetProcAddress(GetModuleHandleA("user32.dll"), "CreateDialogParamA")));
        if (!g_createDialog)
            return;
        const ImportHook hook{"USER32.dll", "CreateDialogParamA",
                              reinterpret_cast<void *>(&namingCreateDialogParamA)};
        replaceImports(GetModuleHandleA(nullptr), &hook, 1);
    }
} nameDialogs;

} // namespace

} // namespace sim::win32build
