// The alignment builder's state: the stack of alignments in progress and
// the current preamble position, span and row. Its routines join this
// file when alignments are built.
#pragma once
#include <cstdint>

namespace vok {

extern int32_t Alignptr;        // the alignment stack
extern int32_t Curalign;        // current position in the preamble
extern int32_t Curspan;         // start of the current span
extern int32_t Curloop;         // place to copy when the preamble repeats
extern int32_t Curhead;         // head of the adjustment list of a row
extern int32_t Curtail;         // its tail

}  // namespace vok
