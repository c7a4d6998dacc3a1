// The hyphenation exception table: words and their hyphen positions.
// Entering and looking up exceptions joins this file when hyphenation
// is built.
#pragma once
#include <cstdint>

namespace vok {

constexpr int32_t Hyphsize = 307;

extern int32_t Hyphword[Hyphsize + 1];    // string of each exception word, 0 free
extern uint16_t Hyphlist[Hyphsize + 1];   // its list of hyphen positions
extern int32_t Hyphcount;                 // exceptions stored

}  // namespace vok
