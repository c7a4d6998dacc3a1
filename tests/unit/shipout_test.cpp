// Ship-out and the list writers: where characters, rules and boxes land
// after glue setting, running rule dimensions, the three kinds of leaders,
// shifted and empty boxes, the terminal report, the too-large page, the
// opening of the file and a page cut short by a fatal stop.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "builders/pagebuilder.h"
#include "dvipages.h"
#include "foundation/arith.h"
#include "foundation/errors.h"
#include "foundation/fileio.h"

using namespace vok;
using namespace vokharness;
using namespace dvipages;

namespace {

class Shipouttest : public Dvitest {
 protected:
  // The marks of the only page of the file made from box b.
  std::vector<Mark> Marks(int32_t b) {
    const File f = Shiponly(b);
    EXPECT_EQ(f.error, "");
    if (f.pages.size() != 1) {
      ADD_FAILURE() << "expected one page";
      return {};
    }
    return f.pages[0].marks;
  }
  static std::vector<int32_t> Hs(const std::vector<Mark>& m) {
    std::vector<int32_t> h;
    for (const Mark& k : m) h.push_back(k.h);
    return h;
  }
  static std::vector<int32_t> Vs(const std::vector<Mark>& m) {
    std::vector<int32_t> v;
    for (const Mark& k : m) v.push_back(k.v);
    return v;
  }
  static bool Hasop(const Page& p, int32_t op) {
    for (const Command& c : p.commands)
      if (c.op == op) return true;
    return false;
  }
};

// ---- glue ----

TEST_F(Shipouttest, GlueIsSetFromTheRoundedRunningTotal) {
  struct Glueitem {
    int32_t width, stretch, stretchorder, shrink;
  };
  struct Case {
    const char* what;
    int32_t sign, order;
    float ratio;
    std::vector<Glueitem> glue;
    std::vector<int32_t> amounts;  // what each glue adds to the natural 0
  };
  const int32_t p = Pt;
  const std::vector<Case> cases = {
      // Ideal extra 1.5sp each: running 1.5, 3.0, 4.5 rounds to 2, 3, 5.
      {"stretched", Signstretching, 0, 0.75f, {{p, 2, 0, 0}, {p, 2, 0, 0}, {p, 2, 0, 0}}, {p + 2, p + 1, p + 2}},
      // Running -1.5, -3.0, -4.5 rounds away from zero to -2, -3, -5.
      {"shrunk", Signshrinking, 0, 0.75f, {{p, 0, 0, 2}, {p, 0, 0, 2}, {p, 0, 0, 2}}, {p - 2, p - 1, p - 2}},
      // Only glue of the box's order moves.
      {"other order", Signstretching, 1, 0.5f, {{p, 1000, 0, 0}, {0, 3, 1, 0}}, {p, 2}},
      {"normal", Signnormal, 0, 0.75f, {{p, 2, 0, 0}, {p, 2, 0, 0}}, {p, p}},
      // The running amount is held to a billion scaled points.
      {"clamped", Signstretching, 0, 1.0e6f, {{0, 10000, 0, 0}, {0, 10000, 0, 0}}, {1000000000, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Startengine();
    Openlog();
    Jobname = Makestr("job");
    Loadroman();
    int32_t head = Ch('a'), tail = head;
    for (const Glueitem& g : c.glue) {
      Link(tail) = static_cast<Halfword>(Glue(g.width, g.stretch, g.shrink, g.stretchorder, 0));
      tail = Link(tail);
      Link(tail) = static_cast<Halfword>(Ch('a'));
      tail = Link(tail);
    }
    const int32_t b = Hbox(head, 0, Ht('a'), 0);
    Setglue(b, c.sign, c.order, c.ratio);
    std::vector<int32_t> want{0};
    for (int32_t a : c.amounts) want.push_back(want.back() + Wd('a') + a);
    EXPECT_EQ(Hs(Marks(b)), want);
  }
}

TEST_F(Shipouttest, VerticalGlueIsSetTheSameWay) {
  const int32_t ht = Ht('A');
  auto line = [&]() { return Hbox(Ch('A'), Wd('A'), ht, 0); };
  const int32_t b = Vbox(Chain({line(), Glue(Pt, 2), line(), Glue(Pt, 2), line(), Glue(Pt, 2), line()}), 0,
                         4 * ht + 3 * Pt + 5, 0);
  Setglue(b, Signstretching, 0, 0.75f);
  EXPECT_EQ(Vs(Marks(b)), (std::vector<int32_t>{ht, 2 * ht + Pt + 2, 3 * ht + 2 * Pt + 3, 4 * ht + 3 * Pt + 5}));
}

// ---- rules ----

TEST_F(Shipouttest, RulesInAHorizontalBox) {
  const int32_t h = 5 * Pt, d = 2 * Pt;
  const int32_t list = Chain({Rule(3 * Pt, Runningdim, Runningdim),  // takes the box's height and depth
                              Rule(4 * Pt, Pt, 0),
                              Rule(2 * Pt, 0, 0),        // no height: not drawn, but moves on
                              Rule(0, Pt, Pt),           // no width: not drawn
                              Rule(Pt, Pt, -Pt),         // total height 0: not drawn
                              Ch('a')});
  const std::vector<Mark> m = Marks(Hbox(list, 10 * Pt, h, d));
  ASSERT_EQ(m.size(), 3u);
  // A rule is set from its bottom-left corner.
  EXPECT_EQ(m[0].kind, 'r');
  EXPECT_EQ(m[0].h, 0);
  EXPECT_EQ(m[0].v, h + d);
  EXPECT_EQ(m[0].ht, h + d);
  EXPECT_EQ(m[0].wd, 3 * Pt);
  EXPECT_EQ(m[1].kind, 'r');
  EXPECT_EQ(m[1].h, 3 * Pt);
  EXPECT_EQ(m[1].v, h);
  EXPECT_EQ(m[1].ht, Pt);
  EXPECT_EQ(m[1].wd, 4 * Pt);
  EXPECT_EQ(m[2].kind, 'c');
  EXPECT_EQ(m[2].h, 10 * Pt);
  EXPECT_EQ(m[2].v, h);
}

TEST_F(Shipouttest, RulesInAVerticalBox) {
  const int32_t list = Chain({Rule(Runningdim, Pt, Pt),  // takes the box's width
                              Kern(2 * Pt), Rule(3 * Pt, 2 * Pt, 0), Rule(0, Pt, 0)});
  const std::vector<Mark> m = Marks(Vbox(list, 6 * Pt, 7 * Pt, 0));
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].kind, 'r');
  EXPECT_EQ(m[0].h, 0);
  EXPECT_EQ(m[0].v, 2 * Pt);  // positioned by its bottom edge
  EXPECT_EQ(m[0].ht, 2 * Pt);
  EXPECT_EQ(m[0].wd, 6 * Pt);
  EXPECT_EQ(m[1].v, 6 * Pt);
  EXPECT_EQ(m[1].ht, 2 * Pt);
  EXPECT_EQ(m[1].wd, 3 * Pt);
}

// ---- leaders ----

// 35pt of leaders starting at 3pt, with a 10pt box holding one character.
TEST_F(Shipouttest, HorizontalLeaders) {
  struct Case {
    int32_t kind;
    std::vector<int32_t> copies;  // where each copy starts
  };
  // The space is 35pt + 10sp = 2293770sp: three copies and 327690sp over.
  const std::vector<Case> cases = {
      // At multiples of 10pt from the box's left edge.
      {Alignedleaders, {10 * Pt, 20 * Pt}},
      // The leftover split at both ends: 3pt + 163845sp.
      {Centeredleaders, {360453, 360453 + 10 * Pt, 360453 + 20 * Pt}},
      // Between and around the copies: 81922sp each, 81923sp first.
      {Expandedleaders, {278531, 278531 + 10 * Pt + 81922, 278531 + 20 * Pt + 2 * 81922}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Startengine();
    Openlog();
    Jobname = Makestr("job");
    Loadroman();
    const int32_t l = Hbox(Ch('a'), 10 * Pt, Ht('a'), 0);
    Shiftamount(l) = -Pt;  // raised by 1pt
    const int32_t b = Hbox(Chain({Kern(3 * Pt), Leaders(c.kind, 35 * Pt, l), Ch('e')}), 0, Ht('a'), 0);
    const File f = Shiponly(b);
    ASSERT_EQ(f.error, "");
    const std::vector<Mark>& m = f.pages[0].marks;
    ASSERT_EQ(m.size(), c.copies.size() + 1);
    for (std::size_t k = 0; k < c.copies.size(); ++k) {
      EXPECT_EQ(m[k].h, c.copies[k]) << "copy " << k;
      EXPECT_EQ(m[k].v, Ht('a') - Pt);
    }
    EXPECT_EQ(m.back().code, 'e');
    EXPECT_EQ(m.back().h, 38 * Pt);  // just past the glue
    EXPECT_EQ(m.back().v, Ht('a'));
    EXPECT_FALSE(Doingleaders);
  }
}

TEST_F(Shipouttest, HorizontalRuleLeadersAndEmptyLeaders) {
  const int32_t b = Hbox(Chain({Kern(3 * Pt), Leaders(Alignedleaders, 35 * Pt, Rule(Pt, 2 * Pt, Pt)),
                                Leaders(Alignedleaders, -5 * Pt, Hbox(Ch('a'), 10 * Pt)),  // no space
                                Leaders(Centeredleaders, 20 * Pt, Hbox(Ch('a'), 0)),       // no box width
                                Ch('e')}),
                         0, 4 * Pt, 0);
  const std::vector<Mark> m = Marks(b);
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].kind, 'r');
  EXPECT_EQ(m[0].h, 3 * Pt);
  EXPECT_EQ(m[0].v, 5 * Pt);
  EXPECT_EQ(m[0].ht, 3 * Pt);
  EXPECT_EQ(m[0].wd, 35 * Pt);  // as wide as the glue
  EXPECT_EQ(m[1].h, 53 * Pt);   // the empty leaders moved on like glue
}

