// GDI for the HUD: memory device contexts with 32-bit DIB sections, fonts,
// text colour, background colour and mode, text alignment, a stack of saved
// states, and TextOutA drawing the text for real with FreeType (Arial and
// the other core faces as their metric twins from fonts-liberation) and
// logging it in sim::drawLog(). Font heights as GDI maps them: a positive
// height is the cell height, a negative one the character (em) height.
// Left out: other bitmap formats, pens, brushes, shapes, clipping regions,
// mapping modes, the current position (TA_UPDATECP draws at x, y), kerning,
// escapement and character sets other than Windows-1252.
#include "host/drawlog.h"
#include "host/files.h"
#include "wnd.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unistd.h>

namespace sim::win32 {

namespace {

// The cell height of a font asked for with height 0.
constexpr int kDefaultFontHeight = 16;

struct GdiObject {
    virtual ~GdiObject() = default;
    bool stock = false;
};

struct Font : GdiObject {
    FontSpec spec;
};

struct Bitmap : GdiObject {
    int width = 1, height = 1; // height > 0
    bool topDown = false;
    int stride = 0;
    std::vector<unsigned char> bits; // empty: the 1x1 monochrome stock bitmap
    HDC selectedIn = nullptr;
};

struct DcState {
    HGDIOBJ font = nullptr, bitmap = nullptr;
    std::shared_ptr<Font> fontObj;
    std::shared_ptr<Bitmap> bitmapObj;
    COLORREF text = RGB(0, 0, 0), bk = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    UINT align = TA_LEFT | TA_TOP;
};

struct Dc {
    DcState cur;
    std::vector<DcState> saved;
};

std::map<HGDIOBJ, std::shared_ptr<GdiObject>> g_objects;
std::map<HDC, Dc> g_dcs;
std::vector<HGDIOBJ> g_deleted; // deleted while selected: gone once no DC holds them
uintptr_t g_nextGdi = 0x40000000; // apart from window handles, so journal names never clash

uintptr_t nextHandle()
{
    g_nextGdi += 4;
    return g_nextGdi;
}

HGDIOBJ addObject(std::shared_ptr<GdiObject> obj)
{
    auto h = reinterpret_cast<HGDIOBJ>(nextHandle());
    g_objects[h] = std::move(obj);
    return h;
}

HGDIOBJ stockObject(int which)
{
    static std::map<int, HGDIOBJ> stock = [] {
        std::map<int, HGDIOBJ> m;
        auto font = [&m](int id, const char *face, int height, int weight) {
            auto f = std::make_shared<Font>();
            f->stock = true;
            f->spec.face = face;
            f->spec.height = height;
            f->spec.weight = weight;
            m[id] = addObject(f);
        };
        font(SYSTEM_FONT, "System", 16, FW_BOLD);
        font(ANSI_VAR_FONT, "MS Sans Serif", 13, FW_NORMAL);
        font(DEFAULT_GUI_FONT, "MS Shell Dlg", -11, FW_NORMAL);
        auto bmp = std::make_shared<Bitmap>();
        bmp->stock = true;
        m[-OBJ_BITMAP] = addObject(bmp); // the bitmap of a fresh memory DC
        return m;
    }();
    auto it = stock.find(which);
    return it == stock.end() ? nullptr : it->second;
}

Dc *dcOf(HDC hdc)
{
    auto it = g_dcs.find(hdc);
    return it == g_dcs.end() ? nullptr : &it->second;
}

// A value of a DC's current state, or fail for a handle that is no DC.
template <class T> T getState(HDC hdc, T DcState::*field, T fail)
{
    Dc *dc = dcOf(hdc);
    return dc ? dc->cur.*field : fail;
}

// Sets it and returns the value before.
template <class T> T setState(HDC hdc, T DcState::*field, T value, T fail)
{
    Dc *dc = dcOf(hdc);
    if (!dc)
        return fail;
    T old = dc->cur.*field;
    dc->cur.*field = value;
    return old;
}

template <class T> std::shared_ptr<T> objectOf(HGDIOBJ h)
{
    auto it = g_objects.find(h);
    return it == g_objects.end() ? nullptr : std::dynamic_pointer_cast<T>(it->second);
}

// Objects deleted while selected go once the last DC state lets go of them.
void sweepDeleted()
{
    for (auto it = g_deleted.begin(); it != g_deleted.end();) {
        auto obj = g_objects.find(*it);
        if (obj == g_objects.end() || obj->second.use_count() == 1) {
            if (obj != g_objects.end())
                g_objects.erase(obj);
            it = g_deleted.erase(it);
        } else {
            ++it;
        }
    }
}

bool isDeleted(HGDIOBJ h) { return std::find(g_deleted.begin(), g_deleted.end(), h) != g_deleted.end(); }

void selectBitmap(HDC hdc, DcState &s, HGDIOBJ h, std::shared_ptr<Bitmap> b)
{
    if (s.bitmapObj && s.bitmapObj->selectedIn == hdc)
        s.bitmapObj->selectedIn = nullptr;
    s.bitmap = h;
    s.bitmapObj = std::move(b);
    if (!s.bitmapObj->stock)
        s.bitmapObj->selectedIn = hdc;
}

// ------------------------------------------------------------------ fonts

// Windows-1252 0x80..0x9F; the other bytes are their own code points.
unsigned codePoint(unsigned char c)
{
    static const unsigned short high[32] = {
        0x20AC, 0x81, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x8D, 0x017D, 0x8F, 0x90, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D, 0x017E, 0x0178};
    return (c >= 0x80 && c < 0xA0) ? high[c - 0x80] : c;
}

std::string fontFile(const FontSpec &spec)
{
    std::string family = "LiberationSans";
    if (compareNoCase(spec.face, "Times New Roman") == 0)
        family = "LiberationSerif";
    else if (compareNoCase(spec.face, "Courier New") == 0)
        family = "LiberationMono";
    bool bold = spec.weight >= FW_SEMIBOLD;
    const char *style = bold ? (spec.italic ? "BoldItalic" : "Bold") : (spec.italic ? "Italic" : "Regular");
    for (const char *dir : {"/usr/share/fonts/truetype/liberation", "/usr/share/fonts/truetype/liberation2"}) {
        std::string path = std::string(dir) + "/" + family + "-" + style + ".ttf";
        if (access(path.c_str(), R_OK) == 0)
            return path;
    }
    return "";
}

// A face at the size a font asks for, with its GDI cell metrics in pixels.
struct Sized {
    FT_Face face = nullptr;
    int ascent = 0, descent = 0;
    int underlinePos = 0, underlineThickness = 1; // below the baseline
    int strikeoutPos = 0, strikeoutThickness = 1; // above the baseline
};

FT_Library library()
{
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        return FT_Init_FreeType(&l) == 0 ? l : nullptr;
    }();
    return lib;
}

bool sizeFace(const FontSpec &spec, Sized &out)
{
    static std::map<std::string, FT_Face> faces;
    std::string file = fontFile(spec);
    if (file.empty() || !library())
        return false;
    FT_Face &face = faces[file];
    if (!face) {
        if (FT_New_Face(library(), file.c_str(), 0, &face) != 0) {
            face = nullptr;
            return false;
        }
        recordRead(file);
    }
    auto *os2 = static_cast<TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    double upem = face->units_per_EM;
    double winAscent = os2 ? os2->usWinAscent : face->ascender;
    double winDescent = os2 ? os2->usWinDescent : -face->descender;
    int height = spec.height == 0 ? kDefaultFontHeight : spec.height;
    int ppem = height < 0 ? -height
                          : static_cast<int>(std::lround(height * upem / (winAscent + winDescent)));
    ppem = std::max(ppem, 1);
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(ppem)) != 0)
        return false;
    double scale = ppem / upem;
    out.face = face;
    out.ascent = static_cast<int>(std::lround(winAscent * scale));
    out.descent = static_cast<int>(std::lround(winDescent * scale));
    out.underlineThickness = std::max(1, static_cast<int>(std::lround(face->underline_thickness * scale)));
    out.underlinePos = std::max(1, static_cast<int>(std::lround(-face->underline_position * scale)));
    if (os2) {
        out.strikeoutPos = static_cast<int>(std::lround(os2->yStrikeoutPosition * scale));
        out.strikeoutThickness = std::max(1, static_cast<int>(std::lround(os2->yStrikeoutSize * scale)));
    }
    return true;
}

