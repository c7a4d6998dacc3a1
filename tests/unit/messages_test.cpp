// Messages and error messages with the line-room rule and the document's
// error help, case change, the show commands with their endings in each
// interaction, and opening and closing read streams. A small command loop
// stands in for main control.
#include <filesystem>
#include <string>

#include "harness.h"

#include "executive/assignments.h"
#include "executive/messages.h"
#include "foundation/errors.h"
#include "foundation/fileio.h"
#include "foundation/memory.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "foundation/strings.h"
#include "input/commands.h"
#include "input/eqtb.h"
#include "input/expand.h"
#include "input/hash.h"
#include "input/inputstack.h"
#include "input/savestack.h"
#include "input/scanner.h"
#include "input/toklists.h"

namespace {

using namespace vok;
using namespace vokharness;

std::size_t Occurrences(const std::string& text, const std::string& s) {
  std::size_t n = 0;
  for (std::size_t i = text.find(s); i != std::string::npos; i = text.find(s, i + 1)) ++n;
  return n;
}

class Messagetest : public vokharness::Enginetest {
 protected:
  void SetUp() override {
    Enginetest::SetUp();
    Documentcodes();
    Openlog();
  }

  // Performs the text, then the end command, through the harness's command
  // loop; characters and spaces come back as text.
  std::string Run(const std::string& text) { return vokharness::Runcommands(text, true); }
};

TEST_F(Messagetest, AMessageStartsANewLineOnlyWhenItDoesNotFit) {
  struct Case {
    int before;           // characters already on the terminal line
    int length;           // of the message
    bool newline;         // the message starts a new line
  };
  const Case cases[] = {
      {0, 5, false}, {3, 74, false}, {3, 75, true}, {40, 37, false}, {40, 38, true}, {0, 78, true},
  };
  for (const Case& c : cases) {
    Println();
    Clearterminal();
    for (int k = 0; k < c.before; ++k) Printchar('x');
    const std::string message = Repeat('m', c.length);
    Run("\\message{" + message + "}");
    // A new line even at the start of one: the message gets a line of its own.
    const std::string expected = Repeat('x', c.before) + (c.newline ? "\n" : c.before > 0 ? " " : "") + message;
    EXPECT_EQ(Terminaltext(), expected) << c.before << "+" << c.length;
  }
  // No blank at the start of a terminal line, unless the log line has text.
  Println();
  Selector = Selectorlogonly;
  Print(Emptystring);
  Printchar('q');
  Selector = Selectortermandlog;
  Clearterminal();
  Run("\\message{abc}");
  EXPECT_EQ(Terminaltext(), " abc");
  EXPECT_TRUE(Logged("q abc"));
  EXPECT_EQ(History, Historyspotless);
}

TEST_F(Messagetest, TheMessageIsExpandedAndItsStringDropped) {
  const int32_t strings = Strptr;
  const int32_t pool = Poolptr;
  Println();
  Clearterminal();
  Run("\\def\\x{X}\\message{a \\x b\\noexpand\\x}");
  EXPECT_EQ(Terminaltext(), "a Xb\\x ");
  EXPECT_EQ(Strptr, strings);
  EXPECT_EQ(Poolptr, pool);
}

TEST_F(Messagetest, ErrorMessagesGiveTheLongHelpOnceBelowErrorStop) {
  Run("\\def\\x{X}\\errmessage{Oops \\x}\\errmessage{again}");
  EXPECT_TRUE(Printed("! Oops X."));
  EXPECT_TRUE(Printed("! again."));
  const std::string log = Logtext();
  EXPECT_EQ(Occurrences(log, Pooltext(1230)), 1u);
  EXPECT_EQ(Occurrences(log, Pooltext(1233)), 1u);
  EXPECT_EQ(Occurrences(log, Pooltext(1229)), 1u);
  EXPECT_LT(log.find(Pooltext(1230)), log.find(Pooltext(1229)));
  EXPECT_TRUE(Longhelpseen);
  EXPECT_EQ(Errorcount, 2);
  EXPECT_EQ(History, Historyerror);
}

TEST_F(Messagetest, ErrorMessagesGiveTheLongHelpEveryTimeInErrorStop) {
  Interaction = Interactionerrorstop;
  Feedterminal({"H", "", "h", ""});
  Run("\\errmessage{one}\\errmessage{two}");
  EXPECT_EQ(Occurrences(Terminaltext(), Pooltext(1230)), 2u);
  EXPECT_FALSE(Longhelpseen);
  EXPECT_EQ(History, Historyerror);
}

TEST_F(Messagetest, TheErrorHelpParameterIsTheHelp) {
  Run("\\errhelp={Read the manual.}\\errmessage{bad}");
  EXPECT_TRUE(Logged("Read the manual."));
  EXPECT_FALSE(Logged(Pooltext(1230)));
  EXPECT_FALSE(Useerrhelp);
  EXPECT_FALSE(Longhelpseen);

  // In the dialogue the help answer shows it, once; the next time the
  // help says it was given.
  Interaction = Interactionerrorstop;
  Feedterminal({"H", "H", ""});
  Clearterminal();
  Run("\\errmessage{worse}");
  EXPECT_EQ(Occurrences(Terminaltext(), "Read the manual."), 1u);
  EXPECT_TRUE(Printed(Pooltext(281)));
  EXPECT_FALSE(Useerrhelp);

  Clearterminal();
  Giveerrhelp();
  EXPECT_EQ(Terminaltext(), "Read the manual.");
}

TEST_F(Messagetest, NamesMadeWhileTheDialogueDeletesTokensKeepTheirStrings) {
  Interaction = Interactionerrorstop;
  Feedterminal({"1", ""});
  EXPECT_EQ(Run("\\errmessage{E}\\brandnewname x"), "x");
  const int32_t p = Lookup("brandnewname");
  EXPECT_EQ(Pooltext(Hashtext(p)), "brandnewname");
  EXPECT_EQ(Eqtype(p), Cmdundefined);
}

TEST_F(Messagetest, CaseChangeReplacesCharactersThroughTheTables) {
  struct Case {
    const char* text;
    const char* result;
  };
  const Case cases[] = {
      {"\\lowercase{ABc1 D}", "abc1 d"},
      {"\\uppercase{ab\\relax c}", "ABC"},
      {"\\lccode`\\A=0 \\lowercase{AB}", "Ab"},               // an entry 0 leaves it
      {"\\uccode`\\a=`\\? \\uppercase{ab}", "?B"},
      {"\\def~{T}\\catcode`\\-=13 \\def-{M}\\lccode`\\~=`\\- \\lowercase{~}", "M"},  // active characters too
      {"\\def\\ab{N}\\uppercase{\\ab}", "N"},                  // control sequence names stay
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.text), c.result) << c.text;
  // Only the character changes: the ? made by the table is still a letter.
  Run("\\uccode`\\a=`\\? \\uppercase{\\let\\r=a}\\lowercase{\\def\\q{Q}}");
  EXPECT_EQ(Eqtype(Singlebase + 'r'), Cmdletter);
  EXPECT_EQ(Equiv(Singlebase + 'r'), '?');
  EXPECT_EQ(Eqtype(Singlebase + 'q'), Cmdcall);
  EXPECT_EQ(Info(Link(Link(Equiv(Singlebase + 'q')))), Cmdletter * 256 + 'q');
  EXPECT_EQ(History, Historyspotless);
  const int32_t used = Dynused;
  Run("\\lowercase{XYZ}");
  EXPECT_EQ(Dynused, used);  // the list and its reference node are given back
}

