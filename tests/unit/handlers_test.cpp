// The small mode handlers: spaces under a space factor, glue and kern
// commands, the stop command's end-of-job test, misplaced commands and
// their recovery, groups closed by the wrong command, and the reset of the
// paragraph shape.
#include <cstdint>
#include <string>
#include <vector>

#include "harness.h"

#include "executive/handlers.h"
#include "executive/primitives.h"
#include "foundation/errors.h"
#include "foundation/memory.h"
#include "foundation/nest.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "input/commands.h"
#include "input/eqtb.h"
#include "input/inputstack.h"
#include "input/savestack.h"
#include "input/scanner.h"
#include "input/scanning.h"
#include "output/fonts.h"

namespace vok {
extern int32_t Pagetail;
extern int32_t Deadcycles;
}

namespace {

using namespace vok;
using namespace vokharness;

constexpr int32_t Pt = 65536;


class Handlers : public vokharness::Enginetest {
 protected:
  void SetUp() override {
    Enginetest::SetUp();
    Interaction = Interactionscroll;  // errors must not wait for answers
    History = Historyspotless;        // as when the main loop starts
    Openlog();
  }

  // A horizontal list with the given space factor, for the space tests.
  static void Openparagraph(int32_t sf) {
    Pushnest();
    Mode() = Modehorizontal;
    Spacefactor() = static_cast<Halfword>(sf);
  }

  // A glue spec that an equivalent owns (reference count 0: one owner).
  static int32_t Spec(int32_t w, int32_t st, int32_t sh) { return vokharness::Makespec(w, st, 0, sh, 0); }

  // A new terminal line to scan from, after the tokens that the last scan
  // backed up are thrown away.
  void Feedline(const std::string& text) {
    while (Inputptr > 0) Endtokenlist();
    Setterminalline(text);
  }

  // The next tokens of the input, unexpanded.
  static std::vector<int32_t> Nexttokens(int n) {
    std::vector<int32_t> v;
    for (int i = 0; i < n; ++i) {
      Gettoken();
      v.push_back(Curtok);
    }
    return v;
  }
};

// Space factor 1000 never reaches the handler, so the table starts elsewhere;
// stretch is scaled by sf/1000 and shrink by 1000/sf, both truncated.
TEST_F(Handlers, SpaceFactorScalesAPrivateCopyOfTheInterwordGlue) {
  const int32_t param = Spec(4 * Pt, 2 * Pt, 1 * Pt);
  Equiv(loc::Parinterwordglue) = static_cast<Halfword>(param);
  Fontparam(Nullfont, 7) = 3 * Pt;  // extra space of the current (null) font
  struct Case {
    int32_t sf, width, stretch, shrink;
  } cases[] = {
      {999, 4 * Pt, 130940, 65601},       // 131072*0.999 = 130940.9; 65536/0.999 = 65601.6
      {500, 4 * Pt, 1 * Pt, 2 * Pt},
      {1999, 4 * Pt, 262012, 32784},      // no extra space below 2000
      {2000, 7 * Pt, 4 * Pt, Pt / 2},     // the extra space is added from 2000 on
      {3000, 7 * Pt, 6 * Pt, 21845},      // 65536/3 = 21845.3
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sf);
    Openparagraph(c.sf);
    const int32_t before = Tail();
    Appspace();
    const int32_t g = Tail();
    ASSERT_NE(g, before);
    EXPECT_EQ(Link(before), g);
    EXPECT_EQ(Nodetype(g), Gluenode);
    EXPECT_EQ(Subtype(g), Gluenormal);
    const int32_t s = Gluespecptr(g);
    EXPECT_NE(s, param);
    EXPECT_EQ(Specrefcount(s), 0);  // the node is its only owner
    EXPECT_EQ(Width(s), c.width);
    EXPECT_EQ(Stretch(s), c.stretch);
    EXPECT_EQ(Shrink(s), c.shrink);
    Popnest();
  }
  // The parameter itself never changes.
  EXPECT_EQ(Width(param), 4 * Pt);
  EXPECT_EQ(Stretch(param), 2 * Pt);
  EXPECT_EQ(Shrink(param), 1 * Pt);
  EXPECT_EQ(Specrefcount(param), 0);
}

