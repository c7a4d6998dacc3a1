// Extensions in whole runs: write streams opened, written and closed at
// once and at ship-out across pages, and closed by the end of the job (also
// after a fatal stop); writes to the terminal and the log; specials in the
// page output file, read back with the project's decoder; the displays of
// whatsits in \showbox and \showlists; copies of boxes holding whatsits;
// unbalanced write texts; and \setlanguage in vertical lists.
#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>

#include "docrunner.h"

using namespace vokdoc;

namespace {

const std::string Fontfile = std::string(VOK_FONT_DIR) + "/roman.zol";

Docresult Typeset(const std::string& text) {
  return Rundoc(Codes + text, "", {{"Vokfonts/roman.zol", Readfile(Fontfile)}});
}

// The decoder's listing of a page output file.
std::string Decode(const std::string& dvi) {
  char name[] = "/tmp/vokdviXXXXXX";
  const int fd = mkstemp(name);
  EXPECT_GE(fd, 0);
  FILE* f = fdopen(fd, "wb");
  fwrite(dvi.data(), 1, dvi.size(), f);
  fclose(f);
  const std::string cmd = std::string(VOK_TOOL_DIR) + "/dvidecode --fonts " + VOK_FONT_DIR + " " + name;
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    EXPECT_EQ(pclose(p), 0) << out;
  }
  std::remove(name);
  return out;
}

// Is s a whole line of text?
bool Line(const std::string& text, const std::string& s) { return Has("\n" + text, "\n" + s + "\n"); }

// Every part occurs in the text, in this order.
void Expectinorder(const std::string& text, std::initializer_list<std::string> parts) {
  size_t at = 0;
  for (const std::string& part : parts) {
    const size_t found = text.find(part, at);
    ASSERT_NE(found, std::string::npos) << "missing \"" << part << "\" in\n" << text;
    at = found + part.size();
  }
}

// Immediate writes happen where they stand; deferred ones when their page
// goes out, with the macros of that moment. A stream left open is closed
// by the end of the job with everything written to it.
TEST(Writestreams, ImmediateAndDeferredAcrossPages) {
  Docresult r = Typeset(R"(\def\a{one}
\immediate\openout1=notes
\immediate\write1{first \a}
\setbox3\hbox{\write1{page two \a}\closeout2}
\shipout\hbox{\write1{page one \a}\openout2=two.txt\write2{on two \a}}
\def\a{two}
\shipout\box3
\immediate\write-1{to the log \a}
\immediate\write16{to both \a}
\immediate\write2{two is closed}
\end
)");
  EXPECT_EQ(r.status, 0) << r.log;
  EXPECT_EQ(r.files["notes.vok"], "first one\npage one one\npage two two\n");
  EXPECT_EQ(r.files["two.txt"], "on two one\n");
  EXPECT_TRUE(Line(r.log, "to the log two")) << r.log;
  EXPECT_FALSE(Has(r.terminal, "to the log")) << r.terminal;
  EXPECT_TRUE(Line(r.log, "to both two"));
  EXPECT_TRUE(Line(r.terminal, "to both two"));
  EXPECT_TRUE(Line(r.terminal, "two is closed"));
}

// A fatal stop still closes the streams.
TEST(Writestreams, AFatalStopClosesTheStreams) {
  Docresult r = Typeset(R"(\batchmode
\immediate\openout5=kept \immediate\write5{before the stop}
\def\loop{\loop\loop}\loop
)");
  EXPECT_EQ(r.status, 3) << r.log;
  EXPECT_TRUE(Has(r.log, "capacity exceeded")) << r.log;
  EXPECT_EQ(r.files["kept.vok"], "before the stop\n");
}

