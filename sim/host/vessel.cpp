// VESSEL, VESSEL2 and VESSEL3 as the host implements them: every member
// forwards to the host's vessel behind the handle. A handle of a vessel that
// is gone, or an attachment handle of another vessel, is answered with zeros
// and changes nothing, where the simulator would misbehave.
#include "internal.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

using sim::handleJson;
using sim::vecJson;

// Finds the handle by comparing addresses with the vessel's own points, so a stale or foreign
// handle is never dereferenced. It does not ask whether the vessel is gone; callers that care pass
// the vessel through live() first.
SimAttachment *own(SimVessel *v, ATTACHMENTHANDLE h)
{
    if (!v || !h)
        return nullptr;
    for (auto &a : v->attachments)
        if (a.get() == h)
            return a.get();
    return nullptr;
}

SimVessel *live(SimVessel *v) { return v && !v->gone ? v : nullptr; }

const double kPi = 3.14159265358979323846;

// The simulator keeps at most 8 characters of a point's id (and no NUL after
// 8); the stand-in keeps as many, NUL-terminated.
const size_t kIdLength = 8;

// The walk starts at `of` itself, so a vessel counts as its own ancestor. attach() relies on this
// test to keep the links a tree.
bool isAncestor(const SimVessel *maybe, const SimVessel *of)
{
    for (const SimVessel *p = of; p; p = p->parent())
        if (p == maybe)
            return true;
    return false;
}

VECTOR3 times(const sim::Rotation &r, const VECTOR3 &v)
{
    // Matrices are stored row by row, and the vector is taken as a column on the right.
    const double *m = r.m;
    return _V(m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
              m[6] * v.x + m[7] * v.y + m[8] * v.z);
}

// The product applies b first and then a, so times(parent attitude, link turn) takes a child's
// axes through the parent's into global ones.
sim::Rotation times(const sim::Rotation &a, const sim::Rotation &b)
{
    sim::Rotation r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[3 * i + j] =
                a.m[3 * i] * b.m[j] + a.m[3 * i + 1] * b.m[3 + j] + a.m[3 * i + 2] * b.m[6 + j];
    return r;
}

VECTOR3 unitOr(const VECTOR3 &v, const VECTOR3 &otherwise)
{
    double n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A zero vector has no direction, and dividing by its length would spread NaN through the
    // frame; a length that is already NaN fails the test too.
    return n > 0 ? _V(v.x / n, v.y / n, v.z / n) : otherwise;
}

// The frame of a point, as columns: its direction, its rotation made at
// right angles to it, and their cross product.
sim::Rotation frameOf(const VECTOR3 &dir, const VECTOR3 &rot)
{
    VECTOR3 d = unitOr(dir, _V(0, 0, 1));
    // k is the part of rot that lies along d; taking it away leaves the part at right angles. With
    // dir (0,0,1) and rot (0,1,1), k is 1 and what remains is (0,1,0).
    double k = rot.x * d.x + rot.y * d.y + rot.z * d.z;
    // The fallback serves when rot is zero or parallel to dir and nothing remains. The y axis is
    // used unless d itself lies close to it, so that the fallback cannot be parallel to d.
    VECTOR3 r = unitOr(_V(rot.x - k * d.x, rot.y - k * d.y, rot.z - k * d.z),
                       std::fabs(d.y) < 0.9 ? _V(0, 1, 0) : _V(1, 0, 0));
    VECTOR3 c = _V(d.y * r.z - d.z * r.y, d.z * r.x - d.x * r.z, d.x * r.y - d.y * r.x);
    // The three vectors are the columns, so their components are interleaved in the row-by-row
    // storage.
    return {{d.x, r.x, c.x, d.y, r.y, c.y, d.z, r.z, c.z}};
}

