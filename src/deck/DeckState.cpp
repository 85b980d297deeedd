// The deck's fields with their construction and destruction, its five
// scenario lines, and the settings it hands to the payload library, taking
// back what the library refuses.
#include "Palvane.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

char kCoreName[] = "CORE_NAME";
char kJettisonSpeed[] = "JETTISONSPEED";
char kJettisonInt[] = "JETTISONINT";
char kAllowSendFocus[] = "ALLOW_SEND_FOCUS";
char kDefAttParams[] = "DEF_ATT_PARAMS";
char kAttached[] = "ATTACHED";

// A key matches the start of a line, ignoring case, over the key's length.
// Returns the text after the key, or null.
char *MatchKey(char *line, const char *key)
{
    size_t i = 0;
    for (; key[i]; ++i)
        if (std::toupper(static_cast<unsigned char>(line[i])) != key[i])
            return nullptr;
    return line + i;
}

// Room for nine finite values at their widest: sign, 309 digits, point and
// five decimals each, eight blanks and the NUL.
const size_t kDefAttTextSize = 9 * 317 + 8 + 1;

} // namespace

Palvane::Palvane(OBJHANDLE hVessel, int fmodel)
    : VesselWithVorrel<Palvane, VESSEL3>(hVessel, fmodel), hCtrlDlg(NULL), openDlgRequest(true),
      hasFocus(false), sendFocus(true), copyCameraPending(false), noticeTimer(0.0),
      jettisonSpeed(1.0), jettisonInterval(5.0), hCore(NULL), core(NULL), appliedPayloadMass(0.0),
      defAttPos(_V(0, 0, 0)), defAttDir(_V(0, 0, 1)), defAttRot(_V(0, 1, 0)), hCoreAttach(NULL),
      hDeckAttach(NULL), hCoreAttachShip(NULL), account(NULL), nextRider(NULL), keptAccount()
{
    jettisonedName[0] = '\0';
    savedMfdMode[0] = savedMfdMode[1] = kNoMfdMode;
    coreName[0] = '\0';
}

Palvane::~Palvane()
{
    // The core keeps nothing of payloads it no longer carries.
    GiveBackCore();
    hCore = NULL;
    core = NULL;
    // Sent, not posted: the dialog is closed before the library lets go.
    if (hCtrlDlg)
        SendMessageA(hCtrlDlg, WM_COMMAND, IDCANCEL, reinterpret_cast<LPARAM>(this));
}

void Palvane::clbkLoadStateEx(FILEHANDLE scn, void *status)
{
    char *line;
    while (oapiReadScenario_nextline(scn, line)) {
        char *value;
        if ((value = MatchKey(line, kCoreName))) {
            sscanf(value, "%255s", coreName);
        } else if ((value = MatchKey(line, kJettisonSpeed))) {
            sscanf(value, "%lf", &jettisonSpeed);
        } else if ((value = MatchKey(line, kJettisonInt))) {
            sscanf(value, "%lf", &jettisonInterval);
        } else if ((value = MatchKey(line, kAllowSendFocus))) {
            // An integer as "%d" reads it; none read counts as 1. strtol
            // keeps a number beyond the int range defined (it is not 1).
            char *end;
            long n = strtol(value, &end, 10);
            sendFocus = (end == value) || n == 1;
        } else if ((value = MatchKey(line, kDefAttParams))) {
            sscanf(value, "%lf%lf%lf%lf%lf%lf%lf%lf%lf", &defAttPos.x, &defAttPos.y, &defAttPos.z,
                   &defAttDir.x, &defAttDir.y, &defAttDir.z, &defAttRot.x, &defAttRot.y,
                   &defAttRot.z);
            Vorrel::SetDefaultAttachmentParams(this, defAttPos, defAttDir, defAttRot);
        } else if (MatchKey(line, kAttached)) {
            // The deck couples itself after creation, on a point it makes on
            // the core then. The host attaches saved links before that, and
            // would look for that point while the core has only its own.
            Vorrel::loadState(this, line);
        } else {
            Vorrel::loadState(this, line);
            ParseScenarioLineEx(line, status);
        }
    }
    ApplyJettisonSettings();
    // What the library keeps is what is in force, shown and saved.
    sendFocus = Vorrel::GetSendFocusStrong(this);
}

void Palvane::clbkSaveState(FILEHANDLE scn)
{
    SaveDefaultState(scn);
    if (coreName[0])
        oapiWriteScenario_string(scn, kCoreName, coreName);
    oapiWriteScenario_float(scn, kJettisonSpeed, jettisonSpeed);
    oapiWriteScenario_float(scn, kJettisonInt, jettisonInterval);
    oapiWriteScenario_int(scn, kAllowSendFocus, sendFocus ? 1 : 0);
    char text[kDefAttTextSize];
    snprintf(text, sizeof text, "%3.3f %3.3f %3.3f %0.5f %0.5f %0.5f %0.5f %0.5f %0.5f",
             defAttPos.x, defAttPos.y, defAttPos.z, defAttDir.x, defAttDir.y, defAttDir.z,
             defAttRot.x, defAttRot.y, defAttRot.z);
    oapiWriteScenario_string(scn, kDefAttParams, text);
    Vorrel::clbkSaveState(this, scn);
}

bool Palvane::ApplyJettisonSettings()
{
    bool intervalTaken = Vorrel::SetDetachInterval(this, jettisonInterval);
    if (!intervalTaken)
        jettisonInterval = Vorrel::GetDetachInterval(this);
    bool speedTaken = Vorrel::SetDetachSpeed(this, jettisonSpeed);
    if (!speedTaken)
        jettisonSpeed = Vorrel::GetDetachSpeed(this);
    Vorrel::SetSendFocusStrong(this, sendFocus);
    return intervalTaken && speedTaken;
}

bool Palvane::SetDefaultAttachment(const VECTOR3 &pos, const VECTOR3 &dir, const VECTOR3 &rot)
{
    defAttPos = pos;
    defAttDir = dir;
    defAttRot = rot;
    bool taken = Vorrel::SetDefaultAttachmentParams(this, defAttPos, defAttDir, defAttRot);
    if (!taken)
        Vorrel::GetDefaultAttachmentParams(this, defAttPos, defAttDir, defAttRot);
    // Every slot keeps its position and takes the default orientation.
    for (int i = 0; i < kMaxPayloads; ++i) {
        VECTOR3 slotPos, slotDir, slotRot;
        Vorrel::GetPayloadSlotParams(this, i, slotPos, slotDir, slotRot);
        Vorrel::SetSlotAttachmentParams(this, i, slotPos, defAttDir, defAttRot);
    }
    return taken;
}
