// Messages, case change, the show commands, read streams from files and
// from the terminal, document error messages with their help, and the
// insert and delete answers of the error dialogue, in whole runs driven by
// standard input.
#include <gtest/gtest.h>

#include <string>

#include "docrunner.h"

using namespace vokdoc;

namespace {

// Runs the document "doc.vok" with the given standard input and, when name
// is not empty, a further file of that name.
Docresult Typeset(const std::string& text, const std::string& input = "",
                  const std::string& name = "", const std::string& contents = "") {
  if (name.empty()) return Rundoc(text, input);
  return Rundoc(text, input, {{name, contents}});
}

TEST(Messages, MessagesWrapAtTheLineWidth) {
  auto message = [](char c, int n) { return "\\message{" + std::string(static_cast<std::size_t>(n), c) + "}"; };
  Docresult r = Typeset("\\catcode`\\{=1 \\catcode`\\}=2 " + message('A', 69) + message('B', 10) +
                        message('C', 100) + message('D', 1) + message('E', 54) + message('F', 1) + "\n\\end\n");
  EXPECT_EQ(r.status, 0) << r.terminal;
  // "(doc.vok" leaves 8 columns used: 8 + 69 is at most 77, so a blank and
  // the message follow; 78 + 10 is more, so a new line. 100 characters get
  // a line of their own and break at 79; then 21 + 1 and 23 + 54 fit,
  // 78 + 1 does not.
  const std::string expected = "(doc.vok " + std::string(69, 'A') + "\n" + std::string(10, 'B') + "\n" +
                               std::string(79, 'C') + "\n" + std::string(21, 'C') + " D " +
                               std::string(54, 'E') + "\nF )";
  EXPECT_TRUE(Has(r.terminal, expected)) << r.terminal;
  EXPECT_TRUE(Has(r.log, expected)) << r.log;

  // One more character and the first message starts a line of its own.
  r = Typeset("\\catcode`\\{=1 \\catcode`\\}=2 " + message('A', 70) + "\n\\end\n");
  EXPECT_TRUE(Has(r.log, "(doc.vok\n" + std::string(70, 'A') + " )")) << r.log;
}

TEST(Messages, CaseChange) {
  Docresult r = Typeset(Codes + R"(
\uppercase{\message{abc\relax x}}\lowercase{\message{ABC}}
\lccode`\A=`\z \lowercase{\message{AB}}\uccode`\a=0 \uppercase{\message{ab}}
\uppercase{\def\x{q}}\message{\x}
\end
)");
  EXPECT_EQ(r.status, 0) << r.terminal;
  EXPECT_TRUE(Has(r.log, "ABC\\relax X abc zb aB Q")) << r.log;
}

TEST(Messages, ShowingMeaningsAndEveryKindOfValue) {
  Docresult r = Typeset(Codes + R"(\scrollmode
\def\x#1{a#1}\count1=5 \dimen1=2.5pt \skip1=1pt plus 2fil minus 3pt
\muskip1=1mu plus 2mu \toks1={ab\x} \countdef\n=1
\show\x \show\count \show\n \show a \show\undefinedname
\showthe\count1 \showthe\dimen1 \showthe\skip1 \showthe\muskip1 \showthe\toks1
\showthe\n \showthe\catcode`\{ \showthe\font \showthe\tolerance \showthe\inputlineno
\end
)");
  // A show ends as an error does; below error-stop it is not counted.
  EXPECT_EQ(r.status, 2) << r.terminal;
  const char* shown[] = {
      "> \\x=macro:\n#1->a#1.\nl.4 \\show\\x\n",
      "> \\count=\\count.",
      "> \\n=\\count1.",
      "> the letter a.",
      "> \\undefinedname=undefined.",
      "> 5.\nl.5 \\showthe\\count1 \n",
      "> 2.5pt.",
      "> 1.0pt plus 2.0fil minus 3.0pt.",
      "> 1.0mu plus 2.0mu.",
      "> ab\\x .",
      "> 5.\nl.6 \\showthe\\n\n",
      "> 1.",
      "> \\nullfont .",
      "> 10000.",
      "> 6.",
  };
  for (const char* s : shown) {
    EXPECT_TRUE(Has(r.terminal, s)) << s << "\n" << r.terminal;
    EXPECT_TRUE(Has(r.log, s)) << s;
  }
  EXPECT_FALSE(Has(r.log, Poolstring(1240)));  // no help below error-stop
}

TEST(Messages, BoxAndListDisplaysAndTheirNote) {
  Docresult r = Typeset(Codes + R"(\scrollmode
\showbox0 \showlists
\tracingonline=1 \showbox255
\end
)");
  EXPECT_EQ(r.status, 2) << r.terminal;
  EXPECT_FALSE(Has(r.terminal, "> \\box0=void"));
  EXPECT_TRUE(Has(r.log, "> \\box0=void\n\n! OK.\nl.2 \\showbox0 \n")) << r.log;
  EXPECT_EQ(Count(r.terminal, "! OK (details in the log file)."), 2u);
  EXPECT_TRUE(Has(r.log, "### vertical mode begun at line 0\nprevdepth ignored\n")) << r.log;
  EXPECT_FALSE(Has(r.log, "details in the log"));
  // Traced on the terminal: the display is there and the note is not.
  EXPECT_TRUE(Has(r.terminal, "> \\box255=void\n\n! OK.\nl.3 \\tracingonline=1 \\showbox255\n"))
      << r.terminal;
}

TEST(Messages, ShowsStopForTheDialogueInErrorStop) {
  Docresult r = Typeset(Codes + "\\errorstopmode\\show\\relax\n\\tracingonline=1 \\showthe\\count0\n\\end\n",
                        "H\n\nH\n\n");
  EXPECT_EQ(r.status, 2) << r.terminal;
  for (int k = 1240; k <= 1244; ++k) EXPECT_EQ(Count(r.terminal, Poolstring(k)), k <= 1242 ? 2u : 1u) << k;
}

TEST(Messages, ReadStreamsFromAFileAndFromTheTerminal) {
  Docresult r = Typeset(Codes + R"(\scrollmode \endlinechar=-1
\openin5=lines \ifeof5 \message{no}\else\message{open}\fi
\read5 to\a \read5 to\b \read5 to\c
\message{[\a][\b][\c]}\ifeof5 \message{ended}\fi
\openin6=nosuch \ifeof6 \message{closed}\fi
\read6 to\d \read-1 to\e \read16 to\f
\message{[\d][\e][\f]}
\end
)",
                        "alpha\nbeta {gam\nma}\ndelta\n", "lines.vok", "one\n{two\nthree}\n");
  EXPECT_EQ(r.status, 0) << r.terminal;
  EXPECT_TRUE(Has(r.log, "open")) << r.log;
  EXPECT_TRUE(Has(r.log, "[one][{twothree}][] ended closed")) << r.log;  // a failed open is silent
  // The terminal is read with the name as prompt, and with none for a
  // negative stream number or a continuation line.
  EXPECT_TRUE(Has(r.terminal, "\\d=")) << r.terminal;
  EXPECT_TRUE(Has(r.terminal, "\\f="));
  EXPECT_FALSE(Has(r.terminal, "\\e="));
  EXPECT_TRUE(Has(r.log, "\\d=alpha\n")) << r.log;
  EXPECT_TRUE(Has(r.log, "[alpha][beta {gamma}][delta]")) << r.log;
}

TEST(Messages, TheTerminalCannotBeReadInBatchMode) {
  Docresult r = Typeset(Codes + "\\batchmode\\openin3=nosuch \\read3 to\\x\n\\end\n", "never read\n");
  EXPECT_EQ(r.status, 3) << r.terminal;
  EXPECT_TRUE(Has(r.log, "! Fatal error, the run stops here.")) << r.log;
  EXPECT_TRUE(Has(r.log, Poolstring(751)));
}

TEST(Messages, DocumentErrorMessagesAndTheirHelp) {
  Docresult r = Typeset(Codes + R"(\scrollmode
\def\w{wrong}\errmessage{Something \w}\errmessage{again}
\errhelp={Read the manual.}\errmessage{third}
\end
)");
  EXPECT_EQ(r.status, 2) << r.terminal;
  EXPECT_TRUE(Has(r.log, "! Something wrong.\nl.2 \\def\\w{wrong}\\errmessage{Something \\w}\n")) << r.log;
  EXPECT_EQ(Count(r.log, Poolstring(1230)), 1u);   // the long help once below error-stop
  EXPECT_EQ(Count(r.log, Poolstring(1229)), 1u);   // then the short one
  // The document's help replaces the built-in one, in the log only.
  EXPECT_TRUE(Has(r.log, "! third.\n")) << r.log;
  EXPECT_TRUE(Has(r.log, "\nRead the manual.\n")) << r.log;
  EXPECT_FALSE(Has(r.terminal, "\nRead the manual.\n"));
  EXPECT_EQ(Count(r.log, Poolstring(1229)), 1u);

  // In error-stop the help answer shows the long help every time, and the
  // document's help where it has one.
  r = Typeset(Codes + "\\errorstopmode\\errmessage{one}\\errmessage{two}\n"
                      "\\errhelp={Read the manual.}\\errmessage{three}\n\\end\n",
              "H\n\nH\n\nH\n\n");
  EXPECT_EQ(r.status, 2) << r.terminal;
  EXPECT_EQ(Count(r.terminal, Poolstring(1230)), 2u) << r.terminal;
  EXPECT_EQ(Count(r.terminal, "? Read the manual.\n"), 1u) << r.terminal;
}

TEST(Messages, TheInsertAndDeleteAnswersOfTheDialogue) {
  Docresult r = Typeset(Codes + R"(\errorstopmode
\errmessage{one}\message{[\the\count1]}
\errmessage{two}AB\message{C}
\errmessage{three}\message{[\the\count2]}
\end
)",
                        "I\\count1=42 \n2\n\nI\n\\count2=7 \n");
  EXPECT_EQ(r.status, 2) << r.terminal;
  // The rest of the I line was read before the document went on.
  EXPECT_TRUE(Has(r.log, "[42]")) << r.log;
  // Two tokens (A and B) were deleted, so no letter started a paragraph.
  EXPECT_TRUE(Has(r.log, "? 2\n")) << r.log;
  EXPECT_TRUE(Has(r.log, "C")) << r.log;
  EXPECT_FALSE(Has(r.log, "the letter A"));
  // A bare I asks for the text.
  EXPECT_TRUE(Has(r.terminal, Poolstring(276))) << r.terminal;
  EXPECT_TRUE(Has(r.log, "[7]")) << r.log;
  EXPECT_EQ(Count(r.log, "\n! "), 3u) << r.log;  // the three messages and nothing else
}

}  // namespace
