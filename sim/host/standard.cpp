// The standard vessel lines, as the simulator's default reader and writer
// (SaveDefaultState) handle them. Modelled: STATUS, RPOS, RVEL and ATTACHED
// ("ATTACHED i:j,Parent": the vessel's own point i to a parent, the parent's
// point j; a line that does not attach at the start is kept and written
// back while the vessel hangs on nothing), AROT (the attitude; written as
// read until a link turns the vessel, then as the simulator reads the
// angles of its turn) and PRPLEVEL (the propellant in the class's tanks;
// kept as read and written back, as none burns). Kept as read and written
// back in their place without meaning anything: the landed lines (BASE,
// POS, HEADING, ALT), ELEMENTS (written in place of RPOS and RVEL; the
// stand-in flies no orbit), VROT (the stand-in turns nothing), RCSMODE,
// AFCMODE, THLEVEL, DOCKINFO, IDS, NAVFREQ, XPDR. An attached
// vessel is written with its topmost parent's status and lines of place, at
// its own position. Also the host's default
// callbacks for reading and writing a block, and ATTACHED resolved once
// every vessel exists.
#include "scenario.h"
#include "text.h"

#include <algorithm>
#include <cctype>

namespace sim {

namespace {

struct StandardKey {
    Std id;
    const char *key;
};

// In the order the simulator writes them.
const StandardKey standardKeys[] = {
    {Std::Status, "STATUS"},     {Std::Base, "BASE"},         {Std::Pos, "POS"},
    {Std::Heading, "HEADING"},   {Std::Alt, "ALT"},           {Std::Rpos, "RPOS"},
    {Std::Rvel, "RVEL"},         {Std::Elements, "ELEMENTS"}, {Std::Arot, "AROT"},
    {Std::Vrot, "VROT"},         {Std::Attached, "ATTACHED"}, {Std::RcsMode, "RCSMODE"},
    {Std::AfcMode, "AFCMODE"},   {Std::PrpLevel, "PRPLEVEL"}, {Std::ThLevel, "THLEVEL"},
    {Std::DockInfo, "DOCKINFO"}, {Std::Ids, "IDS"},           {Std::NavFreq, "NAVFREQ"},
    {Std::Xpdr, "XPDR"}};

// The lines that say where a vessel is: a child takes its parent's.
const Std placeKeys[] = {Std::Base, Std::Pos, Std::Heading, Std::Alt, Std::Elements};

const std::string &keptLine(const SimVessel &v, Std k) { return v.kept[size_t(k)]; }

bool matchKey(const std::string &line, const char *key, bool wholeWord, std::string &rest)
{
    if (wholeWord)
        return keyIs(line, key, &rest);
    std::string k(key);
    if (line.size() < k.size() || !iequals(line.substr(0, k.size()), k))
        return false;
    rest = trim(line.substr(k.size()));
    return true;
}

bool pointIndex(const std::string &text, long &out)
{
    if (text.empty() || text.size() > 6)
        return false;
    for (char c : text)
        if (!std::isdigit((unsigned char)c))
            return false;
    out = std::stol(text);
    return true;
}

// "i:j,Parent"
bool readAttached(const std::string &rest, PendingAttach &p)
{
    size_t colon = rest.find(':'), comma = rest.find(',');
    if (colon == std::string::npos || comma == std::string::npos || comma < colon)
        return false;
    p.parent = trim(rest.substr(comma + 1));
    return pointIndex(trim(rest.substr(0, colon)), p.ownPoint) &&
           pointIndex(trim(rest.substr(colon + 1, comma - colon - 1)), p.parentPoint) &&
           !p.parent.empty() && p.parent.find_first_of(" \t") == std::string::npos;
}

// "i:level ...": the propellant in the class's tanks, as the simulator fills
// them: reading stops at a pair it cannot read, a level is held to 0..1 and a
// tank the class does not have is passed over.
double propellantOf(const std::string &rest, const VesselClass *c)
{
    double kg = 0.0;
    for (const std::string &pair : words(rest)) {
        size_t colon = pair.find(':');
        long tank;
        double level;
        if (colon == std::string::npos || !parseInt(pair.substr(0, colon), tank) ||
            !parseNumbers(pair.substr(colon + 1), &level, 1))
            break;
        if (c && tank >= 0 && size_t(tank) < c->tanks.size())
            kg += std::min(std::max(level, 0.0), 1.0) * c->tanks[size_t(tank)];
    }
    return kg;
}

// Exact: a saved position reads back as the position that was saved.
std::string vecText(const VECTOR3 &v)
{
    return formatExact(v.x) + " " + formatExact(v.y) + " " + formatExact(v.z);
}

int indexOf(const std::vector<SimAttachment *> &points, const SimAttachment *a)
{
    for (size_t i = 0; i < points.size(); ++i)
        if (points[i] == a)
            return int(i);
    return -1;
}

const SimVessel &topmost(const SimVessel &v)
{
    const SimVessel *p = &v;
    while (p->parent())
        p = p->parent();
    return *p;
}

// A class whose module is not there runs here from its class file, which
// need not list the points that module would make.
bool pointsKnown(const SimVessel *v) { return v->cls->moduleName.empty() || v->cls->module; }

} // namespace

StandardLine readStandardLine(SimVessel &v, const std::string &line, bool wholeWord)
{
    StandardLine r;
    std::string l = trim(line), rest;
    const StandardKey *found = nullptr;
    for (const StandardKey &k : standardKeys)
        if (matchKey(l, k.key, wholeWord, rest)) {
            found = &k;
            break;
        }
    if (!found)
        return r;
    r.taken = true;
    switch (found->id) {
    case Std::Status:
        if (rest.empty())
            r.error = "STATUS needs a value";
        else
            v.status = rest;
        break;
    case Std::Rpos:
    case Std::Rvel:
        if (!parseNumbers(rest, (found->id == Std::Rpos ? v.rpos : v.rvel).data, 3))
            r.error = std::string(found->key) + " needs three numbers";
        else
            v.kept[size_t(Std::Elements)].clear(); // the later of the two says where
        break;
    case Std::Attached:
        r.attach = PendingAttach{&v, "", 0, 0, 0, l};
        r.link = readAttached(rest, r.attach);
        if (!r.link)
            r.error = "ATTACHED needs I:J,PARENT (the vessel's point, the parent's point, the "
                      "parent's name)";
        break;
    case Std::Arot:
        if (!parseNumbers(rest, v.arot.data, 3)) {
            r.error = "AROT needs three numbers";
            break;
        }
        v.attitude = rotationOf(v.arot);
        v.exactAngles = true;
        v.kept[size_t(found->id)] = l;
        break;
    case Std::PrpLevel:
        v.propellant = propellantOf(rest, v.cls);
        v.kept[size_t(found->id)] = l;
        break;
    default:
        v.kept[size_t(found->id)] = l;
    }
    return r;
}

bool takeStandardLine(HostInternals &host, SimVessel &v, const std::string &line, bool wholeWord)
{
    StandardLine r = readStandardLine(v, line, wholeWord);
    if (!r.error.empty())
        host.noteError(r.error);
    if (r.link) {
        r.attach.line = host.reading() ? host.reading()->currentLine() : 0;
        host.addPendingAttach(r.attach);
    }
    return r.taken;
}

void writeStandardLines(const SimVessel &v, FILEHANDLE f)
{
    const SimVessel &at = topmost(v);
    auto kept = [&](const SimVessel &from, Std k) {
        if (!keptLine(from, k).empty())
            writeLine(f, keptLine(from, k));
    };
    writeItem(f, "STATUS", at.status);
    if (at.landed()) {
        for (Std k : {Std::Base, Std::Pos, Std::Heading, Std::Alt})
            kept(at, k);
    } else if (!keptLine(at, Std::Elements).empty()) {
        kept(at, Std::Elements);
    } else {
        writeItem(f, "RPOS", vecText(v.rpos));
        writeItem(f, "RVEL", vecText(v.rvel));
    }
    // Turned by a link, it is written as it is turned now.
    if (v.turned)
        writeItem(f, "AROT", vecText(v.exactAngles ? v.arot : anglesOf(v.attitude)));
    else
        kept(v, Std::Arot);
    kept(v, Std::Vrot);
    if (SimAttachment *own = v.parentPoint()) {
        SimAttachment *held = own->peer;
        writeItem(f, "ATTACHED",
                  std::to_string(indexOf(v.points(true), own)) + ":" +
                      std::to_string(indexOf(held->owner->points(false), held)) + "," +
                      held->owner->name);
    } else {
        kept(v, Std::Attached);
    }
    for (size_t k = size_t(Std::RcsMode); k < size_t(Std::Count); ++k)
        kept(v, Std(k));
}

void takePlace(SimVessel &child, const SimVessel &of)
{
    const SimVessel &at = topmost(of);
    child.status = at.status;
    for (Std k : placeKeys)
        child.kept[size_t(k)] = keptLine(at, k);
}

void HostInternals::addPendingAttach(const PendingAttach &p) { host_.pending_.push_back(p); }

std::string unlinkableParentPoint(const std::string &parent, long point, size_t have)
{
    std::string points = have == 0   ? "no point"
                         : have == 1 ? "only point 0"
                                     : "points 0 to " + std::to_string(have - 1);
    return "ATTACHED names point " + std::to_string(point) + " of " + parent + ", which has " +
           points +
           " for a child when the simulator links the saved vessels (before any module's "
           "clbkPostCreation): the simulator would crash loading this line";
}

// The simulator's InitSupervessel: every ATTACHED line resolved by index
// against the points that exist now, before any module's clbkPostCreation.
// A vessel without the point of its own it names stays free; one that has it
// and names a parent's point that is not there, the simulator dereferences.
void Host::resolveAttachments()
{
    for (const PendingAttach &p : pending_) {
        SimVessel *parent = find(p.parent);
        if (!parent)
            throw InputError(scenarioName_, p.line, "ATTACHED names an unknown vessel " + p.parent);
        auto parentPoints = parent->points(false);
        auto ownPoints = p.child->points(true);
        bool haveParent = size_t(p.parentPoint) < parentPoints.size();
        bool haveOwn = size_t(p.ownPoint) < ownPoints.size();
        // The vessel's own point first: without it the simulator leaves it
        // free, whatever the parent has.
        if (haveOwn && !haveParent && pointsKnown(parent))
            throw InputError(
                scenarioName_, p.line,
                unlinkableParentPoint(parent->name, p.parentPoint, parentPoints.size()));
        std::string why;
        if (haveParent && haveOwn) {
            if (attach(parent, parentPoints[p.parentPoint], p.child, ownPoints[p.ownPoint]))
                continue;
            why = "the simulator would not make this link (" + parent->name + "'s point " +
                  std::to_string(p.parentPoint) + " holds another vessel, or a loop)";
        } else {
            const SimVessel *lacking = haveOwn ? parent : p.child;
            long index = haveOwn ? p.parentPoint : p.ownPoint;
            const VesselClass *c = lacking->cls;
            why = lacking->name + " has no point " + std::to_string(index) +
                  (c->moduleName.empty() ? " in its class file " + c->file
                   : c->module
                       ? " to a parent when the simulator links the saved vessels"
                       : ": only its module " + c->moduleName + ", which is not there, makes it");
        }
        // The line is written back only while the vessel hangs on nothing:
        // one that a module or the payload library attaches later saves
        // its new link instead.
        notice(scenarioName_, p.line,
               why + "; " + p.child->name +
                   " stays free, and a save writes this line again while it hangs on nothing");
        p.child->kept[size_t(Std::Attached)] = p.text;
    }
    pending_.clear();
}
} // namespace sim

