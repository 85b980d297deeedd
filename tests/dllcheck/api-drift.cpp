// A DLL bound to more than the simulator's API: a function of the stand-in
// host's own and Vorrel.dll at load time. check-api.sh must name both.
#include "host/world.h"
#include "vorrel.h"

DLLCLBK unsigned long ApiDrift()
{
    return sim::worldChanges() + Vorrel::GetMaximumPayloadsNumber(nullptr);
}
