// The host's own state behind the handles it gives out: vessels (OBJHANDLE
// is the address of a SimVessel), attachment points (ATTACHMENTHANDLE is the
// address of a SimAttachment), vessel classes and loaded modules. Models the
// state the module reads and writes, the propellant that PRPLEVEL puts in a
// class's tanks (counted in the mass; none burns), attitudes, and children
// placed and turned by their points as the simulator places them; leaves out
// orbits, gravity, the bodies' own motion, meshes and turning (an attitude
// stays as AROT or a link set it). Standard scenario lines the host does not
// model (ELEMENTS, the landed lines ...) are kept as read and written back,
// PRPLEVEL too.
#ifndef PALVANE_SIM_WORLD_H
#define PALVANE_SIM_WORLD_H

#include "journal.h"
#include "orbiter_sdk.h"

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct SimVessel;

struct SimAttachment {
    SimVessel *owner = nullptr;
    bool toparent = false;
    VECTOR3 pos{}, dir{}, rot{};
    std::string id;
    bool loose = false;
    // For a point that holds a child: the child and the child's own point.
    // For a point to a parent: the parent's point it hangs on.
    SimVessel *child = nullptr;
    SimAttachment *peer = nullptr;
};

namespace sim {

// Exports of a module, resolved from a loaded shared library or handed over
// by a test that links the module into its own executable.
struct ModuleExports {
    void (*InitModule)(HINSTANCE) = nullptr;
    void (*ExitModule)(HINSTANCE) = nullptr;
    VESSEL *(*ovcInit)(OBJHANDLE, int) = nullptr;
    void (*ovcExit)(VESSEL *) = nullptr;
    int (*GetModuleVersion)() = nullptr;
    void (*secInit)(HWND, OBJHANDLE) = nullptr;
    std::string resources; // linked modules: the .rc file of their dialogs
};

struct Module {
    std::string name;
    std::string path; // empty for a linked module
    HMODULE handle = nullptr;
    HINSTANCE instance = nullptr;
    ModuleExports exports;
};

// An attachment point of a class file's BEGIN_ATTACHMENT block.
struct ClassPoint {
    bool toparent = false;
    VECTOR3 pos{}, dir{}, rot{};
    std::string id;
};

struct VesselClass {
    std::string name;      // as first asked for
    std::string className; // ClassName of the class file
    std::string file;
    std::string moduleName; // Module of the class file; empty for a plain class
    int moduleLine = 0;
    // EditorModule: the library whose secInit the scenario editor calls for
    // a vessel of the class; empty: none, the editor adds no page of its own.
    std::string editorModule;
    int editorModuleLine = 0;
    bool moduleResolved = false;
    Module *module = nullptr; // null: plain, or its module is not there
    double size = 1.0, emptyMass = 1.0;
    VECTOR3 pmi{}, cs{}, cameraOffset{};
    std::vector<double> tanks; // MaxFuel: the capacity of each propellant tank, kg
    std::vector<ClassPoint> points;
    // Keys the host reads but does not model (MeshName, MaxFuel ...), as read.
    std::vector<std::pair<std::string, std::string>> other;
};

// The standard vessel lines, in the order the simulator's default writer
// puts them.
enum class Std {
    Status,
    Base,
    Pos,
    Heading,
    Alt,
    Rpos,
    Rvel,
    Elements,
    Arot,
    Vrot,
    Attached,
    RcsMode,
    AfcMode,
    PrpLevel,
    ThLevel,
    DockInfo,
    Ids,
    NavFreq,
    Xpdr,
    Count
};

// Links between vessels, as AttachChild / DetachChild make them; both emit
// "attach" / "detach" events. attach is false for a link the simulator
// would not make (wrong point directions, a loop, a point that holds
// another child).
bool attach(SimVessel *parent, SimAttachment *point, SimVessel *child, SimAttachment *childPoint);
void detachAll(SimVessel *v); // from its parent and from its children
// Counts every change of the world's links and vessels (a link made or
// undone, a vessel added or gone), so that a stand-in can tell cheaply
// whether what it last looked at may have changed.
SIMAPI unsigned long worldChanges();
void worldChanged();
// The child takes the status and the lines of place of the vessel it hung
// on (its topmost parent's), so that it stays where it was.
void takePlace(SimVessel &child, const SimVessel &of);

// A vessel's attitude: the rotation from its own frame to the global one
// (row by row), as the simulator makes it of AROT: alpha, beta, gamma in
// degrees about x, y and z, R = Rx(alpha) Ry(beta) Rz(gamma) in its sense of
// turning, and as it reads the angles back.
struct Rotation {
    double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};
SIMAPI Rotation rotationOf(const VECTOR3 &arotDegrees);
SIMAPI VECTOR3 anglesOf(const Rotation &r);
// The vessels hanging on v, at any depth, placed as the simulator places a
// child: turned so that its own point faces the parent's point (directions
// opposed, rotations alike), that point on the parent's, moving with the
// parent. `turn`: work the turns and offsets out again (a link or a point
// changed); else each child only keeps its place beside its parent.
void placeChildren(SimVessel *v, bool turn);

} // namespace sim

struct SimVessel {
    // What a frame reads and writes of every vessel comes first, within its
    // first cache lines: a world of thousands of vessels is walked several
    // times a frame.
    bool gone = false;
    bool own = false; // iface was made by the host (no module)
    sim::VesselClass *cls = nullptr;
    VESSEL *iface = nullptr;      // the module's object, or the host's own VESSEL2
    VESSEL2 *callbacks = nullptr; // the same object, as the VESSEL2 the host calls back
    // Its own point that hangs on a parent and that parent, if any, and the
    // vessels hanging on its own points (a list through nextSibling), kept
    // by the links made and undone (sim::attach, DetachChild), so that
    // finding a parent or the children walks no attachments.
    SimAttachment *up = nullptr;
    SimVessel *upVessel = nullptr;
    SimVessel *firstChild = nullptr, *nextSibling = nullptr;
    double emptyMass = 1.0;
    double propellant = 0.0; // kg in its class's tanks, by PRPLEVEL (none burns)
    double mass() const { return emptyMass + propellant; }
    VECTOR3 force{}, torque{}; // added during the current step
    VECTOR3 rpos{}, rvel{};
    VECTOR3 rpos0{}, rvel0{}; // at the start of the current step
    VECTOR3 offset{};         // hanging on a parent: rpos less the parent's (global axes)

    std::string name;
    std::vector<char> nameBuf, classBuf; // what GetName / GetClassName return
    double size = 1.0;
    VECTOR3 pmi{}, cs{}, cameraOffset{};
    VECTOR3 touchdown[3]{};
    bool transponder = false;
    std::string status = "Orbiting Earth";
    // Its attitude, and the AROT angles of it while they are exactly the
    // angles it was given (read, or a parent's through a link that turns
    // nothing); `turned` once a link has set it.
    sim::Rotation attitude;
    VECTOR3 arot{};
    bool exactAngles = true, turned = false;
    // Standard lines kept as read (trimmed), by sim::Std; empty: none. For
    // ATTACHED, a line that did not attach.
    std::array<std::string, size_t(sim::Std::Count)> kept;
    // A vessel without its module: the lines that module would have read,
    // in file order.
    std::vector<std::string> moduleLines;
    std::string scenarioClass; // the class as its block or "create" named it
    bool landed() const;

    std::vector<std::unique_ptr<SimAttachment>> attachments; // creation order
    SimAttachment *parentPoint() const { return up; }
    SimVessel *parent() const { return upVessel; }
    std::vector<SimAttachment *> points(bool toparent) const;
};

#endif