// Places one child by its link: its turn from its own frame into its
// parent's, its point on the parent's, its velocity the parent's.
void place(SimVessel &c, bool turn)
{
    // The child must be fully linked before this call: upVessel, up and the peer of up are
    // followed without a check.
    const SimVessel &p = *c.upVessel;
    // Without a turn, the offset and attitude from the last turning call are reused, and only
    // position and velocity follow the parent. Pass true whenever a point or an attitude above the
    // child has changed.
    if (turn) {
        const SimAttachment &pp = *c.up->peer, &cp = *c.up;
        // Linked points face each other, so the child's direction has to land on the reverse of
        // the parent's. A parent point along (0,0,1) and a child point along (0,0,-1), with equal
        // rot, therefore need no turn.
        VECTOR3 facing = _V(-pp.dir.x, -pp.dir.y, -pp.dir.z);
        sim::Rotation to = frameOf(facing, pp.rot), from = frameOf(cp.dir, cp.rot), q;
        bool same = true;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                // This is `to` times the transpose of `from`. For a frame of perpendicular unit
                // columns the transpose is the inverse, so q takes the child point's axes onto the
                // reversed parent point's.
                q.m[3 * i + j] = to.m[3 * i] * from.m[3 * j] + to.m[3 * i + 1] * from.m[3 * j + 1] +
                                 to.m[3 * i + 2] * from.m[3 * j + 2];
                same = same && to.m[3 * i + j] == from.m[3 * i + j];
            }
        // Equal frames call for no turn, but the multiplied-out product may miss that by rounding.
        // The exact value also has to agree with keeping the parent's angles below.
        if (same)
            q = sim::Rotation();
        // The child's point, turned into the parent's axes, is subtracted so that the two points
        // coincide. With no turn, a parent point at z -5 and a child point at z 3 put the child's
        // origin at z -8 in the parent's frame. The parent's attitude then turns that into global
        // axes.
        VECTOR3 held = times(q, cp.pos);
        c.offset = times(p.attitude, _V(pp.pos.x - held.x, pp.pos.y - held.y, pp.pos.z - held.z));
        c.attitude = times(p.attitude, q);
        // A link that turns nothing keeps the parent's angles as they are.
        c.exactAngles = same && p.exactAngles;
        if (c.exactAngles)
            c.arot = p.arot;
        c.turned = true;
    }
    for (int i = 0; i < 3; ++i)
        c.rpos.data[i] = p.rpos.data[i] + c.offset.data[i];
    c.rvel = p.rvel;
}

bool inPostStep()
{
    // With no current host the answer is false, and unlink() then uses the parent's present state.
    sim::HostInternals *host = sim::HostInternals::current();
    return host && host->host().inPostStep();
}

// Unlinks a child from the parent point that holds it: it stays where it
// hung and leaves along the parent point's direction, turned into global
// axes. Inside a post-step the simulator puts it by the parent's state at the
// start of that step, as the whole world reads then; it is not stepped
// again, so it lags its parent by a step's travel from then on.
void unlink(SimAttachment *parentPoint, double vel)
{
    // The point must be a parent's point that holds a child, as the child is used without a check.
    // Callers test this first.
    sim::worldChanged();
    SimVessel *child = parentPoint->child;
    SimAttachment *childPoint = parentPoint->peer;
    SimVessel *parent = parentPoint->owner;
    // Runs while the child's links to its parent still stand; they are cleared from here on.
    sim::takePlace(*child, *parent);
    parentPoint->child = nullptr;
    // Walking by the address of each link makes removing the first child and removing a later one
    // the same assignment. Siblings keep their order.
    for (SimVessel **at = &parent->firstChild; *at; at = &(*at)->nextSibling)
        if (*at == child) {
            *at = child->nextSibling;
            break;
        }
    child->nextSibling = nullptr;
    parentPoint->peer = nullptr;
    if (childPoint)
        childPoint->peer = nullptr;
    child->up = nullptr;
    child->upVessel = nullptr;
    bool early = inPostStep();
    const VECTOR3 &at = early ? parent->rpos0 : parent->rpos;
    const VECTOR3 &moving = early ? parent->rvel0 : parent->rvel;
    // The direction is turned but not scaled to unit length, so the speed gained is vel times the
    // length of dir. With dir (0,0,1), an unturned parent and vel 2, the child gets the parent's
    // velocity plus 2 along z; with vel 0 it simply keeps the parent's.
    VECTOR3 away = times(parent->attitude, parentPoint->dir);
    for (int i = 0; i < 3; ++i) {
        // Needs the offset left by the last placing, so this loop has to come before the offset is
        // cleared.
        child->rpos.data[i] = at.data[i] + child->offset.data[i];
        child->rvel.data[i] = moving.data[i] + vel * away.data[i];
    }
    child->offset = VECTOR3{};
    // Vessels hanging from the child come along to its new position and velocity. Their attitudes
    // and offsets did not change, hence no turn.
    sim::placeChildren(child, false);
    sim::emitEvent("detach", {{"parent", parent->name},
                              {"child", child->name},
                              {"point", parentPoint->id},
                              {"speed", vel}});
}

} // namespace

