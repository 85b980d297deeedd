// How the Win32 calls the module makes appear in the journal and as events,
// shared by the native Win32 subset (sim/win32) and the win32 build's
// recording of the real calls (sim/win32build), so that both builds write
// the same records. Only the records: what each call does is each build's.
#ifndef PALVANE_SIM_WIN32CALLS_H
#define PALVANE_SIM_WIN32CALLS_H

#include "journal.h"

#include <windows.h>

namespace sim {

// A text argument; null stays null.
SIMAPI Json textJson(LPCSTR s);

// A message's lParam: the text it carries, null for a buffer or structure
// that lives only for the call, a number, or a handle by its stable name.
SIMAPI Json lParamJson(UINT msg, LPARAM lParam);

// Events a user would see: a message box and the answer it got, a beep, a
// page opened in the shell.
SIMAPI void emitMessageBox(LPCSTR caption, LPCSTR text, UINT flags, int answer);
SIMAPI void emitBeep(UINT type);
SIMAPI void emitShell(LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT show);

} // namespace sim

#endif
