// The files of the process: what it has read (noted where each input is
// opened) and what it writes. Files the stand-in simulator writes (saved
// scenarios, HUD pictures) are written whole or not at all, never over a
// file the process has read or mapped, and never over one someone else
// keeps beside them. Leaves out syncing to the disk, and files read by
// libraries the process did not write (the C library's own, fontconfig's).
#ifndef PALVANE_SIM_FILES_H
#define PALVANE_SIM_FILES_H

#include "journal.h"

#include <cstddef>
#include <string>
#include <vector>

namespace sim {

// The most a scenario or a script file may hold: the simulator reads lines
// of at most 255 characters, and a world of 50,000 vessels of a few lines
// each takes a fraction of it.
constexpr size_t kMaxInputBytes = size_t(64) << 20;

// Notes a file the process reads (scenario, script, class file, dialog
// templates and their headers, font).
SIMAPI void noteRead(const std::string &path);
// Is `path` a file the process has read or mapped (the runner, its
// libraries, the modules), or the dialog templates beside a mapped module
// with the headers they include? Compared by identity, so another name of
// the same file counts too.
SIMAPI bool isInputFile(const std::string &path);
// Is the file name one that Windows takes for a device whatever its folder
// and extension (NUL, CON, AUX, PRN, COM1-9, LPT1-9, in any case)? Such a
// name is refused as an input and as an output in every build, so that both
// builds tell alike.
SIMAPI bool isDeviceName(const std::string &path);
// Why the process must not write `path`: an input file, or something that
// is neither a file nor a folder (a device, a pipe). Empty when it may.
SIMAPI std::string writeProblem(const std::string &path);

// The whole of a scenario or script file (`what` names it in messages),
// noted as read. Throws InputError at line 0 for a folder, a file that
// cannot be read, one beyond kMaxInputBytes (also a device or pipe that
// does not end), a read that runs out of memory, and a file that is UTF-16
// or not text at all.
SIMAPI std::string readInputFile(const std::string &path, const std::string &what);

// Writes `bytes` into a new temporary file beside `path` (a name no file has
// yet), then renames it over `path`. On failure nothing is left behind,
// `path` is as it was, and `error` (if given) says why. Refuses what
// writeProblem names.
SIMAPI bool writeWhole(const std::string &path, const std::string &bytes, std::string *error);

} // namespace sim

#endif
