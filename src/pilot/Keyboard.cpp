// The deck's keys, its input focus, and the two MFDs it switches off while
// it has the focus.
#include "deck/Palvane.h"

namespace {
bool Held(const char *kstate, int key) { return KEYDOWN(kstate, key); }
} // namespace

int Palvane::clbkConsumeBufferedKey(DWORD key, bool down, char *kstate)
{
    if (!down)
        return 0;
    // No command uses Shift, so a held Shift blocks them all.
    if (Held(kstate, OAPI_KEY_LSHIFT) || Held(kstate, OAPI_KEY_RSHIFT))
        return 0;
    if (!Held(kstate, OAPI_KEY_LCONTROL) && !Held(kstate, OAPI_KEY_RCONTROL)) {
        if (key == OAPI_KEY_J) {
            JettisonAll();
            return 1;
        }
        return 0;
    }
    // Ctrl+1 .. Ctrl+9, Ctrl+0: slots 1 to 10.
    if (key >= OAPI_KEY_1 && key <= OAPI_KEY_0) {
        JettisonSlot(static_cast<int>(key) - OAPI_KEY_1);
        return 1;
    }
    if (key == OAPI_KEY_SPACE) {
        openDlgRequest = true;
        return 1;
    }
    return 0;
}

void Palvane::clbkFocusChanged(bool getfocus, OBJHANDLE hNewVessel, OBJHANDLE hOldVessel)
{
    hasFocus = getfocus;
    if (!getfocus && savedMfdMode[0] != kNoMfdMode) {
        oapiOpenMFD(savedMfdMode[0], MFD_LEFT);
        oapiOpenMFD(savedMfdMode[1], MFD_RIGHT);
        savedMfdMode[0] = savedMfdMode[1] = kNoMfdMode;
    }
}

void Palvane::BlankMfds()
{
    if (savedMfdMode[0] != kNoMfdMode)
        return;
    savedMfdMode[0] = oapiGetMFDMode(MFD_LEFT);
    savedMfdMode[1] = oapiGetMFDMode(MFD_RIGHT);
    oapiOpenMFD(MFD_NONE, MFD_LEFT);
    oapiOpenMFD(MFD_NONE, MFD_RIGHT);
}

void Palvane::JettisonAll() { Vorrel::BeginDetachPayloads(this); }

void Palvane::JettisonSlot(int index) { Vorrel::DetachPayloadByIndex(this, index); }
