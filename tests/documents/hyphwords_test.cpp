// The format's English hyphenation (formats/morskhyph.vok, made by
// tools/hyphgen.py from tests/hyphenation/words.txt) on the engine itself: a
// run from the bare tables loads the text font book and the patterns, sets
// every word of a list as a paragraph of its own, and shows the lines; the
// discretionaries that hyphenation put into each line are the hyphens the
// engine found. On words.txt, the list the patterns were made from, none may
// fall where the list allows none; on heldout.txt, set aside before the
// patterns were made, the wrong ones and the share of breaks found stay
// within the bounds below. A paragraph set from the format at a narrow
// measure breaks no word in a wrong place.
#include <gtest/gtest.h>

#include <cctype>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "docrunner.h"

using namespace vokdoc;

namespace {

// The bounds of the held-out list, see TheHeldOutListStaysWithinItsBounds.
const double Heldoutmaxwrong = 23.5;   // wrong hyphens per 1000 words
const double Heldoutminfound = 48.5;   // percent of the reachable breaks

const std::string Listdir = std::string(VOK_SOURCE_DIR) + "/tests/hyphenation/";

// A word of a list: its letters and the gaps ('-' marks; the number of
// letters before the gap) a dictionary allows.
struct Markedword {
  std::string letters;
  std::set<int> allowed;
};

// The marked words of a list; mark is the character that marks a gap
// ('-' in the word lists, '?' in uncertain.txt, whose '-' marks are read
// but not kept).
std::vector<Markedword> Wordlist(const std::string& name, char mark = '-') {
  std::vector<Markedword> out;
  for (const std::string& line : Lines(Readfile(Listdir + name))) {
    if (line.empty() || line[0] == '#') continue;
    Markedword w;
    for (char c : line)
      if (c == mark) w.allowed.insert(static_cast<int>(w.letters.size()));
      else if (c != '-' && c != '?') w.letters += c;
    out.push_back(w);
  }
  return out;
}

// The gaps of some words where the dictionary is uncertain: counted neither
// right nor wrong.
std::map<std::string, std::set<int>> Uncertain() {
  std::map<std::string, std::set<int>> out;
  for (const Markedword& w : Wordlist("uncertain.txt", '?')) out[w.letters] = w.allowed;
  return out;
}

// A line of the shown boxes: its letters and the gaps where a discretionary
// lets it break.
struct Shownword {
  std::string letters;
  std::set<int> breaks;
};

// The letters a node display line stands for when it shows a character
// ("\font c") or a ligature ("\font c (ligature abc)") of any font: the
// character, or the characters the ligature was made of; the hyphen
// character and the boundary marks are no letters. Other nodes (glue,
// kerns, penalties, discretionaries, boxes) stand for none.
std::string Itemletters(const std::string& item) {
  if (item.size() < 2 || item[0] != '\\') return "";
  std::size_t k = 1;
  while (k < item.size() && std::isalpha(static_cast<unsigned char>(item[k]))) ++k;
  if (k == 1 || k + 1 >= item.size() || item[k] != ' ') return "";
  std::string text = item.substr(k + 1);
  const std::size_t lig = text.find(" (ligature ");
  // The character is shown as itself or, when it is not printable, as ^^
  // and one more character.
  const bool onechar = [&](std::size_t len) { return len == 1 || (len == 3 && text.rfind("^^", 0) == 0); }(
      lig == std::string::npos ? text.size() : lig);
  if (!onechar) return "";   // "\glue 3.0", "\kern 1.0", "\penalty 50"
  if (lig != std::string::npos && text.back() == ')') text = text.substr(lig + 11, text.size() - lig - 12);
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

// The run: each word a paragraph of one line, \noindent\hskip0pt\relax
// before it so that glue precedes it (\relax ends the glue, so that words
// such as "plus" and "minus" are not read as part of it), hyphenated in the second pass (the first is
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
    for (std::size_t j = i; j < words.size() && j < i + 100; ++j) doc += "\\noindent\\hskip0pt\\relax " + words[j] + "\\par\n";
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

// The hyphens the engine finds in the words of a list, held against the
// list's marks.
struct Listfigures {
  int words = 0, allowed = 0, reachable = 0, found = 0, wrong = 0;
};

Listfigures Trylist(const std::string& name) {
  const std::vector<Markedword> list = Wordlist(name);
  const std::map<std::string, std::set<int>> uncertain = Uncertain();
  std::vector<std::string> words;
  for (const Markedword& w : list) words.push_back(w.letters);
  Docresult r = Hyphenateall(words);

  // The only errors are the box displays; the patterns went in without
  // complaint (no duplicate, no overflow).
  const std::size_t shows = (words.size() + 99) / 100;
  EXPECT_EQ(r.status, 2) << r.terminal;
  EXPECT_EQ(Count(r.log, "\n! "), shows) << r.log;
  EXPECT_EQ(Count(r.log, "\n! OK."), shows) << r.log;

  Listfigures f;
  const std::vector<Shownword> shown = Shownwords(r.log);
  EXPECT_EQ(shown.size(), list.size()) << r.log;
  if (shown.size() != list.size()) return f;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Markedword& w = list[i];
    EXPECT_EQ(shown[i].letters, w.letters) << name << ", word " << i;
    const auto u = uncertain.find(w.letters);
    const std::set<int> skip = u == uncertain.end() ? std::set<int>{} : u->second;
    const int n = static_cast<int>(w.letters.size());
    for (int gap : shown[i].breaks) {
      EXPECT_TRUE(gap >= 2 && gap <= n - 3) << "hyphen inside the minima: " << Marked(shown[i]);
      if (skip.count(gap)) continue;
      if (w.allowed.count(gap)) ++f.found;
      else ++f.wrong;
    }
    f.allowed += static_cast<int>(w.allowed.size());
    for (int gap : w.allowed)
      if (gap >= 2 && gap <= n - 3) ++f.reachable;
  }
  f.words = static_cast<int>(list.size());
  std::cout << "[ hyphens  ] " << name << ": " << f.words << " words, " << f.found << " of " << f.allowed
            << " allowed hyphens found; " << f.reachable << " allowed within the minima ("
            << 100.0 * f.found / f.reachable << "% of them found); " << f.wrong << " wrong ("
            << 1000.0 * f.wrong / f.words << " per 1000 words)\n";
  ::testing::Test::RecordProperty("allowed", f.allowed);
  ::testing::Test::RecordProperty("reachable", f.reachable);
  ::testing::Test::RecordProperty("found", f.found);
  ::testing::Test::RecordProperty("wrong", f.wrong);
  return f;
}

// Every wrong hyphen of a list, one per line, for the failure message.
std::string Wronghyphens(const std::string& name) {
  const std::vector<Markedword> list = Wordlist(name);
  std::vector<std::string> words;
  for (const Markedword& w : list) words.push_back(w.letters);
  const std::vector<Shownword> shown = Shownwords(Hyphenateall(words).log);
  std::string out;
  for (std::size_t i = 0; i < list.size() && i < shown.size(); ++i)
    for (int gap : shown[i].breaks)
      if (!list[i].allowed.count(gap)) {
        out += Marked(shown[i]) + "\n";
        break;
      }
  return out;
}

// The patterns were made from this list and its last level forbids every
// hyphen that was still wrong on it: none is left.
TEST(Hyphwords, TheListThePatternsAreMadeFromGetsNoWrongHyphen) {
  const Listfigures f = Trylist("words.txt");
  ASSERT_GE(f.words, 7500);
  EXPECT_EQ(f.wrong, 0) << Wronghyphens("words.txt");
  EXPECT_GT(f.found, 0);
}

// The held-out list measures how the patterns do on words they were not
// made from. The bounds are the figures the patterns reached when it was
// measured (23.3 wrong hyphens in 1000 words, 48.8% of the reachable breaks
// found), rounded to the side that lets them through: they keep a change of
// the generator or of words.txt from making the patterns worse on new
// words. The aim of 3 wrong hyphens in 1000 words with 65% found is not
// reached with a list of this size.
TEST(Hyphwords, TheHeldOutListStaysWithinItsBounds) {
  const Listfigures f = Trylist("heldout.txt");
  ASSERT_GE(f.words, 1600);
  ASSERT_GT(f.reachable, 0);
  EXPECT_LE(1000.0 * f.wrong / f.words, Heldoutmaxwrong) << Wronghyphens("heldout.txt");
  EXPECT_GE(100.0 * f.found / f.reachable, Heldoutminfound);
}

// Words worked out by hand from the patterns of formats/morskhyph.vok (the
// patterns that match, each with the gap it gives a value; the largest value
// at a gap counts, and only gaps 2..n-3 of an n-letter word are open):
//  running: n1ni gives 1 to run|ning                          -> run-ning
//  difficult: f1fic gives 1 to dif|fic; the letters ffi are a ligature of
//    book, rebuilt around the discretionary                   -> dif-ficult
//  understand: .un1d gives 1 to un|der; nder1 and er1s give 1 to
//    under|stand                                              -> un-der-stand
//  textbook: t1b gives 1 to text|book, nothing to tex|tbook   -> text-book
//  notebook: 2eb gives 2 to not|ebook, e1bo 1 to note|book     -> note-book
//  workout: ork1 gives 1 to work|out (1wo only to the word's start)
//                                                             -> work-out
//  conscious: .con1, on1s and n1sc give 1 to con|scious, nothing to
//    cons|cious                                               -> con-scious
//  imagine: ag1in gives 1 to imag|ine, nothing to im|agine    -> imag-ine
//  announcement: n1no and 5noun give an|nounce 1 and 5; e1men and 1men1t
//    give announce|ment 1, and the second 1 of 1men1t falls on
//    announcemen|t, shut by the minimum                       -> an-nounce-ment
//  outstanding: .out1 and ut1s give 1 to out|stand, nd1in 1 to
//    outstand|ing                                             -> out-stand-ing
//  hopeful, wasteful: 1fu gives 1 to hope|ful, waste|ful      -> hope-ful, waste-ful
//  calling: 1cal gives its 1 to the word's start only         -> calling
//  largely: .la2 gives la|rgely 2, and nothing else matches    -> largely
//  shorten: hort5 gives 5 to short|en, shut by the minimum of three
//    letters after a hyphen                                   -> shorten
//  restart, charges, themselves, nursery, evening, thing: no pattern of
//    the file is a piece of the word with its edges, so no gap gets a
//    value: no res|tart, char|ges, themsel|ves, nur|sery, eve|ning, th|ing
//                                                             -> no hyphen
TEST(Hyphwords, WordsWorkedOutByHand) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"running", "run-ning"},       {"difficult", "dif-ficult"},   {"understand", "un-der-stand"},
      {"textbook", "text-book"},     {"notebook", "note-book"},     {"workout", "work-out"},
      {"conscious", "con-scious"},   {"imagine", "imag-ine"},       {"announcement", "an-nounce-ment"},
      {"outstanding", "out-stand-ing"}, {"hopeful", "hope-ful"},    {"wasteful", "waste-ful"},
      {"calling", "calling"},        {"largely", "largely"},        {"restart", "restart"},
      {"shorten", "shorten"},        {"charges", "charges"},        {"themselves", "themselves"},
      {"nursery", "nursery"},        {"evening", "evening"},        {"thing", "thing"}};
  std::vector<std::string> words;
  for (const auto& c : cases) words.push_back(c.first);
  Docresult r = Hyphenateall(words);
  const std::vector<Shownword> shown = Shownwords(r.log);
  ASSERT_EQ(shown.size(), words.size()) << r.log;
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(Marked(shown[i]), cases[i].second) << r.log;
  // The ligature really is there: ffi is one node, split by the discretionary.
  EXPECT_TRUE(Has(r.log, "(ligature ")) << r.log;
}

