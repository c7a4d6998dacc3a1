// The primitive table: enters the built-in commands of the macro language
// into the hash table and the table of equivalents at the start of a run,
// makes the frozen copies the system inserts itself, and records the
// entries of the paragraph-end and write primitives.
#pragma once
#include <cstdint>

namespace vok {

extern int32_t Parloc;     // table index of the paragraph-end primitive
extern int32_t Partoken;   // its token (Cstokenbase + Parloc): an empty line
extern int32_t Writeloc;   // table index of the write primitive

// Enters all 325 primitives; runs once per run, after the pool is loaded.
void Initprim();

}  // namespace vok
