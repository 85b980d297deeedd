/*
 * Reads input files whole and writes output files so that a failed write leaves the old content in
 * place. Each file that readInputFile opens is remembered through noteRead, and writeWhole asks
 * writeProblem before it touches the disk, so output cannot replace a file the process read, has
 * mapped, or uses as a dialog template. That list lives as long as the process, across sessions.
 * Reading reports trouble by throwing InputError, writing by returning false with an optional
 * reason.
 */
#include "files.h"

#include "finder.h"
#include "host.h"
#include "text.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <vector>

#if defined(_WIN32)
#include <tlhelp32.h>
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace sim {

namespace {

// Returns false so that a caller can set the reason and leave in one statement.
bool fail(std::string *error, const std::string &why)
{
    if (error)
        *error = why;
    return false;
}

std::vector<std::string> &filesRead()
{
    static std::vector<std::string> files;
    return files;
}

#if defined(_WIN32)
// The program that started this one: on Windows the host runs as
// orbiter.exe behind the runner's launcher, palvane-sim.exe.
std::string parentProgram()
{
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snap == INVALID_HANDLE_VALUE)
        return "";
    DWORD parent = 0;
    PROCESSENTRY32 p;
    p.dwSize = sizeof p;
    // Stops at the first entry that yields a nonzero parent id; 0 means not found and skips
    // OpenProcess.
    for (BOOL more = Process32First(snap, &p); more && !parent; more = Process32Next(snap, &p))
        if (p.th32ProcessID == GetCurrentProcessId())
            parent = p.th32ParentProcessID;
    CloseHandle(snap);
    HANDLE h = parent ? OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, parent) : nullptr;
    char path[MAX_PATH];
    // In: the buffer's size. Out: the path's length, which the return uses.
    DWORD n = sizeof path;
    bool ok = h && QueryFullProcessImageNameA(h, 0, path, &n);
    if (h)
        CloseHandle(h);
    return ok ? std::string(path, n) : "";
}
#endif

// Every file mapped into the process: the executable, its libraries, the
// modules loaded since; on Windows also the program that started it.
std::vector<std::string> mappedFiles()
{
    std::vector<std::string> out;
#if defined(_WIN32)
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, 0);
    if (snap == INVALID_HANDLE_VALUE)
        return out;
    MODULEENTRY32 m;
    m.dwSize = sizeof m;
    for (BOOL more = Module32First(snap, &m); more; more = Module32Next(snap, &m))
        out.push_back(m.szExePath);
    CloseHandle(snap);
    if (std::string launcher = parentProgram(); !launcher.empty())
        out.push_back(launcher);
#else
    // "address perms offset dev inode path": the path is what follows the
    // fifth field, and may hold blanks.
    std::ifstream maps("/proc/self/maps");
    for (std::string l; std::getline(maps, l);) {
        // In "7f00-7f10 r-xp 00000000 08:01 123 /usr/lib/a b.so" five words stand before the first
        // slash, so the rest is the path, blank included. Lines without a slash, such as [heap],
        // are skipped.
        size_t slash = l.find('/');
        if (slash == std::string::npos || words(l.substr(0, slash)).size() != 5)
            continue;
        std::string path = l.substr(slash);
        // A library is usually mapped in several neighbouring segments; comparing with the last
        // entry drops those repeats.
        if (out.empty() || out.back() != path)
            out.push_back(path);
    }
#endif
    return out;
}

// A module's dialog templates (the .rc file beside it) and the headers they
// include, which the Win32 subset reads as the module's resources.
void templateFiles(const fs::path &rc, std::vector<std::string> &out, int depth)
{
    std::error_code ec;
    // The depth limit ends headers that include each other in a circle.
    if (depth > 8 || !fs::is_regular_file(rc, ec))
        return;
    out.push_back(rc.string());
    std::ifstream in(rc, std::ios::binary);
    for (std::string l; std::getline(in, l);) {
        std::string t = trim(l);
        if (t.empty() || t[0] != '#' || !keyIs(trim(t.substr(1)), "include", &t))
            continue;
        // Only the quoted form is followed: for "res.h" the quotes are at 0 and 6, giving the 5
        // characters between, looked up beside the including file. An include in angle brackets is
        // passed over.
        size_t open = t.find('"'), close = t.find('"', open + 1);
        if (open == 0 && close != std::string::npos)
            templateFiles(rc.parent_path() / t.substr(1, close - 1), out, depth + 1);
    }
}