TEST_F(Handlers, SpaceFactorWithoutInterwordGlueUsesTheFontSpaceMadeOnce) {
  Fontparam(Nullfont, 2) = 3 * Pt;
  Fontparam(Nullfont, 3) = 3 * Pt / 2;
  Fontparam(Nullfont, 4) = 1 * Pt;
  ASSERT_EQ(Fontglue[Nullfont], 0);
  Openparagraph(500);
  Appspace();
  const int32_t cache = Fontglue[Nullfont];
  ASSERT_NE(cache, 0);
  EXPECT_EQ(Width(cache), 3 * Pt);
  EXPECT_EQ(Stretch(cache), 3 * Pt / 2);
  EXPECT_EQ(Shrink(cache), 1 * Pt);
  int32_t s = Gluespecptr(Tail());
  EXPECT_NE(s, cache);
  EXPECT_EQ(Width(s), 3 * Pt);
  EXPECT_EQ(Stretch(s), 3 * Pt / 4);
  EXPECT_EQ(Shrink(s), 2 * Pt);

  Spacefactor() = 250;
  Appspace();
  EXPECT_EQ(Fontglue[Nullfont], cache);  // made only once
  EXPECT_EQ(Width(cache), 3 * Pt);       // and never scaled itself
  EXPECT_EQ(Stretch(cache), 3 * Pt / 2);
  s = Gluespecptr(Tail());
  EXPECT_EQ(Stretch(s), 3 * Pt / 8);
  EXPECT_EQ(Shrink(s), 4 * Pt);
}

TEST_F(Handlers, FactorOf2000UsesTheExtraSpaceGlueWhenItIsSet) {
  const int32_t extra = Spec(5 * Pt, 0, 0);
  Equiv(loc::Parextraspaceglue) = static_cast<Halfword>(extra);
  Fontparam(Nullfont, 2) = 1 * Pt;
  Openparagraph(2000);
  Appspace();
  EXPECT_EQ(Gluespecptr(Tail()), extra);
  EXPECT_EQ(Subtype(Tail()), 13 + 1);  // glue parameter 13
  EXPECT_EQ(Specrefcount(extra), 1);   // shared with the parameter

  Spacefactor() = 1999;
  Appspace();
  EXPECT_NE(Gluespecptr(Tail()), extra);
  EXPECT_EQ(Width(Gluespecptr(Tail())), 1 * Pt);
}

TEST_F(Handlers, FixedGlueKindsShareTheFixedSpecs) {
  struct Case {
    int32_t chr, spec;
  } cases[] = {{Skipstretch1, Gluestretchorder1},
               {Skipstretch2, Gluestretchorder2},
               {Skipstretchshrink1, Gluestretchshrink1},
               {Skipnegstretch1, Gluenegstretch1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chr);
    const int32_t refs = Specrefcount(c.spec);
    Curcmd = Cmdvglue;
    Curchr = c.chr;
    Appendglue();
    EXPECT_EQ(Nodetype(Tail()), Gluenode);
    EXPECT_EQ(Subtype(Tail()), Gluenormal);
    EXPECT_EQ(Gluespecptr(Tail()), c.spec);
    EXPECT_EQ(Specrefcount(c.spec), refs + 1);
  }
}

TEST_F(Handlers, ScannedGlueBelongsToTheNode) {
  Feedline("3pt plus 1fil minus 2pt\\relax");
  Curcmd = Cmdvglue;
  Curchr = Skipscanned;
  Appendglue();
  int32_t s = Gluespecptr(Tail());
  EXPECT_EQ(Subtype(Tail()), Gluenormal);
  EXPECT_EQ(Specrefcount(s), 0);
  EXPECT_EQ(Width(s), 3 * Pt);
  EXPECT_EQ(Stretch(s), 1 * Pt);
  EXPECT_EQ(Stretchorder(s), Orderinfinite1);
  EXPECT_EQ(Shrink(s), 2 * Pt);
  EXPECT_EQ(Shrinkorder(s), Orderfinite);

  // A register's spec is shared: the register and the node own it.
  const int32_t r = Spec(6 * Pt, 0, 0);
  Equiv(Skipregbase + 3) = static_cast<Halfword>(r);
  Feedline("\\skip3\\relax");
  Curchr = Skipscanned;
  Appendglue();
  EXPECT_EQ(Gluespecptr(Tail()), r);
  EXPECT_EQ(Specrefcount(r), 1);

  Feedline("3mu plus 1fill\\relax");
  Curcmd = Cmdmuglue;
  Curchr = Skipscannedmu;
  Appendglue();
  s = Gluespecptr(Tail());
  EXPECT_EQ(Subtype(Tail()), Muglue);
  EXPECT_EQ(Specrefcount(s), 0);
  EXPECT_EQ(Width(s), 3 * Pt);
  EXPECT_EQ(Stretch(s), 1 * Pt);
  EXPECT_EQ(Stretchorder(s), Orderinfinite2);
}

