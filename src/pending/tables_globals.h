// Globals of later subsystems (page builder, page output, packaging,
// alignment, hyphenation, the trie, main control, assignments, math and
// format files) that the start-up of the tables sets before their owners
// exist. Temporary: each moves to its owner's header when that is written.
#pragma once
#include <cstdint>

#include "foundation/memoryword.h"

namespace vok {

// Assignments and messages.
extern bool Setboxallowe;        // a box may be assigned now
extern int32_t Aftertoken;       // token to insert after the next assignment, 0 none
extern bool Longhelpseen;        // the long help of an undefined message was shown

// Page builder and output routine.
extern int32_t Pagecontents;     // empty, inserts only, box there
extern int32_t Pagetail;         // last node of the page list
extern int32_t Lastglue;         // spec of the last glue moved to the page, 65535 none
extern int32_t Lastpenalty;
extern int32_t Lastkern;
extern int32_t Pagesofar[8];     // goal, total, stretch by order, shrink, depth
extern int32_t Pagemaxdepth;
extern int32_t Curmark[5];       // top, first, bottom, split first, split bottom marks
extern bool Outputactive;
extern int32_t Insertpenalt;     // sum of the penalties of split insertions

// Page output file, movements and ship-out.
extern int32_t Totalpages;
extern int32_t Maxv;
extern int32_t Maxh;
extern int32_t Maxpush;
extern int32_t Lastbop;
extern bool Doingleaders;
extern int32_t Deadcycles;
extern int32_t Curs;
extern int32_t Halfbuf;
extern int32_t Dvilimit;
extern int32_t Dviptr;
extern int32_t Dvioffset;
extern int32_t Dvigone;
extern int32_t Downptr;
extern int32_t Rightptr;

// Packaging.
extern int32_t Adjusttail;
extern int32_t Lastbadness;
extern int32_t Packbeginlin;

// Math: the empty noad field, the empty delimiter and the char-info word
// of a missing character.
extern Memoryword Emptyfield;
extern Memoryword Nulldelimite;
extern Memoryword Nullcharacte;

// Alignment.
extern int32_t Alignptr;
extern int32_t Curalign;
extern int32_t Curspan;
extern int32_t Curloop;
extern int32_t Curhead;
extern int32_t Curtail;

// Hyphenation exceptions.
extern int32_t Hyphword[308];
extern uint16_t Hyphlist[308];
extern int32_t Hyphcount;

// Main character loop.
extern bool Ligaturepres;
extern bool Cancelbounda;
extern bool Lfthit;
extern bool Rthit;
extern bool Insdisc;

// Format files.
extern int32_t Formatident;      // pool string shown after the banner

// The pattern trie. Trieophash has slots -500..500: slot k is Trieophash[k + 500].
extern int32_t Trieophash[1001];
extern uint8_t Trieused[256];
extern int32_t Trieopptr;
extern bool Trienotready;
extern uint16_t Triel[8001];
extern uint8_t Triec[8001];
extern int32_t Trieptr;

}  // namespace vok
