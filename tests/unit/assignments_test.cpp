// Assignments: prefixes and the global override, macro definitions, copies
// of meanings, shorthands, token-list assignment, register arithmetic with
// its glue orders and overflow, code tables and their ranges, the name to
// be defined, the quantities changed outright, fonts and their reuse, and
// the interaction level. A small command loop stands in for main control.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "harness.h"

#include "executive/assignments.h"
#include "executive/messages.h"
#include "foundation/arith.h"
#include "foundation/errors.h"
#include "foundation/fileio.h"
#include "foundation/memory.h"
#include "foundation/nest.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "foundation/strings.h"
#include "input/commands.h"
#include "input/eqtb.h"
#include "input/expand.h"
#include "input/filenames.h"
#include "input/hash.h"
#include "input/inputstack.h"
#include "input/savestack.h"
#include "input/scanner.h"
#include "input/scanning.h"
#include "input/toklists.h"
#include "output/fonts.h"

namespace vok {
extern int32_t Pagesofar[8];
extern int32_t Deadcycles;
extern int32_t Insertpenalt;
}  // namespace vok

namespace {

using namespace vok;
using namespace vokharness;

constexpr int32_t Pt = 65536;

// The tokens of a stored list (after its reference node) as text: control
// sequences as \name and a blank, characters as themselves, match tokens
// as #, the end of a parameter text as ->, parameter references as #k.
std::string Listtext(int32_t r) { return r == 0 ? "" : Showlist(Link(r)); }

class Assigntest : public vokharness::Enginetest {
 protected:
  void SetUp() override {
    Enginetest::SetUp();
    Documentcodes();
    Openlog();
  }

  // Performs the text, then the end command, through the harness's command
  // loop; spaces are dropped, other tokens are returned as text.
  std::string Run(const std::string& text) { return vokharness::Runcommands(text, false); }

  int32_t Count(int n) { return Intval(Eqtb[Countregbase + n]); }
  int32_t Dimen(int n) { return Intval(Eqtb[Dimenregbase + n]); }
  int32_t Skip(int n) { return Equiv(Skipregbase + n); }

