// The hyphenation pattern trie (see trie.h); Initialize sets it up.
#include "builders/trie.h"

namespace vok {

int32_t Trieophash[1001] = {};
uint8_t Trieused[256] = {};
int32_t Trieopptr = 0;
bool Trienotready = true;
uint16_t Triel[Triesize + 1] = {};
uint8_t Triec[Triesize + 1] = {};
int32_t Trieptr = 0;

}  // namespace vok
