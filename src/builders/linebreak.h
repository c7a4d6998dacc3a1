// The line breaker: a finished paragraph becomes lines in the enclosing
// vertical list. Keeps the active list of breaks with its delta nodes, the
// passive breaks, the width vectors, the demerits and the line widths of
// the paragraph being broken.
#pragma once
#include <cstdint>

namespace vok {

// Fitness classes of a line.
constexpr int32_t Fitveryloose = 0;   // stretched, badness 100 or more
constexpr int32_t Fitloose = 1;       // stretched, badness 13..99
constexpr int32_t Fitnormal = 2;      // badness 0..12, or infinite stretch
constexpr int32_t Fittight = 3;       // shrunk, badness 13 or more

constexpr int32_t Deltanode = 2;             // Nodetype of a delta node in the active list
constexpr int32_t Awfulcost = 1073741823;    // no feasible break yet
constexpr int32_t Overfullbadness = 10001;   // a line that needs more shrink than it has
constexpr int32_t Forcebreakpenalty = -10000;
constexpr int32_t Nobreakpenalty = 10000;

// Width vectors, components 1..6: natural width, finite stretch, stretch of
// the infinite orders 1..3, shrink. Component 0 is unused.
extern int32_t Background[7];     // what the edge glue gives every line
extern int32_t Activewidth[7];    // from the first active node to the scan position
extern int32_t Curactivewid[7];   // from the active node under examination
extern int32_t Breakwidth[7];     // from the current break, its discardables removed

// Best candidates at the current break, by fitness class.
extern int32_t Minimaldemer[4];
extern int32_t Minimumdemer;
extern int32_t Bestplace[4];      // passive node the least demerits come from
extern int32_t Bestplline[4];     // line number of that active node

extern int32_t Passive;           // chain of the pass's passive nodes, newest first
extern int32_t Passnumber;        // serial number of the newest passive node
extern int32_t Printednode;       // last node shown by the paragraph trace
extern int32_t Curp;              // node being scanned; 0 at the paragraph's end
extern int32_t Discwidth;         // width of the pre-break text being tried
extern int32_t Threshold;         // largest badness of a line in this pass
extern bool Secondpass;           // this pass hyphenates
extern bool Finalpass;            // this pass must end with a choice

// Line widths: lines up to Lastspeciall are special, those after it alike.
extern int32_t Easyline;          // line-number classes after it are merged
extern int32_t Lastspeciall;
extern int32_t Firstwidth;
extern int32_t Secondwidth;
extern int32_t Firstindent;
extern int32_t Secondindent;

// The choice.
extern int32_t Bestbet;           // the chosen active node
extern int32_t Bestline;          // its line number: one past the last line
extern int32_t Fewestdemeri;
extern int32_t Actualloosen;
extern int32_t Linediff;

extern bool Noshrinkerro;         // the infinite-shrink error is still to be given
extern int32_t Justbox;           // the last line box made

// Break the paragraph of Curlist into lines; d is the widow penalty of
// its last line. The paragraph's list level is popped.
void Linebreak(int32_t d);
// Try a break at Curp of penalty pi and break type (0 ordinary, 1 hyphen).
void Trybreak(int32_t pi, int32_t breaktype);
// Cut the paragraph at the chosen breaks and append its lines.
void Postlinebrea(int32_t d, int32_t finalpenalty);
// A copy of spec p with finite shrink; one reference of p is released.
int32_t Finiteshrink(int32_t p);

}  // namespace vok
