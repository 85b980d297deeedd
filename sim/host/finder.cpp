#include "finder.h"

#include <filesystem>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace sim {

std::string lowerAscii(std::string s)
{
    for (char &c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

const std::map<std::string, std::string> &FileFinder::listing(const std::string &folder)
{
    auto it = folders_.find(folder);
    if (it != folders_.end())
        return it->second;
    std::map<std::string, std::string> &names = folders_[folder];
    std::error_code ec;
    // Of two names that differ only in case, the one that sorts first wins,
    // whatever order the folder lists them in.
    for (fs::directory_iterator d(folder, ec), end; !ec && d != end; d.increment(ec)) {
        std::string name = d->path().filename().string();
        auto [at, fresh] = names.emplace(lowerAscii(name), name);
        if (!fresh && name < at->second)
            at->second = name;
    }
    return names;
}

std::string FileFinder::find(const std::string &base, const std::string &rel)
{
    // Every session of a process looks up the same classes: a file found
    // before is found again while it is there.
    constexpr size_t kMaxFound = 256;
    static std::map<std::pair<std::string, std::string>, std::string> found;
    std::error_code ec;
    auto key = std::make_pair(base, rel);
    auto before = found.find(key);
    if (before != found.end()) {
        if (fs::is_regular_file(before->second, ec))
            return before->second;
        found.erase(before);
    }
    std::string p = search(base, rel);
    if (!p.empty()) {
        if (found.size() >= kMaxFound)
            found.clear();
        found.emplace(std::move(key), p);
    }
    return p;
}

std::string FileFinder::search(const std::string &base, const std::string &rel)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : rel + "/") {
        if (c != '/' && c != '\\') {
            part += c;
            continue;
        }
        // A class or module name never leaves the folder it is looked up in.
        if (part == ".." || part.find(':') != std::string::npos)
            return "";
        if (!part.empty() && part != ".")
            parts.push_back(part);
        part.clear();
    }
    if (parts.empty())
        return "";
    // Joined with '/', which every build reads, so that a path reads the
    // same in messages on Linux and on Windows.
    std::error_code ec;
    std::string p = base == "." ? "" : base;
    for (const std::string &name : parts) {
        std::string folder = p.empty() ? "." : p;
        if (!p.empty() && p.back() != '/' && p.back() != '\\')
            p += '/';
        if (fs::exists(p + name, ec)) {
            p += name;
            continue;
        }
        const auto &names = listing(folder);
        auto it = names.find(lowerAscii(name));
        if (it == names.end())
            return "";
        p += it->second;
    }
    return fs::is_regular_file(p, ec) ? p : "";
}

} // namespace sim
