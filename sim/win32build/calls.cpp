// The module's Win32 calls in the win32 build: each is journaled as the
// native Win32 subset journals it, from its line of SIM_WIN32_MODULE_CALLS
// (host/win32calls.h), then passed on to Windows. Beside that, what the
// subset reports or configures natively is done here for real: text drawn
// on the HUD goes to the draw log with the DC's real font, colour and
// alignment; message boxes are answered through a CBT hook; a hidden payload
// library fails to load; the module's exit() lets the runner finish first.
// ShellExecuteA is recorded but not passed on: a test run opens no pages.
#include "win32build.h"

#include "host/drawlog.h"
#include "host/journal.h"
#include "host/win32calls.h"
#include "imports.h"
#include "win32/subset.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace sim::win32build {

namespace {

int g_answer = IDNO;
std::vector<std::string> g_hidden;
void (*g_exitHandler)(int) = nullptr;
std::vector<HMODULE> g_modules;

// The delay-load helper linked into a module loads the library through the
// module's own LoadLibraryA entry, with the name from the module's import
// data; the module's own calls pass names of its own.
bool fromDelayLoader(LPCSTR name)
{
    for (HMODULE m : g_modules)
        if (inSection(m, name, ".idata") || isDelayImportName(m, name))
            return true;
    return false;
}

const char *baseName(const char *path)
{
    const char *base = path;
    for (const char *p = path; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':')
            base = p + 1;
    return base;
}

std::vector<std::string>::iterator findHidden(const char *path)
{
    const char *base = baseName(path);
    for (auto it = g_hidden.begin(); it != g_hidden.end(); ++it)
        if (_stricmp(base, it->c_str()) == 0)
            return it;
    return g_hidden.end();
}

bool hidden(LPCSTR path) { return path && findHidden(path) != g_hidden.end(); }

// Answers the message box the hook sees being activated on this thread.
HHOOK g_cbt = nullptr;
bool g_answered = false;

LRESULT CALLBACK answerBox(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE && !g_answered) {
        HWND box = reinterpret_cast<HWND>(wParam);
        char cls[16] = "";
        GetClassNameA(box, cls, sizeof cls);
        if (std::strcmp(cls, "#32770") == 0) {
            g_answered = true;
            PostMessageA(box, WM_COMMAND, MAKEWPARAM(g_answer, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(box, g_answer)));
        }
    }
    return CallNextHookEx(g_cbt, code, wParam, lParam);
}

FontSpec fontOf(HDC hdc)
{
    LOGFONTA lf{};
    GetObjectA(GetCurrentObject(hdc, OBJ_FONT), sizeof lf, &lf);
    return FontSpec{lf.lfFaceName,    static_cast<int>(lf.lfHeight), static_cast<int>(lf.lfWeight),
                    lf.lfItalic != 0, lf.lfUnderline != 0,           lf.lfStrikeOut != 0};
}

// The calls of SIM_WIN32_MODULE_CALLS that are only journaled and passed on.
#define SIM_PASS_HOOK_pass(result, name, parameters, arguments) \
    result WINAPI hook##name parameters                         \
    {                                                           \
        SIM_WIN32_SEAM_OF(name, arguments);                     \
        return name arguments;                                  \
    }
#define SIM_PASS_HOOK_own(result, name, parameters, arguments)
#define SIM_PASS_HOOK(how, dll, result, name, parameters, arguments, ...) \
    SIM_PASS_HOOK_##how(result, name, parameters, arguments)
SIM_WIN32_MODULE_CALLS(SIM_PASS_HOOK)
#undef SIM_PASS_HOOK
#undef SIM_PASS_HOOK_own
#undef SIM_PASS_HOOK_pass

int WINAPI hookMessageBoxA(HWND owner, LPCSTR body, LPCSTR caption, UINT flags)
{
    SIM_WIN32_SEAM(MessageBoxA, owner, body, caption, flags);
    g_answered = false;
    g_cbt = SetWindowsHookExA(WH_CBT, answerBox, nullptr, GetCurrentThreadId());
    int answer = MessageBoxA(owner, body, caption, flags);
    UnhookWindowsHookEx(g_cbt);
    g_cbt = nullptr;
    emitMessageBox(caption, body, flags, answer);
    return answer;
}

