// GDI for the HUD: memory device contexts with 32-bit DIB sections, fonts,
// text colour, background colour and mode, text alignment, a stack of saved
// states, and TextOutA drawing the text for real with FreeType (Arial and
// the other core faces as their metric twins from fonts-liberation) and
// logging it in sim::drawLog(). Font heights as GDI maps them: a positive
// height is the cell height, a negative one the character (em) height.
// Each glyph is loaded, measured and rendered once per face and size; a DIB
// section can keep its texts until its pixels are looked at (deferPixels).
// Left out: other bitmap formats, pens, brushes, shapes, clipping regions,
// mapping modes, the current position (TA_UPDATECP draws at x, y), kerning,
// escapement and character sets other than Windows-1252.
#include "host/drawlog.h"
#include "host/files.h"
#include "host/win32subset.h"
#include "wnd.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace sim::win32 {

namespace {

// The cell height of a font asked for with height 0.
constexpr int kDefaultFontHeight = 16;
constexpr DWORD kNotEnoughMemory = 8; // ERROR_NOT_ENOUGH_MEMORY

enum class Kind { Font, Bitmap };

struct GdiObject {
    explicit GdiObject(Kind k) : kind(k) {}
    virtual ~GdiObject() = default;
    const Kind kind;
    bool stock = false;
};

struct Font : GdiObject {
    static constexpr Kind kKind = Kind::Font;
    Font() : GdiObject(kKind) {}
    FontSpec spec;
    bool opened = false; // its face is open (and its file read)
};

// What TextOutA takes from the DC besides the font, the text and the point.
struct TextState {
    UINT align = 0;
    COLORREF text = 0, bk = 0;
    int bkMode = OPAQUE;
};

struct DeferredText {
    std::string text;
    int x = 0, y = 0;
    FontSpec font;
    TextState state;
};

struct Bitmap : GdiObject {
    static constexpr Kind kKind = Kind::Bitmap;
    Bitmap() : GdiObject(kKind) {}
    int width = 1, height = 1; // height > 0
    bool topDown = false;
    int stride = 0;
    // Zeroed by calloc, whose fresh pages cost nothing until they are
    // touched; null: the 1x1 monochrome stock bitmap.
    std::unique_ptr<unsigned char[], decltype(&std::free)> bits{nullptr, &std::free};
    HDC selectedIn = nullptr;
    // Deferred drawing: blank first (when asked), then the texts in order.
    bool deferred = false, blank = false;
    std::vector<DeferredText> texts; // entries past `count` are kept for reuse
    size_t count = 0;
    size_t bytes() const { return static_cast<size_t>(stride) * static_cast<size_t>(height); }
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

struct Entry {
    HGDIOBJ handle;
    std::shared_ptr<GdiObject> obj;
};

// In the order of their handles, which only grow: a new object goes at the
// end. The fonts a module makes and deletes in every HUD draw reuse the
// objects of the last ones (spare), so that a draw allocates nothing.
std::vector<Entry> g_objects;
std::vector<std::shared_ptr<Font>> g_spareFonts;
std::map<HDC, Dc> g_dcs;
std::vector<HGDIOBJ> g_deleted;   // deleted while selected: gone once no DC holds them
uintptr_t g_nextGdi = 0x40000000; // apart from window handles, so journal names never clash

uintptr_t nextHandle()
{
    g_nextGdi += 4;
    return g_nextGdi;
}

HGDIOBJ addObject(std::shared_ptr<GdiObject> obj)
{
    auto h = reinterpret_cast<HGDIOBJ>(nextHandle());
    g_objects.push_back({h, std::move(obj)});
    return h;
}

std::vector<Entry>::iterator entryOf(HGDIOBJ h)
{
    auto it = std::lower_bound(g_objects.begin(), g_objects.end(), h,
                               [](const Entry &e, HGDIOBJ k) { return e.handle < k; });
    return it != g_objects.end() && it->handle == h ? it : g_objects.end();
}

void eraseObject(std::vector<Entry>::iterator it)
{
    constexpr size_t kMaxSpare = 8;
    if (it->obj->kind == Kind::Font && it->obj.use_count() == 1 && g_spareFonts.size() < kMaxSpare)
        g_spareFonts.push_back(std::static_pointer_cast<Font>(std::move(it->obj)));
    g_objects.erase(it);
}

// A spare font comes as it was last made, the one made with the same face
// and size if there is one (it keeps its face open); CreateFontA makes it
// anew.
std::shared_ptr<Font> newFont(const char *face, size_t n, int height, int weight, bool italic)
{
    auto fits = [&](const Font &f) {
        return f.opened && f.spec.face.compare(0, std::string::npos, face, n) == 0 &&
               f.spec.height == height && f.spec.weight == weight && f.spec.italic == italic;
    };
    if (g_spareFonts.empty())
        return std::make_shared<Font>();
    size_t i = g_spareFonts.size() - 1;
    for (size_t k = 0; k < g_spareFonts.size(); ++k)
        if (fits(*g_spareFonts[k]))
            i = k;
    std::shared_ptr<Font> f = std::move(g_spareFonts[i]);
    g_spareFonts.erase(g_spareFonts.begin() + static_cast<ptrdiff_t>(i));
    f->opened = fits(*f);
    return f;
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

// The object of a handle if it is a T, else null.
template <class T> T *objectOf(HGDIOBJ h)
{
    auto it = entryOf(h);
    return it != g_objects.end() && it->obj->kind == T::kKind ? static_cast<T *>(it->obj.get())
                                                              : nullptr;
}

// The same, shared: for a DC state that holds it.
template <class T> std::shared_ptr<T> sharedOf(HGDIOBJ h)
{
    auto it = entryOf(h);
    return it != g_objects.end() && it->obj->kind == T::kKind ? std::static_pointer_cast<T>(it->obj)
                                                              : nullptr;
}

// Objects deleted while selected go once the last DC state lets go of them.
void sweepDeleted()
{
    for (auto it = g_deleted.begin(); it != g_deleted.end();) {
        auto obj = entryOf(*it);
        if (obj == g_objects.end() || obj->obj.use_count() == 1) {
            if (obj != g_objects.end())
                eraseObject(obj);
            it = g_deleted.erase(it);
        } else {
            ++it;
        }
    }
}

bool isDeleted(HGDIOBJ h)
{
    return std::find(g_deleted.begin(), g_deleted.end(), h) != g_deleted.end();
}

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
        0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    return (c >= 0x80 && c < 0xA0) ? high[c - 0x80] : c;
}

FT_Library library()
{
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        return FT_Init_FreeType(&l) == 0 ? l : nullptr;
    }();
    return lib;
}

// A font file of fonts-liberation, looked for and opened once.
struct FaceFile {
    bool tried = false;
    FT_Face face = nullptr;
    double upem = 0, winAscent = 0, winDescent = 0;
    const TT_OS2 *os2 = nullptr;
};

FaceFile *faceFile(const FontSpec &spec)
{
    static const char *const families[] = {"LiberationSans", "LiberationSerif", "LiberationMono"};
    static const char *const styles[] = {"Regular", "Bold", "Italic", "BoldItalic"};
    static FaceFile files[3][4];
    int family = compareNoCase(spec.face, "Times New Roman") == 0 ? 1
                 : compareNoCase(spec.face, "Courier New") == 0   ? 2
                                                                  : 0;
    int style = (spec.weight >= FW_SEMIBOLD ? 1 : 0) + (spec.italic ? 2 : 0);
    FaceFile &f = files[family][style];
    if (!f.tried) {
        f.tried = true;
        for (const char *dir :
             {"/usr/share/fonts/truetype/liberation", "/usr/share/fonts/truetype/liberation2"}) {
            std::string path =
                std::string(dir) + "/" + families[family] + "-" + styles[style] + ".ttf";
            if (access(path.c_str(), R_OK) != 0)
                continue;
            if (library() && FT_New_Face(library(), path.c_str(), 0, &f.face) != 0)
                f.face = nullptr;
            if (f.face)
                noteRead(path);
            break;
        }
        if (f.face) {
            f.os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(f.face, FT_SFNT_OS2));
            f.upem = f.face->units_per_EM;
            f.winAscent = f.os2 ? f.os2->usWinAscent : f.face->ascender;
            f.winDescent = f.os2 ? f.os2->usWinDescent : -f.face->descender;
        }
    }
    return f.face ? &f : nullptr;
}

