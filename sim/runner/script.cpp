#include "script.h"

#include "host/files.h"
#include "host/text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "vorrel/control.h"

namespace fs = std::filesystem;

namespace sim::script {

namespace {

constexpr double eps = 1e-9;

// Words of a line up to an unquoted '#'. False when a quote is not closed.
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
    return splitWords(line.substr(0, cut), out);
}

struct Checker {
    const std::string &file;
    int line;
    Host &host;
    const std::set<std::string> &vessels;
    const Inputs &inputs;

    [[noreturn]] void fail(const std::string &msg) const { throw InputError(file, line, msg); }

    void count(const std::vector<std::string> &a, size_t lo, size_t hi, const char *usage) const
    {
        if (a.size() < lo || a.size() > hi)
            fail(std::string("usage: ") + usage);
    }
    void vessel(const std::string &name) const
    {
        if (!vessels.count(name))
            fail("unknown vessel " + name);
    }
    long integer(const std::string &s, const char *what) const
    {
        long v;
        if (!parseInt(s, v))
            fail(std::string(what) + " must be a whole number, not \"" + s + "\"");
        return v;
    }
    void controlId(const std::string &s) const
    {
        long v = integer(s, "a control id");
        if (v < -1 || v > 0xFFFF)
            fail("control id out of range: " + s);
    }
    void flag(const std::string &s) const
    {
        if (s != "0" && s != "1")
            fail("expected 0 or 1, not \"" + s + "\"");
    }
    void output(const std::string &path) const
    {
        std::string why = checkOutput(path, inputs);
        if (!why.empty())
            fail(why);
    }

    // The actions shared by dialogs and editor pages, from a[first] on.
    bool controlAction(const std::vector<std::string> &a, size_t first) const
    {
        const std::string &act = a[first];
        size_t n = a.size() - first;
        if (act == "click" && n == 2)
            controlId(a[first + 1]);
        else if (act == "select" && n == 3) {
            controlId(a[first + 1]);
            integer(a[first + 2], "an item index");
        } else if (act == "check" && n == 3) {
            controlId(a[first + 1]);
            flag(a[first + 2]);
        } else
            return false;
        return true;
    }