using namespace sim;

bool SimVessel::landed() const
{
    // Asked every frame: no copy of the status.
    static const char word[] = "landed";
    if (status.size() < sizeof word - 1)
        return false;
    for (size_t i = 0; i + 1 < sizeof word; ++i)
        if (std::tolower((unsigned char)status[i]) != word[i])
            return false;
    return true;
}

void VESSEL::SaveDefaultState(FILEHANDLE scn) const
{
    SIM_SEAM("host", "SaveDefaultState", handleJson(vessel_), handleJson(scn));
    if (!vessel_ || vessel_->gone)
        return;
    writeStandardLines(*vessel_, scn);
}

void VESSEL::ParseScenarioLineEx(char *line, void *status) const
{
    SIM_SEAM("host", "ParseScenarioLineEx", handleJson(vessel_), line ? line : "");
    HostInternals *host = HostInternals::current();
    if (!line || !vessel_ || vessel_->gone || !host)
        return;
    // Other lines belong to someone else (the module or a library), who
    // writes them back.
    takeStandardLine(*host, *vessel_, line, false);
}

// The host's defaults, for a module that does not override them and for a
// vessel without its module, whose block keeps every line.
void VESSEL2::clbkLoadStateEx(FILEHANDLE scn, void *status)
{
    SIM_SEAM("host", "VESSEL2::clbkLoadStateEx", handleJson(scn));
    HostInternals *host = HostInternals::current();
    SimVessel *v = host ? host->vesselOf(GetHandle()) : nullptr;
    char *line;
    while (oapiReadScenario_nextline(scn, line)) {
        if (v && v->own) {
            if (!takeStandardLine(*host, *v, line, true))
                v->moduleLines.push_back(trim(line));
        } else {
            ParseScenarioLineEx(line, status);
        }
    }
}

void VESSEL2::clbkSaveState(FILEHANDLE scn)
{
    SIM_SEAM("host", "VESSEL2::clbkSaveState", handleJson(scn));
    SaveDefaultState(scn);
    HostInternals *host = HostInternals::current();
    SimVessel *v = host ? host->vesselOf(GetHandle()) : nullptr;
    if (v && v->own)
        for (const std::string &l : v->moduleLines)
            writeLine(scn, l);
}
