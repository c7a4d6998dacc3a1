// Word memory: the one-word free list, first fit from the ring of free
// blocks with lazy merging and growth into the gap, overflow as a fatal
// stop, sorting of the ring, and the memory check and search.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "foundation/errors.h"
#include "foundation/memory.h"
#include "foundation/print.h"
#include "foundation/strings.h"
#include "input/eqtb.h"
#include "input/savestack.h"
#include "harness.h"

namespace vok {
extern Halfword Hyphlist[308];
}

namespace {

using namespace vok;
using namespace vokharness;

class Memorytest : public vokharness::Enginetest {
 protected:
  void SetUp() override {
    Enginetest::SetUp();
    Freshlowregion();
  }
  // The low region of a fresh memory: one free block of 1000 words at 20,
  // the sentinel word at 1020.
  static void Freshlowregion() {
    for (int32_t k = Firstfreeblock; k <= Initlomemmax; ++k) Mem[k].intval = 0;
    Rover = Firstfreeblock;
    Link(Rover) = Freemark;
    Blocksize(Rover) = Firstfreeblocksize;
    Ringnext(Rover) = static_cast<Halfword>(Rover);
    Ringprev(Rover) = static_cast<Halfword>(Rover);
    Lomemmax = Initlomemmax;
    Varused = 20;
  }
  // The blocks of the ring from Rover on, checking the back links.
  static std::vector<int32_t> Ring() {
    std::vector<int32_t> blocks;
    int32_t p = Rover;
    do {
      blocks.push_back(p);
      EXPECT_TRUE(Isfreeblock(p)) << p;
      EXPECT_EQ(Ringprev(Ringnext(p)), p) << p;
      p = Ringnext(p);
      if (blocks.size() > 70000) { ADD_FAILURE() << "ring does not close"; break; }
    } while (p != Rover);
    return blocks;
  }
  void Stopquietly() {
    History = Historyspotless;
    Interaction = Interactionbatch;
    Openlog();
  }
};

TEST_F(Memorytest, OneWordNodesComeFromTheFreeListThenFromTheGap) {
  ASSERT_EQ(Avail, 0);
  int32_t himin = Himemmin;
  int32_t used = Dynused;
  Mem[himin - 1].intval = -1;
  int32_t p = Getavail();
  EXPECT_EQ(p, himin - 1);  // the high region grows down
  EXPECT_EQ(Himemmin, himin - 1);
  EXPECT_EQ(Link(p), 0);
  EXPECT_EQ(Dynused, used + 1);

  int32_t q = Getavail();
  Freeavail(p);
  EXPECT_EQ(Avail, p);
  EXPECT_EQ(Dynused, used + 1);
  Freeavail(q);
  EXPECT_EQ(Avail, q);
  EXPECT_EQ(Link(q), p);

  // Taken back in the order last freed, first taken, without touching the gap.
  Link(q) = static_cast<Halfword>(p);
  EXPECT_EQ(Fastgetavail(), q);
  EXPECT_EQ(Link(q), 0);
  EXPECT_EQ(Getavail(), p);
  EXPECT_EQ(Avail, 0);
  EXPECT_EQ(Himemmin, himin - 2);
  EXPECT_EQ(Dynused, used + 2);
}

TEST_F(Memorytest, FlushlistSplicesAWholeList) {
  int32_t used = Dynused;
  Flushlist(0);
  EXPECT_EQ(Avail, 0);
  EXPECT_EQ(Dynused, used);

  int32_t spare = Getavail();
  Freeavail(spare);  // the free list holds one word
  int32_t a = Getavail(), b = Getavail(), c = Getavail();
  ASSERT_EQ(Avail, 0);
  Freeavail(spare == a ? b : spare);  // keep one word on the free list below the list
  int32_t oldavail = Avail;
  Link(a) = static_cast<Halfword>(b);
  Link(b) = static_cast<Halfword>(c);
  Link(c) = 0;
  int32_t before = Dynused;
  Flushlist(a);
  EXPECT_EQ(Dynused, before - 3);
  EXPECT_EQ(Avail, a);
  EXPECT_EQ(Link(c), oldavail);
}

TEST_F(Memorytest, GetavailOverflowIsAFatalStop) {
  Stopquietly();
  Lomemmax = Himemmin - 1;  // no gap left
  ASSERT_EQ(Avail, 0);
  EXPECT_THROW(Getavail(), Jumpoutsignal);
  EXPECT_EQ(History, Historyfatal);
  EXPECT_NE(Logtext().find(Pooltext(298) + "=65001]"), std::string::npos) << Logtext();
}

TEST_F(Memorytest, NodesAreCutFromTheTopOfABlock) {
  int32_t a = Getnode(10);
  EXPECT_EQ(a, 1010);
  EXPECT_EQ(Link(a), 0);
  EXPECT_EQ(Blocksize(20), 990);
  EXPECT_EQ(Rover, 20);
  EXPECT_EQ(Varused, 30);
  int32_t b = Getnode(3);
  EXPECT_EQ(b, 1007);
  EXPECT_EQ(Varused, 33);
  Freenode(a, 10);
  EXPECT_EQ(Varused, 23);
  EXPECT_EQ(Ring(), (std::vector<int32_t>{20, 1010}));  // freed block goes before Rover
  EXPECT_EQ(Blocksize(1010), 10);
  EXPECT_EQ(Lomemmax, 1020);
}

TEST_F(Memorytest, NeighbouringFreeBlocksMergeWhileSearching) {
  int32_t a = Getnode(10), b = Getnode(10), c = Getnode(10);
  ASSERT_EQ(a, 1010);
  ASSERT_EQ(b, 1000);
  ASSERT_EQ(c, 990);
  int32_t d = Getnode(968);  // leaves two words at 20
  ASSERT_EQ(d, 22);
  ASSERT_EQ(Blocksize(20), 2);
  Freenode(b, 10);
  Freenode(a, 10);
  EXPECT_EQ(Ring(), (std::vector<int32_t>{20, 1000, 1010}));
  // Neither block alone holds 20 words: 1000 absorbs 1010 and fits exactly.
  EXPECT_EQ(Getnode(20), 1000);
  EXPECT_EQ(Ring(), (std::vector<int32_t>{20}));
  EXPECT_EQ(Lomemmax, 1020);  // no growth was needed
  (void)c;
}

TEST_F(Memorytest, ARemainderOfOneWordIsNeverLeft) {
  // 999 of 1000 words would leave one: the region grows by 1000 words and
  // the two blocks, merged, give the node.
  int32_t p = Getnode(999);
  EXPECT_EQ(Lomemmax, 2020);
  EXPECT_EQ(p, 1021);
  EXPECT_EQ(Ring(), (std::vector<int32_t>{20}));
  EXPECT_EQ(Blocksize(20), 1001);
  EXPECT_EQ(Mem[2020].intval, 0);  // the new sentinel
  EXPECT_EQ(Varused, 20 + 999);
}

TEST_F(Memorytest, TheLastBlockOfTheRingIsNeverTaken) {
  // An exact fit for the only block: the region grows, and the new block fits.
  int32_t p = Getnode(1000);
  EXPECT_EQ(Lomemmax, 2020);
  EXPECT_EQ(p, 1020);
  EXPECT_EQ(Ring(), (std::vector<int32_t>{20}));
  EXPECT_EQ(Blocksize(20), 1000);
}

TEST_F(Memorytest, ASmallGapGrowsByHalfThenOverflows) {
  Stopquietly();
  Himemmin = 1120;  // a gap of 99 words
  int32_t p = Getnode(1000);
  EXPECT_EQ(Lomemmax, 1071);  // 1020 + 1 + 100 div 2
  EXPECT_EQ(p, 71);
  // Further growth: 1096, 1109, 1115, 1118; then 1118 + 2 is not below 1120.
  EXPECT_THROW(Getnode(1000), Jumpoutsignal);
  EXPECT_EQ(Lomemmax, 1118);
  EXPECT_EQ(History, Historyfatal);
  EXPECT_NE(Logtext().find(Pooltext(298) + "=65001]"), std::string::npos);
}

TEST_F(Memorytest, MergeOnlyRequestAllocatesNothing) {
  int32_t a = Getnode(10), b = Getnode(20), c = Getnode(30);
  Freenode(b, 20);
  Freenode(c, 30);
  Freenode(a, 10);
  int32_t used = Varused;
  EXPECT_EQ(Getnode(Mergeonlyrequest), Halfwordmax);
  EXPECT_EQ(Varused, used);
  EXPECT_EQ(Lomemmax, 1020);
  EXPECT_EQ(Ring(), (std::vector<int32_t>{20}));
  EXPECT_EQ(Blocksize(20), 1000);
}

TEST_F(Memorytest, SortavailOrdersTheRingAndLeavesNoAdjacentBlocks) {
  // Fragment the region: many nodes of assorted sizes, freed in a scrambled
  // order, some of them neighbours.
  std::vector<std::pair<int32_t, int32_t>> nodes;
  uint32_t seed = 12345;
  auto next = [&seed] { seed = seed * 1103515245u + 12345u; return (seed >> 16) & 0x7fff; };
  for (int i = 0; i < 300; ++i) {
    int32_t s = 2 + static_cast<int32_t>(next() % 9);
    nodes.push_back({Getnode(s), s});
  }
  std::set<int32_t> freed;
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (next() % 3 == 0) continue;
    size_t j = (i * 7919) % nodes.size();
    if (freed.count(nodes[j].first)) continue;
    Freenode(nodes[j].first, nodes[j].second);
    for (int32_t w = 0; w < nodes[j].second; ++w) freed.insert(nodes[j].first + w);
  }
  int32_t used = Varused;
  Sortavail();
  EXPECT_EQ(Varused, used);
  std::vector<int32_t> ring = Ring();
  ASSERT_FALSE(ring.empty());
  EXPECT_TRUE(std::is_sorted(ring.begin(), ring.end()));
  EXPECT_EQ(Rover, ring.front());
  std::set<int32_t> freewords;
  for (int32_t p : ring) {
    EXPECT_FALSE(Isfreeblock(p + Blocksize(p))) << "block " << p << " has a free neighbour";
    for (int32_t w = p; w < p + Blocksize(p); ++w) freewords.insert(w);
  }
  // Every word freed, and the words still free at the bottom, are in the ring;
  // no busy node is.
  for (int32_t w : freed) EXPECT_TRUE(freewords.count(w)) << w;
  for (auto& n : nodes) {
    if (freed.count(n.first)) continue;
    for (int32_t w = 0; w < n.second; ++w) EXPECT_FALSE(freewords.count(n.first + w)) << n.first;
  }
  // A sorted ring still serves requests.
  EXPECT_NE(Getnode(4), 0);
}

