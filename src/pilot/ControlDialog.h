// The cargo control dialog (template 101) and the module's help records.
#ifndef PALVANE_PILOT_CONTROLDIALOG_H
#define PALVANE_PILOT_CONTROLDIALOG_H

#include "orbiter_sdk.h"

class Palvane;

INT_PTR CALLBACK ControlDialogProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);

void FillPayloadList(HWND hDlg, Palvane *deck);
void UpdateJettisonButton(HWND hDlg, Palvane *deck);
void UpdateFocusOption(HWND hDlg, Palvane *deck);
void UpdateDialogTitle(HWND hDlg, Palvane *deck);

#endif
