// The box commands run through main control: box registers set, taken and
// copied locally and globally across groups; the last box of the list in
// each mode; box groups with their sizes, start tokens and depth limit;
// top-aligned boxes; shifts; leaders of every kind and their errors;
// adjustment material after a box in a vertical list; splits without
// their keyword; and the delivery of a box to a math list.
//
// A test puts one line in the buffer and runs main control in batch
// interaction until the line is used up, when the run stops through
// Jumpout; the registers and lists are inspected afterwards.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "executive/boxes.h"
#include "executive/endgroups.h"
#include "executive/maincontrol.h"
#include "foundation/arith.h"
#include "foundation/errors.h"
#include "foundation/memory.h"
#include "foundation/nest.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "foundation/strings.h"
#include "input/commands.h"
#include "input/eqtb.h"
#include "input/expand.h"
#include "input/inputstack.h"
#include "input/savestack.h"
#include "input/scanner.h"
#include "output/fonts.h"
#include "output/packaging.h"
#include "harness.h"

using namespace vok;
using namespace vokharness;

namespace {

constexpr int32_t Pt = 65536;
constexpr int32_t Unit = 640;           // one unit of the fixture font at 10pt
constexpr int32_t Widthl = 284 * Unit;  // l: 284 x 717, no kerns
constexpr int32_t Heightl = 717 * Unit;
constexpr int32_t Widthy = 560 * Unit;   // y: 540 x 443 + 199, and a kern of 20 at a word's end
constexpr int32_t Heighty = 443 * Unit;
constexpr int32_t Depthy = 199 * Unit;

class Boxestest : public vokharness::Enginetest {
 protected:
  void SetUp() override {
    Enginetest::SetUp();
    std::filesystem::create_directory("Vokfonts");
    std::filesystem::copy_file(std::string(VOK_FONT_DIR) + "/roman.zol", "Vokfonts/roman.zol");
    Settings();
  }
  // What every run starts from: document category codes, batch
  // interaction, a fresh log, the fixture font, no depth limit for boxes.
  void Settings() {
    Documentcodes();
    Interaction = Interactionbatch;  // the end of the line stops the run
    Selector = Selectornoprint;
    Openlog();  // the log only
    History = Historyspotless;
    const int32_t f = Readfontinfo(Singlebase + 'F', Makestr("roman"), Emptystring, -1000);
    ASSERT_NE(f, Nullfont);
    Equiv(Curfontloc) = static_cast<Halfword>(f);
    Parvboxdepthlimit() = Maxdimen;
  }

  // Runs main control on one line, in a fresh engine, until the line is
  // used up.
  void Run(const std::string& line) {
    if (runs_++ > 0) {
      Startengine();
      Settings();
    }
    Setterminalline(line);
    EXPECT_THROW(Maincontrol(), Jumpoutsignal) << line;
  }
  static int32_t Reg(int32_t n) { return Equiv(Boxregbase + n); }

  // The message followed by its help lines, in this order in the log.
  void Expectmessage(const std::string& message, std::vector<int32_t> help) {
    const std::string log = Logtext();
    size_t at = log.find("! " + message + ".");
    ASSERT_NE(at, std::string::npos) << message << " in\n" << log;
    for (int32_t h : help) {
      at = log.find(Pooltext(h), at);
      ASSERT_NE(at, std::string::npos) << "help " << h << " in\n" << log;
    }
  }
  // Errors other than the fatal one that stops the run at the line's end.
  int32_t Errors() { return Errorcount - 1; }
  // Was a bad box reported?
  bool Reported() {
    const std::string log = Logtext();
    for (const char* head : {"Underfull", "Loose", "Tight", "Overfull"})
      if (log.find(head) != std::string::npos) return true;
    return false;
  }

