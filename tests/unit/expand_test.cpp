// Expansion: macro calls with delimited and undelimited parameters, braces
// in arguments, the paragraph-end rule and runaways, outer macros inside
// arguments, the parameter stack, the name builder and the expandable
// primitives that need no later part of the engine.
#include <string>
#include <vector>

#include "harness.h"

#include "executive/primitives.h"
#include "foundation/errors.h"
#include "foundation/fileio.h"
#include "foundation/lists.h"
#include "foundation/memory.h"
#include "foundation/nest.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "foundation/strings.h"
#include "input/commands.h"
#include "input/conditionals.h"
#include "input/eqtb.h"
#include "input/expand.h"
#include "input/filenames.h"
#include "input/hash.h"
#include "input/inputstack.h"
#include "input/savestack.h"
#include "input/scanner.h"
#include "input/scanning.h"
#include "input/toklists.h"

namespace {

using namespace vok;
using namespace vokharness;

class Expandtest : public vokharness::Enginetest {
 protected:
  void SetUp() override {
    Enginetest::SetUp();
    Documentcodes();
  }
};

TEST_F(Expandtest, DelimitedAndUndelimitedParametersMatchTheirArguments) {
  Def("a", "#1.#2;{[#1|#2]}");
  Def("b", ".#1.{[#1]}");   // a delimiter before the first parameter
  Def("c", "#1#2{[#1|#2]}");
  Def("d", "#1xy{[#1]}");
  Def("e", "#1abac{[#1]}");
  Def("n", "{[none]}");
  struct Case {
    const char* input;
    const char* expected;
  };
  const Case cases[] = {
      {"\\a x y.z;", "[x y|z]"},
      {"\\b. x.", "[ x]"},         // a delimited argument keeps its leading space
      {"\\c a  b", "[a|b]"},        // an undelimited one skips spaces
      {"\\c ab", "[a|b]"},
      {"\\d xxy", "[x]"},           // a failed partial match keeps only its first token
      {"\\d axyz", "[a]z"},
      {"\\e ababac", "[ab]"},       // the longest suffix that is again a prefix
      {"\\a .;", "[|]"},            // empty arguments
      {"\\n x", "[none]x"},
  };
  for (const Case& c : cases) EXPECT_EQ(Expanded(c.input), c.expected) << c.input;
  EXPECT_EQ(History, Historyspotless);
  EXPECT_EQ(Paramptr, 0);
}

TEST_F(Expandtest, OneBracedGroupLosesItsBracesButOthersKeepThem) {
  Def("a", "#1.{[#1]}");
  Def("c", "#1#2{[#1|#2]}");
  struct Case {
    const char* input;
    const char* expected;
  };
  const Case cases[] = {
      {"\\a{x}.", "[x]"},
      {"\\a{x}{y}.", "[{x}{y}]"},
      {"\\a{x}y.", "[{x}y]"},
      {"\\a x{y}.", "[x{y}]"},
      {"\\a{{x}}.", "[{x}]"},
      {"\\a{x.y}.", "[x.y]"},        // the delimiter inside braces does not count
      {"\\c{xy}{z}", "[xy|z]"},
      {"\\c {}{{}}", "[|{}]"},
  };
  for (const Case& c : cases) EXPECT_EQ(Expanded(c.input), c.expected) << c.input;
  EXPECT_EQ(Alignstate, 1000000);
  EXPECT_EQ(History, Historyspotless);
}

TEST_F(Expandtest, ParameterCharactersInBodiesAndTheBraceEndingAParameterText) {
  Def("p", "#1{#1##1}");   // a doubled parameter character is one token
  EXPECT_EQ(Expanded("\\p x"), "x#1");
  Def("f", "#1#{[#1]}");   // the brace ends the argument and comes back after the body
  EXPECT_EQ(Expanded("\\f ab{c}"), "[ab]{c}");
  EXPECT_EQ(Alignstate, 1000000);
  EXPECT_EQ(History, Historyspotless);
}

TEST_F(Expandtest, AParagraphEndInTheArgumentOfAnOrdinaryMacroIsARunaway) {
  Def("a", "#1{[#1]}");
  Def("b", "#1#2.{[#1|#2]}");
  const int32_t used = Dynused;
  EXPECT_EQ(Expanded("\\a\\par x"), "\\par x");
  EXPECT_TRUE(Printed(Pooltext(643)));
  EXPECT_EQ(Errorcount, 1);
  Clearterminal();
  // The arguments collected so far are freed; the paragraph end is read again.
  EXPECT_EQ(Expanded("\\b z{w}v\\par y."), "\\par y.");
  EXPECT_TRUE(Printed(Pooltext(643)));
  EXPECT_EQ(Dynused, used);
  EXPECT_EQ(Alignstate, 1000000);
  EXPECT_EQ(Paramptr, 0);

  // Inside a braced group as well.
  EXPECT_EQ(Expanded("\\a{x\\par}y"), "\\par }y");
  // The open brace went with the argument; the right brace read later is unmatched.
  EXPECT_EQ(Alignstate, 1000000 - 1);
  EXPECT_EQ(Errorcount, 3);
  EXPECT_EQ(Dynused, used);
}

TEST_F(Expandtest, ALongMacroTakesParagraphEndsIntoItsArgument) {
  Def("a", "#1.{[#1]}", Cmdlongcall);
  EXPECT_EQ(Expanded("\\a x\\par y."), "[x\\par y]");
  EXPECT_EQ(Expanded("\\a {\\par}."), "[\\par ]");
  EXPECT_EQ(History, Historyspotless);
}

TEST_F(Expandtest, AnOuterMacroInAnArgumentEndsTheCallAsARunaway) {
  Def("o", "{}", Cmdoutercall);
  Def("a", "#1.{[#1]}");
  Def("l", "#1.{[#1]}", Cmdlongcall);
  const int32_t used = Dynused;
  // The outer macro is kept for later; the call is abandoned with one error.
  EXPECT_EQ(Expanded("\\a x\\o y."), "y.");
  EXPECT_TRUE(Printed(Pooltext(603)));
  EXPECT_FALSE(Printed(Pooltext(643)));
  EXPECT_EQ(Errorcount, 1);
  // Even a long macro loses its argument.
  EXPECT_EQ(Expanded("\\l x\\o y."), "y.");
  EXPECT_EQ(Errorcount, 2);
  EXPECT_EQ(Dynused, used);
  EXPECT_EQ(Scannerstatu, Scannernormal);
}

TEST_F(Expandtest, AnExtraRightBraceEndsTheArgumentWithAParagraphEnd) {
  Def("a", "#1.{[#1]}");
  EXPECT_EQ(Expanded("\\a x}y."), "\\par }y.");
  EXPECT_TRUE(Printed(Pooltext(635)));
  EXPECT_TRUE(Printed(Pooltext(643)));
  // Read, put back, counted once more and read again: the balance is as before.
  EXPECT_EQ(Alignstate, 1000000);
}

TEST_F(Expandtest, AMissingDemandedDelimiterAbandonsTheCall) {
  Def("b", ".#1{[#1]}");
  EXPECT_EQ(Expanded("\\b xy"), "y");  // the token that did not match is gone
  EXPECT_TRUE(Printed(Pooltext(648)));
  EXPECT_EQ(Errorcount, 1);
  EXPECT_EQ(Paramptr, 0);
}

TEST_F(Expandtest, NestedCallsOverflowTheParameterStackButTailCallsDoNot) {
  Def("t", "#1{#1}");
  std::string nested = "x";
  for (int k = 0; k < 40; ++k) nested = "\\t{" + nested + "}";
  EXPECT_EQ(Expanded(nested), "x");
  EXPECT_LE(Maxinstack, 3);   // finished levels are removed before each body starts
  EXPECT_LE(Maxparamstac, 2);

  Def("a", "#1#2#3#4#5#6#7#8#9{\\a123456789x}");
  vokharness::Setterminalline("\\a123456789\\end");
  EXPECT_THROW(Collect(), Jumpoutsignal);
  EXPECT_TRUE(Printed(Pooltext(634)));
  EXPECT_EQ(History, Historyfatal);
}

TEST_F(Expandtest, TracedCallsShowEachArgument) {
  Partracemacros() = 1;
  Def("a", "#1#2{[#1#2]}");
  EXPECT_EQ(Expanded("\\a x{yz}"), "[xyz]");
  const std::string t = Terminaltext();
  EXPECT_NE(t.find("#1" + Pooltext(654) + "x"), std::string::npos) << t;
  EXPECT_NE(t.find("#2" + Pooltext(654) + "yz"), std::string::npos) << t;
}

TEST_F(Expandtest, TheNameBuilderMakesANewNameDoNothingAtTheCurrentLevel) {
  Def("x", "{oo}");
  const int32_t foo = Cs("foo");
  ASSERT_EQ(Eqtype(foo), Cmdundefined);
  Newsavelevel(Groupsimple);
  vokharness::Setterminalline("\\csname f\\x\\endcsname\\end");
  Getxtoken();
  EXPECT_EQ(Curcs, foo);
  EXPECT_EQ(Curcmd, Cmdrelax);
  EXPECT_EQ(Curchr, Relaxnormal);
  EXPECT_EQ(Eqlevel(foo), Curlevel);
  Unsave();
  EXPECT_EQ(Eqtype(foo), Cmdundefined);  // gone with the group

  // The empty name, a one-character name, and a name already defined.
  EXPECT_EQ(Expanded("\\csname\\endcsname"), "\\ ");
  EXPECT_EQ(Eqtype(Nullcs), Cmdrelax);
  EXPECT_EQ(Expanded("\\csname q\\endcsname"), "\\q ");
  Def("m", "{M}");
  EXPECT_EQ(Expanded("\\csname m\\endcsname\\csname x\\endcsname"), "Moo");
  EXPECT_EQ(History, Historyspotless);
}

TEST_F(Expandtest, ANameNotEndedByTheNameEndIsCompletedAtTheControlSequence) {
  EXPECT_EQ(Expanded("\\csname ab\\relax"), "\\ab \\relax ");
  EXPECT_TRUE(Printed(Pooltext(623)));
  EXPECT_EQ(Eqtype(Cs("ab")), Cmdrelax);
  EXPECT_EQ(Errorcount, 1);
}

TEST_F(Expandtest, ExpandAfterExpandsTheSecondTokenOnce) {
  Def("x", "#1{[#1]}");
  Def("y", "{Y}");
  Def("z", "{\\y}");
  EXPECT_EQ(Expanded("\\expandafter\\x\\y"), "[Y]");
  EXPECT_EQ(Expanded("\\expandafter\\x\\relax"), "[\\relax ]");
  // One step: \z becomes \y, which the argument then holds unexpanded.
  Def("s", "#1{\\ifx#1\\y S\\else N\\fi}");
  EXPECT_EQ(Expanded("\\expandafter\\s\\z"), "S");
  EXPECT_EQ(Expanded("\\s\\z"), "N");
}

TEST_F(Expandtest, NoExpandDeliversAnExpandableTokenAsDoNothing) {
  Def("x", "{X}");
  vokharness::Setterminalline("\\noexpand\\x\\noexpand a\\x\\end");
  Getxtoken();
  EXPECT_EQ(Curcmd, Cmdrelax);
  EXPECT_EQ(Curchr, Relaxsuppressed);
  EXPECT_EQ(Curcs, Cs("x"));
  EXPECT_EQ(Curtok, Cstokenbase + Cs("x"));
  EXPECT_EQ(Collect(), "aX");
}

TEST_F(Expandtest, UndefinedNamesAndStrayConditionalEndsAreDropped) {
  EXPECT_EQ(Expanded("\\undefinedname x"), "x");
  EXPECT_TRUE(Printed(Pooltext(617)));
  Clearterminal();
  EXPECT_EQ(Expanded("\\fi y\\else z"), "yz");
  EXPECT_TRUE(Printed(Pooltext(774) + "\\" + Pooltext(771)));
  EXPECT_TRUE(Printed(Pooltext(774) + "\\" + Pooltext(773)));
  EXPECT_EQ(Errorcount, 3);
  EXPECT_EQ(Condptr, 0);
}

TEST_F(Expandtest, TheInputCommandsInsertDoNothingOrEndTheFile) {
  Nameinprogre = true;  // a file name is being scanned
  vokharness::Setterminalline("\\input\\end");
  Getxtoken();
  EXPECT_EQ(Curcs, Frozenrelax);
  EXPECT_EQ(Curcmd, Cmdrelax);
  EXPECT_EQ(Curinput.Index, Tokinserted);
  Getnext();
  EXPECT_EQ(Curcmd, Cmdinput);
  Nameinprogre = false;

  EXPECT_FALSE(Forceeof);
  EXPECT_EQ(Expanded("\\endinput x"), "x");
  EXPECT_TRUE(Forceeof);
  Forceeof = false;
}

TEST_F(Expandtest, MarksExpandToTheirTokenLists) {
  vokharness::Setterminalline("{a\\relax b}");
  Scantoks(false, false);
  Curmark[Curmarkpagefirst] = Defref;
  EXPECT_EQ(Expanded("\\firstmark\\topmark."), "a\\relax b.");
  Curmark[Curmarkpagefirst] = 0;
  Deletetokenr(Defref);
}

TEST_F(Expandtest, TheEndOfATemplateBecomesTheFrozenEndv) {
  const int32_t p = Getavail();
  Info(p) = static_cast<Halfword>(Cstokenbase + Frozenendtemplate);
  Begintokenli(p, Tokbackedup);
  Getxtoken();
  EXPECT_EQ(Curcmd, Cmdendv);
  EXPECT_EQ(Curcs, Frozenendv);
  EXPECT_EQ(Curtok, Cstokenbase + Frozenendv);
}

TEST_F(Expandtest, ExpansionKeepsTheScannedValueAndKeywordBackup) {
  Curval = 1234;
  Curvallevel = 1;
  Radix = 8;
  Curorder = 2;
  Link(Keywordbackuphead) = 77;
  vokharness::Setterminalline("\\number 5\\end");
  Getnext();
  Expand();  // scans a number of its own
  EXPECT_EQ(Curval, 1234);
  EXPECT_EQ(Curvallevel, 1);
  EXPECT_EQ(Radix, 8);
  EXPECT_EQ(Curorder, 2);
  EXPECT_EQ(Link(Keywordbackuphead), 77);
  Link(Keywordbackuphead) = 0;
  EXPECT_EQ(Collect(), "5");
}

}  // namespace
