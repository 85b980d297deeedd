// The deck's read-out on the HUD: core ship, payload slots, jettison
// settings, the jettison notice and a hint while the control dialog is
// closed. The device context leaves the draw as it came.
#include "deck/Palvane.h"
#include "module/Text.h"

#include <cmath>
#include <cstring>

namespace {

const COLORREF kNoticeColour = 0x000000FF;

// Restores the device context on every way out of the draw.
class SavedDC {
public:
    explicit SavedDC(HDC hDC) : hDC_(hDC), id_(SaveDC(hDC)) {}
    ~SavedDC() { RestoreDC(hDC_, id_); }
    SavedDC(const SavedDC &) = delete;
    SavedDC &operator=(const SavedDC &) = delete;

private:
    HDC hDC_;
    int id_;
};

int Floor(double v) { return static_cast<int>(std::floor(v)); }

COLORREF Dimmed(COLORREF c)
{
    return RGB(static_cast<int>(GetRValue(c) / 1.7), static_cast<int>(GetGValue(c) / 1.7),
               static_cast<int>(GetBValue(c) / 1.7));
}

HFONT MakeFont(int height, int weight, DWORD underline)
{
    return CreateFontA(height, 0, 0, 0, weight, 0, underline, 0, 0, 0, 0, 0, 0, "Arial");
}

void Draw(HDC hDC, int x, int y, const char *text)
{
    TextOutA(hDC, x, y, text, static_cast<int>(strlen(text)));
}

void Draw(HDC hDC, int x, int y, const LineText &line)
{
    TextOutA(hDC, x, y, line.Text(), line.Length());
}

} // namespace

void Palvane::clbkDrawHUD(int mode, const HUDPAINTSPEC *hps, HDC hDC)
{
    SavedDC saved(hDC);
    BlankMfds();

    const int W = hps->W, H = hps->H;
    const int margin = Floor(W / 120.0);
    const int top = Floor(H / 5.4);
    const int column = Floor(W / 3.0);
    const double tall = std::floor(H / 2.8);
    const int line = Floor(tall / 14);
    const int right = W - column - margin;

    const COLORREF hudColour = GetTextColor(hDC);
    HFONT heading = MakeFont(line, FW_BOLD, 1);
    HFONT body = MakeFont(line, FW_NORMAL, 0);
    HGDIOBJ previous = SelectObject(hDC, heading);
    SetTextAlign(hDC, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    SetBkMode(hDC, TRANSPARENT);

    char text[128];
    // The lines are built piece by piece: "%s, Palvane status", "payload %d:
    // %s,    mass %5.2f t", "speed:   %3.1f m/s" and so on, cut as one
    // formatting of the whole line would cut them.
    Draw(hDC, margin + 10, top + 2 * line,
         LineText(text, sizeof text).Add(coreName).Add(", Palvane status"));
    Draw(hDC, right + 10, top + 2 * line, "Jettison parameters");

    SelectObject(hDC, body);
    if (Vorrel::IsAllDetached(this)) {
        Draw(hDC, margin + 20, top + 4 * line, "no payloads");
    } else {
        // The last slot that holds a payload ends the list; all slots are
        // listed when none answers.
        int last = kMaxPayloads - 1;
        for (int i = kMaxPayloads - 1; i >= 0; --i)
            if (Vorrel::GetPayloadByIndex(this, i)) {
                last = i;
                break;
            }
        for (int i = 0; i <= last; ++i) {
            char name[32];
            name[0] = '\0';
            Vorrel::GetPayloadName(this, i, name, sizeof name);
            name[sizeof name - 1] = '\0';
            double mass = Vorrel::GetPayloadMass(this, i);
            LineText slot(text, sizeof text);
            slot.Add("payload ").Add(i + 1).Add(":   ").Add(name);
            if (mass > 0)
                slot.Add(",    mass ").AddFixed(mass / 1000, 5, 2).Add(" t");
            Draw(hDC, margin + 20, top + (4 + i) * line, slot);
        }
    }

    Draw(hDC, right + 20, top + 4 * line,
         LineText(text, sizeof text)
             .Add("speed:   ")
             .AddFixed(Vorrel::GetDetachSpeed(this), 3, 1)
             .Add(" m/s"));
    Draw(hDC, right + 20, top + 5 * line,
         LineText(text, sizeof text)
             .Add("interval:   ")
             .Add(TruncToInt(Vorrel::GetDetachInterval(this)))
             .Add(" s"));

    if (noticeTimer < 0) {
        SetTextColor(hDC, kNoticeColour);
        Draw(hDC, right + 10, top + 8 * line,
             LineText(text, sizeof text).Add("Payload ").Add(jettisonedName).Add(" jettisoned"));
    }
    if (!hCtrlDlg) {
        SelectObject(hDC, body);
        SetTextColor(hDC, Dimmed(hudColour));
        SetTextAlign(hDC, TA_CENTER | TA_TOP | TA_NOUPDATECP);
        Draw(hDC, W / 2, H - 4 * line, "[Ctrl+space] - open control dialog");
    }

    SelectObject(hDC, previous);
    DeleteObject(heading);
    DeleteObject(body);
}
