// Conditionals: true and false parts, nesting in skipped text, case
// selection, the tests on numbers, dimensions, characters, categories,
// meanings, modes, boxes and streams, closing commands met while a test is
// evaluated, and the condition stack behind them.
#include <string>

#include "harness.h"

#include "foundation/errors.h"
#include "foundation/memory.h"
#include "foundation/nest.h"
#include "foundation/nodes.h"
#include "input/commands.h"
#include "input/conditionals.h"
#include "input/eqtb.h"
#include "input/expand.h"
#include "input/inputstack.h"
#include "input/scanner.h"
#include "input/toklists.h"

namespace {

using namespace vok;
using namespace vokharness;

class Conditionaltest : public vokharness::Enginetest {
 protected:
  void SetUp() override {
    Enginetest::SetUp();
    Documentcodes();
  }
  // Every conditional has ended and its node is back in memory.
  void Expectclosed() {
    EXPECT_EQ(Condptr, 0);
    EXPECT_EQ(Iflimit, 0);
    EXPECT_EQ(Curif, 0);
  }
};

struct Case {
  const char* input;
  const char* expected;
};

TEST_F(Conditionaltest, TruePartsAreReadAndFalsePartsSkippedWithWhatTheyNest) {
  Def("open", "{\\iftrue}");
  const int32_t used = Varused;
  const Case cases[] = {
      {"\\iftrue a\\else b\\fi c", "ac"},
      {"\\iffalse a\\else b\\fi c", "bc"},
      {"\\iffalse a\\fi c", "c"},
      {"\\iftrue a\\fi c", "ac"},
      // Nested conditionals in skipped text are skipped whole, with their
      // else parts and separators.
      {"\\iffalse \\iftrue a\\else b\\fi c\\else d\\fi e", "de"},
      {"\\iffalse \\ifcase 2 x\\or y\\else z\\fi\\else w\\fi", "w"},
      {"\\iftrue a\\iffalse b\\else c\\fi d\\else e\\iftrue f\\fi g\\fi h", "acdh"},
      {"\\iffalse \\iffalse \\iftrue a\\fi b\\or c\\else d\\fi e\\fi f", "f"},
      // A macro that would open a conditional is not expanded in skipped text.
      {"\\iffalse \\open a\\else b\\fi c", "bc"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Expanded(c.input), c.expected) << c.input;
    Expectclosed();
  }
  EXPECT_EQ(Varused, used);
  EXPECT_EQ(History, Historyspotless);
}

TEST_F(Conditionaltest, AConditionalLeftOpenByAMacroStaysOnTheStack) {
  Def("open", "{\\iftrue}");
  // The inner conditional opened by \open takes the else part and the end.
  EXPECT_EQ(Expanded("\\iftrue \\open \\else A\\fi B"), "B");
  ASSERT_NE(Condptr, 0);
  EXPECT_EQ(Iflimit, Limitelse);
  EXPECT_EQ(Curif, Condalwaystrue);
  EXPECT_EQ(Link(Condptr), 0);  // exactly one is still open
  EXPECT_EQ(Expanded("C\\fi D"), "CD");
  Expectclosed();
}

TEST_F(Conditionaltest, CaseSelectionReadsTheNthAlternativeOrTheElsePart) {
  const Case cases[] = {
      {"\\ifcase 0 a\\or b\\or c\\else d\\fi e", "ae"},
      {"\\ifcase 1 a\\or b\\or c\\else d\\fi e", "be"},
      {"\\ifcase 2 a\\or b\\or c\\else d\\fi e", "ce"},
      {"\\ifcase 5 a\\or b\\or c\\else d\\fi e", "de"},
      {"\\ifcase -1 a\\or b\\or c\\else d\\fi e", "de"},
      {"\\ifcase 5 a\\or b\\fi e", "e"},
      {"\\ifcase 1 \\iffalse x\\or y\\fi\\or b\\else c\\fi e", "be"},
      {"\\ifcase 0 \\ifcase 1 a\\or b\\fi\\or c\\fi e", "be"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Expanded(c.input), c.expected) << c.input;
    Expectclosed();
  }
  EXPECT_EQ(History, Historyspotless);
}

TEST_F(Conditionaltest, StrayClosingCommandsAreReportedAndSkippingGoesOn) {
  // A separator in the skipped part of an ordinary conditional.
  EXPECT_EQ(Expanded("\\iffalse a\\or b\\else c\\fi d"), "cd");
  EXPECT_TRUE(Printed(Pooltext(774) + "\\" + Pooltext(772)));
  Expectclosed();
  // A separator or a second else after the true part.
  EXPECT_EQ(Expanded("\\iftrue a\\or b\\fi c"), "abc");
  EXPECT_EQ(Expanded("\\iftrue a\\else b\\else c\\fi d"), "ad");
  EXPECT_EQ(Expanded("\\iffalse a\\else b\\else c\\fi d"), "bcd");
  EXPECT_EQ(Errorcount, 3);
  Expectclosed();
}

TEST_F(Conditionaltest, NumberAndDimensionRelations) {
  const Case cases[] = {
      {"\\ifnum 1<2 T\\else F\\fi", "T"},
      {"\\ifnum 2<1 T\\else F\\fi", "F"},
      {"\\ifnum 3=3 T\\else F\\fi", "T"},
      {"\\ifnum -3 > -4 T\\else F\\fi", "T"},
      {"\\ifnum 10>10 T\\else F\\fi", "F"},
      {"\\ifdim 3pt>2pt T\\else F\\fi", "T"},
      {"\\ifdim 2pt=2pt T\\else F\\fi", "T"},
      {"\\ifdim -1pt<-2pt T\\else F\\fi", "F"},
      {"\\ifodd -3 T\\else F\\fi", "T"},
      {"\\ifodd 4 T\\else F\\fi", "F"},
      {"\\ifodd 0 T\\else F\\fi", "F"},
      {"\\ifodd 7 T\\else F\\fi", "T"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Expanded(c.input), c.expected) << c.input;
    Expectclosed();
  }
  EXPECT_EQ(History, Historyspotless);
}

TEST_F(Conditionaltest, AMissingRelationIsTakenAsEquals) {
  EXPECT_EQ(Expanded("\\ifnum 2 2 T\\else F\\fi"), "T");
  EXPECT_TRUE(Printed(Pooltext(778)));
  EXPECT_EQ(Errorcount, 1);
  Expectclosed();
}

TEST_F(Conditionaltest, CharacterAndCategoryTests) {
  Def("x", "{a}");
  Def("y", "{b}");
  Def("t", "{}");
  Eqtb[Activebase + '~'] = Eqtb[Cs("t")];   // the active tilde is a macro too
  ++Tokenrefcount(Equiv(Activebase + '~'));
  const Case cases[] = {
      {"\\if aaT\\else F\\fi", "T"},
      {"\\if abT\\else F\\fi", "F"},
      {"\\ifcat abT\\else F\\fi", "T"},
      {"\\ifcat a1T\\else F\\fi", "F"},
      {"\\if\\x aT\\else F\\fi", "T"},        // the test expands its operands
      {"\\ifcat\\x\\y T\\else F\\fi", "T"},
      {"\\if\\relax\\relax T\\else F\\fi", "T"},   // neither is a character
      {"\\if a\\relax T\\else F\\fi", "F"},
      {"\\if\\noexpand~\\noexpand~T\\else F\\fi", "T"},   // unexpandable active characters
      {"\\ifcat\\noexpand~\\noexpand~T\\else F\\fi", "T"},
      {"\\ifcat\\noexpand~aT\\else F\\fi", "F"},
      {"\\ifcat\\noexpand\\x\\relax T\\else F\\fi", "T"},   // a name is no character
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Expanded(c.input), c.expected) << c.input;
    Expectclosed();
  }
  EXPECT_EQ(History, Historyspotless);
}