// A paragraph of running prose from the format at 1.6in: the line breaker
// needs its second pass, with hyphenation, and every line that ends in a
// hyphen broke its word where the word lists allow it.
const std::string Narrowparagraph =
    "The committee announced yesterday that the restructured department will strangely "
    "substitute workshops for the outstanding program of evening lectures. Its members, "
    "themselves experienced teachers, described the changes as thoughtful and consistent, "
    "and remarkably hopeful. Conscious of the shortened schedule, the organizers imagined a "
    "workout of notebook exercises, charging nothing for registration and encouraging "
    "everybody to participate in the discussion. The attorneys for the plaintiffs argued "
    "that the settlement was unreasonable, but the judge ruled that the agreement remains "
    "binding and enforceable. Scientists measured the temperature of the atmosphere with "
    "sensitive instruments, and their calculations confirmed the prediction of the "
    "theoretical model.";

// The words of a shown paragraph line by line: each line's words (letters
// in lower case, other characters dropped) and whether its last word ends
// in a hyphen at a discretionary break.
struct Paragraphline {
  std::vector<std::string> words;
  bool hyphenated = false;
};

std::vector<Paragraphline> Paragraphlines(const std::string& log) {
  // A line ends in a hyphen when its last word has a discretionary and its
  // last character is the hyphen: the pre-break text, moved into the line
  // at the break, may hold letters before the hyphen (when a kern or a
  // ligature is rebuilt around the break, "wor" \discretionary "k-").
  std::vector<Paragraphline> out;
  bool inbox = false, sawdisc = false, lasthyphen = false;
  std::string word;
  auto endword = [&] {
    if (!word.empty()) out.back().words.push_back(word);
    word.clear();
    sawdisc = false;
  };
  auto endline = [&] {
    out.back().hyphenated = sawdisc && lasthyphen;
    endword();
  };
  for (const std::string& line : Lines(log)) {
    if (line.rfind(".\\hbox(", 0) == 0) {
      if (inbox) endline();
      out.push_back({});
      inbox = true;
      sawdisc = lasthyphen = false;
      continue;
    }
    if (!inbox) continue;
    if (line.rfind("...", 0) == 0 || line.rfind("..|", 0) == 0) continue;  // an unbroken discretionary's texts
    if (line.rfind("..", 0) != 0) {
      endline();
      inbox = false;
      continue;
    }
    const std::string item = line.substr(2);
    if (item.rfind("\\discretionary", 0) == 0) {
      sawdisc = true;
      continue;
    }
    if (item.rfind("\\glue(\\rightskip)", 0) == 0) continue;
    if (item.rfind("\\glue", 0) == 0) {
      endword();
      lasthyphen = false;
      continue;
    }
    const std::string letters = Itemletters(item);
    if (letters.empty()) {
      // The hyphen character of a broken discretionary is not a letter and
      // does not end the word.
      if (item.size() > 2 && item.compare(item.size() - 2, 2, " -") == 0) lasthyphen = true;
      continue;
    }
    for (char c : letters)
      if (std::isalpha(static_cast<unsigned char>(c)))
        word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    lasthyphen = false;
  }
  if (inbox) endline();
  return out;
}

