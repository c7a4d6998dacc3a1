// The pattern trie: reading pattern lists (every check of the text, with
// its message and help), ops shared through their hash, the linked trie,
// compression and first-fit packing (slots worked out by hand from the
// packing rules), the op order by language, a pattern list after packing,
// and the capacity stops.
#include <gtest/gtest.h>

#include <string>

#include "builders/hyphenation.h"
#include "builders/trie.h"
#include "foundation/errors.h"
#include "foundation/print.h"
#include "input/eqtb.h"
#include "harness.h"

using namespace vok;
using namespace vokharness;

namespace {

class Trietest : public vokharness::Enginetest {
 protected:
  void SetUp() override {
    Enginetest::SetUp();
    Documentcodes();
    Openlog();
  }
  std::string Run(const std::string& text) { return Runcommands(text, false); }

  // The node below q with character c, 0 when there is none.
  static int32_t Child(int32_t q, int32_t c) {
    for (int32_t p = Triel[q]; p != 0; p = Trier[p])
      if (Triec[p] == c) return p;
    return 0;
  }
  // The node at the end of the path of the letters of s under language l.
  static int32_t Path(int32_t l, const std::string& s) {
    int32_t q = Child(0, l);
    for (char ch : s) {
      if (q == 0) return 0;
      q = Child(q, ch == '.' ? 0 : static_cast<unsigned char>(ch));
    }
    return q;
  }
  // A packed slot as (link, char, op).
  static std::string Slot(int32_t z) {
    return std::to_string(Slotlink(z)) + "," + std::to_string(Slotchar(z)) + "," + std::to_string(Slotop(z));
  }
  // Every non-zero slot 0..Triemax, as "z:(link,char,op)" in order.
  static std::string Usedslots() {
    std::string out;
    for (int32_t z = 0; z <= Triemax; ++z) {
      if (Intval(Trie[z]) == 0) continue;
      if (!out.empty()) out += ' ';
      out += std::to_string(z) + ":(" + Slot(z) + ")";
    }
    return out;
  }
};

// ---- reading pattern lists ---------------------------------------------------------

// Each check of the pattern text, with its message and help, and what the
// list enters after the error.
TEST_F(Trietest, EachCheckOfThePatternTextReportsItsErrorAndGoesOn) {
  struct Case {
    const char* text;
    const char* message;
    const char* path;    // the pattern that ends up in the trie
    int32_t op;          // its op (language-local), the ops made in all
    int32_t ops;
    int32_t distance;    // of op 1
  };
  const Case cases[] = {
      // a token that is no character, space or brace is skipped
      {"\\patterns{a\\relax 1b}", "! Bad \\patterns.", "ab", 1, 1, 1},
      // a character given by number is no pattern character
      {"\\patterns{a\\char1b}", "! Bad \\patterns.", "ab", 1, 1, 1},
      // a character without a lower-case code becomes the boundary
      {"\\patterns{a-1b}", "! This pattern character has no lower-case code.", "a.b", 1, 1, 1},
      // a digit right after a digit is taken as a character: the first
      // digit is the value between a and it
      {"\\patterns{a12b}", "! This pattern character has no lower-case code.", "a.b", 1, 1, 2},
      // the same letters again after a version with digits
      {"\\patterns{a1b a2b}", "! This pattern was given before.", "ab", 2, 2, 1},
      {"\\patterns{a1b ab}", "! This pattern was given before.", "ab", 0, 1, 1},
  };
  for (const Case& c : cases) {
    Startengine();
    Documentcodes();
    Openlog();
    Clearterminal();
    EXPECT_EQ(Run(c.text), "") << c.text;
    EXPECT_TRUE(Printed(c.message)) << c.text << "\n" << Terminaltext();
    EXPECT_TRUE(Logged(Pooltext(953))) << c.text;   // the help
    EXPECT_EQ(History, Historyerror) << c.text;
    const int32_t q = Path(0, c.path);
    ASSERT_NE(q, 0) << c.text;
    EXPECT_EQ(Trieo[q], c.op) << c.text;
    EXPECT_EQ(Trieopptr, c.ops) << c.text;
    EXPECT_EQ(Hyfdistance[1], c.distance) << c.text;
    EXPECT_EQ(Hyfnum[1], 1) << c.text;
  }
}

TEST_F(Trietest, PatternsGivenAgainWithoutEarlierDigitsAreNoError) {
  Run("\\patterns{ab ab a1b}");
  EXPECT_EQ(History, Historyspotless);
  EXPECT_EQ(Trieo[Path(0, "ab")], 1);
  EXPECT_EQ(Trieptr, 3);   // the language, a, b
}

// Values outside the word are dropped; digits and spaces alone enter
// nothing; the 64th character and its digits are dropped.
TEST_F(Trietest, BoundaryValuesAndLongPatternsAreCut) {
  Run("\\patterns{1.ab.1 5 7 }");
  EXPECT_EQ(Trieopptr, 0);
  EXPECT_EQ(Trieo[Path(0, ".ab.")], 0);
  EXPECT_EQ(Trieptr, 5);   // language, ., a, b, .
  Run("\\patterns{.a1b.}");
  EXPECT_EQ(Trieo[Path(0, ".ab.")], 1);
  EXPECT_EQ(Hyfdistance[1], 2);   // the gap after a, two characters before the end

  Startengine();
  Documentcodes();
  Openlog();
  const std::string a62 = Repeat('a', 62);
  Run("\\patterns{" + a62 + "1a2aaaa}");
  EXPECT_EQ(Trieptr, 1 + 63);
  EXPECT_EQ(Trieopptr, 1);
  EXPECT_EQ(Hyfdistance[1], 1);
  EXPECT_EQ(Hyfnum[1], 1);
  EXPECT_EQ(History, Historyspotless);
}

// The path of a pattern starts with its language; a language outside
// 1..255 means language 0; siblings stay sorted by character.
TEST_F(Trietest, PatternsGoUnderTheirLanguageInSortedSiblingChains) {
  Run("\\patterns{c1b a1b}\\language=300 \\patterns{b1a}\\language=-1 \\patterns{ba}"
      "\\language=7 \\patterns{a1b}");
  EXPECT_EQ(Triec[Triel[0]], 0);
  EXPECT_EQ(Triec[Trier[Triel[0]]], 7);
  EXPECT_EQ(Trier[Trier[Triel[0]]], 0);
  const int32_t l0 = Triel[0];
  std::string chain;
  for (int32_t p = Triel[l0]; p != 0; p = Trier[p]) chain += static_cast<char>(Triec[p]);
  EXPECT_EQ(chain, "abc");
  EXPECT_EQ(Trieo[Path(0, "ba")], 0);   // "ba" under -1 replaced the values of "b1a" under 300
  EXPECT_EQ(History, Historyerror);     // ... and was reported as given before
  EXPECT_EQ(Trieo[Path(7, "ab")], 1);   // language 7's own first op
  EXPECT_EQ(Trieused[0], 1);            // (1,1,0), shared by c1b, a1b and b1a
  EXPECT_EQ(Trieused[7], 1);
}

// ---- ops ---------------------------------------------------------------------------

// An op is stored once per (distance, value, next, language); a chain runs
// from the leftmost value, each op naming the next by its local number.
TEST_F(Trietest, OpsAreSharedAndChained) {
  Run("\\patterns{a1b c1d 1e2f3g}");
  EXPECT_EQ(Trieo[Path(0, "ab")], 1);
  EXPECT_EQ(Trieo[Path(0, "cd")], 1);
  // 1e2f3g: from the right (distance 1, value 3), (2, 2, next 2), (3, 1, next 3).
  const int32_t g = Trieo[Path(0, "efg")];
  EXPECT_EQ(g, 4);
  EXPECT_EQ(Trieopptr, 4);
  EXPECT_EQ(Hyfdistance[4], 3);
  EXPECT_EQ(Hyfnum[4], 1);
  EXPECT_EQ(Hyfnext[4], 3);
  EXPECT_EQ(Hyfdistance[3], 2);
  EXPECT_EQ(Hyfnum[3], 2);
  EXPECT_EQ(Hyfnext[3], 2);
  EXPECT_EQ(Hyfdistance[2], 1);
  EXPECT_EQ(Hyfnum[2], 3);
  EXPECT_EQ(Hyfnext[2], 0);
}

// The op hash probes downward from its home slot and wraps from -500 to
// 500: (0,1,0), (18,6,1) and (52,3,2) all start at slot -499.
TEST_F(Trietest, TheOpHashProbesDownwardAndWraps) {
  Curlang = 0;
  EXPECT_EQ(Newtrieop(0, 1, 0), 1);
  EXPECT_EQ(Newtrieop(18, 6, 1), 2);
  EXPECT_EQ(Newtrieop(52, 3, 2), 3);
  EXPECT_EQ(Trieophash[-499 + 500], 1);
  EXPECT_EQ(Trieophash[-500 + 500], 2);
  EXPECT_EQ(Trieophash[500 + 500], 3);
  EXPECT_EQ(Newtrieop(52, 3, 2), 3);   // found again past the two others
  EXPECT_EQ(Trieopptr, 3);
  Curlang = 1;                          // the same op of another language is new
  EXPECT_EQ(Newtrieop(0, 1, 0), 1);
  EXPECT_EQ(Trieopptr, 4);
  EXPECT_EQ(Trieoplang[4], 1);
  EXPECT_EQ(Trieophash[-490 + 500], 4);   // (1 + 1009) mod 1000 - 500
}

// ---- packing -------------------------------------------------------------------------

TEST_F(Trietest, NoPatternsPackToAnEmptyTrie) {
  Inittrie();
  EXPECT_FALSE(Trienotready);
  EXPECT_EQ(Triemax, 256);
  EXPECT_EQ(Usedslots(), "0:(0,63,0)");
}

// a1b: the language family at base 1 (slot 1), the family of a at base 2
// (slot 99, since base 1 is taken), the family of b at base 3 (slot 101,
// since base 2 is taken and slot 100 is the next free one above 98).
TEST_F(Trietest, OnePatternPacksAsWorkedOut) {
  Run("\\patterns{a1b}");
  Inittrie();
  EXPECT_EQ(Triemax, 259);
  EXPECT_EQ(Usedslots(), "0:(0,63,0) 1:(2,0,0) 99:(3,97,0) 101:(0,98,1)");
}

// a1b b1b: the two nodes for the final b are equal and merge, so that the
// family {a, b} under the language node (base 2: slots 99 and 100) leads to
// one shared family of b (base 3, slot 101, the first free slot above 98).
TEST_F(Trietest, EqualSubtriesShareOnePackedFamily) {
  Run("\\patterns{a1b b1b}");
  EXPECT_EQ(Trieptr, 5);
  Inittrie();
  EXPECT_EQ(Triemax, 259);
  EXPECT_EQ(Usedslots(), "0:(0,63,0) 1:(2,0,0) 99:(3,97,0) 100:(3,98,0) 101:(0,98,1)");
}

// a1b under languages 0 and 1: the whole subtries merge, so both language
// slots (1 and 2) lead to the family at base 2. Its slot 99 is taken, so
// the family of b cannot use base 2 again and skips the taken base: base 3,
// slot 101. The op of language 1 comes after the op of language 0.
TEST_F(Trietest, LanguagesSharePackedFamilies) {
  Run("\\patterns{a1b}\\language=1 \\patterns{a1b}");
  Inittrie();
  EXPECT_EQ(Usedslots(), "0:(0,63,0) 1:(2,0,0) 2:(2,1,0) 99:(3,97,0) 101:(0,98,1)");
  EXPECT_EQ(Opstart[0], 0);
  EXPECT_EQ(Opstart[1], 1);
  EXPECT_EQ(Opstart[2], 2);
  EXPECT_EQ(Opstart[255], 2);
}

// Ops made alternately for languages 3, 0 and 3 end up as language 0's op
// first, then language 3's in the order they were made; chains stay local.
TEST_F(Trietest, PackingGroupsTheOpsByLanguage) {
  Run("\\language=3 \\patterns{a1b} \\language=0 \\patterns{c2d}\\language=3 \\patterns{1e3f}");
  EXPECT_EQ(Trieopptr, 4);
  Inittrie();
  EXPECT_EQ(Opstart[0], 0);
  EXPECT_EQ(Opstart[1], 1);
  EXPECT_EQ(Opstart[3], 1);
  EXPECT_EQ(Opstart[4], 4);
  const int32_t want[][3] = {{1, 2, 0}, {1, 1, 0}, {1, 3, 0}, {2, 1, 2}};  // distance, value, next
  for (int32_t j = 1; j <= 4; ++j) {
    EXPECT_EQ(Hyfdistance[j], want[j - 1][0]) << j;
    EXPECT_EQ(Hyfnum[j], want[j - 1][1]) << j;
    EXPECT_EQ(Hyfnext[j], want[j - 1][2]) << j;
  }
}

// After packing, a list is reported once and its braced text skipped.
TEST_F(Trietest, PatternsAfterPackingAreRefusedAndSkipped) {
  Run("\\patterns{a1b}");
  Inittrie();
  const int32_t slots = Triemax;
  Curlang = 5;
  Parlanguagecode() = 9;
  EXPECT_EQ(Run("\\patterns{c1d {x} e1f}gh"), "gh");
  EXPECT_TRUE(Printed("! Too late for \\patterns."));
  EXPECT_TRUE(Logged(Pooltext(951)));
  EXPECT_EQ(Errorcount, 1);
  EXPECT_EQ(Curlang, 5);
  EXPECT_EQ(Triemax, slots);
  EXPECT_EQ(Trieptr, 3);
}

// ---- capacities ------------------------------------------------------------------------

TEST_F(Trietest, TooManyNodesOrOpsStopTheRun) {
  Interaction = Interactionbatch;
  Trieptr = Triesize;   // every node in use
  EXPECT_THROW(Run("\\patterns{ab}"), Jumpoutsignal);
  EXPECT_TRUE(Logged("capacity exceeded, sorry [pattern trie=8000]"));

  Startengine();
  Openlog();
  Interaction = Interactionbatch;
  Curlang = 0;
  for (int32_t d = 0; d < 63; ++d)
    for (int32_t n = 1; n <= 4; ++n) Newtrieop(d, n, 0);
  Newtrieop(63, 1, 0);
  Newtrieop(63, 2, 0);
  Newtrieop(63, 3, 0);   // the 255th op of language 0
  EXPECT_EQ(Trieused[0], 255);
  EXPECT_THROW(Newtrieop(63, 4, 0), Jumpoutsignal);
  EXPECT_TRUE(Logged("[hyphenation ops for one language=255]"));

  Startengine();
  Openlog();
  Interaction = Interactionbatch;
  for (Curlang = 1; Curlang <= 2; ++Curlang)
    for (int32_t d = 0; d < 50; ++d)
      for (int32_t n = 1; n <= 5; ++n) Newtrieop(d, n, 0);
  EXPECT_EQ(Trieopptr, 500);
  Curlang = 3;
  EXPECT_THROW(Newtrieop(0, 1, 0), Jumpoutsignal);
  EXPECT_TRUE(Logged("[hyphenation ops=500]"));
}

// A chain of 7800 nodes fits the linked trie, but each node is a family of
// its own that needs a base of its own: first fit gives the n-th family
// base n, and the base 7744 would leave no room for 256 slots above it.
TEST_F(Trietest, PackingThatRunsOutOfSlotsStopsTheRun) {
  Interaction = Interactionbatch;
  Trieptr = 7800;
  Triel[0] = 1;
  Triec[1] = 0;
  Trier[1] = 0;
  Trieo[1] = 0;
  for (int32_t p = 2; p <= Trieptr; ++p) {
    Triel[p - 1] = static_cast<uint16_t>(p);
    Triec[p] = 'a';
    Trier[p] = 0;
    Trieo[p] = 0;
  }
  Triel[Trieptr] = 0;
  Trieo[Trieptr] = 1;
  EXPECT_THROW(Inittrie(), Jumpoutsignal);
  EXPECT_TRUE(Logged("[pattern trie=8000]"));
  EXPECT_TRUE(Trienotready);
}

}  // namespace