struct Glyph {
    bool loaded = false, drawn = false; // drawn: FreeType loaded and rendered it
    int advance = 0;                    // pixels the pen moves on
    int left = 0, top = 0;              // of the bitmap, from the pen and the baseline
    int width = 0, rows = 0;
    std::vector<unsigned char> coverage; // rows * width, 0 to 255
};

// A face at one pixel size with its GDI cell metrics in pixels and its
// glyphs, each rendered when first asked for.
struct Sized {
    FaceFile *file = nullptr;
    int ppem = 0;
    bool ok = false; // FreeType takes the size
    int ascent = 0, descent = 0;
    int underlinePos = 0, underlineThickness = 1; // below the baseline
    int strikeoutPos = 0, strikeoutThickness = 1; // above the baseline
    Glyph glyphs[256];

    const Glyph &glyph(unsigned char c);
};

const Glyph &Sized::glyph(unsigned char c)
{
    Glyph &g = glyphs[c];
    if (g.loaded)
        return g;
    g.loaded = true;
    FT_Face face = file->face;
    // The face is shared by its sizes.
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(ppem)) != 0 ||
        FT_Load_Char(face, codePoint(c), FT_LOAD_RENDER) != 0)
        return g;
    FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap &bm = slot->bitmap;
    g.drawn = true;
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(bm.width);
    g.rows = static_cast<int>(bm.rows);
    g.coverage.resize(static_cast<size_t>(g.width) * static_cast<size_t>(g.rows));
    for (int r = 0; r < g.rows; ++r)
        for (int col = 0; col < g.width; ++col) {
            const unsigned char *row = bm.buffer + static_cast<ptrdiff_t>(r) * bm.pitch;
            g.coverage[static_cast<size_t>(r) * g.width + col] =
                bm.pixel_mode == FT_PIXEL_MODE_MONO
                    ? static_cast<unsigned char>(((row[col / 8] >> (7 - col % 8)) & 1) * 255)
                    : row[col];
        }
    return g;
}

