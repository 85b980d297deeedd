// The save fixed point: a scenario the host saved, loaded again and saved,
// gives the same text, byte for byte. Checked twice: saved at once after
// the start, and settled (after one frame of no time, in which the payload
// library attaches what its lines name, so that the attachment lines and
// their point numbers are in the save). A session's host is made anew from
// its text alone, so a save that equals its text needs no second session.
// A deck saves its DEF_ATT_PARAMS fields, rounded, also when the library
// refused them and kept other defaults: the reload's library then holds
// other defaults than the first session's, and a save differs once; the
// save after it must be a fixed point.
#ifndef PALVANE_TESTS_FIXEDPOINT_H
#define PALVANE_TESTS_FIXEDPOINT_H

#include "host/host.h"
#include "host/world.h"
#include "vorrel.h"

#include <cstdio>
#include <string>

namespace fuzz {

// The default attachment the payload library holds for each living vessel,
// every digit of it.
inline std::string LibraryDefaults(const sim::Host &host)
{
    sim::Sink *sink = sim::setSink(nullptr);
    std::string out;
    for (const SimVessel *v : host.living()) {
        if (!v->iface)
            continue;
        VECTOR3 p{}, d{}, r{};
        Vorrel::GetDefaultAttachmentParams(v->iface, p, d, r);
        char line[512];
        std::snprintf(line, sizeof line,
                      "%s %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g\n", v->name.c_str(),
                      p.x, p.y, p.z, d.x, d.y, d.z, r.x, r.y, r.z);
        out += line;
    }
    sim::setSink(sink);
    return out;
}

// The save of `text` loaded and started in a session of its own; false when
// the text does not load or the host refuses to save its state (which no
// save then holds). `defaults`, when given, gets the library's defaults of
// that session.
inline bool SaveOf(const std::string &text, const sim::HostOptions &options,
                   const std::string &name, bool settle, std::string &saved,
                   std::string *defaults = nullptr)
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
    if (!host.unsaveable().empty())
        return false;
    saved = host.saveText();
    if (defaults)
        *defaults = LibraryDefaults(host);
    return true;
}

// Whether the library of a session of `text` holds other defaults than
// `reloaded`, those of the session of its save.
inline bool DefaultsDiffer(const std::string &text, const sim::HostOptions &options,
                           const std::string &name, bool settle, const std::string &reloaded)
{
    std::string saved, defaults;
    return SaveOf(text, options, name, settle, saved, &defaults) && defaults != reloaded;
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
        std::string reloaded;
        if (!SaveOf(first, options, name, settle, second, &reloaded))
            return std::string("a save does not load") + when + ":\n" + first;
        if (second != first && DefaultsDiffer(text, options, name, settle, reloaded)) {
            std::string third;
            if (SaveOf(second, options, name, settle, third) && third == second)
                continue;
        }
        if (second != first)
            return std::string("a second save differs") + when + ":\n--- first\n" + first +
                   "--- second\n" + second;
    }
    return "";
}

} // namespace fuzz

#endif
