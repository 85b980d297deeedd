// The referee's probe: a plugin of the simulator itself
// (Modules/Plugin/PalvaneProbe.dll, loaded with --plugin=PalvaneProbe) that
// runs a runner's script inside it and prints what it sees as the runner's
// JSON Lines, so that tests/realsim can hold the simulator's records against
// the stand-in's.
//
// It runs the verbs that need no window, each at the start of the first step
// at or after its time, as the simulator's own input would: focus; key (the
// focus vessel's clbkConsumeBufferedKey, pressed and released, with a
// key-state array that holds the modifiers); vessel show; create (at the
// focus vessel's state); delete; save (into Scenarios/); library refuse (the
// stand-in library's control, looked up in Vorrel.dll). A verb that needs a
// window (hud, dialog, editor) is told as a "probe" record and skipped.
// Records: "vessel" as the runner prints it, and the events it can see: key
// and key-unused, focus, create and delete, attach and detach (the links of
// every vessel, looked at around each step and each event). The simulator
// calls a plugin before the vessels' pre-steps and after their post-steps:
// what it sees only then, or what it is told in between, happened in the
// vessels' steps, and carries "step" (the step's start) besides the time of
// its end, since the stand-in tells it at the one or the other. It cannot see
// the payload library's own events (jettison), notices, the speed of a
// detach, nor the MFDs (the headless simulator has no panes: asking for an
// MFD's mode faults).
//
// Environment: PALVANE_PROBE_SCRIPT (the script), PALVANE_PROBE_OUT (the
// records, written as the run goes), both relative to the simulator's folder.
#include "OrbiterModule.h"

#include "host/host.h"
#include "host/text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using sim::Json;

constexpr double kDue = 1e-9; // as the runner: an event is due from its time on

struct Event {
    double time = 0;
    std::string verb;
    std::vector<std::string> args;
    int line = 0;
};

OBJHANDLE handleOf(const std::string &name)
{
    std::vector<char> buf(name.begin(), name.end());
    buf.push_back(0);
    return oapiGetVesselByName(buf.data());
}

std::string nameOf(OBJHANDLE h)
{
    char name[256] = "";
    if (h && oapiIsVessel(h))
        oapiGetObjectName(h, name, sizeof name);
    return name;
}

Json nameJson(OBJHANDLE h)
{
    std::string n = nameOf(h);
    return n.empty() ? Json(nullptr) : Json(n);
}

Json vec(const VECTOR3 &v) { return Json::array({v.x, v.y, v.z}); }

Json vesselJson(VESSEL *v)
{
    Json j = Json::object();
    VECTOR3 x;
    j["name"] = v->GetName();
    const char *cls = v->GetClassName();
    j["class"] = cls ? cls : "";
    j["mass"] = v->GetMass();
    j["empty_mass"] = v->GetEmptyMass();
    v->GetPMI(x);
    j["pmi"] = vec(x);
    v->GetCrossSections(x);
    j["cs"] = vec(x);
    v->GetCameraOffset(x);
    j["camera_offset"] = vec(x);
    OBJHANDLE parent = nullptr;
    for (DWORD i = 0, n = v->AttachmentCount(true); i < n && !parent; ++i)
        parent = v->GetAttachmentStatus(v->GetAttachmentHandle(true, i));
    j["parent"] = nameJson(parent);
    j["size"] = v->GetSize();
    v->GetForceVector(x);
    j["force"] = vec(x);
    Json atts = Json::array();
    for (bool toparent : {true, false})
        for (DWORD i = 0, n = v->AttachmentCount(toparent); i < n; ++i) {
            ATTACHMENTHANDLE a = v->GetAttachmentHandle(toparent, i);
            VECTOR3 pos, dir, rot;
            v->GetAttachmentParams(a, pos, dir, rot);
            const char *id = v->GetAttachmentId(a);
            Json o = Json::object();
            o["id"] = id ? std::string(id, strnlen(id, 8)) : "";
            o["toparent"] = toparent;
            o["pos"] = vec(pos);
            o["dir"] = vec(dir);
            o["rot"] = vec(rot);
            o["child"] = toparent ? Json(nullptr) : nameJson(v->GetAttachmentStatus(a));
            atts.push_back(o);
        }
    j["attachments"] = atts;
    return j;
}

