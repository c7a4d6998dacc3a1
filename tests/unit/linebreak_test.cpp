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
    // The values a plain document has.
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
        std::string s = "[" + Short(Listptr(p)) + "]";
        if (Shiftamount(p) != 0) s += ">" + std::to_string(Shiftamount(p) / pt);
        v.push_back(s);
      } else if (Nodetype(p) == Penaltynode) {
        v.push_back("p" + std::to_string(Penaltyvalue(p)));
      }
    }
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
    EXPECT_EQ(Logtext().substr(start), c.trace) << c.width;
    // One penalty between the lines: inter-line 1 + club 20 + widow 300.
    EXPECT_EQ(Vlist(), c.lines) << c.width;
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
  EXPECT_TRUE(Logged("@\\par via @@1 b=0 p=-10000 d=5100\n"));
  EXPECT_FALSE(Logged("second pass"));
  EXPECT_EQ(Vlist(), (Lines{"[aaa]", "p121", "[oaa]"}));
}

}  // namespace
