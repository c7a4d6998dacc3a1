// Start-up and end of job of the built engine: the pool-file failures, the
// first line from the command line or the "**" prompt, end of input at the
// prompt, and a fatal stop that still closes the log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docrunner.h"

using namespace vokdoc;

namespace {

std::string Checkline() { return Poollines().back(); }

std::string Banner() { return "This is Vok-Lum" + Poolstring(1254) + "\n"; }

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

// More lines than the string table holds: the overflow stops the run while
// no input level exists yet, so the error shows no context at all.
TEST(Poolfile, MoreStringsThanFitStopTheRunWithTheOverflow) {
  std::vector<std::string> lines = Poollines();
  std::string pool;
  for (std::size_t k = 0; k + 1 < lines.size(); ++k) pool += lines[k] + "\n";
  for (std::size_t n = 256 + lines.size() - 1; n <= 6000; ++n) pool += "00\n";
  Docoptions o;
  o.pool = pool + lines.back() + "\n";
  Docresult r = Rundocument(o);
  EXPECT_EQ(r.status, 3);
  auto text = [&](int n) { return lines[static_cast<std::size_t>(n - 256)].substr(2); };
  const std::string message = "! " + text(286) + text(258) + "=6000].";
  ASSERT_NE(r.terminal.find(message), std::string::npos) << r.terminal;
  const std::string after = r.terminal.substr(r.terminal.find(message) + message.size());
  EXPECT_EQ(after.find("<"), std::string::npos) << after;  // no context level shown
  EXPECT_EQ(after.find("l."), std::string::npos) << after;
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

// The lines of the statistics block: from the line after its " " line to
// the end of the block, or nothing when the log has none.
std::vector<std::string> Statistics(const std::string& log) {
  std::vector<std::string> lines = Lines(log), block;
  for (std::size_t k = 0; k + 1 < lines.size(); ++k)
    if (lines[k + 1] == "Here is how much of Vok's memory you used:") {
      for (std::size_t j = k + 1; j < lines.size() && j < k + 9; ++j) block.push_back(lines[j]);
      break;
    }
  return block;
}

// Strings and characters that the pool file makes permanent: 256 printable
// forms of 706 characters, then one string per pool line. The primitives
// add none (each name is the pool string itself).
int Permanentstrings() { return 256 + static_cast<int>(Poollines().size()) - 1; }
int Permanentcharacters() {
  std::vector<std::string> lines = Poollines();
  int n = 706;
  for (std::size_t k = 0; k + 1 < lines.size(); ++k) n += static_cast<int>(lines[k].size()) - 2;
  return n;
}

TEST(Endofjob, MemoryStatisticsWhenAsked) {
  const std::string codes = "\\catcode`\\{=1 \\catcode`\\}=2 ";
  Docoptions o;
  o.args = {codes + "\\tracingstats=1 \\end"};
  Docresult r = Rundocument(o);
  EXPECT_EQ(r.status, 0) << r.terminal;
  std::string logname = Poolstring(793) + Poolstring(794);
  // One string made (the log's name); no node taken, and one one-word node
  // (the "=" read again after each character constant, taken once and
  // reused): 1020 + 65000 - 64986 + 2 words; the 322 multi-letter
  // primitives (325 less the three one-character ones); the null font's 7
  // parameters; no stack pushed from above its bottom level and no line
  // read from a file or the terminal.
  std::vector<std::string> expected = {
      "Here is how much of Vok's memory you used:",
      " 1 string out of " + std::to_string(6000 - Permanentstrings()),
      " " + std::to_string(logname.size()) + " string characters out of " +
          std::to_string(65000 - Permanentcharacters()),
      " 1036 words of memory out of 65001",
      " 322 multiletter control sequences out of 6500",
      " 7 words of font info for 0 fonts, out of 30000 for 75",
      " 0 hyphenation exceptions out of 307",
      " 0i,0n,0p,1b,6s stack positions out of 200i,40n,60p,1000b,600s"};
  EXPECT_EQ(Statistics(r.log), expected) << r.log;
  EXPECT_EQ(r.terminal.find("Here is how much"), std::string::npos);  // the log only
  // The block is preceded by a line holding one blank.
  EXPECT_NE(r.log.find("\n \nHere is how much"), std::string::npos) << r.log;

  // A new name: one more string of three characters, one more control
  // sequence; the macro's two words (its reference node and the end of its
  // parameter text) are the free word and one more.
  o.args = {codes + "\\tracingstats=1 \\def\\foo{}\\end"};
  r = Rundocument(o);
  std::vector<std::string> block = Statistics(r.log);
  ASSERT_EQ(block.size(), 8u) << r.log;
  EXPECT_EQ(block[1], " 2 strings out of " + std::to_string(6000 - Permanentstrings()));
  EXPECT_EQ(block[2], " " + std::to_string(logname.size() + 3) + " string characters out of " +
                          std::to_string(65000 - Permanentcharacters()));
  EXPECT_EQ(block[3], " 1037 words of memory out of 65001");
  EXPECT_EQ(block[4], " 323 multiletter control sequences out of 6500");

  // One font loaded: its words are lf - 6 - lh (plus 7 - np when np < 7),
  // from the header of the font file.
  std::string font = vokdoc::Readfile(std::string(VOK_FONT_DIR) + "/roman.zol");
  ASSERT_GE(font.size(), 24u);
  auto half = [&](int k) { return (static_cast<unsigned char>(font[2 * k]) << 8) | static_cast<unsigned char>(font[2 * k + 1]); };
  int lf = half(0), lh = half(1), np = half(11);
  int words = lf - 6 - lh + (np < 7 ? 7 - np : 0);
  o.args = {codes + "\\tracingstats=1 \\font\\r=roman \\end"};
  o.files["Vokfonts/roman.zol"] = font;
  r = Rundocument(o);
  block = Statistics(r.log);
  ASSERT_EQ(block.size(), 8u) << r.log;
  EXPECT_EQ(block[5], " " + std::to_string(7 + words) + " words of font info for 1 font, out of 30000 for 75");

  // A fatal stop still writes the block: a macro that calls itself twice
  // fills the input stack, whose largest level is then its capacity.
  o.args = {codes + "\\tracingstats=1 \\def\\a{\\a\\a}\\a"};
  r = Rundocument(o);
  EXPECT_EQ(r.status, 3) << r.terminal;
  block = Statistics(r.log);
  ASSERT_EQ(block.size(), 8u) << r.log;
  EXPECT_EQ(block[7].rfind(" 200i,0n,0p,1b,", 0), 0u) << block[7];
  EXPECT_LT(r.log.find(Poolstring(262) + Poolstring(286)), r.log.find(block[0]));

  // Without the parameter there is no block.
  o.args = {codes + "\\font\\r=roman \\end"};
  r = Rundocument(o);
  EXPECT_TRUE(Statistics(r.log).empty()) << r.log;
  EXPECT_EQ(r.log.find("Here is how much"), std::string::npos);
}

TEST(Endofjob, WhatIsStillOpenIsReportedOnce) {
  Docoptions o;
  o.args = {"\\catcode`\\{=1 \\catcode`\\}=2 \\iftrue \\input outer"};
  o.files["outer.vok"] = "{{\\iftrue\n\\ifnum1=1 \\ifcase 2 \\or\\else \\input inner\n";
  o.files["inner.vok"] = "\\end\n";
  Docresult r = Rundocument(o);
  EXPECT_EQ(r.status, 0) << r.terminal;
  const std::string end = "(\\" + Poolstring(1274), open = Poolstring(1276);
  // Each open file gets one closing mark; the groups one report with their
  // number; the conditionals one each, innermost first, with the line they
  // began on (none for the terminal's first line, line 0).
  std::string expected = "(inner.vok" + Poolstring(1273) + Poolstring(1273) + "\n" +  //
                         end + Poolstring(1275) + "2)\n" +                               //
                         end + open + "\\ifcase" + Poolstring(1277) + "2" + Poolstring(1278) + "\n" +
                         end + open + "\\ifnum" + Poolstring(1277) + "2" + Poolstring(1278) + "\n" +
                         end + open + "\\iftrue" + Poolstring(1277) + "1" + Poolstring(1278) + "\n" +
                         end + open + "\\iftrue" + Poolstring(1278) + "\n";
  EXPECT_NE(r.log.find(expected), std::string::npos) << r.log;
  EXPECT_NE(r.terminal.find(expected), std::string::npos) << r.terminal;
}

TEST(Endofjob, TheNoteAboutTheLogReachesTheTerminalOnly) {
  struct Case {
    const char* what;
    std::string text;
    std::string input;
    int status;
    bool note;
  } cases[] = {
      {"spotless", "\\relax\n\\end\n", "", 0, false},
      // A diagnostic that went to the log only makes History a warning.
      {"warning in error-stop", "\\tracingcommands=1 \\relax\n\\end\n", "", 1, true},
      {"error in error-stop", "\\undefined\n\\end\n", "\n", 2, false},
      {"error in scroll", "\\scrollmode\\undefined\n\\end\n", "", 2, true},
      {"error in nonstop", "\\nonstopmode\\undefined\n\\end\n", "", 2, true},
  };
  for (const Case& c : cases) {
    Docoptions o;
    o.args = {"doc"};
    o.files["doc.vok"] = c.text;
    o.input = c.input;
    Docresult r = Rundocument(o);
    EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.terminal;
    EXPECT_EQ(r.terminal.find(Poolstring(1279)) != std::string::npos, c.note) << c.what << "\n" << r.terminal;
    EXPECT_EQ(r.log.find(Poolstring(1279)), std::string::npos) << c.what;
  }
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
