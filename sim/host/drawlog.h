// The texts drawn on the HUD, in order, as a device context had them: the
// host reads this log (and the pixels) after each HUD draw. Natively the
// Win32 subset's TextOutA appends to it; in the win32 build the host's
// recorder of the module's GDI calls does. writePng saves a 32-bit BGRA
// picture (a DIB section's bits) as an RGB PNG.
#ifndef PALVANE_SIM_DRAWLOG_H
#define PALVANE_SIM_DRAWLOG_H

#include "journal.h"

#include <cstddef>
#include <string>
#include <vector>

namespace sim {

struct FontSpec {
    std::string face;
    int height = 0, weight = 0; // as given to CreateFontA
    bool italic = false, underline = false, strikeout = false;
};

struct DrawnText {
    std::string text;
    int x = 0, y = 0;   // the reference point given to TextOutA
    unsigned align = 0; // the device context's text alignment (TA_*)
    unsigned color = 0; // its text colour, a COLORREF (0x00bbggrr)
    FontSpec font;      // its selected font
};

// Copies a text or a font into a kept copy, in the room that copy already
// has: most frames draw texts as long as the frame before drew.
SIMAPI void keepText(std::string &copy, const char *text, size_t n);
SIMAPI void keepFont(FontSpec &copy, const FontSpec &font);

// A clear keeps the entries and their strings, so that a frame that draws
// texts no longer than the frame before allocates nothing.
class SIMAPI DrawLog {
public:
    void add(const char *text, size_t n, int x, int y, unsigned align, unsigned color,
             const FontSpec &font);
    void clear() { size_ = 0; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const DrawnText *begin() const { return entries_.data(); }
    const DrawnText *end() const { return entries_.data() + size_; }
    const DrawnText &operator[](size_t i) const { return entries_[i]; }
    const DrawnText &back() const { return entries_[size_ - 1]; }

private:
    std::vector<DrawnText> entries_;
    size_t size_ = 0;
};

SIMAPI DrawLog &drawLog();
SIMAPI void clearDrawLog();

// Writes the picture whole or not at all: false (and the file untouched,
// `error` set if given) when it cannot be written.
SIMAPI bool writePng(const std::string &path, const void *bgra, int w, int h, int stride,
                     std::string *error = nullptr);

} // namespace sim

#endif
