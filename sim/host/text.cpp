/*
 * Cuts text into trimmed strings, words and lines, reads numbers strictly, and turns doubles and
 * raw bytes back into text. Parsers answer malformed input with false, and one test of four
 * characters decides what counts as a blank when trimming and splitting. parseDecimal checks the
 * spelling itself and then leaves the conversion to parseNumbers, while parseInt does its own
 * arithmetic. Lines can be had as a whole list or through a forward-only cursor; the two must keep
 * cutting at the same places.
 */
#include "text.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace sim {

namespace {
bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
} // namespace

std::string trim(const std::string &s)
{
    size_t b = 0, e = s.size();
    while (b < e && blank(s[b]))
        ++b;
    // Stopping at b keeps an all-blank string in range: b has already met e, and the result is
    // empty.
    while (e > b && blank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

// On false, out still holds the words before the unclosed quote. A quote opens a quoted word only
// where a word begins, so ab"c is one plain word, while "a"b gives two words, a and b.
bool splitWords(const std::string &s, std::vector<std::string> &out)
{
    out.clear();
    size_t i = 0;
    while (i < s.size()) {
        if (blank(s[i])) {
            ++i;
            continue;
        }
        std::string w;
        if (s[i] == '"') {
            ++i;
            bool closed = false;
            while (i < s.size()) {
                char c = s[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // A backslash before anything else stays as it is, so "C:\dir" keeps its
                // backslash.
                if (c == '\\' && i < s.size() && (s[i] == '"' || s[i] == '\\'))
                    c = s[i++];
                w += c;
            }
            if (!closed)
                return false;
        } else {
            while (i < s.size() && !blank(s[i]))
                w += s[i++];
        }
        // Reached for "" as well, which is how an empty word can be given.
        out.push_back(w);
    }
    return true;
}

std::vector<std::string> words(const std::string &s)
{
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && blank(s[i]))
            ++i;
        size_t b = i;
        while (i < s.size() && !blank(s[i]))
            ++i;
        // After trailing blanks both scans stop at the end with i equal to b, and no empty word is
        // added.
        if (i > b)
            out.push_back(s.substr(b, i - b));
    }
    return out;
}

// On false, the numbers read before the bad one have already been written to out.
bool parseNumbers(const std::string &text, double *out, int n)
{
    const char *p = text.c_str();
    for (int i = 0; i < n; ++i) {
        char *end;
        errno = 0;
        double v = std::strtod(p, &end);
        // Too large is infinite; too small is the nearest a double holds.
        if (end == p || !std::isfinite(v))
            return false;
        out[i] = v;
        p = end;
        // Without this check "1-2" would pass as the two numbers 1 and -2, since strtod stops at
        // the sign. What follows the last number is checked after the loop.
        if (i + 1 < n && *p && !blank(*p))
            return false;
    }
    while (*p && blank(*p))
        ++p;
    return *p == 0;
}

bool parseDecimal(const std::string &text, double &out)
{
    std::string t = trim(text);
    size_t i = 0, digits = 0;
    auto run = [&] {
        size_t start = i;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])))
            ++i;
        return i - start;
    };
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    digits = run();
    if (i < t.size() && t[i] == '.') {
        ++i;
        digits += run();
    }
    // Digits on either side of the point will do: "5." and ".5" pass, "." and "+" do not.
    if (digits == 0)
        return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            ++i;
        if (run() == 0)
            return false;
    }
    // The spelling may be right and the value still too large: "1e999" gets this far and is
    // refused by parseNumbers as infinite.
    return i == t.size() && parseNumbers(t, &out, 1);
}