// The text of a special is expanded when it is read; it is written at its
// place on each page it goes out on, in the form its length asks for.
TEST(Specials, InThePageOutputFile) {
  std::string long300(300, 'y');
  Docresult r = Typeset(R"(\def\a{AB}
\setbox1\hbox{\kern3pt\special{\a\relax x}}
\def\a{CD}
\shipout\copy1
\shipout\hbox{\box1 \special{)" + long300 + R"(}}
\end
)");
  EXPECT_EQ(r.status, 0) << r.log;
  ASSERT_TRUE(r.files.count("doc.dvi"));
  const std::string d = Decode(r.files["doc.dvi"]);
  // 3pt is 196608sp; the text shows "\" as \x5C.
  Expectinorder(d, {"bop page 1", "right3 196608", "xxx1 10 \"AB\\x5Crelax x\"", "h=196608 v=0", "eop",
                    "bop page 2", "right3 196608", "xxx1 10 \"AB\\x5Crelax x\"", "h=196608 v=0",
                    "xxx4 300 \"" + long300 + "\"", "h=196608 v=0", "eop"});
}

TEST(Whatsits, ShownInBoxesAndLists) {
  Docresult r = Typeset(R"(\showboxdepth=10 \showboxbreadth=100 \scrollmode
\def\a{AB}
\setbox1\hbox{\openout3=notes.txt \write-1{\a b}\write20{x}\write7{y}\closeout5
\special{\a x}\lefthyphenmin=2 \righthyphenmin=3 \setlanguage7}
\showbox1
\font\r=roman \r \lefthyphenmin=1 \righthyphenmin=4 \noindent a\language=5 e\showlists
\par
\end
)");
  EXPECT_EQ(r.status, 2) << r.log;  // the show commands stop as errors do
  Expectinorder(r.log, {"> \\box1=\n\\hbox(0.0+0.0)x0.0\n"
                        ".\\openout3=notes.txt\n"
                        ".\\write-{\\a b}\n"
                        ".\\write*{x}\n"
                        ".\\write7{y}\n"
                        ".\\closeout5\n"
                        ".\\special{ABx}\n"
                        ".\\setlanguage7 (hyphenation minima 2,3)\n",
                        // The paragraph's language changes before e.
                        "### horizontal mode begun at line 6 (language 0, hyphen minima 1,4)\n"
                        "\\r a\n"
                        "\\setlanguage5 (hyphenation minima 1,4)\n"
                        "\\r e\n"});
}

// A copy of a box holds its own whatsits: each copy's write is performed,
// with the meaning of its own ship-out.
TEST(Whatsits, CopiesOfABoxWriteEachTime) {
  Docresult r = Typeset(R"(\scrollmode \setbox1\hbox{\write16{w\a}}
\def\a{1}\shipout\copy1
\def\a{2}\shipout\copy1
\def\a{3}\shipout\box1
\showbox1
\end
)");
  EXPECT_EQ(r.status, 2) << r.log;  // the show command
  Expectinorder(r.terminal, {"[0\nw1\n]", "[0\nw2\n]", "[0\nw3\n]"});
  EXPECT_TRUE(Has(r.log, "> \\box1=void")) << r.log;
}

TEST(Writestreams, UnbalancedWriteTexts) {
  Docresult r = Typeset(R"(\scrollmode
\def\r{\iffalse{\fi}}\def\l{\iftrue{\else}\fi}
\immediate\write16{ab\r cd}
\immediate\write16{ef\l gh}
\end
)");
  EXPECT_EQ(r.status, 2) << r.log;
  Expectinorder(r.log, {"! The braces of a write text do not balance.\n<write> ab\\r c\n",
                        "This write text has more right braces than left ones.\n"
                        "I'll skip the rest of that text; please check its braces.\n",
                        "\nab\n",
                        "Runaway text?\nef{gh}\n"
                        "! A forbidden control sequence was met while scanning text of \\write.\n",
                        // The end marker was read as a space before the brace was inserted.
                        "\nef{gh} \n"});
}

TEST(Languages, SetlanguageOutsideAParagraph) {
  Docresult r = Typeset(R"(\scrollmode
\setlanguage3
\setbox1\vbox{\setlanguage4}
\end
)");
  EXPECT_EQ(r.status, 2) << r.log;
  Expectinorder(r.log, {"! You can't use `\\setlanguage' in vertical mode.\n",
                        "! You can't use `\\setlanguage' in internal vertical mode.\n"});
}

}  // namespace