// The face at the size a font asks for; null when there is none.
Sized *sizeFace(const FontSpec &spec)
{
    // A module asks for a few sizes; past this many the oldest goes.
    constexpr size_t kMaxSizes = 64;
    static std::vector<std::unique_ptr<Sized>> sizes;
    FaceFile *file = faceFile(spec);
    if (!file)
        return nullptr;
    long long height = spec.height == 0 ? kDefaultFontHeight : spec.height;
    long long ppem = height < 0 ? -height
                                : std::llround(static_cast<double>(height) * file->upem /
                                               (file->winAscent + file->winDescent));
    ppem = std::clamp<long long>(ppem, 1, INT_MAX);
    for (const auto &s : sizes)
        if (s->file == file && s->ppem == ppem)
            return s->ok ? s.get() : nullptr;
    if (sizes.size() >= kMaxSizes)
        sizes.erase(sizes.begin());
    sizes.push_back(std::make_unique<Sized>());
    Sized &s = *sizes.back();
    s.file = file;
    s.ppem = static_cast<int>(ppem);
    FT_Face face = file->face;
    s.ok = FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(ppem)) == 0;
    double scale = static_cast<double>(ppem) / file->upem;
    s.ascent = static_cast<int>(std::lround(file->winAscent * scale));
    s.descent = static_cast<int>(std::lround(file->winDescent * scale));
    s.underlineThickness =
        std::max(1, static_cast<int>(std::lround(face->underline_thickness * scale)));
    s.underlinePos = std::max(1, static_cast<int>(std::lround(-face->underline_position * scale)));
    if (file->os2) {
        s.strikeoutPos = static_cast<int>(std::lround(file->os2->yStrikeoutPosition * scale));
        s.strikeoutThickness =
            std::max(1, static_cast<int>(std::lround(file->os2->yStrikeoutSize * scale)));
    }
    return s.ok ? &s : nullptr;
}

int textWidth(Sized &s, const char *text, int n)
{
    int w = 0;
    for (int i = 0; i < n; ++i)
        w += s.glyph(static_cast<unsigned char>(text[i])).advance;
    return w;
}

// --------------------------------------------------------------- drawing

