// Scanning of values: integers (decimal, octal, hexadecimal, character
// constants), dimensions with units, glue, rule sizes, keywords, the optional
// equals sign and the required left brace. Results go to Curval at the value
// level Curvallevel; malformed input gets an error and a repaired value.
#pragma once
#include <cstdint>

namespace vok {

// Value levels of Curval, ordered so that a higher level coerces to a lower one.
constexpr int32_t Vallevelint = 0;      // an integer
constexpr int32_t Valleveldimen = 1;    // scaled points
constexpr int32_t Vallevelglue = 2;     // a glue specification (counted reference)
constexpr int32_t Vallevelmuglue = 3;   // a glue specification in math units
constexpr int32_t Vallevelident = 4;    // Fontidbase + internal font number
constexpr int32_t Valleveltoks = 5;     // a token list's reference node

extern int32_t Curval;        // the value just scanned
extern int32_t Curvallevel;   // its level, 0..5
extern int32_t Radix;         // base of the last integer constant (10, 8, 16), 0 if none
extern int32_t Curorder;      // infinity order of the last stretch or shrink, 0..3

// Skip blanks and do-nothing tokens, then require a left brace (one is
// assumed after an error).
void Scanleftbrac();
// Skip blanks and an optional equals sign.
void Scanoptional();
// Whether the keyword pool string s comes next; on failure the input is as
// before, except for blanks skipped before the first character.
bool Scankeyword(int32_t s);
// Report math units mixed with other units.
void Muerror();
// An integer into Curval.
void Scanint();
// Integers in fixed ranges (0 after an error): registers 0..255, character
// codes 0..255, families and streams 0..15, math characters 0..32767,
// delimiter codes 0..2^27-1.
void Scaneightbit();
void Scancharnum();
void Scanfourbiti();
void Scanfifteenb();
void Scantwentyse();
// A dimension into Curval: math units when mu, infinity orders allowed when
// inf (the order goes to Curorder), the integer part already in Curval when
// shortcut.
void Scandimen(bool mu, bool inf, bool shortcut);
// A glue specification at level 2 (glue) or 3 (math-unit glue) into Curval;
// the caller owns one reference.
void Scanglue(int32_t level);
// A new rule node with the sizes given by width, height and depth keywords.
int32_t Scanrulespec();

}  // namespace vok
