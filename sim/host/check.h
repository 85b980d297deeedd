// palvane-sim check: a scenario read as the stand-in reads it, for what the
// simulator or the deck would get wrong without a word: a deck whose core is
// not there, is the deck itself or one of its payloads; two decks whose tags
// meet on one core; a payload slot beyond the deck's 20 or used twice; a
// payload that is attached elsewhere too; a free vessel without a position;
// a class without a class file; lines the stand-in would refuse. Loads no
// module and runs nothing.
#ifndef PALVANE_SIM_CHECK_H
#define PALVANE_SIM_CHECK_H

#include "host.h"

#include <string>
#include <vector>

namespace sim {

struct Finding {
    std::string file;
    int line = 0;
    std::string message;
};

// In the order of the files and their lines. Throws InputError when the
// scenario cannot be read at all.
SIMAPI std::vector<Finding> checkScenario(const std::string &path, const HostOptions &options);

} // namespace sim

#endif
