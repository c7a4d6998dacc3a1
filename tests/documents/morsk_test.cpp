// The project's own format morsk, as the build dumps it into its run
// directory: the dump's transcript is clean; a document that starts from it
// gets numbered pages with running heads from the section marks, footnotes
// at the foot of their page, numbered lists and centred lines; a misspelled
// macro is an ordinary error; a format name that is not found falls back on
// morsk.fmt; a run without a format still starts from the bare tables; a
// font missing when the format is dumped stops the dump with no format
// left; and the launcher typesets a document in its own directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "docrunner.h"
#include "morskpages.h"

using namespace vokdoc;
namespace fs = std::filesystem;

namespace {

const std::string Rundir = VOK_RUN_DIR;

// Text of the form "word word ... ." long enough for about n lines of the
// format's 6.5in measure: the sentence's words are 8764 units of book
// wide (The 420, engine 694, breaks 690, every 566, paragraph 1072, into
// 408, lines 486, of 200, equal 578, width 600, by 258 with its kern of
// -4, weighing 946, all 254, the 330, ways 516, at 196, once. 550), with
// its 16 spaces of 80 and the 112 after the full stop 10156 units of
// 2560sp, 396.7pt, so n sentences fill about 0.84 n lines of 469.755pt.
std::string Filler(int lines) {
  std::string s;
  for (int k = 0; k < lines; ++k)
    s += "The engine breaks every paragraph into lines of equal width by weighing all the ways at once.\n";
  return s;
}

TEST(Morsk, TheBuildDumpedTheFormatWithACleanTranscript) {
  ASSERT_TRUE(fs::exists(Rundir + "/Vokformats/morsk.fmt"));
  ASSERT_TRUE(fs::exists(Rundir + "/Vokformats/vok.pool"));
  const std::string log = Readfile(Rundir + "/morsk.log");
  ASSERT_FALSE(log.empty());
  EXPECT_TRUE(Has(log, "**morsk \\dump\n")) << log;
  EXPECT_TRUE(Has(log, "Writing the format file morsk.fmt\n (format=morsk ")) << log;
  for (const std::string& line : Lines(log)) {
    EXPECT_NE(line.rfind("! ", 0), 0u) << line;
    EXPECT_FALSE(Has(line, "Overfull") || Has(line, "Underfull")) << line;
  }
  // The fonts the format preloads, each from the run directory's Vokfonts/.
  for (const char* font : {"\\font\\bookten=book\n", "\\font\\bookseven=book at 7.0pt\n",
                           "\\font\\bookfive=book at 5.0pt\n", "\\font\\boldten=bold\n",
                           "\\font\\italicten=italic\n", "\\font\\monoten=mono\n"})
    EXPECT_TRUE(Has(log, font)) << font;
  // The same pool: the run directory's copy is the engine's string pool.
  EXPECT_EQ(Readfile(Rundir + "/Vokformats/vok.pool"), Realpool());
}

// Three pages: section 1 runs from page 1 onto page 2, section 2 starts on
// page 2 and runs onto page 3; a footnote on page 1; a numbered list and a
// centred line on page 2. A page holds 594pt of text, 49 lines of 12pt;
// the paragraphs take about 26 (30 sentences), 1, 34 (40) and 51 (60) lines:
// page 1 ends inside the third, the heading of section 2 comes after
// about 14 more lines, the list and the centred line on page 2, and 51
// lines do not fit in what page 2 has left.
const std::string Threepages = "\\section{Alpha}\n" + Filler(30) +
    "A remark\\footnote{Said at the foot.} in the text.\n\n" + Filler(40) +
    "\\startnumbered\n\\item First point.\n\\item Second point.\n\\stoplist\n"
    "\\centreline{In the middle}\n"
    "\\section{Beta}\n" + Filler(60) + "\\finish\n";

TEST(Morsk, PagesCarryNumbersHeadsFootnotesAndLists) {
  Docresult r = Runmorsk(Threepages);
  ASSERT_EQ(r.status, 0) << r.terminal << r.log;
  EXPECT_EQ(r.log.rfind("This is Vok-Lum (format=morsk ", 0), 0u) << r.log;
  EXPECT_TRUE(Has(r.log, "[1] [2] [3]")) << r.log;
  const auto pages = Pages(r.files["doc.dvi"]);
  ASSERT_EQ(pages.size(), 3u);
  // The foot line, the lowest, holds the page number alone; the head line,
  // the highest, the section in force at the top of the page: Alpha, which
  // starts page 1 and goes on at the top of page 2 (Beta starts lower down
  // on page 2), then Beta.
  const char* heads[] = {"1Alpha", "1Alpha", "2Beta"};
  for (int k = 0; k < 3; ++k) {
    ASSERT_GE(pages[k].size(), 3u);
    EXPECT_EQ(pages[k].back().text, std::to_string(k + 1)) << "page " << k + 1;
    EXPECT_EQ(pages[k].front().text, heads[k]) << "page " << k + 1;
    // Head and foot lines sit on the same baselines on every page: 8.5pt
    // below the top, and the foot below the text block.
    EXPECT_EQ(pages[k].front().v, pages[0].front().v);
    EXPECT_EQ(pages[k].back().v, pages[0].back().v);
  }
  EXPECT_EQ(pages[0].front().v, 557056);  // the 8.5pt strut of the head line
  // The heading of a section is its own line, in bold after the number.
  EXPECT_EQ(pages[0][1].text, "1Alpha");
  EXPECT_TRUE(Pagehas(pages[1], "2Beta"));
  // The footnote: its number raised in the text, and the note itself in the
  // 7pt face below the text of page 1, just above the foot line, after its
  // number, raised too.
  EXPECT_TRUE(Pagehas(pages[0], "Aremarkinthetext."));
  const Pageline& note = pages[0][pages[0].size() - 2];
  EXPECT_EQ(note.text, "Saidatthefoot.");
  EXPECT_EQ(note.size, 7 * 65536);
  const Pageline& notemark = pages[0][pages[0].size() - 3];
  EXPECT_EQ(notemark.text, "1");
  EXPECT_LT(notemark.v, note.v);
  EXPECT_FALSE(Pagehas(pages[1], "Saidatthefoot."));
  // The list numbers its items, and the centred line is centred.
  EXPECT_TRUE(Pagehas(pages[1], "1.Firstpoint."));
  EXPECT_TRUE(Pagehas(pages[1], "2.Secondpoint."));
  EXPECT_TRUE(Pagehas(pages[1], "Inthemiddle"));
}

TEST(Morsk, APlainTextNeedsNoMacroOfTheFormat) {
  // Paragraphs separated by blank lines, a formula, the engine's \end: the
  // lines are justified to the format's measure and the pages numbered.
  Docresult r = Runmorsk(Filler(20) + "\n" + Filler(20) + "with $a+b=c$ in it.\n\\end\n");
  ASSERT_EQ(r.status, 0) << r.log;
  const auto pages = Pages(r.files["doc.dvi"]);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].back().text, "1");
  EXPECT_TRUE(Pagehas(pages[0], "a+b=c"));
  EXPECT_FALSE(Has(r.log, "Overfull")) << r.log;
  EXPECT_FALSE(Has(r.log, "Underfull")) << r.log;
}