TEST(Hyphwords, ANarrowParagraphFromTheFormatBreaksNoWordWrongly) {
  Docresult r = Runmorsk("\\scrollmode \\showboxdepth=100 \\showboxbreadth=100000\n"
                         "\\setbox0\\vbox{\\hsize=1.6in " + Narrowparagraph + "\\par}\\showbox0\n\\end\n");
  EXPECT_EQ(r.status, 2) << r.terminal;
  EXPECT_EQ(Count(r.log, "\n! "), 1u) << r.log;
  const std::vector<Paragraphline> lines = Paragraphlines(r.log);
  ASSERT_GE(lines.size(), 20u) << r.log;

  std::map<std::string, std::set<int>> marks;
  for (const char* name : {"words.txt", "heldout.txt"})
    for (const Markedword& w : Wordlist(name)) marks[w.letters] = w.allowed;

  // The lines hold the paragraph's words in order, with a hyphenated word's
  // two parts at the end of one line and the start of the next.
  std::string text;
  for (char c : Narrowparagraph)
    text += std::isalpha(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(static_cast<unsigned char>(c)))
                                                        : ' ';
  std::vector<std::string> expected;
  {
    std::string cur;
    for (char c : text + " ")
      if (c == ' ') {
        if (!cur.empty()) expected.push_back(cur);
        cur.clear();
      } else {
        cur += c;
      }
  }
  std::vector<std::string> got;
  int hyphens = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::vector<std::string> words = lines[i].words;
    if (i > 0 && lines[i - 1].hyphenated) {
      ASSERT_FALSE(words.empty()) << r.log;
      ASSERT_FALSE(got.empty()) << r.log;
      const std::string first = got.back();
      const std::string whole = first + words.front();
      const auto m = marks.find(whole);
      ASSERT_NE(m, marks.end()) << whole << " is on no word list";
      EXPECT_TRUE(m->second.count(static_cast<int>(first.size())))
          << "wrong hyphen: " << first << "-" << words.front();
      ++hyphens;
      got.back() = whole;
      words.erase(words.begin());
    }
    for (const std::string& w : words) got.push_back(w);
  }
  EXPECT_EQ(got, expected) << r.log;
  // The measure is narrow enough that some words are hyphenated.
  EXPECT_GE(hyphens, 3) << r.log;
  std::cout << "[ hyphens  ] the paragraph at 1.6in: " << lines.size() << " lines, " << hyphens
            << " of them end in a hyphen\n";
}

}  // namespace
