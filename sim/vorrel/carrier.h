// One carrier's payload bookkeeping: its slots, the payload vessels held in
// them, the jettison settings and sequence, and the combined mass properties
// written to the carrier. The library's entry points (vorrel.cpp) find the
// carrier and hand over. The carrier reaches the host through orbiter_sdk.h,
// and through hooks.h for what only the stand-in host has (its notices,
// events and the world's change counter), which the simulator lacks.
#ifndef PALVANE_SIM_VORREL_CARRIER_H
#define PALVANE_SIM_VORREL_CARRIER_H

#include "hooks.h"
#include "rules.h"
#include "vorrel.h"

#include <cstdint>
#include <string>

namespace vorrel {

struct Attachment {
    VECTOR3 pos, dir, rot;
};

// Whether the vectors of an attachment are acceptable (rules.h).
bool validAttachment(const Attachment &a);

// Where a scenario line came from, for the notice about a line not taken.
struct Source {
    std::string file;
    int line = 0;
};

struct Slot {
    bool ownParams = false; // else the carrier's defaults apply
    Attachment params{};
    ATTACHMENTHANDLE point = nullptr;   // made on the carrier at the first attach
    char pending[kNameLength + 1] = ""; // a PAYLOAD line waiting for its vessel
    Source from;                        // that line
};

class Carrier {
public:
    Carrier(VESSEL *vessel, VorrelCallbacks *callbacks);
    Carrier(const Carrier &) = delete;
    Carrier &operator=(const Carrier &) = delete;

    VESSEL *vessel() const { return vessel_; }
    OBJHANDLE handle() const { return handle_; }

    // Settings.
    bool setMaxSlots(int n);
    int maxSlots() const { return maxSlots_; }
    bool setDetachSpeed(double v);
    double detachSpeed() const { return detachSpeed_; }
    bool setDetachInterval(double t);
    double detachInterval() const { return detachInterval_; }
    bool setCapsPeriod(double t);
    void setSendFocus(bool on) { sendFocus_ = on; }
    void setSendFocusStrong(bool on) { sendFocusStrong_ = on; }
    bool sendFocusStrong() const { return sendFocusStrong_; }
    bool inRange(int slot) const { return slot >= 0 && slot < maxSlots_; }

    // Attachment parameters.
    bool setDefaults(const Attachment &a);
    const Attachment &defaults() const { return defaults_; }
    Attachment slotParams(int slot) const; // the defaults outside the range
    bool setSlotParams(int slot, const Attachment &a);

    // Scenario lines. A PAYLOAD line that is not taken gets a notice at the
    // line the host is reading, with the reason.
    bool loadLine(const char *line);
    void save(FILEHANDLE scn) const;
    const char *pendingName(int slot) const { return slots_[slot].pending; }

    // Payloads. refresh() attaches the vessels that pending lines name once
    // they exist and forgets payloads that have left their slot (deleted,
    // detached by someone else); the readers below do not refresh. Nothing
    // it holds or waits for can have changed while the world's links and
    // vessels stayed as they were, which is the case in almost every call.
    void refresh()
    {
        if (seenWorld_ != worldChanges())
            catchUp();
    }
    OBJHANDLE payload(int slot) const { return inRange(slot) ? payloads_[slot] : nullptr; }
    double payloadMass(int slot) const;
    double totalMass() const;
    bool allDetached() const;

    // Jettison.
    void detach(int slot);
    void beginSequence(double now);
    // The releases due are made in the pre-step, where the simulator places
    // a released vessel right: one released in a post-step it places by the
    // state at that step's start, a step's travel behind its carrier.
    void preStep(double simt);
    void postStep(double simt);

    // Mass properties and forces.
    void setVehiclePMI(const VECTOR3 &pmi);
    void setVehicleCS(const VECTOR3 &cs, const VECTOR3 &axis);
    void defineVehiclePMI();
    void defineVehicleCS();
    void vehicleMassChanged();
    void combined(VECTOR3 &pmi, VECTOR3 &cs) const;
    void applyForces(VESSEL *target) const;
    void askVehicleDefaults(); // the carrier's own DefineVehicle* answers
    // Holds nothing from now on, its vessel not told (the carrier goes).
    void letGo();

private:
    void catchUp();
    int lowestHeld() const;
    int highestHeld() const;
    // Why h cannot be the payload of a slot (empty when it can): checked
    // before any attachment point is made, so that a line not taken leaves
    // no trace in the points a save numbers.
    std::string refusal(OBJHANDLE h) const;
    bool carriedBy(OBJHANDLE h) const; // h is the carrier's parent, or its parent's...
    bool attach(int slot, OBJHANDLE h);
    bool release(int slot); // false when this carrier went away meanwhile
    void runSequence(double simt);
    void placePoint(int slot);
    // Writes the combined values to the carrier and tells it; false when
    // the carrier went away while being told.
    bool publish(bool pmi, bool cs);
    bool tellPayloadsChanged();
    void setPayload(int slot, OBJHANDLE h);

    VESSEL *vessel_;
    OBJHANDLE handle_;
    VorrelCallbacks *callbacks_;

    int maxSlots_ = kDefaultSlots;
    Slot slots_[kSlotLimit];
    // Each slot's payload, apart from the slots' other fields: the steps
    // read them every frame (set through setPayload).
    OBJHANDLE payloads_[kSlotLimit] = {};
    uint32_t held_ = 0; // bit i: slot i holds a payload (set through setPayload)
    static_assert(kSlotLimit <= 32, "a bit of held_ for each slot");
    int pendingCount_ = 0;
    unsigned long seenWorld_ = ~0ul; // worldChanges() at the last refresh
    Attachment defaults_;

    double detachSpeed_ = kDefaultDetachSpeed;
    double detachInterval_ = kDefaultDetachInterval;
    bool sendFocus_ = true;
    bool sendFocusStrong_ = false;

    bool sequence_ = false;
    double nextRelease_ = 0.0;

    VECTOR3 vehiclePMI_, vehicleCS_, vehicleAxis_;
    double capsPeriod_ = kDefaultCapsPeriod;
    double lastCaps_ = 0.0;
};

// The carriers registered with the library. A carrier unregistered while a
// library call is still running (from inside one of its callbacks) is freed
// when the outermost library call returns.
Carrier *findCarrier(OBJHANDLE h);
Carrier *findCarrier(const VESSEL *v);
Carrier *addCarrier(VESSEL *v, VorrelCallbacks *callbacks);
void removeCarrier(OBJHANDLE h);
bool alive(const Carrier *c);
const Carrier *holderOf(OBJHANDLE payload); // null when no carrier holds it
int carrierCount();
int heldCount(); // payloads held by every carrier, as the index of holders has them
// Every carrier gone, its vessel not told (sim::vorrel::reset).
void dropCarriers();

// Open while a library entry point runs.
class EntryGuard {
public:
    EntryGuard();
    ~EntryGuard();
    EntryGuard(const EntryGuard &) = delete;
    EntryGuard &operator=(const EntryGuard &) = delete;
};

} // namespace vorrel

#endif
