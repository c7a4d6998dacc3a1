// The hash table: home entries, overflow entries handed out from the top,
// coalescing chains, lookups that may not enter names, a string under
// construction surviving an entry, and the overflows.
#include <gtest/gtest.h>

#include <string>

#include "foundation/errors.h"
#include "foundation/fileio.h"
#include "foundation/initialize.h"
#include "foundation/strings.h"
#include "harness.h"
#include "input/commands.h"
#include "input/eqtb.h"
#include "input/hash.h"
#include "input/scanning.h"

namespace {

using namespace vok;
using namespace vokharness;

// The home entry of a name, by the rules' hash function.
int32_t Home(const std::string& name) {
  int32_t h = static_cast<unsigned char>(name[0]);
  for (std::size_t k = 1; k < name.size(); ++k) {
    h = 2 * h + static_cast<unsigned char>(name[k]);
    h %= 1777;
  }
  return 514 + h;
}

// Look up a name placed in Buffer at position 5 (not at 0, to see that j counts).
int32_t Look(const std::string& name) {
  for (std::size_t k = 0; k < name.size(); ++k) Buffer[5 + k] = static_cast<unsigned char>(name[k]);
  return Idlookup(5, static_cast<int32_t>(name.size()));
}

// Every test starts from empty tables (the string pool stays loaded) and
// may enter names.
class Hashtest : public vokharness::Enginetest {
 protected:
  void SetUp() override {
    Enginetest::SetUp();
    Initialize();
    Nonewcontrol = false;
  }
};

TEST_F(Hashtest, CollidingNamesTakeEntriesFromTheTopDown) {
  // "ac", "ba" and "c_" share one hash value: 2*97+99 = 2*98+97 = 2*99+95 = 293.
  ASSERT_EQ(Home("ac"), 807);
  ASSERT_EQ(Home("ba"), 807);
  ASSERT_EQ(Home("c_"), 807);
  int32_t strings = Strptr;
  EXPECT_EQ(Look("ac"), 807);
  EXPECT_EQ(Look("ba"), 7013);
  EXPECT_EQ(Look("c_"), 7012);
  EXPECT_EQ(Hashnext(807), 7013);
  EXPECT_EQ(Hashnext(7013), 7012);
  EXPECT_EQ(Hashnext(7012), 0);
  EXPECT_EQ(Hashused, 7012);
  EXPECT_EQ(Pooltext(Hashtext(807)), "ac");
  EXPECT_EQ(Pooltext(Hashtext(7013)), "ba");
  EXPECT_EQ(Pooltext(Hashtext(7012)), "c_");
  EXPECT_EQ(Cscount, 3);
  EXPECT_EQ(Strptr, strings + 3);

  // Found again: nothing new.
  EXPECT_EQ(Look("ba"), 7013);
  EXPECT_EQ(Look("ac"), 807);
  EXPECT_EQ(Cscount, 3);
  EXPECT_EQ(Strptr, strings + 3);
}

TEST_F(Hashtest, LongNamesReduceTheHashAsTheyGo) {
  // Forty letters would overflow 32 bits if the hash were reduced only at the end.
  const std::string names[] = {"abcdefghijkl", std::string(40, 'z'), "Qx"};
  for (const std::string& n : names) {
    int32_t p = Look(n);
    EXPECT_EQ(p, Home(n)) << n;
    EXPECT_EQ(Pooltext(Hashtext(p)), n);
  }
}

TEST_F(Hashtest, ChainsCoalesceThroughOverflowEntries) {
  // Let overflow entries come from the home area: "ba" takes 814, the home
  // entry of "dd" (2*100+100 = 300).
  Hashused = 815;
  ASSERT_EQ(Home("dd"), 814);
  EXPECT_EQ(Look("ac"), 807);
  EXPECT_EQ(Look("ba"), 814);
  EXPECT_EQ(Look("dd"), 813);  // its home is taken by another chain: linked at that chain's end
  EXPECT_EQ(Hashnext(814), 813);
  EXPECT_EQ(Look("c_"), 812);  // the chain of "ac" now runs through 814 and 813
  EXPECT_EQ(Hashnext(813), 812);
  EXPECT_EQ(Look("dd"), 813);
  EXPECT_EQ(Look("c_"), 812);
  EXPECT_EQ(Look("ba"), 814);
  EXPECT_EQ(Cscount, 4);
}

TEST_F(Hashtest, WithoutEnteringAnUnknownNameIsUndefined) {
  Look("ac");
  Nonewcontrol = true;
  int32_t strings = Strptr;
  int32_t pool = Poolptr;
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(Look("ba"), Undefinedcs);
    EXPECT_EQ(Look("zq"), Undefinedcs);
  }
  EXPECT_EQ(Look("ac"), 807);
  EXPECT_EQ(Cscount, 1);
  EXPECT_EQ(Strptr, strings);
  EXPECT_EQ(Poolptr, pool);
  EXPECT_EQ(Hashnext(807), 0);
  EXPECT_EQ(Hashused, 7014);
}

TEST_F(Hashtest, StringUnderConstructionContinuesAfterTheNewName) {
  Strroom(3);
  Appendchar('x');
  Appendchar('y');
  Appendchar('z');
  int32_t p = Look("newname");
  EXPECT_EQ(Pooltext(Hashtext(p)), "newname");
  ASSERT_EQ(Curlength(), 3);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Strpool) + Strstart[Strptr], 3), "xyz");
  Appendchar('!');
  EXPECT_EQ(Pooltext(Makestring()), "xyz!");
}

TEST_F(Hashtest, TooManyNamesStopTheRun) {
  Interaction = Interactionbatch;
  Look("ac");
  Hashused = Hashbase;  // no free entry left below
  EXPECT_THROW(Look("ba"), Jumpoutsignal);
  EXPECT_EQ(History, Historyfatal);
}

TEST_F(Hashtest, NoPoolRoomForTheNameStopsTheRun) {
  Interaction = Interactionbatch;
  int32_t pool = Poolptr;
  Poolptr = Poolcapacity - 1;
  Strstart[Strptr] = Poolptr;  // nothing under construction
  EXPECT_THROW(Look("ac"), Jumpoutsignal);
  Strstart[Strptr] = pool;
  Poolptr = pool;
}

TEST_F(Hashtest, PrimitiveEntersNamesAsTheirPoolStrings) {
  int32_t strings = Strptr;
  Primitive(533, Cmdrelax, 256);
  int32_t p = Curval;
  EXPECT_EQ(Hashtext(p), 533);
  EXPECT_EQ(Strptr, strings);  // the copy made by the lookup is dropped again
  EXPECT_EQ(Eqtype(p), Cmdrelax);
  EXPECT_EQ(Equiv(p), 256);
  EXPECT_EQ(Eqlevel(p), Levelone);
  EXPECT_EQ(p, Home(Pooltext(533)));

  Primitive('!', Cmdotherchar, 7);
  EXPECT_EQ(Curval, Singlebase + '!');
  EXPECT_EQ(Eqtype(Singlebase + '!'), Cmdotherchar);
  EXPECT_EQ(Equiv(Singlebase + '!'), 7);
  EXPECT_EQ(Cscount, 1);
}

}  // namespace
