// The stand-in payload library (libVorrel.so, Vorrel.dll on win32): the
// calls of vorrel.h for any carrier vessel.
//
// Models, for real: one instance per carrier; up to 20 slots, each with its
// attachment point on the carrier and its own or the default attachment
// parameters; payload vessels named by "PAYLOAD SLOT NAME" scenario lines and
// attached once a vessel of that name exists; payload masses; single
// jettison and jettison of all in sequence at the speed in force (lowest
// slot first, the first at once, each next one an interval of simulation
// time later, several in one step when the step is
// long); the focus passing to a released vessel; combined moments of inertia
// and cross sections written to the carrier: mass-weighted moments about the
// vehicle's centre, the vehicle's weighed with the mass of the ship the
// carrier hangs on (the carrier's own when it hangs on none), each payload's
// with its own mass plus the parallel axes of its slot's position, and the
// cross sections summed; the forces added to held payloads in a step,
// applied to the vessel named in ApplyPayloadsForcesToVessel at the
// payloads' places; its own editor page; refusals by the rules of rules.h,
// and refusals on demand for tests (control.h). It reaches the host through
// orbiter_sdk.h alone, and the stand-in host's journal, events, notices and
// change counter through hooks.h where that host is there.
//
// Leaves out: forces of its own (the world has no gravity), payload rotation
// in the combined values (a payload's axes are taken parallel to the
// carrier's and its centre at its slot's position), products of inertia,
// shifts of the centre of mass, what the ship's mass holds (payload mass a
// carrier's module has put on it weighs with the vehicle), shadowing between
// cross sections, the second vector of SetVehicleCS (kept, not used), the
// meaning of init_vorrel's two values (not interpreted), and settings
// lines of its own in the scenario (the carrier saves its settings itself).
//
// Decisions:
// - Slot points are made in slot order, every slot up to the one that needs
//   its point (a PAYLOAD line read, a payload attached), so that slot i's
//   point is the carrier's point i for a child after those the carrier made
//   itself: the ATTACHED line the simulator saves for a payload names that
//   point in every session. The point of each slot a PAYLOAD line names is
//   made while the line is read, so it is there when the simulator links the
//   saved vessels (InitSupervessel, before any clbkPostCreation), which would
//   fault on a point that is not. A payload the host linked there by its
//   line is taken as it hangs; one it linked to another slot's point is let
//   go and attached to its own; one that stayed free (it had no point of its
//   own yet: the library makes one on a payload without any) is attached.
//   This is what we take the real library to do, as a save it makes with
//   payloads on board must load again; nothing of it is known.
// - The releases due in a sequence are made in the carrier's pre-step
//   (Vorrel::clbkPreStep), at the step's start time: a vessel released in a
//   post-step the simulator places by the state at that step's start, as all
//   of it reads then, and does not step again, so it would lag its carrier
//   by a step's travel from then on (some 150 m at orbital speed in a 0.02 s
//   step). In the pre-step the state is the step's start, and the payload
//   leaves from where it hung. The first release, made by the call that
//   begins the sequence, is made between steps.
// - A PAYLOAD line whose vessel does not exist yet stays pending and is
//   written back on save; it is attached at the first library call that needs
//   the payload set (steps, readers, jettison, forces) once such a vessel
//   exists. A named vessel that cannot be attached (the carrier itself, a
//   vessel another slot holds, an attachment the host refuses) is dropped.
// - After a release, in this order: the host's detach, the "jettison" event,
//   the combined values written and OnMassPropertiesChanged,
//   OnPayloadJettisoned(0, payload), OnPayloadsChanged(0, 0), and last the
//   focus passing to the payload. A payload set changed otherwise (attached,
//   deleted, detached by another) gives the same without the jettison parts.
// - SetSendFocus (weak, on by default) hands the focus to a released payload
//   only when the carrier had it; SetSendFocusStrong (off by default) hands it
//   over in any case.
// - init_vorrel asks the new carrier for its vehicle values
//   (DefineVehiclePMI, then DefineVehicleCS); the library's own values answer
//   Vorrel::DefineVehiclePMI / DefineVehicleCS (rules.h).
// - SetVehiclePMI writes only the PMI, SetVehicleCS only the cross sections,
//   so a carrier that reads one back between the two sets still reads its own.
#include "carrier.h"
#include "entry.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vorrel {
namespace {

Attachment builtInDefaults() { return {_V(0, 0, 0), _V(0, 0, 1), _V(0, 1, 0)}; }

void write(const Attachment &a, VECTOR3 &pos, VECTOR3 &dir, VECTOR3 &rot)
{
    pos = a.pos;
    dir = a.dir;
    rot = a.rot;
}

} // namespace
} // namespace vorrel