BOOL WINAPI hookMessageBeep(UINT type)
{
    SIM_WIN32_SEAM(MessageBeep, type);
    emitBeep(type);
    return MessageBeep(type);
}

BOOL WINAPI hookTextOutA(HDC hdc, int x, int y, LPCSTR s, int n)
{
    SIM_WIN32_SEAM(TextOutA, hdc, x, y, s, n);
    if (s && n >= 0)
        drawLog().add(s, static_cast<size_t>(n), x, y, GetTextAlign(hdc), GetTextColor(hdc),
                      fontOf(hdc));
    return TextOutA(hdc, x, y, s, n);
}

// KERNEL32, SHELL32, the run-time library

HMODULE WINAPI hookLoadLibraryA(LPCSTR name)
{
    if (hidden(name)) {
        SIM_WIN32_SEAM(LoadLibraryA, name);
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    if (fromDelayLoader(name)) {
        Seam unrecorded; // the library's own start-up is not the module's doing
        return LoadLibraryA(name);
    }
    SIM_WIN32_SEAM(LoadLibraryA, name);
    return LoadLibraryA(name);
}

HINSTANCE WINAPI hookShellExecuteA(HWND wnd, LPCSTR operation, LPCSTR file, LPCSTR parameters,
                                   LPCSTR directory, INT show)
{
    SIM_WIN32_SEAM(ShellExecuteA, wnd, operation, file, parameters, directory, show);
    emitShell(operation, file, parameters, directory, show);
    return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(33)); // > 32: success
}

void __cdecl hookExit(int code)
{
    if (g_exitHandler)
        g_exitHandler(code);
    std::fflush(nullptr);
    std::exit(code);
}

#define SIM_HOOK(how, dll, result, name, ...) {dll, #name, reinterpret_cast<void *>(&hook##name)},
const ImportHook kHooks[] = {
    SIM_WIN32_MODULE_CALLS(SIM_HOOK){"msvcrt.dll", "exit", reinterpret_cast<void *>(&hookExit)},
    {"ucrtbase.dll", "exit", reinterpret_cast<void *>(&hookExit)},
};
#undef SIM_HOOK

} // namespace

bool recordModuleCalls(HMODULE module)
{
    for (HMODULE m : g_modules)
        if (m == module)
            return true;
    if (replaceImports(module, kHooks, sizeof kHooks / sizeof kHooks[0]) < 0)
        return false;
    g_modules.push_back(module);
    return true;
}

void setExitHandler(void (*handler)(int code)) { g_exitHandler = handler; }

} // namespace sim::win32build

// The native subset's knobs (win32/subset.h), done for real.
namespace sim::win32 {

void hideLibrary(const std::string &name, bool hide)
{
    auto it = win32build::findHidden(name.c_str());
    if (hide && it == win32build::g_hidden.end())
        win32build::g_hidden.push_back(win32build::baseName(name.c_str()));
    else if (!hide && it != win32build::g_hidden.end())
        win32build::g_hidden.erase(it);
}

// Windows looks for DLLs beside the executable; a module's own folder is
// searched for its imports when the host loads it with its full path.
void addModuleFolder(const std::string &) {}

void setMessageBoxAnswer(int answer) { win32build::g_answer = answer; }

// The templates are compiled into each module.
void registerResources(HINSTANCE, const std::string &) {}
std::string lastResourceError() { return {}; }

// GDI draws at once; a DIB section's bits are blanked as they are.
bool deferPixels(HBITMAP) { return false; }

void blankPixels(HBITMAP bitmap)
{
    DIBSECTION dib{};
    GdiFlush();
    if (GetObjectA(bitmap, sizeof dib, &dib) == sizeof dib && dib.dsBm.bmBits)
        std::memset(dib.dsBm.bmBits, 0,
                    static_cast<size_t>(dib.dsBm.bmWidthBytes) *
                        static_cast<size_t>(dib.dsBm.bmHeight));
}

void settlePixels(HBITMAP) { GdiFlush(); }

void resetConfiguration()
{
    win32build::g_hidden.clear();
    win32build::g_answer = IDNO;
}

} // namespace sim::win32
