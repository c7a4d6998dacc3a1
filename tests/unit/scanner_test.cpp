// The token scanner: category codes and line states, superscript pairs,
// control-sequence names, end of line and end of file, token lists,
// outer macros in absorbed text, pausing, and the terminal at the bottom.
#include <string>
#include <vector>

#include "harness.h"

#include "executive/primitives.h"
#include "foundation/errors.h"
#include "foundation/fileio.h"
#include "foundation/memory.h"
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
#include "input/scanner.h"

namespace vok {
extern int32_t Curalign;   // the alignment builder's current column record
}  // namespace vok

namespace {

using namespace vokharness;

using namespace vok;

struct Tok {
  int32_t cmd, chr, cs;
  bool operator==(const Tok&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Tok& t) {
  return o << "(" << t.cmd << "," << t.chr << "," << t.cs << ")";
}


Tok L(char c) { return {Cmdletter, static_cast<unsigned char>(c), 0}; }
Tok O(int32_t c) { return {Cmdotherchar, c, 0}; }
Tok Ch(int32_t cmd, char c) { return {cmd, static_cast<unsigned char>(c), 0}; }
const Tok SP = {Cmdspace, 32, 0};
Tok Cs(int32_t p) { return {Eqtype(p), Equiv(p), p}; }
Tok Csname(const std::string& name) { return Cs(Lookup(name)); }

// Every token up to the end of the read-stream line at the bottom of the test.
std::vector<Tok> Readall() {
  std::vector<Tok> out;
  for (int n = 0; n < 100; ++n) {
    Getnext();
    if (Curcmd == 0 && Curchr == 0 && Curcs == 0) break;
    out.push_back({Curcmd, Curchr, Curcs});
  }
  return out;
}

std::vector<Tok> Scan(const std::string& text) {
  Pushline(text);
  std::vector<Tok> t = Readall();
  Endfilereadi();
  return t;
}

class Scannertest : public vokharness::Enginetest {
 protected:
  void SetUp() override {
    Enginetest::SetUp();
    Equiv(Catcodebase + '{') = Catleftbrace;
    Equiv(Catcodebase + '}') = Catrightbrace;
    Equiv(Catcodebase + '$') = Catmathshift;
    Equiv(Catcodebase + '&') = Cattab;
    Equiv(Catcodebase + '#') = Catparam;
    Equiv(Catcodebase + '^') = Catsuper;
    Equiv(Catcodebase + '_') = Catsub;
    Equiv(Catcodebase + '~') = Catactive;
    Interaction = Interactionscroll;  // errors do not wait for an answer
    History = Historyspotless;        // as when the main loop starts
  }
};

struct Linecase {
  const char* text;
  std::vector<Tok> tokens;
};

TEST_F(Scannertest, LinesBecomeTokensByCategoryAndState) {
  const Tok par = Cs(Parloc);
  EXPECT_EQ(par.cmd, Cmdparend);
  const Tok relax = Csname("relax");
  EXPECT_EQ(relax.cmd, Cmdrelax);
  EXPECT_EQ(relax.chr, Relaxnormal);
  const Tok active = Cs(Activebase + '~');
  const std::vector<Linecase> cases = {
      // Spaces: one token for a run in mid line, none at the start or
      // after a control word; the line end is a space in mid line.
      {"a b", {L('a'), SP, L('b'), SP}},
      {"  a", {L('a'), SP}},
      {"a    b", {L('a'), SP, L('b'), SP}},
      {"a ", {L('a'), SP}},
      {"\\relax   x", {relax, L('x'), SP}},
      {"\\relax", {relax}},
      // An empty line, or one of blanks only, is the paragraph end.
      {"", {par}},
      {"    ", {par}},
      // Control symbols: a blank after a non-letter symbol is kept; the
      // control space skips the blanks after it.
      {"\\% a", {Cs(Singlebase + '%'), SP, L('a'), SP}},
      {"\\  a", {Cs(Singlebase + ' '), L('a'), SP}},
      {"\\\\", {Cs(Singlebase + '\\'), SP}},
      // Comments drop the rest of the line with its end.
      {"a%b c", {L('a')}},
      {"% x", {}},
      // Braces, math shift, tab, parameter, superscript, subscript.
      {"{a}", {Ch(1, '{'), L('a'), Ch(2, '}'), SP}},
      {"$&#^_", {Ch(3, '$'), Ch(4, '&'), Ch(6, '#'), Ch(7, '^'), Ch(8, '_'), SP}},
      {" {}", {Ch(1, '{'), Ch(2, '}'), SP}},
      // Active characters.
      {"~ x", {active, SP, L('x'), SP}},
      // Superscript pairs: two hexadecimal digits, or one character +-64.
      {"^^41", {L('A'), SP}},
      {"^^4G", {L('t'), L('G'), SP}},
      {"^^4A", {L('t'), L('A'), SP}},
      {"^^AB", {O(1), L('B'), SP}},
      {"^^e9", {O(233), SP}},
      {"^^5crelax", {relax}},
      {"a^^@b", {L('a'), L('b'), SP}},   // code 0 is ignored
      {"a^^M b", {L('a'), SP}},          // code 13 ends the line
      {"a^^", {L('a'), L('M')}},         // the pair takes the end-of-line character
      {"^^", {L('M')}},
      {"^x", {Ch(7, '^'), L('x'), SP}},
      // Names may contain superscript pairs.
      {"\\re^^6cax", {relax}},
      {"\\^^41 x", {Cs(Singlebase + 'A'), L('x'), SP}},
      {"\\^^5c", {Cs(Singlebase + '\\'), SP}},
  };
  for (const Linecase& c : cases) {
    Alignstate = 1000000;
    EXPECT_EQ(Scan(c.text), c.tokens) << "line \"" << c.text << "\"";
    EXPECT_EQ(Alignstate, 1000000) << "line \"" << c.text << "\"";
    EXPECT_EQ(Inputptr, 0);
  }
}

TEST_F(Scannertest, BracesKeepTheAlignmentBalance) {
  Pushline("{{}");
  Getnext();
  EXPECT_EQ(Alignstate, 1000001);
  Getnext();
  EXPECT_EQ(Alignstate, 1000002);
  Getnext();
  EXPECT_EQ(Alignstate, 1000001);
}

TEST_F(Scannertest, NamesAreEnteredOnlyByGettoken) {
  const int32_t before = Cscount;
  EXPECT_EQ(Scan("\\vokfreshname"), std::vector<Tok>({Cs(Undefinedcs)}));
  EXPECT_EQ(Cscount, before);
  Pushline("\\vokfreshname x");
  Gettoken();
  EXPECT_NE(Curcs, Undefinedcs);
  EXPECT_EQ(Cscount, before + 1);
  EXPECT_EQ(Pooltext(Hashtext(Curcs)), "vokfreshname");
  EXPECT_EQ(Curtok, Cstokenbase + Curcs);
  EXPECT_EQ(Curcmd, Cmdundefined);
  EXPECT_TRUE(Nonewcontrol);
  Gettoken();
  EXPECT_EQ(Curtok, Cmdletter * 256 + 'x');
  // Once entered, the expanding scanner finds it too.
  const int32_t p = Lookup("vokfreshname");
  EXPECT_EQ(Scan("\\vokfreshname"), std::vector<Tok>({Cs(p)}));
}

TEST_F(Scannertest, SuperscriptPairsInANameRewriteTheLine) {
  Pushline("\\re^^6cax y");
  const int32_t start = Curinput.Start;
  const int32_t limit = Curinput.Limit;
  const int32_t first = First;
  Getnext();
  EXPECT_EQ(Curcs, Lookup("relax"));
  EXPECT_EQ(Curinput.Limit, limit - 3);
  EXPECT_EQ(First, first - 3);
  std::string line;
  for (int32_t k = start; k < Curinput.Limit; ++k) line += static_cast<char>(Buffer[k]);
  EXPECT_EQ(line, "\\relax y");
  EXPECT_EQ(Buffer[Curinput.Limit], 13);
  EXPECT_EQ(Readall(), std::vector<Tok>({L('y'), SP}));
}

TEST_F(Scannertest, WithoutEndOfLineCharacterLinesEndSilently) {
  Parlinetermchar() = -1;
  EXPECT_EQ(Scan("a"), std::vector<Tok>({L('a')}));
  EXPECT_EQ(Scan(""), std::vector<Tok>({}));
  EXPECT_EQ(Scan("a\\"), std::vector<Tok>({L('a'), Cs(Nullcs)}));
  // Another end-of-line character takes its own category.
  Parlinetermchar() = 'z';
  EXPECT_EQ(Scan("a"), std::vector<Tok>({L('a'), L('z')}));
}

TEST_F(Scannertest, AnInvalidCharacterIsReportedAndDropped) {
  const int32_t errors = Errorcount;
  EXPECT_EQ(Scan("a\x7f" "b"), std::vector<Tok>({L('a'), L('b'), SP}));
  EXPECT_EQ(History, Historyerror);
  EXPECT_EQ(Errorcount, errors + 1);
  EXPECT_TRUE(Deletionsall);
  const std::string out = Terminaltext();
  EXPECT_NE(out.find(Pooltext(262) + Pooltext(611) + "."), std::string::npos) << out;
}

TEST_F(Scannertest, TokenListsDeliverStoredTokensAndArguments) {
  const int32_t relax = Lookup("relax");
  Pushline("");
  Getnext();  // the paragraph end; the line is now used up
  // A macro body whose first argument is the list "y z".
  const int32_t arg = Makelist({Cmdletter * 256 + 'y', Cmdletter * 256 + 'z'});
  const int32_t ref = Getavail();
  Info(ref) = 0;
  Link(ref) = static_cast<Halfword>(Makelist({Endmatchtoken, Leftbracetoken, Cmdparamref * 256 + 1,
                                              Cstokenbase + relax, Rightbracetoken}));
  Begintokenli(ref, Tokmacro);
  Curinput.Name = static_cast<uint16_t>(relax);
  Curinput.Loc = Link(Link(ref));
  Paramstack[Paramptr] = static_cast<uint16_t>(arg);
  ++Paramptr;
  EXPECT_EQ(Tokenrefcount(ref), 1);
  EXPECT_EQ(Readall(), std::vector<Tok>({Ch(1, '{'), L('y'), L('z'), Cs(relax), Ch(2, '}')}));
  EXPECT_EQ(Alignstate, 1000000);
  EXPECT_EQ(Paramptr, 0);             // the argument went with the body
  EXPECT_EQ(Tokenrefcount(ref), 0);   // and the reference it took
  EXPECT_EQ(Inputptr, 1);
}

TEST_F(Scannertest, TheNoExpansionMarkerSuppressesAnExpandableToken) {
  const int32_t input = Lookup("input");
  ASSERT_EQ(Eqtype(input), Cmdinput);
  const int32_t relax = Lookup("relax");
  Pushline("");
  Getnext();
  Begintokenli(Makelist({Tokennoexpandmarker, Cstokenbase + input}), Tokbackedup);
  Getnext();
  EXPECT_EQ(Tok({Curcmd, Curchr, Curcs}), Tok({Cmdrelax, Relaxsuppressed, input}));
  EXPECT_EQ(Curinput.Loc, 0);
  // A token that is not expandable comes through as it is.
  Begintokenli(Makelist({Tokennoexpandmarker, Cstokenbase + relax}), Tokbackedup);
  Getnext();
  EXPECT_EQ(Tok({Curcmd, Curchr, Curcs}), Cs(relax));
}

TEST_F(Scannertest, ATabAtBraceLevelZeroInsertsTheColumnTemplate) {
  Openlog();
  // A column record whose stored command is not the omit command: its v
  // template is read instead of the tab.
  const int32_t record = Getnode(7);
  const int32_t vpart = Makelist({Cmdletter * 256 + 'v'});
  Vtemplate(record) = vpart;
  Columnend(record) = Cmdendv;
  Curalign = record;
  Alignstate = 0;
  Pushline("&x");
  Getnext();
  EXPECT_EQ(Tok({Curcmd, Curchr, Curcs}), L('v'));
  EXPECT_EQ(Columnend(record), '&');
  EXPECT_EQ(Alignstate, 1000000);
  EXPECT_EQ(Curinput.State, Statetokenlist);
  EXPECT_EQ(Curinput.Index, Tokvtemplate);
  // With the omit command stored, the fixed end-of-template list is read.
  Endtokenlist();
  Columnend(record) = Cmdomit;
  Alignstate = 0;
  Pushline("&");
  Getnext();
  EXPECT_EQ(Curcs, Frozenendtemplate);
  EXPECT_EQ(Curcmd, Cmdendtemplate);
  EXPECT_EQ(Curinput.Start, Omittemplate);
  // Inside a preamble, or outside every alignment, it is fatal.
  Endtokenlist();
  Interaction = Interactionbatch;
  Alignstate = 0;
  Scannerstatu = Scanneraligning;
  Pushline("&");
  EXPECT_THROW(Getnext(), Jumpoutsignal);
  Scannerstatu = Scannernormal;
  Curalign = 0;
  Alignstate = 0;
  Pushline("&");
  EXPECT_THROW(Getnext(), Jumpoutsignal);
  EXPECT_EQ(History, Historyfatal);
}

TEST_F(Scannertest, AnOuterMacroInAnArgumentIsARunaway) {
  const int32_t outer = Activebase + '~';
  Eqtype(outer) = Cmdoutercall;
  Warningindex = Lookup("relax");
  Scannerstatu = Scannermatching;
  Link(Templisthead) = 0;
  Pushline("~", 0);  // a terminal line inserted above the other input
  Getnext();
  EXPECT_EQ(Tok({Curcmd, Curchr, Curcs}), Tok({Cmdspace, 32, 0}));
  EXPECT_EQ(Longstate, Cmdoutercall);
  EXPECT_EQ(History, Historyerror);
  // The paragraph end is inserted, the macro is backed up behind it.
  EXPECT_EQ(Curinput.Index, Tokinserted);
  EXPECT_EQ(Info(Curinput.Start), Partoken);
  EXPECT_EQ(Link(Curinput.Start), 0);
  EXPECT_EQ(Inputstack[Inputptr - 1].Index, Tokbackedup);
  EXPECT_EQ(Info(Inputstack[Inputptr - 1].Start), Cstokenbase + outer);
  EXPECT_TRUE(Deletionsall);
  const std::string out = Terminaltext();
  EXPECT_NE(out.find(Pooltext(262) + Pooltext(603) + Pooltext(604) + Pooltext(610) + Pooltext(605) + "\\relax."),
            std::string::npos)
      << out;
}

TEST_F(Scannertest, AnOuterMacroInADefinitionOrPreambleGetsItsClosingTokens) {
  const int32_t outer = Activebase + '~';
  Eqtype(outer) = Cmdoutercall;
  Warningindex = Lookup("relax");
  struct Expect {
    int32_t status, what;
    std::vector<int32_t> inserted;
    int32_t alignstate;
  };
  const std::vector<Expect> cases = {
      {Scannerdefining, 568, {Rightbracetoken}, 1000000},
      {Scanneraligning, 570, {Tokenrowend, Rightbracetoken}, -1000000},
      {Scannerabsorbing, 571, {Rightbracetoken}, 1000000},
  };
  for (const Expect& c : cases) {
    Scannerstatu = c.status;
    Alignstate = 1000000;
    Link(Holdlisthead) = 0;
    Clearterminal();
    Pushline("~", 5);  // a read-stream line: the macro is not put back
    const int32_t below = Inputptr;
    Getnext();
    EXPECT_EQ(Curcmd, Cmdspace);
    EXPECT_EQ(Inputptr, below + 1) << "only the inserted list is new";
    std::vector<int32_t> got;
    for (int32_t p = Curinput.Start; p != 0; p = Link(p)) got.push_back(Info(p));
    EXPECT_EQ(got, c.inserted) << c.status;
    EXPECT_EQ(Curinput.Index, Tokinserted);
    EXPECT_EQ(Alignstate, c.alignstate);
    EXPECT_NE(Terminaltext().find(Pooltext(603) + Pooltext(604) + Pooltext(c.what) + Pooltext(605)),
              std::string::npos)
        << c.status << ": " << Terminaltext();
    Endtokenlist();
    Endfilereadi();
  }
}

TEST_F(Scannertest, AnOuterMacroInSkippedTextClosesTheConditional) {
  const int32_t outer = Activebase + '~';
  Eqtype(outer) = Cmdoutercall;
  Scannerstatu = Scannerskipping;
  Skipline = 42;
  Pushline("~", 0);
  Getnext();
  EXPECT_EQ(Curcmd, Cmdspace);
  EXPECT_EQ(Curinput.Index, Tokinserted);
  EXPECT_EQ(Info(Curinput.Start), Tokencondend);
  EXPECT_EQ(Info(Inputstack[Inputptr - 1].Start), Cstokenbase + outer);
  const std::string out = Terminaltext();
  EXPECT_NE(out.find(Pooltext(262) + Pooltext(596)), std::string::npos) << out;
  EXPECT_NE(out.find(Pooltext(597) + "42."), std::string::npos) << out;
  // Read on: the frozen conditional end, then the macro itself.
  Scannerstatu = Scannernormal;
  Getnext();
  EXPECT_EQ(Curcs, Frozencondend);
  Getnext();
  EXPECT_EQ(Curcs, outer);
}

class Filescantest : public Scannertest {
 protected:
  // Open a file as a new input level the way the input command does,
  // after a used-up read-stream line that marks the bottom of the test.
  void Openfile(const std::string& name, const std::string& contents) {
    Putfile(name, contents);
    Pushline("");
    Getnext();  // use the marker line up
    Beginfilerea();
    Setfilename(name);
    ASSERT_TRUE(Aopenin(Inputfile[Curinput.Index]));
    Curinput.Name = static_cast<uint16_t>(Makenamestri());
    ++Openparens;
    Curinput.State = Statenewline;
    Line = 1;
    Inputln(Inputfile[Curinput.Index], false);
    Firmupthelin();
    Buffer[Curinput.Limit] = Parlinetermchar();
    First = Curinput.Limit + 1;
    Curinput.Loc = Curinput.Start;
  }
};

TEST_F(Filescantest, AFileIsReadLineByLineAndClosedAtItsEnd) {
  Openfile("two.vok", "ab\n\ncd\n");
  Clearterminal();
  EXPECT_EQ(Readall(), std::vector<Tok>({L('a'), L('b'), SP, Cs(Parloc), L('c'), L('d'), SP}));
  EXPECT_EQ(Terminaltext(), ")");
  EXPECT_EQ(Openparens, 0);
  EXPECT_EQ(Inopen, 1);  // the marker line is left
  EXPECT_EQ(Line, 0);    // the enclosing line number is back
}

TEST_F(Filescantest, AForcedEndStopsTheFileAtTheNextLineEnd) {
  Openfile("three.vok", "a\nb\nc\n");
  Getnext();
  EXPECT_EQ(Curchr, 'a');
  Forceeof = true;
  EXPECT_EQ(Readall(), std::vector<Tok>({SP}));
  EXPECT_FALSE(Forceeof);
  EXPECT_EQ(Openparens, 0);
}

TEST_F(Filescantest, AFileEndingInSkippedTextClosesTheConditional) {
  Openfile("cond.vok", "x\n");
  Getnext();  // x
  Scannerstatu = Scannerskipping;
  Skipline = 1;
  Getnext();  // the line end: a space
  Getnext();  // the file ends
  EXPECT_EQ(Curcs, Frozencondend);
  EXPECT_EQ(History, Historyerror);
  const std::string out = Terminaltext();
  EXPECT_NE(out.find(")"), std::string::npos);
  EXPECT_NE(out.find(Pooltext(262) + Pooltext(596)), std::string::npos) << out;
  Scannerstatu = Scannernormal;
}

TEST_F(Filescantest, PausingLetsTheUserReplaceALine) {
  Parpauseperline() = 1;
  Interaction = Interactionerrorstop;
  Feedterminal({"xy", ""});
  Openfile("pause.vok", "ab\ncd\n");
  // The first line was replaced by "xy"; the empty answer keeps "cd".
  EXPECT_EQ(Readall(), std::vector<Tok>({L('x'), L('y'), SP, L('c'), L('d'), SP}));
  const std::string out = Terminaltext();
  EXPECT_NE(out.find("ab" + Pooltext(616)), std::string::npos) << out;
  EXPECT_NE(out.find("cd" + Pooltext(616)), std::string::npos) << out;
}

TEST_F(Scannertest, TheTerminalAtTheBottomIsAskedForMoreInput) {
  Openlog();
  Setterminalline("");
  Feedterminal({"hi"});
  Getnext();
  EXPECT_EQ(Curcs, Parloc);
  Clearterminal();
  Getnext();
  EXPECT_EQ(Tok({Curcmd, Curchr, Curcs}), L('h'));
  // The previous line was empty: the hint, then the prompt.
  EXPECT_EQ(Terminaltext(), Pooltext(614) + "\n*");
  Getnext();
  Getnext();
  EXPECT_EQ(Tok({Curcmd, Curchr, Curcs}), SP);
  // Without anyone to ask, the run stops.
  Interaction = Interactionnonstop;
  EXPECT_THROW(Getnext(), Jumpoutsignal);
  EXPECT_EQ(History, Historyfatal);
  EXPECT_NE(Logtext().find(Pooltext(615)), std::string::npos) << Logtext();
}

TEST_F(Scannertest, AnInsertedTerminalLineEndsWithoutAPrompt) {
  Openlog();
  Setterminalline("");
  Getnext();  // the bottom line is used up now
  Pushline("q", 0);
  Feedterminal({"z"});
  Getnext();
  EXPECT_EQ(Curchr, 'q');
  Getnext();
  EXPECT_EQ(Curcmd, Cmdspace);
  Clearterminal();
  Getnext();  // the inserted line ends, then the bottom asks for a line
  EXPECT_EQ(Inputptr, 0);
  EXPECT_EQ(Curchr, 'z');
  EXPECT_EQ(Terminaltext(), Pooltext(614) + "\n*");
}

}  // namespace
