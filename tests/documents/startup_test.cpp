// Start-up and end of job of the built engine: the pool-file failures, the
// first line from the command line or the "**" prompt, end of input at the
// prompt, and a fatal stop that still closes the log.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "docrunner.h"

using vokdoc::Docoptions;
using vokdoc::Docresult;
using vokdoc::Rundocument;

namespace {

// The lines of the real pool file: string 256 first, the check line last.
std::vector<std::string> Poollines() {
  std::vector<std::string> lines;
  std::istringstream in(vokdoc::Realpool());
  std::string l;
  while (std::getline(in, l)) lines.push_back(l);
  return lines;
}

// Text of pool string n (n >= 256) of the real pool file.
std::string Poolstring(int n) {
  std::vector<std::string> lines = Poollines();
  std::string l = lines.at(static_cast<std::size_t>(n - 256));
  return l.substr(2);
}

std::string Checkline() { return Poollines().back(); }

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> v;
  std::istringstream in(text);
  std::string l;
  while (std::getline(in, l)) v.push_back(l);
  return v;
}

std::string Banner() { return "This is Vok-Lum" + Poolstring(1254) + "\n"; }

bool Endswith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The name of the one log file of a run ("" when none).
std::string Logname(const Docresult& r) {
  for (const auto& [name, text] : r.files)
    if (Endswith(name, ".log")) return name;
  return "";
}

TEST(Poolfile, EachFailureIsOneLineAndStatusThree) {
  std::string check = Checkline();
  std::string wrong = check;
  wrong[1] = wrong[1] == '9' ? '1' : static_cast<char>(wrong[1] + 1);
  struct Case {
    const char* what;
    bool present;
    std::string pool;
    std::string message;
  } cases[] = {
      {"missing", false, "", "! I can't read VOK.POOL."},
      {"empty file", true, "", ""},  // an empty text: see below
      {"no check line", true, "03abc\n00\n", "! VOK.POOL has no check sum."},
      {"eight digits", true, "03abc\n*12345678\n", "! VOK.POOL check sum doesn't have nine digits."},
      {"a letter among the digits", true, "*1234x6789\n", "! VOK.POOL check sum doesn't have nine digits."},
      {"wrong check sum", true, "03abc\n" + wrong + "\n", "! VOK.POOL doesn't match; SPRONG me again."},
      {"blank length digit", true, " 3abc\n" + check + "\n", "! VOK.POOL line doesn't begin with two digits."},
      {"letter length digit", true, "7a\n" + check + "\n", "! VOK.POOL line doesn't begin with two digits."},
      {"empty line", true, "\n" + check + "\n", "! VOK.POOL line doesn't begin with two digits."},
  };
  for (const Case& c : cases) {
    Docoptions o;
    o.usepool = c.present;
    o.pool = c.pool;
    std::string message = c.message;
    if (std::string(c.what) == "empty file") {
      o.files["Vokformats/vok.pool"] = "";
      o.pool = "";
      message = "! VOK.POOL has no check sum.";
    }
    o.input = "story\n";
    Docresult r = Rundocument(o);
    EXPECT_EQ(r.status, 3) << c.what;
    EXPECT_EQ(r.terminal, message + "\n") << c.what;
    // No other file was opened: nothing but the pool file's directory remains.
    for (const auto& [name, text] : r.files) EXPECT_EQ(name, "Vokformats/vok.pool") << c.what;
  }
}

// The real strings and then filler lines, so that the pool ends up holding
// `total` characters (with the 706 characters of strings 0..255).
std::string Filledpool(int total) {
  std::vector<std::string> lines = Poollines();
  std::string pool;
  int used = 706;
  for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
    pool += lines[k] + "\n";
    used += static_cast<int>(lines[k].size()) - 2;
  }
  int left = total - used;
  while (left > 0) {
    int l = left > 99 ? 99 : left;
    char len[3] = {static_cast<char>('0' + l / 10), static_cast<char>('0' + l % 10), 0};
    pool += len + std::string(static_cast<std::size_t>(l), 'z') + "\n";
    left -= l;
  }
  return pool + lines.back() + "\n";
}

