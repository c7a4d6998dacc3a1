// Assignments in whole runs: macros with every form of parameter text,
// local and global assignments with restore tracing and the global
// override, shorthands and copied meanings, register arithmetic, fonts
// from a fixture font, and the errors of bad assignments with their help
// and recovery.
#include <gtest/gtest.h>

#include <string>

#include "docrunner.h"

using namespace vokdoc;

namespace {

// Runs the document "doc.vok" with the given standard input; the fixture
// font roman is in the default font area.
Docresult Typeset(const std::string& text, const std::string& input = "") {
  return Rundoc(text, input,
                        {{"Vokfonts/roman.zol", Readfile(std::string(VOK_FONT_DIR) + "/roman.zol")}});
}

TEST(Assignments, MacrosWithEveryFormOfParameterText) {
  Docresult r = Typeset(Codes + R"(\scrollmode
\def\a#1#2{[#1|#2]}\def\b#1.#2;{(#1/#2)}\def\c.#1.{<#1>}\def\d#1#{|#1|}
\def\e#1#2#3#4#5#6#7#8#9{#9#8#7#6#5#4#3#2#1}\long\def\f#1{(#1)}
\edef\g{\a xy}\def\h{\a}\def\i#1{#1##}
\message{\a xy;\a{ab} {cd};\b x.y;;\c.q.;\d z{};\e123456789;\f{p\par q};\g;\h st}
\end
)");
  EXPECT_EQ(r.status, 0) << r.terminal;
  // The interaction command ended the line, so the message starts one.
  EXPECT_TRUE(Has(r.log, "(doc.vok\n[x|y];[ab|cd];(x/y);<q>;|z|{};987654321;(p\\par q);[x|y];[s|t]"))
      << r.log;
}

TEST(Assignments, LocalAndGlobalAssignmentsWithRestoreTracing) {
  Docresult r = Typeset(Codes + R"(\scrollmode\tracingrestores=1
{\count1=5 \global\count2=7 \count2=8 \def\x{a}\skip3=1pt plus 1fil \count4=1 \global\count4=2}
\message{[\the\count1,\the\count2,\the\count4]}
\globaldefs=1 {\count5=3 \def\y{b}}\globaldefs=0
\globaldefs=-1 {\global\count6=4 \gdef\z{c}}\globaldefs=0
\message{[\the\count5,\the\count6,\y,\ifx\z\undefined undefined\fi]}
\end
)");
  // The restore lines are diagnostics: in the log only, and the run is no
  // longer spotless.
  EXPECT_EQ(r.status, 1) << r.terminal;
  EXPECT_FALSE(Has(r.terminal, "{restoring"));
  EXPECT_TRUE(Has(r.log,
                  "{keeping \\count4=2}\n"
                  "{restoring \\skip3=0.0pt}\n"
                  "{restoring \\x=undefined}\n"
                  "{restoring \\count2=7}\n"
                  "{restoring \\count1=0}\n"))
      << r.log;
  EXPECT_TRUE(Has(r.log, "[0,7,2]"));
  EXPECT_TRUE(Has(r.log, "{restoring \\z=undefined}\n{restoring \\count6=0}\n")) << r.log;
  EXPECT_FALSE(Has(r.log, "\\count5="));   // global under the positive override: nothing saved
  EXPECT_TRUE(Has(r.log, "[3,0,b,undefined]")) << r.log;
}

TEST(Assignments, ShorthandsCopiesAndTheAfterAssignmentToken) {
  Docresult r = Typeset(Codes + R"(\scrollmode
\chardef\c=`A \mathchardef\m="7141 \countdef\n=7 \dimendef\d=5 \skipdef\s=4
\muskipdef\u=6 \toksdef\t=3 \let\l=\relax \let\e= = \let\q\undefined
\message{[\meaning\c][\meaning\m][\meaning\n][\meaning\d][\meaning\s][\meaning\u][\meaning\t]}
\message{[\meaning\l][\meaning\e][\meaning\q]}
\def\p{\message{[\meaning\k]}}\futurelet\k\p\relax
\afterassignment\x \def\x{\message{after}}
\n=12 \advance\n by \c \message{[\the\count7]}
\end
)");
  EXPECT_EQ(r.status, 0) << r.terminal;
  EXPECT_TRUE(Has(r.log, "[\\char\"41][\\mathchar\"7141][\\count7][\\dimen5][\\skip4][\\muskip6][\\toks3]"))
      << r.log;
  EXPECT_TRUE(Has(r.log, "[\\relax][the character =][undefined]")) << r.log;
  EXPECT_TRUE(Has(r.log, "[\\relax]"));     // \futurelet saw the token after \p
  EXPECT_TRUE(Has(r.log, "after"));
  EXPECT_TRUE(Has(r.log, "[77]")) << r.log;  // 12 + 65
}

TEST(Assignments, RegisterArithmeticAndItsOverflow) {
  Docresult r = Typeset(Codes + R"(\scrollmode
\count1=7 \advance\count1 by -10 \multiply\count1 4 \divide\count1 by 5
\dimen0=1pt \divide\dimen0 3
\skip0=1pt plus 1fil \advance\skip0 by 2pt plus 3pt minus 4pt
\message{[\the\count1;\the\dimen0;\the\skip0]}
\multiply\count1 by 2000000000 \message{[\the\count1]}
\advance\par
\end
)");
  EXPECT_EQ(r.status, 2) << r.terminal;
  // (7 - 10) * 4 / 5, truncated; 65536sp / 3 = 21845sp; the fil stretch wins.
  EXPECT_TRUE(Has(r.log, "[-2;0.33333pt;3.0pt plus 1.0fil minus 4.0pt]")) << r.log;
  EXPECT_TRUE(Has(r.log, "! Arithmetic overflow or division by zero.\n"
                         "l.6 \\multiply\\count1 by 2000000000 \n")) << r.log;
  EXPECT_TRUE(Has(r.log, Poolstring(1205) + "\n" + Poolstring(1206) + "\n"));
  EXPECT_TRUE(Has(r.log, "[-2]"));  // unchanged
  EXPECT_TRUE(Has(r.log, "! You can't use `\\par' after \\advance.")) << r.log;
  EXPECT_TRUE(Has(r.log, Poolstring(1207)));
}

TEST(Assignments, FontsFromAFixtureFontAtTheirSizes) {
  Docresult r = Typeset(Codes + R"(\scrollmode
\font\r=roman \font\s=roman scaled 2000 \font\t=roman at 2048pt \font\u=roman scaled 0
\message{[\fontname\r][\fontname\s][\fontname\t][\fontname\u]}
\message{[\the\fontdimen6\r][\the\fontdimen6\s]}
{\font\g=roman at 5pt \message{[\fontname\g]}}
\message{[\meaning\g][\meaning\r]}
{\fontdimen6\r=11pt \hyphenchar\r=`- }\message{[\the\fontdimen6\r][\the\hyphenchar\r]}
\s \message{[\fontname\font]}
\end
)");
  EXPECT_EQ(r.status, 2) << r.terminal;
  EXPECT_TRUE(Has(r.log, "[roman][roman at 20.0pt][roman][roman]")) << r.log;
  EXPECT_TRUE(Has(r.log, "! Font size out of range (2048.0pt); 10pt is used.")) << r.log;
  EXPECT_TRUE(Has(r.log, Poolstring(1221) + "\n" + Poolstring(1222)));
  EXPECT_TRUE(Has(r.log, "! Magnification out of range (0).")) << r.log;
  EXPECT_TRUE(Has(r.log, Poolstring(551)));
  EXPECT_TRUE(Has(r.log, "[10.0pt][20.0pt]"));  // the quad: 1024 of 1024 units of the size
  EXPECT_TRUE(Has(r.log, "[roman at 5.0pt]"));
  EXPECT_TRUE(Has(r.log, "[undefined][select font roman]")) << r.log;
  EXPECT_TRUE(Has(r.log, "[11.0pt][45]"));  // not undone at the group's end
  EXPECT_TRUE(Has(r.log, "[roman at 20.0pt]"));
}

TEST(Assignments, AFontFileThatCannotBeLoadedLeavesTheNullFont) {
  Docresult r = Typeset(Codes + R"(\scrollmode
\font\m=nosuch \message{[\fontname\m][\meaning\m]}
\end
)");
  EXPECT_EQ(r.status, 2) << r.terminal;
  EXPECT_TRUE(Has(r.log, "[nullfont][select font nullfont]")) << r.log;
}

TEST(Assignments, TheInteractionLevelChoosesTheTerminal) {
  Docresult r = Typeset(Codes + "\\message{seen}\\batchmode\\message{hidden}\\nonstopmode\\message{back}\n\\end\n");
  EXPECT_EQ(r.status, 0) << r.terminal;
  // Each change ends the current line first, on the outputs it had.
  EXPECT_TRUE(Has(r.terminal, "(doc.vok seen\nback )")) << r.terminal;
  EXPECT_TRUE(Has(r.log, "(doc.vok seen\nhidden\nback )")) << r.log;
}

TEST(Assignmenterrors, BadAssignmentsAreReportedAndRepaired) {
  Docresult r = Typeset(Codes + R"(\scrollmode
\catcode 200=16 \message{[\the\catcode200]}
\delcode`\(=-5 \mathcode`\a="8000 \message{[\the\delcode`\(,\the\mathcode`\a]}
\sfcode`\a=32768 \message{[\the\sfcode`\a]}
\global\message{[x]}
\long\count1=3 \message{[\the\count1]}
\def{}\undefinedthing
\end
)");
  EXPECT_EQ(r.status, 2) << r.terminal;
  const std::string& log = r.log;
  EXPECT_TRUE(Has(log, "! Code value out of range (16); it must lie in 0..15.\n"
                       "l.2 \\catcode 200=16 \n")) << log;
  EXPECT_TRUE(Has(log, "[0]"));
  EXPECT_TRUE(Has(log, "[-5,32768]"));  // no error for either
  EXPECT_TRUE(Has(log, "! Code value out of range (32768); it must lie in 0..32767."));
  EXPECT_EQ(Count(log, Poolstring(1202)), 2u);
  EXPECT_TRUE(Has(log, "! You can't use a prefix with `\\message'.\n"
                       "<to be read again> \n")) << log;
  EXPECT_TRUE(Has(log, Poolstring(1177)));
  EXPECT_TRUE(Has(log, "[x]"));  // the command was performed after all
  EXPECT_TRUE(Has(log, "! You can't use `\\long' or `\\outer' with `\\count'."));
  EXPECT_TRUE(Has(log, Poolstring(1180)));
  EXPECT_TRUE(Has(log, "[3]"));
  EXPECT_TRUE(Has(log, "! Missing control sequence inserted.\n<inserted text> \n")) << log;
  for (int k = 1182; k <= 1186; ++k) EXPECT_TRUE(Has(log, Poolstring(k))) << k;
  EXPECT_TRUE(Has(log, "! Undefined control sequence.\nl.7 \\def{}\\undefinedthing\n")) << log;
  // Below error-stop every error shows its help in the log but not on the terminal.
  EXPECT_TRUE(Has(r.terminal, "! Missing control sequence inserted."));
  EXPECT_FALSE(Has(r.terminal, Poolstring(1182)));
}

TEST(Assignmenterrors, TheHelpAnswerShowsTheHelpInErrorStop) {
  Docresult r = Typeset(Codes + R"(\errorstopmode
\catcode 200=16 \long\count1=3
\end
)",
                    "H\n\nh\n\n");
  EXPECT_EQ(r.status, 2) << r.terminal;
  // The help is shown on the terminal when asked for (the answer itself is
  // not echoed there: the user typed it), and the log keeps both.
  EXPECT_TRUE(Has(r.terminal, "? " + Poolstring(1202) + "\n")) << r.terminal;
  EXPECT_TRUE(Has(r.terminal, "? " + Poolstring(1180) + "\n"));
  EXPECT_TRUE(Has(r.log, "? H\n" + Poolstring(1202) + "\n")) << r.log;
  EXPECT_TRUE(Has(r.log, "? h\n" + Poolstring(1180) + "\n"));
  EXPECT_EQ(Count(r.terminal, "? "), 4u);
}

// A box assignment that finds no box reports it and reads the token again;
// the document goes on.
TEST(Assignmenterrors, ABoxAssignmentWithoutABox) {
  Docresult r = Typeset(Codes + R"(\scrollmode
\setbox1=\count1=3 \message{[\the\count1]}
\end
)");
  EXPECT_EQ(r.status, 2) << r.terminal;
  EXPECT_TRUE(Has(r.log, "! " + Poolstring(1073) + ".\n<to be read again> \n")) << r.log;
  EXPECT_TRUE(Has(r.log, Poolstring(1074) + "\n" + Poolstring(1075) + "\n" + Poolstring(1076) + "\n"));
  EXPECT_TRUE(Has(r.log, "[3]")) << r.log;
  EXPECT_EQ(Count(r.log, "\n! "), 1u) << r.log;
}

}  // namespace
