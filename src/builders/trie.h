// The hyphenation pattern trie: the linked trie that pattern lists build
// while the trie is not ready, the hyphenation ops shared through their
// hash, and the packed trie (with the ops in per-language order) that
// Hyphenate reads once Inittrie has packed it. The packed trie and the op
// tables are what a format file carries.
#pragma once
#include <cstdint>

#include "foundation/memoryword.h"

namespace vok {

constexpr int32_t Triesize = 8000;         // linked nodes 1..8000, packed slots 0..8000
constexpr int32_t Trieopsize = 500;        // ops in all
constexpr int32_t Langopsize = 255;        // ops of one language
constexpr int32_t Trieophashsize = 500;    // op hash slots -500..500

// ---- the linked trie (while Trienotready) -------------------------------
// Node 0 is the root; the children of a node are a sibling chain sorted by
// strictly increasing Triec. The first level holds the languages.
extern bool Trienotready;                 // patterns may still be entered
extern uint8_t Triec[Triesize + 1];       // character (the language at the first level)
extern uint8_t Trieo[Triesize + 1];       // language-local op of the pattern ending here
extern uint16_t Triel[Triesize + 1];      // first child
extern uint16_t Trier[Triesize + 1];      // next sibling
extern uint16_t Triehash[Triesize + 1];   // node hash; while packing, the base of each family
extern int32_t Trieptr;                   // last node in use

// ---- hyphenation ops --------------------------------------------------------
// Op v: a value Hyfnum[v] for the gap Hyfdistance[v] places before the end
// of the pattern, then the language-local op Hyfnext[v] (0 ends the chain).
// While patterns are entered, global numbers follow creation order; after
// packing, the ops of language L are Opstart[L] + 1 .. Opstart[L] + Trieused[L].
extern int32_t Hyfdistance[Trieopsize + 1];
extern int32_t Hyfnum[Trieopsize + 1];
extern uint8_t Hyfnext[Trieopsize + 1];
extern int32_t Trieoplang[Trieopsize + 1];   // language of each op (entry only)
extern uint8_t Trieopval[Trieopsize + 1];    // its language-local number (entry only)
extern uint8_t Trieused[256];                // ops of each language
extern int32_t Trieopptr;                    // ops in all
extern int32_t Trieophash[2 * Trieophashsize + 1];  // slot k is Trieophash[k + 500]
extern int32_t Opstart[256];                 // after packing: global number before L's first op

// ---- the packed trie -----------------------------------------------------------
// The child of a node with character c sits in slot Slotlink + c of the
// node's slot; the language nodes form the family at base 1.
extern Memoryword Trie[Triesize + 1];
extern int32_t Triemax;                   // largest slot in use
extern bool Trietaken[Triesize + 1];      // base in use by a family (packing only)
extern int32_t Triemin[256];              // first free slot above c (packing only)

inline Halfword& Slotlink(int32_t z) { return Linkhalf(Trie[z]); }
inline Quarterword& Slotop(int32_t z) { return Typebyte(Trie[z]); }
inline Quarterword& Slotchar(int32_t z) { return Subtypebyte(Trie[z]); }
// The previous free slot of a free slot, while packing.
inline Halfword& Slotback(int32_t z) { return Infohalf(Trie[z]); }

// \patterns: read a braced pattern list under the current language, or
// refuse it once the trie is packed.
void Newpatterns();
// The language-local number of op (d, n, v) of language Curlang, made when new.
int32_t Newtrieop(int32_t d, int32_t n, int32_t v);
// An earlier node equal to p (character, op, child, sibling), or p itself.
int32_t Trienode(int32_t p);
// The subtrie at p with all its equal subtries merged; 0 for 0.
int32_t Compresstrie(int32_t p);
// Place the family whose first node is p at the lowest base that fits.
void Firstfit(int32_t p);
// Place, depth first, every unplaced family below the placed family p.
void Triepack(int32_t p);
// Write the slots of the placed family p and of every family below it.
void Triefix(int32_t p);
// Pack the trie and order the ops by language; Trienotready becomes false.
void Inittrie();

}  // namespace vok
