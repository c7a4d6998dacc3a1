// Hash table of multi-letter control-sequence names: an open table with
// chained overflow entries handed out from the top down. Maps a name in
// the input buffer to its entry of the table of equivalents, and enters
// the primitives.
#pragma once
#include <cstdint>

#include "foundation/memoryword.h"
#include "input/eqtb.h"

namespace vok {

constexpr int32_t Hashprime = 1777;
constexpr int32_t Hashcapacity = Hashsize;   // names that can be looked up
// Hash entries exist for table indices Hashbase..Undefinedcs-1: the
// looked-up names, then the names of the frozen entries and font identifiers.
constexpr int32_t Hashtop = Undefinedcs - 1;   // 7280

// One entry: the name's string number (0: free) and the next entry of the chain.
struct Hashentry {
  Halfword text;
  Halfword next;
};

constexpr int32_t Hashentries = Hashtop + 1 - Hashbase;   // 6767

// Hash[p - Hashbase] is the entry of table index p; read it through the
// accessors, which take p itself.
extern Hashentry Hash[Hashentries];
inline Halfword& Hashtext(int32_t p) { return Hash[p - Hashbase].text; }
inline Halfword& Hashnext(int32_t p) { return Hash[p - Hashbase].next; }

extern int32_t Hashused;      // lowest overflow entry handed out so far
extern bool Nonewcontrol;     // true: names not found are not entered
extern int32_t Cscount;       // names entered by Idlookup

// Table index of the name Buffer[j .. j+l-1] (l >= 2); enters it unless
// Nonewcontrol, in which case an unknown name gives Undefinedcs.
int32_t Idlookup(int32_t j, int32_t l);
// Defines primitive s (string number) with command c and modifier o;
// leaves its table index in Curval.
void Primitive(int32_t s, int32_t c, int32_t o);

}  // namespace vok
