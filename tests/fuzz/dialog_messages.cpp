// The control dialog and the editor page receiving the messages the host
// and Windows can send them, with any parameters, between what a pilot and
// an author do (clicks, selections, ticks, typing, keys, frames, closing and
// opening the windows) and vessels that go and come while they are open.
//
// Honest about the host: a window's lifecycle messages (WM_NCCREATE,
// WM_CREATE, WM_INITDIALOG, WM_DESTROY, WM_NCDESTROY) come only from
// creating and destroying it, so they are not sent loose; a message whose
// lParam is a pointer (texts, buffers, the page's WM_USER / 4 answer) gets
// one of the host's own; every other message number, wParam and lParam is
// any value.
#include "FuzzSession.h"
#include "host/controls.h"
#include "resource.h"

#include <algorithm>

namespace {

const UINT kMessages[] = {WM_COMMAND,       WM_COMMAND,   WM_COMMAND,   WM_COMMAND,    WM_APP + 1,
                          WM_APP + 2,       WM_APP + 3,   WM_CLOSE,     WM_SETTEXT,    WM_GETTEXT,
                          WM_GETTEXTLENGTH, WM_SETFONT,   WM_GETFONT,   WM_SHOWWINDOW, WM_ENABLE,
                          WM_SETFOCUS,      WM_KILLFOCUS, WM_KEYDOWN,   WM_KEYUP,      WM_CHAR,
                          WM_LBUTTONDOWN,   WM_LBUTTONUP, WM_USER,      WM_USER + 1,   WM_APP,
                          WM_NULL,          BM_CLICK,     CB_GETCURSEL, EM_LIMITTEXT,  WM_PASTE};

const int kIds[] = {IDCANCEL,         IDOK,
                    IDHELP,           IDC_PAYLOADLIST,
                    IDC_SENDFOCUS,    IDC_JETTISON,
                    IDC_JETTISONALL,  IDC_CORELIST,
                    IDC_ED_SENDFOCUS, IDC_APPLY_PAYLOAD,
                    IDC_APPLY_ATTACH, IDC_REFRESH,
                    IDC_SPEED,        IDC_INTERVAL,
                    IDC_POS_X,        IDC_ROT_Z};

bool lifecycle(UINT msg)
{
    return msg == WM_NCCREATE || msg == WM_CREATE || msg == WM_INITDIALOG || msg == WM_DESTROY ||
           msg == WM_NCDESTROY;
}

// Messages whose lParam the receiver (or the journal) reads as a text.
bool textParameter(UINT msg)
{
    return msg == WM_SETTEXT || msg == CB_ADDSTRING || msg == CB_INSERTSTRING ||
           msg == CB_FINDSTRING || msg == CB_FINDSTRINGEXACT || msg == CB_SELECTSTRING ||
           msg == EM_REPLACESEL;
}

// Messages whose lParam (and wParam) the receiver fills as a buffer.
bool bufferParameter(UINT msg)
{
    return msg == WM_GETTEXT || msg == CB_GETLBTEXT || msg == EM_GETSEL;
}

struct Run {
    fuzz::Bytes &in;
    fuzz::Session &s;

    SimVessel *Deck() const { return s.host->find("Deck1"); }
    HWND Dialog() const { return Deck() ? s.host->dialogOf(Deck()) : nullptr; }
    HWND Page() const { return s.host->editorPageWindow(); }

    void Message(HWND w, bool page)
    {
        uint8_t pick = in.byte();
        UINT msg = pick < 0x80 ? kMessages[pick % (sizeof kMessages / sizeof kMessages[0])]
                               : UINT(in.word(4));
        WPARAM wp = WPARAM(in.word(8));
        LPARAM lp = LPARAM(in.word(8));
        if (!w || lifecycle(msg))
            return;
        if (msg == WM_COMMAND && pick < 0x40)
            wp = MAKEWPARAM(kIds[in.byte() % (sizeof kIds / sizeof kIds[0])], WORD(wp >> 16));
        std::string text = in.line();
        static char buffer[1024];
        static DWORD selection[2];
        static OBJHANDLE answer;
        if (textParameter(msg)) {
            lp = LPARAM(text.c_str());
        } else if (bufferParameter(msg)) {
            wp = msg == EM_GETSEL ? WPARAM(&selection[0]) : std::min<WPARAM>(wp, sizeof buffer);
            lp = msg == EM_GETSEL ? LPARAM(&selection[1]) : LPARAM(buffer);
        } else if (page && msg == WM_USER && LOWORD(wp) == 4) {
            lp = LPARAM(&answer);
        }
        SendMessageA(w, msg, wp, lp);
    }

    // What a person does to a control of the window: click, select, tick or type.
    void Person(HWND w)
    {
        uint8_t which = in.byte(), act = in.byte(), arg = in.byte();
        if (!w)
            return;
        HWND c = GetWindow(w, GW_CHILD);
        for (int i = which % 32; c && i > 0; --i)
            c = GetWindow(c, GW_HWNDNEXT);
        if (!c)
            return;
        int id = GetDlgCtrlID(c);
        switch (act % 4) {
        case 0:
            sim::clickControl(w, id);
            break;
        case 1:
            sim::selectItem(w, id, int(arg % 24) - 1);
            break;
        case 2:
            sim::checkControl(w, id, arg & 1);
            break;
        default:
            sim::typeText(w, id, in.line());
            break;
        }
    }

    void Key(uint8_t k)
    {
        static const char *const keys[] = {"J",      "Ctrl+1",     "Ctrl+5",
                                           "Ctrl+0", "Ctrl+Space", "Shift+J"};
        sim::KeyPress press;
        if (sim::parseKey(keys[k % 6], press))
            s.host->key(press);
    }

    // A vessel goes, or comes back, while the windows are open.
    void Vessel(uint8_t which)
    {
        static const char *const names[][2] = {
            {"Hauler1", "Hauler"}, {"Crate1", "Crate"}, {"Tank1", "Tank"}, {"Deck1", "Palvane"}};
        const char *const *v = names[which % 4];
        std::string error;
        if (SimVessel *there = s.host->find(v[0]))
            s.host->remove(there);
        else
            s.host->create(v[0], v[1], &error);
    }

    void Step()
    {
        uint8_t op = in.byte();
        switch (op % 9) {
        case 0:
            Message(Dialog(), false);
            break;
        case 1:
            Message(Page(), true);
            break;
        case 2:
            if (Deck())
                s.host->dialogFrameButton(Deck(), op & 0x80 ? IDHELP : IDCANCEL);
            break;
        case 3:
            Key(4);
            s.host->frame(0.1);
            break;
        case 4:
            s.host->frame(0.1);
            break;
        case 5:
            if (s.host->editorOpen())
                s.host->closeEditor();
            else if (Deck())
                s.host->openEditor(Deck());
            break;
        case 6:
            Person(op & 0x80 ? Page() : Dialog());
            break;
        case 7:
            Key(in.byte());
            break;
        default:
            Vessel(in.byte());
            break;
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Bytes in(data, size);
    fuzz::Session s(fuzz::Journaled(data, size));
    if (!s.Start(fuzz::CoupledDeck()))
        fuzz::broken("the dialog scenario does not start");
    s.host->frame(0.1); // opens the control dialog
    s.host->openEditor(s.host->find("Deck1"));
    Run run{in, s};
    for (int i = 0; i < 64 && !in.empty(); ++i)
        run.Step();
    s.host->closeEditor();
    s.ReloadSaved();
    return 0;
}
