// Box packaging: natural sizes of horizontal and vertical lists (characters
// of the fixture font, ligatures, boxes with shifts, rules, kerns, math
// nodes, leaders, the depth limit), glue set in every order and sign with
// ratios and badness worked out by hand, material moved out of a box, the
// four bad-box reports with their endings, fuzz and the overfull mark, the
// size specification on the save stack, and the interline glue.
#include <cstdint>
#include <filesystem>
#include <string>

#include "harness.h"

#include "builders/pagebuilder.h"
#include "foundation/arith.h"
#include "foundation/errors.h"
#include "foundation/lists.h"
#include "foundation/memory.h"
#include "foundation/nest.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "foundation/strings.h"
#include "input/eqtb.h"
#include "input/hash.h"
#include "input/inputstack.h"
#include "input/savestack.h"
#include "input/scanner.h"
#include "input/scanning.h"
#include "output/fonts.h"
#include "output/packaging.h"

namespace {

using namespace vok;
using namespace vokharness;

constexpr int32_t Pt = 65536;
constexpr int32_t Unit = 640;  // one unit of the fixture font at 10pt

class Packaging : public vokharness::Enginetest {
 protected:
  void SetUp() override {
    Enginetest::SetUp();
    std::filesystem::create_directory("Vokfonts");
    std::filesystem::copy_file(std::string(VOK_FONT_DIR) + "/roman.zol", "Vokfonts/roman.zol");
    Openlog();
    History = Historyspotless;
    Line = 7;
    // Reports only where a test asks for them.
    Parhorizbadness() = 10000;
    Parvertbadness() = 10000;
    Parhorizfuzz() = Maxdimen;
    Parvertfuzz() = Maxdimen;
  }

  int32_t Roman() {
    if (roman_ == 0) {
      roman_ = Readfontinfo(Singlebase + 'R', Makestr("roman"), Emptystring, -1000);
      EXPECT_NE(roman_, Nullfont);
      Hashtext(Fontidbase + roman_) = static_cast<Halfword>(Makestr("R"));  // as \font names it
    }
    return roman_;
  }
  int32_t Char(int32_t c) { return Charnode(Roman(), c); }
  static int32_t Glue(int32_t width, int32_t stretch, int32_t so, int32_t shrink, int32_t ho) {
    return Newglue(Makespec(width, stretch, so, shrink, ho));
  }
  static int32_t Box(int32_t type, int32_t w, int32_t h, int32_t d, int32_t shift = 0) {
    const int32_t b = Newnullbox();
    Nodetype(b) = static_cast<Quarterword>(type);
    Width(b) = w;
    Height(b) = h;
    Depth(b) = d;
    Shiftamount(b) = shift;
    return b;
  }
  static int32_t Rule(int32_t w, int32_t h, int32_t d) {
    const int32_t r = Newrule();
    Width(r) = w;
    Height(r) = h;
    Depth(r) = d;
    return r;
  }
  static int32_t Small(int32_t type) {
    const int32_t p = Getnode(type == Insertnode ? Insertnodesize : Smallnodesize);
    Nodetype(p) = static_cast<Quarterword>(type);
    Subtype(p) = 0;
    Mem[p + 1].intval = 0;
    return p;
  }
  // The log written since the last call.
  std::string Newlog() {
    const std::string log = Logtext();
    const std::string fresh = log.substr(seen_);
    seen_ = log.size();
    return fresh;
  }

