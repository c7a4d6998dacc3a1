// The primitive table: every primitive under its name with its command and
// modifier, printed back under the same name, and the frozen copies.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "executive/primitives.h"
#include "foundation/fileio.h"
#include "foundation/memory.h"
#include "foundation/print.h"
#include "foundation/strings.h"
#include "harness.h"
#include "input/commands.h"
#include "input/eqtb.h"
#include "input/hash.h"
#include "input/savestack.h"
#include "output/fonts.h"

namespace {

using namespace vokharness;

using namespace vok;

// One expected row: s is the pool string of the name, while cmd and chr are what Eqtype and Equiv
// must give for its entry. An s below 256 is a one-character name.
struct Prim {
  int32_t s, cmd, chr;
};

// The primitive table as the rules list it: pool string, command, modifier.
std::vector<Prim> Primitivetable() {
  std::vector<Prim> t;
  // Adds n rows under one command whose strings and modifiers rise together, so it fits only where
  // both are consecutive. For example, run(374, 15, 75, 7282) gives strings 374 to 388 the
  // modifiers 7282 to 7296, and the next call carries on at 7297.
  auto run = [&](int32_t s, int32_t n, int32_t cmd, int32_t chr) {
    for (int32_t k = 0; k < n; ++k) t.push_back({s + k, cmd, chr + k});
  };
  run(374, 15, 75, 7282);
  run(389, 3, 76, 7297);
  run(396, 9, 72, 7813);
  run(418, 55, 73, 9663);
  run(476, 21, 74, 10230);
  const Prim singles[] = {
      {32, 64, 0},   {47, 44, 0},   {506, 45, 0},  {507, 90, 0},    {508, 40, 0},  {509, 41, 0},
      {510, 61, 0},  {511, 16, 0},  {502, 107, 0}, {512, 15, 0},    {513, 92, 0},  {503, 67, 0},
      {514, 62, 0},  {515, 102, 0}, {516, 88, 0},  {517, 77, 0},    {518, 32, 0},  {519, 36, 0},
      {520, 39, 0},  {328, 37, 0},  {349, 18, 0},  {521, 46, 0},    {522, 17, 0},  {523, 54, 0},
      {524, 91, 0},  {525, 34, 0},  {526, 65, 0},  {527, 103, 0},   {333, 55, 0},  {528, 63, 0},
      {406, 84, 0},  {529, 42, 0},  {530, 80, 0},  {531, 66, 0},    {532, 96, 0},  {533, 0, 256},
      {534, 98, 0},  {535, 109, 0}, {405, 71, 0},  {350, 38, 0},    {536, 33, 0},  {537, 56, 0},
      {538, 35, 0},  {595, 13, 256},
  };
  for (const Prim& p : singles) t.push_back(p);
  run(627, 2, 104, 0);
  run(629, 5, 110, 0);
  // The modifiers 0 to 3 are consecutive here but the strings are not, so run cannot produce these
  // rows.
  t.push_back({474, 89, 0});
  t.push_back({498, 89, 1});
  t.push_back({393, 89, 2});
  t.push_back({394, 89, 3});
  t.push_back({666, 79, 102});
  t.push_back({667, 79, 1});
  run(668, 2, 82, 0);
  t.push_back({670, 83, 1});
  t.push_back({671, 83, 3});
  t.push_back({672, 83, 2});
  run(673, 5, 70, 0);
  run(733, 6, 108, 0);
  run(754, 17, 105, 0);
  t.push_back({771, 106, 2});
  t.push_back({772, 106, 4});
  t.push_back({773, 106, 3});
  t.push_back({798, 87, 0});
  t.push_back({895, 4, 256});
  run(896, 2, 5, 257);
  run(967, 8, 81, 0);
  run(1022, 2, 14, 0);
  // String 1024 takes modifier 4 although it comes first; 1025 to 1028 take 0 to 3. The rows of
  // command 27 have the same shape.
  t.push_back({1024, 26, 4});
  run(1025, 4, 26, 0);
  t.push_back({1029, 27, 4});
  run(1030, 4, 27, 0);
  t.push_back({334, 28, 5});
  t.push_back({338, 29, 1});
  t.push_back({340, 30, 99});
  t.push_back({1051, 21, 1});
  t.push_back({1052, 21, 0});
  t.push_back({1053, 22, 1});
  t.push_back({1054, 22, 0});
  const Prim boxes[] = {{407, 20, 0}, {1055, 20, 1}, {1056, 20, 2}, {962, 20, 3},
                        {1057, 20, 4}, {964, 20, 5},  {1058, 20, 106}};
  for (const Prim& p : boxes) t.push_back(p);
  run(1059, 4, 31, 99);
  t.push_back({1077, 43, 1});
  t.push_back({1078, 43, 0});
  t.push_back({1087, 25, 12});
  t.push_back({1088, 25, 11});
  t.push_back({1089, 25, 10});
  run(1090, 2, 23, 0);
  run(1092, 2, 24, 0);
  t.push_back({45, 47, 1});
  t.push_back({347, 47, 0});
  run(1124, 2, 48, 0);
  run(863, 8, 50, 16);
  // The strings fall while the modifiers rise: 872 has 26 and 871 has 27.
  t.push_back({872, 50, 26});
  t.push_back({871, 50, 27});
  t.push_back({1126, 51, 0});
  t.push_back({875, 51, 1});
  t.push_back({876, 51, 2});
  t.push_back({858, 53, 0});
  t.push_back({859, 53, 2});
  t.push_back({860, 53, 4});
  t.push_back({861, 53, 6});
  run(1144, 6, 52, 0);
  run(873, 2, 49, 30);
  t.push_back({1168, 93, 1});
  t.push_back({1169, 93, 2});
  t.push_back({1170, 93, 4});
  run(1171, 4, 97, 0);
  run(1188, 2, 94, 0);
  run(1190, 7, 95, 0);
  // Strings 413 to 417 have modifiers 256 apart, from 8383 to 9407, and 410 to 412 have modifiers
  // 16 apart, so none of these form a run.
  const Prim codes[] = {{413, 85, 8383}, {417, 85, 9407}, {414, 85, 8639},
                        {415, 85, 8895}, {416, 85, 9151}, {475, 85, 9974},
                        {410, 86, 8335}, {411, 86, 8351}, {412, 86, 8367},
                        {938, 99, 0},    {950, 99, 1}};
  for (const Prim& p : codes) t.push_back(p);
  run(1214, 2, 78, 0);
  run(272, 3, 100, 0);
  t.push_back({1224, 100, 3});
  t.push_back({1225, 60, 1});
  t.push_back({1226, 60, 0});
  run(1227, 2, 58, 0);
  // These modifiers also stand under command 85, for strings 414 and 415. If those two numbers
  // move, both places must follow.
  t.push_back({1234, 57, 8639});
  t.push_back({1235, 57, 8895});
  run(1236, 4, 19, 0);
  t.push_back({1282, 59, 0});
  t.push_back({592, 59, 1});
  run(1283, 4, 59, 2);
  return t;
}

// The entry a document reaches under the name of pool string s.
int32_t Lookup(int32_t s) {
  // A one-character name has a fixed entry, found without the hash table: string 47 is at
  // Singlebase + 47.
  if (s < 256) return Singlebase + s;
  int32_t l = Length(s);
  // Idlookup takes a position and a length in Buffer, so the name is first copied to its start,
  // overwriting what stood there.
  for (int32_t k = 0; k < l; ++k) Buffer[k] = Strpool[Strstart[s] + k];
  return Idlookup(0, l);
}

class Primitivestest : public vokharness::Enginetest {};

// Goes both ways for each row: from the name to the entry and its meaning, then from command and
// modifier back to the printed name.
TEST_F(Primitivestest, EveryPrimitiveIsFoundUnderItsNameAndPrintsItBack) {
  const std::vector<Prim> table = Primitivetable();
  // Guards the list itself: a row lost or added while editing stops the test before anything is
  // compared.
  ASSERT_EQ(table.size(), 325u);
  std::set<int32_t> entries;
  for (const Prim& p : table) {
    int32_t e = Lookup(p.s);
    // Stops at a missing name, since the checks below would otherwise read the entry for undefined
    // names and report misleading differences.
    ASSERT_NE(e, Undefinedcs) << "primitive " << p.s << " (" << Pooltext(p.s) << ") not found";
    entries.insert(e);
    // One-character names were not looked up by their text, so there is no hash text to compare
    // for them.
    if (p.s >= 256) {
      EXPECT_EQ(Hashtext(e), p.s) << Pooltext(p.s) << " found under another string";
    }
    EXPECT_EQ(Eqtype(e), p.cmd) << Pooltext(p.s);
    EXPECT_EQ(Equiv(e), p.chr) << Pooltext(p.s);
    EXPECT_EQ(Eqlevel(e), Levelone) << Pooltext(p.s);
    std::string printed = Capture([&] { Printcmdchr(p.cmd, p.chr); });
    if (p.cmd == Cmdsetfont)
      EXPECT_EQ(printed, Pooltext(1223) + Pooltext(798));  // the null font by its file name
    else
      EXPECT_EQ(printed, Escaped(p.s)) << "command " << p.cmd << " modifier " << p.chr;
  }
  // A set keeps one copy of equal entries, so a smaller size than the table's means that two rows
  // led to the same entry.
  EXPECT_EQ(entries.size(), 325u);
  // Counted after the lookups, so it also shows that none of them entered a new name.
  EXPECT_EQ(Cscount, 322);  // every name but the three one-character ones
  EXPECT_TRUE(Nonewcontrol);
}

// A multi-letter primitive can only be typed when its name is made of letters.
TEST_F(Primitivestest, PrimitiveNamesAreLetterNames) {
  for (const Prim& p : Primitivetable()) {
    // The one-character names, strings 32, 45 and 47, are a space, a hyphen and a slash, which
    // need not be letters.
    if (p.s < 256) continue;
    std::string name = Pooltext(p.s);
    EXPECT_GE(name.size(), 2u) << "pool string " << p.s;
    for (unsigned char c : name)
      EXPECT_EQ(Equiv(Catcodebase + c), 11) << "pool string " << p.s << " \"" << name << "\"";
  }
}

TEST_F(Primitivestest, FrozenCopiesCarryTheNamesAndMeaningsOfTheirPrimitives) {
  struct Frozen {
    int32_t entry, s;
  };
  // Pairs each frozen entry with the pool string of the primitive it must match; Fontidbase is
  // paired with the null font's name in the same way.
  const Frozen frozen[] = {{Frozenrowend, 896}, {Frozenendgroup, 514}, {Frozenright, 874},
                           {Frozencondend, 771}, {Frozenrelax, 533},  {Fontidbase, 798}};
  for (const Frozen& f : frozen) {
    int32_t p = Lookup(f.s);
    EXPECT_EQ(Hashtext(f.entry), f.s);
    // The expected value is read from the live entry, so a change to a primitive's meaning needs
    // no change here. This holds only while the primitive has not been redefined.
    EXPECT_EQ(Eqtb[f.entry].intval, Eqtb[p].intval) << "frozen copy of " << Pooltext(f.s);
  }
  EXPECT_EQ(Eqtype(Fontidbase), Cmdsetfont);
  EXPECT_EQ(Equiv(Fontidbase), Nullfont);

  // The end of a v template and of a whole template: one name, two types.
  EXPECT_EQ(Hashtext(Frozenendv), 898);
  // Both entries bear string 898, so a search by name cannot tell them apart; the command does.
  EXPECT_EQ(Hashtext(Frozenendtemplate), 898);
  EXPECT_EQ(Eqtype(Frozenendv), Cmdendv);
  EXPECT_EQ(Eqtype(Frozenendtemplate), Cmdendtemplate);
  for (int32_t e : {Frozenendv, Frozenendtemplate}) {
    EXPECT_EQ(Equiv(e), Nulllist);
    EXPECT_EQ(Eqlevel(e), Levelone);
  }
  EXPECT_EQ(Capture([] { Showeqtb(Frozenendv); }), Escaped(898) + "=" + Pooltext(561));
  // Unlike the entry above, this one is shown with a colon after its meaning, and nothing follows
  // because its list is empty.
  EXPECT_EQ(Capture([] { Showeqtb(Frozenendtemplate); }), Escaped(898) + "=" + Escaped(1250) + ":");

  // Set up at start: protection, end of write, no-expansion marker.
  EXPECT_EQ(Hashtext(Frozenprotection), 1187);
  // This entry has a name but no meaning: its command stays the undefined one.
  EXPECT_EQ(Eqtype(Frozenprotection), Cmdundefined);
  EXPECT_EQ(Hashtext(Frozenendwrite), 1293);
  EXPECT_EQ(Eqtype(Frozenendwrite), Cmdoutercall);
  EXPECT_EQ(Equiv(Frozenendwrite), 0);
  EXPECT_EQ(Eqlevel(Frozenendwrite), Levelone);
  EXPECT_EQ(Hashtext(Frozennoexpandmarker), 500);
  EXPECT_EQ(Eqtype(Frozennoexpandmarker), Cmdnoexpandmarker);
}

TEST_F(Primitivestest, RedefiningAPrimitiveLeavesItsFrozenCopy) {
  // These are the strings behind Frozenrelax, Frozenendgroup and Frozenright, the three entries
  // examined after the loop.
  for (int32_t s : {533, 514, 874}) {
    int32_t p = Lookup(s);
    Eqdefine(p, Cmdletter, 'a');
    // Confirms that the redefinition took effect; without this, the checks of the frozen entries
    // would pass even if Eqdefine did nothing.
    EXPECT_EQ(Capture([&] { Showeqtb(p); }), Escaped(s) + "=" + Pooltext(563) + "a");
  }
  EXPECT_EQ(Capture([] { Showeqtb(Frozenrelax); }), Escaped(533) + "=" + Escaped(533));
  EXPECT_EQ(Capture([] { Showeqtb(Frozenendgroup); }), Escaped(514) + "=" + Escaped(514));
  EXPECT_EQ(Capture([] { Showeqtb(Frozenright); }), Escaped(874) + "=" + Escaped(874));
  // The table gives strings 873 and 874 the modifiers 30 and 31, so 31 is the original modifier of
  // 874.
  EXPECT_EQ(Equiv(Frozenright), 31);
}

TEST_F(Primitivestest, ParagraphEndAndWriteEntriesAreRecorded) {
  EXPECT_EQ(Parloc, Lookup(595));
  EXPECT_EQ(Hashtext(Parloc), 595);
  // A control sequence's token is its table position plus 4095, so Partoken must move whenever
  // Parloc does.
  EXPECT_EQ(Partoken, 4095 + Parloc);
  EXPECT_EQ(Eqtype(Parloc), Cmdparend);
  EXPECT_EQ(Writeloc, Lookup(592));
  EXPECT_EQ(Eqtype(Writeloc), Cmdextension);
  // The table gives string 592 modifier 1 under command 59, so Extwrite has to be 1.
  EXPECT_EQ(Equiv(Writeloc), Extwrite);
}

}  // namespace
