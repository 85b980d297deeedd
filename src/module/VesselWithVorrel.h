// Carrier base: joins a host vessel class to the payload library. It makes
// sure the library can be loaded, registers the vessel with it for the
// vessel's life and answers the library's requests for vehicle defaults.
#ifndef PALVANE_MODULE_VESSELWITHVORREL_H
#define PALVANE_MODULE_VESSELWITHVORREL_H

#include "orbiter_sdk.h"
#include "vorrel.h"

// Tells the user that the payload library is missing and ends the process.
[[noreturn]] void ReportMissingVorrel();

template <class Derived, class Base> class VesselWithVorrel : public Base, public VorrelCallbacks {
public:
    VesselWithVorrel(OBJHANDLE hVessel, int fmodel) : Base(hVessel, fmodel)
    {
        // The handle is neither kept nor freed: the library stays loaded.
        if (!LoadLibraryA("Vorrel.dll"))
            ReportMissingVorrel();
        Vorrel::init_vorrel(this, this, 2, 2);
    }
    ~VesselWithVorrel() { Vorrel::delete_vorrel(this); }

    void clbkSaveState(FILEHANDLE scn) override { Vorrel::clbkSaveState(this, scn); }
    void clbkPreStep(double simt, double simdt, double mjd) override
    {
        Vorrel::clbkPreStep(this, simt, simdt, mjd);
    }
    void clbkPostStep(double simt, double simdt, double mjd) override
    {
        Vorrel::clbkPostStep(this, simt, simdt, mjd);
    }

    void DefineVehiclePMI() override { Vorrel::DefineVehiclePMI(this); }
    void DefineVehicleCS() override { Vorrel::DefineVehicleCS(this); }
};

#endif