// Words of a script line up to an unquoted '#'.
bool tokens(const std::string &line, std::vector<std::string> &out)
{
    bool quoted = false;
    size_t cut = line.size();
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && quoted && i + 1 < line.size())
            ++i;
        else if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == '#' && !quoted) {
            cut = i;
            break;
        }
    }
    return sim::splitWords(line.substr(0, cut), out);
}

class Probe : public oapi::Module {
public:
    // Open from the start: the simulator tells the focus it starts with
    // before clbkSimulationStart.
    explicit Probe(HINSTANCE h) : Module(h) { open(); }
    ~Probe() override { close(); }

    void clbkSimulationStart(RenderMode) override
    {
        now_ = oapiGetSimTime();
        look(now_);
    }
    void clbkSimulationEnd() override
    {
        // What is due at the last step's end runs before the stop, as in
        // the runner; the last record tells that the run got here.
        runDue(now_);
        record(now_, "exit", 0);
        close();
    }
    void clbkPreStep(double simt, double simdt, double) override
    {
        now_ = simt;
        look(simt);
        runDue(simt);
        step_ = simt;
        now_ = simt + simdt;
    }
    void clbkPostStep(double simt, double, double) override
    {
        now_ = simt;
        look(simt);
        step_ = -1;
    }
    void clbkFocusChanged(OBJHANDLE hNew, OBJHANDLE hOld) override
    {
        event(running_ ? running_->time : now_, "focus",
              {{"from", nameJson(hOld)}, {"to", nameJson(hNew)}}, running_ ? -1 : step_);
    }
    void clbkTimeAccChanged(double, double) override {}
    void clbkDeleteVessel(OBJHANDLE) override {}
    void clbkPause(bool) override {}

private:
    void open();
    void close();
    void record(double t, const char *key, const Json &value);
    // step: the start of the vessels' step it happened in, if it did (-1).
    void event(double t, const char *kind, std::initializer_list<sim::EventMember> members,
               double step = -1);
    void fail(const Event &e, const std::string &message);
    void runDue(double simt);
    void run(const Event &e);
    void key(const Event &e);
    void create(const Event &e);
    void library(const Event &e);
    VESSEL *vessel(const Event &e, const std::string &name);
    // The links between vessels now against those seen last, a change told
    // at t (within the step that started at step_, if one is running).
    void look(double t);

    std::FILE *out_ = nullptr;
    std::vector<Event> events_;
    size_t next_ = 0;
    const Event *running_ = nullptr; // what it prints carries the event's time
    double now_ = 0;
    double step_ = -1; // from the end of the pre-step to the post-step: its start
    std::map<std::string, std::string> links_; // "parent\npoint id" -> child
};

void Probe::open()
{
    const char *script = std::getenv("PALVANE_PROBE_SCRIPT");
    const char *out = std::getenv("PALVANE_PROBE_OUT");
    if (!out || !*out)
        return;
    out_ = std::fopen(out, "w");
    if (!script || !*script)
        return;
    std::ifstream in(script);
    if (!in) {
        record(0, "probe", {{"error", std::string("cannot read ") + script}});
        return;
    }
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> w;
        if (!tokens(line, w) || w.empty())
            continue;
        Event e;
        e.line = n;
        if (w.size() < 2 || !sim::parseDecimal(w[0], e.time)) {
            fail(e, "not TIME VERB ARGS...: " + line);
            continue;
        }
        e.verb = w[1];
        e.args.assign(w.begin() + 2, w.end());
        events_.push_back(e);
    }
    std::stable_sort(events_.begin(), events_.end(),
                     [](const Event &a, const Event &b) { return a.time < b.time; });
}

void Probe::close()
{
    if (out_)
        std::fclose(out_);
    out_ = nullptr;
}

void Probe::record(double t, const char *key, const Json &value)
{
    if (!out_)
        return;
    Json j = Json::object();
    j["t"] = t;
    j[key] = value;
    std::string s = j.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
    std::fwrite(s.data(), 1, s.size(), out_);
    std::fflush(out_);
}