TEST_F(Memorytest, CheckmemIsSilentOnHealthyMemory) {
  int32_t a = Getnode(5);
  Freenode(Getnode(7), 7);
  int32_t w = Getavail();
  Freeavail(Getavail());
  Clearterminal();
  Checkmem(false);
  EXPECT_EQ(Terminaltext(), "");
  (void)a;
  (void)w;
}

TEST_F(Memorytest, CheckmemReportsAFreeMarkOnABusyNode) {
  int32_t a = Getnode(6);
  ASSERT_EQ(a, 1014);
  Link(a) = Freemark;  // damage: a busy node that looks free
  Clearterminal();
  Checkmem(false);
  EXPECT_EQ(Terminaltext(), Pooltext(302) + "1014");
}

TEST_F(Memorytest, CheckmemReportsADamagedOneWordList) {
  int32_t a = Getavail(), b = Getavail();
  Link(b) = 0;
  Freeavail(b);
  Freeavail(a);
  Link(b) = static_cast<Halfword>(a);  // a cycle: a -> b -> a
  Clearterminal();
  Checkmem(false);
  EXPECT_EQ(Terminaltext(), Pooltext(299) + std::to_string(b));
  Link(b) = 0;
}

TEST_F(Memorytest, CheckmemReportsADamagedRing) {
  int32_t a = Getnode(10);
  Freenode(a, 10);
  Ringprev(20) = 5;  // the back link of the block after 1010 is wrong
  Clearterminal();
  Checkmem(false);
  // The ring walk stops at 1010, which is then also seen as a busy word
  // carrying the free mark.
  EXPECT_EQ(Terminaltext(), Pooltext(300) + "20\n" + Pooltext(302) + "1010");
}