// The pointers stay owned by the vessel. They come in order of creation, the same order
// GetAttachmentHandle counts in.
std::vector<SimAttachment *> SimVessel::points(bool toparent) const
{
    std::vector<SimAttachment *> out;
    for (auto &a : attachments)
        if (a->toparent == toparent)
            out.push_back(a.get());
    return out;
}

namespace sim {

namespace {
unsigned long g_worldChanges = 0;
} // namespace

// Two equal readings mean that no link was made or cut through this code in between. Compare for
// difference rather than for order, since an unsigned counter may wrap. One attach() that first
// frees a held child counts twice.
unsigned long worldChanges() { return g_worldChanges; }
void worldChanged() { ++g_worldChanges; }

// Takes angles in degrees about x, y and z. The sense of the turn follows from the signs here:
// (0,0,90) takes the vector (1,0,0) to (0,-1,0). anglesOf() reads fixed cells of this layout, so
// the two must change together.
Rotation rotationOf(const VECTOR3 &a)
{
    const double k = kPi / 180.0;
    double sa = std::sin(a.x * k), ca = std::cos(a.x * k), sb = std::sin(a.y * k),
           cb = std::cos(a.y * k), sg = std::sin(a.z * k), cg = std::cos(a.z * k);
    return {{cb * cg, cb * sg, -sb, sa * sb * cg - ca * sg, ca * cg + sa * sb * sg, sa * cb,
             ca * sb * cg + sa * sg, ca * sb * sg - sa * cg, ca * cb}};
}

VECTOR3 anglesOf(const Rotation &r)
{
    const double k = 180.0 / kPi;
    // m[2] holds minus the sine of the y angle. Rounding can carry it slightly beyond 1, where
    // asin would give NaN, hence the clamp.
    double sb = -std::max(-1.0, std::min(1.0, r.m[2]));
    // The y angle comes back between -90 and 90, so the angles may differ from those put in while
    // meaning the same turn: a y of 120 returns as 60, with x and z half a turn away. In both
    // atan2 calls the common cosine of y cancels out.
    return _V(std::atan2(r.m[5], r.m[8]) * k, std::asin(sb) * k, std::atan2(r.m[1], r.m[0]) * k);
}

// Places everything below v but not v itself, which the caller must have placed already.
void placeChildren(SimVessel *v, bool turn)
{
    // No recursion, as a chain may be long; the list keeps its room from
    // frame to frame.
    static std::vector<SimVessel *> todo;
    todo.assign(1, v);
    while (!todo.empty()) {
        SimVessel *p = todo.back();
        todo.pop_back();
        for (SimVessel *c = p->firstChild; c; c = c->nextSibling) {
            // A vessel goes on the list only after it has been placed, so its own children later
            // read an up-to-date parent. The order among siblings does not matter.
            place(*c, turn);
            todo.push_back(c);
        }
    }
}

void detachAll(SimVessel *v)
{
    // parentPoint() is the child's side of the link, and unlink() wants the parent's side, which
    // is its peer.
    if (SimAttachment *p = v->parentPoint())
        unlink(p->peer, 0.0);
    // The vessel's own children are let go too, at speed 0, so they leave with its velocity.
    for (auto &a : v->attachments)
        if (!a->toparent && a->child)
            unlink(a.get(), 0.0);
}

// All refusals come before the first change, so false leaves the links as they were.
bool attach(SimVessel *parent, SimAttachment *point, SimVessel *child, SimAttachment *childPoint)
{
    // If A carries B, hanging A from B would close a loop, and placeChildren() would never finish.
    if (!live(parent) || !live(child) || parent == child || isAncestor(child, parent))
        return false;
    // The two points must be of opposite kinds: one that holds children on the parent, one that
    // goes to a parent on the child.
    if (!point || point->owner != parent || point->toparent)
        return false;
    if (!childPoint || childPoint->owner != child || !childPoint->toparent)
        return false;
    // Repeating an existing link succeeds without a second event. The same child offered by
    // another of its points falls through to the next test and is refused.
    if (point->child == child && point->peer == childPoint)
        return true;
    if (point->child)
        return false; // a point holds one child
    // A child that hangs elsewhere, even on another point of the same parent, is released first,
    // with a detach event of its own. This waits until the new point is known to be free, so that
    // a refused call does not drop the child.
    if (SimAttachment *held = child->parentPoint())
        unlink(held->peer, 0.0);
    worldChanged();
    point->child = child;
    // New children go to the front of the list, so the latest one attached is visited first.
    child->nextSibling = parent->firstChild;
    parent->firstChild = child;
    point->peer = childPoint;
    childPoint->peer = point;
    child->up = childPoint;
    child->upVessel = parent;
    child->kept[size_t(Std::Attached)].clear(); // the link says it now
    // place() follows the links just set, so it cannot move up. The child comes before its own
    // children because they are placed relative to it.
    place(*child, true);
    placeChildren(child, true);
    emitEvent("attach", {{"parent", parent->name}, {"child", child->name}, {"point", point->id}});
    return true;
}

} // namespace sim