 private:
  int runs_ = 0;
};

// ---- registers ------------------------------------------------------------------

TEST_F(Boxestest, RegistersAreLocalUnlessGlobalAndTakingEmptiesOutright) {
  Run("\\setbox1=\\hbox{l}{\\setbox2=\\hbox{ll}\\global\\setbox3=\\hbox{y}\\setbox4=\\box1}"
      "\\setbox5=\\copy3 \\relax");
  EXPECT_EQ(Errors(), 0);
  EXPECT_EQ(Reg(1), Nullpointer);  // taken inside the group: not restored
  EXPECT_EQ(Reg(2), Nullpointer);  // local to the group
  EXPECT_EQ(Reg(4), Nullpointer);
  ASSERT_NE(Reg(3), Nullpointer);
  EXPECT_EQ(Nodetype(Reg(3)), Hboxnode);
  EXPECT_EQ(Width(Reg(3)), Widthy);
  EXPECT_EQ(Height(Reg(3)), Heighty);
  EXPECT_EQ(Depth(Reg(3)), Depthy);
  // The copy is a box of its own with a list of its own.
  ASSERT_NE(Reg(5), Nullpointer);
  EXPECT_NE(Reg(5), Reg(3));
  EXPECT_NE(Listptr(Reg(5)), Listptr(Reg(3)));
  EXPECT_EQ(Character(Listptr(Reg(5))), 'y');
  EXPECT_EQ(Width(Reg(5)), Width(Reg(3)));
}

TEST_F(Boxestest, AVoidBoxEmptiesTheRegister) {
  Run("\\setbox1=\\hbox{l}\\setbox1=\\box2 \\relax");
  EXPECT_EQ(Reg(1), Nullpointer);
  EXPECT_EQ(Errors(), 0);
}

TEST_F(Boxestest, RegisterNumberOutOfRangeUsesZero) {
  Run("\\setbox1=\\hbox{l}\\setbox0=\\copy1 \\setbox1=\\box256 \\relax");
  Expectmessage(Pooltext(685) + " (256)", {686, 687});
  ASSERT_NE(Reg(1), Nullpointer);  // box 0, the copy, went into register 1 ...
  EXPECT_EQ(Width(Reg(1)), Widthl);
  EXPECT_EQ(Reg(0), Nullpointer);  // ... and register 0 is empty
  Run("\\setbox1=\\hbox{l}\\setbox-1=\\box1 \\relax");
  Expectmessage(Pooltext(685) + " (-1)", {686, 687});
  ASSERT_NE(Reg(0), Nullpointer);
  EXPECT_EQ(Width(Reg(0)), Widthl);
}

// ---- box groups ---------------------------------------------------------------------

TEST_F(Boxestest, VerticalBoxesStackTheirLinesWithInterlineGlue) {
  // No baseline skip: the line gap glue (0pt) comes between the boxes.
  Run("\\setbox1=\\vbox{\\hbox{l}\\hbox{y}}\\relax");
  int32_t b = Reg(1);
  ASSERT_NE(b, Nullpointer);
  EXPECT_EQ(Nodetype(b), Vboxnode);
  EXPECT_EQ(Height(b), Heightl + Heighty);
  EXPECT_EQ(Depth(b), Depthy);
  EXPECT_EQ(Width(b), Widthy);  // the wider line
  int32_t g = Link(Listptr(b));
  EXPECT_EQ(Nodetype(g), Gluenode);
  EXPECT_EQ(Subtype(g), 1);
  // With a baseline skip of 12pt the baselines are 12pt apart.
  Run("\\baselineskip=12pt \\setbox1=\\vbox{\\hbox{l}\\hbox{y}}\\relax");
  b = Reg(1);
  EXPECT_EQ(Height(b), Heightl + 12 * Pt);
  g = Link(Listptr(b));
  EXPECT_EQ(Subtype(g), 2);
  EXPECT_EQ(Width(Gluespecptr(g)), 12 * Pt - Heighty);
}

TEST_F(Boxestest, SizesOfBoxGroups) {
  Run("\\setbox1=\\hbox to 20pt{\\hfil l}\\setbox2=\\hbox spread 3pt{}"
      "\\setbox3=\\vbox to 5pt{}\\setbox4=\\vbox spread 2pt{}\\relax");
  EXPECT_EQ(Width(Reg(1)), 20 * Pt);
  EXPECT_EQ(Glueorder(Reg(1)), Orderinfinite1);
  EXPECT_EQ(Gluesign(Reg(1)), Signstretching);
  EXPECT_EQ(Glueset(Reg(1)), static_cast<float>((20.0 * Pt - Widthl) / Pt));  // per 1fil
  EXPECT_EQ(Width(Reg(2)), 3 * Pt);
  EXPECT_EQ(Height(Reg(3)), 5 * Pt);
  EXPECT_EQ(Height(Reg(4)), 2 * Pt);
  EXPECT_EQ(Errors(), 0);
  EXPECT_FALSE(Reported());  // neither infinite glue nor an empty box is reported
}

TEST_F(Boxestest, StartTokensAndTheDepthLimitInsideTheGroup) {
  Run("\\everyhbox{\\kern1pt}\\everyvbox{\\kern2pt}\\setbox1=\\hbox{}\\setbox2=\\vbox{}"
      "\\everyhbox{}\\everyvbox{}"
      "\\setbox3=\\vbox{\\boxmaxdepth=1pt \\hbox{y}}\\relax");
  EXPECT_EQ(Width(Reg(1)), Pt);
  EXPECT_EQ(Height(Reg(2)), 2 * Pt);
  EXPECT_EQ(Depth(Reg(3)), Pt);
  EXPECT_EQ(Height(Reg(3)), Heighty + Depthy - Pt);
  EXPECT_EQ(Parvboxdepthlimit(), Maxdimen);  // the group's setting is gone
}

TEST_F(Boxestest, TopAlignedBoxTakesItsHeightFromTheFirstItem) {
  struct Case {
    const char* body;
    int32_t height, total;
  } cases[] = {
      {"\\hbox{l}\\hbox{y}", Heightl, Heightl + Heighty + Depthy},
      {"\\hrule height 3pt depth 1pt \\hbox{l}", 3 * Pt, 4 * Pt + Heightl},
      {"\\kern 2pt\\hbox{l}", 0, 2 * Pt + Heightl},  // the first item is no box
      {"", 0, 0},
  };
  for (const Case& c : cases) {
    Run(std::string("\\setbox1=\\vtop{") + c.body + "}\\relax");
    const int32_t b = Reg(1);
    ASSERT_NE(b, Nullpointer) << c.body;
    EXPECT_EQ(Nodetype(b), Vboxnode);
    EXPECT_EQ(Height(b), c.height) << c.body;
    EXPECT_EQ(Height(b) + Depth(b), c.total) << c.body;
  }
}

// ---- shifts -------------------------------------------------------------------------

TEST_F(Boxestest, ShiftedBoxes) {
  Run("\\setbox1=\\hbox{\\raise2pt\\hbox{l}}\\setbox2=\\hbox{\\lower3pt\\hbox{l}}"
      "\\setbox3=\\vbox{\\moveright 4pt\\hbox{l}}\\setbox4=\\vbox{\\moveleft 1pt\\hbox{l}}\\relax");
  EXPECT_EQ(Shiftamount(Listptr(Reg(1))), -2 * Pt);
  EXPECT_EQ(Height(Reg(1)), Heightl + 2 * Pt);
  EXPECT_EQ(Depth(Reg(2)), 3 * Pt);
  EXPECT_EQ(Height(Reg(2)), Heightl - 3 * Pt);
  EXPECT_EQ(Width(Reg(3)), Widthl + 4 * Pt);
  EXPECT_EQ(Shiftamount(Listptr(Reg(4))), -Pt);
  EXPECT_EQ(Width(Reg(4)), Widthl - Pt);
  EXPECT_EQ(Errors(), 0);
}

TEST_F(Boxestest, ShiftsInTheWrongModeAreNotAllowed) {
  struct Case {
    const char* line;
    const char* message;
  } cases[] = {
      {"\\setbox1=\\vbox{\\raise 2pt\\hbox{}}", "You can't use `\\raise' in internal vertical mode"},
      {"\\setbox1=\\vbox{\\lower 2pt\\hbox{}}", "You can't use `\\lower' in internal vertical mode"},
      {"\\setbox1=\\hbox{\\moveleft 2pt\\hbox{}}",
       "You can't use `\\moveleft' in restricted horizontal mode"},
      {"\\setbox1=\\hbox{\\moveright 2pt\\hbox{}}",
       "You can't use `\\moveright' in restricted horizontal mode"},
  };
  for (const Case& c : cases) {
    Run(c.line);
    Expectmessage(c.message, {1018, 1019, 1020, 1021});
  }
}

TEST_F(Boxestest, ARuleIsNoBoxToShift) {
  Run("\\setbox1=\\vbox{\\moveright 2pt\\hrule}\\relax");
  Expectmessage(Pooltext(1073), {1074, 1075, 1076});
  // The rule was read again and is the box's only item.
  const int32_t p = Listptr(Reg(1));
  ASSERT_NE(p, Nullpointer);
  EXPECT_EQ(Nodetype(p), Rulenode);
  EXPECT_EQ(Link(p), Nullpointer);
}

// ---- the last box -------------------------------------------------------------------

TEST_F(Boxestest, LastBoxInVerticalAndHorizontalLists) {
  Run("\\setbox1=\\vbox{\\moveright 3pt\\hbox{l}\\global\\setbox2=\\lastbox}"
      "\\setbox3=\\hbox{l\\hbox{y}\\global\\setbox4=\\lastbox}"
      "\\setbox5=\\hbox{l\\global\\setbox6=\\lastbox}"
      "\\setbox7=\\vbox{\\hbox{l}\\kern1pt\\global\\setbox8=\\lastbox}\\relax");
  EXPECT_EQ(Listptr(Reg(1)), Nullpointer);
  ASSERT_NE(Reg(2), Nullpointer);
  EXPECT_EQ(Width(Reg(2)), Widthl);
  EXPECT_EQ(Shiftamount(Reg(2)), 0);  // the shift is dropped
  const int32_t a = Listptr(Reg(3));
  ASSERT_NE(a, Nullpointer);
  EXPECT_EQ(Character(a), 'l');
  EXPECT_EQ(Link(a), Nullpointer);
  ASSERT_NE(Reg(4), Nullpointer);
  EXPECT_EQ(Width(Reg(4)), Widthy);
  // A last item that is no box gives a void box, silently.
  EXPECT_EQ(Reg(6), Nullpointer);
  EXPECT_EQ(Reg(8), Nullpointer);
  EXPECT_EQ(Link(Listptr(Reg(5))), Nullpointer);
  EXPECT_EQ(Errors(), 0);
}

TEST_F(Boxestest, LastBoxOfTheEmptyPageList) {
  Run("\\setbox3=\\hbox{l}\\setbox3=\\lastbox\\relax");
  Expectmessage("You can't use `\\lastbox' in vertical mode", {1068, 1069});
  EXPECT_EQ(Reg(3), Nullpointer);  // a void box was delivered
}

TEST_F(Boxestest, LastBoxInMathMode) {
  Pushnest();
  Mode() = Modeinnermath;
  Equiv(Boxregbase + 3) = static_cast<Halfword>(Newnullbox());
  Curcmd = Cmdmakebox;
  Curchr = Makeboxlast;
  Beginbox(Boxflag + 3);
  Expectmessage("You can't use `\\lastbox' in math mode", {1067});
  EXPECT_EQ(Reg(3), Nullpointer);
  EXPECT_EQ(Tail(), Head());
}

// A box that ends a discretionary's replacement text stays where it is.
TEST_F(Boxestest, LastBoxOfAReplacementTextStays) {
  for (const int32_t count : {1, 0}) {
    Pushnest();
    Mode() = Modeinnerhorizontal;
    const int32_t d = Newdisc();
    Replacecount(d) = static_cast<Quarterword>(count);
    const int32_t b = Newnullbox();
    Link(Head()) = static_cast<Halfword>(d);
    Link(d) = static_cast<Halfword>(b);
    Tail() = b;
    Curcmd = Cmdmakebox;
    Curchr = Makeboxlast;
    Beginbox(Boxflag + 2);
    if (count == 1) {
      EXPECT_EQ(Reg(2), Nullpointer);
      EXPECT_EQ(Tail(), b);
      EXPECT_EQ(Link(d), b);
    } else {
      EXPECT_EQ(Reg(2), b);
      EXPECT_EQ(Tail(), d);
      EXPECT_EQ(Link(d), Nullpointer);
    }
    Popnest();
  }
  EXPECT_EQ(Errorcount, 0);
}

// ---- leaders --------------------------------------------------------------------------

TEST_F(Boxestest, LeadersOfEveryKind) {
  Run("\\setbox1=\\hbox{\\leaders\\hbox{l}\\hskip 5pt plus 1fil\\cleaders\\vrule\\hfil"
      "\\xleaders\\hbox{y}\\hfill\\leaders\\box9\\hskip 2pt}"
      "\\setbox2=\\vbox{\\leaders\\hrule\\vskip 3pt}\\relax");
  EXPECT_EQ(Errors(), 0);
  int32_t g = Listptr(Reg(1));
  ASSERT_NE(g, Nullpointer);
  EXPECT_EQ(Nodetype(g), Gluenode);
  EXPECT_EQ(Subtype(g), Alignedleaders);
  EXPECT_EQ(Width(Leaderbox(g)), Widthl);
  EXPECT_EQ(Width(Gluespecptr(g)), 5 * Pt);
  EXPECT_EQ(Height(Reg(1)), Heightl);  // the leader box counts
  g = Link(g);
  EXPECT_EQ(Subtype(g), Centeredleaders);
  EXPECT_EQ(Nodetype(Leaderbox(g)), Rulenode);
  g = Link(g);
  EXPECT_EQ(Subtype(g), Expandedleaders);
  EXPECT_EQ(Width(Leaderbox(g)), Widthy);
  g = Link(g);  // a void box makes no leaders: the glue is ordinary
  EXPECT_EQ(Subtype(g), Gluenormal);
  EXPECT_EQ(Leaderbox(g), Nullpointer);
  EXPECT_EQ(Width(Gluespecptr(g)), 2 * Pt);
  g = Listptr(Reg(2));
  ASSERT_NE(g, Nullpointer);
  EXPECT_EQ(Subtype(g), Alignedleaders);
  EXPECT_EQ(Nodetype(Leaderbox(g)), Rulenode);
  EXPECT_EQ(Height(Reg(2)), 3 * Pt);
}

TEST_F(Boxestest, LeadersNotFollowedByGlue) {
  Run("\\setbox1=\\hbox{\\leaders\\hbox{l}\\relax\\kern 1pt}\\relax");
  Expectmessage(Pooltext(1063), {1064, 1065, 1066});
  // The box is dropped; the kern was read again.
  const int32_t k = Listptr(Reg(1));
  ASSERT_NE(k, Nullpointer);
  EXPECT_EQ(Nodetype(k), Kernnode);
  EXPECT_EQ(Link(k), Nullpointer);
}

// The glue must go the way of the list: vertical glue in a horizontal
// list is the error, and is read again.
TEST_F(Boxestest, LeaderGlueMustMatchTheListDirection) {
  for (const bool vertical : {false, true}) {
    SCOPED_TRACE(vertical);
    Pushnest();
    Mode() = vertical ? Modeinnervertical : Modeinnerhorizontal;
    Setterminalline(vertical ? "\\hskip 1pt" : "\\vskip 1pt");
    const int32_t errors = Errorcount;
    Curbox = Newrule();
    Boxend(Leaderflag);
    EXPECT_EQ(Errorcount, errors + 1);
    EXPECT_EQ(Tail(), Head());
    Getxtoken();
    EXPECT_EQ(Curcmd, vertical ? Cmdhglue : Cmdvglue);
    Toline();
    Popnest();
  }
}

// ---- delivery ---------------------------------------------------------------------------

// An \hbox made for a vertical list brings out the adjustment material of
// its list after it; in a register it keeps the material.
TEST_F(Boxestest, AdjustmentsFollowAnHboxInAVerticalList) {
  for (const bool toregister : {false, true}) {
    SCOPED_TRACE(toregister);
    Pushnest();
    Mode() = Modeinnervertical;
    Prevdepth() = Ignoredepth;
    Setterminalline("{");
    Curcmd = Cmdmakebox;
    Curchr = Makeboxhorizontal;
    Beginbox(toregister ? Boxflag + 1 : 0);
    EXPECT_EQ(Curgroup, toregister ? Grouphbox : Groupadjustedhbox);
    EXPECT_EQ(Mode(), Modeinnerhorizontal);
    const int32_t a = Getnode(Smallnodesize);
    Nodetype(a) = Adjustnode;
    Subtype(a) = 0;
    const int32_t k = Newkern(Pt);
    Adjustlist(a) = k;
    Link(Tail()) = static_cast<Halfword>(a);
    Tail() = a;
    Toline();
    Handlerightb();
    EXPECT_EQ(Mode(), Modeinnervertical);
    EXPECT_EQ(Adjusttail, Nullpointer);
    if (toregister) {
      EXPECT_EQ(Listptr(Reg(1)), a);
      EXPECT_EQ(Tail(), Head());
    } else {
      const int32_t b = Link(Head());
      ASSERT_NE(b, Nullpointer);
      EXPECT_EQ(Nodetype(b), Hboxnode);
      EXPECT_EQ(Listptr(b), Nullpointer);
      EXPECT_EQ(Link(b), k);
      EXPECT_EQ(Tail(), k);
    }
    Popnest();
  }
}

TEST_F(Boxestest, BoxInAMathListBecomesANoad) {
  Pushnest();
  Mode() = Modeinnermath;
  Curbox = Newnullbox();
  const int32_t b = Curbox;
  Boxend(5 * Pt);
  const int32_t n = Tail();
  ASSERT_NE(n, Head());
  EXPECT_EQ(Nodetype(n), Ordnoad);
  EXPECT_EQ(Fieldkind(Nucleus(n)), Fieldsubbox);
  EXPECT_EQ(Fieldptr(Nucleus(n)), b);
  EXPECT_EQ(Shiftamount(b), 5 * Pt);
}

TEST_F(Boxestest, SplitWithoutItsKeyword) {
  Run("\\setbox1=\\hbox{l}\\setbox1=\\vsplit2 5pt\\relax");
  Expectmessage(Pooltext(1070), {1071, 1072});
  EXPECT_EQ(Reg(1), Nullpointer);  // register 2 is void: nothing is split off
}

}  // namespace
