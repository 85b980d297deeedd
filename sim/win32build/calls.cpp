// The module's Win32 calls in the win32 build: each is journaled as the
// native Win32 subset journals it, from its line of SIM_WIN32_MODULE_CALLS
// (host/win32calls.h), then passed on to Windows. Beside that, what the
// subset reports or configures natively is done here for real: text drawn
// on the HUD goes to the draw log with the DC's real font, colour and
// alignment, and onto the HUD's pixels only when its picture is asked for
// (deferPixels, as natively); message boxes are answered through a CBT hook; a hidden payload
// library fails to load; the module's exit() lets the runner finish first.
// ShellExecuteA is recorded but not passed on: a test run opens no pages.
#include "win32build.h"

#include "host/drawlog.h"
#include "host/journal.h"
#include "host/win32calls.h"
#include "host/win32subset.h"
#include "imports.h"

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

FontSpec specOf(const LOGFONTA &lf)
{
    return FontSpec{lf.lfFaceName,    static_cast<int>(lf.lfHeight), static_cast<int>(lf.lfWeight),
                    lf.lfItalic != 0, lf.lfUnderline != 0,           lf.lfStrikeOut != 0};
}

// The HUD's DIB section, whose texts are drawn when its pixels are asked
// for (deferPixels): a text with what it is drawn with (the host's HUD DC
// has no mapping, clipping or spacing of its own to keep). One bitmap at a
// time, the host's HUD, which it defers again whenever it makes a new one.
struct HeldText {
    std::string text;
    int x = 0, y = 0;
    LOGFONTA font{};
    UINT align = 0;
    COLORREF color = 0, bk = 0;
    int bkMode = OPAQUE;
};

struct Deferred {
    HBITMAP bitmap = nullptr;
    HDC dc = nullptr; // the DC it is drawn in
    bool blank = false;
    std::vector<HeldText> texts; // entries past `count` are kept for reuse
    size_t count = 0;
} g_deferred;

void settle();

void hold(HDC hdc, int x, int y, LPCSTR s, int n, const LOGFONTA &font)
{
    // Nobody asks for the pixels of a bitmap drawn on for ever: past this
    // many texts they are drawn now.
    constexpr size_t kMaxHeld = 4096;
    if (g_deferred.count == kMaxHeld || (g_deferred.count && g_deferred.dc != hdc))
        settle();
    if (g_deferred.count == g_deferred.texts.size())
        g_deferred.texts.resize(g_deferred.texts.empty() ? 32 : 2 * g_deferred.texts.size());
    HeldText &t = g_deferred.texts[g_deferred.count++];
    keepText(t.text, s, static_cast<size_t>(n));
    t.x = x;
    t.y = y;
    t.font = font;
    t.align = GetTextAlign(hdc);
    t.color = GetTextColor(hdc);
    t.bk = GetBkColor(hdc);
    t.bkMode = GetBkMode(hdc);
    g_deferred.dc = hdc;
}

void blankBits(HBITMAP bitmap)
{
    DIBSECTION dib{};
    GdiFlush();
    if (GetObjectA(bitmap, sizeof dib, &dib) == sizeof dib && dib.dsBm.bmBits)
        std::memset(dib.dsBm.bmBits, 0,
                    static_cast<size_t>(dib.dsBm.bmWidthBytes) *
                        static_cast<size_t>(dib.dsBm.bmHeight));
}

// Draws what the deferred bitmap holds back, in the order it came, in the
// DC it was drawn in, whose own state is put back after each text.
void settle()
{
    if (g_deferred.blank)
        blankBits(g_deferred.bitmap);
    g_deferred.blank = false;
    HDC dc = g_deferred.dc;
    if (!dc || GetCurrentObject(dc, OBJ_BITMAP) != g_deferred.bitmap)
        g_deferred.count = 0; // that DC draws elsewhere now: nothing held is its
    for (size_t i = 0; i < g_deferred.count; ++i) {
        const HeldText &t = g_deferred.texts[i];
        int saved = SaveDC(dc);
        HFONT font = CreateFontIndirectA(&t.font);
        SelectObject(dc, font);
        SetTextAlign(dc, t.align);
        SetTextColor(dc, t.color);
        SetBkColor(dc, t.bk);
        SetBkMode(dc, t.bkMode);
        TextOutA(dc, t.x, t.y, t.text.data(), static_cast<int>(t.text.size()));
        RestoreDC(dc, saved);
        DeleteObject(font);
    }
    g_deferred.count = 0;
    GdiFlush();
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
    if (!s || n < 0)
        return TextOutA(hdc, x, y, s, n);
    LOGFONTA font{};
    GetObjectA(GetCurrentObject(hdc, OBJ_FONT), sizeof font, &font);
    drawLog().add(s, static_cast<size_t>(n), x, y, GetTextAlign(hdc), GetTextColor(hdc),
                  specOf(font));
    // A text that moves the current position is drawn now, after those
    // held before it.
    if (g_deferred.bitmap && GetCurrentObject(hdc, OBJ_BITMAP) == g_deferred.bitmap) {
        if (!(GetTextAlign(hdc) & TA_UPDATECP)) {
            hold(hdc, x, y, s, n, font);
            return TRUE;
        }
        settle();
    }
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

// The native subset's knobs (host/win32subset.h), done for real.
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

// The module's texts on the deferred bitmap are held by its TextOutA hook.
bool deferPixels(HBITMAP bitmap)
{
    DIBSECTION dib{};
    if (GetObjectA(bitmap, sizeof dib, &dib) != sizeof dib || !dib.dsBm.bmBits)
        return false;
    win32build::g_deferred.bitmap = bitmap;
    win32build::g_deferred.dc = nullptr;
    win32build::g_deferred.blank = false;
    win32build::g_deferred.count = 0;
    return true;
}

void blankPixels(HBITMAP bitmap)
{
    if (bitmap && bitmap == win32build::g_deferred.bitmap) {
        win32build::g_deferred.blank = true;
        win32build::g_deferred.count = 0;
    } else {
        win32build::blankBits(bitmap);
    }
}

void settlePixels(HBITMAP bitmap)
{
    if (bitmap && bitmap == win32build::g_deferred.bitmap)
        win32build::settle();
    else
        GdiFlush();
}

BOOL moduleTextOut(HDC dc, int x, int y, LPCSTR text, int n)
{
    return win32build::hookTextOutA(dc, x, y, text, n);
}

void resetConfiguration()
{
    win32build::g_hidden.clear();
    win32build::g_answer = IDNO;
}

} // namespace sim::win32
