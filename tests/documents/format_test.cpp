// Format files in whole runs: a run that ends with the dump command writes
// its state, a later run whose first line starts with "&name" starts from
// it (macros, registers, a font, category codes, strings made in the
// dumping run, the packed trie, patterns and exceptions that hyphenate);
// the refusal inside a group; the format
// identifier in the log head; the search for the file with its messages
// and the default format; a damaged file.
#include <gtest/gtest.h>

#include <string>

#include "docrunner.h"

using namespace vokdoc;

namespace {

const std::string Banner = "This is Vok-Lum" + std::string(" (no format loaded)") + "\n";
const std::string Fatalline = "(Fatal format file error; I'm stymied)\n";

std::string Font() { return Readfile(std::string(VOK_FONT_DIR) + "/roman.zol"); }

// The dumping run: everything a format carries.
const std::string Basetext = Codes + R"(\catcode`\~=13 \def~{tilde}\catcode`\!=11
\def\greet#1{Hello #1!}\def\averylongname!{long}\count7=42 \dimen3=-2.5pt
\skip4=1pt plus 2fil minus 3pt \toks5={abc}\lccode`\Q=`\z \mathcode`\+="202B
\font\rm=roman at 12pt \rm \hyphenchar\rm=`\=
\patterns{a1b}\hyphenation{ab-ab-ab}
\dump
)";

// Runs the dumping document base.vok; its result and the format it left.
Docresult Dumpbase(const std::string& text = Basetext) {
  Docoptions o;
  o.args = {"base"};
  o.files["base.vok"] = text;
  o.files["Vokfonts/roman.zol"] = Font();
  return Rundocument(o);
}

// Runs use.vok after the first line "&<format> use", with these files.
Docresult Useformat(const std::string& format, const std::string& text,
                    const std::map<std::string, std::string>& files) {
  Docoptions o;
  o.args = {"&" + format, "use"};
  o.files = files;
  o.files["use.vok"] = text;
  o.files["Vokfonts/roman.zol"] = Font();
  return Rundocument(o);
}

// The identifier of a dump of base.vok in text: " (format=base ", then
// year.month.day in digits without leading zeros, then ")"; "" when none.
std::string Identifier(const std::string& text) {
  const std::string head = " (format=base ";
  const std::size_t at = text.find(head);
  if (at == std::string::npos) return "";
  std::size_t k = at + head.size();
  for (int part = 0; part < 3; ++part) {
    const std::size_t start = k;
    while (k < text.size() && text[k] >= '0' && text[k] <= '9') ++k;
    if (k == start || text[start] == '0') return "";
    if (k >= text.size() || text[k] != (part < 2 ? '.' : ')')) return "";
    ++k;
  }
  return text.substr(at, k - at);
}

TEST(Format, DumpWritesTheFileAndItsReport) {
  Docresult r = Dumpbase();
  ASSERT_EQ(r.status, 0) << r.terminal;
  ASSERT_TRUE(r.files.count("base.fmt"));
  // Big-endian words: the file ends with the trailer 69069 = 0x00010DCD.
  const std::string& f = r.files["base.fmt"];
  ASSERT_EQ(f.size() % 4, 0u);
  EXPECT_EQ(f.substr(f.size() - 4), std::string("\x00\x01\x0d\xcd", 4));
  const std::string id = Identifier(r.terminal);
  ASSERT_NE(id, "") << r.terminal;
  EXPECT_TRUE(Has(r.terminal, "Writing the format file base.fmt\n" + id + "\n")) << r.terminal;
  EXPECT_TRUE(Has(r.terminal, "\n\\font\\nullfont=nullfont\n\\font\\rm=roman at 12.0pt\n")) << r.terminal;
  EXPECT_TRUE(Has(r.terminal, " preloaded font\n1 hyphenation exception\n")) << r.terminal;
  // One pattern a1b gives one op of language 0.
  EXPECT_TRUE(Has(r.terminal, " has 1 op out of 500\n  1 for language 0\n")) << r.terminal;
  // The dump resets the memory statistics parameter: no statistics block.
  EXPECT_FALSE(Has(r.log, "Here is how much"));
}

