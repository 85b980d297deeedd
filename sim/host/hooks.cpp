// The payload library's hooks into the host (hooks.h).
#include "hooks.h"

#include "internal.h"
#include "world.h"

namespace {

bool readingAt(std::string &file, int &line)
{
    sim::HostInternals *host = sim::HostInternals::current();
    // Without a current session this answers false and leaves `file` and `line` untouched.
    return host && host->readingAt(file, line);
}

// Filled by position, so the entries must keep the order of LibraryHooks' members.
const sim::LibraryHooks g_hooks = {
    sizeof(sim::LibraryHooks),
    &sim::seam::inModule,
    &sim::seam::callsWanted,
    sim::journalCall,
    sim::handleJson,
    sim::emitEvent,
    sim::notice,
    sim::worldChanges,
    readingAt,
};

} // namespace

// Points at a static table, which the caller must not free.
const sim::LibraryHooks *palvane_library_hooks() { return &g_hooks; }
