// Hyphenation of words: the exception table with \hyphenation, the word
// buffers that the line breaker fills, Hyphenate (exceptions first, then
// the packed pattern trie) and Reconstitute, which rebuilds a word's
// characters, ligatures and kerns around each permitted break.
#pragma once
#include <cstdint>

namespace vok {

constexpr int32_t Hyphsize = 307;

// The exception table: 308 slots probed downward from the word's hash
// (mod 307); along every probe path the stored words decrease (longer
// first, then larger at the first differing character).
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

// Reconstitution state.
extern int32_t Hyphenpassed;  // a permitted break that a ligature or kern crossed, 0 none
extern int32_t Initlist;      // characters before the word that are rebuilt with it
extern bool Initlig;          // the word starts inside a ligature
extern bool Initlft;          // ... formed with the left boundary

// \hyphenation: enter the words of a braced list under the current language.
void Newhyphexcep();
// Hyphenate the gathered word in place: every permitted break becomes a
// discretionary; a word without one is left as it was.
void Hyphenate();
// Build after Holdlisthead the nodes for Hu[j], Hu[j+1], ... up to the first
// place where the text can be cut; the index of the last character used.
// rb is the character after position n (256 none), th the hyphen character
// to try at permitted breaks (256 none). Sets Hyphenpassed.
int32_t Reconstitute(int32_t j, int32_t n, int32_t rb, int32_t th);

}  // namespace vok
