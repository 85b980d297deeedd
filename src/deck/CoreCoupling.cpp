// Coupling to the core ship: the deck hangs on a point at the core's origin,
// keeps that point there, and does the per-frame work that needs the core.
#include "Palvane.h"
#include "module/Text.h"

#include <cmath>
#include <cstring>

namespace {
const double kCentredDistance = 1e-6;
} // namespace

void Palvane::MakeTag(char tag[9]) const { CopyText(tag, 9, GetName()); }

void Palvane::DropCoreAttachment()
{
    hCoreAttach = NULL;
    hCoreAttachShip = NULL;
}

void Palvane::RefreshDialog(UINT msg)
{
    if (hCtrlDlg)
        SendMessageA(hCtrlDlg, msg, 0, reinterpret_cast<LPARAM>(this));
}

bool Palvane::HoldsAnother(ATTACHMENTHANDLE point) const
{
    OBJHANDLE held = core->GetAttachmentStatus(point);
    return held && held != GetHandle();
}

bool Palvane::IsOwnPayload(OBJHANDLE hVessel)
{
    for (int i = 0; i < kMaxPayloads; ++i) {
        OBJHANDLE h = Vorrel::GetPayloadByIndex(this, i);
        if (h && h == hVessel)
            return true;
    }
    return false;
}

void Palvane::clbkPostCreation()
{
    LookupCore();
    if (core) {
        copyCameraPending = true;
        AttachToCore();
    }
    // The title shows the coupling in force, also when there is none.
    RefreshDialog(MSG_REFRESH_TITLE);
}

void Palvane::AttachToCore()
{
    // Never through a point that holds another vessel: a deck whose name
    // begins like this one's may hang there.
    if (hCoreAttach && HoldsAnother(hCoreAttach))
        DropCoreAttachment();
    if (!hCoreAttach)
        FindCoreAttachment();
    if (!hCoreAttach) {
        char tag[9];
        MakeTag(tag);
        hCoreAttach =
            core->CreateAttachment(false, _V(0, 0, 0), _V(0, 0, -1), _V(0, 1, 0), tag, false);
        hCoreAttachShip = hCoreAttach ? hCore : NULL;
    }
    core->AttachChild(GetHandle(), hCoreAttach, hDeckAttach);
    HandOverCore();
}

void Palvane::FindCoreAttachment()
{
    if (!core)
        return;
    DWORD count = core->AttachmentCount(false);
    if (!count)
        return;
    char tag[9];
    MakeTag(tag);
    for (DWORD i = 0; i < count; ++i) {
        ATTACHMENTHANDLE h = core->GetAttachmentHandle(false, i);
        const char *id = core->GetAttachmentId(h);
        if (id && strncmp(id, tag, 8) == 0 && !HoldsAnother(h)) {
            hCoreAttach = h;
            hCoreAttachShip = hCore;
            return;
        }
    }
}

void Palvane::DetachFromCore()
{
    LeaveCore();
    clbkPostCreation();
}

void Palvane::ReassignCore(const char *name)
{
    LeaveCore();
    CopyText(coreName, sizeof coreName, name);
    clbkPostCreation();
}

void Palvane::clbkPostStep(double simt, double simdt, double mjd)
{
    Vorrel::clbkPostStep(this, simt, simdt, mjd);
    if (!core)
        return;
    RecenterOnCore();
    if (copyCameraPending) {
        VECTOR3 offset;
        core->GetCameraOffset(offset);
        SetCameraOffset(offset);
        copyCameraPending = false;
    }
    if (noticeTimer < 0)
        noticeTimer += simdt;
    ServeDialogRequest();
}

void Palvane::RecenterOnCore()
{
    if (!hCoreAttach || !core)
        return;
    VECTOR3 p, dir, rot;
    core->GetAttachmentParams(hCoreAttach, p, dir, rot);
    if (!(std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z) > kCentredDistance))
        return;
    // Another vessel's point is not the deck's to move.
    if (HoldsAnother(hCoreAttach))
        return;
    core->SetAttachmentParams(hCoreAttach, _V(0, 0, 0), dir, rot);
    // Payloads keep their places relative to the core.
    int slots = Vorrel::GetMaximumPayloadsNumber(this);
    for (int i = 0; i < slots; ++i) {
        VECTOR3 pos, sdir, srot;
        Vorrel::GetPayloadSlotParams(this, i, pos, sdir, srot);
        Vorrel::SetSlotAttachmentParams(this, i, _V(pos.x + p.x, pos.y + p.y, pos.z + p.z), sdir,
                                        srot);
    }
}

void Palvane::OnPayloadJettisoned(UINT reserved, OBJHANDLE hPayload)
{
    oapiGetObjectName(hPayload, jettisonedName, sizeof jettisonedName);
    jettisonedName[sizeof jettisonedName - 1] = '\0';
    noticeTimer = -kNoticeTime;
    RefreshDialog(MSG_REFRESH_LIST);
}

void Palvane::OnPayloadsChanged(UINT reserved1, UINT reserved2) { RefreshDialog(MSG_REFRESH_LIST); }
