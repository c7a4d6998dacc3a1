// Documents with paragraphs and list items: the paragraph-start tokens, a
// vertical command that ends a paragraph, the reserved insertion class,
// items that cannot be taken back from the page, the checks of a
// discretionary's parts, and italic corrections read back as kerns.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "docrunner.h"

using namespace vokdoc;

namespace {

// The fixture font roman is in the default font area.
Docresult Typeset(const std::string& text) {
  return Rundoc(Codes + text, "",
                {{"Vokfonts/roman.zol", Readfile(std::string(VOK_FONT_DIR) + "/roman.zol")}});
}

// The parts occur in the text in this order, from position from on;
// returns where the last one ended.
size_t Expectinorder(const std::string& text, const std::vector<std::string>& parts,
                     size_t from = 0) {
  size_t at = from;
  for (const std::string& part : parts) {
    const size_t found = text.find(part, at);
    EXPECT_NE(found, std::string::npos) << "missing \"" << part << "\" after " << at << " in\n"
                                        << text;
    if (found == std::string::npos) return at;
    at = found + part.size();
  }
  return at;
}

// The error line of a message, then its help lines.
std::vector<std::string> Withhelp(const std::string& message, std::initializer_list<int> help) {
  std::vector<std::string> v{"! " + message + "."};
  for (int h : help) v.push_back(Poolstring(h));
  return v;
}

std::string Mode(int m) { return Poolstring(m) + Poolstring(359); }  // "vertical mode" etc.

// A command trace line that names the new mode (353 vertical, 354 horizontal).
std::string Traced(int m, const std::string& command) {
  std::string line(1, '{');
  return line.append(Mode(m)).append(Poolstring(566)).append(command).append("}");
}

// Lines of the text that start with prefix.
std::vector<std::string> Linesfrom(const std::string& text, const std::string& prefix) {
  std::vector<std::string> got;
  for (const std::string& l : Lines(text))
    if (l.compare(0, prefix.size(), prefix) == 0) got.push_back(l);
  return got;
}

// Every paragraph start reads the paragraph-start tokens, whether it was
// started by a character (the null font drops it), \noindent or \indent;
// \indent inside a paragraph starts none.
TEST(Paragraphs, EveryParagraphStartReadsTheParagraphStartTokens) {
  Docresult r =
      Typeset("\\everypar{\\message{[P]}}a\\par\\noindent\\par\\indent\\par b\\indent\\par\\end\n");
  EXPECT_EQ(Count(r.log, "[P]"), 4u) << r.log;
  EXPECT_FALSE(Has(r.log, "! ")) << r.log;
}

// A vertical command in a paragraph ends it and is performed again in
// vertical mode.
TEST(Paragraphs, AVerticalCommandEndsTheParagraph) {
  Docresult r = Typeset("\\tracingcommands=1 \\noindent\\vskip1pt\\end\n");
  const std::vector<std::string> got = Linesfrom(r.log, "{");
  const std::vector<std::string> want = {
      Traced(353, "\\noindent"),
      Traced(354, "\\vskip"),
      "{\\par}",
      Traced(353, "\\vskip"),
  };
  ASSERT_GE(got.size(), want.size()) << r.log;
  EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + 4), want) << r.log;
}

// The list display names the paragraph's language and hyphenation minima,
// which the start recorded (the right minimum clamped to 63), and shows
// the accent kerns: with roman at 10pt the accent ` is 181760sp wide and
// the x-height 283520sp; a (327680sp wide) is of the x-height, so
// delta = (327680 - 181760) / 2 = 72960sp and the kern after the accent
// is -181760 - 72960 = -254720sp; l (181760sp wide, 458880sp high) has the
// accent boxed and shifted by 283520 - 458880 = -175360sp, delta 0.
TEST(Paragraphs, TheListShowsTheSettingsAndTheAccentKerns) {
  Docresult r = Typeset(
      "\\scrollmode\\showboxbreadth=100 \\showboxdepth=10 \\font\\r=roman \\r\n"
      "\\language=5 \\lefthyphenmin=2 \\righthyphenmin=70\n"
      "\\noindent\\accent96 a\\accent96 l\\showlists\n"
      "\\end\n");
  Expectinorder(r.log, {"### " + Mode(354) + " begun at line 3 (language 5, hyphen minima 2,63)\n"
                        "\\kern 1.11328 (for accent)\n"
                        "\\r `\n"
                        "\\kern -3.88672 (for accent)\n"
                        "\\r a\n"
                        "\\kern 0.0 (for accent)\n"
                        "\\hbox(",
                        ", shifted -2.67578\n"
                        ".\\r `\n"
                        "\\kern -2.77344 (for accent)\n"
                        "\\r l\n"});
}

