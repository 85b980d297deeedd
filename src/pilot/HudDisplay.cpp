// The deck's read-out on the HUD: core ship, payload slots, jettison
// settings, the jettison notice and a hint while the control dialog is
// closed. One layout and one set of lines, drawn on the host's sketchpad
// (VESSEL3) or on a device context (VESSEL2, for a host that calls that);
// the device context leaves the draw as it came, the sketchpad with the font
// and text colour it came with.
#include "deck/Palvane.h"
#include "module/Text.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

const COLORREF kNoticeColour = 0x000000FF;

int Floor(double v) { return static_cast<int>(std::floor(v)); }

// Where the lines go, from the HUD's size in pixels; line is also the
// height of both fonts.
struct Layout {
    explicit Layout(const HUDPAINTSPEC &hps)
        : W(hps.W), H(hps.H), margin(Floor(W / 120.0)), top(Floor(H / 5.4)), column(Floor(W / 3.0)),
          line(Floor(std::floor(H / 2.8) / 14)), right(W - column - margin)
    {
    }
    int W, H, margin, top, column, line, right;
};

COLORREF Dimmed(COLORREF c)
{
    return RGB(static_cast<int>(GetRValue(c) / 1.7), static_cast<int>(GetGValue(c) / 1.7),
               static_cast<int>(GetBValue(c) / 1.7));
}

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

// The read-out's text on a device context: the HUD colour read, both fonts
// made, the heading selected, left and top aligned, transparent; the font
// found is selected again and both fonts deleted at the end.
class DcText {
public:
    DcText(HDC hDC, int height)
        : hDC_(hDC), hudColour_(GetTextColor(hDC)), heading_(MakeFont(height, FW_BOLD, 1)),
          body_(MakeFont(height, FW_NORMAL, 0)), previous_(SelectObject(hDC, heading_))
    {
        SetTextAlign(hDC, TA_LEFT | TA_TOP | TA_NOUPDATECP);
        SetBkMode(hDC, TRANSPARENT);
    }
    ~DcText()
    {
        SelectObject(hDC_, previous_);
        DeleteObject(heading_);
        DeleteObject(body_);
    }
    DcText(const DcText &) = delete;
    DcText &operator=(const DcText &) = delete;

    COLORREF HudColour() const { return hudColour_; }
    void Body() { SelectObject(hDC_, body_); }
    void Colour(COLORREF c) { SetTextColor(hDC_, c); }
    void Centred() { SetTextAlign(hDC_, TA_CENTER | TA_TOP | TA_NOUPDATECP); }
    void Text(int x, int y, const char *text, int n) { TextOutA(hDC_, x, y, text, n); }

private:
    static HFONT MakeFont(int height, int weight, DWORD underline)
    {
        return CreateFontA(height, 0, 0, 0, weight, 0, underline, 0, 0, 0, 0, 0, 0, "Arial");
    }

    HDC hDC_;
    COLORREF hudColour_;
    HFONT heading_, body_;
    HGDIOBJ previous_;
};

// The face of both fonts on a sketchpad, in a buffer of the module's own:
// the host takes a char *.
char g_arial[] = "Arial";

// The read-out's text on a sketchpad: the HUD colour read (a sketchpad tells
// its text colour only as the colour it replaces, so it is set back at
// once), both fonts made by the host, the heading set, left and top aligned,
// transparent; the font and text colour found are set again and both fonts
// released at the end. No entry after Text is called: those differ between
// the host's versions.
class SketchpadText {
public:
    SketchpadText(oapi::Sketchpad *skp, int height)
        : skp_(skp), hudColour_(ReadColour(skp)),
          heading_(oapiCreateFont(height, true, g_arial,
                                  static_cast<FontStyle>(FONT_BOLD | FONT_UNDERLINE))),
          body_(oapiCreateFont(height, true, g_arial, FONT_NORMAL)),
          previous_(skp->SetFont(heading_))
    {
        skp->SetTextAlign(oapi::Sketchpad::LEFT, oapi::Sketchpad::TOP);
        skp->SetBackgroundMode(oapi::Sketchpad::BK_TRANSPARENT);
    }
    ~SketchpadText()
    {
        skp_->SetFont(previous_);
        skp_->SetTextColor(hudColour_);
        oapiReleaseFont(heading_);
        oapiReleaseFont(body_);
    }
    SketchpadText(const SketchpadText &) = delete;
    SketchpadText &operator=(const SketchpadText &) = delete;

