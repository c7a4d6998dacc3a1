// Ship-out: a finished box becomes one page of the page output file.
// Hlistout and Vlistout output the box in Tempptr at (Curh, Curv).
#pragma once
#include <cstdint>

namespace vok {

void Shipout(int32_t p);   // write box p as a page, then free it
void Hlistout();
void Vlistout();

}  // namespace vok
