// Math nodes and delimiters (see noads.h). Initialize sets the constant
// words. The delimiter search and the extensible boxes read the fonts of
// the math families through the equivalents table; the axis height comes
// from the family-2 font of the size asked for.
#include "math/noads.h"

#include "foundation/arith.h"
#include "foundation/lists.h"
#include "foundation/memory.h"
#include "foundation/nest.h"
#include "foundation/nodes.h"
#include "foundation/showbox.h"
#include "input/eqtb.h"
#include "math/mlist.h"
#include "output/fonts.h"
#include "output/packaging.h"

namespace vok {

Memoryword Emptyfield = {};
Memoryword Nulldelimite = {};
Memoryword Nullcharacte = {};

int32_t Newnoad() {
  const int32_t p = Getnode(Noadsize);
  Nodetype(p) = Ordnoad;
  Subtype(p) = 0;
  Mem[Nucleus(p)] = Emptyfield;
  Mem[Subscript(p)] = Emptyfield;
  Mem[Superscript(p)] = Emptyfield;
  return p;
}

int32_t Newstyle(int32_t s) {
  const int32_t p = Getnode(Stylenodesize);
  Nodetype(p) = Stylenode;
  Subtype(p) = static_cast<Quarterword>(s);
  Width(p) = 0;
  Depth(p) = 0;
  return p;
}

int32_t Newchoice() {
  const int32_t p = Getnode(Stylenodesize);
  Nodetype(p) = Choicenode;
  Subtype(p) = 0;
  Choicedisplay(p) = 0;
  Choicetext(p) = 0;
  Choicescript(p) = 0;
  Choicescriptscript(p) = 0;
  return p;
}

void Showinfo() { Shownodelist(Info(Tempptr)); }

int32_t Fractionrule(Scaled t) {
  const int32_t p = Newrule();
  Height(p) = t;
  Depth(p) = 0;
  return p;
}

int32_t Overbar(int32_t b, Scaled k, Scaled t) {
  int32_t p = Newkern(k);
  Link(p) = static_cast<Halfword>(b);
  const int32_t q = Fractionrule(t);
  Link(q) = static_cast<Halfword>(p);
  p = Newkern(t);
  Link(p) = static_cast<Halfword>(q);
  return Vpackage(p, 0, Specadditional, Maxdimen);
}

int32_t Charbox(int32_t f, int32_t c) {
  const Memoryword q = Charinfo(f, c);
  const int32_t b = Newnullbox();
  Width(b) = Wrappingsum(Charwidth(f, q), Charitalic(f, q));
  Height(b) = Charheight(f, q);
  Depth(b) = Chardepth(f, q);
  const int32_t p = Getavail();
  Character(p) = static_cast<Quarterword>(c);
  Font(p) = static_cast<Quarterword>(f);
  Listptr(b) = static_cast<Halfword>(p);
  return b;
}

void Stackintobox(int32_t b, int32_t f, int32_t c) {
  const int32_t p = Charbox(f, c);
  Link(p) = Listptr(b);
  Listptr(b) = static_cast<Halfword>(p);
  Height(b) = Height(p);
}

Scaled Heightplusde(int32_t f, int32_t c) {
  const Memoryword q = Charinfo(f, c);
  return Wrappingsum(Charheight(f, q), Chardepth(f, q));
}

// The delimiter built from the pieces of the extensible recipe of
// character c of font f, at least v high plus deep unless its repeater has
// no height: pieces stack upwards from the bottom, the repeaters split
// evenly below and above a middle piece. The height plus depth is summed
// beyond 32 bits while repeaters go in, so that the loop ends, and wraps
// round in 32 bits as the box's depth.
static int32_t Extensiblebox(int32_t f, int32_t c, Scaled v) {
  const int32_t b = Newnullbox();
  Nodetype(b) = Vboxnode;
  const Memoryword r = Extenrecipe(f, Charinfo(f, c));
  const int32_t rep = Extrep(r);
  const Memoryword ri = Charinfo(f, rep);
  Width(b) = Wrappingsum(Charwidth(f, ri), Charitalic(f, ri));
  const Scaled u = Heightplusde(f, rep);
  Scaled w = 0;
  if (Extbot(r) != 0) w = Wrappingsum(w, Heightplusde(f, Extbot(r)));
  if (Extmid(r) != 0) w = Wrappingsum(w, Heightplusde(f, Extmid(r)));
  if (Exttop(r) != 0) w = Wrappingsum(w, Heightplusde(f, Exttop(r)));
  int32_t n = 0;
  if (u > 0) {
    int64_t ww = w;
    const int64_t step = Extmid(r) != 0 ? 2 * static_cast<int64_t>(u) : u;
    while (ww < v) {
      ww += step;
      ++n;
    }
    w = static_cast<Scaled>(static_cast<uint32_t>(ww));
  }
  if (Extbot(r) != 0) Stackintobox(b, f, Extbot(r));
  for (int32_t m = 0; m < n; ++m) Stackintobox(b, f, rep);
  if (Extmid(r) != 0) {
    Stackintobox(b, f, Extmid(r));
    for (int32_t m = 0; m < n; ++m) Stackintobox(b, f, rep);
  }
  if (Exttop(r) != 0) Stackintobox(b, f, Exttop(r));
  Depth(b) = Wrappingdiff(w, Height(b));
  return b;
}

// The search runs through the small variant, then the large one; for each,
// through the sizes from s down to the text size, and in each font along
// the chain of ever larger successors. The first extensible character ends
// it; otherwise the first character at least v high plus deep does, and
// failing that the largest one met (a later one must be strictly larger).
int32_t Vardelimiter(int32_t d, int32_t s, Scaled v) {
  int32_t f = Nullfont;
  int32_t c = 0;
  Scaled w = 0;
  bool largeattempt = false;
  int32_t z = Smallfamily(d);
  int32_t x = Smallchar(d);
  for (;;) {
    if (z != 0 || x != 0) {
      for (int32_t zz = z + s; zz >= z; zz -= 16) {
        const int32_t g = Equiv(Mathfontbase + zz);
        if (g == Nullfont || x < Fontbc[g] || x > Fontec[g]) continue;
        int32_t y = x;
        for (;;) {
          const Memoryword q = Charinfo(g, y);
          if (!Charexists(q)) break;
          if (Chartag(q) == Tagextensible) {
            f = g;
            c = y;
            goto found;
          }
          const Scaled u = Wrappingsum(Charheight(g, q), Chardepth(g, q));
          if (u > w) {
            f = g;
            c = y;
            w = u;
            if (u >= v) goto found;
          }
          if (Chartag(q) != Taglist) break;
          y = Rembyte(q);
        }
      }
    }
    if (largeattempt) break;
    largeattempt = true;
    z = Largefamily(d);
    x = Largechar(d);
  }
found:
  int32_t b;
  if (f == Nullfont) {
    b = Newnullbox();
    Width(b) = Parnulldelimiterwidth();
  } else if (Chartag(Charinfo(f, c)) == Tagextensible) {
    b = Extensiblebox(f, c, v);
  } else {
    b = Charbox(f, c);
  }
  Shiftamount(b) = Wrappingdiff(Half(Wrappingdiff(Height(b), Depth(b))), Mathaxis(s));
  return b;
}

int32_t Rebox(int32_t b, Scaled w) {
  if (Width(b) == w || Listptr(b) == Nullpointer) {
    Width(b) = w;
    return b;
  }
  if (Nodetype(b) == Vboxnode) b = Hpack(b, 0, Specadditional);
  int32_t p = Listptr(b);
  if (p >= Himemmin && Link(p) == Nullpointer) {
    const int32_t f = Font(p);
    const Scaled v = Charwidth(f, Charinfo(f, Character(p)));
    if (v != Width(b)) Link(p) = static_cast<Halfword>(Newkern(Wrappingdiff(Width(b), v)));  // keeps the italic correction
  }
  Freenode(b, Boxnodesize);
  const int32_t g = Newglue(Gluestretchshrink1);
  Link(g) = static_cast<Halfword>(p);
  while (Link(p) != Nullpointer) p = Link(p);
  Link(p) = static_cast<Halfword>(Newglue(Gluestretchshrink1));
  return Hpack(g, w, Specexactly);
}

// m = n + f/65536 with 0 <= f < 65536, also for negative m.
static void Splitmu(Scaled m, int32_t& n, int32_t& f) {
  n = Xovern(m, 65536);
  f = Remainder;
  if (f < 0) {
    --n;
    f += 65536;
  }
}

static inline Scaled Mutimes(int32_t n, int32_t f, Scaled x) {
  return Multandadd(n, x, Xnoverd(x, f, 65536), Maxdimen);
}

int32_t Mathglue(int32_t g, Scaled m) {
  int32_t n, f;
  Splitmu(m, n, f);
  const int32_t p = Getnode(Gluespecsize);
  Specrefcount(p) = 0;
  Width(p) = Mutimes(n, f, Width(g));
  Stretchorder(p) = Stretchorder(g);
  Stretch(p) = Stretchorder(p) == Orderfinite ? Mutimes(n, f, Stretch(g)) : Stretch(g);
  Shrinkorder(p) = Shrinkorder(g);
  Shrink(p) = Shrinkorder(p) == Orderfinite ? Mutimes(n, f, Shrink(g)) : Shrink(g);
  return p;
}

void Mathkern(int32_t p, Scaled m) {
  if (Subtype(p) != Mukern) return;
  int32_t n, f;
  Splitmu(m, n, f);
  Width(p) = Mutimes(n, f, Width(p));
  Subtype(p) = Kernexplicit;
}

void Flushmath() {
  Flushnodelis(Link(Head()));
  Flushnodelis(Pendingfraction());
  Link(Head()) = Nullpointer;
  Tail() = Head();
  Pendingfraction() = Nullpointer;
}

}  // namespace vok
