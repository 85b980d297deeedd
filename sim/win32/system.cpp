// Modules, errors and what a user would see outside the windows: libraries
// loaded with dlopen under their Windows names ("X.dll" is X.so or libX.so),
// module handles that are load addresses as on Windows, the last error,
// message boxes answered by configuration, beeps and shell opens recorded as
// events. Left out: ordinals, resources other than dialogs, DLL search order
// beyond the folders listed in addModuleFolder's comment, threads.
#include "host/win32subset.h"
#include "wnd.h"

#include <dirent.h>
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <set>

namespace sim::win32 {

namespace {

// One value for the whole process. The calls here write it when they fail and don't clear it when
// they succeed, so it tells something only after a failure.
DWORD g_lastError = 0;
int g_answer = IDNO;
// Keys are the bare file name without its folder, so a name given with a path or in another case
// still hits.
std::set<std::string> g_hidden; // upper case
std::vector<std::string> g_folders;
// Keyed by load address, which is what callers hold as HMODULE. The count equals the dlopen
// references taken by LoadLibraryA and not yet given back; modules loaded in other ways have no
// entry, and reset() leaves the map alone.
std::map<HMODULE, std::pair<void *, int>> g_loaded; // dlopen handle, LoadLibraryA count

std::string baseName(const std::string &path)
{
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// No slash gives the current folder. For "/x.so" the result is empty, and fileInFolder's added
// slash leads back to the root.
std::string folderOf(const std::string &path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

bool endsWithNoCase(const std::string &s, const char *suffix)
{
    size_t n = std::strlen(suffix);
    // The length test comes first: with a string shorter than the suffix, the subtraction would
    // wrap around.
    return s.size() >= n && compareNoCase(s.substr(s.size() - n), suffix) == 0;
}

// The files that stand for a Windows library name.
std::vector<std::string> fileNamesFor(const std::string &name)
{
    // "Vorrel.dll" and "Vorrel" both give "Vorrel.so", then "libVorrel.so", in the order they are
    // tried. A name that already ends in ".so" stands for itself alone.
    std::string stem = name;
    if (endsWithNoCase(stem, ".dll"))
        stem.resize(stem.size() - 4);
    else if (endsWithNoCase(stem, ".so"))
        return {stem};
    return {stem + ".so", "lib" + stem + ".so"};
}

// A null base means nothing was found.
struct Found {
    HMODULE base = nullptr;
    std::string path;
};

// Walks the loaded objects: the one with that load address, or (base null)
// the one whose file name is among names.
Found findLoaded(HMODULE base, const std::vector<std::string> *names)
{
    // dl_iterate_phdr takes a plain function pointer, so its lambda can't capture; the question
    // and the answer travel through the data pointer.
    struct Query {
        HMODULE base;
        const std::vector<std::string> *names;
        Found found;
    } q{base, names, {}};
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *data) {
            auto *q = static_cast<Query *>(data);
            ElfW(Addr) low = ~static_cast<ElfW(Addr)>(0);
            for (int i = 0; i < info->dlpi_phnum; ++i)
                if (info->dlpi_phdr[i].p_type == PT_LOAD)
                    low = std::min(low, info->dlpi_phdr[i].p_vaddr);
            // dlpi_addr is the offset added to the file's addresses, not the start of the module.
            // An executable linked at 0x400040 with offset 0 starts at page 0x400000. The sum has
            // to equal dladdr's dli_fbase, because handles from both sources are compared.
            auto objBase = reinterpret_cast<HMODULE>(info->dlpi_addr +
                                                     (low & ~static_cast<ElfW(Addr)>(0xFFF)));
            std::string path = info->dlpi_name ? info->dlpi_name : "";
            bool match = q->names ? std::any_of(q->names->begin(), q->names->end(),
                                                [&](const std::string &n) {
                                                    return !path.empty() && baseName(path) == n;
                                                })
                                  : objBase == q->base;
            // Zero goes on to the next object, anything else ends the walk, so the first match
            // wins.
            if (!match)
                return 0;
            q->found = {objBase, path};
            return 1;
        },
        &q);
    // The loader lists the main program with an empty name. readlink writes no terminator, hence
    // the explicit length.
    if (q.found.base && q.found.path.empty()) { // the executable
        char exe[4096];
        ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
        if (n > 0)
            q.found.path.assign(exe, static_cast<size_t>(n));
    }
    return q.found;
}

HMODULE baseOfHandle(void *handle)
{
    // A dlopen handle is opaque, not an address. The link map's l_ld points at the dynamic section
    // inside the object, and dladdr turns that into the load address. l_addr would not do: it is
    // the same offset as dlpi_addr, zero for an executable at a fixed address.
    link_map *lm = nullptr;
    Dl_info info;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &lm) != 0 || !lm || !dladdr(lm->l_ld, &info))
        return nullptr;
    return static_cast<HMODULE>(info.dli_fbase);
}

