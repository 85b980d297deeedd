// Registration of the editor page, its dispatch, and the core ship chooser.
// The page keeps nothing: its deck is asked for anew on every command.
#include "EditorPage.h"
#include "deck/Palvane.h"
#include "module/HelpRecords.h"
#include "module/Module.h"
#include "module/MultiStringList.h"
#include "module/Text.h"
#include "resource.h"

#include <cstdio>
#include <cstring>

namespace {

const WPARAM kEditorAddPage = 2;
const WPARAM kEditorGetVessel = 4;
const char kPageLabel[] = "Palvane";
const char kNoCoreItem[] = "none (select this item to detach Palvane)";
char kEditorPageTopic[] = "Palvane_se.htm";

Palvane *AsDeck(OBJHANDLE hVessel)
{
    return hVessel ? static_cast<Palvane *>(oapiGetVesselInterface(hVessel)) : NULL;
}

// Reads the chosen item back with a bound: an item longer than a core name
// can be is refused rather than cut to another ship's name.
void ChooseCore(HWND hPage, Palvane *deck)
{
    int index = static_cast<int>(SendDlgItemMessageA(hPage, IDC_CORELIST, CB_GETCURSEL, 0, 0));
    if (index == 0) {
        deck->DetachFromCore();
    } else if (index > 0) {
        LRESULT len = SendDlgItemMessageA(hPage, IDC_CORELIST, CB_GETLBTEXTLEN, index, 0);
        char name[256];
        if (len >= 0 && len < static_cast<LRESULT>(sizeof name) &&
            SendDlgItemMessageA(hPage, IDC_CORELIST, CB_GETLBTEXT, index,
                                reinterpret_cast<LPARAM>(name)) != CB_ERR)
            deck->ReassignCore(name);
    }
    FillCoreList(hPage, deck);
}

INT_PTR OnCommand(HWND hPage, WORD id, WORD code)
{
    if (id == IDHELP) {
        g_editorPageHelp.topic = kEditorPageTopic;
        oapiOpenHelp(&g_editorPageHelp);
        return TRUE;
    }
    if (id != IDC_CORELIST && id != IDC_APPLY_PAYLOAD && id != IDC_APPLY_ATTACH &&
        id != IDC_REFRESH)
        return FALSE;
    if (id == IDC_CORELIST && code != CBN_SELCHANGE)
        return TRUE;
    Palvane *deck = GetEditorVessel(hPage);
    if (!deck)
        return TRUE;
    switch (id) {
    case IDC_CORELIST:
        ChooseCore(hPage, deck);
        break;
    case IDC_APPLY_PAYLOAD:
        ApplyPayloadSettings(hPage, deck);
        FillPayloadSettings(hPage, deck);
        break;
    case IDC_APPLY_ATTACH:
        ApplyDefaultAttachmentForm(hPage, deck);
        FillDefaultAttachmentForm(hPage, deck);
        break;
    case IDC_REFRESH:
        FillCoreList(hPage, deck);
        FillPayloadSettings(hPage, deck);
        FillDefaultAttachmentForm(hPage, deck);
        break;
    }
    return TRUE;
}

} // namespace

DLLCLBK void secInit(HWND hEditor, OBJHANDLE hVessel)
{
    EditorPageSpec page;
    memset(&page, 0, sizeof page);
    memcpy(page.btnlabel, kPageLabel, sizeof kPageLabel);
    page.hDLL = ModuleInstance();
    page.ResId = IDD_EDITOR_PAGE;
    page.TabProc = EditorPageProc;
    SendMessageA(hEditor, WM_USER, kEditorAddPage, reinterpret_cast<LPARAM>(&page));
    Vorrel::DefineScenarioEditorPage(hEditor, hVessel);
}

Palvane *GetEditorVessel(HWND hPage)
{
    OBJHANDLE hVessel = NULL;
    SendMessageA(hPage, WM_USER, kEditorGetVessel, reinterpret_cast<LPARAM>(&hVessel));
    return AsDeck(hVessel);
}

INT_PTR CALLBACK EditorPageProc(HWND hPage, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Palvane *deck = AsDeck(reinterpret_cast<OBJHANDLE>(lParam));
        if (!deck)
            return FALSE;
        char heading[128];
        snprintf(heading, sizeof heading, "%s settings", deck->GetName());
        SetWindowTextA(GetDlgItem(hPage, IDC_HEADING), heading);
        FillCoreList(hPage, deck);
        FillPayloadSettings(hPage, deck);
        FillDefaultAttachmentForm(hPage, deck);
        return FALSE;
    }
    case WM_COMMAND:
        return OnCommand(hPage, LOWORD(wParam), HIWORD(wParam));
    }
    return FALSE;
}

void FillCoreList(HWND hPage, Palvane *deck)
{
    char buffer[kMultiStringListSize];
    int position = deck->BuildCoreCandidateList(buffer);
    SendDlgItemMessageA(hPage, IDC_CORELIST, CB_RESETCONTENT, 0, 0);
    SendDlgItemMessageA(hPage, IDC_CORELIST, CB_ADDSTRING, 0,
                        reinterpret_cast<LPARAM>(kNoCoreItem));
    MultiStringList::ForEach(buffer, [hPage](const char *name) {
        SendDlgItemMessageA(hPage, IDC_CORELIST, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    });
    // A core that is not among the items (its name did not fit, or it is
    // of a kind not offered) is no reason to show "none": nothing is
    // selected then, and choosing "none" is a change that detaches.
    int selection = position >= 0 ? position + 1 : deck->core ? -1 : 0;
    SendDlgItemMessageA(hPage, IDC_CORELIST, CB_SETCURSEL, selection, 0);
}

int Palvane::BuildCoreCandidateList(char *buffer)
{
    int position = -1, count = 0;
    MultiStringList list(buffer);
    OBJHANDLE self = GetHandle();
    DWORD n = oapiGetVesselCount();
    for (DWORD i = 0; i < n && !list.Full(); ++i) {
        OBJHANDLE h = oapiGetVesselByIndex(static_cast<int>(i));
        if (h == self || IsOwnPayload(h))
            continue;
        VESSEL *v = oapiGetVesselInterface(h);
        if (!v)
            continue;
        const char *cls = v->GetClassName();
        if (!cls || IsDeckClass(cls))
            continue;
        if (Vorrel::HasVesselVorrel(v))
            continue;
        const char *name = v->GetName();
        if (!name)
            continue;
        // The current core is marked only when its name made it into the
        // list, so the selection never points past the last item.
        if (list.Append(name)) {
            if (hCore && hCore == h)
                position = count;
            ++count;
        }
    }
    list.Close();
    return position;
}
