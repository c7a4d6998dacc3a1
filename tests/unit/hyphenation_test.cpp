// Hyphenation of words: Hyphenate on words laid out in the list and the
// word buffers as the line breaker leaves them, with the fixture fonts
// roman (f-ligatures, kerns, a left-boundary program and a right boundary)
// and hyph (a hyphen that kerns with the word's end, a letter that kerns
// with the hyphen, ligatures with the left boundary). Every expected list
// is worked out by hand from the rebuilding rules. Also the exception
// table: entering words (each check of the text), its ordered probe paths,
// languages, the overflow; exceptions before patterns; the minima.
//
// A list is written as: characters as themselves (#code when not
// printable), [X:orig]/s a ligature of X made from orig (subtype s when not
// 0), k<n> a kern of n font units, g glue, p a penalty, and {pre|post}m a
// discretionary with its pre-break and post-break texts and its replace
// count; the m replaced nodes follow it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "builders/hyphenation.h"
#include "builders/linebreak.h"
#include "builders/trie.h"
#include "executive/maincontrol.h"
#include "foundation/errors.h"
#include "foundation/lists.h"
#include "foundation/memory.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "foundation/strings.h"
#include "input/eqtb.h"
#include "output/fonts.h"
#include "harness.h"

using namespace vok;
using namespace vokharness;

namespace {

constexpr int32_t Unit = 640;  // one font unit (1/1024 of 10pt) in scaled points

std::string Charname(int32_t c) {
  if (c > 32 && c < 127) return std::string(1, static_cast<char>(c));
  return "#" + std::to_string(c);
}

std::string Listtext(int32_t p) {
  std::string out;
  for (; p != Nullpointer; p = Link(p)) {
    if (!out.empty()) out += ' ';
    if (p >= Himemmin) {
      out += Charname(Character(p));
      continue;
    }
    switch (Nodetype(p)) {
      case Ligaturenode: {
        out += "[" + Charname(Character(Ligchar(p))) + ":";
        for (int32_t q = Ligoriginal(p); q != Nullpointer; q = Link(q)) out += Charname(Character(q));
        out += "]";
        if (Subtype(p) != 0) out += "/" + std::to_string(Subtype(p));
        break;
      }
      case Kernnode: out += "k" + std::to_string(Width(p) / Unit); break;
      case Gluenode: out += "g"; break;
      case Penaltynode: out += "p"; break;
      case Discretionarynode:
        out += "{" + Listtext(Prebreaklist(p)) + "|" + Listtext(Postbreaklist(p)) + "}" +
               std::to_string(Replacecount(p));
        break;
      default: out += "?" + std::to_string(Nodetype(p)); break;
    }
  }
  return out;
}

class Hyphtest : public vokharness::Enginetest {
 protected:
  void SetUp() override {
    Enginetest::SetUp();
    Documentcodes();
    Openlog();
    std::filesystem::create_directory("Vokfonts");
    for (const char* name : {"roman", "hyph"})
      std::filesystem::copy_file(std::string(VOK_FONT_DIR) + "/" + name + ".zol",
                                 std::string("Vokfonts/") + name + ".zol");
    Parnewfonthyphenchar() = '-';
    roman = Loadfont("roman");
    hyph = Loadfont("hyph");
  }
  int32_t Loadfont(const std::string& name) {
    const int32_t f = Readfontinfo(Singlebase + 'F', Makestr(name), Emptystring, -1000);
    EXPECT_NE(f, Nullfont) << name;
    return f;
  }
  std::string Run(const std::string& text) { return Runcommands(text, false); }

  // Character nodes of font f.
  static std::vector<int32_t> Chars(int32_t f, const std::string& s) {
    std::vector<int32_t> v;
    for (unsigned char c : s) v.push_back(Charnode(f, c));
    return v;
  }

