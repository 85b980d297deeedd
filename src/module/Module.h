// Module-wide values: the instance the host loaded us with (kept by the
// InitModule export).
#ifndef PALVANE_MODULE_MODULE_H
#define PALVANE_MODULE_MODULE_H

#include "orbiter_sdk.h"

HINSTANCE ModuleInstance();

#endif
