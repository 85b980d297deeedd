// The host's view of a scenario file: the vessel blocks between BEGIN_SHIPS
// and END_SHIPS, the focus section, and every other line kept as it was so
// that a save writes it back. Also the FILEHANDLE the host hands a vessel for
// reading its block or writing its lines. Leaves out every section's meaning
// except the focus and the environment's "Date MJD".
#ifndef PALVANE_SIM_SCENARIO_H
#define PALVANE_SIM_SCENARIO_H

#include "host.h"

#include <string>
#include <vector>

namespace sim {

// One piece of the file's layout, in file order.
struct Chunk {
    enum Kind { Line, Focus, Ships } kind = Line;
    std::string text;
};

struct ScenarioFile {
    bool writer = false;
    // Reading: the vessel's block, one line at a time.
    const std::vector<std::string> *lines = nullptr;
    const std::vector<int> *lineNos = nullptr;
    size_t next = 0;
    std::vector<char> buf;
    // Writing.
    std::string out;
    int currentLine() const { return next && lineNos ? (*lineNos)[next - 1] : 0; }
};

// Standard lines a plain vessel reads and SaveDefaultState writes.
struct StandardLines {
    static constexpr const char *status = "STATUS";
    static constexpr const char *rpos = "RPOS";
    static constexpr const char *rvel = "RVEL";
    static constexpr const char *attached = "ATTACHED";
};

// An ATTACHED line waiting until every vessel exists.
struct PendingAttach {
    SimVessel *child;
    std::string parent;
    long parentPoint, ownPoint;
    int line;
};

} // namespace sim

struct sim::Host::Block {
    std::string name, cls;
    int line = 0;
    std::vector<std::string> lines;
    std::vector<int> lineNos;
    VesselClass *vc = nullptr;
};

#endif
