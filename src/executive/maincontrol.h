// Main control: the chief executive's loop over expanded tokens, its
// dispatch on (mode, command), the main character loop that turns
// characters into character, ligature and kern nodes, and the normal
// interword space of each font with its cached glue.
#pragma once
#include <cstdint>

#include "foundation/memoryword.h"

namespace vok {

// State of the main character loop. Curl, Curr, Curq, Ligstack,
// Ligaturepres, Lfthit and Rthit have the same meanings for the
// reconstitution of hyphenated words.
extern int32_t Mainf;        // font of the characters being processed
extern Memoryword Maini;     // char-info word of Curl
extern Memoryword Mainj;     // the ligature/kern instruction being examined
extern int32_t Maink;        // Fontinfo index of Mainj; 0: no program
extern int32_t Mainp;        // scratch pointer
extern int32_t Mains;        // space-factor code of the character just read
extern int32_t Bchar;        // right boundary character of Mainf, 256 for none
extern int32_t Falsebchar;   // a typed character equal to it matches as none
extern int32_t Curl;         // left character of the current step; 256 the left boundary
extern int32_t Curr;         // right character; 256 the right boundary or none
extern int32_t Curq;         // node after which a pending ligature is linked
extern int32_t Ligstack;     // look-ahead character node, or a chain of ligature items
extern bool Ligaturepres;    // a ligature with character Curl is pending
extern bool Lfthit;          // the pending ligature was formed with the left boundary
extern bool Rthit;           // ... with the right boundary
extern bool Insdisc;         // the hyphen character was appended: an empty discretionary follows
extern bool Cancelbounda;    // the next word starts without the left boundary

// Performs the job from its first command to the stop command.
void Maincontrol();

// The glue spec of font f's normal interword space (font parameters 2, 3
// and 4), made on first use and owned by the font's cache Fontglue[f].
// Callers that append it add their own reference (Newglue does).
int32_t Fontgluespec(int32_t f);

}  // namespace vok
