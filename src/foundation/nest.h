// Semantic nest: the state of every list under construction. Curlist is the
// innermost one, Nest[0..Nestptr-1] the enclosing ones; each paragraph, box,
// insertion, output routine, alignment cell or formula opens a level.
#pragma once
#include <cstdint>

#include "foundation/memory.h"
#include "foundation/memoryword.h"

namespace vok {

// Modes: |mode| div 101 gives the kind of list (0 vertical, 1 horizontal, 2 math).
constexpr int32_t Modevertical = 1;
constexpr int32_t Modeinnervertical = -1;
constexpr int32_t Modehorizontal = 102;
constexpr int32_t Modeinnerhorizontal = -102;
constexpr int32_t Modemath = 203;
constexpr int32_t Modeinnermath = -203;
constexpr int32_t Modenone = 0;

constexpr int32_t Ignoredepth = -65536000;  // a previous depth at or below it: no interline glue
constexpr int32_t Nestsize = 40;            // enclosing levels at most

struct Liststate {
  int32_t Mode;       // mode of the list
  int32_t Head;       // one-word head node; its Link is the first item
  int32_t Tail;       // last node; Head when the list is empty
  int32_t Prevgraf;   // lines of the last paragraph; in a paragraph, its hyphenation settings
  int32_t Modeline;   // line on which the list began; negated inside the output routine
  Memoryword Aux;     // previous depth, space factor and language, or pending fraction
};

extern Liststate Nest[Nestsize + 1];
extern int32_t Nestptr;        // enclosing levels; the slot where Curlist would be saved
extern int32_t Maxneststack;   // largest Nestptr reached
extern Liststate Curlist;

// The fields of Curlist, and the meanings of its Aux word by mode.
inline int32_t& Mode() { return Curlist.Mode; }
inline int32_t& Head() { return Curlist.Head; }
inline int32_t& Tail() { return Curlist.Tail; }
// Append node p to the current list.
inline void Tailappend(int32_t p) {
  Link(Tail()) = static_cast<Halfword>(p);
  Tail() = p;
}
inline int32_t& Prevgraf() { return Curlist.Prevgraf; }
inline int32_t& Modeline() { return Curlist.Modeline; }
inline Memoryword& Aux() { return Curlist.Aux; }
inline int32_t& Prevdepth() { return Curlist.Aux.intval; }          // vertical
inline Halfword& Spacefactor() { return Curlist.Aux.hh.infohalf; }  // horizontal
inline Halfword& Auxlanguage() { return Curlist.Aux.hh.linkhalf; }  // horizontal
inline int32_t& Pendingfraction() { return Curlist.Aux.intval; }    // math

void Pushnest();
void Popnest();
void Printmode(int32_t m);
void Showactiviti();

}  // namespace vok