TEST_F(Messagetest, ShowingMeaningsAndValues) {
  Run("\\def\\x#1{a#1}\\count1=5 \\dimen1=2.5pt \\skip1=1pt plus 2fil minus 3pt "
      "\\muskip1=1mu plus 2mu \\toks1={ab\\x}");
  struct Case {
    const char* text;
    const char* shown;
  };
  const Case cases[] = {
      {"\\show\\x", "> \\x=macro:\n#1->a#1."},
      {"\\show a", "> the letter a."},
      {"\\show\\count", "> \\count=\\count."},
      {"\\show\\undefinedname", "> \\undefinedname=undefined."},
      {"\\show\\long", "> \\long=\\long."},
      {"\\showthe\\count1", "> 5."},
      {"\\showthe\\dimen1", "> 2.5pt."},
      {"\\showthe\\skip1", "> 1.0pt plus 2.0fil minus 3.0pt."},
      {"\\showthe\\muskip1", "> 1.0mu plus 2.0mu."},
      {"\\showthe\\toks1", "> ab\\x ."},
      {"\\showthe\\catcode`\\{", "> 1."},
      {"\\showthe\\font", "> \\nullfont ."},
  };
  for (const Case& c : cases) {
    Clearterminal();
    Run(c.text);
    EXPECT_TRUE(Printed(c.shown)) << c.text << "\n" << Terminaltext();
  }
  // Below error-stop the shows give no help and are not counted.
  EXPECT_EQ(Errorcount, 0);
  EXPECT_EQ(History, Historyerror);
  EXPECT_FALSE(Logged(Pooltext(1240)));
}

