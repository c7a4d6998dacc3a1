// Documents that once crashed the engine, hung it or drove it into
// undefined behaviour (found by running many random documents under the
// address and undefined-behaviour sanitizers). Each runs to its proper end:
// a normal exit with the error report and recovery that the input calls
// for, within a time limit.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "docrunner.h"

using vokdoc::Docoptions;
using vokdoc::Docresult;
using vokdoc::Rundocument;

namespace {

// Text of pool string n (n >= 256) of the real pool file.
std::string Pool(int n) {
  std::istringstream in(vokdoc::Realpool());
  std::string l;
  for (int k = 256; std::getline(in, l); ++k)
    if (k == n) return l.substr(2);
  return "";
}

// The log with the breaks at column 79 undone.
std::string Joined(const std::string& text) {
  std::istringstream in(text);
  std::string l, joined;
  while (std::getline(in, l)) {
    joined += l;
    if (l.size() != 79) joined += '\n';
  }
  return joined;
}

bool Has(const std::string& text, const std::string& part) {
  return Joined(text).find(part) != std::string::npos;
}

const std::string Braces = "\\catcode`\\{=1 \\catcode`\\}=2 \\catcode`\\#=6 ";

// Runs doc.vok holding text; the error dialogue (if any) is answered by
// the given lines. A run that is killed by the time limit has status -1.
Docresult Runtext(const std::string& text, const std::string& input = "", int seconds = 20) {
  Docoptions o;
  o.args = {"doc"};
  o.files["doc.vok"] = text;
  o.input = input;
  o.timeoutseconds = seconds;
  return Rundocument(o);
}

// Nothing on standard error: a sanitizer report would land there.
void Expectclean(const Docresult& r) {
  EXPECT_EQ(r.errors, "");
  EXPECT_TRUE(r.status >= 0 && r.status <= 3) << "status " << r.status;
}

// A case selection with a negative number reads no alternative, however
// many separators it passes; the most negative number must not wrap round.
TEST(Robustness, NegativeCaseNumberPassesEverySeparator) {
  const struct {
    const char* number;
    const char* expected;
  } cases[] = {
      {"-2147483647", "[e]"},
      {"-1", "[e]"},
      {"\\count9", "[e]"},  // \count9 = -2^31 below
      {"2147483647", "[e]"},
      {"2", "[c]"},
  };
  for (const auto& c : cases) {
    Docresult r = Runtext(Braces + "\\count9=-2147483647 \\advance\\count9 by-1 \\message{[\\ifcase" + c.number +
                      " a\\or b\\or c\\or d\\or\\or\\or\\else e\\fi]}\\end\n");
    Expectclean(r);
    EXPECT_EQ(r.status, 0) << c.number;
    EXPECT_TRUE(Has(r.log, c.expected)) << c.number << "\n" << r.log;
  }
}

// The stop command with dead cycles pending forces a last page out (an
// empty box, fill glue and a forcing penalty, shipped out without an
// output routine); the ship-out ends the dead cycles, so the stop command
// ends the job the second time it is read.
TEST(Robustness, StopCommandWithDeadCyclesEndsTheJob) {
  Docresult r = Runtext("\\deadcycles=7 \\end\n", "", 10);
  Expectclean(r);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(Has(r.log, "(1 page,")) << r.log;
}

// Sums of registers wrap round, so a register can hold -2^31; negating it,
// or using it as a dimension or a unit, must stay within 32 bits: the
// negation wraps to the value itself, and a dimension out of range is the
// dimension-too-large error with the largest dimension.
TEST(Robustness, MostNegativeIntegerInRegisters) {
  const std::string setup = Braces +
      "\\scrollmode\\count6=-2147483647 \\advance\\count6 by-1 "
      "\\dimen5=-1073741823sp \\advance\\dimen5 by-1073741823sp \\advance\\dimen5 by-2sp "
      "\\skip5=-16383.99998pt\\advance\\skip5 by\\skip5\\advance\\skip5 by-2sp ";
  const struct {
    const char* line;
    const char* expected;
    bool toolarge;  // the dimension-too-large error comes first
  } cases[] = {
      {"\\message{[\\the\\count6]}", "[-2147483648]", false},
      {"\\message{[\\number-\\count6]}", "[-2147483648]", false},
      {"\\count7=-\\count6 \\message{[\\the\\count7]}", "[-2147483648]", false},
      {"\\message{[\\the\\dimen5]}", "[-32768.0pt]", false},
      {"\\skip7=-\\skip5\\message{[\\the\\skip7]}", "[-32768.0pt]", false},
      {"\\dimen7=-\\count6 sp\\message{[\\the\\dimen7]}", "[16383.99998pt]", true},
      {"\\dimen7=\\count6 sp\\message{[\\the\\dimen7]}", "[-16383.99998pt]", true},
      {"\\dimen7=-\\dimen5\\message{[\\the\\dimen7]}", "[-16383.99998pt]", true},
      {"\\dimen7=.5\\dimen5\\message{[\\the\\dimen7]}", "[16383.99998pt]", true},
  };
  for (const auto& c : cases) {
    Docresult r = Runtext(setup + c.line + "\\end\n");
    Expectclean(r);
    EXPECT_EQ(r.status, c.toolarge ? 2 : 0) << c.line << "\n" << r.log;
    EXPECT_TRUE(Has(r.log, c.expected)) << c.line << "\n" << r.log;
    EXPECT_EQ(Has(r.log, "! " + Pool(725)), c.toolarge) << c.line;  // Dimension too large
  }
}

// An expansion that needs the next token expanded may meet a macro that
// starts the same expansion again, without end. The nesting of waiting
// expansions is bounded, so the run stops with the capacity report
// instead of exhausting the machine's own stack.
TEST(Robustness, SelfFeedingExpansionStopsAtTheExpansionDepth) {
  const std::string overflow = "! " + Pool(286) + Pool(1300) + "=5000].";  // capacity exceeded, expansion depth
  const char* bodies[] = {
      "\\csname\\a", "\\number\\a", "\\romannumeral\\a", "\\the\\a",
      "\\if\\a",     "\\ifnum\\a",  "\\ifcase\\a",       "\\ifdim\\a",
      "\\fontname\\a",
  };
  for (const char* body : bodies) {
    Docresult r = Runtext(Braces + "\\def\\a{" + body + "}\\a\\end\n");
    Expectclean(r);
    EXPECT_EQ(r.status, 3) << body;
    EXPECT_TRUE(Has(r.log, overflow)) << body << "\n" << r.log;
    EXPECT_TRUE(Has(r.log, Pool(834))) << body;  // the log is closed properly
  }
}

// Expansions nested within the capacity still work: 190 pending
// \expandafter steps reach the macro at the end, and 1000 nested numbers
// are read.
TEST(Robustness, DeepButBoundedExpansionIsFine) {
  std::string chain;
  for (int k = 0; k < 19; ++k) {
    for (int j = 0; j < 10; ++j) chain += "\\expandafter\\relax";
    chain += "\n";
  }
  Docresult r = Runtext(Braces + "\\def\\x{[X]}\\message{" + chain + "\\x}\\end\n");
  Expectclean(r);
  EXPECT_EQ(r.status, 0) << r.log;
  EXPECT_TRUE(Has(r.log, "\\relax [X]")) << r.log;

  // 1000 numbers read one inside another, far more than the input stack
  // has levels: none of them holds a level of its own.
  std::string numbers;
  for (int k = 0; k < 10; ++k) numbers += std::string("\\number\\number\\number\\number\\number") +
                                          "\\number\\number\\number\\number\\number\n";
  std::string many;
  for (int k = 0; k < 10; ++k) many += numbers;
  r = Runtext(Braces + "\\message{[" + many + " 7]}\\end\n");
  Expectclean(r);
  EXPECT_EQ(r.status, 0) << r.log;
  EXPECT_TRUE(Has(r.log, "[7]")) << r.log;
}

// A first line typed at the terminal may fill the buffer up to its last
// free position; what is read after it starts beyond that position. An
// answer to the error dialogue, or a name built there, that no longer fits
// is the buffer overflow (not a write past the buffer); an empty answer
// still fits.
TEST(Robustness, ReadingAfterAFullTerminalLineOverflowsTheBuffer) {
  const std::string overflow = "! " + Pool(286) + Pool(256) + "=1000].";  // capacity exceeded, buffer size
  const std::string full = "\\undefined" + std::string(988, ' ');  // 998 characters: the longest line
  const struct {
    std::string input;
    int status;
    bool overflows;
  } cases[] = {
      {full + "\nxy\n", 3, true},                                          // the answer does not fit
      {"\\csname ab\\endcsname" + std::string(978, ' ') + "\n", 3, true},  // nor the name
      {full + "\n\n\\end\n", 2, false},                                    // an empty answer does
  };
  for (const auto& c : cases) {
    Docoptions o;  // no arguments: the first line comes from the terminal
    o.input = c.input;
    o.timeoutseconds = 20;
    Docresult r = Rundocument(o);
    Expectclean(r);
    EXPECT_EQ(r.status, c.status) << c.input.substr(0, 20);
    EXPECT_EQ(Has(r.terminal, overflow), c.overflows) << r.terminal;
    EXPECT_TRUE(Has(r.log, Pool(834))) << r.log;  // the log is closed properly
  }
}

}  // namespace

