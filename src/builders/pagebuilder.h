// The page builder's state: the current page, its totals and marks, the
// last item moved to it, and the output routine's flags. The builder's
// routines join this file when the page builder is built.
#pragma once
#include <cstdint>

namespace vok {

extern int32_t Pagetail;        // last node of the current page
extern int32_t Pagecontents;    // empty, inserts only, or a box is there
extern int32_t Pagemaxdepth;    // the depth the page may keep
extern int32_t Pagesofar[8];    // goal, total, stretch by order, shrink, depth
extern int32_t Lastglue;        // spec of the last glue moved to the page, 65535 none
extern int32_t Lastpenalty;
extern int32_t Lastkern;
extern int32_t Insertpenalt;    // penalties of the insertions split on this page
extern bool Outputactive;       // the output routine is running
extern int32_t Deadcycles;      // output routines run since the last ship-out
extern int32_t Curmark[5];      // top, first, bottom, split first, split bottom marks

void Printtotals();             // the page's total height, stretch and shrink

}  // namespace vok
