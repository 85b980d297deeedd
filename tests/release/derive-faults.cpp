// Objects whose imports derive-imports.pl must refuse: a function declared
// and never defined, and a function of a DLL the module must not use.
#include <windows.h>

int NeverDefined(int);

extern "C" int Faults(HKEY key) { return NeverDefined(RegCloseKey(key)); }