    COLORREF HudColour() const { return hudColour_; }
    void Body() { skp_->SetFont(body_); }
    void Colour(COLORREF c) { skp_->SetTextColor(c); }
    void Centred() { skp_->SetTextAlign(oapi::Sketchpad::CENTER, oapi::Sketchpad::TOP); }
    void Text(int x, int y, const char *text, int n) { skp_->Text(x, y, text, n); }

private:
    static COLORREF ReadColour(oapi::Sketchpad *skp)
    {
        const DWORD colour = skp->SetTextColor(0);
        skp->SetTextColor(colour);
        return colour;
    }

    oapi::Sketchpad *skp_;
    COLORREF hudColour_;
    oapi::Font *heading_, *body_, *previous_;
};

// The lines, in the order they are drawn, each formatted into the line
// buffer by one snprintf and drawn as far as it fits: 127 characters.
template <class Surface> void DrawReadout(Palvane &deck, const Layout &l, Surface &s)
{
    char text[128];
    auto draw = [&](int x, int y, int n) {
        s.Text(x, y, text, n < 0 ? 0 : n < int(sizeof text) ? n : int(sizeof text) - 1);
    };
    auto drawText = [&](int x, int y, const char *t) {
        s.Text(x, y, t, static_cast<int>(std::strlen(t)));
    };

    draw(l.margin + 10, l.top + 2 * l.line,
         snprintf(text, sizeof text, "%s, Palvane status", deck.coreName));
    drawText(l.right + 10, l.top + 2 * l.line, "Jettison parameters");

    s.Body();
    if (Vorrel::IsAllDetached(&deck)) {
        drawText(l.margin + 20, l.top + 4 * l.line, "no payloads");
    } else {
        // The last slot that holds a payload ends the list; all slots are
        // listed when none answers.
        int last = kMaxPayloads - 1;
        for (int i = kMaxPayloads - 1; i >= 0; --i)
            if (Vorrel::GetPayloadByIndex(&deck, i)) {
                last = i;
                break;
            }
        for (int i = 0; i <= last; ++i) {
            char name[32];
            name[0] = '\0';
            Vorrel::GetPayloadName(&deck, i, name, sizeof name);
            name[sizeof name - 1] = '\0';
            const double mass = Vorrel::GetPayloadMass(&deck, i);
            const int n = mass > 0
                              ? snprintf(text, sizeof text, "payload %d:   %s,    mass %5.2f t",
                                         i + 1, name, mass / 1000)
                              : snprintf(text, sizeof text, "payload %d:   %s", i + 1, name);
            draw(l.margin + 20, l.top + (4 + i) * l.line, n);
        }
    }

    draw(l.right + 20, l.top + 4 * l.line,
         snprintf(text, sizeof text, "speed:   %3.1f m/s", Vorrel::GetDetachSpeed(&deck)));
    draw(l.right + 20, l.top + 5 * l.line,
         snprintf(text, sizeof text, "interval:   %d s",
                  TruncToInt(Vorrel::GetDetachInterval(&deck))));

    if (deck.noticeTimer < 0) {
        s.Colour(kNoticeColour);
        draw(l.right + 10, l.top + 8 * l.line,
             snprintf(text, sizeof text, "Payload %s jettisoned", deck.jettisonedName));
    }
    if (!deck.hCtrlDlg) {
        s.Body();
        s.Colour(Dimmed(s.HudColour()));
        s.Centred();
        drawText(l.W / 2, l.H - 4 * l.line, "[Ctrl+space] - open control dialog");
    }
}

} // namespace

void Palvane::clbkDrawHUD(int mode, const HUDPAINTSPEC *hps, HDC hDC)
{
    SavedDC saved(hDC);
    BlankMfds();
    const Layout layout(*hps);
    DcText text(hDC, layout.line);
    DrawReadout(*this, layout, text);
}

bool Palvane::clbkDrawHUD(int mode, const HUDPAINTSPEC *hps, oapi::Sketchpad *skp)
{
    BlankMfds();
    const Layout layout(*hps);
    SketchpadText text(skp, layout.line);
    DrawReadout(*this, layout, text);
    return true;
}
