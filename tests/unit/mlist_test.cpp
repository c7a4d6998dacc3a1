// Math list conversion and the atom builders: inter-atom spacing by the
// table in each style, penalties after binary and relation atoms, the
// reclassification of binary atoms, kerns and ligatures between
// characters, script placement, fractions with and without a rule,
// radicals, accents with skew, large operators with limits, left and right
// delimiters sized from the list, choices, math glue and kerns, and the
// missing-font error. Fonts: tests/fonts/math*.zpl; every expected value
// is worked out from their dimensions and parameters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/arith.h"
#include "foundation/errors.h"
#include "foundation/lists.h"
#include "foundation/memory.h"
#include "foundation/nodes.h"
#include "input/eqtb.h"
#include "math/mlist.h"
#include "math/noads.h"
#include "output/fonts.h"
#include "harness.h"
#include "mathfixture.h"

using namespace vok;
using namespace vokharness;
using namespace mathtest;

namespace {

class Mlist : public Mathtest {
 protected:
  void SetUp() override {
    Mathtest::SetUp();
    // Thin 3mu, medium 4mu plus 2mu minus 4mu, thick 5mu plus 5mu.
    Equiv(loc::Parmathspaceone) = static_cast<Halfword>(Makespec(Pt(3), 0, 0, 0, 0));
    Equiv(loc::Parmathspacetwo) = static_cast<Halfword>(Makespec(Pt(4), Pt(2), 0, Pt(4), 0));
    Equiv(loc::Parmathspacethree) = static_cast<Halfword>(Makespec(Pt(5), Pt(5), 0, 0, 0));
    Parbinarypenalty() = 700;
    Parrelationpenalty() = 500;
  }

