// Format files: the layout of a dumped file read back word by word by an
// independent walker of the layout (counts, run-length code, recomputed
// counters, progress lines), a load that restores every table exactly as
// the dump left it, the refusal inside a group, the name search, and a
// table of damaged files (cut short at, or altered in, every item) that
// must each end with the fatal line, and a table of loaded states altered
// where later code would take a value as an index, each refused.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "builders/hyphenation.h"
#include "builders/trie.h"
#include "executive/primitives.h"
#include "foundation/errors.h"
#include "foundation/fileio.h"
#include "foundation/initialize.h"
#include "foundation/lists.h"
#include "foundation/memory.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "foundation/strings.h"
#include "format/format.h"
#include "harness.h"
#include "input/commands.h"
#include "input/eqtb.h"
#include "input/filenames.h"
#include "input/hash.h"
#include "input/inputstack.h"
#include "input/savestack.h"
#include "output/fonts.h"
#include "poolcheck.h"

using namespace vok;
using namespace vokharness;

namespace {

const std::string Fatalline = "(Fatal format file error; I'm stymied)\n";

bool Endswith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The words of a file, read big-endian.
std::vector<int32_t> Words(const std::string& bytes) {
  std::vector<int32_t> w(bytes.size() / 4);
  for (std::size_t i = 0; i < w.size(); ++i) {
    uint32_t u = 0;
    for (int b = 0; b < 4; ++b) u = (u << 8) | static_cast<unsigned char>(bytes[4 * i + b]);
    w[i] = static_cast<int32_t>(u);
  }
  return w;
}
std::string Bytes(const std::vector<int32_t>& w) {
  std::string s;
  for (int32_t x : w) {
    const uint32_t u = static_cast<uint32_t>(x);
    for (int b = 3; b >= 0; --b) s += static_cast<char>((u >> (8 * b)) & 0xff);
  }
  return s;
}

// The items of a format file found by walking its layout: at[i] is the
// index of the first word of item i (at[41] one past the trailer), and the
// decoded values the tests compare with the tables.
struct Layout {
  std::array<std::size_t, 42> at{};
  int32_t poolptr = 0, strptr = 0, lomemmax = 0, rover = 0, himemmin = 0, avail = 0;
  int32_t hashused = 0, fmemptr = 0, fontptr = 0, hyphcount = 0, triemax = 0, trieopptr = 0;
  std::vector<int32_t> mem = std::vector<int32_t>(Memcapacity, 0);
  std::vector<bool> memwritten = std::vector<bool>(Memcapacity, false);
  std::vector<int32_t> eqtb = std::vector<int32_t>(Eqtbsize + 1, 0);
  std::vector<std::array<int32_t, 3>> runs;   // (k, n, m) of each equivalents run
  std::vector<int32_t> hashpairs;             // the p of each pair
  int32_t busywords = 0;                      // Varused as the stretches give it
  std::vector<std::size_t> fontat;            // first word of each font's 23
  std::vector<std::size_t> hyphat;            // first word of each exception triple
  std::vector<std::size_t> langat;            // first word of each language pair
  std::size_t firststretchnext = 0;           // the word of Mem[Rover + 1]
};

// Walks w by the layout; the walk itself fails the test where the file
// does not follow it.
Layout Walk(const std::vector<int32_t>& w) {
  Layout L;
  std::size_t i = 0;
  auto item = [&](int n) { L.at[n] = i; };
  auto next = [&]() -> int32_t {
    EXPECT_LT(i, w.size()) << "the file ends too soon";
    return i < w.size() ? w[i++] : 0;
  };
  for (int n = 1; n <= 6; ++n) item(n), next();
  item(7), L.poolptr = next();
  item(8), L.strptr = next();
  item(9), i += L.strptr + 1;
  item(10);
  for (int32_t k = 0; k + 4 < L.poolptr; k += 4) ++i;
  ++i;
  item(11), L.lomemmax = next();
  item(12), L.rover = next();
  item(13);
  int32_t p = 0, q = L.rover;
  do {
    for (int32_t k = p; k <= q + 1; ++k) L.mem[k] = next(), L.memwritten[k] = true;
    if (p == 0) L.firststretchnext = i - 1;
    L.busywords += q - p;
    p = q + (L.mem[q] & 0xffff);                  // Blocksize: bytes 2..3
    q = static_cast<uint32_t>(L.mem[q + 1]) >> 16;  // Ringnext: bytes 0..1 of the next word
    EXPECT_LE(p, L.lomemmax);
  } while (q != L.rover && q < Memcapacity - 1);
  item(14);
  L.busywords += L.lomemmax - p;
  for (int32_t k = p; k <= L.lomemmax; ++k) L.mem[k] = next(), L.memwritten[k] = true;
  item(15), L.himemmin = next();
  item(16), L.avail = next();
  item(17);
  for (int32_t k = L.himemmin; k <= Memtopword; ++k) L.mem[k] = next(), L.memwritten[k] = true;
  item(18), next();
  item(19), next();
  item(20);
  for (int32_t k = 1; k <= Eqtbsize;) {
    const int32_t n = next();
    for (int32_t j = k; j < k + n; ++j) L.eqtb[j] = next();
    const int32_t m = next();
    for (int32_t j = k + n; j < k + n + m; ++j) L.eqtb[j] = L.eqtb[k + n - 1];
    L.runs.push_back({k, n, m});
    if (n < 1 || m < 0) break;
    k += n + m;
  }
  item(21), next();
  item(22), next();
  item(23), L.hashused = next();
  item(24);
  for (p = 0; p != L.hashused && i < w.size();) {
    p = next();
    L.hashpairs.push_back(p);
    next();
  }
  item(25), i += Hashtop - L.hashused;
  item(26), next();
  item(27), L.fmemptr = next();
  item(28), i += L.fmemptr;
  item(29), L.fontptr = next();
  item(30);
  for (int32_t k = 0; k <= L.fontptr; ++k) L.fontat.push_back(i), i += 23;
  item(31), L.hyphcount = next();
  item(32);
  for (int32_t k = 0; k < L.hyphcount; ++k) L.hyphat.push_back(i), i += 3;
  item(33), L.triemax = next();
  item(34), i += L.triemax + 1;
  item(35), L.trieopptr = next();
  item(36), i += 3 * L.trieopptr;
  item(37);
  for (int32_t left = L.trieopptr; left > 0 && i < w.size();) {
    L.langat.push_back(i);
    next();
    left -= next();
  }
  item(38), next();
  item(39), next();
  item(40), next();
  item(41);
  EXPECT_EQ(i, w.size()) << "words after the trailer";
  return L;
}

class Formattest : public Enginetest {
 protected:
  void SetUp() override {
    Enginetest::SetUp();
    Documentcodes();
    Openlog();
    Jobname = Makestr("dumpjob");
    std::filesystem::create_directory("Vokfonts");
    std::filesystem::copy_file(std::string(VOK_FONT_DIR) + "/roman.zol", "Vokfonts/roman.zol");
  }

