// The text faces of the morsk format, run from the dumped format: a word
// set in book is as wide as its characters, ligatures and kerns add up to
// in the font description; `` and '' become one character each in every
// face; the accent commands put the current face's accent over a letter
// where \accent's rule places it, in every face and after a face switch;
// and an accent over a character the face lacks is reported in the log
// while the run goes on.
//
// book (formats/fonts/book.zpl) is in units of 1/256 of the design size,
// which scale exactly: v units are v x 2560sp at 10pt. bold, italic and
// mono are in units of 1/1000: the compiler makes v the fix word f =
// round(v x 2^20 / 1000) and the engine makes that floor(f x 10 / 16)
// scaled points at 10pt; so 375 is 245760sp exactly, 500 is 327680sp,
// but 440 is 288358sp and 450 is 294911sp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docrunner.h"

using namespace vokdoc;

namespace {

// Errors scroll, boxes are shown whole.
const std::string Prelude = "\\scrollmode \\showboxdepth=100 \\showboxbreadth=1000\n";

// Widths in units of book, summed by hand from the description: letters,
// the ligatures' own widths in place of their letters, the kerns of the
// pairs that have one, and an accent's two kerns, which add up to minus
// the accent's width, so that an accented letter is as wide as the letter.
TEST(Faces, WordsInBookAreAsWideAsTheirPartsSumUp) {
  struct Case {
    std::string text;
    int units;
  };
  const std::vector<Case> cases = {
      {"office", 126 + 202 + 110 + 116},           // o, ffi (a ligature), c, e: 554
      {"fluffy", 134 + 136 + 142 + 122},           // fl, u, ff (ffy has no ligature), y: 534
      {"Toast", 168 - 14 + 126 + 118 + 98 + 78},   // T, kern T o -14, o, a, s, t: 574
      {"AVE", 186 - 18 + 186 + 164},               // A, kern A V -18, V, E: 518
      {"Wave.", 262 - 10 + 118 + 122 + 116 + 62},  // W, kern W a -10, a, v, e, .: 670
      // c, a, f, then the acute (76) over e (116): kerns (116 - 76) / 2 =
      // 20 and -76 - 20, so c + a + f + e: 418
      {"caf\\'e", 110 + 118 + 74 + (20 + 76 - 96) + 116},
      // n, a, the dieresis (92) over the dotless i (68): kerns (68 - 92) / 2
      // = -12 and -92 + 12; then v, e: 560
      {"na\\\"\\i ve", 136 + 118 + (-12 + 92 - 80) + 68 + 122 + 116},
      {"``Hi''", 108 + 196 + 68 + 108},            // the opening quote, H, i, the closing one: 480
      // A's kern with the first ' comes before '' becomes the quote: 538
      {"``LA''", 108 + 148 + 186 - 12 + 108},
  };
  std::string text;
  for (const Case& c : cases) text += "\\setbox0\\hbox{" + c.text + "}\\message{[\\number\\wd0]}\n";
  const Docresult r = Runmorsk(Prelude + text + "\\end\n");
  ASSERT_EQ(r.status, 0) << r.log;
  size_t at = 0;
  for (const Case& c : cases) {
    const std::string want = "[" + std::to_string(c.units * 2560) + "]";
    const size_t found = r.terminal.find(want, at);
    EXPECT_NE(found, std::string::npos) << c.text << ": " << want << " in " << r.terminal;
    if (found != std::string::npos) at = found + want.size();
  }
  EXPECT_FALSE(Has(r.log, "Missing character")) << r.log;
}

// `` and '' are one character each, the face's opening and closing quote
// (codes 16 and 17, shown as ^^P and ^^Q), in every face: the box of
// ``x'' holds three characters. In mono each is a column, 0.52 quad.
TEST(Faces, QuotesAreOneCharacterEachInEveryFace) {
  struct Case {
    std::string face, font, width;
  };
  // book: 108 + 122 + 108 = 338 units, 865280sp. bold: 560 is 367001sp
  // and 590 is 386662sp (fix words 587203 and 618660): 1120664sp. italic:
  // 475 is 311296sp and 500 is 327680sp: 950272sp. mono: 3 x 340787sp.
  const std::vector<Case> cases = {
      {"\\roman", "\\bookten", "13.20313"},
      {"\\bold", "\\boldten", "17.09998"},
      {"\\italic", "\\italicten", "14.5"},
      {"\\mono", "\\monoten", "15.59999"},
  };
  std::string text;
  for (const Case& c : cases) text += "\\setbox0\\hbox{" + c.face + " ``x''}\\showbox0\n";
  const Docresult r = Runmorsk(Prelude + text + "\\end\n");
  const auto boxes = Shownboxes(r.log);
  ASSERT_EQ(boxes.size(), cases.size()) << r.log;
  for (size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    std::vector<std::string> chars;
    for (const std::string& l : boxes[k])
      if (l.compare(0, c.font.size() + 1, "." + c.font) == 0) chars.push_back(l);
    EXPECT_EQ(chars, (std::vector<std::string>{"." + c.font + " ^^P (ligature ``)", "." + c.font + " x",
                                               "." + c.font + " ^^Q (ligature '')"}))
        << c.face << "\n" << r.log;
    ASSERT_FALSE(boxes[k].empty());
    EXPECT_EQ(boxes[k][0].substr(boxes[k][0].find(")x") + 2), c.width) << c.face;
  }
  EXPECT_FALSE(Has(r.log, "Missing character")) << r.log;
}

// \accent's rule: the accent (width a, of the face current at the accent)
// goes over the letter (width w, height h, of the face current at the
// letter) after a kern of (w - a) / 2 + h t - x s, rounded, where x is the
// x-height and s the slant of the accent's face and t the slant of the
// letter's; a kern of -a less that follows it. When h differs from x the
// accent is boxed and shifted by x - h (up, for a capital).
//
// Over a letter of x-height in its own face the slants cancel and nothing
// is boxed; the letters are book's a (118 units, 302080sp), italic's a
// (475, 311296sp), bold's e (500, 327680sp) and mono's e (520, 340787sp),
// each as high as its face's x-height. The accents: book's grave and
// acute 76 units (194560sp), circumflex and dieresis 92 (235520sp), tilde
// 100 (256000sp); bold's and italic's grave and acute 375 (245760sp), the
// others 500 (327680sp); mono's all 520 (340787sp).
TEST(Faces, TheAccentCommandsInEveryFace) {
  struct Case {
    std::string text;        // set in an \hbox
    std::string before;      // the kern before the accent
    std::string accent;      // the accent's line
    std::string after;       // the kern after it
  };
  const std::string B = "\\bookten ", D = "\\boldten ", I = "\\italicten ", M = "\\monoten ";
  const std::vector<Case> cases = {
      // book over a: (302080 - 194560) / 2 = 53760; -194560 - 53760 = -248320
      {"\\`a", "0.82031", B + "^^R", "-3.78906"},
      {"\\'a", "0.82031", B + "^^S", "-3.78906"},
      // (302080 - 235520) / 2 = 33280; -268800
      {"\\^a", "0.50781", B + "^^T", "-4.10156"},
      {"\\\"a", "0.50781", B + "^^V", "-4.10156"},
      // (302080 - 256000) / 2 = 23040; -279040
      {"\\~a", "0.35156", B + "^^U", "-4.25781"},
      // bold over e: (327680 - 245760) / 2 = 40960, -286720; the wider
      // accents are the e's width: 0 and -327680
      {"\\bold\\`e", "0.625", D + "^^R", "-4.375"},
      {"\\bold\\'e", "0.625", D + "^^S", "-4.375"},
      {"\\bold\\^e", "0.0", D + "^^T", "-5.0"},
      {"\\bold\\\"e", "0.0", D + "^^V", "-5.0"},
      {"\\bold\\~e", "0.0", D + "^^U", "-5.0"},
      // italic over a: (311296 - 245760) / 2 = 32768, -278528; (311296 -
      // 327680) / 2 = -8192, -319488
      {"\\italic\\`a", "0.5", I + "^^R", "-4.25"},
      {"\\italic\\'a", "0.5", I + "^^S", "-4.25"},
      {"\\italic\\^a", "-0.125", I + "^^T", "-4.875"},
      {"\\italic\\\"a", "-0.125", I + "^^V", "-4.875"},
      {"\\italic\\~a", "-0.125", I + "^^U", "-4.875"},
      // mono: every accent is the e's width: 0 and -340787
      {"\\mono\\`e", "0.0", M + "^^R", "-5.2"},
      {"\\mono\\'e", "0.0", M + "^^S", "-5.2"},
      {"\\mono\\^e", "0.0", M + "^^T", "-5.2"},
      {"\\mono\\\"e", "0.0", M + "^^V", "-5.2"},
      {"\\mono\\~e", "0.0", M + "^^U", "-5.2"},
      // book's dieresis over the dotless i (68 units, 174080sp, of
      // x-height): (174080 - 235520) / 2 = -30720; -235520 + 30720
      {"\\\"\\i", "-0.46875", B + "^^V", "-3.125"},
  };
  std::string text;
  for (const Case& c : cases) text += "\\setbox0\\hbox{" + c.text + "}\\showbox0\n";
  const Docresult r = Runmorsk(Prelude + text + "\\end\n");
  const auto boxes = Shownboxes(r.log);
  ASSERT_EQ(boxes.size(), cases.size()) << r.log;
  for (size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    ASSERT_EQ(boxes[k].size(), 5u) << c.text << "\n" << r.log;  // the box, two kerns, two characters
    EXPECT_EQ(boxes[k][1], ".\\kern " + c.before + " (for accent)") << c.text;
    EXPECT_EQ(boxes[k][2], "." + c.accent) << c.text;
    EXPECT_EQ(boxes[k][3], ".\\kern " + c.after + " (for accent)") << c.text;
  }
  EXPECT_FALSE(Has(r.log, "Missing character")) << r.log;
}

// Over a capital the accent is boxed and raised by the capital's height
// less the x-height; in italic it also moves right by that difference
// times the slant (0.24 is the fix word 251658, stored with 16 fraction
// bits as 15728: the slant is 15728/65536). The acute over O:
//   book: O 206 units (527360sp), 180 high (460800sp), x-height 116
//     (296960sp): kerns (527360 - 194560) / 2 = 166400 and -360960; the
//     box of the acute (176 high, 450560sp) shifted 296960 - 460800 =
//     -163840.
//   bold: O 865 (566886sp), 690 high (452198sp), x-height 294911sp:
//     (566886 - 245760) / 2 = 160563, -406323; the acute 700 high
//     (458751sp), shifted 294911 - 452198 = -157287.
//   italic: O 740 (484966sp), 690 high, x-height 288358sp: (484966 -
//     245760) / 2 + (452198 - 288358) x 15728 / 65536 = 119603 + 39320 =
//     158923, -404683; the acute 690 high, shifted -163840.
//   mono: O 520 (340787sp), 620 high (406323sp), x-height 288358sp:
//     kerns 0 and -340787; the acute 640 high (419430sp), shifted
//     288358 - 406323 = -117965.
// And an accent of one face over a letter of another: book's acute over
// a bold e (the \bold in the argument is done between the two): bold's e
// is 294911sp high, book's x-height 296960sp, so the accent is boxed and
// lowered by 2049sp; the kerns are (327680 - 194560) / 2 = 66560 and
// -261120, the slants being 0.
TEST(Faces, AnAccentOverALetterOfAnotherHeightIsBoxedAndShifted) {
  struct Case {
    std::string text, before, box, accent, after, letter;
  };
  const std::vector<Case> cases = {
      {"\\'O", "2.53906", "\\hbox(6.875+0.0)x2.96875, shifted -2.5", "\\bookten ^^S", "-5.50781",
       "\\bookten O"},
      {"\\bold\\'O", "2.45", "\\hbox(6.99998+0.0)x3.75, shifted -2.40001", "\\boldten ^^S", "-6.2",
       "\\boldten O"},
      {"\\italic\\'O", "2.42497", "\\hbox(6.9+0.0)x3.75, shifted -2.5", "\\italicten ^^S", "-6.17497",
       "\\italicten O"},
      {"\\mono\\'O", "0.0", "\\hbox(6.4+0.0)x5.2, shifted -1.8", "\\monoten ^^S", "-5.2", "\\monoten O"},
      {"\\'{\\bold e}", "1.01563", "\\hbox(6.875+0.0)x2.96875, shifted 0.03127", "\\bookten ^^S", "-3.98438",
       "\\boldten e"},
  };
  std::string text = "\\message{[\\the\\fontdimen1\\italicten]}\n";
  for (const Case& c : cases) text += "\\setbox0\\hbox{" + c.text + "}\\showbox0\n";
  const Docresult r = Runmorsk(Prelude + text + "\\end\n");
  EXPECT_TRUE(Has(r.terminal, "[0.23999pt]")) << r.terminal;  // 15728sp
  const auto boxes = Shownboxes(r.log);
  ASSERT_EQ(boxes.size(), cases.size()) << r.log;
  for (size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    ASSERT_FALSE(boxes[k].empty()) << c.text;
    EXPECT_EQ(std::vector<std::string>(boxes[k].begin() + 1, boxes[k].end()),
              (std::vector<std::string>{".\\kern " + c.before + " (for accent)", "." + c.box, ".." + c.accent,
                                        ".\\kern " + c.after + " (for accent)", "." + c.letter}))
        << c.text;
  }
  EXPECT_FALSE(Has(r.log, "Missing character")) << r.log;
}

// An accent over a character that book lacks (code 200): the engine's
// report goes into the log, the accent is set alone, and the run goes on to
// its page.
TEST(Faces, AnAccentOverAMissingCharacterIsReportedAndTheRunGoesOn) {
  const Docresult r = Runmorsk(Prelude + "Before \\'{\\char200} after.\n\\setbox0\\hbox{\\'{\\char200}}\\showbox0\n\\finish\n");
  EXPECT_EQ(r.status, 2) << r.log;  // the box display counts as an error, nothing else
  EXPECT_EQ(Count(r.log, "\n! "), 1u) << r.log;
  EXPECT_EQ(Count(r.log, "\nMissing character: no ^^c8 in font book!"), 2u) << r.log;
  const auto boxes = Shownboxes(r.log);
  ASSERT_EQ(boxes.size(), 1u) << r.log;
  // The lone accent: no kerns, nothing under it.
  EXPECT_EQ(boxes[0], (std::vector<std::string>{"\\hbox(6.875+0.0)x2.96875", ".\\bookten ^^S"}));
  EXPECT_TRUE(Has(r.log, "[1]")) << r.log;
  EXPECT_TRUE(Has(r.terminal, "Pages written to doc.dvi (1 page, ")) << r.terminal;
}

}  // namespace
