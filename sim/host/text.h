// Small text helpers shared by the host's readers and writers (scenario,
// class files, scripts): trimming, splitting into words, strict numbers and
// the stable number format of records and saved files.
#ifndef PALVANE_SIM_TEXT_H
#define PALVANE_SIM_TEXT_H

#include "journal.h"

#include <string>
#include <vector>

namespace sim {

SIMAPI std::string trim(const std::string &s);
// Splits at blanks; a double-quoted word may hold blanks (quotes removed,
// \" and \\ escape). False when a quote is not closed.
SIMAPI bool splitWords(const std::string &s, std::vector<std::string> &out);
SIMAPI std::vector<std::string> words(const std::string &s); // plain blanks only
// The whole text is exactly n finite numbers (one too small for a double
// reads as the nearest one a double holds, down to 0).
SIMAPI bool parseNumbers(const std::string &text, double *out, int n);
// A number written in decimals only: digits, an optional sign, point and
// exponent; no hexadecimal, no "inf" or "nan".
SIMAPI bool parseDecimal(const std::string &text, double &out);
// A whole number in decimals (an optional sign, digits; "010" is ten) that
// an int holds; no hexadecimal or octal.
SIMAPI bool parseInt(const std::string &text, long &out);
// Case-insensitive: does `line` start with the word `key` (followed by a
// blank or the end)? `rest` gets the trimmed text after it.
SIMAPI bool keyIs(const std::string &line, const char *key, std::string *rest = nullptr);
SIMAPI bool iequals(const std::string &a, const std::string &b);
// Up to `decimals` decimals, trailing zeros and a trailing point dropped,
// never "-0": 20000, 0.1, 1.234568. For what people read (transcripts).
SIMAPI std::string formatNumber(double v, int decimals = 6);
// The shortest text that reads back as the same double, never "-0": 20000,
// 0.1, 1.2345678901234567, 1e+70, 5e-324. For every number the stand-ins
// write into a file that is read again.
SIMAPI std::string formatExact(double v);
// `s` safe to print on a terminal: each control character (0x00 to 0x1F,
// 0x7F) as \xHH, so that a file's bytes cannot move the cursor or recolour
// the screen.
SIMAPI std::string printable(const std::string &s);
// The lines of a text file: leading UTF-8 byte-order marks skipped, and
// CR LF, LF or a lone CR each ending a line.
SIMAPI std::vector<std::string> splitLines(const std::string &text);
// The same lines one at a time, for a reader that goes forward only, so that
// reading a file takes no more than the file and the line at hand (a file
// of 64 MiB of blank lines would make 64 million strings).
class SIMAPI ForwardLines {
public:
    explicit ForwardLines(const std::string &text);
    // Goes on to line i (from 0), at or after the one before; false past the
    // last line.
    bool at(size_t i);
    const std::string &line() const { return line_; }

private:
    const std::string &text_;
    size_t pos_, index_ = 0;
    bool started_ = false, ended_ = false;
    std::string line_;
};

} // namespace sim

#endif
