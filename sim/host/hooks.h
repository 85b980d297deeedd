// What the stand-in host offers the stand-in payload library beyond the
// simulator's API: the journal's seam, events, notices, the world's change
// counter and the scenario line being read. The library finds it at run
// time (palvane_library_hooks, exported by the host) and does without it
// in a host that has none, the simulator itself; so it imports nothing of
// the stand-in host.
#ifndef PALVANE_SIM_HOST_HOOKS_H
#define PALVANE_SIM_HOST_HOOKS_H

#include "journal.h"

#include <initializer_list>
#include <string>

namespace sim {

struct LibraryHooks {
    unsigned size; // sizeof(LibraryHooks) of the host that made it
    bool *inModule;
    const bool *callsWanted;
    void (*journalCall)(const char *to, const char *name, Json args);
    Json (*handleJson)(const void *p);
    void (*emitEvent)(const char *kind, std::initializer_list<EventMember> members);
    void (*notice)(const std::string &file, int line, const std::string &message);
    unsigned long (*worldChanges)();
    // The scenario file and line a vessel is reading now; false when none.
    bool (*readingAt)(std::string &file, int &line);
};

} // namespace sim

// The name the library looks up.
#define PALVANE_LIBRARY_HOOKS "palvane_library_hooks"
extern "C" SIMAPI const sim::LibraryHooks *palvane_library_hooks();

#endif
