// Displays of tokens, short lists and node fields: the token-list printer
// with its limit and the split mark of the error context, the runaway
// report, the one-line display of a list, the printers of single node
// fields shared by the full list display and the table display, and the
// debugging dump of one memory word.
#pragma once
#include <cstdint>

#include "foundation/memoryword.h"

namespace vok {

// The font last named by Shortdisplay; characters of any other font print
// their font's identifier first.
extern int32_t Fontinshortd;

// Debugging dump of every view of w.
void Printword(Memoryword w);
// Prints the tokens from node p until the list ends or Tally reaches l;
// at node q (0 for none) it marks where a context line splits.
void Showtokenlis(int32_t p, int32_t q, int32_t l);
// The tokens after the reference node p of a stored list (nothing for 0).
void Tokenshow(int32_t p);
// While the scanner absorbs a text: which text, and its tokens so far.
void Runaway();
// One-line abbreviated display of the list from p.
void Shortdisplay(int32_t p);
// Escaped identifier of internal font f ("*" for f > 75).
void Printfontid(int32_t f);
// Font identifier and character of the character word p.
void Printfontand(int32_t p);
// The token list of reference node p in braces.
void Printmark(int32_t p);
// A rule dimension; "*" when running.
void Printruledim(Scaled d);
// An amount with its order of infinity, or unit s (0: none).
void Printglue(Scaled d, int32_t order, int32_t s);
// Width, stretch and shrink of glue specification p, with unit s (0: none).
void Printspec(int32_t p, int32_t s);
// Family and character of the math field p.
void Printfamandc(int32_t p);
// The delimiter field p as one hexadecimal code.
void Printdelimit(int32_t p);
// Name of math style c (0..7).
void Printstyle(int32_t c);
// Escaped name of glue parameter n (0..17).
void Printskippar(int32_t n);

}  // namespace vok