    void check(const Event &e) const
    {
        const std::vector<std::string> &a = e.args;
        const std::string &v = e.verb;
        if (v == "focus") {
            count(a, 1, 1, "focus VESSEL");
            vessel(a[0]);
        } else if (v == "vessel") {
            count(a, 2, 2, "vessel VESSEL show");
            vessel(a[0]);
            if (a[1] != "show")
                fail("usage: vessel VESSEL show");
        } else if (v == "create") {
            count(a, 2, 2, "create NAME CLASS");
            std::string why;
            if (!validVesselName(a[0], &why))
                fail(why);
            host.findClass(a[1], file, line);
        } else if (v == "delete") {
            count(a, 1, 1, "delete VESSEL");
            vessel(a[0]);
        } else if (v == "library") {
            count(a, 2, 3, "library refuse CALL [N]");
            if (a[0] != "refuse")
                fail("usage: library refuse CALL [N]");
            const auto &names = sim::vorrel::callNames();
            if (std::find(names.begin(), names.end(), a[1]) == names.end())
                fail("the payload library has no call " + a[1]);
            if (a.size() == 3 && integer(a[2], "N") < 0)
                fail("N must not be negative");
        } else if (v == "save") {
            count(a, 1, 1, "save FILE");
            output(a[0]);
        } else if (v == "hud") {
            count(a, 1, 1, "hud on|off|show");
            if (a[0] != "on" && a[0] != "off" && a[0] != "show")
                fail("usage: hud on|off|show");
        } else if (v == "key") {
            count(a, 1, 1, "key KEY");
            KeyPress k;
            if (!parseKey(a[0], k))
                fail("unknown key " + a[0]);
        } else if (v == "dialog") {
            const char *usage = "dialog VESSEL show|click ID|select ID INDEX|check ID 0|1|close|help";
            count(a, 2, 4, usage);
            vessel(a[0]);
            bool simple = (a[1] == "show" || a[1] == "close" || a[1] == "help") && a.size() == 2;
            if (!simple && !controlAction(a, 1))
                fail(std::string("usage: ") + usage);
        } else if (v == "editor") {
            const char *usage = "editor open VESSEL|page LABEL|show|select ID INDEX|set ID TEXT|"
                                "click ID|check ID 0|1|close|help";
            count(a, 1, 3, usage);
            const std::string &act = a[0];
            if (act == "open" && a.size() == 2)
                vessel(a[1]);
            else if (act == "page" && a.size() == 2)
                ;
            else if ((act == "show" || act == "close" || act == "help") && a.size() == 1)
                ;
            else if (act == "set" && a.size() == 3)
                controlId(a[1]);
            else if (!controlAction(a, 0))
                fail(std::string("usage: ") + usage);
        } else {
            fail("unknown verb " + v);
        }
    }
};

void ignored(const Event &e, const std::string &reason)
{
    Json j = Json::object();
    j["kind"] = "ignored";
    j["action"] = e.text;
    j["reason"] = reason;
    emit("event", j);
}

long number(const std::string &s)
{
    long v = 0;
    parseInt(s, v);
    return v;
}

// What happened to a control action: fine, ignored with an event, or a
// script error for a control that is not there.
void outcome(const Event &e, Action a, const std::string &where)
{
    switch (a) {
    case Action::Done:
    case Action::Unchanged:
        return;
    case Action::NoControl:
    case Action::WrongKind:
    case Action::NoPage:
        throw InputError(e.file, e.line, where + ": " + actionText(a));
    default:
        ignored(e, actionText(a));
    }
}

Action controlAction(HWND w, const std::vector<std::string> &a, size_t first)
{
    const std::string &act = a[first];
    int id = int(number(a[first + 1]));
    if (act == "click")
        return clickControl(w, id);
    if (act == "select")
        return selectItem(w, id, int(number(a[first + 2])));
    if (act == "check")
        return checkControl(w, id, a[first + 2] == "1");
    return typeText(w, id, a[first + 2]);
}

void dialogEvent(Host &host, const Event &e, SimVessel *v)
{
    const std::string &act = e.args[1];
    if (act == "show") {
        if (!host.dialogOf(v))
            return ignored(e, "no dialog open");
        emit("dialog", host.dialogJson(v));
    } else if (act == "close" || act == "help") {
        outcome(e, host.dialogFrameButton(v, act == "close" ? IDCANCEL : IDHELP), "dialog");
    } else {
        HWND w = host.dialogOf(v);
        if (!w)
            return ignored(e, "no dialog open");
        outcome(e, controlAction(w, e.args, 1), "dialog of " + v->name + ", control " + e.args[2]);
    }
}

void editorEvent(Host &host, const Event &e)
{
    const std::string &act = e.args[0];
    if (act == "open") {
        SimVessel *v = host.find(e.args[1]);
        if (!v)
            return ignored(e, "no vessel " + e.args[1]);
        host.openEditor(v);
        return;
    }
    if (!host.editorOpen())
        return ignored(e, "the editor is not open");
    if (act == "close")
        host.closeEditor();
    else if (act == "page")
        outcome(e, host.editorPage(e.args[1]), "editor page " + e.args[1]);
    else if (act == "show")
        emit("editor", host.editorJson());
    else if (act == "help")
        outcome(e, host.editorHelp(), "editor");
    else if (!host.editorPageWindow())
        ignored(e, "the editor has no page");
    else
        outcome(e, controlAction(host.editorPageWindow(), e.args, 0),
                "editor page, control " + e.args[1]);
}

} // namespace

std::string checkOutput(const std::string &path, const Inputs &inputs)
{
    std::error_code ec;
    fs::path p(path);
    fs::path dir = p.parent_path();
    if (path.empty() || fs::is_directory(p, ec))
        return "not a file name: \"" + path + "\"";
    if (!dir.empty() && !fs::is_directory(dir, ec))
        return "no folder " + dir.string() + " for " + path;
    for (const std::string &in : inputs.files)
        if (fs::exists(p, ec) && fs::equivalent(p, in, ec))
            return "will not write over the input file " + path;
    return writeProblem(path);
}

