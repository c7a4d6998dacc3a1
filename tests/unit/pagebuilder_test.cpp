// The page builder: what is thrown away at the top of a page, the goal
// frozen by the first box or insertion, the cost of every legal break and
// the page trace, insertions with their count, dimen and skip, split
// insertions, held insertions, marks across pages, the fire into box 255
// with or without an output routine, and its errors (box 255 not void, an
// hbox in an insertion register, infinite shrink, dead cycles).
#include <cstdint>
#include <string>
#include <vector>

#include "harness.h"

#include "builders/pagebuilder.h"
#include "builders/vsplit.h"
#include "foundation/arith.h"
#include "foundation/print.h"
#include "executive/endgroups.h"
#include "foundation/errors.h"
#include "foundation/lists.h"
#include "foundation/memory.h"
#include "foundation/nest.h"
#include "foundation/nodes.h"
#include "input/commands.h"
#include "input/eqtb.h"
#include "input/inputstack.h"
#include "input/savestack.h"
#include "input/scanner.h"

namespace {

using namespace vok;
using namespace vokharness;

constexpr int32_t Pt = 65536;
constexpr int32_t Awful = 1073741823;
constexpr int32_t Fil = Orderinfinite1;

// Vertical material for the contribution list.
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
  Specrefcount(s) = 0;  // the node is its only owner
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
// An insertion of class n whose material is the list from first, of
// height plus depth hd, with zero split-top glue and depth limit d.
int32_t Insertion(int32_t n, int32_t hd, int32_t first, int32_t cost = 0, int32_t d = Maxdimen) {
  const int32_t p = Getnode(Insertnodesize);
  Nodetype(p) = Insertnode;
  Subtype(p) = static_cast<Quarterword>(n);
  Height(p) = hd;
  Depth(p) = d;
  Insertcost(p) = cost;
  Insertlist(p) = static_cast<Halfword>(first);
  Splittopglue(p) = Zeroglue;
  ++Specrefcount(Zeroglue);
  return p;
}

std::vector<int32_t> Nodes(int32_t p) {
  std::vector<int32_t> v;
  for (; p != Nullpointer; p = Link(p)) v.push_back(p);
  return v;
}

// The tokens of a stored list (its reference node p) as text.
std::string Marktext(int32_t p) { return p == Nullpointer ? "<none>" : Showlist(Link(p)); }

class Pagebuilder : public vokharness::Enginetest {
 protected:
  void SetUp() override {
    Enginetest::SetUp();
    Interaction = Interactionscroll;
    History = Historyspotless;
    Openlog();
    Parpageheight() = 100 * Pt;
    Parpagemaxdepth() = 2 * Pt;
  }

  // Appends to the contribution list (the outer vertical list).
  static void Contribute(std::initializer_list<int32_t> nodes) {
    for (int32_t p : nodes) {
      Link(Tail()) = static_cast<Halfword>(p);
      Tail() = p;
    }
  }
  static std::vector<int32_t> Page() { return Nodes(Link(Pagelisthead)); }
  static std::vector<int32_t> Contributions() { return Nodes(Link(Contributionhead)); }

  // The lines of the log since the start of the test.
  std::vector<std::string> Loglines() {
    std::vector<std::string> v;
    const std::string log = Logtext();
    size_t at = 0;
    while (at < log.size()) {
      size_t end = log.find('\n', at);
      if (end == std::string::npos) end = log.size();
      v.push_back(log.substr(at, end - at));
      at = end + 1;
    }
    return v;
  }
  // The log lines that start with a per cent sign: the page trace.
  std::vector<std::string> Tracelines() {
    std::vector<std::string> v;
    for (const std::string& l : Loglines())
      if (!l.empty() && l[0] == '%') v.push_back(l);
    return v;
  }

  // An output routine "{}" that leaves everything as it is.
  static void Emptyoutputroutine() {
    Equiv(loc::Paroutputroutine) = static_cast<Halfword>(Stored(Makelist({Leftbracetoken, Rightbracetoken})));
  }
  // The output routine's right brace is read and its group ends.
  static void Finishoutput() {
    Gettoken();
    ASSERT_EQ(Curcmd, Cmdrightbrace);
    Handlerightb();
  }

