/*
 * Draws a vessel's HUD text through GDI on one device context and manages the fonts used for it.
 * The sketchpad and the two oapi font functions at the end share one static pool, and liveFont
 * checks a caller's font pointer against it before the pointer is used. beginDraw has to come
 * before the drawing calls, because it records the saved state that endDraw restores and the font
 * that SetFont falls back on.
 */
#include "sketchpad.h"

#include "win32calls.h"
#include "win32subset.h"

#include <memory>
#include <vector>

namespace sim {

namespace {

// A font of oapiCreateFont: the GDI font a sketchpad selects for it. Fonts
// made and released in every HUD draw reuse the objects of released ones,
// the oldest first, so that a draw allocates nothing and a font keeps its
// journal name from draw to draw.
class HostFont final : public oapi::Font {
public:
    // Null while the entry is free: oapiCreateFont fills it and oapiReleaseFont deletes it.
    HFONT gdi = nullptr;
    bool inUse = false;
};

// Entries are never removed, only marked free. Each is held by unique_ptr, so a font pointer
// already handed out keeps its address when the vector grows.
std::vector<std::unique_ptr<HostFont>> &fonts()
{
    static std::vector<std::unique_ptr<HostFont>> all;
    return all;
}

// Compares addresses before reading inUse, so a foreign pointer is never dereferenced. Null
// matches no entry and gives null.
HostFont *liveFont(oapi::Font *font)
{
    for (auto &f : fonts())
        if (f.get() == font && f->inUse)
            return f.get();
    return nullptr;
}

} // namespace

HudSketchpad::HudSketchpad(HDC dc) : dc_(dc) { nameHandle(this, "hud sketchpad"); }

HudSketchpad::~HudSketchpad() { forgetHandle(this); }

void HudSketchpad::beginDraw()
{
    saved_ = SaveDC(dc_);
    dcFont_ = GetCurrentObject(dc_, OBJ_FONT);
    font_ = nullptr;
    originX_ = originY_ = 0;
}

void HudSketchpad::endDraw()
{
    RestoreDC(dc_, saved_);
    // RestoreDC brings back the context's font but not this field, which must be cleared to agree
    // with it.
    font_ = nullptr;
}

oapi::Font *HudSketchpad::SetFont(oapi::Font *font)
{
    SIM_SEAM("host", "Sketchpad::SetFont", handleJson(this), handleJson(font));
    // A font released meanwhile, or none, leaves the device context its own.
    HostFont *f = liveFont(font);
    SelectObject(dc_, f ? f->gdi : dcFont_);
    // Null here means the context's own font was in force; handing that null back to SetFont
    // selects dcFont_ again.
    oapi::Font *previous = font_;
    font_ = f;
    return previous;
}

oapi::Pen *HudSketchpad::SetPen(oapi::Pen *pen)
{
    SIM_SEAM("host", "Sketchpad::SetPen", handleJson(this), handleJson(pen));
    return nullptr;
}

oapi::Brush *HudSketchpad::SetBrush(oapi::Brush *brush)
{
    SIM_SEAM("host", "Sketchpad::SetBrush", handleJson(this), handleJson(brush));
    return nullptr;
}

void HudSketchpad::SetTextAlign(TAlign_horizontal tah, TAlign_vertical tav)
{
    SIM_SEAM("host", "Sketchpad::SetTextAlign", handleJson(this), int(tah), int(tav));
    // Any value not tested for falls back to left or top. CENTER with BASELINE gives TA_CENTER |
    // TA_BASELINE.
    UINT h = tah == CENTER ? TA_CENTER : tah == RIGHT ? TA_RIGHT : TA_LEFT;
    UINT v = tav == BASELINE ? TA_BASELINE : tav == BOTTOM ? TA_BOTTOM : TA_TOP;
    ::SetTextAlign(dc_, h | v | TA_NOUPDATECP);
}

DWORD HudSketchpad::SetTextColor(DWORD col)
{
    SIM_SEAM("host", "Sketchpad::SetTextColor", handleJson(this), col);
    return ::SetTextColor(dc_, col);
}

DWORD HudSketchpad::SetBackgroundColor(DWORD col)
{
    SIM_SEAM("host", "Sketchpad::SetBackgroundColor", handleJson(this), col);
    return SetBkColor(dc_, col);
}

void HudSketchpad::SetBackgroundMode(BkgMode mode)
{
    SIM_SEAM("host", "Sketchpad::SetBackgroundMode", handleJson(this), int(mode));
    SetBkMode(dc_, mode == BK_OPAQUE ? OPAQUE : TRANSPARENT);
}

DWORD HudSketchpad::GetCharSize()
{
    SIM_SEAM("host", "Sketchpad::GetCharSize", handleJson(this));
    return 0;
}

DWORD HudSketchpad::GetTextWidth(const char *str, int len)
{
    SIM_SEAM("host", "Sketchpad::GetTextWidth", handleJson(this), textJson(str), len);
    return 0;
}

void HudSketchpad::SetOrigin(int x, int y)
{
    SIM_SEAM("host", "Sketchpad::SetOrigin", handleJson(this), x, y);
    // Held here and not set on the device context, so Text must add it: with origin 100, 50, text
    // at 10, 5 lands at 110, 55.
    originX_ = x;
    originY_ = y;
}

void HudSketchpad::GetOrigin(int *x, int *y) const
{
    SIM_SEAM("host", "Sketchpad::GetOrigin", handleJson(this));
    if (x)
        *x = originX_;
    if (y)
        *y = originY_;
}

bool HudSketchpad::Text(int x, int y, const char *str, int len)
{
    SIM_SEAM("host", "Sketchpad::Text", handleJson(this), x, y, textJson(str, len), len);
    // A length of zero is not refused and still reaches moduleTextOut.
    if (!str || len < 0)
        return false;
    return win32::moduleTextOut(dc_, originX_ + x, originY_ + y, str, len) != FALSE;
}

DWORD HudSketchpad::textColour() const { return GetTextColor(dc_); }

size_t fontsInUse()
{
    size_t n = 0;
    for (auto &f : fonts())
        n += f->inUse;
    return n;
}

void releaseFonts()
{
    // Releasing only marks entries free, so the vector does not change under this loop.
    for (auto &f : fonts())
        if (f->inUse)
            oapiReleaseFont(f.get());
}

} // namespace sim

