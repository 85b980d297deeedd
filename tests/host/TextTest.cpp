// The text helpers behind every file the stand-ins read and write: numbers
// that read back as the same double, decimal times, lines of any line end.
#include "host/text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// A value goes out through formatExact and comes back through parseNumbers. Minus zero is kept out
// of the list, because it is written as "0" and so comes back without its sign bit.
TEST(Text, ExactNumbersReadBackAsTheSameDouble)
{
    // The values sit where a conversion goes wrong first: both ends of the range, subnormals,
    // neighbours of 1, and 9007199254740993, which is 2^53 + 1 and which the compiler already
    // rounds to 9007199254740992.
    const double cases[] = {
        0.0,
        1.0,
        -1.0,
        0.1,
        1.0 / 3,
        2.0 / 3,
        100.69999999999996,
        20000,
        1e21,
        1e22,
        1e63,
        1e70,
        -1e70,
        123456789.123456789,
        9007199254740993.0,
        std::nextafter(1.0, 2.0),
        DBL_MAX,
        -DBL_MAX,
        DBL_MIN,
        -DBL_MIN,
        std::numeric_limits<double>::denorm_min(),
        -std::numeric_limits<double>::denorm_min(),
        DBL_EPSILON,
        std::nextafter(DBL_MIN, 0.0),
    };
    for (double v : cases) {
        std::string text = sim::formatExact(v);
        // NaN equals no case, so a parse that reported success without storing a number fails the
        // comparison below.
        double back = std::nan("");
        ASSERT_TRUE(sim::parseNumbers(text, &back, 1)) << text;
        // Compared as bytes, since == would also accept 0.0 for -0.0.
        EXPECT_EQ(std::memcmp(&back, &v, sizeof v), 0) << text << " read back as " << back;
        // 24 is the length of "-1.7976931348623157e+308": a sign, 17 digits, a point and "e+308".
        EXPECT_LE(text.size(), 24u) << "shortest form: " << text;
    }
    // What a reader of a saved file sees.
    EXPECT_EQ(sim::formatExact(1e70), "1e+70");
    // 20000 and 2e+04 are equally long; the plain form is expected.
    EXPECT_EQ(sim::formatExact(20000), "20000");
    EXPECT_EQ(sim::formatExact(0.1), "0.1");
    EXPECT_EQ(sim::formatExact(-DBL_MAX), "-1.7976931348623157e+308");
    EXPECT_EQ(sim::formatExact(-0.0), "0");
}

TEST(Text, NumbersForPeopleKeepEveryDigit)
{
    // Once cut at 64 characters: 1e70 read as a number of 64 digits.
    std::string big = sim::formatNumber(1e70);
    // A one and 70 more digits, with no decimal point. Only the first two are compared below, as
    // the double nearest 1e70 has other digits than zeros further on.
    EXPECT_EQ(big.size(), 71u);
    EXPECT_EQ(big.substr(0, 2), "10");
    EXPECT_EQ(sim::formatNumber(-DBL_MAX).size(), 310u);
    EXPECT_EQ(sim::formatNumber(1.2345678), "1.234568");
    // Rounded to six decimals this is zero, and the minus sign must go with the digits.
    EXPECT_EQ(sim::formatNumber(-0.0000001), "0");
}

TEST(Text, DecimalsOnly)
{
    // Blanks around a number are accepted, blanks inside it are not. Hex, inf and nan are refused
    // although strtod would take them, and 1e999 because it overflows a double.
    struct Case {
        const char *text;
        bool ok;
        double value;
    } cases[] = {
        {"16", true, 16},  {"0.5", true, 0.5},  {".5", true, 0.5},   {"5.", true, 5},
        {"-2", true, -2},  {"+2", true, 2},     {"1e3", true, 1000}, {"1E-3", true, 0.001},
        {" 7 ", true, 7},  {"0x10", false, 0},  {"0x1p4", false, 0}, {"inf", false, 0},
        {"nan", false, 0}, {"1e999", false, 0}, {"", false, 0},      {".", false, 0},
        {"1e", false, 0},  {"1.2.3", false, 0}, {"1 2", false, 0},   {"e5", false, 0},
    };
    for (const Case &c : cases) {
        // No row expects -1, so a parse that says yes but leaves v alone is noticed.
        double v = -1;
        EXPECT_EQ(sim::parseDecimal(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST(Text, LinesEndAtAnyLineEndAfterAByteOrderMark)
{
    using Lines = std::vector<std::string>;
    // "\r\n" is one line end, but "\n\r" is two with an empty line between. The byte order mark
    // stands in a literal of its own because a hex escape would run on into the B and E of BEGIN.
    // The last text is given its length, or it would stop at the zero byte.
    struct Case {
        std::string text;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\n\nb", {"a", "", "b"}},
        {"\xEF\xBB\xBF"
         "BEGIN_SHIPS\n",
         {"BEGIN_SHIPS"}},
        {"\xEF\xBB\xBF", {}},
        {"\xEF\xBB\xBF\xEF\xBB\xBF"
         "B\n",
         {"B"}}, // every leading mark: a save writes none, and reads back the same
        {"x\xEF\xBB\xBF\n", {"x\xEF\xBB\xBF"}}, // only a leading mark is one
        {std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(sim::splitLines(c.text), c.lines) << c.text;
        // The forward reader must give the same lines as splitLines when asked for ascending
        // indexes, and its at() must turn false right after the last line.
        sim::ForwardLines forward(c.text);
        Lines read;
        for (size_t i = 0; forward.at(i); ++i)
            read.push_back(forward.line());
        EXPECT_EQ(read, c.lines) << c.text;
    }
}

} // namespace