  // The fixture font in the default font area of the test's directory.
  void Installfont() {
    std::filesystem::create_directories(Directory() + "/Vokfonts");
    std::filesystem::copy_file(std::string(VOK_FONT_DIR) + "/roman.zol", Directory() + "/Vokfonts/roman.zol");
  }
};

TEST_F(Assigntest, PrefixesCountOnceAndTheGlobalOverrideRules) {
  struct Case {
    const char* text;
    int32_t after;  // \count1 after the group
  };
  const Case cases[] = {
      {"{\\count1=5}", 0},
      {"{\\global\\count1=5}", 5},
      {"{\\global\\global\\count1=6}", 6},
      {"{\\global \\relax \\count1=7}", 7},             // blanks and \relax between prefix and command
      {"\\globaldefs=1 {\\count1=8}\\globaldefs=0", 8},
      {"\\globaldefs=-1 {\\global\\count1=9}\\globaldefs=0", 0},
  };
  for (const Case& c : cases) {
    Intval(Eqtb[Countregbase + 1]) = 0;
    Run(c.text);
    EXPECT_EQ(Count(1), c.after) << c.text;
  }
  EXPECT_EQ(History, Historyspotless);
  EXPECT_EQ(Errorcount, 0);
}

TEST_F(Assigntest, MacroDefinitionsByKindAndPrefix) {
  Run("\\def\\a#1.#2{[#1|#2]}\\long\\outer\\def\\b{x}\\outer\\def\\c{}\\long\\def\\d{}");
  EXPECT_EQ(Eqtype(Cs("a")), Cmdcall);
  EXPECT_EQ(Listtext(Equiv(Cs("a"))), "#.#->[#1|#2]");
  EXPECT_EQ(Eqtype(Cs("b")), Cmdlongoutercall);
  EXPECT_EQ(Eqtype(Cs("c")), Cmdoutercall);
  EXPECT_EQ(Eqtype(Cs("d")), Cmdlongcall);

  // \edef expands its body now, \gdef and \xdef are global; the global
  // override negative makes even \gdef local.
  Run("\\def\\x{X}\\edef\\e{\\x\\noexpand\\x}{\\edef\\f{}\\gdef\\g{\\x}\\xdef\\h{\\x}}");
  EXPECT_EQ(Listtext(Equiv(Cs("e"))), "->X\\x ");
  EXPECT_EQ(Eqtype(Cs("f")), Cmdundefined);  // restored at the group's end
  EXPECT_EQ(Listtext(Equiv(Cs("g"))), "->\\x ");
  EXPECT_EQ(Listtext(Equiv(Cs("h"))), "->X");
  Run("\\globaldefs=-1 {\\gdef\\k{}\\xdef\\l{}}\\globaldefs=0");
  EXPECT_EQ(Eqtype(Cs("k")), Cmdundefined);
  EXPECT_EQ(Eqtype(Cs("l")), Cmdundefined);
  EXPECT_EQ(History, Historyspotless);
}

TEST_F(Assigntest, LongOrOuterBeforeAnotherAssignmentIsReportedButPerformed) {
  Run("\\long\\outer\\count1=3 ");
  EXPECT_EQ(Count(1), 3);
  EXPECT_TRUE(Printed("! You can't use `\\long' or `\\outer' with `\\count'."));
  EXPECT_TRUE(Logged(Pooltext(1180)));
  EXPECT_EQ(History, Historyerror);
}

TEST_F(Assigntest, APrefixBeforeANonAssignmentDropsThePrefixes) {
  Intval(Eqtb[Countregbase + 1]) = 0;
  Aftertoken = Cmdletter * 256 + 'q';
  // x is read again and typeset; the after-assignment token waits for the
  // next assignment that is performed.
  EXPECT_EQ(Run("{\\global\\long x\\count1=4}"), "xq");
  EXPECT_TRUE(Printed("! You can't use a prefix with `the letter x'."));
  EXPECT_TRUE(Logged(Pooltext(1177)));
  EXPECT_EQ(Count(1), 0);  // the next assignment got no global prefix
  EXPECT_EQ(History, Historyerror);
  EXPECT_EQ(Aftertoken, 0);
}

TEST_F(Assigntest, TheAfterAssignmentTokenComesRightAfterTheAssignment) {
  EXPECT_EQ(Run("\\afterassignment x\\count1=12y"), "xy");
  EXPECT_EQ(Count(1), 12);
  EXPECT_EQ(Run("\\afterassignment x\\def\\q{z}\\q"), "xz");
  EXPECT_EQ(Aftertoken, 0);
}

TEST_F(Assigntest, CopyingMeaningsWithTheOptionalEqualsAndTheLookAhead) {
  struct Case {
    const char* text;
    const char* rest;   // what is typeset after the assignment
    int32_t cmd;        // Eqtype of \a afterwards
    int32_t chr;
  };
  const Case cases[] = {
      {"\\let\\a=b", "", Cmdletter, 'b'},
      {"\\let\\a= bc", "c", Cmdletter, 'b'},     // one blank after the sign is optional
      {"\\let\\a  =  bc", "c", Cmdletter, 'b'},
      {"\\let\\a==", "", Cmdotherchar, '='},
      {"\\let\\a b", "", Cmdletter, 'b'},
      {"\\futurelet\\a xyz", "xyz", Cmdletter, 'y'},  // the token after next; both read again
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.text), c.rest) << c.text;
    EXPECT_EQ(Eqtype(Cs("a")), c.cmd) << c.text;
    EXPECT_EQ(Equiv(Cs("a")), c.chr) << c.text;
  }
  // A copied macro shares its list, one more reference.
  Run("\\def\\m{mm}");
  const int32_t r = Equiv(Cs("m"));
  const int32_t refs = Tokenrefcount(r);
  Run("\\let\\n=\\m");
  EXPECT_EQ(Eqtype(Cs("n")), Cmdcall);
  EXPECT_EQ(Equiv(Cs("n")), r);
  EXPECT_EQ(Tokenrefcount(r), refs + 1);
  EXPECT_EQ(History, Historyspotless);
}