TEST(Insertions, ClassTwoHundredFiftyFiveIsRefused) {
  Docresult r = Typeset("\\scrollmode\\insert255{}\\end\n");
  Expectinorder(r.log, Withhelp(Poolstring(1082) + "\\" + Poolstring(328) + "255", {1083}));
  EXPECT_EQ(r.status, 2);
}

// An insertion's natural size is its height plus depth, a sum that wraps
// round in 32 bits: 16383pt + 16383pt + 0.4pt (the rule's default height)
// = 2147378790sp high, and 16383pt (1073676288sp) deep, for no depth limit
// holds inside an insertion: 3221055078sp, wrapped -1073912218sp, shown as
// -16386.6pt.
TEST(Insertions, NaturalSizeWrapsRound) {
  Docresult r = Typeset("\\scrollmode\\setbox1\\vbox{\\insert100{\\hrule height 16383pt\\vskip 16383pt"
                        "\\hrule depth 16383pt}\\showlists}\\end\n");
  EXPECT_EQ(r.status, 2) << r.log << r.errors;  // the list display stops as an error
  Expectinorder(r.log, {"\\insert100, natural size -16386.6; split(0.0,0.0); float cost 0 []\n"});
}

// What went to the page cannot be taken back: a penalty and a kern are
// errors; glue is quietly left alone when the last item that went was no
// glue. Inside a paragraph the last item goes.
TEST(Removing, ItemsOnThePageStay) {
  Docresult r = Typeset(
      "\\scrollmode\n"
      "\\penalty5 \\unpenalty\n"
      "\\kern1pt\\par\\unkern\n"
      "\\unskip\n"
      "\\noindent\\penalty-55 \\showthe\\lastpenalty \\unpenalty\\showthe\\lastpenalty\\par\n"
      "\\end\n");
  const std::string in = Poolstring(1017) + Mode(353);
  size_t at = Expectinorder(r.log, Withhelp(Poolstring(683) + "\\unpenalty" + in, {1068, 1086}));
  at = Expectinorder(r.log, Withhelp(Poolstring(683) + "\\unkern" + in, {1068, 1085}), at);
  Expectinorder(r.log, {"> -55.", "> 0."}, at);
  EXPECT_EQ(Count(r.log, "! " + Poolstring(683)), 2u) << r.log;
  EXPECT_EQ(r.status, 2);
}

// Illegal items in a part (shown, from the first one on, as they are
// deleted), a vertical rule in a part, and a replacement text of more than
// 255 items are reported, and the run goes on.
TEST(Discretionaries, TheirPartsAreChecked) {
  Docresult r = Typeset(
      "\\scrollmode\\font\\r=roman \\r\n"
      "\\discretionary{a\\hskip1pt e\\kern2pt}{}{}\n"
      "\\discretionary{\\hrule}{}{}\n"
      "\\discretionary{}{}{" + std::string(256, 'a') + "}\n"
      "\\count1=9 \\showthe\\count1\n"
      "\\end\n");
  size_t at = Expectinorder(r.log, Withhelp(Poolstring(1104), {1105}));
  at = Expectinorder(r.log, {Poolstring(1106) + "\n\\glue 1.0\n\\r e\n\\kern 2.0\n"}, at);
  const std::string rule = Poolstring(683) + "\\" + Poolstring(519) + Poolstring(1079);
  at = Expectinorder(r.log, Withhelp(rule, {1080, 1081}), at);
  at = Expectinorder(r.log, Withhelp(Poolstring(1101), {1102, 1103}), at);
  Expectinorder(r.log, {"> 9."}, at);
  EXPECT_EQ(r.status, 2);
}

// \/ after f and after the ligature ff adds their italic correction of 79
// font units (79 x 640 = 50560sp at 10pt); after the ligature fi, which
// has none, a zero kern.
TEST(Italiccorrection, AfterCharactersAndLigatures) {
  Docresult r = Typeset(
      "\\font\\r=roman \\r \\scrollmode\n"
      "\\noindent\\kern50560sp\\showthe\\lastkern\n"
      "f\\/\\showthe\\lastkern ff\\/\\showthe\\lastkern fi\\/\\showthe\\lastkern\n"
      "\\end\n");
  const std::vector<std::string> shown = Linesfrom(r.log, "> ");
  ASSERT_EQ(shown.size(), 4u) << r.log;
  EXPECT_EQ(shown[1], shown[0]);
  EXPECT_EQ(shown[2], shown[0]);
  EXPECT_EQ(shown[3], "> 0.0pt.");
}

}  // namespace
