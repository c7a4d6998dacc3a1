// Documents that build pages: the page trace of a run whose stop command
// forces the last page out, the page quantities before and after material
// reaches the page, the last glue and kern moved there, the page totals
// shown by the list display, and an output routine that never ships out
// and puts material back until the dead cycles run out.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "docrunner.h"

using namespace vokdoc;

namespace {

// Every part occurs in the text, in this order.
void Expectinorder(const std::string& text, std::initializer_list<std::string> parts) {
  size_t at = 0;
  for (const std::string& part : parts) {
    const size_t found = text.find(part, at);
    ASSERT_NE(found, std::string::npos) << "missing \"" << part << "\" in\n" << text;
    at = found + part.size();
  }
}

// The stop command appends an empty box, fill glue and the penalty
// -2^30, so the page fires at that penalty. With \vsize 100pt:
//   at the \vskip: 60pt short, no stretch yet: b=10000, c=100000;
//   at the fill glue: 20pt short with 20pt of stretch: b=100, c=100;
//   at the penalty: the fill stretch makes b=0, and c is the penalty.
TEST(Pages, TheStopCommandForcesTheLastPageOut) {
  Docresult r = Rundoc(Codes + "\\tracingpages=1 \\vsize=100pt "
                       "\\hrule height 40pt \\vskip 0pt plus 20pt \\hrule height 40pt \\end\n");
  EXPECT_EQ(r.status, 1) << r.log;  // the trace went to the log only
  EXPECT_FALSE(Has(r.log, "! ")) << r.log;
  Expectinorder(r.log, {
                           "\n%% goal height=100.0, max depth=0.0\n",
                           "% t=40.0 g=100.0 b=10000 p=0 c=100000#\n",
                           "% t=80.0 plus 20.0 g=100.0 b=100 p=0 c=100#\n",
                           "% t=80.0 plus 20.0 plus 1.0fill g=100.0 b=0 p=-1073741824 c=-1073741824#\n",
                       });
  EXPECT_EQ(Count(r.log, "% t="), 3u);  // nothing was left for a second page
  EXPECT_FALSE(Has(r.terminal, "% t=")) << r.terminal;
  EXPECT_TRUE(Has(r.log, "(1 page,")) << r.log;
}

// Four 40pt rules with 10pt of stretch between them. At the second glue
// the page is 20pt short with 10pt of stretch: badness 800; at the third
// it is overfull, so the first page ends at the second glue, which is
// then discarded at the top of the next page.
TEST(Pages, PagesBreakAtTheCheapestBreak) {
  Docresult r = Rundoc(Codes + "\\tracingpages=1 \\vsize=100pt \\def\\r{\\hrule height 40pt}"
                       "\\def\\g{\\vskip 0pt plus 10pt}\\r\\g\\r\\g\\r\\g\\r\\end\n");
  EXPECT_EQ(r.status, 1) << r.log;
  Expectinorder(r.log, {
                           "\n%% goal height=100.0, max depth=0.0\n",
                           "% t=40.0 g=100.0 b=10000 p=0 c=100000#\n",
                           "% t=80.0 plus 10.0 g=100.0 b=800 p=0 c=800#\n",
                           "% t=120.0 plus 20.0 g=100.0 b=* p=0 c=*\n",
                           "%% goal height=100.0, max depth=0.0\n",
                           "% t=40.0 g=100.0 b=10000 p=0 c=100000#\n",
                           "% t=80.0 plus 10.0 g=100.0 b=800 p=0 c=800#\n",
                           "% t=80.0 plus 10.0 plus 1.0fill g=100.0 b=0 p=-1073741824 c=-1073741824#\n",
                       });
  EXPECT_TRUE(Has(r.log, "(2 pages,")) << r.log;
}

TEST(Pages, PageQuantitiesAndTheLastItemsMovedToThePage) {
  Docresult r = Rundoc(Codes +
                       "\\message{[\\the\\pagegoal][\\the\\pagetotal][\\the\\pagedepth]}"
                       "\\vsize=50pt \\maxdepth=2pt \\hrule height 10pt depth 3pt\\par"
                       "\\message{[\\the\\pagegoal][\\the\\pagetotal][\\the\\pagedepth]}"
                       "\\vskip 3pt plus 1pt\\par\\message{[\\the\\lastskip][\\the\\pagestretch]}"
                       "\\kern 2pt\\par\\message{[\\the\\lastkern][\\the\\pagetotal]}"
                       "\\pagegoal=30pt \\pagetotal=7pt \\message{[\\the\\pagegoal][\\the\\pagetotal]}"
                       "\\end\n");
  EXPECT_EQ(r.status, 0) << r.log;
  Expectinorder(r.log, {
                           "[16383.99998pt][0.0pt][0.0pt]",
                           // the 3pt depth counts 2pt; 1pt goes to the height
                           "[50.0pt][11.0pt][2.0pt]",
                           "[3.0pt plus 1.0pt][1.0pt]",
                           // the kern waits on the contributions for what follows
                           "[2.0pt][16.0pt]",
                           "[30.0pt][7.0pt]",
                       });
  EXPECT_TRUE(Has(r.log, "(1 page,")) << r.log;
}

TEST(Pages, TheListDisplayShowsThePageTotals) {
  Docresult r = Rundoc(Codes + "\\vsize=100pt \\hrule height 10pt\\vskip 0pt plus 5pt minus 2pt"
                       "\\hrule\\par\\showlists\\end\n");
  const std::string totals = Poolstring(979) + "10.4 plus 5.0 minus 2.0\n";
  Expectinorder(r.log, {Poolstring(977), totals, Poolstring(980) + "100.0\n"});
  EXPECT_TRUE(Has(r.log, "\n" + totals)) << r.log;
}

// The output routine reports the break's penalty, leaves box 255 full and
// puts a rule back; every stop command fires another page, until the
// third dead cycle ships the page out without the routine.
TEST(Pages, AnOutputRoutineThatNeverShipsOut) {
  Docresult r = Rundoc(Codes + "\\scrollmode\\maxdeadcycles=3 \\vsize=100pt "
                       "\\output={\\message{[\\the\\outputpenalty]}\\hrule}\\hrule\\end\n");
  EXPECT_EQ(r.status, 2) << r.log;
  EXPECT_TRUE(Has(r.log, "(1 page,")) << r.log;
  EXPECT_EQ(Count(r.log, "[-1073741824]"), 3u) << r.log;
  EXPECT_EQ(Count(r.log, "! " + Poolstring(1010) + "\\box255."), 3u) << r.log;
  EXPECT_EQ(Count(r.log, "! The output routine ran 3 times in a row without shipping out a page."), 1u)
      << r.log;
  Expectinorder(r.log, {"! " + Poolstring(1010), Poolstring(1011), Poolstring(1012), Poolstring(1013),
                        Poolstring(833), "! " + Poolstring(1002), Poolstring(1004), Poolstring(1005),
                        Poolstring(1006)});
}

// An output routine that ships each page out: the dead cycles start anew
// with every page, and the page box has the page goal as its height.
TEST(Pages, AnOutputRoutineShipsThePages) {
  Docresult r = Rundoc(Codes + "\\vsize=100pt \\def\\r{\\hrule height 40pt}\\def\\g{\\vskip 0pt plus 10pt}"
                       "\\output={\\message{[\\the\\outputpenalty:\\the\\deadcycles:\\the\\ht255]}"
                       "\\shipout\\box255}\\r\\g\\r\\g\\r\\g\\r\\end\n");
  EXPECT_EQ(r.status, 0) << r.log;
  // The first page ends at glue, the second at the stop command's penalty.
  Expectinorder(r.log, {"[10000:1:100.0pt]", "[-1073741824:1:100.0pt]"});
  EXPECT_TRUE(Has(r.log, "(2 pages,")) << r.log;
}

// A split at 15pt: at the first glue 5pt short (cost 100000), at the
// second 5pt over (overfull), so one rule is split off. The rest gets the
// split-top glue 14pt less the next rule's 10pt.
TEST(Pages, SplittingABoxWithTheSplitTopGlue) {
  Docresult r = Rundoc(Codes + "\\vbadness=10000 \\splittopskip=14pt "
                       "\\setbox1=\\vbox{\\hrule height 10pt\\vskip 0pt\\hrule height 10pt\\vskip 0pt"
                       "\\hrule height 10pt}\\setbox2=\\vsplit1 to 15pt "
                       "\\message{[\\the\\ht1][\\the\\ht2]}\\setbox3=\\vsplit1 to 100pt "
                       "\\message{[\\the\\ht3][\\ifvoid1 void\\fi]}\\end\n");
  EXPECT_EQ(r.status, 0) << r.log;
  // What is left fits whole into 100pt, and the register becomes void.
  Expectinorder(r.log, {"[24.0pt][15.0pt]", "[100.0pt][void]"});
}

// The marks of each page as its output routine sees them: the top mark is
// the last page's bottom mark, and a page without marks has the top mark
// as its first and bottom marks too.
TEST(Pages, MarksAcrossPages) {
  Docresult r = Rundoc(Codes + "\\vsize=100pt \\output={\\message{[\\topmark|\\firstmark|\\botmark]}"
                       "\\shipout\\box255}\\hrule\\mark{a}\\mark{b}\\penalty-10000 "
                       "\\hrule\\penalty-10000 \\hrule\\mark{c}\\end\n");
  EXPECT_EQ(r.status, 0) << r.log;
  Expectinorder(r.log, {"[|a|b]", "[b|b|b]", "[b|c|c]"});
  EXPECT_TRUE(Has(r.log, "(3 pages,")) << r.log;
}

// The split marks are the first and last marks above the break; the
// next split sets them anew.
TEST(Pages, SplitMarks) {
  Docresult r = Rundoc(Codes + "\\vbadness=10000 \\setbox1=\\vbox{\\mark{x}\\hrule height 10pt\\mark{y}"
                       "\\vskip 0pt\\hrule height 10pt\\mark{z}}"
                       "\\setbox2=\\vsplit1 to 10pt \\message{[\\splitfirstmark|\\splitbotmark]}"
                       "\\setbox2=\\vsplit1 to 100pt \\message{[\\splitfirstmark|\\splitbotmark]}"
                       "\\setbox2=\\vsplit1 to 100pt \\message{[\\splitfirstmark|\\splitbotmark]}\\end\n");
  EXPECT_EQ(r.status, 0) << r.log;
  // At the glue after mark y the split is exact (cost 0); the end is
  // overfull. A void register clears the split marks.
  Expectinorder(r.log, {"[x|y]", "[z|z]", "[|]"});
}

// Class 100 (count 1000, dimen 50pt, skip 10pt). The first insertion
// (20pt) fits; the second (20pt, penalty, 20pt) would take the class to
// 60pt, so it is split where 30pt are left: at the penalty, after 20pt.
// Its rest waits for the next page, which the output routine sees.
TEST(Pages, InsertionsSplitAndHeldOver) {
  Docresult r = Rundoc(Codes + "\\tracingpages=1 \\vsize=100pt \\count100=1000 \\dimen100=50pt "
                       "\\skip100=10pt \\output={\\message{[\\the\\ht100:\\the\\insertpenalties:"
                       "\\the\\outputpenalty]}\\shipout\\box255 \\setbox0=\\box100}"
                       "\\insert100{\\hrule height 20pt}\\hrule height 30pt"
                       "\\insert100{\\hrule height 20pt\\penalty0\\hrule height 20pt}\\end\n");
  EXPECT_EQ(r.status, 1) << r.log;
  Expectinorder(r.log, {
                           "\n%% goal height=100.0, max depth=0.0\n",
                           "% t=0.0 g=70.0 b=10000 p=0 c=100000#\n",
                           "% split class 100 to 30.0,20.0 p=0\n",
                           "% t=30.0 g=50.0 b=10000 p=0 c=100000#\n",
                           "% t=30.0 plus 1.0fill g=50.0 b=0 p=-1073741824 c=-1073741824#\n",
                           "[40.0pt:1:-1073741824]",
                           // the rest (20pt) fits on the next page
                           "%% goal height=100.0, max depth=0.0\n",
                           "[20.0pt:0:-1073741824]",
                       });
  EXPECT_TRUE(Has(r.log, "(2 pages,")) << r.log;
}

TEST(Pages, HeldInsertionsStayInThePageBox) {
  Docresult r = Rundoc(Codes + "\\scrollmode\\holdinginserts=1 \\vsize=100pt \\showboxdepth=1 \\showboxbreadth=10 "
                       "\\count100=1000 \\dimen100=50pt "
                       "\\output={\\showbox255 \\message{[\\the\\ht100]}\\shipout\\box255}"
                       "\\insert100{\\hrule height 20pt}\\hrule height 30pt\\end\n");
  Expectinorder(r.log, {"\\insert100", "[0.0pt]"});
  EXPECT_TRUE(Has(r.log, "(1 page,")) << r.log;
}

// Insert penalties near the largest integer do not overflow the cost of
// a break: every break costs the most, so the page fires at once.
TEST(Pages, HugeInsertPenalties) {
  // At the penalty: 90pt short with 100pt of stretch, badness 73.
  Docresult r = Rundoc(Codes + "\\tracingpages=1 \\vsize=100pt \\hrule height 10pt\\vskip 0pt plus 100pt"
                       "\\par\\insertpenalties=2147483647 \\penalty9999 \\end\n");
  EXPECT_EQ(r.status, 1) << r.log;
  EXPECT_TRUE(Has(r.log, "\n% t=10.0 plus 100.0 g=100.0 b=73 p=9999 c=*\n")) << r.log;
  EXPECT_TRUE(Has(r.log, "(1 page,")) << r.log;
}

// A page far too full: two rules of 16383pt (1073676288sp each) against a
// goal of -16383pt put the total 3221028864sp beyond the goal, which wraps
// round to -1073938432sp. Read as that sum, the page is not beyond its
// shrink of 1pt, and the amount, negative, is past any glue: badness
// 10000, the deplorable cost 100000.
TEST(Pages, ExcessPastTheLargestIntegerIsBeyondAnyGlue) {
  Docresult r = Rundoc(Codes + "\\tracingpages=1 \\vsize=-16383pt "
                       "\\hrule height16383pt \\hrule height16383pt \\vskip 0pt minus 1pt \\penalty0 \\end\n");
  EXPECT_EQ(r.status, 1) << r.log << r.errors;
  Expectinorder(r.log, {"% t=32766.0 g=-16383.0 b=10000 p=0 c=100000#\n",
                        "% t=32766.0 minus 1.0 g=-16383.0 b=10000 p=0 c=100000#\n"});
}

}  // namespace
