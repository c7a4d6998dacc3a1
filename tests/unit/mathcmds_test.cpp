// Math-mode commands: the noads that math characters, \mathchar, \delimiter,
// active math codes, \radical, \mathaccent, the fraction commands,
// \left...\right, the limits switches, scripts and \mathchoice build, with
// their errors and the harmless defaults they go on with.
//
// Each test starts a paragraph, puts one terminal line that opens a formula
// with $ into the buffer and runs main control; once the line is used up
// the engine asks the terminal, which has no input in batch interaction,
// and the run stops through Jumpout. The formula's math list is then read.
#include <gtest/gtest.h>

#include <string>

#include "executive/maincontrol.h"
#include "executive/mathcmds.h"
#include "foundation/errors.h"
#include "foundation/nest.h"
#include "foundation/print.h"
#include "input/inputstack.h"
#include "input/savestack.h"
#include "mathfixture.h"

using namespace vok;
using namespace vokharness;

namespace {

class Mathcmds : public mathtest::Mathtest {
 protected:
  void SetUp() override {
    mathtest::Mathtest::SetUp();
    Settings();
  }
  // A fresh engine for the next case: the fixture's fonts and families
  // again, then the settings.
  void Restart() {
    Startengine();
    Magicoffset = Strstart[889] - 144;
    it = Load("mathit", -1000);
    sy = Load("mathsy", -1000);
    syscript = Load("mathsy", -500);
    ex = Load("mathex", -1000);
    exscript = Load("mathex", -500);
    for (int32_t z : {Sizetext, Sizescript, Sizescriptscript}) {
      Equiv(Mathfontbase + 1 + z) = static_cast<Halfword>(it);
      Equiv(Mathfontbase + 2 + z) = static_cast<Halfword>(z == Sizetext ? sy : syscript);
      Equiv(Mathfontbase + 3 + z) = static_cast<Halfword>(z == Sizetext ? ex : exscript);
    }
    Settings();
  }
  void Settings() {
    Documentcodes();
    Equiv(Catcodebase + '^') = 7;
    Equiv(Catcodebase + '_') = 8;
    Parescapeprintchar() = '\\';
    Interaction = Interactionbatch;  // the end of the line stops the run
    Selector = Selectornoprint;
    Openlog();
    History = Historyspotless;
    Pushnest();  // a paragraph of the outer vertical list
    Mode() = Modehorizontal;
    Spacefactor() = 1000;
  }

  // Runs the line (with a \relax behind it, so that a number at its end is
  // complete) in the paragraph.
  static void Run(const std::string& line) {
    vokharness::Setterminalline(line + "\\relax");
    EXPECT_THROW(Maincontrol(), Jumpoutsignal) << line;
  }

