// The simulator's plugin interface and the few calls of its API that the
// probe uses beyond orbiter_sdk.h. Our own declarations, agreeing with the
// simulator's program (Orbiter.exe, MinGW): the virtual table of
// oapi::Module as its __ZTVN4oapi6ModuleE holds it, slot by slot (two
// destructors, then the fourteen callbacks in this order); an object of 12
// bytes (the table, then ModuleNV's version and module handle). The
// callbacks the program exports are out of line; the others it defines
// inline, so they are here too.
#ifndef PALVANE_TESTS_REALSIM_ORBITER_MODULE_H
#define PALVANE_TESTS_REALSIM_ORBITER_MODULE_H

#include "orbiter_sdk.h"

namespace oapi {

class ModuleNV {
public:
    OAPIFUNC explicit ModuleNV(HINSTANCE hDLL);
    OAPIFUNC double GetSimTime() const;
    OAPIFUNC double GetSimStep() const;
    OAPIFUNC double GetSimMJD() const;

protected:
    int version;
    HINSTANCE hModule;
};

class Module : public ModuleNV {
public:
    enum RenderMode { RENDER_NONE, RENDER_FULLSCREEN, RENDER_WINDOW };

    OAPIFUNC explicit Module(HINSTANCE hDLL);
    OAPIFUNC virtual ~Module();
    OAPIFUNC virtual void clbkSimulationStart(RenderMode mode);
    OAPIFUNC virtual void clbkSimulationEnd();
    OAPIFUNC virtual void clbkPreStep(double simt, double simdt, double mjd);
    OAPIFUNC virtual void clbkPostStep(double simt, double simdt, double mjd);
    virtual void clbkTimeJump(double, double, double) {}
    OAPIFUNC virtual void clbkFocusChanged(OBJHANDLE hNew, OBJHANDLE hOld);
    OAPIFUNC virtual void clbkTimeAccChanged(double nWarp, double oWarp);
    virtual void clbkNewVessel(OBJHANDLE) {}
    OAPIFUNC virtual void clbkDeleteVessel(OBJHANDLE hVessel);
    virtual void clbkVesselJump(OBJHANDLE) {}
    OAPIFUNC virtual void clbkPause(bool pause);
    virtual void clbkProcessMouse(UINT, DWORD, DWORD, DWORD) {}
    virtual void clbkProcessKeyboardImmediate(char *, bool) {}
    virtual void clbkProcessKeyboardBuffered(DWORD, char *, bool) {}
};

} // namespace oapi

OAPIFUNC void oapiRegisterModule(oapi::Module *module);

// A vessel's state as the simulator keeps it; the probe only copies one
// from a vessel into a new one, so it stays opaque.
struct VESSELSTATUS;
constexpr int kVesselStatusBytes = 4096; // more than the simulator's struct
OAPIFUNC OBJHANDLE oapiCreateVessel(const char *name, const char *classname,
                                    const VESSELSTATUS &status);
OAPIFUNC bool oapiDeleteVessel(OBJHANDLE hVessel, OBJHANDLE hAlternativeCameraTarget = 0);
OAPIFUNC bool oapiSaveScenario(const char *fname, const char *desc);
OAPIFUNC bool oapiIsVessel(OBJHANDLE hVessel);
OAPIFUNC void oapiGetRelativeVel(OBJHANDLE hObj, OBJHANDLE hRef, VECTOR3 *vel);
// VESSEL::GetStatus, which orbiter_sdk.h's VESSEL does not declare, called as
// the member it is: thiscall, the vessel in ECX.
__attribute__((thiscall)) void
VesselGetStatus(const VESSEL *v,
                VESSELSTATUS &status) asm("__ZNK6VESSEL9GetStatusER12VESSELSTATUS");

// The interface version of a vessel (0 VESSEL, 1 VESSEL2, 2 VESSEL3): the
// short after the simulator's vessel pointer and flight model, which
// VESSEL's constructors set (VESSEL::Version is inline in the SDK).
inline int VesselVersion(const VESSEL *v) { return reinterpret_cast<const short *>(v)[3]; }

#endif
