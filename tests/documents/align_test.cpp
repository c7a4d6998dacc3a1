// Alignments in whole runs: the box display of a finished alignment with a
// spanned entry, an omitted template and material between rows; the report
// of a preamble that does not fit, which names the alignment's lines and
// adds no overfull rule; a file that ends inside a preamble; misplaced
// alignment commands with their context and help; and the fatal stop when
// the end of a template turns up outside its template.
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>

#include "docrunner.h"

using namespace vokdoc;

namespace {

// Runs doc.vok, with & as the tab mark and the fixture font roman in the
// default font area as \r, in scroll interaction.
Docresult Typeset(const std::string& text, const std::map<std::string, std::string>& files = {}) {
  std::map<std::string, std::string> all = files;
  all["Vokfonts/roman.zol"] = Readfile(std::string(VOK_FONT_DIR) + "/roman.zol");
  return Rundoc(Codes + "\\catcode`\\&=4 \\scrollmode\\font\\r=roman \\r\n" + text, "", all);
}

// Every part occurs in the text, in this order.
void Expectinorder(const std::string& text, std::initializer_list<std::string> parts) {
  size_t at = 0;
  for (const std::string& part : parts) {
    const size_t found = text.find(part, at);
    ASSERT_NE(found, std::string::npos) << "missing \"" << part << "\" in\n" << text;
    at = found + part.size();
  }
}

// Column 1 is as wide as x (540 units of 640sp: 5.27344pt), column 2 as
// xx (10.54688pt); "ae" spans both and fits. The preamble, 15.82031pt
// wide with 20pt of stretch, is set to 30pt: ratio 14.17969 / 20 =
// 0.70898, badness 35 (reported, \hbadness being 0). Every row gets that
// setting; the spanning entry keeps the first column's width, followed by
// the tab glue and an empty box of the second column; the omitted entries
// have no templates; the kern between rows stays as it is.
TEST(Alignments, TheFinishedAlignmentAsTheBoxDisplayShowsIt) {
  Docresult r = Typeset(
      "\\showboxdepth=100 \\showboxbreadth=100\n"
      "\\setbox2=\\vbox{\\halign to 30pt{#\\tabskip=0pt plus 10pt&#\\cr a\\span e\\cr x&xx\\cr\n"
      "\\noalign{\\kern3pt}\\omit i&\\omit\\cr}}\n"
      "\\showbox2 \\end\n");
  EXPECT_EQ(r.status, 2) << r.log;  // \showbox counts as an error
  Expectinorder(r.log, {"\nLoose \\hbox (badness 35) in alignment at lines 3--4\n[] [] \n\n"
                        "\\hbox(0.0+0.0)x30.0, glue set 0.70898\n"
                        ".\\glue(\\tabskip) 0.0\n"
                        ".\\unsetbox(0.0+0.0)x5.27344\n"
                        ".\\glue(\\tabskip) 0.0 plus 10.0\n"
                        ".\\unsetbox(0.0+0.0)x10.54688\n"
                        ".\\glue(\\tabskip) 0.0 plus 10.0\n",
                        "> \\box2=\n"
                        "\\vbox(18.32227+0.0)x30.0\n"
                        ".\\hbox(4.32617+0.0)x30.0, glue set 0.70898\n"
                        "..\\glue(\\tabskip) 0.0\n"
                        "..\\hbox(4.32617+0.0)x5.27344\n"
                        "...\\r a\n"
                        "...\\r e\n"
                        "..\\glue(\\tabskip) 0.0 plus 10.0\n"
                        "..\\hbox(0.0+0.0)x10.54688\n"
                        "..\\glue(\\tabskip) 0.0 plus 10.0\n"
                        ".\\glue(\\lineskip) 0.0\n"
                        ".\\hbox(4.32617+0.0)x30.0, glue set 0.70898\n"
                        "..\\glue(\\tabskip) 0.0\n"
                        "..\\hbox(4.32617+0.0)x5.27344\n"
                        "...\\r x\n"
                        "..\\glue(\\tabskip) 0.0 plus 10.0\n"
                        "..\\hbox(4.32617+0.0)x10.54688\n"
                        "...\\r x\n"
                        "...\\r x\n"
                        "..\\glue(\\tabskip) 0.0 plus 10.0\n"
                        ".\\kern 3.0\n"
                        ".\\glue(\\lineskip) 0.0\n"
                        ".\\hbox(6.66992+0.0)x30.0, glue set 0.70898\n"
                        "..\\glue(\\tabskip) 0.0\n"
                        "..\\hbox(6.66992+0.0)x5.27344\n"
                        "...\\r i\n"
                        "..\\glue(\\tabskip) 0.0 plus 10.0\n"
                        "..\\hbox(6.66992+0.0)x10.54688\n"
                        "..\\glue(\\tabskip) 0.0 plus 10.0\n\n"});
}

// A preamble wider than its size is reported with the lines of the
// alignment, and no overfull rule is added to it or to the rows, whatever
// \overfullrule says; the parameter is as it was afterwards.
TEST(Alignments, APreambleThatDoesNotFitNamesTheAlignmentsLines) {
  Docresult r = Typeset("\\overfullrule=5pt \\showboxdepth=100 \\showboxbreadth=100\n"
                        "\\setbox1=\\vbox{\\halign to 1pt{#\\cr\n"
                        "xx\\cr}}\\showthe\\overfullrule\n"
                        "\\showbox1 \\end\n");
  EXPECT_EQ(r.status, 2) << r.log;
  Expectinorder(r.log, {"\nOverfull \\hbox (9.54688pt too wide) in alignment at lines 3--4\n[]\n",
                        "> 5.0pt.", "\\vbox(4.32617+0.0)x1.0\n"
                        ".\\hbox(4.32617+0.0)x1.0\n"
                        "..\\glue(\\tabskip) 0.0\n"
                        "..\\hbox(4.32617+0.0)x10.54688\n"
                        "...\\r x\n"
                        "...\\r x\n"
                        "..\\glue(\\tabskip) 0.0\n\n"});
  EXPECT_FALSE(Has(r.log, "\\rule")) << r.log;
}

// A file that ends inside a preamble: the runaway error names the
// preamble and the alignment command, and the inserted \cr and right brace
// finish the preamble and the alignment, which has no rows.
TEST(Alignments, AFileEndingInAPreambleFinishesTheAlignment) {
  Docresult r = Typeset("\\setbox2=\\vbox{\\input w }\\showbox2 \\end\n", {{"w.vok", "\\halign{#&#"}});
  EXPECT_EQ(r.status, 2) << r.log;
  Expectinorder(r.log, {"Runaway " + Poolstring(570) + "?",
                        "! " + Poolstring(602) + Poolstring(604) + Poolstring(570) + Poolstring(605) +
                            "\\halign.",
                        "<inserted text> \n                \\cr }\n", Poolstring(606),
                        Poolstring(607), Poolstring(608), Poolstring(609), "> \\box2=\n\\vbox(0.0+0.0)x0.0\n"});
}

// Misplaced commands, shown with their context, help and recovery.
TEST(Alignments, MisplacedCommandsWithTheirContextAndHelp) {
  const struct {
    const char* text;
    std::string message;
    std::string context;
    std::initializer_list<int> help;
  } cases[] = {
      {"\\kern1pt&\\kern1pt", "Misplaced alignment tab character &", "<recently read> &\n                 \nl.2 \\kern1pt&\n", {1112, 1113, 1114, 1115, 1116, 1117}},
      {"\\cr", "Misplaced \\cr", "l.2 \\cr\n", {1112, 1118, 1115, 1116, 1117}},
      {"\\setbox1=\\vbox{\\halign{#\\cr a}}", "Missing \\cr inserted",
       "<inserted text> \n                \\cr \n...\nl.2 \\setbox1=\\vbox{\\halign{#\\cr a}\n",
       {1122}},
  };
  for (const auto& c : cases) {
    Docresult r = Typeset(std::string(c.text) + "\n\\end\n");
    EXPECT_EQ(r.status, 2) << c.text << r.log;
    const size_t at = r.log.find("! " + c.message + ".\n");
    ASSERT_NE(at, std::string::npos) << c.text << "\n" << r.log;
    const std::string after = r.log.substr(at);
    EXPECT_NE(after.find(c.context), std::string::npos) << c.text << "\n" << after;
    size_t h = 0;
    for (int line : c.help) {
      h = after.find(Poolstring(line) + "\n", h);
      ASSERT_NE(h, std::string::npos) << c.text << " help " << line << "\n" << after;
    }
    EXPECT_EQ(Count(r.log, "\n! "), 1u) << r.log;  // nothing else went wrong after the repair
  }
}

// The end of a template read where no finished template is on top of the
// input: the run stops.
TEST(Alignments, AnEndOfTemplateOutsideItsTemplateStopsTheRun) {
  Docresult r = Typeset("\\setbox3=\\vbox{\\halign{#\\global\\let\\y\\cr a\\cr\\y\n\\end\n");
  EXPECT_EQ(r.status, 3) << r.log;
  Expectinorder(r.log, {"! " + Poolstring(285) + ".", "l.2 ...ox{\\halign{#\\global\\let\\y\\cr a\\cr\\y\n",
                        Poolstring(593)});
}

// A column as wide as two boxes of Maxdimen (2147483646sp) with Maxdimen of
// tab glue after it: the two sum to 3 Maxdimen, wrapped to -1073741827sp,
// and an entry 1pt wide spanning both columns asks for 1pt less that of
// the second column: 1073807363sp (16385.00005pt), which becomes its width.
TEST(Alignments, SpannedWidthsWrapRoundIn32Bits) {
  const Docresult r = Typeset(
      "\\showboxdepth=10 \\showboxbreadth=100 \\tabskip=0pt \\hfuzz=16383.99998pt\n"
      "\\setbox1\\vbox{\\halign{#\\tabskip=16383.99998pt&#\\tabskip=0pt\\cr"
      "\\hbox to 16383.99998pt{}\\hbox to 16383.99998pt{}&\\cr\\hbox to 1pt{}\\span\\cr}}\\showbox1\n\\end\n");
  EXPECT_EQ(r.status, 2) << r.errors;  // \showbox counts as an error
  EXPECT_TRUE(Has(r.log, "\\hbox(0.0+0.0)x16385.00005")) << r.log;
}

}  // namespace