void blend(Bitmap &b, int x, int y, COLORREF c, int coverage)
{
    if (x < 0 || y < 0 || x >= b.width || y >= b.height || coverage <= 0 || !b.bits)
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

void drawText(Bitmap &b, const FontSpec &font, const TextState &st, int x, int y, const char *text,
              int n)
{
    Sized *s = b.bits ? sizeFace(font) : nullptr;
    if (!s)
        return;
    int width = textWidth(*s, text, n);
    UINT align = st.align;
    int left = x;
    if ((align & TA_CENTER) == TA_CENTER)
        left = x - width / 2;
    else if (align & TA_RIGHT)
        left = x - width;
    int baseline = y + s->ascent;
    if ((align & TA_BASELINE) == TA_BASELINE)
        baseline = y;
    else if (align & TA_BOTTOM)
        baseline = y - s->descent;
    if (st.bkMode == OPAQUE)
        fillRows(b, left, left + width, baseline - s->ascent, baseline + s->descent, st.bk);
    COLORREF color = st.text;
    int pen = left;
    for (int i = 0; i < n; ++i) {
        const Glyph &g = s->glyph(static_cast<unsigned char>(text[i]));
        if (!g.drawn)
            continue;
        for (int r = 0; r < g.rows; ++r)
            for (int col = 0; col < g.width; ++col)
                blend(b, pen + g.left + col, baseline - g.top + r, color,
                      g.coverage[static_cast<size_t>(r) * g.width + col]);
        pen += g.advance;
    }
    if (font.underline) {
        int top = baseline + s->underlinePos - s->underlineThickness / 2;
        fillRows(b, left, left + width, top, top + s->underlineThickness, color);
    }
    if (font.strikeout) {
        int top = baseline - s->strikeoutPos;
        fillRows(b, left, left + width, top, top + s->strikeoutThickness, color);
    }
}

// Draws what a deferred bitmap holds back, in the order it came.
void settle(Bitmap &b)
{
    if (b.blank && b.bits)
        std::memset(b.bits.get(), 0, b.bytes());
    b.blank = false;
    for (size_t i = 0; i < b.count; ++i) {
        const DeferredText &t = b.texts[i];
        drawText(b, t.font, t.state, t.x, t.y, t.text.data(), static_cast<int>(t.text.size()));
    }
    b.count = 0;
}

TextState textState(const DcState &dc) { return {dc.align, dc.text, dc.bk, dc.bkMode}; }

void defer(Bitmap &b, const DcState &dc, int x, int y, const char *text, int n)
{
    // Nobody asks for the pixels of a bitmap drawn on for ever: past this
    // many texts they are drawn now.
    constexpr size_t kMaxDeferred = 4096;
    if (b.count == kMaxDeferred)
        settle(b);
    if (b.count == b.texts.size()) { // room as the draw log makes it
        b.texts.resize(b.texts.empty() ? 32 : 2 * b.texts.size());
        for (size_t i = b.count; i < b.texts.size(); ++i)
            b.texts[i].text.reserve(128);
    }
    DeferredText &t = b.texts[b.count++];
    sim::keepText(t.text, text ? text : "", static_cast<size_t>(n));
    t.x = x;
    t.y = y;
    sim::keepFont(t.font, dc.fontObj->spec);
    t.state = textState(dc);
}

} // namespace

} // namespace sim::win32

using namespace sim::win32;

