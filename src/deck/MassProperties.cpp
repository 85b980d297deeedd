// Class capabilities, and the deck as the channel of mass properties: the
// payload mass onto the core's empty mass, the payload forces onto the core,
// and moments of inertia and cross sections between core, library and core.
#include "Palvane.h"

namespace {
const VECTOR3 kDefaultPMI = {{1, 1, 1}};
const VECTOR3 kDefaultCS = {{1, 1, 1}};
const VECTOR3 kVehicleCSAxis = {{0, 0, 1}};
char kDeckPointId[] = "PVMNPNT";
} // namespace

void Palvane::clbkSetClassCaps(FILEHANDLE cfg)
{
    SetSize(10.0);
    SetEmptyMass(0.1);
    Vorrel::VehicleEmptyMassWasChanged(this);
    SetCameraOffset(_V(0, 0, 0));
    SetTouchdownPoints(_V(0, 0, 10), _V(-10, 0, -10), _V(10, 0, -10));
    EnableTransponder(true);
    hDeckAttach = CreateAttachment(true, _V(0, 0, 0), _V(0, 0, 1), _V(0, 1, 0), kDeckPointId, false);
    Vorrel::SetDefaultAttachmentParams(this, defAttPos, defAttDir, defAttRot);
    Vorrel::SetCapsRefreshPeriod(this, 30.0);
    Vorrel::SetMaximumPayloadsNumber(this, kMaxPayloads);
    Vorrel::SetSendFocus(this, false);
    CopyCoreMassProperties();
    ApplyJettisonSettings();
    PushVehicleMassProperties();
}

void Palvane::LookupCore()
{
    hCore = NULL;
    core = NULL;
    if (coreName[0])
        hCore = oapiGetVesselByName(coreName);
    if (hCore)
        core = oapiGetVesselInterface(hCore);
    // A point obtained on a ship that is gone, or on another ship than the
    // one now found under the name, must never be used.
    if (hCoreAttach && hCoreAttachShip != hCore)
        DropCoreAttachment();
}

void Palvane::CopyCoreMassProperties()
{
    if (core) {
        VECTOR3 v;
        core->GetPMI(v);
        SetPMI(v);
        core->GetCrossSections(v);
        SetCrossSections(v);
    } else {
        SetCrossSections(kDefaultCS);
        SetPMI(kDefaultPMI);
    }
}

void Palvane::PushVehicleMassProperties()
{
    VECTOR3 v;
    GetPMI(v);
    Vorrel::SetVehiclePMI(this, v);
    GetCrossSections(v);
    Vorrel::SetVehicleCS(this, v, kVehicleCSAxis);
}

void Palvane::OnMassPropertiesChanged()
{
    // The library may call between frames; the ship seen at the last
    // lookup may have gone since.
    LookupCore();
    if (!core)
        return;
    VECTOR3 v;
    GetPMI(v);
    core->SetPMI(v);
    GetCrossSections(v);
    core->SetCrossSections(v);
}

void Palvane::clbkPreStep(double simt, double simdt, double mjd)
{
    Vorrel::clbkPreStep(this, simt, simdt, mjd);
    LookupCore();
    if (!core)
        return;
    // A running difference, so that changes others make to the core's
    // empty mass between steps survive.
    double total = Vorrel::GetTotalPayloadsMass(this);
    if (total != appliedPayloadMass)
        core->SetEmptyMass(core->GetEmptyMass() - appliedPayloadMass + total);
    appliedPayloadMass = total;
    Vorrel::ApplyPayloadsForcesToVessel(this, core);
}