TEST_F(Assigntest, ShorthandDefinitions) {
  Run("\\chardef\\c=65 \\mathchardef\\m=\"7141 \\countdef\\n=7 \\dimendef\\d=8 "
      "\\skipdef\\s=9 \\muskipdef\\u=10 \\toksdef\\t=11 ");
  struct Case {
    const char* name;
    int32_t cmd, equiv;
  };
  const Case cases[] = {
      {"c", Cmdcharshorthand, 65},
      {"m", Cmdmathcharshorthand, 0x7141},
      {"n", Cmdassignint, Countregbase + 7},
      {"d", Cmdassigndimen, Dimenregbase + 8},
      {"s", Cmdassignglue, Skipregbase + 9},
      {"u", Cmdassignmuglue, Muskipregbase + 10},
      {"t", Cmdassigntoks, Toksregbase + 11},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Eqtype(Cs(c.name)), c.cmd) << c.name;
    EXPECT_EQ(Equiv(Cs(c.name)), c.equiv) << c.name;
  }
  Run("\\n=42 ");
  EXPECT_EQ(Count(7), 42);
  // While its value is scanned the name means \relax, so it cannot be its own value.
  Run("\\chardef\\v=12 \\chardef\\v=\\v");
  EXPECT_EQ(Equiv(Cs("v")), 0);
  EXPECT_TRUE(Printed("! Missing number"));
}

TEST_F(Assigntest, TokenListAssignments) {
  Run("\\toks1={abc}\\toks2=\\toks1 \\toks3={}\\toks4=\\toks5 \\errhelp=\\toks1 ");
  const int32_t r = Equiv(Toksregbase + 1);
  EXPECT_EQ(Listtext(r), "abc");
  EXPECT_EQ(Equiv(Toksregbase + 2), r);
  EXPECT_EQ(Equiv(loc::Parerrorhelp), r);
  EXPECT_EQ(Tokenrefcount(r), 2);  // two owners beyond the first
  EXPECT_EQ(Eqtype(Toksregbase + 3), Cmdundefined);
  EXPECT_EQ(Equiv(Toksregbase + 3), 0);
  EXPECT_EQ(Eqtype(Toksregbase + 4), Cmdundefined);  // from an empty register
  EXPECT_EQ(Equiv(Toksregbase + 4), 0);
  // The output routine is enclosed in braces.
  Run("\\output={\\x y}\\everypar \\relax {z}");
  EXPECT_EQ(Listtext(Paroutputroutine()), "{\\x y}");
  EXPECT_EQ(Listtext(Parparagraphstarttoks()), "z");
  EXPECT_EQ(History, Historyspotless);
}

TEST_F(Assigntest, RegisterArithmetic) {
  struct Case {
    const char* text;
    int32_t count1;
  };
  const Case cases[] = {
      {"\\count1=5 \\advance\\count1 by 3 ", 8},
      {"\\count1=5 \\advance\\count1 -7 ", -2},
      {"\\count1=5 \\multiply\\count1 by -3 ", -15},
      {"\\count1=-15 \\divide\\count1 by 4 ", -3},           // truncated toward zero
      {"\\count1=2147483647 \\advance\\count1 by 1 ", -2147483647 - 1},  // wraps, no error
  };
  for (const Case& c : cases) {
    Run(c.text);
    EXPECT_EQ(Count(1), c.count1) << c.text;
  }
  EXPECT_EQ(History, Historyspotless);
  Run("\\dimen2=1.5pt \\advance\\dimen2 by \\dimen2 \\multiply\\dimen2 3 \\divide\\dimen2 by 2 ");
  EXPECT_EQ(Dimen(2), 9 * Pt / 2);  // 1.5 + 1.5 = 3, times 3 = 9, halved = 4.5pt
  Run("\\tolerance=100 \\advance\\tolerance by 50 \\multiply\\tolerance 2 ");
  EXPECT_EQ(Parsecondpassthreshold(), 300);
  EXPECT_EQ(History, Historyspotless);
}

