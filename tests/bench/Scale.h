// Growth with the size of the world: start, frame, end and peak memory of
// worlds of 10, 100 and 1000 decks of 20 payloads, the frame beside its
// floor (one read pass over that much memory), the editor's candidate list;
// and a session's start and end up to 50000 vessels.
#ifndef PALVANE_TESTS_BENCH_SCALE_H
#define PALVANE_TESTS_BENCH_SCALE_H

namespace bench {

// Prints the table; worlds with more than maxDecks decks are left out.
int Scale(int maxDecks);

} // namespace bench

#endif