  // A list of noads of these types with empty nuclei.
  static int32_t Emptyatoms(const std::vector<int32_t>& types) {
    int32_t head = Nullpointer, tail = Nullpointer;
    for (int32_t t : types) {
      const int32_t q = Atom(t);
      if (head == Nullpointer) head = q; else Link(tail) = static_cast<Halfword>(q);
      tail = q;
    }
    return head;
  }
  // A box of these dimensions as a field.
  static void Setbox(int32_t f, double w, double h, double d, bool vertical = false) {
    const int32_t b = Newnullbox();
    if (vertical) Nodetype(b) = Vboxnode;
    Width(b) = Pt(w);
    Height(b) = Pt(h);
    Depth(b) = Pt(d);
    Fieldkind(f) = Fieldsubbox;
    Fieldptr(f) = static_cast<Halfword>(b);
  }
  // A fraction of character n over character d of family 1.
  static int32_t Fraction(int32_t n, int32_t d, int32_t thickness) {
    const int32_t q = Getnode(Fractionnoadsize);
    for (int32_t k = 0; k < Fractionnoadsize; ++k) Mem[q + k].intval = 0;
    Nodetype(q) = Fractionnoad;
    Thickness(q) = thickness;
    Setchar(Numerator(q), 1, n);
    Setchar(Denominator(q), 1, d);
    return q;
  }
};

// ---- spacing, penalties and classes -------------------------------------------

TEST_F(Mlist, CharactersAreSpacedByStyleAndGetPenaltiesAfterBinariesAndRelations) {
  // a + a = = a: a has an italic correction of 0.5pt; + is binary and =
  // a relation (family 2). The math unit is 1pt in the text size.
  auto formula = [] {
    return Chain({Atom(Ordnoad, 1, 'a'), Atom(Binarynoad, 2, '+'), Atom(Ordnoad, 1, 'a'),
                  Atom(Relationnoad, 2, '='), Atom(Relationnoad, 2, '='), Atom(Ordnoad, 1, 'a')});
  };
  struct Case {
    int32_t style;
    bool penalties;
    int32_t binpenalty;
    const char* list;
  };
  const Case cases[] = {
      // Medium space around the binary, thick around the relations, none
      // between the two relations; no penalty before a relation.
      {Styletext, true, 700, "a k0.5 g17:4 + p700 g17:4 a k0.5 g18:5 = = p500 g18:5 a k0.5"},
      {Stylescript, true, 700, "a k0.5 + p700 a k0.5 = = p500 a k0.5"},
      {Styletext, false, 700, "a k0.5 g17:4 + g17:4 a k0.5 g18:5 = = g18:5 a k0.5"},
      {Styletext, true, 10000, "a k0.5 g17:4 + g17:4 a k0.5 g18:5 = = p500 g18:5 a k0.5"},
  };
  for (const Case& c : cases) {
    Parbinarypenalty() = c.binpenalty;
    EXPECT_EQ(Describe(Convert(formula(), c.style, c.penalties)), c.list) << c.style;
  }
  const int32_t g = Link(Link(Convert(formula(), Styletext, true)));
  ASSERT_EQ(Nodetype(g), Gluenode);
  EXPECT_EQ(Specrefcount(Gluespecptr(g)), 0) << "the glue node is its spec's only owner";
  EXPECT_EQ(Stretch(Gluespecptr(g)), Pt(2));
}

TEST_F(Mlist, TheSpacingTableDependsOnTheStyle) {
  struct Case {
    int32_t left, right, style;
    const char* list;
  };
  // The math unit is 1pt in the text sizes and 0.5pt in the script sizes.
  const Case cases[] = {
      {Ordnoad, Opnoad, Stylescript, "g16:1.5"},           // thin in every style
      {Opnoad, Ordnoad, Stylescriptscript, "g16:1.5"},
      {Opnoad, Opnoad, Stylescript, "g16:1.5"},
      {Opnoad, Innernoad, Styletext, "g16:3"},             // thin in text styles only
      {Opnoad, Innernoad, Stylescript, ""},
      {Ordnoad, Relationnoad, Styletext, "g18:5"},         // thick
      {Ordnoad, Relationnoad, Stylescript + 1, ""},
      {Innernoad, Ordnoad, Styletext, "g16:3"},
      {Innernoad, Ordnoad, Stylescriptscript, ""},
      {Punctuationnoad, Ordnoad, Styletext + 1, "g16:3"},
      {Ordnoad, Innernoad, Styledisplay + 1, "g16:3"},
      {Closingnoad, Openingnoad, Styletext, ""},
      {Relationnoad, Relationnoad, Styletext, ""},
      {Openingnoad, Ordnoad, Styletext, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Describe(Convert(Emptyatoms({c.left, c.right}), c.style)), c.list)
        << c.left << " " << c.right << " in style " << c.style;
}

TEST_F(Mlist, BinaryAtomsWithoutTwoSuitableNeighboursBecomeOrdinary) {
  struct Case {
    std::vector<int32_t> types;
    const char* list;
  };
  const Case cases[] = {
      {{Ordnoad, Binarynoad, Ordnoad}, "g17:4 p700 g17:4"},
      {{Binarynoad, Ordnoad}, ""},                          // first
      {{Ordnoad, Binarynoad}, ""},                          // last
      {{Binarynoad, Binarynoad, Ordnoad}, "g17:4 p700 g17:4"},
      {{Opnoad, Binarynoad, Ordnoad}, "g16:3"},
      {{Relationnoad, Binarynoad, Ordnoad}, "p500 g18:5"},
      {{Openingnoad, Binarynoad, Ordnoad}, ""},
      {{Punctuationnoad, Binarynoad, Ordnoad}, "g16:3"},
      {{Ordnoad, Binarynoad, Relationnoad}, "g18:5"},
      {{Ordnoad, Binarynoad, Closingnoad}, ""},
      {{Ordnoad, Binarynoad, Punctuationnoad}, ""},
  };
  for (const Case& c : cases) {
    std::string types;
    for (int32_t t : c.types) types += std::to_string(t) + " ";
    EXPECT_EQ(Describe(Convert(Emptyatoms(c.types), Styletext, true)), c.list) << types;
  }
  EXPECT_EQ(Convert(Nullpointer, Styletext, true), Nullpointer) << "an empty list";
  // A sub-formula is converted without penalties.
  const int32_t q = Atom(Ordnoad);
  Fieldkind(Nucleus(q)) = Fieldsublist;
  Fieldptr(Nucleus(q)) = static_cast<Halfword>(Emptyatoms({Ordnoad, Binarynoad, Ordnoad}));
  const int32_t h = Convert(q, Styletext, true);
  EXPECT_EQ(Describe(h), "H[8,0,0]");
  EXPECT_EQ(Describe(Listptr(h)), "g17:4 g17:4");
}

TEST_F(Mlist, StyleNodesChoicesAndNodesOutsideTheAtoms) {
  // Style nodes change the spacing between two atoms without breaking it;
  // other nodes are moved into the output and do not break it either.
  const int32_t pen = Newpenalty(33);
  EXPECT_EQ(Describe(Convert(Chain({Atom(Opnoad), Newstyle(Stylescript), pen, Atom(Innernoad)}), Styletext)), "p33");
  EXPECT_EQ(Describe(Convert(Chain({Atom(Opnoad), Newpenalty(33), Atom(Innernoad)}), Styletext)), "p33 g16:3");
  // A choice contributes the list of the current style only; the others
  // are destroyed.
  for (int32_t style : {Styledisplay, Styletext + 1, Stylescript, Stylescriptscript + 1}) {
    const int32_t before = Varused;
    const int32_t c = Newchoice();
    Choicedisplay(c) = static_cast<Halfword>(Newkern(Pt(1)));
    Choicetext(c) = static_cast<Halfword>(Newkern(Pt(2)));
    Choicescript(c) = static_cast<Halfword>(Chain({Newkern(Pt(3)), Newpenalty(3)}));
    Choicescriptscript(c) = static_cast<Halfword>(Newkern(Pt(4)));
    const int32_t h = Convert(c, style);
    const std::string expected[] = {"k1", "k2", "k3 p3", "k4"};
    EXPECT_EQ(Describe(h), expected[style / 2]);
    Flushnodelis(h);
    EXPECT_EQ(Varused, before) << "style " << style;
  }
  // Glue and kerns in math units take the math unit of the current size;
  // conditional glue removes a following glue or kern in the script sizes.
  auto mu = [](int32_t w) {
    const int32_t g = Newglue(Makespec(w, Pt(1), Orderinfinite1, 0, 0));
    Specrefcount(Gluespecptr(g)) = 0;
    Subtype(g) = Muglue;
    return g;
  };
  auto mukern = [](int32_t w) {
    const int32_t k = Newkern(w);
    Subtype(k) = Mukern;
    return k;
  };
  auto cond = [] {
    const int32_t g = Newglue(Zeroglue);
    Subtype(g) = Gluecondmath;
    return g;
  };
  int32_t h = Convert(Chain({mu(Pt(6)), mukern(Pt(18)), cond(), Newkern(Pt(7))}), Stylescript);
  EXPECT_EQ(Describe(h), "g0:3 k9 g98:0");
  EXPECT_EQ(Stretch(Gluespecptr(h)), Pt(1)) << "infinite stretch is not scaled";
  EXPECT_EQ(Subtype(Link(h)), Kernexplicit);
  h = Convert(Chain({mu(Pt(6)), mukern(Pt(18)), cond(), Newkern(Pt(7))}), Styletext);
  EXPECT_EQ(Describe(h), "g0:6 k18 g98:0 k7");
}

// ---- characters: kerns, ligatures, italic corrections, fonts -------------------

TEST_F(Mlist, AdjacentCharactersOfOneFamilyKernAndCombine) {
  Equiv(Mathfontbase + 4) = static_cast<Halfword>(it);   // family 4: the same font
  // a b: the font's kern; a keeps its italic correction unless its font
  // has an interword space.
  EXPECT_EQ(Describe(Convert(Chain({Atom(Ordnoad, 1, 'a'), Atom(Ordnoad, 1, 'b')}), Styletext)), "a k0.5 k0.25 b");
  Fontparam(it, 2) = Pt(2);
  EXPECT_EQ(Describe(Convert(Chain({Atom(Ordnoad, 1, 'a'), Atom(Ordnoad, 1, 'b')}), Styletext)), "a k0.25 b");
  Fontparam(it, 2) = 0;
  // Another family, or an inner atom: no combination.
  EXPECT_EQ(Describe(Convert(Chain({Atom(Ordnoad, 1, 'a'), Atom(Ordnoad, 4, 'b')}), Styletext)), "a k0.5 b");
  EXPECT_EQ(Describe(Convert(Chain({Atom(Ordnoad, 1, 'a'), Atom(Innernoad, 1, 'b')}), Styletext)), "a k0.5 g16:3 b");
  // x l: the ligature changes the second character only.
  EXPECT_EQ(Describe(Convert(Chain({Atom(Ordnoad, 1, 'x'), Atom(Ordnoad, 1, 'l')}), Styletext)), "x m");
  // x y^a: the two merge into z, which takes the superscript.
  const int32_t y = Atom(Ordnoad, 1, 'y');
  Setchar(Superscript(y), 1, 'a');
  EXPECT_EQ(Describe(Convert(Chain({Atom(Ordnoad, 1, 'x'), y}), Styletext)), "z H[6,4,0]^-3.5");
}

TEST_F(Mlist, AFamilyWithoutAFontIsReportedAndLeftOut) {
  Openlog();
  const int32_t q = Atom(Ordnoad, 5, 'a');
  EXPECT_EQ(Convert(Chain({q, Atom(Ordnoad, 1, 'b')}), Styletext), Link(Templisthead));
  EXPECT_EQ(Describe(Link(Templisthead)), "b");
  EXPECT_TRUE(Logged("! " + Escaped(410) + " 5" + Pooltext(881) + "a)")) << Logtext();
  EXPECT_TRUE(Logged(Pooltext(882)));
  EXPECT_EQ(History, Historyerror);
  // A character the font lacks only warns (when traced) and is left out.
  Parlostchartrace() = 1;
  EXPECT_EQ(Describe(Convert(Atom(Ordnoad, 1, 'q'), Styletext)), "");
  EXPECT_TRUE(Logged(Pooltext(822) + "q" + Pooltext(823) + "mathit!")) << Logtext();
}

// ---- scripts ------------------------------------------------------------------

TEST_F(Mlist, ScriptsArePlacedFromTheParametersAndTheNucleus) {
  // In the text size: x-height 4, sup1 4, sup2 3.5, sup3 3, sub1 1.5,
  // sub2 2.5, rule 0.5; in the script size supdrop 1.5 and subdrop 0.25.
  // The script gap is 0.5pt. c: 4 wide plus italic 1, height 4, depth 2.
  enum Kind { Char, Box };
  struct Case {
    Kind nucleus;
    int32_t sup, sub, style;
    const char* list;
  };
  const Case cases[] = {
      // Both: the superscript is 1pt (the italic correction) right of the
      // subscript; the subscript goes down to keep 4 rule thicknesses.
      {Char, 'a', 'b', Styletext, "c V[7,13,0]^5.5"},
      // Superscript alone: the italic correction stays as a kern.
      {Char, 'a', 0, Styledisplay, "c k1 H[6,4,0]^-4"},
      {Char, 'a', 0, Styletext, "c k1 H[6,4,0]^-3.5"},
      {Char, 'a', 0, Styletext + 1, "c k1 H[6,4,0]^-3"},
      // Subscript alone: at least its height less four fifths of the x-height.
      {Char, 0, 'b', Styletext, "c H[6.5,7,0]^249037sp"},
      // A boxed nucleus 10 high, 3 deep: the drops below its top and bottom.
      {Box, 'a', 0, Styletext, "H[0,10,3] H[6,4,0]^-8.5"},
      {Box, 0, 'a', Styletext, "H[0,10,3] H[6,4,0]^3.25"},
  };
  for (const Case& c : cases) {
    const int32_t q = Atom(Ordnoad, 1, 'c');
    if (c.nucleus == Box) Setbox(Nucleus(q), 0, 10, 3);
    if (c.sup != 0) Setchar(Superscript(q), 1, c.sup);
    if (c.sub != 0) Setchar(Subscript(q), 1, c.sub);
    EXPECT_EQ(Describe(Convert(q, c.style)), c.list);
  }
  const int32_t q = Atom(Ordnoad, 1, 'c');
  Setchar(Superscript(q), 1, 'a');
  Setchar(Subscript(q), 1, 'b');
  const int32_t v = Link(Convert(q, Styletext));
  EXPECT_EQ(Describe(Listptr(v)), "H[6,4,0]^1 k2 H[6.5,7,0]");
}

// ---- fractions, radicals, bars, accents ---------------------------------------

TEST_F(Mlist, FractionsWithAndWithoutARule) {
  struct Case {
    int32_t style, thickness;
    bool delimited;        // left delimiter A of family 3
    const char* box;       // the fraction's box
    const char* parts;     // its list
    const char* stack;     // the list of the stack
  };
  const Case cases[] = {
      // Text style, default rule 0.5: the denominator is pushed down so
      // that the rule keeps 0.5pt from it.
      {Styletext, Defaultthickness, false, "H[8.5,8,5.25]", "H[1.25,0,0]^-2.5 V[6,8,5.25] H[1.25,0,0]^-2.5",
       "H[6,4,0] k1.25 R k0.5 H[6,7,0]"},
      // No rule: both move apart to keep 3 rule thicknesses between them.
      {Styletext, 0, false, "H[8.5,8.75,3.75]", "H[1.25,0,0]^-2.5 V[6,8.75,3.75] H[1.25,0,0]^-2.5",
       "H[6,4,0] k1.5 H[6,7,0]"},
      // Display style: the display shifts are far enough; the 24pt
      // delimiter is built from the extensible recipe.
      {Styledisplay, Defaultthickness, true, "H[13.25,15.5,10.5]",
       "V[6,3,23]^-12.5 V[6,11,6.5] H[1.25,0,0]^-2.5", "H[6,4,0] k4.25 R k1.75 H[6,7,0]"},
  };
  for (const Case& c : cases) {
    const int32_t q = Fraction('a', 'b', c.thickness);
    if (c.delimited) Setdelim(Leftdelimiter(q), 0, 0, 3, 'A');
    const int32_t h = Convert(q, c.style);
    ASSERT_EQ(Describe(h), c.box);
    EXPECT_EQ(Describe(Listptr(h)), c.parts);
    const int32_t v = Link(Listptr(h));
    EXPECT_EQ(Describe(Listptr(v)), c.stack);
    // The narrower numerator is centred in the denominator's width.
    const int32_t x = Listptr(v);
    EXPECT_EQ(Describe(Listptr(x)), "g0:0 a k0.5 g0:0");
    EXPECT_EQ(Glueorder(x), Orderinfinite1);
    EXPECT_FLOAT_EQ(Glueset(x), 0.25f);
    if (c.thickness != 0) {
      EXPECT_EQ(Height(Link(Link(x))), Pt(0.5));
    }
  }
}

TEST_F(Mlist, ARadicalBarIsAsThickAsTheSignIsHigh) {
  // The radicand a (5.5 with its correction, height 4) under the sign r
  // (height 0.5, depth 9.5); the clearance is 0.5 + 0.5/4 in text style,
  // 0.5 + 4/4 in display style, and takes half of the sign's excess depth.
  struct Case {
    int32_t style;
    const char* box;
    const char* parts;
    const char* bar;
  };
  const Case cases[] = {
      {Styletext, "H[13.5,8.0625,2.4375]", "H[8,0.5,9.5]^-7.0625 V[5.5,8.0625,0]", "k0.5 R k3.0625 H[5.5,4,0]"},
      {Styledisplay, "H[13.5,8.5,2]", "H[8,0.5,9.5]^-7.5 V[5.5,8.5,0]", "k0.5 R k3.5 H[5.5,4,0]"},
  };
  for (const Case& c : cases) {
    const int32_t q = Getnode(Radicalnoadsize);
    for (int32_t k = 0; k < Radicalnoadsize; ++k) Mem[q + k].intval = 0;
    Nodetype(q) = Radicalnoad;
    Setchar(Nucleus(q), 1, 'a');
    Setdelim(Leftdelimiter(q), 2, 'r', 0, 0);
    const int32_t h = Convert(q, c.style);
    ASSERT_EQ(Describe(h), c.box);
    EXPECT_EQ(Describe(Listptr(h)), c.parts);
    const int32_t bar = Link(Listptr(h));
    EXPECT_EQ(Describe(Listptr(bar)), c.bar);
    EXPECT_EQ(Height(Link(Listptr(bar))), Pt(0.5));
  }
}

TEST_F(Mlist, BarsAndCentredBoxes) {
  const int32_t over = Atom(Overnoad, 1, 'a');
  const int32_t under = Atom(Undernoad, 1, 'a');
  const int32_t centre = Atom(Vcenternoad);
  Setbox(Nucleus(centre), 3, 10, 2, true);
  const int32_t h = Convert(Chain({over, under, centre}), Styletext);
  // Over: kern t, rule t, kern 3t above the box; under: kern 3t and a rule
  // t below it, and t more depth; the vbox centred on the 2.5pt axis.
  EXPECT_EQ(Describe(h), "V[5.5,6.5,0] V[5.5,4,2.5] V[3,8.5,3.5]");
  EXPECT_EQ(Describe(Listptr(h)), "k0.5 R k1.5 H[5.5,4,0]");
  EXPECT_EQ(Describe(Listptr(Link(h))), "H[5.5,4,0] k1.5 R");
}

TEST_F(Mlist, AccentsTakeTheWidestFittingVariantAndTheSkew) {
  // Accents h (3 wide, 6 high), H (5, 6.5), W (8, 7); a is 5.5 wide with
  // its correction and kerns 1pt before the skew character s; the accent
  // font's x-height is 3.5.
  struct Case {
    int32_t nucleus, skewchar;
    bool sup;
    const char* box;
    const char* list;
    int32_t accent;
  };
  const Case cases[] = {
      {'a', 's', false, "V[5.5,7,0]", "H[0,6.5,0]^1.25 k-3.5 H[5.5,4,0]", 'H'},
      {'a', -1, false, "V[5.5,7,0]", "H[0,6.5,0]^0.25 k-3.5 H[5.5,4,0]", 'H'},
      // The superscript goes on the character: the accent rises with it.
      {'a', 's', true, "V[11.5,7.5,0]", "k0.5 H[0,6.5,0]^1.25 k-7 H[11.5,7.5,0]", 'H'},
      // Every variant is wider than y: the given accent stays.
      {'y', 's', false, "V[4,6.5,0]", "H[0,6,0]^0.5 k-3.5 H[4,4,0]", 'h'},
  };
  for (const Case& c : cases) {
    Skewchar[it] = c.skewchar;
    const int32_t q = Getnode(Accentnoadsize);
    for (int32_t k = 0; k < Accentnoadsize; ++k) Mem[q + k].intval = 0;
    Nodetype(q) = Accentnoad;
    Setchar(Nucleus(q), 1, c.nucleus);
    Setchar(Accentchar(q), 1, 'h');
    if (c.sup) Setchar(Superscript(q), 1, 'a');
    const int32_t h = Convert(q, Styletext);
    ASSERT_EQ(Describe(h), c.box) << c.list;
    EXPECT_EQ(Describe(Listptr(h)), c.list);
    int32_t y = Listptr(h);
    if (Nodetype(y) == Kernnode) y = Link(y);
    EXPECT_EQ(Character(Listptr(y)), c.accent);
    if (c.sup) {
      EXPECT_EQ(Describe(Listptr(Link(Link(y)))), "a k0.5 H[6,4,0]^-3.5");
    }
  }
}

// ---- operators and delimiters ------------------------------------------------

TEST_F(Mlist, LargeOperatorsWithLimitsAndWithScripts) {
  // S (10 wide, 7 high, 3 deep, italic 1) has the display form G (14, 10,
  // 6, italic 2). Limits in display style: the upper limit 2pt above the
  // operator less its depth, the lower one 6pt below less its height but
  // at least 1.5pt, 1pt of padding beyond; shifted by half the correction.
  for (bool withsup : {true, false}) {
    const int32_t q = Atom(Opnoad, 3, 'S');
    if (withsup) Setchar(Superscript(q), 1, 'a');
    Setchar(Subscript(q), 1, 'b');
    const int32_t v = Convert(q, Styledisplay);
    if (withsup) {
      EXPECT_EQ(Describe(v), "V[16,17.5,15]");
      EXPECT_EQ(Describe(Listptr(v)), "k1 H[16,4,0]^1 k2 H[16,10.5,5.5] k1.5 H[16,7,0]^-1 k1");
    } else {
      EXPECT_EQ(Describe(v), "V[16,10.5,15]");
      EXPECT_EQ(Describe(Listptr(v)), "H[16,10.5,5.5] k1.5 H[16,7,0]^-1 k1");
    }
    // The operator, centred on the axis, inside the middle box.
    int32_t y = Listptr(v);
    while (Nodetype(y) != Hboxnode || Height(y) != Pt(10.5)) y = Link(y);
    EXPECT_EQ(Describe(Listptr(y)), "H[16,10,6]^-0.5");
    EXPECT_EQ(Character(Listptr(Listptr(y))), 'G');
  }
  // Scripts in display style without limits: the display form still; the
  // nucleus loses its correction, which goes between the scripts; the
  // boxed nucleus gives the script shifts (script-size drops).
  int32_t q = Atom(Opnoad, 3, 'S');
  Subtype(q) = Opnolimits;
  Setchar(Superscript(q), 1, 'a');
  Setchar(Subscript(q), 1, 'b');
  int32_t h = Convert(q, Styledisplay);
  EXPECT_EQ(Describe(h), "H[14,10,6]^-0.5 V[8,18.75,0]^5.75");
  EXPECT_EQ(Describe(Listptr(Link(h))), "H[6,4,0]^2 k7.75 H[6.5,7,0]");
  // Text style, subscript only: S itself, less its correction.
  q = Atom(Opnoad, 3, 'S');
  Setchar(Subscript(q), 1, 'b');
  h = Convert(q, Styletext);
  EXPECT_EQ(Describe(h), "H[10,7,3]^-0.5 H[6.5,7,0]^249037sp");
  EXPECT_EQ(Character(Listptr(h)), 'S');
}

TEST_F(Mlist, LeftAndRightDelimitersAreSizedFromTheList) {
  // Around a box 10 high and 3 deep the extent from the 2.5pt axis is
  // 7.5pt; the size wanted is the larger of 7.5/500 * ratio and 2 * 7.5pt
  // less the slack of 5pt (10pt). The delimiter: small ( of family 2
  // (10), large A, B, C of family 3.
  struct Case {
    int32_t ratio;
    const char* list;
  };
  const Case cases[] = {
      {901, "H[5,11,7]^-0.5 H[2,10,3] H[5,11,7]^-0.5"},         // 13.51pt: B
      {0, "H[3,7.5,2.5] H[2,10,3] H[3,7.5,2.5]"},               // 10pt: (
      {2000, "V[6,3,27]^-14.5 H[2,10,3] V[6,3,27]^-14.5"},      // 30pt: C built
  };
  Pardelimiterslack() = Pt(5);
  for (const Case& c : cases) {
    Pardelimiterratio() = c.ratio;
    const int32_t l = Atom(Leftnoad);
    const int32_t r = Atom(Rightnoad);
    Setdelim(Delimiter(l), 2, '(', 3, 'A');
    Setdelim(Delimiter(r), 2, '(', 3, 'A');
    const int32_t q = Atom(Ordnoad);
    Setbox(Nucleus(q), 2, 10, 3);
    EXPECT_EQ(Describe(Convert(Chain({l, q, r}), Styletext)), c.list) << c.ratio;
    EXPECT_EQ(Cursize, Sizetext);
  }
  // A left delimiter is spaced as an opening, a right one as a closing:
  // ord-opening and closing-ord have no space, closing-op thin space.
  const int32_t l = Atom(Leftnoad);
  const int32_t r = Atom(Rightnoad);
  EXPECT_EQ(Describe(Convert(Chain({Atom(Opnoad), l, r, Atom(Opnoad)}), Styletext)),
            "H[1.25,0,0]^-2.5 H[1.25,0,0]^-2.5 g16:3");
}

}  // namespace

namespace {

// v in 32-bit two's complement, as sums of dimensions wrap round.
int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

// A noad of this type whose nucleus is a box of these dimensions in sp.
int32_t Boxatom(int32_t type, int32_t w, int32_t h, int32_t d, bool vertical = false) {
  const int32_t q = Newnoad();
  Nodetype(q) = static_cast<Quarterword>(type);
  const int32_t b = Newnullbox();
  if (vertical) Nodetype(b) = Vboxnode;
  Width(b) = w;
  Height(b) = h;
  Depth(b) = d;
  Fieldkind(Nucleus(q)) = Fieldsubbox;
  Fieldptr(Nucleus(q)) = static_cast<Halfword>(b);
  return q;
}

constexpr int32_t Intmax = 0x7fffffff;
constexpr int32_t Intmin = -Intmax - 1;

TEST_F(Mlist, BarsCentredBoxesRadicalsAndAccentsWrapRoundIn32Bits) {
  const int32_t t = Pt(0.5);  // the rule thickness
  const int32_t axis = Mathaxis(Sizetext);
  // A centred box 2^31 high plus deep: the wrapped total -2^31 is halved
  // about the axis.
  int32_t h = Convert(Boxatom(Vcenternoad, 0, 2 * Maxdimen, 2, true), Styletext);
  EXPECT_EQ(Height(h), Wrap(int64_t{axis} - (int64_t{1} << 30)));
  EXPECT_EQ(Depth(h), Wrap(int64_t{Intmin} - Height(h)));
  // Underlined: the box, 3t and t sum to just below 2^31; the depth is the
  // box's depth and 5t all the same.
  h = Convert(Boxatom(Undernoad, 0, Intmax - 1 - 4 * t, 0), Styletext);
  EXPECT_EQ(Depth(h), 5 * t);
  // A radicand 2^31 - clearance high: the sign is wanted at a wrapped,
  // negative size (its first character r, 0.5 high and 9.5 deep); the
  // sign's shift is minus the wrapped height plus clearance, -2^31.
  const int32_t clr = t + t / 4;
  const int32_t q = Getnode(Radicalnoadsize);
  for (int32_t k = 0; k < Radicalnoadsize; ++k) Mem[q + k].intval = 0;
  Nodetype(q) = Radicalnoad;
  Fieldkind(Nucleus(q)) = Fieldsubbox;
  const int32_t b = Newnullbox();
  Height(b) = Intmax - clr + 1;
  Fieldptr(Nucleus(q)) = static_cast<Halfword>(b);
  Setdelim(Leftdelimiter(q), 2, 'r', 0, 0);
  h = Convert(q, Styletext);
  const int32_t sign = Listptr(h);
  EXPECT_EQ(Shiftamount(sign), Intmin);
  EXPECT_EQ(Describe(Listptr(Link(sign))), "k0.5 R k" + Dim(clr) + " H[0," + Dim(Height(b)) + ",0]");
  // An accent over a box -2^31 high and -2^31 + 1 wide: the kern below
  // the accent is minus the height, wrapped to -2^31, and the accent is
  // centred on the wrapped difference of the widths (h is 3pt wide).
  const int32_t a = Getnode(Accentnoadsize);
  for (int32_t k = 0; k < Accentnoadsize; ++k) Mem[a + k].intval = 0;
  Nodetype(a) = Accentnoad;
  const int32_t n = Boxatom(Ordnoad, Intmin + 1, Intmin, 0);
  Mem[Nucleus(a)] = Mem[Nucleus(n)];
  Setchar(Accentchar(a), 1, 'h');
  h = Convert(a, Styletext);
  const int32_t y = Listptr(h);
  EXPECT_EQ(Shiftamount(y), Half(Wrap(int64_t{Intmin} + 1 - Pt(3))));
  EXPECT_EQ(Width(Link(y)), Intmin);
}

TEST_F(Mlist, RuleMultiplesWrapRoundIn32Bits) {
  // A rule thickness of Maxdimen: an overline's kern of 3t and a
  // fraction's clearance of 3t wrap round.
  for (int32_t z : {Sizetext, Sizescript, Sizescriptscript}) Fontparam(Equiv(Mathfontbase + 3 + z), 8) = Maxdimen;
  int32_t h = Convert(Atom(Overnoad, 1, 'a'), Styletext);
  EXPECT_EQ(Width(Link(Link(Listptr(h)))), Wrap(3 * int64_t{Maxdimen}));
  // Without a rule the gap is the wrapped 3t at the least: delta is half
  // of it less the gap the shifts give, and both shifts grow by it when
  // that is positive.
  const int32_t q = Fraction('a', 'b', 0);
  h = Convert(q, Styletext);
  const int32_t v = Link(Listptr(h));
  const int32_t x = Listptr(v), z = Link(Link(x));
  const int32_t up = Fracnumup3(Sizetext), down = Fracdenomdown2(Sizetext);
  const int32_t gap = Wrap(int64_t{up} - Depth(x) - (int64_t{Height(z)} - down));
  int32_t delta = Half(Wrap(3 * int64_t{Maxdimen} - gap));
  if (delta < 0) delta = 0;
  EXPECT_EQ(Height(v), Wrap(int64_t{up} + delta + Height(x)));
  EXPECT_EQ(Width(Link(x)), Wrap(int64_t{gap} + 2 * int64_t{delta}));
}

TEST_F(Mlist, LimitsScriptsAndDelimitersWrapRoundIn32Bits) {
  // An upper limit almost 2^31 high over the display operator G (in a box
  // 10.5 high): padding 1pt, the limit, and its rise 2pt wrap round.
  int32_t q = Atom(Opnoad, 3, 'S');
  const int32_t sup = Boxatom(Ordnoad, 0, Intmax - 100, 0);
  Mem[Superscript(q)] = Mem[Nucleus(sup)];
  int32_t v = Convert(q, Styledisplay);
  EXPECT_EQ(Height(v), Wrap(int64_t{Pt(10.5)} + Pt(1) + (Intmax - 100) + Pt(2)));
  // A superscript almost 2^31 deep: its depth plus a quarter of the
  // x-height wraps to a negative clearance, so the table's rise holds.
  q = Atom(Ordnoad, 1, 'a');
  const int32_t deep = Boxatom(Ordnoad, 0, 0, Intmax - 10);
  Mem[Superscript(q)] = Mem[Nucleus(deep)];
  int32_t h = Convert(q, Styletext);
  int32_t r = h;
  while (Link(r) != Nullpointer) r = Link(r);
  EXPECT_EQ(Shiftamount(r), -Supup2(Sizetext));
  // A subscript -2^31 + 1 high: its height less four fifths of the
  // x-height wraps to a large drop.
  q = Atom(Ordnoad, 1, 'a');
  const int32_t low = Boxatom(Ordnoad, 0, Intmin + 1, 0);
  Mem[Subscript(q)] = Mem[Nucleus(low)];
  h = Convert(q, Styletext);
  r = h;
  while (Link(r) != Nullpointer) r = Link(r);
  EXPECT_EQ(Shiftamount(r), Wrap(int64_t{Intmin} + 1 - (4 * int64_t{Mathxheight(Sizetext)}) / 5));
  // Delimiters around a box 10 high and 3 deep: 7.5pt / 500 = 983 times a
  // ratio of 4369263 wraps round to 17233sp, less than 2 * 7.5pt less the
  // 5pt of slack, so the 10pt ( serves.
  Pardelimiterslack() = Pt(5);
  Pardelimiterratio() = 4369263;
  const int32_t l = Atom(Leftnoad), rt = Atom(Rightnoad);
  Setdelim(Delimiter(l), 2, '(', 3, 'A');
  Setdelim(Delimiter(rt), 2, '(', 3, 'A');
  EXPECT_EQ(Describe(Convert(Chain({l, Boxatom(Ordnoad, Pt(2), Pt(10), Pt(3)), rt}), Styletext)),
            "H[3,7.5,2.5] H[2,10,3] H[3,7.5,2.5]");
}

}  // namespace
