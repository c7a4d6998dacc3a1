// Temporary weak stand-ins for routines and globals that the memory, node,
// list and nest code uses and whose owners have not written them yet.
// A real definition anywhere in the engine replaces each of them.
#include <cstdint>

#include "foundation/memoryword.h"

namespace vok {

// List output (ship-out): the box being output; also the spec copied by Newskipparam.
__attribute__((weak)) int32_t Tempptr = 0;

// Hyphenation exceptions.
__attribute__((weak)) Halfword Hyphlist[308] = {};

// Page builder.
__attribute__((weak)) int32_t Pagetail = 64998;
__attribute__((weak)) int32_t Pagecontents = 0;
__attribute__((weak)) bool Outputactive = false;
__attribute__((weak)) int32_t Pagesofar[8] = {};
__attribute__((weak)) void Printtotals() {}

// Full display of node lists.
__attribute__((weak)) void Showbox(int32_t) {}

}  // namespace vok
