// Finds the simulator modules as Windows loads them: the loader tells us of
// every DLL after mapping it and before running its entry point, which for a
// module calls InitLib and so InitModule. A DLL that exports InitModule is a
// module, and its calls are recorded from then on.
#include "win32build.h"

#include "imports.h"

#include <winternl.h>

namespace sim::win32build {

namespace {

// ntdll's DLL notifications (documented, declared by no MinGW header).
struct DllLoaded {
    ULONG flags;
    const UNICODE_STRING *fullName;
    const UNICODE_STRING *baseName;
    PVOID base;
    ULONG size;
};
constexpr ULONG kReasonLoaded = 1;
using NotifyFn = VOID(CALLBACK *)(ULONG reason, const DllLoaded *data, PVOID context);
using RegisterFn = NTSTATUS(NTAPI *)(ULONG flags, NotifyFn notify, PVOID context, PVOID *cookie);

VOID CALLBACK dllLoaded(ULONG reason, const DllLoaded *data, PVOID)
{
    auto module = static_cast<HMODULE>(data->base);
    if (reason == kReasonLoaded && exportsName(module, "InitModule"))
        recordModuleCalls(module);
}

struct WatchModules {
    WatchModules()
    {
        auto reg = reinterpret_cast<RegisterFn>(reinterpret_cast<void *>(
            GetProcAddress(GetModuleHandleA("ntdll.dll"), "LdrRegisterDllNotification")));
        PVOID cookie = nullptr;
        if (reg)
            reg(0, dllLoaded, nullptr, &cookie);
    }
} watchModules;

} // namespace

} // namespace sim::win32build