  // Lays out glue (Curp), the nodes of lead, the word's nodes and a
  // penalty after them, as the line breaker leaves a gathered word: Ha the
  // last lead node (the glue when there is none), Hb the word's last node;
  // the buffers hold the letters of font f, their lower-case codes, the
  // font's hyphen character and the right boundary bchar.
  void Lay(int32_t f, const std::vector<int32_t>& lead, const std::vector<int32_t>& word,
           const std::string& letters, int32_t bchar = 256) {
    Curp = Newglue(Zeroglue);
    int32_t t = Curp;
    for (int32_t p : lead) t = Link(t) = static_cast<Halfword>(p);
    Ha = t;
    for (int32_t p : word) t = Link(t) = static_cast<Halfword>(p);
    Hb = t;
    Link(t) = static_cast<Halfword>(Newpenalty(10000));
    Hf = f;
    Hyfchar = Hyphenchar[f];
    Hyfbchar = bchar;
    Hn = static_cast<int32_t>(letters.size());
    for (int32_t j = 1; j <= Hn; ++j) {
      Hu[j] = static_cast<unsigned char>(letters[j - 1]);
      Hc[j] = Equiv(Lowercasebase + Hu[j]);
    }
  }
  // A plain word: glue, the letters as characters of f, a penalty.
  void Lay(int32_t f, const std::string& letters, int32_t bchar = 256) {
    Mark();
    Lay(f, {}, Chars(f, letters), letters, bchar);
  }
  // The memory in use before a list is made, to be compared when it is freed.
  void Mark() {
    dynused = Dynused;
    varused = Varused;
  }
  // Hyphenates the laid-out word; the list from Curp as text. The list is
  // then freed, and every word of memory must be back.
  std::string Hyphenated() {
    Hyphenate();
    const std::string text = Listtext(Curp);
    Flushnodelis(Curp);
    EXPECT_EQ(Dynused, dynused) << text;
    EXPECT_EQ(Varused, varused) << text;
    return text;
  }
  // An empty exception table with the one exception e, under language 0.
  void Except(const std::string& e) {
    Startexceptions();
    Run("\\hyphenation{" + e + "}");
    Curlang = 0;
  }
  // Empties the exception table and packs an empty trie, both minima 1.
  void Startexceptions() {
    for (int32_t h = 0; h <= Hyphsize; ++h) Hyphword[h] = 0;
    Hyphcount = 0;
    if (Trienotready) Inittrie();
    Lhyf = 1;
    Rhyf = 1;
  }