  static std::string Chr(int32_t c) {
    if (c == 0) return "-";
    if (c > 32 && c < 127) return std::string(1, static_cast<char>(c));
    return "#" + std::to_string(c);
  }
  static std::string Hex(int32_t x) {
    const char* d = "0123456789ABCDEF";
    return std::string(1, d[x & 15]);
  }
  // A delimiter field: <small family, small char, large family, large char>.
  static std::string Delim(int32_t d) {
    return "<" + Hex(Smallfamily(d)) + Chr(Smallchar(d)) + Hex(Largefamily(d)) + Chr(Largechar(d)) + ">";
  }
  // A noad field: family and character, or a braced list; empty as "".
  static std::string Field(int32_t f) {
    switch (Fieldkind(f)) {
      case Fieldempty: return "";
      case Fieldmathchar: return Hex(Family(f)) + Chr(Character(f));
      case Fieldsublist: return "{" + List(Fieldptr(f)) + "}";
      case Fieldsubbox: return "[box]";
      default: return "?";
    }
  }
  static std::string Scripts(int32_t p) {
    std::string s;
    if (Fieldkind(Superscript(p)) != Fieldempty) s += "^" + Field(Superscript(p));
    if (Fieldkind(Subscript(p)) != Fieldempty) s += "_" + Field(Subscript(p));
    return s;
  }
  // A math list: "ord.1a^1b_1c" for an ordinary atom with nucleus and
  // scripts, op/l and op/n for \limits and \nolimits, rad<delimiter>,
  // acc(accent), left<d>, right<d>, frac[thickness]<l><r>{num}/{den} with
  // d for the default thickness and the delimiters only when not null,
  // choice{D}{T}{S}{s}, style<n>, and glue, kern, rule for those nodes.
  static std::string List(int32_t p) {
    static const char* const names[] = {"ord", "op",  "bin", "rel",   "open",  "close",
                                        "punct", "inner", "rad", "frac", "under", "over",
                                        "acc", "vcenter", "left", "right"};
    std::string out;
    for (; p != Nullpointer; p = Link(p)) {
      if (!out.empty()) out += ' ';
      if (p >= Himemmin) {
        out += "char";
        continue;
      }
      const int32_t t = Nodetype(p);
      if (t == Stylenode) {
        out += "style" + std::to_string(Subtype(p));
        continue;
      }
      if (t == Choicenode) {
        out += "choice{" + List(Choicedisplay(p)) + "}{" + List(Choicetext(p)) + "}{" +
               List(Choicescript(p)) + "}{" + List(Choicescriptscript(p)) + "}";
        continue;
      }
      if (t < Ordnoad) {
        out += t == Gluenode ? "glue" : t == Kernnode ? "kern" : t == Rulenode ? "rule" : "?" + std::to_string(t);
        continue;
      }
      out += names[t - Ordnoad];
      switch (t) {
        case Opnoad:
          if (Subtype(p) == Oplimits) out += "/l";
          if (Subtype(p) == Opnolimits) out += "/n";
          break;
        case Radicalnoad: out += Delim(Leftdelimiter(p)); break;
        case Accentnoad: out += "(" + Field(Accentchar(p)) + ")"; break;
        case Leftnoad:
        case Rightnoad: out += Delim(Delimiter(p)); continue;
        case Fractionnoad:
          out += "[" + (Thickness(p) == Defaultthickness ? std::string("d") : std::to_string(Thickness(p))) + "]";
          if (Mem[Leftdelimiter(p)].intval != 0 || Mem[Rightdelimiter(p)].intval != 0)
            out += Delim(Leftdelimiter(p)) + Delim(Rightdelimiter(p));
          out += Field(Numerator(p)) + "/" + Field(Denominator(p));
          continue;
        default: break;
      }
      if (Fieldkind(Nucleus(p)) != Fieldempty) out += "." + Field(Nucleus(p));
      out += Scripts(p);
    }
    return out;
  }
  // The formula's list, when the run stopped at its outer level.
  static std::string Formula() {
    EXPECT_EQ(Mode(), Modeinnermath);
    EXPECT_EQ(Curgroup, Groupmathshift);
    return List(Link(Head()));
  }

