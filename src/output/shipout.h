// Ship-out: a finished box becomes one page of the page output file.
// Hlistout and Vlistout output the box in Tempptr at (Curh, Curv),
// recursively for nested and leader boxes.
#pragma once
#include <cstdint>

namespace vok {

constexpr double Glueclamp = 1.0e9;   // bound of a box's running glue amount

extern int32_t Curh;      // where the next item goes
extern int32_t Curv;
extern int32_t Ruleht;    // the rule or glue being output
extern int32_t Ruledp;
extern int32_t Rulewd;
extern int32_t G;         // glue spec being output
extern int32_t F;         // font and character being output
extern int32_t C;
extern int32_t Lq;        // leader boxes that fit
extern int32_t Lr;        // and the space they leave over

void Shipout(int32_t p);   // write box p as a page, then free it
void Hlistout();
void Vlistout();

}  // namespace vok