bool sameFile(const std::string &a, const std::string &b)
{
    std::error_code ec;
    // Compares the files themselves, not their names, so a link or another spelling of the path
    // still matches. An error counts as different.
    return fs::equivalent(a, b, ec);
}

struct Closer {
    void operator()(std::FILE *f) const { std::fclose(f); }
};

// Why a scenario or script is no text the simulator can read: UTF-16 (two
// bytes a character, most of them NUL), or bytes that are mostly not text.
// A stray NUL or control character here and there is the reader's to tell.
std::string notText(const std::string &text)
{
    // Unsigned, since a plain char may be negative and would then never equal 0xFF.
    const unsigned char *b = reinterpret_cast<const unsigned char *>(text.data());
    size_t n = text.size();
    if (n >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF)))
        return "UTF-16 text (its byte-order mark): the simulator reads one byte a character; "
               "save the file as ANSI or UTF-8";
    if (n >= 4 && ((b[0] && !b[1] && b[2] && !b[3]) || (!b[0] && b[1] && !b[2] && b[3])))
        return "UTF-16 text (a NUL byte beside each letter): the simulator reads one byte a "
               "character; save the file as ANSI or UTF-8";
    size_t sample = std::min(n, size_t(64) << 10), control = 0;
    for (size_t i = 0; i < sample; ++i)
        control += b[i] < 0x20 && b[i] != '\t' && b[i] != '\n' && b[i] != '\r' && b[i] != '\f';
    // Both limits must be passed. In a 100-byte file 9 control characters are enough (9 * 64 =
    // 576); a full sample of 65536 bytes takes 1025.
    if (control > 8 && control * 64 > sample)
        return "not a text file: " + std::to_string(control) + " of its first " +
               std::to_string(sample) + " bytes are control characters";
    return "";
}

} // namespace

void noteRead(const std::string &path)
{
    // A session reads the same files as the one before it: an absolute name
    // already noted needs no normalising.
    static std::vector<std::string> noted;
    // A relative name can mean another file once the working directory changes, so it is resolved
    // each time.
    bool absolute = fs::path(path).is_absolute();
    if (absolute)
        for (const std::string &f : noted)
            if (f == path)
                return;
    if (absolute)
        noted.push_back(path);
    std::error_code ec;
    std::string full = fs::absolute(path, ec).lexically_normal().string();
    std::vector<std::string> &files = filesRead();
    for (const std::string &f : files)
        if (f == full)
            return;
    files.push_back(full);
}

bool isInputFile(const std::string &path)
{
    std::error_code ec;
    if (!fs::exists(path, ec))
        return false;
    // The noted files come first because they are at hand; the mapped ones need a fresh listing
    // and their .rc files read.
    for (const std::string &f : filesRead())
        if (sameFile(path, f))
            return true;
    std::vector<std::string> mapped = mappedFiles();
    for (const std::string &f : mapped) {
        std::vector<std::string> files{f};
        templateFiles(fs::path(f).replace_extension(".rc"), files, 0);
        for (const std::string &g : files)
            if (sameFile(path, g))
                return true;
    }
    return false;
}

bool isDeviceName(const std::string &path)
{
    std::string name = fs::path(path).filename().string();
    // Windows ignores case and extension here, so "out/NUL.txt" is reduced to "nul" and refused.
    // "com1.log" is refused as well, while "com0" and "com10" pass.
    std::string stem = lowerAscii(trim(name.substr(0, name.find('.'))));
    if (stem == "nul" || stem == "con" || stem == "aux" || stem == "prn")
        return true;
    return stem.size() == 4 && (stem.compare(0, 3, "com") == 0 || stem.compare(0, 3, "lpt") == 0) &&
           stem[3] >= '1' && stem[3] <= '9';
}

