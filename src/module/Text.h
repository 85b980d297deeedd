// Small helpers for bounded text and for numbers shown as integers.
#ifndef PALVANE_MODULE_TEXT_H
#define PALVANE_MODULE_TEXT_H

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>

// Copies at most size - 1 characters of src and always terminates dst.
inline void CopyText(char *dst, size_t size, const char *src)
{
    if (size == 0)
        return;
    size_t i = 0;
    if (src)
        for (; i + 1 < size && src[i]; ++i)
            dst[i] = src[i];
    dst[i] = '\0';
}

// Formats into dst, cut to size - 1 characters and always terminated: for
// texts whose cut is intended.
#if defined(__GNUC__)
__attribute__((format(printf, 3, 4)))
#endif
inline void
FormatText(char *dst, size_t size, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    vsnprintf(dst, size, format, args);
    va_end(args);
}

// A line built piece by piece into a fixed buffer, cut to size - 1
// characters and always terminated, exactly as formatting the whole line at
// once would cut it: for the lines drawn every frame, where parsing a format
// for texts and whole numbers costs more than the line itself.
class LineText {
public:
    LineText(char *dst, size_t size) : dst_(dst), size_(size), length_(0)
    {
        if (size_)
            dst_[0] = '\0';
    }

    // Inline, so that a literal's length is known where it is added.
    LineText &Add(const char *s)
    {
        if (s && length_ + 1 < size_) {
            size_t n = std::strlen(s);
            if (n > size_ - 1 - length_)
                n = size_ - 1 - length_;
            std::memcpy(dst_ + length_, s, n);
            length_ += n;
        }
        return Terminate();
    }

    // As "%d".
    LineText &Add(int n)
    {
        char digits[12];
        char *p = digits + sizeof digits;
        *--p = '\0';
        p = Digits(p, n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n));
        if (n < 0)
            *--p = '-';
        return Add(p);
    }

    // As "%W.Pf": the number rounded from its exact binary value, half to
    // even, as the C runtime rounds it. Precisions above 3, numbers of 1e6
    // and more, infinities and NaN go to the C runtime itself.
    LineText &AddFixed(double v, int width, int precision)
    {
        if (precision < 0 || precision > 3 || width > 16 || !(v > -1e6 && v < 1e6))
            return AddFormatted(width, precision, v);
        // |v| = m * 2^-shift with m below 2^53, from its bits; scaled by
        // 10^precision it stays below 2^63, and shift is at least 33 since
        // |v| is below 2^20, so the digits fit 32 bits (no 64-bit division,
        // which a 32-bit build would take from a runtime helper).
        static const unsigned long long kScale[] = {1, 10, 100, 1000};
        unsigned long long bits;
        std::memcpy(&bits, &v, sizeof bits);
        const bool negative = bits >> 63;
        const int biased = static_cast<int>(bits >> 52) & 0x7FF;
        unsigned long long m = bits & ((1ull << 52) - 1);
        if (biased)
            m |= 1ull << 52;
        const int shift = biased ? 1075 - biased : 1074;
        const unsigned long long scaled = m * kScale[precision];
        unsigned q = 0;
        if (shift < 64) {
            q = static_cast<unsigned>(scaled >> shift);
            unsigned long long rest = scaled & ((1ull << shift) - 1);
            unsigned long long half = 1ull << (shift - 1);
            if (rest > half || (rest == half && (q & 1)))
                ++q;
        }
        char digits[24];
        char *p = digits + sizeof digits;
        *--p = '\0';
        for (int i = 0; i < precision; ++i, q /= 10)
            *--p = static_cast<char>('0' + q % 10);
        if (precision > 0)
            *--p = '.';
        p = Digits(p, q);
        if (negative)
            *--p = '-';
        for (int n = static_cast<int>(digits + sizeof digits - 1 - p); n < width && p > digits; ++n)
            *--p = ' ';
        return Add(p);
    }

    const char *Text() const { return dst_; }
    int Length() const { return static_cast<int>(length_); }

private:
    // The decimal digits of u, at least one, written backwards before p.
    static char *Digits(char *p, unsigned u)
    {
        do {
            *--p = static_cast<char>('0' + u % 10);
            u /= 10;
        } while (u);
        return p;
    }

    // "%W.Pf" by the C runtime, into what is left of the buffer.
    LineText &AddFormatted(int width, int precision, double v)
    {
        if (length_ + 1 < size_) {
            int n = snprintf(dst_ + length_, size_ - length_, "%*.*f", width, precision, v);
            if (n > 0)
                length_ = length_ + static_cast<size_t>(n) < size_ ? length_ + n : size_ - 1;
        }
        return Terminate();
    }

    LineText &Terminate()
    {
        if (size_)
            dst_[length_] = '\0';
        return *this;
    }

    char *dst_;
    size_t size_;
    size_t length_;
};

// Truncation toward zero, as a cast would do, but defined for every double:
// values beyond the int range stop at its ends and NaN gives 0.
inline int TruncToInt(double v)
{
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(v);
}

#endif
