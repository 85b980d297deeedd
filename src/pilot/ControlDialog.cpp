// The cargo control dialog: slot list, single and full jettison, and the
// option that hands the focus to a jettisoned vessel. It keeps no state:
// everything is rebuilt from the deck and the payload library.
#include "ControlDialog.h"
#include "deck/Palvane.h"
#include "module/HelpRecords.h"
#include "module/Module.h"
#include "module/MultiStringList.h"
#include "module/Text.h"
#include "resource.h"

#include <cstdio>

namespace {
char kControlDialogTopic[] = "Palvane_cd.htm";
const DWORD kControlDialogFlags = DLG_ALLOWMULTI | DLG_CAPTIONCLOSE | DLG_CAPTIONHELP;
} // namespace

// The buffer must hold kMultiStringListSize bytes. Empty slots before the last payload keep their
// entry, so an item's position in the list is its slot index: payloads in slots 0 and 2 give "1.
// ...", "2. ... empty slot ..." and "3. ...".
void Palvane::BuildPayloadList(char *buffer)
{
    // Stays 0 when no slot is occupied, so the list still gets one entry, for an empty slot 1.
    int last = 0;
    for (int i = 0; i < kMaxPayloads; ++i)
        if (Vorrel::GetPayloadByIndex(this, i))
            last = i;
    MultiStringList list(buffer);
    for (int i = 0; i <= last && !list.Full(); ++i) {
        char text[64];
        if (Vorrel::GetPayloadByIndex(this, i)) {
            // At most 57 characters of name, so the 64 bytes of text also hold a slot number of up
            // to four digits, the dot, the space and the NUL.
            char name[58];
            name[0] = '\0';
            Vorrel::GetPayloadName(this, i, name, sizeof name);
            name[sizeof name - 1] = '\0';
            snprintf(text, sizeof text, "%d. %s", i + 1, name);
        } else {
            snprintf(text, sizeof text, "%d. ... empty slot ...", i + 1);
        }
        list.Append(text);
    }
    list.Close();
}

void Palvane::ServeDialogRequest()
{
    // A request waits until the deck has the focus; a dialog already open,
    // or one that fails to open, serves it all the same.
    if (!openDlgRequest || !hasFocus)
        return;
    // DLG_ALLOWMULTI alone would let a second request open another dialog; the kept handle limits
    // each deck to one.
    if (!hCtrlDlg)
        hCtrlDlg = oapiOpenDialogEx(ModuleInstance(), IDD_CTRL, ControlDialogProc,
                                    kControlDialogFlags, this);
    openDlgRequest = false;
}

void Palvane::SetSendFocusOption(int on)
{
    Vorrel::SetSendFocusStrong(this, on != 0);
    // What the library keeps is what is in force, shown and saved.
    sendFocus = Vorrel::GetSendFocusStrong(this);
    RefreshDialog(MSG_REFRESH_FOCUS_OPTION);
}