void Probe::event(double t, const char *kind, std::initializer_list<sim::EventMember> members,
                  double step)
{
    Json e = Json::object();
    e["kind"] = kind;
    for (const sim::EventMember &m : members)
        e[m.first] = m.second;
    if (step >= 0)
        e["step"] = step;
    record(t, "event", e);
}

void Probe::fail(const Event &e, const std::string &message)
{
    record(e.time, "probe", {{"line", e.line}, {"error", message}});
}

void Probe::runDue(double simt)
{
    while (next_ < events_.size() && events_[next_].time <= simt + kDue) {
        const Event &e = events_[next_++];
        running_ = &e;
        run(e);
        running_ = nullptr;
        look(e.time);
    }
}

VESSEL *Probe::vessel(const Event &e, const std::string &name)
{
    std::vector<char> buf(name.begin(), name.end());
    buf.push_back(0);
    OBJHANDLE h = oapiGetVesselByName(buf.data());
    VESSEL *v = h ? oapiGetVesselInterface(h) : nullptr;
    if (!v)
        fail(e, "no vessel " + name);
    return v;
}

void Probe::run(const Event &e)
{
    const std::vector<std::string> &a = e.args;
    if (e.verb == "hud" || e.verb == "dialog" || e.verb == "editor") {
        record(e.time, "probe", {{"line", e.line}, {"skipped", e.verb + " needs a window"}});
    } else if (e.verb == "orbiter") {
        // The stand-in's choice of the simulator's line; this one is its own.
        record(e.time, "probe", {{"line", e.line}, {"skipped", "the simulator is its own line"}});
    } else if (e.verb == "focus" && a.size() == 1) {
        if (VESSEL *v = vessel(e, a[0]))
            oapiSetFocusObject(v->GetHandle());
    } else if (e.verb == "vessel" && a.size() == 2 && a[1] == "show") {
        if (VESSEL *v = vessel(e, a[0]))
            record(e.time, "vessel", vesselJson(v));
    } else if (e.verb == "key" && a.size() == 1) {
        key(e);
    } else if (e.verb == "create" && a.size() == 2) {
        create(e);
    } else if (e.verb == "delete" && a.size() == 1) {
        if (VESSEL *v = vessel(e, a[0])) {
            event(e.time, "delete", {{"name", a[0]}});
            oapiDeleteVessel(v->GetHandle());
        }
    } else if (e.verb == "save" && a.size() == 1) {
        // The simulator saves under Scenarios/, by name without ".scn".
        std::string name = a[0].substr(a[0].find_last_of("/\\") + 1);
        if (name.size() > 4 && sim::iequals(name.substr(name.size() - 4), ".scn"))
            name.resize(name.size() - 4);
        if (oapiSaveScenario(name.c_str(), "Saved by the referee's probe"))
            record(e.time, "probe", {{"line", e.line}, {"saved", "Scenarios/" + name + ".scn"}});
        else
            fail(e, "the simulator did not save " + name);
    } else if (e.verb == "library" && (a.size() == 2 || a.size() == 3) && a[0] == "refuse") {
        library(e);
    } else {
        fail(e, "the probe does not run: " + e.verb);
    }
}

void Probe::key(const Event &e)
{
    sim::KeyPress k;
    OBJHANDLE h = oapiGetFocusObject();
    VESSEL *v = h ? oapiGetVesselInterface(h) : nullptr;
    if (!sim::parseKey(e.args[0], k))
        return fail(e, "no key " + e.args[0]);
    if (!v)
        return;
    char kstate[256] = {0};
    for (DWORD m : k.held)
        kstate[m & 0xFF] = char(0x80);
    std::initializer_list<sim::EventMember> press = {
        {"key", k.text}, {"code", k.code}, {"vessel", nameOf(h)}};
    event(e.time, "key", press);
    // The simulator offers a buffered key to a vessel of interface 1 or
    // more, and handles it itself when the vessel does not take it.
    int down = 0;
    if (VesselVersion(v) >= 1) {
        down = static_cast<VESSEL2 *>(v)->clbkConsumeBufferedKey(k.code, true, kstate);
        if (oapiIsVessel(h))
            static_cast<VESSEL2 *>(v)->clbkConsumeBufferedKey(k.code, false, kstate);
    }
    if (!down)
        event(e.time, "key-unused", press);
}

