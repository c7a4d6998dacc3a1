// The hyphenation exception table: words and their hyphen positions.
// Entering and looking up exceptions joins this file when hyphenation
// is built.
#pragma once
#include <cstdint>

namespace vok {

constexpr int32_t Hyphsize = 307;

extern int32_t Hyphword[Hyphsize + 1];    // string of each exception word, 0 free
extern uint16_t Hyphlist[Hyphsize + 1];   // its list of hyphen positions
extern int32_t Hyphcount;                 // exceptions stored

// Language and hyphenation minima: at the start of the paragraph, and at
// the current position of the line breaker's scan.
extern int32_t Curlang;
extern int32_t Lhyf;
extern int32_t Rhyf;
extern int32_t Initcurlang;
extern int32_t Initlhyf;
extern int32_t Initrhyf;

// The word that the line breaker gathered for Hyphenate.
constexpr int32_t Maxhyphletters = 63;
extern int32_t Hn;          // letters of the word
extern int32_t Hc[66];      // their lower-case codes; Hc[0], Hc[Hn+1], Hc[Hn+2] are sentinels
extern int32_t Hu[64];      // their character codes in the font
extern int32_t Hyf[65];     // hyphenation values; odd allows a break after letter j
extern int32_t Ha;          // the node before the first letter
extern int32_t Hb;          // the last node of the word
extern int32_t Hf;          // the font of the word
extern int32_t Hyfchar;     // its hyphen character
extern int32_t Hyfbchar;    // the right boundary seen after the word, 256 none

// Hyphenate the gathered word in place.
void Hyphenate();

}  // namespace vok