using vorrel::Attachment;
using vorrel::Carrier;
using vorrel::handleJson;
using vorrel::vecJson;
using vorrel::vesselJson;

void Vorrel::init_vorrel(VESSEL *v, VorrelCallbacks *callbacks, UINT a, UINT b)
{
    VORREL_ENTRY(init_vorrel, vesselJson(v), handleJson(callbacks), a, b);
    if (refused_ || !v || !callbacks)
        return;
    vorrel::addCarrier(v, callbacks)->askVehicleDefaults();
}

void Vorrel::delete_vorrel(VESSEL *v)
{
    VORREL_ENTRY(delete_vorrel, vesselJson(v));
    if (v)
        vorrel::removeCarrier(v->GetHandle());
}

void Vorrel::clbkPreStep(VESSEL *v, double simt, double simdt, double mjd)
{
    VORREL_ENTRY(clbkPreStep, vesselJson(v), simt, simdt, mjd);
    if (Carrier *c = VORREL_CARRIER(v)) {
        c->refresh();
        if (vorrel::alive(c))
            c->preStep(simt);
    }
}

void Vorrel::clbkPostStep(VESSEL *v, double simt, double simdt, double mjd)
{
    VORREL_ENTRY(clbkPostStep, vesselJson(v), simt, simdt, mjd);
    if (Carrier *c = VORREL_CARRIER(v)) {
        c->refresh();
        if (vorrel::alive(c))
            c->postStep(simt);
    }
}

void Vorrel::clbkSaveState(VESSEL *v, FILEHANDLE scn)
{
    VORREL_ENTRY(clbkSaveState, vesselJson(v), handleJson(scn));
    if (Carrier *c = VORREL_CARRIER(v))
        c->save(scn);
}

bool Vorrel::loadState(VESSEL *v, char *line)
{
    VORREL_ENTRY(loadState, vesselJson(v), line ? sim::Json(line) : sim::Json(nullptr));
    Carrier *c = VORREL_CARRIER(v);
    return c && line && c->loadLine(line);
}

void Vorrel::SetCapsRefreshPeriod(VESSEL *v, double period)
{
    VORREL_ENTRY(SetCapsRefreshPeriod, vesselJson(v), period);
    if (Carrier *c = VORREL_CARRIER(v))
        c->setCapsPeriod(period);
}

void Vorrel::SetMaximumPayloadsNumber(VESSEL *v, int n)
{
    VORREL_ENTRY(SetMaximumPayloadsNumber, vesselJson(v), n);
    if (Carrier *c = VORREL_CARRIER(v))
        c->setMaxSlots(n);
}

int Vorrel::GetMaximumPayloadsNumber(VESSEL *v)
{
    VORREL_ENTRY(GetMaximumPayloadsNumber, vesselJson(v));
    Carrier *c = VORREL_CARRIER(v);
    return c ? c->maxSlots() : 0;
}

void Vorrel::SetSendFocus(VESSEL *v, bool on)
{
    VORREL_ENTRY(SetSendFocus, vesselJson(v), on);
    if (Carrier *c = VORREL_CARRIER(v))
        c->setSendFocus(on);
}