oapi::Font *oapiCreateFont(int height, bool prop, char *face, FontStyle style)
{
    SIM_SEAM("host", "oapiCreateFont", height, prop, sim::textJson(face), int(style));
    sim::HostFont *font = nullptr;
    // Takes the first free entry in creation order, and the pool grows only when every entry is in
    // use.
    for (auto &f : sim::fonts())
        if (!f->inUse) {
            font = f.get();
            break;
        }
    if (!font) {
        sim::fonts().push_back(std::make_unique<sim::HostFont>());
        font = sim::fonts().back().get();
    }
    font->gdi =
        CreateFontA(height, 0, 0, 0, style & FONT_BOLD ? FW_BOLD : FW_NORMAL,
                    style & FONT_ITALIC ? 1 : 0, style & FONT_UNDERLINE ? 1 : 0, 0, ANSI_CHARSET, 0,
                    0, 0, prop ? DEFAULT_PITCH : FIXED_PITCH, face ? face : "");
    font->inUse = true;
    return font;
}

void oapiReleaseFont(oapi::Font *font)
{
    SIM_SEAM("host", "oapiReleaseFont", sim::handleJson(font));
    // A font that is not one of ours, or released already, is left alone.
    if (sim::HostFont *f = sim::liveFont(font)) {
        DeleteObject(f->gdi);
        f->gdi = nullptr;
        // Makes a second release of the same pointer do nothing until oapiCreateFont hands the
        // entry out again.
        f->inUse = false;
    }
}