  int32_t roman = 0;
  int32_t hyph = 0;
  int32_t dynused = 0;
  int32_t varused = 0;
};

struct Wordcase {
  const char* exception;
  const char* letters;
  int32_t bchar;
  const char* list;
};

// ---- rebuilding ---------------------------------------------------------------------

// The fixture font: a gap where the letters do not meet gives an empty
// unbroken text; a kern or a ligature across the gap goes into the unbroken
// text, the letters before the gap into the pre-break text with the hyphen,
// and the letters after it, rebuilt with their own ligatures, into the
// post-break text or after the discretionary. The left boundary's kern
// before A starts a post-break text; s before the right boundary is a
// ligature.
TEST_F(Hyphtest, BreaksRebuildLigaturesAndKernsInTheFixtureFont) {
  const Wordcase cases[] = {
      {"a-e", "ae", 256, "g a {-|}0 e p"},
      {"a-e-a", "aea", 256, "g a {-|}0 e {-|}0 a p"},
      {"o-x", "ox", 256, "g {o -|}2 o k-28 x p"},
      {"f-i", "fi", 256, "g {f -|i}1 [#12:fi] p"},
      {"f-fi", "ffi", 256, "g {f -|[#12:fi]}1 [#14:ffi] p"},
      {"ff-i", "ffi", 256, "g {[#11:ff] -|i}1 [#14:ffi] p"},
      // one discretionary for the ligature: its post-break text is not broken again
      {"f-f-i", "ffi", 256, "g {f -|[#12:fi]}1 [#14:ffi] p"},
      // letters are matched by their lower-case codes
      {"o-a", "oA", 256, "g o {-|k-16}0 A p"},
      {"a-s", "as", 255, "g a {-|}0 [#128:s]/1 p"},
      {"a-s", "as", 256, "g a {-|}0 s p"},
  };
  for (const Wordcase& c : cases) {
    Except(c.exception);
    Lay(roman, c.letters, c.bchar);
    EXPECT_EQ(Hyphenated(), c.list) << c.exception;
  }
}

// The hyph font: c kerns with the hyphen, the hyphen with the right
// boundary; q after a break is joined with the left boundary, so that the
// post-break text and the unbroken text differ up to the q.
TEST_F(Hyphtest, TheHyphenAndTheBoundariesTakePartInTheBreaks) {
  const Wordcase cases[] = {
      {"c-a", "ca", 256, "g {c k30 - k7|}1 c a p"},
      {"a-q", "aq", 256, "g a {- k7|[Q:q]/2}1 q p"},
      {"a-b", "ab", 256, "g a {- k7|}0 b p"},
  };
  for (const Wordcase& c : cases) {
    Except(c.exception);
    Lay(hyph, c.letters, c.bchar);
    EXPECT_EQ(Hyphenated(), c.list) << c.exception;
  }
}

// What stands before the word: a character or a ligature of the word's
// font is rebuilt with it; one of another font stays; a word that starts
// with a ligature of the left boundary, or after one that took in no
// character, is rebuilt from the boundary.
TEST_F(Hyphtest, TheNodeBeforeTheWordIsRebuiltWithItWhenItBelongs) {
  Except("a-b q-a z-a o-x");

  // A character of the font: a new ( is made and the old one freed.
  Mark();
  Lay(hyph, Chars(hyph, "("), Chars(hyph, "ab"), "ab");
  EXPECT_EQ(Hyphenated(), "g ( a {- k7|}0 b p");

  // A character of another font stays where it is.
  Mark();
  Lay(hyph, Chars(roman, "("), Chars(hyph, "ab"), "ab");
  const int32_t paren = Ha;
  Hyphenate();
  EXPECT_EQ(Link(Curp), paren);
  EXPECT_EQ(Listtext(Curp), "g ( a {- k7|}0 b p");
  Flushnodelis(Curp);

  // A ligature of the font, rebuilt from its characters.
  Mark();
  const int32_t quotes = Newligature(roman, 92, Chain({Charnode(roman, '`'), Charnode(roman, '`')}));
  Lay(roman, {quotes}, Chars(roman, "ox"), "ox");
  EXPECT_EQ(Hyphenated(), "g [\\:``] {o -|}2 o k-28 x p");

  // The word starts inside a ligature with the left boundary (q became Q).
  Mark();
  int32_t lig = Newligature(hyph, 'Q', Charnode(hyph, 'q'));
  Subtype(lig) = 2;
  Lay(hyph, {}, {lig, Charnode(hyph, 'a')}, "qa");
  EXPECT_EQ(Hyphenated(), "g [Q:q]/2 {- k7|}0 a p");

  // Before it, a ligature of the left boundary that took in no character
  // (Z before z): rebuilt from the boundary, and the old one freed.
  Mark();
  lig = Newligature(hyph, 'Z', Nullpointer);
  Subtype(lig) = 2;
  Lay(hyph, {lig}, Chars(hyph, "za"), "za");
  EXPECT_EQ(Hyphenated(), "g [Z:]/2 z {- k7|}0 a p");
}

// A font without its hyphen character: the pre-break texts have no hyphen,
// and the missing character is reported as usual.
TEST_F(Hyphtest, AFontWithoutTheHyphenStillGetsDiscretionaries) {
  Hyphenchar[roman] = '!';
  Parlostchartrace() = 1;
  Except("o-x");
  Lay(roman, "ox");
  EXPECT_EQ(Hyphenated(), "g {o|}2 o k-28 x p");
  EXPECT_TRUE(Logged("Missing character: no ! in font roman!"));
}

// A discretionary whose unbroken text needs more than 127 nodes is dropped
// and its unbroken text stays as ordinary material. After a break the left
// boundary turns the rest of the word into one ligature K, while unbroken
// every pair k k becomes k [j:] k10 (an inserted j that kerns with k): the
// two branches meet only at the word's end, after 3n - 2 nodes for n
// letters.
TEST_F(Hyphtest, AnOverlongUnbrokenTextDropsTheDiscretionary) {
  Compilefont("chain", R"(designsize 10
units 1024
boundarychar #255
leftboundary
  lig k K
char k width 500
  lig k left j right
char j width 100
  kern k 10
char K width 600
  lig k K
char - width 300
)");
  const int32_t f = Loadfont("chain");
  for (int32_t n : {43, 44}) {
    const std::string word(n, 'k');
    std::string unbroken;
    for (int32_t i = 1; i < n; ++i) unbroken += "k [j:] k10 ";
    unbroken += "k";
    Except("k-" + word.substr(1));
    Lay(f, word);
    const std::string list = Hyphenated();
    if (n == 43)
      EXPECT_EQ(list, "g {k -|[K:" + word.substr(1) + "]/2}127 " + unbroken + " p");
    else
      EXPECT_EQ(list, "g " + unbroken + " p");
  }
}

// ---- exceptions, patterns and the minima -----------------------------------------------

// Patterns a1b, b2a and .ab3 on the word ababa: the gaps get 1, 3 (the
// larger of 2 and 3), 1, 2; odd values permit a break, and the minima
// clear the gaps near both ends.
TEST_F(Hyphtest, PatternsGiveTheLargestValueAndTheMinimaApply) {
  Run("\\patterns{a1b b2a .ab3}");
  Inittrie();
  struct Case {
    int32_t left, right;
    const char* list;
  };
  const Case cases[] = {
      {1, 1, "g a {- k7|}0 b {- k7|}0 a {- k7|}0 b a p"},
      {2, 2, "g a b {- k7|}0 a {- k7|}0 b a p"},
      {1, 3, "g a {- k7|}0 b {- k7|}0 a b a p"},
      {3, 3, "g a b a b a p"},
  };
  for (const Case& c : cases) {
    Lay(hyph, "ababa");
    Curlang = 0;
    Lhyf = c.left;
    Rhyf = c.right;
    EXPECT_EQ(Hyphenated(), c.list) << c.left << "," << c.right;
  }
}

TEST_F(Hyphtest, TheSinglePatternBreaksBetweenItsLetters) {
  Run("\\patterns{a1b}");
  Inittrie();
  Lay(hyph, "xab");
  Curlang = 0;
  Lhyf = 1;
  Rhyf = 1;
  EXPECT_EQ(Hyphenated(), "g x a {- k7|}0 b p");
}

// An exception is hyphenated at its own marks only; the minima still
// apply, and a mark before the first letter never counts.
TEST_F(Hyphtest, AnExceptionOverridesThePatterns) {
  Run("\\patterns{a1b b1a}\\hyphenation{abab-a}");
  Inittrie();
  Curlang = 0;
  Lhyf = 1;
  Rhyf = 1;
  Lay(hyph, "ababa");
  EXPECT_EQ(Hyphenated(), "g a b a b {- k7|}0 a p");
  Lay(hyph, "abab");
  EXPECT_EQ(Hyphenated(), "g a {- k7|}0 b {- k7|}0 a {- k7|}0 b p");   // no exception: patterns
  Lay(hyph, "ABABA");   // capitals through their lower-case codes
  EXPECT_EQ(Hyphenated(), "g A B A B {- k7|}0 A p");
  Lhyf = 2;
  Run("\\hyphenation{-a-baba}");
  Lay(hyph, "ababa");
  EXPECT_EQ(Hyphenated(), "g a b a b a p");
}

// Patterns and exceptions belong to the language they were entered under;
// a language outside 1..255 is language 0.
TEST_F(Hyphtest, PatternsAndExceptionsBelongToTheirLanguage) {
  Run("\\language=1 \\patterns{a1b}\\hyphenation{ab-a}\\language=256 \\hyphenation{b-ba}");
  Inittrie();
  Lhyf = 1;
  Rhyf = 1;
  struct Case {
    int32_t lang;
    const char* letters;
    const char* list;
  };
  const Case cases[] = {
      {1, "xab", "g x a {- k7|}0 b p"},
      {0, "xab", "g x a b p"},            // language 0 has no patterns
      {2, "xab", "g x a b p"},
      {1, "aba", "g a b {- k7|}0 a p"},   // the exception, not the pattern
      {0, "aba", "g a b a p"},
      {0, "bba", "g b {- k7|}0 b a p"},
      {1, "bba", "g b b a p"},
  };
  for (const Case& c : cases) {
    Lay(hyph, c.letters);
    Curlang = c.lang;
    EXPECT_EQ(Hyphenated(), c.list) << c.lang << " " << c.letters;
  }
}

// ---- the exception table ------------------------------------------------------------------

// Each check of an exception list, with its message and help; characters
// by number count as letters or marks; short words are dropped with their
// marks.
TEST_F(Hyphtest, EachCheckOfAnExceptionListReportsItsErrorAndGoesOn) {
  Startexceptions();
  Clearterminal();
  Run("\\hyphenation{a\\relax b-a}");
  EXPECT_TRUE(Printed("! Improper \\hyphenation item; it will be skipped."));
  EXPECT_TRUE(Logged(Pooltext(940)));
  EXPECT_TRUE(Logged(Pooltext(941)));
  Clearterminal();
  Run("\\hyphenation{a-(ba}");
  EXPECT_TRUE(Printed("! This character has no lower-case code."));
  EXPECT_TRUE(Logged(Pooltext(943)));
  EXPECT_TRUE(Logged(Pooltext(944)));
  EXPECT_EQ(Errorcount, 2);
  EXPECT_EQ(Hyphcount, 2);   // "aba" twice; the later copy is the one found
  Curlang = 0;
  Lay(hyph, "aba");
  EXPECT_EQ(Hyphenated(), "g a {- k7|}0 b a p");

  const int32_t before = Dynused;
  Run("\\hyphenation{a- -b - \\char98\\char45 \\char98}");
  EXPECT_EQ(Dynused, before + 1);   // only the mark of "bb" is kept
  EXPECT_EQ(Hyphcount, 3);
  Lay(hyph, "bb");
  EXPECT_EQ(Hyphenated(), "g b {- k7|}0 b p");
}

// Probe paths keep their words in decreasing order whatever the order of
// entry: ac and ba share home slot 279, aq and bo home slot 0, whose path
// wraps to 307. A lookup passes the larger words before the one it seeks.
TEST_F(Hyphtest, ProbePathsAreOrderedAndWrap) {
  for (const char* list : {"a-c b-a a-q b-o", "b-o a-q b-a a-c"}) {
    Startexceptions();
    Run(std::string("\\hyphenation{") + list + "}");
    EXPECT_EQ(Pooltext(Hyphword[279]), std::string("ba") + '\0') << list;
    EXPECT_EQ(Pooltext(Hyphword[278]), std::string("ac") + '\0') << list;
    EXPECT_EQ(Pooltext(Hyphword[0]), std::string("bo") + '\0') << list;
    EXPECT_EQ(Pooltext(Hyphword[307]), std::string("aq") + '\0') << list;
    EXPECT_EQ(Info(Hyphlist[307]), 1);
  }
  Curlang = 0;
  Lay(hyph, "ac");
  EXPECT_EQ(Hyphenated(), "g a {- k7|}0 c p");
  Lay(hyph, "aq");
  EXPECT_EQ(Hyphenated(), "g a {- k7|[Q:q]/2}1 q p");
}

// 307 words fill the table, leaving one slot empty; the next one is the
// overflow. A word that does not fit the string pool is one too.
TEST_F(Hyphtest, TheTableHoldsThreeHundredSevenWords) {
  Startexceptions();
  Interaction = Interactionbatch;
  std::string words[2];
  int32_t n = 0;
  for (char a = 'a'; a <= 'z' && n < 308; ++a)
    for (char b = 'a'; b <= 'z' && n < 308; ++b, ++n) words[n / 154] += std::string(1, a) + b + ' ';
  Run("\\hyphenation{" + words[0] + "}");
  const std::string last = words[1].substr(words[1].size() - 3);
  Run("\\hyphenation{" + words[1].substr(0, words[1].size() - 3) + "}");
  EXPECT_EQ(Hyphcount, 307);
  int32_t used = 0;
  for (int32_t h = 0; h <= Hyphsize; ++h) used += Hyphword[h] != 0;
  EXPECT_EQ(used, 307);
  EXPECT_THROW(Run("\\hyphenation{" + last + "}"), Jumpoutsignal);
  EXPECT_TRUE(Logged("capacity exceeded, sorry [hyphenation exceptions=307]"));

  Startengine();
  Openlog();
  Documentcodes();
  Interaction = Interactionbatch;
  Poolptr = Poolcapacity - 2;
  EXPECT_THROW(Run("\\hyphenation{ab}"), Jumpoutsignal);
  EXPECT_TRUE(Logged("capacity exceeded, sorry [string pool size="));
}


// The benchmarks' own patterns and exceptions enter without an error and
// break the made-up words at their syllables (a list shown as its letters,
// a discretionary as a hyphen).
TEST_F(Hyphtest, TheBenchmarkPatternsBreakMadeUpWordsAtTheirSyllables) {
  std::filesystem::copy_file(std::string(VOK_SOURCE_DIR) + "/bench/patterns.vok", "patterns.vok");
  Parlinetermchar() = 13;   // the file's lines end in a space, as in a document
  Run("\\input patterns ");
  EXPECT_EQ(History, Historyspotless);
  Inittrie();
  Curlang = 0;
  struct Case {
    const char* word;
    int32_t left, right;
    const char* breaks;
  };
  const Case cases[] = {
      {"tavolimeru", 2, 2, "ta-vo-li-me-ru"},
      {"tavolimeru", 2, 3, "ta-vo-li-meru"},
      {"tavolmeru", 2, 2, "ta-vol-me-ru"},
      {"astralo", 2, 2, "as-tra-lo"},
      {"pelibla", 2, 2, "pe-li-bla"},
      {"merkaloni", 2, 2, "mer-kal-oni"},   // the exception, not mer-ka-lo-ni
      {"sumtavo", 1, 1, "sumtavo"},
  };
  for (const Case& c : cases) {
    Lay(hyph, c.word);
    Lhyf = c.left;
    Rhyf = c.right;
    Hyphenate();
    std::string breaks;
    for (int32_t p = Link(Curp); p != Nullpointer; p = Link(p)) {
      if (p >= Himemmin) breaks += static_cast<char>(Character(p));
      else if (Nodetype(p) == Discretionarynode) breaks += '-';
    }
    EXPECT_EQ(breaks, c.breaks) << c.word << " " << c.left << "," << c.right;
    Flushnodelis(Curp);
  }
}

}  // namespace