TEST_F(Messagetest, ShowsInErrorStopGiveTheirHelp) {
  Interaction = Interactionerrorstop;
  Feedterminal({"H", "", "H", ""});
  Run("\\show\\relax");
  EXPECT_TRUE(Printed(Pooltext(1240)));
  EXPECT_TRUE(Printed(Pooltext(1243)));
  EXPECT_TRUE(Printed(Pooltext(1244)));
  Clearterminal();
  Run("\\tracingonline=1 \\showthe\\tracingonline");
  EXPECT_TRUE(Printed(Pooltext(1242)));
  EXPECT_FALSE(Printed(Pooltext(1243)));
  EXPECT_EQ(Errorcount, 0);
}

TEST_F(Messagetest, BoxAndListDisplaysGoToTheLogUnlessTracedOnline) {
  Clearterminal();
  Run("\\showbox0");
  EXPECT_FALSE(Printed("\\box0"));
  EXPECT_TRUE(Printed("! OK (details in the log file)."));
  EXPECT_TRUE(Logged("> \\box0=void"));
  EXPECT_TRUE(Logged("! OK."));
  EXPECT_FALSE(Logged("details in the log"));
  EXPECT_EQ(Errorcount, 0);
  EXPECT_EQ(History, Historyerror);

  Clearterminal();
  Run("\\showlists");
  EXPECT_TRUE(Logged("### vertical mode begun at line 0\nprevdepth ignored"));
  EXPECT_TRUE(Printed("! OK (details in the log file)."));

  Clearterminal();
  Run("\\tracingonline=1 \\showbox255 \\showlists");
  EXPECT_TRUE(Printed("> \\box255=void"));
  EXPECT_TRUE(Printed("### vertical mode begun at line 0"));
  EXPECT_TRUE(Printed("! OK."));
  EXPECT_FALSE(Printed("details in the log"));
}

TEST_F(Messagetest, OpeningAndClosingReadStreams) {
  Putfile("data.vok", "first\nsecond\n");
  Putfile("data.txt", "other\n");
  std::filesystem::create_directory(Directory() + "/sub");
  Putfile("sub/deep.vok", "deeper\n");
  Run("\\openin1=data \\openin 2 data.txt \\openin3=nosuch \\openin4=sub/deep ");
  EXPECT_EQ(Readopen[1], Readjustopened);  // the default extension was added
  EXPECT_EQ(Readopen[2], Readjustopened);
  EXPECT_EQ(Readopen[3], Readclosed);      // silently
  EXPECT_EQ(Readopen[4], Readjustopened);
  EXPECT_EQ(History, Historyspotless);

  // Opening an open stream closes it first: the first line comes again.
  Run("\\read1 to\\a \\openin1=data \\read1 to\\b \\read2 to\\c \\read4 to\\d ");
  EXPECT_EQ(Readopen[1], Readnormal);
  auto text = [](int32_t p) {
    std::string s;
    for (int32_t q = Link(Equiv(p)); q != 0; q = Link(q))
      if (Info(q) / 256 != Cmdendmatch) s += static_cast<char>(Info(q) % 256);
    return s;
  };
  EXPECT_EQ(text(Singlebase + 'a'), "first");
  EXPECT_EQ(text(Singlebase + 'b'), "first");
  EXPECT_EQ(text(Singlebase + 'c'), "other");
  EXPECT_EQ(text(Singlebase + 'd'), "deeper");

  Run("\\closein1 \\closein3 ");
  EXPECT_EQ(Readopen[1], Readclosed);
  EXPECT_EQ(Readopen[3], Readclosed);
  EXPECT_EQ(History, Historyspotless);
}

}  // namespace