TEST(Poolfile, EightThousandCharactersMustStayFree) {
  Docoptions o;
  o.pool = Filledpool(65000 - 8000);  // exactly the reserve left: accepted
  Docresult r = Rundocument(o);
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.terminal, Banner() + "**\n! End of file on the terminal... why?\n");

  o.pool = Filledpool(65000 - 8000 + 1);  // one character more, although it would fit
  r = Rundocument(o);
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.terminal, "! You have to increase POOLSIZE.\n");
}

TEST(Poolfile, NothingAfterTheCheckLineIsRead) {
  Docoptions o;
  o.pool = vokdoc::Realpool() + "this line is never read\n";
  Docresult r = Rundocument(o);
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.terminal, Banner() + "**\n! End of file on the terminal... why?\n");
}

TEST(Firstline, EndOfInputAtThePrompt) {
  Docoptions o;
  Docresult r = Rundocument(o);
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.terminal, Banner() + "**\n! End of file on the terminal... why?\n");
  EXPECT_TRUE(r.files.empty());  // no log, no page output file
}

TEST(Firstline, AnEmptyLineIsAskedForAgain) {
  Docoptions o;
  o.input = "\n\n";
  Docresult r = Rundocument(o);
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.terminal, Banner() +
                            "**Please type the name of your input file.\n"
                            "**Please type the name of your input file.\n"
                            "**\n! End of file on the terminal... why?\n");
}

TEST(Firstline, ATypedLineReachesTheLog) {
  Docoptions o;
  o.input = "\\relax\n";
  Docresult r = Rundocument(o);
  std::string log = Logname(r);
  ASSERT_NE(log, "") << r.terminal;
  EXPECT_EQ(log, Poolstring(793) + Poolstring(794));  // the default job name
  std::vector<std::string> lines = Lines(r.log);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("This is Vok-Lum" + Poolstring(1254), 0), 0u);
  EXPECT_EQ(lines[1], Poolstring(795) + "\\relax");
  EXPECT_EQ(r.terminal.rfind(Banner() + "**", 0), 0u);
  // No page was shipped; the transcript line ends the terminal output.
  EXPECT_NE(r.log.find(Poolstring(834)), std::string::npos);
  EXPECT_TRUE(Endswith(r.terminal, Poolstring(1272) + log + ".\n")) << r.terminal;
}

TEST(Firstline, ArgumentsAreJoinedByBlanks) {
  Docoptions o;
  o.args = {"\\relax", "b c", std::string(300, 'q')};
  Docresult r = Rundocument(o);
  std::vector<std::string> lines = Lines(r.log);
  ASSERT_GE(lines.size(), 2u) << r.terminal;
  // The log breaks its lines at 79 columns; the third argument is cut to 255.
  std::string first = Poolstring(795) + "\\relax b c " + std::string(255, 'q');
  std::string shown;
  for (std::size_t k = 1; k < lines.size() && shown.size() < first.size(); ++k) shown += lines[k];
  EXPECT_EQ(shown, first);
  EXPECT_EQ(lines[1].size(), first.size() < 79 ? first.size() : 79u);
  EXPECT_EQ(r.terminal.find("**"), std::string::npos);  // no prompt
}

TEST(Firstline, AFileNameStartsTheDocument) {
  Docoptions o;
  o.args = {"story"};
  o.files["story.vok"] = "";
  Docresult r = Rundocument(o);
  EXPECT_EQ(Logname(r), "story.log") << r.terminal;
  std::vector<std::string> lines = Lines(r.log);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[1], Poolstring(795) + "story");
}

TEST(Endofjob, AFatalStopStillClosesTheLog) {
  Docoptions o;
  o.args = {"nosuchfile"};  // not found, and the terminal ends at the prompt for another name
  Docresult r = Rundocument(o);
  EXPECT_EQ(r.status, 3);
  std::string log = Logname(r);
  ASSERT_NE(log, "") << r.terminal;
  std::size_t fatal = r.log.find(Poolstring(262) + Poolstring(285));
  ASSERT_NE(fatal, std::string::npos) << r.log;
  EXPECT_NE(r.log.find(Poolstring(834), fatal), std::string::npos);  // the end of job ran
  EXPECT_TRUE(Endswith(r.log, "\n"));
  EXPECT_TRUE(Endswith(r.terminal, Poolstring(1272) + log + ".\n")) << r.terminal;
  for (const auto& [name, text] : r.files) EXPECT_FALSE(Endswith(name, ".dvi"));
}

}  // namespace
