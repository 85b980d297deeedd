// Scripts of timed events for the runner: "TIME VERB ARGS...", '#' starts a
// comment, arguments with blanks are double-quoted. Parsing checks
// everything that can be known before the first frame (verbs, arguments,
// numbers, keys, vessel names, classes, files); running acts on the host as
// a pilot or a scenario author would.
#ifndef PALVANE_RUNNER_SCRIPT_H
#define PALVANE_RUNNER_SCRIPT_H

#include "host/controls.h"

#include <set>
#include <string>
#include <vector>

namespace sim::script {

struct Event {
    double time = 0;
    std::string verb;
    std::vector<std::string> args;
    std::string file;
    int line = 0;
    std::string text; // the event as written, without time and comment
};

struct Inputs {
    std::vector<std::string> files;        // files a save must never write over
    std::vector<std::string> folders = {}; // nor into (the simulator's Config and Modules)
};

// Throws InputError (FILE:LINE). Events come back sorted by time, file order
// kept among equal times.
std::vector<Event> parse(const std::string &text, const std::string &file, Host &host,
                         const Inputs &inputs);
std::vector<Event> load(const std::string &path, Host &host, const Inputs &inputs);

// A file the runner may write: its folder exists, it is none of the inputs,
// not even by a name that differs in case only (Windows and the host's
// finder take it for the same file), not in one of the folders, and no file
// the process has read or mapped, nor a device or a read-only file
// (writeProblem). Empty when fine, else the reason.
std::string checkOutput(const std::string &path, const Inputs &inputs);

// The most frames a run may take (at 0.02 s, some 230 days of simulated
// time): a run beyond it would not end in a day, and past some 2^53 frames
// of a step, time stops advancing.
constexpr double kMaxFrames = 1e9;
// Empty when frames of dt up to `until` stay within kMaxFrames, else why
// not ("is more than ...").
std::string runLimit(double until, double dt);

// Runs frames of length dt until `until`, each event before the first frame
// that starts at or after its time; events due at `until` run before the
// stop. Throws InputError for an event that can only be found wrong while
// running (a control id the open dialog does not have, a failed save).
void run(Host &host, const std::vector<Event> &events, double dt, double until);

// Runs one event now.
void execute(Host &host, const Event &e);

// The verbs a script may use, in the order of the runner's help: each as
// "usage:" shows it ("dialog VESSEL show|click ID|..."), and what it does.
struct VerbUsage {
    std::string usage;
    const char *effect;
};
std::vector<VerbUsage> verbs();

} // namespace sim::script

#endif