  // The error line "! message." is in the log, followed by these help lines.
  void Expecterror(const std::string& message, std::initializer_list<int32_t> help) {
    const std::string log = Logtext();
    size_t at = log.find("! " + message + ".");
    ASSERT_NE(at, std::string::npos) << message << "\n" << log;
    for (int32_t h : help) {
      at = log.find(Pooltext(h), at);
      ASSERT_NE(at, std::string::npos) << "help " << h << " in\n" << log;
    }
  }
  // How many errors the log shows before the end of the line stopped the run.
  int Errors() {
    const std::string log = Logtext();
    int n = 0;
    for (size_t at = log.find("! "); at != std::string::npos; at = log.find("! ", at + 2)) ++n;
    return n - 1;  // the emergency stop at the end of the line
  }
};

// ---- math characters ------------------------------------------------------------

// The class of a math code gives the noad type; class 7 gives an ordinary
// atom whose family is \fam when that is 0..15 (it is -1 at the start of
// the formula). Letters use their math codes (by default class 7, family
// 1), \char its character's, a \mathchardef its own code, \delimiter its
// code divided by 4096; a character whose math code is "8000 is replaced
// by its active character's meaning, also inside a script.
TEST_F(Mathcmds, MathCodesGiveNoadsOfTheirClassAndFamily) {
  const struct {
    const char* text;
    const char* list;
  } cases[] = {
      {"\\mathchar\"0161", "ord.1a"},
      {"\\mathchar\"1241", "op.2A"},
      {"\\mathchar\"2162 \\mathchar\"3163 \\mathchar\"4164 \\mathchar\"5165 \\mathchar\"6166",
       "bin.1b rel.1c open.1d close.1e punct.1f"},
      {"\\mathchar\"7261", "ord.2a"},
      {"\\fam3 \\mathchar\"7261", "ord.3a"},
      {"\\fam16 \\mathchar\"7261", "ord.2a"},
      {"\\fam3 \\mathchar\"1261", "op.2a"},
      {"ab", "ord.1a ord.1b"},
      {"\\mathcode`a=\"3261 a", "rel.2a"},
      {"\\mathcode`b=\"0263 \\char98", "ord.2c"},
      {"\\mathchardef\\x=\"5162 \\x", "close.1b"},
      {"\\delimiter\"4162362 ", "open.1b"},
      {"\\mathcode`+=\"8000 +", "bin.2b"},
      {"\\mathcode`+=\"8000 a^+", "ord.1a^2b"},
      {"\\mathcode`+=\"8000 \\mathop+", "op.2b"},
  };
  for (const auto& c : cases) {
    Restart();
    // The active plus is a binary b of family 2.
    Run(std::string("{\\catcode`+=13 \\gdef+{\\mathchar\"2262}}$") + c.text);
    EXPECT_EQ(Formula(), c.list) << c.text;
    EXPECT_EQ(Errors(), 0) << c.text;
  }
}

// A field takes a math character, a \mathchar, a \mathchardef, a
// \delimiter or a \char directly, skipping blanks and \relax; anything else
// is a sub-formula in braces, whose group fills the field when it ends (a
// lone ordinary atom without scripts is unwrapped into the field).
TEST_F(Mathcmds, FieldsTakeOneCharacterOrASubformula) {
  const struct {
    const char* text;
    const char* list;
  } cases[] = {
      {"\\mathord \\relax a", "ord.1a"},
      {"\\mathop\\mathchar\"1241", "op.2A"},
      {"\\mathbin\\delimiter\"1162362 ", "bin.1b"},
      {"\\mathrel\\char`c", "rel.1c"},
      {"\\mathpunct{a}", "punct.1a"},
      {"\\mathinner{ab}", "inner.{ord.1a ord.1b}"},
      {"\\underline{a^b}", "under.{ord.1a^1b}"},
      {"\\overline{}", "over.{}"},
      {"a^{bc}_{d}", "ord.1a^{ord.1b ord.1c}_1d"},
  };
  for (const auto& c : cases) {
    Restart();
    Run(std::string("$") + c.text);
    EXPECT_EQ(Formula(), c.list) << c.text;
    EXPECT_EQ(Errors(), 0) << c.text;
  }
}

// A missing left brace where a field needs a sub-formula is inserted with
// the scanner's error, and the sub-formula is opened all the same.
TEST_F(Mathcmds, AFieldWithoutCharacterOrBraceOpensASubformula) {
  Run("$a^\\hfil");
  EXPECT_EQ(Errors(), 1);
  EXPECT_EQ(Curgroup, Groupmath);
  EXPECT_EQ(List(Link(Head())), "glue");
  // The superscript field is filled when the sub-formula ends.
  EXPECT_EQ(Intval(Savestack[Curboundary - 1]), Superscript(Link(Nest[Nestptr - 1].Head)));
  EXPECT_EQ(List(Link(Nest[Nestptr - 1].Head)), "ord.1a");
}

// ---- delimiters, radicals, accents ------------------------------------------------

// A radical's delimiter is always a number; the nucleus follows. A math
// accent's character is a 15-bit number whose class 7 takes \fam.
TEST_F(Mathcmds, RadicalsAndAccents) {
  const struct {
    const char* text;
    const char* list;
  } cases[] = {
      {"\\radical\"161262 a", "rad<1a2b>.1a"},
      {"\\radical\"7161262 {ab}", "rad<1a2b>.{ord.1a ord.1b}"},  // bits 24..26 ignored
      {"\\mathaccent\"0268 a", "acc(2h).1a"},
      {"\\fam3 \\mathaccent\"7268 a", "acc(3h).3a"},
      {"\\fam3 \\mathaccent\"0268 \\mathchar\"161", "acc(2h).1a"},
      {"\\mathaccent\"7268 {ab}^c", "acc(2h).{ord.1a ord.1b}^1c"},
  };
  for (const auto& c : cases) {
    Restart();
    Run(std::string("$") + c.text);
    EXPECT_EQ(Formula(), c.list) << c.text;
    EXPECT_EQ(Errors(), 0) << c.text;
  }
}

// A braced accent alone in the nucleus of an ordinary atom replaces that
// atom (so its scripts go to the accent).
TEST_F(Mathcmds, ABracedAccentReplacesItsOrdinaryAtom) {
  Run("${\\mathaccent\"0268 a}^b");
  EXPECT_EQ(Formula(), "acc(2h).1a^1b");
}

// The text accent in math mode is reported and then acts as \mathaccent.
TEST_F(Mathcmds, TheTextAccentInMathIsAMathAccentAfterAnError) {
  Run("$\\accent\"0268 a");
  EXPECT_EQ(Formula(), "acc(2h).1a");
  Expecterror("Use \\mathaccent for accents in math mode", {1138, 1139});
}

// A delimiter is a character's delimiter code or \delimiter; anything else
// is reported, read again and replaced by the null delimiter.
TEST_F(Mathcmds, LeftAndRightDelimitersAndTheMissingDelimiter) {
  const struct {
    const char* text;
    const char* list;
    int errors;
  } cases[] = {
      {"\\left(a\\right)", "inner.{left<1(3A> ord.1a right<1)3B>}", 0},
      {"\\left\\delimiter\"4162362 \\right.", "inner.{left<1b3b> right<0-0->}", 0},
      {"\\left\\relax ( \\right )", "inner.{left<1(3A> right<1)3B>}", 0},
      {"\\left a\\right)", "inner.{left<0-0-> ord.1a right<1)3B>}", 1},
      {"\\left(\\right)^b", "inner.{left<1(3A> right<1)3B>}^1b", 0},
      {"\\left(\\left[a\\right]\\right)", "inner.{left<1(3A> inner.{left<1[0-> ord.1a right<1]0->} right<1)3B>}", 0},
  };
  for (const auto& c : cases) {
    Restart();
    Run(std::string("\\delcode`(=\"128341 \\delcode`)=\"129342 \\delcode`[=\"15B000 \\delcode`]=\"15D000 $") +
        c.text);
    EXPECT_EQ(Formula(), c.list) << c.text;
    EXPECT_EQ(Errors(), c.errors) << c.text;
    if (c.errors) Expecterror("Missing delimiter; the null delimiter is used", {1130, 1131, 1132, 1133, 1134, 1135});
  }
}

// A \right without \left in the formula reads its delimiter, is reported
// and dropped; in a brace group it is a wrong closer of that group.
TEST_F(Mathcmds, ARightWithoutLeft) {
  Run("\\delcode`)=\"129342 $a\\right)b");
  EXPECT_EQ(Formula(), "ord.1a ord.1b");
  EXPECT_EQ(Errors(), 1);
  Expecterror("Extra \\right", {1154});

  Restart();
  Run("\\delcode`)=\"129342 ${a\\right)");
  Expecterror("Missing } inserted", {});
}

// ---- limits ---------------------------------------------------------------------

TEST_F(Mathcmds, LimitsSwitchesFollowAnOperator) {
  const struct {
    const char* text;
    const char* list;
    int errors;
  } cases[] = {
      {"\\mathop a\\limits", "op/l.1a", 0},
      {"\\mathop a\\nolimits", "op/n.1a", 0},
      {"\\mathop a\\limits\\displaylimits", "op.1a", 0},
      {"\\mathchar\"1161\\nolimits", "op/n.1a", 0},
      {"a\\limits", "ord.1a", 1},
      {"\\limits", "", 1},
      {"\\mathop a^b\\limits", "op/l.1a^1b", 0},
  };
  for (const auto& c : cases) {
    Restart();
    Run(std::string("$") + c.text);
    EXPECT_EQ(Formula(), c.list) << c.text;
    EXPECT_EQ(Errors(), c.errors) << c.text;
    if (c.errors) Expecterror("A limits switch must follow a math operator", {1128});
  }
}

// ---- scripts --------------------------------------------------------------------

// A script goes to the last noad when that can take one and the field is
// still empty; otherwise an empty ordinary atom carries it, with an error
// only for a doubled script.
TEST_F(Mathcmds, ScriptsAndDoubleScripts) {
  const struct {
    const char* text;
    const char* list;
    int errors;
    int message;  // 0, or the pool string of the error
  } cases[] = {
      {"a^b_c", "ord.1a^1b_1c", 0, 0},
      {"a_c^b", "ord.1a^1b_1c", 0, 0},
      {"a^b^c", "ord.1a^1b ord^1c", 1, 1140},
      {"a_b_c", "ord.1a_1b ord_1c", 1, 1142},
      {"^b", "ord^1b", 0, 0},
      {"\\displaystyle_b", "style0 ord_1b", 0, 0},
      {"a\\hfil^b", "ord.1a glue ord^1b", 0, 0},
      {"\\left.^a\\right.", "inner.{left<0-0-> ord^1a right<0-0->}", 0, 0},
      {"\\left.a\\right.^b", "inner.{left<0-0-> ord.1a right<0-0->}^1b", 0, 0},
      {"\\mathop a_b^c\\limits", "op/l.1a^1c_1b", 0, 0},
      {"\\radical\"161262 a^b", "rad<1a2b>.1a^1b", 0, 0},
  };
  for (const auto& c : cases) {
    Restart();
    Run(std::string("$") + c.text);
    EXPECT_EQ(Formula(), c.list) << c.text;
    EXPECT_EQ(Errors(), c.errors) << c.text;
    if (c.message) Expecterror(Pooltext(c.message), {c.message + 1});
  }
}

// ---- fractions ------------------------------------------------------------------

// A fraction takes the list so far as its numerator and what follows to
// the end of the list as its denominator; its rule is scanned, the font's
// default or none; the delimited forms read two delimiters first.
TEST_F(Mathcmds, FractionsTakeTheListBeforeAndAfter) {
  const struct {
    const char* text;
    const char* list;
  } cases[] = {
      {"{a\\over b}", "ord.{frac[d]{ord.1a}/{ord.1b}}"},
      {"{ab\\atop}", "ord.{frac[0]{ord.1a ord.1b}/{}}"},
      {"{\\above 2pt b}", "ord.{frac[131072]{}/{ord.1b}}"},
      {"{a\\overwithdelims() b}", "ord.{frac[d]<1(3A><1)3B>{ord.1a}/{ord.1b}}"},
      {"{a\\atopwithdelims.) b}", "ord.{frac[0]<0-0-><1)3B>{ord.1a}/{ord.1b}}"},
      {"{a\\abovewithdelims..1.5pt b}", "ord.{frac[98304]{ord.1a}/{ord.1b}}"},
      {"\\mathchoice{a\\over b}{}{}{}", "choice{frac[d]{ord.1a}/{ord.1b}}{}{}{}"},
  };
  for (const auto& c : cases) {
    Restart();
    Run(std::string("\\delcode`(=\"128341 \\delcode`)=\"129342 $") + c.text);
    EXPECT_EQ(Formula(), c.list) << c.text;
    EXPECT_EQ(Errors(), 0) << c.text;
  }
  // The formula's own fraction is still pending when the line ends.
  Restart();
  Run("$a\\over b");
  ASSERT_NE(Pendingfraction(), Nullpointer);
  EXPECT_EQ(List(Pendingfraction()), "frac[d]{ord.1a}/");
  EXPECT_EQ(Formula(), "ord.1b");
}

// A second fraction command in one list reads its arguments, reports the
// ambiguity and is dropped; the first fraction stays in force.
TEST_F(Mathcmds, ASecondFractionIsAmbiguous) {
  const char* const seconds[] = {"\\over", "\\atop", "\\above 3pt", "\\overwithdelims()",
                                 "\\abovewithdelims() 3pt"};
  for (const char* second : seconds) {
    Restart();
    Run(std::string("\\delcode`(=\"128341 \\delcode`)=\"129342 ${a\\atop b") + second + " c}");
    EXPECT_EQ(Formula(), "ord.{frac[0]{ord.1a}/{ord.1b ord.1c}}") << second;
    EXPECT_EQ(Errors(), 1) << second;
    Expecterror("Two fractions in one group; braces must separate them", {1151, 1152, 1153});
  }
}

// Inside \left...\right a fraction keeps the delimiters outside it.
TEST_F(Mathcmds, AFractionBetweenLeftAndRight) {
  Run("\\delcode`(=\"128341 \\delcode`)=\"129342 $\\left(a\\over b\\right)");
  EXPECT_EQ(Formula(), "inner.{left<1(3A> frac[d]{ord.1a}/{ord.1b} right<1)3B>}");
  EXPECT_EQ(Errors(), 0);
}

// ---- choices ----------------------------------------------------------------------

// A choice takes exactly four braced lists, display, text, script and
// scriptscript; what follows them is in the formula again.
TEST_F(Mathcmds, AChoiceTakesFourLists) {
  Run("$\\mathchoice{a}{b c}{}{\\mathop d}x");
  EXPECT_EQ(Formula(), "choice{ord.1a}{ord.1b ord.1c}{}{op.1d} ord.1x");
  EXPECT_EQ(Errors(), 0);
  // Each list is a group of its own: an assignment in one is gone in the next.
  Restart();
  Run("$\\mathchoice{\\fam3 \\mathchar\"7161}{\\mathchar\"7161}{}{}");
  EXPECT_EQ(Formula(), "choice{ord.3a}{ord.1a}{}{}");
  // The word below the choice's group counts the lists: after the second
  // list the third is being built.
  Restart();
  Run("$\\mathchoice{a}{b}{c");
  EXPECT_EQ(Curgroup, Groupmathchoice);
  EXPECT_EQ(Intval(Savestack[Curboundary - 1]), 2);
  EXPECT_EQ(List(Link(Head())), "ord.1c");
  EXPECT_EQ(List(Link(Nest[Nestptr - 1].Head)), "choice{ord.1a}{ord.1b}{}{}");
}

// Finmlist without a fraction hands back the list with p appended.
TEST_F(Mathcmds, FinmlistAppendsAndPops) {
  const int32_t level = Nestptr;
  Pushmath(Groupmathshift);
  EXPECT_EQ(Mode(), Modeinnermath);
  EXPECT_EQ(Pendingfraction(), Nullpointer);
  const int32_t a = Newnoad();
  Link(Head()) = static_cast<Halfword>(a);
  Tail() = a;
  const int32_t r = Newnoad();
  Nodetype(r) = Rightnoad;
  EXPECT_EQ(Finmlist(r), a);
  EXPECT_EQ(Link(a), r);
  EXPECT_EQ(Nestptr, level);
  EXPECT_EQ(Mode(), Modehorizontal);
}

}  // namespace
