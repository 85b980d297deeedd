#include "script.h"

#include "host/files.h"
#include "host/finder.h"
#include "host/text.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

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

// An event's arguments from one on: where a verb's form starts.
struct Words {
    const std::string *first;
    size_t count;
    const std::string &operator[](size_t i) const { return first[i]; }
    size_t size() const { return count; }
};

Words wordsFrom(const std::vector<std::string> &args, size_t at)
{
    return {args.data() + at, args.size() - at};
}

struct Verb;

// What a check may ask of the script and its scenario; it fails at the
// event's FILE:LINE.
struct Checker {
    const std::string &file;
    int line;
    Host &host;
    const std::set<std::string, NameLess> &vessels; // names ignoring case, as found
    const Inputs &inputs;
    const Verb &verb;

    [[noreturn]] void fail(const std::string &msg) const { throw InputError(file, line, msg); }
    [[noreturn]] void usage() const;

    void vessel(const std::string &name) const
    {
        if (!vessels.count(name))
            fail("unknown vessel " + name);
    }
    long integer(const std::string &s, const char *what) const
    {
        long v;
        if (!parseInt(s, v))
            fail(std::string(what) +
                 " must be a whole number in decimals, from -2147483648 to 2147483647, not \"" + s +
                 "\"");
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
};

// What a run works on: the event, and the vessel its first argument names
// for a verb on a vessel.
struct Run {
    Host &host;
    const Event &event;
    SimVessel *vessel;
};

// One form of a verb: its word (null for a verb of one form, which has
// none), the words after it as "usage:" shows them and how many, its check
// (null: the count is all) and its run. Both get the words from where the
// form starts: its word, or for a verb of one form its first argument.
struct Form {
    const char *word;
    const char *arguments;
    size_t fewest, most;
    void (*check)(const Checker &, Words w);
    void (*run)(const Run &, Words w);
};

// A verb of the script: its name; whether its first argument names a vessel
// (the check looks for it among the script's vessels, the run finds it and
// ignores the event when it is gone by then); its forms; what else must hold
// for it to run (null: nothing; false: the event was ignored); and what it
// does, for the runner's help.
struct Verb {
    const char *name;
    bool onVessel;
    std::vector<Form> forms;
    bool (*ready)(const Run &);
    const char *effect;

