// Breaking and splitting vertical lists outside the page builder's loop:
// the best break of a list for a given height, the split-box command, and
// the cleaning of the top of what remains after a split.
#pragma once
#include <cstdint>

namespace vok {

// Height plus depth of the material above the break Vertbreak chose last.
extern int32_t Bestheightpl;

int32_t Prunepagetop(int32_t p);                      // drop discardable items at the top
int32_t Vertbreak(int32_t p, int32_t h, int32_t d);   // best break of list p for height h
int32_t Vsplit(int32_t n, int32_t h);                 // split height h off box register n

}  // namespace vok
