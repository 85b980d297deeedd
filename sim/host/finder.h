// Files found as Windows finds them: every part of a path matched ignoring
// case, so that a scenario's "carina" is Config/Vessels/Carina.cfg on Linux
// too. Folders are listed once and cached; a file that appears later in a
// folder already listed is found only under its exact name. What a finder
// found, every finder of the process finds again while that file is there.
// Leaves out Windows' short names and its rules for trailing dots and blanks.
#ifndef PALVANE_SIM_FINDER_H
#define PALVANE_SIM_FINDER_H

#include <map>
#include <string>

namespace sim {

class FileFinder {
public:
    // `rel` has its parts separated by '/' or '\'. The path of the regular
    // file under `base`, or empty when there is none.
    std::string find(const std::string &base, const std::string &rel);

private:
    std::string search(const std::string &base, const std::string &rel);
    // Folder -> lower-case entry name -> the entry's name.
    std::map<std::string, std::map<std::string, std::string>> folders_;
    const std::map<std::string, std::string> &listing(const std::string &folder);
};

std::string lowerAscii(std::string s);

} // namespace sim

#endif
