// What the decks of this module riding one core ship know of it, one account
// for them all (CoreAccount.cpp keeps them).
#ifndef PALVANE_DECK_COREACCOUNT_H
#define PALVANE_DECK_COREACCOUNT_H

#include "orbiter_sdk.h"

class Palvane;

struct CoreAccount {
    // The ship, by its handle and its name: a handle the host frees may come
    // back as another ship's.
    OBJHANDLE ship;
    char name[256];
    // The empty mass the ship's own module last set, and the one the decks
    // last wrote: that plus every rider's share. Another value on the ship
    // is a new one of its own.
    double ownEmptyMass;
    double writtenEmptyMass;
    // Its own moments of inertia and cross sections, from before the first
    // deck took it.
    VECTOR3 ownPMI;
    VECTOR3 ownCS;
    Palvane *riders; // through Palvane::nextRider
    CoreAccount *next;
};

#endif
