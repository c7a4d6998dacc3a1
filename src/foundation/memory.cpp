// Word memory: the array Mem, the one-word allocator (a free list at the top,
// growing down into the gap), the variable-size allocator (first fit from a
// ring of free blocks at the bottom, growing up into the gap) and the checks.
//
// Getnode cuts a node from the top end of a free block, so that a partly used
// block keeps its place on the ring, and merges a block with the free blocks
// that follow it in address order only while it searches. The word at
// Lomemmax is always zero, which stops every merge there. A request never
// leaves a one-word remainder and an exact fit never takes the last block of
// the ring, so the ring always holds a block of at least two words.
#include "foundation/memory.h"

#include "foundation/display.h"
#include "foundation/errors.h"
#include "foundation/print.h"
#include "input/eqtb.h"
#include "input/savestack.h"
#include "builders/hyphenation.h"

namespace vok {

Memoryword Mem[Memcapacity];
int32_t Lomemmax = 0;
int32_t Himemmin = 0;
int32_t Memend = 0;
int32_t Avail = 0;
int32_t Rover = 0;
int32_t Varused = 0;
int32_t Dynused = 0;
uint32_t Free[Memorybitwords];
uint32_t Wasfree[Memorybitwords];
int32_t Waslomax = 0;
int32_t Washimin = 0;
int32_t Wasmemend = 0;
bool Panicking = false;

int32_t Getavail() {
  int32_t p = Avail;
  if (p != 0) {
    Avail = Link(Avail);
  } else if (Memend < Memtopword) {
    ++Memend;
    p = Memend;
  } else {
    --Himemmin;
    p = Himemmin;
    if (Himemmin <= Lomemmax) {
      Runaway();  // show what the scanner was absorbing
      Overflow(298, Memcapacity);  // names the memory
    }
  }
  Link(p) = 0;
  ++Dynused;
  return p;
}

void Flushlist(int32_t p) {
  if (p == 0) return;
  int32_t r = p;
  int32_t q;
  do {
    q = r;
    r = Link(r);
    --Dynused;
  } while (r != 0);
  Link(q) = static_cast<Halfword>(Avail);
  Avail = p;
}

int32_t Getnode(int32_t s) {
  int32_t r;
  for (;;) {
    int32_t p = Rover;
    do {
      // Merge p with the free blocks that follow it.
      int32_t q = p + Blocksize(p);
      while (Isfreeblock(q)) {
        int32_t t = Ringnext(q);
        if (q == Rover) Rover = t;
        Ringprev(t) = Ringprev(q);
        Ringnext(Ringprev(q)) = static_cast<Halfword>(t);
        q += Blocksize(q);
      }
      r = q - s;
      if (r > p + 1) {  // cut the node from the top; at least two words stay
        Blocksize(p) = static_cast<Halfword>(r - p);
        Rover = p;
        goto found;
      }
      if (r == p && Ringnext(p) != p) {  // exact fit, not the last block
        Rover = Ringnext(p);
        int32_t t = Ringprev(p);
        Ringprev(Rover) = static_cast<Halfword>(t);
        Ringnext(t) = static_cast<Halfword>(Rover);
        goto found;
      }
      Blocksize(p) = static_cast<Halfword>(q - p);
      p = Ringnext(p);
    } while (p != Rover);

    if (s == Mergeonlyrequest) return Halfwordmax;
    if (Lomemmax + 2 < Himemmin && Lomemmax + 2 <= Halfwordmax) {
      // Grow the low region into the gap: the old sentinel starts a new block.
      int32_t t;
      if (Himemmin - Lomemmax >= 1998)
        t = Lomemmax + 1000;
      else
        t = Lomemmax + 1 + (Himemmin - Lomemmax) / 2;
      if (t > Halfwordmax) t = Halfwordmax;
      int32_t pr = Ringprev(Rover);
      int32_t q = Lomemmax;
      Ringnext(pr) = static_cast<Halfword>(q);
      Ringprev(Rover) = static_cast<Halfword>(q);
      Ringprev(q) = static_cast<Halfword>(pr);
      Ringnext(q) = static_cast<Halfword>(Rover);
      Link(q) = Freemark;
      Blocksize(q) = static_cast<Halfword>(t - q);
      Lomemmax = t;
      Link(Lomemmax) = 0;
      Info(Lomemmax) = 0;
      Rover = q;
      continue;
    }
    Overflow(298, Memcapacity);  // names the memory
  }
found:
  Link(r) = 0;
  Varused += s;
  return r;
}

void Freenode(int32_t p, int32_t s) {
  Blocksize(p) = static_cast<Halfword>(s);
  Link(p) = Freemark;
  int32_t q = Ringprev(Rover);
  Ringprev(p) = static_cast<Halfword>(q);
  Ringnext(p) = static_cast<Halfword>(Rover);
  Ringprev(Rover) = static_cast<Halfword>(p);
  Ringnext(q) = static_cast<Halfword>(p);
  Varused -= s;
}

// Merge every free block with its free successors, then relink the ring by
// increasing address, Rover first. Ringnext of the block that ends the sorted
// chain holds Halfwordmax while the chain is being built, which also stops
// the search for the insertion point.
void Sortavail() {
  Getnode(Mergeonlyrequest);
  int32_t p = Ringnext(Rover);
  Ringnext(Rover) = Halfwordmax;
  int32_t oldrover = Rover;
  while (p != oldrover) {
    if (p < Rover) {
      int32_t q = p;
      p = Ringnext(q);
      Ringnext(q) = static_cast<Halfword>(Rover);
      Rover = q;
    } else {
      int32_t q = Rover;
      while (Ringnext(q) < p) q = Ringnext(q);
      int32_t r = Ringnext(p);
      Ringnext(p) = Ringnext(q);
      Ringnext(q) = static_cast<Halfword>(p);
      p = r;
    }
  }
  p = Rover;
  while (Ringnext(p) != Halfwordmax) {
    Ringprev(Ringnext(p)) = static_cast<Halfword>(p);
    p = Ringnext(p);
  }
  Ringnext(p) = static_cast<Halfword>(Rover);
  Ringprev(Rover) = static_cast<Halfword>(p);
}

// ---------------------------------------------------------------------------
// Checking and searching (debugging).

static inline bool Testbit(const uint32_t* map, int32_t p) { return (map[p >> 5] >> (p & 31)) & 1u; }
static inline void Setbit(uint32_t* map, int32_t p) { map[p >> 5] |= 1u << (p & 31); }
static inline void Clearbit(uint32_t* map, int32_t p) { map[p >> 5] &= ~(1u << (p & 31)); }
static inline void Copybit(uint32_t* to, const uint32_t* from, int32_t p) {
  if (Testbit(from, p)) Setbit(to, p); else Clearbit(to, p);
}

void Checkmem(bool listnew) {
  for (int32_t p = 0; p <= Lomemmax; ++p) Clearbit(Free, p);
  for (int32_t p = Himemmin; p <= Memend; ++p) Clearbit(Free, p);

  // The one-word free list.
  {
    int32_t p = Avail;
    int32_t q = 0;
    while (p != 0) {
      if (p > Memend || p < Himemmin || Testbit(Free, p)) {
        Printnl(299);  // one-word list damaged
        Printint(q);
        break;
      }
      Setbit(Free, p);
      q = p;
      p = Link(q);
    }
  }

  // The ring of free blocks.
  {
    int32_t p = Rover;
    int32_t q = 0;
    bool stop = false;
    do {
      if (p >= Lomemmax || Ringnext(p) >= Lomemmax || !Isfreeblock(p) || Blocksize(p) < 2 ||
          p + Blocksize(p) > Lomemmax || Ringprev(Ringnext(p)) != p) {
        Printnl(300);  // block ring damaged
        Printint(q);
        break;
      }
      for (int32_t w = p; w < p + Blocksize(p); ++w) {
        if (Testbit(Free, w)) {
          Printnl(301);  // word free twice
          Printint(w);
          stop = true;
          break;
        }
        Setbit(Free, w);
      }
      if (stop) break;
      q = p;
      p = Ringnext(p);
    } while (p != Rover);
  }

  // The first word of every busy stretch must not look like a free block.
  {
    int32_t p = 0;
    while (p <= Lomemmax) {
      if (Isfreeblock(p)) {
        Printnl(302);  // busy word carries the free mark
        Printint(p);
      }
      while (p <= Lomemmax && !Testbit(Free, p)) ++p;
      while (p <= Lomemmax && Testbit(Free, p)) ++p;
    }
  }

  if (listnew) {
    Printnl(303);  // newly busy words follow
    for (int32_t p = 0; p <= Lomemmax; ++p) {
      if (!Testbit(Free, p) && (p > Waslomax || Testbit(Wasfree, p))) {
        Printchar(' ');
        Printint(p);
      }
    }
    for (int32_t p = Himemmin; p <= Memend; ++p) {
      if (!Testbit(Free, p) && (p < Washimin || p > Wasmemend || Testbit(Wasfree, p))) {
        Printchar(' ');
        Printint(p);
      }
    }
  }

  for (int32_t p = 0; p <= Lomemmax; ++p) Copybit(Wasfree, Free, p);
  for (int32_t p = Himemmin; p <= Memend; ++p) Copybit(Wasfree, Free, p);
  Wasmemend = Memend;
  Waslomax = Lomemmax;
  Washimin = Himemmin;
}

static void Printplace(int32_t s, int32_t q) {
  Printnl(s);
  Printint(q);
  Printchar(')');
}

void Searchmem(int32_t p) {
  for (int32_t q = 0; q <= Lomemmax; ++q) {
    if (Link(q) == p) Printplace(304, q);  // in a link half
    if (Info(q) == p) Printplace(305, q);  // in an info half
  }
  for (int32_t q = Himemmin; q <= Memend; ++q) {
    if (Link(q) == p) Printplace(304, q);
    if (Info(q) == p) Printplace(305, q);
  }
  for (int32_t q = Activebase; q <= Boxregbase + Boxregsize - 1; ++q) {
    if (Equiv(q) == p) Printplace(499, q);  // in an equivalent
  }
  for (int32_t q = 0; q < Saveptr; ++q) {
    if (Linkhalf(Savestack[q]) == p) Printplace(544, q);  // on the save stack
  }
  for (int32_t q = 0; q <= 307; ++q) {
    if (Hyphlist[q] == p) Printplace(937, q);  // an exception list
  }
}

}  // namespace vok
