// Knobs of the native Win32 subset that Win32 itself has no call for: which
// libraries seem missing, how message boxes are answered, where a module's
// dialog templates live, when a DIB section's pixels are drawn. Native only;
// the win32 build does the same for real.
#ifndef PALVANE_SIM_HOST_WIN32SUBSET_H
#define PALVANE_SIM_HOST_WIN32SUBSET_H

#include "host/journal.h"

#include <windows.h>

#include <string>

namespace sim::win32 {

// LoadLibraryA of that file name (case-insensitive, e.g. "Vorrel.dll") fails
// with ERROR_MOD_NOT_FOUND while hidden.
SIMAPI void hideLibrary(const std::string &name, bool hidden = true);

// Another folder where LoadLibraryA looks for "X.dll" as X.so or libX.so,
// after the folders of the executable and of the stand-in simulator.
SIMAPI void addModuleFolder(const std::string &folder);

// The answer MessageBoxA gives: IDYES or IDNO (default IDNO). A box without
// Yes/No buttons answers with its affirmative or its negative button.
SIMAPI void setMessageBoxAnswer(int answer);

// Where the dialog templates of a module are (default: the module's file
// name with the extension .rc). Drops what was read for that module before.
SIMAPI void registerResources(HINSTANCE module, const std::string &rcPath);

// "FILE:LINE: message" of the last template file that could not be read, or
// of the last template that was missing; empty when none failed.
SIMAPI std::string lastResourceError();

// A DIB section whose texts are drawn when its pixels are asked for
// (settlePixels) instead of in TextOutA: a frame whose picture nobody looks
// at then costs the draw log alone. False when the handle is no DIB
// section. The win32 build holds the module's texts in its TextOutA hook
// and draws them with Windows' GDI, one such bitmap at a time.
SIMAPI bool deferPixels(HBITMAP bitmap);
// Every pixel black, as clearing its bits would make it.
SIMAPI void blankPixels(HBITMAP bitmap);
// The bits hold every text drawn so far.
SIMAPI void settlePixels(HBITMAP bitmap);

// TextOutA as a module's own call of it is taken: the text goes to the draw
// log (and is held on a deferred DIB section). For texts a module draws
// through the host, on the HUD's sketchpad.
SIMAPI BOOL moduleTextOut(HDC dc, int x, int y, LPCSTR text, int n);

// Back to the start state: no hidden libraries, answer IDNO, no registered
// resources, no module folders. Windows and GDI objects are left alone.
SIMAPI void resetConfiguration();

// The subset as a process starts it (sim/reset.h): the configuration above,
// no window (each gone without a message), no focus or active window, no
// posted message, no DC and no GDI object but the stock ones, last error 0.
// Kept as a process keeps them: registered window classes, loaded libraries,
// font caches, and the handle counters, so that no handle is used twice.
SIMAPI void reset();

} // namespace sim::win32

#endif
