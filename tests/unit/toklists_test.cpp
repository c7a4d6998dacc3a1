// Token lists: definitions' parameter texts and bodies with their errors,
// balanced and expanded texts, the printed values of registers, the
// conversion commands, and lines read from read streams and the terminal.
#include <string>
#include <vector>

#include "harness.h"

#include "executive/primitives.h"
#include "foundation/errors.h"
#include "foundation/lists.h"
#include "foundation/memory.h"
#include "foundation/nodes.h"
#include "foundation/strings.h"
#include "input/commands.h"
#include "input/eqtb.h"
#include "input/expand.h"
#include "input/filenames.h"
#include "input/inputstack.h"
#include "input/savestack.h"
#include "input/scanner.h"
#include "input/scanning.h"
#include "input/toklists.h"
#include "output/fonts.h"
#include "platform/platform.h"

namespace {

using namespace vok;
using namespace vokharness;
using Toks = std::vector<int32_t>;

// Tokens by the encoding rules.
int32_t L(char c) { return Cmdletter * 256 + static_cast<unsigned char>(c); }
int32_t O(char c) { return Cmdotherchar * 256 + static_cast<unsigned char>(c); }
constexpr int32_t M = Matchtokenbase + '#';     // a parameter written with #
constexpr int32_t E = Endmatchtoken;
constexpr int32_t P = Cmdparamchar * 256 + '#';  // a parameter character in a body
constexpr int32_t LB = Leftbracetoken;
constexpr int32_t RB = Rightbracetoken;
constexpr int32_t SP = Spacetoken;
int32_t R(int32_t k) { return Cmdparamref * 256 + k; }
int32_t Cstok(const std::string& name) { return Cstokenbase + Cs(name); }

// The other characters and spaces of a printed text.
Toks Printedtoks(const std::string& s) {
  Toks t;
  for (char c : s) t.push_back(c == ' ' ? SP : O(c));
  return t;
}

Toks List(int32_t p) {
  Toks t;
  for (; p != 0; p = Link(p)) t.push_back(Info(p));
  return t;
}

class Toklisttest : public vokharness::Enginetest {
 protected:
  void SetUp() override {
    Enginetest::SetUp();
    Documentcodes();
  }
  // Absorbs a definition of \q from text; its tokens after the reference node.
  Toks Define(const std::string& text) {
    Toline();
    vokharness::Setterminalline(text);
    Curcs = Cs("q");
    const int32_t tail = Scantoks(true, false);
    EXPECT_EQ(Link(tail), 0);
    EXPECT_EQ(Scannerstatu, Scannernormal);
    return List(Link(Defref));
  }
  // The text a conversion command inserts, read off the inserted list.
  Toks Converted(const std::string& text) {
    Toline();
    vokharness::Setterminalline(text + "\\end");
    Getnext();
    Expand();
    EXPECT_EQ(Curinput.Index, Tokinserted);
    const Toks t = List(Curinput.Start);
    Endtokenlist();
    Getxtoken();
    EXPECT_EQ(Curcmd, Cmdendjob) << text;   // the argument was read exactly
    return t;
  }
  // The value of the quantity named by text, as Thetoks makes it.
  Toks Value(const std::string& text) {
    Toline();
    vokharness::Setterminalline(text + "\\end");
    const int32_t tail = Thetoks();
    EXPECT_EQ(Link(tail), 0);
    const Toks t = List(Link(Templisthead));
    Flushlist(Link(Templisthead));
    Getxtoken();
    EXPECT_EQ(Curcmd, Cmdendjob) << text;   // the quantity was read exactly
    return t;
  }
  // Opens read stream k on a file of the test's directory.
  void Openstream(int32_t k, const std::string& name, const std::string& contents) {
    Putfile(name, contents);
    ASSERT_TRUE(platform::Openread(Readfile[k], name.c_str()));
    Readopen[k] = Readjustopened;
  }
  Toks Read(int32_t n) {
    Readtoks(n, Cs("r"));
    EXPECT_EQ(Curval, Defref);
    EXPECT_EQ(Scannerstatu, Scannernormal);
    EXPECT_EQ(Inputptr, 0);
    EXPECT_EQ(Inopen, 0);
    return List(Link(Curval));
  }
};

TEST_F(Toklisttest, DefinitionsStoreMatchTokensAndParameterReferences) {
  struct Case {
    const char* text;
    Toks expected;
    int32_t errors;
    int32_t message;
  };
  Eqdefine(Cs("bgroup"), Cmdleftbrace, '{');
  const Case cases[] = {
      {"#1#2{a#1b#2}", {M, M, E, L('a'), R(1), L('b'), R(2)}, 0, 0},
      {"x.{y}", {L('x'), O('.'), E, L('y')}, 0, 0},
      {"#1{x##y}", {M, E, L('x'), P, L('y')}, 0, 0},
      // The brace after the last parameter character ends the text and the body.
      {"a#1#{b}", {L('a'), M, LB, E, L('b'), LB}, 0, 0},
      // Only a brace character ends it so: a control sequence meaning a left
      // brace is an out-of-sequence parameter number, then a delimiter.
      {"#\\bgroup{}", {M, Cstok("bgroup"), E}, 1, 744},
      // Out of sequence: numbered in order anyway, the digit read again as a delimiter.
      {"#2{}", {M, O('2'), E}, 1, 744},
      // A tenth parameter: its character is dropped, the token after it kept.
      {"#1#2#3#4#5#6#7#8#9#a{}", {M, M, M, M, M, M, M, M, M, L('a'), E}, 1, 742},
      // A reference to no parameter keeps the parameter character.
      {"#1{#3}", {M, E, P, O('3')}, 1, 747},
      {"{#}", {E, P}, 1, 747},
      // No body: an empty one.
      {"#1}", {M, E}, 1, 655},
  };
  for (const Case& c : cases) {
    Errorcount = 0;
    Clearterminal();
    EXPECT_EQ(Define(c.text), c.expected) << c.text;
    EXPECT_EQ(Errorcount, c.errors) << c.text;
    if (c.message != 0) {
      EXPECT_TRUE(Printed(Pooltext(c.message))) << c.text;
    }
    EXPECT_EQ(Alignstate, 1000000) << c.text;
    EXPECT_EQ(Tokenrefcount(Defref), 0);
    Flushlist(Defref);
  }
}

TEST_F(Toklisttest, BalancedTextsKeepInnerBracesAndExpandOnRequest) {
  vokharness::Setterminalline("{a{b}c}");
  Scantoks(false, false);
  EXPECT_EQ(List(Link(Defref)), (Toks{L('a'), LB, L('b'), RB, L('c')}));
  EXPECT_EQ(Scannerstatu, Scannernormal);

  Def("x", "{X}", Cmdcall);
  vokharness::Setterminalline("{\\x}");
  Scantoks(false, false);
  Equiv(Toksregbase + 0) = static_cast<Halfword>(Defref);
  // Expanded: the macro gives X, the register's value goes in unexpanded,
  // and the no-expansion command keeps the macro.
  vokharness::Setterminalline("{\\x\\the\\toks0 \\noexpand\\x y}");
  const int32_t tail = Scantoks(false, true);
  EXPECT_EQ(List(Link(Defref)), (Toks{L('X'), Cstok("x"), Cstok("x"), L('y')}));
  EXPECT_EQ(Info(tail), L('y'));
  EXPECT_EQ(History, Historyspotless);
}

TEST_F(Toklisttest, TheValueOfARegisterBecomesOtherCharactersAndSpaces) {
  Intval(Eqtb[Countregbase + 5]) = -42;
  Intval(Eqtb[Dimenregbase + 10]) = 98304;   // 1.5pt
  Intval(Eqtb[loc::Parmagnification]) = 2000;
  const int32_t g = Newspec(Zeroglue);
  Width(g) = 2 * 65536;
  Stretch(g) = 65536;
  Stretchorder(g) = Orderinfinite1;
  Shrink(g) = 3 * 65536;
  Equiv(Skipregbase + 3) = static_cast<Halfword>(g);
  const int32_t mu = Newspec(Zeroglue);
  Width(mu) = 65536;
  Equiv(Muskipregbase + 1) = static_cast<Halfword>(mu);

  struct Case {
    const char* input;
    std::string printed;
  };
  const Case cases[] = {
      {"\\count5", "-42"},
      {"\\dimen10", "1.5" + Pooltext(395)},
      {"\\skip3", "2.0" + Pooltext(395) + Pooltext(310) + "1.0" + Pooltext(309) + Pooltext(311) +
                      "3.0" + Pooltext(395)},
      {"\\muskip1", "1.0" + Pooltext(335)},
      {"\\mag", "2000"},
  };
  for (const Case& c : cases) EXPECT_EQ(Value(c.input), Printedtoks(c.printed)) << c.input;
  EXPECT_EQ(Specrefcount(g), 0);   // the reference taken for printing is given back
  EXPECT_EQ(Specrefcount(mu), 0);
  // Through expansion, the value is read as ordinary input.
  EXPECT_EQ(Expanded("\\the\\count5 x"), "-42x");
}

TEST_F(Toklisttest, TheValueOfATokenRegisterIsACopyOfItsList) {
  Def("x", "{X}", Cmdcall);
  vokharness::Setterminalline("{a\\x}");
  Scantoks(false, false);
  const int32_t list = Defref;
  Equiv(Toksregbase + 2) = static_cast<Halfword>(list);
  EXPECT_EQ(Value("\\toks2"), (Toks{L('a'), Cstok("x")}));
  EXPECT_EQ(List(Link(list)), (Toks{L('a'), Cstok("x")}));   // a copy: the register keeps its list
  EXPECT_EQ(Tokenrefcount(list), 0);
  EXPECT_EQ(Expanded("[\\the\\toks2]"), "[aX]");
  // An empty register gives nothing.
  Toline();
  vokharness::Setterminalline("\\toks7\\end");
  EXPECT_EQ(Thetoks(), Templisthead);
  EXPECT_EQ(Link(Templisthead), 0);
}

TEST_F(Toklisttest, PoolTextsBecomeTokensAndLeaveThePool) {
  const int32_t b = Poolptr;
  Strroom(3);
  Appendchar('a');
  Appendchar(' ');
  Appendchar('b');
  const int32_t tail = Strtoks(b);
  EXPECT_EQ(List(Link(Templisthead)), (Toks{O('a'), SP, O('b')}));
  EXPECT_EQ(Info(tail), O('b'));
  EXPECT_EQ(Poolptr, b);
  EXPECT_EQ(Strtoks(b), Templisthead);   // nothing to convert
  EXPECT_EQ(Link(Templisthead), 0);
}

TEST_F(Toklisttest, ConversionsInsertTheirPrintedText) {
  Def("x", "{X}", Cmdcall);
  struct Case {
    const char* input;
    std::string printed;
  };
  const Case cases[] = {
      {"\\number -0042 ", "-42"},
      {"\\romannumeral 1984 ", "mcmlxxxiv"},
      {"\\romannumeral 0 ", ""},
      {"\\string\\foo", "\\foo"},
      {"\\string\\ ", "\\ "},
      {"\\string a", "a"},
      {"\\string~", "~"},
      {"\\meaning\\x", Pooltext(1247) + ":" + Pooltext(554) + "X"},
  };
  for (const Case& c : cases) EXPECT_EQ(Converted(c.input), Printedtoks(c.printed)) << c.input;

  // The meaning of a character names its category and the character.
  const Toks letter = Converted("\\meaning a");
  ASSERT_FALSE(letter.empty());
  EXPECT_EQ(letter.back(), O('a'));

  Curval = 0;
  EXPECT_EQ(Converted("\\fontname\\nullfont"), Printedtoks(Pooltext(Fontname[0])));
  EXPECT_EQ(History, Historyspotless);
}

TEST_F(Toklisttest, TheJobNameBeforeAnyFileOpensTheLog) {
  ASSERT_EQ(Jobname, 0);
  const Toks t = Converted("\\jobname");
  ASSERT_NE(Jobname, 0);
  EXPECT_TRUE(Logopened);
  EXPECT_EQ(t, Printedtoks(Pooltext(Jobname)));
}

TEST_F(Toklisttest, ReadStreamsDeliverBalancedLinesThenTheTerminal) {
  Parlinetermchar() = 13;   // a line end is a space, an empty line a paragraph end
  Openstream(2, "r.txt", "a{b\nc}d\n\ne f\n");
  EXPECT_EQ(Read(2), (Toks{E, L('a'), LB, L('b'), SP, L('c'), RB, L('d'), SP}));
  EXPECT_EQ(Readopen[2], Readnormal);
  EXPECT_EQ(Read(2), (Toks{E, Partoken}));
  EXPECT_EQ(Read(2), (Toks{E, L('e'), SP, L('f'), SP}));
  EXPECT_EQ(Read(2), (Toks{E, Partoken}));   // the end of the file reads as an empty line
  EXPECT_EQ(Readopen[2], Readclosed);
  EXPECT_EQ(Alignstate, 1000000);

  // A closed stream reads the terminal, with the name as the prompt.
  Feedterminal({"xyz"});
  EXPECT_EQ(Read(2), (Toks{E, L('x'), L('y'), L('z'), SP}));
  EXPECT_TRUE(Printed("\\r="));
  EXPECT_EQ(History, Historyspotless);
}

TEST_F(Toklisttest, AnUnmatchedRightBraceEndsTheLineAndAnOpenBraceTheFile) {
  Parlinetermchar() = 13;
  Openstream(4, "s.txt", "a}b c\nnext\n");
  EXPECT_EQ(Read(4), (Toks{E, L('a')}));
  EXPECT_EQ(Alignstate, 1000000);
  EXPECT_EQ(Read(4), (Toks{E, L('n'), L('e'), L('x'), L('t'), SP}));
  EXPECT_EQ(Errorcount, 0);

  Openstream(5, "t.txt", "a{b\n");
  EXPECT_EQ(Read(5), (Toks{E, L('a'), LB, L('b'), SP, Partoken}));
  EXPECT_TRUE(Printed(Pooltext(752)));
  EXPECT_EQ(Errorcount, 1);
  EXPECT_EQ(Readopen[5], Readclosed);
  EXPECT_EQ(Alignstate, 1000000);
}

TEST_F(Toklisttest, TerminalReadsPromptOnceAndContinueWithTheEmptyPrompt) {
  Parlinetermchar() = 13;
  Feedterminal({"a{", "b}", "c{", "d}"});
  // A stream number outside 0..15 is the terminal, prompted with the name.
  EXPECT_EQ(Read(16), (Toks{E, L('a'), LB, SP, L('b'), RB, SP}));
  std::string t = Terminaltext();
  EXPECT_EQ(t.find("\\r="), t.rfind("\\r="));
  ASSERT_NE(t.find("\\r="), std::string::npos);
  Clearterminal();
  // A negative number reads without the name.
  EXPECT_EQ(Read(-1), (Toks{E, L('c'), LB, SP, L('d'), RB, SP}));
  EXPECT_FALSE(Printed("\\r="));
}

TEST_F(Toklisttest, ReadingTheTerminalWithoutInteractionIsFatal) {
  Openlog();
  Interaction = Interactionnonstop;
  EXPECT_THROW(Readtoks(5, Cs("r")), Jumpoutsignal);
  EXPECT_NE(Logtext().find(Pooltext(751)), std::string::npos);   // the help of the emergency stop
  EXPECT_EQ(History, Historyfatal);
}

}  // namespace