TEST_F(Handlers, KernsKeepTheirKind) {
  struct Case {
    const char* text;
    int32_t chr, width;
  } cases[] = {{"2.5pt\\relax", Kernexplicit, 5 * Pt / 2}, {"-3mu\\relax", Mukern, -3 * Pt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Feedline(c.text);
    Curcmd = c.chr == Mukern ? Cmdmukern : Cmdkern;
    Curchr = c.chr;
    Appendkern();
    EXPECT_EQ(Nodetype(Tail()), Kernnode);
    EXPECT_EQ(Subtype(Tail()), c.chr);
    EXPECT_EQ(Width(Tail()), c.width);
  }
  EXPECT_EQ(History, Historyspotless);
}

// The stop command ends the job only with nothing left anywhere.
TEST_F(Handlers, StopCommandEndsAtOnceWhenNothingIsLeft) {
  Curcmd = Cmdendjob;
  Curchr = Endjobnodump;
  Curtok = 4321;
  const int32_t level = Inputptr;
  EXPECT_TRUE(Itsallover());
  EXPECT_EQ(Tail(), Head());
  EXPECT_EQ(Inputptr, level);  // nothing put back
  EXPECT_EQ(History, Historyspotless);
}

// With material left the stop command forces the last page out and puts
// itself back. The list is a pushed outer-vertical level, so that the page
// builder, which works on the contribution list, leaves it alone.
TEST_F(Handlers, StopCommandWithMaterialLeftForcesTheLastPage) {
  Parlinewidth() = 200 * Pt;
  enum Left { Listitem, Pageitem, Outputrun };
  for (Left left : {Listitem, Pageitem, Outputrun}) {
    SCOPED_TRACE(left);
    Pushnest();
    Mode() = Modevertical;
    int32_t first = Nullpointer;
    if (left == Listitem) {
      first = Newkern(Pt);
      Link(Head()) = static_cast<Halfword>(first);
      Tail() = first;
    }
    int32_t held = Nullpointer;
    if (left == Pageitem) {
      held = Newpenalty(0);
      Link(Pagelisthead) = static_cast<Halfword>(held);
      Pagetail = held;
    }
    Deadcycles = left == Outputrun ? 1 : 0;
    Curcmd = Cmdendjob;
    Curchr = Endjobnodump;
    Curtok = 4321;
    const int32_t level = Inputptr;

    EXPECT_FALSE(Itsallover());
    int32_t p = Link(Head());
    if (left == Listitem) {
      EXPECT_EQ(p, first);
      p = Link(p);
    }
    ASSERT_NE(p, Nullpointer);
    EXPECT_EQ(Nodetype(p), Hboxnode);
    EXPECT_EQ(Width(p), 200 * Pt);
    EXPECT_EQ(Listptr(p), Nullpointer);
    p = Link(p);
    ASSERT_NE(p, Nullpointer);
    EXPECT_EQ(Nodetype(p), Gluenode);
    EXPECT_EQ(Gluespecptr(p), Gluestretchorder2);
    p = Link(p);
    ASSERT_NE(p, Nullpointer);
    EXPECT_EQ(Nodetype(p), Penaltynode);
    EXPECT_EQ(Penaltyvalue(p), -1073741824);
    EXPECT_EQ(Tail(), p);
    EXPECT_EQ(Link(p), Nullpointer);
    // The stop command is read again.
    EXPECT_EQ(Inputptr, level + 1);
    EXPECT_EQ(State(), Statetokenlist);
    EXPECT_EQ(Index(), Tokbackedup);
    EXPECT_EQ(Info(Start()), 4321);
    Endtokenlist();
    if (left == Pageitem) {
      Link(Pagelisthead) = Nullpointer;
      Pagetail = Pagelisthead;
    }
    Popnest();
  }
  EXPECT_EQ(History, Historyspotless);
}

TEST_F(Handlers, StopCommandInsideAVerticalBoxIsNotAllowed) {
  Pushnest();
  Mode() = Modeinnervertical;
  Curcmd = Cmdendjob;
  Curchr = Endjobnodump;
  const int32_t level = Inputptr;
  EXPECT_FALSE(Itsallover());
  EXPECT_EQ(Tail(), Head());
  EXPECT_EQ(Inputptr, level);
  const std::string log = Logtext();
  EXPECT_NE(log.find("! " + Pooltext(683) + Escaped(1022) + Pooltext(1017) + Pooltext(357) +
                     Pooltext(359) + "."),
            std::string::npos)
      << log;
  EXPECT_EQ(History, Historyerror);
}

// The message names the command and the mode; four help lines follow;
// only inner modes are refused by Privileged.
TEST_F(Handlers, IllegalCommandsNameCommandAndMode) {
  struct Case {
    int32_t cmd, chr, mode;
    std::string command, modename;
  } cases[] = {
      {Cmdvglue, Skipscanned, Modehorizontal, Escaped(1029), Pooltext(354)},
      {Cmdendjob, Endjobdump, Modeinnervertical, Escaped(1023), Pooltext(357)},
      {Cmdkern, Kernexplicit, Modeinnerhorizontal, Escaped(338), Pooltext(358)},
      {Cmdvglue, Skipstretch1, Modemath, Escaped(1030), Pooltext(355)},
      {Cmdhglue, Skipstretch2, Modeinnermath, Escaped(1026), Pooltext(341)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    Pushnest();
    Mode() = c.mode;
    Curcmd = c.cmd;
    Curchr = c.chr;
    const int32_t errors = Errorcount;
    const size_t seen = Logtext().size();
    EXPECT_EQ(Privileged(), c.mode > 0);
    if (c.mode > 0) {
      EXPECT_EQ(Errorcount, errors);  // allowed: no report
      Reportillega();
    }
    EXPECT_EQ(Errorcount, errors + 1);
    const std::string log = Logtext().substr(seen);
    const std::string message =
        "! " + Pooltext(683) + c.command + Pooltext(1017) + c.modename + Pooltext(359) + ".";
    size_t at = log.find(message);
    EXPECT_NE(at, std::string::npos) << log;
    for (int32_t h : {1018, 1019, 1020, 1021}) {
      at = log.find(Pooltext(h), at);
      EXPECT_NE(at, std::string::npos) << "help " << h << " in\n" << log;
    }
    EXPECT_EQ(Tail(), Head());  // the command is dropped
    Popnest();
  }
}

TEST_F(Handlers, MissingDollarIsInsertedBeforeTheCommand) {
  Curcmd = Cmdsuperscript;
  Curchr = '^';
  Curtok = Cmdsuperscript * 256 + '^';
  Insertdollar();
  EXPECT_EQ(State(), Statetokenlist);
  EXPECT_EQ(Index(), Tokinserted);
  EXPECT_EQ(Nexttokens(2), (std::vector<int32_t>{804, Cmdsuperscript * 256 + '^'}));
  const std::string log = Logtext();
  size_t at = log.find("! " + Pooltext(1014) + ".");
  EXPECT_NE(at, std::string::npos) << log;
  at = log.find(Pooltext(1015), at);
  EXPECT_NE(at, std::string::npos) << log;
  EXPECT_NE(log.find(Pooltext(1016), at), std::string::npos) << log;
}

// The closer that the open group needs is read first, then the command.
TEST_F(Handlers, WronglyClosedGroupsGetTheirCloserInserted) {
  struct Case {
    int32_t group;
    std::vector<int32_t> inserted;
    std::string closer;
  } cases[] = {
      {Groupsimple, {Rightbracetoken}, "}"},
      {Grouphbox, {Rightbracetoken}, "}"},
      {Groupmath, {Rightbracetoken}, "}"},
      {Groupbeginend, {Tokenendgroup}, Escaped(514)},
      {Groupmathshift, {804}, "$"},
      {Groupmathleft, {Tokenright, Othertokenbase + '.'}, Escaped(1039)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group);
    Newsavelevel(c.group);
    Curcmd = Cmdparend;
    Curchr = 0;
    Curtok = Partoken;
    const size_t seen = Logtext().size();
    Offsave();
    EXPECT_EQ(State(), Statetokenlist);
    EXPECT_EQ(Index(), Tokinserted);
    std::vector<int32_t> expected = c.inserted;
    expected.push_back(Partoken);
    EXPECT_EQ(Nexttokens(static_cast<int>(expected.size())), expected);
    const std::string log = Logtext().substr(seen);
    size_t at = log.find("! " + Pooltext(623) + c.closer + Pooltext(624) + ".");
    EXPECT_NE(at, std::string::npos) << log;
    for (int32_t h = 1034; h <= 1038; ++h) {
      at = log.find(Pooltext(h), at);
      EXPECT_NE(at, std::string::npos) << "help " << h << " in\n" << log;
    }
    EXPECT_EQ(Curgroup, c.group);  // the inserted closer has not been performed yet
    while (Inputptr > 0) Endtokenlist();
    Unsave();
  }
}

TEST_F(Handlers, ACloserOutsideEveryGroupIsDropped) {
  Curcmd = Cmdendgroup;
  Curchr = 0;
  Curtok = Tokenendgroup;
  const int32_t level = Inputptr;
  Offsave();
  EXPECT_EQ(Inputptr, level);
  const std::string log = Logtext();
  size_t at = log.find("! " + Pooltext(774) + Escaped(514) + ".");
  EXPECT_NE(at, std::string::npos) << log;
  EXPECT_NE(log.find(Pooltext(1040), at), std::string::npos) << log;
  EXPECT_EQ(Curgroup, Groupbottom);
}

TEST_F(Handlers, ParagraphShapeResetIsLocalAndOnlyForChangedValues) {
  Newsavelevel(Groupsimple);
  const int32_t base = Saveptr;
  Normalparagr();
  EXPECT_EQ(Saveptr, base);  // everything normal: nothing saved

  // Values set outside the group, then reset inside it.
  Unsave();
  Parlinecountdelta() = 2;
  Parhangwidth() = 5 * Pt;
  Parhanglines() = -3;
  const int32_t shape = Getnode(3);
  Info(shape) = 1;
  Mem[shape + 1].intval = 0;
  Mem[shape + 2].intval = 100 * Pt;
  Eqtype(loc::Parlineshape) = Cmdshaperef;
  Equiv(loc::Parlineshape) = static_cast<Halfword>(shape);
  Newsavelevel(Groupsimple);
  Normalparagr();
  EXPECT_GT(Saveptr, base);
  EXPECT_EQ(Parlinecountdelta(), 0);
  EXPECT_EQ(Parhangwidth(), 0);
  EXPECT_EQ(Parhanglines(), 1);
  EXPECT_EQ(Parlineshape(), Nullpointer);
  Unsave();
  EXPECT_EQ(Parlinecountdelta(), 2);
  EXPECT_EQ(Parhangwidth(), 5 * Pt);
  EXPECT_EQ(Parhanglines(), -3);
  EXPECT_EQ(Parlineshape(), shape);

  // Only the one that differs is saved.
  Parlinecountdelta() = 0;
  Parhangwidth() = 0;
  Parhanglines() = 7;
  Equiv(loc::Parlineshape) = Nullpointer;
  Newsavelevel(Groupsimple);
  Normalparagr();
  EXPECT_EQ(Parhanglines(), 1);
  const int32_t saved = Saveptr - base;
  Unsave();
  EXPECT_EQ(Parhanglines(), 7);
  Parhanglines() = 1;
  Parhangwidth() = Pt;
  Newsavelevel(Groupsimple);
  Normalparagr();
  EXPECT_EQ(Saveptr - base, saved);  // one entry either way
  Unsave();
  EXPECT_EQ(Parhangwidth(), Pt);
}

}  // namespace
