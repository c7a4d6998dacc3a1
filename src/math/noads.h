// Math nodes and delimiters: the constant words of math lists (the empty
// noad field, the null delimiter, the char-info word of a missing
// character), the constructors of noads, style and choice nodes, the small
// boxes the atom builders stack (rules, bars, one-character boxes), the
// search for a delimiter of a wanted size with extensible delimiters built
// from pieces, re-centring a box, glue and kerns in math units, and the
// discarding of an unfinished math list.
#pragma once
#include <cstdint>

#include "foundation/memoryword.h"

namespace vok {

extern Memoryword Emptyfield;     // a noad field of kind Fieldempty
extern Memoryword Nulldelimite;   // the delimiter of no character
extern Memoryword Nullcharacte;   // char info of a character that does not exist

// An ordinary noad with three empty fields.
int32_t Newnoad();
// A style node of style s (0..7).
int32_t Newstyle(int32_t s);
// A choice node with four empty lists.
int32_t Newchoice();
// Shows the list Info(Tempptr), the sub-list of a field being displayed.
void Showinfo();

// A rule of height t and depth 0 whose width follows its box.
int32_t Fractionrule(Scaled t);
// A vbox of natural size: kern t, rule t, kern k, then the box b.
int32_t Overbar(int32_t b, Scaled k, Scaled t);
// An hbox holding character c of font f, its width including the italic correction.
int32_t Charbox(int32_t f, int32_t c);
// Puts Charbox(f, c) on top of the vbox b's list; b takes its height.
void Stackintobox(int32_t b, int32_t f, int32_t c);
// Height plus depth of character c of font f.
Scaled Heightplusde(int32_t f, int32_t c);
// A box holding the delimiter at d (a Delimiterfield) at least v high plus
// deep when the fonts of size s allow it, centred on the axis of size s.
int32_t Vardelimiter(int32_t d, int32_t s, Scaled v);
// A box of width w with b's material centred by glue on both sides.
int32_t Rebox(int32_t b, Scaled w);
// A new glue spec: g, given in math units, with the math unit m.
int32_t Mathglue(int32_t g, Scaled m);
// Converts the kern p to ordinary units when it is in math units.
void Mathkern(int32_t p, Scaled m);
// Empties the current math list and its pending fraction.
void Flushmath();

}  // namespace vok
