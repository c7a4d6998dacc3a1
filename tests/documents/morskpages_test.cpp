// The pages of the format morsk around its notes and its running head: a
// note or other material in a section title acts once, in the heading, and
// setting the head leaves nothing behind; twenty notes of two lines share a
// page with four lines of text, evenly spaced; the head shows the section in
// force at the top of the page; \small keeps its own baselines; and the
// commands \, \; \! \strut and \offinterlineskip give what the format's
// parameters say. The documents break their pages with \newpage and their
// lines with \linebreak, so that what lands on which page and on which
// baseline depends on the format's own dimensions, not on the widths of the
// text face.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "docrunner.h"
#include "morskpages.h"

using namespace vokdoc;

namespace {

constexpr int Pt = 65536;

// n paragraphs of one short line each.
std::string Shortlines(int n) {
  std::string s;
  for (int k = 0; k < n; ++k) s += "A short line of text.\n\n";
  return s;
}

// The lines of a page set in a font of this size.
std::vector<Pageline> Insize(const std::vector<Pageline>& page, int size) {
  std::vector<Pageline> v;
  for (const Pageline& l : page)
    if (l.size == size) v.push_back(l);
  return v;
}

// The baseline of the head line: the height of its strut.
constexpr int Headbaseline = 17 * Pt / 2;  // 8.5pt

// The text of each page's head line, checked to stand on the head's
// baseline; "" for a page whose head is empty.
std::vector<std::string> Heads(const std::vector<std::vector<Pageline>>& pages) {
  std::vector<std::string> heads;
  for (const auto& page : pages)
    heads.push_back(!page.empty() && page.front().v == Headbaseline ? page.front().text : "");
  return heads;
}

TEST(Morskpages, ANoteInASectionTitleIsSetOnceAndNumberedInOrder) {
  // Three pages: Alpha starts page 1 with a note in its title and one more
  // in its text, goes on at the top of page 2, and Beta starts page 3.
  Docresult r = Runmorsk("\\section{Alpha\\footnote{In the title.}}\n" + Shortlines(3) +
                         "Text\\footnote{Second.} more.\n\n\\newpage\n" + Shortlines(3) +
                         "\\newpage\n\\section{Beta}\n" + Shortlines(3) +
                         "\\message{[notes \\number\\noteno]}\\finish\n");
  ASSERT_EQ(r.status, 0) << r.log;
  EXPECT_TRUE(Has(r.log, "[3] )\nPages written to doc.dvi (3 pages, ")) << r.log;
  // Setting the heads took no note number: two notes in all.
  EXPECT_TRUE(Has(r.terminal, "[notes 2]")) << r.terminal;
  const auto pages = Pages(r.files["doc.dvi"]);
  ASSERT_EQ(pages.size(), 3u);
  // No raised number in any head: each head line holds the section's
  // number and title alone.
  EXPECT_EQ(Heads(pages), (std::vector<std::string>{"1Alpha", "1Alpha", "2Beta"}));
  // Both notes at the foot of page 1, numbered 1 and 2 at 5pt, each number
  // 2.5pt above the note's first line; no note anywhere else.
  const auto numbers = Insize(pages[0], 5 * Pt);
  ASSERT_EQ(numbers.size(), 2u);
  EXPECT_EQ(numbers[0].text, "1");
  EXPECT_EQ(numbers[1].text, "2");
  const auto notes = Insize(pages[0], 7 * Pt);
  for (int k = 0; k < 2; ++k) {
    const char* text = k == 0 ? "Inthetitle." : "Second.";
    bool found = false;
    for (const Pageline& l : notes)
      if (l.text == text) {
        found = true;
        EXPECT_EQ(l.v, numbers[k].v + 5 * Pt / 2) << text;
      }
    EXPECT_TRUE(found) << text;
  }
  EXPECT_TRUE(Insize(pages[1], 5 * Pt).empty());
  EXPECT_TRUE(Insize(pages[2], 5 * Pt).empty());
}

TEST(Morskpages, WhatATitleHoldsStaysOutOfTheNextPages) {
  // Material that a paragraph moves out of its lines, or that belongs to
  // the vertical list, in a title. The heading in the text does what it
  // says; the head line, set on every page, leaves nothing behind: the
  // document ends after its three pages, with the title in every head.
  struct Case {
    const char* title;
    std::vector<std::string> heads;
  };
  const std::vector<std::string> alpha = {"1Alpha", "1Alpha", "1Alpha"};
  const Case cases[] = {
      {"\\vadjust{\\kern 1pt}", alpha},
      {"\\vadjust{Below the heading.}", alpha},
      {"\\insert200{Put away.}", alpha},
      {"\\footnote{A note.}\\footnote{Another.}", alpha},
      {"\\vfill", alpha},
      {"\\vskip 2pt", alpha},
      {"\\hrule", alpha},
      // A mark of the title's own is a mark of the page like any other: the
      // heads of the pages after show it.
      {"\\mark{own}", {"1Alpha", "own", "own"}},
  };
  for (const Case& c : cases) {
    Docresult r = Runmorsk("\\section{Alpha" + std::string(c.title) + "}\n" + Shortlines(3) + "\\newpage\n" +
                           Shortlines(3) + "\\newpage\n" + Shortlines(3) + "\\finish\n");
    EXPECT_EQ(r.status, 0) << c.title << "\n" << r.log;
    EXPECT_TRUE(Has(r.log, "[1] [2] [3] )\nPages written to doc.dvi (3 pages, ")) << c.title << "\n" << r.log;
    const auto pages = Pages(r.files["doc.dvi"]);
    ASSERT_EQ(pages.size(), 3u) << c.title;
    EXPECT_EQ(Heads(pages), c.heads) << c.title;
    // What the head dropped shows on no page but in the heading's own
    // place: "Below the heading." once, and no note but the two of page 1.
    int below = 0, notes = 0;
    for (const auto& page : pages) {
      for (const Pageline& l : page) below += l.text == "Belowtheheading.";
      notes += static_cast<int>(Insize(page, 5 * Pt).size());
    }
    EXPECT_EQ(below, Has(c.title, "Below") ? 1 : 0) << c.title;
    EXPECT_EQ(notes, Has(c.title, "footnote") ? 2 : 0) << c.title;
  }
}

TEST(Morskpages, TwentyNotesOfTwoLinesShareAPageWithFourLinesOfText) {
  // Four lines of text, each with five notes of two lines: all of it on
  // one page, the notes in order below the text.
  std::string text;
  int k = 0;
  for (int line = 0; line < 4; ++line) {
    for (int n = 0; n < 5; ++n) {
      ++k;
      text += "Word\\footnote{Note " + std::to_string(k) + " begins.\\hfil\\linebreak It ends.} ";
    }
    text += "\n\n";
  }
  Docresult r = Runmorsk(text + "\\finish\n");
  ASSERT_EQ(r.status, 0) << r.log;
  EXPECT_TRUE(Has(r.log, "[1] )")) << r.log;
  const auto pages = Pages(r.files["doc.dvi"]);
  ASSERT_EQ(pages.size(), 1u);
  const auto numbers = Insize(pages[0], 5 * Pt);
  ASSERT_EQ(numbers.size(), 20u);
  for (int n = 0; n < 20; ++n) EXPECT_EQ(numbers[n].text, std::to_string(n + 1));
  // The notes' 40 lines (in the 7pt face, below the text's raised note
  // numbers) follow one another 9pt apart, also from one note to the next:
  // no note's first line is taller than the others. Each number stands
  // 2.5pt above its note's first line.
  std::vector<Pageline> notelines;
  for (const Pageline& l : Insize(pages[0], 7 * Pt))
    if (l.v > numbers[0].v) notelines.push_back(l);
  ASSERT_EQ(notelines.size(), 40u);
  for (int n = 0; n < 20; ++n) {
    EXPECT_EQ(notelines[2 * n].text, "Note" + std::to_string(n + 1) + "begins.");
    EXPECT_EQ(notelines[2 * n + 1].text, "Itends.");
    EXPECT_EQ(notelines[2 * n].v - numbers[n].v, 5 * Pt / 2) << n + 1;
  }
  for (std::size_t n = 1; n < notelines.size(); ++n) EXPECT_EQ(notelines[n].v - notelines[n - 1].v, 9 * Pt) << n;
  // The four lines of text, above the notes.
  int textlines = 0;
  for (const Pageline& l : Insize(pages[0], 10 * Pt)) textlines += l.text == "WordWordWordWordWord";
  EXPECT_EQ(textlines, 4);
}

TEST(Morskpages, TheHeadShowsTheSectionInForceAtTheTopOfThePage) {
  // Page 1 opens with Alpha; page 2 goes on with Alpha and starts Beta
  // lower down; page 3 goes on with Beta; page 4 opens with Gamma, so it
  // shows Gamma, not Beta, which was in force before it; a subsection
  // leaves the head alone. \noheads on page 5 leaves the head empty, and
  // \heads brings it back on page 6.
  Docresult r = Runmorsk("\\section{Alpha}\n" + Shortlines(2) + "\\newpage\n" + Shortlines(2) +
                         "\\section{Beta}\n" + Shortlines(2) + "\\newpage\n" + Shortlines(2) +
                         "\\newpage\n\\section{Gamma}\n\\subsection{Part}\n" + Shortlines(2) +
                         "\\newpage\n\\noheads\n" + Shortlines(2) + "\\newpage\n\\heads\n" + Shortlines(2) +
                         "\\finish\n");
  ASSERT_EQ(r.status, 0) << r.log;
  const auto pages = Pages(r.files["doc.dvi"]);
  ASSERT_EQ(pages.size(), 6u);
  EXPECT_EQ(Heads(pages), (std::vector<std::string>{"1Alpha", "1Alpha", "2Beta", "3Gamma", "", "3Gamma"}));
  // The headings themselves stand where they started, in the text.
  EXPECT_TRUE(Pagehas(pages[1], "2Beta"));
  EXPECT_TRUE(Pagehas(pages[3], "3.1Part"));
}

TEST(Morskpages, SmallSetsItsOwnBaselines) {
  // Three lines at 7pt, 9pt apart; the text around them 12pt apart.
  Docresult r = Runmorsk("\\noindent Before.\n\n{\\small\\noindent One.\\hfil\\linebreak Two.\\hfil\\linebreak Three.\\par}\n"
                         "\\noindent After.\n\\finish\n");
  ASSERT_EQ(r.status, 0) << r.log;
  const auto pages = Pages(r.files["doc.dvi"]);
  ASSERT_EQ(pages.size(), 1u);
  const auto small = Insize(pages[0], 7 * Pt);
  ASSERT_EQ(small.size(), 3u);
  EXPECT_EQ(small[1].v - small[0].v, 9 * Pt);
  EXPECT_EQ(small[2].v - small[1].v, 9 * Pt);
}

// A number the document wrote as "[name=value]" on the terminal.
int64_t Shown(const std::string& terminal, const std::string& name) {
  const std::size_t at = terminal.find("[" + name + "=");
  if (at == std::string::npos) return INT64_MIN;
  return std::atoll(terminal.c_str() + at + name.size() + 2);
}

TEST(Morskpages, SpacingCommandsAndStruts) {
  // The widths in scaled points (\number of a dimension), with the quads
  // of the text face and of the symbol font that the mathematics measures
  // its mu in.
  Docresult r = Runmorsk(
      "\\def\\report#1#2{\\message{[#1=\\number#2]}}\n"
      "\\report{quad}{\\fontdimen6\\bookten}\\report{mathquad}{\\fontdimen6\\textfont2}\n"
      "\\setbox1=\\hbox{\\,}\\report{textthin}{\\wd1}\n"
      "\\setbox1=\\hbox{$\\,$}\\report{thin}{\\wd1}\n"
      "\\setbox1=\\hbox{$\\;$}\\report{thick}{\\wd1}\n"
      "\\setbox1=\\hbox{$\\!$}\\report{negthin}{\\wd1}\n"
      "\\setbox1=\\hbox{\\strut}\\report{strutht}{\\ht1}\\report{strutdp}{\\dp1}\\report{strutwd}{\\wd1}\n"
      "\\setbox1=\\hbox{\\small\\strut}\\report{smallht}{\\ht1}\\report{smalldp}{\\dp1}\n"
      "\\setbox1=\\vbox{\\offinterlineskip\\hbox{\\vrule height 2pt depth 1pt}\\hbox{\\vrule height 3pt depth 1pt}}"
      "\\report{offht}{\\ht1}\\report{offdp}{\\dp1}\n"
      "\\setbox1=\\vbox{\\hbox{\\vrule height 2pt depth 1pt}\\hbox{\\vrule height 3pt depth 1pt}}"
      "\\report{onht}{\\ht1}\n"
      "\\end\n");
  ASSERT_EQ(r.status, 0) << r.terminal;
  const int64_t quad = Shown(r.terminal, "quad"), mathquad = Shown(r.terminal, "mathquad");
  ASSERT_GT(quad, 0) << r.terminal;
  ASSERT_GT(mathquad, 0) << r.terminal;
  // In text a sixth of an em: 0.16667em, whose fraction the engine reads as
  // 10923/65536, times the quad, rounded down.
  EXPECT_EQ(Shown(r.terminal, "textthin"), quad * 10923 / 65536);
  // In formulas the mu is the symbol font's quad / 18 (rounded down):
  // \, is \thinmuskip (3mu), \; \thickmuskip (5.5mu: 5 mu and a half, the
  // half rounded down), \! minus \thinmuskip.
  const int64_t mu = mathquad / 18;
  EXPECT_EQ(Shown(r.terminal, "thin"), 3 * mu);
  EXPECT_EQ(Shown(r.terminal, "thick"), 5 * mu + mu / 2);
  EXPECT_EQ(Shown(r.terminal, "negthin"), -3 * mu);
  // The struts of the two sizes: 8.5pt + 3.5pt on 12pt baselines, 6.5pt +
  // 2.5pt on 9pt.
  EXPECT_EQ(Shown(r.terminal, "strutht"), 17 * Pt / 2);
  EXPECT_EQ(Shown(r.terminal, "strutdp"), 7 * Pt / 2);
  EXPECT_EQ(Shown(r.terminal, "strutwd"), 0);
  EXPECT_EQ(Shown(r.terminal, "smallht"), 13 * Pt / 2);
  EXPECT_EQ(Shown(r.terminal, "smalldp"), 5 * Pt / 2);
  // With \offinterlineskip the boxes touch: 2pt + 1pt + 3pt; without it
  // the 12pt baselines put 8pt of glue between them.
  EXPECT_EQ(Shown(r.terminal, "offht"), 6 * Pt);
  EXPECT_EQ(Shown(r.terminal, "offdp"), Pt);
  EXPECT_EQ(Shown(r.terminal, "onht"), 14 * Pt);
}

TEST(Morskpages, TheFormulaSpacesOutsideAFormulaAreErrors) {
  for (const char* cmd : {"\\;", "\\!"}) {
    Docresult r = Runmorsk(std::string("Text") + cmd + " more.\n\\finish\n", "\n");
    EXPECT_EQ(r.status, 2) << r.log;
    EXPECT_TRUE(Has(r.log, std::string("! ") + cmd + " is a space for formulas only.\n")) << r.log;
    const auto pages = Pages(r.files["doc.dvi"]);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(Pagehas(pages[0], "Textmore."));
  }
}

TEST(Morskpages, TheDemoRunsClean) {
  // The bundled example, as make demo typesets it: exit status 0, no
  // error, no bad box, and its messages with their blanks.
  Docresult r = Runmorsk(Readfile(std::string(VOK_SOURCE_DIR) + "/examples/demo.vok"), "", {}, "demo");
  EXPECT_EQ(r.status, 0) << r.log;
  EXPECT_FALSE(Has(r.log, "\n! ")) << r.log;
  EXPECT_FALSE(Has(r.log, "Overfull") || Has(r.log, "Underfull")) << r.log;
  EXPECT_TRUE(Has(r.log, "pt wide and ")) << r.log;
  EXPECT_TRUE(Has(r.log, "pt high.")) << r.log;
  EXPECT_TRUE(Has(r.log, " Done. [")) << r.log;
}

}  // namespace
