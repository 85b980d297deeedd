// GDI for the HUD: DC state and its save stack, fonts sized as GDI sizes
// them (figures measured with GDI32 under Wine), text landing where its
// alignment says, the draw log, and pixels drawn later that are the pixels
// drawn at once.
#include "host/drawlog.h"
#include "host/win32subset.h"
#include "reset.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr int kW = 400, kH = 200;

class GdiTest : public testing::Test, private sim::FreshStandIns {
protected:
    void SetUp() override
    {
        dc = CreateCompatibleDC(nullptr);
        ASSERT_NE(dc, nullptr);
        bitmap = makeDib(kW, -kH, &bits);
        ASSERT_NE(bitmap, nullptr);
        SelectObject(dc, bitmap);
    }
    static HBITMAP makeDib(int w, int h, void **out)
    {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        return CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, out, nullptr, 0);
    }
    static HFONT arial(int height, int weight = FW_NORMAL, bool underline = false)
    {
        return CreateFontA(height, 0, 0, 0, weight, 0, underline, 0, 0, 0, 0, 0, 0, "Arial");
    }
    uint32_t pixel(int x, int y) const { return static_cast<uint32_t *>(bits)[y * kW + x]; }

    // The box of every pixel that differs from the background.
    struct Ink {
        int x0 = kW, x1 = -1, y0 = kH, y1 = -1;
        bool none() const { return x1 < 0; }
    };
    Ink ink(uint32_t background = 0) const
    {
        Ink k;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (pixel(x, y) != background) {
                    k.x0 = std::min(k.x0, x), k.x1 = std::max(k.x1, x);
                    k.y0 = std::min(k.y0, y), k.y1 = std::max(k.y1, y);
                }
        return k;
    }
    void clear(uint32_t v = 0)
    {
        std::fill(static_cast<uint32_t *>(bits), static_cast<uint32_t *>(bits) + kW * kH, v);
    }
    int extent(const char *s)
    {
        SIZE sz{};
        EXPECT_TRUE(GetTextExtentPoint32A(dc, s, static_cast<int>(std::strlen(s)), &sz));
        return sz.cx;
    }

    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    void *bits = nullptr;
};

} // namespace

TEST_F(GdiTest, FreshStateAndSettersReturnThePreviousValue)
{
    EXPECT_EQ(GetTextColor(dc), COLORREF(0));
    EXPECT_EQ(GetBkColor(dc), COLORREF(0xFFFFFF));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(GetTextAlign(dc), UINT(TA_LEFT | TA_TOP));
    EXPECT_EQ(SetTextColor(dc, 0x0000FF00), COLORREF(0));
    EXPECT_EQ(SetTextColor(dc, 0x000000FF), COLORREF(0x0000FF00));
    EXPECT_EQ(SetTextAlign(dc, TA_CENTER), UINT(TA_LEFT));
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(SetBkMode(dc, 7), 0); // no such mode
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    HDC none = reinterpret_cast<HDC>(0x999);
    EXPECT_EQ(GetTextColor(none), CLR_INVALID);
    EXPECT_EQ(SetTextAlign(none, 0), UINT(GDI_ERROR));
    EXPECT_EQ(SaveDC(none), 0);
    EXPECT_FALSE(TextOutA(none, 0, 0, "x", 1));
    EXPECT_TRUE(sim::drawLog().empty());
}

TEST_F(GdiTest, SaveAndRestoreNestAsWindowsDoes)
{
    HFONT a = arial(19), b = arial(10);
    HGDIOBJ stock = SelectObject(dc, a);
    EXPECT_EQ(stock, GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(SaveDC(dc), 1); // state 1: red, font a, left, opaque
    SetTextColor(dc, 0xFF);
    EXPECT_EQ(SaveDC(dc), 2); // state 2: red...
    SelectObject(dc, b);
    SetTextAlign(dc, TA_CENTER);
    SetBkMode(dc, TRANSPARENT);
    EXPECT_EQ(SaveDC(dc), 3);
    SetTextColor(dc, 0xFF00);

    struct Step {
        int id;
        BOOL ok;
        COLORREF color;
        HGDIOBJ font;
        UINT align;
        int mode;
    } steps[] = {
        {4, FALSE, 0xFF00, b, TA_CENTER, TRANSPARENT}, // deeper than the stack
        {0, FALSE, 0xFF00, b, TA_CENTER, TRANSPARENT},
        {-4, FALSE, 0xFF00, b, TA_CENTER, TRANSPARENT},
        {-1, TRUE, 0xFF, b, TA_CENTER, TRANSPARENT}, // the last saved: 3
        {1, TRUE, 0, a, TA_LEFT, OPAQUE},            // back to 1, dropping 2
        {-1, FALSE, 0, a, TA_LEFT, OPAQUE},
    };
    for (const Step &s : steps) {
        EXPECT_EQ(RestoreDC(dc, s.id), s.ok) << s.id;
        EXPECT_EQ(GetTextColor(dc), s.color) << s.id;
        EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), s.font) << s.id;
        EXPECT_EQ(GetTextAlign(dc), s.align) << s.id;
        EXPECT_EQ(GetBkMode(dc), s.mode) << s.id;
    }
    EXPECT_EQ(SaveDC(dc), 1);
    EXPECT_TRUE(RestoreDC(dc, -1));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), bitmap); // the bitmap is part of the state
    SelectObject(dc, stock);
    DeleteObject(a);
    DeleteObject(b);
}

