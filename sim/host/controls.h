// What a person does to a dialog's controls, done through Win32 messages as
// Windows delivers them (BM_CLICK, CB_SETCURSEL + CBN_SELCHANGE, WM_CHAR),
// and what a person sees of them (texts, items, selection, checks, enabled).
// Shared by the control dialogs and the scenario editor's pages. Leaves out
// mouse and keyboard focus, list boxes and every control kind the module
// does not use.
#ifndef PALVANE_SIM_CONTROLS_H
#define PALVANE_SIM_CONTROLS_H

#include "host.h"

namespace sim {

SIMAPI std::string windowText(HWND w);
SIMAPI Json controlsJson(HWND dlg);
SIMAPI Action clickControl(HWND dlg, int id);
SIMAPI Action selectItem(HWND dlg, int id, int index);
SIMAPI Action checkControl(HWND dlg, int id, bool on);
SIMAPI Action typeText(HWND dlg, int id, const std::string &text);
// WM_COMMAND with a command id, as a frame or page button sends it.
SIMAPI void sendCommand(HWND dlg, int id);

} // namespace sim

#endif
