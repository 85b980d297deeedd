// Growth with the size of the world: the cost of a frame and of the
// editor's candidate list for worlds of up to 1000 decks and 10000 vessels,
// and a session's start and end up to 50000 vessels.
#ifndef PALVANE_TESTS_BENCH_SCALE_H
#define PALVANE_TESTS_BENCH_SCALE_H

namespace bench {

// Prints the table; worlds with more than maxDecks decks are left out.
int Scale(int maxDecks);

} // namespace bench

#endif
