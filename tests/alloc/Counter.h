// Counts heap allocations: the global operator new and the C allocator of
// the whole process are replaced, and an allocation counts while counting is
// on and, for Scope::Module, sim::inModule() is true, so that what the
// stand-ins allocate for themselves is left out; Scope::Everything counts
// every allocation of the process.
#ifndef PALVANE_TESTS_ALLOC_COUNTER_H
#define PALVANE_TESTS_ALLOC_COUNTER_H

#include <string>

namespace alloc {

struct Counts {
    long news = 0;    // operator new, every form
    long mallocs = 0; // malloc, calloc, realloc, aligned forms
    long total() const { return news + mallocs; }
};

enum class Scope { Module, Everything };

// Counts while alive.
class Counting {
public:
    explicit Counting(Scope scope = Scope::Module);
    ~Counting();
    Counting(const Counting &) = delete;
    Counting &operator=(const Counting &) = delete;
    Counts counts() const;
    // Where the first counted allocation was made, one frame a line.
    std::string firstStack() const;
};

} // namespace alloc

#endif
