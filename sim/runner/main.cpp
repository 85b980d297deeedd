// palvane-sim: the stand-in simulator's command line. "run" loads a
// scenario, runs a script of timed events frame by frame and prints what a
// pilot or an author would see; it never writes over its input files.
// "check" reads a scenario and lists, as FILE:LINE: message, what the
// simulator or the deck would get wrong without a word.
#include "script.h"
#include "transcript.h"

#include "host/check.h"
#include "host/files.h"
#include "host/text.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

// The Win32 subset's knobs; the win32 build implements them for real
// (sim/win32build).
#include "host/win32subset.h"
#if defined(_WIN32)
#include "win32build/win32build.h"
#endif

namespace fs = std::filesystem;

namespace {

// The "exit" record comes last, also when a module ends the process itself
// (exit(1) when the payload library is missing).
bool g_exitPrinted = false;

void printExit(int code)
{
    if (g_exitPrinted)
        return;
    g_exitPrinted = true;
    sim::emit("exit", code);
    std::fflush(stdout);
}

#if defined(__GLIBC__)
void onExit(int status, void *) { printExit(status); }
#else
void atExit() { printExit(1); } // only a module's own exit gets here
#endif

int inputError(const std::string &message)
{
    g_exitPrinted = true; // nothing ran: no transcript to close
    std::fprintf(stderr, "%s\n", sim::printable(message).c_str());
    return 2;
}

int argumentError(const std::string &message) { return inputError("command line:1: " + message); }

bool sameFile(const std::string &a, const std::string &b)
{
    std::error_code ec;
    if (fs::absolute(a, ec).lexically_normal() == fs::absolute(b, ec).lexically_normal())
        return true;
    return fs::exists(a, ec) && fs::equivalent(a, b, ec);
}

std::string ownFolder(const char *argv0)
{
    std::error_code ec;
#if defined(_WIN32)
    char path[MAX_PATH] = {0};
    if (GetModuleFileNameA(nullptr, path, MAX_PATH))
        return fs::path(path).parent_path().string();
#else
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec)
        return self.parent_path().string();
#endif
    return fs::absolute(argv0, ec).parent_path().string();
}

// The script's verbs for run's help, from the table the script reader
// checks them with.
std::string verbHelp()
{
    std::string text = "A script has one event a line, TIME VERB ARGS...; '#' starts a comment, "
                       "arguments with blanks are double-quoted. Verbs:\n";
    for (const sim::script::VerbUsage &v : sim::script::verbs())
        text += "  " + v.usage + "\n      " + v.effect + "\n";
    return text;
}

// What "run" is given on its command line.
struct RunArgs {
    std::string scenario, scriptFile, hudSize = "1024x768", hudPng, saveFile, answer = "no", root,
                                      line = "current";
    double until = -1, dt = 0.02;
    bool json = false, journal = false, noLibrary = false;
    CLI::Option *untilOption = nullptr, *dtOption = nullptr;
    bool untilGiven() const { return untilOption->count() > 0; }
};

struct CheckArgs {
    std::string scenario, root;
};

void addRun(CLI::App &app, RunArgs &a)
{
    CLI::App *run = app.add_subcommand("run", "run a scenario with a script of timed events");
    run->allow_windows_style_options(false);
    run->footer(verbHelp());
    run->add_option("SCENARIO", a.scenario, "scenario file")->required();
    run->add_option("--script", a.scriptFile, "script of timed events");
    a.untilOption = run->add_option("--until", a.until,
                                    "simulation time to stop at (default: last event + one frame)");
    a.dtOption = run->add_option("--dt", a.dt, "frame length in seconds (default 0.02)");
    run->add_option("--hud", a.hudSize, "HUD size WxH (default 1024x768)");
    run->add_option("--hud-png", a.hudPng, "write the last HUD as a PNG picture");
    run->add_option("--save", a.saveFile, "save the scenario at the end");
    run->add_flag("--json", a.json, "print JSON Lines instead of text");
    run->add_flag("--journal", a.journal, "also print every call across a seam");
    run->add_flag("--no-payload-library", a.noLibrary, "run as if Vorrel.dll were missing");
    run->add_option("--answer", a.answer, "answer to message boxes: yes or no (default no)");
    run->add_option("--orbiter", a.line,
                    std::string("the simulator whose HUD calls to make: ") +
                        sim::hostLineChoices() +
                        " (default current; 2024-classic is the 2024 release's DirectX 7 "
                        "program)");
    run->add_option("--root", a.root,
                    "simulator root (default: nearest folder above the scenario "
                    "holding Config/Vessels)");
}

