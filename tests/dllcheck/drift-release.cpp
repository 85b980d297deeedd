// A release DLL that has drifted in each way check-dll.sh looks at beyond
// the MinGW one's faults: the destructor of VESSEL imported (as the host
// header once declared it), host imports that are not the derived list,
// Vorrel.dll at load time, another DLL delay-loaded, no load configuration
// (no /GS cookie, no SafeSEH table), no ASLR or DEP. The check must name
// every one of these.
#include <windows.h>

class __declspec(dllimport) VESSEL {
public:
    VESSEL(void *hVessel, int fmodel);
    ~VESSEL();
};

class Vorrel {
public:
    static int GetMaximumPayloadsNumber(VESSEL *v);
};

// Never called: the delay-load thunk of SHELL32.dll needs a helper to link.
extern "C" FARPROC WINAPI __delayLoadHelper2(const void *, FARPROC *) { return nullptr; }

extern "C" __declspec(dllexport) void InitModule(HINSTANCE) {}

extern "C" __declspec(dllexport) int DriftExtra(void *hVessel)
{
    RegCloseKey(nullptr);
    ShellExecuteA(nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    VESSEL v(hVessel, 1);
    return Vorrel::GetMaximumPayloadsNumber(&v);
}
