#include "drawlog.h"
#include "files.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cstdint>
#include <cstring>

namespace sim {

void DrawLog::add(const char *text, size_t n, int x, int y, unsigned align, unsigned color,
                  const FontSpec &font)
{
    // Room for a whole HUD draw, each text a HUD line long (modules format
    // them into buffers of about 128 bytes), so that a draw with a line more
    // or a longer one than the frame before allocates nothing.
    if (size_ == entries_.size()) {
        entries_.resize(entries_.empty() ? 32 : 2 * entries_.size());
        for (size_t i = size_; i < entries_.size(); ++i)
            entries_[i].text.reserve(128);
    }
    DrawnText &t = entries_[size_++];
    keepText(t.text, text ? text : "", text ? n : 0);
    t.x = x;
    t.y = y;
    t.align = align;
    t.color = color;
    keepFont(t.font, font);
}

void keepText(std::string &copy, const char *text, size_t n)
{
    if (copy.size() != n) // mostly as long as the frame before
        copy.resize(n);   // within the room kept, so no allocation
    if (n)
        std::memcpy(&copy[0], text, n);
}

void keepFont(FontSpec &copy, const FontSpec &font)
{
    keepText(copy.face, font.face.data(), font.face.size());
    copy.height = font.height;
    copy.weight = font.weight;
    copy.italic = font.italic;
    copy.underline = font.underline;
    copy.strikeout = font.strikeout;
}

DrawLog &drawLog()
{
    static DrawLog log;
    return log;
}

void clearDrawLog() { drawLog().clear(); }

bool writePng(const std::string &path, const void *bgra, int w, int h, int stride,
              std::string *error)
{
    if (!bgra || w <= 0 || h <= 0 || stride < w * 4 || path.empty())
        return false;
    // PNG wants RGB; the BGRA bytes' fourth byte is not an alpha in a DIB.
    std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        const auto *src =
            static_cast<const unsigned char *>(bgra) + static_cast<size_t>(y) * stride;
        unsigned char *dst = &rgb[static_cast<size_t>(y) * w * 3];
        for (int x = 0; x < w; ++x, src += 4, dst += 3) {
            dst[0] = src[2];
            dst[1] = src[1];
            dst[2] = src[0];
        }
    }
    std::vector<unsigned char> png;
    auto append = [](void *ctx, void *data, int size) {
        auto *out = static_cast<std::vector<unsigned char> *>(ctx);
        out->insert(out->end(), static_cast<unsigned char *>(data),
                    static_cast<unsigned char *>(data) + size);
    };
    if (!stbi_write_png_to_func(append, &png, w, h, 3, rgb.data(), w * 3) || png.empty())
        return false;
    return writeWhole(path, std::string(png.begin(), png.end()), error);
}

} // namespace sim