TEST_F(GdiTest, FontHeightsAndWidthsAsGdiMeasuresThem)
{
    struct Case {
        int height, weight;
        int cell;  // cell height: positive heights ask for it
        int width; // of "Jettison parameters"
    } cases[] = {{19, 400, 19, 149}, {19, 700, 19, 159}, {-19, 400, 21, 170}, {-19, 700, 21, 183},
                 {0, 400, 16, 126},  {15, 400, 15, 115}, {1, 400, 1, -1},     {40, 400, 41, 316}};
    for (const Case &c : cases) {
        HFONT f = arial(c.height, c.weight);
        HGDIOBJ old = SelectObject(dc, f);
        SIZE sz{};
        EXPECT_TRUE(GetTextExtentPoint32A(dc, "Jettison parameters", 19, &sz));
        EXPECT_EQ(sz.cy, c.cell) << c.height << "/" << c.weight;
        if (c.width >= 0) {
            EXPECT_NEAR(sz.cx, c.width, 2) << c.height << "/" << c.weight;
        }
        SelectObject(dc, old);
        DeleteObject(f);
    }
}

TEST_F(GdiTest, TextLandsWhereTheAlignmentPutsIt)
{
    HFONT f = arial(19);
    SelectObject(dc, f);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, 0x0000FF00);
    const int w = extent("Hillo");
    constexpr int ascent = 15, descent = 4; // Arial at a cell of 19
    struct Case {
        UINT align;
        int x, y;
        int left, baseline; // where the text box starts and its baseline
    } cases[] = {
        {TA_LEFT | TA_TOP, 10, 10, 10, 10 + ascent},
        {TA_CENTER | TA_TOP, 200, 60, 200 - w / 2, 60 + ascent},
        {TA_RIGHT | TA_TOP, 390, 110, 390 - w, 110 + ascent},
        {TA_LEFT | TA_BASELINE, 10, 180, 10, 180},
        {TA_CENTER | TA_BOTTOM, 200, 199, 200 - w / 2, 199 - descent},
    };
    for (const Case &c : cases) {
        clear();
        SetTextAlign(dc, c.align);
        EXPECT_TRUE(TextOutA(dc, c.x, c.y, "Hillo", 5));
        Ink k = ink();
        ASSERT_FALSE(k.none()) << c.align;
        // H starts a pixel into the box and o ends inside it; none of the
        // letters goes below the baseline, H reaches it.
        EXPECT_GE(k.x0, c.left) << c.align;
        EXPECT_LE(k.x0, c.left + 2) << c.align;
        EXPECT_LT(k.x1, c.left + w) << c.align;
        EXPECT_GE(k.x1, c.left + w - 4) << c.align;
        EXPECT_EQ(k.y1, c.baseline - 1) << c.align;
        EXPECT_GE(k.y0, c.baseline - ascent) << c.align;
        EXPECT_EQ(pixel(k.x0, c.baseline - 5) & 0xFFFF00FFu, 0u) << "only green is drawn";
    }
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
}