bool parseInt(const std::string &text, long &out)
{
    std::string t = trim(text);
    size_t from = t.empty() || (t[0] != '-' && t[0] != '+') ? 0 : 1; // after the sign
    // The first test catches both an empty text and a lone sign.
    if (from == t.size() || t.find_first_not_of("0123456789", from) != std::string::npos)
        return false;
    // Leading zeros are decimal too: "010" is ten. Counted in 64 bits: a
    // long may have 32.
    long long v = 0;
    for (size_t i = from; i < t.size(); ++i) {
        v = v * 10 + (t[i] - '0');
        // Leaving here keeps v far below overflow however many digits follow. The bound lies above
        // INT_MAX so that "-2147483648" gets through as 2147483648 and is negated before the exact
        // range check.
        if (v > 1ll << 32)
            return false;
    }
    v = t[0] == '-' ? -v : v;
    if (v > INT_MAX || v < INT_MIN)
        return false;
    out = long(v);
    return true;
}

bool iequals(const std::string &a, const std::string &b)
{
    if (a.size() != b.size())
        return false;
    // The casts matter because tolower is undefined for negative char values other than EOF.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i]))
            return false;
    return true;
}

bool keyIs(const std::string &line, const char *key, std::string *rest)
{
    std::string k(key);
    if (line.size() < k.size() || !iequals(line.substr(0, k.size()), k))
        return false;
    // Keeps the key "SHIP" from matching a line that starts with "SHIPS".
    if (line.size() > k.size() && !blank(line[k.size()]))
        return false;
    if (rest)
        *rest = trim(line.substr(k.size()));
    return true;
}

std::string formatNumber(double v, int decimals)
{
    // Sized for the largest double's 309 digits as well.
    int n = std::snprintf(nullptr, 0, "%.*f", decimals, v);
    std::string s(size_t(n > 0 ? n : 0) + 1, '\0');
    std::snprintf(&s[0], s.size(), "%.*f", decimals, v);
    s.resize(s.size() - 1);
    // Without a point the zeros are significant: 20000 printed with 0 decimals must not shrink to
    // 2.
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.')
            s.pop_back();
    }
    // Small negatives end up here: -0.0000001 prints as "-0.000000" and is stripped to "-0".
    if (s == "-0")
        s = "0";
    return s;
}

std::string formatExact(double v)
{
    if (v == 0)
        return "0"; // also for -0
    char buf[32];   // "-1.7976931348623157e+308" is the longest
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating NUL, so the end has to come from r.ptr.
    return std::string(buf, r.ptr);
}

std::string printable(const std::string &s)
{
    std::string out;
    out.reserve(s.size());
    for (unsigned char c : s) {
        // Bytes from 0x80 up pass unchanged, which keeps UTF-8 text readable.
        if (c >= 0x20 && c != 0x7F) {
            out += char(c);
            continue;
        }
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02x", c);
        out += hex;
    }
    return out;
}

namespace {

// Past every UTF-8 byte-order mark the text begins with: a save writes
// none, so that what it wrote reads back the same.
size_t afterMarks(const std::string &text)
{
    size_t pos = 0;
    while (text.compare(pos, 3, "\xEF\xBB\xBF") == 0)
        pos += 3;
    return pos;
}

} // namespace

// Only a reference to the text is kept, so the caller's string must outlive this object and stay
// unchanged.
ForwardLines::ForwardLines(const std::string &text) : text_(text), pos_(afterMarks(text)) {}

bool ForwardLines::at(size_t i)
{
    while (!ended_ && (!started_ || index_ < i)) {
        if (pos_ >= text_.size()) {
            ended_ = true;
            break;
        }
        size_t end = text_.find_first_of("\r\n", pos_);
        if (end == std::string::npos)
            end = text_.size();
        line_.assign(text_, pos_, end - pos_);
        // A last line without an ending leaves pos_ one past the size, which the >= test above
        // allows for.
        pos_ = end + (end < text_.size() && text_[end] == '\r' && end + 1 < text_.size() &&
                              text_[end + 1] == '\n'
                          ? 2
                          : 1);
        index_ = started_ ? index_ + 1 : 0;
        started_ = true;
    }
    return !ended_ && index_ == i;
}

std::vector<std::string> splitLines(const std::string &text)
{
    std::vector<std::string> lines;
    size_t start = afterMarks(text);
    for (size_t i = start; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r')
            continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // A final line ending adds no empty line: "a\n" gives one line, while "a\n\nb" gives three.
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

} // namespace sim