// Lines at the length of the buffer and one past it, from each source: a
// file, the terminal's first line, a later terminal line read by the
// scanner, and the lines of \read from a file and from the terminal. The
// highest position a character can take is 998; the command-line name
// "doc" takes positions 1..3 and its line end 4, so a line of the document
// file starts at 5 and may hold 994 characters. A \read line starts after
// the line that holds the \read (its characters and its line end).
TEST(Robustness, LinesAtTheLengthOfTheBuffer) {
  const std::string overflow = "! " + Pool(286) + Pool(256) + "=1000].";  // capacity exceeded, buffer size
  auto line = [](std::size_t n, const std::string& start) { return start + std::string(n - start.size(), ' '); };
  const std::string readfile = "\\openin3=dat \\read3 to\\x \\end";         // 29 characters
  const std::string readterm = "\\read16 to\\x \\end";                       // 17 characters
  const std::size_t filemax = 998 - 5 + 1, readmax = 998 - (5 + 29 + 1) + 1, termmax = 998 - (5 + 17 + 1) + 1;
  ASSERT_EQ(readfile.size(), 29u);
  ASSERT_EQ(readterm.size(), 17u);
  const struct {
    const char* what;
    bool args;              // the document is named on the command line
    std::string document;   // doc.vok
    std::string data;       // dat.vok
    std::string input;      // the terminal
    bool overflows;
  } cases[] = {
      {"file line", true, line(filemax, "\\relax") + "\n\\end\n", "", "", false},
      {"file line", true, line(filemax + 1, "\\relax") + "\n\\end\n", "", "", true},
      {"first terminal line", false, "", "", line(998, "\\relax") + "\n\\end\n", false},
      {"first terminal line", false, "", "", line(999, "\\relax") + "\n\\end\n", true},
      {"later terminal line", false, "", "", "\\relax\n" + line(998, "\\relax") + "\n\\end\n", false},
      {"later terminal line", false, "", "", "\\relax\n" + line(999, "\\relax") + "\n\\end\n", true},
      {"read from a file", true, readfile + "\n", line(readmax, "a") + "\n", "", false},
      {"read from a file", true, readfile + "\n", line(readmax + 1, "a") + "\n", "", true},
      {"read from the terminal", true, readterm + "\n", "", line(termmax, "a") + "\n", false},
      {"read from the terminal", true, readterm + "\n", "", line(termmax + 1, "a") + "\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what + std::string(c.overflows ? ", one too long" : ", the longest"));
    Docoptions o;
    if (c.args) o.args = {"doc"};
    if (!c.document.empty()) o.files["doc.vok"] = c.document;
    if (!c.data.empty()) o.files["dat.vok"] = c.data;
    o.input = c.input;
    Docresult r = Rundocument(o);
    Expectclean(r);
    EXPECT_EQ(r.status, c.overflows ? 3 : 0) << r.terminal;
    EXPECT_EQ(Has(r.log, overflow), c.overflows) << r.log;
    EXPECT_TRUE(Has(r.log, Pool(834))) << r.log;  // the log is closed properly
  }
}

// A fatal stop with a page half built, inside the output routine before and
// after its ship-out, and inside a write expanded during a ship-out: the
// pages shipped before stay in a sound page output file (a page left open
// by the ship-out is closed and counted), and the log ends with the report
// on that file.
TEST(Robustness, FatalStopsKeepThePagesShippedBefore) {
  const std::string setup = Braces +
      "\\font\\r=roman \\r \\hsize=100pt \\vsize=100pt \\baselineskip=12pt \\tolerance=10000\n"
      "\\def\\x{\\x a}\n";  // reaches the input stack's capacity
  const struct {
    const char* what;
    std::string document;
    int pages;
  } cases[] = {
      {"in the middle of a page",
       "\\output={\\shipout\\box255}\nA\\vfill\\penalty-10000 T\\vfill\\penalty-10000\nAT on the page\\par V\\par\\x\\end\n", 2},
      {"in the output routine before its ship-out",
       "\\output={\\ifnum\\count0=2 \\x\\fi \\shipout\\box255 \\global\\advance\\count0 by1 }\n"
       "A\\vfill\\penalty-10000 T\\vfill\\penalty-10000 V\\vfill\\penalty-10000\\end\n", 2},
      {"in the output routine after its ship-out",
       "\\output={\\shipout\\box255 \\ifnum\\count0=1 \\x\\fi \\global\\advance\\count0 by1 }\n"
       "A\\vfill\\penalty-10000 T\\vfill\\penalty-10000 V\\vfill\\penalty-10000\\end\n", 2},
      {"in a write during a ship-out", "\\shipout\\hbox{A}\\shipout\\vbox{\\hbox{T}\\hbox{V\\write-1{\\x}A}\\hbox{T}}\\end\n", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Docoptions o;
    o.args = {"doc"};
    o.files["doc.vok"] = setup + c.document;
    o.files["Vokfonts/roman.zol"] = vokdoc::Readfile(std::string(VOK_FONT_DIR) + "/roman.zol");
    Docresult r = Rundocument(o);
    Expectclean(r);
    EXPECT_EQ(r.status, 3);
    EXPECT_TRUE(Has(r.log, "! " + Pool(286) + Pool(591) + "=200].")) << r.log;  // input stack size
    EXPECT_EQ(r.dvicheck, "");
    const std::vector<std::string> lines = vokdoc::Lines(r.log);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind(Pool(835) + "doc.dvi (" + std::to_string(c.pages) + Pool(836) + "s" + Pool(837), 0), 0u)
        << r.log;
    EXPECT_EQ(r.files.count("doc.dvi"), 1u);
  }
}

// A damaged metric file is refused with one error and the run goes on with
// the null font; a sound font loaded afterwards still sets its page.
TEST(Robustness, DamagedMetricFilesAreRefusedAndTheRunGoesOn) {
  const std::string roman = vokdoc::Readfile(std::string(VOK_FONT_DIR) + "/roman.zol");
  ASSERT_GT(roman.size(), 100u);
  std::string longer = roman;
  longer[1] = static_cast<char>(longer[1] + 1);  // the length in words one too many
  std::string garbage;
  for (int k = 0; k < 400; ++k) garbage += static_cast<char>((k * 37 + 11) % 256);
  const struct {
    const char* what;
    std::string file;     // Vokfonts/bad.zol ("" for none)
    const char* size;     // after the name
    std::string shown;    // what the error line shows after the name
    int ending;           // the pool string that ends it
  } cases[] = {
      {"missing", "", "", "", 802},
      {"empty", "\x01", "", "", 801},
      {"truncated", roman.substr(0, roman.size() - 1), " at 5pt", Pool(739) + "5.0" + Pool(395), 801},
      {"length too large", longer, " scaled 2000", Pool(800) + "2000", 801},
      {"garbage", garbage, "", "", 801},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Docoptions o;
    o.args = {"doc"};
    o.files["doc.vok"] = Braces + "\\scrollmode\\font\\x=bad" + c.size +
                         " \\setbox1\\hbox{\\x A}\\message{[\\fontname\\x]}\\font\\r=roman \\r \\shipout\\hbox{A}\\end\n";
    o.files["Vokfonts/roman.zol"] = roman;
    if (!c.file.empty()) o.files["Vokfonts/bad.zol"] = c.file == "\x01" ? "" : c.file;
    Docresult r = Rundocument(o);
    Expectclean(r);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(Has(r.log, "! " + Pool(799) + "\\x=bad" + c.shown + Pool(c.ending) + ".")) << r.log;
    EXPECT_EQ(vokdoc::Count(r.log, "! "), 1u) << r.log;
    EXPECT_TRUE(Has(r.log, "[nullfont]")) << r.log;
    EXPECT_TRUE(Has(r.log, Pool(835) + "doc.dvi (1" + Pool(836) + Pool(837))) << r.log;
  }
}