TEST_F(Shipouttest, VerticalLeaders) {
  // A 10pt leader box (6pt height, 4pt depth) shifted right by 1pt; 35pt of
  // aligned leaders from 3pt below the top, then 5pt of rule leaders.
  const int32_t l = Hbox(Ch('a'), 8 * Pt, 6 * Pt, 4 * Pt);
  Shiftamount(l) = Pt;
  const int32_t b = Vbox(Chain({Kern(3 * Pt), Leaders(Alignedleaders, 35 * Pt, l),
                                Leaders(Alignedleaders, 5 * Pt, Rule(2 * Pt, Pt, Pt))}),
                         8 * Pt, 43 * Pt, 0);
  const std::vector<Mark> m = Marks(b);
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].v, 16 * Pt);  // copies at 10pt and 20pt from the top, on their baselines
  EXPECT_EQ(m[1].v, 26 * Pt);
  EXPECT_EQ(m[0].h, Pt);
  EXPECT_EQ(m[1].h, Pt);
  EXPECT_EQ(m[2].kind, 'r');
  EXPECT_EQ(m[2].h, 0);
  EXPECT_EQ(m[2].v, 43 * Pt);
  EXPECT_EQ(m[2].ht, 5 * Pt);
  EXPECT_EQ(m[2].wd, 2 * Pt);
}

