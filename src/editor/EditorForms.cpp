// The page's two forms: jettison settings with the focus option, and the
// default attachment of payload slots. Both show what the library holds and
// apply through the deck, with one beep for a refused Apply.
#include "EditorPage.h"
#include "deck/Palvane.h"
#include "module/Text.h"
#include "resource.h"

#include <cstdio>
#include <cstdlib>

namespace {

const int kSpeedLimit = 6;
const int kIntervalLimit = 2;
const int kPositionLimit = 7;
// The largest limit given to FillRow and ReadRow: their buffers are sized by it, so a wider row
// needs a larger buffer too.
const int kAxisLimit = 8;

// Rows of the attachment form, columns X, Y, Z.
const int kPositionIds[3] = {IDC_POS_X, IDC_POS_Y, IDC_POS_Z};
const int kDirectionIds[3] = {IDC_DIR_X, IDC_DIR_Y, IDC_DIR_Z};
const int kRotationIds[3] = {IDC_ROT_X, IDC_ROT_Y, IDC_ROT_Z};

// EM_LIMITTEXT bounds only what the user types, not text set by the program, so callers cut the
// text to the limit first.
void SetField(HWND hPage, int id, const char *text, int limit)
{
    SetWindowTextA(GetDlgItem(hPage, id), text);
    SendDlgItemMessageA(hPage, id, EM_LIMITTEXT, limit, 0);
}

// Reads at most limit characters (the buffer holds limit + 1).
void ReadField(HWND hPage, int id, char *text, int limit)
{
    // If the control yields no text the buffer is still a valid empty string, which the callers
    // convert to 0.
    text[0] = '\0';
    GetWindowTextA(GetDlgItem(hPage, id), text, limit + 1);
}

void FillRow(HWND hPage, const int ids[3], const VECTOR3 &v, const char *format, int limit)
{
    for (int k = 0; k < 3; ++k) {
        char text[kAxisLimit + 1];
        // Cuts at limit characters: -0.70711 fills an axis field's eight exactly, while -1234.50
        // in a position field's seven becomes -1234.5.
        snprintf(text, limit + 1, format, v.data[k]);
        SetField(hPage, ids[k], text, limit);
    }
}

VECTOR3 ReadRow(HWND hPage, const int ids[3], int limit)
{
    VECTOR3 v;
    for (int k = 0; k < 3; ++k) {
        char text[kAxisLimit + 1];
        ReadField(hPage, ids[k], text, limit);
        // Converts the leading number and ignores what follows; a field without one counts as 0,
        // so no input stops an Apply here.
        v.data[k] = strtod(text, NULL);
    }
    return v;
}

} // namespace

void FillPayloadSettings(HWND hPage, Palvane *deck)
{
    CheckDlgButton(hPage, IDC_ED_SENDFOCUS,
                   Vorrel::GetSendFocusStrong(deck) ? BST_CHECKED : BST_UNCHECKED);
    char speed[kSpeedLimit + 1];
    // Padded to four characters, so 1.0 shows with a leading blank, which strtod skips when the
    // field is read back.
    snprintf(speed, sizeof speed, "%4.1f", Vorrel::GetDetachSpeed(deck));
    SetField(hPage, IDC_SPEED, speed, kSpeedLimit);
    char interval[kIntervalLimit + 1];
    snprintf(interval, sizeof interval, "%d", TruncToInt(Vorrel::GetDetachInterval(deck)));
    SetField(hPage, IDC_INTERVAL, interval, kIntervalLimit);
}

void ApplyPayloadSettings(HWND hPage, Palvane *deck)
{
    char speed[kSpeedLimit + 1];
    ReadField(hPage, IDC_SPEED, speed, kSpeedLimit);
    char interval[kIntervalLimit + 1];
    ReadField(hPage, IDC_INTERVAL, interval, kIntervalLimit);
    deck->SetSendFocusOption(IsDlgButtonChecked(hPage, IDC_ED_SENDFOCUS) != 0);
    deck->jettisonSpeed = strtod(speed, NULL);
    // Whole numbers only; two characters allow -9 to 99.
    deck->jettisonInterval = atoi(interval);
    // Speed and interval are refused separately: one may take effect although the beep sounds. The
    // deck replaces a refused value with the library's, which the page shows when it refills the
    // form after this call.
    if (!deck->ApplyJettisonSettings())
        MessageBeep(0xFFFFFFFF);
}

void FillDefaultAttachmentForm(HWND hPage, Palvane *deck)
{
    VECTOR3 pos, dir, rot;
    Vorrel::GetDefaultAttachmentParams(deck, pos, dir, rot);
    FillRow(hPage, kPositionIds, pos, "%3.2f", kPositionLimit);
    FillRow(hPage, kDirectionIds, dir, "%0.5f", kAxisLimit);
    FillRow(hPage, kRotationIds, rot, "%0.5f", kAxisLimit);
}

// Sends what the fields show, so an untouched position of 1.234 goes back as 1.23. Taken or
// refused, the deck then gives every payload slot the default orientation in force, leaving slot
// positions alone.
void ApplyDefaultAttachmentForm(HWND hPage, Palvane *deck)
{
    VECTOR3 pos = ReadRow(hPage, kPositionIds, kPositionLimit);
    VECTOR3 dir = ReadRow(hPage, kDirectionIds, kAxisLimit);
    VECTOR3 rot = ReadRow(hPage, kRotationIds, kAxisLimit);
    if (!deck->SetDefaultAttachment(pos, dir, rot))
        MessageBeep(0xFFFFFFFF);
}