TEST(Morsk, AWordIsHyphenatedByTheFormatsPatterns) {
  // On a measure too narrow for any syllable every hyphen the patterns
  // allow becomes a line end: run-ning (a break between doubled
  // consonants), and nothing else in a word of seven letters with the
  // format's minimum of two letters before and three after a hyphen.
  Docresult r = Runmorsk("\\hsize=1pt \\hfuzz=\\maxdimen \\hbadness=10000 \\pretolerance=-1\n"
                         "\\noindent\\hskip0pt running\\par\\end\n");
  ASSERT_EQ(r.status, 0) << r.log;
  const auto pages = Pages(r.files["doc.dvi"]);
  ASSERT_EQ(pages.size(), 1u);
  // No mark, so no head line: the lines are the word's and the foot's.
  std::vector<std::string> lines;
  for (const Pageline& l : pages[0]) lines.push_back(l.text);
  EXPECT_EQ(lines, (std::vector<std::string>{"run-", "ning", "1"}));
}

TEST(Morsk, AMisspelledMacroIsAnErrorAndTheRunGoesOn) {
  Docresult r = Runmorsk("Some text.\n\\sectoin{Title}\nMore text.\n\\end\n", "\n");
  EXPECT_EQ(r.status, 2) << r.log;
  EXPECT_TRUE(Has(r.log, "! Undefined control sequence.\nl.2 \\sectoin\n")) << r.log;
  const auto pages = Pages(r.files["doc.dvi"]);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_TRUE(Pagehas(pages[0], "Sometext.TitleMoretext."));
}

