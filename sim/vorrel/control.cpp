// Refusals on demand (control.h).
#include "control.h"

#include "entry.h"

namespace vorrel {

namespace {
// Refusals still due, indexed by Call: refuse() sets a count, and consumeRefusal() takes one off
// at each entry of that call.
int g_refusals[static_cast<int>(Call::count)] = {};

// A name's position equals its Call value because both lists expand VORREL_CALLS; -1 when unknown.
int indexOf(const std::string &name)
{
    const auto &names = sim::vorrel::callNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return static_cast<int>(i);
    return -1;
}
} // namespace

bool consumeRefusal(Call c)
{
    int &n = g_refusals[static_cast<int>(c)];
    if (n <= 0)
        return false;
    --n;
    return true;
}

} // namespace vorrel

namespace sim::vorrel {

const std::vector<std::string> &callNames()
{
#define VORREL_CALL_NAME(name) #name,
    static const std::vector<std::string> names = {VORREL_CALLS(VORREL_CALL_NAME)};
#undef VORREL_CALL_NAME
    return names;
}

// Replaces the count instead of adding: 3 and then 1 leaves 1.
bool refuse(const std::string &call, int n)
{
    int i = ::vorrel::indexOf(call);
    // Unregistering cannot be refused: the carrier is freed right after.
    if (i < 0 || n < 0 || i == static_cast<int>(::vorrel::Call::delete_vorrel))
        return false;
    ::vorrel::g_refusals[i] = n;
    return true;
}

int refusalsLeft(const std::string &call)
{
    int i = ::vorrel::indexOf(call);
    return i < 0 ? 0 : ::vorrel::g_refusals[i];
}

void clearRefusals()
{
    for (int &n : ::vorrel::g_refusals)
        n = 0;
}

void reset()
{
    clearRefusals();
    ::vorrel::dropCarriers();
}

// The leading :: matters: inside sim, plain vorrel means sim::vorrel, so this would call itself
// without end.
int carrierCount() { return ::vorrel::carrierCount(); }

int heldCount() { return ::vorrel::heldCount(); }

} // namespace sim::vorrel