// ---- boxes ----

TEST_F(Shipouttest, ShiftedBoxes) {
  const int32_t w = Wd('a'), ht = Ht('a');
  const int32_t up = Hbox(Ch('a'), w, ht, 0);
  Shiftamount(up) = -2 * Pt;
  const int32_t down = Hbox(Ch('a'), w, ht, 0);
  Shiftamount(down) = 3 * Pt;
  const int32_t page = Hbox(Chain({up, down, Ch('a')}), 3 * w, ht + 2 * Pt, 3 * Pt);
  const std::vector<Mark> m = Marks(page);
  const int32_t base = ht + 2 * Pt;
  EXPECT_EQ(Vs(m), (std::vector<int32_t>{base - 2 * Pt, base + 3 * Pt, base}));
  EXPECT_EQ(Hs(m), (std::vector<int32_t>{0, w, 2 * w}));
}

TEST_F(Shipouttest, BoxesInAVerticalList) {
  const int32_t ht = Ht('a');
  const int32_t right = Hbox(Ch('a'), Wd('a'), ht, Pt);
  Shiftamount(right) = 4 * Pt;
  const int32_t page = Vbox(Chain({Vbox(Nullpointer, 0, 3 * Pt, 2 * Pt),  // empty: skipped by its size
                                   right, Hbox(Ch('a'), Wd('a'), ht, 0)}),
                            10 * Pt, 5 * Pt + 2 * ht + Pt, 0);
  const File f = Shiponly(page);
  ASSERT_EQ(f.error, "");
  const std::vector<Mark>& m = f.pages[0].marks;
  EXPECT_EQ(Vs(m), (std::vector<int32_t>{5 * Pt + ht, 5 * Pt + 2 * ht + Pt}));
  EXPECT_EQ(Hs(m), (std::vector<int32_t>{4 * Pt, 0}));
  EXPECT_EQ(f.maxpush, 1);
}

