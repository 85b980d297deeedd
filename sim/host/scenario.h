// The host's view of a scenario file: the vessel blocks between BEGIN_SHIPS
// and END_SHIPS, the focus section, and every other line kept as it was so
// that a save writes it back. Also the FILEHANDLE the host hands a vessel for
// reading its block or writing its lines, and the standard vessel lines
// (standard.cpp). Leaves out every section's meaning except the focus and
// the environment's "Date MJD", which a save writes with the date it is made
// at.
#ifndef PALVANE_SIM_SCENARIO_H
#define PALVANE_SIM_SCENARIO_H

#include "internal.h"

#include <string>
#include <vector>

namespace sim {

// One piece of the file's layout, in file order. A Date chunk is the
// environment's "Date MJD" line, written with the date of the save.
struct Chunk {
    enum Kind { Line, Focus, Ships, Date } kind = Line;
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

// An ATTACHED line waiting until every vessel exists.
struct PendingAttach {
    SimVessel *child;
    std::string parent;
    long parentPoint, ownPoint;
    int line;
    std::string text; // the line as read: kept when it does not attach
};

// "  ITEM VALUE" into a scenario being written; nothing for a reader.
void writeItem(FILEHANDLE f, const char *item, const std::string &value);
// "  LINE" likewise.
void writeLine(FILEHANDLE f, const std::string &line);

// A standard vessel line read into the vessel. Keys are matched
// ignoring case, over the key's length as the simulator matches them, or as
// a whole word for the host's own reading of a vessel whose module is not
// there, whose own lines may begin like a standard key.
struct StandardLine {
    bool taken = false; // it is a standard line
    std::string error;  // what is wrong with its value
    bool link = false;  // an ATTACHED line, read into `attach`
    PendingAttach attach{};
};
StandardLine readStandardLine(SimVessel &v, const std::string &line, bool wholeWord);
// The same, told to the host: errors noted, links left for later.
bool takeStandardLine(HostInternals &host, SimVessel &v, const std::string &line, bool wholeWord);
// The standard lines in the simulator's order and format.
void writeStandardLines(const SimVessel &v, FILEHANDLE f);
// Why the simulator would crash on an ATTACHED line whose parent has `have`
// points for a child when it links the saved vessels.
std::string unlinkableParentPoint(const std::string &parent, long point, size_t have);

} // namespace sim

struct sim::Host::Block {
    std::string name, cls;
    int line = 0;
    std::vector<std::string> lines;
    std::vector<int> lineNos;
    VesselClass *vc = nullptr;
};

#endif
