// Every stand-in as a process starts it, for tests and fuzz targets that run
// many sessions in one process: the host's session ended, no sketchpad font
// in use, the journal (sink, time, side, handle names) and the draw log as
// at start, the payload library without carriers or refusals, and the native
// Win32 subset without windows, DCs or GDI objects of its users and with its
// knobs as at start (sim::win32::reset). What a process keeps for its whole
// life stays: loaded libraries, registered window classes, handle counters,
// font caches. Native only.
//
// A fixture takes FreshStandIns as its first base (a session object as its
// first member): made before anything the fixture holds and gone after it,
// so that no session, capture or window of the fixture outlives the reset,
// and no test starts with what the one before left.
#ifndef PALVANE_SIM_RESET_H
#define PALVANE_SIM_RESET_H

#include "host/drawlog.h"
#include "host/host.h"
#include "host/journal.h"
#include "host/sketchpad.h"
#include "host/win32subset.h"
#include "vorrel/control.h"

namespace sim {

inline void resetForTest()
{
    // The session first: ending it closes its windows and unregisters its
    // carriers as the simulator would, while the journal still names them.
    // Its owner deletes it later; a second end does nothing.
    if (Host *host = Host::current())
        host->end();
    releaseFonts();
    vorrel::reset();
    win32::reset();
    clearDrawLog();
    resetJournal();
}

class FreshStandIns {
public:
    FreshStandIns() { resetForTest(); }
    ~FreshStandIns() { resetForTest(); }
    FreshStandIns(const FreshStandIns &) = delete;
    FreshStandIns &operator=(const FreshStandIns &) = delete;
};

} // namespace sim

#endif