// The handle is taken for a vessel without a check. Base constructors run first, so version_ ends
// at the value of the most derived class: a VESSEL3 sets it to 0, 1 and then 2.
VESSEL::VESSEL(OBJHANDLE hVessel, int fmodel)
    : vessel_(static_cast<SimVessel *>(hVessel)), fmodel_(static_cast<short>(fmodel)), version_(0)
{
    SIM_SEAM("host", "VESSEL", handleJson(hVessel), fmodel);
}

// The SDK's signature returns a const handle.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wignored-qualifiers"
const OBJHANDLE VESSEL::GetHandle() const
{
    SIM_SEAM("host", "GetHandle", handleJson(vessel_));
    return vessel_;
}
#pragma GCC diagnostic pop

char *VESSEL::GetName() const
{
    SIM_SEAM("host", "GetName", handleJson(vessel_));
    // Asks only for a non-null handle, so a vessel that is gone still gives its name. The pointer
    // leads into the vessel's own buffer, and the caller must not free it.
    return vessel_ ? vessel_->nameBuf.data() : nullptr;
}

char *VESSEL::GetClassName() const
{
    SIM_SEAM("host", "GetClassName", handleJson(vessel_));
    // An empty buffer gives null rather than a pointer to nothing.
    return vessel_ && !vessel_->classBuf.empty() ? vessel_->classBuf.data() : nullptr;
}

double VESSEL::GetSize() const
{
    SIM_SEAM("host", "GetSize", handleJson(vessel_));
    return live(vessel_) ? vessel_->size : 0.0;
}

void VESSEL::SetSize(double size) const
{
    SIM_SEAM("host", "SetSize", handleJson(vessel_), size);
    if (live(vessel_))
        vessel_->size = size;
}

double VESSEL::GetMass() const
{
    SIM_SEAM("host", "GetMass", handleJson(vessel_));
    // The mass is computed by the vessel at the call, whereas the empty mass below is a plain
    // stored value.
    return live(vessel_) ? vessel_->mass() : 0.0;
}