// Folders LoadLibraryA looks in: the executable's, the stand-in simulator's,
// then the ones the host added.
std::vector<std::string> searchFolders()
{
    // The first two are the process's for its whole life: looked up once.
    static const std::vector<std::string> own = [] {
        std::vector<std::string> dirs;
        char buf[4096];
        ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
        if (n > 0)
            dirs.push_back(folderOf(std::string(buf, static_cast<size_t>(n))));
        Dl_info self;
        // The address of a function defined here tells which binary contains this code.
        if (dladdr(reinterpret_cast<void *>(&LoadLibraryA), &self) && self.dli_fname)
            dirs.push_back(folderOf(self.dli_fname));
        return dirs;
    }();
    // A copy, so that the host's folders, which can change between calls, don't pile up in the
    // static list.
    std::vector<std::string> dirs = own;
    dirs.insert(dirs.end(), g_folders.begin(), g_folders.end());
    return dirs;
}

// The file of that name in the folder, its case ignored as on Windows.
std::string fileInFolder(const std::string &dir, const std::string &name)
{
    // The exact spelling is tried first: it saves reading the folder and decides between files
    // that differ only in case.
    std::string exact = dir + "/" + name;
    if (access(exact.c_str(), R_OK) == 0)
        return exact;
    std::string found;
    // A folder that can't be opened counts as one without the file; an empty result means not
    // found.
    if (DIR *d = opendir(dir.c_str())) {
        while (dirent *e = readdir(d))
            if (compareNoCase(e->d_name, name) == 0) {
                found = dir + "/" + e->d_name;
                break;
            }
        closedir(d);
    }
    return found;
}

int answerFor(UINT type)
{
    bool yes = g_answer == IDYES;
    // A configured answer other than IDYES or IDNO is passed on as it is, whatever buttons the box
    // has.
    if (g_answer != IDYES && g_answer != IDNO)
        return g_answer;
    // The mask drops icon and default-button flags: MB_YESNO | MB_ICONQUESTION is 0x24 and becomes
    // 4, which lands in the default case together with MB_YESNOCANCEL.
    switch (type & MB_TYPEMASK) {
    case MB_OK:
        return IDOK;
    case MB_OKCANCEL:
        return yes ? IDOK : IDCANCEL;
    case MB_ABORTRETRYIGNORE:
        return yes ? IDRETRY : IDABORT;
    case MB_RETRYCANCEL:
        return yes ? IDRETRY : IDCANCEL;
    case MB_CANCELTRYCONTINUE:
        return yes ? IDCONTINUE : IDCANCEL;
    default:
        return yes ? IDYES : IDNO;
    }
}

} // namespace

std::string moduleFileName(HMODULE module) { return findLoaded(module, nullptr).path; }

void hideLibrary(const std::string &name, bool hidden)
{
    // The extension is part of the key: hiding "Vorrel.dll" doesn't affect a load of "Vorrel".
    // GetModuleHandleA doesn't look at this set, so a library loaded earlier can still be found
    // there.
    if (hidden)
        g_hidden.insert(upper(baseName(name)));
    else
        g_hidden.erase(upper(baseName(name)));
}

void addModuleFolder(const std::string &folder) { g_folders.push_back(folder); }

void setMessageBoxAnswer(int answer) { g_answer = answer; }

void resetConfiguration()
{
    g_hidden.clear();
    g_folders.clear();
    g_answer = IDNO;
    clearResources();
}

void reset()
{
    // forgetWindows drops its drawing DC without deleting it and relies on forgetGdiObjects for
    // that, so the two belong together. The last error is cleared after them, which also wipes
    // whatever they may have set.
    forgetDialogFonts();
    forgetWindows();
    forgetGdiObjects();
    g_lastError = 0;
    resetConfiguration();
}

} // namespace sim::win32

using namespace sim::win32;