int advance(FT_Face face, unsigned char c)
{
    if (FT_Load_Char(face, codePoint(c), FT_LOAD_DEFAULT) != 0)
        return 0;
    return static_cast<int>((face->glyph->advance.x + 32) >> 6);
}

int textWidth(const Sized &s, const char *text, int n)
{
    int w = 0;
    for (int i = 0; i < n; ++i)
        w += advance(s.face, static_cast<unsigned char>(text[i]));
    return w;
}

// --------------------------------------------------------------- drawing

void blend(Bitmap &b, int x, int y, COLORREF c, int coverage)
{
    if (x < 0 || y < 0 || x >= b.width || y >= b.height || coverage <= 0 || b.bits.empty())
        return;
    int row = b.topDown ? y : b.height - 1 - y;
    unsigned char *p = &b.bits[static_cast<size_t>(row) * b.stride + static_cast<size_t>(x) * 4];
    const int src[3] = {GetBValue(c), GetGValue(c), GetRValue(c)};
    for (int k = 0; k < 3; ++k)
        p[k] = static_cast<unsigned char>(p[k] + (src[k] - p[k]) * std::min(coverage, 255) / 255);
    p[3] = 0; // GDI leaves no alpha
}

void fillRows(Bitmap &b, int x0, int x1, int y0, int y1, COLORREF c)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            blend(b, x, y, c, 255);
}

