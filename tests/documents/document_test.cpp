// Whole documents of text: a long generated document whose pages hold the
// number of lines that the page size gives, every baseline inside its page;
// a paragraph of thousands of words; a word wider than the line; line
// shapes and hanging indentation at their extremes. Every page output file
// is also checked by the strict decoder through the document runner.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "docrunner.h"

using namespace vokdoc;

namespace {

std::string Command(const std::string& cmd) {
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    EXPECT_EQ(pclose(p), 0) << cmd;
  }
  return out;
}

// The decoder's summary of a page output file, with the book font's widths.
std::string Summary(const std::string& dvi) {
  char name[] = "/tmp/vokdocdviXXXXXX";
  const int fd = mkstemp(name);
  EXPECT_GE(fd, 0);
  FILE* f = fdopen(fd, "wb");
  fwrite(dvi.data(), 1, dvi.size(), f);
  fclose(f);
  const std::string out =
      Command(std::string(VOK_TOOL_DIR) + "/dvidecode --summary --fonts " + VOK_FONT_DIR + " " + name);
  std::remove(name);
  return out;
}

Docresult Typeset(const std::string& text) {
  return Rundoc(Codes + text, "", {{"Vokfonts/book.zol", Readfile(std::string(VOK_FONT_DIR) + "/book.zol")}});
}

// The page and paragraph settings of the tests: 10pt type on 12pt lines,
// no stretch between lines and no penalties between them, so that a page
// breaks only where the next line would not fit.
const std::string Layout = R"(\font\b=book \b \hsize=200pt \parindent=10pt \parfillskip=0pt plus 1fil
\baselineskip=12pt \lineskip=1pt \lineskiplimit=0pt \parskip=0pt \topskip=10pt
\tolerance=10000 \pretolerance=-1 \hbadness=10000 \vbadness=10000
\clubpenalty=0 \widowpenalty=0 \interlinepenalty=0 \brokenpenalty=0
\countdef\lines=20 \lines=0 \let\endgraf=\par
\def\par{\ifhmode\endgraf\global\advance\lines by\prevgraf\fi}
)";

// Pages of \vsize 120pt with a top skip of 10pt: the first baseline is at
// 10pt and every further one 12pt lower, so 10 lines fit (10 + 9 x 12 =
// 118pt) and an 11th would not (130pt). Every page is shipped as the page
// builder packs it, so the page count is the number of lines over 10,
// rounded up, and no baseline lies below 118pt = 7733248sp.
TEST(Documents, PagesHoldTheLinesThePageSizeGives) {
  const std::string text = Command(std::string(VOK_TOOL_DIR) + "/gentext --seed 7 --paragraphs 60");
  ASSERT_GT(text.size(), 10000u);
  Docresult r = Typeset(Layout + "\\vsize=120pt \\maxdepth=4pt\n" + text + "\n\\par\\message{(lines=\\the\\lines)}\\end\n");
  ASSERT_LE(r.status, 1) << r.log.substr(0, 3000);
  const size_t at = r.terminal.find("(lines=");
  ASSERT_NE(at, std::string::npos) << r.terminal;
  const int lines = std::stoi(r.terminal.substr(at + 7));
  ASSERT_GT(lines, 300);
  const int pages = (lines + 9) / 10;
  EXPECT_TRUE(Has(r.terminal, "Pages written to doc.dvi (" + std::to_string(pages) + " pages, ")) << r.terminal;
  const std::string summary = Summary(r.files["doc.dvi"]);
  int seen = 0;
  for (const std::string& line : Lines(summary)) {
    if (line.rfind("page ", 0) != 0) continue;
    ++seen;
    const size_t v = line.find(", v ");
    ASSERT_NE(v, std::string::npos) << line;
    const long top = std::stol(line.substr(v + 4));
    const long bottom = std::stol(line.substr(line.find("..", v) + 2));
    EXPECT_GE(top, 0) << line;
    EXPECT_LE(bottom, 7733248) << line;  // the tenth baseline, at most
  }
  EXPECT_EQ(seen, pages);
}

// One paragraph of five thousand words, and a word wider than the line:
// the paragraph is broken (the word on a line of its own, reported
// overfull), and its lines go to pages.
TEST(Documents, AParagraphOfThousandsOfWordsAndAnUnbreakableWord) {
  std::string words;
  for (int k = 0; k < 5000; ++k) {
    words += (k % 7 == 0 ? "tavoli" : k % 3 ? "mero" : "dalabo");
    words += k % 10 == 9 ? "\n" : " ";  // lines of the input stay short
  }
  std::string longword(120, 'm');
  Docresult r = Typeset(Layout + "\\vsize=600pt \\hbadness=100 \\hfuzz=0pt\n" + words + longword + " ende.\\par\n" +
                        "\\message{[\\the\\lines]}\\end\n");
  ASSERT_LE(r.status, 1) << r.log.substr(0, 3000);
  // The word of 120 m's is 120 x 204 units of book = 24480 256ths of
  // 10pt, 956.25pt, far wider than the 200pt line.
  EXPECT_TRUE(Has(r.log, "Overfull \\hbox (")) << r.log.substr(0, 3000);
  EXPECT_TRUE(Has(r.terminal, "Pages written to doc.dvi (")) << r.terminal;
}

// Line shapes and hanging indentation at the ends of their ranges: widths
// and indentations of the largest and most negative dimensions, a hanging
// indentation over every line or after the ten thousandth. The paragraphs
// are broken (overfull where nothing fits), and a page made of lines
// 16383.99998pt wide is too large to be shipped: the error, and the run
// goes on.
TEST(Documents, LineShapesAndHangingIndentationAtTheirExtremes) {
  Docresult r = Typeset(Layout + R"(\scrollmode \vsize=600pt
\parshape 3 -16383.99998pt 16383.99998pt 16383.99998pt -16383.99998pt 0pt 1sp
tavoli mero dalabo tavoli mero dalabo tavoli mero dalabo\par
\parshape 1 16383.99998pt 16383.99998pt tavoli mero\par
\hangindent=-16383.99998pt \hangafter=-10000 tavoli mero dalabo tavoli mero\par
\hangindent=16383.99998pt \hangafter=10000 tavoli mero dalabo tavoli mero\par
\hangindent=16383.99998pt \hangafter=-2147483647 \hsize=-16383.99998pt tavoli mero\par
\end
)");
  EXPECT_EQ(r.status, 2) << r.log.substr(0, 3000) << r.errors;
  EXPECT_TRUE(Has(r.log, "! Page too large to be shipped out.")) << r.log;
}

}  // namespace