TEST_F(GdiTest, BackgroundModeUnderlineAndBottomUpRows)
{
    HFONT plain = arial(19), under = arial(19, FW_NORMAL, true);
    SelectObject(dc, plain);
    SetTextColor(dc, RGB(255, 0, 0));
    const uint32_t back = 0x00123456;
    clear(back);
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, 20, 20, "i", 1);
    EXPECT_EQ(pixel(19, 20), back); // left of the box: untouched
    EXPECT_EQ(pixel(21, 21), back); // inside the box, off the glyph: untouched too

    clear(back);
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(0, 0, 255));
    TextOutA(dc, 20, 20, "i", 1);
    EXPECT_EQ(pixel(20, 20), 0x000000FFu); // the box is filled with the blue background
    EXPECT_EQ(pixel(20, 20 + 18), 0x000000FFu);
    EXPECT_EQ(pixel(20, 20 + 19), back);

    // Underlined: a full line below the baseline across the text.
    clear();
    SetBkMode(dc, TRANSPARENT);
    SelectObject(dc, under);
    const int w = extent("HUD");
    TextOutA(dc, 20, 20, "HUD", 3);
    int rows = 0;
    for (int y = 20 + 15; y < 20 + 19; ++y) {
        int lit = 0;
        for (int x = 20; x < 20 + w; ++x)
            lit += (pixel(x, y) >> 16 & 0xFF) > 128;
        rows += lit == w;
    }
    EXPECT_GE(rows, 1);

    // A bottom-up DIB keeps row 0 at the bottom of its memory.
    void *upBits = nullptr;
    HBITMAP up = makeDib(kW, kH, &upBits);
    SelectObject(dc, up);
    SelectObject(dc, plain);
    TextOutA(dc, 10, 10, "H", 1);
    int firstLit = -1;
    for (int row = 0; row < kH && firstLit < 0; ++row)
        for (int x = 0; x < kW; ++x)
            if (static_cast<uint32_t *>(upBits)[row * kW + x]) {
                firstLit = row;
                break;
            }
    EXPECT_EQ(firstLit, kH - 1 - (10 + 15 - 1)); // the baseline row, seen from the bottom
    SelectObject(dc, bitmap);
    DeleteObject(up);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(plain);
    DeleteObject(under);
}

TEST_F(GdiTest, EveryTextOutIsLoggedWithTheStateOfTheDc)
{
    HFONT head = CreateFontA(19, 0, 0, 0, 700, 0, 1, 0, 0, 0, 0, 0, 0, "Arial");
    SelectObject(dc, head);
    SetTextColor(dc, 0x0000FF00);
    TextOutA(dc, 18, 180, "Core, Palvane status and more", 20);
    SetTextAlign(dc, TA_CENTER);
    SetTextColor(dc, 0x00009600);
    TextOutA(dc, 512, 692, "", 0);          // nothing drawn, still a call that was made
    HDC bare = CreateCompatibleDC(nullptr); // no bitmap of its own: logged, not drawn
    TextOutA(bare, 1, 2, "x", 1);
    DeleteDC(bare);

    const auto &log = sim::drawLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].text, "Core, Palvane status");
    EXPECT_EQ((std::vector<int>{log[0].x, log[0].y}), (std::vector<int>{18, 180}));
    EXPECT_EQ(log[0].align, 0u);
    EXPECT_EQ(log[0].color, 0x0000FF00u);
    EXPECT_EQ(log[0].font.face, "Arial");
    EXPECT_EQ(log[0].font.height, 19);
    EXPECT_EQ(log[0].font.weight, 700);
    EXPECT_TRUE(log[0].font.underline);
    EXPECT_FALSE(log[0].font.italic);
    EXPECT_EQ(log[1].text, "");
    EXPECT_EQ(log[1].align, UINT(TA_CENTER));
    EXPECT_EQ(log[1].color, 0x00009600u);
    EXPECT_EQ(log[2].font.face, "System");
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(head);
}

TEST_F(GdiTest, ObjectsSelectedAndDeleted)
{
    HFONT f = arial(12);
    HGDIOBJ stock = SelectObject(dc, f);
    // Deleted while selected: usable until no DC holds it (as GDI32 under Wine).
    EXPECT_TRUE(DeleteObject(f));
    EXPECT_TRUE(TextOutA(dc, 0, 0, "a", 1));
    EXPECT_EQ(SelectObject(dc, f), f);
    EXPECT_EQ(SelectObject(dc, stock), f);
    EXPECT_EQ(SelectObject(dc, f), nullptr); // now it is gone
    EXPECT_FALSE(DeleteObject(f));
    EXPECT_TRUE(DeleteObject(GetStockObject(SYSTEM_FONT))); // stock objects stay

    // A bitmap lives in one DC at a time.
    HDC other = CreateCompatibleDC(dc);
    EXPECT_EQ(SelectObject(other, bitmap), nullptr);
    DeleteDC(other);
    BITMAP bm{};
    EXPECT_EQ(GetObjectA(bitmap, sizeof bm, &bm), int(sizeof bm));
    EXPECT_EQ((std::vector<LONG>{bm.bmWidth, bm.bmHeight, bm.bmWidthBytes}),
              (std::vector<LONG>{kW, kH, kW * 4}));
    EXPECT_EQ(bm.bmBits, bits);

    void *none = &none;
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 4, 4, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    EXPECT_EQ(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &none, nullptr, 0), nullptr);
    EXPECT_EQ(none, nullptr);
}

