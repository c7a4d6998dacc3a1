// The end of groups: a right brace outside every group, simple groups,
// groups that need another closer, alignment entries, insertions and
// adjustments, vertically centred boxes, math sub-formulas and their
// simplification, the end of the output routine, box groups, and an
// unknown group code.
#include <cstdint>
#include <string>
#include <vector>

#include "harness.h"

#include "executive/endgroups.h"
#include "foundation/errors.h"
#include "foundation/memory.h"
#include "foundation/nest.h"
#include "foundation/nodes.h"
#include "input/commands.h"
#include "input/eqtb.h"
#include "input/inputstack.h"
#include "input/savestack.h"
#include "input/scanner.h"

namespace vok {
extern int32_t Pagetail;
extern bool Outputactive;
extern int32_t Insertpenalt;
extern int32_t Adjusttail;
}

namespace {

using namespace vok;
using namespace vokharness;

constexpr int32_t Pt = 65536;


class Endgroups : public vokharness::Enginetest {
 protected:
  void SetUp() override {
    Enginetest::SetUp();
    Interaction = Interactionscroll;
    History = Historyspotless;
    Openlog();
    Curcmd = Cmdrightbrace;
    Curchr = '}';
    Curtok = Rightbracetoken;
  }

  // The error message and its help lines appear in the log in this order.
  void Expectmessage(const std::string& message, std::vector<int32_t> help) {
    const std::string log = Logtext();
    size_t at = log.find("! " + message + ".");
    ASSERT_NE(at, std::string::npos) << log;
    for (int32_t h : help) {
      at = log.find(Pooltext(h), at);
      ASSERT_NE(at, std::string::npos) << "help " << h << " in\n" << log;
    }
  }

  static void Append(int32_t p) {
    Link(Tail()) = static_cast<Halfword>(p);
    Tail() = p;
  }

  // Opens a group the way its opener does: the words below the level, the
  // level, and a new list of the given mode.
  static void Opengroup(int32_t group, std::vector<int32_t> words, int32_t mode) {
    for (int32_t w : words) {
      Saved(0) = w;
      ++Saveptr;
    }
    Newsavelevel(group);
    Pushnest();
    Mode() = mode;
    Aux().intval = 0;
    if (mode == Modeinnervertical) Prevdepth() = Ignoredepth;
    if (mode == Modeinnerhorizontal) Spacefactor() = 1000;
  }

