// How every entry point of the library opens: the seam into the journal,
// and whether a test has asked for this call to be refused (control.h).
#ifndef PALVANE_SIM_VORREL_ENTRY_H
#define PALVANE_SIM_VORREL_ENTRY_H

#include "carrier.h"
#include "hooks.h"

namespace vorrel {

// The library's calls, in the order of vorrel.h.
// clang-format off
#define VORREL_CALLS(X) \
    X(init_vorrel) X(delete_vorrel) X(clbkPreStep) X(clbkPostStep) X(clbkSaveState) X(loadState) \
    X(SetCapsRefreshPeriod) X(SetMaximumPayloadsNumber) X(GetMaximumPayloadsNumber) \
    X(SetSendFocus) X(SetSendFocusStrong) X(GetSendFocusStrong) X(SetDetachSpeed) \
    X(GetDetachSpeed) X(SetDetachInterval) X(GetDetachInterval) X(SetDefaultAttachmentParams) \
    X(GetDefaultAttachmentParams) X(GetPayloadSlotParams) X(SetSlotAttachmentParams) \
    X(SetVehiclePMI) X(SetVehicleCS) X(DefineVehiclePMI) X(DefineVehicleCS) \
    X(VehicleEmptyMassWasChanged) X(GetPayloadByIndex) X(GetPayloadName) X(GetPayloadMass) \
    X(GetTotalPayloadsMass) X(IsAllDetached) X(DetachPayloadByIndex) X(BeginDetachPayloads) \
    X(ApplyPayloadsForcesToVessel) X(HasVesselVorrel) X(DefineScenarioEditorPage)
// clang-format on

#define VORREL_CALL_ENUM(name) name,
enum class Call { VORREL_CALLS(VORREL_CALL_ENUM) count };
#undef VORREL_CALL_ENUM

// True, once, for each refusal a test asked for.
bool consumeRefusal(Call c);

inline sim::Json vesselJson(const VESSEL *v)
{
    return v ? handleJson(v->GetHandle()) : sim::Json(nullptr);
}

} // namespace vorrel

// Opens a library entry point: the seam, and whether this call is refused.
// The arguments are only evaluated when the call is journaled.
#define VORREL_ENTRY(name, ...)                                                              \
    ::vorrel::EntryGuard vorrelEntry_;                                                       \
    ::vorrel::Seam vorrelSeam_;                                                              \
    if (vorrelSeam_.journals())                                                              \
        ::vorrel::hooks()->journalCall("library", #name, ::sim::Json::array({__VA_ARGS__})); \
    [[maybe_unused]] const bool refused_ = ::vorrel::consumeRefusal(::vorrel::Call::name)

// The carrier of v, or null when the call is refused or v is not registered.
#define VORREL_CARRIER(v) (refused_ ? nullptr : ::vorrel::findCarrier(v))

#endif