TEST(Format, ALoadedFormatBringsBackTheDumpingRunsState) {
  Docresult d = Dumpbase(Basetext.substr(0, Basetext.size() - 6) + "\\tracingstats=1 \\dump\n");
  ASSERT_EQ(d.status, 0) << d.terminal;
  EXPECT_FALSE(Has(d.log, "Here is how much"));
  const std::string id = Identifier(d.terminal);
  ASSERT_NE(id, "") << d.terminal;
  Docresult r = Useformat("base", R"(\scrollmode
\message{[\greet{you}][\averylongname!][\the\count7][\the\dimen3][\the\skip4][\the\toks5]}
\message{[\the\catcode`\{][\the\catcode`\!][\the\lccode`\Q][\the\mathcode`\+][~]}
\message{[\fontname\rm][\fontname\font][\the\hyphenchar\rm][\meaning\greet]}
\show\averylongname!
\patterns{x1y}
\end
)",
                           {{"base.fmt", d.files["base.fmt"]}});
  EXPECT_EQ(r.status, 2) << r.terminal;  // the pattern list after packing is an error
  // The banner still names no format; the log head names the loaded one.
  EXPECT_EQ(r.terminal.substr(0, Banner.size()), Banner);
  EXPECT_EQ(Lines(r.log)[0].substr(0, 15 + id.size()), "This is Vok-Lum" + id) << r.log;
  EXPECT_TRUE(Has(r.log, "[Hello you!][long][42][-2.5pt][1.0pt plus 2.0fil minus 3.0pt][abc]")) << r.log;
  EXPECT_TRUE(Has(r.log, "[1][11][122][8235][tilde]")) << r.log;
  EXPECT_TRUE(Has(r.log, "[roman at 12.0pt][roman at 12.0pt][61][macro:#1->Hello #1!]")) << r.log;
  EXPECT_TRUE(Has(r.log, "> \\averylongname!=macro:\n->long.\n")) << r.log;
  // The trie came packed: no more patterns.
  EXPECT_TRUE(Has(r.log, "! Too late for \\patterns.")) << r.log;
}

// The letters and discretionaries of the lines of box 0 as \showbox writes
// them into the log: "\hy a" gives a, a discretionary |, glue a blank.
std::string Hyphenated(const std::string& log) {
  std::string out;
  const std::size_t at = log.find("> \\box0=");
  if (at == std::string::npos) return out;
  for (const std::string& line : Lines(log.substr(at)))
    if (line.rfind("..\\hy ", 0) == 0)
      out += line.substr(6);
    else if (line == "..\\discretionary")
      out += '|';
    else if (line.rfind("..\\glue ", 0) == 0)
      out += ' ';
  return out;
}

TEST(Format, PatternsAndExceptionsHyphenateAfterTheLoad) {
  Docoptions o;
  o.args = {"hb"};
  o.files["hb.vok"] = Codes + R"(\font\hy=hyph \hyphenchar\hy=`- \lefthyphenmin=1 \righthyphenmin=1
\patterns{e1f}\hyphenation{ab-ab-ab}
\dump
)";
  o.files["Vokfonts/hyph.zol"] = Readfile(std::string(VOK_FONT_DIR) + "/hyph.zol");
  Docresult d = Rundocument(o);
  ASSERT_EQ(d.status, 0) << d.terminal;
  o.args = {"&hb", "use"};
  o.files["hb.fmt"] = d.files["hb.fmt"];
  // The first word of a paragraph is never hyphenated; the others are, in
  // the second pass: the exception after letters 2 and 4, the pattern
  // between every e and f.
  o.files["use.vok"] = R"(\scrollmode\hsize=100pt \pretolerance=-1 \tolerance=10000
\showboxdepth=10 \showboxbreadth=100
\setbox0\vbox{\hy x ababab efef\par}\showbox0
\end
)";
  Docresult r = Rundocument(o);
  EXPECT_EQ(r.status, 2) << r.log;  // \showbox counts as an error
  EXPECT_EQ(Hyphenated(r.log), "x ab|ab|ab e|fe|f") << r.log;
}

TEST(Format, TheLineContinuesAfterTheNameAndItsBlanks) {
  Docresult d = Dumpbase();
  ASSERT_EQ(d.status, 0);
  Docoptions o;
  o.args = {"&base", "", "", "\\message{[\\the\\count7]}\\end"};
  o.files["base.fmt"] = d.files["base.fmt"];
  Docresult r = Rundocument(o);
  EXPECT_EQ(r.status, 0) << r.terminal;
  EXPECT_TRUE(Has(r.terminal, "[42]")) << r.terminal;
}

TEST(Format, ADumpInsideAGroupIsRefused) {
  Docresult r = Dumpbase(Codes + "\\scrollmode\\count1=5 \\begingroup\\dump\n");
  EXPECT_EQ(r.status, 3) << r.terminal;
  EXPECT_FALSE(r.files.count("base.fmt"));
  EXPECT_TRUE(Has(r.log, "(\\end came inside a group at level 1)\n! A format can't be dumped inside a group.\n"))
      << r.log;
  EXPECT_TRUE(Has(r.log, "Close every open group before the dump command; the run stops now.")) << r.log;
  EXPECT_FALSE(Has(r.terminal, "Writing the format file"));
}

