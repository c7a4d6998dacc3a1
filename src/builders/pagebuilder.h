// The page builder: moves the contributions to the current page, keeps the
// page's running totals and its insertion classes, chooses the page break
// by cost, and fires the page into box 255 for the output routine or for
// a direct ship-out. Also owns the marks of the page and of the last split.
#pragma once
#include <cstdint>

namespace vok {

// Pagecontents values.
constexpr int32_t Pageempty = 0;        // no box, rule or insertion yet
constexpr int32_t Pageinsertsonly = 1;  // an insertion came, no box or rule; the goal is frozen
constexpr int32_t Pageboxthere = 2;     // a box or rule came

extern int32_t Pagetail;        // last node of the current page
extern int32_t Pagecontents;    // empty, inserts only, or a box is there
extern int32_t Pagemaxdepth;    // the depth the page may keep
extern int32_t Pagesofar[8];    // goal, total, stretch by order, shrink, depth
extern int32_t Lastglue;        // spec of the last glue moved to the page, 65535 none
extern int32_t Lastpenalty;
extern int32_t Lastkern;
extern int32_t Insertpenalt;    // penalties of the insertions split on this page;
                                // after a fire, the insertions held over
extern int32_t Bestpagebrea;    // best break so far (0 when it is not on the page)
extern int32_t Leastpagecos;    // its cost
extern int32_t Bestsize;        // the page goal in force at the best break
extern bool Outputactive;       // the output routine is running
extern int32_t Deadcycles;      // output routines run since the last ship-out
extern int32_t Curmark[5];      // top, first, bottom, split first, split bottom marks

void Buildpage();               // move the contributions to the page, firing when due
void Fireup(int32_t c);         // output the page up to the best break; c: where the builder stopped
void Freezepagesp(int32_t s);   // fix the goal and depth limit; Pagecontents := s
void Printtotals();             // the page's total height, stretch and shrink
void Boxerror(int32_t n);       // after an error message: show box register n and void it
void Ensurevbox(int32_t n);     // box register n must not hold an hbox

}  // namespace vok
