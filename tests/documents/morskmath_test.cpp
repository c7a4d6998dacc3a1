// The mathematics of the morsk format, run from the dumped format: the
// boxes of an in-line formula and of numbered displays, the sizes that
// \left...\right picks along mextend's chain, and every symbol the format
// names, each set from the font and code its layout gives.
//
// The expected dimensions are worked out from the font descriptions in
// formats/fonts/. The math fonts, bold, italic and mono are in units of
// 1/1000 of the design size: the compiler rounds a value v to the fix word
// f = round(v * 2^20 / 1000); at 10pt, 7pt and 5pt the engine makes that
// floor(f * 10 / 16), floor(f * 7 / 16) and floor(f * 5 / 16) scaled
// points. So 440 at 10pt is 4.4pt exactly (288358 sp), but 380 is 249036
// sp, shown as 3.79999. book is in units of 1/256 of the design size,
// which scale exactly: v units are v x 2560sp at 10pt, v x 1792sp at 7pt.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "docrunner.h"

using namespace vokdoc;

namespace {

// What every run here sets first: errors scroll, boxes are shown whole,
// a missing character is reported, and code 0 prints as ^^@ rather than
// ending the line.
const std::string Prelude =
    "\\scrollmode \\newlinechar=-1 \\tracinglostchars=1 "
    "\\showboxdepth=100 \\showboxbreadth=1000\n";

Docresult Morsk(const std::string& text) { return Runmorsk(Prelude + text + "\\end\n"); }

// The lines occur in this order, each as a whole line.
void Expectlines(const std::vector<std::string>& lines, const std::vector<std::string>& want,
                 const std::string& context) {
  size_t at = 0;
  for (const std::string& w : want) {
    while (at < lines.size() && lines[at] != w) ++at;
    ASSERT_LT(at, lines.size()) << "missing line \"" << w << "\" in order, in " << context;
    ++at;
  }
}

// A line without the dots that give its depth in the box.
std::string Undotted(const std::string& l) {
  size_t k = 0;
  while (k < l.size() && l[k] == '.') ++k;
  return l.substr(k);
}

// The run reported nothing but its show commands: no error, no missing
// character, no overfull or underfull box.
void Expectclean(const Docresult& r) {
  EXPECT_EQ(r.status, 2) << r.log;  // the show commands count as errors
  for (const std::string& l : Lines(r.log)) {
    if (l.compare(0, 2, "! ") == 0) {
      EXPECT_EQ(l, "! OK.");
    }
  }
  EXPECT_FALSE(Has(r.log, "Missing character")) << r.log;
  EXPECT_FALSE(Has(r.log, "Overfull")) << r.log;
  EXPECT_FALSE(Has(r.log, "Underfull")) << r.log;
}

// a^2+b_i=\frac{x}{y} in text style. Widths (10pt unless said):
//   a 515 -> 5.15pt, its italic correction 20 -> 0.2pt as a kern, since no
//     subscript follows it;
//   ^2: book's 2 at 7pt, 122 x 1792 = 218624sp, plus \scriptspace 0.5pt
//     (32768sp) = 251392sp = 3.83594pt; 172 x 1792 = 308224sp (4.70313pt)
//     high. The nucleus is a character, so the shift is sup2 = 380
//     (249036sp, 3.79999pt), more than a quarter of the x-height (1.1pt)
//     above the script's depth 0;
//   \medmuskip 4mu with mu = 10pt/18 = 36408sp: 145632sp = 2.22217pt, twice;
//   + (book) 186 x 2560 = 476160sp = 7.26563pt, and = the same;
//   b 570 -> 5.7pt, whose italic correction goes, as a subscript follows;
//   _i: i at 7pt, 295 + its italic correction 30, so 2.065 + 0.21, plus
//     0.5pt = 2.77498pt; shifted down by sub1 = 170 (1.7pt), as its height
//     4.655pt less 3.52pt is less;
//   \thickmuskip 5.5mu: 200244sp = 3.05548pt, twice;
//   \frac{x}{y}: x and y at 7pt are 545 + 20 wide, 3.955pt; with the null
//     delimiters of 1.2pt on both sides, 6.35498pt.
// In scaled points: a 337510, kern 13107, ^2 251392, 145632 twice, +
// 476160, b 373555, _i 181861, 200244 twice, = 476160, the fraction
// 416480; the sum is 3217977sp = 49.10243pt. Height: the superscript,
// 308224 + 249036 = 557260sp = 8.50311pt, above book's + (140 units,
// 3.5pt) and the fraction, whose numerator sits num2 = 410 up, 4.1 +
// 3.08 = 7.18pt; a clearance of one rule (0.45pt) holds on both sides of
// the rule at the axis (2.6pt), so the shifts stay. Depth: the
// denominator, denom2 3.6 + y's depth 1.4 = 5.0pt (4.99998).
TEST(Morskmath, InlineFormulaBox) {
  const Docresult r = Morsk("\\setbox0\\hbox{$a^2+b_i=\\frac{x}{y}$}\\showbox0\n");
  Expectclean(r);
  const auto boxes = Shownboxes(r.log);
  ASSERT_EQ(boxes.size(), 1u) << r.log;
  Expectlines(boxes[0], {
      "\\hbox(8.50311+4.99998)x49.10243",
      ".\\mathon",
      ".\\mletterten a",
      ".\\kern0.2",
      ".\\hbox(4.70313+0.0)x3.83594, shifted -3.79999",
      ".\\glue(\\medmuskip) 2.22217 plus 0.83331 minus 1.66663",
      ".\\bookten +",
      ".\\mletterten b",
      ".\\hbox(4.655+0.0)x2.77498, shifted 1.7",
      ".\\glue(\\thickmuskip) 3.05548 plus 2.22217",
      ".\\bookten =",
      ".\\hbox(7.17998+4.99998)x6.35498",
      // inside the fraction: above the rule (4.1 - 0) - (2.6 + 0.225),
      // below it (2.6 - 0.225) - (3.08 - 3.6)
      "....\\kern1.275",
      "....\\rule(0.45+0.0)x*",
      "....\\kern2.89499",
      ".\\mathoff",
  }, "the in-line formula");
}

// Two displays in a 300pt-wide box, each opening its paragraph, numbered
// by \eqnumber (1) and (2). The number is book's ( 1 ) or ( 2 ): 82 + 122
// + 82 = 286 units, 732160sp = 11.17188pt wide, 196 units (7.65625pt)
// high and 52 (2.03125pt) deep.
//   a+b: 337510 + 13107 + 145632 + 476160 + 145632 + 373555 + b's italic
//     correction 22937 (no script follows now) = 1514533sp = 23.10994pt;
//     7.0pt high (b), 24 units = 0.9375pt deep (+). It is centred in the
//     line: shifted half of 19660800 - 1514533 = 9073134sp = 138.44504pt,
//     which leaves more than twice the number's width; the kern to the
//     number is 19660800 - 1514533 - 732160 - 9073134 = 8340973sp
//     (127.27315pt), and the line's box 19660800 - 9073134 = 10587666sp
//     (161.55496pt) wide.
//   \frac{a}{b} in display style: a (5.35pt) over b (6.05pt) at 10pt, by
//     num1 = denom1 = 700: 7.0 + 4.4 = 11.4pt high, 7.0pt deep; clearances
//     of three rules (1.35pt) hold. With the null delimiters 553778sp
//     (8.44998pt); shifted half of 19660800 - 553778 = 9553511sp
//     (145.77501pt); the kern to the number 19660800 - 553778 - 732160 -
//     9553511 = 8821351sp (134.60313pt).
// No line came before either display, so the short skips are used.
TEST(Morskmath, NumberedDisplays) {
  const Docresult r = Morsk(
      "\\setbox1\\vbox{\\hsize=300pt \\noindent$$a+b\\eqnumber$$\\par\n"
      "  \\noindent$$\\frac{a}{b}\\eqnumber$$\\par}\\showbox1\n"
      "\\showthe\\eqcount\n");
  Expectclean(r);
  const auto boxes = Shownboxes(r.log);
  ASSERT_EQ(boxes.size(), 1u) << r.log;
  Expectlines(boxes[0], {
      ".\\glue(\\abovedisplayshortskip) 0.0 plus 3.0",
      ".\\hbox(7.65625+2.03125)x161.55496, shifted 138.44504",
      "..\\hbox(6.99998+0.9375)x23.10994",
      "...\\mletterten b",
      "...\\kern0.34999",
      "..\\kern127.27315",
      "..\\hbox(7.65625+2.03125)x11.17188",
      "...\\bookten (",
      "...\\bookten 1",
      "...\\bookten )",
      ".\\glue(\\belowdisplayshortskip) 6.5 plus 3.0 minus 3.5",
      ".\\glue(\\abovedisplayshortskip) 0.0 plus 3.0",
      ".\\hbox(11.39998+6.99998)x154.22499, shifted 145.77501",
      "..\\hbox(11.39998+6.99998)x8.44998",
      "..\\kern134.60313",
      "..\\hbox(7.65625+2.03125)x11.17188",
      "...\\bookten (",
      "...\\bookten 2",
      "...\\bookten )",
      ".\\glue(\\belowdisplayshortskip) 6.5 plus 3.0 minus 3.5",
  }, "the numbered displays");
  EXPECT_TRUE(Has(r.log, "\n> 2.\n")) << r.log;  // two numbers taken
}

// \left( ... \right) around a rule of height H and depth 0 in text style.
// The formula reaches d1 = max(H - axis, axis) from the axis (2.6pt,
// 170393sp); the size asked for is the larger of d1/500 * 910
// (\delimiterfactor) and 2 d1 - 4.5pt (\delimitershortfall). book's ( is
// 196 + 52 = 248 units, 9.6875pt, tall; mextend's ( chain is 12.5, 18.5 and 24.5pt (codes 0, 16, 32),
// then an extensible of a top and a bottom (6pt each) and repeaters of
// 3pt. Each delimiter is shifted to centre it on the axis: half of its
// height less its depth, less the axis.
TEST(Morskmath, LeftRightClimbTheChain) {
  struct Case {
    std::string height;       // of the rule, in points
    std::string box;          // the left delimiter's box
    std::string character;    // the character in it
    size_t repeaters;         // extensible repeaters, 0 when none
  };
  const std::vector<Case> cases = {
      // asked 6.17905pt: book's ( is enough; 82 units wide (209920sp),
      // shifted half of (196 - 52) x 2560sp, 184320sp, less the axis,
      // 170393sp: 13927sp
      {"6", "..\\hbox(7.65625+2.03125)x3.20313, shifted 0.21251", "...\\bookten (", 0},
      // 11.63605pt: more than book's (, the first size of mextend
      {"9", "..\\hbox(0.45+12.04999)x4.59999, shifted -8.39998", "...\\mextendten ^^@", 0},
      // 17.10693pt: the second
      {"12", "..\\hbox(0.45+18.05)x5.9, shifted -11.4", "...\\mextendten ^^P", 0},
      // 20.74493pt: the third, code 32, which shows as a blank
      {"14", "..\\hbox(0.45+24.04999)x7.2, shifted -14.39998", "...\\mextendten  ", 0},
      // 31.65894pt: the extensible, 12 + 7 x 3 = 33pt
      {"20", "..\\vbox(0.45+32.5499)x8.29999, shifted -18.64993", "....\\mextendten @", 7},
      // 2 x 36.85pt - 4.5pt = 69.19899pt, more than 91% of twice 36.85pt
      // (67.07pt): the shortfall decides. 12pt + 19 x 3pt falls 1sp
      // short of 69pt, so it takes 20 repeaters, 71.9997pt
      {"39.45", "..\\vbox(0.45+71.5497)x8.29999, shifted -38.14984", "....\\mextendten @", 20},
  };
  std::string text;
  for (const Case& c : cases)
    text += "\\setbox0\\hbox{$\\left(\\vrule height " + c.height +
            "pt depth 0pt width 1pt\\right)$}\\showbox0\n";
  const Docresult r = Morsk(text);
  Expectclean(r);
  const auto boxes = Shownboxes(r.log);
  ASSERT_EQ(boxes.size(), cases.size()) << r.log;
  for (size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    const std::string context = "the rule of " + c.height + "pt";
    Expectlines(boxes[k], {c.box, c.character}, context);
    size_t reps = 0;
    for (const std::string& l : boxes[k])
      if (l == "....\\mextendten B") ++reps;  // code 66, the left repeater
    EXPECT_EQ(reps, c.repeaters) << context;
  }
}

// Every name the format gives a symbol, and the characters that have math
// codes of their own, set alone in a formula: each gives the characters of
// its font's layout, and none is missing. Codes below 32 show as ^^ and
// the code plus 64 (Greek alpha, mletter code 11, is ^^K).
TEST(Morskmath, EverySymbolComesFromItsFont) {
  const std::string L = "\\mletterten ", S = "\\msymbolten ", X = "\\mextendten ",
                    B = "\\bookten ";
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      // upper-case Greek, mletter 0..10
      {"\\Gamma", {L + "^^@"}}, {"\\Delta", {L + "^^A"}}, {"\\Theta", {L + "^^B"}},
      {"\\Lambda", {L + "^^C"}}, {"\\Xi", {L + "^^D"}}, {"\\Pi", {L + "^^E"}},
      {"\\Sigma", {L + "^^F"}}, {"\\Upsilon", {L + "^^G"}}, {"\\Phi", {L + "^^H"}},
      {"\\Psi", {L + "^^I"}}, {"\\Omega", {L + "^^J"}},
      // lower-case Greek, mletter 11..33
      {"\\alpha", {L + "^^K"}}, {"\\beta", {L + "^^L"}}, {"\\gamma", {L + "^^M"}},
      {"\\delta", {L + "^^N"}}, {"\\epsilon", {L + "^^O"}}, {"\\zeta", {L + "^^P"}},
      {"\\eta", {L + "^^Q"}}, {"\\theta", {L + "^^R"}}, {"\\iota", {L + "^^S"}},
      {"\\kappa", {L + "^^T"}}, {"\\lambda", {L + "^^U"}}, {"\\mu", {L + "^^V"}},
      {"\\nu", {L + "^^W"}}, {"\\xi", {L + "^^X"}}, {"\\pi", {L + "^^Y"}},
      {"\\rho", {L + "^^Z"}}, {"\\sigma", {L + "^^["}}, {"\\tau", {L + "^^\\"}},
      {"\\upsilon", {L + "^^]"}}, {"\\phi", {L + "^^^"}}, {"\\chi", {L + "^^_"}},
      {"\\psi", {L + " "}}, {"\\omega", {L + "!"}},
      // binary operators, msymbol 0..9 (the minus is the character -)
      {"-", {S + "^^@"}}, {"\\times", {S + "^^A"}}, {"\\cdot", {S + "^^B"}},
      {"\\pm", {S + "^^C"}}, {"\\mp", {S + "^^D"}}, {"\\div", {S + "^^E"}},
      {"\\ast", {S + "^^F"}}, {"*", {S + "^^F"}}, {"\\circ", {S + "^^G"}},
      {"\\cup", {S + "^^H"}}, {"\\cap", {S + "^^I"}},
      // relations, msymbol 16..27
      {"\\leq", {S + "^^P"}}, {"\\geq", {S + "^^Q"}}, {"\\neq", {S + "^^R"}},
      {"\\approx", {S + "^^S"}}, {"\\equiv", {S + "^^T"}}, {"\\sim", {S + "^^U"}},
      {"\\in", {S + "^^V"}}, {"\\subset", {S + "^^W"}}, {"\\supset", {S + "^^X"}},
      {"\\to", {S + "^^Y"}}, {"\\rightarrow", {S + "^^Y"}}, {"\\leftarrow", {S + "^^Z"}},
      {"\\mapsto", {S + "^^[", S + "^^Y"}},
      // ordinary symbols, msymbol 32..37
      {"\\infty", {S + " "}}, {"\\partial", {S + "!"}}, {"\\nabla", {S + "\""}},
      {"\\forall", {S + "#"}}, {"\\exists", {S + "$"}}, {"\\prime", {S + "%"}},
      // small delimiters, msymbol 48..53, and the bar
      {"\\lbrace", {S + "0"}}, {"\\{", {S + "0"}}, {"\\rbrace", {S + "1"}},
      {"\\}", {S + "1"}}, {"\\langle", {S + "2"}}, {"\\rangle", {S + "3"}},
      {"\\vert", {S + "4"}}, {"|", {S + "4"}}, {"\\sqrt{x}", {S + "5", L + "x"}},
      // large operators in text style, mextend 96, 98, 100
      {"\\sum", {X + "`"}}, {"\\prod", {X + "b"}}, {"\\int", {X + "d"}},
      // ... and in display style, the next larger
      {"\\displaystyle\\sum", {X + "a"}}, {"\\displaystyle\\prod", {X + "c"}},
      {"\\displaystyle\\int", {X + "e"}},
      // dots
      {"\\ldots", {B + ".", B + ".", B + "."}},
      {"\\cdots", {S + "^^B", S + "^^B", S + "^^B"}},
      // functions, upright from book
      {"\\sin", {B + "s", B + "i", B + "n"}}, {"\\cos", {B + "c", B + "o", B + "s"}},
      {"\\tan", {B + "t", B + "a", B + "n"}}, {"\\log", {B + "l", B + "o", B + "g"}},
      {"\\exp", {B + "e", B + "x", B + "p"}}, {"\\lim", {B + "l", B + "i", B + "m"}},
      {"\\max", {B + "m", B + "a", B + "x"}}, {"\\min", {B + "m", B + "i", B + "n"}},
      // the characters: letters italic, digits and the rest from book
      {"x", {L + "x"}}, {"Q", {L + "Q"}}, {"7", {B + "7"}}, {"+", {B + "+"}},
      {"=", {B + "="}}, {"<", {B + "<"}}, {">", {B + ">"}}, {"(", {B + "("}},
      {"]", {B + "]"}}, {",", {B + ","}}, {";", {B + ";"}}, {"/", {B + "/"}},
  };
  std::string text;
  for (const auto& [formula, chars] : cases) text += "\\setbox0\\hbox{$" + formula + "$}\\showbox0\n";
  const Docresult r = Morsk(text);
  Expectclean(r);
  const auto boxes = Shownboxes(r.log);
  ASSERT_EQ(boxes.size(), cases.size()) << r.log;
  for (size_t k = 0; k < cases.size(); ++k) {
    std::vector<std::string> undotted;
    for (const std::string& l : boxes[k]) undotted.push_back(Undotted(l));
    Expectlines(undotted, cases[k].second, cases[k].first);
  }
}

}  // namespace
