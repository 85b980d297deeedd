// Bounded copies of texts, and doubles truncated to the whole numbers shown
// to users.
#ifndef PALVANE_MODULE_TEXT_H
#define PALVANE_MODULE_TEXT_H

#include <cstddef>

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
