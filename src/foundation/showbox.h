// The full display of node lists and boxes, within the depth and breadth
// limits. Declared here for the tracing and show commands that call it;
// the display itself is built with the rest of the list displays.
#pragma once
#include <cstdint>

namespace vok {

void Shownodelist(int32_t p);
void Showbox(int32_t p);

}  // namespace vok
