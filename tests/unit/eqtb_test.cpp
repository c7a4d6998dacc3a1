// The table of equivalents: its fixed layout, the start values, the display
// of one entry per region, parameter names, diagnostics and the clock.
#include <gtest/gtest.h>

#include <string>

#include "foundation/errors.h"
#include "foundation/initialize.h"
#include "foundation/memory.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "foundation/strings.h"
#include "harness.h"
#include "input/commands.h"
#include "input/eqtb.h"
#include "input/hash.h"
#include "input/savestack.h"
#include "output/fonts.h"
#include "platform/platform.h"

namespace {

using namespace vokharness;

using namespace vok;

// Runs Showeqtb under Capture, so that the printed form of one table entry comes back as a string
// that can be compared.
std::string Show(int32_t n) {
  return Capture([n] { Showeqtb(n); });
}

// Adds nothing to the base setup, so its tests run on the tables as Enginetest prepares them,
// while Initialstatetest starts them afresh.
class Eqtbtest : public vokharness::Enginetest {};

// The tables as Initialize leaves them (before the primitives are entered).
class Initialstatetest : public vokharness::Enginetest {
 protected:
  // The base setup has to come first: Initialize then overwrites the tables, and the tests see its
  // start values rather than anything entered during the base setup.
  void SetUp() override {
    Enginetest::SetUp();
    Initialize();
  }
};

// The regions follow one another without gaps; their bases are part of the
// format file's layout.
TEST(Eqtblayout, RegionsHaveTheirFixedBasesAndSizes) {
  struct Region {
    int32_t base, size;
  };
  // The order of the rows matters, since each base is checked against the end of the row before
  // it. Inserting or resizing a region shifts all bases after it and so changes the layout of the
  // format file.
  const Region regions[] = {
      {Activebase, 256},    {Singlebase, 256},   {Nullcs, 1},           {Hashbase, 6500},
      {Frozenprotection, 10}, {Fontidbase, 257}, {Undefinedcs, 1},      {Glueparbase, 18},
      {Skipregbase, 256},   {Muskipregbase, 256}, {loc::Parlineshape, 1}, {Toksparbase, 9},
      {Toksregbase, 256},   {Boxregbase, 256},   {Curfontloc, 1},       {Mathfontbase, 48},
      {Catcodebase, 256},   {Lowercasebase, 256}, {Uppercasebase, 256}, {Spacefactorbase, 256},
      {Mathcodebase, 256},  {Intparbase, 55},    {Countregbase, 256},   {Delimcodebase, 256},
      {Dimenparbase, 21},   {Dimenregbase, 256},
  };
  // Entries are numbered from 1. The sum runs 1 + 256 = 257 for Singlebase, 257 + 256 = 513 for
  // Nullcs, 513 + 1 = 514 for Hashbase, and so on; a gap or an overlap shows up at the first base
  // that differs from the running total.
  int32_t next = 1;
  for (const Region& r : regions) {
    EXPECT_EQ(r.base, next);
    next = r.base + r.size;
  }
  // After the last region the total is one past the final entry: Dimenregbase is 10251, and 10251
  // + 256 = 10507.
  EXPECT_EQ(next, Eqtbsize + 1);
  EXPECT_EQ(Eqtbsize, 10506);
  EXPECT_EQ(Hashbase, 514);
  EXPECT_EQ(Undefinedcs, 7281);
  EXPECT_EQ(Catcodebase, 8383);
  EXPECT_EQ(Intparbase, 9663);
  EXPECT_EQ(Dimenparbase, 10230);
  // One element more than Eqtbsize, because index 0 exists in the array although no region covers
  // it.
  EXPECT_EQ(sizeof(Eqtb) / sizeof(Eqtb[0]), 10507u);
  // Separate levels exist just for the entries from Intparbase on, whose whole word is taken by an
  // integer or a dimension: 10506 - 9663 + 1 = 844, at one byte each.
  EXPECT_EQ(sizeof(Xeqlevel), 844u);
}

// Each parameter group is numbered consecutively in the order of the rules.
TEST(Eqtblayout, ParametersAreNumberedInOrder) {
  // The position in each list is the expected offset from the base of its group, so a new
  // parameter must be entered here at the same place as in the numbering.
  const int32_t glue[] = {
      loc::Parlinegapglue, loc::Parbaselineglue, loc::Parparagraphglue,
      loc::Pardisplayaboveglue, loc::Pardisplaybelowglue, loc::Pardisplayaboveshortglue,
      loc::Pardisplaybelowshortglue, loc::Parleftedgeglue, loc::Parrightedgeglue,
      loc::Parpagetopglue, loc::Parsplittopglue, loc::Parcolumnglue, loc::Parinterwordglue,
      loc::Parextraspaceglue, loc::Parfinalfillglue, loc::Parmathspaceone,
      loc::Parmathspacetwo, loc::Parmathspacethree};
  const int32_t toks[] = {
      loc::Paroutputroutine, loc::Parparagraphstarttoks, loc::Parmathstarttoks,
      loc::Pardisplaystarttoks, loc::Parhboxstarttoks, loc::Parvboxstarttoks,
      loc::Parjobstarttoks, loc::Parafterrowtoks, loc::Parerrorhelp};
  const int32_t ints[] = {
      loc::Parfirstpassthreshold, loc::Parsecondpassthreshold, loc::Parperlinecost,
      loc::Pardiscbreakpenalty, loc::Paremptydiscpenalty, loc::Parfirstlinepenalty,
      loc::Parlastlinepenalty, loc::Pardisplaylastlinepenalty, loc::Pardiscendedlinepenalty,
      loc::Parbinarypenalty, loc::Parrelationpenalty, loc::Pardisplayabovepenalty,
      loc::Pardisplaybelowpenalty, loc::Parbetweenlinespenalty, loc::Partwohyphensdemerits,
      loc::Parhyphenlastdemerits, loc::Parfitnessjumpdemerits, loc::Parmagnification,
      loc::Pardelimiterratio, loc::Parlinecountdelta, loc::Parclocktime, loc::Parclockday,
      loc::Parclockmonth, loc::Parclockyear, loc::Parboxbreadthlimit, loc::Parboxdepthlimit,
      loc::Parhorizbadness, loc::Parvertbadness, loc::Parpauseperline,
      loc::Partraceonterminal, loc::Partracemacros, loc::Parmemorystats,
      loc::Partraceparagraphs, loc::Partracepages, loc::Partraceshipout,
      loc::Parlostchartrace, loc::Parcommandtrace, loc::Partracerestores,
      loc::Parhyphenatecapitals, loc::Parpagebreakpenalty, loc::Parmaxdeadcycles,
      loc::Parhanglines, loc::Parinsertioncost, loc::Parglobaloverride, loc::Parcurfamily,
      loc::Parescapeprintchar, loc::Parnewfonthyphenchar, loc::Parnewfontskewchar,
      loc::Parlinetermchar, loc::Parprintlinebreakchar, loc::Parlanguagecode,
      loc::Parminlettersbeforehyphen, loc::Parminlettersafterhyphen,
      loc::Parkeepinsertions, loc::Parerrorcontextlevels};
  const int32_t dimens[] = {
      loc::Parindentwidth, loc::Parmathnodewidth, loc::Parlinegaplimit, loc::Parlinewidth,
      loc::Parpageheight, loc::Parpagemaxdepth, loc::Parsplitdepthlimit,
      loc::Parvboxdepthlimit, loc::Parhorizfuzz, loc::Parvertfuzz, loc::Pardelimiterslack,
      loc::Parnulldelimiterwidth, loc::Parscriptgap, loc::Parprecedinglinewidth,
      loc::Pardisplaylinewidth, loc::Pardisplayshift, loc::Paroverfullmarkwidth,
      loc::Parhangwidth, loc::Parpagehoffset, loc::Parpagevoffset, loc::Parextrastretch};
  // Checks the length against the declared size of the group and then each number against base +
  // k. For example, Parmagnification stands at index 17 of the integers, which gives 9663 + 17 =
  // 9680.
  auto consecutive = [](const int32_t* p, int32_t n, int32_t base, int32_t count) {
    EXPECT_EQ(n, count);
    for (int32_t k = 0; k < n; ++k) EXPECT_EQ(p[k], base + k) << "parameter " << k;
  };
  // The lengths are written by hand and must change together with the lists; a number larger than
  // its list would make the loop read past the array.
  consecutive(glue, 18, Glueparbase, Glueparsize);
  consecutive(toks, 9, Toksparbase, Toksparsize);
  consecutive(ints, 55, Intparbase, Intparsize);
  consecutive(dimens, 21, Dimenparbase, Dimenparsize);
  // Landmarks the other parts name by number.
  EXPECT_EQ(loc::Parmagnification, 9680);
  EXPECT_EQ(loc::Parescapeprintchar, 9708);
  EXPECT_EQ(loc::Parlinetermchar, 9711);
  EXPECT_EQ(loc::Parextrastretch, 10250);
}

TEST_F(Initialstatetest, StartValuesOfCodesAndParameters) {
  // The letter a and its capital.
  EXPECT_EQ(Equiv(Catcodebase + 'a'), 11);
  EXPECT_EQ(Equiv(Lowercasebase + 'a'), 'a');
  EXPECT_EQ(Equiv(Uppercasebase + 'a'), 'A');
  // The low byte is the character and the hexadecimal digit above it the family: 0x7161 is family
  // 1 with character 0x61, the letter a. The digit 7 below gets 0x7037, which is family 0 with
  // character 0x37.
  EXPECT_EQ(Equiv(Mathcodebase + 'a'), 0x7161);
  EXPECT_EQ(Equiv(Spacefactorbase + 'a'), 1000);
  EXPECT_EQ(Equiv(Spacefactorbase + 'A'), 999);
  // The lowercase table maps a capital to its small letter, while a capital in the uppercase table
  // maps to itself. A character that is no letter has 0 in the lowercase table, as the plus sign
  // shows.
  EXPECT_EQ(Equiv(Lowercasebase + 'A'), 'a');
  EXPECT_EQ(Equiv(Uppercasebase + 'Z'), 'Z');
  EXPECT_EQ(Equiv(Mathcodebase + 'Z'), 0x7100 + 'Z');
  // Digits, other characters and the special categories.
  EXPECT_EQ(Equiv(Mathcodebase + '7'), 0x7037);
  EXPECT_EQ(Equiv(Catcodebase + '7'), 12);
  EXPECT_EQ(Equiv(Mathcodebase + '+'), '+');
  EXPECT_EQ(Equiv(Lowercasebase + '+'), 0);
  struct Cat {
    int32_t c, cat;
  };
  // In ASCII the codes 0, 13, 32, 37, 92 and 127 are null, carriage return, space, percent sign,
  // backslash and delete. The bracket and character 200 stand for characters without a special
  // role, which get 12 like the digits.
  const Cat cats[] = {{0, 9}, {13, 5}, {32, 10}, {37, 14}, {92, 0}, {127, 15}, {'[', 12}, {200, 12}};
  for (const Cat& c : cats) EXPECT_EQ(Equiv(Catcodebase + c.c), c.cat) << "character " << c.c;
  // Ties two start values together: the line end parameter is 13 and the escape parameter 92, so
  // the characters they name must carry the categories 5 and 0 from the list above. Changing one
  // side alone breaks the match.
  EXPECT_EQ(Equiv(Catcodebase + Parlinetermchar()), 5);
  EXPECT_EQ(Equiv(Catcodebase + Parescapeprintchar()), 0);
  // Eq types of the code tables and the other data entries.
  for (int32_t p : {Catcodebase, Mathcodebase + 255, Curfontloc, Mathfontbase + 47}) {
    EXPECT_EQ(Eqtype(p), Cmddata);
    EXPECT_EQ(Eqlevel(p), Levelone);
    // Compares two truth values, so one line covers both outcomes: the font entries must hold 0,
    // while Catcodebase (character 0, category 9) and the last math code must hold something else.
    EXPECT_EQ(Equiv(p) == 0, p != Catcodebase && p != Mathcodebase + 255);
  }
  // Integer parameters.
  EXPECT_EQ(Parmagnification(), 1000);
  EXPECT_EQ(Parsecondpassthreshold(), 10000);
  EXPECT_EQ(Parhanglines(), 1);
  EXPECT_EQ(Parmaxdeadcycles(), 25);
  EXPECT_EQ(Parescapeprintchar(), 92);
  EXPECT_EQ(Parlinetermchar(), 13);
  EXPECT_EQ(Parfirstpassthreshold(), 0);
  EXPECT_EQ(Intval(Eqtb[Countregbase + 255]), 0);
  // Delimiter codes: none but the full stop.
  EXPECT_EQ(Intval(Eqtb[Delimcodebase + '.']), 0);
  // Zero is a valid delimiter code, the one the full stop has, so a character without a delimiter
  // is marked by -1 instead.
  EXPECT_EQ(Intval(Eqtb[Delimcodebase + 'a']), -1);
  EXPECT_EQ(Intval(Eqtb[Delimcodebase + 255]), -1);
  EXPECT_EQ(Intval(Eqtb[Dimenregbase + 255]), 0);
  // ASSERT ends the test at the first wrong level, where EXPECT could report up to 844 failures.
  for (int32_t k = Intparbase; k <= Eqtbsize; ++k) ASSERT_EQ(Xeqlevel[k], Levelone) << k;
}

TEST_F(Initialstatetest, StartValuesOfGlueBoxesAndUndefinedEntries) {
  for (int32_t p : {Glueparbase, loc::Parmathspacethree, Skipregbase + 100, Muskipregbase + 255}) {
    EXPECT_EQ(Eqtype(p), Cmdglueref);
    EXPECT_EQ(Equiv(p), Zeroglue);
    EXPECT_EQ(Eqlevel(p), Levelone);
  }
  // The glue entries are 18 parameters, 256 skip registers and 256 muskip registers, together 530.
  // Each shares the one zero spec and must be counted, or the spec could be released while entries
  // still point to it.
  EXPECT_EQ(Specrefcount(Zeroglue), 531);  // one owner plus the 530 glue entries
  for (int32_t g : {Gluestretchorder1, Gluestretchorder2, Gluestretchshrink1, Gluenegstretch1})
    EXPECT_EQ(Specrefcount(g), 1);
  EXPECT_EQ(Eqtype(loc::Parlineshape), Cmdshaperef);
  EXPECT_EQ(Eqtype(Boxregbase + 255), Cmdboxref);
  EXPECT_EQ(Equiv(Boxregbase + 255), 0);
  // Undefined: exact copies of Undefinedcs, level 0.
  for (int32_t p : {Activebase, Singlebase + 'x', Nullcs, Hashbase + 6499, Fontidbase + 1,
                    Undefinedcs, loc::Paroutputroutine, Toksregbase + 255}) {
    // Token list parameters and registers start out undefined as well, which is how an empty one
    // is stored. The sample uses Fontidbase + 1 because Fontidbase itself already belongs to the
    // null font.
    EXPECT_EQ(Eqtype(p), Cmdundefined) << p;
    EXPECT_EQ(Equiv(p), 0) << p;
    EXPECT_EQ(Eqlevel(p), Levelzero) << p;
  }
}

TEST_F(Initialstatetest, StartValuesOfMemoryFontsAndCounters) {
  // One free block 20..1019 alone on the ring.
  EXPECT_EQ(Rover, 20);
  // The free block carries Freemark in its link. As the sole block on the doubly linked ring it is
  // its own successor and predecessor.
  EXPECT_EQ(Link(20), Freemark);
  EXPECT_EQ(Blocksize(20), 1000);
  EXPECT_EQ(Ringnext(20), 20);
  EXPECT_EQ(Ringprev(20), 20);
  // The free block covers words 20 to 1019, so low memory ends at word 1020, right behind it. High
  // memory starts at 64987 and runs to 65000.
  EXPECT_EQ(Lomemmax, 1020);
  EXPECT_EQ(Himemmin, 64987);
  EXPECT_EQ(Memend, 65000);
  // Words 0 to 19, below the free block, count as in use from the start.
  EXPECT_EQ(Varused, 20);
  EXPECT_EQ(Stretch(Gluestretchshrink1), 65536);
  EXPECT_EQ(Shrinkorder(Gluestretchshrink1), 1);
  EXPECT_EQ(Stretch(Gluenegstretch1), -65536);
  EXPECT_EQ(Stretchorder(Gluestretchorder2), 2);
  EXPECT_EQ(Width(Zeroglue), 0);
  EXPECT_EQ(Info(Omittemplate), Tokenendtemplate);
  EXPECT_EQ(Link(Endspan), 256);
  EXPECT_EQ(Linenumber(Activehead), 65535);
  // The list of insertions is a ring, so an empty one is a head linked to itself. Its subtype 255
  // lies above the class of any insertion node, since class 255 makes an adjustment node instead.
  EXPECT_EQ(Link(Pageinserthead), Pageinserthead);
  EXPECT_EQ(Subtype(Pageinserthead), 255);
  EXPECT_EQ(Nodetype(Pagelisthead), Gluenode);
  // The null font: no characters, seven zero parameters.
  EXPECT_GT(Fontbc[Nullfont], Fontec[Nullfont]);
  EXPECT_EQ(Fontparams[Nullfont], 7);
  for (int32_t k = 1; k <= 7; ++k) EXPECT_EQ(Fontparam(Nullfont, k), 0);
  EXPECT_EQ(Fontname[Nullfont], 798);
  EXPECT_EQ(Hyphenchar[Nullfont], '-');
  // Here -1 means that there is no skew character, since 0 would be a character code. In the same
  // way 256 for Fontbchar lies just outside the range 0 to 255 and so matches no character.
  EXPECT_EQ(Skewchar[Nullfont], -1);
  EXPECT_EQ(Fontbchar[Nullfont], 256);
  // The seven parameters of the null font take up the first seven words of font memory, so the
  // next font would start at word 7.
  EXPECT_EQ(Fmemptr, 7);
  // Hash bookkeeping and the save stack.
  EXPECT_EQ(Hashused, Frozenprotection);
  EXPECT_EQ(Curlevel, Levelone);
  EXPECT_EQ(Saveptr, 0);
  EXPECT_EQ(Interaction, Interactionerrorstop);
}

// A second Initialize (before a format is loaded) gives the same tables,
// whatever happened to them in between.
TEST(Eqtbinitialize, SecondRunGivesTheSameTables) {
  // This test has no fixture, so it makes its own first run; the tables of that run are the
  // reference for the second.
  Initialize();
  // The high memory words in use after the start: 65000 - 64987 + 1 = 14.
  EXPECT_EQ(Dynused, 14);
  // Static, because arrays of this size could overflow the stack.
  static Memoryword eqtb[Eqtbsize + 1];
  static Memoryword mem[Memcapacity];
  static Hashentry hash[Hashentries];
  std::copy(Eqtb, Eqtb + Eqtbsize + 1, eqtb);
  std::copy(Mem, Mem + Memcapacity, mem);
  std::copy(Hash, Hash + Hashentries, hash);
  // Disturb a few things, then start again.
  Equiv(Catcodebase + 'a') = 12;
  Parmagnification() = 2000;
  Specrefcount(Zeroglue) = 7;
  Xeqlevel[Intparbase + 3] = 5;
  Hashtext(900) = 300;
  Initialize();
  for (int32_t k = 1; k <= Eqtbsize; ++k) ASSERT_EQ(Eqtb[k].intval, eqtb[k].intval) << "entry " << k;
  // Words 1021 to 64986 lie between low and high memory and belong to neither, so they are left
  // out of the comparison.
  for (int32_t k = 0; k < Memcapacity; ++k)
    if (k < 1021 || k >= 64987) {
      ASSERT_EQ(Mem[k].intval, mem[k].intval) << "word " << k;
    }
  for (int32_t k = 0; k < Hashentries; ++k) {
    ASSERT_EQ(Hash[k].text, hash[k].text);
    ASSERT_EQ(Hash[k].next, hash[k].next);
  }
  // The levels were not copied beforehand, so the one that was disturbed is checked against its
  // known start value, as is the reference count after it.
  EXPECT_EQ(Xeqlevel[Intparbase + 3], 1);
  EXPECT_EQ(Specrefcount(Zeroglue), 531);
}

TEST_F(Eqtbtest, ShowsEntriesOfEveryRegion) {
  // Control sequences.
  EXPECT_EQ(Show(0), "?");
  // Numbers on either side of the table print a question mark instead of reading outside it; the
  // valid range is 1 to Eqtbsize.
  EXPECT_EQ(Show(Eqtbsize + 1), "?");
  // An active character is shown bare, whereas a single-character control sequence such as the one
  // for the hyphen gets the escape character in front.
  EXPECT_EQ(Show(Activebase + '~'), "~=" + Pooltext(1246));
  EXPECT_EQ(Show(Frozenrelax), Escaped(533) + "=" + Escaped(533));
  EXPECT_EQ(Show(Singlebase + '-'), "\\-=" + Escaped(45));
  // Makes the entry a macro by hand: the type says how Equiv is to be read, here as a stored token
  // list, which is then printed after the colon.
  Eqtype(Singlebase + 'q') = Cmdcall;
  Equiv(Singlebase + 'q') = static_cast<Halfword>(Storedletters("abc"));
  EXPECT_EQ(Show(Singlebase + 'q'), "\\q=" + Pooltext(1247) + ":abc");
  Eqtype(Activebase + 'm') = Cmdcall;
  // Forty letters exceed what is shown of a token list: 32 of them appear, followed by the mark
  // from string 552.
  Equiv(Activebase + 'm') = static_cast<Halfword>(Storedletters(std::string(40, 'x')));
  EXPECT_EQ(Show(Activebase + 'm'), "m=" + Pooltext(1247) + ":" + std::string(32, 'x') + Escaped(552));
  EXPECT_EQ(Show(Fontidbase), Escaped(798) + "=" + Pooltext(1223) + Pooltext(798));
  // Glue.
  EXPECT_EQ(Show(loc::Parbaselineglue), Escaped(375) + "=0.0" + Pooltext(395));
  // Math glue prints with the unit from string 335, ordinary glue with the one from 395. The math
  // space parameters and the muskip registers use the former, though both kinds share the same
  // zero spec here.
  EXPECT_EQ(Show(loc::Parmathspacetwo), Escaped(390) + "=0.0" + Pooltext(335));
  EXPECT_EQ(Show(Skipregbase + 5), Escaped(393) + "5=0.0" + Pooltext(395));
  Equiv(Skipregbase + 6) = Gluestretchorder1;
  // A stretch component is printed after its own separator, with the unit of its order in place of
  // the ordinary one. Shrink is zero in this spec and is left out.
  EXPECT_EQ(Show(Skipregbase + 6), Escaped(393) + "6=0.0" + Pooltext(395) + Pooltext(310) + "1.0" + Pooltext(309));
  EXPECT_EQ(Show(Muskipregbase + 2), Escaped(394) + "2=0.0" + Pooltext(335));
  // The paragraph shape.
  EXPECT_EQ(Show(loc::Parlineshape), Escaped(406) + "=0");
  // Just the number of lines is shown, read from Info of the shape node, so the rest of the node
  // can stay unset. Without a shape the number is 0.
  int32_t shape = Getnode(7);
  Info(shape) = 3;
  Equiv(loc::Parlineshape) = static_cast<Halfword>(shape);
  EXPECT_EQ(Show(loc::Parlineshape), Escaped(406) + "=3");
  // Token lists.
  EXPECT_EQ(Show(loc::Paroutputroutine), Escaped(396) + "=");
  Equiv(loc::Parerrorhelp) = static_cast<Halfword>(Storedletters("help"));
  EXPECT_EQ(Show(loc::Parerrorhelp), Escaped(404) + "=help");
  EXPECT_EQ(Show(Toksregbase + 3), Escaped(405) + "3=");
  Equiv(Toksregbase + 255) = static_cast<Halfword>(Storedletters("t"));
  EXPECT_EQ(Show(Toksregbase + 255), Escaped(405) + "255=t");
  // Boxes.
  EXPECT_EQ(Show(Boxregbase + 7), Escaped(407) + "7=" + Pooltext(408));
  // Fonts.
  EXPECT_EQ(Show(Curfontloc), Pooltext(409) + "=" + Escaped(798));
  // The 48 math font entries are three runs of 16 families, one for each size. The size chooses
  // the name, 410, 411 or 412, and the number printed is the family within its run.
  EXPECT_EQ(Show(Mathfontbase + 3), Escaped(410) + "3=" + Escaped(798));
  EXPECT_EQ(Show(Mathfontbase + Sizescript + 15), Escaped(411) + "15=" + Escaped(798));
  EXPECT_EQ(Show(Mathfontbase + Sizescriptscript), Escaped(412) + "0=" + Escaped(798));
  // Code tables.
  EXPECT_EQ(Show(Catcodebase + 'a'), Escaped(413) + "97=11");
  EXPECT_EQ(Show(Lowercasebase + 'A'), Escaped(414) + "65=97");
  EXPECT_EQ(Show(Uppercasebase + 'a'), Escaped(415) + "97=65");
  EXPECT_EQ(Show(Spacefactorbase + 'A'), Escaped(416) + "65=999");
  // The same code as 0x7161, in decimal: 7 * 4096 + 256 + 97 = 29025.
  EXPECT_EQ(Show(Mathcodebase + 'a'), Escaped(417) + "97=29025");
  // 32768 no longer fits a signed 16-bit number, so this makes sure that the value is printed as
  // positive.
  Equiv(Mathcodebase + '~') = 32768;
  EXPECT_EQ(Show(Mathcodebase + '~'), Escaped(417) + "126=32768");
  // Integers.
  EXPECT_EQ(Show(loc::Parmagnification), Escaped(435) + "=1000");
  Intval(Eqtb[Countregbase + 10]) = -5;
  EXPECT_EQ(Show(Countregbase + 10), Escaped(474) + "10=-5");
  EXPECT_EQ(Show(Delimcodebase + 'a'), Escaped(475) + "97=-1");
  EXPECT_EQ(Show(Delimcodebase + '.'), Escaped(475) + "46=0");
  // Dimensions.
  Parlinewidth() = 3 * 65536 + 32768;
  EXPECT_EQ(Show(loc::Parlinewidth), Escaped(479) + "=3.5" + Pooltext(395));
  Intval(Eqtb[Dimenregbase + 200]) = -65536;
  EXPECT_EQ(Show(Dimenregbase + 200), Escaped(498) + "200=-1.0" + Pooltext(395));
  // The last valid entry is dimension register 255; one number further gives the question mark
  // tested at the start.
  EXPECT_EQ(Show(Eqtbsize), Escaped(498) + "255=0.0" + Pooltext(395));
}

TEST_F(Eqtbtest, ParameterNamesAndTheirFallBacks) {
  EXPECT_EQ(Capture([] { Printparam(0); }), Escaped(418));
  // Printparam takes the offset within the integer parameters, not the table position, so 54 is
  // the last of the 55 names. An offset outside 0 to 54 prints the fallback text without an escape
  // character.
  EXPECT_EQ(Capture([] { Printparam(54); }), Escaped(472));
  EXPECT_EQ(Capture([] { Printparam(55); }), Pooltext(473));
  EXPECT_EQ(Capture([] { Printparam(-1); }), Pooltext(473));
  EXPECT_EQ(Capture([] { Printlengthp(20); }), Escaped(496));
  EXPECT_EQ(Capture([] { Printlengthp(21); }), Pooltext(497));
  // A negative value means that no escape character is printed, which leaves the bare name. It is
  // set last because the checks above expect the prefix.
  Parescapeprintchar() = -1;
  EXPECT_EQ(Capture([] { Printparam(1); }), Pooltext(419));
}

TEST_F(Eqtbtest, DiagnosticsGoToTheLogOnlyUnlessTracedOnTheTerminal) {
  // Terminal only (no log yet): nothing changes.
  History = Historyspotless;
  // With the terminal as the sole destination there is no log to divert to, so the output stays
  // where it is and History is not raised.
  Begindiagnos();
  EXPECT_EQ(Selector, Selectortermonly);
  Enddiagnosti(false);
  EXPECT_EQ(Selector, Selectortermonly);
  EXPECT_EQ(History, Historyspotless);

  Openlog();
  ASSERT_EQ(Selector, Selectortermandlog);
  Begindiagnos();
  EXPECT_EQ(Selector, Selectorlogonly);
  EXPECT_EQ(History, Historywarning);
  Print(1247);
  Enddiagnosti(true);
  EXPECT_EQ(Selector, Selectortermandlog);
  // The first line end closes the line that Print left open, the second is the blank line asked
  // for by the argument true.
  EXPECT_EQ(Logtext(), Pooltext(1247) + "\n\n");
  EXPECT_EQ(Terminaltext(), "");

  History = Historyerror;
  Begindiagnos();
  EXPECT_EQ(History, Historyerror);
  Enddiagnosti(false);

  // With tracing on the terminal switched on, the diversion and the change of History are both
  // left out, because the output is visible anyway.
  Partraceonterminal() = 1;
  History = Historyspotless;
  Begindiagnos();
  EXPECT_EQ(Selector, Selectortermandlog);
  EXPECT_EQ(History, Historyspotless);
  Enddiagnosti(false);
}

TEST_F(Eqtbtest, EndOfDiagnosticEndsOnlyAPartLine) {
  Selector = Selectortermonly;
  // Empties the captured text, so that each comparison below sees just the output since the last
  // call.
  Clearterminal();
  Begindiagnos();
  Enddiagnosti(false);
  EXPECT_EQ(Terminaltext(), "");
  Begindiagnos();
  Enddiagnosti(true);
  EXPECT_EQ(Terminaltext(), "\n");
  Clearterminal();
  Begindiagnos();
  Printchar('x');
  Enddiagnosti(false);
  Begindiagnos();
  Printchar('y');
  Enddiagnosti(true);
  // The x is closed by one line end. The y gets one as well, and then the blank line, so the text
  // ends in two.
  EXPECT_EQ(Terminaltext(), "x\ny\n\n");
  EXPECT_EQ(Selector, Selectortermonly);
}

TEST_F(Eqtbtest, ClockParametersComeFromThePlatformClock) {
  // Values the clock cannot give, so that a parameter Fixdateandti left untouched would not match
  // by chance.
  Parclockyear() = 1;
  Parclocktime() = -1;
  int32_t saveptr = Saveptr;
  // The minute may change during the call, so the clock is read on both sides of it and either
  // reading may match.
  platform::Clocktime before = platform::Now();
  Fixdateandti();
  platform::Clocktime after = platform::Now();
  // The time is kept as minutes since midnight, so 13:05 is 60 * 13 + 5 = 785. All four values
  // must fit the same reading; a mixture of two readings around midnight would fail.
  auto matches = [](const platform::Clocktime& t) {
    return Parclocktime() == 60 * t.hour + t.minute && Parclockday() == t.day &&
           Parclockmonth() == t.month && Parclockyear() == t.year;
  };
  EXPECT_TRUE(matches(before) || matches(after));
  EXPECT_GE(Parclockmonth(), 1);
  EXPECT_LE(Parclockmonth(), 12);
  EXPECT_LT(Parclocktime(), 24 * 60);
  EXPECT_EQ(Saveptr, saveptr);  // stored directly, not through the save stack
  // The level is that of the outermost group, so the end of a group does not undo the value.
  EXPECT_EQ(Xeqlevel[loc::Parclockyear], Levelone);
}

}  // namespace
