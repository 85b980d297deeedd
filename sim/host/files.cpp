#include "files.h"

#include <cstdio>
#include <filesystem>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace sim {

namespace {

bool fail(std::string *error, const std::string &why)
{
    if (error)
        *error = why;
    return false;
}

} // namespace

bool writeWhole(const std::string &path, const std::string &bytes, std::string *error)
{
    std::error_code ec;
    std::string tmp;
    for (int i = 0; tmp.empty() || fs::exists(tmp, ec); ++i) {
        if (i == 100)
            return fail(error, "no free name for a temporary file beside " + path);
        tmp = path + ".tmp" + (i ? std::to_string(i) : "");
    }
    std::FILE *f = std::fopen(tmp.c_str(), "wb");
    if (!f)
        return fail(error, "cannot write " + tmp);
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        std::remove(tmp.c_str());
        return fail(error, "cannot write " + tmp);
    }
#if defined(_WIN32)
    ok = MoveFileExA(tmp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
#else
    ok = std::rename(tmp.c_str(), path.c_str()) == 0;
#endif
    if (!ok) {
        std::remove(tmp.c_str());
        return fail(error, "cannot rename " + tmp + " to " + path);
    }
    return true;
}

} // namespace sim
