// The line breaker on paragraphs built by hand from the fixture font: the
// feasible breaks with their badness, fitness classes and demerits as the
// paragraph trace shows them, the chosen lines with their penalties and
// indentations, the passes, looseness, infinite shrink and the gathering of
// words for hyphenation.
//
// The font is roman at its design size 10pt: a character of n units is
// n * 640 scaled points, so "a" and "o" are 5pt, "x" 345600sp.
#include <filesystem>
#include <string>
#include <vector>

#include "builders/hyphenation.h"
#include "builders/linebreak.h"
#include "foundation/display.h"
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
#include "output/fonts.h"
#include "harness.h"

using namespace vok;
using namespace vokharness;

namespace {

constexpr int32_t pt = 65536;

class Linebreaktest : public Enginetest {
 protected:
  void SetUp() override {
    Enginetest::SetUp();
    Documentcodes();
    Openlog();
    Parescapeprintchar() = '\\';
    std::filesystem::create_directories("Vokfonts");
    std::filesystem::copy_file(std::string(VOK_FONT_DIR) + "/roman.zol", "Vokfonts/roman.zol");
    f_ = Readfontinfo(Singlebase + 'r', Makestr("roman"), Emptystring, -1000);
    ASSERT_GT(f_, 0);
    Hashtext(Fontidbase + f_) = static_cast<Halfword>(Makestr("r"));
    Hyphenchar[f_] = '-';
    // Line-breaking parameters of the kind a document's format sets as its
    // defaults (the project's format, formats/morsk.vok, sets its own), fixed
    // here so that the demerits below can be worked out by hand; the
    // inter-line and first-line penalties are small ones of this fixture's
    // own, so that each term of a penalty between lines can be told apart.
    Parfirstpassthreshold() = 100;
    Parsecondpassthreshold() = 200;
    Parperlinecost() = 10;
    Pardiscbreakpenalty() = 50;
    Paremptydiscpenalty() = 50;
    Partwohyphensdemerits() = 10000;
    Parhyphenlastdemerits() = 5000;
    Parfitnessjumpdemerits() = 10000;
    Parhorizbadness() = 10000;
    Parbetweenlinespenalty() = 1;
    Parfirstlinepenalty() = 20;
    Pardiscendedlinepenalty() = 100;
    Parfinalfillglue() = static_cast<Halfword>(Makespec(0, pt, Orderinfinite1, 0, Orderfinite));
    Prevdepth() = Ignoredepth;
  }

  // Opens a paragraph whose list is then built with Add.
  void Begin(int32_t lhyf = 2, int32_t rhyf = 3) {
    Pushnest();
    Mode() = Modehorizontal;
    Modeline() = 3;  // where packing reports say the paragraph began
    Prevgraf() = lhyf * 4194304 + rhyf * 65536;  // language 0
  }
  // Appends the list from p to the paragraph.
  void Add(int32_t p) {
    Link(Tail()) = static_cast<Halfword>(p);
    while (Link(Tail()) != Nullpointer) Tail() = Link(Tail());
  }
  int32_t Word(const std::string& s) {
    int32_t first = Nullpointer;
    int32_t last = Nullpointer;
    for (char c : s) {
      const int32_t p = Charnode(f_, static_cast<unsigned char>(c));
      if (first == Nullpointer)
        first = p;
      else
        Link(last) = static_cast<Halfword>(p);
      last = p;
    }
    return first;
  }
  // A glue node that is the only owner of its spec.
  int32_t Glue(int32_t w, int32_t st, int32_t sto, int32_t sh, int32_t sho) {
    const int32_t s = Makespec(w, st, sto, sh, sho);
    const int32_t g = Newglue(s);
    Specrefcount(s) = 0;
    return g;
  }
  int32_t Space() { return Glue(4 * pt, 2 * pt, Orderfinite, pt, Orderfinite); }
  int32_t Filspace() { return Glue(4 * pt, pt, Orderinfinite1, 0, Orderfinite); }
  int32_t Disc(const std::string& pre, const std::string& post, int32_t replaced) {
    const int32_t d = Newdisc();
    Prebreaklist(d) = static_cast<Halfword>(pre.empty() ? Nullpointer : Word(pre));
    Postbreaklist(d) = static_cast<Halfword>(post.empty() ? Nullpointer : Word(post));
    Replacecount(d) = static_cast<Quarterword>(replaced);
    return d;
  }