TEST_F(Shipouttest, EmptyBoxesAndBoxesThatOutputNothingLeaveNoPush) {
  const int32_t page = Hbox(Chain({Hbox(Nullpointer, 7 * Pt), Vbox(Nullpointer, 2 * Pt),
                                   Hbox(Kern(5 * Pt), Pt),  // output with a push, cancelled by its pop
                                   Ch('a')}),
                            0, Ht('a'), 0);
  const File f = Shiponly(page);
  ASSERT_EQ(f.error, "");
  const Page& p = f.pages[0];
  EXPECT_FALSE(Hasop(p, Oppush));
  EXPECT_FALSE(Hasop(p, Oppop));
  ASSERT_EQ(p.marks.size(), 1u);
  EXPECT_EQ(p.marks[0].h, 10 * Pt);
  EXPECT_EQ(f.maxpush, 1);  // the cancelled level still counts
}

TEST_F(Shipouttest, LigaturesAndUpperCharacters) {
  const int32_t lig = Newligature(Roman, 12, Chain({Ch('f'), Ch('i')}));
  const std::vector<Mark> m = Marks(Hbox(Chain({lig, Ch(128), Ch('a')}), 0, Ht('f'), 0));
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].code, 12);
  EXPECT_EQ(m[1].code, 128);
  EXPECT_EQ(m[1].h, Wd(12));
  EXPECT_EQ(m[2].h, Wd(12) + Wd(128));
  const File f = Read(Getfile("job.dvi"));
  ASSERT_EQ(f.error, "");
  EXPECT_TRUE(Hasop(f.pages[0], Opset1));
}

TEST_F(Shipouttest, FontsAboveSixtyFourTakeTwoBytes) {
  while (Fontptr < 65) Loadroman();
  const File f = Shiponly(Hbox(Chain({Ch('a', 64), Ch('a', 65), Ch('a', 1)}), 0, Ht('a'), 0));
  ASSERT_EQ(f.error, "");
  std::vector<std::pair<int32_t, int32_t>> selects;
  for (const Command& c : f.pages[0].commands)
    if (c.op >= Opfntnum0 && c.op <= Opfnt1) selects.push_back({c.op, c.arg});
  EXPECT_EQ(selects, (std::vector<std::pair<int32_t, int32_t>>{{234, 63}, {Opfnt1, 64}, {Opfntnum0, 0}}));
  // The postamble defines the used fonts, highest number first.
  ASSERT_EQ(f.postfonts.size(), 3u);
  EXPECT_EQ(f.postfonts[0].k, 64);
  EXPECT_EQ(f.postfonts[1].k, 63);
  EXPECT_EQ(f.postfonts[2].k, 0);
  EXPECT_EQ(f.postfonts[0].name, "roman");
}

