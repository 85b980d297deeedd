// Vessel classes and their modules, read as the simulator reads them. A
// class is Config/Vessels/<Class>.cfg: "KEY = VALUE" lines (ended by CR LF,
// LF or a lone CR), ';' starts a comment, keys in any case, the first line of
// a key the one that counts. Modelled: ClassName, Module, EditorModule, Size,
// Mass (the empty mass), Inertia (the PMI; components left out are 2*Size,
// 2*Size, Size), CrossSections, CameraOffset, MaxFuel (the tank's capacity;
// the stand-in's own files of stock ships list one number for each tank
// their module makes, of which the simulator would read the first) and the
// points of BEGIN_ATTACHMENT ... END_ATTACHMENT ("P|C px py pz dx dy dz rx ry
// rz ID"). Every other key is kept as read without meaning anything; other
// BEGIN_ ... END_ blocks are skipped. Our own choices where a class file is
// silent: Size 1, Mass 1, CrossSections Size^2 on every axis; a negative or
// non-finite size, mass, inertia or cross section counts as silent, with a
// notice. Names are found ignoring case, under the simulator root, then in
// the runner's own folder. A module is Modules/<Module>.so (.dll on
// Windows), loaded with LoadLibraryA and entered only through its exports;
// its load runs InitLib from the module's own entry. A class whose module is
// not there, or does not load (a stock ship's module), runs as a plain
// vessel from its class file, with one notice.
#include "files.h"
#include "finder.h"
#include "internal.h"
#include "text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#if !defined(_WIN32)
#include "win32subset.h"
#define PALVANE_HAVE_SUBSET 1
#endif

namespace fs = std::filesystem;

