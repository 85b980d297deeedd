// palvane-sim check: a scenario read as the stand-in reads it, for what the
// simulator or the deck would get wrong without a word: a deck whose core is
// not there, is the deck itself, one of its payloads or a deck; several decks
// on one core; two decks whose tags meet on one core; a payload slot beyond
// the deck's 20 or used twice; a payload that is attached elsewhere too; a
// free vessel without a position; a class without a class file; lines the
// stand-in would refuse, and lines read otherwise than written
// (deckLineReading). Loads no module and runs nothing.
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

// What the deck, the payload library and the simulator make of one line of
// a deck's block, when that is not what it says: a number the deck reads
// only in part (JETTISONSPEED 1,5 is 1) or not at all, or a line none of
// them reads, which a save drops (PAYLOADS 0 C1). Empty when it reads as
// written.
SIMAPI std::string deckLineReading(const std::string &line);
// The same as notices at their lines, for every deck of a loaded scenario:
// a run tells what check finds.
SIMAPI void noticeDeckLines(const Host &host);

// In the order of the files and their lines. Throws InputError when the
// scenario cannot be read at all.
SIMAPI std::vector<Finding> checkScenario(const std::string &path, const HostOptions &options);

} // namespace sim

#endif