  bool Logged(const std::string& s) { return Logtext().find(s) != std::string::npos; }
};

TEST_F(Pagebuilder, GlueKernsAndPenaltiesAtTheTopOfAnEmptyPageAreDiscarded) {
  const int32_t m = Mark("a"), w = Whatsit();
  Contribute({Glue(5 * Pt), Newkern(3 * Pt), Newpenalty(77), m, w});
  Buildpage();
  EXPECT_EQ(Page(), (std::vector<int32_t>{m, w}));
  EXPECT_TRUE(Contributions().empty());
  EXPECT_EQ(Tail(), Contributionhead);
  EXPECT_EQ(Pagecontents, Pageempty);  // marks and whatsits freeze nothing
  EXPECT_EQ(Lastpenalty, 0);           // the whatsit was the last item
  Contribute({Newpenalty(77)});
  Buildpage();
  EXPECT_EQ(Lastpenalty, 77);          // thrown away, but still the last item
  EXPECT_EQ(Page().size(), 2u);
}

TEST_F(Pagebuilder, TheFirstBoxFreezesTheGoalAndGetsTheTopGlue) {
  struct Case {
    int32_t topskip, height, topwidth;
  } cases[] = {{10 * Pt, 3 * Pt, 7 * Pt}, {10 * Pt, 12 * Pt, 0}, {10 * Pt, 10 * Pt, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    const int32_t topskip = Makespec(c.topskip, 4 * Pt, 0, 0, 0);
    Equiv(loc::Parpagetopglue) = static_cast<Halfword>(topskip);
    const int32_t b = Vbox(c.height, 5 * Pt);
    Contribute({Glue(Pt), b});
    Buildpage();
    ASSERT_EQ(Page().size(), 2u);
    const int32_t g = Page()[0];
    EXPECT_EQ(Nodetype(g), Gluenode);
    EXPECT_EQ(Subtype(g), 10);  // the page-top glue parameter
    EXPECT_NE(Gluespecptr(g), topskip);  // a private copy
    EXPECT_EQ(Width(Gluespecptr(g)), c.topwidth);
    EXPECT_EQ(Stretch(Gluespecptr(g)), 4 * Pt);
    EXPECT_EQ(Width(topskip), c.topskip);
    EXPECT_EQ(Page()[1], b);
    EXPECT_EQ(Pagecontents, Pageboxthere);
    EXPECT_EQ(Pagesofar[0], 100 * Pt);
    EXPECT_EQ(Pagemaxdepth, 2 * Pt);
    // The box's depth beyond the limit counts as height.
    EXPECT_EQ(Pagesofar[1], c.topwidth + c.height + 3 * Pt);
    EXPECT_EQ(Pagesofar[7], 2 * Pt);
    EXPECT_EQ(Pagesofar[2], 4 * Pt);
    EXPECT_EQ(Leastpagecos, Awful);  // the top glue on an empty page is no break
    Flushnodelis(Link(Pagelisthead));  // an empty page for the next case
    Link(Pagelisthead) = Nullpointer;
    Pagetail = Pagelisthead;
    Pagecontents = Pageempty;
  }
}

TEST_F(Pagebuilder, TheTopGlueIsABreakAfterAMark) {
  Contribute({Mark("a"), Vbox(10 * Pt)});
  Buildpage();
  ASSERT_EQ(Page().size(), 3u);
  EXPECT_EQ(Bestpagebrea, Page()[1]);
  EXPECT_EQ(Leastpagecos, 100000);  // badness 10000 without stretch
}

TEST_F(Pagebuilder, AKernAtTheEndWaitsForWhatFollows) {
  const int32_t k = Newkern(2 * Pt);
  Contribute({Vbox(10 * Pt), k});
  Buildpage();
  EXPECT_EQ(Contributions(), std::vector<int32_t>{k});
  EXPECT_EQ(Tail(), k);
  EXPECT_EQ(Lastkern, 2 * Pt);
  EXPECT_EQ(Leastpagecos, Awful);  // no break yet
  Contribute({Glue(0)});
  Buildpage();
  EXPECT_EQ(Leastpagecos, 100000);  // the kern before glue is a break
  EXPECT_EQ(Bestpagebrea, k);
  EXPECT_EQ(Pagesofar[1], 12 * Pt);
}

// Two pages, with every cost worked out by hand:
//   A 40pt, glue 0pt plus 20pt, B 40pt, penalty 50, C 30pt, penalty -10000.
// At the glue: 60pt short with no stretch yet: badness 10000, cost 100000.
// At the penalty 50: 20pt short with 20pt stretch: badness 100, cost 150.
// At the forced penalty: 10pt overfull without shrink: cost awful, so the
// page fires and breaks at the penalty 50; C starts the next page, whose
// forced penalty has badness 10000 and cost -10000.
TEST_F(Pagebuilder, CostsOfTheBreaksAndThePageTrace) {
  Partracepages() = 1;
  Emptyoutputroutine();
  const int32_t a = Vbox(40 * Pt), b = Vbox(40 * Pt), c = Vbox(30 * Pt);
  const int32_t g = Glue(0, 20 * Pt), p50 = Newpenalty(50), eject = Newpenalty(-10000);
  Contribute({a, g, b, p50, c, eject});
  Buildpage();
  ASSERT_TRUE(Outputactive);
  EXPECT_EQ(Tracelines(), (std::vector<std::string>{
                              "%% goal height=100.0, max depth=2.0",
                              "% t=40.0 g=100.0 b=10000 p=0 c=100000#",
                              "% t=80.0 plus 20.0 g=100.0 b=100 p=50 c=150#",
                              "% t=110.0 plus 20.0 g=100.0 b=* p=-10000 c=*",
                          }));
  EXPECT_EQ(Parpagebreakpenalty(), 50);
  EXPECT_EQ(Penaltyvalue(p50), 10000);  // no longer a break
  // Box 255 holds the page up to the best break; the rest waits.
  ASSERT_NE(Equiv(Boxregbase + 255), Nullpointer);
  const std::vector<int32_t> page = Nodes(Listptr(Equiv(Boxregbase + 255)));
  ASSERT_EQ(page.size(), 4u);
  EXPECT_EQ(std::vector<int32_t>(page.begin() + 1, page.end()), (std::vector<int32_t>{a, g, b}));
  EXPECT_EQ(Height(Equiv(Boxregbase + 255)), 100 * Pt);  // the goal at the best break
  EXPECT_EQ(Glueset(Equiv(Boxregbase + 255)), 1.0f);     // 20pt of stretch for 20pt
  EXPECT_FALSE(Logged("Underfull")) << Logtext();       // badness 100, never reported
  EXPECT_EQ(Contributions(), (std::vector<int32_t>{p50, c, eject}));
  EXPECT_TRUE(Page().empty());
  EXPECT_EQ(Pagecontents, Pageempty);
  EXPECT_EQ(Deadcycles, 1);

  // While the routine runs nothing moves.
  Buildpage();
  EXPECT_EQ(Contributions().size(), 3u);
  Flushnodelis(Equiv(Boxregbase + 255));
  Equiv(Boxregbase + 255) = Nullpointer;
  Finishoutput();  // builds the next page
  ASSERT_TRUE(Outputactive);
  const std::vector<std::string> t = Tracelines();
  ASSERT_EQ(t.size(), 6u);
  EXPECT_EQ(t[4], "%% goal height=100.0, max depth=2.0");
  EXPECT_EQ(t[5], "% t=30.0 g=100.0 b=10000 p=-10000 c=-10000#");
  EXPECT_EQ(Parpagebreakpenalty(), -10000);
  EXPECT_EQ(Contributions(), std::vector<int32_t>{eject});  // the break itself stays
  EXPECT_EQ(Deadcycles, 2);
}

TEST_F(Pagebuilder, OfTwoEqualBreaksTheLaterIsBest) {
  Partracepages() = 1;
  Emptyoutputroutine();
  const int32_t g2 = Glue(0, Pt, Fil), g3 = Glue(0, Pt, Fil), g4 = Glue(0);
  Contribute({Vbox(10 * Pt), Glue(0, Pt, Fil), Vbox(10 * Pt), g2, Vbox(10 * Pt), g3, Vbox(90 * Pt), g4});
  Buildpage();
  ASSERT_TRUE(Outputactive);
  EXPECT_EQ(Tracelines(), (std::vector<std::string>{
                              "%% goal height=100.0, max depth=2.0",
                              "% t=10.0 g=100.0 b=10000 p=0 c=100000#",
                              "% t=20.0 plus 1.0fil g=100.0 b=0 p=0 c=0#",
                              "% t=30.0 plus 2.0fil g=100.0 b=0 p=0 c=0#",
                              "% t=120.0 plus 3.0fil g=100.0 b=* p=0 c=*",
                          }));
  EXPECT_EQ(Parpagebreakpenalty(), 10000);  // a glue break
  EXPECT_EQ(Contributions().front(), g3);
  EXPECT_EQ(Contributions().back(), g4);
}

// A shrinkable page: 10pt overfull with 20pt of shrink has badness
// 100 * (1/2)^3 = 12 (with the rounding of the badness formula).
TEST_F(Pagebuilder, ShrinkingPageAndPrintedTotals) {
  Partracepages() = 1;
  Contribute({Vbox(50 * Pt), Glue(0, 2 * Pt, 0, 20 * Pt), Vbox(60 * Pt), Glue(0, 3 * Pt, 2)});
  Buildpage();
  const std::vector<std::string> t = Tracelines();
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[2], "% t=110.0 plus 2.0 minus 20.0 g=100.0 b=12 p=0 c=12#");
  Pagesofar[1] = 10 * Pt;
  for (int32_t k = 2; k <= 6; ++k) Pagesofar[k] = (k - 1) * Pt;
  EXPECT_EQ(Capture([] { Printtotals(); }),
            "10.0 plus 1.0 plus 2.0fil plus 3.0fill plus 4.0filll minus 5.0");
  for (int32_t k = 1; k <= 6; ++k) Pagesofar[k] = 0;
  EXPECT_EQ(Capture([] { Printtotals(); }), "0.0");
}

TEST_F(Pagebuilder, InsertPenaltiesOfTenThousandMakeEveryBreakAwful) {
  Partracepages() = 1;
  Emptyoutputroutine();
  Insertpenalt = 10000;
  const int32_t g = Glue(0);
  Contribute({Vbox(10 * Pt), g, Vbox(10 * Pt)});
  Buildpage();
  ASSERT_TRUE(Outputactive);
  EXPECT_EQ(Tracelines().back(), "% t=10.0 g=100.0 b=10000 p=0 c=*#");
  EXPECT_EQ(Contributions().front(), g);  // cut at the only break
  EXPECT_EQ(Insertpenalt, 0);             // no insertions held over
}

TEST_F(Pagebuilder, AForcedBreakFiresButThePageIsCutAtTheBestBreak) {
  Emptyoutputroutine();
  const int32_t p1 = Newpenalty(-500), p2 = Newpenalty(-10000);
  // At p1: 10pt short with 10pt of stretch: badness 100, cost -400.
  // At p2 the same badness, cost -10000: it forces the fire and is
  // cheaper, so the page ends there.
  Contribute({Vbox(80 * Pt), Glue(0, 10 * Pt), Vbox(10 * Pt), p1, p2});
  Buildpage();
  ASSERT_TRUE(Outputactive);
  EXPECT_EQ(Parpagebreakpenalty(), -10000);
  EXPECT_EQ(Contributions(), std::vector<int32_t>{p2});
  EXPECT_EQ(Penaltyvalue(p1), -500);

  // Now a forced break that is dearer than an earlier one: at the
  // penalty -20000 after an overfull page the cost is awful.
  Flushnodelis(Equiv(Boxregbase + 255));
  Equiv(Boxregbase + 255) = Nullpointer;
  Flushnodelis(Link(Contributionhead));
  Link(Contributionhead) = Nullpointer;
  Nest[0].Tail = Contributionhead;  // the routine's own list is Curlist
  Finishoutput();
  const int32_t q1 = Newpenalty(-500);
  Contribute({Vbox(90 * Pt), Glue(0, 10 * Pt), q1, Vbox(20 * Pt), Newpenalty(-20000)});
  Buildpage();
  ASSERT_TRUE(Outputactive);
  EXPECT_EQ(Parpagebreakpenalty(), -500);  // cut at q1
  EXPECT_EQ(Contributions().front(), q1);
}

// Class 100 counts half its height (count 500), may take 50pt (dimen),
// and costs 10pt plus 2pt of skip when it first comes. I1 (30pt) fits;
// I2 (three 10pt boxes with glue between) would exceed the dimen and is
// split at 20pt; I3 waits for the next page.
TEST_F(Pagebuilder, InsertionsCountTheirClassAndSplit) {
  Partracepages() = 1;
  Emptyoutputroutine();
  Parpageheight() = 200 * Pt;
  Intval(Eqtb[Countregbase + 100]) = 500;
  Intval(Eqtb[Dimenregbase + 100]) = 50 * Pt;
  Equiv(Skipregbase + 100) = static_cast<Halfword>(Makespec(10 * Pt, 2 * Pt, 0, 0, 0));
  const int32_t i1box = Vbox(30 * Pt);
  const int32_t i1 = Insertion(100, 30 * Pt, i1box);
  const int32_t b1 = Vbox(10 * Pt), g1 = Glue(0), b2 = Vbox(10 * Pt), g2 = Glue(0), b3 = Vbox(10 * Pt);
  const int32_t i2 = Insertion(100, 30 * Pt, Chain({b1, g1, b2, g2, b3}), 0, Maxdimen);
  const int32_t i3box = Vbox(5 * Pt);
  const int32_t i3 = Insertion(100, 5 * Pt, i3box, 77);
  const int32_t a = Vbox(20 * Pt), b = Vbox(10 * Pt);
  Contribute({a, i1});
  Buildpage();
  // The skip and half of I1: Xovern(30pt, 1000) * 500 = 1966 * 500.
  EXPECT_EQ(Pagesofar[0], 190 * Pt - 1966 * 500);
  EXPECT_EQ(Pagesofar[2], 2 * Pt);
  ASSERT_NE(Link(Pageinserthead), Pageinserthead);
  const int32_t r = Link(Pageinserthead);
  EXPECT_EQ(Subtype(r), 100);
  EXPECT_EQ(Height(r), 30 * Pt);
  EXPECT_EQ(Nodetype(r), Pageinserting);

  Contribute({i2, i3, b});
  Buildpage();
  // Room by the goal: ((190pt - 983000sp) - 20pt) / 500 * 1000 is more than
  // the 20pt the dimen leaves, so I2 splits at 20pt, after b2.
  EXPECT_EQ(Tracelines()[1], "% split class 100 to 20.0,20.0 p=0");
  EXPECT_EQ(Nodetype(r), Pagesplitup);
  EXPECT_EQ(Splitbreak(r), g2);
  EXPECT_EQ(Splitinsert(r), i2);
  EXPECT_EQ(Height(r), 50 * Pt);
  EXPECT_EQ(Pagesofar[0], 190 * Pt - 1966 * 500 - 1310 * 500);
  EXPECT_EQ(Insertpenalt, 77);  // I3 waits with its cost

  Contribute({Newpenalty(-10000)});
  Buildpage();
  ASSERT_TRUE(Outputactive);
  // Box 100 got I1's material and I2's up to the split.
  ASSERT_NE(Equiv(Boxregbase + 100), Nullpointer);
  EXPECT_EQ(Nodetype(Equiv(Boxregbase + 100)), Vboxnode);
  EXPECT_EQ(Nodes(Listptr(Equiv(Boxregbase + 100))), (std::vector<int32_t>{i1box, b1, g1, b2}));
  // I2 waits with the rest, topped by its split-top glue; I3 waits whole.
  EXPECT_EQ(Page(), (std::vector<int32_t>{i2, i3}));
  EXPECT_EQ(Pagetail, i3);
  const std::vector<int32_t> rest = Nodes(Insertlist(i2));
  ASSERT_EQ(rest.size(), 2u);
  EXPECT_EQ(Nodetype(rest[0]), Gluenode);
  EXPECT_EQ(rest[1], b3);
  EXPECT_EQ(Insertlist(i3), i3box);
  EXPECT_EQ(Insertpenalt, 2);  // held over
  EXPECT_EQ(Link(Pageinserthead), Pageinserthead);
  const std::vector<int32_t> page = Nodes(Listptr(Equiv(Boxregbase + 255)));
  EXPECT_EQ(std::vector<int32_t>(page.begin() + 1, page.end()), (std::vector<int32_t>{a, b}));
  EXPECT_EQ(Height(Equiv(Boxregbase + 255)), 190 * Pt - 1966 * 500 - 1310 * 500);
  EXPECT_EQ(Height(Equiv(Boxregbase + 100)), 50 * Pt);  // 30pt, 10pt, 0pt glue, 10pt
  EXPECT_EQ(Height(i2), 10 * Pt);  // the rest: top glue of 0pt and b3

  // The end of the routine puts the held insertions back in front.
  Flushnodelis(Equiv(Boxregbase + 255));
  Equiv(Boxregbase + 255) = Nullpointer;
  Partracepages() = 0;
  Finishoutput();
  EXPECT_FALSE(Outputactive);
  EXPECT_EQ(Page(), (std::vector<int32_t>{i2, i3}));  // moved to the new page
  EXPECT_EQ(Pagecontents, Pageinsertsonly);
}

// A class with count 0 costs the page nothing and splits at what its
// dimen allows: w = Maxdimen lowered to 25pt.
TEST_F(Pagebuilder, AClassWithCountZeroSplitsByItsDimen) {
  Partracepages() = 1;
  Intval(Eqtb[Countregbase + 7]) = 0;
  Intval(Eqtb[Dimenregbase + 7]) = 25 * Pt;
  const int32_t g2 = Glue(0);
  const int32_t list = Chain({Vbox(10 * Pt), Glue(0), Vbox(10 * Pt), g2, Vbox(10 * Pt), Newpenalty(-30)});
  Contribute({Vbox(10 * Pt), Insertion(7, 30 * Pt, list, 0)});
  Buildpage();
  EXPECT_EQ(Tracelines()[1], "% split class 7 to 25.0,20.0 p=0");
  EXPECT_EQ(Pagesofar[0], 100 * Pt);
  const int32_t r = Link(Pageinserthead);
  EXPECT_EQ(Splitbreak(r), g2);
  EXPECT_EQ(Insertpenalt, 0);
}

// A split at a penalty adds it to the insert penalties, and a split at
// the end of the list (nothing fits but everything is wanted) adds -10000.
TEST_F(Pagebuilder, SplitPenaltiesJoinTheInsertPenalties) {
  Partracepages() = 1;
  Intval(Eqtb[Countregbase + 3]) = 1000;
  Intval(Eqtb[Dimenregbase + 3]) = 15 * Pt;
  const int32_t pen = Newpenalty(-30);
  const int32_t list = Chain({Vbox(10 * Pt), pen, Vbox(10 * Pt)});
  Contribute({Vbox(10 * Pt), Insertion(3, 20 * Pt, list)});
  Buildpage();
  EXPECT_EQ(Tracelines()[1], "% split class 3 to 15.0,10.0 p=-30");
  EXPECT_EQ(Insertpenalt, -30);
  EXPECT_EQ(Pagesofar[0], 90 * Pt);

  // Class 4 with an empty list and a negative height asks for nothing: it
  // fits. Class 5 with an empty list over its dimen splits at the end.
  Intval(Eqtb[Countregbase + 5]) = 1000;
  Intval(Eqtb[Dimenregbase + 5]) = -Pt;
  Intval(Eqtb[Countregbase + 4]) = 1000;
  Contribute({Insertion(4, -Pt, Nullpointer), Insertion(5, 0, Nullpointer)});
  Buildpage();
  EXPECT_EQ(Tracelines()[2], "% split class 5 to -1.0,0.0 p=-10000");
  EXPECT_EQ(Insertpenalt, -10030);
  // The records are in ascending class order.
  std::vector<int32_t> classes;
  for (int32_t r = Link(Pageinserthead); r != Pageinserthead; r = Link(r)) classes.push_back(Subtype(r));
  EXPECT_EQ(classes, (std::vector<int32_t>{3, 4, 5}));
}

TEST_F(Pagebuilder, InsertionOnAnEmptyPageFreezesTheGoal) {
  Partracepages() = 1;
  Intval(Eqtb[Countregbase + 2]) = 1000;
  Intval(Eqtb[Dimenregbase + 2]) = Maxdimen;
  const int32_t box2 = Vbox(6 * Pt, 1 * Pt);
  Equiv(Boxregbase + 2) = static_cast<Halfword>(box2);
  Contribute({Insertion(2, 4 * Pt, Vbox(4 * Pt))});
  Buildpage();
  EXPECT_EQ(Pagecontents, Pageinsertsonly);
  EXPECT_EQ(Tracelines()[0], "%% goal height=100.0, max depth=2.0");
  // The box already holds 7pt; then the insertion's 4pt.
  EXPECT_EQ(Pagesofar[0], 89 * Pt);
  EXPECT_EQ(Height(Link(Pageinserthead)), 11 * Pt);
  // The next box still gets the top glue, which is now a break.
  Contribute({Vbox(5 * Pt)});
  Buildpage();
  EXPECT_EQ(Pagecontents, Pageboxthere);
  EXPECT_EQ(Bestpagebrea, Page()[1]);
  EXPECT_EQ(Tracelines(), (std::vector<std::string>{  // frozen only once
                              "%% goal height=100.0, max depth=2.0",
                              "% t=0.0 g=89.0 b=10000 p=0 c=100000#",
                          }));
}

TEST_F(Pagebuilder, HoldingInsertsLeavesThemInThePage) {
  Emptyoutputroutine();
  Parkeepinsertions() = 1;
  Intval(Eqtb[Countregbase + 9]) = 1000;
  Intval(Eqtb[Dimenregbase + 9]) = Maxdimen;
  const int32_t ins = Insertion(9, 4 * Pt, Vbox(4 * Pt));
  const int32_t a = Vbox(10 * Pt);
  Contribute({a, ins, Newpenalty(-10000)});
  Buildpage();
  ASSERT_TRUE(Outputactive);
  EXPECT_EQ(Equiv(Boxregbase + 9), Nullpointer);
  const std::vector<int32_t> page = Nodes(Listptr(Equiv(Boxregbase + 255)));
  EXPECT_EQ(std::vector<int32_t>(page.begin() + 1, page.end()), (std::vector<int32_t>{a, ins}));
  EXPECT_EQ(Insertpenalt, 0);
  EXPECT_EQ(Link(Pageinserthead), Pageinserthead);
}

TEST_F(Pagebuilder, MarksAcrossPages) {
  Emptyoutputroutine();
  struct Step {
    std::vector<std::string> marks;
    std::string top, first, bot;
  } steps[] = {
      {{"a", "b"}, "<none>", "a", "b"},
      {{}, "b", "b", "b"},
      {{"c"}, "b", "c", "c"},
      {{"d", "e", "f"}, "c", "d", "f"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.first);
    Contribute({Vbox(10 * Pt)});
    for (const std::string& m : s.marks) Contribute({Mark(m)});
    Contribute({Newpenalty(-10000)});
    Buildpage();
    ASSERT_TRUE(Outputactive);
    EXPECT_EQ(Marktext(Curmark[0]), s.top);
    EXPECT_EQ(Marktext(Curmark[1]), s.first);
    EXPECT_EQ(Marktext(Curmark[2]), s.bot);
    Flushnodelis(Equiv(Boxregbase + 255));
    Equiv(Boxregbase + 255) = Nullpointer;
    Finishoutput();
  }
  // The pages are gone, so each mark is held by one page mark alone.
  EXPECT_EQ(Tokenrefcount(Curmark[0]), 0);
  EXPECT_EQ(Tokenrefcount(Curmark[1]), 0);
  EXPECT_EQ(Tokenrefcount(Curmark[2]), 0);
}

TEST_F(Pagebuilder, WithoutAnOutputRoutineThePageIsShippedAndHeldInsertsComeBack) {
  Intval(Eqtb[Countregbase + 1]) = 1000;
  Intval(Eqtb[Dimenregbase + 1]) = 5 * Pt;
  Intval(Eqtb[Countregbase + 2]) = 1000;
  Intval(Eqtb[Dimenregbase + 2]) = Maxdimen;
  // Class 1 splits at the end of a list that does not fit at all...
  const int32_t list = Chain({Vbox(10 * Pt)});
  const int32_t held = Insertion(1, 10 * Pt, Chain({Vbox(3 * Pt)}));
  Contribute({Vbox(10 * Pt), Insertion(1, 10 * Pt, list), held, Insertion(2, Pt, Vbox(Pt)),
              Newpenalty(-10000)});
  Buildpage();
  EXPECT_FALSE(Outputactive);
  EXPECT_EQ(Equiv(Boxregbase + 255), Nullpointer);
  EXPECT_EQ(Deadcycles, 0);
  // ...so the class-1 insertion after it came back and starts a new page.
  EXPECT_EQ(Page(), std::vector<int32_t>{held});
  EXPECT_EQ(Pagecontents, Pageinsertsonly);
  EXPECT_TRUE(Contributions().empty());
  EXPECT_EQ(Tail(), Contributionhead);
  ASSERT_NE(Equiv(Boxregbase + 1), Nullpointer);
  ASSERT_NE(Equiv(Boxregbase + 2), Nullpointer);
  EXPECT_EQ(Nodetype(Equiv(Boxregbase + 2)), Vboxnode);
  EXPECT_EQ(Height(Equiv(Boxregbase + 1)), 10 * Pt);
  EXPECT_EQ(Height(Equiv(Boxregbase + 2)), Pt);
}

TEST_F(Pagebuilder, TheOutputRoutineStartsInItsGroup) {
  Emptyoutputroutine();
  Line = 42;
  const int32_t level = Curlevel;
  Contribute({Vbox(10 * Pt), Newpenalty(-10001)});
  Buildpage();
  ASSERT_TRUE(Outputactive);
  EXPECT_EQ(Parpagebreakpenalty(), -10001);
  EXPECT_EQ(Nestptr, 1);
  EXPECT_EQ(Mode(), Modeinnervertical);
  EXPECT_EQ(Prevdepth(), Ignoredepth);
  EXPECT_EQ(Modeline(), -42);
  EXPECT_EQ(Curgroup, Groupoutput);
  EXPECT_EQ(Curlevel, level + 1);
  EXPECT_EQ(State(), Statetokenlist);
  EXPECT_EQ(Index(), Tokoutputroutine);
  EXPECT_EQ(Deadcycles, 1);
  // The routine leaves box 255 full: reported, shown and emptied.
  Finishoutput();
  EXPECT_FALSE(Outputactive);
  EXPECT_EQ(Equiv(Boxregbase + 255), Nullpointer);
  EXPECT_TRUE(Logged("! " + Pooltext(1010) + "\\box255.")) << Logtext();
  EXPECT_TRUE(Logged(Pooltext(833))) << Logtext();
  EXPECT_EQ(Nestptr, 0);
}

TEST_F(Pagebuilder, TooManyDeadCyclesShipThePageOut) {
  Emptyoutputroutine();
  Parmaxdeadcycles() = 3;
  Deadcycles = 3;
  Contribute({Vbox(10 * Pt), Newpenalty(-10000)});
  Buildpage();
  EXPECT_FALSE(Outputactive);
  EXPECT_TRUE(Logged("! The output routine ran 3 times in a row without shipping out a page."))
      << Logtext();
  for (int32_t h : {1004, 1005, 1006}) EXPECT_TRUE(Logged(Pooltext(h))) << h;
  EXPECT_EQ(Equiv(Boxregbase + 255), Nullpointer);
  EXPECT_EQ(Deadcycles, 0);  // the ship-out ends the run of dead cycles
  EXPECT_EQ(Nestptr, 0);
  EXPECT_EQ(History, Historyerror);
}

TEST_F(Pagebuilder, BoxTwoFiftyFiveMustBeVoidWhenThePageFires) {
  Emptyoutputroutine();
  Equiv(Boxregbase + 255) = static_cast<Halfword>(Vbox(Pt));
  const int32_t a = Vbox(10 * Pt);
  Contribute({a, Newpenalty(-10000)});
  Buildpage();
  ASSERT_TRUE(Outputactive);
  EXPECT_TRUE(Logged("! \\box255 is not empty.")) << Logtext();
  EXPECT_TRUE(Logged(Pooltext(1001))) << Logtext();
  EXPECT_TRUE(Logged(Pooltext(833) + "\n\\vbox(1.0+0.0)x0.0\n")) << Logtext();
  const std::vector<int32_t> page = Nodes(Listptr(Equiv(Boxregbase + 255)));
  EXPECT_EQ(page.back(), a);  // the new page box
}

TEST_F(Pagebuilder, AnHboxInAnInsertionRegisterIsDiscarded) {
  Intval(Eqtb[Countregbase + 6]) = 1000;
  Intval(Eqtb[Dimenregbase + 6]) = Maxdimen;
  const int32_t h = Newnullbox();  // an hbox
  Height(h) = 50 * Pt;
  Equiv(Boxregbase + 6) = static_cast<Halfword>(h);
  Contribute({Vbox(10 * Pt), Insertion(6, 4 * Pt, Vbox(4 * Pt))});
  Buildpage();
  EXPECT_TRUE(Logged("! " + Pooltext(986) + ".")) << Logtext();
  for (int32_t k : {987, 988, 989, 833}) EXPECT_TRUE(Logged(Pooltext(k))) << k;
  EXPECT_EQ(Equiv(Boxregbase + 6), Nullpointer);
  EXPECT_EQ(Height(Link(Pageinserthead)), 4 * Pt);  // the void box holds nothing
  EXPECT_EQ(Pagesofar[0], 96 * Pt);
}

TEST_F(Pagebuilder, InfiniteShrinkIsReportedAndMadeFinite) {
  const int32_t g = Glue(0, 0, 0, 3 * Pt, Fil);
  const int32_t old = Gluespecptr(g);
  Contribute({Vbox(10 * Pt), g, Vbox(10 * Pt)});
  Buildpage();
  EXPECT_TRUE(Logged("! " + Pooltext(991) + ".")) << Logtext();
  for (int32_t k : {992, 960, 961, 919}) EXPECT_TRUE(Logged(Pooltext(k))) << k;
  EXPECT_NE(Gluespecptr(g), old);
  EXPECT_EQ(Shrinkorder(Gluespecptr(g)), Orderfinite);
  EXPECT_EQ(Shrink(Gluespecptr(g)), 3 * Pt);
  EXPECT_EQ(Pagesofar[6], 3 * Pt);
  EXPECT_EQ(Lastglue, Halfwordmax);

  // The skip of an insertion class: reported, the shrink counted as it is.
  Intval(Eqtb[Countregbase + 8]) = 1000;
  Intval(Eqtb[Dimenregbase + 8]) = Maxdimen;
  const int32_t skip = Makespec(Pt, 0, 0, 2 * Pt, Fil);
  Equiv(Skipregbase + 8) = static_cast<Halfword>(skip);
  Contribute({Insertion(8, 0, Nullpointer)});
  Buildpage();
  EXPECT_TRUE(Logged("! " + Pooltext(995) + "\\skip8.")) << Logtext();
  for (int32_t k : {996, 997}) EXPECT_TRUE(Logged(Pooltext(k))) << k;
  EXPECT_EQ(Shrinkorder(skip), Fil);
  EXPECT_EQ(Pagesofar[6], 5 * Pt);
  EXPECT_EQ(Pagesofar[0], 99 * Pt);
}

TEST_F(Pagebuilder, TheLastGlueMovedToThePageIsKept) {
  const int32_t g = Glue(3 * Pt, Pt);
  const int32_t spec = Gluespecptr(g);
  Contribute({Vbox(10 * Pt), g});
  Buildpage();
  EXPECT_EQ(Lastglue, spec);
  EXPECT_EQ(Specrefcount(spec), 1);  // the node and the page builder
  Contribute({Newpenalty(5)});
  Buildpage();
  EXPECT_EQ(Lastglue, Halfwordmax);
  EXPECT_EQ(Specrefcount(spec), 0);
  EXPECT_EQ(Lastpenalty, 5);
}

// Totals beyond 32 bits wrap round (48000pt is 3145728000sp).
TEST_F(Pagebuilder, HugeTotalsWrapRound) {
  Contribute({Vbox(16000 * Pt), Vbox(16000 * Pt), Vbox(16000 * Pt)});
  Buildpage();
  EXPECT_EQ(Pagesofar[1], static_cast<int32_t>(3145728000u));
}

}  // namespace
