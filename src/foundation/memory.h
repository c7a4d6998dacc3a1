// Word memory: the array Mem in which every list of the engine lives, its two
// regions, the fixed words at both ends, the one-word and variable-size
// allocators, the usage counters and the memory checking used for debugging.
#pragma once
#include <cstdint>

#include "foundation/memoryword.h"

namespace vok {

// Capacities and marks.
constexpr int32_t Memtopword = 65000;      // highest index of Mem
constexpr int32_t Memcapacity = 65001;     // words of Mem, as reported on exhaustion
constexpr int32_t Nullpointer = 0;         // ends every list
constexpr int32_t Halfwordmax = 65535;     // no valid index; the absence of a value
constexpr int32_t Freemark = 65535;        // link half of the first word of a free block
constexpr int32_t Mergeonlyrequest = 1073741824;  // Getnode: merge free blocks, allocate nothing

// Fixed words at the bottom: five glue specifications (never freed).
constexpr int32_t Zeroglue = 0;
constexpr int32_t Gluestretchorder1 = 4;
constexpr int32_t Gluestretchorder2 = 8;
constexpr int32_t Gluestretchshrink1 = 12;
constexpr int32_t Gluenegstretch1 = 16;
constexpr int32_t Firstfreeblock = 20;     // the single free block of a fresh memory
constexpr int32_t Firstfreeblocksize = 1000;
constexpr int32_t Initlomemmax = 1020;     // Lomemmax of a fresh memory

// Fixed words at the top: one-word list heads and scratch words.
constexpr int32_t Keywordbackuphead = 64987;  // lowest fixed word
constexpr int32_t Scratchword = 64988;
constexpr int32_t Nulllist = 64989;
constexpr int32_t Omittemplate = 64990;
constexpr int32_t Endspan = 64991;
constexpr int32_t Alignhead = 64992;
constexpr int32_t Activehead = 64993;         // two words: 64993..64994
constexpr int32_t Adjustlisthead = 64995;
constexpr int32_t Holdlisthead = 64996;
constexpr int32_t Templisthead = 64997;
constexpr int32_t Pagelisthead = 64998;
constexpr int32_t Contributionhead = 64999;
constexpr int32_t Pageinserthead = 65000;
constexpr int32_t Himemstatmin = 64987;       // Himemmin of a fresh memory
constexpr int32_t Himemstatusage = 14;        // fixed one-word nodes at the top

extern Memoryword Mem[Memcapacity];

// Region bounds: low region 0..Lomemmax, gap, high region Himemmin..Memend.
extern int32_t Lomemmax;
extern int32_t Himemmin;
extern int32_t Memend;

// Free structures.
extern int32_t Avail;   // one-word free list, linked through Link; 0 = empty
extern int32_t Rover;   // entry into the ring of free blocks

// Usage counters (statistics only).
extern int32_t Varused;
extern int32_t Dynused;

// Debugging state: one bit per word of Mem for the latest and the previous check.
constexpr int32_t Memorybitwords = (Memcapacity + 31) / 32;
extern uint32_t Free[Memorybitwords];
extern uint32_t Wasfree[Memorybitwords];
extern int32_t Waslomax;
extern int32_t Washimin;
extern int32_t Wasmemend;
extern bool Panicking;

// Views of word 0 of a node (and of one-word nodes).
inline Halfword& Link(int32_t p) { return Mem[p].hh.linkhalf; }
inline Halfword& Info(int32_t p) { return Mem[p].hh.infohalf; }
inline Quarterword& Nodetype(int32_t p) { return Mem[p].qqqq.q2; }
inline Quarterword& Subtype(int32_t p) { return Mem[p].qqqq.q3; }

// Fields of a free block of the low region.
inline Halfword& Blocksize(int32_t p) { return Mem[p].hh.infohalf; }
inline Halfword& Ringnext(int32_t p) { return Mem[p + 1].hh.linkhalf; }
inline Halfword& Ringprev(int32_t p) { return Mem[p + 1].hh.infohalf; }
inline bool Isfreeblock(int32_t p) { return Mem[p].hh.linkhalf == Freemark; }

// Allocators.
int32_t Getavail();                   // one word from the top; Link 0
void Flushlist(int32_t p);            // return a list of one-word nodes
int32_t Getnode(int32_t s);           // s consecutive words from the low region; Link 0
void Freenode(int32_t p, int32_t s);  // give back s words at p
void Sortavail();                     // merge and sort the free ring by address

// Debugging.
void Checkmem(bool listnew);
void Searchmem(int32_t p);

// Inline one-word take, for the innermost loops: falls back to Getavail
// only when the free list is empty.
inline int32_t Fastgetavail() {
  int32_t p = Avail;
  if (p == 0) return Getavail();
  Avail = Link(p);
  Link(p) = 0;
  ++Dynused;
  return p;
}

// Inline one-word release.
inline void Freeavail(int32_t p) {
  Link(p) = static_cast<Halfword>(Avail);
  Avail = p;
  --Dynused;
}

}  // namespace vok
