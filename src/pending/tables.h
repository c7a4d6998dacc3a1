// Temporary: declarations of what the table display uses from the full
// display of node lists, whose owner has not published them yet.
#pragma once
#include <cstdint>

namespace vok {
extern int32_t Depththresho;   // deepest list level shown
extern int32_t Breadthmax;     // most nodes shown per list
void Shownodelist(int32_t p);
}  // namespace vok
