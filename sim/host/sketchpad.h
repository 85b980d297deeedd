// The HUD's sketchpad: the oapi::Sketchpad that a vessel's VESSEL3 HUD
// callback draws on, over the HUD's device context and GDI (the Win32 subset
// natively, Windows' in the win32 build), and the fonts oapiCreateFont makes
// for it. Models for real the entries up to Text: fonts, text colour and
// alignment, background colour and mode, the origin, and the text, which
// goes to the draw log as a module's own TextOutA does. Each draw on it
// starts with the device context's state saved, no font of its own and the
// origin at 0, 0, and ends with that state restored. Leaves
// out pens and brushes (SetPen and SetBrush change nothing and answer null),
// the text's measures (GetCharSize and GetTextWidth answer 0) and every entry
// after Text, which no module may call (their places differ between the
// simulator's versions).
#ifndef PALVANE_SIM_SKETCHPAD_H
#define PALVANE_SIM_SKETCHPAD_H

#include "journal.h"
#include "orbiter_sdk.h"

#include <cstddef>

namespace sim {

class SIMAPI HudSketchpad final : public oapi::Sketchpad {
public:
    // Named "hud sketchpad" in records while it lasts.
    explicit HudSketchpad(HDC dc);
    ~HudSketchpad() override;
    void beginDraw();
    void endDraw();
    HudSketchpad(const HudSketchpad &) = delete;
    HudSketchpad &operator=(const HudSketchpad &) = delete;

    oapi::Font *SetFont(oapi::Font *font) override;
    oapi::Pen *SetPen(oapi::Pen *pen) override;
    oapi::Brush *SetBrush(oapi::Brush *brush) override;
    void SetTextAlign(TAlign_horizontal tah, TAlign_vertical tav) override;
    DWORD SetTextColor(DWORD col) override;
    DWORD SetBackgroundColor(DWORD col) override;
    void SetBackgroundMode(BkgMode mode) override;
    DWORD GetCharSize() override;
    DWORD GetTextWidth(const char *str, int len) override;
    void SetOrigin(int x, int y) override;
    void GetOrigin(int *x, int *y) const override;
    bool Text(int x, int y, const char *str, int len) override;

    // What the host itself asks: the device context under the sketchpad
    // (which a host of the 2016 line hands to VESSEL2's HUD callback), the
    // font and text colour in force.
    HDC GetDC() const { return dc_; }
    oapi::Font *font() const { return font_; }
    DWORD textColour() const;

private:
    HDC dc_;
    int saved_ = 0;
    HGDIOBJ dcFont_ = nullptr; // the device context's own font, selected again for no font
    oapi::Font *font_ = nullptr;
    int originX_ = 0, originY_ = 0;
};

// Fonts that oapiCreateFont made and oapiReleaseFont has not released.
SIMAPI size_t fontsInUse();
// Releases them all (sim/reset.h).
SIMAPI void releaseFonts();

} // namespace sim

#endif
