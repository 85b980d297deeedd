// The SDK's standard module entry: when the module is loaded the host gets
// its instance handle (InitLib, which calls the exported InitModule); when it
// is unloaded the exported ExitModule runs.
#include "orbiter_sdk.h"

DLLCLBK void ExitModule(HINSTANCE hDLL);

#if defined(_WIN32)

BOOL WINAPI DllMain(HINSTANCE hModule, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        InitLib(hModule);
    else if (reason == DLL_PROCESS_DETACH)
        ExitModule(hModule);
    return TRUE;
}

#else

#include <dlfcn.h>

// The instance of a loaded module is its load address, as on Windows.
static HINSTANCE ThisModule()
{
    Dl_info info;
    if (!dladdr(reinterpret_cast<void *>(&ThisModule), &info))
        return nullptr;
    return static_cast<HINSTANCE>(info.dli_fbase);
}

__attribute__((constructor)) static void ModuleAttach() { InitLib(ThisModule()); }
__attribute__((destructor)) static void ModuleDetach() { ExitModule(ThisModule()); }

#endif