  // A run's worth of state: macros and a long name, registers of every
  // kind (so that glue specifications come and go and the free ring has
  // several blocks), a font, codes, patterns of two languages and
  // exceptions; then the dump.
  void Dumprun() {
    Runcommands(R"(\catcode`\!=11 \def\greet#1{Hello #1!}\def\averylongname!{long}\count7=42
\dimen3=-2.5pt \skip1=1pt \skip2=2pt plus 1fil \skip3=3pt \skip2=4pt minus 1pt \skip1=0pt
\toks5={abc}\skip4=5pt \skip5=6pt \skip4=0pt plus 1pt \lccode`\Q=`\z
\font\rm=roman at 12pt \font\big=roman scaled 2000 \hyphenchar\rm=`\=
\patterns{a1b .ab2c 1ca}\language=3 \patterns{x3y}\language=0
\hyphenation{ab-ab-ab ca-ba}
)", false);
    ASSERT_EQ(Saveptr, 0);
    Interaction = Interactionnonstop;  // the load must bring this back
    Clearterminal();
    Storefmtfile();
    file = Getfile("dumpjob.fmt");
    ASSERT_FALSE(file.empty());
  }

  // Every table a format carries, as the dump left it.
  struct State {
    std::vector<int32_t> strstart, mem, eqtb, hash, fontinfo, fonts, hyph, trie, ops;
    std::string pool;
    std::vector<int32_t> scalars;
  };
  static State Snapshot(const Layout& L) {
    State s;
    s.strstart.assign(Strstart, Strstart + Strptr + 1);
    s.pool.assign(reinterpret_cast<const char*>(Strpool), Poolptr);
    for (int32_t k = 0; k < Memcapacity; ++k)
      if (L.memwritten[k]) s.mem.push_back(Mem[k].intval);  // free-block interiors are not kept
    for (int32_t k = 1; k <= Eqtbsize; ++k) s.eqtb.push_back(Eqtb[k].intval);
    for (int32_t p = Hashbase; p <= Hashtop; ++p) s.hash.push_back(static_cast<int32_t>(uint32_t(Hashtext(p)) << 16 | Hashnext(p)));
    s.fontinfo.assign(&Fontinfo[0].intval, &Fontinfo[0].intval + Fmemptr);
    for (int32_t k = 0; k <= Fontptr; ++k)
      s.fonts.insert(s.fonts.end(),
                     {Fontcheck[k].intval, Fontsize[k], Fontdsize[k], Fontparams[k], Hyphenchar[k], Skewchar[k],
                      Fontname[k], Fontarea[k], Fontbc[k], Fontec[k], Charbase[k], Widthbase[k], Heightbase[k],
                      Depthbase[k], Italicbase[k], Ligkernbase[k], Kernbase[k], Extenbase[k], Parambase[k],
                      Fontglue[k], Bcharlabel[k], Fontbchar[k], Fontfalsebch[k]});
    for (int32_t k = 0; k <= Hyphsize; ++k) s.hyph.insert(s.hyph.end(), {Hyphword[k], Hyphlist[k]});
    for (int32_t k = 0; k <= Triemax; ++k) s.trie.push_back(Trie[k].intval);
    for (int32_t k = 1; k <= Trieopptr; ++k) s.ops.insert(s.ops.end(), {Hyfdistance[k], Hyfnum[k], Hyfnext[k]});
    for (int32_t l = 0; l <= 255; ++l) s.ops.insert(s.ops.end(), {Trieused[l], Trieused[l] ? Opstart[l] : -1});
    s.scalars = {Strptr, Poolptr, Lomemmax, Rover, Himemmin, Avail, Memend, Varused, Dynused, Parloc,
                 Partoken, Writeloc, Hashused, Cscount, Fmemptr, Fontptr, Hyphcount, Triemax, Trieopptr,
                 Interaction, Formatident};
    return s;
  }

  // A fresh start as the program body makes it before a load, with the
  // tables that Initialize leaves alone (or leaves as this process's
  // dumping run had them) scribbled over.
  void Freshtables() {
    std::memset(Strpool, 0xA5, sizeof Strpool);
    std::memset(Strstart, 0x5A, sizeof Strstart);
    std::memset(Fontinfo, 0xA5, sizeof Fontinfo);
    std::memset(Mem, 0x5A, sizeof Mem);
    std::memset(Trie, 0xA5, sizeof Trie);
    for (int32_t k = 1; k <= Fontmax; ++k) Fontsize[k] = Charbase[k] = Parambase[k] = Fontname[k] = -7;
    for (int32_t k = 0; k <= Trieopsize; ++k) Hyfdistance[k] = Hyfnum[k] = Hyfnext[k] = 9;
    for (int32_t l = 0; l <= 255; ++l) Opstart[l] = -7;
    Parloc = Writeloc = Partoken = 0;
    Strptr = 300;
    Poolptr = Strstart[300] = 1000;
    Initialize();
  }

  // Opens the format named on the first line and loads it; what the
  // terminal showed of it comes in `shown`.
  bool Load(const std::string& line, std::string& shown) {
    First = 1;
    Last = 1;
    for (unsigned char c : line) Buffer[Last++] = Xord[c];
    Loc() = 1;
    Limit() = static_cast<uint16_t>(Last);
    Clearterminal();
    bool ok = Openfmtfile() && Loadfmtfile();
    if (Fmtfile.handle != nullptr) Wclose(Fmtfile);
    shown = Terminaltext();
    return ok;
  }

  std::string file;
};

TEST_F(Formattest, TheDumpFollowsTheLayout) {
  Dumprun();
  const std::vector<int32_t> w = Words(file);
  ASSERT_EQ(file.size(), 4 * w.size());
  const Layout L = Walk(w);

  // Items 1..6: the build's constants.
  EXPECT_EQ(std::vector<int32_t>(w.begin(), w.begin() + 6),
            (std::vector<int32_t>{Poolchecksum, 0, 65000, 10506, 1777, 307}));

  // Items 7..10: the pool; the last word repeats characters unless the length is a multiple of 4.
  EXPECT_EQ(L.poolptr, Poolptr);
  EXPECT_EQ(L.strptr, Strptr);
  for (int32_t k = 0; k <= Strptr; ++k) EXPECT_EQ(w[L.at[9] + k], Strstart[k]);
  EXPECT_EQ(L.at[11] - L.at[10], static_cast<std::size_t>((Poolptr + 3) / 4));
  const std::string pool(reinterpret_cast<const char*>(Strpool), Poolptr);
  std::string unpacked = Bytes(std::vector<int32_t>(w.begin() + L.at[10], w.begin() + L.at[11] - 1));
  unpacked = unpacked.substr(0, Poolptr - 4) + Bytes({w[L.at[11] - 1]});
  EXPECT_EQ(unpacked, pool);

  // Items 11..19: the memory, the free ring walked in rising order, and
  // the counters recomputed from it.
  EXPECT_EQ(L.lomemmax, Lomemmax);
  EXPECT_EQ(L.rover, Rover);
  EXPECT_EQ(L.himemmin, Himemmin);
  EXPECT_EQ(L.avail, Avail);
  int32_t blocks = 0;
  for (int32_t q = Rover;;) {
    ++blocks;
    if (Ringnext(q) == Rover) break;
    EXPECT_GT(Ringnext(q), q);
    q = Ringnext(q);
  }
  EXPECT_GE(blocks, 2) << "the fixture should leave holes in the low region";
  for (int32_t k = 0; k < Memcapacity; ++k)
    if (L.memwritten[k]) {
      ASSERT_EQ(L.mem[k], Mem[k].intval) << k;
    }
  int32_t availlength = 0;
  for (int32_t r = Avail; r != 0; r = Link(r)) ++availlength;
  EXPECT_EQ(w[L.at[18]], L.busywords);
  EXPECT_EQ(w[L.at[19]], 65001 - Himemmin - availlength);
  EXPECT_EQ(Varused, L.busywords);
  EXPECT_EQ(Dynused, 65001 - Himemmin - availlength);
  const std::size_t memwords = (L.at[15] - L.at[13]) + (L.at[18] - L.at[17]);
  EXPECT_TRUE(Logged("\n" + std::to_string(memwords) + Pooltext(1258) + std::to_string(L.busywords) + "&" +
                     std::to_string(65001 - Himemmin - availlength) + "\n"))
      << Logtext();

  // Item 20: the runs decode to the table; the first pass ends at 9662;
  // a verbatim part has no two equal neighbours and a repeat part is as
  // long as the equal entries go.
  for (int32_t k = 1; k <= Eqtbsize; ++k) ASSERT_EQ(L.eqtb[k], Eqtb[k].intval) << k;
  bool boundary = false;
  for (const auto& [k, n, m] : L.runs) {
    const int32_t last = k < Intparbase ? Intparbase - 1 : Eqtbsize;
    if (k == Intparbase) boundary = true;
    EXPECT_LE(k + n + m - 1, last) << "a run crosses the end of its pass";
    for (int32_t j = k; j + 1 < k + n; ++j) EXPECT_NE(Eqtb[j].intval, Eqtb[j + 1].intval) << j;
    const int32_t end = k + n + m - 1;
    if (end < last) {
      EXPECT_NE(Eqtb[end].intval, Eqtb[end + 1].intval) << end;
    }
  }
  EXPECT_TRUE(boundary);

  // Items 21..26: the hash pairs are exactly the named entries up to
  // Hashused, rising, the last one Hashused itself.
  std::vector<int32_t> named;
  for (int32_t p = Hashbase; p <= Hashused; ++p)
    if (Hashtext(p) != 0) named.push_back(p);
  EXPECT_EQ(L.hashpairs, named);
  EXPECT_EQ(L.hashpairs.back(), Hashused);
  EXPECT_EQ(w[L.at[26]], 7013 - Hashused + static_cast<int32_t>(named.size()));
  EXPECT_EQ(Cscount, w[L.at[26]]);
  EXPECT_TRUE(Logged("\n" + std::to_string(Cscount) + Pooltext(1259) + "\n")) << Logtext();

  // Items 27..32: fonts and exceptions.
  EXPECT_EQ(L.fontptr, 2);
  EXPECT_EQ(L.hyphcount, 2);
  EXPECT_EQ(Hyphcount, 2);
  EXPECT_TRUE(Logged("\\font\\nullfont=nullfont\n\\font\\rm=roman at 12.0pt\n\\font\\big=roman at 20.0pt\n" +
                     std::to_string(Fmemptr - 7) + Pooltext(1260) + "2" + Pooltext(1261) + "s\n2" +
                     Pooltext(1263) + "s\n"))
      << Logtext();

  // Items 33..37: the trie was packed for the dump; ops of language 0
  // (a1b, .ab2c, 1ca: three values) and of language 3 (x3y: one).
  EXPECT_FALSE(Trienotready);
  EXPECT_EQ(L.triemax, Triemax);
  EXPECT_EQ(L.trieopptr, 4);
  ASSERT_EQ(L.langat.size(), 2u);
  EXPECT_EQ(w[L.langat[0]], 3);
  EXPECT_EQ(w[L.langat[0] + 1], 1);
  EXPECT_EQ(w[L.langat[1]], 0);
  EXPECT_EQ(w[L.langat[1] + 1], 3);
  EXPECT_TRUE(Logged("Hyphenation trie of length " + std::to_string(Triemax) + " has 4 ops out of 500\n" +
                     Pooltext(797) + "1 for language 3\n" + Pooltext(797) + "3 for language 0"))
      << Logtext();

  // Items 38..40.
  EXPECT_EQ(w[L.at[38]], Interactionnonstop);
  EXPECT_EQ(w[L.at[39]], Formatident);
  EXPECT_EQ(w[L.at[40]], 69069);
  EXPECT_EQ(Pooltext(Formatident), " (format=dumpjob " + std::to_string(Parclockyear()) + "." +
                                       std::to_string(Parclockmonth()) + "." + std::to_string(Parclockday()) +
                                       ")");
  EXPECT_EQ(Parmemorystats(), 0);
  EXPECT_TRUE(Printed("Writing the format file dumpjob.fmt\n" + Pooltext(Formatident) + "\n" +
                      std::to_string(Strptr) + Pooltext(1257) + std::to_string(Poolptr) + "\n"))
      << Terminaltext();
}

TEST_F(Formattest, ALoadRestoresEveryTableAsTheDumpLeftIt) {
  Dumprun();
  const Layout L = Walk(Words(file));
  const State before = Snapshot(L);
  const int32_t ident = Formatident;

  Freshtables();
  std::string shown;
  ASSERT_TRUE(Load("&dumpjob more", shown)) << shown;
  EXPECT_EQ(shown, "");
  EXPECT_EQ(Buffer[Loc()], ' ');  // just after the name
  EXPECT_EQ(Loc(), 1 + 8);

  const State after = Snapshot(L);
  EXPECT_EQ(after.scalars, before.scalars);
  EXPECT_EQ(after.strstart, before.strstart);
  EXPECT_EQ(after.pool, before.pool);
  EXPECT_EQ(after.mem, before.mem);
  EXPECT_EQ(after.eqtb, before.eqtb);
  EXPECT_EQ(after.hash, before.hash);
  EXPECT_EQ(after.fontinfo, before.fontinfo);
  EXPECT_EQ(after.fonts, before.fonts);
  EXPECT_EQ(after.hyph, before.hyph);
  EXPECT_EQ(after.trie, before.trie);
  EXPECT_EQ(after.ops, before.ops);
  EXPECT_EQ(Formatident, ident);
  EXPECT_EQ(Interaction, Interactionnonstop);
  EXPECT_FALSE(Trienotready);
  EXPECT_EQ(Initstrptr, Strptr);   // every restored string is permanent
  EXPECT_EQ(Initpoolptr, Poolptr);
  EXPECT_EQ(Memend, 65000);
  EXPECT_EQ(Partoken, Cstokenbase + Parloc);
  for (int32_t p = Intparbase; p <= Eqtbsize; ++p) ASSERT_EQ(Xeqlevel[p], 1);

  // The loaded tables work: the macro and the font answer as before.
  Documentcodes();
  Selector = Selectortermonly;
  Openlog();
  EXPECT_EQ(Runcommands("\\message{\\greet{you}\\averylongname!\\the\\count7\\fontname\\big}", false), "");
  EXPECT_TRUE(Logged("Hello you!long42roman at 20.0pt")) << Logtext();
}

TEST_F(Formattest, ADumpInsideAGroupIsAFatalStopWithoutNormalisingTheSelector) {
  Interaction = Interactionerrorstop;
  Newsavelevel(Groupsimple);
  Selector = Selectorlogonly;  // a fatal stop would make it terminal and log again
  EXPECT_THROW(Storefmtfile(), Jumpoutsignal);
  EXPECT_EQ(History, Historyfatal);
  EXPECT_EQ(Interaction, Interactionscroll);
  EXPECT_EQ(Selector, Selectorlogonly);
  EXPECT_FALSE(std::filesystem::exists("dumpjob.fmt"));
  EXPECT_TRUE(Logged("! " + Pooltext(1255) + ".\n")) << Logtext();
  EXPECT_FALSE(Printed(Pooltext(1255)));
}

TEST_F(Formattest, TheNameIsTriedAsTypedThenInTheAreaThenTheDefault) {
  Dumprun();
  const std::string sorry = "Sorry, I can't find that format; will try FLORN.\n";
  std::string shown;
  // Only in the format area.
  std::filesystem::rename("dumpjob.fmt", "Vokformats/dumpjob.fmt");
  Freshtables();
  EXPECT_TRUE(Load("&dumpjob", shown));
  EXPECT_EQ(shown, "");
  EXPECT_EQ(Loc(), 1 + 8);
  // Nowhere: the default format, and the line goes on after the name.
  std::filesystem::rename("Vokformats/dumpjob.fmt", "Vokformats/morsk.fmt");
  Freshtables();
  EXPECT_TRUE(Load("&other rest", shown));
  EXPECT_EQ(shown, sorry);
  EXPECT_EQ(Loc(), 1 + 6);
  EXPECT_EQ(Hyphcount, 2);
  // No default either.
  std::filesystem::remove("Vokformats/morsk.fmt");
  Freshtables();
  EXPECT_FALSE(Load("&other", shown));
  EXPECT_EQ(shown, sorry + "I can't find the FLORN format file!\n");
}

// Cut short at the start of every item, within the long ones and inside
// the last word; then altered items, each to a value its test refuses.
TEST_F(Formattest, EveryDamagedFileEndsWithTheFatalLine) {
  Dumprun();
  const std::vector<int32_t> good = Words(file);
  const Layout L = Walk(good);
  std::string shown;
  auto expectfatal = [&](const std::string& bytes, const std::string& capacity, const std::string& what) {
    Putfile("bad.fmt", bytes);
    Freshtables();
    EXPECT_FALSE(Load("&bad", shown)) << what;
    EXPECT_EQ(shown, (capacity.empty() ? "" : "---! Must increase the " + capacity + "\n") + Fatalline) << what;
  };

  for (int n = 1; n <= 40; ++n) {
    expectfatal(file.substr(0, 4 * L.at[n]), "", "cut before item " + std::to_string(n));
    if (L.at[n + 1] - L.at[n] > 2)
      expectfatal(file.substr(0, 4 * ((L.at[n] + L.at[n + 1]) / 2)), "", "cut inside item " + std::to_string(n));
  }
  expectfatal(file.substr(0, file.size() - 1), "", "the trailer cut inside");

  struct Change {
    int item;
    std::size_t offset;   // words after the item's first
    int32_t value;
    const char* capacity;
  };
  const int32_t f1 = static_cast<int32_t>(L.fontat[1] - L.at[30]);  // font 1 within item 30
  const int32_t h0 = static_cast<int32_t>(L.hyphat[0] - L.at[32]);
  const int32_t firstring = Rover + 1;                              // Mem[Rover + 1] in item 13
  const int32_t ringword = good[L.firststretchnext];
  const std::vector<Change> changes = {
      {1, 0, Poolchecksum + 1, ""}, {2, 0, 1, ""}, {3, 0, 64999, ""}, {4, 0, 10505, ""},
      {5, 0, 1776, ""}, {6, 0, 308, ""},
      {7, 0, 65001, "string pool size"}, {7, 0, -1, ""},
      {8, 0, 6001, "max strings"}, {8, 0, -1, ""},
      {9, 0, L.poolptr + 1, ""}, {9, 5, -1, ""},
      {11, 0, 1018, ""}, {11, 0, 64987, ""},
      {12, 0, 19, ""}, {12, 0, L.lomemmax + 1, ""},
      // The ring falls, leaves the low region, or a block runs past its end.
      {13, static_cast<std::size_t>(firstring), (Rover - 1) << 16 | (ringword & 0xffff), ""},
      {13, static_cast<std::size_t>(firstring), static_cast<int32_t>(0xfffeu << 16) | (ringword & 0xffff), ""},
      {13, static_cast<std::size_t>(Rover), static_cast<int32_t>(0xffff0000u | 0xfff0u), ""},
      {15, 0, L.lomemmax, ""}, {15, 0, 64988, ""},
      {16, 0, 65001, ""}, {16, 0, -1, ""},
      {20, 0, 0, ""}, {20, 0, 10507, ""}, {20, 0, -5, ""},
      {21, 0, 513, ""}, {21, 0, 7015, ""}, {22, 0, 7015, ""}, {23, 0, 513, ""}, {23, 0, 7015, ""},
      {24, 0, 513, ""}, {24, 0, L.hashused + 1, ""}, {24, 2, L.hashpairs[0], ""},
      {24, 1, L.strptr << 16, ""}, {25, 0, 1, ""},
      {27, 0, 6, ""}, {27, 0, 30001, "font mem size"},
      {29, 0, 76, "font max"}, {29, 0, -1, ""},
      {30, static_cast<std::size_t>(f1 + 3), 65536, ""},
      {30, static_cast<std::size_t>(f1 + 6), L.strptr, ""},
      {30, static_cast<std::size_t>(f1 + 7), -1, ""},
      {30, static_cast<std::size_t>(f1 + 8), 256, ""},
      {30, static_cast<std::size_t>(f1 + 9), -1, ""},
      {30, static_cast<std::size_t>(f1 + 19), L.lomemmax + 1, ""},
      {30, static_cast<std::size_t>(f1 + 20), L.fmemptr, ""},
      {30, static_cast<std::size_t>(f1 + 21), 257, ""},
      {30, static_cast<std::size_t>(f1 + 22), -1, ""},
      {31, 0, 308, ""}, {31, 0, -1, ""},
      {32, static_cast<std::size_t>(h0), 308, ""},
      {32, static_cast<std::size_t>(h0 + 1), L.strptr, ""},
      {32, static_cast<std::size_t>(h0 + 2), 65001, ""},
      {33, 0, 8001, "trie size"}, {33, 0, -1, ""},
      {34, 1, static_cast<int32_t>(static_cast<uint32_t>(L.triemax - 255) << 16), ""},
      {35, 0, 501, "trie op size"}, {35, 0, -1, ""},
      {36, 0, 64, ""}, {36, 1, 64, ""}, {36, 2, 256, ""}, {36, 2, -1, ""},
      {37, 0, 256, ""}, {37, 1, 0, ""}, {37, 1, L.trieopptr + 1, ""}, {37, 2, 3, ""},
      {38, 0, 4, ""}, {38, 0, -1, ""},
      {39, 0, L.strptr, ""},
      {40, 0, 69068, ""},
  };
  for (const Change& c : changes) {
    std::vector<int32_t> w = good;
    w[L.at[c.item] + c.offset] = c.value;
    const std::string what = "item " + std::to_string(c.item) + " word " + std::to_string(c.offset) + " = " +
                             std::to_string(c.value);
    expectfatal(Bytes(w), c.capacity, what);
    // Padded, so that a loader that read on would run past the end of Mem.
    w.insert(w.end(), 70000, 0x7f7f7f7f);
    expectfatal(Bytes(w), c.capacity, what + ", padded");
  }

  // The good file still loads after all this.
  Putfile("bad.fmt", file);
  Freshtables();
  EXPECT_TRUE(Load("&bad", shown)) << shown;
}

// Words whose sum or difference with another loaded value lies outside 32
// bits: the tables of a font (each base next to the one it is measured
// against, the kern base with its offset, the parameters' end), the tables
// of a font without characters, whose first words the null character
// reads, and the counters that later runs add to. Each file must be
// refused like any bad value, with the fatal line, and no sum may be
// formed out of range (the sanitizer build stops at one).
TEST_F(Formattest, LoadedValuesAtTheEndsOf32BitsAreRefused) {
  Dumprun();
  const std::vector<int32_t> good = Words(file);
  const Layout L = Walk(good);
  constexpr int32_t Max = INT32_MAX;
  constexpr int32_t Min = INT32_MIN;
  const std::size_t f = L.fontat[1];  // font 1, roman at 12pt, by its words
  const std::size_t n = L.fontat[0];  // the null font: no characters, its tables all at 0
  enum : std::size_t { Bc = 8, Ec = 9, Char = 10, Width, Height, Depth, Italic, Ligkern, Kern, Exten, Param };
  const int32_t ec = good[f + Ec];
  const int32_t kerns = good[f + Kern] + 32768;  // where the kerns start
  ASSERT_LT(good[f + Bc], ec);
  ASSERT_GT(kerns, good[f + Ligkern]);
  ASSERT_LT(kerns, good[f + Exten]);
  struct Case {
    const char* what;
    std::vector<std::pair<std::size_t, int32_t>> words;  // index in the file, value
  };
  const std::vector<Case> cases = {
      // The first char-info word, and the widths right after the last one.
      {"char base plus the first character", {{f + Char, Max}, {f + Bc, ec}}},
      {"char base plus the last character and one", {{f + Char, Max - ec}}},
      // Each table's length, the next base less its own: the base -1 and
      // the next one at the top, so that only that difference leaves 32 bits.
      {"widths", {{f + Width, -1}, {f + Height, Max}}},
      {"heights", {{f + Height, -1}, {f + Depth, Max}}},
      {"depths", {{f + Depth, -1}, {f + Italic, Max}}},
      {"italic corrections", {{f + Italic, -1}, {f + Ligkern, Max}}},
      {"kern base plus its offset", {{f + Kern, Max}}},
      {"ligature program below the kerns by more than 32 bits",
       {{f + Ligkern, Min + good[f + Italic]}}},  // the italic corrections' length is -2^31 itself
      {"kerns below the recipes by more than 32 bits", {{f + Kern, Min}}},
      {"recipes below the parameters by more than 32 bits", {{f + Exten, Min + kerns}}},  // the kerns' length -2^31
      {"parameter base at the top", {{f + Param, Max}}},
      {"parameters past the top", {{f + Param, Max - 1}}},
      // The null character's width, height, depth and italic correction.
      {"no characters, the widths at the top", {{n + Width, Max}}},
      {"no characters, the heights below the font memory", {{n + Height, -1}}},
      {"no characters, the depths past the font memory", {{n + Depth, L.fmemptr}}},
      {"no characters, the italic corrections near the top", {{n + Italic, Max - 1}}},
      // Counters that allocation, release and new names move by one or more.
      {"variable memory in use at the top", {{L.at[18], Max}}},
      {"variable memory in use below 0", {{L.at[18], -1}}},
      {"one-word memory in use at the bottom", {{L.at[19], Min}}},
      {"one-word memory in use past the region", {{L.at[19], 65001 - L.himemmin + 1}}},
      {"control sequences at the top", {{L.at[26], Max}}},
      {"control sequences below 0", {{L.at[26], -1}}},
  };
  std::string shown;
  for (const Case& c : cases) {
    std::vector<int32_t> w = good;
    for (auto [k, v] : c.words) w[k] = v;
    Putfile("bad.fmt", Bytes(w));
    Freshtables();
    EXPECT_FALSE(Load("&bad", shown)) << c.what;
    EXPECT_EQ(shown, Fatalline) << c.what;
  }
  Putfile("bad.fmt", file);
  Freshtables();
  EXPECT_TRUE(Load("&bad", shown)) << shown;
}

// A run that leaves every kind of thing a loaded run reads: boxes of every
// node kind in registers, a paragraph shape, token lists, macros with
// parameters, let and shorthand definitions, family fonts, a ligature,
// patterns and exceptions. Its format must load; then each value that
// later code would use as an index, altered in the loaded state and dumped
// again, must make the load fail with the fatal line.
TEST_F(Formattest, TheLoadedStateIsCheckedBeforeItIsUsed) {
  Runcommands(R"(\font\rm=roman \rm \textfont1=\rm \scriptfont2=\rm \hyphenchar\rm=`- )"
              R"(\parshape 2 1pt 2pt 3pt 4pt \everypar{\relax}\toks3={x\y}\skip2=1pt plus 2fill )"
              R"(\def\b#1#2{#2#1}\long\outer\def\o{o}\let\x=a \let\y=\relax \chardef\c=65 \mathchardef\m="7161 )"
              R"(\countdef\cc=5 \expandafter\let\expandafter\z\noexpand\b \lccode`\Q=`\z \sfcode`\Q=999 \delcode`\(="161300 )"
              R"(\patterns{a1b .ab2c 1ca}\language=3 \patterns{x3y}\language=0 \hyphenation{ab-ab-ab ca-ba} )",
              false);
  {  // box 1: a horizontal box with a node of every kind; box 2: a vertical one around a copy
    auto node = [](int32_t type, int32_t subtype, int32_t size) {
      const int32_t p = Getnode(size);
      Nodetype(p) = static_cast<Quarterword>(type);
      Subtype(p) = static_cast<Quarterword>(subtype);
      return p;
    };
    const int32_t disc = Newdisc();
    Prebreaklist(disc) = static_cast<Halfword>(Charnode(1, 'a'));
    Postbreaklist(disc) = static_cast<Halfword>(Charnode(1, 'b'));
    Replacecount(disc) = 1;
    const int32_t mark = node(Marknode, 0, Smallnodesize);
    Marklist(mark) = Storedletters("m");
    const int32_t open = node(Whatsitnode, Opennode, Opennodesize);
    Writestream(open) = 4;
    Openname(open) = Openarea(open) = Openext(open) = static_cast<Halfword>(Emptystring);
    const int32_t write = node(Whatsitnode, Writenode, Writenodesize);
    Writestream(write) = 3;
    Writetokens(write) = static_cast<Halfword>(Storedletters("w"));
    const int32_t special = node(Whatsitnode, Specialnode, Writenodesize);
    Writetokens(special) = static_cast<Halfword>(Storedletters("s"));
    const int32_t lang = node(Whatsitnode, Languagenode, Writenodesize);
    Langnumber(lang) = 2;
    Langleftmin(lang) = 2;
    Langrightmin(lang) = 3;
    const int32_t leaders = Newglue(Zeroglue);
    Subtype(leaders) = Alignedleaders;
    Leaderbox(leaders) = static_cast<Halfword>(Newrule());
    const int32_t adjust = node(Adjustnode, 0, Smallnodesize);
    Adjustlist(adjust) = Newkern(65536);
    const int32_t h = Newnullbox();
    Listptr(h) = static_cast<Halfword>(Chain({Charnode(1, 'A'), Newligature(1, 'a', Charnode(1, 'a')), Newkern(65536),
                                              Newpenalty(7), Newrule(), disc, Charnode(1, 'c'), mark, open, write,
                                              special, lang, Newglue(Makespec(65536, 1, 2, 0, 0)), leaders,
                                              adjust, Newmath(0, Mathend)}));
    Gluesign(h) = Signstretching;
    Glueorder(h) = 2;
    Glueset(h) = 0.5f;
    const int32_t ins = node(Insertnode, 100, Insertnodesize);
    Insertlist(ins) = static_cast<Halfword>(Newnullbox());
    Splittopglue(ins) = Zeroglue;
    const int32_t v = Newnullbox();
    Nodetype(v) = Vboxnode;
    Listptr(v) = static_cast<Halfword>(Chain({Copynodelist(h), Newglue(Zeroglue), ins}));
    Equiv(Boxregbase + 1) = static_cast<Halfword>(h);
    Equiv(Boxregbase + 2) = static_cast<Halfword>(v);
  }
  ASSERT_EQ(Saveptr, 0);
  Storefmtfile();
  const std::string good = Getfile("dumpjob.fmt");
  ASSERT_FALSE(good.empty());
  std::string shown;
  Putfile("good.fmt", good);
  Freshtables();
  ASSERT_TRUE(Load("&good", shown)) << shown;  // every check passes on a correct dump

  // Nodes and tokens of the loaded state, found by walking it.
  auto box = [](int n) { return static_cast<int32_t>(Equiv(Boxregbase + n)); };
  auto find = [](int32_t p, auto pred) {  // the first node of list p that pred picks
    for (; p != Nullpointer; p = Link(p))
      if (pred(p)) return p;
    return Nullpointer;
  };
  auto kind = [&](int t) {
    return [t](int32_t p) { return p < Himemmin && Nodetype(p) == t; };
  };
  auto firstchar = [&]() { return find(Listptr(box(1)), [](int32_t p) { return p >= Himemmin; }); };
  auto whatsit = [&](int s) {
    return find(Listptr(box(1)), [s](int32_t p) { return p < Himemmin && Nodetype(p) == Whatsitnode && Subtype(p) == s; });
  };
  auto token = [](int32_t r, int32_t t) {  // the node of token t in the stored list r
    for (int32_t p = Link(r); p != Nullpointer; p = Link(p))
      if (Info(p) == t) return p;
    return Nullpointer;
  };
  auto op = [](int32_t lang) {  // a slot of the trie with an op, reached from the language's root
    const int32_t root = Slotlink(lang + 1);
    for (int32_t c = 0; c <= 255; ++c)
      for (int32_t d = 0; d <= 255; ++d) {
        const int32_t z = root + c;
        if (Slotchar(z) != c) break;
        const int32_t y = Slotlink(z) + d;
        if (Slotchar(y) == d && Slotop(y) != 0) return y;
      }
    return Nullpointer;
  };
  const int32_t rm = Lookup("rm");
  auto instr = [&](int a, int b, int c, int d) {  // the first instruction of font 1's program
    Memoryword& w = Fontinfo[Ligkernbase[1]];
    w.qqqq.q0 = static_cast<Quarterword>(a);
    w.qqqq.q1 = static_cast<Quarterword>(b);
    w.qqqq.q2 = static_cast<Quarterword>(c);
    w.qqqq.q3 = static_cast<Quarterword>(d);
  };
  const int32_t f = 1;
  struct Damage {
    const char* what;
    std::function<void()> alter;
  };
  const std::vector<Damage> damages = {
      {"current font past the fonts", [] { Equiv(Curfontloc) = 51671; }},
      {"family font past the fonts", [] { Equiv(Mathfontbase + 1) = static_cast<Halfword>(Fontptr + 1); }},
      {"font identifier past the fonts", [&] { Equiv(rm) = static_cast<Halfword>(Fontptr + 1); }},
      {"command code past the last", [&] { Eqtype(rm) = Cmdmaxeqtype + 1; }},
      {"level inside a group", [&] { Eqlevel(rm) = 2; }},
      {"primitive modifier no primitive has", [&] { Equiv(Lookup("pagegoal")) = 8; }},
      {"relax of no kind", [&] { Equiv(Lookup("y")) = 300; }},
      {"let to a character past 255", [&] { Equiv(Lookup("x")) = 256; }},
      {"shorthand character past 255", [&] { Equiv(Lookup("c")) = 256; }},
      {"shorthand math character past 32767", [&] { Equiv(Lookup("m")) = 32768; }},
      {"count shorthand past the registers", [&] { Equiv(Lookup("cc")) = Countregbase + Countregsize; }},
      {"undefined with a value", [&] { Equiv(Lookup("qqq")) = 5; }},
      {"macro in the low region", [&] { Equiv(Lookup("b")) = static_cast<Halfword>(Himemmin - 1); }},
      {"macro parameter past its count", [&] { Info(token(Equiv(Lookup("b")), 5 * 256 + 2)) = 5 * 256 + 3; }},
      {"macro without its end-match", [&] { Info(token(Equiv(Lookup("b")), 14 * 256)) = 12 * 256 + 'x'; }},
      {"match token in a body", [&] { Info(token(Equiv(Lookup("o")), 11 * 256 + 'o')) = 13 * 256; }},
      {"control sequence token past the table", [&] { Info(token(Equiv(Toksregbase + 3), 11 * 256 + 'x')) = Cstokenbase + Undefinedcs + 1; }},
      {"token of no category", [&] { Info(token(Equiv(Toksregbase + 3), 11 * 256 + 'x')) = 15 * 256; }},
      {"parameter token outside a macro", [&] { Info(token(Equiv(loc::Parparagraphstarttoks), Cstokenbase + Lookup("relax"))) = 5 * 256 + 1; }},
      {"token list into the low region", [&] { Link(token(Equiv(Toksregbase + 3), 11 * 256 + 'x')) = static_cast<Halfword>(Lomemmax); }},
      {"token list cycle", [&] { const int32_t t = token(Equiv(Toksregbase + 3), 11 * 256 + 'x'); Link(Link(t)) = static_cast<Halfword>(t); }},
      {"toks register of another type", [&] { Eqtype(Toksregbase + 3) = Cmdglueref; }},
      {"glue parameter running past the low region", [] { Equiv(Glueparbase + 1) = static_cast<Halfword>(Lomemmax - 1); }},
      {"glue order past fill", [] { Stretchorder(Equiv(Skipregbase + 2)) = 4; }},
      {"fixed glue order past fill", [] { Shrinkorder(Gluestretchorder2) = 158; }},
      {"glue counting fewer owners than it has", [] { Specrefcount(Zeroglue) = 0; }},
      {"token list counting fewer owners than it has", [&] { Tokenrefcount(Marklist(find(Listptr(box(1)), kind(Marknode)))) = 0; }},
      {"glue register of another type", [] { Eqtype(Skipregbase + 2) = Cmdboxref; }},
      {"paragraph shape past the low region", [] { Info(Equiv(loc::Parlineshape)) = 60000; }},
      {"box register holding a character", [] { Equiv(Boxregbase + 1) = static_cast<Halfword>(Himemmin); }},
      {"box register holding a list", [&] { Link(box(2)) = box(1); }},
      {"character of no font", [&] { Font(firstchar()) = static_cast<Quarterword>(Fontptr + 1); }},
      {"character outside its font", [&] { Character(firstchar()) = static_cast<Quarterword>(Fontec[f] + 1); }},
      {"node of no kind in a box", [&] { Nodetype(find(Listptr(box(1)), kind(Penaltynode))) = Unsetnode; }},
      {"list cycle", [&] { const int32_t k = find(Listptr(box(1)), kind(Kernnode)); Link(k) = Listptr(box(1)); }},
      {"list shared by two boxes", [&] { Listptr(find(Listptr(box(2)), kind(Hboxnode))) = Listptr(box(1)); }},
      {"glue sign past shrinking", [&] { Gluesign(box(1)) = 3; }},
      {"glue ratio not a number", [&] { Glueset(box(1)) = std::nanf(""); }},
      {"replace count past the list", [&] { Replacecount(find(Listptr(box(1)), kind(Discretionarynode))) = 200; }},
      {"write stream past the streams", [&] { Writestream(whatsit(Writenode)) = 18; }},
      {"language past 255", [&] { Langnumber(whatsit(Languagenode)) = 256; }},
      {"open file name past the strings", [&] { Openname(whatsit(Opennode)) = static_cast<Halfword>(Strptr + 1); }},
      {"mark list into the low region", [&] { Marklist(find(Listptr(box(1)), kind(Marknode))) = Lomemmax; }},
      {"insertion glue past the low region", [&] { Splittopglue(find(Listptr(box(2)), kind(Insertnode))) = static_cast<Halfword>(Lomemmax); }},
      {"leader box of no kind", [&] { const int32_t g = find(Listptr(box(1)), [](int32_t p) { return p < Himemmin && Nodetype(p) == Gluenode && Subtype(p) >= Alignedleaders; }); Nodetype(Leaderbox(g)) = Stylenode; }},
      {"plain glue owning a box", [&] { const int32_t g = find(Listptr(box(1)), [](int32_t p) { return p < Himemmin && Nodetype(p) == Gluenode && Subtype(p) == 0; }); Leaderbox(g) = static_cast<Halfword>(Newrule()); }},
      {"leaders without their box", [&] { const int32_t g = find(Listptr(box(1)), [](int32_t p) { return p < Himemmin && Nodetype(p) == Gluenode && Subtype(p) >= Alignedleaders; }); Flushnodelis(Leaderbox(g)); Leaderbox(g) = Nullpointer; }},
      {"leader box followed by a node", [&] { const int32_t g = find(Listptr(box(1)), [](int32_t p) { return p < Himemmin && Nodetype(p) == Gluenode && Subtype(p) >= Alignedleaders; }); Link(Leaderbox(g)) = static_cast<Halfword>(Newrule()); }},
      {"list into a fixed list head", [&] { Font(Holdlisthead) = static_cast<Quarterword>(f); Character(Holdlisthead) = 'A'; Link(Holdlisthead) = Nullpointer; Link(find(Listptr(box(1)), kind(Mathnode))) = static_cast<Halfword>(Holdlisthead); }},
      {"category code past 15", [] { Equiv(Catcodebase + 'a') = 16; }},
      {"lower-case code past 255", [] { Equiv(Lowercasebase + 'Q') = 256; }},
      {"space factor code past 32767", [] { Equiv(Spacefactorbase + 'Q') = 32768; }},
      {"math code past 32768", [] { Equiv(Mathcodebase + 'a') = 32769; }},
      {"delimiter code past 24 bits", [] { Eqtb[Delimcodebase + '('].intval = 0x1000000; }},
      {"contribution list not empty", [&] { Link(Contributionhead) = box(1); }},
      {"strings out of order", [] { Strstart[1000] = Strstart[1001] + 1; }},
      {"last active node with a line number", [] { Linenumber(Activehead) = 5; }},
      {"span list end below a span count", [] { Link(Endspan) = 3; }},
      {"insertion ring head of a class", [] { Subtype(Pageinserthead) = 100; }},
      {"hash chain that closes on itself", [&] { Hashnext(rm) = static_cast<Halfword>(rm); }},
      {"list into a free block", [&] { Link(find(Listptr(box(1)), kind(Mathnode))) = static_cast<Halfword>(Rover + 2); }},
      {"node inside another node", [&] { Link(find(Listptr(box(1)), kind(Mathnode))) = static_cast<Halfword>(box(1) + 1); }},
      {"font with too few parameters", [&] { Fontparams[f] = 6; }},
      {"font parameters past the font memory", [&] { Fontparams[f] = Fmemptr; }},
      {"font tables out of order", [&] { ++Widthbase[f]; }},
      {"width index past the widths", [&] { Fontinfo[Charbase[f] + 'A'].qqqq.q0 = static_cast<Quarterword>(Heightbase[f] - Widthbase[f]); }},
      {"ligature program past its end", [&] { Memoryword& i = Fontinfo[Charbase[f] + 'A']; i.qqqq.q2 = static_cast<Quarterword>(i.qqqq.q2 / 4 * 4 + Tagligkern); i.qqqq.q3 = static_cast<Quarterword>(Kernbase[f] + 32768 - Ligkernbase[f]); }},
      {"ligature of a missing character", [&] { instr(0, 'A', 0, 0); }},
      {"kern past the kerns", [&] { instr(0, 'A', 255, 255); }},
      {"larger variant cycle", [&] { Memoryword& i = Fontinfo[Charbase[f] + 'A']; i.qqqq.q2 = static_cast<Quarterword>(i.qqqq.q2 / 4 * 4 + Taglist); i.qqqq.q3 = 'A'; }},
      {"boundary program outside the program", [&] { Bcharlabel[f] = Kernbase[f] + 32768; }},
      {"font glue past the low region", [&] { Fontglue[f] = static_cast<uint16_t>(Lomemmax); }},
      {"exception position past the word", [] { for (int32_t k = 0; k <= Hyphsize; ++k) if (Hyphword[k] != 0 && Hyphlist[k] != 0) { Info(Hyphlist[k]) = 64; break; } }},
      {"exception list into the low region", [] { for (int32_t k = 0; k <= Hyphsize; ++k) if (Hyphword[k] != 0 && Hyphlist[k] != 0) { Link(Hyphlist[k]) = 100; break; } }},
      {"trie op past the language's ops", [&] { Slotop(op(0)) = static_cast<Quarterword>(Trieused[0] + 1); }},
      {"op chain that climbs", [&] { Hyfnext[Opstart[3] + 1] = 1; }},
      {"distance before the word", [&] { Hyfdistance[Opstart[0] + Slotop(op(0))] = 63; }},
  };
  // Loaded and dumped again unaltered, the state still loads: each failure
  // below comes from its alteration alone.
  Putfile("good.fmt", good);
  Freshtables();
  ASSERT_TRUE(Load("&good", shown)) << shown;
  Storefmtfile();
  Putfile("again.fmt", Getfile("dumpjob.fmt"));
  Freshtables();
  ASSERT_TRUE(Load("&again", shown)) << shown;
  for (const Damage& d : damages) {
    Putfile("good.fmt", good);
    Freshtables();
    ASSERT_TRUE(Load("&good", shown)) << shown;
    d.alter();
    Storefmtfile();
    Putfile("bad.fmt", Getfile("dumpjob.fmt"));
    Freshtables();
    EXPECT_FALSE(Load("&bad", shown)) << d.what;
    EXPECT_EQ(shown, Fatalline) << d.what;
  }

  // Words that a dump cannot be made with: the free list and the links of
  // the one-word region, altered in the file.
  const std::vector<int32_t> w = Words(good);
  const Layout L = Walk(w);
  for (auto [k, v] : std::vector<std::pair<std::size_t, int32_t>>{
           {L.at[16], L.lomemmax},                                              // free list in the low region
           {L.at[13] + L.rover, static_cast<int32_t>(w[L.at[13] + L.rover] & 0xffff)},      // a free block unmarked
           {L.at[13] + L.rover + 1, static_cast<int32_t>(w[L.at[13] + L.rover + 1] & 0xffff0000u)},  // its back link lost
           {L.at[17] + (Scratchword - L.himemmin), static_cast<int32_t>(65100u << 16)},  // a link past Mem
       }) {
    std::vector<int32_t> bad = w;
    bad[k] = v;
    Putfile("bad.fmt", Bytes(bad));
    Freshtables();
    EXPECT_FALSE(Load("&bad", shown)) << "word " << k;
    EXPECT_EQ(shown, Fatalline) << "word " << k;
  }
}

