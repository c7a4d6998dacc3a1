// Save stack and grouping: group boundaries, the old values that local
// definitions push, the four definition routines through which every change
// of the table of equivalents goes, restoring at the end of a group, tokens
// kept for after a group, and the one-time check of the magnification.
#pragma once
#include <cstdint>

#include "foundation/memoryword.h"

namespace vok {

constexpr int32_t Savecapacity = 600;      // highest entry of Savestack
constexpr int32_t Savecheckroom = 594;     // a push above this overflows (six words of room)
constexpr int32_t Levelmax = 255;          // deepest group level

// Save types (Savetype of a typed entry).
constexpr int32_t Saverestoreold = 0;        // the word below holds the old value
constexpr int32_t Saverestoreundefined = 1;  // the entry was undefined before
constexpr int32_t Saveinserttoken = 2;       // Saveindex is a token for after the group
constexpr int32_t Savelevelboundary = 3;     // start of a group

// Group codes (Curgroup).
constexpr int32_t Groupbottom = 0;
constexpr int32_t Groupsimple = 1;
constexpr int32_t Grouphbox = 2;
constexpr int32_t Groupadjustedhbox = 3;
constexpr int32_t Groupvbox = 4;
constexpr int32_t Grouptopvbox = 5;
constexpr int32_t Groupalign = 6;
constexpr int32_t Groupnoalign = 7;
constexpr int32_t Groupoutput = 8;
constexpr int32_t Groupmath = 9;
constexpr int32_t Groupdisc = 10;
constexpr int32_t Groupinsert = 11;
constexpr int32_t Groupvcenter = 12;
constexpr int32_t Groupmathchoice = 13;
constexpr int32_t Groupbeginend = 14;
constexpr int32_t Groupmathshift = 15;
constexpr int32_t Groupmathleft = 16;

extern Memoryword Savestack[Savecapacity + 1];
extern int32_t Saveptr;       // first free entry
extern int32_t Maxsavestack;  // largest Saveptr met at a capacity check
extern int32_t Curlevel;      // 1 outside every group, at most Levelmax
extern int32_t Curgroup;      // code of the innermost open group
extern int32_t Curboundary;   // index of the innermost boundary entry
extern int32_t Magset;        // magnification fixed by the first Preparemag; 0 = none

// Fields of a typed entry (a Saveentry).
inline Halfword& Saveindex(int32_t k) { return Linkhalf(Savestack[k]); }
inline Quarterword& Savetype(int32_t k) { return Typebyte(Savestack[k]); }
inline Quarterword& Savelevel(int32_t k) { return Subtypebyte(Savestack[k]); }
// An untyped word relative to the top: Saved(0) is Savestack[Saveptr] as a
// whole 32-bit value, Saved(-1) the word below it.
inline int32_t& Saved(int32_t k) { return Intval(Savestack[Saveptr + k]); }

// Opens a group with code c.
void Newsavelevel(int32_t c);
// Releases what an equivalents value owns (token list, glue, shape, box).
void Eqdestroy(Memoryword w);
// Pushes the saved form of entry p, whose level is l (0: undefined).
void Eqsave(int32_t p, int32_t l);
// Local definitions: a half-word entry p < Intparbase gets type t and
// equiv e; a whole-word entry p >= Intparbase gets value w.
void Eqdefine(int32_t p, int32_t t, int32_t e);
void Eqworddefine(int32_t p, int32_t w);
// The global forms.
void Geqdefine(int32_t p, int32_t t, int32_t e);
void Geqworddefin(int32_t p, int32_t w);
// Keeps token t for re-insertion when the current group ends.
void Saveforafter(int32_t t);
// Closes the current group, restoring what it changed.
void Unsave();
// One restore-tracing line: {s entry=value}.
void Restoretrace(int32_t p, int32_t s);
// Validates the magnification and fixes it for the rest of the run.
void Preparemag();

}  // namespace vok