TEST_F(Assigntest, GlueArithmeticKeepsTheHigherOrder) {
  Run("\\skip1=1pt plus 2fil minus 3pt \\advance\\skip1 by 3pt plus 4pt minus 1fill "
      "\\skip2=0pt plus 1pt \\advance\\skip2 by 0pt plus 0fil minus 0fill "
      "\\skip3=1pt plus 1fil \\advance\\skip3 by 0pt plus 2fil "
      "\\skip5=1pt plus 2pt minus 3fil \\multiply\\skip5 by 2 "
      "\\skip6=1pt plus 2pt minus 3fil \\divide\\skip6 by 4 ");
  struct Case {
    int reg;
    int32_t width, stretch, stretchorder, shrink, shrinkorder;
  };
  const Case cases[] = {
      {1, 4 * Pt, 2 * Pt, Orderinfinite1, 1 * Pt, Orderinfinite2},
      {2, 0, 1 * Pt, Orderfinite, 0, Orderfinite},   // a zero amount resets its order first
      {3, 1 * Pt, 3 * Pt, Orderinfinite1, 0, Orderfinite},
      {5, 2 * Pt, 4 * Pt, Orderfinite, 6 * Pt, Orderinfinite1},
      {6, Pt / 4, Pt / 2, Orderfinite, 3 * Pt / 4, Orderinfinite1},
  };
  for (const Case& c : cases) {
    const int32_t s = Skip(c.reg);
    EXPECT_EQ(Width(s), c.width) << c.reg;
    EXPECT_EQ(Stretch(s), c.stretch) << c.reg;
    EXPECT_EQ(Stretchorder(s), c.stretchorder) << c.reg;
    EXPECT_EQ(Shrink(s), c.shrink) << c.reg;
    EXPECT_EQ(Shrinkorder(s), c.shrinkorder) << c.reg;
  }
  // All-zero glue shares the one zero specification.
  Run("\\skip4=2pt \\skip7=1pt ");
  const int32_t zerorefs = Specrefcount(Zeroglue);
  Run("\\advance\\skip4 by -2pt \\skip7=0pt plus 0fil ");
  EXPECT_EQ(Skip(4), Zeroglue);
  EXPECT_EQ(Skip(7), Zeroglue);
  EXPECT_EQ(Specrefcount(Zeroglue), zerorefs + 2);
  EXPECT_EQ(History, Historyspotless);
}

TEST_F(Assigntest, OverflowAndDivisionByZeroLeaveTheRegisterUnchanged) {
  Run("\\count1=1073741824 \\dimen1=16383.99999pt \\skip1=8000pt plus 1pt ");
  const int32_t glue = Skip(1);
  const int32_t used = Varused;
  const char* texts[] = {
      "\\multiply\\count1 by 2 ",
      "\\divide\\count1 by 0 ",
      "\\multiply\\dimen1 by 2 ",
      "\\divide\\dimen1 by 0 ",
      "\\multiply\\skip1 by 3 ",
      "\\divide\\skip1 by 0 ",
  };
  for (const char* t : texts) {
    const int32_t errors = Errorcount;
    Run(t);
    EXPECT_EQ(Errorcount, errors + 1) << t;
  }
  EXPECT_EQ(Count(1), 1073741824);
  EXPECT_EQ(Dimen(1), Maxdimen);
  EXPECT_EQ(Skip(1), glue);
  EXPECT_EQ(Width(glue), 8000 * Pt);
  EXPECT_EQ(Varused, used);  // the specifications made for the results were released
  EXPECT_TRUE(Printed("! Arithmetic overflow or division by zero."));
  EXPECT_TRUE(Logged(Pooltext(1205)));
  EXPECT_TRUE(Logged(Pooltext(1206)));
}

TEST_F(Assigntest, ArithmeticNeedsARegisterOrParameter) {
  Run("\\countdef\\n=3 \\n=4 \\advance\\n by 2 \\tolerance=100 \\advance\\tolerance 50 "
      "\\multiply\\tolerance by 2 \\baselineskip=1pt \\advance\\baselineskip by 2pt ");
  EXPECT_EQ(Count(3), 6);
  EXPECT_EQ(Parsecondpassthreshold(), 300);
  EXPECT_EQ(Width(Parbaselineglue()), 3 * Pt);
  EXPECT_EQ(History, Historyspotless);
  EXPECT_EQ(Run("\\advance\\relax by 1"), "by1");  // ignored; the rest is ordinary text
  EXPECT_TRUE(Printed("! You can't use `\\relax' after \\advance."));
  EXPECT_TRUE(Logged(Pooltext(1207)));
}