CLI::App *addCheck(CLI::App &app, CheckArgs &a)
{
    CLI::App *check = app.add_subcommand(
        "check", "list what the simulator or the deck would get wrong in a scenario, as "
                 "FILE:LINE: message (exit 0: nothing, 1: findings, 2: unreadable)");
    check->add_option("SCENARIO", a.scenario, "scenario file")->required();
    check->add_option("--root", a.root, "simulator root (as for run)");
    return check;
}

// Where class files and modules are looked up: the root, the runner's own
// folder, then its stock classes.
sim::HostOptions folders(const std::string &root, const char *argv0)
{
    sim::HostOptions options;
    options.root = root;
    options.ownDir = ownFolder(argv0);
    options.stockDir = options.ownDir + "/Stock";
    return options;
}

int check(const CheckArgs &a, const char *argv0)
{
    if (!a.root.empty() && !fs::is_directory(a.root))
        return argumentError("--root: no folder " + a.root);
    std::vector<sim::Finding> findings;
    try {
        findings = sim::checkScenario(a.scenario, folders(a.root, argv0));
    } catch (const sim::InputError &e) {
        return inputError(e.what());
    }
    for (const sim::Finding &f : findings)
        std::printf("%s:%d: %s\n", sim::printable(f.file).c_str(), f.line,
                    sim::printable(f.message).c_str());
    return findings.empty() ? 0 : 1;
}

// The run's options read into the host's; an error's exit code, else 0.
int hostOptions(const RunArgs &a, sim::HostOptions &options)
{
    if (!(a.dt > 0) || !std::isfinite(a.dt))
        return argumentError("--dt needs a frame length above 0");
    if (a.untilGiven() && !(a.until >= 0 && std::isfinite(a.until)))
        return argumentError("--until needs a time of 0 or more");
    // Times are seconds in decimals; CLI11 would also take 0x10 or 0x1p4.
    for (CLI::Option *o : {a.untilOption, a.dtOption})
        for (const std::string &given : o->results())
            if (double v; !sim::parseDecimal(given, v))
                return argumentError(o->get_name() + " needs seconds in decimals, not " + given);
    if (std::string why = sim::script::runLimit(a.until, a.dt); a.untilGiven() && !why.empty())
        return argumentError("--until " + a.untilOption->results()[0] + " " + why);
    size_t x = a.hudSize.find('x');
    long w = 0, h = 0;
    if (x == std::string::npos || !sim::parseInt(a.hudSize.substr(0, x), w) ||
        !sim::parseInt(a.hudSize.substr(x + 1), h) || w < 1 || h < 1 || w > 8192 || h > 8192)
        return argumentError("--hud needs a size WxH, e.g. 1024x768");
    options.hudWidth = int(w);
    options.hudHeight = int(h);
    if (a.answer != "yes" && a.answer != "no")
        return argumentError("--answer needs yes or no");
    if (!sim::parseHostLine(a.line, options.line)) {
        std::string choices = sim::hostLineChoices();
        for (size_t at; (at = choices.find('|')) != std::string::npos;)
            choices.replace(at, 1, ", ");
        return argumentError("--orbiter needs one of " + choices + ", not " + a.line);
    }
    if (!a.root.empty() && !fs::is_directory(a.root))
        return argumentError("--root: no folder " + a.root);
    return 0;
}

// Why the save or the picture may not be written, empty when both may: the
// files read so far are inputs, checked again once the scenario has named
// its class files and modules.
std::string outputProblem(const RunArgs &a, const sim::script::Inputs &inputs)
{
    for (const std::string *out : {&a.saveFile, &a.hudPng})
        if (!out->empty())
            if (std::string why = sim::script::checkOutput(*out, inputs); !why.empty())
                return why;
    return "";
}

// Loads the scenario and the script; what loading tells (notices of the
// files read) is kept, to open the transcript only when the run goes ahead:
// refused input prints nothing. An error's exit code, else 0.
int load(const RunArgs &a, sim::Host &host, sim::script::Inputs &inputs,
         std::vector<sim::script::Event> &events, std::vector<sim::Capture::Record> &loading)
{
    try {
        sim::Capture capture(a.journal);
        host.load(a.scenario);
        sim::noticeDeckLines(host);
        for (const std::string &f : host.inputFiles())
            inputs.files.push_back(f);
        for (const std::string &f : host.inputFolders())
            inputs.folders.push_back(f);
        if (std::string why = outputProblem(a, inputs); !why.empty())
            return argumentError(why);
        if (!a.scriptFile.empty())
            events = sim::script::load(a.scriptFile, host, inputs);
        loading = capture.records;
    } catch (const sim::InputError &e) {
        return inputError(e.what());
    }
    return 0;
}

