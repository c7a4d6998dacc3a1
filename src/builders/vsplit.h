// Breaking and splitting vertical lists.
#pragma once
#include <cstdint>

namespace vok {

int32_t Prunepagetop(int32_t p);                      // drop discardable items at the top
int32_t Vertbreak(int32_t p, int32_t h, int32_t d);   // best break of list p for height h
int32_t Vsplit(int32_t n, int32_t h);                 // split height h off box register n

}  // namespace vok