TEST(Morsk, AFormatThatIsNotFoundFallsBackOnMorsk) {
  Docoptions o = Morskoptions("\\message{[\\meaning\\section]}\\end\n");
  o.args = {"&nosuch", "doc"};
  Docresult r = Rundocument(o);
  ASSERT_EQ(r.status, 0) << r.terminal;
  EXPECT_TRUE(Has(r.terminal, "Sorry, I can't find that format; will try FLORN.\n")) << r.terminal;
  EXPECT_EQ(r.log.rfind("This is Vok-Lum (format=morsk ", 0), 0u) << r.log;
  EXPECT_TRUE(Has(r.terminal, "[macro:#1->")) << r.terminal;
}

TEST(Morsk, TheFormatAndTheBareTablesInOneSuite) {
  const std::string text =
      "\\catcode`\\{=1 \\catcode`\\}=2 \\message{[\\meaning\\section][\\the\\hsize][\\the\\catcode`\\$]}\\end\n";
  // From the format: its macros and its layout (6.5in is 469.75499pt).
  Docresult f = Runmorsk(text);
  EXPECT_TRUE(Has(f.terminal, "][469.75499pt][3]")) << f.terminal;
  // Without a format: the bare tables, where nothing is defined.
  Docoptions o = Morskoptions(text);
  o.args = {"doc"};
  Docresult b = Rundocument(o);
  EXPECT_TRUE(Has(b.terminal, "This is Vok-Lum (no format loaded)")) << b.terminal;
  EXPECT_TRUE(Has(b.terminal, "[undefined][0.0pt][12]")) << b.terminal;
}

// The dump as the build runs it: the format's macro files and the run
// directory's fonts but those left out, and "morsk \dump" as the first line.
Docoptions Dumpoptions(const std::string& leaveout = "") {
  Docoptions o;
  o.args = {"morsk", "\\dump"};
  for (const auto& entry : fs::directory_iterator(fs::path(VOK_SOURCE_DIR) / "formats"))
    if (entry.path().extension() == ".vok")
      o.files[entry.path().filename().string()] = Readfile(entry.path().string());
  for (const auto& entry : fs::directory_iterator(Rundir + "/Vokfonts"))
    if (entry.path().filename() != leaveout)
      o.files["Vokfonts/" + entry.path().filename().string()] = Readfile(entry.path().string());
  return o;
}

TEST(Morsk, AFontMissingAtTheDumpLeavesNoFormat) {
  Docresult r = Rundocument(Dumpoptions("bold.zol"));
  EXPECT_EQ(r.status, 3) << r.terminal;
  EXPECT_TRUE(Has(r.log, "! Font \\boldten=bold could not be loaded: its metric file was not found.\n")) << r.log;
  EXPECT_FALSE(r.files.count("morsk.fmt"));
}

TEST(Morsk, TwoDumpsAtOneMomentAreTheSame) {
  // 1700000000 seconds is 2023-11-14 22:13 UTC.
  Docoptions o = Dumpoptions();
  o.env["SOURCE_DATE_EPOCH"] = "1700000000";
  Docresult a = Rundocument(o);
  o.env["TZ"] = "UTC+7";
  Docresult b = Rundocument(o);
  ASSERT_EQ(a.status, 0) << a.log;
  ASSERT_TRUE(a.files.count("morsk.fmt"));
  EXPECT_TRUE(Has(a.log, "\n (format=morsk 2023.11.14)\n")) << a.log;
  EXPECT_TRUE(a.files["morsk.fmt"] == b.files["morsk.fmt"]);
  EXPECT_EQ(a.log, b.log);
}

}  // namespace
