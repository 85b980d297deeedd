// A line built piece by piece is what one formatting of the whole line
// gives, at every buffer size, cut included.
#include "module/Text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// Two routes to the same text: build adds the pieces to a LineText, format writes the line with
// one snprintf and serves as the reference.
struct Case {
    const char *what;
    std::function<void(LineText &)> build;
    std::function<void(char *, size_t)> format;
};

TEST(LineText, EveryCutIsTheCutOfTheWholeFormatting)
{
    const std::string name(31, 'n');
    const Case cases[] = {
        {"slot line",
         [&](LineText &l) {
             l.Add("payload ").Add(20).Add(":   ").Add(name.c_str());
             l.Add(",    mass ").AddFixed(12.5, 5, 2).Add(" t");
         },
         [&](char *b, size_t n) {
             snprintf(b, n, "payload %d:   %s,    mass %5.2f t", 20, name.c_str(), 12.5);
         }},
        {"whole numbers",
         [](LineText &l) { l.Add(0).Add(" ").Add(-7).Add(" ").Add(INT_MIN).Add(" ").Add(INT_MAX); },
         [](char *b, size_t n) { snprintf(b, n, "%d %d %d %d", 0, -7, INT_MIN, INT_MAX); }},
        {"wide and odd numbers",
         [](LineText &l) {
             // 1e300 alone takes 303 characters, so most cuts fall inside a single number. The
             // others cover the sign of zero, an exact tie at two decimals and a value that isn't
             // a number.
             l.AddFixed(1e300, 3, 1).Add("|").AddFixed(-0.0, 3, 1).Add("|");
             l.AddFixed(0.125, 5, 2).Add("|").AddFixed(-2.675, 5, 2).Add("|");
             l.AddFixed(std::nan(""), 3, 1);
         },
         [](char *b, size_t n) {
             snprintf(b, n, "%3.1f|%3.1f|%5.2f|%5.2f|%3.1f", 1e300, -0.0, 0.125, -2.675,
                      std::nan(""));
         }},
        {"texts only",
         [](LineText &l) { l.Add("Payload ").Add("").Add("Crate1").Add(" jettisoned"); },
         [](char *b, size_t n) { snprintf(b, n, "Payload %s%s jettisoned", "", "Crate1"); }},
    };
    for (const Case &c : cases) {
        char whole[512];
        c.format(whole, sizeof whole);
        const size_t full = strlen(whole);
        // Size full loses the last character, full + 1 fits exactly with the terminator, and full
        // + 2 leaves a byte to spare.
        for (size_t size = 0; size <= full + 2; ++size) {
            char got[512], want[512];
            // Both buffers get the same filler and are compared over their whole length, so a
            // write beyond size, or beyond the terminator, fails as well. For "Payload Crate1
            // jettisoned", size 8 must leave "Payload", its terminator and filler, with a length
            // of 7.
            memset(got, '#', sizeof got);
            memset(want, '#', sizeof want);
            LineText line(got, size);
            c.build(line);
            // At size 0 the reference stays pure filler: not even a terminator may be written. It
            // is then no valid string, which is why the length check below avoids strlen for that
            // size.
            if (size)
                c.format(want, size);
            EXPECT_EQ(memcmp(got, want, sizeof got), 0) << c.what << ", size " << size;
            EXPECT_EQ(line.Length(), static_cast<int>(size ? strlen(want) : 0))
                << c.what << ", size " << size;
        }
    }
}

// The number as the C runtime writes it, over ties, numbers next to them,
// the sign of zero, the smallest and the largest numbers drawn by hand, and
// doubles of every size from a fixed seed.
TEST(LineText, NumbersAreWhatTheCRuntimeWrites)
{
    std::vector<double> values = {0.0,        -0.0,        0.5,       1.5,        2.5,
                                  -2.5,       0.125,       0.375,     -0.625,     2.675,
                                  1.005,      0.05,        -0.05,     0.0049999,  99.995,
                                  9.95,       12.5,        0.8,       1e14 + 0.5, 999999999999999.0,
                                  999999.995, 999999.9999, -999999.5, 1e6,        1e15,
                                  -1e15,      4.9e-324,    2.2e-308,  1e-5,       std::nan(""),
                                  HUGE_VAL,   -HUGE_VAL,   1e300,     123456.789};
    // The fixed seed draws the same numbers on each run, so a failure can be repeated.
    std::mt19937_64 random(20261224);
    // Each round adds two numbers. The first takes 64 random bits as a double, which reaches every
    // exponent, infinities and NaNs included. The second scales a 53-bit fraction below 1 by a
    // power of two from -20 to 49.
    for (int i = 0; i < 4000; ++i) {
        double v;
        unsigned long long bits = random();
        memcpy(&v, &bits, sizeof v);
        values.push_back(v);
        // mostly numbers of the sizes a read-out shows
        values.push_back(std::ldexp(static_cast<double>(random() >> 11), -53 + i % 70 - 20));
    }
    for (double v : values)
        for (int precision = 0; precision <= 4; ++precision)
            for (int width : {0, 3, 5, 17}) {
                // The longest result is the largest double with four decimals: a sign, 309 digits,
                // the point and 4 more make 315 characters, so nothing is cut here.
                char want[512], got[512];
                snprintf(want, sizeof want, "%*.*f", width, precision, v);
                LineText(got, sizeof got).AddFixed(v, width, precision);
                // An assertion rather than an expectation, since one wrong rule could otherwise
                // report thousands of failures.
                ASSERT_STREQ(got, want) << "%" << width << "." << precision << "f of " << v;
            }
}

// A null text counts as empty and doesn't end the line: "c" still follows "ab".
TEST(LineText, NoTextAddsNothing)
{
    char b[8];
    LineText line(b, sizeof b);
    line.Add("ab").Add(static_cast<const char *>(nullptr)).Add("c");
    EXPECT_STREQ(line.Text(), "abc");
    EXPECT_EQ(line.Length(), 3);
}

} // namespace