// The picture, then the save: a failed run writes neither, and what can be
// known wrong is found before either file is written.
int writeOutputs(const RunArgs &a, sim::Host &host, int code)
{
    auto failed = [&](const std::string &path, const std::string &why) {
        std::fprintf(stderr, "%s\n", sim::printable(path + ":0: " + why).c_str());
        code = 2;
    };
    const char *noHud = "no HUD was drawn or the picture cannot be written";
    if (code == 0 && !a.hudPng.empty() && !host.hudDrawn())
        failed(a.hudPng, noHud);
    for (const std::string *out : {&a.hudPng, &a.saveFile})
        if (std::string why; code == 0 && !out->empty() && !(why = sim::writeProblem(*out)).empty())
            failed(*out, why);
    std::string error;
    if (code == 0 && !a.hudPng.empty() && !host.writeHudPng(a.hudPng, &error))
        failed(a.hudPng, error.empty() ? noHud : error);
    if (code == 0 && !a.saveFile.empty() && !host.save(a.saveFile, &error))
        failed(a.saveFile, error);
    return code;
}

int run(RunArgs &a, const char *argv0)
{
    sim::HostOptions options = folders(a.root, argv0);
    if (int code = hostOptions(a, options))
        return code;
    sim::script::Inputs inputs;
    inputs.files.push_back(a.scenario);
    if (!a.scriptFile.empty())
        inputs.files.push_back(a.scriptFile);
    if (!a.saveFile.empty() && sameFile(a.saveFile, a.hudPng))
        return argumentError("--save and --hud-png name the same file " + a.saveFile);
    if (std::string why = outputProblem(a, inputs); !why.empty())
        return argumentError(why);

    sim::win32::hideLibrary("Vorrel.dll", a.noLibrary);
    sim::win32::setMessageBoxAnswer(a.answer == "yes" ? IDYES : IDNO);
    sim::transcript::Printer printer(stdout, a.json, a.journal);
    sim::Host host(options);
    std::vector<sim::script::Event> events;
    std::vector<sim::Capture::Record> loading;
    if (int code = load(a, host, inputs, events, loading))
        return code;
    sim::setSink(&printer);
    for (const sim::Capture::Record &r : loading)
        printer.record(r.t, r.key, r.value);
    if (!a.untilGiven()) {
        a.until = (events.empty() ? 0.0 : events.back().time) + a.dt;
        if (std::string why = sim::script::runLimit(a.until, a.dt); !why.empty()) {
            const sim::script::Event &last = events.back();
            return inputError(last.file + ":" + std::to_string(last.line) +
                              ": a run to the event at " + sim::formatExact(last.time) + " s " +
                              why);
        }
    }

#if defined(__GLIBC__)
    on_exit(onExit, nullptr);
#else
    std::atexit(atExit);
#endif
#if defined(_WIN32)
    sim::win32build::setExitHandler(printExit); // with the module's own code
#endif
    try {
        host.start();
        host.checkReach(a.until);
    } catch (const sim::InputError &e) {
        return inputError(e.what());
    }
    int code = 0;
    try {
        sim::script::run(host, events, a.dt, a.until);
    } catch (const sim::InputError &e) {
        std::fprintf(stderr, "%s\n", sim::printable(e.what()).c_str());
        code = 2;
    }
    code = writeOutputs(a, host, code);
    host.end();
    printExit(code);
    return code;
}

} // namespace

int main(int argc, char **argv)
{
    CLI::App app{"palvane-sim: the stand-in simulator for the Palvane deck module"};
    app.require_subcommand(1);
    // Options are "--name" alone, also on Windows: "/tmp/x.scn" is a path,
    // which Wine maps to the Unix file, wherever the current folder is.
    app.allow_windows_style_options(false);
    RunArgs runArgs;
    CheckArgs checkArgs;
    addRun(app, runArgs);
    CLI::App *checkCommand = addCheck(app, checkArgs);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError &e) {
        if (e.get_exit_code() == 0)
            return app.exit(e);
        return argumentError(e.what());
    }
    // One of the two is required.
    return checkCommand->parsed() ? check(checkArgs, argv[0]) : run(runArgs, argv[0]);
}
