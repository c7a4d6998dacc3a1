// Boxes in whole runs: bad-box reports with their line numbers, short
// displays and box displays; box registers across groups read back with
// \wd, \ht and \dp; top-aligned and shifted boxes; a vertical box's list
// with its interline glue; and the errors of the box commands with their
// help lines and recovery.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "docrunner.h"

using namespace vokdoc;

namespace {

// Runs doc.vok with the fixture font roman in the default font area.
Docresult Typeset(const std::string& text) {
  return Rundoc(Codes + text, "",
                {{"Vokfonts/roman.zol", Readfile(std::string(VOK_FONT_DIR) + "/roman.zol")}});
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

// The error message and its help lines, in the log.
void Expecterror(const std::string& log, const std::string& message, std::initializer_list<int> help) {
  size_t at = log.find("! " + message + ".\n");
  ASSERT_NE(at, std::string::npos) << message << " in\n" << log;
  for (int h : help) {
    at = log.find(Poolstring(h) + "\n", at);
    ASSERT_NE(at, std::string::npos) << "help " << h << " in\n" << log;
  }
}

// The four reports, each with the line of the box's end. Characters of
// roman at 10pt are n * 640sp for n font units: A is 768 wide and 701
// high, the left boundary kerns it by -16; so \hbox{A} is 7.34375pt wide.
TEST(Badboxes, ReportsWithTheirLinesShortDisplaysAndBoxes) {
  Docresult r = Typeset(R"(\font\r=roman \r \hbadness=0 \vbadness=0 \hfuzz=0pt \vfuzz=0pt
\setbox1=\hbox to 20pt{A}
\setbox2=\hbox to 12pt{\hskip 10pt plus 3pt}
\setbox3=\vbox to 5pt{\vskip 10pt minus 10pt}
\overfullrule=1pt
\setbox4=\hbox to 5pt{A\kern-1pt}
\setbox5=\vbox to 1pt{\kern 3pt}
\setbox6=\hbox to 20pt{\hskip 0pt plus 1fil A}\setbox7=\hbox{}
\end
)");
  EXPECT_EQ(r.status, 1) << r.log;  // diagnostics only: a warning
  // Underfull: no stretch at all; badness 10000.
  Expectinorder(r.log,
                {"\nUnderfull \\hbox (badness 10000) at line 2\n\\r A\n\n"
                 "\\hbox(6.8457+0.0)x20.0 []\n\n",
                 // 2pt of 3pt: badness 30; the glue shows as a blank.
                 "\nLoose \\hbox (badness 30) at line 3\n \n\n"
                 "\\hbox(0.0+0.0)x12.0, glue set 0.66667 []\n\n",
                 // 5pt of 10pt shrink: badness 12; no short display.
                 "\nTight \\vbox (badness 12) at line 4\n\n"
                 "\\vbox(5.0+0.0)x0.0, glue set - 0.5 []\n\n",
                 // 7.34375 - 1 - 5 = 1.34375pt too wide; the mark follows.
                 "\nOverfull \\hbox (1.34375pt too wide) at line 6\n\\r A|\n\n"
                 "\\hbox(6.8457+0.0)x5.0 []\n\n",
                  // A kern does not shrink: 3pt - 1pt.
                 "\nOverfull \\vbox (2.0pt too high) at line 7\n\n"
                 "\\vbox(1.0+0.0)x0.0 []\n\n"});
  EXPECT_EQ(Count(r.log, "Underfull") + Count(r.log, "Loose") + Count(r.log, "Tight") +
                Count(r.log, "Overfull"),
            5u);  // nothing for infinite glue or an empty box
  // The report's text reaches the terminal too; the box display does not.
  EXPECT_TRUE(Has(r.terminal, "Loose \\hbox (badness 30) at line 3")) << r.terminal;
  EXPECT_FALSE(Has(r.terminal, "glue set")) << r.terminal;
}

// Registers hold their boxes locally unless the assignment is global; the
// dimensions are read back and changed outright.
TEST(Boxregisters, LocalGlobalTakenCopiedAndMeasured) {
  Docresult r = Typeset(R"(\scrollmode
\setbox1=\hbox to 5pt{\vrule height 3pt depth 1pt\hfil}
{\setbox1=\hbox to 1pt{}\global\setbox2=\copy1 \setbox3=\hbox{}\setbox4=\box1}
\message{[\the\wd1,\the\wd2,\the\wd3,\the\wd4]}
{\setbox5=\box1}\message{[\the\wd1,\the\wd5]}
\setbox6=\hbox to 5pt{\vrule height 3pt depth 1pt\hfil}
\wd6=7pt \ht6=-1pt \message{[\the\wd6,\the\ht6,\the\dp6]}
\setbox7=\vtop{\hbox{\vrule height 3pt depth 1pt}\kern 2pt\hbox{\vrule height 4pt depth 5pt}}
\message{[\the\ht7,\the\dp7]}
\setbox8=\hbox{\raise2pt\copy6\lower 3pt\copy6}\message{[\the\ht8,\the\dp8,\the\wd8]}
\setbox9=\vbox{\moveright 2pt\copy6 \moveleft 1pt\box6}\message{[\the\wd9]}
\end
)");
  EXPECT_EQ(r.status, 0) << r.log;
  // Inside the group register 1 was set locally, then taken: the group's
  // end restores the outer box; 2 was set globally; 3 and 4 were local.
  EXPECT_TRUE(Has(r.log, "[5.0pt,1.0pt,0.0pt,0.0pt]")) << r.log;
  // Taking a register inside a group empties it for good.
  EXPECT_TRUE(Has(r.log, "[0.0pt,0.0pt]")) << r.log;
  EXPECT_TRUE(Has(r.log, "[7.0pt,-1.0pt,1.0pt]")) << r.log;
  // The top line's height; the rest, 1 + 2 + 4 + 5, is depth.
  EXPECT_TRUE(Has(r.log, "[3.0pt,12.0pt]")) << r.log;
  // Raised by 2pt: -1 + 2; lowered by 3pt: 1 + 3.
  EXPECT_TRUE(Has(r.log, "[1.0pt,4.0pt,14.0pt]")) << r.log;
  EXPECT_TRUE(Has(r.log, "[9.0pt]")) << r.log;
}

// The badness of the box packed last, as the document reads it: 0 when
// none was computed (infinite glue, an empty box), 1000000 when overfull.
TEST(Boxregisters, BadnessOfTheLastBox) {
  Docresult r = Typeset(R"(\hbadness=10000 \hfuzz=16000pt \vbadness=10000 \vfuzz=16000pt
\setbox1=\hbox to 12pt{\hskip 10pt plus 3pt}\message{[\the\badness]}
\setbox1=\vbox to 9pt{\vskip 10pt minus 2pt}\message{[\the\badness]}
\setbox1=\hbox to 1pt{\kern 2pt}\message{[\the\badness]}
\setbox1=\hbox to 12pt{\hskip 10pt plus 1fil}\message{[\the\badness]}
\setbox1=\vbox to 12pt{}\message{[\the\badness]}
\end
)");
  EXPECT_EQ(r.status, 0) << r.log;  // nothing was bad enough to report
  EXPECT_TRUE(Has(r.log, "[30] [12] [1000000] [0] [0]")) << r.log;
}

// The list of a vertical box: interline glue from the baseline skip, or
// the line gap when the boxes would come too close, and the shift.
TEST(Boxlists, VerticalBoxListWithInterlineGlue) {
  Docresult r = Typeset(R"(\scrollmode\showboxdepth=0 \showboxbreadth=10
\baselineskip=12pt plus 1pt \lineskip=1pt \lineskiplimit=2pt
\setbox1=\vbox{\hbox{\vrule height 3pt depth 1pt}\hbox{\vrule height 8pt}
\moveright 2pt\hbox{\vrule height 2pt depth 4pt}\showlists}
\end
)");
  EXPECT_EQ(r.status, 2) << r.log;  // a show command counts as an error
  // 12 - 1 - 8 = 3pt of baseline skip; then 12 - 0 - 2 = 10pt.
  EXPECT_TRUE(Has(r.log,
                  "### internal vertical mode begun at line 3\n"
                  "\\hbox(3.0+1.0)x0.4 []\n"
                  "\\glue(\\baselineskip) 3.0 plus 1.0\n"
                  "\\hbox(8.0+0.0)x0.4 []\n"
                  "\\glue(\\baselineskip) 10.0 plus 1.0\n"
                  "\\hbox(2.0+4.0)x0.4, shifted 2.0 []\n"
                  "prevdepth 4.0\n"))
      << r.log;
  Docresult s = Typeset(R"(\scrollmode\showboxdepth=0 \showboxbreadth=10
\baselineskip=12pt \lineskip=1pt \lineskiplimit=2pt
\setbox1=\vbox{\hbox{\vrule height 3pt depth 5pt}\hbox{\vrule height 6pt}\showlists}
\end
)");
  // 12 - 5 - 6 = 1pt is below the limit: the line gap glue instead.
  EXPECT_TRUE(Has(s.log, "\\hbox(3.0+5.0)x0.4 []\n\\glue(\\lineskip) 1.0\n\\hbox(6.0+0.0)x0.4 []\n"))
      << s.log;
}

// A box shipped out becomes a page; a void box ships nothing.
TEST(Shipout, BoxesBecomePagesAndAVoidBoxNothing) {
  Docresult r = Typeset(R"(\font\r=roman \r
\shipout\box9 \shipout\hbox{A}\count0=5 \shipout\vbox{\hbox{A}}
\end
)");
  EXPECT_EQ(r.status, 0) << r.log;
  EXPECT_TRUE(Has(r.log, "(doc.vok [0] [5] )")) << r.log;
  EXPECT_TRUE(Has(r.log, "(2 pages")) << r.log;
  EXPECT_EQ(r.files.count("doc.dvi"), 1u);
}

TEST(Boxerrors, MessagesHelpAndRecovery) {
  Docresult r = Typeset(R"(\scrollmode
\setbox1=\lastbox
\setbox2=\hbox{\leaders\vrule\kern 1pt}\message{[\the\wd2]}
\setbox3=\box300 \setbox3=\hbox{}
\raise\hbox{}
\setbox4=\hbox{\moveleft\hbox{}}
\setbox5=\vbox{\moveright 1pt\relax\kern 2pt}\message{[\the\ht5]}
\setbox6=\vsplit 1 5pt\message{[\the\wd6]}
\end
)");
  EXPECT_EQ(r.status, 2) << r.log;
  Expecterror(r.log, "You can't use `\\lastbox' in vertical mode", {1068, 1069});
  // The leader box is dropped; the kern is read again.
  Expecterror(r.log, Poolstring(1063), {1064, 1065, 1066});
  EXPECT_TRUE(Has(r.log, "[1.0pt]")) << r.log;
  Expecterror(r.log, Poolstring(685) + " (300)", {686, 687});
  Expecterror(r.log, "You can't use `\\raise' in vertical mode", {1018, 1019, 1020, 1021});
  Expecterror(r.log, "You can't use `\\moveleft' in restricted horizontal mode", {1018, 1019, 1020, 1021});
  // No box after the shift: the kern is read again and makes the height.
  Expecterror(r.log, Poolstring(1073), {1074, 1075, 1076});
  EXPECT_TRUE(Has(r.log, "[2.0pt]")) << r.log;
  Expecterror(r.log, Poolstring(1070), {1071, 1072});
  EXPECT_TRUE(Has(r.log, "[0.0pt]")) << r.log;
}

// Boxes whose sizes pass the largest 32-bit value: the sums wrap round in
// 32 bits, as register sums do, and the run goes on. Three rules of 16000pt
// add up to 3 x 16000 x 65536 = 3145728000sp, which is 3145728000 - 2^32 =
// -1149239296sp = -17536.0pt; with 2000pt of natural width more the
// horizontal sum is 3276800000sp, wrapped -1018167296sp = -15536.0pt.
TEST(Boxlists, SizesBeyondTheLargestIntegerWrapRound) {
  Docresult r = Typeset(R"(\hbadness=10000 \vbadness=10000 \hfuzz=16383pt \vfuzz=16383pt
\setbox1=\vbox{\hrule height 16000pt \hrule height 16000pt \hrule height 16000pt}
\setbox2=\hbox{\vrule width 16000pt \vrule width 16000pt \kern 16000pt \hskip 2000pt}
\message{[\the\ht1][\the\wd2]}
\setbox3=\vbox spread 1000pt{\unvcopy1}\setbox4=\hbox to 100pt{\unhcopy2}
\end
)");
  EXPECT_EQ(r.status, 0) << r.log << r.errors;
  EXPECT_TRUE(Has(r.log, "[-17536.0pt][-15536.0pt]")) << r.log;
}

// An overfull amount past the largest integer wraps round too: in a box
// to 0pt, 2 x 1073676288sp of kerns and glue that shrinks by -16383pt are
// 2147352576 + 1073676288 = 3221028864sp too wide, which wraps round to
// -1073938432sp = -16387.0pt; the glue is set to shrink fully.
TEST(Boxlists, OverfullAmountPastTheLargestIntegerWrapsRound) {
  Docresult r = Typeset(R"(\setbox1\hbox to 0pt{\kern16383pt\kern16383pt\hskip 0pt minus -16383pt}
\end
)");
  EXPECT_EQ(r.status, 1) << r.log << r.errors;
  Expectinorder(r.log, {"\nOverfull \\hbox (-16387.0pt too wide) at line 1\n",
                        "\\hbox(0.0+0.0)x0.0, glue set - 1.0 []\n"});
}

// The interline glue is the baseline skip less the depth before and the
// height of the box, a difference that wraps round as well: 16383pt +
// 999pt + 16383pt = 33765pt passes 2^31sp and wraps to -31771pt, below the
// line-skip limit 0pt, so the line skip is put in.
TEST(Boxlists, InterlineGlueFromAWrappedDifference) {
  Docresult r = Typeset(R"(\scrollmode\baselineskip=16383pt
\setbox1\vbox{\prevdepth=-999pt \vbox to -16383pt{}\showlists}
\end
)");
  EXPECT_EQ(r.status, 2) << r.log << r.errors;  // the list display stops as an error
  Expectinorder(r.log, {"\n### internal vertical mode begun at line 2\n\\glue(\\lineskip) 0.0\n"
                        "\\vbox(-16383.0+0.0)x0.0\nprevdepth 0.0\n"});
}

// A top-aligned box moves its height above the first item's baseline into
// its depth, a sum that wraps round too. The list is 16383pt + 16383pt +
// 0.4pt (the rule's default height) = 2147378790sp high, with 16383pt of
// depth beyond \boxmaxdepth 0: as a \vbox it is 3221055078sp high, which
// wraps to -1073912218sp. Its depth as a \vtop: 0 - 1073676288 - 1073912218
// = -2147588506sp, wrapped 2147378790sp = 32766.4pt.
TEST(Boxlists, TopAlignedDepthWrapsRound) {
  Docresult r = Typeset(R"(\scrollmode
\setbox1\vtop{\hrule height 16383pt\vskip 16383pt\hrule depth 16383pt}\showbox1
\end
)");
  EXPECT_EQ(r.status, 2) << r.log << r.errors;  // the box display stops as an error
  EXPECT_TRUE(Has(r.log, "\n> \\box1=\n\\vbox(16383.0+32766.4)x0.0 []\n")) << r.log;
}

}  // namespace
