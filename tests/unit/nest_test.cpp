// Semantic nest: pushing and popping list states, the nest's capacity, the
// names of the modes and the display of all levels with the current page.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "foundation/errors.h"
#include "foundation/memory.h"
#include "foundation/nest.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "foundation/strings.h"
#include "input/eqtb.h"
#include "input/inputstack.h"
#include "harness.h"

namespace vok {
extern int32_t Pagetail;
extern int32_t Pagecontents;
extern bool Outputactive;
extern int32_t Pagesofar[8];
}

namespace {

using namespace vokharness;

using namespace vok;

bool Samestate(const Liststate& a, const Liststate& b) {
  return a.Mode == b.Mode && a.Head == b.Head && a.Tail == b.Tail && a.Prevgraf == b.Prevgraf &&
         a.Modeline == b.Modeline && a.Aux.intval == b.Aux.intval;
}

class Nesttest : public vokharness::Enginetest {
 protected:
  // The terminal text without its line ends, so that line breaking at the
  // right margin does not matter.
  std::string Shown() {
    std::string t = Terminaltext(), out;
    for (char c : t) if (c != '\n') out += c;
    return out;
  }
  // Every fragment occurs, in this order.
  static void Expectinorder(const std::string& text, std::initializer_list<std::string> parts) {
    size_t at = 0;
    for (const std::string& part : parts) {
      size_t found = text.find(part, at);
      ASSERT_NE(found, std::string::npos) << "missing \"" << part << "\" after " << at << " in\n" << text;
      at = found + part.size();
    }
  }
  static std::string Modetext(int32_t m) { return vokharness::Capture([m] { Printmode(m); }); }
};

TEST_F(Nesttest, PushThenPopRestoresTheListState) {
  Freeavail(Getavail());  // the one-word free list is not empty
  int32_t avail = Avail, dyn = Dynused;
  Curlist.Mode = Modehorizontal;
  Curlist.Prevgraf = 5;
  Curlist.Modeline = -12;
  Spacefactor() = 999;
  Auxlanguage() = 3;
  Liststate before = Curlist;
  Line = 42;

  Pushnest();
  EXPECT_EQ(Nestptr, 1);
  EXPECT_TRUE(Samestate(Nest[0], before));
  EXPECT_EQ(Mode(), Modehorizontal);  // mode and aux are the enclosing level's
  EXPECT_EQ(Aux().intval, before.Aux.intval);
  EXPECT_EQ(Prevgraf(), 0);
  EXPECT_EQ(Modeline(), 42);
  EXPECT_EQ(Head(), avail);  // a fresh head word
  EXPECT_EQ(Tail(), Head());
  EXPECT_EQ(Link(Head()), 0);
  EXPECT_EQ(Dynused, dyn + 1);

  Popnest();
  EXPECT_EQ(Nestptr, 0);
  EXPECT_TRUE(Samestate(Curlist, before));
  EXPECT_EQ(Avail, avail);
  EXPECT_EQ(Dynused, dyn);
}

TEST_F(Nesttest, LevelsStackInOrder) {
  Curlist.Mode = Modevertical;
  Pushnest();
  Mode() = Modehorizontal;
  Pushnest();
  Mode() = Modeinnermath;
  Pendingfraction() = 0;
  EXPECT_EQ(Nestptr, 2);
  EXPECT_EQ(Maxneststack, 1);
  EXPECT_EQ(Nest[0].Mode, Modevertical);
  EXPECT_EQ(Nest[1].Mode, Modehorizontal);
  Popnest();
  EXPECT_EQ(Mode(), Modehorizontal);
  Popnest();
  EXPECT_EQ(Mode(), Modevertical);
  EXPECT_EQ(Head(), Contributionhead);
  EXPECT_EQ(Maxneststack, 1);
}

TEST_F(Nesttest, APushBeyondFortyEnclosingLevelsIsAFatalStop) {
  History = Historyspotless;
  Interaction = Interactionbatch;
  Openlog();
  for (int32_t k = 0; k < Nestsize; ++k) Pushnest();
  EXPECT_EQ(Nestptr, 40);
  EXPECT_THROW(Pushnest(), Jumpoutsignal);
  EXPECT_EQ(Nestptr, 40);  // nothing was saved
  EXPECT_EQ(Maxneststack, 40);
  EXPECT_EQ(History, Historyfatal);
  EXPECT_NE(Logtext().find(Pooltext(360) + "=40]"), std::string::npos) << Logtext();
}

TEST_F(Nesttest, PrintmodeNamesEveryMode) {
  struct { int32_t m, s; } cases[] = {
      {Modevertical, 353}, {Modehorizontal, 354}, {Modemath, 355}, {Modenone, 356},
      {Modeinnervertical, 357}, {Modeinnerhorizontal, 358}, {Modeinnermath, 341},
  };
  for (auto c : cases) EXPECT_EQ(Modetext(c.m), Pooltext(c.s) + Pooltext(359)) << c.m;
}

TEST_F(Nesttest, ShowactivitiShowsEveryLevelFromTheInnermost) {
  // Outer vertical list: depth ignored, one line of the last paragraph.
  Curlist.Prevgraf = 1;
  Prevdepth() = Ignoredepth;
  Line = 7;
  Pushnest();  // a paragraph with the common hyphenation settings
  Mode() = Modehorizontal;
  Prevgraf() = 8585216;
  Spacefactor() = 1000;
  Auxlanguage() = 0;
  Line = 8;
  Pushnest();  // an inner vertical list begun in the output routine
  Mode() = Modeinnervertical;
  Prevdepth() = 65536 + 32768;
  Prevgraf() = 2;
  Modeline() = -9;
  Line = 10;
  Pushnest();  // a paragraph with language 5 and minima 3 and 4
  Mode() = Modehorizontal;
  Prevgraf() = (3 * 64 + 4) * 65536 + 5;
  Spacefactor() = 999;
  Auxlanguage() = 5;

  Clearterminal();
  Showactiviti();
  std::string t = Shown();
  Expectinorder(t, {
      Pooltext(361) + Pooltext(354) + Pooltext(359) + Pooltext(362) + "10",
      Pooltext(363) + "5" + Pooltext(364) + "3,4)",
      Pooltext(371) + "999" + Pooltext(372) + "5",
      Pooltext(361) + Pooltext(357) + Pooltext(359) + Pooltext(362) + "9" + Pooltext(365),
      Pooltext(367) + "1.5" + Pooltext(369) + "2" + Pooltext(370) + "s",
      Pooltext(361) + Pooltext(354) + Pooltext(359) + Pooltext(362) + "7" + Pooltext(371) + "1000",
      Pooltext(361) + Pooltext(353) + Pooltext(359) + Pooltext(362) + "0",
      Pooltext(367) + Pooltext(368) + Pooltext(369) + "1" + Pooltext(370),
  });
  // The common settings and language 0 show no language; one line takes no "s".
  size_t common = t.find(Pooltext(362) + "7");
  ASSERT_NE(common, std::string::npos);
  EXPECT_EQ(t.find(Pooltext(363), common), std::string::npos);
  EXPECT_EQ(t.find(Pooltext(372), common), std::string::npos);
  EXPECT_EQ(t.substr(t.size() - Pooltext(370).size()), Pooltext(370));
  // Nothing about the page: it is empty, and so is the contribution list.
  EXPECT_EQ(t.find(Pooltext(977)), std::string::npos);
  EXPECT_EQ(t.find(Pooltext(366)), std::string::npos);
  EXPECT_TRUE(Samestate(Nest[Nestptr], Curlist));
}

TEST_F(Nesttest, ShowactivitiShowsThePageAndItsInsertions) {
  auto insert = [](int32_t box) {
    int32_t p = Getnode(5);
    Nodetype(p) = Insertnode;
    Subtype(p) = static_cast<Quarterword>(box);
    Insertcost(p) = 0;
    Depth(p) = 0;
    Height(p) = 0;
    Splittopglue(p) = Zeroglue;
    Insertlist(p) = 0;
    return p;
  };
  int32_t i1 = insert(100), pen = Newpenalty(0), i2 = insert(100), i3 = insert(50);
  Link(Pagelisthead) = static_cast<Halfword>(i1);
  Link(i1) = static_cast<Halfword>(pen);
  Link(pen) = static_cast<Halfword>(i2);
  Link(i2) = static_cast<Halfword>(i3);
  Pagetail = i3;
  Pagecontents = 2;
  Outputactive = true;
  Pagesofar[0] = 100 * 65536;
  Specrefcount(Zeroglue) += 3;

  int32_t r = Getnode(4);  // one insertion class on the ring, split up
  Nodetype(r) = Pagesplitup;
  Subtype(r) = 100;
  Height(r) = 20 * 65536;
  Splitbreak(r) = static_cast<Halfword>(pen);
  Splitinsert(r) = static_cast<Halfword>(i2);
  Link(r) = Pageinserthead;
  Link(Pageinserthead) = static_cast<Halfword>(r);
  Eqtb[Countregbase + 100].intval = 500;  // the amount is scaled by count 100
  Link(Contributionhead) = static_cast<Halfword>(Newpenalty(5));
  Curlist.Tail = Link(Contributionhead);

  Clearterminal();
  Showactiviti();
  std::string t = Shown();
  // 20 pt: Xovern(1310720, 1000) = 1310, times 500 = 655000 = 9.9945 pt.
  Expectinorder(t, {
      Pooltext(361) + Pooltext(353),
      Pooltext(977) + Pooltext(978),
      Pooltext(979),
      Pooltext(980) + "100.0",
      Escaped(328) + "100" + Pooltext(981) + "9.9945" + Pooltext(982) + "2" + Pooltext(983),
      Pooltext(366),
      Pooltext(367),
  });

  // With count 1000 the height shows as it is; a class not split up shows no count.
  Eqtb[Countregbase + 100].intval = 1000;
  Nodetype(r) = Pageinserting;
  Clearterminal();
  Showactiviti();
  t = Shown();
  Expectinorder(t, {Escaped(328) + "100" + Pooltext(981) + "20.0" + Pooltext(366)});
}

}  // namespace
