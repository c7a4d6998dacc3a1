// The input stack: backing up tokens, starting and ending levels, the
// capacity stops, and the two-line context display at its widths.
#include <string>
#include <vector>

#include "harness.h"

#include "foundation/errors.h"
#include "foundation/fileio.h"
#include "foundation/memory.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "foundation/strings.h"
#include "input/commands.h"
#include "input/eqtb.h"
#include "input/hash.h"
#include "input/inputstack.h"
#include "input/scanner.h"

namespace {

using namespace vokharness;

using namespace vok;

constexpr int32_t Letter(char c) { return Cmdletter * 256 + c; }

class Inputstacktest : public vokharness::Enginetest {
 protected:
  void SetUp() override {
    Enginetest::SetUp();
    History = Historyspotless;
  }

  // A line level of a file (name string) with the given text, its
  // end-of-line character appended, and loc after `read` characters.
  void Pushfileline(const std::string& text, int32_t read, int32_t line) {
    Beginfilerea();
    Curinput.Name = static_cast<uint16_t>(Makestr("ctx.vok"));
    Line = line;
    Last = First;
    for (char c : text) Buffer[Last++] = static_cast<unsigned char>(c);
    Curinput.Limit = static_cast<uint16_t>(Last);
    if (Parlinetermchar() >= 0 && Parlinetermchar() <= 255) Buffer[Curinput.Limit] = Parlinetermchar();
    else --Curinput.Limit;
    First = Curinput.Limit + 1;
    Curinput.Loc = static_cast<uint16_t>(Curinput.Start + read);
  }

  // A macro body: parameter text ended, then the tokens; loc at `read`.
  int32_t Pushmacro(int32_t cs, const std::vector<int32_t>& body, int read) {
    std::vector<int32_t> all = {Endmatchtoken};
    all.insert(all.end(), body.begin(), body.end());
    const int32_t ref = Stored(Makelist(all));
    Begintokenli(ref, Tokmacro);
    Curinput.Name = static_cast<uint16_t>(cs);
    Curinput.Loc = static_cast<uint16_t>(Nth(Link(Link(ref)), read));
    return ref;
  }

