// Test control of the stand-in payload library: makes chosen library calls
// answer as if the library had refused them, so that every refusal path of a
// carrier can be driven (the runner's `library refuse CALL [N]`).
#ifndef PALVANE_SIM_VORREL_CONTROL_H
#define PALVANE_SIM_VORREL_CONTROL_H

#include "host/journal.h"

#include <string>
#include <vector>

// The control is exported by the payload library itself, not by the host.
#if defined(_WIN32)
#if defined(VORREL_BUILD)
#define VORREL_SIMAPI __declspec(dllexport)
#else
#define VORREL_SIMAPI __declspec(dllimport)
#endif
#else
#define VORREL_SIMAPI SIMAPI
#endif

namespace sim::vorrel {

// The next n calls of the library call named `call` (as in vorrel.h, e.g.
// "SetDetachSpeed") answer "refused": false, null, 0 or "" for calls with a
// result, no effect for the others; every call counts, also one for an
// unknown carrier. n == 0 cancels what is left for that call. False (and
// nothing changes) when no library call has that name or n < 0.
VORREL_SIMAPI bool refuse(const std::string &call, int n = 1);
// Refusals still due for that call.
VORREL_SIMAPI int refusalsLeft(const std::string &call);
// Drops every refusal still due.
VORREL_SIMAPI void clearRefusals();
// The library as loaded (sim/reset.h): no refusals, and no carriers; one
// whose module never called delete_vorrel is dropped, its vessel not told.
VORREL_SIMAPI void reset();
// The names refuse() knows, in the order of vorrel.h.
VORREL_SIMAPI const std::vector<std::string> &callNames();
// Carriers registered now (init_vorrel without delete_vorrel yet).
VORREL_SIMAPI int carrierCount();
// Payloads held now, as the library's index of each payload's carrier has
// them (the same as the carriers' slots count them).
VORREL_SIMAPI int heldCount();

} // namespace sim::vorrel

#endif