  // The list as the short display shows it, without font identifiers.
  std::string Short(int32_t p) {
    return Capture([&] {
      Fontinshortd = f_;
      Shortdisplay(p);
    });
  }
  // The enclosing vertical list: each line box as [its contents], shifted
  // ones with >indentation in points, penalties as p<value>; interline glue
  // is left out.
  std::vector<std::string> Vlist() {
    std::vector<std::string> v;
    for (int32_t p = Link(Head()); p != Nullpointer; p = Link(p)) {
      if (Nodetype(p) == Hboxnode) {
        std::string s("[");
        s.append(Short(Listptr(p))).append("]");
        if (Shiftamount(p) != 0) s.append(">").append(std::to_string(Shiftamount(p) / pt));
        v.push_back(s);
      } else if (Nodetype(p) == Penaltynode) {
        std::string s("p");
        s.append(std::to_string(Penaltyvalue(p)));
        v.push_back(s);
      }
    }
    return v;
  }
  // The widths of the line boxes, in points.
  std::vector<int32_t> Widths() {
    std::vector<int32_t> v;
    for (int32_t p = Link(Head()); p != Nullpointer; p = Link(p))
      if (Nodetype(p) == Hboxnode) v.push_back(Width(p) / pt);
    return v;
  }
  // The last line box of the vertical list.
  int32_t Lastbox() {
    int32_t b = Nullpointer;
    for (int32_t p = Link(Head()); p != Nullpointer; p = Link(p))
      if (Nodetype(p) == Hboxnode) b = p;
    return b;
  }

