// Vertical breaks and splits: the best break of a vertical list for a
// height (costs, ties, overfull material, the depth limit, which nodes are
// legal breaks, infinite shrink), the pruning of a remainder's top with
// the split-top glue, and the split-box routine with its marks.
#include <cstdint>
#include <string>
#include <vector>

#include "harness.h"

#include "builders/pagebuilder.h"
#include "builders/vsplit.h"
#include "foundation/arith.h"
#include "foundation/errors.h"
#include "foundation/memory.h"
#include "foundation/nodes.h"
#include "input/eqtb.h"

namespace {

using namespace vok;
using namespace vokharness;

constexpr int32_t Pt = 65536;
constexpr int32_t Fil = Orderinfinite1;

int32_t Vbox(int32_t h, int32_t d = 0) {
  const int32_t p = Newnullbox();
  Nodetype(p) = Vboxnode;
  Height(p) = h;
  Depth(p) = d;
  return p;
}
int32_t Glue(int32_t w, int32_t st = 0, int32_t sto = 0, int32_t sh = 0, int32_t sho = 0) {
  const int32_t s = Makespec(w, st, sto, sh, sho);
  const int32_t g = Newglue(s);
  Specrefcount(s) = 0;
  return g;
}
int32_t Mark(const std::string& text) {
  const int32_t p = Getnode(Smallnodesize);
  Nodetype(p) = Marknode;
  Subtype(p) = 0;
  Marklist(p) = Storedletters(text);
  return p;
}
int32_t Whatsit() {
  const int32_t p = Getnode(Writenodesize);
  Nodetype(p) = Whatsitnode;
  Subtype(p) = Languagenode;
  Mem[p + 1].intval = 0;
  return p;
}
int32_t Insertion() {
  const int32_t p = Getnode(Insertnodesize);
  Nodetype(p) = Insertnode;
  Subtype(p) = 0;
  for (int32_t k = 1; k <= 3; ++k) Mem[p + k].intval = 0;
  Insertlist(p) = Nullpointer;
  Splittopglue(p) = Zeroglue;
  ++Specrefcount(Zeroglue);
  return p;
}
std::vector<int32_t> Nodes(int32_t p) {
  std::vector<int32_t> v;
  for (; p != Nullpointer; p = Link(p)) v.push_back(p);
  return v;
}
std::string Marktext(int32_t p) { return p == Nullpointer ? "<none>" : Showlist(Link(p)); }

class Vsplittest : public vokharness::Enginetest {
 protected:
  void SetUp() override {
    Enginetest::SetUp();
    Interaction = Interactionscroll;
    History = Historyspotless;
    Openlog();
  }
};

TEST_F(Vsplittest, BestBreakForAHeight) {
  int32_t g1, g2, g3, g4, k1, pen;
  struct Case {
    const char* what;
    int32_t list, h, d;
    int32_t best;      // the node expected (0: the end of the list)
    int32_t height;    // Bestheightpl
  } cases[] = {
      // At the glue 20pt short without stretch: cost 100000; at the end
      // 10pt short: the end forces, cost -10000.
      {"fits", Chain({Vbox(10 * Pt), Glue(0), Vbox(10 * Pt)}), 30 * Pt, Maxdimen, 0, 20 * Pt},
      // Cost 0 at g2 (infinite stretch) and at g3 (exact height): the later wins.
      {"ties", Chain({Vbox(10 * Pt), Glue(0, Pt, Fil), Vbox(10 * Pt), g2 = Glue(0, Pt, Fil),
                      Vbox(10 * Pt), g3 = Glue(0), Vbox(50 * Pt)}),
       30 * Pt, Maxdimen, g3, 30 * Pt},
      // The first break is already overfull: it ends the search and is best.
      {"overfull", Chain({Vbox(40 * Pt), g1 = Glue(0), Vbox(10 * Pt)}), 30 * Pt, Maxdimen, g1, 40 * Pt},
      // The 5pt depth counts 2pt; 3pt go to the height.
      {"depth", Chain({Vbox(10 * Pt, 5 * Pt), pen = Newpenalty(-10000), Vbox(10 * Pt)}), 100 * Pt,
       2 * Pt, pen, 15 * Pt},
      // The kern before glue is a break of cost 0; the kern at the end is none.
      {"kerns", Chain({Glue(0), Vbox(10 * Pt), k1 = Newkern(0), Glue(0), Vbox(10 * Pt), Newkern(0)}),
       10 * Pt, Maxdimen, k1, 10 * Pt},
      // Glue at the start is no break: with h = 0 it would cost 0.
      {"glue first", Chain({Glue(0), Vbox(10 * Pt)}), 0, Maxdimen, 0, 10 * Pt},
      // A penalty of 10000 is no break, so the end is the first one.
      {"no break", Chain({Vbox(10 * Pt), Newpenalty(10000), Vbox(10 * Pt)}), 5 * Pt, Maxdimen, 0,
       20 * Pt},
      // A glue's shrink counts only after it: at g4, 10pt over with 20pt
      // of shrink, badness 12 (cost 12) beats the cost 100000 at the first
      // glue; the end is overfull.
      {"shrink", Chain({Vbox(20 * Pt), Glue(0, 0, 0, 20 * Pt), Vbox(20 * Pt), g4 = Glue(0), Vbox(20 * Pt)}),
       30 * Pt, Maxdimen, g4, 40 * Pt},
      {"empty", Nullpointer, 10 * Pt, Maxdimen, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bestheightpl = -1;
    EXPECT_EQ(Vertbreak(c.list, c.h, c.d), c.best);
    EXPECT_EQ(Bestheightpl, c.height);
  }
  EXPECT_EQ(History, Historyspotless);
}

TEST_F(Vsplittest, InfiniteShrinkIsReportedAndMadeFinite) {
  const int32_t g = Glue(0, 0, 0, 3 * Pt, Fil);
  const int32_t old = Gluespecptr(g);
  ++Specrefcount(old);  // kept alive to look at
  // At the glue: 5pt short, cost 100000. At the end: 5pt over with only
  // 3pt of (now finite) shrink: overfull, so the glue is best.
  EXPECT_EQ(Vertbreak(Chain({Vbox(10 * Pt), g, Vbox(10 * Pt)}), 15 * Pt, Maxdimen), g);
  const std::string log = Logtext();
  size_t at = log.find("! " + Pooltext(958) + ".");
  ASSERT_NE(at, std::string::npos) << log;
  for (int32_t h : {959, 960, 961, 919}) {
    at = log.find(Pooltext(h), at);
    EXPECT_NE(at, std::string::npos) << h;
  }
  EXPECT_NE(Gluespecptr(g), old);
  EXPECT_EQ(Shrinkorder(Gluespecptr(g)), Orderfinite);
  EXPECT_EQ(Shrink(Gluespecptr(g)), 3 * Pt);
  EXPECT_EQ(Specrefcount(old), 0);  // the node's reference was released
  EXPECT_EQ(Shrinkorder(old), Fil);
}

TEST_F(Vsplittest, PruningTheTopOfARemainder) {
  Equiv(loc::Parsplittopglue) = static_cast<Halfword>(Makespec(10 * Pt, Pt, 0, 0, 0));
  const int32_t m = Mark("x"), w = Whatsit(), ins = Insertion(), b = Vbox(3 * Pt), g = Glue(Pt);
  const std::vector<int32_t> r = Nodes(Prunepagetop(
      Chain({Glue(Pt), Newkern(Pt), m, Newpenalty(5), w, ins, Glue(2 * Pt), b, g})));
  ASSERT_EQ(r.size(), 6u);
  EXPECT_EQ(r[0], m);
  EXPECT_EQ(r[1], w);
  EXPECT_EQ(r[2], ins);
  EXPECT_EQ(Nodetype(r[3]), Gluenode);
  EXPECT_EQ(Subtype(r[3]), 11);  // the split-top glue parameter
  EXPECT_NE(Gluespecptr(r[3]), Parsplittopglue());
  EXPECT_EQ(Width(Gluespecptr(r[3])), 7 * Pt);
  EXPECT_EQ(Stretch(Gluespecptr(r[3])), Pt);
  EXPECT_EQ(Width(Parsplittopglue()), 10 * Pt);
  EXPECT_EQ(r[4], b);
  EXPECT_EQ(r[5], g);  // material after the first box stays

  // A box taller than the glue gets glue of width 0; a rule counts as a box.
  const int32_t rule = Newrule();
  Height(rule) = 12 * Pt;
  const std::vector<int32_t> t = Nodes(Prunepagetop(Chain({rule})));
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(Width(Gluespecptr(t[0])), 0);
  EXPECT_EQ(t[1], rule);

  // Without a box, everything discardable goes and no glue comes.
  const int32_t m2 = Mark("y");
  EXPECT_EQ(Nodes(Prunepagetop(Chain({Glue(Pt), m2, Newpenalty(0), Newkern(Pt)}))),
            std::vector<int32_t>{m2});
  EXPECT_EQ(Prunepagetop(Nullpointer), Nullpointer);
}

TEST_F(Vsplittest, SplittingABoxRegisterWithMarks) {
  Equiv(loc::Parsplittopglue) = static_cast<Halfword>(Makespec(4 * Pt, 0, 0, 0, 0));
  Parsplitdepthlimit() = Maxdimen;
  const int32_t ma = Mark("a"), mb = Mark("b"), mc = Mark("c");
  const int32_t b1 = Vbox(10 * Pt), g1 = Glue(0), b2 = Vbox(10 * Pt), g2 = Glue(0), b3 = Vbox(10 * Pt);
  const int32_t v = Vbox(30 * Pt);
  Listptr(v) = static_cast<Halfword>(Chain({ma, b1, g1, mb, b2, g2, mc, b3}));
  Equiv(Boxregbase + 5) = static_cast<Halfword>(v);
  const int32_t level = Eqlevel(Boxregbase + 5);
  // At g1 10pt short (cost 100000), at g2 exact (cost 0), at the end 10pt
  // over: the split is at g2.
  const int32_t r = Vsplit(5, 20 * Pt);
  ASSERT_NE(r, Nullpointer);
  EXPECT_EQ(Nodetype(r), Vboxnode);
  EXPECT_EQ(Height(r), 20 * Pt);  // packed to the height asked for
  EXPECT_EQ(Nodes(Listptr(r)), (std::vector<int32_t>{ma, b1, g1, mb, b2}));
  EXPECT_EQ(Marktext(Curmark[3]), "a");
  EXPECT_EQ(Marktext(Curmark[4]), "b");
  EXPECT_EQ(Tokenrefcount(Marklist(ma)), 1);  // its node and the split first mark
  EXPECT_EQ(Tokenrefcount(Marklist(mb)), 1);
  EXPECT_EQ(Tokenrefcount(Marklist(mc)), 0);
  // The remainder, its top pruned, is back in the register at its level.
  const int32_t rest = Equiv(Boxregbase + 5);
  ASSERT_NE(rest, Nullpointer);
  EXPECT_EQ(Nodetype(rest), Vboxnode);
  EXPECT_EQ(Height(rest), 10 * Pt);  // packed to its natural height
  const std::vector<int32_t> after = Nodes(Listptr(rest));
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[0], mc);
  EXPECT_EQ(Width(Gluespecptr(after[1])), 0);  // 4pt less the box's 10pt
  EXPECT_EQ(after[2], b3);
  EXPECT_EQ(Eqlevel(Boxregbase + 5), level);

  // The next split clears the split marks first; what is left fits
  // whole, so the register becomes void; no mark is split off.
  const int32_t r2 = Vsplit(5, 20 * Pt);
  EXPECT_EQ(Nodes(Listptr(r2)), after);
  EXPECT_EQ(Equiv(Boxregbase + 5), Nullpointer);
  EXPECT_EQ(Marktext(Curmark[3]), "c");
  EXPECT_EQ(Marktext(Curmark[4]), "c");
  EXPECT_EQ(Tokenrefcount(Marklist(mc)), 2);  // the node and both split marks
  EXPECT_EQ(Vsplit(5, 20 * Pt), Nullpointer);  // a void register
  EXPECT_EQ(Curmark[3], Nullpointer);
  EXPECT_EQ(Curmark[4], Nullpointer);
  EXPECT_EQ(Tokenrefcount(Marklist(mc)), 0);
}

TEST_F(Vsplittest, ABreakAtTheFirstNodeSplitsOffNothing) {
  const int32_t p = Newpenalty(-10000), b = Vbox(10 * Pt);
  const int32_t v = Vbox(10 * Pt);
  Listptr(v) = static_cast<Halfword>(Chain({p, b}));
  Equiv(Boxregbase + 1) = static_cast<Halfword>(v);
  const int32_t r = Vsplit(1, 20 * Pt);
  ASSERT_NE(r, Nullpointer);
  EXPECT_EQ(Listptr(r), Nullpointer);
  const std::vector<int32_t> rest = Nodes(Listptr(Equiv(Boxregbase + 1)));
  ASSERT_EQ(rest.size(), 2u);  // the penalty pruned, the split-top glue added
  EXPECT_EQ(Nodetype(rest[0]), Gluenode);
  EXPECT_EQ(rest[1], b);
}

TEST_F(Vsplittest, AnHboxCannotBeSplit) {
  const int32_t h = Newnullbox();
  Equiv(Boxregbase + 3) = static_cast<Halfword>(h);
  EXPECT_EQ(Vsplit(3, 20 * Pt), Nullpointer);
  EXPECT_EQ(Equiv(Boxregbase + 3), h);
  const std::string log = Logtext();
  size_t at = log.find("! \\vsplit works only on a \\vbox.");
  ASSERT_NE(at, std::string::npos) << log;
  for (int32_t k : {965, 966}) EXPECT_NE(log.find(Pooltext(k), at), std::string::npos) << k;
  EXPECT_EQ(History, Historyerror);
}

}  // namespace
