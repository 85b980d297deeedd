// The host's free functions: vessel lookup by name and index, focus, time,
// MFD modes, help requests and the version helper Date2Int (the sketchpad's
// fonts are sketchpad.cpp's). Everything else of the simulator's function set
// (planets, cameras, ...) is left out.
#include "internal.h"

#include <cctype>
#include <cstring>

using namespace sim;

namespace {

// Null while no session runs; the functions below test for that and then return a neutral value
// such as null, 0 or MFD_NONE.
Host *host() { return Host::current(); }
HostInternals *internals() { return HostInternals::current(); }

// Lower case, because Date2Int lowers the letters of the date before it compares them.
const char *const months[] = {"jan", "feb", "mar", "apr", "may", "jun",
                              "jul", "aug", "sep", "oct", "nov", "dec"};

} // namespace

OBJHANDLE oapiGetVesselByName(char *name)
{
    SIM_SEAM("host", "oapiGetVesselByName", name ? Json(name) : Json(nullptr));
    return host() && name ? host()->find(name) : nullptr;
}

VESSEL *oapiGetVesselInterface(OBJHANDLE hVessel)
{
    SIM_SEAM("host", "oapiGetVesselInterface", handleJson(hVessel));
    SimVessel *v = internals() ? internals()->vesselOf(hVessel) : nullptr;
    // The simulator takes any handle for a living vessel's: this one's
    // memory is freed there.
    SimVessel *gone = !v && hVessel && internals() ? internals()->anyVesselOf(hVessel) : nullptr;
    // Only a handle the session once made is reported; an unknown one gives null without an event.
    if (gone)
        emitEvent("fault", {{"call", "oapiGetVesselInterface"},
                            {"vessel", gone->name},
                            {"message", "a handle of a vessel that is gone, which the simulator "
                                        "does not check: it would read freed memory"}});
    return v ? v->iface : nullptr;
}

OBJHANDLE oapiGetVesselByIndex(int index)
{
    SIM_SEAM("host", "oapiGetVesselByIndex", index);
    if (!host() || index < 0 || size_t(index) >= host()->living().size())
        return nullptr;
    // The handle given to modules is the SimVessel's own address.
    return host()->living()[size_t(index)];
}

DWORD oapiGetVesselCount()
{
    SIM_SEAM("host", "oapiGetVesselCount");
    return host() ? DWORD(host()->living().size()) : 0;
}

void oapiGetObjectName(OBJHANDLE hObj, char *name, int n)
{
    SIM_SEAM("host", "oapiGetObjectName", handleJson(hObj), n);
    if (!name || n <= 0)
        return;
    // Also finds a vessel that is gone, so its name can still be asked for.
    SimVessel *v = internals() ? internals()->anyVesselOf(hObj) : nullptr;
    if (!v) {
        name[0] = 0;
        return;
    }
    // n counts the terminating zero: with n = 5, "Atlantis" is cut to "Atla" and name[4] becomes
    // 0.
    size_t len = std::min(v->name.size(), size_t(n - 1));
    std::memcpy(name, v->name.data(), len);
    name[len] = 0;
}

OBJHANDLE oapiGetFocusObject()
{
    SIM_SEAM("host", "oapiGetFocusObject");
    return host() ? host()->focus() : nullptr;
}

OBJHANDLE oapiSetFocusObject(OBJHANDLE hVessel)
{
    SIM_SEAM("host", "oapiSetFocusObject", handleJson(hVessel));
    if (!host())
        return nullptr;
    // Read before setFocus changes it. Null comes back when the change is refused, but also when
    // nothing had the focus before.
    SimVessel *old = host()->focus();
    return host()->setFocus(internals()->vesselOf(hVessel)) ? old : nullptr;
}

double oapiGetSimTime()
{
    SIM_SEAM("host", "oapiGetSimTime");
    return host() ? host()->apiTime() : 0.0;
}

int oapiGetMFDMode(int id)
{
    SIM_SEAM("host", "oapiGetMFDMode", id);
    return host() ? host()->mfdMode(id) : MFD_NONE;
}

void oapiOpenMFD(int mode, int id)
{
    SIM_SEAM("host", "oapiOpenMFD", mode, id);
    if (host())
        host()->openMfd(mode, id);
}

bool oapiOpenHelp(HELPCONTEXT *hcontext)
{
    auto text = [](const char *s) { return s ? Json(s) : Json(nullptr); };
    SIM_SEAM("host", "oapiOpenHelp",
             hcontext ? Json::array({text(hcontext->helpfile), text(hcontext->topic),
                                     text(hcontext->toc), text(hcontext->index)})
                      : Json(nullptr));
    if (!hcontext)
        return false;
    // Emitted whoever calls, unlike the journal entry above; the index is in the journaled
    // arguments only.
    emitEvent("help", {{"file", text(hcontext->helpfile)},
                       {"topic", text(hcontext->topic)},
                       {"toc", text(hcontext->toc)}});
    return true;
}

int Date2Int(char *date)
{
    SIM_SEAM("host", "Date2Int", date ? Json(date) : Json(nullptr));
    // "Mmm dd yyyy" -> (yyyy % 100) * 10000 + month * 100 + dd
    if (!date || std::strlen(date) < 11)
        return 0;
    // Stays 0 when no month name matches; the day and year are still added then.
    int month = 0;
    for (int m = 0; m < 12; ++m) {
        bool same = true;
        // The cast matters: tolower is undefined for negative char values.
        for (int i = 0; i < 3; ++i)
            same = same && std::tolower((unsigned char)date[i]) == months[m][i];
        if (same)
            month = m + 1;
    }
    // The length test above keeps both offsets inside the string, and atoi skips the blank of a
    // one-digit day. "Jul  4 2024" gives 24 * 10000 + 7 * 100 + 4 = 240704.
    int day = std::atoi(date + 4), year = std::atoi(date + 7);
    return (year % 100) * 10000 + month * 100 + day;
}
