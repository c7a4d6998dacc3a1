// The format's English hyphenation (formats/morskhyph.vok) on the engine
// itself: a run from the bare tables loads the text font book and the
// patterns, sets every word of tests/hyphenation/words.txt as a paragraph
// of its own, and shows the lines; the discretionaries that hyphenation put
// into each line are the hyphens the engine found. None may fall where the
// hand-marked list allows none.
#include <gtest/gtest.h>

#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "docrunner.h"

using namespace vokdoc;

namespace {

// A word of the list: its letters and the gaps ('-' marks; the number of
// letters before the gap) a dictionary allows.
struct Markedword {
  std::string letters;
  std::set<int> allowed;
};

std::vector<Markedword> Wordlist() {
  std::vector<Markedword> out;
  for (const std::string& line : Lines(Readfile(std::string(VOK_SOURCE_DIR) + "/tests/hyphenation/words.txt"))) {
    if (line.empty() || line[0] == '#') continue;
    Markedword w;
    for (char c : line)
      if (c == '-') w.allowed.insert(static_cast<int>(w.letters.size()));
      else w.letters += c;
    out.push_back(w);
  }
  return out;
}

// A line of the shown boxes: its letters and the gaps where a discretionary
// lets it break.
struct Shownword {
  std::string letters;
  std::set<int> breaks;
};

// The letters a node display line of font \bk stands for: a character, or
// the characters a ligature was made of; the hyphen character and the
// boundary marks are no letters.
std::string Itemletters(const std::string& item) {
  const std::string font = "\\bk ";
  if (item.rfind(font, 0) != 0) return "";   // glue, kern, penalty, ...
  std::string text = item.substr(font.size());
  const std::size_t lig = text.find(" (ligature ");
  if (lig != std::string::npos) text = text.substr(lig + 11, text.size() - lig - 12);
  else text = text.substr(0, 1);
  std::string out;
  for (char c : text)
    if (c != '-' && c != '|') out += c;
  return out;
}

// Reads every line (a ".\hbox" of the shown vboxes) back into its letters and
// break gaps. A discretionary's pre-break text starts where its unbroken text
// starts, so the gap is the letters before it plus the letters of its
// pre-break text (shown one level deeper with "."; the post-break text is
// marked "|").
std::vector<Shownword> Shownwords(const std::string& log) {
  std::vector<Shownword> out;
  bool inbox = false;
  int discbase = -1;
  int pre = 0;
  auto finish = [&] {
    if (discbase >= 0) out.back().breaks.insert(discbase + pre);
    discbase = -1;
  };
  for (const std::string& line : Lines(log)) {
    if (line.rfind(".\\hbox(", 0) == 0) {
      if (inbox) finish();
      out.push_back({});
      inbox = true;
      continue;
    }
    if (!inbox) continue;
    if (line.rfind("...", 0) == 0) {        // pre-break text
      pre += static_cast<int>(Itemletters(line.substr(3)).size());
      continue;
    }
    if (line.rfind("..|", 0) == 0) continue;  // post-break text
    if (line.rfind("..", 0) != 0) {          // the line's list has ended
      finish();
      inbox = false;
      continue;
    }
    finish();
    const std::string item = line.substr(2);
    if (item.rfind("\\discretionary", 0) == 0) {
      discbase = static_cast<int>(out.back().letters.size());
      pre = 0;
    } else {
      out.back().letters += Itemletters(item);
    }
  }
  if (inbox) finish();
  return out;
}

std::string Marked(const Shownword& w) {
  std::string s;
  for (std::size_t i = 0; i < w.letters.size(); ++i) {
    if (w.breaks.count(static_cast<int>(i))) s += '-';
    s += w.letters[i];
  }
  return s;
}

// The run: each word a paragraph of one line, \noindent\hskip0pt before it
// so that glue precedes it, hyphenated in the second pass (the first is
// skipped) and never broken (one line fits, and a break at a hyphen would
// leave an infeasible first line); the lines go into vboxes of a hundred
// words, shown in full in the log.
Docresult Hyphenateall(const std::vector<std::string>& words) {
  std::string doc = Codes + R"(\scrollmode
\lefthyphenmin=2 \righthyphenmin=3
\defaulthyphenchar=`\- \font\bk=book \bk
\input morskhyph
\hsize=1000pt \pretolerance=-1 \tolerance=100 \parfillskip=0pt plus 1fil
\showboxdepth=100 \showboxbreadth=100000
)";
  for (std::size_t i = 0; i < words.size(); i += 100) {
    doc += "\\setbox0\\vbox{";
    for (std::size_t j = i; j < words.size() && j < i + 100; ++j) doc += "\\noindent\\hskip0pt " + words[j] + "\\par\n";
    doc += "}\\showbox0\n";
  }
  doc += "\\end\n";
  Docoptions o;
  o.args = {"hw"};
  o.files["hw.vok"] = doc;
  o.files["morskhyph.vok"] = Readfile(std::string(VOK_SOURCE_DIR) + "/formats/morskhyph.vok");
  o.files["Vokfonts/book.zol"] = Readfile(std::string(VOK_FONT_DIR) + "/book.zol");
  o.timeoutseconds = 120;
  return Rundocument(o);
}

TEST(Hyphwords, NoHyphenFallsWhereTheWordListAllowsNone) {
  const std::vector<Markedword> list = Wordlist();
  ASSERT_GE(list.size(), 300u);
  std::vector<std::string> words;
  for (const Markedword& w : list) words.push_back(w.letters);
  Docresult r = Hyphenateall(words);

  // The only errors are the box displays; the patterns and exceptions went in
  // without complaint (no duplicate, no overflow).
  const std::size_t shows = (words.size() + 99) / 100;
  EXPECT_EQ(r.status, 2) << r.terminal;
  EXPECT_EQ(Count(r.log, "\n! "), shows) << r.log;
  EXPECT_EQ(Count(r.log, "\n! OK."), shows) << r.log;

  const std::vector<Shownword> shown = Shownwords(r.log);
  ASSERT_EQ(shown.size(), list.size()) << r.log;
  int allowed = 0, reachable = 0, found = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Markedword& w = list[i];
    ASSERT_EQ(shown[i].letters, w.letters) << "line " << i;
    const int n = static_cast<int>(w.letters.size());
    for (int gap : shown[i].breaks) {
      EXPECT_TRUE(w.allowed.count(gap)) << "wrong hyphen: " << Marked(shown[i]);
      EXPECT_TRUE(gap >= 2 && gap <= n - 3) << "hyphen inside the minima: " << Marked(shown[i]);
      if (w.allowed.count(gap)) ++found;
    }
    allowed += static_cast<int>(w.allowed.size());
    for (int gap : w.allowed)
      if (gap >= 2 && gap <= n - 3) ++reachable;
  }
  std::cout << "[ hyphens  ] " << list.size() << " words, " << found << " of " << allowed
            << " allowed hyphens found (" << 100.0 * found / allowed << "%); " << reachable
            << " allowed within the minima (" << 100.0 * found / reachable << "% of them)\n";
  RecordProperty("allowed", allowed);
  RecordProperty("found", found);
  EXPECT_GT(found, 0);
}

// Words worked out by hand from the patterns:
//  running: n3n gives 3 in run|ning, above the guard 2ning; nn2ing puts 2 in
//    runn|ing, above 1ing.                                     -> run-ning
//  difficult: f3fi gives 3 in dif|fi, nothing else matches; the letters ffi
//    are a ligature of book, rebuilt around the discretionary  -> dif-ficult
//  understand: .un1 and n1de give 1 in un|der, .under1 in under|stand;
//    s1ta gives 1 in unders|tand but rs2t 2                    -> un-der-stand
//  evening: the exception, not the patterns (1ing. would give even-ing)
//                                                              -> eve-ning
//  thing: 1ing. gives 1 in th|ing, th2ing 2                    -> thing
//  calling: l3li gives 3 in cal|ling, l4l2ing 4; 1ing. gives 1 in call|ing,
//    l4l2ing 2                                                  -> calling
TEST(Hyphwords, WordsWorkedOutByHand) {
  const std::vector<std::string> words = {"running", "difficult", "understand", "evening", "thing", "calling"};
  Docresult r = Hyphenateall(words);
  const std::vector<Shownword> shown = Shownwords(r.log);
  ASSERT_EQ(shown.size(), words.size()) << r.log;
  const std::vector<std::string> expected = {"run-ning", "dif-ficult", "un-der-stand", "eve-ning", "thing", "calling"};
  for (std::size_t i = 0; i < words.size(); ++i) EXPECT_EQ(Marked(shown[i]), expected[i]) << r.log;
  // The ligature really is there: ffi is one node, split by the discretionary.
  EXPECT_TRUE(Has(r.log, "(ligature ")) << r.log;
}

}  // namespace
