// Reading a scenario or a script that runs out of memory is an error of the
// file, "FILE:0: out of memory while reading ...", never an abort. The test
// executable replaces operator new with one that refuses any allocation
// above a ceiling while a case runs, for the stand-ins' libraries as well,
// and counts the bytes held, so that reading a file of many lines can be
// held to a small multiple of the file's size.
#include "host/host.h"
#include "script.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>

namespace {

size_t g_ceiling = static_cast<size_t>(-1);
size_t g_held = 0, g_peak = 0; // bytes of operator new not yet deleted

} // namespace

void *operator new(size_t n)
{
    void *p = n <= g_ceiling ? std::malloc(n ? n : 1) : nullptr;
    if (!p)
        throw std::bad_alloc();
    g_held += malloc_usable_size(p);
    g_peak = std::max(g_peak, g_held);
    return p;
}
namespace {
void release(void *p)
{
    if (p)
        g_held -= malloc_usable_size(p);
    std::free(p);
}
} // namespace
void operator delete(void *p) noexcept { release(p); }
void operator delete(void *p, size_t) noexcept { release(p); }

namespace {

namespace fs = std::filesystem;

struct Ceiling {
    explicit Ceiling(size_t bytes) { g_ceiling = bytes; }
    ~Ceiling() { g_ceiling = static_cast<size_t>(-1); }
};

TEST(OutOfMemory, ReadingAFileThatDoesNotFitIsAnErrorOfTheFile)
{
    fs::path dir = fs::temp_directory_path() / ("palvane-oom-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    struct Case {
        const char *what;
        std::string text;
        size_t ceiling;
    } cases[] = {
        // The text itself does not fit.
        {"scenario", std::string(4 << 20, 'x'), 1 << 20},
        {"script", std::string(4 << 20, '#'), 1 << 20},
    };
    for (const Case &c : cases) {
        std::string path = (dir / "big").string();
        std::ofstream(path, std::ios::binary) << c.text;
        sim::HostOptions o;
        o.root = dir.string();
        sim::Host host(o);
        std::string what = c.what;
        try {
            Ceiling ceiling(c.ceiling);
            if (what == "scenario")
                host.load(path);
            else
                sim::script::load(path, host, {});
            ADD_FAILURE() << "read whole: " << what << " with a ceiling of " << c.ceiling;
        } catch (const sim::InputError &e) {
            EXPECT_EQ(e.file, path);
            EXPECT_EQ(e.line, 0);
            EXPECT_EQ(e.message, "out of memory while reading the " + what);
        }
    }
    fs::remove_all(dir);
}

// Many lines take no more than the text does: 8 MiB of blank lines, which
// read as a line each would be 8 million strings of 32 bytes and more.
TEST(OutOfMemory, ManyLinesTakeASmallMultipleOfTheFilesSize)
{
    fs::path dir = fs::temp_directory_path() / ("palvane-lines-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const size_t size = 8 << 20;
    std::string path = (dir / "blank").string();
    std::ofstream(path, std::ios::binary) << std::string(size, '\n');
    for (const char *what : {"scenario", "script"}) {
        sim::HostOptions o;
        o.root = dir.string();
        sim::Host host(o);
        size_t before = g_held;
        g_peak = g_held;
        if (std::string(what) == "scenario")
            host.load(path);
        else
            sim::script::load(path, host, {});
        EXPECT_LT(g_peak - before, 6 * size) << what << " read with a peak of " << g_peak - before;
    }
    fs::remove_all(dir);
}

} // namespace
