// The library's own page in the scenario editor: the carrier's slots with
// what each holds and where it sits, and the jettison settings, read-only,
// with a Refresh button. The template is Vorrel.rc (beside libVorrel.so
// natively, built into Vorrel.dll on win32).
#include "entry.h"

#include <cstdio>
#include <cstring>

#if !defined(_WIN32)
#include <dlfcn.h>
#endif

namespace {

// Ids of Vorrel.rc.
constexpr WORD kPage = 300;
constexpr int kHeading = 3001;
constexpr int kSlots = 3002;
constexpr int kSettings = 3003;
constexpr int kRefresh = 3004;

HINSTANCE ownInstance()
{
    static const char anchor = 0;
#if defined(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS)
    HMODULE h = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       &anchor, &h);
    return h;
#else
    // Until the Win32 subset offers GetModuleHandleExA: natively an instance
    // is the load address of the shared object, as the subset hands it out.
    Dl_info info{};
    return dladdr(&anchor, &info) ? static_cast<HINSTANCE>(info.dli_fbase) : nullptr;
#endif
}

void setText(HWND page, int id, const char *text) { SetWindowTextA(GetDlgItem(page, id), text); }

void fill(HWND page, OBJHANDLE h)
{
    char name[vorrel::kNameLength + 1] = "";
    char line[vorrel::kNameLength + 64];
    if (h)
        oapiGetObjectName(h, name, sizeof name);
    std::snprintf(line, sizeof line, "Payload slots of %s", name);
    setText(page, kHeading, line);
    SendDlgItemMessageA(page, kSlots, CB_RESETCONTENT, 0, 0);
    vorrel::Carrier *c = vorrel::findCarrier(h);
    if (c)
        c->refresh();
    if (!c || !vorrel::alive(c)) {
        setText(page, kSettings, "not a payload carrier");
        return;
    }
    for (int i = 0; i < c->maxSlots(); ++i) {
        vorrel::Attachment a = c->slotParams(i);
        if (OBJHANDLE p = c->payload(i))
            oapiGetObjectName(p, name, sizeof name);
        else
            std::snprintf(name, sizeof name, "%s", c->pendingName(i)[0] ? "(waiting)" : "empty");
        std::snprintf(line, sizeof line, "%d. %s at (%.2f, %.2f, %.2f)", i + 1, name, a.pos.x,
                      a.pos.y, a.pos.z);
        SendDlgItemMessageA(page, kSlots, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
    }
    SendDlgItemMessageA(page, kSlots, CB_SETCURSEL, 0, 0);
    std::snprintf(line, sizeof line,
                  "jettison at %.1f m/s, every %.1f s; focus to the released: %s", c->detachSpeed(),
                  c->detachInterval(), c->sendFocusStrong() ? "yes" : "no");
    setText(page, kSettings, line);
}

INT_PTR CALLBACK pageProc(HWND page, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The library's own window code: what it calls is not the module's doing.
    vorrel::Seam seam;
    vorrel::EntryGuard entry;
    switch (msg) {
    case WM_INITDIALOG:
        fill(page, reinterpret_cast<OBJHANDLE>(lParam));
        return FALSE;
    case WM_COMMAND:
        if (LOWORD(wParam) == kRefresh) {
            OBJHANDLE h = nullptr;
            SendMessageA(page, WM_USER, 4, reinterpret_cast<LPARAM>(&h));
            fill(page, h);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

} // namespace

void Vorrel::DefineScenarioEditorPage(HWND hEditor, OBJHANDLE hVessel)
{
    VORREL_ENTRY(DefineScenarioEditorPage, vorrel::handleJson(hEditor),
                 vorrel::handleJson(hVessel));
    if (refused_ || !hEditor || !vorrel::findCarrier(hVessel))
        return;
    EditorPageSpec spec;
    std::memset(&spec, 0, sizeof spec);
    std::snprintf(spec.btnlabel, sizeof spec.btnlabel, "Vorrel");
    spec.hDLL = ownInstance();
    spec.ResId = kPage;
    spec.TabProc = pageProc;
    SendMessageA(hEditor, WM_USER, 2, reinterpret_cast<LPARAM>(&spec));
}
