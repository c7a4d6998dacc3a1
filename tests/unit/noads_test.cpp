// Math nodes and delimiters: the delimiter search through sizes, variants
// and successor chains, extensible delimiters stacked from their recipes,
// the null delimiter, re-centring boxes, glue and kerns in math units and
// the discarding of an unfinished math list. Fonts: tests/fonts/math*.zpl.
#include <gtest/gtest.h>

#include <string>

#include "foundation/arith.h"
#include "foundation/lists.h"
#include "foundation/memory.h"
#include "foundation/nest.h"
#include "foundation/nodes.h"
#include "math/mlist.h"
#include "math/noads.h"
#include "output/fonts.h"
#include "harness.h"
#include "mathfixture.h"

using namespace vok;
using namespace vokharness;
using namespace mathtest;

namespace {

class Noads : public Mathtest {};

// The characters of the one-character boxes of a box's list, top first.
std::string Pieces(int32_t b) {
  std::string s;
  for (int32_t p = Listptr(b); p != Nullpointer; p = Link(p)) s += static_cast<char>(Character(Listptr(p)));
  return s;
}

TEST_F(Noads, DelimitersAreSearchedThroughVariantsSizesAndChains) {
  enum { None, Sy, Syscript, Ex };
  struct Case {
    int32_t sf, sc, lf, lc, size;
    double v;
    const char* box;      // the result as Describe shows it
    const char* pieces;   // the characters in it, top first
    int font;             // of a one-character result
  };
  // Family 2 holds ( with height plus depth 10 (5 in the script size), r
  // (10) and its successor R (16); family 3 the chain A (12), B (18) and
  // the extensible C. The axis is 2.5pt in the text size, 1.25pt in the
  // script size.
  const Case cases[] = {
      // The null delimiter: an empty box of the null delimiter width.
      {0, 0, 0, 0, Sizetext, 10, "H[1.25,0,0]^-2.5", "", None},
      // The small variant is big enough: centred on the axis.
      {2, '(', 3, 'A', Sizetext, 8, "H[3,7.5,2.5]", "(", Sy},
      // No small variant: the large chain from A on, to the first big enough.
      {0, 0, 3, 'A', Sizetext, 15, "H[5,11,7]^-0.5", "B", Ex},
      // Nothing is big enough: the largest found; the large ( (10) is not
      // larger than R (16), so it does not replace it.
      {2, 'r', 2, '(', Sizetext, 100, "H[9,0.5,15.5]^-10", "R", Sy},
      // Script size first, then the text size; centred on the script axis.
      {2, '(', 0, 0, Sizescript, 6, "H[3,7.5,2.5]^1.25", "(", Sy},
      {2, '(', 0, 0, Sizescript, 4, "H[1.5,3.75,1.25]", "(", Syscript},
      // The chain ends in an extensible character, which ends the search:
      // bottom, repeaters, middle piece, as many repeaters, top.
      {0, 0, 3, 'A', Sizetext, 24, "V[6,3,23]^-12.5", "TEEEEMEEEEU", None},
      // Without a middle piece the repeaters go in one at a time.
      {0, 0, 3, 'D', Sizetext, 13, "V[6,3,11]^-6.5", "TEEEEU", None},
      // A repeater without height: only the fixed pieces.
      {0, 0, 3, 'Z', Sizetext, 20, "V[6,3,0]^-1", "T", None},
  };
  const int32_t fonts[] = {Nullfont, sy, syscript, ex};
  const int32_t d = Getavail();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.box));
    Setdelim(d, c.sf, c.sc, c.lf, c.lc);
    const int32_t b = Vardelimiter(d, c.size, Pt(c.v));
    EXPECT_EQ(Describe(b), c.box);
    if (Nodetype(b) == Hboxnode) {
      const int32_t p = Listptr(b);
      EXPECT_EQ(p == Nullpointer ? std::string() : std::string(1, static_cast<char>(Character(p))), c.pieces);
      if (p != Nullpointer) {
        EXPECT_EQ(Font(p), fonts[c.font]);
      }
    } else {
      EXPECT_EQ(Pieces(b), c.pieces);
      EXPECT_EQ(Describe(Listptr(Listptr(b))), "T") << "each piece is a one-character box";
    }
  }
}

TEST_F(Noads, ReboxCentresTheMaterialAndKeepsTheItalicCorrection) {
  // An empty box only takes the width.
  const int32_t e = Newnullbox();
  EXPECT_EQ(Rebox(e, Pt(5)), e);
  EXPECT_EQ(Width(e), Pt(5));
  // A box of the right width stays as it is.
  const int32_t same = Charbox(it, 'a');
  EXPECT_EQ(Rebox(same, Pt(5.5)), same);
  // One character whose box width holds its italic correction: the
  // correction becomes a kern, and fil glue on both sides centres it.
  const int32_t b = Rebox(Charbox(it, 'a'), Pt(8));
  EXPECT_EQ(Describe(b), "H[8,4,0]");
  EXPECT_EQ(Describe(Listptr(b)), "g0:0 a k0.5 g0:0");
  EXPECT_EQ(Gluespecptr(Listptr(b)), Gluestretchshrink1);
  EXPECT_EQ(Gluesign(b), Signstretching);
  EXPECT_EQ(Glueorder(b), Orderinfinite1);
  EXPECT_FLOAT_EQ(Glueset(b), 1.25f);
  // A vertical box is wrapped in a horizontal one first.
  const int32_t v = Newnullbox();
  Nodetype(v) = Vboxnode;
  Width(v) = Pt(3);
  Height(v) = Pt(2);
  Listptr(v) = static_cast<Halfword>(Newkern(Pt(2)));
  const int32_t w = Rebox(v, Pt(4));
  EXPECT_EQ(Describe(w), "H[4,2,0]");
  EXPECT_EQ(Describe(Listptr(w)), "g0:0 V[3,2,0] g0:0");
}

