// The save fixed point: a scenario the host saved, loaded again and saved,
// gives the same text, byte for byte. Checked twice: saved at once after
// the start, and settled (after one frame of no time, in which the payload
// library attaches what its lines name, so that the attachment lines and
// their point numbers are in the save). A session's host is made anew from
// its text alone, so a save that equals its text needs no second session.
#ifndef PALVANE_TESTS_FIXEDPOINT_H
#define PALVANE_TESTS_FIXEDPOINT_H

#include "host/host.h"

#include <string>

namespace fuzz {

// The save of `text` loaded and started in a session of its own; false when
// the text does not load.
inline bool SaveOf(const std::string &text, const sim::HostOptions &options,
                   const std::string &name, bool settle, std::string &saved)
{
    sim::Host host(options);
    try {
        host.loadText(text, name, options.root.empty() ? "." : options.root);
        host.start();
    } catch (const sim::InputError &) {
        return false;
    }
    if (settle)
        host.frame(0.0);
    saved = host.saveText();
    return true;
}

// Empty when the save of `text` (a scenario) is a fixed point, or when the
// text does not load at all; else what breaks it, with both saves. `atOnce`,
// when given, is the save a session made of `text` right after it started,
// which stands for the first save at once.
inline std::string FixedPointFault(const std::string &text, const sim::HostOptions &options,
                                   const std::string &name, const std::string *atOnce = nullptr)
{
    for (bool settle : {false, true}) {
        std::string first, second;
        if (!settle && atOnce)
            first = *atOnce;
        else if (!SaveOf(text, options, name, settle, first))
            return "";
        // A save that is its text again: loading it is the run just made.
        if (first == text)
            continue;
        const char *when = settle ? " (settled)" : " (at once)";
        if (!SaveOf(first, options, name, settle, second))
            return std::string("a save does not load") + when + ":\n" + first;
        if (second != first)
            return std::string("a second save differs") + when + ":\n--- first\n" + first +
                   "--- second\n" + second;
    }
    return "";
}

} // namespace fuzz

#endif
