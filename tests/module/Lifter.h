// A core ship with a module of its own, class "Lifter", for the deck's
// tests: like the stock Shuttle-A on grapple and release, it sets its own
// empty mass as a whole value, 10000 kg plus the mass of what hangs on its
// own point. Key G grapples the vessel its LIFTER_CARGO line names, or
// releases it. Leaves out everything else a ship does.
#ifndef PALVANE_TESTS_LIFTER_H
#define PALVANE_TESTS_LIFTER_H

#include "host/world.h"

#include <cstdio>
#include <cstring>

class Lifter final : public VESSEL2 {
public:
    static constexpr double kOwnMass = 10000;

    Lifter(OBJHANDLE h, int fmodel) : VESSEL2(h, fmodel) {}

    void clbkSetClassCaps(FILEHANDLE) override
    {
        SetSize(15);
        SetEmptyMass(kOwnMass);
        SetPMI(_V(30, 32, 8));
        SetCrossSections(_V(100, 120, 40));
        hold = CreateAttachment(false, _V(0, -3, 0), _V(0, -1, 0), _V(0, 0, 1), "GR");
    }

    void clbkLoadStateEx(FILEHANDLE scn, void *status) override
    {
        char *line;
        while (oapiReadScenario_nextline(scn, line))
            if (std::strncmp(line, "LIFTER_CARGO", 12) != 0 ||
                std::sscanf(line + 12, "%63s", cargo) != 1)
                ParseScenarioLineEx(line, status);
    }

    int clbkConsumeBufferedKey(DWORD key, bool down, char *kstate) override
    {
        if (!down || key != OAPI_KEY_G)
            return 0;
        if (GetAttachmentStatus(hold)) {
            DetachChild(hold, 0.0);
        } else if (OBJHANDLE h = oapiGetVesselByName(cargo)) {
            VESSEL *v = oapiGetVesselInterface(h);
            ATTACHMENTHANDLE own =
                v->AttachmentCount(true)
                    ? v->GetAttachmentHandle(true, 0)
                    : v->CreateAttachment(true, _V(0, 0, 0), _V(0, 1, 0), _V(0, 0, 1), "GR");
            AttachChild(h, hold, own);
        }
        OBJHANDLE held = GetAttachmentStatus(hold);
        SetEmptyMass(kOwnMass + (held ? oapiGetVesselInterface(held)->GetMass() : 0.0));
        return 1;
    }

    ATTACHMENTHANDLE hold = nullptr;
    char cargo[64] = "";
};

namespace fixture {

inline sim::ModuleExports LifterExports()
{
    sim::ModuleExports e;
    e.ovcInit = [](OBJHANDLE h, int fmodel) -> VESSEL * { return new Lifter(h, fmodel); };
    e.ovcExit = [](VESSEL *v) { delete static_cast<Lifter *>(v); };
    return e;
}

} // namespace fixture

#endif
