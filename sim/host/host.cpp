// The session: start and frame loop in the simulator's order, focus, MFD
// modes, vessels that appear and go while the simulation runs, and the end
// of the session. Time advances by fixed frames; positions drift with their
// velocities and children ride with their parents, at their points.
#include "files.h"
#include "scenario.h"
#include "sketchpad.h"
#include "text.h"
#include "ui.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <new>

namespace fs = std::filesystem;

namespace sim {

namespace {

// The constructor sets it, so the host built last is the current one. A destructor clears it only
// when it still points at its own host, so ending an older host leaves a newer one in place.
Host *g_current = nullptr;

// A vessel without a module: the host's VESSEL2 with the default callbacks.
class PlainVessel final : public VESSEL2 {
public:
    using VESSEL2::VESSEL2;
};

std::string errorText(const std::string &file, int line, const std::string &message)
{
    return file + ":" + std::to_string(line) + ": " + message;
}

// The nearest folder at or above `dir` that holds Config/Vessels, written
// the way `dir` is (relative stays relative, "/" between parts) and in normal
// form, so that messages name class files alike in every build and without
// "/./".
std::string findRoot(const std::string &dir)
{
    std::error_code ec;
    fs::path start = dir.empty() ? "." : dir;
    fs::path full = fs::absolute(start, ec).lexically_normal();
    // The absolute path is used only to count folder names, since a relative start such as "."
    // does not show how many parents it has. With /a/b the depth is 2 and the loop tries /a/b, /a
    // and /.
    size_t depth = 0;
    for (const auto &part : full.relative_path())
        depth += !part.empty();
    std::string up;
    for (size_t i = 0; i <= depth; ++i, up += "/..") {
        fs::path p = (start.string() + up);
        std::string normal = p.lexically_normal().generic_string();
        // Normal form leaves a slash behind when a ".." is folded away: "a/b/.." becomes "a/" and
        // is cut to "a". The size test keeps the root "/" whole.
        if (normal.size() > 1 && normal.back() == '/')
            normal.pop_back();
        if (normal.empty())
            normal = ".";
        if (fs::is_directory(fs::path(normal) / "Config" / "Vessels", ec))
            return normal;
    }
    // With no such folder the root stays empty, and the next read searches again from its own
    // folder.
    return "";
}

} // namespace

// what() carries the joined text, "x.scn:12: message", while the parts stay readable on their own;
// create() hands on the message without file and line.
InputError::InputError(const std::string &f, int l, const std::string &m)
    : std::runtime_error(errorText(f, l, m)), file(f), line(l), message(m)
{
}

// Callbacks nest, for example when a key callback moves the focus, so the vessel called before is
// kept and put back by the destructor. A ModuleScope is opened only for a class with a module; a
// plain vessel runs as host code.
CallbackScope::CallbackScope(Host &h, SimVessel *v)
    : host(h), previous(h.inCallback_), module(v && v->cls && v->cls->module)
{
    h.inCallback_ = v;
    if (module)
        scope.emplace();
}

CallbackScope::~CallbackScope() { host.inCallback_ = previous; }

Host::Host(HostOptions options)
    : options_(std::move(options)), internals_(std::make_unique<HostInternals>(*this))
{
    hudOn_ = options_.hud;
    g_current = this;
    setTime(0.0);
}

// A second end() does nothing, so a session ended earlier is fine here. g_current is cleared after
// end(), because module code that runs while vessels are destroyed can still ask for the current
// session.
Host::~Host()
{
    end();
    if (g_current == this)
        g_current = nullptr;
}

Host *Host::current() { return g_current; }

HostInternals *HostInternals::current()
{
    return g_current ? g_current->internals_.get() : nullptr;
}

std::vector<Module *> HostInternals::moduleList() const
{
    std::vector<Module *> out;
    for (auto &m : host_.modules_)
        out.push_back(m.get());
    return out;
}

// simt_ is in seconds and the date in days: 43200 s after 51544.5 gives 51545.0.
double Host::mjd() const { return mjd0_ + simt_ / 86400.0; }

void Host::readText(const std::string &path, std::string &text)
{
    text = readInputFile(path, "scenario");
    scenarioPath_ = path;
    fs::path dir = fs::path(path).parent_path();
    dir_ = dir.empty() ? "." : dir.string();
    if (options_.root.empty())
        options_.root = findRoot(dir_);
}

void Host::load(const std::string &path)
{
    std::string text;
    readText(path, text);
    loadText(text, path, dir_);
}

void Host::parseWhole(const std::string &text, const std::string &name)
{
    try {
        parse(text, name);
    } catch (const std::bad_alloc &) {
        throw InputError(name, 0, "out of memory while reading the scenario");
    }
}

void Host::read(const std::string &path)
{
    std::string text;
    readText(path, text);
    parseWhole(text, path);
}

void Host::loadText(const std::string &text, const std::string &name, const std::string &dir)
{
    dir_ = dir;
    if (options_.root.empty())
        options_.root = findRoot(dir);
    parseWhole(text, name);
    checkFocus();
    for (Block &b : blocks_)
        b.vc = findClass(b.cls, name, b.line);
}

void Host::createVessel(SimVessel *v, const Block *b)
{
    VesselClass *c = v->cls;
    v->nameBuf.assign(v->name.begin(), v->name.end());
    v->nameBuf.push_back(0);
    // GetClassName answers the class as the scenario or the creation named
    // it, in its case, not the file's ClassName (measured in the simulator).
    v->classBuf.assign(v->scenarioClass.begin(), v->scenarioClass.end());
    v->classBuf.push_back(0);
    v->size = c->size;
    v->emptyMass = c->emptyMass;
    v->pmi = c->pmi;
    v->cs = c->cs;
    if (c->module) {
        CallbackScope calling(*this, v);
        v->iface = c->module->exports.ovcInit(v, 1);
    } else {
        // A plain vessel is what its class file says; a module would say
        // it in clbkSetClassCaps instead.
        v->iface = new PlainVessel(v, 1);
        v->own = true;
        v->cameraOffset = c->cameraOffset;
        for (const ClassPoint &p : c->points)
            v->iface->CreateAttachment(p.toparent, p.pos, p.dir, p.rot, p.id.c_str());
    }
    if (!v->iface) {
        markGone(v);
        internals_->noteError("module of class " + c->name + " made no vessel for " + v->name);
        return;
    }
    // A module's ovcInit hands back a VESSEL that is a VESSEL2.
    v->callbacks = static_cast<VESSEL2 *>(v->iface);
    nameHandle(v->iface, v->name);
    nameHandle(v->callbacks, v->name);
    {
        CallbackScope calling(*this, v);
        v->callbacks->clbkSetClassCaps(c);
    }
    if (!b)
        return;
    ScenarioFile r;
    r.lines = &b->lines;
    r.lineNos = &b->lineNos;
    nameHandle(&r, "scenario");
    reading_ = &r;
    {
        CallbackScope calling(*this, v);
        v->callbacks->clbkLoadStateEx(&r, v);
    }
    reading_ = nullptr;
    forgetHandle(&r);
}

void Host::start()
{
    if (started_)
        return;
    started_ = true;
    setTime(simt_);
    for (const Block &b : blocks_) {
        auto v = std::make_unique<SimVessel>();
        v->name = b.name;
        v->cls = b.vc;
        v->scenarioClass = b.cls;
        nameHandle(v.get(), v->name);
        SimVessel *made = vessels_.add(std::move(v));
        if (!made) // the reader refuses a second vessel of a name
            throw InputError(scenarioName_, b.line, "second vessel named " + b.name);
        worldChanged();
        createVessel(made, &b);
        if (!firstError_.empty())
            throw InputError(scenarioName_, errorLine_ ? errorLine_ : b.line, firstError_);
    }
    // What the simulator does once it has made every vessel (measured): the
    // focus, before any link; InitSupervessel, which links the saved ATTACHED
    // lines; and only then every module's clbkPostCreation.
    SimVessel *f = focusName_.empty() ? nullptr : find(focusName_);
    if (!f) {
        std::vector<SimVessel *> l = living();
        f = l.empty() ? nullptr : l.front();
    }
    if (f)
        setFocus(f);
    resolveAttachments();
    for (size_t i = 0; i < vessels_.all().size(); ++i) {
        SimVessel *v = vessels_.all()[i].get();
        if (v->gone)
            continue;
        CallbackScope calling(*this, v);
        v->callbacks->clbkPostCreation();
    }
}

void Host::integrate(double dt)
{
    // A landed vessel stays where it is; one given by ELEMENTS keeps them,
    // as an orbit the stand-in does not fly. Children keep their places
    // beside their parents.
    for (auto &v : vessels_.all()) {
        if (v->gone || v->parent())
            continue;
        if (!v->landed() && v->kept[size_t(Std::Elements)].empty())
            for (int i = 0; i < 3; ++i)
                v->rpos.data[i] += v->rvel.data[i] * dt;
        placeChildren(v.get(), false);
    }
}

void Host::frame(double dt)
{
    if (!started_ || ended_)
        return;
    if (dt != dt_) {
        dt_ = dt;
        baseTime_ = simt_;
        baseFrame_ = frames_;
    }
    // Counted from the frames, so that many small steps do not drift.
    double next = baseTime_ + double(frames_ + 1 - baseFrame_) * dt;
    setTime(simt_);
    for (auto &v : vessels_.all())
        v->force = v->torque = VECTOR3{};
    // As the simulator steps: the pre-step is told the time at the step's
    // start, the post-step the time at its end, while oapiGetSimTime and the
    // vessels' state read as of the start until the post-step is over.
    const double start = simt_;
    for (size_t i = 0; i < vessels_.all().size(); ++i) {
        SimVessel *v = vessels_.all()[i].get();
        if (v->gone)
            continue;
        CallbackScope calling(*this, v);
        v->callbacks->clbkPreStep(start, dt, mjd());
    }
    for (auto &v : vessels_.all()) {
        v->rpos0 = v->rpos;
        v->rvel0 = v->rvel;
    }
    simt_ = next;
    ++frames_;
    integrate(dt);
    setTime(simt_);
    postStep_ = true;
    stepStart_ = start;
    for (size_t i = 0; i < vessels_.all().size(); ++i) {
        SimVessel *v = vessels_.all()[i].get();
        if (v->gone)
            continue;
        CallbackScope calling(*this, v);
        v->callbacks->clbkPostStep(simt_, dt, mjd());
    }
    postStep_ = false;
    // The vessels deleted meanwhile go now, before the next frame.
    while (!doomed_.empty())
        kill(doomed_.front(), false);
    if (hudOn_)
        drawHud();
}

void Host::end()
{
    if (ended_)
        return;
    ended_ = true;
    // Windows go first, while the vessels they show are still there.
    closeEditor();
    closeDialogs();
    for (auto &v : vessels_.all())
        if (!v->gone)
            destroyVessel(v.get());
    focus_ = nullptr;
    freeHud();
    for (auto &m : modules_) {
        if (m->handle) {
            FreeLibrary(m->handle);
        } else if (m->exports.ExitModule) {
            ModuleScope scope;
            m->exports.ExitModule(m->instance);
        }
    }
    modules_.clear();
}

void Host::destroyVessel(SimVessel *v)
{
    if (v->own) {
        delete static_cast<PlainVessel *>(v->callbacks);
    } else {
        CallbackScope calling(*this, v);
        // The vessel still counts as living during ovcExit, so its handle can be looked up there;
        // markGone() follows once the object is gone.
        v->cls->module->exports.ovcExit(v->iface);
    }
    v->iface = nullptr;
    v->callbacks = nullptr;
    markGone(v);
}

void Host::markGone(SimVessel *v)
{
    if (v->gone)
        return;
    worldChanged();
    vessels_.markGone(v);
}

SimVessel *HostInternals::vesselOf(const void *handle) const
{
    SimVessel *v = host_.vessels_.anyOf(handle);
    return v && !v->gone ? v : nullptr;
}

SimVessel *HostInternals::anyVesselOf(const void *handle) const
{
    return host_.vessels_.anyOf(handle);
}

bool Host::setFocus(SimVessel *v)
{
    if (!v || v->gone || !internals_->vesselOf(v))
        return false;
    if (v == focus_)
        return true;
    SimVessel *old = focus_;
    // Changed before the callbacks, so both vessels already see the new focus.
    focus_ = v;
    emitEvent("focus", {{"from", old ? Json(old->name) : Json(nullptr)}, {"to", v->name}});
    if (old && !old->gone) {
        CallbackScope calling(*this, old);
        old->callbacks->clbkFocusChanged(false, v, old);
    }
    // The old vessel's callback may have moved the focus on or removed `v`; then `v` is not told
    // that it gained it.
    if (focus_ == v && !v->gone) {
        CallbackScope calling(*this, v);
        v->callbacks->clbkFocusChanged(true, v, old);
    }
    return true;
}

bool validVesselName(const std::string &name, std::string *error)
{
    // A control character (a NUL above all) would cut the name short in
    // every C string a module sees, and in the lines it saves.
    bool control = false;
    // Read as unsigned so that bytes from 0x80 up, as in UTF-8 names, do not turn negative and
    // count as control characters.
    for (unsigned char c : name)
        control = control || c < 0x20 || c == 0x7F;
    // The first reason that fits is given, so a tab is reported as a blank. `error` is left
    // untouched for a good name.
    const char *why = name.empty()        ? "empty vessel name"
                      : name.size() > 255 ? "vessel name longer than 255 characters"
                      : name.find_first_of(" \t:") != std::string::npos
                          ? "vessel name with blanks or ':'"
                      : control ? "vessel name with a control character"
                                : nullptr;
    if (why && error)
        *error = why;
    return !why;
}

SimVessel *Host::create(const std::string &name, const std::string &cls, std::string *error)
{
    if (!validVesselName(name, error))
        return nullptr;
    if (SimVessel *other = find(name)) {
        if (error)
            *error = other->name == name
                         ? "a vessel named " + name + " exists"
                         : "a vessel named " + other->name + " exists (names differ only in case)";
        return nullptr;
    }
    VesselClass *c;
    try {
        c = findClass(cls);
    } catch (const InputError &e) {
        if (error)
            *error = e.message;
        return nullptr;
    }
    auto owned = std::make_unique<SimVessel>();
    owned->name = name;
    owned->cls = c;
    owned->scenarioClass = cls;
    if (SimVessel *at = focus_ ? focus_ : living().empty() ? nullptr : living().front()) {
        owned->rpos = at->rpos;
        owned->rvel = at->rvel;
        owned->attitude = at->attitude;
        owned->arot = at->arot;
        owned->exactAngles = at->exactAngles;
        owned->turned = at->turned;
        owned->kept[size_t(Std::Arot)] = at->kept[size_t(Std::Arot)];
        takePlace(*owned, *at);
    }
    nameHandle(owned.get(), name);
    SimVessel *v = vessels_.add(std::move(owned));
    worldChanged();
    emitEvent("create", {{"name", name}, {"class", cls}});
    createVessel(v, nullptr);
    if (v->gone) {
        if (error)
            *error = firstError_;
        firstError_.clear();
        return nullptr;
    }
    if (!c->tanks.empty()) {
        std::string levels = "PRPLEVEL";
        v->propellant = 0.0;
        for (size_t i = 0; i < c->tanks.size(); ++i) {
            v->propellant += c->tanks[i];
            levels += " " + std::to_string(i) + ":1.000000";
        }
        v->kept[size_t(Std::PrpLevel)] = levels;
    }
    {
        CallbackScope calling(*this, v);
        v->callbacks->clbkPostCreation();
    }
    if (!focus_)
        setFocus(v);
    return v;
}

bool Host::remove(SimVessel *v)
{
    if (!v || !internals_->vesselOf(v))
        return false;
    kill(v, true);
    return true;
}

bool Host::deleteVessel(SimVessel *v)
{
    if (!v || !internals_->vesselOf(v))
        return false;
    emitEvent("delete", {{"name", v->name}});
    if (std::find(doomed_.begin(), doomed_.end(), v) == doomed_.end())
        doomed_.push_back(v);
    return true;
}

void Host::kill(SimVessel *v, bool tell)
{
    doomed_.erase(std::remove(doomed_.begin(), doomed_.end(), v), doomed_.end());
    if (internals_->editorVessel() == v)
        closeEditor();
    if (focus_ == v) {
        // The nearest of the others takes it, the first of them at equal
        // distances.
        SimVessel *next = nullptr;
        double best = 0.0;
        for (SimVessel *o : living()) {
            if (o == v || std::find(doomed_.begin(), doomed_.end(), o) != doomed_.end())
                continue;
            double d = 0.0;
            for (int i = 0; i < 3; ++i)
                d += (o->rpos.data[i] - v->rpos.data[i]) * (o->rpos.data[i] - v->rpos.data[i]);
            if (!next || d < best) {
                next = o;
                best = d;
            }
        }
        if (next) {
            setFocus(next);
        } else {
            focus_ = nullptr;
            CallbackScope calling(*this, v);
            v->callbacks->clbkFocusChanged(false, nullptr, v);
        }
    }
    if (tell)
        emitEvent("delete", {{"name", v->name}});
    detachAll(v);
    destroyVessel(v);
    closeDialogsOf(v);
}

int Host::key(const KeyPress &k)
{
    // Kept for both calls, so the release goes to the vessel that got the press even if the press
    // moved the focus.
    SimVessel *v = focus_;
    if (!v)
        return 0;
    char kstate[256] = {0};
    // The high bit marks a key as held, as in a Windows key state table; the mask keeps the index
    // within the 256 entries.
    for (DWORD m : k.held)
        kstate[m & 0xFF] = char(0x80);
    // Told again as unused when no callback takes it.
    std::initializer_list<EventMember> press = {
        {"key", k.text}, {"code", k.code}, {"vessel", v->name}};
    emitEvent("key", press);
    int down;
    {
        CallbackScope calling(*this, v);
        down = v->callbacks->clbkConsumeBufferedKey(k.code, true, kstate);
    }
    // Skipped when the press removed the vessel. The answer to the release is ignored; only the
    // press decides what is returned.
    if (!v->gone) {
        CallbackScope calling(*this, v);
        v->callbacks->clbkConsumeBufferedKey(k.code, false, kstate);
    }
    if (!down)
        emitEvent("key-unused", press);
    return down;
}

int Host::mfdMode(int id) const { return id == 0 || id == 1 ? mfd_[id] : 0; }

void Host::openMfd(int mode, int id)
{
    // Asking for the mode already shown records no event, and ids other than 0 and 1 are ignored.
    if ((id != 0 && id != 1) || mfd_[id] == mode)
        return;
    mfd_[id] = mode;
    emitEvent("mfd", {{"mfd", id}, {"mode", mode}});
}

Json Host::vesselJson(const SimVessel *v) const
{
    Json j = Json::object();
    j["name"] = v->name;
    j["class"] = v->scenarioClass;
    j["mass"] = v->mass();
    j["empty_mass"] = v->emptyMass;
    j["pmi"] = vecJson(v->pmi.data);
    j["cs"] = vecJson(v->cs.data);
    j["camera_offset"] = vecJson(v->cameraOffset.data);
    SimVessel *p = v->parent();
    j["parent"] = p ? Json(p->name) : Json(nullptr);
    j["size"] = v->size;
    j["force"] = vecJson(v->force.data);
    Json atts = Json::array();
    for (auto &a : v->attachments) {
        Json o = Json::object();
        o["id"] = a->id;
        o["toparent"] = a->toparent;
        o["pos"] = vecJson(a->pos.data);
        o["dir"] = vecJson(a->dir.data);
        o["rot"] = vecJson(a->rot.data);
        o["child"] = a->child ? Json(a->child->name) : Json(nullptr);
        atts.push_back(o);
    }
    j["attachments"] = atts;
    if (v->gone)
        j["gone"] = true;
    return j;
}

} // namespace sim
