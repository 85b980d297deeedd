// The module's exports: load and unload, version, creation and destruction
// of decks. They sit above every other part, as they make the deck; the
// editor page's export is with the page.
#include "deck/Palvane.h"
#include "module/Module.h"

namespace {
HINSTANCE g_hInstance = NULL;
int g_versionCode = 0;
char g_buildDate[] = "Apr 25 2006";
} // namespace

HINSTANCE ModuleInstance() { return g_hInstance; }

DLLCLBK void InitModule(HINSTANCE hModule) { g_hInstance = hModule; }

DLLCLBK void ExitModule(HINSTANCE hModule) {}

DLLCLBK int GetModuleVersion()
{
    if (!g_versionCode)
        g_versionCode = Date2Int(g_buildDate);
    return g_versionCode;
}

DLLCLBK VESSEL *ovcInit(OBJHANDLE hVessel, int flightmodel)
{
    return new Palvane(hVessel, flightmodel);
}

DLLCLBK void ovcExit(VESSEL *vessel)
{
    if (vessel)
        delete static_cast<Palvane *>(vessel);
}
