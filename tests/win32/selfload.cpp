// A module that, like the deck module, asks for its own export while it is
// being loaded (the host's InitLib does that from the module's constructor).
#include <windows.h>

extern "C" __attribute__((visibility("default"))) int SelfExport() { return 42; }

static FARPROC g_foundWhileLoading = nullptr;

extern "C" __attribute__((visibility("default"))) FARPROC FoundWhileLoading()
{
    return g_foundWhileLoading;
}

__attribute__((constructor)) static void Attach()
{
    HMODULE self = nullptr;
    if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                               GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCSTR>(&Attach), &self))
        g_foundWhileLoading = GetProcAddress(self, "SelfExport");
}
