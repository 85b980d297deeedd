// The deck's page in the scenario editor (template 200).
#ifndef PALVANE_EDITOR_EDITORPAGE_H
#define PALVANE_EDITOR_EDITORPAGE_H

#include "orbiter_sdk.h"

class Palvane;

INT_PTR CALLBACK EditorPageProc(HWND hPage, UINT msg, WPARAM wParam, LPARAM lParam);
Palvane *GetEditorVessel(HWND hPage);
void FillCoreList(HWND hPage, Palvane *deck);

// The two forms of the page.
void FillPayloadSettings(HWND hPage, Palvane *deck);
void ApplyPayloadSettings(HWND hPage, Palvane *deck);
void FillDefaultAttachmentForm(HWND hPage, Palvane *deck);
void ApplyDefaultAttachmentForm(HWND hPage, Palvane *deck);

#endif
