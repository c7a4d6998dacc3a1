// Font memory: the metric data of every loaded font in Fontinfo, the
// per-font arrays that locate it, the access helpers for char-info words,
// ligature/kerning instructions, extensible recipes and font parameters,
// the loader of Zol metric files, and character nodes of loaded fonts.
#pragma once
#include <cstdint>

#include "foundation/memoryword.h"

namespace vok {

constexpr int32_t Fontmax = 75;          // internal font numbers 0..75
constexpr int32_t Fontmemsize = 30000;   // Fontinfo words 0..30000
constexpr int32_t Nullfont = 0;
constexpr int32_t Nonchar = 256;         // no boundary character

// Tags of a char-info word (its byte 2 mod 4).
constexpr int32_t Tagnone = 0;
constexpr int32_t Tagligkern = 1;
constexpr int32_t Taglist = 2;
constexpr int32_t Tagextensible = 3;

// Skip bytes of a ligature/kerning instruction: 128 ends a character's
// program, more than 128 in its first word redirects it; an operation byte
// of 128 or more is a kern.
constexpr int32_t Stopflag = 128;
constexpr int32_t Kernflag = 128;

extern Memoryword Fontinfo[Fontmemsize + 1];
extern int32_t Fmemptr;   // first unused word of Fontinfo
extern int32_t Fontptr;   // largest internal font number in use

extern Memoryword Fontcheck[Fontmax + 1];   // check sum, four opaque bytes
extern int32_t Fontsize[Fontmax + 1];       // size at which the font is used
extern int32_t Fontdsize[Fontmax + 1];      // design size
extern int32_t Fontparams[Fontmax + 1];     // number of parameters, at least 7
extern int32_t Fontname[Fontmax + 1];       // pool string of the file name
extern int32_t Fontarea[Fontmax + 1];       // pool string of the area
extern uint8_t Fontbc[Fontmax + 1];         // smallest character code
extern uint8_t Fontec[Fontmax + 1];         // largest character code
extern uint16_t Fontglue[Fontmax + 1];      // cached interword glue, 0 until made
extern bool Fontused[Fontmax + 1];          // defined in the page output file
extern int32_t Hyphenchar[Fontmax + 1];
extern int32_t Skewchar[Fontmax + 1];
extern int32_t Bcharlabel[Fontmax + 1];     // left-boundary program, 0 when none
extern int32_t Fontbchar[Fontmax + 1];      // right boundary character, 256 when none
extern int32_t Fontfalsebch[Fontmax + 1];   // Fontbchar when it does not exist, else 256
extern int32_t Charbase[Fontmax + 1];
extern int32_t Widthbase[Fontmax + 1];
extern int32_t Heightbase[Fontmax + 1];
extern int32_t Depthbase[Fontmax + 1];
extern int32_t Italicbase[Fontmax + 1];
extern int32_t Ligkernbase[Fontmax + 1];
extern int32_t Kernbase[Fontmax + 1];
extern int32_t Extenbase[Fontmax + 1];
extern int32_t Parambase[Fontmax + 1];

// ---- char-info words -------------------------------------------------------
// b0 width index (0: no such character), b1 height index * 16 + depth
// index, b2 italic index * 4 + tag, b3 remainder.

inline Memoryword Charinfo(int32_t f, int32_t c) { return Fontinfo[Charbase[f] + c]; }
inline bool Charexists(Memoryword i) { return i.qqqq.q0 > 0; }
inline int32_t Heightdepth(Memoryword i) { return i.qqqq.q1; }
inline int32_t Chartag(Memoryword i) { return i.qqqq.q2 % 4; }
inline int32_t Rembyte(Memoryword i) { return i.qqqq.q3; }
inline Scaled Charwidth(int32_t f, Memoryword i) {
  return Fontinfo[Widthbase[f] + i.qqqq.q0].intval;
}
inline Scaled Charheight(int32_t f, Memoryword i) {
  return Fontinfo[Heightbase[f] + i.qqqq.q1 / 16].intval;
}
inline Scaled Chardepth(int32_t f, Memoryword i) {
  return Fontinfo[Depthbase[f] + i.qqqq.q1 % 16].intval;
}
inline Scaled Charitalic(int32_t f, Memoryword i) {
  return Fontinfo[Italicbase[f] + i.qqqq.q2 / 4].intval;
}
// Character c of font f lies in Fontbc..Fontec and has a non-zero width index.
inline bool Fontcharexis(int32_t f, int32_t c) {
  return c >= Fontbc[f] && c <= Fontec[f] && Charexists(Charinfo(f, c));
}

// ---- ligature/kerning instructions -------------------------------------------
// b0 skip byte, b1 next (right) character, b2 operation, b3 remainder.

inline int32_t Skipbyte(Memoryword w) { return w.qqqq.q0; }
inline int32_t Nextchar(Memoryword w) { return w.qqqq.q1; }
inline int32_t Opbyte(Memoryword w) { return w.qqqq.q2; }
// Rembyte (above) reads b3 of an instruction as well.

// Fontinfo index of the first instruction of a character whose tag is
// Tagligkern; its word may redirect (skip byte above 128, see Ligkernrestart).
inline int32_t Ligkernstart(int32_t f, Memoryword i) { return Ligkernbase[f] + i.qqqq.q3; }
inline int32_t Ligkernrestart(int32_t f, Memoryword w) {
  return Ligkernbase[f] + 256 * w.qqqq.q2 + w.qqqq.q3;
}
// The kern of an instruction whose operation byte is Kernflag or more.
inline Scaled Charkern(int32_t f, Memoryword w) {
  return Fontinfo[Kernbase[f] + 256 * w.qqqq.q2 + w.qqqq.q3].intval;
}

// ---- extensible recipes -------------------------------------------------------
// The recipe of a character whose tag is Tagextensible.
inline Memoryword Extenrecipe(int32_t f, Memoryword i) { return Fontinfo[Extenbase[f] + i.qqqq.q3]; }
inline int32_t Exttop(Memoryword r) { return r.qqqq.q0; }   // 0 when absent
inline int32_t Extmid(Memoryword r) { return r.qqqq.q1; }   // 0 when absent
inline int32_t Extbot(Memoryword r) { return r.qqqq.q2; }   // 0 when absent
inline int32_t Extrep(Memoryword r) { return r.qqqq.q3; }   // always present

// ---- font parameters ------------------------------------------------------------
// Parameter k of font f; 1 is the slant (16 fraction bits, unscaled), the
// others are scaled dimensions.
inline int32_t& Fontparam(int32_t f, int32_t k) { return Fontinfo[Parambase[f] + k].intval; }
inline int32_t& Slant(int32_t f) { return Fontparam(f, 1); }
inline int32_t& Space(int32_t f) { return Fontparam(f, 2); }
inline int32_t& Spacestretch(int32_t f) { return Fontparam(f, 3); }
inline int32_t& Spaceshrink(int32_t f) { return Fontparam(f, 4); }
inline int32_t& Xheight(int32_t f) { return Fontparam(f, 5); }
inline int32_t& Quad(int32_t f) { return Fontparam(f, 6); }
inline int32_t& Extraspace(int32_t f) { return Fontparam(f, 7); }

// ---- routines ---------------------------------------------------------------------

// Load the Zol file nom (area aire, Emptystring for the default font area)
// at size s (s >= 0 a size, -1000 the design size, -n the design size times
// n/1000) for the font identifier u (an Eqtb index, used in messages only).
// Returns the new internal font number, or Nullfont after an error.
int32_t Readfontinfo(int32_t u, int32_t nom, int32_t aire, int32_t s);
// Report that font f lacks character c, when lost characters are traced.
void Charwarning(int32_t f, int32_t c);
// A character node for c in font f, or Nullpointer (with Charwarning) when
// the font lacks c.
Pointer Newcharacter(int32_t f, int32_t c);
// Read a parameter number and a font; Curval := the Fontinfo index of that
// parameter (Fmemptr, after an error, when there is none). The newest font
// grows its parameter list on demand.
void Findfontdime(bool writing);

}  // namespace vok