TEST_F(Conditionaltest, SameMeaningComparesCommandsAndMacroTexts) {
  Def("m", "#1{a#1}");
  Def("n", "#1{a#1}");
  Def("d", "#1{b#1}");
  Def("l", "#1{a#1}", Cmdlongcall);
  Def("o", "{a}", Cmdoutercall);
  const Case cases[] = {
      {"\\ifx aaT\\else F\\fi", "T"},
      {"\\ifx abT\\else F\\fi", "F"},
      {"\\ifx\\m\\m T\\else F\\fi", "T"},
      {"\\ifx\\m\\n T\\else F\\fi", "T"},   // same text, different lists
      {"\\ifx\\m\\d T\\else F\\fi", "F"},
      {"\\ifx\\m\\l T\\else F\\fi", "F"},   // a long macro has another command
      {"\\ifx\\undefinedA\\undefinedB T\\else F\\fi", "T"},
      {"\\ifx\\relax\\par T\\else F\\fi", "F"},
      {"\\ifx\\fi\\fi T\\else F\\fi", "T"},   // not expanded, so not closing
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Expanded(c.input), c.expected) << c.input;
    Expectclosed();
  }
  // An outer macro compared is no runaway: nothing is being absorbed.
  EXPECT_EQ(Expanded("\\ifx\\o\\o T\\else F\\fi"), "T");
  EXPECT_EQ(History, Historyspotless);
}