TEST_F(Assigntest, CodeTablesCheckTheirRanges) {
  struct Case {
    const char* text;
    int32_t entry;
    int32_t value;       // the entry afterwards
    const char* error;   // "" when none
  };
  const Case cases[] = {
      {"\\catcode 200=15 ", Catcodebase + 200, 15, ""},
      {"\\catcode 201=16 ", Catcodebase + 201, 0, "! Code value out of range (16); it must lie in 0..15."},
      {"\\mathcode 65=32768 ", Mathcodebase + 65, 32768, ""},
      {"\\mathcode 66=32769 ", Mathcodebase + 66, 0, "(32769); it must lie in 0..32768."},
      {"\\lccode 65=-1 ", Lowercasebase + 65, 0, "(-1); it must lie in 0..255."},
      {"\\uccode 97=256 ", Uppercasebase + 97, 0, "(256); it must lie in 0..255."},
      {"\\sfcode 65=32767 ", Spacefactorbase + 65, 32767, ""},
      {"\\sfcode 66=32768 ", Spacefactorbase + 66, 0, "(32768); it must lie in 0..32767."},
      {"\\delcode 65=-1 ", Delimcodebase + 65, -1, ""},
      {"\\delcode 66=16777215 ", Delimcodebase + 66, 16777215, ""},
      {"\\delcode 67=16777216 ", Delimcodebase + 67, 0, "(16777216); it must be at most 16777215."},
  };
  for (const Case& c : cases) {
    Clearterminal();
    const int32_t errors = Errorcount;
    Run(c.text);
    const int32_t v = c.entry >= Intparbase ? Intval(Eqtb[c.entry]) : Equiv(c.entry);
    EXPECT_EQ(v, c.value) << c.text;
    if (*c.error != 0) {
      EXPECT_TRUE(Printed(c.error)) << c.text << Terminaltext();
      EXPECT_EQ(Errorcount, errors + 1) << c.text;
    } else {
      EXPECT_EQ(Errorcount, errors) << c.text;
    }
  }
  EXPECT_EQ(Eqtype(Catcodebase + 200), Cmddata);
  EXPECT_TRUE(Logged(Pooltext(1202)));
}

TEST_F(Assigntest, AMissingNameIsReplacedByTheProtectionEntry) {
  Run("\\def a{}");
  EXPECT_TRUE(Printed("! Missing control sequence inserted."));
  EXPECT_TRUE(Logged(Pooltext(1182)));
  EXPECT_EQ(Eqtype(Frozenprotection), Cmdcall);  // the letter was read again as the parameter text
  EXPECT_EQ(Listtext(Equiv(Frozenprotection)), "a->");
  // A font identifier cannot be redefined: the token is dropped.
  const Memoryword nullfontid = Eqtb[Fontidbase];
  Run("\\expandafter\\let\\the\\font=x");
  EXPECT_EQ(Eqtype(Frozenprotection), Cmdletter);
  EXPECT_EQ(Equiv(Frozenprotection), 'x');
  EXPECT_EQ(Eqtb[Fontidbase].intval, nullfontid.intval);
  EXPECT_EQ(Errorcount, 2);
}

TEST_F(Assigntest, NoBoxAssignmentWhileAssignmentsRunForABuilder) {
  vokharness::Setterminalline("\\setbox1=\\count1=3 \\relax x");
  Doassignment();
  EXPECT_EQ(Curcmd, Cmdletter);  // the first token that is no assignment, not put back
  EXPECT_EQ(Curchr, 'x');
  EXPECT_EQ(Count(1), 3);
  EXPECT_TRUE(Setboxallowe);
  EXPECT_TRUE(Printed("! Improper \\setbox."));
  EXPECT_TRUE(Logged(Pooltext(1208)));
  EXPECT_EQ(Errorcount, 1);
}

