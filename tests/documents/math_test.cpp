// Documents with formulas: the noad list of a display as \showlists shows
// it, in-line formulas between math nodes in a paragraph, displays with
// the size of the line before them, their skips and equation numbers, the
// lines counted, a doubled math shift in a box, and the math errors
// reported in a scrolling run.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "docrunner.h"

using namespace vokdoc;

namespace {

// Every size of families 0..3 set from the fixture fonts, a 100pt line,
// and the display skips 1pt, 2pt (short 3pt, 4pt) with penalties 11 and 22.
const std::string Setup = Codes +
    "\\catcode`\\^=7 \\catcode`\\_=8 \\catcode`\\$=3\n"
    "\\font\\rm=roman \\font\\mi=mathit \\font\\sy=mathsy \\font\\sys=mathsy scaled 500\n"
    "\\font\\ex=mathex \\font\\exs=mathex scaled 500\n"
    "\\textfont0=\\rm \\scriptfont0=\\rm \\scriptscriptfont0=\\rm\n"
    "\\textfont1=\\mi \\scriptfont1=\\mi \\scriptscriptfont1=\\mi\n"
    "\\textfont2=\\sy \\scriptfont2=\\sys \\scriptscriptfont2=\\sys\n"
    "\\textfont3=\\ex \\scriptfont3=\\exs \\scriptscriptfont3=\\exs\n"
    "\\rm \\hsize=100pt \\vsize=200pt \\parindent=0pt \\parfillskip=0pt plus 1fil \\baselineskip=12pt\n"
    "\\abovedisplayskip=1pt \\belowdisplayskip=2pt \\abovedisplayshortskip=3pt "
    "\\belowdisplayshortskip=4pt\n"
    "\\predisplaypenalty=11 \\postdisplaypenalty=22\n"
    "\\delcode`(=\"128341 \\delcode`)=\"129342\n"
    "\\showboxdepth=10 \\showboxbreadth=100 \\scrollmode\n";

Docresult Typeset(const std::string& text) {
  std::map<std::string, std::string> files;
  for (const char* f : {"roman", "mathit", "mathsy", "mathex"})
    files[std::string("Vokfonts/") + f + ".zol"] = Readfile(std::string(VOK_FONT_DIR) + "/" + f + ".zol");
  return Rundoc(Setup + text, "", files);
}

// The lines occur in the text in this order, each as a whole line.
void Expectlines(const std::string& text, const std::vector<std::string>& want) {
  const std::vector<std::string> lines = Lines(text);
  size_t at = 0;
  for (const std::string& w : want) {
    while (at < lines.size() && lines[at] != w) ++at;
    ASSERT_LT(at, lines.size()) << "missing line \"" << w << "\" in order in\n" << text;
    ++at;
  }
}

// A display at the start of a paragraph, one after a line with an in-line
// formula and a right equation number, and one too wide for its left
// number; then the box of a doubled math shift in a horizontal box.
//
// The line "xx $b$ xx" ends, with two quads of 10pt, at 20 + 4 x 5.27344
// (x) + 2 x 3.33008 (spaces) + 2 x 2 (\mathsurround) + 6 (b) = 57.7539pt.
// b (6pt) centred starts at 47pt, before that end: the ordinary skips; the
// number z (7pt, plus the symbol quad of 18pt) fits beside it, joined by a
// kern of 100 - 6 - 7 - 47 = 40pt. The display of 96pt has no room for its
// number, which goes on a line of its own above it; it starts at 2pt.
TEST(Mathdocuments, FormulasAndDisplaysInAParagraph) {
  const Docresult r = Typeset(
      "\\noindent$$\\showthe\\predisplaysize\n"
      "\\left(a\\over b\\right)^c \\mathchoice{a}{b}{c}{d}\\showlists$$\n"
      "xx $\\mathsurround=2pt b$ xx\n"
      "$$\\showthe\\predisplaysize \\showthe\\displaywidth b\\eqno z$$\n"
      "x $$b\\kern90pt\\leqno z$$\n"
      "x\\showlists\n"
      "\\setbox1\\hbox{$$x$$}\\showbox1\n"
      "\\end\n");
  EXPECT_EQ(r.status, 2) << r.log;  // the show commands count as errors
  for (const std::string& l : Lines(r.log)) {
    if (l.compare(0, 2, "! ") == 0) {
      EXPECT_EQ(l, "! OK.");
    }
  }
  EXPECT_EQ(r.dvicheck, "");
  EXPECT_TRUE(Has(r.terminal, "1 page")) << r.terminal;
  Expectlines(r.log, {
      "> -16383.99998pt.",  // nothing before the first display
      // The left...right pair is one inner atom holding the left noad, the
      // fraction and the right noad; the superscript goes to the inner atom.
      "### display math mode begun at line 13",
      "\\mathinner",
      ".\\left\"128341",
      ".\\fraction, thickness default",
      ".\\\\mathord",
      ".\\.\\fam1 a",
      "./\\mathord",
      "./.\\fam1 b",
      ".\\right\"129342",
      "^\\fam1 c",
      "\\mathchoice",
      "D\\mathord",
      "D.\\fam1 a",
      "T\\mathord",
      "T.\\fam1 b",
      "S\\mathord",
      "S.\\fam1 c",
      "s\\mathord",
      "s.\\fam1 d",
      "> 57.7539pt.",
      "> 100.0pt.",
      // After the displays: the paragraph goes on; the lists so far.
      "### horizontal mode begun at line 17 (language 0, hyphen minima 1,1)",
      "\\rm x",
      "spacefactor 1000",
      "### vertical mode begun at line 0",
      "\\penalty 22",                        // after the first display (its
      "\\glue(\\belowdisplayshortskip) 4.0",  // penalty and skip above went with the page top)
      "\\hbox(7.0+0.0)x100.0, glue set 62.2461fil",
      ".\\rm x",
      ".\\mathon, surrounded 2.0",
      ".\\mi b",
      ".\\mathoff, surrounded 2.0",
      ".\\rm x",
      "\\penalty 11",
      "\\glue(\\abovedisplayskip) 1.0",
      "\\glue(\\baselineskip) 5.0",
      "\\hbox(7.0+0.0)x53.0, shifted 47.0",
      ".\\hbox(7.0+0.0)x6.0",
      "..\\mi b",
      ".\\kern40.0",
      ".\\hbox(5.0+0.0)x7.0",
      "..\\mi z",
      "\\penalty 22",
      "\\glue(\\belowdisplayskip) 2.0",
      "\\penalty 11",
      "\\glue(\\baselineskip) 7.0",
      "\\hbox(5.0+0.0)x7.0",
      ".\\mi z",
      "\\penalty 10000",
      "\\glue(\\baselineskip) 5.0",
      "\\hbox(7.0+0.0)x96.0, shifted 2.0",
      "\\penalty 22",
      "\\glue(\\belowdisplayskip) 2.0",
      "prevdepth 0.0, prevgraf 11 lines",  // 3 + 1 + 3 + 1 + 3
      // $$ in a box: an empty formula, x, and another empty formula.
      "> \\box1=",
      ".\\mathon",
      ".\\mathoff",
      ".\\rm x",
      ".\\mathon",
      ".\\mathoff",
  });
}

// The math errors of a scrolling run, each with the formula going on.
TEST(Mathdocuments, MathErrorsAreReportedAndTheRunGoesOn) {
  const Docresult r = Typeset(
      "x$a^b^c$ $a\\limits$ ${a\\over b\\over c}$ $a\\right)$ y^c$\n"
      "$$\\scriptscriptfont3=\\mi b$$\n"
      "$$b$ x\n"
      "\\textfont2=\\mi $b$\\showlists\n"
      "\\end\n");
  EXPECT_EQ(r.status, 2) << r.log;
  Expectlines(r.log, {
      "! Double superscript.",
      Poolstring(1141),
      "! A limits switch must follow a math operator.",
      Poolstring(1128),
      "! Two fractions in one group; braces must separate them.",
      Poolstring(1151),
      "! Extra \\right.",
      Poolstring(1154),
      "! Missing $ inserted.",  // a script in a paragraph opens a formula
      "! Formula deleted: the family 3 fonts lack parameters.",
      Poolstring(1160),
      "! A display must end with two math shifts.",
      Poolstring(1164),
      "! Formula deleted: the family 2 fonts lack parameters.",
      Poolstring(1156),
      // The formula is emptied: its math nodes stay. The blank after the
      // display that ended with one math shift was skipped.
      "### horizontal mode begun at line 15 (language 0, hyphen minima 1,1)",
      "\\rm x",
      "\\glue 3.33008 plus 1.66992 minus 1.11328",
      "\\mathon",
      "\\mathoff",
      "spacefactor 1000",
  });
  EXPECT_FALSE(Has(r.log, "! Missing delimiter")) << r.log;
}

// Widths past 2^31 wrap round. Before a display, a line (quads of 0pt)
// of a 1pt indent and a box of 2 Maxdimen ends at 2^31 + 65534sp, wrapped:
// -2147418114sp.
// A display of Maxdimen with a number of Maxdimen on a 100pt line: the
// display, the number and the 18pt symbol quad sum to 2 Maxdimen + 18pt,
// wrapped to a negative width that fits; d = half of 100pt - Maxdimen is
// less than twice the number, so d = half of (100pt - 2 Maxdimen) =
// -1070465023sp, the display's shift, and the kern to the number is
// 100pt - 2 Maxdimen - d, the same.
TEST(Mathdocuments, DisplaysAndTheLineBeforeThemWrapRoundIn32Bits) {
  const Docresult r = Typeset(
      "\\fontdimen6\\rm=0pt \\hbadness=10000 \\hfuzz=16383.99998pt\n"
      "\\parindent=1pt \\indent\\hbox{\\hbox to 16383.99998pt{}\\hbox to 16383.99998pt{}}"
      "$$\\showthe\\predisplaysize \\hbox to 16383.99998pt{}\\eqno\\hbox to 16383.99998pt{}$$\n"
      "\\showlists\n\\end\n");
  EXPECT_EQ(r.status, 2) << r.errors;  // the show commands count as errors
  Expectlines(r.log, {"> -32767.00003pt."});
  EXPECT_TRUE(Has(r.log, ", shifted -16333.99998")) << r.log;
  EXPECT_TRUE(Has(r.log, "\\kern-16333.99998")) << r.log;
}

// The lines counted wrap round too: a display adds three to the 2^31 - 1
// lines its \prevgraf sets.
TEST(Mathdocuments, TheLinesCountedWrapRoundIn32Bits) {
  const Docresult r = Typeset("\\indent $$\\prevgraf=2147483647 x$$\\showlists\n\\end\n");
  EXPECT_EQ(r.status, 2) << r.errors;  // \showlists counts as an error
  EXPECT_TRUE(Has(r.log, "prevgraf -2147483646 lines")) << r.log;
}

// A display that starts a paragraph after \prevgraf=2^31 - 1 is on line
// 2^31 + 1, past any \hangafter and past the last line of any \parshape:
// the hanging indentation (10pt of the 100pt) or the shape's last line
// (2pt, 60pt) gives its width and shift.
TEST(Mathdocuments, ADisplayOnALineNumberedPast2To31) {
  const Docresult r = Typeset(
      "\\hangindent=10pt \\hangafter=5 \\noindent\\prevgraf=2147483647 "
      "$$\\showthe\\displaywidth \\showthe\\displayindent x$$\\par\n"
      "\\parshape 2 1pt 50pt 2pt 60pt \\noindent\\prevgraf=2147483647 "
      "$$\\showthe\\displaywidth \\showthe\\displayindent x$$\\par\n\\end\n");
  EXPECT_EQ(r.status, 2) << r.errors;  // the show commands count as errors
  Expectlines(r.log, {"> 90.0pt.", "> 10.0pt.", "> 60.0pt.", "> 2.0pt."});
}

}  // namespace
