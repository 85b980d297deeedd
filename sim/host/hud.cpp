// The focus vessel's HUD: a memory DC with a 32-bit top-down DIB section of
// the HUD size, made once and cleared to black before every draw, the HUD
// text colour set to green, then the vessel's HUD callbacks as the chosen
// line of the simulator calls them (HostLine): VESSEL3's on a sketchpad over
// that DC, and where the line offers it VESSEL2's on the DC itself. What was
// drawn is read back from the draw log (texts) and the pixels (PNG); where
// GDI can, the pixels are only drawn when the picture is written. Leaves out
// the simulator's own HUD elements (ladders, markers), HUD modes other than
// one, and clbkRenderHUD.
#include "internal.h"

#include <cstdio>
#include <cstring>

#include "drawlog.h"
#include "sketchpad.h"
#include "win32subset.h"
#if defined(_WIN32)
#include "win32build/win32build.h"
#endif

namespace sim {

namespace {

constexpr COLORREF hudGreen = 0x0000FF00;
constexpr int hudModeOrbit = 1;

struct LineName {
    HostLine line;
    const char *name;
};
constexpr LineName lineNames[] = {{HostLine::V2016, "2016"},
                                  {HostLine::V2024Classic, "2024-classic"},
                                  {HostLine::V2024, "2024"},
                                  {HostLine::Current, "current"}};

bool offersDeviceContext(HostLine line)
{
    return line == HostLine::V2016 || line == HostLine::V2024Classic;
}

// The sketchpad in the ABI of the module that draws on it.
oapi::Sketchpad *forModule(const SimVessel &v, HudSketchpad &skp)
{
#if defined(_WIN32)
    return win32build::moduleSketchpad(v.cls && v.cls->module ? v.cls->module->handle : nullptr,
                                       skp);
#else
    return &skp;
#endif
}

std::string colourText(unsigned c)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    return buf;
}

} // namespace

const char *hostLineName(HostLine line)
{
    for (const LineName &l : lineNames)
        if (l.line == line)
            return l.name;
    return "";
}

bool parseHostLine(const std::string &text, HostLine &out)
{
    for (const LineName &l : lineNames)
        if (text == l.name) {
            out = l.line;
            return true;
        }
    return false;
}

const char *hostLineChoices()
{
    static const std::string choices = [] {
        std::string s;
        for (const LineName &l : lineNames)
            s += (s.empty() ? "" : "|") + std::string(l.name);
        return s;
    }();
    return choices.c_str();
}

void Host::freeHud()
{
    hudSketchpad_.reset();
    if (hudDC_) {
        forgetHandle(hudDC_);
        DeleteDC(hudDC_);
    }
    if (hudBitmap_)
        DeleteObject(hudBitmap_);
    hudDC_ = nullptr;
    hudBitmap_ = nullptr;
    hudBits_ = nullptr;
}

void Host::drawHud()
{
    SimVessel *v = focus_;
    if (!v || v->gone)
        return;
    const int w = options_.hudWidth, h = options_.hudHeight;
    if (!hudDC_) {
        hudDC_ = CreateCompatibleDC(nullptr);
        nameHandle(hudDC_, "hud dc"); // both builds number the unnamed handles alike
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = -h; // top-down rows
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        hudBitmap_ =
            hudDC_ ? CreateDIBSection(hudDC_, &bi, DIB_RGB_COLORS, &hudBits_, nullptr, 0) : nullptr;
        if (!hudBitmap_) {
            freeHud();
            return;
        }
        SelectObject(hudDC_, hudBitmap_);
        win32::deferPixels(hudBitmap_);
        hudSketchpad_ = std::make_unique<HudSketchpad>(hudDC_);
    }
    GdiFlush();
    win32::blankPixels(hudBitmap_);
    SetTextColor(hudDC_, hudGreen);
    clearDrawLog();
    HUDPAINTSPEC hps{};
    hps.W = w;
    hps.H = h;
    hps.CX = w / 2;
    hps.CY = h / 2;
    hps.Scale = h / 40.0; // pixels per degree of a 40 degree field of view
    hps.Markersize = h / 50;
    HudSketchpad &skp = *hudSketchpad_;
    skp.beginDraw();
    bool drawn = false;
    if (v->iface->Version() >= 2) {
        CallbackScope calling(*this, v);
        drawn = static_cast<VESSEL3 *>(v->callbacks)
                    ->clbkDrawHUD(hudModeOrbit, &hps, forModule(*v, skp));
    }
    if (!drawn && offersDeviceContext(options_.line))
        if (HDC dc = skp.GetDC()) {
            CallbackScope calling(*this, v);
            v->callbacks->clbkDrawHUD(hudModeOrbit, &hps, dc);
        }
    skp.endDraw();
    GdiFlush();
    hudDrawn_ = true;
    hudVessel_ = v;
}

Json Host::hudJson() const
{
    Json j = Json::object();
    j["vessel"] = hudVessel_ ? Json(hudVessel_->name) : Json(nullptr);
    j["width"] = options_.hudWidth;
    j["height"] = options_.hudHeight;
    Json texts = Json::array();
    if (hudDrawn_)
        for (const DrawnText &t : drawLog()) {
            Json o = Json::object();
            o["text"] = t.text;
            o["x"] = t.x;
            o["y"] = t.y;
            o["align"] = (t.align & TA_CENTER) == TA_CENTER ? "center"
                         : (t.align & TA_RIGHT)             ? "right"
                                                            : "left";
            o["color"] = colourText(t.color);
            Json f = Json::object();
            f["face"] = t.font.face;
            f["height"] = t.font.height;
            f["weight"] = t.font.weight;
            f["underline"] = t.font.underline;
            o["font"] = f;
            texts.push_back(o);
        }
    j["texts"] = texts;
    return j;
}

bool Host::writeHudPng(const std::string &path, std::string *error) const
{
    if (!hudDrawn_ || !hudBits_)
        return false;
    win32::settlePixels(hudBitmap_);
    return writePng(path, hudBits_, options_.hudWidth, options_.hudHeight, options_.hudWidth * 4,
                    error);
}

} // namespace sim
