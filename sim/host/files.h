// Files the stand-in simulator writes (saved scenarios, HUD pictures) are
// written whole or not at all, and never over a file someone else keeps
// beside them. Leaves out syncing to the disk.
#ifndef PALVANE_SIM_FILES_H
#define PALVANE_SIM_FILES_H

#include "journal.h"

#include <string>

namespace sim {

// Writes `bytes` into a new temporary file beside `path` (a name no file has
// yet), then renames it over `path`. On failure nothing is left behind,
// `path` is as it was, and `error` (if given) says why.
SIMAPI bool writeWhole(const std::string &path, const std::string &bytes, std::string *error);

} // namespace sim

#endif