TEST_F(Noads, MathGlueAndKernsAreScaledByTheMathUnit) {
  struct Case {
    int32_t m;
    int32_t width, stretch, shrink;   // of the glue 3mu plus 2mu minus 1fil
  };
  const Case cases[] = {
      {Pt(1), Pt(3), Pt(2), Pt(1)},
      {Pt(1.5), Pt(4.5), Pt(3), Pt(1)},
      // One negative scaled point: the whole part -1 and the fraction
      // 65535/65536, so 1mu becomes -1sp.
      {-1, -3, -2, Pt(1)},
  };
  const int32_t g = Makespec(Pt(3), Pt(2), Orderfinite, Pt(1), Orderinfinite1);
  for (const Case& c : cases) {
    const int32_t p = Mathglue(g, c.m);
    EXPECT_EQ(Specrefcount(p), 0);
    EXPECT_EQ(Width(p), c.width) << c.m;
    EXPECT_EQ(Stretch(p), c.stretch) << c.m;
    EXPECT_EQ(Stretchorder(p), Orderfinite);
    EXPECT_EQ(Shrink(p), c.shrink) << "an infinite shrink is copied";
    EXPECT_EQ(Shrinkorder(p), Orderinfinite1);
  }
  // Kerns: only one in math units is converted, and becomes explicit.
  const int32_t k = Newkern(Pt(18));
  Subtype(k) = Mukern;
  Mathkern(k, Pt(0.5));
  EXPECT_EQ(Width(k), Pt(9));
  EXPECT_EQ(Subtype(k), Kernexplicit);
  for (int32_t s : {Kernnormal, Kernexplicit, Kernaccent}) {
    const int32_t n = Newkern(Pt(18));
    Subtype(n) = static_cast<Quarterword>(s);
    Mathkern(n, Pt(0.5));
    EXPECT_EQ(Width(n), Pt(18));
    EXPECT_EQ(Subtype(n), s);
  }
}

TEST_F(Noads, FlushmathEmptiesTheListAndThePendingFraction) {
  Pushnest();
  Mode() = Modemath;
  const int32_t before = Varused;
  const int32_t q = Newnoad();
  Fieldkind(Subscript(q)) = Fieldsublist;
  Fieldptr(Subscript(q)) = static_cast<Halfword>(Newnoad());
  Link(Tail()) = static_cast<Halfword>(q);
  Tail() = q;
  Link(q) = static_cast<Halfword>(Newstyle(Styletext));
  Tail() = Link(q);
  const int32_t f = Getnode(Fractionnoadsize);
  for (int32_t k = 0; k < Fractionnoadsize; ++k) Mem[f + k].intval = 0;
  Nodetype(f) = Fractionnoad;
  Pendingfraction() = f;
  Flushmath();
  EXPECT_EQ(Link(Head()), Nullpointer);
  EXPECT_EQ(Tail(), Head());
  EXPECT_EQ(Pendingfraction(), Nullpointer);
  EXPECT_EQ(Varused, before) << "every noad was freed";
}

}  // namespace

namespace {

// v in 32-bit two's complement, as sums of dimensions wrap round.
int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

TEST_F(Noads, AnExtensibleDelimiterBeyond32BitsWrapsRound) {
  // The repeater E of D (top T 3pt high, bottom U 3pt deep) made
  // Maxdimen high: asked for 2^31 - 1, two repeaters pass 2^31, and the
  // height plus depth 6pt + 2 Maxdimen wraps round; the depth is that
  // less the top's 3pt, and the shift half the wrapped height less depth
  // less the axis.
  const int32_t e = 'E';
  const Memoryword ei = Charinfo(ex, e);
  Fontinfo[Heightbase[ex] + ei.qqqq.q1 / 16].intval = Maxdimen;
  const int32_t d = Getnode(Smallnodesize);
  Mem[d].intval = 0;
  Setdelim(d, 3, 'D', 0, 0);
  const int32_t b = Vardelimiter(d, Sizetext, 0x7fffffff);
  EXPECT_EQ(Pieces(b), "TEEU");
  const int32_t w = Wrap(int64_t{Pt(6)} + 2 * int64_t{Maxdimen});
  EXPECT_EQ(Height(b), Pt(3));
  EXPECT_EQ(Depth(b), Wrap(int64_t{w} - Pt(3)));
  EXPECT_EQ(Shiftamount(b), Wrap(Half(Wrap(int64_t{Pt(3)} - Depth(b))) - int64_t{Mathaxis(Sizetext)}));
}

}  // namespace