  // A noad of this type with every field empty.
  static int32_t Noad(int32_t type) {
    return vokharness::Noad(type, type == Accentnoad ? Accentnoadsize : Noadsize);
  }
};

TEST_F(Endgroups, BraceOutsideEveryGroupIsDropped) {
  const int32_t level = Curlevel, ptr = Saveptr, input = Inputptr;
  Handlerightb();
  EXPECT_EQ(Curlevel, level);
  EXPECT_EQ(Saveptr, ptr);
  EXPECT_EQ(Inputptr, input);
  Expectmessage(Pooltext(1041), {1042, 1043});
  EXPECT_EQ(History, Historyerror);
}

TEST_F(Endgroups, SimpleGroupRestoresItsDefinitions) {
  Newsavelevel(Groupsimple);
  Eqworddefine(loc::Parhanglines, 5);
  Handlerightb();
  EXPECT_EQ(Curgroup, Groupbottom);
  EXPECT_EQ(Curlevel, Levelone);
  EXPECT_EQ(Parhanglines(), 1);
  EXPECT_EQ(History, Historyspotless);
}

TEST_F(Endgroups, GroupsWithOtherClosersDropTheBrace) {
  struct Case {
    int32_t group;
    std::string closer;
  } cases[] = {{Groupbeginend, Escaped(514)}, {Groupmathshift, "$"}, {Groupmathleft, Escaped(874)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group);
    Newsavelevel(c.group);
    const int32_t level = Curlevel, align = Alignstate, input = Inputptr;
    const size_t seen = Logtext().size();
    Handlerightb();
    EXPECT_EQ(Curgroup, c.group);  // still open
    EXPECT_EQ(Curlevel, level);
    EXPECT_EQ(Alignstate, align + 1);
    EXPECT_EQ(Inputptr, input);
    const std::string log = Logtext().substr(seen);
    size_t at = log.find("! " + Pooltext(1045) + c.closer + ".");
    EXPECT_NE(at, std::string::npos) << log;
    for (int32_t h = 1046; h <= 1050; ++h) {
      at = log.find(Pooltext(h), at);
      EXPECT_NE(at, std::string::npos) << "help " << h << " in\n" << log;
    }
    Unsave();
  }
}

TEST_F(Endgroups, BraceInAnAlignmentEntryGetsTheRowEndFirst) {
  Newsavelevel(Groupalign);
  Handlerightb();
  EXPECT_EQ(Curgroup, Groupalign);
  EXPECT_EQ(State(), Statetokenlist);
  EXPECT_EQ(Index(), Tokinserted);
  Gettoken();
  EXPECT_EQ(Curtok, Tokenrowend);
  Gettoken();
  EXPECT_EQ(Curtok, Rightbracetoken);  // the brace is read again
  Expectmessage(Pooltext(623) + Escaped(896) + Pooltext(624), {1122});
}

// The split-top glue, the split depth limit and the insertion cost count
// as they stand inside the group; the group's level and the class word go.
TEST_F(Endgroups, InsertionKeepsTheValuesInForceInsideTheGroup) {
  Pushnest();  // a paragraph: the page builder is not involved
  Mode() = Modehorizontal;
  const int32_t outertail = Tail();
  Opengroup(Groupinsert, {100}, Modeinnervertical);
  const int32_t q = Newspec(Zeroglue);
  Width(q) = 7 * Pt;
  Eqdefine(loc::Parsplittopglue, Cmdglueref, q);
  Eqworddefine(loc::Parsplitdepthlimit, 5 * Pt);
  Eqworddefine(loc::Parinsertioncost, 77);
  const int32_t pen = Newpenalty(50);
  Append(pen);

  Handlerightb();
  EXPECT_EQ(Curgroup, Groupbottom);
  EXPECT_EQ(Saveptr, 0);
  EXPECT_EQ(Nestptr, 1);
  EXPECT_EQ(Mode(), Modehorizontal);
  const int32_t ins = Tail();
  EXPECT_EQ(Link(outertail), ins);
  EXPECT_EQ(Nodetype(ins), Insertnode);
  EXPECT_EQ(Subtype(ins), 100);
  EXPECT_EQ(Height(ins), 0);  // a penalty has no height or depth
  EXPECT_EQ(Insertlist(ins), pen);
  EXPECT_EQ(Splittopglue(ins), q);
  EXPECT_EQ(Specrefcount(q), 0);  // the node is now its only owner
  EXPECT_EQ(Depth(ins), 5 * Pt);
  EXPECT_EQ(Insertcost(ins), 77);
  EXPECT_EQ(Parsplittopglue(), Zeroglue);  // the group's values are gone
  EXPECT_EQ(Parsplitdepthlimit(), 0);
  EXPECT_EQ(Parinsertioncost(), 0);
  EXPECT_EQ(History, Historyspotless);
}

TEST_F(Endgroups, ClassBelow255KeepsTheGlueClass255ReleasesIt) {
  struct Case {
    int32_t n, type, extrarefs;
  } cases[] = {{0, Insertnode, 1}, {254, Insertnode, 1}, {255, Adjustnode, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    Pushnest();
    Mode() = Modehorizontal;
    const int32_t refs = Specrefcount(Parsplittopglue());
    Opengroup(Groupinsert, {c.n}, Modeinnervertical);
    const int32_t pen = Newpenalty(1);
    Append(pen);
    Handlerightb();
    const int32_t p = Tail();
    EXPECT_EQ(Nodetype(p), c.type);
    if (c.type == Adjustnode) {
      EXPECT_EQ(Subtype(p), 0);
      EXPECT_EQ(Adjustlist(p), pen);
    } else {
      EXPECT_EQ(Subtype(p), c.n);
      EXPECT_EQ(Insertlist(p), pen);
      EXPECT_EQ(Splittopglue(p), Parsplittopglue());
    }
    EXPECT_EQ(Specrefcount(Parsplittopglue()), refs + c.extrarefs);
    Popnest();
  }
}

TEST_F(Endgroups, InsertionOpenedInTheOuterListGoesToThePageBuilder) {
  Opengroup(Groupinsert, {100}, Modeinnervertical);
  Append(Newpenalty(1));
  Handlerightb();
  EXPECT_EQ(Nestptr, 0);
  // Whatever the page builder did with it, the contribution list is empty.
  EXPECT_EQ(Link(Contributionhead), Nullpointer);
  EXPECT_EQ(Tail(), Contributionhead);
}

TEST_F(Endgroups, CentredBoxBecomesTheNucleusOfANoad) {
  Pushnest();
  Mode() = Modeinnermath;
  const int32_t before = Tail();
  Opengroup(Groupvcenter, {1, 0}, Modeinnervertical);  // spec code, size: natural
  const int32_t pen = Newpenalty(3);
  Append(pen);
  Handlerightb();
  EXPECT_EQ(Saveptr, 0);
  EXPECT_EQ(Nestptr, 1);
  EXPECT_EQ(Mode(), Modeinnermath);
  const int32_t n = Tail();
  ASSERT_NE(n, before);
  EXPECT_EQ(Link(before), n);
  EXPECT_EQ(Nodetype(n), Vcenternoad);
  EXPECT_EQ(Fieldkind(Nucleus(n)), Fieldsubbox);
  const int32_t b = Fieldptr(Nucleus(n));
  EXPECT_EQ(Nodetype(b), Vboxnode);
  EXPECT_EQ(Listptr(b), pen);
}

// A math group fills the noad field named below its level.
TEST_F(Endgroups, MathGroupFillsTheFieldAndUnwrapsALoneOrdinaryAtom) {
  enum Content { Empty, Loneord, Ordwithscript, Twonoads };
  for (Content content : {Empty, Loneord, Ordwithscript, Twonoads}) {
    SCOPED_TRACE(content);
    Pushnest();
    Mode() = Modeinnermath;
    const int32_t t = Noad(Ordnoad);
    Append(t);
    Opengroup(Groupmath, {Nucleus(t)}, Modeinnermath);
    int32_t first = Nullpointer;
    Memoryword nucleus{};
    if (content != Empty) {
      first = Noad(Ordnoad);
      Fieldkind(Nucleus(first)) = Fieldmathchar;
      Fieldptr(Nucleus(first)) = 1 * 256 + 'a';  // family 1, character a
      nucleus = Mem[Nucleus(first)];
      if (content == Ordwithscript) Fieldkind(Superscript(first)) = Fieldmathchar;
      Append(first);
      if (content == Twonoads) Append(Noad(Opnoad));
    }
    Handlerightb();
    EXPECT_EQ(Nestptr, 1);
    EXPECT_EQ(Saveptr, 0);
    EXPECT_EQ(Tail(), t);
    if (content == Loneord) {
      EXPECT_EQ(Mem[Nucleus(t)].intval, nucleus.intval);
    } else {
      EXPECT_EQ(Fieldkind(Nucleus(t)), Fieldsublist);
      EXPECT_EQ(Fieldptr(Nucleus(t)), first);
    }
    Popnest();
  }
}

// A lone accent noad in the nucleus of the list's last ordinary noad takes
// that noad's place; after any other noad it stays a sub-list.
TEST_F(Endgroups, LoneAccentReplacesTheOrdinaryNoadItAccents) {
  for (int32_t lasttype : {Ordnoad, Opnoad}) {
    SCOPED_TRACE(lasttype);
    Pushnest();
    Mode() = Modeinnermath;
    const int32_t x = Noad(Binarynoad);
    Append(x);
    const int32_t t = Noad(lasttype);
    Append(t);
    Opengroup(Groupmath, {Nucleus(t)}, Modeinnermath);
    const int32_t acc = Noad(Accentnoad);
    Append(acc);
    Handlerightb();
    if (lasttype == Ordnoad) {
      EXPECT_EQ(Tail(), acc);
      EXPECT_EQ(Link(x), acc);
    } else {
      EXPECT_EQ(Tail(), t);
      EXPECT_EQ(Link(x), t);
      EXPECT_EQ(Fieldkind(Nucleus(t)), Fieldsublist);
      EXPECT_EQ(Fieldptr(Nucleus(t)), acc);
    }
    Popnest();
  }
}

// An accent noad that fills a field other than the last noad's nucleus stays.
TEST_F(Endgroups, LoneAccentInAScriptStaysASubList) {
  Pushnest();
  Mode() = Modeinnermath;
  const int32_t t = Noad(Ordnoad);
  Append(t);
  Opengroup(Groupmath, {Superscript(t)}, Modeinnermath);
  const int32_t acc = Noad(Accentnoad);
  Append(acc);
  Handlerightb();
  EXPECT_EQ(Tail(), t);
  EXPECT_EQ(Fieldkind(Superscript(t)), Fieldsublist);
  EXPECT_EQ(Fieldptr(Superscript(t)), acc);
}

class Outputend : public Endgroups {
 protected:
  // The output routine as the page builder starts it: its text as a token
  // list, its group and an inner vertical list.
  void Startoutput(const std::vector<int32_t>& tokens) {
    const int32_t ref = vokharness::Stored(vokharness::Makelist(tokens));
    Begintokenli(ref, Tokoutputroutine);
    Tokenrefcount(ref) = 0;  // the parameter would hold the other reference
    Outputactive = true;
    Insertpenalt = 300;
    Opengroup(Groupoutput, {}, Modeinnervertical);
    Modeline() = -Line;
  }
};

TEST_F(Outputend, TheRoutineEndsAndHandsItsMaterialBack) {
  const int32_t input = Inputptr;
  Startoutput({});
  Append(Newpenalty(9));
  Handlerightb();
  EXPECT_FALSE(Outputactive);
  EXPECT_EQ(Insertpenalt, 0);
  EXPECT_EQ(Nestptr, 0);
  EXPECT_EQ(Curgroup, Groupbottom);
  EXPECT_EQ(Inputptr, input);  // the routine's text was ended
  EXPECT_EQ(Pagetail, Pagelisthead);
  EXPECT_EQ(Link(Pagelisthead), Nullpointer);
  EXPECT_EQ(History, Historyspotless);
}

TEST_F(Outputend, UnbalancedRoutineLosesTheRestOfItsText) {
  const int32_t input = Inputptr;
  Startoutput({Othertokenbase + 'x', Othertokenbase + 'y', Othertokenbase + 'z'});
  Gettoken();  // the x; the brace comes "early"
  ASSERT_NE(Loc(), Nullpointer);
  Handlerightb();
  Expectmessage(Pooltext(1007), {1008, 1009});
  EXPECT_EQ(Inputptr, input);
  EXPECT_FALSE(Outputactive);
  EXPECT_EQ(Nestptr, 0);
}

TEST_F(Outputend, Box255MustBeEmptyAfterwards) {
  Startoutput({});
  Equiv(Boxregbase + 255) = static_cast<Halfword>(Newnullbox());
  Handlerightb();
  Expectmessage(Pooltext(1010) + Escaped(407) + "255", {1011, 1012, 1013});
  EXPECT_EQ(Equiv(Boxregbase + 255), Nullpointer);
  EXPECT_FALSE(Outputactive);
}

// Box groups reach the box builder with the three words below their level;
// a paragraph still open inside a vertical box is ended first.
TEST_F(Endgroups, BoxGroupsAreFinishedAndTheirStateGivenBack) {
  struct Case {
    int32_t group, mode;
    bool paragraph;
  } cases[] = {{Grouphbox, Modeinnerhorizontal, false},
               {Groupadjustedhbox, Modeinnerhorizontal, false},
               {Groupvbox, Modeinnervertical, false},
               {Groupvbox, Modeinnervertical, true},
               {Grouptopvbox, Modeinnervertical, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group);
    Opengroup(c.group, {0, 1, 0}, c.mode);  // append, natural size
    if (c.paragraph) {
      Pushnest();
      Mode() = Modehorizontal;
      Spacefactor() = 1000;
    }
    Handlerightb();
    EXPECT_EQ(Curgroup, Groupbottom);
    EXPECT_EQ(Saveptr, 0);
    EXPECT_EQ(Nestptr, 0);
    EXPECT_EQ(Mode(), Modevertical);
    EXPECT_EQ(Adjusttail, Nullpointer);
  }
}

TEST_F(Endgroups, UnknownGroupCodeIsAnInternalError) {
  Curgroup = 17;
  EXPECT_THROW(Handlerightb(), Jumpoutsignal);
  EXPECT_EQ(History, Historyfatal);
}

}  // namespace
