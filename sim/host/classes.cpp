// Vessel classes and their modules. A class is Config/Vessels/<Class>.cfg
// ("Key = Value" lines, ';' starts a comment) with ClassName, an optional
// Module and, for a class without a module, Size, EmptyMass, PMI and
// CrossSections. Files are looked up under the simulator root, then in the
// runner's own folder. A module is Modules/<Module>.so (.dll on Windows),
// loaded with LoadLibraryA and entered only through its exports; its load
// runs InitLib from the module's own entry. Leaves out every other class key
// (meshes, thrusters, propellant).
#include "host.h"
#include "text.h"

#include <filesystem>
#include <fstream>

#if !defined(_WIN32)
#include "win32/subset.h"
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

} // namespace

std::string Host::searchFile(const std::string &rel) const
{
    std::error_code ec;
    for (const std::string &base : {options_.root, options_.ownDir}) {
        if (base.empty())
            continue;
        fs::path p = fs::path(base) / rel;
        if (fs::is_regular_file(p, ec))
            return p.string();
    }
    return "";
}

VesselClass *Host::findClass(const std::string &name, const std::string &file, int line)
{
    for (auto &c : classes_)
        if (c->name == name)
            return c.get();
    std::string path = searchFile("Config/Vessels/" + name + ".cfg");
    if (path.empty())
        throw InputError(file, line, "unknown vessel class " + name + " (no Config/Vessels/" + name +
                                         ".cfg)");
    std::ifstream in(path);
    if (!in)
        throw InputError(file, line, "cannot read class file " + path);

    auto c = std::make_unique<VesselClass>();
    c->name = name;
    c->className = name;
    c->file = path;
    std::string moduleName;
    int moduleLine = 0;
    bool size = false, mass = false, pmi = false, cs = false;
    int n = 0;
    for (std::string l; std::getline(in, l);) {
        ++n;
        l = trim(l.substr(0, l.find(';')));
        if (l.empty())
            continue;
        size_t eq = l.find('=');
        if (eq == std::string::npos)
            throw InputError(path, n, "expected KEY = VALUE");
        std::string key = trim(l.substr(0, eq)), value = trim(l.substr(eq + 1));
        auto numbers = [&](double *out, int count, bool &seen) {
            if (!parseNumbers(value, out, count))
                throw InputError(path, n, key + (count == 1 ? " needs a number" : " needs three numbers"));
            seen = true;
        };
        if (iequals(key, "ClassName")) {
            if (value.empty())
                throw InputError(path, n, "ClassName needs a value");
            c->className = value;
        } else if (iequals(key, "Module")) {
            moduleName = value;
            moduleLine = n;
        } else if (iequals(key, "Size")) {
            numbers(&c->size, 1, size);
        } else if (iequals(key, "EmptyMass")) {
            numbers(&c->emptyMass, 1, mass);
        } else if (iequals(key, "PMI")) {
            numbers(c->pmi.data, 3, pmi);
        } else if (iequals(key, "CrossSections")) {
            numbers(c->cs.data, 3, cs);
        }
    }
    if (moduleName.empty()) {
        const char *missing = !size ? "Size" : !mass ? "EmptyMass" : !pmi ? "PMI" : !cs ? "CrossSections" : nullptr;
        if (missing)
            throw InputError(path, n, std::string("class without a module needs ") + missing);
    } else {
        c->module = loadModule(moduleName, path, moduleLine);
    }
    classes_.push_back(std::move(c));
    return classes_.back().get();
}

Module *Host::loadModule(const std::string &name, const std::string &file, int line)
{
    for (auto &m : modules_)
        if (m->name == name)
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
    m->path = searchFile(rel);
    if (m->path.empty())
        throw InputError(file, line, "module " + name + " not found (" + rel + ")");
    m->handle = LoadLibraryA(m->path.c_str());
    if (!m->handle)
        throw InputError(file, line, "cannot load module " + m->path);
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
    if (sim::Host *host = sim::Host::current())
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
