// The deck's bookkeeping of its core ship. What each handle means:
// - hCore, core: the ship the last lookup found under coreName; null when
//   none is there or the one there may not be a core.
// - hCoreAttach on hCoreAttachShip: the deck's point on that ship; it means
//   nothing on any other.
// - account->ship: the ship the deck carries its payloads on, the one it
//   took. Every deck of this module on that ship shares its account, which
//   keeps what the ship is without them and lives in the kept account of
//   one of its riders, so that it costs no allocation and goes with its
//   last rider.
// While several decks ride one ship its empty mass carries all their
// payloads; its moments of inertia and cross sections are the ship's own
// combined with the payloads of the deck that last reported a change.
#include "Palvane.h"
#include "module/Text.h"

#include <cstring>

namespace {

const char kDeckClassPrefix[] = "Palvane";

CoreAccount *g_accounts = NULL;

CoreAccount *FindAccount(OBJHANDLE ship, const char *name)
{
    for (CoreAccount *a = g_accounts; a; a = a->next)
        if (a->ship == ship && strcmp(a->name, name) == 0)
            return a;
    return NULL;
}

void Unlist(CoreAccount *account)
{
    for (CoreAccount **p = &g_accounts; *p; p = &(*p)->next)
        if (*p == account) {
            *p = account->next;
            return;
        }
}

// Another value on the ship than the decks wrote is one its own module has
// set as a whole, which holds none of the payloads: the ship's own now.
bool NoteOwnEmptyMass(CoreAccount *a, VESSEL *ship)
{
    double found = ship->GetEmptyMass();
    if (found == a->writtenEmptyMass)
        return false;
    a->ownEmptyMass = found;
    return true;
}

// The ship's own empty mass with every share on it, as written.
void WriteEmptyMass(CoreAccount *a, VESSEL *ship)
{
    double shares = 0.0;
    for (Palvane *d = a->riders; d; d = d->nextRider)
        shares += d->appliedPayloadMass;
    a->writtenEmptyMass = a->ownEmptyMass + shares;
    ship->SetEmptyMass(a->writtenEmptyMass);
}

} // namespace

bool IsDeckClass(const char *className)
{
    return className && strncmp(className, kDeckClassPrefix, sizeof kDeckClassPrefix - 1) == 0;
}

bool Palvane::MayBeCore()
{
    // Not the deck itself, one of its payloads or any deck: the payloads'
    // mass would stay on a deck and never reach a ship.
    return hCore != GetHandle() && !IsOwnPayload(hCore) && !IsDeckClass(core->GetClassName());
}

void Palvane::LookupCore()
{
    hCore = NULL;
    core = NULL;
    if (coreName[0])
        hCore = oapiGetVesselByName(coreName);
    if (hCore)
        core = oapiGetVesselInterface(hCore);
    // The ship already taken passed the test when it was taken.
    if (core && !Rides(hCore) && !MayBeCore()) {
        hCore = NULL;
        core = NULL;
    }
    if (hCoreAttach && hCoreAttachShip != hCore)
        DropCoreAttachment();
}

void Palvane::LeaveCore()
{
    // Called from the editor between frames: look the ship up again rather
    // than trust the last frame's.
    LookupCore();
    if (core && hCoreAttach && !HoldsAnother(hCoreAttach))
        core->DetachChild(hCoreAttach, 0.0);
    DropCoreAttachment();
    hCore = NULL;
    core = NULL;
    HandOverCore();
    coreName[0] = '\0';
}

VESSEL *Palvane::TakenCore()
{
    if (!account || oapiGetVesselByName(account->name) != account->ship)
        return NULL;
    return oapiGetVesselInterface(account->ship);
}

void Palvane::TakeCore()
{
    const char *name = core->GetName();
    CoreAccount *a = FindAccount(hCore, name ? name : "");
    if (!a) {
        a = &keptAccount;
        a->ship = hCore;
        CopyText(a->name, sizeof a->name, name);
        a->ownEmptyMass = a->writtenEmptyMass = core->GetEmptyMass();
        core->GetPMI(a->ownPMI);
        core->GetCrossSections(a->ownCS);
        a->riders = NULL;
        a->next = g_accounts;
        g_accounts = a;
    }
    nextRider = a->riders;
    a->riders = this;
    account = a;
    // Nothing is on this ship yet: the next pre-step adds the whole total.
    appliedPayloadMass = 0.0;
}

void Palvane::GiveBackCore()
{
    CoreAccount *a = account;
    if (!a)
        return;
    VESSEL *ship = TakenCore();
    for (Palvane **p = &a->riders; *p; p = &(*p)->nextRider)
        if (*p == this) {
            *p = nextRider;
            break;
        }
    account = NULL;
    nextRider = NULL;
    appliedPayloadMass = 0.0;
    // A ship that has gone is never touched.
    if (ship) {
        NoteOwnEmptyMass(a, ship);
        WriteEmptyMass(a, ship);
        ship->SetPMI(a->ownPMI);
        ship->SetCrossSections(a->ownCS);
    }
    if (!a->riders) {
        Unlist(a);
        return;
    }
    if (a == &keptAccount) {
        // The account moves on with a deck that still rides.
        CoreAccount *moved = &a->riders->keptAccount;
        *moved = *a;
        for (CoreAccount **p = &g_accounts; *p; p = &(*p)->next)
            if (*p == a)
                *p = moved;
        for (Palvane *d = moved->riders; d; d = d->nextRider)
            d->account = moved;
        a = moved;
    }
    // The others' payloads back into the ship's moments.
    if (ship)
        for (Palvane *d = a->riders; d; d = d->nextRider) {
            d->CopyCoreMassProperties();
            d->PushVehicleMassProperties();
        }
}

void Palvane::HandOverCore()
{
    OBJHANDLE found = core ? hCore : NULL;
    if (account ? account->ship == found : !found)
        return;
    GiveBackCore();
    if (found)
        TakeCore();
    CopyCoreMassProperties();
    PushVehicleMassProperties();
}

void Palvane::CarryPayloadMass()
{
    double total = Vorrel::GetTotalPayloadsMass(this);
    if (NoteOwnEmptyMass(account, core) || total != appliedPayloadMass) {
        appliedPayloadMass = total;
        WriteEmptyMass(account, core);
    }
}
