// The error dialogue driven from the terminal with every answer, at errors
// of several kinds: an undefined control sequence, a missing number, a
// runaway argument, an error inside the output routine and one in a write
// expanded at ship-out. Each answer does the same wherever the error came
// from; the log is always finished and a page output file always sound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docrunner.h"

using namespace vokdoc;

namespace {

struct Site {
  const char* what;
  std::string document;  // after the category codes and \\count9=7: "[end7]" is shown just
                         // before the stop (a context line shows "[end\\the\\count9]")
  int help;              // the first help line of its error
};

const Site Sites[] = {
    {"undefined control sequence", "\\undefined\\message{[after]}\n\\message{[end\\the\\count9]}\\end\n", 618},
    {"missing number", "\\count1=x\\message{[after]}\n\\message{[end\\the\\count9]}\\end\n", 663},
    {"runaway argument", "\\def\\a#1{}\\a{x\n\n\\message{[end\\the\\count9]}\\end\n", 645},
    {"output routine", "\\output={\\undefinedo\\shipout\\box255}\\hbox{}\\penalty-10000 \\message{[end\\the\\count9]}\\end\n", 618},
    {"write at ship-out", "\\shipout\\hbox{\\write-1{\\undefinedw}}\\message{[end\\the\\count9]}\\end\n", 618},
};

// The last line of the log is the end of the job's report on the page
// output file.
bool Logfinished(const std::string& log) {
  std::vector<std::string> l = Lines(log);
  return !l.empty() && (l.back() == Poolstring(834) || l.back().rfind(Poolstring(835), 0) == 0);
}

std::string Escaped(int s) {
  std::string e(1, '\\');
  return e.append(Poolstring(s));
}

TEST(Dialogue, EveryAnswerAtEveryKindOfError) {
  const std::string more = "\n\n\n\n";  // empty answers for the errors that may follow
  const struct {
    const char* answer;          // what the terminal holds
    int status;
    std::vector<std::string> terminal;     // shown on the terminal
    std::vector<std::string> notterminal;  // not shown there
    bool end;                    // the document reaches its last line
  } answers[] = {
      {"\n", 2, {}, {}, true},
      {"H\n\n", 2, {}, {}, true},
      {"h\n\n", 2, {}, {}, true},
      {"H\nH\n\n", 2, {Poolstring(281)}, {}, true},
      {"Z\n\n", 2, {Poolstring(265), Poolstring(266), Poolstring(267) + Poolstring(268), Poolstring(269), Poolstring(270)}, {},
       true},
      {"1\nH\n\n", 2, {Poolstring(277)}, {}, true},
      {"I\\message{[ins\\the\\count9]}\n", 2, {}, {Poolstring(276)}, true},
      {"I\n\\message{[ins\\the\\count9]}\n", 2, {Poolstring(276)}, {}, true},
      {"Q\n", 2, {Poolstring(271) + Escaped(272)}, {"[end7]"}, true},
      {"R\n", 2, {Poolstring(271) + Escaped(273) + Poolstring(275), "[end7]"}, {}, true},
      {"r\n", 2, {Poolstring(271) + Escaped(273) + Poolstring(275), "[end7]"}, {}, true},
      {"S\n", 2, {Poolstring(271) + Escaped(274) + Poolstring(275), "[end7]"}, {}, true},
      {"X\n", 2, {}, {"[end7]"}, false},
      {"E\n", 2, {}, {"[end7]", Poolstring(265)}, false},
      {"D\n-1\n\n", 2, {"debug #", "[end7]"}, {}, true},
      {"", 3, {Poolstring(285)}, {"[end7]"}, false},  // the terminal has ended
  };
  for (const Site& s : Sites) {
    for (const auto& a : answers) {
      SCOPED_TRACE(std::string(s.what) + ", answer \"" + a.answer + "\"");
      const std::string input = a.answer + std::string(a.status == 2 && a.end ? more : "");
      Docresult r = Rundoc(Codes + "\\count9=7 " + s.document, input);
      EXPECT_EQ(r.errors, "");
      EXPECT_EQ(r.status, a.status) << r.terminal;
      EXPECT_TRUE(Has(r.terminal, Poolstring(264))) << r.terminal;  // the prompt
      for (const std::string& t : a.terminal) EXPECT_TRUE(Has(r.terminal, t)) << t << "\n" << r.terminal;
      for (const std::string& t : a.notterminal) EXPECT_FALSE(Has(r.terminal, t)) << t << "\n" << r.terminal;
      EXPECT_EQ(Has(r.log, "[end7]"), a.end) << r.log;
      // Help on the terminal only when asked for; in the log it stands once
      // more after a switch to a mode without the dialogue.
      const bool help = a.answer[0] == 'H' || a.answer[0] == 'h';
      EXPECT_EQ(Has(r.terminal, Poolstring(s.help)), help) << r.terminal;
      if (a.answer[0] == 'I') {
        EXPECT_LT(r.log.find("[ins7"), r.log.find("[end7]")) << r.log;  // the write shows "[ins7]" unexpanded
      }
      if (a.answer[0] == 'Q') {
        EXPECT_TRUE(Has(r.log, Poolstring(271) + Escaped(272) + Poolstring(275) + "\n")) << r.log;
      }
      if (a.status == 3) {
        EXPECT_TRUE(Has(r.log, Poolstring(261))) << r.log;
      }
      EXPECT_TRUE(Logfinished(r.log)) << r.log;
    }
  }
}

// A digit answer deletes that many tokens, two digits at most: "1x" one,
// "12" and "123" twelve.
TEST(Dialogue, DeletionCounts) {
  const std::string doc = Codes + "\\def\\p{\\message{[P]}}\\def\\q{\\message{[Q]}}\\def\\r{\\message{[R]}}\n"
                                  "\\undefined\\p\\q\\r abcdefghi\n\\message{[end]}\\end\n";
  const struct {
    const char* answer;
    const char* shown;  // the messages left
  } cases[] = {
      {"\n", "[P] [Q] [R]"}, {"1\n\n", "[Q] [R]"}, {"1x\n\n", "[Q] [R]"}, {"2\n\n", "[R]"},
      {"12\n\n", "[end]"},   {"123\n\n", "[end]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    Docresult r = Rundoc(doc, c.answer);
    EXPECT_EQ(r.errors, "");
    EXPECT_EQ(r.status, 2);
    const std::string shown = c.shown;
    EXPECT_TRUE(Has(r.terminal, shown + (shown == "[end]" ? "" : " [end]"))) << r.terminal;
    if (shown == "[end]") {
      EXPECT_FALSE(Has(r.terminal, "[R]")) << r.terminal;
    }
  }
}

// Where the scanner forbids deletions, a digit shows the menu without its
// line on the digits; where no file is shown, E shows the menu without its
// line on editing.
TEST(Dialogue, MenuLinesThatDependOnTheError) {
  Docresult r = Rundoc(Codes + "\\count9=7 \\outer\\def\\o{}\\def\\a#1{}\\a{\\o}\n\\message{[end\\the\\count9]}\\end\n", "1\n\n\n\n");
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(Has(r.terminal, "? " + Poolstring(265))) << r.terminal;
  EXPECT_FALSE(Has(r.terminal, Poolstring(269))) << r.terminal;
  EXPECT_TRUE(Has(r.log, "[end7]"));

  Docoptions o;  // the first line from the terminal: no file is ever shown
  o.input = "\\undefined\nE\n\n\\end\n";
  r = Rundocument(o);
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(Has(r.terminal, "? " + Poolstring(265))) << r.terminal;
  EXPECT_FALSE(Has(r.terminal, Poolstring(268))) << r.terminal;
  EXPECT_TRUE(Has(r.terminal, Poolstring(269))) << r.terminal;
}

// A deletion that meets an invalid character holds a dialogue of its own; a
// switch to batch interaction there and a second one in the dialogue that
// goes on afterwards leave the log with the rest of the run, and a switch
// back to nonstop interaction puts the terminal back.
TEST(Dialogue, SwitchesInANestedDialogue) {
  const std::string doc = Codes + "\\undefined\n\x7f\n\\message{[after]}\\end\n";
  const struct {
    const char* answers;  // delete one token, quit the nested dialogue, then the outer one
    bool terminal;        // the message reaches the terminal
  } cases[] = {{"1\nQ\nQ\n", false}, {"1\nQ\nR\n", true}, {"1\nR\nQ\n", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answers);
    Docresult r = Rundoc(doc, c.answers);
    EXPECT_EQ(r.errors, "");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(Count(r.log, Poolstring(271)), 2u) << r.log;
    EXPECT_TRUE(Has(r.log, "[after]")) << r.log;
    EXPECT_EQ(Has(r.terminal, "[after]"), c.terminal) << r.terminal;
    EXPECT_TRUE(Logfinished(r.log)) << r.log;
  }
}

}  // namespace