void Vorrel::SetSendFocusStrong(VESSEL *v, bool on)
{
    VORREL_ENTRY(SetSendFocusStrong, vesselJson(v), on);
    if (Carrier *c = VORREL_CARRIER(v))
        c->setSendFocusStrong(on);
}

bool Vorrel::GetSendFocusStrong(VESSEL *v)
{
    VORREL_ENTRY(GetSendFocusStrong, vesselJson(v));
    Carrier *c = VORREL_CARRIER(v);
    return c && c->sendFocusStrong();
}

bool Vorrel::SetDetachSpeed(VESSEL *v, double speed)
{
    VORREL_ENTRY(SetDetachSpeed, vesselJson(v), speed);
    Carrier *c = VORREL_CARRIER(v);
    return c && c->setDetachSpeed(speed);
}

double Vorrel::GetDetachSpeed(VESSEL *v)
{
    VORREL_ENTRY(GetDetachSpeed, vesselJson(v));
    Carrier *c = VORREL_CARRIER(v);
    return c ? c->detachSpeed() : 0.0;
}

bool Vorrel::SetDetachInterval(VESSEL *v, double interval)
{
    VORREL_ENTRY(SetDetachInterval, vesselJson(v), interval);
    Carrier *c = VORREL_CARRIER(v);
    return c && c->setDetachInterval(interval);
}

double Vorrel::GetDetachInterval(VESSEL *v)
{
    VORREL_ENTRY(GetDetachInterval, vesselJson(v));
    Carrier *c = VORREL_CARRIER(v);
    return c ? c->detachInterval() : 0.0;
}

bool Vorrel::SetDefaultAttachmentParams(VESSEL *v, VECTOR3 pos, VECTOR3 dir, VECTOR3 rot)
{
    VORREL_ENTRY(SetDefaultAttachmentParams, vesselJson(v), vecJson(pos), vecJson(dir),
                 vecJson(rot));
    Carrier *c = VORREL_CARRIER(v);
    return c && c->setDefaults({pos, dir, rot});
}

void Vorrel::GetDefaultAttachmentParams(VESSEL *v, VECTOR3 &pos, VECTOR3 &dir, VECTOR3 &rot)
{
    VORREL_ENTRY(GetDefaultAttachmentParams, vesselJson(v));
    Carrier *c = VORREL_CARRIER(v);
    vorrel::write(c ? c->defaults() : vorrel::builtInDefaults(), pos, dir, rot);
}

void Vorrel::GetPayloadSlotParams(VESSEL *v, int slot, VECTOR3 &pos, VECTOR3 &dir, VECTOR3 &rot)
{
    VORREL_ENTRY(GetPayloadSlotParams, vesselJson(v), slot);
    Carrier *c = VORREL_CARRIER(v);
    vorrel::write(c ? c->slotParams(slot) : vorrel::builtInDefaults(), pos, dir, rot);
}

bool Vorrel::SetSlotAttachmentParams(VESSEL *v, int slot, VECTOR3 pos, VECTOR3 dir, VECTOR3 rot)
{
    VORREL_ENTRY(SetSlotAttachmentParams, vesselJson(v), slot, vecJson(pos), vecJson(dir),
                 vecJson(rot));
    Carrier *c = VORREL_CARRIER(v);
    return c && c->setSlotParams(slot, {pos, dir, rot});
}

void Vorrel::SetVehiclePMI(VESSEL *v, VECTOR3 pmi)
{
    VORREL_ENTRY(SetVehiclePMI, vesselJson(v), vecJson(pmi));
    if (Carrier *c = VORREL_CARRIER(v))
        c->setVehiclePMI(pmi);
}

void Vorrel::SetVehicleCS(VESSEL *v, VECTOR3 cs, VECTOR3 axis)
{
    VORREL_ENTRY(SetVehicleCS, vesselJson(v), vecJson(cs), vecJson(axis));
    if (Carrier *c = VORREL_CARRIER(v))
        c->setVehicleCS(cs, axis);
}

