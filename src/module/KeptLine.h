// A formatted line kept from one draw to the next with the inputs it was made
// from, so that a draw formats it again only when one of them changed, which
// in most frames none has.
#ifndef PALVANE_MODULE_KEPTLINE_H
#define PALVANE_MODULE_KEPTLINE_H

#include "module/Text.h"

#include <cstddef>
#include <cstring>

// One line of at most 127 characters and its inputs: a text of up to N - 1
// characters, an integer and a number. The number is compared bit for bit,
// so that 0 and -0 (which print apart) differ and a NaN matches its own bits.
template <size_t N> class KeptLine {
public:
    // The line for these inputs; `format(text, size)` writes it anew when
    // they are not the inputs of the line kept.
    template <class Format> const KeptLine &Formatted(const char *s, int n, double v, Format format)
    {
        if (!valid_ || n != n_ || std::memcmp(&v, &v_, sizeof v) != 0 ||
            std::strncmp(s, s_, N) != 0) {
            // A text that does not end within N characters is kept cut and
            // so never matches: its line is formatted in every draw.
            CopyText(s_, N, s);
            n_ = n;
            v_ = v;
            valid_ = true;
            format(text_, sizeof text_);
            length_ = static_cast<int>(std::strlen(text_));
        }
        return *this;
    }
    const char *Text() const { return text_; }
    int Length() const { return length_; }

private:
    bool valid_ = false;
    char s_[N];
    int n_ = 0;
    double v_ = 0;
    char text_[128];
    int length_ = 0;
};

#endif
