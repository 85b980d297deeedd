/*
 * Replaces the allocation functions of C and C++ with ones that tally a call and pass it on to
 * glibc's __libc_ functions. The allocating hooks go through Note, which decides whether the call
 * counts and keeps the stack of the first that does. A Counting object resets this state and
 * switches it on; its destructor switches it off. The state is plain globals, so a second Counting
 * object restarts the counts of the first.
 */
#include "Counter.h"

#include "host/journal.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <cstdio>

#include <cstdlib>
#include <new>

extern "C" {
// Called directly because malloc and its kin are replaced below: going through them would count an
// operator new a second time, as a malloc.
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);
void *__libc_memalign(size_t, size_t);
void __libc_free(void *);
}

namespace {

bool g_on = false;
bool g_everything = false;
bool g_inHook = false;
long g_news = 0, g_mallocs = 0;
void *g_stack[32];
int g_depth = 0;

// Tests g_on first, so sim::inModule() is asked only while counting. g_inHook keeps what backtrace
// allocates from being counted or from entering here again.
void Note(long &counter)
{
    if (!g_on || g_inHook || (!g_everything && !sim::inModule()))
        return;
    g_inHook = true;
    // Both counters are still 0 only at the first counted call, so this must come before the
    // increment; later calls leave g_stack alone.
    if (g_news + g_mallocs == 0)
        g_depth = backtrace(g_stack, 32);
    ++counter;
    g_inHook = false;
}

void *New(size_t n)
{
    Note(g_news);
    // A size of 0 asks for 1 byte, so null can only mean failure.
    void *p = __libc_malloc(n ? n : 1);
    if (!p)
        throw std::bad_alloc();
    return p;
}

void *AlignedNew(size_t n, std::align_val_t a)
{
    Note(g_news);
    void *p = __libc_memalign(static_cast<size_t>(a), n ? n : 1);
    if (!p)
        throw std::bad_alloc();
    return p;
}

} // namespace

extern "C" {
void *malloc(size_t n)
{
    Note(g_mallocs);
    return __libc_malloc(n);
}
void *calloc(size_t n, size_t size)
{
    Note(g_mallocs);
    return __libc_calloc(n, size);
}
void *realloc(void *p, size_t n)
{
    // Counts one per call, whether the block grows in place, moves or cannot be had.
    Note(g_mallocs);
    return __libc_realloc(p, n);
}
void *memalign(size_t align, size_t n)
{
    Note(g_mallocs);
    return __libc_memalign(align, n);
}
void *aligned_alloc(size_t align, size_t n)
{
    Note(g_mallocs);
    return __libc_memalign(align, n);
}
int posix_memalign(void **out, size_t align, size_t n)
{
    Note(g_mallocs);
    void *p = __libc_memalign(align, n);
    if (!p)
        return 12; // ENOMEM
    *out = p;
    return 0;
}
// Releases are not counted. Blocks from every hook come from the __libc_ family, so free and all
// forms of delete can end in __libc_free.
void free(void *p) { __libc_free(p); }
}

void *operator new(size_t n) { return New(n); }
void *operator new[](size_t n) { return New(n); }
// Cannot share New, which throws: here a failure is returned as null.
void *operator new(size_t n, const std::nothrow_t &) noexcept
{
    Note(g_news);
    return __libc_malloc(n ? n : 1);
}
void *operator new[](size_t n, const std::nothrow_t &) noexcept
{
    Note(g_news);
    return __libc_malloc(n ? n : 1);
}
void *operator new(size_t n, std::align_val_t a) { return AlignedNew(n, a); }
void *operator new[](size_t n, std::align_val_t a) { return AlignedNew(n, a); }
void operator delete(void *p) noexcept { __libc_free(p); }
void operator delete[](void *p) noexcept { __libc_free(p); }
void operator delete(void *p, size_t) noexcept { __libc_free(p); }
void operator delete[](void *p, size_t) noexcept { __libc_free(p); }
void operator delete(void *p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void *p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete(void *p, size_t, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void *p, size_t, std::align_val_t) noexcept { __libc_free(p); }

namespace alloc {

Counting::Counting(Scope scope)
{
    // The unwinder and the seam state are loaded now, not inside a hook.
    void *warm[2];
    backtrace(warm, 2);
    (void)sim::inModule();
    g_news = g_mallocs = 0;
    g_depth = 0;
    g_everything = scope == Scope::Everything;
    // Switched on last, so that nothing done above is counted.
    g_on = true;
}

Counting::~Counting() { g_on = false; }

Counts Counting::counts() const { return {g_news, g_mallocs}; }

std::string Counting::firstStack() const
{
    // Building the report allocates, so counting pauses and then returns to its former state; a
    // caller may ask in the middle of a count.
    bool was = g_on;
    g_on = false;
    // Names and lines from addr2line where it is there; the module is
    // linked in with hidden symbols, so the dynamic symbols do not name it.
    std::string out;
    for (int i = 0; i < g_depth; ++i) {
        Dl_info info;
        char line[512] = "";
        if (dladdr(g_stack[i], &info) && info.dli_fname) {
            char command[1024];
            // addr2line is given the offset from the load base: a frame at 0x7f0000001234 in a
            // module loaded at 0x7f0000000000 is looked up as 0x1234.
            std::snprintf(command, sizeof command, "addr2line -C -f -p -e '%s' %#lx 2>/dev/null",
                          info.dli_fname,
                          static_cast<unsigned long>(static_cast<char *>(g_stack[i]) -
                                                     static_cast<char *>(info.dli_fbase)));
            if (FILE *f = popen(command, "r")) {
                if (!std::fgets(line, sizeof line, f))
                    line[0] = '\0';
                pclose(f);
            }
            // An unknown place comes back as question marks, and a failed command leaves the line
            // empty; both fall back to the module's path and the raw address.
            if (!line[0] || line[0] == '?')
                std::snprintf(line, sizeof line, "%s+%p\n", info.dli_fname, g_stack[i]);
        }
        out += std::string("  ") + (line[0] ? line : "?\n");
    }
    g_on = was;
    return out;
}

} // namespace alloc
