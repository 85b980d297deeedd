// Where the simulator's ABI (Microsoft's) differs from g++'s for what the
// host exports: an MSVC constructor returns this in EAX, and the module's
// own constructors may rely on it, while a g++ constructor returns nothing.
// orbiter.exe exports these wrappers under the MSVC names of the
// constructors (msvc-exports.pl maps C::C(args) to construct(C*, args)).
// Everything else the release DLL imports binds to the g++ functions
// themselves: thiscall members, cdecl free and static functions and the
// vtable order are the same in both ABIs here.
#include "orbiter_sdk.h"

#include <new>

namespace sim::win32build::msvc {

__attribute__((thiscall)) VESSEL *construct(VESSEL *self, OBJHANDLE hVessel, int fmodel)
{
    return new (self) VESSEL(hVessel, fmodel);
}

__attribute__((thiscall)) VESSEL2 *construct(VESSEL2 *self, OBJHANDLE hVessel, int fmodel)
{
    return new (self) VESSEL2(hVessel, fmodel);
}

} // namespace sim::win32build::msvc