std::string writeProblem(const std::string &path)
{
    if (isDeviceName(path))
        return "will not write over " + path + ": a Windows device name, not a file";
    std::error_code ec;
    // For a path that does not exist the status is "not found", so the type and permission tests
    // below are false and a new file is allowed.
    fs::file_status s = fs::status(path, ec);
    if (isInputFile(path))
        return "will not write over the input file " + path;
    if (fs::exists(s) && !fs::is_regular_file(s) && !fs::is_directory(s))
        return "will not write over " + path + ": not a regular file";
    // A rename would replace it all the same: its owner made it read-only.
    if (fs::is_regular_file(s) && (s.permissions() & fs::perms::owner_write) == fs::perms::none)
        return "will not write over " + path + ": it is read-only";
    return "";
}

std::string readInputFile(const std::string &path, const std::string &what)
{
    std::error_code ec;
    if (isDeviceName(path))
        throw InputError(path, 0, "a Windows device name, not a " + what + " file");
    if (fs::is_directory(path, ec))
        throw InputError(path, 0, "a folder, not a " + what + " file");
    std::unique_ptr<std::FILE, Closer> f(std::fopen(path.c_str(), "rb"));
    if (!f)
        throw InputError(path, 0, "cannot read the " + what);
    // Noted as soon as it opens, so a file rejected further down is still protected from being
    // written over.
    noteRead(path);
    std::string text;
    try {
        char buf[1 << 16];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f.get())) > 0;) {
            // A device or a pipe may never end: stop at the limit.
            if (text.size() + n > kMaxInputBytes)
                throw InputError(path, 0,
                                 "more than " + std::to_string(kMaxInputBytes >> 20) +
                                     " MiB: too large for a " + what + " file");
            text.append(buf, n);
        }
    } catch (const std::bad_alloc &) {
        throw InputError(path, 0, "out of memory while reading the " + what);
    }
    // fread returns 0 at the end and on an error alike; only ferror tells them apart.
    if (std::ferror(f.get()))
        throw InputError(path, 0, "cannot read the " + what);
    if (std::string why = notText(text); !why.empty())
        throw InputError(path, 0, why);
    return text;
}

bool writeWhole(const std::string &path, const std::string &bytes, std::string *error)
{
    if (std::string why = writeProblem(path); !why.empty())
        return fail(error, why);
    std::error_code ec;
    std::string tmp;
    // Tries path.tmp, then path.tmp1 up to path.tmp99, and never reuses an existing file. Being in
    // the target's folder keeps the final rename on one file system.
    for (int i = 0; tmp.empty() || fs::exists(tmp, ec); ++i) {
        if (i == 100)
            return fail(error, "no free name for a temporary file beside " + path);
        tmp = path + ".tmp" + (i ? std::to_string(i) : "");
    }
    std::FILE *f = std::fopen(tmp.c_str(), "wb");
    if (!f)
        return fail(error, "cannot write " + tmp);
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closing flushes the buffer, so a full disk may show only here. fclose stands first in the
    // test so that the file is closed even after a short write.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        std::remove(tmp.c_str());
        return fail(error, "cannot write " + tmp);
    }
#if defined(_WIN32)
    // The Windows rename refuses an existing target, hence the replace flag; the POSIX one
    // replaces it by itself.
    ok = MoveFileExA(tmp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
#else
    ok = std::rename(tmp.c_str(), path.c_str()) == 0;
#endif
    if (!ok) {
        // The target still has its old content at this point; only the temporary file has to go.
        std::remove(tmp.c_str());
        return fail(error, "cannot rename " + tmp + " to " + path);
    }
    return true;
}

} // namespace sim