std::vector<Event> parse(const std::string &text, const std::string &file, Host &host,
                         const Inputs &inputs)
{
    std::vector<Event> events;
    int n = 0;
    for (const std::string &l : inputLines(text, file, "script")) {
        ++n;
        std::vector<std::string> w;
        if (!tokens(l, w))
            throw InputError(file, n, "a double quote is not closed");
        if (w.empty())
            continue;
        Event e;
        e.file = file;
        e.line = n;
        if (!parseDecimal(w[0], e.time) || e.time < 0)
            throw InputError(file, n, "expected a time (seconds, not negative), not \"" + w[0] + "\"");
        if (w.size() < 2)
            throw InputError(file, n, "expected a verb after the time");
        e.verb = w[1];
        e.args.assign(w.begin() + 2, w.end());
        e.text = e.verb;
        for (const std::string &a : e.args)
            e.text += " " + (a.find_first_of(" \t") == std::string::npos && !a.empty() ? a : "\"" + a + "\"");
        events.push_back(e);
    }
    // Vessels a script may name: the scenario's and those it creates.
    std::set<std::string> vessels;
    for (const auto &v : host.all())
        vessels.insert(v->name);
    for (const std::string &name : host.scenarioVesselNames())
        vessels.insert(name);
    for (const Event &e : events)
        if (e.verb == "create" && !e.args.empty())
            vessels.insert(e.args[0]);
    // Class files the script's vessels are made from are inputs as well: read
    // them before any save is checked (a bad one is reported in its turn).
    for (const Event &e : events)
        if (e.verb == "create" && e.args.size() == 2)
            try {
                host.findClass(e.args[1], file, e.line);
            } catch (const InputError &) {
            }
    Inputs all = inputs;
    for (const std::string &f : host.inputFiles())
        all.files.push_back(f);
    for (const Event &e : events)
        Checker{file, e.line, host, vessels, all}.check(e);
    std::stable_sort(events.begin(), events.end(),
                     [](const Event &a, const Event &b) { return a.time < b.time; });
    return events;
}

std::vector<Event> load(const std::string &path, Host &host, const Inputs &inputs)
{
    return parse(readInputFile(path, "script"), path, host, inputs);
}

void execute(Host &host, const Event &e)
{
    setTime(e.time);
    const std::vector<std::string> &a = e.args;
    const std::string &verb = e.verb;
    if (verb == "create") {
        std::string error;
        if (!host.create(a[0], a[1], &error))
            ignored(e, error);
        return;
    }
    if (verb == "hud") {
        if (a[0] == "show")
            emit("hud", host.hudJson());
        else
            host.setHud(a[0] == "on");
        return;
    }
    if (verb == "key") {
        KeyPress k;
        parseKey(a[0], k);
        if (!host.focus())
            return ignored(e, "no vessel has the focus");
        host.key(k);
        return;
    }
    if (verb == "library") {
        if (!sim::vorrel::refuse(a[1], a.size() == 3 ? int(number(a[2])) : 1))
            ignored(e, "the payload library refused the request");
        return;
    }
    if (verb == "save") {
        std::string error;
        if (!host.save(a[0], &error))
            throw InputError(e.file, e.line, error);
        Json j = Json::object();
        j["kind"] = "save";
        j["file"] = a[0];
        emit("event", j);
        return;
    }
    if (verb == "editor")
        return editorEvent(host, e);

    SimVessel *v = host.find(a[0]);
    if (!v)
        return ignored(e, "no vessel " + a[0]);
    if (verb == "focus")
        host.setFocus(v);
    else if (verb == "vessel")
        emit("vessel", host.vesselJson(v));
    else if (verb == "delete")
        host.remove(v);
    else if (verb == "dialog")
        dialogEvent(host, e, v);
}

std::string runLimit(double until, double dt)
{
    if (until / dt <= kMaxFrames)
        return "";
    char text[96];
    std::snprintf(text, sizeof text, "is %.3g frames of %.3g s, more than the %.0f a run may take",
                  until / dt, dt, kMaxFrames);
    return text;
}

void run(Host &host, const std::vector<Event> &events, double dt, double until)
{
    size_t next = 0;
    while (host.time() < until - eps) {
        double t = host.time();
        while (next < events.size() && events[next].time <= t + eps)
            execute(host, events[next++]);
        host.frame(dt);
    }
    while (next < events.size() && events[next].time <= until + eps)
        execute(host, events[next++]);
    setTime(host.time());
}

} // namespace sim::script
