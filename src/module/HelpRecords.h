// The module's two help records, for the control dialog and the editor
// page: the help file and its contents, shared by all decks. Each user
// stores its topic just before its request.
#ifndef PALVANE_MODULE_HELPRECORDS_H
#define PALVANE_MODULE_HELPRECORDS_H

#include "orbiter_sdk.h"

extern HELPCONTEXT g_controlDialogHelp;
extern HELPCONTEXT g_editorPageHelp;

#endif
