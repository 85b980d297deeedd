// The journal's arguments of the calls only the native subset journals,
// from their lines of SIM_WIN32_SUBSET_CALLS (host/win32calls.h).
#include "wnd.h"

namespace sim::win32args {

SIM_WIN32_SUBSET_CALLS(SIM_WIN32_ARGUMENTS)

} // namespace sim::win32args