void drawText(Dc &dc, int x, int y, const char *text, int n)
{
    Sized s;
    if (!dc.cur.bitmapObj || dc.cur.bitmapObj->bits.empty() || !sizeFace(dc.cur.fontObj->spec, s))
        return;
    Bitmap &b = *dc.cur.bitmapObj;
    int width = textWidth(s, text, n);
    UINT align = dc.cur.align;
    int left = x;
    if ((align & TA_CENTER) == TA_CENTER)
        left = x - width / 2;
    else if (align & TA_RIGHT)
        left = x - width;
    int baseline = y + s.ascent;
    if ((align & TA_BASELINE) == TA_BASELINE)
        baseline = y;
    else if (align & TA_BOTTOM)
        baseline = y - s.descent;
    if (dc.cur.bkMode == OPAQUE)
        fillRows(b, left, left + width, baseline - s.ascent, baseline + s.descent, dc.cur.bk);
    COLORREF color = dc.cur.text;
    int pen = left;
    for (int i = 0; i < n; ++i) {
        if (FT_Load_Char(s.face, codePoint(static_cast<unsigned char>(text[i])), FT_LOAD_RENDER) != 0)
            continue;
        FT_GlyphSlot g = s.face->glyph;
        const FT_Bitmap &bm = g->bitmap;
        for (unsigned r = 0; r < bm.rows; ++r)
            for (unsigned col = 0; col < bm.width; ++col) {
                int cov = bm.pixel_mode == FT_PIXEL_MODE_MONO
                              ? ((bm.buffer[r * bm.pitch + col / 8] >> (7 - col % 8)) & 1) * 255
                              : bm.buffer[r * bm.pitch + col];
                blend(b, pen + g->bitmap_left + static_cast<int>(col),
                      baseline - g->bitmap_top + static_cast<int>(r), color, cov);
            }
        pen += static_cast<int>((g->advance.x + 32) >> 6);
    }
    const FontSpec &f = dc.cur.fontObj->spec;
    if (f.underline) {
        int top = baseline + s.underlinePos - s.underlineThickness / 2;
        fillRows(b, left, left + width, top, top + s.underlineThickness, color);
    }
    if (f.strikeout) {
        int top = baseline - s.strikeoutPos;
        fillRows(b, left, left + width, top, top + s.strikeoutThickness, color);
    }
}

} // namespace

} // namespace sim::win32

using namespace sim::win32;
using sim::handleJson;

