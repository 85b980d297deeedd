// One carrier's payload bookkeeping (see carrier.h) and the registry of
// carriers.
#include "carrier.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vorrel {

namespace {

std::vector<std::unique_ptr<Carrier>> g_carriers;
std::vector<std::unique_ptr<Carrier>> g_retired; // freed when no call runs
int g_depth = 0;
// Every library call looks its carrier up, so a world of a thousand
// carriers must not make each call walk them all.
std::unordered_map<const VESSEL *, Carrier *> g_byVessel;
std::unordered_map<OBJHANDLE, Carrier *> g_byHandle;
std::unordered_set<const Carrier *> g_alive;
// The carrier of the last call by vessel: the calls of a frame come in runs
// for one carrier. Forgotten whenever a carrier comes or goes.
const VESSEL *g_lastVessel = nullptr;
Carrier *g_lastCarrier = nullptr;
// The carrier of every held payload, kept by Carrier::setPayload: each
// PAYLOAD line asks whether its vessel is held already, which must not walk
// every carrier of a thousand.
std::unordered_map<OBJHANDLE, const Carrier *> g_holders;

// alive() takes g_lastCarrier for registered without a lookup, so this must run whenever a carrier
// leaves the registry, or a removed one would still count as alive.
void forgetLast()
{
    g_lastVessel = nullptr;
    g_lastCarrier = nullptr;
}

bool finite(const VECTOR3 &v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

double dot(const VECTOR3 &a, const VECTOR3 &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

bool unit(const VECTOR3 &v) { return std::fabs(std::sqrt(dot(v, v)) - 1.0) < kUnitTolerance; }

// Exact, with no tolerance: in postStep() the smallest difference leads to a new write.
bool same(const VECTOR3 &a, const VECTOR3 &b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

bool blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Splits at runs of white space, so "  PAYLOAD  3 " gives two words. After trailing blanks p
// equals start, and the test before emplace_back keeps an empty word out.
std::vector<std::string> wordsOf(const char *p)
{
    std::vector<std::string> out;
    while (*p) {
        while (*p && blank(*p))
            ++p;
        const char *start = p;
        while (*p && !blank(*p))
            ++p;
        if (p > start)
            out.emplace_back(start, p);
    }
    return out;
}

// Only word is upper-cased, so key must be given in capitals.
bool isKey(const std::string &word, const char *key)
{
    if (word.size() != std::strlen(key))
        return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(word[i])) != key[i])
            return false;
    return true;
}

std::string nameOf(OBJHANDLE h)
{
    char name[kNameLength + 1] = "";
    oapiGetObjectName(h, name, sizeof name);
    return name;
}

// The vessel v hangs on, or null.
OBJHANDLE parentOf(const VESSEL *v)
{
    OBJHANDLE parent = nullptr;
    for (DWORD i = 0, n = v->AttachmentCount(true); i < n && !parent; ++i)
        parent = v->GetAttachmentStatus(v->GetAttachmentHandle(true, i));
    return parent;
}

// The line the host is handing out now.
Source readingPlace()
{
    Source at;
    readingAt(at.file, at.line);
    return at;
}

void notTaken(const Source &at, const std::string &what, const std::string &why)
{
    notice(at.file, at.line, what + ": " + why);
}

// Calls into the carrier's module; false when the carrier has unregistered
// meanwhile, so the caller stops touching it.
template <class F> bool tell(const Carrier *c, F &&f)
{
    {
        ModuleScope scope;
        f();
    }
    return alive(c);
}

} // namespace

bool validAttachment(const Attachment &a)
{
    // rot has to stand at right angles to dir, within the same tolerance as the lengths: dir
    // (0,0,1) with rot (0,1,0) gives a product of 0. pos only has to be finite.
    return finite(a.pos) && finite(a.dir) && finite(a.rot) && unit(a.dir) && unit(a.rot) &&
           std::fabs(dot(a.dir, a.rot)) < kUnitTolerance;
}

Carrier::Carrier(VESSEL *vessel, VorrelCallbacks *callbacks)
    : vessel_(vessel), handle_(vessel->GetHandle()),
      callbacks_(callbacks), defaults_{_V(0, 0, 0), _V(0, 0, 1), _V(0, 1, 0)},
      vehiclePMI_(_V(kDefaultVehiclePMI, kDefaultVehiclePMI, kDefaultVehiclePMI)),
      vehicleCS_(_V(kDefaultVehicleCS, kDefaultVehicleCS, kDefaultVehicleCS)),
      vehicleAxis_(_V(0, 0, 1))
{
}

// The bit count is undefined for 0, hence the test and the -1 for a carrier that holds nothing.
int Carrier::lowestHeld() const { return held_ ? __builtin_ctz(held_) : -1; }

// For held_ 0b1010 there are 28 leading zeros, which gives slot 3.
int Carrier::highestHeld() const { return held_ ? 31 - __builtin_clz(held_) : -1; }

void Carrier::setPayload(int slot, OBJHANDLE h)
{
    if (OBJHANDLE old = payloads_[slot]) {
        auto it = g_holders.find(old);
        if (it != g_holders.end() && it->second == this)
            g_holders.erase(it);
    }
    payloads_[slot] = h;
    if (h) {
        held_ |= 1u << slot;
        g_holders[h] = this;
    } else {
        held_ &= ~(1u << slot);
    }
}

void Carrier::letGo()
{
    for (uint32_t m = held_; m; m &= m - 1)
        setPayload(__builtin_ctz(m), nullptr);
}

// ---- settings -------------------------------------------------------------

bool Carrier::setMaxSlots(int n)
{
    // A limit that would cut off an occupied slot is refused: with slots 0 and 5 held, 5 fails and
    // 6 passes this test. Slots that only wait for a vessel do not count.
    if (n < 1 || n > kSlotLimit || highestHeld() >= n)
        return false;
    maxSlots_ = n;
    seenWorld_ = ~0ul; // other slots may wait for their vessels
    return true;
}

bool Carrier::setDetachSpeed(double v)
{
    if (!(v >= 0.0 && v <= kMaxDetachSpeed)) // NaN fails both
        return false;
    detachSpeed_ = v;
    return true;
}

bool Carrier::setDetachInterval(double t)
{
    // 0 is accepted and makes a sequence release everything held in one go, see runSequence().
    if (!(t >= 0.0 && t <= kMaxDetachInterval))
        return false;
    detachInterval_ = t;
    return true;
}

bool Carrier::setCapsPeriod(double t)
{
    // With 0, postStep() compares the mass properties at every step while something is held.
    if (!(t >= 0.0 && t <= kMaxCapsPeriod))
        return false;
    capsPeriod_ = t;
    return true;
}

// ---- attachment parameters ------------------------------------------------

Attachment Carrier::slotParams(int slot) const
{
    if (inRange(slot) && slots_[slot].ownParams)
        return slots_[slot].params;
    return defaults_;
}

void Carrier::placePoint(int slot)
{
    Slot &s = slots_[slot];
    if (s.point) {
        Attachment p = slotParams(slot);
        vessel_->SetAttachmentParams(s.point, p.pos, p.dir, p.rot);
        return;
    }
    // Made in slot order, so that slot i's point is the carrier's point i
    // for a child (after those it made itself) in every session, and the
    // ATTACHED line a save holds for its payload names that point.
    for (int i = 0; i <= slot; ++i) {
        if (slots_[i].point)
            continue;
        Attachment p = slotParams(i);
        char id[16];
        std::snprintf(id, sizeof id, "VORREL%02d", i);
        slots_[i].point = vessel_->CreateAttachment(false, p.pos, p.dir, p.rot, id);
    }
}

bool Carrier::setDefaults(const Attachment &a)
{
    if (!validAttachment(a))
        return false;
    defaults_ = a;
    // Points already made are moved at once; a slot without one picks the new defaults up when
    // attach() places it.
    for (int i = 0; i < kSlotLimit; ++i)
        if (slots_[i].point && !slots_[i].ownParams)
            placePoint(i);
    return true;
}

bool Carrier::setSlotParams(int slot, const Attachment &a)
{
    if (!inRange(slot) || !validAttachment(a))
        return false;
    // Stays set from here on, so a later setDefaults() no longer moves this slot.
    slots_[slot].ownParams = true;
    slots_[slot].params = a;
    if (slots_[slot].point)
        placePoint(slot);
    return true;
}

// ---- scenario lines -------------------------------------------------------

bool Carrier::loadLine(const char *line)
{
    std::vector<std::string> w = wordsOf(line);
    if (w.empty() || !isKey(w[0], "PAYLOAD"))
        return false;
    Source at = readingPlace();
    const std::string what = w.size() > 1 ? "PAYLOAD " + w[1] : "PAYLOAD";
    bool number = w.size() > 1 && w[1].find_first_not_of("0123456789") == std::string::npos;
    int slot = 0;
    for (size_t i = 0; number && i < w[1].size(); ++i)
        slot = std::min(slot * 10 + (w[1][i] - '0'), kSlotLimit); // no overflow
    std::string why;
    if (!number)
        why = "needs a slot 0 to " + std::to_string(kSlotLimit - 1) + " and a vessel name";
    else if (slot >= kSlotLimit)
        why = "no such slot, the last is " + std::to_string(kSlotLimit - 1);
    else if (w.size() != 3)
        why = w.size() == 2 ? "no vessel name" : "more than one vessel name";
    else if (w[2].size() > static_cast<size_t>(kNameLength))
        why = "a vessel name longer than " + std::to_string(kNameLength) + " characters";
    if (!why.empty()) {
        notTaken(at, what, why);
        return false;
    }
    const std::string &name = w[2];
    Slot &s = slots_[slot];
    if (payloads_[slot])
        why = "slot " + w[1] + " holds " + nameOf(payloads_[slot]);
    else if (s.pending[0])
        why =
            "slot " + w[1] + " is for " + s.pending + " (line " + std::to_string(s.from.line) + ")";
    for (int i = 0; i < kSlotLimit && why.empty(); ++i)
        if (name == slots_[i].pending)
            why = name + " is named for slot " + std::to_string(i) + " already (line " +
                  std::to_string(slots_[i].from.line) + ")";
    if (!why.empty()) {
        notTaken(at, what + " " + name, why);
        return false;
    }
    ++pendingCount_;
    seenWorld_ = ~0ul; // its vessel may be there already
    std::memcpy(s.pending, name.c_str(), name.size() + 1);
    s.from = at;
    // The simulator links a saved payload by its ATTACHED line before any
    // module's clbkPostCreation: the point must be there by then.
    placePoint(slot);
    return true;
}

void Carrier::save(FILEHANDLE scn) const
{
    static char key[] = "PAYLOAD";
    for (int i = 0; i < kSlotLimit; ++i) {
        const Slot &s = slots_[i];
        char name[kNameLength + 1];
        // A payload that has left its slot since the last refresh is not saved.
        OBJHANDLE h = payloads_[i];
        if (h && vessel_->GetAttachmentStatus(s.point) == h)
            oapiGetObjectName(h, name, sizeof name);
        else if (s.pending[0])
            std::snprintf(name, sizeof name, "%s", s.pending);
        else
            continue;
        char value[kNameLength + 8];
        std::snprintf(value, sizeof value, "%d %s", i, name);
        oapiWriteScenario_string(scn, key, value);
    }
}

// ---- payloads -------------------------------------------------------------

bool Carrier::carriedBy(OBJHANDLE h) const
{
    const VESSEL *v = vessel_;
    // Bounded: the host makes no loops, but a count costs nothing.
    for (int depth = 0; v && depth < 100000; ++depth) {
        OBJHANDLE parent = parentOf(v);
        if (!parent)
            return false;
        if (parent == h)
            return true;
        v = oapiGetVesselInterface(parent);
    }
    return false;
}

std::string Carrier::refusal(OBJHANDLE h) const
{
    std::string own = nameOf(handle_), name = nameOf(h);
    if (h == handle_)
        return own + " cannot carry itself";
    // holderOf() looks at every carrier, this one included, so a vessel cannot end up in two
    // slots.
    if (const Carrier *c = holderOf(h))
        return name + " is held by " + nameOf(c->handle()) + " already";
    if (carriedBy(h))
        return name + " carries " + own;
    if (!oapiGetVesselInterface(h))
        return "no vessel " + name;
    return "";
}

bool Carrier::attach(int slot, OBJHANDLE h)
{
    VESSEL *p = oapiGetVesselInterface(h);
    if (!p)
        return false;
    placePoint(slot);
    ATTACHMENTHANDLE at = slots_[slot].point;
    if (!at)
        return false;
    // Linked there already by the host, from the payload's saved ATTACHED
    // line.
    if (vessel_->GetAttachmentStatus(at) != h) {
        ATTACHMENTHANDLE own =
            p->AttachmentCount(true)
                ? p->GetAttachmentHandle(true, 0)
                : p->CreateAttachment(true, _V(0, 0, 0), _V(0, 0, 1), _V(0, 1, 0), "VORREL");
        if (!own || !vessel_->AttachChild(h, at, own))
            return false;
    }
    setPayload(slot, h);
    return true;
}

void Carrier::catchUp()
{
    bool changed = false;
    for (uint32_t m = held_; m; m &= m - 1) {
        int i = __builtin_ctz(m);
        const Slot &s = slots_[i];
        // Asked of the carrier's own point: a deleted payload's handle is
        // freed memory in the simulator, which checks no handle.
        if (vessel_->GetAttachmentStatus(s.point) != payloads_[i]) {
            setPayload(i, nullptr);
            changed = true;
        }
    }
    // A vessel the host hung on another slot's point (by a save whose points
    // were numbered otherwise) is let go first, so that every slot can take
    // its own back, whatever the order.
    for (int i = 0; i < maxSlots_ && pendingCount_ > 0; ++i) {
        OBJHANDLE h = slots_[i].pending[0] ? oapiGetVesselByName(slots_[i].pending) : nullptr;
        for (int j = 0; h && j < kSlotLimit; ++j)
            if (j != i && slots_[j].point && !payloads_[j] &&
                vessel_->GetAttachmentStatus(slots_[j].point) == h)
                vessel_->DetachChild(slots_[j].point, 0.0);
    }
    for (int i = 0; i < maxSlots_ && pendingCount_ > 0; ++i) {
        Slot &s = slots_[i];
        if (!s.pending[0])
            continue;
        OBJHANDLE h = oapiGetVesselByName(s.pending);
        if (!h)
            continue; // stays pending until a vessel of that name exists
        std::string what = "PAYLOAD " + std::to_string(i) + " " + s.pending;
        s.pending[0] = '\0';
        --pendingCount_;
        std::string why = refusal(h);
        if (why.empty() && !attach(i, h))
            why = "the host did not attach " + nameOf(h);
        if (why.empty())
            changed = true;
        else
            notTaken(s.from, what, why);
    }
    seenWorld_ = worldChanges();
    if (changed && publish(true, true))
        tellPayloadsChanged();
}

double Carrier::payloadMass(int slot) const
{
    OBJHANDLE h = payload(slot);
    VESSEL *p = h ? oapiGetVesselInterface(h) : nullptr;
    // A payload whose vessel has gone since the last refresh weighs 0, like an empty slot.
    return p ? p->GetMass() : 0.0;
}

double Carrier::totalMass() const
{
    double m = 0.0;
    for (int i = 0; i < maxSlots_; ++i)
        m += payloadMass(i);
    return m;
}

bool Carrier::allDetached() const { return lowestHeld() < 0; }

bool Carrier::tellPayloadsChanged()
{
    return tell(this, [this] { callbacks_->OnPayloadsChanged(0, 0); });
}

// ---- jettison -------------------------------------------------------------

bool Carrier::release(int slot)
{
    Slot &s = slots_[slot];
    OBJHANDLE h = payloads_[slot];
    // The weak option only hands over a focus the carrier has.
    bool passFocus = sendFocusStrong_ || (sendFocus_ && oapiGetFocusObject() == handle_);
    bool released = vessel_->DetachChild(s.point, detachSpeed_);
    setPayload(slot, nullptr);
    if (lowestHeld() < 0)
        sequence_ = false;
    if (released) {
        char name[kNameLength + 1];
        oapiGetObjectName(h, name, sizeof name);
        const char *carrier = vessel_->GetName();
        emitEvent("jettison",
                  {{"carrier", carrier ? carrier : ""}, {"payload", name}, {"slot", slot}});
    }
    if (!publish(true, true))
        return false;
    if (released && !tell(this, [this, h] { callbacks_->OnPayloadJettisoned(0, h); }))
        return false;
    if (!tellPayloadsChanged())
        return false;
    if (released && passFocus)
        oapiSetFocusObject(h);
    return alive(this);
}

void Carrier::detach(int slot)
{
    if (inRange(slot) && payloads_[slot])
        release(slot);
}

void Carrier::beginSequence(double now)
{
    if (sequence_ || allDetached())
        return;
    sequence_ = true;
    // Due at once, so the first payload leaves within this call.
    nextRelease_ = now;
    runSequence(now);
}

void Carrier::runSequence(double simt)
{
    while (sequence_ && simt + kDueTolerance >= nextRelease_) {
        int slot = lowestHeld();
        if (slot < 0) { // the last ones left by other ways
            sequence_ = false;
            return;
        }
        // Counts from the due time, not from simt, so late steps do not add up: begun at 100 with
        // an interval of 1, releases fall due at 100, 101 and 102, and a step at 101.3 leaves the
        // third at 102. A long step may release several. With interval 0 the due time stands still
        // and the loop runs until release() ends the sequence. It comes before release(), after
        // which the carrier may be gone.
        nextRelease_ += detachInterval_;
        if (!release(slot))
            return;
    }
}

void Carrier::preStep(double simt) { runSequence(simt); }

void Carrier::postStep(double simt)
{
    if (allDetached() || simt - lastCaps_ < capsPeriod_)
        return;
    lastCaps_ = simt;
    // Payload masses may change while they are held; write only news.
    VECTOR3 pmi, cs, onPMI, onCS;
    combined(pmi, cs);
    vessel_->GetPMI(onPMI);
    vessel_->GetCrossSections(onCS);
    if (!same(pmi, onPMI) || !same(cs, onCS))
        publish(true, true);
}

// ---- mass properties ------------------------------------------------------

void Carrier::combined(VECTOR3 &pmi, VECTOR3 &cs) const
{
    // The vehicle's moments weigh with the mass of the ship the carrier
    // hangs on, or with the carrier's own when it hangs on none.
    OBJHANDLE parent = parentOf(vessel_);
    const VESSEL *ship = parent ? oapiGetVesselInterface(parent) : nullptr;
    double mass = (ship ? ship : vessel_)->GetMass();
    VECTOR3 sum = _V(mass * vehiclePMI_.x, mass * vehiclePMI_.y, mass * vehiclePMI_.z);
    cs = vehicleCS_;
    for (int i = 0; i < kSlotLimit; ++i) {
        VESSEL *p = payloads_[i] ? oapiGetVesselInterface(payloads_[i]) : nullptr;
        if (!p)
            continue;
        double m = p->GetMass();
        VECTOR3 j, c, r = slotParams(i).pos;
        p->GetPMI(j);
        p->GetCrossSections(c);
        // Parallel axes: the payload's own moments plus its offset from each
        // of the carrier's axes.
        sum.x += m * (j.x + r.y * r.y + r.z * r.z);
        sum.y += m * (j.y + r.x * r.x + r.z * r.z);
        sum.z += m * (j.z + r.x * r.x + r.y * r.y);
        mass += m;
        cs.x += c.x;
        cs.y += c.y;
        cs.z += c.z;
    }
    pmi = mass > 0.0 ? _V(sum.x / mass, sum.y / mass, sum.z / mass) : vehiclePMI_;
}

bool Carrier::publish(bool pmi, bool cs)
{
    VECTOR3 p, c;
    // Computed from what is held now, so the publish after the last release writes the vehicle's
    // bare values back.
    combined(p, c);
    if (pmi)
        vessel_->SetPMI(p);
    if (cs)
        vessel_->SetCrossSections(c);
    lastCaps_ = oapiGetSimTime();
    return tell(this, [this] { callbacks_->OnMassPropertiesChanged(); });
}

void Carrier::setVehiclePMI(const VECTOR3 &pmi)
{
    vehiclePMI_ = pmi;
    // With nothing held the value is only stored; a later publish() of the moments writes it.
    if (!allDetached())
        publish(true, false);
}

void Carrier::setVehicleCS(const VECTOR3 &cs, const VECTOR3 &axis)
{
    vehicleCS_ = cs;
    vehicleAxis_ = axis;
    if (!allDetached())
        publish(false, true);
}

void Carrier::defineVehiclePMI()
{
    setVehiclePMI(_V(kDefaultVehiclePMI, kDefaultVehiclePMI, kDefaultVehiclePMI));
}

void Carrier::defineVehicleCS()
{
    setVehicleCS(_V(kDefaultVehicleCS, kDefaultVehicleCS, kDefaultVehicleCS), vehicleAxis_);
}

void Carrier::vehicleMassChanged()
{
    // The vehicle's mass sets its weight in the combined moments, so these are written anew. The
    // cross sections do not depend on mass.
    if (!allDetached())
        publish(true, false);
}

void Carrier::askVehicleDefaults()
{
    // The second question is put only if the carrier is still registered after the first.
    if (tell(this, [this] { callbacks_->DefineVehiclePMI(); }))
        tell(this, [this] { callbacks_->DefineVehicleCS(); });
}

void Carrier::applyForces(VESSEL *target) const
{
    // A held payload is not flown by the host, so what its own code added
    // this step acts on the target instead, at the payload's place. The
    // world has no gravity of its own.
    if (!target)
        return;
    for (int i = 0; i < kSlotLimit; ++i) {
        VESSEL *p = payloads_[i] ? oapiGetVesselInterface(payloads_[i]) : nullptr;
        VECTOR3 f;
        if (p && p->GetForceVector(f) && (f.x != 0 || f.y != 0 || f.z != 0))
            target->AddForce(f, slotParams(i).pos);
    }
}

// ---- registry -------------------------------------------------------------

Carrier *findCarrier(OBJHANDLE h)
{
    auto it = h ? g_byHandle.find(h) : g_byHandle.end();
    return it == g_byHandle.end() ? nullptr : it->second;
}

Carrier *findCarrier(const VESSEL *v)
{
    if (!v)
        return nullptr;
    if (v == g_lastVessel)
        return g_lastCarrier;
    auto it = g_byVessel.find(v);
    // Another VESSEL object for the same vessel is not in g_byVessel but is still found by its
    // handle. That result is not remembered.
    if (it == g_byVessel.end())
        return findCarrier(v->GetHandle());
    g_lastVessel = v;
    g_lastCarrier = it->second;
    return it->second;
}

Carrier *addCarrier(VESSEL *v, VorrelCallbacks *callbacks)
{
    // A second registration of the same vessel starts afresh.
    removeCarrier(v->GetHandle());
    forgetLast();
    g_carriers.push_back(std::make_unique<Carrier>(v, callbacks));
    Carrier *c = g_carriers.back().get();
    g_byVessel[v] = c;
    g_byHandle[c->handle()] = c;
    g_alive.insert(c);
    return c;
}

void removeCarrier(OBJHANDLE h)
{
    for (auto it = g_carriers.begin(); it != g_carriers.end(); ++it)
        if ((*it)->handle() == h) {
            Carrier *c = it->get();
            forgetLast();
            c->letGo();
            auto byVessel = g_byVessel.find(c->vessel());
            if (byVessel != g_byVessel.end() && byVessel->second == c)
                g_byVessel.erase(byVessel);
            g_byHandle.erase(h);
            g_alive.erase(c);
            g_retired.push_back(std::move(*it));
            g_carriers.erase(it);
            break;
        }
    if (g_depth == 0)
        g_retired.clear();
}

bool alive(const Carrier *c) { return (c && c == g_lastCarrier) || g_alive.count(c) != 0; }

const Carrier *holderOf(OBJHANDLE payload)
{
    auto it = payload ? g_holders.find(payload) : g_holders.end();
    return it == g_holders.end() ? nullptr : it->second;
}

int heldCount() { return static_cast<int>(g_holders.size()); }

int carrierCount() { return static_cast<int>(g_carriers.size()); }

void dropCarriers()
{
    forgetLast();
    g_byVessel.clear();
    g_byHandle.clear();
    g_alive.clear();
    g_holders.clear();
    g_carriers.clear();
    g_retired.clear();
    g_depth = 0;
}

EntryGuard::EntryGuard() { ++g_depth; }
// Out of line, so that the guard of a call that retired nothing stays a
// decrement and a test.
[[gnu::noinline]] static void freeRetired() { g_retired.clear(); }

EntryGuard::~EntryGuard()
{
    // Guards nest when a callback calls the library again; only the outermost brings the count to
    // 0.
    if (--g_depth == 0 && !g_retired.empty())
        freeRetired();
}

} // namespace vorrel