// ---- pages ----

TEST_F(Shipouttest, EveryPageSelectsItsFontsAfreshAndTheExtentsAreTheLargest) {
  Parpagehoffset() = 2 * Pt;
  Parpagevoffset() = 3 * Pt;
  Shipout(Hbox(Ch('a'), 20 * Pt, Ht('a'), Pt));
  Shipout(Hbox(Ch('a'), 10 * Pt, Ht('a') + 4 * Pt, 0));
  const File f = Finish();
  ASSERT_EQ(f.error, "");
  ASSERT_EQ(f.pages.size(), 2u);
  EXPECT_EQ(f.fontdefs.size(), 1u);
  EXPECT_TRUE(Hasop(f.pages[1], Opfntnum0));
  EXPECT_EQ(f.pages[0].marks[0].h, 2 * Pt);
  EXPECT_EQ(f.pages[0].marks[0].v, 3 * Pt + Ht('a'));
  EXPECT_EQ(f.maxh, 22 * Pt);
  EXPECT_EQ(f.maxv, Ht('a') + 7 * Pt);
  EXPECT_EQ(f.pages[1].prev, f.pages[0].at);
}

TEST_F(Shipouttest, TheTerminalShowsTheCounts) {
  struct Case {
    std::vector<std::pair<int, int32_t>> counts;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {{}, "[0]"},
      {{{0, 5}, {2, 7}}, "[5.0.7]"},
      {{{0, -3}}, "[-3]"},
      {{{9, 1}}, "[0.0.0.0.0.0.0.0.0.1]"},
  };
  std::string all;
  for (const Case& c : cases) {
    for (int k = 0; k <= 9; ++k) Intval(Eqtb[Countregbase + k]) = 0;
    for (auto [k, v] : c.counts) Intval(Eqtb[Countregbase + k]) = v;
    Shipout(Hbox(Nullpointer));
    all += (all.empty() ? "" : " ") + c.shown;
  }
  EXPECT_EQ(Terminaltext(), all);
  EXPECT_EQ(Totalpages, 4);
}

TEST_F(Shipouttest, ALongTerminalLineEndsBeforeTheCounts) {
  Print(Makestr(Repeat('x', 71)));
  Shipout(Hbox(Nullpointer));
  EXPECT_EQ(Terminaltext(), Repeat('x', 71) + "\n[0]");
}

