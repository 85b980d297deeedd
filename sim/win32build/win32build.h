// What the stand-in host needs only in the win32 build, where the module
// calls the real USER32, GDI32, SHELL32 and KERNEL32 (Wine's). The module's
// Win32 calls are recorded by replacing entries of its import address table,
// so that they reach the journal, the HUD's draw log and the events the way
// the native Win32 subset reports them, and then go on to Windows. Message
// boxes are answered for real; the module's exit() is seen before the
// process ends. The knobs of the native subset (host/win32subset.h: hidden
// libraries, message box answers) are implemented here for real, so the
// runner sets them the same way in both builds. Not covered: functions the
// module resolves with GetProcAddress and imports of the libraries it loads.
#ifndef PALVANE_SIM_WIN32BUILD_H
#define PALVANE_SIM_WIN32BUILD_H

#include <windows.h>

namespace oapi {
class Sketchpad;
}

namespace sim::win32build {

// From now on the module's calls are recorded. Done for every DLL that
// exports InitModule as it is loaded, before its entry point runs
// (modules.cpp), so the host need not call it. False when the module's
// import table cannot be read.
bool recordModuleCalls(HMODULE module);

// Called with the code when the module calls exit(), before the run-time
// library ends the process: the runner prints its last record there.
void setExitHandler(void (*handler)(int code));

// The sketchpad as a module takes it: for a module built in the simulator's
// ABI (Microsoft's; it imports the host's functions under their MSVC names,
// as the release DLL does) a view of it laid out as that ABI lays out
// oapi::Sketchpad (msvc.cpp), for any other the sketchpad itself.
oapi::Sketchpad *moduleSketchpad(HMODULE module, oapi::Sketchpad &skp);

} // namespace sim::win32build

#endif