extern "C" {

HDC WINAPI CreateCompatibleDC(HDC hdc)
{
    SIM_SEAM("win32", "CreateCompatibleDC", handleJson(hdc));
    if (hdc && !dcOf(hdc))
        return nullptr;
    auto h = reinterpret_cast<HDC>(nextHandle());
    Dc &dc = g_dcs[h];
    dc.cur.font = stockObject(SYSTEM_FONT);
    dc.cur.fontObj = objectOf<Font>(dc.cur.font);
    HGDIOBJ bmp = stockObject(-OBJ_BITMAP);
    selectBitmap(h, dc.cur, bmp, objectOf<Bitmap>(bmp));
    return h;
}

BOOL WINAPI DeleteDC(HDC hdc)
{
    SIM_SEAM("win32", "DeleteDC", handleJson(hdc));
    Dc *dc = dcOf(hdc);
    if (!dc)
        return FALSE;
    if (dc->cur.bitmapObj && dc->cur.bitmapObj->selectedIn == hdc)
        dc->cur.bitmapObj->selectedIn = nullptr;
    g_dcs.erase(hdc);
    sweepDeleted();
    return TRUE;
}

HBITMAP WINAPI CreateDIBSection(HDC hdc, const BITMAPINFO *bmi, UINT usage, void **bits,
                                HANDLE section, DWORD offset)
{
    SIM_SEAM("win32", "CreateDIBSection", handleJson(hdc),
             bmi ? sim::Json::array({bmi->bmiHeader.biWidth, bmi->bmiHeader.biHeight, bmi->bmiHeader.biBitCount})
                 : sim::Json(nullptr),
             usage);
    if (bits)
        *bits = nullptr;
    const BITMAPINFOHEADER *h = bmi ? &bmi->bmiHeader : nullptr;
    if (!h || h->biSize < sizeof(BITMAPINFOHEADER) || h->biWidth <= 0 || h->biHeight == 0 ||
        h->biPlanes != 1 || h->biBitCount != 32 || h->biCompression != BI_RGB ||
        usage != DIB_RGB_COLORS || section || h->biWidth > 0x8000 || std::abs(h->biHeight) > 0x8000) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto b = std::make_shared<Bitmap>();
    b->width = h->biWidth;
    b->height = std::abs(h->biHeight);
    b->topDown = h->biHeight < 0;
    b->stride = b->width * 4;
    b->bits.assign(static_cast<size_t>(b->stride) * b->height, 0);
    if (bits)
        *bits = b->bits.data();
    return static_cast<HBITMAP>(addObject(b));
}

HFONT WINAPI CreateFontA(int height, int width, int escapement, int orientation, int weight,
                         DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet,
                         DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                         DWORD pitchAndFamily, LPCSTR face)
{
    SIM_SEAM("win32", "CreateFontA", height, width, escapement, orientation, weight, italic,
             underline, strikeOut, charSet, outPrecision, clipPrecision, quality, pitchAndFamily,
             face ? sim::Json(face) : sim::Json(nullptr));
    auto f = std::make_shared<Font>();
    f->spec.face = face ? std::string(face).substr(0, 31) : ""; // LF_FACESIZE - 1
    f->spec.height = height;
    f->spec.weight = weight;
    f->spec.italic = italic != 0;
    f->spec.underline = underline != 0;
    f->spec.strikeout = strikeOut != 0;
    return static_cast<HFONT>(addObject(f));
}

HGDIOBJ WINAPI GetStockObject(int which)
{
    SIM_SEAM("win32", "GetStockObject", which);
    return which == -OBJ_BITMAP ? nullptr : stockObject(which);
}

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h)
{
    SIM_SEAM("win32", "SelectObject", handleJson(hdc), handleJson(h));
    Dc *dc = dcOf(hdc);
    if (!dc)
        return nullptr;
    if (auto f = objectOf<Font>(h)) {
        HGDIOBJ old = dc->cur.font;
        dc->cur.font = h;
        dc->cur.fontObj = f;
        f.reset();
        sweepDeleted();
        return old;
    }
    if (auto b = objectOf<Bitmap>(h)) {
        if (b->selectedIn && b->selectedIn != hdc)
            return nullptr; // a bitmap is in one DC at a time
        HGDIOBJ old = dc->cur.bitmap;
        selectBitmap(hdc, dc->cur, h, b);
        b.reset();
        sweepDeleted();
        return old;
    }
    return nullptr;
}

BOOL WINAPI DeleteObject(HGDIOBJ h)
{
    SIM_SEAM("win32", "DeleteObject", handleJson(h));
    auto it = g_objects.find(h);
    if (it == g_objects.end())
        return FALSE;
    if (it->second->stock || isDeleted(h))
        return TRUE;
    // Still selected somewhere, it stays usable until no DC holds it.
    g_deleted.push_back(h);
    sweepDeleted();
    return TRUE;
}

int WINAPI GetObjectA(HANDLE h, int size, LPVOID out)
{
    SIM_SEAM("win32", "GetObjectA", handleJson(h), size);
    auto b = objectOf<Bitmap>(h);
    if (!b)
        return 0;
    if (!out)
        return sizeof(BITMAP);
    if (size < static_cast<int>(sizeof(BITMAP)))
        return 0;
    BITMAP bm{};
    bm.bmWidth = b->width;
    bm.bmHeight = b->height;
    bm.bmWidthBytes = b->bits.empty() ? 2 : b->stride;
    bm.bmPlanes = 1;
    bm.bmBitsPixel = b->bits.empty() ? 1 : 32;
    bm.bmBits = b->bits.empty() ? nullptr : b->bits.data();
    std::memcpy(out, &bm, sizeof bm);
    return sizeof(BITMAP);
}

HGDIOBJ WINAPI GetCurrentObject(HDC hdc, UINT type)
{
    SIM_SEAM("win32", "GetCurrentObject", handleJson(hdc), type);
    Dc *dc = dcOf(hdc);
    if (!dc)
        return nullptr;
    return type == OBJ_FONT ? dc->cur.font : type == OBJ_BITMAP ? dc->cur.bitmap : nullptr;
}