extern "C" {

HDC WINAPI CreateCompatibleDC(HDC hdc)
{
    SIM_WIN32_SEAM(CreateCompatibleDC, hdc);
    if (hdc && !dcOf(hdc))
        return nullptr;
    auto h = reinterpret_cast<HDC>(nextHandle());
    Dc &dc = g_dcs[h];
    dc.cur.font = stockObject(SYSTEM_FONT);
    dc.cur.fontObj = sharedOf<Font>(dc.cur.font);
    HGDIOBJ bmp = stockObject(-OBJ_BITMAP);
    selectBitmap(h, dc.cur, bmp, sharedOf<Bitmap>(bmp));
    return h;
}

BOOL WINAPI DeleteDC(HDC hdc)
{
    SIM_WIN32_SEAM(DeleteDC, hdc);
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
    SIM_WIN32_SEAM(CreateDIBSection, hdc, bmi, usage, bits, section, offset);
    if (bits)
        *bits = nullptr;
    const BITMAPINFOHEADER *h = bmi ? &bmi->bmiHeader : nullptr;
    if (!h || h->biSize < sizeof(BITMAPINFOHEADER) || h->biWidth <= 0 || h->biHeight == 0 ||
        h->biPlanes != 1 || h->biBitCount != 32 || h->biCompression != BI_RGB ||
        usage != DIB_RGB_COLORS || section || h->biWidth > 0x8000 ||
        std::abs(h->biHeight) > 0x8000) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto b = std::make_shared<Bitmap>();
    b->width = h->biWidth;
    b->height = std::abs(h->biHeight);
    b->topDown = h->biHeight < 0;
    b->stride = b->width * 4;
    b->bits.reset(static_cast<unsigned char *>(std::calloc(b->bytes(), 1)));
    if (!b->bits) {
        SetLastError(kNotEnoughMemory);
        return nullptr;
    }
    if (bits)
        *bits = b->bits.get();
    return static_cast<HBITMAP>(addObject(b));
}

HFONT WINAPI CreateFontA(int height, int width, int escapement, int orientation, int weight,
                         DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet,
                         DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                         DWORD pitchAndFamily, LPCSTR face)
{
    SIM_WIN32_SEAM(CreateFontA, height, width, escapement, orientation, weight, italic, underline,
                   strikeOut, charSet, outPrecision, clipPrecision, quality, pitchAndFamily, face);
    size_t n = face ? strnlen(face, 31) : 0; // LF_FACESIZE - 1
    if (!face)
        face = "";
    std::shared_ptr<Font> f = newFont(face, n, height, weight, italic != 0);
    f->spec.face.assign(face, n);
    f->spec.height = height;
    f->spec.weight = weight;
    f->spec.italic = italic != 0;
    f->spec.underline = underline != 0;
    f->spec.strikeout = strikeOut != 0;
    return static_cast<HFONT>(addObject(f));
}

HGDIOBJ WINAPI GetStockObject(int which)
{
    SIM_WIN32_SEAM(GetStockObject, which);
    return which == -OBJ_BITMAP ? nullptr : stockObject(which);
}

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h)
{
    SIM_WIN32_SEAM(SelectObject, hdc, h);
    Dc *dc = dcOf(hdc);
    if (!dc)
        return nullptr;
    if (auto f = sharedOf<Font>(h)) {
        HGDIOBJ old = dc->cur.font;
        dc->cur.font = h;
        dc->cur.fontObj = std::move(f);
        sweepDeleted();
        return old;
    }
    if (auto b = sharedOf<Bitmap>(h)) {
        if (b->selectedIn && b->selectedIn != hdc)
            return nullptr; // a bitmap is in one DC at a time
        HGDIOBJ old = dc->cur.bitmap;
        selectBitmap(hdc, dc->cur, h, std::move(b));
        sweepDeleted();
        return old;
    }
    return nullptr;
}

BOOL WINAPI DeleteObject(HGDIOBJ h)
{
    SIM_WIN32_SEAM(DeleteObject, h);
    auto it = entryOf(h);
    if (it == g_objects.end())
        return FALSE;
    if (it->obj->stock || isDeleted(h))
        return TRUE;
    // Still selected somewhere, it stays usable until no DC holds it.
    g_deleted.push_back(h);
    sweepDeleted();
    return TRUE;
}

int WINAPI GetObjectA(HANDLE h, int size, LPVOID out)
{
    SIM_WIN32_SEAM(GetObjectA, h, size, out);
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
    bm.bmWidthBytes = b->bits ? b->stride : 2;
    bm.bmPlanes = 1;
    bm.bmBitsPixel = b->bits ? 32 : 1;
    bm.bmBits = b->bits.get();
    std::memcpy(out, &bm, sizeof bm);
    return sizeof(BITMAP);
}

HGDIOBJ WINAPI GetCurrentObject(HDC hdc, UINT type)
{
    SIM_WIN32_SEAM(GetCurrentObject, hdc, type);
    Dc *dc = dcOf(hdc);
    if (!dc)
        return nullptr;
    return type == OBJ_FONT ? dc->cur.font : type == OBJ_BITMAP ? dc->cur.bitmap : nullptr;
}

int WINAPI SaveDC(HDC hdc)
{
    SIM_WIN32_SEAM(SaveDC, hdc);
    Dc *dc = dcOf(hdc);
    if (!dc)
        return 0;
    dc->saved.push_back(dc->cur);
    return static_cast<int>(dc->saved.size());
}