// Selects the first item again, whatever was chosen before. CB_SETCURSEL sends no CBN_SELCHANGE,
// so callers must run UpdateJettisonButton afterwards.
void FillPayloadList(HWND hDlg, Palvane *deck)
{
    char buffer[kMultiStringListSize];
    deck->BuildPayloadList(buffer);
    SendDlgItemMessageA(hDlg, IDC_PAYLOADLIST, CB_RESETCONTENT, 0, 0);
    MultiStringList::ForEach(buffer, [hDlg](const char *text) {
        SendDlgItemMessageA(hDlg, IDC_PAYLOADLIST, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    });
    SendDlgItemMessageA(hDlg, IDC_PAYLOADLIST, CB_SETCURSEL, 0, 0);
}

void UpdateJettisonButton(HWND hDlg, Palvane *deck)
{
    int index = static_cast<int>(SendDlgItemMessageA(hDlg, IDC_PAYLOADLIST, CB_GETCURSEL, 0, 0));
    // One call after the other: as arguments of one call their order would
    // be the compiler's.
    BOOL held = Vorrel::GetPayloadByIndex(deck, index) != NULL;
    EnableWindow(GetDlgItem(hDlg, IDC_JETTISON), held);
}

void UpdateFocusOption(HWND hDlg, Palvane *deck)
{
    CheckDlgButton(hDlg, IDC_SENDFOCUS,
                   Vorrel::GetSendFocusStrong(deck) ? BST_CHECKED : BST_UNCHECKED);
}

void UpdateDialogTitle(HWND hDlg, Palvane *deck)
{
    char name[64];
    // Cut to 63 characters, so the whole title fits its buffer.
    CopyText(name, sizeof name, deck->coreName);
    char title[256];
    snprintf(title, sizeof title, "%s (Palvane controls)", name);
    SetWindowTextA(hDlg, title);
}

namespace {

INT_PTR OnCommand(HWND hDlg, Palvane *deck, WORD id, WORD code)
{
    switch (id) {
    case IDCANCEL:
        // Cleared before closing, so that the deck no longer holds the handle of a dialog being
        // destroyed and a later request can open a new one.
        deck->hCtrlDlg = NULL;
        oapiCloseDialog(hDlg);
        return 0;
    case IDHELP:
        g_controlDialogHelp.topic = kControlDialogTopic;
        oapiOpenHelp(&g_controlDialogHelp);
        return TRUE;
    case IDC_JETTISON:
        deck->JettisonSlot(
            static_cast<int>(SendDlgItemMessageA(hDlg, IDC_PAYLOADLIST, CB_GETCURSEL, 0, 0)));
        return 0;
    case IDC_JETTISONALL:
        deck->JettisonAll();
        return 0;
    case IDC_SENDFOCUS:
        // The deck passes the choice to the library and then asks for a refresh, so the box ends
        // up showing what the library kept.
        deck->SetSendFocusOption(static_cast<int>(IsDlgButtonChecked(hDlg, IDC_SENDFOCUS)));
        return 0;
    case IDC_PAYLOADLIST:
        if (code == CBN_SELCHANGE)
            UpdateJettisonButton(hDlg, deck);
        return 0;
    }
    return 0;
}

} // namespace

INT_PTR CALLBACK ControlDialogProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_INITDIALOG) {
        // While the dialog is being created the deck comes from lParam, the last argument given to
        // oapiOpenDialogEx; later messages get it from the dialog context.
        Palvane *deck = reinterpret_cast<Palvane *>(lParam);
        UpdateDialogTitle(hDlg, deck);
        FillPayloadList(hDlg, deck);
        UpdateJettisonButton(hDlg, deck);
        UpdateFocusOption(hDlg, deck);
        // FALSE tells Windows not to set the default keyboard focus.
        return FALSE;
    }
    Palvane *deck = static_cast<Palvane *>(oapiGetDialogContext(hDlg));
    // Messages that arrive before the dialog knows its deck go to the host.
    if (deck) {
        switch (msg) {
        case WM_DESTROY:
            // Covers a dialog destroyed without IDCANCEL; after IDCANCEL the handle is already
            // NULL and this changes nothing.
            deck->hCtrlDlg = NULL;
            return 0;
        case WM_COMMAND:
            return OnCommand(hDlg, deck, LOWORD(wParam), HIWORD(wParam));
        case MSG_REFRESH_LIST:
            // The list goes first, because the button's state depends on the selection that
            // refilling resets.
            FillPayloadList(hDlg, deck);
            UpdateJettisonButton(hDlg, deck);
            return 0;
        case MSG_REFRESH_FOCUS_OPTION:
            UpdateFocusOption(hDlg, deck);
            return 0;
        case MSG_REFRESH_TITLE:
            UpdateDialogTitle(hDlg, deck);
            return 0;
        }
    }
    return oapiDefDialogProc(hDlg, msg, wParam, lParam);
}
