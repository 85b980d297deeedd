// A library that is no vessel module, only an editor module: its secInit
// reports {"kind":"probe", "callback":"secInit", "vessel":..., "library":
// "ProbeEditor"} and adds no page. It lies beside the host's executable.
#include "orbiter_sdk.h"

#include "host/journal.h"

DLLCLBK void secInit(HWND hEditor, OBJHANDLE hVessel)
{
    char name[64] = "";
    oapiGetObjectName(hVessel, name, sizeof name);
    sim::Json e = sim::Json::object();
    e["kind"] = "probe";
    e["callback"] = "secInit";
    e["vessel"] = name;
    e["library"] = "ProbeEditor";
    e["editor"] = sim::handleJson(hEditor);
    sim::emit("event", e);
}
