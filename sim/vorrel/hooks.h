// The library's side of the stand-in host's hooks (host/hooks.h): found once
// when the library is loaded, absent in the simulator itself. Without them
// nothing is journaled, events and notices go nowhere, and every payload
// set is brought up to date at each call, since no counter tells that the
// world stayed as it was.
#ifndef PALVANE_SIM_VORREL_HOOKS_H
#define PALVANE_SIM_VORREL_HOOKS_H

#include "host/hooks.h"
#include "orbiter_sdk.h"

namespace vorrel {

namespace detail {
extern const sim::LibraryHooks *const g_hooks;
extern unsigned long g_unseen;
} // namespace detail

inline const sim::LibraryHooks *hooks() { return detail::g_hooks; }

// A library entry point: journaled when the module called it and the
// host's sink asks for calls.
class Seam {
public:
    Seam() : fromModule_(hooks() && *hooks()->inModule)
    {
        if (fromModule_)
            *hooks()->inModule = false;
    }
    ~Seam()
    {
        if (fromModule_)
            *hooks()->inModule = true;
    }
    Seam(const Seam &) = delete;
    Seam &operator=(const Seam &) = delete;
    bool journals() const { return fromModule_ && *hooks()->callsWanted; }

private:
    bool fromModule_;
};

// The library calling into module code.
class ModuleScope {
public:
    ModuleScope() : wasModule_(hooks() && *hooks()->inModule)
    {
        if (hooks())
            *hooks()->inModule = true;
    }
    ~ModuleScope()
    {
        if (hooks())
            *hooks()->inModule = wasModule_;
    }
    ModuleScope(const ModuleScope &) = delete;
    ModuleScope &operator=(const ModuleScope &) = delete;

private:
    bool wasModule_;
};

// A handle by name in a journal record (only called while journaling).
inline sim::Json handleJson(const void *p) { return hooks()->handleJson(p); }
inline sim::Json vecJson(const VECTOR3 &v) { return sim::Json::array({v.x, v.y, v.z}); }

inline void emitEvent(const char *kind, std::initializer_list<sim::EventMember> members)
{
    if (hooks())
        hooks()->emitEvent(kind, members);
}

inline void notice(const std::string &file, int line, const std::string &message)
{
    if (hooks())
        hooks()->notice(file, line, message);
}

// Differs from the last value whenever the world's links or vessels may
// have changed; without the host's counter, at every call.
inline unsigned long worldChanges()
{
    return hooks() ? hooks()->worldChanges() : ++detail::g_unseen;
}

inline bool readingAt(std::string &file, int &line)
{
    return hooks() && hooks()->readingAt(file, line);
}

} // namespace vorrel

#endif