extern "C" {

DWORD WINAPI GetLastError(void)
{
    SIM_WIN32_SEAM(GetLastError);
    return g_lastError;
}

void WINAPI SetLastError(DWORD code)
{
    SIM_WIN32_SEAM(SetLastError, code);
    g_lastError = code;
}

HMODULE WINAPI LoadLibraryA(LPCSTR name)
{
    SIM_WIN32_SEAM(LoadLibraryA, name);
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::string file = name;
    // Asked before the search, so even a library that is already loaded seems missing while
    // hidden.
    if (g_hidden.count(upper(baseName(file)))) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    std::vector<std::string> dirs;
    // A name with a folder is looked for in that folder alone.
    if (file.find_first_of("/\\") != std::string::npos)
        dirs.push_back(folderOf(file));
    else
        dirs = searchFolders();
    // Each folder is tried with all spellings before the next folder gets its turn, so the folder
    // order outranks the file name.
    for (const std::string &dir : dirs)
        for (const std::string &cand : fileNamesFor(baseName(file))) {
            std::string path = fileInFolder(dir, cand);
            if (path.empty())
                continue;
            // RTLD_NOW makes an unresolved symbol fail the load here instead of at a later call;
            // RTLD_LOCAL keeps the module's symbols from serving other libraries.
            void *h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
            HMODULE base = h ? baseOfHandle(h) : nullptr;
            // A file that exists but can't be loaded doesn't end the search; the next candidate
            // may work.
            if (!base) {
                if (h)
                    dlclose(h);
                continue;
            }
            // A new entry starts with count 0. Loading the same library twice gives the same base
            // and a count of 2, matching the two references dlopen holds.
            auto &entry = g_loaded[base];
            entry.first = h;
            ++entry.second;
            return base;
        }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

BOOL WINAPI FreeLibrary(HMODULE module)
{
    SIM_WIN32_SEAM(FreeLibrary, module);
    auto it = g_loaded.find(module);
    if (it == g_loaded.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Copied out first, since erasing the entry invalidates the iterator. Each call gives back one
    // dlopen reference, and the loader unloads the library when none is left.
    void *h = it->second.first;
    if (--it->second.second == 0)
        g_loaded.erase(it);
    dlclose(h);
    return TRUE;
}

FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR name)
{
    SIM_WIN32_SEAM(GetProcAddress, module, name);
    // An ordinal is a small number in place of a pointer and must not reach dlsym, which would
    // read it as a string.
    if (!name || IS_INTRESOURCE(name)) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    // A module may ask for its own exports while it is being loaded, before
    // LoadLibraryA (or the host's dlopen) has returned its handle.
    Found obj = findLoaded(module, nullptr);
    if (!module || !obj.base) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // RTLD_NOLOAD gives a handle only for what is already loaded and adds a reference. The dlclose
    // below returns just that one, so the module stays and the symbol's address remains valid.
    void *h = dlopen(obj.path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    void *sym = h ? dlsym(h, name) : nullptr;
    if (h)
        dlclose(h);
    // Only the module's own exports count, not those of the libraries it uses.
    Dl_info info;
    if (!sym || !dladdr(sym, &info) || info.dli_fbase != module) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(sym);
}

HMODULE WINAPI GetModuleHandleA(LPCSTR name)
{
    SIM_WIN32_SEAM(GetModuleHandleA, name);
    if (!name) {
        // A null name means the executable, which dlopen also names with null.
        void *main = dlopen(nullptr, RTLD_LAZY);
        return main ? baseOfHandle(main) : nullptr;
    }
    // The folder is ignored: any loaded object with a matching file name counts, also one the host
    // loaded itself.
    std::vector<std::string> names = fileNamesFor(baseName(name));
    Found f = findLoaded(nullptr, &names);
    if (!f.base)
        SetLastError(ERROR_MOD_NOT_FOUND);
    return f.base;
}

BOOL WINAPI GetModuleHandleExA(DWORD flags, LPCSTR name, HMODULE *out)
{
    SIM_WIN32_SEAM(GetModuleHandleExA, flags, name, out);
    if (!out) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *out = nullptr;
    // With this flag name is not a string but an address somewhere inside the wanted module.
    if (flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS) {
        Dl_info info;
        if (!dladdr(name, &info) || !info.dli_fbase) {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return FALSE;
        }
        *out = static_cast<HMODULE>(info.dli_fbase);
    } else {
        *out = GetModuleHandleA(name);
    }
    return *out != nullptr;
}

DWORD WINAPI GetModuleFileNameA(HMODULE module, LPSTR buf, DWORD size)
{
    SIM_WIN32_SEAM(GetModuleFileNameA, module, buf, size);
    std::string path = moduleFileName(module ? module : GetModuleHandleA(nullptr));
    if (path.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    if (!buf || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // Equal lengths are too short as well, because the terminator needs a byte: a path of 10
    // characters with size 10 yields 9 characters and returns 10; size 11 holds it all.
    if (path.size() >= size) { // cut and terminated, as since Windows Vista
        std::memcpy(buf, path.data(), size - 1);
        buf[size - 1] = 0;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::memcpy(buf, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
}

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    SIM_WIN32_SEAM(MessageBoxA, owner, text, caption, type);
    // No box is shown and nothing waits: the answer is fixed first, so that the recorded event can
    // carry it.
    int answer = answerFor(type);
    sim::emitMessageBox(caption, text, type, answer);
    return answer;
}

BOOL WINAPI MessageBeep(UINT type)
{
    SIM_WIN32_SEAM(MessageBeep, type);
    sim::emitBeep(type);
    return TRUE;
}

HINSTANCE WINAPI ShellExecuteA(HWND hwnd, LPCSTR operation, LPCSTR file, LPCSTR parameters,
                               LPCSTR directory, INT show)
{
    SIM_WIN32_SEAM(ShellExecuteA, hwnd, operation, file, parameters, directory, show);
    sim::emitShell(operation, file, parameters, directory, show);
    return reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(42)); // above 32: opened
}

} // extern "C"
