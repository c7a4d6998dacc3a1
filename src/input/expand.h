// Expansion: the source of expanded tokens (Getxtoken, Xtoken), one step of
// expansion of an expandable primitive or macro (Expand), the matching of a
// macro's parameter text against the input (Macrocall), the do-nothing token
// put in front of a token that cannot be expanded yet, and the name builder.
#pragma once
#include <cstdint>

namespace vok {

constexpr int32_t Pstacksize = 9;   // parameters of one macro

// While a call's arguments are matched: Cmdcall for an ordinary macro,
// Cmdlongcall for a long one; Cmdoutercall once an outer macro or a file
// end has cut the matching short.
extern int32_t Longstate;
// Argument lists of the call being matched, parameters 1..9 at 0..8.
extern uint16_t Pstack[Pstacksize];
// The top, first, bottom, split-first and split-bottom marks (the page
// builder keeps them; the mark commands expand them).
extern int32_t Curmark[5];

// The next non-expandable token into Curcmd, Curchr, Curcs and Curtok.
void Getxtoken();
// Finish expansion of the token already in Curcmd/Curchr/Curcs, then Curtok.
void Xtoken();
// Expand the current token (Curcmd > 100) once.
void Expand();
// Match the arguments of the macro Curcs (reference node Curchr) and
// start its body.
void Macrocall();
// Put Curcs back behind a do-nothing token: the latter is read first.
void Insertrelax();
// The name builder: collect the expanded characters up to the name-end
// command and back up the control sequence of that name.
void Buildcsname();

}  // namespace vok
