// Limits of the full list displays, set by the show commands and the
// tracing before each display. The debugging dialogue joins this file
// when it is built.
#pragma once
#include <cstdint>

namespace vok {

extern int32_t Depththresho;    // deepest list level shown
extern int32_t Breadthmax;      // most nodes shown per list

void Debughelp();               // the debugging dialogue of the D answer

}  // namespace vok