void Probe::create(const Event &e)
{
    const std::string &name = e.args[0], &cls = e.args[1];
    OBJHANDLE at = oapiGetFocusObject();
    if (!at && oapiGetVesselCount() > 0)
        at = oapiGetVesselByIndex(0);
    if (!at)
        return fail(e, "no vessel to create " + name + " beside");
    alignas(8) char status[kVesselStatusBytes] = {};
    VESSELSTATUS &s = *reinterpret_cast<VESSELSTATUS *>(status);
    VesselGetStatus(oapiGetVesselInterface(at), s);
    OBJHANDLE h = oapiCreateVessel(name.c_str(), cls.c_str(), s);
    VESSEL *v = h ? oapiGetVesselInterface(h) : nullptr;
    if (!v)
        return fail(e, "the simulator did not create " + name);
    const char *made = v->GetClassName();
    event(e.time, "create", {{"name", name}, {"class", made ? made : cls}});
}

void Probe::library(const Event &e)
{
    using Refuse = bool (*)(const std::string &, int);
    HMODULE lib = GetModuleHandleA("Vorrel.dll");
    FARPROC f = lib ? GetProcAddress(lib, "_ZN3sim6vorrel6refuseERKNSt7__cxx1112basic_stringIcSt11"
                                          "char_traitsIcESaIcEEEi")
                    : nullptr;
    long n = 1;
    if (e.args.size() == 3 && !sim::parseInt(e.args[2], n))
        return fail(e, "not a count: " + e.args[2]);
    if (!f)
        return fail(e, "no stand-in payload library loaded");
    if (!reinterpret_cast<Refuse>(reinterpret_cast<void *>(f))(e.args[1], int(n)))
        fail(e, "the library refuses no call " + e.args[1]);
}

void Probe::look(double t)
{
    std::map<std::string, std::string> links;
    for (DWORD i = 0, n = oapiGetVesselCount(); i < n; ++i) {
        OBJHANDLE h = oapiGetVesselByIndex(int(i));
        VESSEL *v = h ? oapiGetVesselInterface(h) : nullptr;
        if (!v)
            continue;
        std::string parent = nameOf(h);
        for (DWORD k = 0, m = v->AttachmentCount(false); k < m; ++k) {
            ATTACHMENTHANDLE a = v->GetAttachmentHandle(false, k);
            std::string child = nameOf(v->GetAttachmentStatus(a));
            const char *id = v->GetAttachmentId(a);
            if (!child.empty())
                links[parent + "\n" + (id ? std::string(id, strnlen(id, 8)) : "")] = child;
        }
    }
    auto tellOf = [&](const char *kind, const std::string &key, const std::string &child) {
        size_t cut = key.find('\n');
        std::string parent = key.substr(0, cut), point = key.substr(cut + 1);
        if (std::string(kind) == "attach")
            return event(t, kind, {{"parent", parent}, {"child", child}, {"point", point}}, step_);
        // A release's speed: the child's away from the parent; none when
        // one of them was deleted, and is gone.
        OBJHANDLE c = handleOf(child), p = handleOf(parent);
        VECTOR3 v{};
        if (c && p) {
            oapiGetRelativeVel(c, p, &v);
            double speed = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
            event(t, kind,
                  {{"parent", parent}, {"child", child}, {"point", point}, {"speed", speed}},
                  step_);
        } else {
            event(t, kind,
                  {{"parent", parent},
                   {"child", child},
                   {"point", point},
                   {"gone", c ? parent : child}},
                  step_);
        }
    };
    for (const auto &l : links_)
        if (links.count(l.first) == 0 || links[l.first] != l.second)
            tellOf("detach", l.first, l.second);
    for (const auto &l : links)
        if (links_.count(l.first) == 0 || links_[l.first] != l.second)
            tellOf("attach", l.first, l.second);
    links_.swap(links);
}

Probe *g_probe = nullptr;

} // namespace

DLLCLBK void InitModule(HINSTANCE hDLL)
{
    g_probe = new Probe(hDLL);
    oapiRegisterModule(g_probe);
}

DLLCLBK void ExitModule(HINSTANCE) {}