 private:
  int32_t roman_ = 0;
  size_t seen_ = 0;
};

// ---- natural sizes ---------------------------------------------------------

TEST_F(Packaging, HorizontalNaturalSizes) {
  const int32_t f = Roman();
  // A: 768 x 701, y: 540 x 443 + 199 font units.
  int32_t b = Hpack(Chain({Char('A'), Char('y')}), 0, Specadditional);
  EXPECT_EQ(Nodetype(b), Hboxnode);
  EXPECT_EQ(Width(b), (768 + 540) * Unit);
  EXPECT_EQ(Height(b), 701 * Unit);
  EXPECT_EQ(Depth(b), 199 * Unit);
  EXPECT_EQ(Shiftamount(b), 0);
  EXPECT_EQ(Gluesign(b), Signnormal);
  EXPECT_EQ(Lastbadness, 0);

  // A ligature counts as its character; kerns and math nodes by width;
  // a box shifted down by 2pt adds the shift to its depth and takes it
  // from its height; running rule dimensions never count.
  b = Hpack(Chain({Newligature(f, 'y', Nullpointer), Newkern(Pt), Newmath(2 * Pt, Mathstart),
                   Box(Vboxnode, 3 * Pt, 10 * Pt, Pt, 2 * Pt), Rule(Pt, Runningdim, Runningdim)}),
            0, Specadditional);
  EXPECT_EQ(Width(b), 540 * Unit + 7 * Pt);
  EXPECT_EQ(Height(b), 8 * Pt);
  EXPECT_EQ(Depth(b), 3 * Pt);

  // A box raised by 20pt: only its height above the baseline counts.
  b = Hpack(Chain({Box(Hboxnode, Pt, 5 * Pt, 5 * Pt, -20 * Pt), Rule(0, 2 * Pt, 4 * Pt)}), 0,
            Specadditional);
  EXPECT_EQ(Height(b), 25 * Pt);
  EXPECT_EQ(Depth(b), 4 * Pt);

  // Leaders raise the height and depth to their box's; the glue's width counts.
  const int32_t g = Glue(4 * Pt, 0, 0, 0, 0);
  Subtype(g) = Alignedleaders;
  Leaderbox(g) = static_cast<Halfword>(Rule(Runningdim, 6 * Pt, 2 * Pt));
  b = Hpack(Chain({Char('a'), g}), 0, Specadditional);
  EXPECT_EQ(Width(b), 512 * Unit + 4 * Pt);
  EXPECT_EQ(Height(b), 6 * Pt);
  EXPECT_EQ(Depth(b), 2 * Pt);

  // Whatsits, penalties and discretionaries take no room.
  b = Hpack(Chain({Newpenalty(5), Newdisc(), Newkern(Pt)}), 0, Specadditional);
  EXPECT_EQ(Width(b), Pt);
  EXPECT_EQ(Height(b), 0);

  // An empty list: natural size 0, or the given size, never a report.
  Parhorizbadness() = 0;
  b = Hpack(Nullpointer, 5 * Pt, Specexactly);
  EXPECT_EQ(Width(b), 5 * Pt);
  EXPECT_EQ(Listptr(b), Nullpointer);
  EXPECT_EQ(Lastbadness, 0);
  EXPECT_EQ(History, Historyspotless);
}

TEST_F(Packaging, VerticalNaturalSizesAndTheDepthLimit) {
  // 5+2, glue 3, then 4+5 with a shift of 3pt to the right.
  auto list = [] {
    return Chain({Box(Hboxnode, 10 * Pt, 5 * Pt, 2 * Pt), Glue(3 * Pt, 0, 0, 0, 0),
                  Box(Hboxnode, 8 * Pt, 4 * Pt, 5 * Pt, 3 * Pt)});
  };
  int32_t b = Vpackage(list(), 0, Specadditional, Maxdimen);
  EXPECT_EQ(Nodetype(b), Vboxnode);
  EXPECT_EQ(Height(b), 14 * Pt);
  EXPECT_EQ(Depth(b), 5 * Pt);
  EXPECT_EQ(Width(b), 11 * Pt);
  b = Vpackage(list(), 0, Specadditional, 2 * Pt);  // 3pt of the depth go into the height
  EXPECT_EQ(Height(b), 17 * Pt);
  EXPECT_EQ(Depth(b), 2 * Pt);

  // A kern after a box takes up the depth; a rule counts without shift;
  // leaders widen the box to their box's width.
  const int32_t g = Glue(Pt, 0, 0, 0, 0);
  Subtype(g) = Centeredleaders;
  Leaderbox(g) = static_cast<Halfword>(Box(Hboxnode, 20 * Pt, Pt, 0));
  b = Vpackage(Chain({Rule(2 * Pt, 3 * Pt, Pt), Newkern(Pt), Newpenalty(0), g}), 0, Specadditional,
               Maxdimen);
  EXPECT_EQ(Height(b), 6 * Pt);
  EXPECT_EQ(Depth(b), 0);
  EXPECT_EQ(Width(b), 20 * Pt);
}

TEST_F(Packaging, ACharacterInAVerticalListIsAnInternalError) {
  EXPECT_THROW(Vpackage(Char('A'), 0, Specadditional, Maxdimen), Jumpoutsignal);
  EXPECT_EQ(History, Historyfatal);
  EXPECT_TRUE(Logged("vpackage")) << Logtext();
}

// ---- glue setting ------------------------------------------------------------

TEST_F(Packaging, GlueIsSetInTheHighestOrderPresent) {
  struct Case {
    const char* what;
    int32_t wanted;   // box width, natural 10pt
    int32_t stretch[4], shrink[4];
    int sign, order;
    float ratio;
    int32_t badness;
  };
  // The natural width is 10pt; each glue of the list has width 0 except
  // the first, of 10pt. Badness: 100 (t/s)^3 by the approximation
  // r = 297 t / s, (r^3 + 2^17) / 2^18.
  const Case cases[] = {
      {"exact", 10 * Pt, {3 * Pt}, {Pt}, Signnormal, Orderfinite, 0.0f, 0},
      // 2/3: r = 198, (7762392 + 131072) / 262144 = 30.
      {"finite stretch", 12 * Pt, {3 * Pt}, {}, Signstretching, Orderfinite, static_cast<float>(2.0 / 3.0), 30},
      // fil beats finite; 4pt / 2fil.
      {"fil", 14 * Pt, {3 * Pt, 2 * Pt}, {}, Signstretching, Orderinfinite1, 2.0f, 0},
      {"fill", 13 * Pt, {3 * Pt, 2 * Pt, 3 * Pt}, {}, Signstretching, Orderinfinite2, 1.0f, 0},
      {"filll", 11 * Pt, {0, 0, 5 * Pt, 4 * Pt}, {}, Signstretching, Orderinfinite3, 0.25f, 0},
      // Negative stretch: ratio -1/2, badness against a negative total is 10000.
      {"negative stretch", 11 * Pt, {-2 * Pt}, {}, Signstretching, Orderfinite, -0.5f, 10000},
      // Nothing to stretch: normal sign, badness 10000.
      {"no stretch", 11 * Pt, {}, {2 * Pt}, Signnormal, Orderfinite, 0.0f, 10000},
      // 1/2: r = 148, (3241792 + 131072) / 262144 = 12.
      {"finite shrink", 9 * Pt, {}, {2 * Pt}, Signshrinking, Orderfinite, 0.5f, 12},
      {"fil shrink", 5 * Pt, {}, {Pt, 4 * Pt}, Signshrinking, Orderinfinite1, 1.25f, 0},
      {"filll shrink", 8 * Pt, {}, {0, 0, 0, 8 * Pt}, Signshrinking, Orderinfinite3, 0.25f, 0},
      // Beyond the finite shrink: overfull, the ratio 1.
      {"overfull", 8 * Pt, {}, {Pt}, Signshrinking, Orderfinite, 1.0f, 1000000},
      {"overfull, no shrink", 8 * Pt, {}, {}, Signnormal, Orderfinite, 1.0f, 1000000},
      // 3/7 of the stretch: r = 127, (2048383 + 131072) / 262144 = 8.
      {"odd ratio", 13 * Pt, {7 * Pt}, {}, Signstretching, Orderfinite, static_cast<float>(3.0 / 7.0), 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int32_t list = Glue(10 * Pt, c.stretch[0], 0, c.shrink[0], 0);
    int32_t t = list;
    for (int32_t o = 1; o < 4; ++o) {
      Link(t) = static_cast<Halfword>(Glue(0, c.stretch[o], o, c.shrink[o], o));
      t = Link(t);
    }
    for (const bool vertical : {false, true}) {
      const int32_t b = vertical ? Vpackage(Copynodelist(list), c.wanted, Specexactly, Maxdimen)
                                 : Hpack(Copynodelist(list), c.wanted, Specexactly);
      EXPECT_EQ(vertical ? Height(b) : Width(b), c.wanted);
      EXPECT_EQ(Gluesign(b), c.sign);
      EXPECT_EQ(Glueorder(b), c.order);
      EXPECT_EQ(Glueset(b), c.ratio);
      EXPECT_EQ(Lastbadness, c.badness);
      for (int32_t o = 0; o < 4; ++o) {
        EXPECT_EQ(Totalstretch[o], c.stretch[o]);
        EXPECT_EQ(Totalshrink[o], c.shrink[o]);
      }
    }
  }
  EXPECT_EQ(History, Historyspotless);  // no report went to the log
}

TEST_F(Packaging, SpreadAddsToTheNaturalSize) {
  int32_t b = Hpack(Glue(4 * Pt, Pt, 0, 0, 0), 2 * Pt, Specadditional);
  EXPECT_EQ(Width(b), 6 * Pt);
  EXPECT_EQ(Glueset(b), 2.0f);
  b = Vpackage(Glue(4 * Pt, 0, 0, Pt, 0), -Pt, Specadditional, Maxdimen);
  EXPECT_EQ(Height(b), 3 * Pt);
  EXPECT_EQ(Gluesign(b), Signshrinking);
  EXPECT_EQ(Glueset(b), 1.0f);
  // Any code other than 1 is taken as the exact size.
  b = Hpack(Newkern(Pt), 3 * Pt, 7);
  EXPECT_EQ(Width(b), 3 * Pt);
}

// ---- material moved out of a box ---------------------------------------------

TEST_F(Packaging, AdjustmentsMarksAndInsertionsMoveOutInOrder) {
  const int32_t k1 = Newkern(Pt), k2 = Newkern(2 * Pt), k3 = Newkern(3 * Pt);
  const int32_t a1 = Small(Adjustnode), a2 = Small(Adjustnode), m = Small(Marknode);
  const int32_t ins = Small(Insertnode), empty = Small(Adjustnode);
  Adjustlist(a1) = Chain({k1, k2});
  Adjustlist(a2) = k3;
  const int32_t c1 = Char('a'), c2 = Char('o');
  const int32_t list = Chain({c1, a1, m, a2, empty, c2, ins});
  Link(Adjustlisthead) = Nullpointer;
  Adjusttail = Adjustlisthead;
  const int32_t b = Hpack(list, 0, Specadditional);
  EXPECT_EQ(Listptr(b), c1);
  EXPECT_EQ(Link(c1), c2);
  EXPECT_EQ(Link(c2), Nullpointer);
  EXPECT_EQ(Width(b), 1024 * Unit);
  int32_t p = Link(Adjustlisthead);
  for (int32_t want : {k1, k2, m, k3, ins}) {
    EXPECT_EQ(p, want);
    p = Link(p);
  }
  EXPECT_EQ(p, Nullpointer);
  EXPECT_EQ(Adjusttail, ins);

  // Without a place to go the material stays in the box.
  Adjusttail = Nullpointer;
  const int32_t m2 = Small(Marknode);
  const int32_t b2 = Hpack(Chain({Char('a'), m2}), 0, Specadditional);
  EXPECT_EQ(Link(Listptr(b2)), m2);
}

// ---- reports -------------------------------------------------------------------

TEST_F(Packaging, HorizontalReportsWithTheirEndings) {
  Roman();
  struct Case {
    const char* what;
    int32_t stretch, shrink, wanted;  // natural 10pt of glue, then "a"
    const char* head;
  };
  const int32_t a = 512 * Unit;
  const Case cases[] = {
      // 4pt / 2pt: r = 594, badness 800.
      {"underfull", 2 * Pt, 0, 14 * Pt + a, "Underfull \\hbox (badness 800"},
      // 2pt / 3pt: badness 30.
      {"loose", 3 * Pt, 0, 12 * Pt + a, "Loose \\hbox (badness 30"},
      // 1pt / 2pt of shrink: badness 12.
      {"tight", 0, 2 * Pt, 9 * Pt + a, "Tight \\hbox (badness 12"},
      // 3pt to lose, 1pt of shrink: 2pt too wide.
      {"overfull", 0, Pt, 7 * Pt + a, "Overfull \\hbox (2.0pt too wide"},
  };
  Parhorizbadness() = 10;
  Parhorizfuzz() = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    History = Historyspotless;
    Newlog();
    Hpack(Chain({Glue(10 * Pt, c.stretch, 0, c.shrink, 0), Char('a')}), c.wanted, Specexactly);
    // The report starts with a line end, here at the start of a log line:
    // an empty line comes first.
    const std::string want = std::string("\n") + c.head + ") at line 7\n \\R a\n";
    EXPECT_EQ(Newlog().substr(0, want.size()), want);
    EXPECT_TRUE(Printed(std::string(c.head) + ") at line 7\n \\R a\n"));
    EXPECT_EQ(History, Historywarning);  // the box display went to the log only
    EXPECT_EQ(Errorcount, 0);
  }

  // The endings: output routine, paragraph, alignment.
  struct Ending {
    bool output;
    int32_t begin;
    const char* text;
  } endings[] = {{true, 0, ") made while the output routine was active\n"},
                 {true, 5, ") made while the output routine was active\n"},
                 {false, 5, ") in paragraph at lines 5--7\n"},
                 {false, -4, ") in alignment at lines 4--7\n"},
                 {false, 0, ") at line 7\n"}};
  for (const Ending& e : endings) {
    SCOPED_TRACE(e.text);
    Outputactive = e.output;
    Packbeginlin = e.begin;
    Newlog();
    Hpack(Glue(10 * Pt, 3 * Pt, 0, 0, 0), 12 * Pt, Specexactly);
    const std::string want = std::string("\nLoose \\hbox (badness 30") + e.text + " \n";
    EXPECT_EQ(Newlog().substr(0, want.size()), want);
  }
  Outputactive = false;
  Packbeginlin = 0;
}

TEST_F(Packaging, VerticalReportsWithTheirEndings) {
  Parvertbadness() = 10;
  Parvertfuzz() = 0;
  struct Case {
    const char* what;
    int32_t stretch, shrink, wanted;
    const char* head;
  };
  const Case cases[] = {
      {"underfull", 2 * Pt, 0, 14 * Pt, "Underfull \\vbox (badness 800"},
      {"loose", 3 * Pt, 0, 12 * Pt, "Loose \\vbox (badness 30"},
      {"tight", 0, 2 * Pt, 9 * Pt, "Tight \\vbox (badness 12"},
      {"overfull", 0, Pt, 7 * Pt, "Overfull \\vbox (2.0pt too high"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Newlog();
    Vpackage(Glue(10 * Pt, c.stretch, 0, c.shrink, 0), c.wanted, Specexactly, Maxdimen);
    // No short display of a vertical list.
    const std::string want = std::string("\n") + c.head + ") at line 7\n";
    EXPECT_EQ(Newlog().substr(0, want.size()), want);
  }
  // A positive Packbeginlin too gives the alignment's ending; after the
  // output routine's ending the line is not ended.
  struct Ending {
    bool output;
    int32_t begin;
    const char* text;
  } endings[] = {{false, 5, ") in alignment at lines 5--7\n"},
                 {false, -3, ") in alignment at lines 3--7\n"},
                 {true, 2, ") made while the output routine was active"}};
  for (const Ending& e : endings) {
    SCOPED_TRACE(e.text);
    Outputactive = e.output;
    Packbeginlin = e.begin;
    Newlog();
    Vpackage(Glue(10 * Pt, 3 * Pt, 0, 0, 0), 12 * Pt, Specexactly, Maxdimen);
    const std::string want = std::string("\nLoose \\vbox (badness 30") + e.text;
    EXPECT_EQ(Newlog().substr(0, want.size()), want);
  }
  Outputactive = false;
  Packbeginlin = 0;
}

// After the report's text, the box itself goes to the log as a diagnostic,
// within the display limits, followed by an empty line.
TEST_F(Packaging, ReportsEndWithTheBoxDisplay) {
  Roman();
  Parhorizbadness() = 10;
  Parvertbadness() = 10;
  Parhorizfuzz() = 0;
  Parvertfuzz() = 0;
  Parboxdepthlimit() = 0;  // the box's line only; its list is " []"
  struct Case {
    const char* what;
    int32_t stretch, shrink, wanted;  // glue of 10pt, then "a" (512 x 443 units)
    const char* report;
  };
  const int32_t a = 512 * Unit;
  const Case cases[] = {
      {"underfull", 2 * Pt, 0, 14 * Pt + a,
       "\nUnderfull \\hbox (badness 800) at line 7\n \\R a\n\n"
       "\\hbox(4.32617+0.0)x19.0, glue set 2.0 []\n\n"},
      {"loose", 3 * Pt, 0, 12 * Pt + a,
       "\nLoose \\hbox (badness 30) at line 7\n \\R a\n\n"
       "\\hbox(4.32617+0.0)x17.0, glue set 0.66667 []\n\n"},
      {"tight", 0, 2 * Pt, 9 * Pt + a,
       "\nTight \\hbox (badness 12) at line 7\n \\R a\n\n"
       "\\hbox(4.32617+0.0)x14.0, glue set - 0.5 []\n\n"},
      {"overfull", 0, Pt, 7 * Pt + a,
       "\nOverfull \\hbox (2.0pt too wide) at line 7\n \\R a\n\n"
       "\\hbox(4.32617+0.0)x12.0, glue set - 1.0 []\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Newlog();
    Hpack(Chain({Glue(10 * Pt, c.stretch, 0, c.shrink, 0), Char('a')}), c.wanted, Specexactly);
    EXPECT_EQ(Newlog(), c.report);
  }
  Newlog();
  Vpackage(Glue(10 * Pt, 3 * Pt, 0, 0, 0), 12 * Pt, Specexactly, Maxdimen);
  EXPECT_EQ(Newlog(), "\nLoose \\vbox (badness 30) at line 7\n\n\\vbox(12.0+0.0)x0.0, glue set 0.66667 []\n\n");

  // One level deeper the list shows, the overfull mark at its end.
  Parboxdepthlimit() = 1;
  Paroverfullmarkwidth() = 5 * Pt;
  Newlog();
  Hpack(Chain({Glue(10 * Pt, 0, 0, Pt, 0), Newkern(Pt)}), 8 * Pt, Specexactly);
  EXPECT_EQ(Newlog(),
            "\nOverfull \\hbox (2.0pt too wide) at line 7\n |\n\n"
            "\\hbox(0.0+0.0)x8.0, glue set - 1.0\n"
            ".\\glue 10.0 minus 1.0\n"
            ".\\kern1.0\n"
            ".\\rule(*+*)x5.0\n\n");
  // The display went to the log only.
  EXPECT_FALSE(Printed("glue set"));
}

// The badness parameter decides about stretched and tight boxes: a box is
// reported when its badness exceeds it.
TEST_F(Packaging, BadnessParameterDecidesAboutReports) {
  for (const int32_t limit : {29, 30}) {
    Parhorizbadness() = limit;
    Newlog();
    Hpack(Glue(10 * Pt, 3 * Pt, 0, 0, 0), 12 * Pt, Specexactly);
    EXPECT_EQ(Newlog().find("Loose") != std::string::npos, limit == 29) << limit;
  }
  // Infinite glue is never reported, however it is set.
  Parhorizbadness() = -1;
  Parhorizfuzz() = -1;
  Newlog();
  Hpack(Glue(10 * Pt, 0, 0, 3 * Pt, 1), Pt, Specexactly);
  Hpack(Glue(10 * Pt, Pt, 2, 0, 0), 100 * Pt, Specexactly);
  EXPECT_EQ(Newlog(), "");
}

TEST_F(Packaging, OverfullFuzzAndTheMarkRule) {
  struct Case {
    const char* what;
    int32_t fuzz, badness, mark;
    bool report, rule;
  };
  // 2pt too wide in every case.
  const Case cases[] = {
      {"within the fuzz", 2 * Pt, 100, 5 * Pt, false, false},
      {"within the fuzz, low badness limit", 2 * Pt, 99, 5 * Pt, true, false},
      {"beyond the fuzz", 2 * Pt - 1, 100, 5 * Pt, true, true},
      {"beyond the fuzz, no mark", 0, 10000, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Parhorizfuzz() = c.fuzz;
    Parhorizbadness() = c.badness;
    Paroverfullmarkwidth() = c.mark;
    Newlog();
    const int32_t k = Newkern(Pt);
    const int32_t b = Hpack(Chain({Glue(10 * Pt, 0, 0, Pt, 0), k}), 8 * Pt, Specexactly);
    EXPECT_EQ(Lastbadness, 1000000);
    EXPECT_EQ(Glueset(b), 1.0f);
    EXPECT_EQ(Width(b), 8 * Pt);
    const std::string log = Newlog();
    if (c.report) {
      const std::string want = std::string("\nOverfull \\hbox (2.0pt too wide) at line 7\n") +
                               (c.rule ? " |\n" : " \n");
      EXPECT_EQ(log.substr(0, want.size()), want);
    } else {
      EXPECT_EQ(log, "");
    }
    const int32_t r = Link(k);
    if (c.rule) {
      ASSERT_NE(r, Nullpointer);
      EXPECT_EQ(Nodetype(r), Rulenode);
      EXPECT_EQ(Width(r), c.mark);
      EXPECT_EQ(Height(r), Runningdim);
      EXPECT_EQ(Depth(r), Runningdim);
      EXPECT_EQ(Link(r), Nullpointer);
    } else {
      EXPECT_EQ(r, Nullpointer);
    }
  }
  // The vertical packer has no mark and its own fuzz.
  Parvertfuzz() = 0;
  Parvertbadness() = 100;
  Newlog();
  const int32_t k = Newkern(Pt);
  Vpackage(Chain({Glue(10 * Pt, 0, 0, Pt, 0), k}), 8 * Pt, Specexactly, Maxdimen);
  EXPECT_EQ(Link(k), Nullpointer);
  const std::string want = "\nOverfull \\vbox (2.0pt too high) at line 7\n";
  EXPECT_EQ(Newlog().substr(0, want.size()), want);
}

// ---- the size specification ------------------------------------------------------

TEST_F(Packaging, SpecificationGoesOnTheSaveStackBelowTheGroup) {
  Documentcodes();
  struct Case {
    const char* text;
    int32_t code, size;
  } cases[] = {{"to 5pt{", Specexactly, 5 * Pt},
               {"spread -2pt{", Specadditional, -2 * Pt},
               {"{", Specadditional, 0},
               {" to2pt {", Specexactly, 2 * Pt}};
  for (const Case& c : cases) {
    for (const bool withcontext : {false, true}) {
      SCOPED_TRACE(std::string(c.text) + (withcontext ? " with context" : ""));
      Setterminalline(c.text);
      const int32_t base = Saveptr;
      if (withcontext) Saved(0) = 1234;
      Curval = 99;
      Scanspec(Groupvbox, withcontext);
      EXPECT_EQ(Curgroup, Groupvbox);
      const int32_t words = withcontext ? 3 : 2;
      EXPECT_EQ(Saveptr, base + words + 1);  // and the group's level
      EXPECT_EQ(Intval(Savestack[base + words - 2]), c.code);
      EXPECT_EQ(Intval(Savestack[base + words - 1]), c.size);
      if (withcontext) {
        EXPECT_EQ(Intval(Savestack[base]), 1234);
      }
      EXPECT_EQ(Curcmd, Cmdleftbrace);  // the brace was read
      Toline();
      Unsave();
      Saveptr = base;
    }
  }
  EXPECT_EQ(History, Historyspotless);
}

// ---- interline glue ------------------------------------------------------------------

TEST_F(Packaging, InterlineGlueKeepsTheBaselinesApart) {
  Equiv(Glueparbase + 1) = static_cast<Halfword>(Makespec(12 * Pt, Pt, 0, 0, 0));  // baseline
  Equiv(Glueparbase + 0) = static_cast<Halfword>(Makespec(Pt, 0, 0, 0, 0));       // line gap
  const int32_t gap = Equiv(Glueparbase + 0);
  struct Case {
    const char* what;
    int32_t prevdepth, height, limit;
    bool gapglue;
    int32_t width;  // of the baseline glue's copy
  } cases[] = {
      {"baseline", 2 * Pt, 7 * Pt, 0, false, 3 * Pt},
      {"at the limit", 2 * Pt, 7 * Pt, 3 * Pt, false, 3 * Pt},
      {"closer than the limit", 2 * Pt, 7 * Pt, 3 * Pt + 1, true, 0},
      {"negative, allowed", 6 * Pt, 7 * Pt, -5 * Pt, false, -Pt},
      {"negative", 6 * Pt, 7 * Pt, 0, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pushnest();
    Mode() = Modeinnervertical;
    Prevdepth() = c.prevdepth;
    Parlinegaplimit() = c.limit;
    const int32_t refs = Specrefcount(gap);
    const int32_t b = Box(Hboxnode, Pt, c.height, 4 * Pt);
    Appendtovlis(b);
    const int32_t g = Link(Head());
    ASSERT_NE(g, b);
    EXPECT_EQ(Nodetype(g), Gluenode);
    EXPECT_EQ(Link(g), b);
    EXPECT_EQ(Tail(), b);
    EXPECT_EQ(Prevdepth(), 4 * Pt);
    if (c.gapglue) {
      EXPECT_EQ(Subtype(g), 1);
      EXPECT_EQ(Gluespecptr(g), gap);  // shared
      EXPECT_EQ(Specrefcount(gap), refs + 1);
    } else {
      EXPECT_EQ(Subtype(g), 2);
      const int32_t s = Gluespecptr(g);
      EXPECT_NE(s, Equiv(Glueparbase + 1));  // a copy of its own
      EXPECT_EQ(Specrefcount(s), 0);
      EXPECT_EQ(Width(s), c.width);
      EXPECT_EQ(Stretch(s), Pt);
      EXPECT_EQ(Width(Equiv(Glueparbase + 1)), 12 * Pt);
    }
    Popnest();
  }
  // The first box of a list gets no glue; the depth of Ignoredepth counts
  // as none, anything above it does.
  for (const int32_t pd : {Ignoredepth, Ignoredepth + 1}) {
    Pushnest();
    Mode() = Modeinnervertical;
    Prevdepth() = pd;
    const int32_t b = Box(Vboxnode, 0, 0, -Pt);
    Appendtovlis(b);
    EXPECT_EQ(Link(Head()) == b, pd == Ignoredepth) << pd;
    EXPECT_EQ(Tail(), b);
    EXPECT_EQ(Prevdepth(), -Pt);
    Popnest();
  }
}

}  // namespace
