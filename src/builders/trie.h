// The hyphenation pattern trie while patterns are entered: the linked
// trie's arrays, the ops by language and the ready flag. Pattern entry
// and packing join this file when they are built.
#pragma once
#include <cstdint>

namespace vok {

constexpr int32_t Triesize = 8000;

extern int32_t Trieophash[1001];   // slots -500..500: slot k is Trieophash[k + 500]
extern uint8_t Trieused[256];      // ops used per language
extern int32_t Trieopptr;          // ops used in all
extern bool Trienotready;          // the trie is still the linked one
extern uint16_t Triel[Triesize + 1];
extern uint8_t Triec[Triesize + 1];
extern int32_t Trieptr;

void Inittrie();     // pack the trie; Trienotready becomes false

}  // namespace vok
