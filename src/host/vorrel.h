// Interface of the payload library (Vorrel.dll), as the deck module uses it.
// Our own declarations; the library is bound on first call.
#ifndef PALVANE_HOST_VORREL_H
#define PALVANE_HOST_VORREL_H

#include "orbiter_sdk.h"

#if defined(_WIN32)
#if defined(VORREL_BUILD)
// Applies when the library itself is built. A user of the library gets an empty macro instead of
// dllimport, since the calls are bound at run time and not through an import table.
#define VORRELAPI __declspec(dllexport)
#else
#define VORRELAPI
#endif
#else
#define VORRELAPI __attribute__((visibility("default")))
#endif

// The library calls its carrier back through this interface, by position:
// the order of the five operations is part of the contract.
class VorrelCallbacks {
public:
    // The first three operations have empty bodies, so a carrier overrides just those it needs.
    // There is no virtual destructor; adding one ahead of them would shift the slots that the
    // library calls.
    virtual void OnMassPropertiesChanged() {}
    virtual void OnPayloadJettisoned(UINT /*reserved*/, OBJHANDLE /*hPayload*/) {}
    virtual void OnPayloadsChanged(UINT /*reserved1*/, UINT /*reserved2*/) {}
    // This and the next operation are pure, so a carrier can't be created without defining both.
    virtual void DefineVehiclePMI() = 0;
    virtual void DefineVehicleCS() = 0;
};

// The members are static, so no Vorrel object is needed. The vessel pointer passed as v tells the
// library which carrier a call concerns.
class VORRELAPI Vorrel {
public:
    // The counterpart is delete_vorrel for the same vessel. The callbacks object is passed by
    // pointer and must stay alive while the library may call it.
    static void init_vorrel(VESSEL *v, VorrelCallbacks *callbacks, UINT a, UINT b);
    static void delete_vorrel(VESSEL *v);

    static void clbkPreStep(VESSEL *v, double simt, double simdt, double mjd);
    static void clbkPostStep(VESSEL *v, double simt, double simdt, double mjd);
    static void clbkSaveState(VESSEL *v, FILEHANDLE scn);
    // Loading goes line by line, unlike saving, which gets the file handle. The result lets the
    // caller's own line loop decide what to do with the line.
    static bool loadState(VESSEL *v, char *line);

    static void SetCapsRefreshPeriod(VESSEL *v, double period);
    static void SetMaximumPayloadsNumber(VESSEL *v, int n);
    static int GetMaximumPayloadsNumber(VESSEL *v);
    static void SetSendFocus(VESSEL *v, bool on);
    static void SetSendFocusStrong(VESSEL *v, bool on);
    static bool GetSendFocusStrong(VESSEL *v);
    static bool SetDetachSpeed(VESSEL *v, double speed);
    static double GetDetachSpeed(VESSEL *v);
    static bool SetDetachInterval(VESSEL *v, double interval);
    static double GetDetachInterval(VESSEL *v);

    static bool SetDefaultAttachmentParams(VESSEL *v, VECTOR3 pos, VECTOR3 dir, VECTOR3 rot);
    static void GetDefaultAttachmentParams(VESSEL *v, VECTOR3 &pos, VECTOR3 &dir, VECTOR3 &rot);
    static void GetPayloadSlotParams(VESSEL *v, int slot, VECTOR3 &pos, VECTOR3 &dir, VECTOR3 &rot);
    static bool SetSlotAttachmentParams(VESSEL *v, int slot, VECTOR3 pos, VECTOR3 dir, VECTOR3 rot);

    static void SetVehiclePMI(VESSEL *v, VECTOR3 pmi);
    static void SetVehicleCS(VESSEL *v, VECTOR3 cs, VECTOR3 axis);
    // Shares its name with a callback but runs the other way: the deck calls this one, while the
    // library calls the one in VorrelCallbacks.
    static void DefineVehiclePMI(VESSEL *v);
    static void DefineVehicleCS(VESSEL *v);
    static void VehicleEmptyMassWasChanged(VESSEL *v);

    static OBJHANDLE GetPayloadByIndex(VESSEL *v, int slot);
    static void GetPayloadName(VESSEL *v, int slot, char *name, int size);
    static double GetPayloadMass(VESSEL *v, int slot);
    static double GetTotalPayloadsMass(VESSEL *v);
    static bool IsAllDetached(VESSEL *v);
    static void DetachPayloadByIndex(VESSEL *v, int slot);
    static void BeginDetachPayloads(VESSEL *v);
    static void ApplyPayloadsForcesToVessel(VESSEL *v, VESSEL *target);

    static bool HasVesselVorrel(VESSEL *v);
    static void DefineScenarioEditorPage(HWND hEditor, OBJHANDLE hVessel);
};

#endif
