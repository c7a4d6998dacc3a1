// Documents whose paragraphs the line breaker breaks: the paragraph trace
// of a typed paragraph in the fixture font, and the line count it leaves.
#include <gtest/gtest.h>

#include <string>

#include "docrunner.h"

using namespace vokdoc;

namespace {

Docresult Typeset(const std::string& text) {
  return Rundoc(Codes + text, "",
                {{"Vokfonts/roman.zol", Readfile(std::string(VOK_FONT_DIR) + "/roman.zol")}});
}

// roman's interword glue is 218240sp plus 109440sp minus 72960sp; "a" is
// 5pt. "aa aaa" is 1856640sp, so a line of 1911360sp stretches by half the
// stretch of its one space: badness 12, demerits (10 + 12)^2. "aa aaa aa"
// is too wide for the shrink of two spaces, and "aa" alone cannot stretch.
TEST(Linebreaking, TheTraceOfATypedParagraph) {
  Docresult r = Typeset(
      "\\font\\r=roman \\r \\hsize=1911360sp \\pretolerance=100 \\tolerance=200 "
      "\\linepenalty=10 \\adjdemerits=10000 \\parfillskip=0pt plus 1fil "
      "\\tracingparagraphs=1 \\noindent aa aaa aa a\\par "
      "\\message{[\\the\\prevgraf]}\\end\n");
  EXPECT_TRUE(Has(r.log,
                  "@first pass\n"
                  "\\r aa aaa \n"
                  "@ via @@0 b=12 p=0 d=484\n"
                  "@@1: line 1.2 t=484 -> @@0\n"
                  "aa a \n"  // the fill glue shows as a blank
                  "@\\par via @@1 b=0 p=-10000 d=100\n"
                  "@@2: line 2.2- t=584 -> @@1\n"))
      << r.log;
  EXPECT_TRUE(Has(r.terminal, "[2]")) << r.terminal;
  EXPECT_FALSE(Has(r.log, "! ")) << r.log;
}

// A paragraph that only a hyphen can break: the first pass finds nothing,
// the second hyphenates "aaaxaaa" after its fourth letter (an exception)
// and breaks there. The first line, "aa aaax-", is 2420480sp, exactly the
// line width: demerits 10^2 + 50^2; the last line follows a hyphen. With
// emergency stretch the second pass is not the last one, so the last line
// is not the final pass's rescue of a lone active node.
TEST(Linebreaking, TheSecondPassHyphenates) {
  Docresult r = Typeset(
      "\\font\\r=roman \\r \\hyphenchar\\r=`- \\hsize=2420480sp \\pretolerance=100 "
      "\\tolerance=200 \\linepenalty=10 \\hyphenpenalty=50 \\finalhyphendemerits=5000 "
      "\\parfillskip=0pt plus 1fil \\emergencystretch=1pt \\hyphenation{aaax-aaa}"
      "\\tracingparagraphs=1 \\noindent aa aaaxaaa\\par "
      "\\message{[\\the\\prevgraf]}\\end\n");
  EXPECT_TRUE(Has(r.log,
                  "@first pass\n"
                  "@second pass\n"
                  "\\r aa aaax-\n"
                  "@\\discretionary via @@0 b=0 p=50 d=2600\n"
                  "@@1: line 1.2- t=2600 -> @@0\n"
                  "aaa \n"
                  "@\\par via @@1 b=0 p=-10000 d=5100\n"
                  "@@2: line 2.2- t=7700 -> @@1\n"))
      << r.log;
  EXPECT_TRUE(Has(r.terminal, "[2]")) << r.terminal;
  EXPECT_FALSE(Has(r.log, "! ")) << r.log;
}

// Memory is released: ten thousand paragraphs, broken with hyphenation
// (the first pass's tolerance is too low, so every paragraph goes through
// the hyphenating second pass), packed and shipped in pages, leave memory
// as a thousand paragraphs do. A node kept per paragraph would grow the
// memory's regions by thousands of words, which the statistics at the end
// report.
TEST(Linebreaking, TenThousandParagraphsReleaseTheirMemory) {
  const auto run = [](int paragraphs) {
    return Rundoc(Codes + R"(\font\b=book \b \hsize=150pt \vsize=200pt \parfillskip=0pt plus 1fil
\baselineskip=12pt \parindent=10pt \pretolerance=-1 \tolerance=800 \hyphenpenalty=50
\hyphenchar\b=`- \lefthyphenmin=2 \righthyphenmin=2 \tracingstats=1 \hbadness=10000
\patterns{1ba 1be 1bo 1da 1de 1do 1la 1le 1lo 1ma 1me 1mo 1ra 1re 1ro 1ta 1te 1to}
\hyphenation{ta-ba-de}
\def\para{Tabadelo merato dolabe, ramelo tabade bolatero. Madore leto
  baremo dola terobe malotare; delabo moretala ramo tedo labe rotamede.\par}
\count1=0
\def\loop{\para \advance\count1 by 1 \ifnum\count1<)" + std::to_string(paragraphs) + R"( \expandafter\loop\fi}
\loop
\end
)",
                  "", {{"Vokfonts/book.zol", Readfile(std::string(VOK_FONT_DIR) + "/book.zol")}});
  };
  const Docresult small = run(1000), large = run(10000);
  ASSERT_LE(large.status, 1) << large.log.substr(0, 2000);
  ASSERT_LE(small.status, 1) << small.log.substr(0, 2000);
  // The words of memory in use at the most; a page can hold a few more
  // words one time than another, but nothing grows with the paragraphs.
  const auto words = [](const std::string& log) {
    const size_t at = log.find(" words of memory out of ");
    if (at == std::string::npos) return -1L;
    return std::stol(log.substr(log.rfind(' ', at - 1) + 1, at));
  };
  ASSERT_GT(words(small.log), 0) << small.log;
  EXPECT_GE(words(large.log), words(small.log));
  EXPECT_LE(words(large.log), words(small.log) + 100) << "memory grows with the paragraphs";
  EXPECT_TRUE(Has(large.terminal, "Pages written to doc.dvi (")) << large.terminal;
}

// Line numbers are 16-bit and count on from \prevgraf: after 2^31 - 1, or
// after 65535, the first line is numbered 0, as line 65536 would be, which
// lies beyond every special line: it gets the width and indentation of the
// lines after the shape (here 100pt of \hsize, and 40pt shifted by 30pt).
// "a" (5pt) is underfull in either.
TEST(Linebreaking, ALineCountPastSixteenBitsWrapsRound) {
  Docresult r = Typeset(
      "\\font\\r=roman \\r \\hsize=100pt \\scrollmode "
      "\\noindent a\\prevgraf=2147483647 \\par\\message{[\\the\\prevgraf]}\n"
      "\\setbox1\\vbox{\\parshape 2 10pt 20pt 30pt 40pt \\noindent a\\prevgraf=65535 \\par \\showlists}\\end\n");
  EXPECT_EQ(r.status, 2) << r.log << r.errors;  // the list display stops as an error
  EXPECT_TRUE(Has(r.log, "\nUnderfull \\hbox (badness 10000) in paragraph at lines 1--1\n\\r a\n\n"
                         "\\hbox(4.32617+0.0)x100.0 []\n\n[0]\n")) << r.log;
  EXPECT_TRUE(Has(r.log, "\n### internal vertical mode begun at line 2\n"
                         "\\hbox(4.32617+0.0)x40.0, shifted 30.0 []\n")) << r.log;
  EXPECT_FALSE(Has(r.log, "Overfull")) << r.log;
}

}  // namespace