void Vorrel::DefineVehiclePMI(VESSEL *v)
{
    VORREL_ENTRY(DefineVehiclePMI, vesselJson(v));
    if (Carrier *c = VORREL_CARRIER(v))
        c->defineVehiclePMI();
}

void Vorrel::DefineVehicleCS(VESSEL *v)
{
    VORREL_ENTRY(DefineVehicleCS, vesselJson(v));
    if (Carrier *c = VORREL_CARRIER(v))
        c->defineVehicleCS();
}

void Vorrel::VehicleEmptyMassWasChanged(VESSEL *v)
{
    VORREL_ENTRY(VehicleEmptyMassWasChanged, vesselJson(v));
    if (Carrier *c = VORREL_CARRIER(v))
        c->vehicleMassChanged();
}

// The readers below first bring the payload set up to date, which may call
// the carrier back.
namespace {
Carrier *refreshed(Carrier *c)
{
    if (c)
        c->refresh();
    return c && vorrel::alive(c) ? c : nullptr;
}
} // namespace

OBJHANDLE Vorrel::GetPayloadByIndex(VESSEL *v, int slot)
{
    VORREL_ENTRY(GetPayloadByIndex, vesselJson(v), slot);
    Carrier *c = refreshed(VORREL_CARRIER(v));
    return c ? c->payload(slot) : nullptr;
}

void Vorrel::GetPayloadName(VESSEL *v, int slot, char *name, int size)
{
    VORREL_ENTRY(GetPayloadName, vesselJson(v), slot, size);
    if (!name || size <= 0)
        return;
    name[0] = '\0';
    Carrier *c = refreshed(VORREL_CARRIER(v));
    if (OBJHANDLE h = c ? c->payload(slot) : nullptr) {
        char full[vorrel::kNameLength + 1];
        oapiGetObjectName(h, full, sizeof full);
        // Cut to the caller's buffer, as snprintf would, without its cost in
        // every HUD draw.
        size_t n = std::min(std::strlen(full), static_cast<size_t>(size) - 1);
        std::memcpy(name, full, n);
        name[n] = '\0';
    }
}

double Vorrel::GetPayloadMass(VESSEL *v, int slot)
{
    VORREL_ENTRY(GetPayloadMass, vesselJson(v), slot);
    Carrier *c = refreshed(VORREL_CARRIER(v));
    return c ? c->payloadMass(slot) : 0.0;
}

double Vorrel::GetTotalPayloadsMass(VESSEL *v)
{
    VORREL_ENTRY(GetTotalPayloadsMass, vesselJson(v));
    Carrier *c = refreshed(VORREL_CARRIER(v));
    return c ? c->totalMass() : 0.0;
}

bool Vorrel::IsAllDetached(VESSEL *v)
{
    VORREL_ENTRY(IsAllDetached, vesselJson(v));
    if (refused_)
        return false;
    Carrier *c = refreshed(vorrel::findCarrier(v));
    return !c || c->allDetached();
}

void Vorrel::DetachPayloadByIndex(VESSEL *v, int slot)
{
    VORREL_ENTRY(DetachPayloadByIndex, vesselJson(v), slot);
    if (Carrier *c = refreshed(VORREL_CARRIER(v)))
        c->detach(slot);
}

void Vorrel::BeginDetachPayloads(VESSEL *v)
{
    VORREL_ENTRY(BeginDetachPayloads, vesselJson(v));
    if (Carrier *c = refreshed(VORREL_CARRIER(v)))
        c->beginSequence(oapiGetSimTime());
}

void Vorrel::ApplyPayloadsForcesToVessel(VESSEL *v, VESSEL *target)
{
    VORREL_ENTRY(ApplyPayloadsForcesToVessel, vesselJson(v), vesselJson(target));
    Carrier *c = refreshed(VORREL_CARRIER(v));
    if (c && target)
        c->applyForces(target);
}

bool Vorrel::HasVesselVorrel(VESSEL *v)
{
    VORREL_ENTRY(HasVesselVorrel, vesselJson(v));
    return VORREL_CARRIER(v) != nullptr;
}