  // The context display alone, from the start of a terminal line.
  std::string Context() {
    if (Termoffset > 0) Println();
    Clearterminal();
    Showcontext();
    return Terminaltext();
  }
};

TEST_F(Inputstacktest, AnErrorInAMacroInsideAFileShowsBothLevels) {
  const int32_t foo = Cs("foo");
  const int32_t relax = Cs("relax");
  Pushfileline("abc def ghi", 4, 7);
  Pushmacro(foo, {Letter('a'), Letter('b'), Cstokenbase + relax, Letter('c')}, 2);
  Clearterminal();
  Printnl(262);
  Printchar('X');
  Printchar('.');
  // The macro's label is a line end and its name (5 characters), then
  // the parameter-text mark and "ab" read (4): the rest is indented by 9.
  const std::string expected = Pooltext(262) + "X.\n" +
                               "\\foo " + Pooltext(554) + "ab\n" +
                               std::string(5 + Pooltext(554).size() + 2, ' ') + "\\relax c\n" +
                               Pooltext(575) + "7 abc \n" +
                               std::string(Pooltext(575).size() + 2 + 4, ' ') + "def ghi";
  Showcontext();
  EXPECT_EQ(Terminaltext(), expected);
  EXPECT_EQ(Baseptr, 1);  // the file level, the last one shown
  EXPECT_EQ(Inputptr, 2);
  EXPECT_EQ(Curinput.Index, Tokmacro);  // the current level is back
}

TEST_F(Inputstacktest, AShortReadLineFitsTheFirstLine) {
  // 30 characters read: the label and all of them fit in 42 columns.
  const std::string text = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";
  Pushfileline(text, 30, 1234567);
  const std::string label = Pooltext(575) + "1234567 ";
  ASSERT_LE(label.size() + 30, 42u);
  EXPECT_EQ(Context(), label + text.substr(0, 30) + "\n" + std::string(label.size() + 30, ' ') +
                           text.substr(30));
}

TEST_F(Inputstacktest, ALongLineIsCutOnBothSidesOfTheSplit) {
  std::string text;
  for (int i = 0; i < 150; ++i) text += static_cast<char>('a' + i % 26);
  Pushfileline(text, 100, 12);
  const std::string label = Pooltext(575) + "12 ";
  const std::size_t l = label.size();
  // First line: the label, "...", the last 39 - l characters read (42 in
  // all). Second line: 42 blanks, then 72 - 42 - 3 = 27 characters and "...".
  const std::string first = label + Pooltext(275) + text.substr(100 - (39 - l), 39 - l);
  const std::string second = std::string(42, ' ') + text.substr(100, 27) + Pooltext(275);
  ASSERT_EQ(Pooltext(275).size(), 3u);
  EXPECT_EQ(Context(), first + "\n" + second);
}

TEST_F(Inputstacktest, TheEndOfLineCharacterIsNotShown) {
  Pushfileline(std::string("a\x01z"), 1, 3);
  const std::string label = Pooltext(575) + "3 ";
  EXPECT_EQ(Context(), label + "a\n" + std::string(label.size() + 1, ' ') + "^^Az");
  Endfilereadi();
  // Without an end-of-line character the last typed character is shown.
  Parlinetermchar() = -1;
  Pushfileline("xy\r", 3, 3);
  EXPECT_EQ(Context(), label + "xy^^M\n" + std::string(label.size() + 5, ' '));
}

TEST_F(Inputstacktest, AFullyReadListAtTheTopShowsEverythingOnTheFirstLine) {
  Begintokenli(Makelist({Letter('x'), Letter('y')}), Tokbackedup);
  Curinput.Loc = 0;
  const std::string label = Pooltext(578);
  // Then the empty terminal line at the bottom.
  EXPECT_EQ(Context(), label + "xy\n" + std::string(label.size() + 2, ' ') + "\n" + Pooltext(572) +
                           " \n" + std::string(Pooltext(572).size() + 1, ' '));
}

TEST_F(Inputstacktest, LevelsBetweenTopAndBottomFollowTheContextLevelCount) {
  const int32_t foo = Cs("foo");
  Pushfileline("abc", 1, 5);
  Pushmacro(foo, {Letter('m')}, 0);
  Begintokenli(Makelist({Letter('r')}), Tokbackedup);
  Curinput.Loc = 0;  // fully read: never shown below the top
  Begintokenli(Makelist({Letter('i')}), Tokinserted);
  auto count = [](const std::string& s, const std::string& what) {
    int n = 0;
    for (std::size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
    return n;
  };
  struct Case {
    int32_t levels;
    bool macroshown;
    bool dots;
  };
  const std::string omitted = "\n" + Pooltext(275) + "\n";  // the line that marks levels left out
  for (const Case& c : std::vector<Case>{{-1, false, false}, {0, false, true}, {1, true, false}}) {
    Parerrorcontextlevels() = c.levels;
    const std::string out = Context();
    EXPECT_EQ(count(out, Pooltext(580)), 1) << c.levels << "\n" << out;             // the top
    EXPECT_EQ(count(out, Pooltext(575) + "5 "), 1) << c.levels << "\n" << out;      // the file
    EXPECT_EQ(count(out, "\\foo "), c.macroshown ? 1 : 0) << c.levels << "\n" << out;
    EXPECT_EQ(count(out, Pooltext(578)), 0) << c.levels << "\n" << out;
    EXPECT_EQ(count(out, omitted), c.dots ? 1 : 0) << c.levels << "\n" << out;
  }
}

TEST_F(Inputstacktest, TerminalAndReadLevelsHaveTheirLabels) {
  Setterminalline("t");
  Beginfilerea();  // an inserted terminal line
  Curinput.Limit = static_cast<uint16_t>(Curinput.Start - 1);
  Curinput.Loc = Curinput.Start;
  const std::string out = Context();
  EXPECT_EQ(out, Pooltext(573) + " \n" + std::string(Pooltext(573).size() + 1, ' ') + "\n" + Pooltext(572) +
                     " \n" + std::string(Pooltext(572).size() + 1, ' ') + "t");
  Curinput.Name = 17;
  EXPECT_EQ(Context().substr(0, Pooltext(574).size() + 3), Pooltext(574) + "*> ");
  Curinput.Name = 4;
  EXPECT_EQ(Context().substr(0, Pooltext(574).size() + 3), Pooltext(574) + "3> ");
}

TEST_F(Inputstacktest, BackingUpEndsFinishedListsButNotAVTemplate) {
  const int32_t foo = Cs("foo");
  Paramstack[0] = static_cast<uint16_t>(Makelist({Letter('p')}));
  Paramptr = 1;
  const int32_t ref = Pushmacro(foo, {Letter('m')}, 1);  // read to its end
  Curinput.Limit = 0;                                     // its argument is Paramstack[0]
  ASSERT_EQ(Curinput.Loc, 0);
  ASSERT_EQ(Tokenrefcount(ref), 1);
  Curtok = Letter('z');
  Backinput();
  EXPECT_EQ(Inputptr, 1);       // the finished body is gone
  EXPECT_EQ(Paramptr, 0);       // with its argument
  EXPECT_EQ(Tokenrefcount(ref), 0);
  EXPECT_EQ(Curinput.Index, Tokbackedup);
  EXPECT_EQ(Info(Curinput.Loc), Letter('z'));
  // A finished v template stays under the backed-up token.
  Begintokenli(Makelist({Letter('v')}), Tokvtemplate);
  Curinput.Loc = 0;
  Backinput();
  EXPECT_EQ(Inputptr, 3);
  EXPECT_EQ(Inputstack[2].Index, Tokvtemplate);
}

TEST_F(Inputstacktest, BackingUpABraceUndoesItsCount) {
  Pushfileline("", 0, 1);
  Curinput.Loc = static_cast<uint16_t>(Curinput.Limit + 1);
  Curinput.Name = 17;  // a used-up read line: Getnext stops there
  Alignstate = 10;
  Curtok = Leftbracetoken;
  Backinput();
  EXPECT_EQ(Alignstate, 9);
  Curtok = Rightbracetoken;
  Backinput();
  EXPECT_EQ(Alignstate, 10);
  Getnext();
  Getnext();
  EXPECT_EQ(Alignstate, 10);
  Curtok = Letter('a');
  Backinput();
  EXPECT_EQ(Alignstate, 10);
}

TEST_F(Inputstacktest, InsertedTokensCountAsInsertedText) {
  Interaction = Interactionscroll;
  Curtok = Letter('q');
  Inserror();
  EXPECT_EQ(Curinput.Index, Tokinserted);
  EXPECT_EQ(History, Historyerror);
  EXPECT_NE(Terminaltext().find(Pooltext(580)), std::string::npos);
  Backerror();
  EXPECT_EQ(Curinput.Index, Tokbackedup);
}

TEST_F(Inputstacktest, TracedTokenListsShowTheirNameAndTokens) {
  Partracemacros() = 2;
  const int32_t ref = Stored(Makelist({Letter('x'), Letter('y')}));
  Clearterminal();
  Begintokenli(ref, Tokmarktext);
  EXPECT_EQ(Curinput.Loc, Link(ref));
  EXPECT_EQ(Tokenrefcount(ref), 1);
  EXPECT_EQ(Terminaltext(), "\\" + Pooltext(349) + Pooltext(554) + "xy\n");
  Partracemacros() = 1;
  Clearterminal();
  Begintokenli(ref, Tokwritetext);
  EXPECT_EQ(Terminaltext(), "");
  EXPECT_EQ(Tokenrefcount(ref), 2);
}

TEST_F(Inputstacktest, TheEndOfAUTemplateEndsTheEntryOrIsFatal) {
  Openlog();
  Interaction = Interactionbatch;
  Begintokenli(Makelist({Letter('u')}), Tokutemplate);
  Alignstate = 500001;
  Endtokenlist();
  EXPECT_EQ(Alignstate, 0);
  EXPECT_EQ(Inputptr, 0);
  Begintokenli(Makelist({Letter('u')}), Tokutemplate);
  Alignstate = 500000;
  EXPECT_THROW(Endtokenlist(), Jumpoutsignal);
}

TEST_F(Inputstacktest, TheStacksStopAtTheirCapacities) {
  Openlog();
  Interaction = Interactionbatch;
  Curtok = Letter('a');
  for (int i = 0; i < 200; ++i) Backinput();
  EXPECT_EQ(Inputptr, 200);
  EXPECT_THROW(Backinput(), Jumpoutsignal);
  EXPECT_EQ(Maxinstack, 200);
  EXPECT_NE(Logtext().find(Pooltext(591) + "=200"), std::string::npos);
}

TEST_F(Inputstacktest, AtMostSixLineLevelsAreOpen) {
  Openlog();
  Interaction = Interactionbatch;
  for (int i = 1; i <= 6; ++i) {
    Beginfilerea();
    EXPECT_EQ(Curinput.Index, i);
    EXPECT_EQ(Curinput.Start, First);
  }
  EXPECT_THROW(Beginfilerea(), Jumpoutsignal);
  EXPECT_NE(Logtext().find(Pooltext(594) + "=6"), std::string::npos);
}

TEST_F(Inputstacktest, LineLevelsRestoreTheBufferAndLineNumber) {
  Line = 40;
  First = 17;
  Beginfilerea();
  Line = 3;
  First = 30;
  Endfilereadi();
  EXPECT_EQ(Line, 40);
  EXPECT_EQ(First, 17);
  EXPECT_EQ(Inopen, 0);
}

TEST_F(Inputstacktest, ClearingForAnErrorEndsUsedUpTerminalLines) {
  Setterminalline("");
  for (int i = 0; i < 2; ++i) {
    Beginfilerea();
    Curinput.Limit = static_cast<uint16_t>(Curinput.Start - 1);
    Curinput.Loc = Curinput.Start;  // used up
  }
  Clearforerro();
  EXPECT_EQ(Inputptr, 0);  // the bottom line stays
  EXPECT_EQ(Inopen, 0);
  // A terminal line that is not used up stays as well.
  Beginfilerea();
  Curinput.Limit = Curinput.Start;
  Curinput.Loc = Curinput.Start;
  Clearforerro();
  EXPECT_EQ(Inputptr, 1);
}

}  // namespace