TEST_F(Shipouttest, APageTooLargeIsNotShipped) {
  struct Case {
    const char* what;
    int32_t wd, ht, dp, hoffset, voffset;
    bool shipped;
  };
  const int32_t half = Maxdimen / 2;
  const std::vector<Case> cases = {
      {"height", 0, Maxdimen + 1, 0, 0, 0, false},
      {"depth", 0, 0, Maxdimen + 1, 0, 0, false},
      {"height and depth", 0, half + 1, half + 1, 0, 0, false},
      {"vertical offset", 0, Maxdimen, 0, 0, 1, false},
      {"width and offset", Maxdimen, 0, 0, 1, 0, false},
      {"just fits", Maxdimen - 1, half, half, 1, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Startengine();
    Openlog();
    Jobname = Makestr("job");
    Interaction = Interactionscroll;
    History = Historyspotless;
    Parpagehoffset() = c.hoffset;
    Parpagevoffset() = c.voffset;
    Deadcycles = 3;
    const int32_t used = Varused;
    Shipout(Box(Hboxnode, Nullpointer, c.wd, c.ht, c.dp));
    EXPECT_EQ(Deadcycles, 0);
    EXPECT_EQ(Varused, used);  // freed in both cases
    EXPECT_EQ(Totalpages, c.shipped ? 1 : 0);
    EXPECT_EQ(Outputfilena != 0, c.shipped);
    const std::string log = Logtext();
    EXPECT_EQ(log.find(Pooltext(262) + Pooltext(830) + ".") != std::string::npos, !c.shipped) << log;
    if (!c.shipped) {
      EXPECT_NE(log.find(Pooltext(833)), std::string::npos) << log;
      EXPECT_EQ(History, Historyerror);
    }
    if (c.shipped) Finishdvifile();
  }
}

TEST_F(Shipouttest, TracingShowsTheBoxAndMemory) {
  Partraceshipout() = 1;
  Parmemorystats() = 2;
  const int32_t b = Hbox(Ch('a'), Wd('a'), Ht('a'), 0);
  const int32_t var = Varused, dyn = Dynused;
  Shipout(b);
  const std::string expected = Pooltext(826) + " [0]";
  EXPECT_NE(Logtext().find(expected), std::string::npos) << Logtext();
  const std::string memory = Pooltext(827) + std::to_string(var) + "&" + std::to_string(dyn) + ";" +
                             Pooltext(828) + std::to_string(Varused) + "&" + std::to_string(Dynused) +
                             Pooltext(829) + std::to_string(Himemmin - Lomemmax - 1);
  EXPECT_NE(Logtext().find(memory), std::string::npos) << Logtext();
  EXPECT_EQ(Varused, var - Boxnodesize);
  EXPECT_EQ(Dynused, dyn - 1);
}

// ---- the file ----

TEST_F(Shipouttest, WithoutAJobNameTheLogOpensFirst) {
  if (Logfile.handle != nullptr) platform::Close(Logfile);
  Logopened = false;
  Selector = Selectortermonly;
  Jobname = 0;
  Shipout(Hbox(Nullpointer));
  EXPECT_TRUE(Logopened);
  EXPECT_TRUE(std::filesystem::exists(Pooltext(793) + ".log"));
  EXPECT_TRUE(std::filesystem::exists(Pooltext(793) + ".dvi"));
  Finishdvifile();
  EXPECT_TRUE(Printed(Pooltext(835) + Pooltext(793) + ".dvi (1 page, ")) << Terminaltext();
}

TEST_F(Shipouttest, AFileThatCannotBeWrittenIsAskedForAgain) {
  std::filesystem::create_directory("job.dvi");  // in the way of the file
  Feedterminal({"other"});
  Shipout(Hbox(Nullpointer));
  EXPECT_TRUE(Printed(Pooltext(786) + "job.dvi" + Pooltext(787))) << Terminaltext();
  EXPECT_TRUE(Printed(Pooltext(789) + Pooltext(792))) << Terminaltext();
  Finishdvifile();
  const File f = Read(Getfile("other.dvi"));
  EXPECT_EQ(f.error, "");
  EXPECT_EQ(f.pages.size(), 1u);
}

TEST_F(Shipouttest, AFatalStopInsideAPageStillLeavesAWellFormedFile) {
  Shipout(Hbox(Ch('a'), 0, Ht('a'), 0));
  // A character in a vertical list is an internal inconsistency.
  const int32_t bad = Hbox(Chain({Ch('a'), Vbox(Ch('a'), 0, Pt)}), 0, Ht('a'), 0);
  Interaction = Interactionbatch;
  EXPECT_THROW(Shipout(bad), Jumpoutsignal);
  EXPECT_EQ(Curs, 1);
  EXPECT_EQ(History, Historyfatal);
  const File f = Finish();
  ASSERT_EQ(f.error, "");  // the open push and the page were closed
  ASSERT_EQ(f.pages.size(), 2u);
  EXPECT_EQ(f.totalpages, 2);
  EXPECT_EQ(f.pages[1].marks.size(), 1u);
  EXPECT_EQ(f.lastbop, f.pages[1].at);
  EXPECT_TRUE(Logged("job.dvi (2 pages, ")) << Logtext();
}

}  // namespace