    size_t lead() const { return onVessel ? 1 : 0; }
    // The form these arguments take; null when none fits.
    const Form *formOf(const std::vector<std::string> &a) const
    {
        for (const Form &f : forms) {
            size_t at = lead() + (f.word ? 1 : 0);
            if (a.size() >= at && (!f.word || a[lead()] == f.word) && a.size() - at >= f.fewest &&
                a.size() - at <= f.most)
                return &f;
        }
        return nullptr;
    }
    std::string usage() const
    {
        std::string u = name;
        if (onVessel)
            u += " VESSEL";
        const char *between = " ";
        for (const Form &f : forms) {
            std::string form = f.word ? f.word : "";
            if (*f.arguments)
                form += (form.empty() ? "" : " ") + std::string(f.arguments);
            if (!form.empty())
                u += between + form;
            between = "|";
        }
        return u;
    }
    // How many arguments it takes, fewest and most.
    std::pair<size_t, size_t> counts() const
    {
        size_t fewest = SIZE_MAX, most = 0;
        for (const Form &f : forms) {
            size_t word = f.word ? 1 : 0;
            fewest = std::min(fewest, lead() + word + f.fewest);
            most = std::max(most, lead() + word + f.most);
        }
        return {fewest, most};
    }
};

void Checker::usage() const { fail("usage: " + verb.usage()); }

void ignored(const Event &e, const std::string &reason)
{
    emitEvent("ignored", {{"action", e.text}, {"reason", reason}});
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

// The forms on controls that dialogs and editor pages share.

void checkId(const Checker &c, Words w) { c.controlId(w[1]); }

void checkSelect(const Checker &c, Words w)
{
    c.controlId(w[1]);
    c.integer(w[2], "an item index");
}

void checkCheck(const Checker &c, Words w)
{
    c.controlId(w[1]);
    c.flag(w[2]);
}

// A form that is its word alone.
Form word(const char *text, void (*run)(const Run &, Words))
{
    return {text, "", 0, 0, nullptr, run};
}

// A form on one of a window's controls, with the run of that window.
Form controlForm(const char *word, void (*run)(const Run &, Words))
{
    static const Form forms[] = {
        {"click", "ID", 1, 1, checkId, nullptr},
        {"select", "ID INDEX", 2, 2, checkSelect, nullptr},
        {"check", "ID 0|1", 2, 2, checkCheck, nullptr},
        {"set", "ID TEXT", 2, 2, checkId, nullptr},
    };
    for (Form f : forms)
        if (std::strcmp(f.word, word) == 0) {
            f.run = run;
            return f;
        }
    return {};
}

Action onControl(HWND dlg, Words w)
{
    int id = int(number(w[1]));
    if (w[0] == "click")
        return clickControl(dlg, id);
    if (w[0] == "select")
        return selectItem(dlg, id, int(number(w[2])));
    if (w[0] == "check")
        return checkControl(dlg, id, w[2] == "1");
    return typeText(dlg, id, w[2]);
}

// dialog VESSEL ...

void dialogShow(const Run &r, Words)
{
    if (!r.host.dialogOf(r.vessel))
        return ignored(r.event, "no dialog open");
    emit("dialog", r.host.dialogJson(r.vessel));
}

void dialogFrame(const Run &r, Words w)
{
    outcome(r.event, r.host.dialogFrameButton(r.vessel, w[0] == "close" ? IDCANCEL : IDHELP),
            "dialog");
}

void dialogControl(const Run &r, Words w)
{
    HWND dlg = r.host.dialogOf(r.vessel);
    if (!dlg)
        return ignored(r.event, "no dialog open");
    outcome(r.event, onControl(dlg, w), "dialog of " + r.vessel->name + ", control " + w[1]);
}

// editor ...

bool editorReady(const Run &r)
{
    if (r.event.args[0] == "open" || r.host.editorOpen())
        return true;
    ignored(r.event, "the editor is not open");
    return false;
}

void checkOpen(const Checker &c, Words w) { c.vessel(w[1]); }

void editorOpen(const Run &r, Words w)
{
    SimVessel *v = r.host.find(w[1]);
    if (!v)
        return ignored(r.event, "no vessel " + w[1]);
    r.host.openEditor(v);
}

void editorPage(const Run &r, Words w)
{
    outcome(r.event, r.host.editorPage(w[1]), "editor page " + w[1]);
}

void editorShow(const Run &r, Words) { emit("editor", r.host.editorJson()); }
void editorHelp(const Run &r, Words) { outcome(r.event, r.host.editorHelp(), "editor"); }
void editorClose(const Run &r, Words) { r.host.closeEditor(); }

void editorControl(const Run &r, Words w)
{
    HWND page = r.host.editorPageWindow();
    if (!page)
        return ignored(r.event, "the editor has no page");
    outcome(r.event, onControl(page, w), "editor page, control " + w[1]);
}

// The other verbs.

void focusRun(const Run &r, Words) { r.host.setFocus(r.vessel); }
void deleteRun(const Run &r, Words) { r.host.deleteVessel(r.vessel); }
void vesselShow(const Run &r, Words) { emit("vessel", r.host.vesselJson(r.vessel)); }

void checkMass(const Checker &c, Words w)
{
    double kg;
    if (!parseDecimal(w[1], kg) || !std::isfinite(kg) || kg < 0)
        c.fail("KG must be a mass in kg, a number not negative, not \"" + w[1] + "\"");
}

// As the vessel's own module sets it: one whole value.
void vesselMass(const Run &r, Words w)
{
    double kg = 0;
    parseDecimal(w[1], kg);
    ModuleScope module;
    r.vessel->iface->SetEmptyMass(kg);
}
void hudShow(const Run &r, Words) { emit("hud", r.host.hudJson()); }

void checkLine(const Checker &c, Words w)
{
    HostLine line;
    if (!parseHostLine(w[0], line))
        c.fail(std::string("expected ") + hostLineChoices() + ", not \"" + w[0] + "\"");
}

void lineRun(const Run &r, Words w)
{
    HostLine line = HostLine::Current;
    parseHostLine(w[0], line);
    r.host.setLine(line);
}
void hudSwitch(const Run &r, Words w) { r.host.setHud(w[0] == "on"); }

void checkKey(const Checker &c, Words w)
{
    KeyPress k;
    if (!parseKey(w[0], k))
        c.fail("unknown key " + w[0]);
}

void keyRun(const Run &r, Words w)
{
    KeyPress k;
    parseKey(w[0], k);
    if (!r.host.focus())
        return ignored(r.event, "no vessel has the focus");
    r.host.key(k);
}

void checkCreate(const Checker &c, Words w)
{
    std::string why;
    if (!validVesselName(w[0], &why))
        c.fail(why);
    c.host.findClass(w[1], c.file, c.line);
}

void createRun(const Run &r, Words w)
{
    std::string error;
    if (!r.host.create(w[0], w[1], &error))
        ignored(r.event, error);
}

void checkRefuse(const Checker &c, Words w)
{
    const auto &names = sim::vorrel::callNames();
    if (std::find(names.begin(), names.end(), w[1]) == names.end())
        c.fail("the payload library has no call " + w[1]);
    if (w.size() == 3 && c.integer(w[2], "N") < 0)
        c.fail("N must not be negative");
}

void refuseRun(const Run &r, Words w)
{
    if (!sim::vorrel::refuse(w[1], w.size() == 3 ? int(number(w[2])) : 1))
        ignored(r.event, "the payload library refused the request");
}

void checkSave(const Checker &c, Words w) { c.output(w[0]); }

void saveRun(const Run &r, Words w)
{
    std::string error;
    if (!r.host.save(w[0], &error))
        throw InputError(r.event.file, r.event.line, error);
    emitEvent("save", {{"file", w[0]}});
}

// Every verb a script may use. The checker, the runner and the usage texts
// read it; so does the runner's help.
const std::vector<Verb> &verbTable()
{
    static const std::vector<Verb> verbs = {
        {"focus",
         true,
         {{nullptr, "", 0, 0, nullptr, focusRun}},
         nullptr,
         "give the input focus to that vessel"},
        {"key",
         false,
         {{nullptr, "KEY", 1, 1, checkKey, keyRun}},
         nullptr,
         "press and release a key for the focus vessel, the modifiers held: J, Ctrl+1, "
         "RCtrl+0, Ctrl+Space, Shift+J, Alt+J, KP1, or a code 0x24 with modifiers"},
        {"hud",
         false,
         {word("on", hudSwitch), word("off", hudSwitch), word("show", hudShow)},
         nullptr,
         "draw the focus vessel's HUD every frame (on, the default) or not; show "
         "prints the last draw"},
        {"orbiter",
         false,
         {{nullptr, hostLineChoices(), 1, 1, checkLine, lineRun}},
         nullptr,
         "from now on call the HUD callbacks as that simulator does: 2016, the 2024 release's "
         "DirectX 7 program (2024-classic), the 2024 release with a graphics client, or the "
         "current version (the default, or what --orbiter chose)"},
        {"dialog",
         true,
         {word("show", dialogShow), controlForm("click", dialogControl),
          controlForm("select", dialogControl), controlForm("check", dialogControl),
          word("close", dialogFrame), word("help", dialogFrame)},
         nullptr,
         "act on the vessel's open control dialog as a pilot would; close and help "
         "are the frame's buttons"},
        {"editor",
         false,
         {{"open", "VESSEL", 1, 1, checkOpen, editorOpen},
          {"page", "LABEL", 1, 1, nullptr, editorPage},
          word("show", editorShow),
          controlForm("select", editorControl),
          controlForm("set", editorControl),
          controlForm("click", editorControl),
          controlForm("check", editorControl),
          word("close", editorClose),
          word("help", editorHelp)},
         editorReady,
         "the scenario editor as an author uses it; set types the text into "
         "the field, whose text limit stops the typing as it does for a person"},
        {"vessel",
         true,
         {word("show", vesselShow), {"mass", "KG", 1, 1, checkMass, vesselMass}},
         nullptr,
         "print the vessel's state; mass sets its empty mass as a whole value, as a ship's own "
         "module does (the stock Shuttle-A on grapple and release)"},
        {"create",
         false,
         {{nullptr, "NAME CLASS", 2, 2, checkCreate, createRun}},
         nullptr,
         "a vessel of that class appears while the simulation runs, where the focus vessel is, "
         "its tanks full"},
        {"delete",
         true,
         {{nullptr, "", 0, 0, nullptr, deleteRun}},
         nullptr,
         "the vessel goes while the simulation runs, at the end of the frame"},
        {"library",
         false,
         {{"refuse", "CALL [N]", 1, 2, checkRefuse, refuseRun}},
         nullptr,
         "the stand-in payload library refuses its next N calls of that name (default 1)"},
        {"save",
         false,
         {{nullptr, "FILE", 1, 1, checkSave, saveRun}},
         nullptr,
         "save the scenario now into a new file"},
    };
    return verbs;
}

const Verb *verbNamed(const std::string &name)
{
    for (const Verb &v : verbTable())
        if (name == v.name)
            return &v;
    return nullptr;
}

// Everything about the event that can be known before the first frame.
void check(const Checker &c, const Event &e)
{
    const Verb &verb = c.verb;
    auto [fewest, most] = verb.counts();
    if (e.args.size() < fewest || e.args.size() > most)
        c.usage();
    if (verb.onVessel)
        c.vessel(e.args[0]);
    const Form *form = verb.formOf(e.args);
    if (!form)
        c.usage();
    if (form->check)
        form->check(c, wordsFrom(e.args, verb.lead()));
}

} // namespace

std::vector<VerbUsage> verbs()
{
    std::vector<VerbUsage> out;
    for (const Verb &v : verbTable())
        out.push_back({v.usage(), v.effect});
    return out;
}

std::string checkOutput(const std::string &path, const Inputs &inputs)
{
    std::error_code ec;
    fs::path p(path);
    fs::path dir = p.parent_path();
    if (path.empty() || fs::is_directory(p, ec))
        return "not a file name: \"" + path + "\"";
    if (!dir.empty() && !fs::is_directory(dir, ec))
        return "no folder " + dir.string() + " for " + path;
    auto lowerFull = [&](const std::string &f) {
        return lowerAscii(fs::absolute(f, ec).lexically_normal().generic_string());
    };
    std::string full = lowerFull(path);
    for (const std::string &in : inputs.files) {
        // Told apart from the input by its case alone, in every build.
        if (lowerFull(in) == full &&
            fs::path(in).lexically_normal().filename() != p.lexically_normal().filename())
            return "will not write " + path + ": Windows takes it for the input file " + in;
        if (fs::exists(p, ec) && fs::equivalent(p, in, ec))
            return "will not write over the input file " + path;
    }
    for (const std::string &folder : inputs.folders)
        if (full.compare(0, lowerFull(folder).size() + 1, lowerFull(folder) + "/") == 0)
            return "will not write into " + fs::path(folder).lexically_normal().generic_string() +
                   ": the simulator reads its classes and modules there";
    return writeProblem(path);
}

std::vector<Event> parse(const std::string &text, const std::string &file, Host &host,
                         const Inputs &inputs)
{
    std::vector<Event> events;
    int n = 0;
    ForwardLines lines(text);
    for (size_t i = 0; lines.at(i); ++i) {
        const std::string &l = lines.line();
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
            throw InputError(file, n,
                             "expected a time (seconds, not negative), not \"" + w[0] + "\"");
        if (w.size() < 2)
            throw InputError(file, n, "expected a verb after the time");
        e.verb = w[1];
        e.args.assign(w.begin() + 2, w.end());
        e.text = e.verb;
        for (const std::string &a : e.args)
            e.text +=
                " " +
                (a.find_first_of(" \t") == std::string::npos && !a.empty() ? a : "\"" + a + "\"");
        events.push_back(e);
    }
    // Vessels a script may name: the scenario's and those it creates.
    std::set<std::string, NameLess> vessels;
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
    for (const std::string &f : host.inputFolders())
        all.folders.push_back(f);
    for (const Event &e : events) {
        const Verb *verb = verbNamed(e.verb);
        if (!verb)
            throw InputError(file, e.line, "unknown verb " + e.verb);
        check(Checker{file, e.line, host, vessels, all, *verb}, e);
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const Event &a, const Event &b) { return a.time < b.time; });
    return events;
}

