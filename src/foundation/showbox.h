// The full display of node lists and boxes: one node per line with every
// field that matters, sub-lists indented, within the depth and breadth
// limits of Depththresho and Breadthmax.
#pragma once
#include <cstdint>

namespace vok {

// Displays the list from p with the current limits; each line starts with
// the nesting history (the unfinished string at the end of the pool).
void Shownodelist(int32_t p);
// Sets the limits from the box depth and breadth parameters, displays the
// list from p and ends the line.
void Showbox(int32_t p);
// Displays the math field p one level deeper, under marker character c.
void Printsubsidi(int32_t p, int32_t c);

}  // namespace vok
