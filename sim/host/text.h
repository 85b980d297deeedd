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
// The whole text is exactly n finite numbers.
SIMAPI bool parseNumbers(const std::string &text, double *out, int n);
SIMAPI bool parseInt(const std::string &text, long &out);
// Case-insensitive: does `line` start with the word `key` (followed by a
// blank or the end)? `rest` gets the trimmed text after it.
SIMAPI bool keyIs(const std::string &line, const char *key, std::string *rest = nullptr);
SIMAPI bool iequals(const std::string &a, const std::string &b);
// Up to `decimals` decimals, trailing zeros and a trailing point dropped,
// never "-0": 20000, 0.1, 1.234568.
SIMAPI std::string formatNumber(double v, int decimals = 6);

} // namespace sim

#endif
