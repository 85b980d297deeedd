// Import address tables of loaded modules (win32 build only).
#ifndef PALVANE_SIM_WIN32BUILD_IMPORTS_H
#define PALVANE_SIM_WIN32BUILD_IMPORTS_H

#include <windows.h>

#include <cstddef>

namespace sim::win32build {

struct ImportHook {
    const char *dll;  // as the module imports it, any case: "USER32.dll"
    const char *name; // the function's exported name
    void *hook;
};

// Points every import of the module that matches a hook at the hook. Returns
// how many entries were replaced, -1 when the module is no PE image.
int replaceImports(HMODULE module, const ImportHook *hooks, size_t count);

// Does the module import from that DLL a name that starts with the prefix?
bool importsNameStarting(HMODULE module, const char *dll, const char *prefix);

// Does the module export a function of that name?
bool exportsName(HMODULE module, const char *name);

// Does p point into the module's section of that name (".idata", ...)?
bool inSection(HMODULE module, const void *p, const char *section);

// Is p the name of a DLL in the module's delay-import directory? (lld-link
// fills that directory; MinGW's ld leaves it empty and keeps the names in
// .idata.)
bool isDelayImportName(HMODULE module, const void *p);

} // namespace sim::win32build

#endif