TEST_F(Assigntest, QuantitiesChangedOutright) {
  Run("\\prevdepth=2.5pt {\\pagegoal=10pt \\pagedepth 2pt \\deadcycles=3 \\insertpenalties=7 \\prevgraf=4}");
  EXPECT_EQ(Prevdepth(), 5 * Pt / 2);
  EXPECT_EQ(Pagesofar[Sofargoal], 10 * Pt);
  EXPECT_EQ(Pagesofar[Sofardepth], 2 * Pt);
  EXPECT_EQ(Deadcycles, 3);
  EXPECT_EQ(Insertpenalt, 7);
  EXPECT_EQ(Prevgraf(), 4);
  EXPECT_EQ(History, Historyspotless);

  // The line count belongs to the innermost vertical list.
  Pushnest();
  Mode() = Modehorizontal;
  Run("\\prevgraf=2 \\spacefactor=999 ");
  EXPECT_EQ(Spacefactor(), 999);
  EXPECT_EQ(Prevgraf(), 0);
  Run("\\spacefactor=0 \\spacefactor=32768 \\prevgraf=-1 ");
  EXPECT_EQ(Spacefactor(), 999);
  EXPECT_TRUE(Printed("! Bad space factor (0)."));
  EXPECT_TRUE(Printed("! Bad space factor (32768)."));
  EXPECT_TRUE(Printed("! Bad \\prevgraf (-1)."));
  EXPECT_TRUE(Logged(Pooltext(1211)));
  EXPECT_TRUE(Logged(Pooltext(1212)));
  Popnest();
  EXPECT_EQ(Prevgraf(), 2);

  // Box dimensions: a void register is left alone.
  const int32_t b = Newnullbox();
  Equiv(Boxregbase + 3) = static_cast<Halfword>(b);
  Run("{\\wd3=5pt \\ht3=6pt \\dp3=7pt \\wd4=1pt}");
  EXPECT_EQ(Width(b), 5 * Pt);
  EXPECT_EQ(Height(b), 6 * Pt);
  EXPECT_EQ(Depth(b), 7 * Pt);
  EXPECT_EQ(Equiv(Boxregbase + 4), 0);
}

TEST_F(Assigntest, TheParagraphShape) {
  Run("\\parshape 2 1pt 2pt 3pt 4pt ");
  const int32_t p = Parlineshape();
  ASSERT_NE(p, 0);
  EXPECT_EQ(Eqtype(loc::Parlineshape), Cmdshaperef);
  EXPECT_EQ(Info(p), 2);
  for (int j = 1; j <= 4; ++j) EXPECT_EQ(Mem[p + j].intval, j * Pt);
  Run("{\\parshape=-3 \\count1=\\parshape}");
  EXPECT_EQ(Count(1), 0);
  EXPECT_EQ(Parlineshape(), p);
}

TEST_F(Assigntest, FontsAreLoadedOnceForEachSize) {
  Installfont();
  Run("\\font\\r=roman ");
  ASSERT_EQ(Fontptr, 1);
  EXPECT_EQ(Eqtype(Cs("r")), Cmdsetfont);
  EXPECT_EQ(Equiv(Cs("r")), 1);
  EXPECT_EQ(Fontsize[1], 10 * Pt);
  EXPECT_EQ(Eqtb[Fontidbase + 1].intval, Eqtb[Cs("r")].intval);
  EXPECT_EQ(Hashtext(Fontidbase + 1), 'r');  // a one-letter name is its character's string

  // The same file at the same size: the font and its number again, and
  // the name string of the scan is dropped.
  const int32_t strings = Strptr;
  Run("\\font\\s=roman at 10pt \\font\\t=roman scaled 1000 ");
  EXPECT_EQ(Strptr, strings);
  EXPECT_EQ(Equiv(Cs("s")), 1);
  EXPECT_EQ(Equiv(Cs("t")), 1);
  EXPECT_EQ(Hashtext(Fontidbase + 1), 't');  // the last name given to it

  Run("\\font\\u=roman scaled 2000 \\font\\v=roman at 0pt \\font\\w=roman scaled 40000 ");
  EXPECT_EQ(Equiv(Cs("u")), 2);
  EXPECT_EQ(Fontsize[2], 20 * Pt);
  EXPECT_EQ(Equiv(Cs("v")), 1);  // 10pt after the error
  EXPECT_EQ(Equiv(Cs("w")), 1);  // the design size after the error
  EXPECT_TRUE(Printed("! Font size out of range (0.0pt); 10pt is used."));
  EXPECT_TRUE(Printed("! Magnification out of range (40000)."));
  EXPECT_TRUE(Logged(Pooltext(1221)));
  EXPECT_TRUE(Logged(Pooltext(551)));
  EXPECT_EQ(Fontptr, 2);

  // A local identifier goes at the group's end; the font stays loaded.
  Run("{\\font\\g=roman at 5pt \\g}");
  EXPECT_EQ(Eqtype(Cs("g")), Cmdundefined);
  EXPECT_EQ(Fontptr, 3);
  EXPECT_EQ(Fontsize[3], 5 * Pt);
  // Every font of the file keeps the one name string, which is still there.
  for (int32_t f = 1; f <= 3; ++f) {
    EXPECT_EQ(Fontname[f], Fontname[1]);
    EXPECT_LT(Fontname[f], Strptr);
  }
  EXPECT_EQ(Pooltext(Fontname[1]), "roman");
  EXPECT_EQ(Equiv(Curfontloc), Nullfont);  // the selection was local too

  // Identifiers without a name of their own.
  Run("\\font~=roman at 7pt \\expandafter\\font\\csname\\endcsname=roman at 8pt \\font\\x=roman at 9pt ");
  EXPECT_EQ(Pooltext(Hashtext(Fontidbase + 4)), "FONT~");
  EXPECT_EQ(Pooltext(Hashtext(Fontidbase + 5)), "FONT");
  EXPECT_EQ(Pooltext(Hashtext(Fontidbase + 6)), "x");

  // Parameters, hyphen and skew characters are changed outright.
  Run("{\\fontdimen2\\r=5pt \\hyphenchar\\r=45 \\skewchar\\r=-1 \\r}");
  EXPECT_EQ(Space(1), 5 * Pt);
  EXPECT_EQ(Hyphenchar[1], 45);
  EXPECT_EQ(Skewchar[1], -1);
  Run("\\scriptfont2=\\u \\u");
  EXPECT_EQ(Equiv(Mathfontbase + Sizescript + 2), 2);
  EXPECT_EQ(Equiv(Curfontloc), 2);
}

