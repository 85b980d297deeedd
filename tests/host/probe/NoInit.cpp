// A module that forgot its ovcInit: the host must refuse its class.
#include "orbiter_sdk.h"

DLLCLBK void InitModule(HINSTANCE) {}
DLLCLBK void ExitModule(HINSTANCE) {}
