// The alignment builder: reads an alignment's preamble of templates, puts
// each entry between its column's templates, packs entries and rows into
// unset boxes while recording the widest entry of every column and of every
// span, and at the closing brace sets every row and entry to the final
// column widths. Alignments nest, so the state of an enclosing one is kept
// on a stack of saved states.
#pragma once
#include <cstdint>

namespace vok {

extern int32_t Alignptr;        // the alignment stack
extern int32_t Curalign;        // current position in the preamble
extern int32_t Curspan;         // start of the current span
extern int32_t Curloop;         // place to copy when the preamble repeats
extern int32_t Curhead;         // head of the adjustment list of a row
extern int32_t Curtail;         // its tail

// Save and restore the state of the alignment in progress.
void Pushalignmen();
void Popalignment();
// The next preamble token: span marks expand the token after them, and
// assignments to the column glue are carried out on the spot.
void Getpreamblet();
// Begin an alignment: the alignment command is the current token.
void Initalign();
// What follows a row: another row, \noalign material or the end.
void Alignpeek();
void Initrow();
void Initspan(int32_t p);  // an entry begins in the column of record p
void Initcol();            // the entry's first token is the current one
// Finish an entry whose v template has been read; true when it ended its row.
bool Fincol();
void Finrow();
// Set the finished alignment and append it to the enclosing list.
void Finalign();

}  // namespace vok