TEST_F(Conditionaltest, ModeBoxAndStreamTests) {
  const std::string modes = "\\ifvmode V\\fi\\ifhmode H\\fi\\ifmmode M\\fi\\ifinner I\\fi";
  EXPECT_EQ(Expanded(modes), "V");
  Curlist.Mode = Modeinnerhorizontal;
  EXPECT_EQ(Expanded(modes), "HI");
  Curlist.Mode = Modemath;
  EXPECT_EQ(Expanded(modes), "M");
  Curlist.Mode = Modeinnervertical;
  EXPECT_EQ(Expanded(modes), "VI");
  Curlist.Mode = Modevertical;

  const std::string boxes = "\\ifvoid5 0\\fi\\ifhbox5 h\\fi\\ifvbox5 v\\fi";
  EXPECT_EQ(Expanded(boxes), "0");
  const int32_t b = Newnullbox();
  Equiv(Boxregbase + 5) = static_cast<Halfword>(b);
  EXPECT_EQ(Expanded(boxes), "h");
  Nodetype(b) = Vboxnode;
  EXPECT_EQ(Expanded(boxes), "v");
  Equiv(Boxregbase + 5) = 0;
  Freenode(b, Boxnodesize);

  EXPECT_EQ(Expanded("\\ifeof3 C\\else O\\fi"), "C");   // streams start closed
  Readopen[3] = Readnormal;
  EXPECT_EQ(Expanded("\\ifeof3 C\\else O\\fi"), "O");
  Readopen[3] = Readclosed;
  Expectclosed();
}

TEST_F(Conditionaltest, AClosingCommandReachedWhileTheTestIsScannedWaitsForIt) {
  // The end or else part swallowed by the number scan is held back behind
  // a do-nothing token and closes the conditional after the test.
  EXPECT_EQ(Expanded("\\ifodd 1\\fi a"), "\\relax a");
  Expectclosed();
  EXPECT_EQ(Expanded("\\ifodd 2\\else b\\fi c"), "bc");
  Expectclosed();
  EXPECT_EQ(Expanded("\\ifnum 1=1\\else b\\fi c"), "\\relax c");
  Expectclosed();
  EXPECT_EQ(History, Historyspotless);
}

TEST_F(Conditionaltest, ConditionalsOpenedDuringATestKeepTheirOwnLimits) {
  // \m opens a conditional while the first number is scanned; it is still
  // open above the outer one when the outer test is decided.
  Def("m", "{\\iftrue 1}");
  Def("sp", "{ }");
  EXPECT_EQ(Expanded("\\ifnum\\m=1 a\\else b\\fi c\\fi d"), "acd");
  Expectclosed();
  EXPECT_EQ(Expanded("\\ifnum\\m=2 a\\else b\\fi c\\fi d"), "d");
  Expectclosed();
  EXPECT_EQ(Expanded("\\ifcase\\m\\sp a\\or b\\fi c\\or e\\fi f"), "ef");
  Expectclosed();
  EXPECT_EQ(History, Historyspotless);
}

TEST_F(Conditionaltest, TracingShowsEveryDecisionAndCaseNumber) {
  Parcommandtrace() = 2;
  EXPECT_EQ(Expanded("\\iftrue a\\fi\\iffalse b\\fi\\ifcase 2 c\\or d\\or e\\fi"), "ae");
  const std::string t = Terminaltext();
  EXPECT_NE(t.find(Pooltext(776)), std::string::npos) << t;
  EXPECT_NE(t.find(Pooltext(777)), std::string::npos) << t;
  EXPECT_NE(t.find(Pooltext(780) + "2}"), std::string::npos) << t;
}

TEST_F(Conditionaltest, ChangingTheLimitOfAConditionalNotOnTheStackIsAnInternalError) {
  vokharness::Setterminalline("\\iftrue\\iftrue\\end");
  Collect();
  const int32_t inner = Condptr, outer = Link(Condptr);
  Changeiflimi(Limitor, inner);
  EXPECT_EQ(Iflimit, Limitor);
  Changeiflimi(Limitend, outer);
  EXPECT_EQ(Nodetype(inner), Limitend);   // the outer one's limit is saved in the inner node
  EXPECT_THROW(Changeiflimi(Limitend, 12345), Jumpoutsignal);
  EXPECT_TRUE(Printed(Pooltext(754)));
}

}  // namespace
