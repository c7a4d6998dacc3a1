// Save stack and grouping: local and global definitions across nested
// groups, the values and levels that come back, the restore-tracing lines,
// the reference counts of what the discarded values owned, tokens kept for
// after a group, the magnification check and the capacity stops.
#include <string>

#include "harness.h"

#include "foundation/errors.h"
#include "foundation/memory.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "foundation/strings.h"
#include "input/commands.h"
#include "input/eqtb.h"
#include "input/inputstack.h"
#include "input/savestack.h"

using namespace vok;
using namespace vokharness;

namespace {

const std::string Esc = "\\";  // the escape character parameter starts at 92

// One restore-tracing line as it appears on the terminal (the diagnostic
// ends the line it wrote).
std::string Traceline(int32_t s, const std::string& shown) {
  std::string line = "{";
  line += Pooltext(s);
  line += ' ';
  line += shown;
  line += "}\n";
  return line;
}

constexpr int32_t Kept = 542;      // an entry that keeps its global value
constexpr int32_t Restored = 543;  // an entry given back its old value

class Savestacktest : public vokharness::Enginetest {};

TEST_F(Savestacktest, StartsAtTheOutermostLevel) {
  EXPECT_EQ(Saveptr, 0);
  EXPECT_EQ(Curlevel, Levelone);
  EXPECT_EQ(Curgroup, Groupbottom);
  EXPECT_EQ(Curboundary, 0);
  EXPECT_EQ(Magset, 0);
}

TEST_F(Savestacktest, NestedGroupsGiveBackWordValuesLevelsAndGroups) {
  const int32_t c = Countregbase + 5;
  Eqworddefine(c, 10);  // outermost level: nothing is saved
  EXPECT_EQ(Saveptr, 0);
  EXPECT_EQ(Intval(Eqtb[c]), 10);

  Saved(0) = 777;  // an opener's word below the boundary
  ++Saveptr;
  Newsavelevel(Groupsimple);
  EXPECT_EQ(Curlevel, 2);
  EXPECT_EQ(Curgroup, Groupsimple);
  EXPECT_EQ(Curboundary, 1);
  EXPECT_EQ(Saveptr, 2);

  Eqworddefine(c, 20);
  EXPECT_EQ(Saveptr, 4);  // the old word and its typed entry
  EXPECT_EQ(Xeqlevel[c], 2);
  Eqworddefine(c, 25);  // the same level saves only once
  EXPECT_EQ(Saveptr, 4);

  Newsavelevel(Grouphbox);
  EXPECT_EQ(Curlevel, 3);
  EXPECT_EQ(Curboundary, 4);
  Eqworddefine(c, 30);
  EXPECT_EQ(Xeqlevel[c], 3);

  Unsave();
  EXPECT_EQ(Intval(Eqtb[c]), 25);
  EXPECT_EQ(Xeqlevel[c], 2);
  EXPECT_EQ(Curlevel, 2);
  EXPECT_EQ(Curgroup, Groupsimple);
  EXPECT_EQ(Curboundary, 1);
  EXPECT_EQ(Saveptr, 4);  // the inner boundary entry

  Unsave();
  EXPECT_EQ(Intval(Eqtb[c]), 10);
  EXPECT_EQ(Xeqlevel[c], 1);
  EXPECT_EQ(Curlevel, Levelone);
  EXPECT_EQ(Curgroup, Groupbottom);
  EXPECT_EQ(Curboundary, 0);
  EXPECT_EQ(Saveptr, 1);  // pointing at the boundary; the opener's word below
  EXPECT_EQ(Saved(-1), 777);
}

TEST_F(Savestacktest, HalfwordEntriesComeBackWithTypeAndLevel) {
  const int32_t p = Singlebase + 'k';  // never defined: level 0
  ASSERT_EQ(Eqlevel(p), Levelzero);
  ASSERT_EQ(Eqtype(p), Cmdundefined);

  Eqdefine(p, Cmdrelax, 256);  // at level one simply overwritten
  EXPECT_EQ(Saveptr, 0);
  EXPECT_EQ(Eqlevel(p), Levelone);

  Newsavelevel(Groupsimple);
  Eqdefine(p, Cmdcharnum, 65);
  Newsavelevel(Groupmath);
  Eqdefine(p, Cmdmathcharnum, 66);
  EXPECT_EQ(Eqlevel(p), 3);
  Unsave();
  EXPECT_EQ(Eqtype(p), Cmdcharnum);
  EXPECT_EQ(Equiv(p), 65);
  EXPECT_EQ(Eqlevel(p), 2);
  Unsave();
  EXPECT_EQ(Eqtype(p), Cmdrelax);
  EXPECT_EQ(Equiv(p), 256);
  EXPECT_EQ(Eqlevel(p), Levelone);
}

TEST_F(Savestacktest, AnEntryFirstDefinedInAGroupBecomesUndefinedAgain) {
  const int32_t p = Activebase + 'z';
  ASSERT_EQ(Eqlevel(p), Levelzero);
  Newsavelevel(Groupsimple);
  const int32_t before = Saveptr;
  Eqdefine(p, Cmdrelax, 256);
  EXPECT_EQ(Saveptr, before + 1);  // one typed entry, no old word
  EXPECT_EQ(Savetype(before), Saverestoreundefined);
  Unsave();
  EXPECT_EQ(Eqtype(p), Cmdundefined);
  EXPECT_EQ(Equiv(p), 0);
  EXPECT_EQ(Eqlevel(p), Levelzero);
}

TEST_F(Savestacktest, GlobalAndLocalDefinitionsInOneGroup) {
  const int32_t c = Countregbase + 7;
  const int32_t h = Singlebase + 'g';
  Eqworddefine(c, 1);
  Eqdefine(h, Cmdcharnum, 1);

  // Local, then global: the global value stays.
  Newsavelevel(Groupsimple);
  Eqworddefine(c, 2);
  Geqworddefin(c, 3);
  Eqdefine(h, Cmdcharnum, 2);
  Geqdefine(h, Cmdcharnum, 3);
  Unsave();
  EXPECT_EQ(Intval(Eqtb[c]), 3);
  EXPECT_EQ(Xeqlevel[c], 1);
  EXPECT_EQ(Equiv(h), 3);
  EXPECT_EQ(Eqlevel(h), Levelone);

  // Global, then local: the local one saves the global value (its level is
  // one, not the current level), which comes back.
  Newsavelevel(Groupsimple);
  Geqworddefin(c, 4);
  const int32_t before = Saveptr;
  Eqworddefine(c, 5);
  EXPECT_EQ(Saveptr, before + 2);
  Geqdefine(h, Cmdcharnum, 4);
  Eqdefine(h, Cmdcharnum, 5);
  Unsave();
  EXPECT_EQ(Intval(Eqtb[c]), 4);
  EXPECT_EQ(Xeqlevel[c], 1);
  EXPECT_EQ(Equiv(h), 4);
  EXPECT_EQ(Eqlevel(h), Levelone);
  EXPECT_EQ(Saveptr, 0);
}

TEST_F(Savestacktest, RestoreTracingShowsEachEntryAfterItsStep) {
  const int32_t c = Countregbase + 5;
  const int32_t d = Dimenregbase + 3;
  const int32_t g = Skipregbase + 4;
  Partracerestores() = 1;
  Eqworddefine(c, 10);
  Eqworddefine(d, 98304);  // 1.5 units
  Clearterminal();

  // Saved in the order c, d, g: restored in the opposite order.
  Newsavelevel(Groupsimple);
  Eqworddefine(c, 20);
  Eqworddefine(d, 65536);
  int32_t spec = Newspec(Zeroglue);
  Width(spec) = 65536 * 2;
  Eqdefine(g, Cmdglueref, spec);
  Unsave();
  std::string expected =
      Traceline(Restored, Esc + Pooltext(393) + "4=0.0" + Pooltext(395)) +
      Traceline(Restored, Esc + Pooltext(498) + "3=1.5" + Pooltext(395)) +
      Traceline(Restored, Esc + Pooltext(474) + "5=10");
  EXPECT_EQ(Terminaltext(), expected);

  // A global definition inside the group: the value shown is the one kept.
  Clearterminal();
  Newsavelevel(Groupsimple);
  Eqworddefine(c, 30);
  Geqworddefin(c, 40);
  Unsave();
  EXPECT_EQ(Terminaltext(), Traceline(Kept, Esc + Pooltext(474) + "5=40"));

  // Without tracing nothing is printed.
  Partracerestores() = 0;
  Clearterminal();
  Newsavelevel(Groupsimple);
  Eqworddefine(c, 50);
  Unsave();
  EXPECT_EQ(Terminaltext(), "");
}

TEST_F(Savestacktest, TracingGoesToTheLogOnlyWhenNotAskedOnTheTerminal) {
  Openlog();  // Selector 19
  Partracerestores() = 1;
  Partraceonterminal() = 0;
  History = Historyspotless;
  const int32_t c = Countregbase + 9;
  Clearterminal();
  Newsavelevel(Groupsimple);
  Eqworddefine(c, 1);
  Unsave();
  EXPECT_EQ(Terminaltext(), "");
  EXPECT_NE(Logtext().find(Traceline(Restored, Esc + Pooltext(474) + "9=0")), std::string::npos);
  EXPECT_EQ(Selector, Selectortermandlog);
  EXPECT_EQ(History, Historywarning);
}

TEST_F(Savestacktest, ReplacedAndRestoredGlueReleasesOneReferenceEach) {
  const int32_t p = Skipregbase + 4;
  ASSERT_EQ(Equiv(p), Zeroglue);
  const int32_t zerorefs = Specrefcount(Zeroglue);

  int32_t g1 = Newspec(Zeroglue);
  Eqdefine(p, Cmdglueref, g1);  // same level: the zero glue loses a reference
  EXPECT_EQ(Specrefcount(Zeroglue), zerorefs - 1);

  Newsavelevel(Groupsimple);
  int32_t g2 = Newspec(Zeroglue);
  Specrefcount(g2) = 1;  // a second owner elsewhere
  Eqdefine(p, Cmdglueref, g2);  // g1 moves to the save stack, untouched
  EXPECT_EQ(Specrefcount(g1), 0);
  EXPECT_FALSE(Isfreeblock(g1));
  int32_t g3 = Newspec(Zeroglue);
  Eqdefine(p, Cmdglueref, g3);  // same level: g2 loses its extra reference
  EXPECT_EQ(Specrefcount(g2), 0);
  EXPECT_FALSE(Isfreeblock(g2));

  Unsave();  // g3 is discarded and, with no other owner, freed
  EXPECT_EQ(Equiv(p), g1);
  EXPECT_TRUE(Isfreeblock(g3));
  EXPECT_EQ(Blocksize(g3), Gluespecsize);
  EXPECT_EQ(Specrefcount(g1), 0);
  EXPECT_FALSE(Isfreeblock(g1));
}

TEST_F(Savestacktest, AGlobalOverALocalReleasesTheSavedGlueAtTheEnd) {
  const int32_t p = Skipregbase + 6;
  int32_t g1 = Newspec(Zeroglue);
  Eqdefine(p, Cmdglueref, g1);
  Specrefcount(g1) = 1;  // also held elsewhere

  Newsavelevel(Groupsimple);
  int32_t ga = Newspec(Zeroglue);
  Eqdefine(p, Cmdglueref, ga);
  int32_t gb = Newspec(Zeroglue);
  Geqdefine(p, Cmdglueref, gb);  // the local value is released at once
  EXPECT_TRUE(Isfreeblock(ga));
  EXPECT_EQ(Specrefcount(g1), 1);

  Unsave();  // the saved g1 is thrown away: one reference fewer
  EXPECT_EQ(Equiv(p), gb);
  EXPECT_EQ(Eqlevel(p), Levelone);
  EXPECT_EQ(Specrefcount(g1), 0);
  EXPECT_FALSE(Isfreeblock(g1));
  EXPECT_EQ(Specrefcount(gb), 0);
  EXPECT_FALSE(Isfreeblock(gb));
}

// A stored token list: reference node with count `refs` and one token.
int32_t Storedlist(int32_t refs) {
  const int32_t r = Stored(Makelist({Othertokenbase + '1'}));
  Tokenrefcount(r) = static_cast<Halfword>(refs);
  return r;
}

TEST_F(Savestacktest, MacroTokenListsAreReleasedByReference) {
  const int32_t p = Singlebase + 'm';
  int32_t r1 = Storedlist(1);  // its meaning and one more owner
  Eqdefine(p, Cmdcall, r1);

  Newsavelevel(Groupsimple);
  int32_t r2 = Storedlist(0);
  Eqdefine(p, Cmdlongcall, r2);
  const int32_t used = Dynused;
  Unsave();  // r2 has no other owner: its two words go back
  EXPECT_EQ(Eqtype(p), Cmdcall);
  EXPECT_EQ(Equiv(p), r1);
  EXPECT_EQ(Avail, r2);
  EXPECT_EQ(Dynused, used - 2);
  EXPECT_EQ(Tokenrefcount(r1), 1);

  Newsavelevel(Groupsimple);
  int32_t r3 = Storedlist(0);
  Eqdefine(p, Cmdcall, r3);
  int32_t r4 = Storedlist(0);
  Geqdefine(p, Cmdoutercall, r4);
  Unsave();  // the saved r1 is discarded: its count drops, the list stays
  EXPECT_EQ(Equiv(p), r4);
  EXPECT_EQ(Eqtype(p), Cmdoutercall);
  EXPECT_EQ(Tokenrefcount(r1), 0);
  EXPECT_EQ(Info(Link(r1)), Othertokenbase + '1');
}

TEST_F(Savestacktest, RestoringABoxRegisterOrTheShapeFreesTheDiscardedValue) {
  const int32_t b = Boxregbase + 3;
  ASSERT_EQ(Equiv(b), 0);
  Newsavelevel(Groupsimple);
  int32_t box = Newnullbox();
  Eqdefine(b, Cmdboxref, box);
  int32_t shape = Getnode(5);  // two lines: 2n + 1 words
  Info(shape) = 2;
  Eqdefine(loc::Parlineshape, Cmdshaperef, shape);
  Unsave();
  EXPECT_EQ(Equiv(b), 0);
  EXPECT_TRUE(Isfreeblock(box));
  EXPECT_EQ(Blocksize(box), Boxnodesize);
  EXPECT_EQ(Equiv(loc::Parlineshape), 0);
  EXPECT_TRUE(Isfreeblock(shape));
  EXPECT_EQ(Blocksize(shape), 5);
}

TEST_F(Savestacktest, TokensSavedForAfterAGroupComeBackInOrder) {
  Saveforafter(Othertokenbase + 'x');  // outside every group: dropped
  EXPECT_EQ(Saveptr, 0);

  const int32_t a = Othertokenbase + 'a';
  const int32_t b = Cstokenbase + Singlebase + 'b';
  Newsavelevel(Groupsimple);
  Saveforafter(a);
  Saveforafter(b);
  EXPECT_EQ(Saveptr, 3);
  Curtok = 1234;
  const int32_t levels = Inputptr;
  Unsave();
  EXPECT_EQ(Curtok, 1234);
  ASSERT_EQ(Inputptr, levels + 2);
  // The current level is read first.
  EXPECT_EQ(State(), Statetokenlist);
  EXPECT_EQ(Index(), Tokbackedup);
  EXPECT_EQ(Info(Loc()), a);
  EXPECT_EQ(Inputstack[Inputptr - 1].Index, Tokbackedup);
  EXPECT_EQ(Info(Inputstack[Inputptr - 1].Loc), b);
}

// The message reaches the terminal and the log, the help only the log.
TEST_F(Savestacktest, ZeroMagnificationIsRepairedAndFixed) {
  Openlog();
  Interaction = Interactionscroll;
  History = Historyspotless;
  Parmagnification() = 0;
  Clearterminal();
  Preparemag();
  EXPECT_EQ(Parmagnification(), 1000);
  EXPECT_EQ(Xeqlevel[loc::Parmagnification], 1);
  EXPECT_EQ(Magset, 1000);
  EXPECT_EQ(History, Historyerror);
  EXPECT_NE(Terminaltext().find(Pooltext(550)), std::string::npos);
  EXPECT_NE(Logtext().find(Pooltext(551)), std::string::npos);

  // Unchanged: no message.
  Clearterminal();
  const std::size_t logged = Logtext().size();
  Preparemag();
  EXPECT_EQ(Terminaltext(), "");
  EXPECT_EQ(Logtext().size(), logged);

  // A later change, even a local one, is reported and put back globally.
  Newsavelevel(Groupsimple);
  Eqworddefine(loc::Parmagnification, 2000);
  Clearterminal();
  Preparemag();
  const std::string out = Terminaltext();
  EXPECT_NE(out.find(Pooltext(545) + "2000" + Pooltext(546)), std::string::npos);
  EXPECT_NE(out.find(Pooltext(547)), std::string::npos);
  const std::string log = Logtext().substr(logged);
  EXPECT_NE(log.find(Pooltext(548)), std::string::npos);
  EXPECT_NE(log.find(Pooltext(549)), std::string::npos);
  EXPECT_EQ(Parmagnification(), 1000);
  EXPECT_EQ(Xeqlevel[loc::Parmagnification], 1);
  EXPECT_EQ(Magset, 1000);
  Unsave();
  EXPECT_EQ(Parmagnification(), 1000);
}

TEST_F(Savestacktest, MagnificationBoundsAreInclusive) {
  Interaction = Interactionscroll;
  History = Historyspotless;
  Parmagnification() = 32768;  // the largest allowed
  Preparemag();
  EXPECT_EQ(Magset, 32768);
  EXPECT_EQ(History, Historyspotless);

  Magset = 0;
  Parmagnification() = 32769;
  Preparemag();
  EXPECT_EQ(Parmagnification(), 1000);
  EXPECT_EQ(Magset, 1000);
  EXPECT_EQ(History, Historyerror);
}

class Savestackstops : public vokharness::Enginetest {
 protected:
  void SetUp() override {
    Enginetest::SetUp();
    Openlog();
    Interaction = Interactionbatch;  // no dialogue on the fatal stop
  }
};

TEST_F(Savestackstops, TheTwoHundredFiftyFifthGroupOverflows) {
  for (int32_t k = 1; k < Levelmax; ++k) Newsavelevel(Groupsimple);
  EXPECT_EQ(Curlevel, Levelmax);
  EXPECT_THROW(Newsavelevel(Groupsimple), Jumpoutsignal);
  EXPECT_EQ(Curlevel, Levelmax);
  EXPECT_EQ(History, Historyfatal);
  EXPECT_NE(Logtext().find(Pooltext(540)), std::string::npos);
}

TEST_F(Savestackstops, TheSaveStackKeepsSixWordsOfRoom) {
  Newsavelevel(Groupsimple);
  // A check sees Saveptr before the push; one above 594 stops.
  while (Saveptr <= Savecheckroom) Saveforafter(Othertokenbase + 'a');
  EXPECT_EQ(Saveptr, 595);
  EXPECT_EQ(Maxsavestack, 594);
  EXPECT_THROW(Saveforafter(Othertokenbase + 'a'), Jumpoutsignal);
  EXPECT_EQ(Maxsavestack, 595);
  EXPECT_EQ(Saveptr, 595);
  EXPECT_NE(Logtext().find(Pooltext(539)), std::string::npos);
}

TEST_F(Savestackstops, EqsaveOfAWordNeedsItsSecondWordFromTheRoom) {
  Newsavelevel(Groupsimple);
  while (Saveptr < Savecheckroom) Saveforafter(Othertokenbase + 'a');
  ASSERT_EQ(Saveptr, 594);
  Eqworddefine(Countregbase + 1, 5);  // the check passes at 594; two words pushed
  EXPECT_EQ(Saveptr, 596);
  EXPECT_THROW(Eqworddefine(Countregbase + 2, 5), Jumpoutsignal);
}

TEST_F(Savestackstops, UnsaveOutsideEveryGroupIsAnInternalError) {
  EXPECT_THROW(Unsave(), Jumpoutsignal);
  EXPECT_EQ(History, Historyfatal);
}

}  // namespace
