// A module that has drifted in each way check-dll.sh looks at: one export too
// many, Vorrel.dll bound at load time, an import the module must not have, and
// no dialog templates. The check must name every one of these.
#include "vorrel.h"

DLLCLBK void InitModule(HINSTANCE) {}

DLLCLBK int DriftExtra()
{
    RegCloseKey(nullptr);
    return Vorrel::GetMaximumPayloadsNumber(nullptr);
}
