// The debugging dialogue, and the limits of the full list displays, set by
// the show commands, the tracing and the dialogue before each display.
#pragma once
#include <cstdint>

namespace vok {

extern int32_t Depththresho;    // deepest list level shown
extern int32_t Breadthmax;      // most nodes shown per list

// Inspects the tables at the user's request: reads a request number and
// its argument from standard input, answers, and repeats until a negative
// request or the end of the input. Request 16 switches Panicking.
void Debughelp();

}  // namespace vok
