// Finds the stand-in host's hooks (hooks.h) as the library is loaded.
#include "hooks.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace vorrel::detail {

namespace {

const sim::LibraryHooks *find()
{
    using Get = const sim::LibraryHooks *(*)();
#if defined(_WIN32)
    // The host is the process's program; the simulator exports no such name.
    void *f =
        reinterpret_cast<void *>(GetProcAddress(GetModuleHandleA(nullptr), PALVANE_LIBRARY_HOOKS));
#else
    void *f = dlsym(RTLD_DEFAULT, PALVANE_LIBRARY_HOOKS);
#endif
    const sim::LibraryHooks *h = f ? reinterpret_cast<Get>(f)() : nullptr;
    return h && h->size == sizeof(sim::LibraryHooks) ? h : nullptr;
}

} // namespace

const sim::LibraryHooks *const g_hooks = find();
unsigned long g_unseen = 0;

} // namespace vorrel::detail