// A scene with every part of a text's drawing: fonts of the three faces in
// bold, italic, underlined and struck out, each alignment, both background
// modes, Windows-1252 letters; the fonts are deleted once it is drawn.
void DrawScene(HDC dc)
{
    HFONT bold = CreateFontA(19, 0, 0, 0, FW_BOLD, 0, 1, 0, 0, 0, 0, 0, 0, "Arial");
    HFONT serif = CreateFontA(-14, 0, 0, 0, FW_NORMAL, 1, 0, 1, 0, 0, 0, 0, 0, "Times New Roman");
    HFONT mono = CreateFontA(0, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Courier New");
    HGDIOBJ before = SelectObject(dc, bold);
    SetTextColor(dc, RGB(0, 255, 0));
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, 10, 10, "Core, Palvane status", 20);
    SelectObject(dc, serif);
    SetTextAlign(dc, TA_CENTER | TA_BASELINE);
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(0, 0, 128));
    TextOutA(dc, 200, 80, "payload 1:   Kr\xE4te \x80 9", 20);
    SelectObject(dc, mono);
    SetTextAlign(dc, TA_RIGHT | TA_BOTTOM);
    SetTextColor(dc, RGB(255, 0, 0));
    TextOutA(dc, 390, 190, "Payload jettisoned", 18);
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, -20, 150, "off the left edge", 17);
    SelectObject(dc, before);
    DeleteObject(bold);
    DeleteObject(serif);
    DeleteObject(mono);
}

TEST_F(GdiTest, DeferredPixelsAreThePixelsDrawnAtOnce)
{
    void *laterBits = nullptr;
    HBITMAP later = makeDib(kW, -kH, &laterBits);
    HDC laterDc = CreateCompatibleDC(nullptr);
    SelectObject(laterDc, later);
    ASSERT_TRUE(sim::win32::deferPixels(later));
    EXPECT_FALSE(sim::win32::deferPixels(reinterpret_cast<HBITMAP>(0x999)));
    auto same = [&] { return std::memcmp(bits, laterBits, size_t(kW) * kH * 4) == 0; };

    // What went before a blank is gone, in both.
    SetTextColor(dc, RGB(255, 255, 255));
    SetTextColor(laterDc, RGB(255, 255, 255));
    TextOutA(dc, 0, 0, "before", 6);
    TextOutA(laterDc, 0, 0, "before", 6);
    sim::win32::blankPixels(bitmap);
    sim::win32::blankPixels(later);
    DrawScene(dc);
    DrawScene(laterDc);
    ASSERT_FALSE(ink().none());
    for (size_t i = 0; i < size_t(kW) * kH; ++i)
        ASSERT_EQ(static_cast<uint32_t *>(laterBits)[i], 0u) << "drawn before it was asked for";
    sim::win32::settlePixels(later);
    EXPECT_TRUE(same());
    sim::win32::settlePixels(later); // drawn once
    EXPECT_TRUE(same());

    // Later texts go over what is there, as at once.
    SetTextColor(dc, RGB(255, 255, 255));
    SetTextColor(laterDc, RGB(255, 255, 255));
    TextOutA(dc, 30, 12, "over", 4);
    TextOutA(laterDc, 30, 12, "over", 4);
    sim::win32::settlePixels(later);
    EXPECT_TRUE(same());

    DeleteDC(laterDc);
    DeleteObject(later);
}

// A font made and deleted in every draw is a new handle each time; the
// handle of a deleted one stays dead.
TEST_F(GdiTest, FontsMadeAgainGetNewHandles)
{
    HFONT first = arial(19);
    ASSERT_TRUE(DeleteObject(first));
    HFONT second = arial(10);
    EXPECT_NE(second, first);
    EXPECT_EQ(SelectObject(dc, first), nullptr);
    EXPECT_FALSE(DeleteObject(first));
    EXPECT_NE(SelectObject(dc, second), nullptr);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(second);
}
