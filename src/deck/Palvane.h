// The deck: a light cargo platform that hangs on a core ship and makes it
// carry the payloads that the payload library keeps for the deck.
#ifndef PALVANE_DECK_PALVANE_H
#define PALVANE_DECK_PALVANE_H

#include "CoreAccount.h"
#include "module/VesselWithVorrel.h"

const int kMaxPayloads = 20;
const int kNoMfdMode = -100;    // savedMfdMode[0] when no modes are saved
const double kNoticeTime = 3.0; // seconds the jettison notice stays

// Refresh messages of the control dialog; lParam is the deck.
const UINT MSG_REFRESH_LIST = WM_APP + 1;
const UINT MSG_REFRESH_FOCUS_OPTION = WM_APP + 2;
const UINT MSG_REFRESH_TITLE = WM_APP + 3;

// A class of this module's, or another deck's: never a core ship.
bool IsDeckClass(const char *className);

class Palvane final : public VesselWithVorrel<Palvane, VESSEL3> {
public:
    Palvane(OBJHANDLE hVessel, int fmodel);
    ~Palvane();

    // Host callbacks.
    void clbkSetClassCaps(FILEHANDLE cfg) override;
    void clbkSaveState(FILEHANDLE scn) override;
    void clbkLoadStateEx(FILEHANDLE scn, void *status) override;
    void clbkPostCreation() override;
    void clbkFocusChanged(bool getfocus, OBJHANDLE hNewVessel, OBJHANDLE hOldVessel) override;
    void clbkPreStep(double simt, double simdt, double mjd) override;
    void clbkPostStep(double simt, double simdt, double mjd) override;
    void clbkDrawHUD(int mode, const HUDPAINTSPEC *hps, HDC hDC) override;
    bool clbkDrawHUD(int mode, const HUDPAINTSPEC *hps, oapi::Sketchpad *skp) override;
    int clbkConsumeBufferedKey(DWORD key, bool down, char *kstate) override;

    // Payload library callbacks.
    void OnMassPropertiesChanged() override;
    void OnPayloadJettisoned(UINT reserved, OBJHANDLE hPayload) override;
    void OnPayloadsChanged(UINT reserved1, UINT reserved2) override;

    // Settings handed to the payload library; false when it refused some.
    bool ApplyJettisonSettings();
    bool SetDefaultAttachment(const VECTOR3 &pos, const VECTOR3 &dir, const VECTOR3 &rot);

    // Mass properties between core, deck and library.
    void CopyCoreMassProperties();
    void PushVehicleMassProperties();
    // Makes the ship now found under the name the one that carries the
    // payloads: the ship taken before gets its own values back.
    void HandOverCore();

    // Coupling to the core ship.
    void LookupCore();
    bool IsOwnPayload(OBJHANDLE hVessel);
    void AttachToCore();
    void FindCoreAttachment();
    void DetachFromCore();
    void ReassignCore(const char *name);
    void RecenterOnCore();

    // Pilot commands; the dialog request is served in the post-step.
    void ServeDialogRequest();
    void BlankMfds();
    void JettisonAll();
    void JettisonSlot(int index);
    void SetSendFocusOption(int on);
    void BuildPayloadList(char *buffer);

    // Scenario editor.
    int BuildCoreCandidateList(char *buffer);

    // Sends a refresh message to the control dialog while one is open.
    void RefreshDialog(UINT msg);

    HWND hCtrlDlg;
    bool openDlgRequest;
    bool hasFocus;
    bool sendFocus;
    bool copyCameraPending;
    char jettisonedName[32];
    double noticeTimer;
    double jettisonSpeed;
    double jettisonInterval;
    int savedMfdMode[2];
    OBJHANDLE hCore;
    VESSEL *core;
    double appliedPayloadMass;
    VECTOR3 defAttPos;
    VECTOR3 defAttDir;
    VECTOR3 defAttRot;
    char coreName[256];
    ATTACHMENTHANDLE hCoreAttach;
    ATTACHMENTHANDLE hDeckAttach;
    OBJHANDLE hCoreAttachShip;
    // The core ship this deck carries its payloads on (CoreAccount.cpp).
    CoreAccount *account;
    Palvane *nextRider;
    CoreAccount keptAccount;

private:
    // The deck's tag: the id of its point on the core.
    void MakeTag(char tag[9]) const;
    void DropCoreAttachment();
    // Whether a point on the core holds a vessel other than this deck.
    bool HoldsAnother(ATTACHMENTHANDLE point) const;
    // Off the core, which gets back what the deck gave it; the name emptied.
    void LeaveCore();
    void TakeCore();
    void GiveBackCore();
    bool Rides(OBJHANDLE hShip) const { return account && account->ship == hShip; }
    // Whether the vessel found under the name may be the core.
    bool MayBeCore();
    // The taken ship while it is still there, else null.
    VESSEL *TakenCore();
    // The payload total onto the core's empty mass.
    void CarryPayloadMass();
};

#endif
