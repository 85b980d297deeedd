// What Microsoft's static C/C++ runtime gives a DLL, for the release build
// (clang-cl, no Microsoft libraries): the entry point that sets the stack
// cookie and runs static initialisers before DllMain and the atexit list
// after it, operator new/delete, _purecall, the stack probe, the /GS cookie
// and its check, the load configuration that carries the cookie and the
// SafeSEH handler table, and the formatted I/O the module uses, over the
// C runtime DLL (ucrtbase.dll). Left out: C initialisers (.CRT$XI*), thread
// attach/detach work, the nothrow and aligned forms of new, exceptions.
#include <windows.h>

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>

extern "C" {

// Tells the linker that the module uses floating point.
int _fltused = 0x9875;

// Static initialisers: the compiler puts a pointer to each in .CRT$XCU; the
// linker sorts the .CRT$XC* groups by name between these two.
typedef void(__cdecl *Initialiser)(void);
#pragma section(".CRT$XCA", read)
#pragma section(".CRT$XCZ", read)
__declspec(allocate(".CRT$XCA")) const Initialiser xcFirst[1] = {nullptr};
__declspec(allocate(".CRT$XCZ")) const Initialiser xcLast[1] = {nullptr};

// Destructors of static objects and the module's own atexit calls, run
// last first when the DLL is unloaded.
static const int kMaxAtexit = 32;
static void(__cdecl *g_atexit[kMaxAtexit])(void);
static int g_atexitCount = 0;

int __cdecl atexit(void(__cdecl *fn)(void))
{
    if (!fn || g_atexitCount == kMaxAtexit)
        return -1;
    g_atexit[g_atexitCount++] = fn;
    return 0;
}

static void runAtexit()
{
    while (g_atexitCount > 0)
        g_atexit[--g_atexitCount]();
}

// The /GS cookie: its default value until the DLL starts (or the loader,
// which knows it from the load configuration, sets it first).
#define PALVANE_DEFAULT_COOKIE 0xBB40E64Eu
UINT_PTR __security_cookie = PALVANE_DEFAULT_COOKIE;

void __cdecl __security_init_cookie(void)
{
    if (__security_cookie != PALVANE_DEFAULT_COOKIE && __security_cookie != 0)
        return;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    UINT_PTR cookie = now.dwLowDateTime ^ now.dwHighDateTime ^ GetCurrentProcessId() ^
                      GetCurrentThreadId() ^ counter.LowPart ^ counter.HighPart ^
                      reinterpret_cast<UINT_PTR>(&cookie);
    if (cookie == PALVANE_DEFAULT_COOKIE || cookie == 0)
        cookie = PALVANE_DEFAULT_COOKIE + 1;
    __security_cookie = cookie;
}

// A smashed stack ends the process at once, with the status Windows reports
// for it; nothing of the module runs after that.
__declspec(noreturn) static void stackOverrun()
{
    if (IsProcessorFeaturePresent(PF_FASTFAIL_AVAILABLE))
        __fastfail(FAST_FAIL_STACK_COOKIE_CHECK_FAILURE);
    TerminateProcess(GetCurrentProcess(), STATUS_STACK_BUFFER_OVERRUN);
    for (;;) {
    }
}

void __fastcall __security_check_cookie(UINT_PTR cookie)
{
    if (cookie != __security_cookie)
        stackOverrun();
}

// Made by the linker under /safeseh: the table of the image's exception
// handlers and, as the value of a symbol, their number.
extern PVOID __safe_se_handler_table[];
extern BYTE __safe_se_handler_count;

// The load configuration: the loader takes the stack cookie and the table of
// valid exception handlers from here.
// clang-format off
extern const IMAGE_LOAD_CONFIG_DIRECTORY32 _load_config_used = {
    sizeof(IMAGE_LOAD_CONFIG_DIRECTORY32), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    reinterpret_cast<DWORD>(&__security_cookie),
    reinterpret_cast<DWORD>(__safe_se_handler_table),
    reinterpret_cast<DWORD>(&__safe_se_handler_count)};
// clang-format on

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);

BOOL WINAPI _DllMainCRTStartup(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    if (reason == DLL_PROCESS_ATTACH) {
        __security_init_cookie();
        for (const Initialiser *p = xcFirst + 1; p < xcLast; ++p)
            if (*p)
                (*p)();
    }
    BOOL ok = DllMain(instance, reason, reserved);
    if (reason == DLL_PROCESS_DETACH || (reason == DLL_PROCESS_ATTACH && !ok))
        runAtexit();
    return ok;
}

// A call of a pure virtual function (an object used while it is built or
// destroyed) has no sound way on.
int __cdecl _purecall(void) { abort(); }

// The stack probe: called with the frame size in EAX by every function whose
// frame is larger than a page; touches each new page in order so that the
// guard page grows the stack, then moves ESP down by EAX and returns from the
// new top, where the return address is copied (ECX = the new top; a size
// that wraps around below zero faults on the first probe).
__declspec(naked) void __cdecl _chkstk(void)
{
    __asm {
        push ecx
        lea ecx, [esp + 4]
        sub ecx, eax
        sbb eax, eax
        not eax
        and ecx, eax
        mov eax, esp
        and eax, 0xFFFFF000
    next_page:
        cmp ecx, eax
        jb probe
        mov eax, ecx
        pop ecx
        xchg esp, eax
        mov eax, [eax]
        mov [esp], eax
        ret
    probe:
        sub eax, 0x1000
        test [eax], eax
        jmp next_page
    }
}

__declspec(naked) void __cdecl _alloca_probe(void)
{
    __asm {
        jmp _chkstk
    }
}

// Formatted I/O as C99 has it, over the C runtime DLL's common functions.
int __cdecl vsnprintf(char *buffer, size_t size, const char *format, va_list args)
{
    int n = __stdio_common_vsprintf(_CRT_INTERNAL_PRINTF_STANDARD_SNPRINTF_BEHAVIOR, buffer, size,
                                    format, nullptr, args);
    return n < 0 ? -1 : n;
}

int __cdecl snprintf(char *buffer, size_t size, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    int n = vsnprintf(buffer, size, format, args);
    va_end(args);
    return n;
}

int __cdecl vsscanf(const char *text, const char *format, va_list args)
{
    return __stdio_common_vsscanf(0, text, static_cast<size_t>(-1), format, nullptr, args);
}

int __cdecl sscanf(const char *text, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    int n = vsscanf(text, format, args);
    va_end(args);
    return n;
}

} // extern "C"

// The module throws nothing, so running out of memory ends the process as an
// uncaught std::bad_alloc would.
void *operator new(size_t size)
{
    void *p = malloc(size ? size : 1);
    if (!p)
        abort();
    return p;
}

void *operator new[](size_t size) { return operator new(size); }
void operator delete(void *p) noexcept { free(p); }
void operator delete[](void *p) noexcept { free(p); }
void operator delete(void *p, size_t) noexcept { free(p); }
void operator delete[](void *p, size_t) noexcept { free(p); }