BOOL WINAPI RestoreDC(HDC hdc, int id)
{
    SIM_WIN32_SEAM(RestoreDC, hdc, id);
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
    SIM_WIN32_SEAM(GetTextColor, hdc);
    return getState(hdc, &DcState::text, CLR_INVALID);
}

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color)
{
    SIM_WIN32_SEAM(SetTextColor, hdc, color);
    return setState(hdc, &DcState::text, color & 0x00FFFFFF, CLR_INVALID);
}

COLORREF WINAPI GetBkColor(HDC hdc)
{
    SIM_WIN32_SEAM(GetBkColor, hdc);
    return getState(hdc, &DcState::bk, CLR_INVALID);
}

COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color)
{
    SIM_WIN32_SEAM(SetBkColor, hdc, color);
    return setState(hdc, &DcState::bk, color & 0x00FFFFFF, CLR_INVALID);
}

UINT WINAPI SetTextAlign(HDC hdc, UINT align)
{
    SIM_WIN32_SEAM(SetTextAlign, hdc, align);
    return setState(hdc, &DcState::align, align, static_cast<UINT>(GDI_ERROR));
}

UINT WINAPI GetTextAlign(HDC hdc)
{
    SIM_WIN32_SEAM(GetTextAlign, hdc);
    return getState(hdc, &DcState::align, static_cast<UINT>(GDI_ERROR));
}

int WINAPI SetBkMode(HDC hdc, int mode)
{
    SIM_WIN32_SEAM(SetBkMode, hdc, mode);
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return setState(hdc, &DcState::bkMode, mode, 0);
}

int WINAPI GetBkMode(HDC hdc)
{
    SIM_WIN32_SEAM(GetBkMode, hdc);
    return getState(hdc, &DcState::bkMode, 0);
}

BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR text, int n, SIZE *size)
{
    SIM_WIN32_SEAM(GetTextExtentPoint32A, hdc, text, n, size);
    Dc *dc = dcOf(hdc);
    Sized *s = dc && size && n >= 0 && (n == 0 || text) ? sizeFace(dc->cur.fontObj->spec) : nullptr;
    if (!s)
        return FALSE;
    size->cx = textWidth(*s, text, n);
    size->cy = s->ascent + s->descent;
    return TRUE;
}

BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR text, int n)
{
    SIM_WIN32_SEAM(TextOutA, hdc, x, y, text, n);
    Dc *dc = dcOf(hdc);
    if (!dc || n < 0 || (n > 0 && !text)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    sim::drawLog().add(text, static_cast<size_t>(n), x, y, dc->cur.align, dc->cur.text,
                       dc->cur.fontObj->spec);
    if (Bitmap *b = dc->cur.bitmapObj.get(); b && b->bits) {
        if (b->deferred) {
            // A font is opened, and its file read, when text is first drawn
            // with it, pixels or not.
            Font &font = *dc->cur.fontObj;
            if (!font.opened) {
                sizeFace(font.spec);
                font.opened = true;
            }
            defer(*b, dc->cur, x, y, text, n);
        } else {
            drawText(*b, dc->cur.fontObj->spec, textState(dc->cur), x, y, text, n);
        }
    }
    return TRUE;
}

BOOL WINAPI GdiFlush(void)
{
    SIM_WIN32_SEAM(GdiFlush);
    return TRUE;
}

} // extern "C"

namespace sim::win32 {

bool deferPixels(HBITMAP bitmap)
{
    auto b = objectOf<Bitmap>(bitmap);
    if (!b || !b->bits)
        return false;
    b->deferred = true;
    return true;
}

void blankPixels(HBITMAP bitmap)
{
    auto b = objectOf<Bitmap>(bitmap);
    if (!b || !b->bits)
        return;
    if (b->deferred) {
        b->blank = true;
        b->count = 0;
    } else {
        std::memset(b->bits.get(), 0, b->bytes());
    }
}

void settlePixels(HBITMAP bitmap)
{
    if (auto b = objectOf<Bitmap>(bitmap))
        settle(*b);
}

BOOL moduleTextOut(HDC dc, int x, int y, LPCSTR text, int n) { return TextOutA(dc, x, y, text, n); }

void forgetGdiObjects()
{
    g_dcs.clear();
    g_objects.erase(std::remove_if(g_objects.begin(), g_objects.end(),
                                   [](const Entry &e) { return !e.obj->stock; }),
                    g_objects.end());
    g_deleted.clear();
}

} // namespace sim::win32
