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
#include "win32/subset.h"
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

} // namespace

int main(int argc, char **argv)
{
    CLI::App app{"palvane-sim: the stand-in simulator for the Palvane deck module"};
    app.require_subcommand(1);
    // Options are "--name" alone, also on Windows: "/tmp/x.scn" is a path,
    // which Wine maps to the Unix file, wherever the current folder is.
    app.allow_windows_style_options(false);
    CLI::App *run = app.add_subcommand("run", "run a scenario with a script of timed events");
    run->allow_windows_style_options(false);
    run->footer(verbHelp());
    std::string scenario, scriptFile, hudSize = "1024x768", hudPng, saveFile, answer = "no", root,
                                      line = "current";
    double until = -1, dt = 0.02;
    bool json = false, journal = false, noLibrary = false;
    run->add_option("SCENARIO", scenario, "scenario file")->required();
    run->add_option("--script", scriptFile, "script of timed events");
    CLI::Option *untilOption = run->add_option(
        "--until", until, "simulation time to stop at (default: last event + one frame)");
    CLI::Option *dtOption = run->add_option("--dt", dt, "frame length in seconds (default 0.02)");
    run->add_option("--hud", hudSize, "HUD size WxH (default 1024x768)");
    run->add_option("--hud-png", hudPng, "write the last HUD as a PNG picture");
    run->add_option("--save", saveFile, "save the scenario at the end");
    run->add_flag("--json", json, "print JSON Lines instead of text");
    run->add_flag("--journal", journal, "also print every call across a seam");
    run->add_flag("--no-payload-library", noLibrary, "run as if Vorrel.dll were missing");
    run->add_option("--answer", answer, "answer to message boxes: yes or no (default no)");
    run->add_option("--orbiter", line,
                    std::string("the simulator whose HUD calls to make: ") +
                        sim::hostLineChoices() +
                        " (default current; 2024-classic is the 2024 release's DirectX 7 "
                        "program)");
    run->add_option("--root", root,
                    "simulator root (default: nearest folder above the scenario "
                    "holding Config/Vessels)");
    CLI::App *check = app.add_subcommand(
        "check", "list what the simulator or the deck would get wrong in a scenario, as "
                 "FILE:LINE: message (exit 0: nothing, 1: findings, 2: unreadable)");
    std::string checkScenario, checkRoot;
    check->add_option("SCENARIO", checkScenario, "scenario file")->required();
    check->add_option("--root", checkRoot, "simulator root (as for run)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError &e) {
        if (e.get_exit_code() == 0)
            return app.exit(e);
        return argumentError(e.what());
    }
    if (check->parsed()) {
        if (!checkRoot.empty() && !fs::is_directory(checkRoot))
            return argumentError("--root: no folder " + checkRoot);
        sim::HostOptions options;
        options.root = checkRoot;
        options.ownDir = ownFolder(argv[0]);
        options.stockDir = options.ownDir + "/Stock";
        std::vector<sim::Finding> findings;
        try {
            findings = sim::checkScenario(checkScenario, options);
        } catch (const sim::InputError &e) {
            return inputError(e.what());
        }
        for (const sim::Finding &f : findings)
            std::printf("%s:%d: %s\n", sim::printable(f.file).c_str(), f.line,
                        sim::printable(f.message).c_str());
        return findings.empty() ? 0 : 1;
    }

    sim::HostOptions options;
    options.root = root;
    options.ownDir = ownFolder(argv[0]);
    options.stockDir = options.ownDir + "/Stock";
    if (!(dt > 0) || !std::isfinite(dt))
        return argumentError("--dt needs a frame length above 0");
    if (untilOption->count() && !(until >= 0 && std::isfinite(until)))
        return argumentError("--until needs a time of 0 or more");
    // Times are seconds in decimals; CLI11 would also take 0x10 or 0x1p4.
    for (CLI::Option *o : {untilOption, dtOption})
        for (const std::string &given : o->results())
            if (double v; !sim::parseDecimal(given, v))
                return argumentError(o->get_name() + " needs seconds in decimals, not " + given);
    if (std::string why = sim::script::runLimit(until, dt); untilOption->count() && !why.empty())
        return argumentError("--until " + untilOption->results()[0] + " " + why);
    {
        size_t x = hudSize.find('x');
        long w = 0, h = 0;
        if (x == std::string::npos || !sim::parseInt(hudSize.substr(0, x), w) ||
            !sim::parseInt(hudSize.substr(x + 1), h) || w < 1 || h < 1 || w > 8192 || h > 8192)
            return argumentError("--hud needs a size WxH, e.g. 1024x768");
        options.hudWidth = int(w);
        options.hudHeight = int(h);
    }
    if (answer != "yes" && answer != "no")
        return argumentError("--answer needs yes or no");
    if (!sim::parseHostLine(line, options.line)) {
        std::string choices = sim::hostLineChoices();
        for (size_t at; (at = choices.find('|')) != std::string::npos;)
            choices.replace(at, 1, ", ");
        return argumentError("--orbiter needs one of " + choices + ", not " + line);
    }
    if (!root.empty() && !fs::is_directory(root))
        return argumentError("--root: no folder " + root);

    sim::script::Inputs inputs;
    inputs.files.push_back(scenario);
    if (!scriptFile.empty())
        inputs.files.push_back(scriptFile);
    // Checked again once the scenario has named its class files and modules.
    auto outputProblem = [&]() -> std::string {
        for (const std::string *out : {&saveFile, &hudPng})
            if (!out->empty()) {
                std::string why = sim::script::checkOutput(*out, inputs);
                if (!why.empty())
                    return why;
            }
        return "";
    };
    if (!saveFile.empty() && sameFile(saveFile, hudPng))
        return argumentError("--save and --hud-png name the same file " + saveFile);
    if (std::string why = outputProblem(); !why.empty())
        return argumentError(why);

    sim::win32::hideLibrary("Vorrel.dll", noLibrary);
    sim::win32::setMessageBoxAnswer(answer == "yes" ? IDYES : IDNO);

    sim::transcript::Printer printer(stdout, json, journal);
    sim::Host host(options);
    std::vector<sim::script::Event> events;
    // What loading tells (notices of the files read) opens the transcript,
    // but only when the run goes ahead: refused input prints nothing.
    std::vector<sim::Capture::Record> loading;
    try {
        sim::Capture capture(journal);
        host.load(scenario);
        sim::noticeDeckLines(host);
        for (const std::string &f : host.inputFiles())
            inputs.files.push_back(f);
        for (const std::string &f : host.inputFolders())
            inputs.folders.push_back(f);
        if (std::string why = outputProblem(); !why.empty())
            return argumentError(why);
        if (!scriptFile.empty())
            events = sim::script::load(scriptFile, host, inputs);
        loading = capture.records;
    } catch (const sim::InputError &e) {
        return inputError(e.what());
    }
    sim::setSink(&printer);
    for (const sim::Capture::Record &r : loading)
        printer.record(r.t, r.key, r.value);
    if (!untilOption->count()) {
        until = (events.empty() ? 0.0 : events.back().time) + dt;
        if (std::string why = sim::script::runLimit(until, dt); !why.empty()) {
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
    int code = 0;
    try {
        host.start();
        host.checkReach(until);
    } catch (const sim::InputError &e) {
        return inputError(e.what());
    }
    try {
        sim::script::run(host, events, dt, until);
    } catch (const sim::InputError &e) {
        std::fprintf(stderr, "%s\n", sim::printable(e.what()).c_str());
        code = 2;
    }
    // A failed run writes nothing: what can be known wrong is found before
    // either file is written, and the save comes last.
    auto outputFailed = [&](const std::string &path, const std::string &why) {
        std::fprintf(stderr, "%s\n", sim::printable(path + ":0: " + why).c_str());
        code = 2;
    };
    const char *noHud = "no HUD was drawn or the picture cannot be written";
    if (code == 0 && !hudPng.empty() && !host.hudDrawn())
        outputFailed(hudPng, noHud);
    for (const std::string *out : {&hudPng, &saveFile})
        if (std::string why; code == 0 && !out->empty() && !(why = sim::writeProblem(*out)).empty())
            outputFailed(*out, why);
    std::string error;
    if (code == 0 && !hudPng.empty() && !host.writeHudPng(hudPng, &error))
        outputFailed(hudPng, error.empty() ? noHud : error);
    if (code == 0 && !saveFile.empty() && !host.save(saveFile, &error))
        outputFailed(saveFile, error);
    host.end();
    printExit(code);
    return code;
}