std::vector<Event> load(const std::string &path, Host &host, const Inputs &inputs)
{
    std::string text = readInputFile(path, "script");
    try {
        return parse(text, path, host, inputs);
    } catch (const std::bad_alloc &) {
        throw InputError(path, 0, "out of memory while reading the script");
    }
}

void execute(Host &host, const Event &e)
{
    setTime(e.time);
    const Verb *verb = verbNamed(e.verb);
    const Form *form = verb ? verb->formOf(e.args) : nullptr;
    if (!form)
        return; // parse() never hands over such an event
    Run r{host, e, nullptr};
    if (verb->onVessel && !(r.vessel = host.find(e.args[0])))
        return ignored(e, "no vessel " + e.args[0]);
    if (verb->ready && !verb->ready(r))
        return;
    form->run(r, wordsFrom(e.args, verb->lead()));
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

namespace {

// A long run's progress on standard error, when that is a terminal: from
// the first seconds on, once a second, one line written over itself, gone
// at the end. Nothing on a pipe or a file, nothing allocated.
class Progress {
public:
    Progress(double until, double dt)
        : until_(until), dt_(dt), shown_(isTerminal()), start_(Clock::now())
    {
    }
    ~Progress()
    {
        if (drawn_)
            std::fprintf(stderr, "\r%*s\r", int(width_), "");
    }
    // Called every frame; looks at the clock once in kEvery frames.
    void frame(double t)
    {
        if (!shown_ || ++frames_ % kEvery)
            return;
        double elapsed = std::chrono::duration<double>(Clock::now() - start_).count();
        if (elapsed < kAfter || elapsed < nextAt_)
            return;
        nextAt_ = elapsed + 1;
        double rate = double(frames_) / elapsed, left = (until_ - t) / dt_ / rate;
        char line[160];
        int n = std::snprintf(line, sizeof line,
                              "\rt=%.2f s of %.2f s, %.0f frames a second, %.0f s left   ", t,
                              until_, rate, left);
        width_ = std::max(width_, size_t(n > 0 ? n : 0));
        std::fputs(line, stderr);
        std::fflush(stderr);
        drawn_ = true;
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr long kEvery = 1024;
    static constexpr double kAfter = 2.0; // seconds before the first line
    static bool isTerminal()
    {
#if defined(_WIN32)
        return _isatty(_fileno(stderr)) != 0;
#else
        return isatty(fileno(stderr)) != 0;
#endif
    }
    double until_, dt_;
    bool shown_, drawn_ = false;
    Clock::time_point start_;
    long frames_ = 0;
    double nextAt_ = 0;
    size_t width_ = 0;
};

} // namespace

void run(Host &host, const std::vector<Event> &events, double dt, double until)
{
    size_t next = 0;
    Progress progress(until, dt);
    while (host.time() < until - eps) {
        double t = host.time();
        while (next < events.size() && events[next].time <= t + eps)
            execute(host, events[next++]);
        host.frame(dt);
        progress.frame(host.time());
    }
    while (next < events.size() && events[next].time <= until + eps)
        execute(host, events[next++]);
    setTime(host.time());
}

} // namespace sim::script
