// The deck module's exports, for a host session that links the module in
// (tests and fuzz targets); PALVANE_RC names its dialog templates.
#ifndef PALVANE_TESTS_PALVANEEXPORTS_H
#define PALVANE_TESTS_PALVANEEXPORTS_H

#include "host/world.h"

extern "C" {
void InitModule(HINSTANCE);
void ExitModule(HINSTANCE);
VESSEL *ovcInit(OBJHANDLE, int);
void ovcExit(VESSEL *);
int GetModuleVersion();
void secInit(HWND, OBJHANDLE);
}

namespace fixture {

inline sim::ModuleExports PalvaneExports()
{
    sim::ModuleExports e;
    e.InitModule = InitModule;
    e.ExitModule = ExitModule;
    e.ovcInit = ovcInit;
    e.ovcExit = ovcExit;
    e.GetModuleVersion = GetModuleVersion;
    e.secInit = secInit;
    e.resources = PALVANE_RC;
    return e;
}

} // namespace fixture

#endif