int WINAPI SaveDC(HDC hdc)
{
    SIM_SEAM("win32", "SaveDC", handleJson(hdc));
    Dc *dc = dcOf(hdc);
    if (!dc)
        return 0;
    dc->saved.push_back(dc->cur);
    return static_cast<int>(dc->saved.size());
}

BOOL WINAPI RestoreDC(HDC hdc, int id)
{
    SIM_SEAM("win32", "RestoreDC", handleJson(hdc), id);
    Dc *dc = dcOf(hdc);
    if (!dc)
        return FALSE;
    int depth = static_cast<int>(dc->saved.size());
    int level = id < 0 ? depth + id + 1 : id; // -1 is the state saved last
    if (id == 0 || level < 1 || level > depth)
        return FALSE;
    DcState s = dc->saved[static_cast<size_t>(level - 1)];
    dc->saved.resize(static_cast<size_t>(level - 1));
    HGDIOBJ bitmap = s.bitmap;
    auto bitmapObj = s.bitmapObj;
    dc->cur.font = s.font;
    dc->cur.fontObj = s.fontObj;
    dc->cur.text = s.text;
    dc->cur.bk = s.bk;
    dc->cur.bkMode = s.bkMode;
    dc->cur.align = s.align;
    selectBitmap(hdc, dc->cur, bitmap, bitmapObj);
    bitmapObj.reset();
    s = DcState{};
    sweepDeleted();
    return TRUE;
}

COLORREF WINAPI GetTextColor(HDC hdc)
{
    SIM_SEAM("win32", "GetTextColor", handleJson(hdc));
    return getState(hdc, &DcState::text, CLR_INVALID);
}

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color)
{
    SIM_SEAM("win32", "SetTextColor", handleJson(hdc), color);
    return setState(hdc, &DcState::text, color & 0x00FFFFFF, CLR_INVALID);
}

COLORREF WINAPI GetBkColor(HDC hdc)
{
    SIM_SEAM("win32", "GetBkColor", handleJson(hdc));
    return getState(hdc, &DcState::bk, CLR_INVALID);
}

COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color)
{
    SIM_SEAM("win32", "SetBkColor", handleJson(hdc), color);
    return setState(hdc, &DcState::bk, color & 0x00FFFFFF, CLR_INVALID);
}

UINT WINAPI SetTextAlign(HDC hdc, UINT align)
{
    SIM_SEAM("win32", "SetTextAlign", handleJson(hdc), align);
    return setState(hdc, &DcState::align, align, static_cast<UINT>(GDI_ERROR));
}

UINT WINAPI GetTextAlign(HDC hdc)
{
    SIM_SEAM("win32", "GetTextAlign", handleJson(hdc));
    return getState(hdc, &DcState::align, static_cast<UINT>(GDI_ERROR));
}

int WINAPI SetBkMode(HDC hdc, int mode)
{
    SIM_SEAM("win32", "SetBkMode", handleJson(hdc), mode);
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return setState(hdc, &DcState::bkMode, mode, 0);
}

int WINAPI GetBkMode(HDC hdc)
{
    SIM_SEAM("win32", "GetBkMode", handleJson(hdc));
    return getState(hdc, &DcState::bkMode, 0);
}

BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR text, int n, SIZE *size)
{
    SIM_SEAM("win32", "GetTextExtentPoint32A", handleJson(hdc), text && n > 0 ? sim::Json(std::string(text, static_cast<size_t>(n))) : sim::Json(""), n);
    Dc *dc = dcOf(hdc);
    Sized s;
    if (!dc || !size || n < 0 || (n > 0 && !text) || !sizeFace(dc->cur.fontObj->spec, s))
        return FALSE;
    size->cx = textWidth(s, text, n);
    size->cy = s.ascent + s.descent;
    return TRUE;
}

BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR text, int n)
{
    SIM_SEAM("win32", "TextOutA", handleJson(hdc), x, y,
             text && n > 0 ? sim::Json(std::string(text, static_cast<size_t>(n))) : sim::Json(""), n);
    Dc *dc = dcOf(hdc);
    if (!dc || n < 0 || (n > 0 && !text)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    sim::DrawnText t;
    t.text.assign(text ? text : "", static_cast<size_t>(n));
    t.x = x;
    t.y = y;
    t.align = dc->cur.align;
    t.color = dc->cur.text;
    t.font = dc->cur.fontObj->spec;
    sim::drawLog().push_back(std::move(t));
    drawText(*dc, x, y, text, n);
    return TRUE;
}

BOOL WINAPI GdiFlush(void)
{
    SIM_SEAM("win32", "GdiFlush");
    return TRUE;
}

} // extern "C"
