/*
 * Passes timed records of events and module calls to the one sink installed, and drops them when
 * there is none. The host sets the time stamp through setTime(), and a record carries whatever
 * time was set last. journaling() is true only while module code runs and the sink wants calls;
 * journalCall() itself checks just for a sink. Handles appear as names from a shared table, so
 * output does not depend on addresses.
 */
#include "journal.h"

#include <cstdio>
#include <map>

namespace sim {

namespace seam {
bool inModule = false;
bool callsWanted = false;
} // namespace seam

namespace {
Sink *g_sink = nullptr;
double g_time = 0.0;
std::map<const void *, std::string> &names()
{
    static std::map<const void *, std::string> m;
    return m;
}
int g_unnamed = 0;
} // namespace

Sink::~Sink() = default;

Sink *setSink(Sink *sink)
{
    Sink *old = g_sink;
    g_sink = sink;
    // Asked once and kept, so a sink that changes its answer later must be set again.
    seam::callsWanted = sink && sink->wantsCalls();
    return old;
}

void emit(const char *key, const Json &value)
{
    if (g_sink)
        g_sink->record(g_time, key, value);
}

void emitEvent(const char *kind, std::initializer_list<EventMember> members)
{
    if (!g_sink)
        return;
    Json e = Json::object();
    e["kind"] = kind;
    for (const EventMember &m : members)
        e[m.first] = m.second;
    g_sink->record(g_time, "event", e);
}

void notice(const std::string &file, int line, const std::string &message)
{
    emitEvent("notice", {{"at", file + ":" + std::to_string(line)}, {"message", message}});
}

void setTime(double simt) { g_time = simt; }
double currentTime() { return g_time; }

bool inModule() { return seam::inModule; }
bool journaling() { return seam::inModule && seam::callsWanted; }

void journalCall(const char *to, const char *name, Json args)
{
    if (!g_sink)
        return;
    Json call = Json::object();
    call["to"] = to;
    call["name"] = name;
    call["args"] = std::move(args);
    g_sink->record(g_time, "call", call);
}

void nameHandle(const void *p, const std::string &name)
{
    if (p)
        names()[p] = name;
}

// An address can be used again by a later object, which would otherwise inherit this name.
void forgetHandle(const void *p) { names().erase(p); }

Json handleJson(const void *p)
{
    if (!p)
        return nullptr;
    auto it = names().find(p);
    if (it != names().end())
        return it->second;
    // Numbered in order of first appearance and then remembered: the first unnamed handle is "#1"
    // each time it is recorded.
    std::string n = "#" + std::to_string(++g_unnamed);
    names()[p] = n;
    return n;
}

void resetJournal()
{
    // Also clears callsWanted.
    setSink(nullptr);
    g_time = 0.0;
    seam::inModule = false;
    names().clear();
    g_unnamed = 0;
}

Json vecJson(const double v[3]) { return Json::array({v[0], v[1], v[2]}); }

// Captures may nest but must end in reverse order, as each puts back the sink it found.
Capture::Capture(bool calls) : calls_(calls), previous_(setSink(this)) {}
Capture::~Capture() { setSink(previous_); }

void Capture::record(double t, const std::string &key, const Json &value)
{
    records.push_back({t, key, value});
}

std::vector<std::string> Capture::callNames(const char *to) const
{
    std::vector<std::string> out;
    // A null `to` takes calls to any target.
    for (const auto &r : records)
        if (r.key == "call" && (!to || r.value["to"] == to))
            out.push_back(r.value["name"].get<std::string>());
    return out;
}

std::vector<Json> Capture::calls(const char *name) const
{
    std::vector<Json> out;
    for (const auto &r : records)
        if (r.key == "call" && r.value["name"] == name)
            out.push_back(r.value["args"]);
    return out;
}

std::vector<Json> Capture::events(const char *kind) const
{
    std::vector<Json> out;
    for (const auto &r : records)
        if (r.key == "event" && (!kind || r.value.value("kind", "") == kind))
            out.push_back(r.value);
    return out;
}

} // namespace sim
