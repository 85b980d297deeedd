// Small helpers for bounded text and for numbers shown as integers.
#ifndef PALVANE_MODULE_TEXT_H
#define PALVANE_MODULE_TEXT_H

#include <cstdarg>
#include <cstddef>
#include <cstdio>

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