// A file altered anywhere either loads (most words are data that is not
// tested) or ends with the fatal line; the loader never leaves its tables.
TEST_F(Formattest, AnyAlteredWordIsLoadedOrRefusedButNeverCrashes) {
  Dumprun();
  const std::vector<int32_t> good = Words(file);
  const Layout L = Walk(good);
  std::vector<std::size_t> where;
  for (int n = 1; n <= 40; ++n)  // the first words of every item, then a stride through the rest
    for (std::size_t k = L.at[n]; k < L.at[n + 1] && k < L.at[n] + 4; ++k) where.push_back(k);
  for (std::size_t k = 0; k < good.size(); k += 397) where.push_back(k);
  std::string shown;
  for (std::size_t k : where)
    for (int32_t v : {-1, 0x7fffffff, 0x7fff7fff}) {
      std::vector<int32_t> w = good;
      w[k] = v;
      Putfile("bad.fmt", Bytes(w));
      Freshtables();
      if (!Load("&bad", shown)) {
        const bool fatal = shown == Fatalline ||
                           (shown.rfind("---! Must increase the ", 0) == 0 && Endswith(shown, Fatalline));
        EXPECT_TRUE(fatal) << "word " << k << " = " << v << ": " << shown;
      }
    }
}

}  // namespace