  int32_t f_ = 0;
};

using Lines = std::vector<std::string>;

// Four words of 10, 15, 10 and 5pt with glue 4pt plus 2pt minus 1pt: the
// first line can end after the first word (10pt, no stretch), the second
// (29pt, stretch 2pt, shrink 1pt) or the third (43pt, shrink 2pt). The last
// line has the fill glue's infinite stretch, so its badness is 0.
TEST_F(Linebreaktest, TraceOfTheFeasibleBreaks) {
  struct Case {
    int32_t width;
    const char* trace;
    Lines lines;
  };
  const Case cases[] = {
      // 29pt: the first line fits exactly (badness 0, normal): (10 + 0)^2.
      {29,
       "@first pass\n"
       "\\r aa aaa \n"
       "@ via @@0 b=0 p=0 d=100\n"
       "@@1: line 1.2 t=100 -> @@0\n"
       "aa a \n"
       "@\\par via @@1 b=0 p=-10000 d=100\n"
       "@@2: line 2.2- t=200 -> @@1\n\n",
       {"[aa aaa]", "p321", "[aa a ]"}},
      // 30pt: 1pt of stretch for 2pt: badness 12, still normal: (10 + 12)^2.
      {30,
       "@first pass\n"
       "\\r aa aaa \n"
       "@ via @@0 b=12 p=0 d=484\n"
       "@@1: line 1.2 t=484 -> @@0\n"
       "aa a \n"
       "@\\par via @@1 b=0 p=-10000 d=100\n"
       "@@2: line 2.2- t=584 -> @@1\n\n",
       {"[aa aaa]", "p321", "[aa a ]"}},
      // 31pt: 2pt for 2pt gives badness 100, very loose; the jump from the
      // normal start and back to the normal last line adds 10000 each time:
      // (10 + 100)^2 + 10000, then 10^2 + 10000.
      {31,
       "@first pass\n"
       "\\r aa aaa \n"
       "@ via @@0 b=100 p=0 d=22100\n"
       "@@1: line 1.0 t=22100 -> @@0\n"
       "aa a \n"
       "@\\par via @@1 b=0 p=-10000 d=10100\n"
       "@@2: line 2.2- t=32200 -> @@1\n\n",
       {"[aa aaa]", "p321", "[aa a ]"}},
      // 32pt: badness 336 after the second word is above both thresholds and
      // the third word makes the line overfull, so neither pass finds a
      // break. The second pass is the last (no extra stretch): the overfull
      // line is kept with artificial demerits, a tight line, and so is the
      // last line, because its node is again the only one left.
      {32,
       "@first pass\n"
       "@second pass\n"
       "\\r aa aaa aa \n"
       "@ via @@0 b=* p=0 d=*\n"
       "@@1: line 1.3 t=0 -> @@0\n"
       "a \n"
       "@\\par via @@1 b=0 p=-10000 d=*\n"
       "@@2: line 2.2- t=0 -> @@1\n\n",
       {"[aa aaa aa]", "p321", "[a ]"}},
  };
  Line = 7;
  for (const Case& c : cases) {
    const std::size_t start = Logtext().size();
    Link(Head()) = Nullpointer;
    Tail() = Head();
    Prevgraf() = 0;
    Parlinewidth() = c.width * pt;
    Partraceparagraphs() = 1;
    Begin();
    Add(Word("aa"));
    Add(Space());
    Add(Word("aaa"));
    Add(Space());
    Add(Word("aa"));
    Add(Space());
    Add(Word("a"));
    Linebreak(300);
    const std::string log = Logtext().substr(start);
    EXPECT_EQ(log.substr(0, std::string(c.trace).size()), c.trace) << c.width;
    // The overfull line is reported by its packing, naming the paragraph's
    // first line and the current line.
    const bool overfull = c.width == 32;
    EXPECT_EQ(log.find("\n\nOverfull \\hbox (9.0pt too wide) in paragraph at lines 3--7\n\\r aa aaa aa\n") ==
                  std::string(c.trace).size() - 1,
              overfull)
        << log;
    // One penalty between the lines: inter-line 1 + club 20 + widow 300.
    EXPECT_EQ(Vlist(), c.lines) << c.width;
    EXPECT_EQ(Widths(), (std::vector<int32_t>{c.width, c.width})) << c.width;
    if (c.width == 30) {  // 1pt more than natural, from 2pt of stretch
      int32_t first = Link(Head());
      while (Nodetype(first) != Hboxnode) first = Link(first);
      EXPECT_EQ(Gluesign(first), Signstretching);
      EXPECT_EQ(Glueset(first), 0.5f);
    }
    EXPECT_EQ(Prevgraf(), 2);
    EXPECT_EQ(Nestptr, 0);
    EXPECT_EQ(Selector, Selectortermandlog);
  }
}

// Words of 10pt separated by discretionaries with a pre-break "a" (5pt) in
// lines of 15pt: every line ends at a discretionary. The second break
// follows a hyphenated line (two-hyphens demerits) and the last line too
// (final-hyphen demerits); each break costs the hyphen penalty 50.
TEST_F(Linebreaktest, DiscretionaryBreaksAndHyphenDemerits) {
  Parlinewidth() = 15 * pt;
  Partraceparagraphs() = 1;
  Begin();
  Add(Word("aa"));
  Add(Disc("a", "", 0));
  Add(Word("aa"));
  Add(Disc("a", "", 0));
  Add(Word("aa"));
  Linebreak(300);
  EXPECT_EQ(Logtext(),
            "@first pass\n"
            "\\r aaa\n"
            "@\\discretionary via @@0 b=0 p=50 d=2600\n"  // 10^2 + 50^2
            "@@1: line 1.2- t=2600 -> @@0\n"
            "aaa\n"
            "@\\discretionary via @@1 b=0 p=50 d=12600\n"  // + 10000
            "@@2: line 2.2- t=15200 -> @@1\n"
            "aa \n"
            "@\\par via @@2 b=0 p=-10000 d=5100\n"  // 10^2 + 5000
            "@@3: line 3.2- t=20300 -> @@2\n\n");
  // Lines that end at a discretionary add the broken penalty 100.
  EXPECT_EQ(Vlist(), (Lines{"[aaa]", "p121", "[aaa]", "p401", "[aa ]"}));
  EXPECT_EQ(Prevgraf(), 3);
}

// A break at a discretionary drops the replaced text, ends the line with
// the pre-break text and starts the next with the post-break text. Without
// fill glue only lines of exactly 15pt have badness 0, so the last line is
// feasible only when the widths after the break count the post-break "o"
// and not the replaced "x".
TEST_F(Linebreaktest, DiscretionaryWithReplacedAndPostBreakText) {
  Parlinewidth() = 15 * pt;
  Parfirstpassthreshold() = 0;
  Parfinalfillglue() = Zeroglue;
  Partraceparagraphs() = 1;
  Begin();
  Add(Word("aa"));
  Add(Disc("a", "o", 1));
  Add(Word("x"));
  Add(Word("aa"));
  Linebreak(0);
  // The trace shows the replaced "x" only within the discretionary, where
  // the short display skips it, and not again before the paragraph's end.
  EXPECT_EQ(Logtext(),
            "@first pass\n"
            "\\r aaao\n"
            "@\\discretionary via @@0 b=0 p=50 d=2600\n"
            "@@1: line 1.2- t=2600 -> @@0\n"
            "aa\n"
            "@\\par via @@1 b=0 p=-10000 d=5100\n"
            "@@2: line 2.2- t=7700 -> @@1\n\n");
  EXPECT_EQ(Vlist(), (Lines{"[aaa]", "p121", "[oaa]"}));
}

// Five words of 10pt with glue 4pt plus 1fil: a line of one word has no
// stretch and must be exactly as wide as its line, and every line with glue
// inside has badness 0, so the fewest lines win. Line numbers go on from
// the Prevgraf of the enclosing list.
TEST_F(Linebreaktest, ParagraphShapeAndHangingIndentation) {
  struct Case {
    const char* what;
    std::vector<int32_t> shape;  // indent, width pairs in points; empty for none
    int32_t hangwidth, hanglines, prevgraf;
    Lines lines;
    std::vector<int32_t> widths;
  };
  const Case cases[] = {
      {"shape", {0, 10, 5, 24, 2, 10}, 0, 1, 0,
       {"[aa]", "p21", "[aa aa]>5", "p1", "[aa]>2", "p1", "[aa ]>2"}, {10, 24, 10, 10}},
      {"hang on the first line", {}, 14, -1, 0, {"[aa]>14", "p21", "[aa aa]", "p1", "[aa aa ]"}, {10, 24, 24}},
      {"hang after the first line", {}, 14, 1, 0,
       {"[aa aa]", "p21", "[aa]>14", "p1", "[aa]>14", "p1", "[aa ]>14"}, {24, 10, 10, 10}},
      {"negative hang on two lines", {}, -14, -2, 0,
       {"[aa]", "p21", "[aa]", "p1", "[aa aa]", "p1", "[aa ]"}, {10, 10, 24, 24}},
      {"second line after a display", {}, 14, -2, 1, {"[aa]>14", "p21", "[aa aa]", "p1", "[aa aa ]"}, {10, 24, 24}},
  };
  for (const Case& c : cases) {
    Link(Head()) = Nullpointer;
    Tail() = Head();
    Prevgraf() = c.prevgraf;
    Parlinewidth() = 24 * pt;
    Parhangwidth() = c.hangwidth * pt;
    Parhanglines() = c.hanglines;
    Parlineshape() = Nullpointer;
    if (!c.shape.empty()) {
      const int32_t n = static_cast<int32_t>(c.shape.size() / 2);
      const int32_t p = Getnode(2 * n + 1);
      Shapelines(p) = static_cast<Halfword>(n);
      for (int32_t k = 0; k < 2 * n; ++k) Mem[p + 1 + k].intval = c.shape[k] * pt;
      Parlineshape() = static_cast<Halfword>(p);
    }
    Begin();
    Add(Word("aa"));
    for (int k = 0; k < 4; ++k) {
      Add(Filspace());
      Add(Word("aa"));
    }
    Linebreak(0);
    EXPECT_EQ(Vlist(), c.lines) << c.what;
    EXPECT_EQ(Widths(), c.widths) << c.what;
    const int32_t boxes = static_cast<int32_t>((c.lines.size() + 1) / 2);
    EXPECT_EQ(Prevgraf(), c.prevgraf + boxes) << c.what;
  }
}

// Breaks at an explicit kern and at the end of a formula, each followed by
// glue; glue after the start of a formula is no break. The lines are 10pt,
// 25pt (the formula's start has 1pt) and then 100pt wide, the glue 4pt plus
// 1fil. The kern and the math node at the breaks lose their widths, and the
// glue after them is pruned.
TEST_F(Linebreaktest, BreaksAtKernsAndFormulas) {
  Parlinewidth() = 100 * pt;
  const int32_t shape = Getnode(7);
  Shapelines(shape) = 3;
  const int32_t widths[] = {10, 25, 100};
  for (int32_t k = 0; k < 3; ++k) {
    Mem[shape + 2 * k + 1].intval = 0;
    Mem[shape + 2 * k + 2].intval = widths[k] * pt;
  }
  Parlineshape() = static_cast<Halfword>(shape);
  Partraceparagraphs() = 1;
  Begin();
  Add(Word("aa"));
  const int32_t kern = Newkern(pt);
  Subtype(kern) = Kernexplicit;
  Add(kern);
  Add(Filspace());
  Add(Word("aa"));
  Add(Newmath(pt, Mathstart));
  Add(Filspace());
  Add(Word("aa"));
  const int32_t mathend = Newmath(pt, Mathend);
  Add(mathend);
  Add(Filspace());
  Add(Word("aa"));
  Linebreak(0);
  EXPECT_EQ(Logtext(),
            "@first pass\n"
            "\\r aa\n"
            "@\\kern via @@0 b=0 p=0 d=100\n"
            "@@1: line 1.2 t=100 -> @@0\n"
            " aa$ aa$\n"
            "@\\math via @@1 b=0 p=0 d=100\n"
            "@@2: line 2.2 t=200 -> @@1\n"
            " aa \n"
            "@\\par via @@2 b=0 p=-10000 d=100\n"
            "@@3: line 3.2- t=300 -> @@2\n\n");
  EXPECT_EQ(Vlist(), (Lines{"[aa]", "p21", "[aa$ aa$]", "p1", "[aa ]"}));
  EXPECT_EQ(Width(kern), 0);
  EXPECT_EQ(Width(mathend), 0);
}

// Two ways to the end with equal demerits in one fitness class: the first
// line (17pt) is one word stretched by the right-edge glue's 7pt or two
// words shrunk by the glue's 7pt, badness 100 either way, and every later
// line is 100pt wide. Line 1 is the last special one, so the class of line
// 1 is merged with the later ones and the node after the second word is
// put last; examined later, it wins the tie.
TEST_F(Linebreaktest, EqualDemeritsTheLaterCandidateWins) {
  const int32_t shape = Getnode(5);
  Shapelines(shape) = 2;
  Mem[shape + 1].intval = 0;
  Mem[shape + 2].intval = 17 * pt;
  Mem[shape + 3].intval = 0;
  Mem[shape + 4].intval = 100 * pt;
  Parlineshape() = static_cast<Halfword>(shape);
  Parrightedgeglue() = static_cast<Halfword>(Makespec(0, 7 * pt, Orderfinite, 0, Orderfinite));
  Parfitnessjumpdemerits() = 0;
  Partraceparagraphs() = 1;
  Begin();
  Add(Word("aa"));
  Add(Glue(4 * pt, 0, Orderfinite, 7 * pt, Orderfinite));
  Add(Word("aa"));
  Add(Glue(4 * pt, 0, Orderfinite, 7 * pt, Orderfinite));
  Add(Word("aa"));
  Linebreak(0);
  EXPECT_EQ(Logtext(),
            "@first pass\n"
            "\\r aa \n"
            "@ via @@0 b=100 p=0 d=12100\n"
            "@@1: line 1.0 t=12100 -> @@0\n"
            "aa \n"
            "@ via @@0 b=100 p=0 d=12100\n"
            "@@2: line 1.3 t=12100 -> @@0\n"
            "aa \n"
            "@\\par via @@1 b=0 p=-10000 d=100\n"
            "@\\par via @@2 b=0 p=-10000 d=100\n"
            "@@3: line 2.2- t=12200 -> @@2\n\n");
  EXPECT_EQ(Vlist(), (Lines{"[aa aa ]", "p21", "[aa  ]"}));
}

// A penalty of -10000 forces a break; glue after it is pruned. A forced
// break at the very end leaves a last line of the final penalty, the fill
// glue and the right-edge glue. Glue at the end of the paragraph becomes
// the final penalty.
TEST_F(Linebreaktest, ForcedBreaksAndTheEndOfTheParagraph) {
  Parlinewidth() = 100 * pt;
  Begin();
  Add(Word("aa"));
  Add(Filspace());
  Add(Word("aa"));
  Add(Newpenalty(-10000));
  Add(Filspace());
  Add(Word("aa"));
  Linebreak(0);
  EXPECT_EQ(Vlist(), (Lines{"[aa aa]", "p21", "[aa ]"}));

  Link(Head()) = Nullpointer;
  Tail() = Head();
  Begin();
  Add(Word("aa"));
  Add(Newpenalty(-20000));  // as strong as -10000
  Linebreak(0);
  EXPECT_EQ(Vlist(), (Lines{"[aa]", "p21", "[ ]"}));
  int32_t q = Listptr(Lastbox());
  ASSERT_EQ(Nodetype(q), Penaltynode);
  EXPECT_EQ(Penaltyvalue(q), 10000);
  q = Link(q);
  ASSERT_EQ(Nodetype(q), Gluenode);
  EXPECT_EQ(Subtype(q), 14 + 1);  // the fill glue
  q = Link(q);
  ASSERT_EQ(Nodetype(q), Gluenode);
  EXPECT_EQ(Subtype(q), 8 + 1);   // the right-edge glue
  EXPECT_EQ(Link(q), Nullpointer);

  Link(Head()) = Nullpointer;
  Tail() = Head();
  Begin();
  Add(Word("aa"));
  Add(Filspace());
  const int32_t trailing = Filspace();
  Add(trailing);
  Linebreak(0);
  EXPECT_EQ(Vlist(), (Lines{"[aa  ]"}));  // one line: no penalty at all
  q = Listptr(Lastbox());
  while (q != trailing) q = Link(q);
  EXPECT_EQ(Nodetype(q), Penaltynode);
  EXPECT_EQ(Penaltyvalue(q), 10000);
  EXPECT_EQ(Subtype(Link(q)), 14 + 1);
}

// Without the first pass and with a tolerance that the best first line
// misses (badness 336), the hyphenating pass finds nothing and is not the
// last: the emergency pass adds 4pt of stretch to every line, which brings
// the first line to badness 12. The last line is then tried from the only
// active node left, so it gets artificial demerits.
TEST_F(Linebreaktest, EmergencyPassWithExtraStretch) {
  Parlinewidth() = 32 * pt;
  Parfirstpassthreshold() = -1;
  Parsecondpassthreshold() = 100;
  Parextrastretch() = 4 * pt;
  Partraceparagraphs() = 1;
  Begin();
  Add(Word("aa"));
  Add(Space());
  Add(Word("aaa"));
  Add(Space());
  Add(Word("aa"));
  Add(Space());
  Add(Word("a"));
  Linebreak(0);
  const std::string trace =
      "@emergency pass\n"
      "\\r aa aaa \n"
      "@ via @@0 b=12 p=0 d=484\n"
      "@@1: line 1.2 t=484 -> @@0\n"
      "aa a \n"
      "@\\par via @@1 b=0 p=-10000 d=*\n"
      "@@2: line 2.2- t=484 -> @@1\n\n";
  EXPECT_EQ(Logtext().substr(0, trace.size()), trace);
  EXPECT_EQ(Vlist(), (Lines{"[aa aaa]", "p21", "[aa a ]"}));
}

// Glue with infinite shrink is made finite, with one error per paragraph
// however many such glues (the edge glue included) the paragraph has. The
// error is not sent where the paragraph trace goes.
TEST_F(Linebreaktest, InfiniteShrinkIsReportedOncePerParagraph) {
  const std::string message = Pooltext(914);
  auto count = [&](const std::string& text) {
    int n = 0;
    for (std::size_t k = text.find(message); k != std::string::npos; k = text.find(message, k + 1)) ++n;
    return n;
  };
  Parlinewidth() = 100 * pt;
  Partraceparagraphs() = 1;
  // The first paragraph meets the edge glue before its trace begins, the
  // second (whose edge glue is finite now) its own glue during the trace.
  Parrightedgeglue() = static_cast<Halfword>(Makespec(0, 0, Orderfinite, pt, Orderinfinite2));
  for (int paragraph = 1; paragraph <= 2; ++paragraph) {
    Begin();
    Add(Word("aa"));
    Add(Glue(4 * pt, 0, Orderfinite, pt, Orderinfinite1));
    Add(Word("aa"));
    Add(Glue(4 * pt, 0, Orderfinite, 2 * pt, Orderinfinite3));
    Add(Word("aa"));
    Linebreak(0);
    EXPECT_EQ(count(Terminaltext()), paragraph) << Terminaltext();
    EXPECT_EQ(count(Logtext()), paragraph);
    EXPECT_EQ(Shrinkorder(Parrightedgeglue()), Orderfinite);
    EXPECT_EQ(Shrink(Parrightedgeglue()), pt);
  }
  EXPECT_EQ(History, Historyerror);
  // The glue of the last line keeps its shrink amounts, now finite.
  std::vector<int32_t> shrinks;
  for (int32_t q = Listptr(Lastbox()); q != Nullpointer; q = Link(q)) {
    if (q < Himemmin && Nodetype(q) == Gluenode && Subtype(q) == 0) {
      EXPECT_EQ(Shrinkorder(Gluespecptr(q)), Orderfinite);
      shrinks.push_back(Shrink(Gluespecptr(q)));
    }
  }
  EXPECT_EQ(shrinks, (std::vector<int32_t>{pt, 2 * pt}));
}

// Three words of 10pt, glue 2pt plus 2pt, right-edge glue with 12pt of
// stretch, lines of 22pt: two words fit exactly (badness 0), one word is
// very loose (badness 100). The best is two lines (demerits 200); three
// lines cost (10+100)^2 + 10000 + (10+100)^2 + 10^2 + 10000 = 44300.
TEST_F(Linebreaktest, LoosenessChoosesAnotherLineCount) {
  struct Case {
    int32_t looseness;
    Lines lines;
    bool secondpass;  // the first pass could not reach the wanted count
  };
  const Case cases[] = {
      {0, {"[aa aa ]", "p21", "[aa  ]"}, false},
      {1, {"[aa ]", "p21", "[aa ]", "p1", "[aa  ]"}, false},
      {-1, {"[aa aa ]", "p21", "[aa  ]"}, true},
  };
  Parlinewidth() = 22 * pt;
  Parrightedgeglue() = static_cast<Halfword>(Makespec(0, 12 * pt, Orderfinite, 0, Orderfinite));
  Partraceparagraphs() = 1;
  for (const Case& c : cases) {
    const std::size_t start = Logtext().size();
    Link(Head()) = Nullpointer;
    Tail() = Head();
    Prevgraf() = 0;
    Parlinecountdelta() = c.looseness;
    Begin();
    Add(Word("aa"));
    Add(Glue(2 * pt, 2 * pt, Orderfinite, 0, Orderfinite));
    Add(Word("aa"));
    Add(Glue(2 * pt, 2 * pt, Orderfinite, 0, Orderfinite));
    Add(Word("aa"));
    Linebreak(0);
    EXPECT_EQ(Vlist(), c.lines) << c.looseness;
    const std::string trace = Logtext().substr(start);
    EXPECT_EQ(trace.find("@second pass") != std::string::npos, c.secondpass) << c.looseness;
    if (c.looseness == 1) {
      EXPECT_NE(trace.find("@@4: line 2.2- t=200 -> @@2\n@\\par via @@3 b=0 p=-10000 d=10100\n"
                           "@@5: line 3.2- t=44300 -> @@3\n"),
                std::string::npos)
          << trace;
    }
  }
}

// In the hyphenating pass the word after each glue is gathered: its letters
// from characters and ligatures of one font, the node before it, its last
// node (here an ordinary kern, after which the font's right boundary
// follows) and the language of a whatsit in front.
TEST_F(Linebreaktest, WordsAreGatheredForHyphenation) {
  struct Case {
    const char* what;
    bool first;          // the word begins with a capital
    int32_t pretolerance;
    int32_t hyphenchar;
    int32_t lhyf;
    bool mathbefore;     // the glue follows the start of a formula
    bool gathered;
  };
  const Case cases[] = {
      {"a word", false, -1, '-', 2, false, true},
      {"in the first pass", false, 100, '-', 2, false, false},
      {"a capital", true, -1, '-', 2, false, false},
      {"a capital with \\uchyph", true, -1, '-', 2, false, true},
      {"no hyphen character", false, -1, 256, 2, false, false},
      {"minima above 63", false, -1, '-', 61, false, false},
      {"inside a formula", false, -1, '-', 2, true, false},
  };
  Parlinewidth() = 100 * pt;
  for (const Case& c : cases) {
    Link(Head()) = Nullpointer;
    Tail() = Head();
    Parfirstpassthreshold() = c.pretolerance;
    Parhyphenatecapitals() = std::string(c.what).find("uchyph") != std::string::npos ? 1 : 0;
    Hyphenchar[f_] = c.hyphenchar;
    Hn = -1;
    Curlang = 0;
    Begin(c.lhyf, 3);
    Add(Word("aa"));
    if (c.mathbefore) Add(Newmath(0, Mathstart));
    const int32_t glue = Filspace();
    Add(glue);
    const int32_t lang = Getnode(Writenodesize);
    Nodetype(lang) = Whatsitnode;
    Subtype(lang) = Languagenode;
    Langnumber(lang) = 3;
    Langleftmin(lang) = static_cast<Quarterword>(c.lhyf == 61 ? 61 : 1);
    Langrightmin(lang) = static_cast<Quarterword>(c.lhyf == 61 ? 3 : 2);
    Add(lang);
    Add(Newligature(f_, 12, Word(c.first ? "Fi" : "fi")));
    Add(Word("axo"));
    const int32_t kern = Newkern(pt / 2);
    Add(kern);
    if (c.mathbefore) Add(Newmath(0, Mathend));
    Linebreak(0);
    if (!c.gathered) {
      EXPECT_EQ(Hn, -1) << c.what;
      continue;
    }
    EXPECT_EQ(Hn, 5) << c.what;
    EXPECT_EQ(std::string(Hu + 1, Hu + 6), std::string(c.first ? "Fiaxo" : "fiaxo")) << c.what;
    EXPECT_EQ(std::string(Hc + 1, Hc + 6), "fiaxo") << c.what;
    EXPECT_EQ(Ha, lang) << c.what;
    EXPECT_EQ(Hb, kern) << c.what;
    EXPECT_EQ(Hf, f_) << c.what;
    EXPECT_EQ(Hyfchar, '-') << c.what;
    EXPECT_EQ(Hyfbchar, Fontbchar[f_]) << c.what;
    EXPECT_EQ(Curlang, 3) << c.what;
    EXPECT_EQ(Lhyf, 1) << c.what;
    EXPECT_EQ(Rhyf, 2) << c.what;
  }
}

}  // namespace