TEST_F(Memorytest, CheckmemListsWordsThatBecameBusy) {
  Checkmem(false);  // the reference state
  int32_t a = Getnode(2);
  ASSERT_EQ(a, 1018);
  int32_t h = Getavail();
  ASSERT_EQ(h, 64986);  // below the high region of the previous check
  Clearterminal();
  Checkmem(true);
  EXPECT_EQ(Terminaltext(), Pooltext(303) + " 1018 1019 64986");
  Clearterminal();
  Checkmem(true);
  EXPECT_EQ(Terminaltext(), "\n" + Pooltext(303));  // nothing new since
}

TEST_F(Memorytest, SearchmemFindsEveryPlaceThatHoldsAPointer) {
  const int32_t p = 40000;  // no pointer or code of a fresh start has this value
  Link(100) = p;
  Info(Scratchword) = p;
  int32_t oldequiv = Equiv(5000);
  Equiv(5000) = p;
  int32_t oldsaveptr = Saveptr;
  Memoryword oldsave = Savestack[0];
  Saveptr = 1;
  Linkhalf(Savestack[0]) = p;
  Hyphlist[7] = p;
  Clearterminal();
  Searchmem(p);
  std::string expect = Pooltext(304) + "100)\n" + Pooltext(305) + std::to_string(Scratchword) + ")\n" +
                       Pooltext(499) + "5000)\n" + Pooltext(544) + "0)\n" + Pooltext(937) + "7)";
  EXPECT_EQ(Terminaltext(), expect);
  Hyphlist[7] = 0;
  Savestack[0] = oldsave;
  Saveptr = oldsaveptr;
  Equiv(5000) = static_cast<Halfword>(oldequiv);
}

}  // namespace
