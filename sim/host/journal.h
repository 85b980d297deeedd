// What the stand-ins report: events a user would see, the state they print
// and, while a sink asks for it, every call that crosses a seam from the
// module into the host, the payload library or Win32.
//
// Who is running is tracked as a side: the module (the code under test) or
// the stand-ins. A stand-in entry point opens a Seam: when the module is the
// caller the call is journaled and the side switches to the stand-ins until
// the entry point returns. A stand-in that calls into module code (exports,
// vessel callbacks, dialog procedures, library callbacks) opens a
// ModuleScope. So the stand-ins' calls among themselves are never journaled.
#ifndef PALVANE_SIM_JOURNAL_H
#define PALVANE_SIM_JOURNAL_H

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// PALVANE_SIM_STATIC: a few of the host's sources built into another
// binary (the referee's probe), neither exported nor imported.
#if defined(PALVANE_SIM_STATIC)
#define SIMAPI
#elif defined(_WIN32)
#if defined(PALVANE_HOST_BUILD)
#define SIMAPI __declspec(dllexport)
#else
#define SIMAPI __declspec(dllimport)
#endif
#else
#define SIMAPI __attribute__((visibility("default")))
#endif

namespace sim {

using Json = nlohmann::ordered_json;

// Receives every record; the runner prints them, tests collect them.
class SIMAPI Sink {
public:
    virtual ~Sink();
    // key: "event", "call", "hud", "dialog", "editor", "vessel", "exit"
    virtual void record(double t, const std::string &key, const Json &value) = 0;
    // Asked once, when the sink is set.
    virtual bool wantsCalls() const { return false; }
};

// What every entry point reads, inline: whether the module is running, and
// whether the sink takes calls.
namespace seam {
SIMAPI extern bool inModule;
SIMAPI extern bool callsWanted;
} // namespace seam

SIMAPI Sink *setSink(Sink *sink); // returns the previous sink
SIMAPI void emit(const char *key, const Json &value);
// What happened without being asked, as an "event" record: {"kind": kind,
// then the members in order}. Built only where an event happens.
using EventMember = std::pair<const char *, Json>;
SIMAPI void emitEvent(const char *kind, std::initializer_list<EventMember> members = {});
// Something in a file that the stand-ins read and did not take, told to the
// user as an "event" of kind "notice" at "FILE:LINE" (line 0: the file as a
// whole); the run goes on.
SIMAPI void notice(const std::string &file, int line, const std::string &message);
SIMAPI void setTime(double simt);
SIMAPI double currentTime();

SIMAPI bool inModule();
SIMAPI bool journaling(); // the module is running and the sink wants calls
// As at start (sim/reset.h): no sink, time 0, the stand-ins running, no
// handle named, the next unnamed one "#1".
SIMAPI void resetJournal();
SIMAPI void journalCall(const char *to, const char *name, Json args);

// A stand-in entry point. Journals when called from the module.
class SIMAPI Seam {
public:
    Seam() : fromModule_(seam::inModule) { seam::inModule = false; }
    ~Seam() { seam::inModule = fromModule_; }
    Seam(const Seam &) = delete;
    Seam &operator=(const Seam &) = delete;
    bool journals() const { return fromModule_ && seam::callsWanted; }

private:
    bool fromModule_;
};

// A stand-in calling into module code.
class SIMAPI ModuleScope {
public:
    ModuleScope() : wasModule_(seam::inModule) { seam::inModule = true; }
    ~ModuleScope() { seam::inModule = wasModule_; }
    ModuleScope(const ModuleScope &) = delete;
    ModuleScope &operator=(const ModuleScope &) = delete;

private:
    bool wasModule_;
};

// Stable names for handles and pointers in records: a vessel's name, a
// window's description. Unnamed non-null pointers get "#1", "#2", ... in the
// order first seen, so a transcript does not depend on addresses.
SIMAPI void nameHandle(const void *p, const std::string &name);
SIMAPI void forgetHandle(const void *p);
SIMAPI Json handleJson(const void *p);
SIMAPI Json vecJson(const double v[3]);

// Collects records while alive (tests).
class SIMAPI Capture : public Sink {
public:
    struct Record {
        double t;
        std::string key;
        Json value;
    };
    explicit Capture(bool calls = true);
    ~Capture() override;
    void record(double t, const std::string &key, const Json &value) override;
    bool wantsCalls() const override { return calls_; }

    std::vector<Record> records;
    // Names of the journaled calls, optionally only those to one side.
    std::vector<std::string> callNames(const char *to = nullptr) const;
    std::vector<Json> calls(const char *name) const;
    std::vector<Json> events(const char *kind = nullptr) const;
    void clear() { records.clear(); }

private:
    bool calls_;
    Sink *previous_;
};

} // namespace sim

// Opens the seam of a stand-in entry point and journals the call with its
// arguments when the module is the caller. The arguments are only evaluated
// then, so an unjournaled call costs nothing.
#define SIM_SEAM(to, name, ...) \
    ::sim::Seam simSeam_;       \
    if (simSeam_.journals())    \
    ::sim::journalCall(to, name, ::sim::Json::array({__VA_ARGS__}))

#endif
