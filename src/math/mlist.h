// Math list conversion: Mlisttohlist turns a list of noads into a
// horizontal list, style by style, with the atom builders it calls for
// each kind of noad (characters with their kerns and ligatures, bars,
// radicals, accents, fractions, large operators, scripts, delimiters), the
// inter-atom spacing and the penalties after binary and relation atoms.
// This file also owns the vocabulary the math code shares: styles and
// sizes, the current size and math unit, and the named parameters of the
// family-2 and family-3 fonts.
#pragma once
#include <cstdint>

#include "foundation/memoryword.h"
#include "input/commands.h"
#include "input/eqtb.h"
#include "output/fonts.h"

namespace vok {

// Styles (Styledisplay .. Stylescriptscript, from commands.h): even
// normal, odd cramped. The styles derived from style s:
inline int32_t Crampedstyle(int32_t s) { return 2 * (s / 2) + 1; }
inline int32_t Substyle(int32_t s) { return 2 * (s / 4) + 5; }
inline int32_t Supstyle(int32_t s) { return 2 * (s / 4) + 4 + s % 2; }
inline int32_t Numstyle(int32_t s) { return s + 2 - 2 * (s / 6); }
inline int32_t Denomstyle(int32_t s) { return 2 * (s / 2 - s / 6) + 3; }
// The size (Sizetext, Sizescript, Sizescriptscript) of style s.
inline int32_t Stylesize(int32_t s) { return s < Stylescript ? Sizetext : 16 * ((s - 2) / 2); }

// State of the conversion.
extern int32_t Curmlist;     // the list to convert
extern int32_t Curstyle;     // style of the list being converted
extern int32_t Cursize;      // size of Curstyle (Makeleftrigh sets it from another style)
extern Scaled Curmu;         // math unit: the quad of family 2 in Cursize, over 18
extern bool Mlistpenalti;    // penalties after binary and relation atoms
// Results of Fetch.
extern int32_t Curf;
extern int32_t Curc;
extern Memoryword Curi;

// Cursize from Curstyle, then Curmu from the family-2 quad of that size.
void Setcursize();

// Parameters of the family-2 font of size s.
inline Scaled Mathsy(int32_t k, int32_t s) { return Fontparam(Equiv(Mathfontbase + 2 + s), k); }
inline Scaled Mathxheight(int32_t s) { return Mathsy(5, s); }
inline Scaled Mathquad(int32_t s) { return Mathsy(6, s); }
inline Scaled Fracnumup1(int32_t s) { return Mathsy(8, s); }
inline Scaled Fracnumup2(int32_t s) { return Mathsy(9, s); }
inline Scaled Fracnumup3(int32_t s) { return Mathsy(10, s); }
inline Scaled Fracdenomdown1(int32_t s) { return Mathsy(11, s); }
inline Scaled Fracdenomdown2(int32_t s) { return Mathsy(12, s); }
inline Scaled Supup1(int32_t s) { return Mathsy(13, s); }
inline Scaled Supup2(int32_t s) { return Mathsy(14, s); }
inline Scaled Supup3(int32_t s) { return Mathsy(15, s); }
inline Scaled Subdown1(int32_t s) { return Mathsy(16, s); }
inline Scaled Subdown2(int32_t s) { return Mathsy(17, s); }
inline Scaled Supdropamount(int32_t s) { return Mathsy(18, s); }
inline Scaled Subdropamount(int32_t s) { return Mathsy(19, s); }
inline Scaled Delimsize1(int32_t s) { return Mathsy(20, s); }
inline Scaled Delimsize2(int32_t s) { return Mathsy(21, s); }
inline Scaled Mathaxis(int32_t s) { return Mathsy(22, s); }
// Parameters of the family-3 font of Cursize.
inline Scaled Mathex(int32_t k) { return Fontparam(Equiv(Mathfontbase + 3 + Cursize), k); }
inline Scaled Mathrulethickness() { return Mathex(8); }
inline Scaled Limitgapabove() { return Mathex(9); }
inline Scaled Limitgapbelow() { return Mathex(10); }
inline Scaled Limitriseabove() { return Mathex(11); }
inline Scaled Limitdropbelow() { return Mathex(12); }
inline Scaled Limitpadding() { return Mathex(13); }

// Converts Curmlist in Curstyle; the result hangs from Link(Templisthead).
void Mlisttohlist();

// The field p (a Mathfield) typeset in style s, as a box.
int32_t Cleanbox(int32_t p, int32_t s);
// Curf, Curc, Curi of the math character in field a; the field becomes
// empty when the family has no font or the font lacks the character.
void Fetch(int32_t a);

// Atom builders, called from the first pass of Mlisttohlist.
void Makeord(int32_t q);
void Makeover(int32_t q);
void Makeunder(int32_t q);
void Makevcenter(int32_t q);
void Makeradical(int32_t q);
void Makemathacce(int32_t q);
void Makefraction(int32_t q);
// The italic correction still to place before the scripts of q.
Scaled Makeop(int32_t q);
void Makescripts(int32_t q, Scaled delta);
// Sizes the delimiter of q for a list of height maxh and depth maxd in
// the given style; the class it is spaced as.
int32_t Makeleftrigh(int32_t q, int32_t style, Scaled maxd, Scaled maxh);

}  // namespace vok