namespace sim {

namespace {

#if defined(_WIN32)
const char *const moduleSuffix = ".dll";
#else
const char *const moduleSuffix = ".so";
#endif

template <typename F> F proc(HMODULE h, const char *name)
{
    return reinterpret_cast<F>(reinterpret_cast<void *>(GetProcAddress(h, name)));
}

// Up to `most` numbers, at least `least`; the rest of `out` is left alone.
// A number may be out of a double's range or not one ("1e999", "nan"): the
// caller decides what such a value means.
int readNumbers(const std::string &text, double *out, int least, int most)
{
    std::vector<std::string> w = words(text);
    if (int(w.size()) < least || int(w.size()) > most)
        return -1;
    for (size_t i = 0; i < w.size(); ++i) {
        char *end;
        out[i] = std::strtod(w[i].c_str(), &end);
        if (end == w[i].c_str() || *end)
            return -1;
    }
    return int(w.size());
}

// "P|C px py pz dx dy dz rx ry rz ID", the id optional.
bool readPoint(const std::string &line, ClassPoint &p)
{
    std::vector<std::string> w = words(line);
    if (w.size() < 10 || (!iequals(w[0], "P") && !iequals(w[0], "C")))
        return false;
    p.toparent = iequals(w[0], "P");
    double v[9];
    for (int i = 0; i < 9; ++i)
        if (!parseNumbers(w[i + 1], &v[i], 1))
            return false;
    p.pos = _V(v[0], v[1], v[2]);
    p.dir = _V(v[3], v[4], v[5]);
    p.rot = _V(v[6], v[7], v[8]);
    for (size_t i = 10; i < w.size(); ++i)
        p.id += (i > 10 ? " " : "") + w[i];
    return true;
}

using Notices = std::vector<std::pair<int, std::string>>;

void readClassFile(const std::string &text, const std::string &path, VesselClass &c,
                   Notices &notices)
{
    bool inertia[3] = {false, false, false}, cs = false;
    std::string block; // the BEGIN_ block being read, upper case
    int blockLine = 0, n = 0;
    std::map<std::string, int> seen; // lower-case key -> its first line
    // Lines end as in a scenario: at CR LF, LF or a lone CR.
    for (std::string l : splitLines(text)) {
        ++n;
        l = trim(l.substr(0, l.find(';')));
        if (l.empty())
            continue;
        if (!block.empty()) {
            if (iequals(l, "END_" + block))
                block.clear();
            else if (block == "ATTACHMENT") {
                ClassPoint p;
                if (!readPoint(l, p))
                    throw InputError(path, n,
                                     "an attachment point is P or C, nine numbers "
                                     "and an optional id");
                c.points.push_back(p);
            }
            continue;
        }
        if (l.size() > 6 && iequals(l.substr(0, 6), "BEGIN_")) {
            block = words(l)[0].substr(6);
            for (char &ch : block)
                ch = char(std::toupper((unsigned char)ch));
            blockLine = n;
            continue;
        }
        size_t eq = l.find('=');
        if (eq == std::string::npos)
            throw InputError(path, n, "expected KEY = VALUE");
        std::string key = trim(l.substr(0, eq)), value = trim(l.substr(eq + 1));
        // The simulator finds a key's first line: a later one is not read.
        auto [first, fresh] = seen.emplace(lowerAscii(key), n);
        if (!fresh) {
            notices.emplace_back(n, key + " again: the simulator reads the first (line " +
                                        std::to_string(first->second) + "), not this one");
            continue;
        }
        // Numbers the key needs, refused as text; a value no vessel can have
        // (negative where a size or mass is meant, not finite) is a notice
        // and leaves the key unset, as if the line were not there.
        auto numbers = [&](double *out, int least, int most, bool positive) {
            double v[3];
            int got = readNumbers(value, v, least, most);
            if (got < 0)
                throw InputError(path, n,
                                 key + (most == 1       ? " needs a number"
                                        : least == most ? " needs three numbers"
                                                        : " needs one to three numbers"));
            for (int i = 0; i < got; ++i)
                if (!std::isfinite(v[i]) || (positive && v[i] < 0)) {
                    notices.emplace_back(n, key + " = " + value + ": " +
                                                (positive ? "not a finite number of 0 or more"
                                                          : "not a finite number") +
                                                "; the simulator's default is taken");
                    return 0;
                }
            std::copy(v, v + got, out);
            return got;
        };
        if (iequals(key, "ClassName")) {
            if (value.empty())
                throw InputError(path, n, "ClassName needs a value");
            c.className = value;
        } else if (iequals(key, "Module")) {
            c.moduleName = value;
            c.moduleLine = n;
        } else if (iequals(key, "EditorModule")) {
            c.editorModule = value;
            c.editorModuleLine = n;
        } else if (iequals(key, "Size")) {
            numbers(&c.size, 1, 1, true);
        } else if (iequals(key, "Mass")) {
            numbers(&c.emptyMass, 1, 1, true);
        } else if (iequals(key, "Inertia")) {
            int got = numbers(c.pmi.data, 1, 3, true);
            for (int i = 0; i < 3; ++i)
                inertia[i] = inertia[i] || i < got;
        } else if (iequals(key, "CrossSections")) {
            cs = numbers(c.cs.data, 3, 3, true) == 3;
        } else if (iequals(key, "CameraOffset")) {
            numbers(c.cameraOffset.data, 3, 3, false);
        } else if (iequals(key, "MaxFuel")) {
            std::vector<std::string> w = words(value);
            c.tanks.assign(w.size(), 0.0);
            if (w.empty() || readNumbers(value, c.tanks.data(), 1, int(w.size())) < 0 ||
                !std::all_of(c.tanks.begin(), c.tanks.end(),
                             [](double v) { return std::isfinite(v); }))
                throw InputError(path, n, "MaxFuel needs a number for each tank");
        } else {
            // The stand-in's keys of old: the simulator does not know them.
            for (const char *old : {"EmptyMass", "PMI"})
                if (iequals(key, old))
                    notices.emplace_back(
                        n, key + " is not a key of the simulator's class files (it reads " +
                               (iequals(key, "PMI") ? "Inertia" : "Mass") + "): ignored");
            c.other.emplace_back(key, value);
        }
    }
    if (!block.empty())
        throw InputError(path, blockLine, "BEGIN_" + block + " without END_" + block);
    const double unset[3] = {2 * c.size, 2 * c.size, c.size};
    for (int i = 0; i < 3; ++i)
        if (!inertia[i])
            c.pmi.data[i] = unset[i];
    if (!cs)
        c.cs = _V(c.size * c.size, c.size * c.size, c.size * c.size);
}

} // namespace

std::vector<std::string> Host::searchFiles(const std::string &rel, bool stock, bool *fromStock)
{
    std::vector<std::string> out;
    const std::string *bases[] = {&options_.root, &options_.ownDir,
                                  stock ? &options_.stockDir : nullptr};
    for (const std::string *base : bases) {
        if (!base || base->empty())
            continue;
        std::string p = finder_.find(*base, rel);
        if (p.empty() || (!out.empty() && out.back() == p))
            continue;
        if (out.empty() && fromStock)
            *fromStock = base == &options_.stockDir;
        out.push_back(p);
    }
    return out;
}

std::string Host::searched(bool stock) const
{
    // The root by its path; the runner's folders by what they are, which
    // reads the same in every build.
    std::vector<std::string> places;
    if (!options_.root.empty())
        places.push_back("under " + options_.root);
    if (!options_.ownDir.empty())
        places.push_back("beside palvane-sim");
    if (stock && !options_.stockDir.empty())
        places.push_back("among its stock classes");
    std::string text;
    for (size_t i = 0; i < places.size(); ++i)
        text += (i == 0 ? "" : i + 1 == places.size() ? " or " : ", ") + places[i];
    if (options_.root.empty())
        text += std::string(text.empty() ? "" : "; ") +
                "no folder above the scenario holds Config/Vessels (--root names the simulator's)";
    return text;
}

namespace {

// Class files read before, by path: a session that finds one with the size
// and the time of its last write it had when it was read takes what was
// parsed then, without reading it again. So a process reads each class file
// once while it stays as it was (one written over in place, to the same
// size, within one tick of the file system's clock is not noticed). The
// notices of its reading are told again.
struct ParsedClass {
    bool stamped = false; // size and time known
    std::uintmax_t size = 0;
    fs::file_time_type time{};
    VesselClass parsed; // no name, no module; className empty when the file has none
    Notices notices;
};

std::map<std::string, ParsedClass> &parsedClasses()
{
    static std::map<std::string, ParsedClass> cache;
    return cache;
}

const ParsedClass &parseClass(const std::string &path, const std::string &file, int line)
{
    constexpr size_t kMaxClasses = 64;
    std::error_code sized, timed;
    std::uintmax_t size = fs::file_size(path, sized);
    fs::file_time_type time = fs::last_write_time(path, timed);
    bool stamped = !sized && !timed;
    std::map<std::string, ParsedClass> &cache = parsedClasses();
    auto it = cache.find(path);
    if (stamped && it != cache.end() && it->second.stamped && it->second.size == size &&
        it->second.time == time)
        return it->second;
    if (it != cache.end())
        cache.erase(it);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw InputError(file, line, "cannot read class file " + path);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ParsedClass p;
    readClassFile(bytes, path, p.parsed, p.notices); // a bad file throws and is not kept
    p.stamped = stamped;
    p.size = size;
    p.time = time;
    if (cache.size() >= kMaxClasses)
        cache.clear();
    return cache[path] = std::move(p);
}

} // namespace

VesselClass *Host::readClass(const std::string &name, const std::string &file, int line)
{
    for (auto &c : classes_)
        if (iequals(c->name, name))
            return c.get();
    std::string rel = "Config/Vessels/" + name + ".cfg";
    bool stock = false;
    std::vector<std::string> found = searchFiles(rel, true, &stock);
    if (found.empty())
        throw InputError(file, line,
                         "unknown vessel class " + name + " (no " + rel + " " + searched(true) +
                             ")");
    const std::string &path = found.front();
    if (stock)
        notice(file, line,
               "class " + name + ": no " + rel + " " + searched(false) +
                   "; the stand-in's stock class file is taken (Stock/" + rel +
                   " beside palvane-sim), not the simulator's own");
    const ParsedClass &p = parseClass(path, file, line);
    noteRead(path);
    for (const auto &[at, message] : p.notices)
        notice(path, at, message);
    auto c = std::make_unique<VesselClass>(p.parsed);
    c->name = name;
    if (c->className.empty())
        c->className = name;
    c->file = path;
    classes_.push_back(std::move(c));
    return classes_.back().get();
}

VesselClass *Host::findClass(const std::string &name, const std::string &file, int line)
{
    VesselClass *c = readClass(name, file, line);
    if (!c->moduleResolved && !c->moduleName.empty())
        c->module = loadModule(*c);
    c->moduleResolved = true;
    return c;
}

Module *Host::loadModule(const VesselClass &c)
{
    const std::string &name = c.moduleName, &file = c.file;
    const int line = c.moduleLine;
    for (auto &m : modules_)
        if (iequals(m->name, name))
            return m.get();
    auto m = std::make_unique<Module>();
    m->name = name;
    auto linked = options_.linkedModules.find(name);
    if (linked != options_.linkedModules.end()) {
        m->exports = linked->second;
        if (!m->exports.ovcInit)
            throw InputError(file, line, "linked module " + name + " has no ovcInit");
#if defined(_WIN32)
        m->instance = GetModuleHandleA(nullptr);
#else
        // Any address that is the module's alone will do as its instance.
        m->instance = reinterpret_cast<HINSTANCE>(m.get());
#endif
#if defined(PALVANE_HAVE_SUBSET)
        if (!m->exports.resources.empty())
            win32::registerResources(m->instance, m->exports.resources);
#endif
        nameHandle(m->instance, "module " + name);
        modules_.push_back(std::move(m));
        InitLib(modules_.back()->instance);
        return modules_.back().get();
    }
    std::string rel = "Modules/" + name + moduleSuffix;
    std::vector<std::string> found = searchFiles(rel);
    // A pilot's folder holds modules built for the simulator, which do not
    // load here: the runner's own folder may still have one that does.
    for (const std::string &path : found) {
        m->handle = LoadLibraryA(path.c_str());
        if (m->handle) {
            m->path = path;
            break;
        }
    }
    if (!m->handle) {
        notice(file, line,
               "module " + name +
                   (found.empty() ? " is not there (not in Modules " + searched(false) + ")"
                                  : " does not load here (" + found.front() + ")") +
                   ": class " + c.className + " runs as a plain vessel from its class file");
        return nullptr;
    }
    m->instance = reinterpret_cast<HINSTANCE>(m->handle);
    nameHandle(m->instance, "module " + name);
    ModuleExports &e = m->exports;
    e.InitModule = proc<void (*)(HINSTANCE)>(m->handle, "InitModule");
    e.ExitModule = proc<void (*)(HINSTANCE)>(m->handle, "ExitModule");
    e.ovcInit = proc<VESSEL *(*)(OBJHANDLE, int)>(m->handle, "ovcInit");
    e.ovcExit = proc<void (*)(VESSEL *)>(m->handle, "ovcExit");
    e.GetModuleVersion = proc<int (*)()>(m->handle, "GetModuleVersion");
    e.secInit = proc<void (*)(HWND, OBJHANDLE)>(m->handle, "secInit");
    if (!e.ovcInit) {
        FreeLibrary(m->handle);
        throw InputError(file, line, "module " + m->path + " has no ovcInit");
    }
    modules_.push_back(std::move(m));
    return modules_.back().get();
}

std::vector<std::string> Host::inputFolders() const
{
    std::vector<std::string> out;
    for (const std::string *base : {&options_.root, &options_.ownDir})
        if (!base->empty())
            for (const char *folder : {"Config", "Modules"})
                out.push_back((fs::path(*base) / folder).string());
    if (!options_.stockDir.empty())
        out.push_back(options_.stockDir);
    return out;
}

std::vector<std::string> Host::inputFiles() const
{
    std::vector<std::string> out;
    if (!scenarioPath_.empty())
        out.push_back(scenarioPath_);
    for (auto &c : classes_)
        out.push_back(c->file);
    std::error_code ec;
    for (auto &m : modules_) {
        std::string rc = m->path.empty() ? m->exports.resources
                                         : fs::path(m->path).replace_extension(".rc").string();
        for (const std::string &f : {m->path, rc})
            if (!f.empty() && fs::exists(f, ec))
                out.push_back(f);
    }
    return out;
}

} // namespace sim

void InitLib(HINSTANCE hModule)
{
    SIM_SEAM("host", "InitLib", sim::handleJson(hModule));
    // A module linked into the process has no exports of its own to look up.
    void (*init)(HINSTANCE) = nullptr;
    if (sim::HostInternals *host = sim::HostInternals::current())
        for (sim::Module *m : host->moduleList())
            if (m->instance == hModule && !m->handle)
                init = m->exports.InitModule;
    if (!init)
        init = sim::proc<void (*)(HINSTANCE)>(reinterpret_cast<HMODULE>(hModule), "InitModule");
    if (init) {
        sim::ModuleScope scope;
        init(hModule);
    }
}