TEST(Format, ABatchDumpReportsToTheLogOnly) {
  Docresult r = Dumpbase(Codes + "\\def\\a{b}\\batchmode\\dump\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(Has(r.terminal, "Writing the format file")) << r.terminal;
  EXPECT_TRUE(Has(r.log, "Writing the format file base.fmt\n")) << r.log;
  EXPECT_TRUE(Has(r.log, "\\font\\nullfont=nullfont\n")) << r.log;
  // The loaded format is in batch interaction: the document's error does not stop it.
  Docresult u = Useformat("base", "\\undefined\\message{done}\\end\n", {{"base.fmt", r.files["base.fmt"]}});
  EXPECT_EQ(u.status, 2);
  EXPECT_EQ(u.terminal, Banner) << u.terminal;
  EXPECT_TRUE(Has(u.log, "done")) << u.log;
}

TEST(Format, TheNameIsSearchedThenTheFormatAreaThenTheDefault) {
  Docresult d = Dumpbase();
  ASSERT_EQ(d.status, 0);
  const std::string fmt = d.files["base.fmt"];
  const std::string text = "\\message{[\\the\\count7]}\\end\n";
  const std::string sorry = "Sorry, I can't find that format; will try FLORN.\n";

  // In the format area only: found there, silently.
  Docresult a = Useformat("base", text, {{"Vokformats/base.fmt", fmt}});
  EXPECT_EQ(a.status, 0) << a.terminal;
  EXPECT_FALSE(Has(a.terminal, "Sorry"));
  EXPECT_TRUE(Has(a.terminal, "[42]")) << a.terminal;

  // Nowhere, and no default format either: both messages, status 3, no log.
  Docresult b = Useformat("nosuch", text, {{"base.fmt", fmt}});
  EXPECT_EQ(b.status, 3);
  EXPECT_EQ(b.terminal, Banner + sorry + "I can't find the FLORN format file!\n");
  EXPECT_EQ(b.log, "");

  // Nowhere, with a default format: that one is loaded and the line goes on after the name.
  Docresult c = Useformat("nosuch", text, {{"Vokformats/morsk.fmt", fmt}});
  EXPECT_EQ(c.status, 0) << c.terminal;
  EXPECT_EQ(c.terminal.substr(0, Banner.size() + sorry.size()), Banner + sorry);
  EXPECT_TRUE(Has(c.terminal, "(use.vok [42]")) << c.terminal;
}

TEST(Format, ADamagedFormatEndsTheRunWithTheFatalLine) {
  Docresult d = Dumpbase();
  ASSERT_EQ(d.status, 0);
  const std::string fmt = d.files["base.fmt"];
  std::string altered = fmt;
  altered[3] = static_cast<char>(altered[3] ^ 1);  // another build's pool check constant
  for (const std::string& bad : {fmt.substr(0, fmt.size() - 4), fmt.substr(0, fmt.size() / 2), altered}) {
    Docresult r = Useformat("base", "\\end\n", {{"base.fmt", bad}});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.terminal, Banner + Fatalline);
    EXPECT_EQ(r.log, "");
  }
}

// A dump with boxes in registers, holding nodes of many kinds, loads; the
// boxes come back as the dumping run left them.
TEST(Format, BoxesInRegistersComeBackAfterTheLoad) {
  Docresult d = Dumpbase(Codes + R"(\font\rm=roman \rm \setbox3=\hbox{AVa\discretionary{a}{b}{c}\mark{x}\special{y}%
\hskip 1pt plus 1fil\leaders\hrule\hskip 3pt\vadjust{\kern1pt}\penalty7}%
\setbox4=\vbox{\copy3\insert100{\hbox{q}}\write1{w}}\parshape 1 1pt 2pt \dump
)");
  ASSERT_EQ(d.status, 0) << d.log;
  Docresult r = Useformat("base", "\\scrollmode\\showboxdepth=5 \\showboxbreadth=100 \\showbox4 \\showthe\\parshape\\end\n",
                          {{"base.fmt", d.files["base.fmt"]}});
  EXPECT_FALSE(Has(r.terminal, Fatalline)) << r.terminal;
  for (const char* line : {"\\discretionary", "\\mark{x}", "\\special{y}", "\\leaders", "\\vadjust", "\\penalty 7",
                           "\\insert100", "\\write1{w}"})
    EXPECT_TRUE(Has(r.log, line)) << line << "\n" << r.log;
  EXPECT_TRUE(Has(r.log, "> 1.")) << r.log;  // the one-line shape
}

// A crafted format whose values pass the tests of the single items but
// whose trie op would reach before the first letter of a word: the load
// refuses it. The file ends with the language pair, the interaction, the
// identifier and the trailer; the one op of the patterns lies before them.
TEST(Format, AnOpReachingBeforeTheWordIsRefused) {
  Docresult d = Dumpbase();
  ASSERT_EQ(d.status, 0);
  std::string bad = d.files["base.fmt"];
  const std::size_t distance = bad.size() - 4 * 8;  // the op's distance word
  ASSERT_EQ(bad.substr(distance - 4, 4), std::string("\0\0\0\1", 4));  // one op
  bad.replace(distance, 4, std::string("\0\0\0\x3f", 4));              // 63 letters back
  Docresult r = Useformat("base", "\\end\n", {{"base.fmt", bad}});
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.terminal, Banner + Fatalline);
}

}  // namespace
