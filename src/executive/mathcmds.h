// Math-mode commands: opening a math list, reading a math character or a
// braced sub-formula into a noad field, reading delimiters, and appending
// the structured atoms (limits switches, radicals, math accents, choices,
// scripts, generalized fractions, left...right pairs); Finmlist closes a
// math list and resolves its pending fraction. Main control dispatches the
// commands here; the end of groups finishes the groups opened here.
#pragma once
#include <cstdint>

namespace vok {

// A new inner math list inside a group of code c.
void Pushmath(int32_t c);
// Fills the noad field p with a math character, or opens a sub-formula
// whose list goes into p when its group ends.
void Scanmath(int32_t p);
// Appends a noad for math code c, or (c = "8000) reads the active
// character's meaning instead.
void Setmathchar(int32_t c);
// \limits, \nolimits, \displaylimits after a large operator.
void Mathlimitswi();
// Reads a delimiter into the delimiter field p (r: as a number).
void Scandelimite(int32_t p, bool r);
// \radical.
void Mathradical();
// \mathaccent (and a text accent met in math mode).
void Mathac();
// \mathchoice: a choice node and its first list.
void Appendchoice();
// The end of one list of a \mathchoice.
void Buildchoices();
// ^ or _.
void Subsup();
// \over, \atop, \above and their delimited forms.
void Mathfraction();
// \left or \right.
void Mathleftrigh();
// The finished list of the current math level, with p appended (or the
// pending fraction completed around it); the level is popped.
int32_t Finmlist(int32_t p);

}  // namespace vok
