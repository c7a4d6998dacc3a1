// Internal quantities: registers and parameters of every level with their
// coercion, code tables, last items of the current list, page totals, box
// sizes, the auxiliary quantities by mode, font dimensions, hyphen and skew
// characters, font designations, negation and the references of glue.
#include <cstdint>
#include <string>
#include <vector>

#include "harness.h"

#include "foundation/errors.h"
#include "foundation/fileio.h"
#include "foundation/lists.h"
#include "foundation/memory.h"
#include "foundation/nest.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "foundation/strings.h"
#include "input/commands.h"
#include "input/eqtb.h"
#include "input/expand.h"
#include "input/hash.h"
#include "input/inputstack.h"
#include "input/internals.h"
#include "input/scanner.h"
#include "input/scanning.h"
#include "output/fonts.h"

namespace vok {
// Page-builder and packaging state read by the quantities.
extern int32_t Lastglue;
extern int32_t Lastpenalty;
extern int32_t Lastkern;
extern int32_t Pagesofar[8];
extern int32_t Pagecontents;
extern bool Outputactive;
extern int32_t Deadcycles;
extern int32_t Insertpenalt;
extern int32_t Lastbadness;
}  // namespace vok

namespace {

using namespace vok;
using namespace vokharness;

struct Fetched {
  int32_t value;
  int32_t level;
  int32_t errors;
  std::string rest;
  std::string terminal;
};

class Internalstest : public vokharness::Enginetest {
 protected:
  void SetUp() override {
    Enginetest::SetUp();
    Interaction = Interactionscroll;
    History = Historyspotless;
    Intval(Eqtb[Countregbase + 5]) = -7;
    Intval(Eqtb[Dimenregbase + 2]) = 98304;   // 1.5pt
    glue = Makespec(131072, 65536, 1, 32768, 2);
    Equiv(Skipregbase + 3) = static_cast<Halfword>(glue);
    muglue = Makespec(196608, 0, 0, 65536, 0);
    Equiv(Muskipregbase + 1) = static_cast<Halfword>(muglue);
  }

  // The quantity named at the start of text, fetched at the level asked for.
  Fetched Fetch(const std::string& text, int32_t level, bool negative = false) {
    Errorcount = 0;
    Clearterminal();
    Pushline(text);
    Getxtoken();
    Scansomethin(level, negative);
    Fetched f{Curval, Curvallevel, Errorcount, "", ""};
    f.rest = Rest();
    f.terminal = Terminaltext();
    while (Curinput.State == Statetokenlist) Endtokenlist();
    Endfilereadi();
    EXPECT_EQ(Inputptr, 0) << text;
    return f;
  }

  // A font of 7 parameters named by the one-character name c; the newest.
  static int32_t Makefont(char c) {
    const int32_t f = vokharness::Makefont(c);
    for (int32_t k = 1; k <= 7; ++k) Fontinfo[Parambase[f] + k].intval = 1000 * f + k;
    return f;
  }

