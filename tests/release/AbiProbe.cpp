// A module built like the release DLL, with its runtime, that checks from
// the simulator's ABI what the stand-ins' MSVC names must keep: every
// constructor that orbiter.exe or Vorrel.dll exports under an MSVC name
// returns this in EAX (Microsoft's callers may rely on it; a g++ constructor
// bound directly returns nothing). Each is called on a buffer with EAX preset
// to a value no object has, so a constructor that leaves EAX alone fails as
// surely as one that returns something else. ovcInit reports a fault on
// standard error and makes no vessel; otherwise its vessel is a VESSEL3 made
// the same way, as the deck's is. It also checks the runtime's parts that the deck does not
// use yet: a static object is built before DllMain and destroyed at unload,
// which says so on standard error.
#include "orbiter_sdk.h"

namespace {

typedef void *(__thiscall *Constructor)(void *self, OBJHANDLE hVessel, int fmodel);
const char kVessel3[] = "??0VESSEL3@@QAE@PAXH@Z";
const char kSignature[] = "@@QAE@PAXH@Z"; // (OBJHANDLE, int), the only one the host has
const size_t kObjectSize = 256;           // more than any host class needs

// The callee may change EAX, ECX and EDX; the compiler knows of a register
// only when the block names it, so EDX is named too.
void *construct(Constructor c, void *self, OBJHANDLE hVessel, int fmodel)
{
    void *result;
    __asm {
        push fmodel
        push hVessel
        mov ecx, self
        mov eax, 0x0BADF00D
        xor edx, edx
        call c
        mov result, eax
    }
    return result;
}

void say(const char *a, const char *b = "", const char *c = "")
{
    HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    DWORD written;
    const char *parts[] = {"abi-probe: ", a, b, c, "\n"};
    for (const char *s : parts)
        WriteFile(err, s, lstrlenA(s), &written, nullptr);
}

bool endsWith(const char *s, const char *end)
{
    int n = lstrlenA(s), m = lstrlenA(end);
    return n >= m && lstrcmpA(s + n - m, end) == 0;
}

template <class T> const T *at(HMODULE module, DWORD rva)
{
    return reinterpret_cast<const T *>(reinterpret_cast<const BYTE *>(module) + rva);
}

// Checks the module's MSVC constructors; counts them into found.
bool constructorsReturnThis(HMODULE module, const char *dll, OBJHANDLE hVessel, int &found)
{
    auto *nt = at<IMAGE_NT_HEADERS32>(module, at<IMAGE_DOS_HEADER>(module, 0)->e_lfanew);
    const IMAGE_DATA_DIRECTORY &dir =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    if (!dir.VirtualAddress)
        return true;
    auto *exports = at<IMAGE_EXPORT_DIRECTORY>(module, dir.VirtualAddress);
    auto *names = at<DWORD>(module, exports->AddressOfNames);
    bool ok = true;
    for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
        const char *name = at<char>(module, names[i]);
        if (name[0] != '?' || name[1] != '?' || name[2] != '0')
            continue;
        ++found;
        if (!endsWith(name, kSignature)) {
            say(dll, " exports a constructor this probe cannot call: ", name);
            ok = false;
            continue;
        }
        void *self = operator new(kObjectSize);
        auto c = reinterpret_cast<Constructor>(GetProcAddress(module, name));
        if (construct(c, self, hVessel, 1) != self) {
            say(dll, " ", name);
            say("  does not return this: a module built by Microsoft's compiler may crash");
            ok = false;
        }
        operator delete(self);
    }
    return ok;
}

struct Started {
    bool on;
    Started() : on(true) {}
    ~Started() { say("static objects destroyed at unload"); }
} g_started;

} // namespace

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }

DLLCLBK VESSEL *ovcInit(OBJHANDLE hVessel, int flightmodel)
{
    if (!g_started.on) {
        say("static objects were not built before the module started");
        return nullptr;
    }
    HMODULE host = GetModuleHandleA("orbiter.exe");
    HMODULE library = LoadLibraryA("Vorrel.dll");
    if (!host) {
        say("the host executable is not orbiter.exe");
        return nullptr;
    }
    int found = 0;
    bool ok = constructorsReturnThis(host, "orbiter.exe", hVessel, found);
    if (library)
        ok = constructorsReturnThis(library, "Vorrel.dll", hVessel, found) && ok;
    if (!found) {
        say("no constructor exported under an MSVC name");
        return nullptr;
    }
    auto c = reinterpret_cast<Constructor>(GetProcAddress(host, kVessel3));
    if (!ok || !c)
        return nullptr;
    return static_cast<VESSEL3 *>(construct(c, operator new(kObjectSize), hVessel, flightmodel));
}

DLLCLBK void ovcExit(VESSEL *vessel)
{
    if (vessel)
        operator delete(static_cast<VESSEL3 *>(vessel));
}
