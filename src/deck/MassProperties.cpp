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
    hDeckAttach =
        CreateAttachment(true, _V(0, 0, 0), _V(0, 0, 1), _V(0, 1, 0), kDeckPointId, false);
    Vorrel::SetDefaultAttachmentParams(this, defAttPos, defAttDir, defAttRot);
    Vorrel::SetCapsRefreshPeriod(this, 30.0);
    Vorrel::SetMaximumPayloadsNumber(this, kMaxPayloads);
    Vorrel::SetSendFocus(this, false);
    CopyCoreMassProperties();
    ApplyJettisonSettings();
    PushVehicleMassProperties();
}

void Palvane::CopyCoreMassProperties()
{
    // The taken ship's own values, never its present ones: those hold
    // payloads already, and the library would count them twice.
    if (account) {
        SetPMI(account->ownPMI);
        SetCrossSections(account->ownCS);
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
    // Only onto a ship the deck has taken: the library may call while the
    // deck's lines are still read, or after that ship has gone.
    VESSEL *ship = TakenCore();
    if (!ship)
        return;
    VECTOR3 v;
    GetPMI(v);
    ship->SetPMI(v);
    GetCrossSections(v);
    ship->SetCrossSections(v);
}

void Palvane::clbkPreStep(double simt, double simdt, double mjd)
{
    Vorrel::clbkPreStep(this, simt, simdt, mjd);
    LookupCore();
    // A ship found under the name now is coupled as a load couples one;
    // one no longer found gets back what the deck gave it.
    if (core && !Rides(hCore))
        clbkPostCreation();
    else
        HandOverCore();
    if (!core)
        return;
    CarryPayloadMass();
    Vorrel::ApplyPayloadsForcesToVessel(this, core);
}
