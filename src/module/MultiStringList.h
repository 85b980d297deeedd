// Item lists for combo boxes: NUL-terminated strings back to back in a
// fixed buffer, closed by an empty string.
#ifndef PALVANE_MODULE_MULTISTRINGLIST_H
#define PALVANE_MODULE_MULTISTRINGLIST_H

#include <cstring>

const int kMultiStringListSize = 4096;

class MultiStringList {
public:
    explicit MultiStringList(char *buffer)
        : next_(buffer), remaining_(kMultiStringListSize), full_(false)
    {
    }

    // Appends while the text fits with room left for the closing NUL; the
    // first text that does not fit ends the list.
    bool Append(const char *text)
    {
        if (full_)
            return false;
        int len = static_cast<int>(strlen(text));
        if (len > remaining_ - 2) {
            full_ = true;
            return false;
        }
        memcpy(next_, text, len + 1);
        next_ += len + 1;
        remaining_ -= len + 1;
        return true;
    }
    bool Full() const { return full_; }
    void Close() { *next_ = '\0'; }

    // Calls add(text) for each string of a closed list, in order.
    template <class F> static void ForEach(const char *buffer, F add)
    {
        for (const char *s = buffer; *s; s += strlen(s) + 1)
            add(s);
    }

private:
    char *next_;
    int remaining_;
    bool full_;
};

#endif
