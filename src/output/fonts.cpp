// Font memory and the Zol metric-file loader. A font occupies one stretch of
// Fontinfo (char-info words, widths, heights, depths, italic corrections,
// the ligature/kerning program, kerns, extensible recipes, parameters) that
// the per-font base arrays locate; nothing is stored unless the whole file
// passes every check, so a rejected file leaves font memory as it was.
#include "output/fonts.h"

#include "foundation/arith.h"
#include "foundation/errors.h"
#include "foundation/fileio.h"
#include "foundation/lists.h"
#include "foundation/memory.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "foundation/strings.h"
#include "input/eqtb.h"
#include "input/filenames.h"
#include "input/hash.h"
#include "input/internals.h"
#include "input/scanning.h"
#include "platform/platform.h"

namespace vok {

Memoryword Fontinfo[Fontmemsize + 1];
int32_t Fmemptr;
int32_t Fontptr;

Memoryword Fontcheck[Fontmax + 1];
int32_t Fontsize[Fontmax + 1];
int32_t Fontdsize[Fontmax + 1];
int32_t Fontparams[Fontmax + 1];
int32_t Fontname[Fontmax + 1];
int32_t Fontarea[Fontmax + 1];
uint8_t Fontbc[Fontmax + 1];
uint8_t Fontec[Fontmax + 1];
uint16_t Fontglue[Fontmax + 1];
bool Fontused[Fontmax + 1];
int32_t Hyphenchar[Fontmax + 1];
int32_t Skewchar[Fontmax + 1];
int32_t Bcharlabel[Fontmax + 1];
int32_t Fontbchar[Fontmax + 1];
int32_t Fontfalsebch[Fontmax + 1];
int32_t Charbase[Fontmax + 1];
int32_t Widthbase[Fontmax + 1];
int32_t Heightbase[Fontmax + 1];
int32_t Depthbase[Fontmax + 1];
int32_t Italicbase[Fontmax + 1];
int32_t Ligkernbase[Fontmax + 1];
int32_t Kernbase[Fontmax + 1];
int32_t Extenbase[Fontmax + 1];
int32_t Parambase[Fontmax + 1];

namespace {

constexpr int32_t Kernbaseoffset = 32768;   // kern 256 (op - 128) + rem lies at Kernbase + 256 op + rem
constexpr int32_t Largestsize = 134217728;  // 2^27: sizes from 2048pt up cannot be scaled exactly

enum class Loadresult { Loaded, Bad, Noroom };

// The word last read, as four bytes.
struct Zolword {
  int32_t a, b, c, d;
};

// Read the next four bytes; false when the file ends first.
bool Readzolword(Zolword& w) {
  w.a = platform::Readbyte(Zolfile);
  w.b = platform::Readbyte(Zolfile);
  w.c = platform::Readbyte(Zolfile);
  w.d = platform::Readbyte(Zolfile);
  return w.d != platform::Endoffile && w.c != platform::Endoffile &&
         w.b != platform::Endoffile && w.a != platform::Endoffile;
}

// One of the twelve 16-bit counts: false when the file ends or its first
// byte is 128 or more.
bool Readzolhalf(int32_t& x) {
  const int32_t hi = platform::Readbyte(Zolfile);
  const int32_t lo = platform::Readbyte(Zolfile);
  if (hi == platform::Endoffile || lo == platform::Endoffile || hi > 127) return false;
  x = hi * 256 + lo;
  return true;
}

inline void Storeword(int32_t k, const Zolword& w) {
  Quarter0(Fontinfo[k]) = static_cast<Quarterword>(w.a);
  Quarter1(Fontinfo[k]) = static_cast<Quarterword>(w.b);
  Quarter2(Fontinfo[k]) = static_cast<Quarterword>(w.c);
  Quarter3(Fontinfo[k]) = static_cast<Quarterword>(w.d);
}

// Scaling of dimension words to size z: a word's value (20 fraction bits,
// in design-size units) times z divided by 2^20, rounded down. Keeping z
// below 2^23 keeps every product below 2^31.
struct Scaler {
  int32_t z, alpha, beta;
};

Scaler Preparescale(int32_t z) {
  int32_t alpha = 16;
  while (z >= 8388608) {   // 2^23
    z = z / 2;
    alpha = alpha + alpha;
  }
  return Scaler{z, alpha * z, 256 / alpha};
}

// Read a dimension word into Fontinfo[k]; false at the end of the file or
// when its first byte is neither 0 nor 255.
bool Readscaled(int32_t k, const Scaler& sc) {
  Zolword w;
  if (!Readzolword(w)) return false;
  const int32_t sw = (((w.d * sc.z) / 256 + w.c * sc.z) / 256 + w.b * sc.z) / sc.beta;
  if (w.a == 0)
    Fontinfo[k].intval = sw;
  else if (w.a == 255)
    Fontinfo[k].intval = sw - sc.alpha;
  else
    return false;
  return true;
}

// Character x exists in the font being loaded (its char-info words are stored).
inline bool Existsinload(int32_t f, int32_t x, int32_t bc, int32_t ec) {
  return x >= bc && x <= ec && Charexists(Fontinfo[Charbase[f] + x]);
}

// Ligature steps that replace only the left character (=:|) or only the
// right one (|=:) lead from one pair of characters to another without taking
// input or making a node. A program whose such steps go round in a circle
// would hold the main character loop (and the rebuilding of hyphenated
// words) forever, so a font that has one is refused. The pairs form a graph
// in which each pair has at most one successor: a walk from every pair,
// marking what it passed, finds every circle once.
uint8_t Ligpairmark[257][257];  // 0 not seen, 1 on the walk, 2 leads out
int32_t Ligpath[257 * 257];

// The instruction of left character l (Nonchar: the left boundary, whose
// program starts at bchstart, -1 when none) for right character r; -1 when
// the program has none.
int32_t Ligstepfor(int32_t f, int32_t l, int32_t r, int32_t bchstart) {
  int32_t k;
  if (l == Nonchar) {
    if (bchstart < 0) return -1;
    k = bchstart;
  } else {
    const Memoryword i = Fontinfo[Charbase[f] + l];
    if (Chartag(i) != Tagligkern) return -1;
    k = Ligkernstart(f, i);
    if (Skipbyte(Fontinfo[k]) > Stopflag) k = Ligkernrestart(f, Fontinfo[k]);
  }
  for (;;) {
    const Memoryword w = Fontinfo[k];
    if (Nextchar(w) == r && Skipbyte(w) <= Stopflag) return k;
    if (Skipbyte(w) >= Stopflag) return -1;
    k += Skipbyte(w) + 1;
  }
}

// Does the loaded program of font f let a pair of characters come back to
// itself through steps that keep one of them?
bool Ligcircle(int32_t f, int32_t bc, int32_t ec, int32_t bchar, int32_t bchstart) {
  auto inleft = [&](int32_t l) { return l == Nonchar ? bchstart >= 0 : Existsinload(f, l, bc, ec); };
  auto inright = [&](int32_t r) { return r == bchar || Existsinload(f, r, bc, ec); };
  for (auto& row : Ligpairmark)
    for (uint8_t& m : row) m = 0;
  for (int32_t l0 = 0; l0 <= Nonchar; ++l0) {
    if (!inleft(l0)) continue;
    for (int32_t r0 = 0; r0 < Nonchar; ++r0) {
      if (!inright(r0) || Ligpairmark[l0][r0] != 0) continue;
      int32_t n = 0, l = l0, r = r0;
      for (;;) {
        if (Ligpairmark[l][r] == 1) return true;  // back on this walk
        if (Ligpairmark[l][r] == 2) break;
        Ligpairmark[l][r] = 1;
        Ligpath[n++] = l * 257 + r;
        const int32_t k = Ligstepfor(f, l, r, bchstart);
        if (k < 0) break;
        const Memoryword w = Fontinfo[k];
        if (Opbyte(w) == 1)
          l = Rembyte(w);
        else if (Opbyte(w) == 2)
          r = Rembyte(w);
        else
          break;  // a kern, or a step that takes input or makes a node
      }
      while (n > 0) {
        const int32_t q = Ligpath[--n];
        Ligpairmark[q / 257][q % 257] = 2;
      }
    }
  }
  return false;
}

// Read the opened Zol file as font Fontptr + 1 at size s. Every test of the
// format is made here; on Loaded the font is complete and Fontptr counts it.
Loadresult Loadzolfile(int32_t nom, int32_t aire, int32_t s) {
  int32_t lf, lh, bc, ec, nw, nh, nd, ni, nl, nk, ne, np;
  if (!Readzolhalf(lf) || !Readzolhalf(lh) || !Readzolhalf(bc) || !Readzolhalf(ec))
    return Loadresult::Bad;
  if (bc > ec + 1 || ec > 255) return Loadresult::Bad;
  if (bc > 255) {   // bc = 256, ec = 255: no characters
    bc = 1;
    ec = 0;
  }
  if (!Readzolhalf(nw) || !Readzolhalf(nh) || !Readzolhalf(nd) || !Readzolhalf(ni) ||
      !Readzolhalf(nl) || !Readzolhalf(nk) || !Readzolhalf(ne) || !Readzolhalf(np))
    return Loadresult::Bad;
  if (lf != 6 + lh + (ec - bc + 1) + nw + nh + nd + ni + nl + nk + ne + np)
    return Loadresult::Bad;
  if (nw == 0 || nh == 0 || nd == 0 || ni == 0) return Loadresult::Bad;

  // Room: the tables after the header, and at least seven parameters.
  int32_t needed = lf - 6 - lh;
  if (np < 7) needed += 7 - np;
  if (Fontptr == Fontmax || Fmemptr + needed > Fontmemsize) return Loadresult::Noroom;

  const int32_t f = Fontptr + 1;
  Charbase[f] = Fmemptr - bc;
  Widthbase[f] = Charbase[f] + ec + 1;
  Heightbase[f] = Widthbase[f] + nw;
  Depthbase[f] = Heightbase[f] + nh;
  Italicbase[f] = Depthbase[f] + nd;
  Ligkernbase[f] = Italicbase[f] + ni;
  Kernbase[f] = Ligkernbase[f] + nl - Kernbaseoffset;
  Extenbase[f] = Kernbase[f] + Kernbaseoffset + nk;
  Parambase[f] = Extenbase[f] + ne - 1;   // parameter k at Parambase + k

  // Header: check sum and design size.
  Zolword w;
  if (lh < 2) return Loadresult::Bad;
  if (!Readzolword(w)) return Loadresult::Bad;
  Quarter0(Fontcheck[f]) = static_cast<Quarterword>(w.a);
  Quarter1(Fontcheck[f]) = static_cast<Quarterword>(w.b);
  Quarter2(Fontcheck[f]) = static_cast<Quarterword>(w.c);
  Quarter3(Fontcheck[f]) = static_cast<Quarterword>(w.d);
  if (!Readzolword(w) || w.a > 127) return Loadresult::Bad;
  int32_t z = ((w.a * 256 + w.b) * 256 + w.c) * 16 + w.d / 16;
  if (z < 65536) return Loadresult::Bad;   // design size below 1.0
  for (int32_t k = 2; k < lh; ++k)
    if (!Readzolword(w)) return Loadresult::Bad;
  Fontdsize[f] = z;
  if (s != -1000) {
    // A size of 2048pt or more (only a scale factor can ask for one) would
    // break the exact scaling below: such a font cannot be used.
    if (s < 0 && static_cast<int64_t>(z) * -s / 1000 >= Largestsize) return Loadresult::Bad;
    z = (s >= 0) ? s : Xnoverd(z, -s, 1000);
  }
  if (z >= Largestsize) return Loadresult::Bad;
  Fontsize[f] = z;

  // Char-info words, stored as read.
  for (int32_t k = Fmemptr; k < Widthbase[f]; ++k) {
    if (!Readzolword(w)) return Loadresult::Bad;
    Storeword(k, w);
    if (w.a >= nw || w.b / 16 >= nh || w.b % 16 >= nd || w.c / 4 >= ni) return Loadresult::Bad;
    switch (w.c % 4) {
      case Tagligkern:
        if (w.d >= nl) return Loadresult::Bad;
        break;
      case Tagextensible:
        if (w.d >= ne) return Loadresult::Bad;
        break;
      case Taglist: {
        // Follow the chain through the characters read so far; coming back
        // to this character is a cycle.
        const int32_t c = k - Fmemptr + bc;
        if (w.d < bc || w.d > ec) return Loadresult::Bad;
        int32_t d = w.d;
        while (d < c) {
          const Memoryword qw = Fontinfo[Charbase[f] + d];
          if (Chartag(qw) != Taglist) break;
          d = Rembyte(qw);
        }
        if (d == c) return Loadresult::Bad;
        break;
      }
      default:
        break;
    }
  }

  // Widths, heights, depths and italic corrections; entry 0 of each is 0.
  const Scaler sc = Preparescale(z);
  for (int32_t k = Widthbase[f]; k < Ligkernbase[f]; ++k)
    if (!Readscaled(k, sc)) return Loadresult::Bad;
  if (Fontinfo[Widthbase[f]].intval != 0 || Fontinfo[Heightbase[f]].intval != 0 ||
      Fontinfo[Depthbase[f]].intval != 0 || Fontinfo[Italicbase[f]].intval != 0)
    return Loadresult::Bad;

  // The ligature/kerning program.
  int32_t bchlabel = 32767;   // start of the left boundary's program
  int32_t bchar = Nonchar;    // right boundary character
  if (nl > 0) {
    for (int32_t k = Ligkernbase[f]; k < Kernbase[f] + Kernbaseoffset; ++k) {
      if (!Readzolword(w)) return Loadresult::Bad;
      Storeword(k, w);
      const int32_t i = k - Ligkernbase[f];
      if (w.a > Stopflag) {
        if (256 * w.c + w.d >= nl) return Loadresult::Bad;
        if (w.a == 255 && i == 0) bchar = w.b;
      } else {
        if (w.b != bchar && !Existsinload(f, w.b, bc, ec)) return Loadresult::Bad;
        if (w.c < Kernflag) {
          if (!Existsinload(f, w.d, bc, ec)) return Loadresult::Bad;
        } else if (256 * (w.c - 128) + w.d >= nk) {
          return Loadresult::Bad;
        }
        if (w.a < Stopflag && i + w.a + 1 >= nl) return Loadresult::Bad;
      }
    }
    if (w.a == 255) bchlabel = 256 * w.c + w.d;
    if (Ligcircle(f, bc, ec, bchar, bchlabel < nl ? Ligkernbase[f] + bchlabel : -1)) return Loadresult::Bad;
  }

  // Kerns.
  for (int32_t k = Kernbase[f] + Kernbaseoffset; k < Extenbase[f]; ++k)
    if (!Readscaled(k, sc)) return Loadresult::Bad;

  // Extensible recipes: top, middle and bottom may be absent, the repeated
  // piece must exist.
  for (int32_t k = Extenbase[f]; k < Parambase[f] + 1; ++k) {
    if (!Readzolword(w)) return Loadresult::Bad;
    Storeword(k, w);
    if ((w.a != 0 && !Existsinload(f, w.a, bc, ec)) || (w.b != 0 && !Existsinload(f, w.b, bc, ec)) ||
        (w.c != 0 && !Existsinload(f, w.c, bc, ec)) || !Existsinload(f, w.d, bc, ec))
      return Loadresult::Bad;
  }

  // Parameters: the slant unscaled with 16 fraction bits, the rest scaled.
  for (int32_t k = 1; k <= np; ++k) {
    if (k == 1) {
      if (!Readzolword(w)) return Loadresult::Bad;
      const int32_t sw = w.a > 127 ? w.a - 256 : w.a;
      Fontinfo[Parambase[f] + 1].intval = ((sw * 256 + w.b) * 256 + w.c) * 16 + w.d / 16;
    } else if (!Readscaled(Parambase[f] + k, sc)) {
      return Loadresult::Bad;
    }
  }
  for (int32_t k = np + 1; k <= 7; ++k) Fontinfo[Parambase[f] + k].intval = 0;

  // The font is complete.
  Fontparams[f] = np >= 7 ? np : 7;
  Hyphenchar[f] = Parnewfonthyphenchar();
  Skewchar[f] = Parnewfontskewchar();
  Bcharlabel[f] = bchlabel < nl ? Ligkernbase[f] + bchlabel : 0;
  Fontbchar[f] = bchar;
  Fontfalsebch[f] = (bchar <= ec && bchar >= bc && Charexists(Fontinfo[Charbase[f] + bchar])) ? Nonchar : bchar;
  Fontname[f] = nom;
  Fontarea[f] = aire;
  Fontbc[f] = static_cast<uint8_t>(bc);
  Fontec[f] = static_cast<uint8_t>(ec);
  Fontglue[f] = Nullpointer;
  Fontused[f] = false;
  Fmemptr = Fmemptr + needed;
  Fontptr = f;
  return Loadresult::Loaded;
}

}  // namespace

int32_t Readfontinfo(int32_t u, int32_t nom, int32_t aire, int32_t s) {
  Packfilename(nom, aire == Emptystring ? 782 : aire, 808);   // default font area, ".zol"
  bool opened = false;
  Loadresult result = Loadresult::Bad;
  if (Bopenin(Zolfile)) {
    opened = true;
    result = Loadzolfile(nom, aire, s);
    Bclose(Zolfile);
  }
  if (result == Loadresult::Loaded) return Fontptr;

  // One error for every kind of failure; the identifier gets the null font.
  Printnl(262);   // "! "
  Print(799);     // "Font "
  Sprintcs(u);
  Printchar('=');
  Printfilenam(nom, aire, Emptystring);
  if (s >= 0) {
    Print(739);   // " at "
    Printscaled(s);
    Print(395);   // "pt"
  } else if (s != -1000) {
    Print(800);   // " scaled "
    Printint(-s);
  }
  if (result == Loadresult::Noroom) {
    Print(809);   // not loaded: not enough room
    Help(810, 811, 812, 813);
  } else {
    Print(opened ? 801 : 802);   // bad metric file / not found
    Help(803, 804, 805, 806, 807);
  }
  Error();
  return Nullfont;
}

void Charwarning(int32_t f, int32_t c) {
  if (Parlostchartrace() <= 0) return;
  Begindiagnos();
  Printnl(822);   // "Missing character: There is no "
  Print(c);
  Print(823);     // " in font "
  Slowprint(Fontname[f]);
  Printchar('!');
  Enddiagnosti(false);
}

Pointer Newcharacter(int32_t f, int32_t c) {
  if (Fontbc[f] <= c && Fontec[f] >= c && Charexists(Charinfo(f, c))) {
    const Pointer p = Getavail();
    Font(p) = static_cast<Quarterword>(f);
    Character(p) = static_cast<Quarterword>(c);
    return p;
  }
  Charwarning(f, c);
  return Nullpointer;
}

void Findfontdime(bool writing) {
  Scanint();
  const int32_t n = Curval;
  Scanfontiden();
  const int32_t f = Curval;
  if (n <= 0) {
    Curval = Fmemptr;
  } else {
    if (writing && n <= 4 && n >= 2 && Fontglue[f] != Nullpointer) {
      Deletegluere(Fontglue[f]);   // the interword glue is rebuilt from the new value
      Fontglue[f] = Nullpointer;
    }
    if (n > Fontparams[f]) {
      if (f < Fontptr) {
        Curval = Fmemptr;
      } else {
        // Only the newest font can grow: its parameters end font memory.
        do {
          if (Fmemptr == Fontmemsize) Overflow(821, Fontmemsize);   // font memory
          Fontinfo[Fmemptr].intval = 0;
          ++Fmemptr;
          ++Fontparams[f];
        } while (n != Fontparams[f]);
        Curval = Fmemptr - 1;
      }
    } else {
      Curval = n + Parambase[f];
    }
  }
  if (Curval == Fmemptr) {
    Printnl(262);   // "! "
    Print(799);     // "Font "
    Printesc(Hashtext(Fontidbase + f));
    Print(817);     // " has only "
    Printint(Fontparams[f]);
    Print(818);     // " fontdimen parameters"
    Help(819, 820);
    Error();
  }
}

}  // namespace vok