double VESSEL::GetEmptyMass() const
{
    SIM_SEAM("host", "GetEmptyMass", handleJson(vessel_));
    return live(vessel_) ? vessel_->emptyMass : 0.0;
}

void VESSEL::SetEmptyMass(double m) const
{
    SIM_SEAM("host", "SetEmptyMass", handleJson(vessel_), m);
    if (live(vessel_))
        vessel_->emptyMass = m;
}

// Defines a getter and a setter for one vector field; #Get and #Set put the member's own name into
// the seam call. The getter writes zeros for a vessel that is gone, so `out` does not keep an old
// value.
#define VEC_GETSET(Get, Set, field)                                    \
    void VESSEL::Get(VECTOR3 &out) const                               \
    {                                                                  \
        SIM_SEAM("host", #Get, handleJson(vessel_));                   \
        out = live(vessel_) ? vessel_->field : VECTOR3{};              \
    }                                                                  \
    void VESSEL::Set(const VECTOR3 &in) const                          \
    {                                                                  \
        SIM_SEAM("host", #Set, handleJson(vessel_), vecJson(in.data)); \
        if (live(vessel_))                                             \
            vessel_->field = in;                                       \
    }

VEC_GETSET(GetPMI, SetPMI, pmi)
VEC_GETSET(GetCrossSections, SetCrossSections, cs)
VEC_GETSET(GetCameraOffset, SetCameraOffset, cameraOffset)

void VESSEL::SetTouchdownPoints(const VECTOR3 &pt1, const VECTOR3 &pt2, const VECTOR3 &pt3) const
{
    SIM_SEAM("host", "SetTouchdownPoints", handleJson(vessel_), vecJson(pt1.data),
             vecJson(pt2.data), vecJson(pt3.data));
    if (!live(vessel_))
        return;
    vessel_->touchdown[0] = pt1;
    vessel_->touchdown[1] = pt2;
    vessel_->touchdown[2] = pt3;
}

void VESSEL::EnableTransponder(bool enable) const
{
    SIM_SEAM("host", "EnableTransponder", handleJson(vessel_), enable);
    if (live(vessel_))
        vessel_->transponder = enable;
}

void VESSEL::AddForce(const VECTOR3 &F, const VECTOR3 &r) const
{
    SIM_SEAM("host", "AddForce", handleJson(vessel_), vecJson(F.data), vecJson(r.data));
    if (!live(vessel_))
        return;
    // Calls add up; nothing is replaced. The torque is the cross product of r and F: a force of 10
    // along y applied at x 2 adds 20 to the torque about z.
    VECTOR3 &f = vessel_->force, &t = vessel_->torque;
    f.x += F.x;
    f.y += F.y;
    f.z += F.z;
    t.x += r.y * F.z - r.z * F.y;
    t.y += r.z * F.x - r.x * F.z;
    t.z += r.x * F.y - r.y * F.x;
}

bool VESSEL::GetForceVector(VECTOR3 &F) const
{
    SIM_SEAM("host", "GetForceVector", handleJson(vessel_));
    if (!live(vessel_)) {
        // F is cleared even on false, for callers that do not look at the result.
        F = VECTOR3{};
        return false;
    }
    F = vessel_->force;
    return true;
}

ATTACHMENTHANDLE VESSEL::CreateAttachment(bool toparent, const VECTOR3 &pos, const VECTOR3 &dir,
                                          const VECTOR3 &rot, const char *id, bool loose) const
{
    SIM_SEAM("host", "CreateAttachment", handleJson(vessel_), toparent, vecJson(pos.data),
             vecJson(dir.data), vecJson(rot.data), id ? sim::Json(id) : sim::Json(nullptr), loose);
    if (!live(vessel_))
        return nullptr;
    // Each point is allocated on its own because its address is the handle given out; growing the
    // vector must not move it.
    auto a = std::make_unique<SimAttachment>();
    a->owner = vessel_;
    a->toparent = toparent;
    a->pos = pos;
    a->dir = dir;
    a->rot = rot;
    // strnlen reads at most 8 characters, so an id without a NUL after them is fine, and
    // "LONGNAME12" is kept as "LONGNAME". A null id becomes an empty one.
    a->id = id ? std::string(id, strnlen(id, kIdLength)) : "";
    a->loose = loose;
    sim::nameHandle(a.get(), vessel_->name + ":" + a->id);
    vessel_->attachments.push_back(std::move(a));
    return vessel_->attachments.back().get();
}

DWORD VESSEL::AttachmentCount(bool toparent) const
{
    SIM_SEAM("host", "AttachmentCount", handleJson(vessel_), toparent);
    DWORD n = 0;
    if (live(vessel_))
        for (auto &a : vessel_->attachments)
            n += a->toparent == toparent;
    return n;
}

ATTACHMENTHANDLE VESSEL::GetAttachmentHandle(bool toparent, DWORD i) const
{
    SIM_SEAM("host", "GetAttachmentHandle", handleJson(vessel_), toparent, i);
    if (!live(vessel_))
        return nullptr;
    for (auto &a : vessel_->attachments)
        if (a->toparent == toparent && i-- == 0)
            return a.get();
    return nullptr;
}

const char *VESSEL::GetAttachmentId(ATTACHMENTHANDLE attachment) const
{
    SIM_SEAM("host", "GetAttachmentId", handleJson(vessel_), handleJson(attachment));
    SimAttachment *a = own(vessel_, attachment);
    // The text belongs to the attachment, so the pointer is good only as long as the attachment
    // and its id stay. This also answers for a vessel that is gone.
    return a ? a->id.c_str() : nullptr;
}

void VESSEL::GetAttachmentParams(ATTACHMENTHANDLE attachment, VECTOR3 &pos, VECTOR3 &dir,
                                 VECTOR3 &rot) const
{
    SIM_SEAM("host", "GetAttachmentParams", handleJson(vessel_), handleJson(attachment));
    // An unknown handle yields three zero vectors, which a caller cannot tell from a point whose
    // values are all zero.
    SimAttachment *a = own(live(vessel_), attachment);
    pos = a ? a->pos : VECTOR3{};
    dir = a ? a->dir : VECTOR3{};
    rot = a ? a->rot : VECTOR3{};
}

void VESSEL::SetAttachmentParams(ATTACHMENTHANDLE attachment, const VECTOR3 &pos,
                                 const VECTOR3 &dir, const VECTOR3 &rot) const
{
    SIM_SEAM("host", "SetAttachmentParams", handleJson(vessel_), handleJson(attachment),
             vecJson(pos.data), vecJson(dir.data), vecJson(rot.data));
    if (SimAttachment *a = own(live(vessel_), attachment)) {
        a->pos = pos;
        a->dir = dir;
        a->rot = rot;
        // A child on the point moves with it.
        SimVessel *child = a->toparent ? (a->peer ? vessel_ : nullptr) : a->child;
        if (child) {
            place(*child, true);
            sim::placeChildren(child, true);
        }
    }
}

OBJHANDLE VESSEL::GetAttachmentStatus(ATTACHMENTHANDLE attachment) const
{
    SIM_SEAM("host", "GetAttachmentStatus", handleJson(vessel_), handleJson(attachment));
    SimAttachment *a = own(vessel_, attachment);
    if (!a)
        return nullptr;
    // The answer is the vessel at the other end: the parent for a point that goes to a parent,
    // otherwise the child. Null means that the point is free.
    if (a->toparent)
        return a->peer ? a->peer->owner : nullptr;
    return a->child;
}

bool VESSEL::AttachChild(OBJHANDLE child, ATTACHMENTHANDLE attachment,
                         ATTACHMENTHANDLE child_attachment) const
{
    SIM_SEAM("host", "AttachChild", handleJson(vessel_), handleJson(child), handleJson(attachment),
             handleJson(child_attachment));
    sim::HostInternals *host = sim::HostInternals::current();
    // The child's handle is looked up through the host rather than cast. Without a host, or when
    // the lookup finds nothing, c is null and attach() refuses it.
    SimVessel *c = host ? host->vesselOf(child) : nullptr;
    return sim::attach(vessel_, own(vessel_, attachment), c,
                       c ? own(c, child_attachment) : nullptr);
}

bool VESSEL::DetachChild(ATTACHMENTHANDLE attachment, double vel) const
{
    SIM_SEAM("host", "DetachChild", handleJson(vessel_), handleJson(attachment), vel);
    SimAttachment *a = own(live(vessel_), attachment);
    // A child cannot free itself through its own point: the handle must be the parent's, and it
    // must hold something. These tests are what unlink() needs to hold.
    if (!a || a->toparent || !a->child)
        return false;
    unlink(a, vel);
    return true;
}

// VESSEL2: the host's defaults for callbacks a vessel does not override.
VESSEL2::VESSEL2(OBJHANDLE hVessel, int fmodel) : VESSEL(hVessel, fmodel) { version_ = 1; }

// From here on the defaults pass SIM_SEAM the callback's name alone, without the vessel or the
// arguments that the members above give it.
void VESSEL2::clbkSetClassCaps(FILEHANDLE cfg) { SIM_SEAM("host", "VESSEL2::clbkSetClassCaps"); }

void VESSEL2::clbkSetStateEx(const void *status) { SIM_SEAM("host", "VESSEL2::clbkSetStateEx"); }
void VESSEL2::clbkPostCreation() { SIM_SEAM("host", "VESSEL2::clbkPostCreation"); }
void VESSEL2::clbkFocusChanged(bool getfocus, OBJHANDLE hNewVessel, OBJHANDLE hOldVessel)
{
    SIM_SEAM("host", "VESSEL2::clbkFocusChanged");
}
void VESSEL2::clbkPreStep(double simt, double simdt, double mjd)
{
    SIM_SEAM("host", "VESSEL2::clbkPreStep");
}
void VESSEL2::clbkPostStep(double simt, double simdt, double mjd)
{
    SIM_SEAM("host", "VESSEL2::clbkPostStep");
}
bool VESSEL2::clbkPlaybackEvent(double simt, double event_t, const char *event_type,
                                const char *event)
{
    SIM_SEAM("host", "VESSEL2::clbkPlaybackEvent");
    // False here, and the false or 0 of the defaults below, tells the caller that the vessel did
    // not handle the event.
    return false;
}
void VESSEL2::clbkVisualCreated(VISHANDLE vis, int refcount)
{
    SIM_SEAM("host", "VESSEL2::clbkVisualCreated");
}
void VESSEL2::clbkVisualDestroyed(VISHANDLE vis, int refcount)
{
    SIM_SEAM("host", "VESSEL2::clbkVisualDestroyed");
}
void VESSEL2::clbkDrawHUD(int mode, const HUDPAINTSPEC *hps, HDC hDC)
{
    SIM_SEAM("host", "VESSEL2::clbkDrawHUD");
}
void VESSEL2::clbkRCSMode(int mode) { SIM_SEAM("host", "VESSEL2::clbkRCSMode"); }
void VESSEL2::clbkADCtrlMode(DWORD mode) { SIM_SEAM("host", "VESSEL2::clbkADCtrlMode"); }
void VESSEL2::clbkHUDMode(int mode) { SIM_SEAM("host", "VESSEL2::clbkHUDMode"); }
void VESSEL2::clbkMFDMode(int mfd, int mode) { SIM_SEAM("host", "VESSEL2::clbkMFDMode"); }
void VESSEL2::clbkNavMode(int mode, bool active) { SIM_SEAM("host", "VESSEL2::clbkNavMode"); }
void VESSEL2::clbkDockEvent(int dock, OBJHANDLE mate)
{
    SIM_SEAM("host", "VESSEL2::clbkDockEvent");
}
void VESSEL2::clbkAnimate(double simt) { SIM_SEAM("host", "VESSEL2::clbkAnimate"); }
int VESSEL2::clbkConsumeDirectKey(char *kstate)
{
    SIM_SEAM("host", "VESSEL2::clbkConsumeDirectKey");
    return 0;
}
int VESSEL2::clbkConsumeBufferedKey(DWORD key, bool down, char *kstate)
{
    SIM_SEAM("host", "VESSEL2::clbkConsumeBufferedKey");
    return 0;
}
bool VESSEL2::clbkLoadGenericCockpit()
{
    SIM_SEAM("host", "VESSEL2::clbkLoadGenericCockpit");
    // A vessel without an override thus reports that it has no such view; the panel and virtual
    // cockpit loaders below do the same.
    return false;
}
bool VESSEL2::clbkLoadPanel(int id)
{
    SIM_SEAM("host", "VESSEL2::clbkLoadPanel");
    return false;
}
bool VESSEL2::clbkPanelMouseEvent(int id, int event, int mx, int my)
{
    SIM_SEAM("host", "VESSEL2::clbkPanelMouseEvent");
    return false;
}
bool VESSEL2::clbkPanelRedrawEvent(int id, int event, SURFHANDLE surf)
{
    SIM_SEAM("host", "VESSEL2::clbkPanelRedrawEvent");
    return false;
}
bool VESSEL2::clbkLoadVC(int id)
{
    SIM_SEAM("host", "VESSEL2::clbkLoadVC");
    return false;
}
bool VESSEL2::clbkVCMouseEvent(int id, int event, VECTOR3 &p)
{
    SIM_SEAM("host", "VESSEL2::clbkVCMouseEvent");
    return false;
}
bool VESSEL2::clbkVCRedrawEvent(int id, int event, SURFHANDLE surf)
{
    SIM_SEAM("host", "VESSEL2::clbkVCRedrawEvent");
    return false;
}

// VESSEL3: its callbacks' defaults. The HUD's draws nothing of the host's own
// (its elements of a virtual cockpit are left out) and says it is done.
VESSEL3::VESSEL3(OBJHANDLE hVessel, int fmodel) : VESSEL2(hVessel, fmodel) { version_ = 2; }

// Does not pass the call on to the VESSEL2 form without a context, so an override of that older
// form is not reached from here. The redraw callback below behaves the same way.
bool VESSEL3::clbkPanelMouseEvent(int id, int event, int mx, int my, void *context)
{
    SIM_SEAM("host", "VESSEL3::clbkPanelMouseEvent");
    return false;
}
bool VESSEL3::clbkPanelRedrawEvent(int id, int event, SURFHANDLE surf, void *context)
{
    SIM_SEAM("host", "VESSEL3::clbkPanelRedrawEvent");
    return false;
}
int VESSEL3::clbkGeneric(int msgid, int prm, void *context)
{
    SIM_SEAM("host", "VESSEL3::clbkGeneric");
    return 0;
}
bool VESSEL3::clbkLoadPanel2D(int id, PANELHANDLE hPanel, DWORD viewW, DWORD viewH)
{
    SIM_SEAM("host", "VESSEL3::clbkLoadPanel2D");
    return false;
}
bool VESSEL3::clbkDrawHUD(int mode, const HUDPAINTSPEC *hps, oapi::Sketchpad *skp)
{
    SIM_SEAM("host", "VESSEL3::clbkDrawHUD");
    return true;
}
void VESSEL3::clbkRenderHUD(int mode, const HUDPAINTSPEC *hps, SURFHANDLE hDefaultTex)
{
    SIM_SEAM("host", "VESSEL3::clbkRenderHUD");
}
void VESSEL3::clbkGetRadiationForce(const VECTOR3 &mflux, VECTOR3 &F, VECTOR3 &pos)
{
    SIM_SEAM("host", "VESSEL3::clbkGetRadiationForce");
    // Both outputs are set, so a caller reads no force at the origin instead of whatever its
    // variables held before.
    F = VECTOR3{};
    pos = VECTOR3{};
}