TEST_F(Assigntest, AFontThatCannotBeLoadedLeavesTheNullFont) {
  Run("\\font\\m=nosuch ");
  EXPECT_EQ(Eqtype(Cs("m")), Cmdsetfont);
  EXPECT_EQ(Equiv(Cs("m")), Nullfont);
  EXPECT_EQ(Fontptr, 0);
  EXPECT_EQ(History, Historyerror);
}

TEST_F(Assigntest, TheInteractionLevelAndItsSelector) {
  struct Case {
    const char* text;
    int32_t interaction, selector;
  };
  const Case cases[] = {
      {"\\batchmode", Interactionbatch, Selectorlogonly},
      {"\\nonstopmode", Interactionnonstop, Selectortermandlog},
      {"\\scrollmode", Interactionscroll, Selectortermandlog},
      {"\\errorstopmode", Interactionerrorstop, Selectortermandlog},
  };
  for (const Case& c : cases) {
    Run(c.text);
    EXPECT_EQ(Interaction, c.interaction) << c.text;
    EXPECT_EQ(Selector, c.selector) << c.text;
  }
  EXPECT_EQ(History, Historyspotless);
}

TEST_F(Assigntest, ReadingLinesOfAStreamAndOfTheTerminal) {
  Putfile("data.vok", "line one\n{two\nthree}\n");
  Run("\\openin 3=data \\read3 to\\x \\read 3to \\y \\read3 to\\z ");
  EXPECT_EQ(Listtext(Equiv(Cs("x"))), "->line one");
  EXPECT_EQ(Listtext(Equiv(Cs("y"))), "->{twothree}");  // continued until the braces balance
  EXPECT_EQ(Listtext(Equiv(Cs("z"))), "->");            // the end of the file
  EXPECT_EQ(Readopen[3], Readclosed);
  EXPECT_EQ(History, Historyspotless);

  // A closed stream reads the terminal; "to" is required.
  Feedterminal({"typed {a", "b}"});
  Clearterminal();
  Run("\\let\\t=a \\read3\\t ");
  EXPECT_EQ(Listtext(Equiv(Cs("t"))), "->typed {ab}");
  EXPECT_TRUE(Printed("! Missing `to' inserted."));
  EXPECT_TRUE(Printed("\\t="));
  EXPECT_TRUE(Logged(Pooltext(1197)));
}

TEST_F(Assigntest, TheTerminalCannotBeReadWithoutInteraction) {
  EXPECT_THROW(Run("\\nonstopmode\\read5 to\\x"), Jumpoutsignal);
  EXPECT_TRUE(Logged(Pooltext(751)));
}

}  // namespace
