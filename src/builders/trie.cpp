// The hyphenation pattern trie (see trie.h).
//
// Pattern lists are entered into a linked trie: one path per pattern below
// the node of its language, the pattern's digit values kept as a chain of
// ops at the node where it ends. Ops are shared through a hash on (distance,
// value, next op, language). Before the first hyphenation the trie is packed
// once: equal subtries are merged (Compresstrie), then every family of
// siblings is placed first fit into one array, so that the child of a slot
// for character c is found at the slot's link plus c.
#include "builders/trie.h"

#include "builders/hyphenation.h"
#include "foundation/errors.h"
#include "foundation/memory.h"
#include "foundation/print.h"
#include "input/commands.h"
#include "input/eqtb.h"
#include "input/expand.h"
#include "input/scanning.h"
#include "input/toklists.h"

namespace vok {

bool Trienotready = true;
uint8_t Triec[Triesize + 1] = {};
uint8_t Trieo[Triesize + 1] = {};
uint16_t Triel[Triesize + 1] = {};
uint16_t Trier[Triesize + 1] = {};
uint16_t Triehash[Triesize + 1] = {};
int32_t Trieptr = 0;

int32_t Hyfdistance[Trieopsize + 1] = {};
int32_t Hyfnum[Trieopsize + 1] = {};
uint8_t Hyfnext[Trieopsize + 1] = {};
int32_t Trieoplang[Trieopsize + 1] = {};
uint8_t Trieopval[Trieopsize + 1] = {};
uint8_t Trieused[256] = {};
int32_t Trieopptr = 0;
int32_t Trieophash[2 * Trieophashsize + 1] = {};
int32_t Opstart[256] = {};

Memoryword Trie[Triesize + 1] = {};
int32_t Triemax = 0;
bool Trietaken[Triesize + 1] = {};
int32_t Triemin[256] = {};

namespace {

inline int32_t& Ophash(int32_t h) { return Trieophash[h + Trieophashsize]; }

}  // namespace

// ---- ops ------------------------------------------------------------------

// The hash probes downward from (n + 313d + 361v + 1009 Curlang) mod 1000 - 500,
// wrapping from -500 to 500; at most 500 ops live in 1001 slots, so every
// probe meets an empty slot.
int32_t Newtrieop(int32_t d, int32_t n, int32_t v) {
  int32_t h = (n + 313 * d + 361 * v + 1009 * Curlang) % (2 * Trieophashsize) - Trieophashsize;
  for (;;) {
    const int32_t l = Ophash(h);
    if (l == 0) {
      if (Trieopptr == Trieopsize) Overflow(946, Trieopsize);   // "hyphenation ops"
      int32_t u = Trieused[Curlang];
      if (u == Langopsize) Overflow(947, Langopsize);            // "... for one language"
      ++Trieopptr;
      ++u;
      Trieused[Curlang] = static_cast<uint8_t>(u);
      Hyfdistance[Trieopptr] = d;
      Hyfnum[Trieopptr] = n;
      Hyfnext[Trieopptr] = static_cast<uint8_t>(v);
      Trieoplang[Trieopptr] = Curlang;
      Ophash(h) = Trieopptr;
      Trieopval[Trieopptr] = static_cast<uint8_t>(u);
      return u;
    }
    if (Hyfdistance[l] == d && Hyfnum[l] == n && Hyfnext[l] == v && Trieoplang[l] == Curlang)
      return Trieopval[l];
    h = h > -Trieophashsize ? h - 1 : Trieophashsize;
  }
}

// ---- pattern entry -----------------------------------------------------------

namespace {

// Enter the pattern Hc[1..k] with its gap values Hyf[0..k] under Curlang.
void Insertpattern(int32_t k) {
  if (Hc[1] == 0) Hyf[0] = 0;   // no value before the word's start
  if (Hc[k] == 0) Hyf[k] = 0;   // nor after its end
  int32_t v = 0;
  for (int32_t l = k; l >= 0; --l)
    if (Hyf[l] != 0) v = Newtrieop(k - l, Hyf[l], v);

  int32_t q = 0;
  Hc[0] = Curlang;
  for (int32_t l = 0; l <= k; ++l) {
    const int32_t c = Hc[l];
    int32_t p = Triel[q];
    bool first = true;
    while (p > 0 && c > Triec[p]) {
      q = p;
      p = Trier[q];
      first = false;
    }
    if (p == 0 || c < Triec[p]) {   // a new node between q and p
      if (Trieptr == Triesize) Overflow(948, Triesize);  // "pattern trie"
      ++Trieptr;
      Trier[Trieptr] = static_cast<uint16_t>(p);
      p = Trieptr;
      Triel[p] = 0;
      if (first) Triel[q] = static_cast<uint16_t>(p);
      else Trier[q] = static_cast<uint16_t>(p);
      Triec[p] = static_cast<uint8_t>(c);
      Trieo[p] = 0;
    }
    q = p;
  }
  if (Trieo[q] != 0) {
    Printnl(262);  // "! "
    Print(955);    // "This pattern was given before"
    Help(953);
    Error();
  }
  Trieo[q] = static_cast<uint8_t>(v);   // the later values replace the earlier ones
}

}  // namespace

void Newpatterns() {
  if (!Trienotready) {
    Printnl(262);    // "! "
    Print(949);      // "Too late for "
    Printesc(950);   // "patterns"
    Help(951);
    Error();
    Scantoks(false, false);   // skip the list as a balanced text
    Flushlist(Defref);
    return;
  }
  const int32_t lang = Parlanguagecode();
  Curlang = lang > 0 && lang <= 255 ? lang : 0;
  Scanleftbrac();

  int32_t k = 0;
  Hyf[0] = 0;
  bool digitsensed = false;
  for (;;) {
    Getxtoken();
    switch (Curcmd) {
      case Cmdletter:
      case Cmdotherchar:
        if (!digitsensed && Curchr >= '0' && Curchr <= '9') {
          if (k < Maxhyphletters) {
            Hyf[k] = Curchr - '0';
            digitsensed = true;
          }
        } else {
          int32_t c = 0;
          if (Curchr != '.') {
            c = Equiv(Lowercasebase + Curchr);
            if (c == 0) {
              Printnl(262);  // "! "
              Print(954);    // "This pattern character has no lower-case code"
              Help(953);
              Error();
            }
          }
          if (k < Maxhyphletters) {
            ++k;
            Hc[k] = c;
            Hyf[k] = 0;
            digitsensed = false;
          }
        }
        break;
      case Cmdspace:
      case Cmdrightbrace:
        if (k > 0) Insertpattern(k);
        if (Curcmd == Cmdrightbrace) return;
        k = 0;
        Hyf[0] = 0;
        digitsensed = false;
        break;
      default:
        Printnl(262);    // "! "
        Print(952);      // "Bad "
        Printesc(950);   // "patterns"
        Help(953);
        Error();
        break;
    }
  }
}

// ---- compression -----------------------------------------------------------------

// The node hash probes downward from a hash of the node's four fields,
// wrapping from 0 to 8000.
int32_t Trienode(int32_t p) {
  int32_t h = (Triec[p] + 1009 * Trieo[p] + 2718 * Triel[p] + 3142 * Trier[p]) % Triesize;
  for (;;) {
    const int32_t q = Triehash[h];
    if (q == 0) {
      Triehash[h] = static_cast<uint16_t>(p);
      return p;
    }
    if (Triec[q] == Triec[p] && Trieo[q] == Trieo[p] && Triel[q] == Triel[p] && Trier[q] == Trier[p])
      return q;
    h = h > 0 ? h - 1 : Triesize;
  }
}

// Children and later siblings are merged before the node itself, so that
// equal fields mean equal subtries.
int32_t Compresstrie(int32_t p) {
  if (p == 0) return 0;
  Triel[p] = static_cast<uint16_t>(Compresstrie(Triel[p]));
  Trier[p] = static_cast<uint16_t>(Compresstrie(Trier[p]));
  return Trienode(p);
}

// ---- packing -------------------------------------------------------------------------

// First fit. The free slots form a doubly linked list (link forward, back
// link in the info half) headed by slot 0 and continuing above Triemax;
// Triemin[c] is the lowest free slot above c, the first candidate for a
// family whose smallest character is c. A candidate base h = z - c is tried
// for each free slot z in turn; it fits when it is no other family's base
// and every sibling's slot h + c' is free.
void Firstfit(int32_t p) {
  const int32_t c = Triec[p];
  int32_t z = Triemin[c];
  int32_t h;
  for (;;) {
    h = z - c;
    if (Triemax < h + 256) {   // every base keeps room for characters 0..256
      if (h + 256 >= Triesize) Overflow(948, Triesize);  // "pattern trie"
      do {
        ++Triemax;
        Trietaken[Triemax] = false;
        Slotlink(Triemax) = static_cast<Halfword>(Triemax + 1);
        Slotback(Triemax) = static_cast<Halfword>(Triemax - 1);
      } while (Triemax != h + 256);
    }
    bool fits = !Trietaken[h];
    for (int32_t q = Trier[p]; fits && q > 0; q = Trier[q])
      if (Slotlink(h + Triec[q]) == 0) fits = false;
    if (fits) break;
    z = Slotlink(z);
  }

  Trietaken[h] = true;
  Triehash[p] = static_cast<uint16_t>(h);
  for (int32_t q = p; q > 0; q = Trier[q]) {
    z = h + Triec[q];
    const int32_t l = Slotback(z);
    const int32_t r = Slotlink(z);
    Slotback(r) = static_cast<Halfword>(l);
    Slotlink(l) = static_cast<Halfword>(r);
    Slotlink(z) = 0;   // taken
    if (l < 256) {
      const int32_t ll = z < 256 ? z : 256;
      for (int32_t cc = l; cc < ll; ++cc) Triemin[cc] = r;
    }
  }
}

void Triepack(int32_t p) {
  for (int32_t q = p; q > 0; q = Trier[q]) {
    const int32_t r = Triel[q];
    if (r > 0 && Triehash[r] == 0) {
      Firstfit(r);
      Triepack(r);
    }
  }
}

// A family that several parents share is written once per parent, with
// the same values.
void Triefix(int32_t p) {
  const int32_t z = Triehash[p];
  for (int32_t q = p; q > 0; q = Trier[q]) {
    const int32_t c = Triec[q];
    const int32_t r = Triel[q];
    Slotlink(z + c) = Triehash[r];   // 0 for no children: Triehash[0] stays 0
    Slotchar(z + c) = static_cast<Quarterword>(c);
    Slotop(z + c) = Trieo[q];
    if (r > 0) Triefix(r);
  }
}

void Inittrie() {
  // The ops in per-language order, moved in place along the cycles of the
  // permutation; Hyfnext stays valid because it is language-local.
  Opstart[0] = 0;
  for (int32_t l = 1; l <= 255; ++l) Opstart[l] = Opstart[l - 1] + Trieused[l - 1];
  for (int32_t j = 1; j <= Trieopptr; ++j) Ophash(j) = Opstart[Trieoplang[j]] + Trieopval[j];
  for (int32_t j = 1; j <= Trieopptr; ++j) {
    while (Ophash(j) > j) {
      const int32_t k = Ophash(j);
      int32_t t = Hyfdistance[k];
      Hyfdistance[k] = Hyfdistance[j];
      Hyfdistance[j] = t;
      t = Hyfnum[k];
      Hyfnum[k] = Hyfnum[j];
      Hyfnum[j] = t;
      const uint8_t u = Hyfnext[k];
      Hyfnext[k] = Hyfnext[j];
      Hyfnext[j] = u;
      Ophash(j) = Ophash(k);
      Ophash(k) = k;
    }
  }

  for (int32_t p = 0; p <= Triesize; ++p) Triehash[p] = 0;
  Triel[0] = static_cast<uint16_t>(Compresstrie(Triel[0]));

  for (int32_t p = 0; p <= Trieptr; ++p) Triehash[p] = 0;   // now the family bases
  for (int32_t c = 0; c <= 255; ++c) Triemin[c] = c + 1;
  Slotlink(0) = 1;
  Triemax = 0;
  if (Triel[0] != 0) {
    Firstfit(Triel[0]);   // the language family lands at base 1
    Triepack(Triel[0]);
  }

  if (Triel[0] == 0) {
    for (int32_t r = 0; r <= 256; ++r) Intval(Trie[r]) = 0;
    Triemax = 256;
  } else {
    Triefix(Triel[0]);
    int32_t r = 0;   // clear the slots still on the free list
    do {
      const int32_t s = Slotlink(r);
      Intval(Trie[r]) = 0;
      r = s;
    } while (r <= Triemax);
  }
  Slotchar(0) = 63;   // no slot c holds character c after a link of 0
  Trienotready = false;
}

}  // namespace vok