  int32_t glue = 0;
  int32_t muglue = 0;
};

bool Reported(const Fetched& f, int32_t message) {
  return f.terminal.find(Pooltext(262) + Pooltext(message)) != std::string::npos;
}

struct Levelcase {
  const char* text;
  int32_t level;      // asked for
  int32_t value;      // -1000000: the glue pointer of the register
  int32_t gotlevel;
  int32_t errors;
};

TEST_F(Internalstest, RegistersAtEveryLevelWithCoercion) {
  constexpr int32_t Skip = -1000000;
  constexpr int32_t Muskip = -2000000;
  const std::vector<Levelcase> cases = {
      {"\\count5", 0, -7, 0, 0},
      {"\\count5", 1, -7, 0, 0},
      {"\\count5", 5, -7, 0, 0},
      {"\\dimen2", 1, 98304, 1, 0},
      {"\\dimen2", 0, 98304, 0, 0},        // a dimension read as an integer
      {"\\skip3", 2, Skip, 2, 0},
      {"\\skip3", 3, Skip, 2, 0},          // glue is not raised to math glue
      {"\\skip3", 1, 131072, 1, 0},        // glue read as a dimension: its width
      {"\\skip3", 0, 131072, 0, 0},
      {"\\muskip1", 3, Muskip, 3, 0},
      {"\\muskip1", 5, Muskip, 3, 0},
      {"\\muskip1", 2, Muskip, 2, 1},      // math glue lowered: reported
      {"\\muskip1", 1, 196608, 1, 1},
      {"\\muskip1", 0, 196608, 0, 1},
  };
  for (const Levelcase& c : cases) {
    const int32_t before = Specrefcount(glue) + Specrefcount(muglue);
    const Fetched f = Fetch(c.text, c.level);
    const int32_t want = c.value == Skip ? glue : c.value == Muskip ? muglue : c.value;
    EXPECT_EQ(f.value, want) << c.text << " at " << c.level;
    EXPECT_EQ(f.level, c.gotlevel) << c.text << " at " << c.level;
    EXPECT_EQ(f.errors, c.errors) << c.text << " at " << c.level;
    if (c.errors > 0) {
      EXPECT_TRUE(Reported(f, 660)) << f.terminal;
    }
    EXPECT_EQ(f.rest, "") << c.text;
    // Glue handed over carries one reference for the caller; a width does not.
    const int32_t after = Specrefcount(glue) + Specrefcount(muglue);
    EXPECT_EQ(after - before, c.gotlevel >= 2 ? 1 : 0) << c.text << " at " << c.level;
    if (c.gotlevel >= 2) Deletegluere(f.value);
  }
}

TEST_F(Internalstest, ParametersAndShorthands) {
  const int32_t tolerance = Equiv(Lookup("tolerance"));
  const int32_t hsize = Equiv(Lookup("hsize"));
  const int32_t baselineskip = Equiv(Lookup("baselineskip"));
  const int32_t thinmuskip = Equiv(Lookup("thinmuskip"));
  Intval(Eqtb[tolerance]) = 200;
  Intval(Eqtb[hsize]) = 30 * 65536;
  const int32_t bs = Makespec(12 * 65536, 0, 0, 0, 0);
  Equiv(baselineskip) = static_cast<Halfword>(bs);
  const int32_t tm = Makespec(3 * 65536, 0, 0, 0, 0);
  Equiv(thinmuskip) = static_cast<Halfword>(tm);
  Fetched f = Fetch("\\tolerance", 0);
  EXPECT_EQ(f.value, 200);
  EXPECT_EQ(f.level, 0);
  f = Fetch("\\hsize", 1);
  EXPECT_EQ(f.value, 30 * 65536);
  EXPECT_EQ(f.level, 1);
  f = Fetch("\\hsize", 0, true);
  EXPECT_EQ(f.value, -30 * 65536);
  f = Fetch("\\baselineskip", 2);
  EXPECT_EQ(f.value, bs);
  EXPECT_EQ(Specrefcount(bs), 1);
  f = Fetch("\\baselineskip", 1);
  EXPECT_EQ(f.value, 12 * 65536);
  f = Fetch("\\thinmuskip", 3);
  EXPECT_EQ(f.value, tm);
  EXPECT_EQ(f.level, 3);
  // Character and math-character shorthands give their code.
  Eqtype(Singlebase + 'C') = Cmdcharshorthand;
  Equiv(Singlebase + 'C') = 65;
  Eqtype(Singlebase + 'M') = Cmdmathcharshorthand;
  Equiv(Singlebase + 'M') = 0x7161;
  f = Fetch("\\C", 0);
  EXPECT_EQ(f.value, 65);
  EXPECT_EQ(f.level, 0);
  f = Fetch("\\M", 1);
  EXPECT_EQ(f.value, 0x7161);
  EXPECT_EQ(f.level, 0);
  f = Fetch("\\C", 0, true);
  EXPECT_EQ(f.value, -65);
}

TEST_F(Internalstest, CodeTables) {
  Equiv(Catcodebase + '{') = Catleftbrace;
  Equiv(Mathcodebase + 'A') = 32768;
  Eqtb[Delimcodebase + 'B'].intval = 0x123456;
  struct Codecase {
    const char* text;
    int32_t value;
  };
  const std::vector<Codecase> cases = {
      {"\\catcode`\\{", 1},
      {"\\catcode`\\\\", Catescape},
      {"\\catcode65", Catletter},
      {"\\mathcode`A", 32768},        // unsigned: the active math code
      {"\\mathcode`1", 0x7031},
      {"\\delcode`A", -1},            // no delimiter
      {"\\delcode`.", 0},
      {"\\delcode`B", 0x123456},
      {"\\sfcode`A", 999},
      {"\\sfcode`a", 1000},
      {"\\uccode`a", 'A'},
      {"\\lccode`A", 'a'},
  };
  for (const Codecase& c : cases) {
    const Fetched f = Fetch(c.text, 0);
    EXPECT_EQ(f.value, c.value) << c.text;
    EXPECT_EQ(f.level, 0) << c.text;
    EXPECT_EQ(f.errors, 0) << c.text;
  }
  // A character code out of range: reported, entry 0 read.
  const Fetched f = Fetch("\\catcode256", 0);
  EXPECT_EQ(f.errors, 1);
  EXPECT_EQ(f.value, static_cast<int32_t>(Equiv(Catcodebase)));
}

TEST_F(Internalstest, LastItemsOfTheCurrentList) {
  // A list with a penalty at its end.
  Pushnest();
  Mode() = Modeinnerhorizontal;
  int32_t p = Newpenalty(250);
  Link(Head()) = static_cast<Halfword>(p);
  Tail() = p;
  EXPECT_EQ(Fetch("\\lastpenalty", 0).value, 250);
  EXPECT_EQ(Fetch("\\lastkern", 1).value, 0);       // not a kern
  Fetched f = Fetch("\\lastskip", 2);
  EXPECT_EQ(f.value, Zeroglue);
  EXPECT_EQ(f.level, 2);
  Deletegluere(f.value);
  // A kern.
  p = Newkern(-65536);
  Link(Tail()) = static_cast<Halfword>(p);
  Tail() = p;
  EXPECT_EQ(Fetch("\\lastkern", 1).value, -65536);
  EXPECT_EQ(Fetch("\\lastpenalty", 0).value, 0);
  // Glue, and math glue by its subtype.
  const int32_t g = Makespec(65536, 0, 0, 0, 0);
  p = Newglue(g);
  Link(Tail()) = static_cast<Halfword>(p);
  Tail() = p;
  f = Fetch("\\lastskip", 2);
  EXPECT_EQ(f.value, g);
  EXPECT_EQ(f.level, 2);
  EXPECT_EQ(Specrefcount(g), 2);   // the node's reference, and one more for us
  Deletegluere(g);
  f = Fetch("\\lastskip", 1);
  EXPECT_EQ(f.value, 65536);
  Subtype(p) = Muglue;
  f = Fetch("\\lastskip", 3);
  EXPECT_EQ(f.level, 3);
  Deletegluere(f.value);
  // A character at the end is no node of these kinds.
  p = Getavail();
  Link(Tail()) = static_cast<Halfword>(p);
  Tail() = p;
  EXPECT_EQ(Fetch("\\lastskip", 2).value, Zeroglue);
  Deletegluere(Zeroglue);
  // An empty inner list: zero values.
  Pushnest();
  Mode() = Modeinnervertical;
  f = Fetch("\\lastskip", 2);
  EXPECT_EQ(f.value, Zeroglue);
  Deletegluere(Zeroglue);
  Popnest();
  Popnest();
}

TEST_F(Internalstest, LastItemsOfTheEmptyOuterListComeFromThePage) {
  ASSERT_EQ(Mode(), Modevertical);
  ASSERT_EQ(Tail(), Head());
  Lastpenalty = 10000;
  Lastkern = 7;
  EXPECT_EQ(Fetch("\\lastpenalty", 0).value, 10000);
  EXPECT_EQ(Fetch("\\lastkern", 1).value, 7);
  Lastglue = Halfwordmax;   // none
  Fetched f = Fetch("\\lastskip", 2);
  EXPECT_EQ(f.value, Zeroglue);
  Deletegluere(f.value);
  const int32_t g = Makespec(5, 0, 0, 0, 0);
  Lastglue = g;
  f = Fetch("\\lastskip", 2);
  EXPECT_EQ(f.value, g);
  EXPECT_EQ(Specrefcount(g), 1);
  Deletegluere(g);
  Lastglue = Halfwordmax;
  // Line number and badness.
  Line = 42;
  Lastbadness = 137;
  EXPECT_EQ(Fetch("\\inputlineno", 0).value, 42);
  EXPECT_EQ(Fetch("\\badness", 1).value, 137);
  EXPECT_EQ(Fetch("\\badness", 1).level, 0);
}

TEST_F(Internalstest, PageTotalsAndCounters) {
  // An empty page outside the output routine: the goal is the largest
  // dimension, the totals 0.
  for (int32_t m = 0; m < 8; ++m) Pagesofar[m] = 100 + m;
  Pagecontents = 0;
  Outputactive = false;
  EXPECT_EQ(Fetch("\\pagegoal", 1).value, 1073741823);
  EXPECT_EQ(Fetch("\\pagetotal", 1).value, 0);
  EXPECT_EQ(Fetch("\\pagedepth", 1).value, 0);
  Outputactive = true;
  EXPECT_EQ(Fetch("\\pagegoal", 1).value, 100);
  Outputactive = false;
  Pagecontents = 2;
  EXPECT_EQ(Fetch("\\pagegoal", 1).value, 100);
  EXPECT_EQ(Fetch("\\pagetotal", 1).value, 101);
  EXPECT_EQ(Fetch("\\pagestretch", 1).value, 102);
  EXPECT_EQ(Fetch("\\pagefilllstretch", 1).value, 105);
  EXPECT_EQ(Fetch("\\pageshrink", 1).value, 106);
  EXPECT_EQ(Fetch("\\pagedepth", 1).value, 107);
  Pagecontents = 0;
  Deadcycles = 3;
  Insertpenalt = 250;
  EXPECT_EQ(Fetch("\\deadcycles", 0).value, 3);
  EXPECT_EQ(Fetch("\\insertpenalties", 0).value, 250);
}

TEST_F(Internalstest, BoxDimensionsAndTheParagraphShape) {
  const int32_t b = Newnullbox();
  Width(b) = 10;
  Height(b) = 20;
  Depth(b) = 30;
  Equiv(Boxregbase + 7) = static_cast<Halfword>(b);
  EXPECT_EQ(Fetch("\\wd7", 1).value, 10);
  EXPECT_EQ(Fetch("\\ht7", 1).value, 20);
  EXPECT_EQ(Fetch("\\dp7", 1).value, 30);
  EXPECT_EQ(Fetch("\\wd8", 1).value, 0);     // a void register
  EXPECT_EQ(Fetch("\\wd7", 1, true).value, -10);
  // An out-of-range register number: reported, register 0 (void) read.
  Fetched f = Fetch("\\wd256", 1);
  EXPECT_EQ(f.value, 0);
  EXPECT_EQ(f.errors, 1);
  EXPECT_TRUE(Reported(f, 685));
  EXPECT_EQ(Fetch("\\parshape", 0).value, 0);
  const int32_t s = Getnode(7);
  Info(s) = 3;
  Equiv(loc::Parlineshape) = static_cast<Halfword>(s);
  EXPECT_EQ(Fetch("\\parshape", 0).value, 3);
  Equiv(loc::Parlineshape) = 0;
}

TEST_F(Internalstest, AuxiliaryQuantitiesDependOnTheMode) {
  // In vertical mode the previous depth exists, the space factor does not.
  Prevdepth() = -65536000;
  Fetched f = Fetch("\\prevdepth", 1);
  EXPECT_EQ(f.value, -65536000);
  EXPECT_EQ(f.level, 1);
  f = Fetch("\\spacefactor", 0);
  EXPECT_EQ(f.errors, 1);
  EXPECT_TRUE(Reported(f, 678)) << f.terminal;
  EXPECT_NE(f.terminal.find("spacefactor"), std::string::npos);
  EXPECT_EQ(f.value, 0);
  EXPECT_EQ(f.level, 0);
  f = Fetch("\\spacefactor", 2);
  EXPECT_EQ(f.level, 1);    // the zero result is a dimension
  f = Fetch("\\spacefactor", 5);
  EXPECT_EQ(f.level, 0);    // ... an integer where a token list was asked for
  // In horizontal mode the other way round.
  Pushnest();
  Mode() = Modeinnerhorizontal;
  Spacefactor() = 1234;
  f = Fetch("\\spacefactor", 0);
  EXPECT_EQ(f.value, 1234);
  EXPECT_EQ(f.errors, 0);
  EXPECT_EQ(Fetch("\\prevdepth", 1).errors, 1);
  // The previous line count is that of the enclosing vertical list.
  Nest[Nestptr - 1].Prevgraf = 5;
  Prevgraf() = 99;
  f = Fetch("\\prevgraf", 0);
  EXPECT_EQ(f.value, 5);
  // No list at all (inside a write text): 0.
  Mode() = Modenone;
  EXPECT_EQ(Fetch("\\prevgraf", 0).value, 0);
  Popnest();
  Prevgraf() = 4;
  EXPECT_EQ(Fetch("\\prevgraf", 0).value, 4);
}

TEST_F(Internalstest, TokenListsAndFontsOnlyWhereAskedFor) {
  const int32_t everypar = Lookup("everypar");
  const int32_t list = Getavail();
  Info(list) = 0;
  Equiv(Equiv(everypar)) = static_cast<Halfword>(list);
  Equiv(Toksregbase + 4) = static_cast<Halfword>(list);
  Fetched f = Fetch("\\everypar", 5);
  EXPECT_EQ(f.value, list);
  EXPECT_EQ(f.level, 5);
  f = Fetch("\\toks4", 5);
  EXPECT_EQ(f.value, list);
  EXPECT_EQ(f.level, 5);
  EXPECT_EQ(Info(list), 0);    // no reference taken
  // Where a number is wanted: the missing-number error, 0 as a dimension,
  // the token read again.
  f = Fetch("\\toks4", 0);
  EXPECT_EQ(f.value, 0);
  EXPECT_EQ(f.level, 0);
  EXPECT_EQ(f.errors, 1);
  EXPECT_TRUE(Reported(f, 662));
  EXPECT_EQ(f.rest, "\\toks 4 ");
  f = Fetch("\\everypar", 1);
  EXPECT_EQ(f.level, 1);
  EXPECT_EQ(f.errors, 1);
  // Font identifiers.
  const int32_t a = Makefont('A');
  Equiv(Curfontloc) = static_cast<Halfword>(a);
  Equiv(Mathfontbase + Sizescript + 2) = static_cast<Halfword>(a);
  f = Fetch("\\A", 5);
  EXPECT_EQ(f.value, Fontidbase + a);
  EXPECT_EQ(f.level, 4);
  f = Fetch("\\font", 5);
  EXPECT_EQ(f.value, Fontidbase + a);
  f = Fetch("\\nullfont", 5);
  EXPECT_EQ(f.value, Fontidbase + Nullfont);
  f = Fetch("\\scriptfont2", 5);
  EXPECT_EQ(f.value, Fontidbase + a);
  f = Fetch("\\A", 0);
  EXPECT_EQ(f.errors, 1);
  EXPECT_EQ(f.rest, "\\A ");
}

TEST_F(Internalstest, UnsuitableCommandsGiveZero) {
  Fetched f = Fetch("\\relax x", 0);
  EXPECT_EQ(f.value, 0);
  EXPECT_EQ(f.level, 0);
  EXPECT_EQ(f.errors, 1);
  EXPECT_TRUE(Reported(f, 683)) << f.terminal;
  EXPECT_NE(f.terminal.find(Pooltext(684) + "\\" + Pooltext(535)), std::string::npos) << f.terminal;
  EXPECT_EQ(f.rest, "x ");    // the command itself is gone
  f = Fetch("x", 1);
  EXPECT_EQ(f.level, 1);
  f = Fetch("x", 5);
  EXPECT_EQ(f.level, 0);
}

TEST_F(Internalstest, NegationOfEveryLevel) {
  Fetched f = Fetch("\\count5", 0, true);
  EXPECT_EQ(f.value, 7);
  f = Fetch("\\dimen2", 1, true);
  EXPECT_EQ(f.value, -98304);
  f = Fetch("\\skip3", 1, true);
  EXPECT_EQ(f.value, -131072);
  // Negated glue is a fresh specification with one owner; the register's
  // own keeps its values and its reference count.
  f = Fetch("\\skip3", 2, true);
  EXPECT_NE(f.value, glue);
  EXPECT_EQ(f.level, 2);
  EXPECT_EQ(Width(f.value), -131072);
  EXPECT_EQ(Stretch(f.value), -65536);
  EXPECT_EQ(Stretchorder(f.value), 1);
  EXPECT_EQ(Shrink(f.value), -32768);
  EXPECT_EQ(Shrinkorder(f.value), 2);
  EXPECT_EQ(Specrefcount(f.value), 0);
  EXPECT_EQ(Width(glue), 131072);
  EXPECT_EQ(Stretch(glue), 65536);
  EXPECT_EQ(Specrefcount(glue), 0);
  Deletegluere(f.value);
  f = Fetch("\\muskip1", 3, true);
  EXPECT_EQ(f.level, 3);
  EXPECT_EQ(Width(f.value), -196608);
  EXPECT_EQ(Shrink(f.value), -65536);
  EXPECT_EQ(Specrefcount(muglue), 0);
  Deletegluere(f.value);
}

TEST_F(Internalstest, FontDimensionsAndFontIntegers) {
  const int32_t a = Makefont('A');   // parameters 1001..1007
  const int32_t b = Makefont('B');   // the newest: 2001..2007
  EXPECT_EQ(Fetch("\\fontdimen6\\A", 1).value, 1006);
  Fetched f = Fetch("\\fontdimen 2 \\B x", 1);
  EXPECT_EQ(f.value, 2002);
  EXPECT_EQ(f.level, 1);
  EXPECT_EQ(f.rest, "x ");
  EXPECT_EQ(Fetch("\\fontdimen6\\B", 0).value, 2006);
  // The newest font grows when a higher parameter is asked for.
  f = Fetch("\\fontdimen20\\B", 1);
  EXPECT_EQ(f.value, 0);
  EXPECT_EQ(f.errors, 0);
  EXPECT_EQ(Fontparams[b], 20);
  // An older font does not: reported, 0 read.
  f = Fetch("\\fontdimen20\\A", 1);
  EXPECT_EQ(f.value, 0);
  EXPECT_EQ(f.errors, 1);
  EXPECT_TRUE(Reported(f, 799)) << f.terminal;
  EXPECT_EQ(Fontparams[a], 7);
  f = Fetch("\\fontdimen0\\A", 1);
  EXPECT_EQ(f.value, 0);
  EXPECT_EQ(f.errors, 1);
  // Hyphen and skew characters.
  EXPECT_EQ(Fetch("\\hyphenchar\\A", 0).value, '-');
  EXPECT_EQ(Fetch("\\skewchar\\A", 0).value, -1);
  Hyphenchar[b] = 127;
  EXPECT_EQ(Fetch("\\hyphenchar\\B", 0).value, 127);
}

TEST_F(Internalstest, FontDesignations) {
  const int32_t a = Makefont('A');
  Equiv(Mathfontbase + Sizetext + 3) = static_cast<Halfword>(a);
  struct Fontcase {
    const char* text;
    int32_t font;
    int32_t errors;
    const char* rest;
  };
  Equiv(Curfontloc) = static_cast<Halfword>(a);
  const std::vector<Fontcase> cases = {
      {"\\A x", a, 0, "x "},
      {"  \\A", a, 0, ""},
      {"\\font", a, 0, ""},
      {"\\nullfont", Nullfont, 0, ""},
      {"\\textfont3", a, 0, ""},
      {"\\textfont 4", Nullfont, 0, ""},
      {"\\textfont16", Nullfont, 1, ""},  // family out of range: family 0
      {"x", Nullfont, 1, "x "},
  };
  for (const Fontcase& c : cases) {
    Errorcount = 0;
    Clearterminal();
    Pushline(c.text);
    Scanfontiden();
    EXPECT_EQ(Curval, c.font) << c.text;
    EXPECT_EQ(Errorcount, c.errors) << c.text;
    EXPECT_EQ(Rest(), c.rest) << c.text;
    while (Curinput.State == Statetokenlist) Endtokenlist();
    Endfilereadi();
  }
  Clearterminal();
  Pushline("x");
  Scanfontiden();
  EXPECT_NE(Terminaltext().find(Pooltext(262) + Pooltext(814)), std::string::npos);
  Endfilereadi();
}

}  // namespace
