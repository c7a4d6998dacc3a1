// The page output file writer and movement optimisation: the bytes of the
// preamble, a page, a font definition, the postamble and the trailer; the
// buffer written in halves; push cancelling; the movement register forms.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dvipages.h"
#include "foundation/fileio.h"
#include "output/movement.h"

using namespace vok;
using namespace vokharness;
using namespace dvipages;

namespace {

std::string Be4(uint32_t x) {
  std::string s;
  for (int k = 3; k >= 0; --k) s += static_cast<char>((x >> (8 * k)) & 255);
  return s;
}
std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int x : b) s += static_cast<char>(x);
  return s;
}

class Dvi : public Dvitest {
 protected:
  // Opens the page output file by hand, for tests that drive the writer
  // without a ship-out.
  void Openbyhand() {
    Setfilename("hand.dvi");
    ASSERT_TRUE(Uopenout(Dvifile));
    Outputfilena = Makestr("hand.dvi");
  }
  // A page of characters 'a' with the kerns between them; its horizontal
  // moves and the positions of its characters.
  Page Kernpage(const std::vector<int32_t>& kerns) {
    int32_t head = Ch('a'), tail = head;
    for (int32_t k : kerns) {
      Link(tail) = static_cast<Halfword>(Kern(k));
      tail = Link(tail);
      Link(tail) = static_cast<Halfword>(Ch('a'));
      tail = Link(tail);
    }
    const File f = Shiponly(Hbox(head, 0, Ht('a'), 0));
    EXPECT_EQ(f.error, "");
    EXPECT_EQ(f.pages.size(), 1u);
    if (f.pages.empty()) return Page{};
    const Page& p = f.pages[0];
    // Every character lands where the kerns put it, whatever form the moves took.
    int32_t h = 0;
    EXPECT_EQ(p.marks.size(), kerns.size() + 1);
    for (std::size_t k = 0; k < p.marks.size(); ++k) {
      EXPECT_EQ(p.marks[k].h, h) << "character " << k;
      if (k < kerns.size()) h += Wd('a') + kerns[k];
    }
    return p;
  }
  static std::vector<std::pair<int32_t, int32_t>> Horizontal(const Page& p) {
    std::vector<std::pair<int32_t, int32_t>> m;
    for (const Command& c : Moves(p))
      if (c.op < Opdown1) m.push_back({c.op, c.arg});
    return m;
  }
};

TEST_F(Dvi, FourByteNumbersAreBigEndianTwosComplement) {
  Dvifour(-1);
  Dvifour(2147483647);
  Dvifour(-2147483647 - 1);
  Dvifour(0x01020304);
  ASSERT_EQ(Dviptr, 16);
  const std::string got(reinterpret_cast<const char*>(Dvibuf), 16);
  EXPECT_EQ(got, Bytes({255, 255, 255, 255, 127, 255, 255, 255, 128, 0, 0, 0, 1, 2, 3, 4}));
}

TEST_F(Dvi, PopCancelsAPushWithNothingAfterIt) {
  Dviout(Oppush);
  Dvipop(Dvioffset + Dviptr);
  EXPECT_EQ(Dviptr, 0);  // neither byte remains

  Dviout(Oppush);
  const int32_t l = Dvioffset + Dviptr;
  Dviout(65);
  Dvipop(l);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Dvibuf), 3), Bytes({Oppush, 65, Oppop}));
}

TEST_F(Dvi, APushThatWasTheLastByteBeforeTheWrapGetsARealPop) {
  Openbyhand();
  for (int k = 0; k < 799; ++k) Dviout(0);
  Dviout(Oppush);  // index 799: the buffer wraps and the first half is written
  ASSERT_EQ(Dviptr, 0);
  ASSERT_EQ(Dvioffset, 800);
  EXPECT_EQ(Dvigone, 400);
  Dvipop(800);
  EXPECT_EQ(Dviptr, 1);
  EXPECT_EQ(Dvibuf[0], Oppop);
  EXPECT_EQ(Dvibuf[799], Oppush);
}

TEST_F(Dvi, FileOfOnePageByteForByte) {
  Parclockyear() = 2026;
  Parclockmonth() = 3;
  Parclockday() = 7;
  Parclocktime() = 9 * 60 + 5;
  Intval(Eqtb[Countregbase + 0]) = 5;
  Intval(Eqtb[Countregbase + 2]) = 7;
  const int32_t wd = Wd('A'), ht = Ht('A');
  ASSERT_EQ(wd, 768 * 640);
  ASSERT_EQ(ht, 701 * 640);
  Shipout(Hbox(Ch('A'), wd, ht, 0));
  Finishdvifile();

  const std::string comment = Pooltext(824) + "2026.03.07:0905";
  ASSERT_EQ(comment.size(), 31u);
  std::string pre = Bytes({247, 2}) + Be4(25400000) + Be4(473628672) + Be4(1000);
  pre += static_cast<char>(comment.size());
  pre += comment;
  ASSERT_EQ(pre.size(), 46u);
  std::string bop = Bytes({139}) + Be4(5) + Be4(0) + Be4(7);
  for (int k = 3; k <= 9; ++k) bop += Be4(0);
  bop += Be4(0xFFFFFFFF);  // no page before
  const std::string fontdef =
      Bytes({243, 0, 0x52, 0x4F, 0x4D, 0x31}) + Be4(10 * Pt) + Be4(10 * Pt) + Bytes({0, 5}) + "roman";
  // The baseline is one character height down: a 3-byte down move.
  const std::string page = bop + Bytes({159, 0x06, 0xD8, 0x80}) + fontdef + Bytes({171, 'A', 140});
  const uint32_t post = 46 + static_cast<uint32_t>(page.size());
  ASSERT_EQ(post, 119u);
  std::string postamble = Bytes({248}) + Be4(46) + Be4(25400000) + Be4(473628672) + Be4(1000) + Be4(ht) +
                          Be4(wd) + Bytes({0, 0, 0, 1}) + fontdef + Bytes({249}) + Be4(post) + Bytes({2});
  // 175 bytes so far: five padding bytes bring the file to 180.
  const std::string expected = pre + page + postamble + Bytes({223, 223, 223, 223, 223});
  EXPECT_EQ(Getfile("job.dvi"), expected);

  EXPECT_TRUE(Printed("[5.0.7]")) << Terminaltext();
  EXPECT_TRUE(Logged(Pooltext(835) + "job.dvi (1 page, 180 bytes).")) << Logtext();
  EXPECT_EQ(Totalpages, 1);
}

TEST_F(Dvi, NoPagesNoFile) {
  Finishdvifile();
  EXPECT_TRUE(Logged(Pooltext(834))) << Logtext();
  EXPECT_FALSE(std::filesystem::exists("job.dvi"));
}

// The magnification is fixed by the first page; a later change is reported
// and undone, so that the postamble repeats the preamble's value.
TEST_F(Dvi, TheMagnificationIsCheckedForThePreambleAndThePostamble) {
  Parmagnification() = 0;  // out of range: becomes 1000
  Shipout(Hbox(Nullpointer));
  EXPECT_TRUE(Logged(Pooltext(262) + Pooltext(550))) << Logtext();
  Parmagnification() = 3000;
  const File f = Finish();
  EXPECT_TRUE(Logged(Pooltext(262) + Pooltext(545) + "3000" + Pooltext(546))) << Logtext();
  ASSERT_EQ(f.error, "");  // the postamble's units equal the preamble's
  EXPECT_EQ(f.mag, 1000);
  EXPECT_EQ(Parmagnification(), 1000);
}

// The trailer pads the file with 4 to 7 bytes 223 to a multiple of 4.
TEST_F(Dvi, TrailerPadding) {
  struct Case {
    int before;   // bytes appended before the postamble
    int padding;  // the postamble and trailer take 35 more
  };
  for (Case c : {Case{1, 4}, Case{2, 7}, Case{3, 6}, Case{4, 5}, Case{801, 4}}) {
    SCOPED_TRACE(c.before);
    Startengine();
    Openlog();
    Openbyhand();
    for (int k = 0; k < c.before; ++k) Dviout(0);
    Totalpages = 1;
    Finishdvifile();
    const std::string b = Getfile("hand.dvi");
    ASSERT_EQ(b.size(), static_cast<std::size_t>(c.before + 35 + c.padding));
    EXPECT_EQ(b.size() % 4, 0u);
    EXPECT_EQ(b.substr(b.size() - c.padding), std::string(static_cast<std::size_t>(c.padding), '\xDF'));
    EXPECT_EQ(b.substr(c.before + 29, 6), Bytes({249}) + Be4(c.before) + Bytes({2}));
  }
}

// Three hundred pages: the buffer wraps more than twenty times, and every
// byte still arrives in order.
TEST_F(Dvi, ManyPagesThroughTheBufferHalves) {
  for (int n = 1; n <= 300; ++n) {
    Intval(Eqtb[Countregbase]) = n;
    int32_t list = Nullpointer;
    for (int k = 0; k < n % 9; ++k) {
      const int32_t c = Ch(k % 2 == 0 ? 'a' : 'e');
      Link(c) = static_cast<Halfword>(list);
      list = c;
    }
    Shipout(Hbox(list, 0, Ht('a'), 0));
  }
  const File f = Finish();
  ASSERT_EQ(f.error, "");
  ASSERT_EQ(f.pages.size(), 300u);
  EXPECT_GT(f.bytes.size(), 20u * 800u);
  int32_t prev = -1;
  for (int n = 1; n <= 300; ++n) {
    const Page& p = f.pages[static_cast<std::size_t>(n - 1)];
    EXPECT_EQ(p.count[0], n);
    EXPECT_EQ(p.prev, prev);
    EXPECT_EQ(p.marks.size(), static_cast<std::size_t>(n % 9));
    prev = p.at;
  }
  EXPECT_EQ(f.lastbop, prev);
  EXPECT_EQ(f.totalpages, 300);
  EXPECT_EQ(f.postpointer, f.postat);
  EXPECT_EQ(f.bytes.size() % 4, 0u);
  EXPECT_EQ(f.fontdefs.size(), 1u);  // defined once, before its first use
  ASSERT_EQ(f.postfonts.size(), 1u);
  EXPECT_TRUE(Logged("job.dvi (300 pages, " + std::to_string(f.bytes.size()) + " bytes).")) << Logtext();
}

// ---- movements ----

TEST_F(Dvi, EqualMovesSetAndReuseTheRegisters) {
  struct Case {
    std::vector<int32_t> kerns;
    std::vector<std::pair<int32_t, int32_t>> moves;  // opcode, amount
  };
  const int32_t a = 100, b = 50, c = 30;
  const std::vector<Case> cases = {
      // The first of two equal moves becomes the w-setting form, the second reuses w.
      {{a, a}, {{148, a}, {147, a}}},
      // b can no longer take w, which a holds across it.
      {{a, b, a}, {{148, a}, {143, b}, {147, a}}},
      // b takes w first, so a falls back on x.
      {{a, b, b, a}, {{153, a}, {148, b}, {147, b}, {152, a}}},
      // After x was seen holding b and w holding c, the first a cannot be used.
      {{a, b, c, c, b, a}, {{143, a}, {153, b}, {148, c}, {147, c}, {152, b}, {143, a}}},
      // Amounts of one, two, three and four bytes.
      {{127, -127, -128, 128, 32767, -32768, 32768, 8388607, -8388608, 8388608},
       {{143, 127}, {143, -127}, {144, -128}, {144, 128}, {144, 32767}, {145, -32768}, {145, 32768},
        {145, 8388607}, {146, -8388608}, {146, 8388608}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::PrintToString(k.kerns));
    Startengine();
    Openlog();
    Jobname = Makestr("job");
    Roman = Loadroman();
    EXPECT_EQ(Horizontal(Kernpage(k.kerns)), k.moves);
  }
}

TEST_F(Dvi, EqualDownwardMovesUseY) {
  // Three lines of one character each, one character height apart.
  const int32_t ht = Ht('A');
  const int32_t page = Vbox(Chain({Hbox(Ch('A'), Wd('A'), ht, 0), Hbox(Ch('A'), Wd('A'), ht, 0),
                                   Hbox(Ch('A'), Wd('A'), ht, 0)}),
                            Wd('A'), 3 * ht, 0);
  const File f = Shiponly(page);
  ASSERT_EQ(f.error, "");
  std::vector<std::pair<int32_t, int32_t>> down;
  for (const Command& c : Moves(f.pages[0])) down.push_back({c.op, c.arg});
  // down3 turned into y3, then y0 twice.
  EXPECT_EQ(down, (std::vector<std::pair<int32_t, int32_t>>{{164, ht}, {161, ht}, {161, ht}}));
  ASSERT_EQ(f.pages[0].marks.size(), 3u);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(f.pages[0].marks[k].v, (k + 1) * ht);
}

TEST_F(Dvi, AMoveThatLeftTheBufferIsNotChanged) {
  // 900 characters between two equal moves: the first one has been written
  // to the file by the time the second is made.
  int32_t head = Ch('a'), tail = head;
  auto add = [&](int32_t p) {
    Link(tail) = static_cast<Halfword>(p);
    tail = p;
  };
  add(Kern(100));
  for (int k = 0; k < 900; ++k) add(Ch('a'));
  add(Kern(100));
  add(Ch('a'));
  const File f = Shiponly(Hbox(head, 0, Ht('a'), 0));
  ASSERT_EQ(f.error, "");
  const std::vector<Command> m = Moves(f.pages[0]);
  ASSERT_EQ(m.size(), 3u);  // the baseline, then the two kerns
  EXPECT_EQ(m[1].op, 143);
  EXPECT_EQ(m[2].op, 143);
  EXPECT_EQ(f.pages[0].marks.back().h, 901 * Wd('a') + 200);
}

TEST_F(Dvi, AMoveInTheBufferIsChangedAcrossTheWrap) {
  // The first move lands in the second half of the buffer; the buffer wraps
  // before the second, and the first is still patched in place.
  int32_t head = Ch('a'), tail = head;
  auto add = [&](int32_t p) {
    Link(tail) = static_cast<Halfword>(p);
    tail = p;
  };
  for (int k = 0; k < 580; ++k) add(Ch('a'));
  add(Kern(100));
  for (int k = 0; k < 150; ++k) add(Ch('a'));
  add(Kern(100));
  add(Ch('a'));
  const File f = Shiponly(Hbox(head, 0, Ht('a'), 0));
  ASSERT_EQ(f.error, "");
  const std::vector<Command> m = Moves(f.pages[0]);
  ASSERT_EQ(m.size(), 3u);
  ASSERT_GE(m[1].at, 400);
  ASSERT_LT(m[1].at, 800);
  ASSERT_GE(m[2].at, 800);
  EXPECT_EQ(m[1].op, 148);
  EXPECT_EQ(m[2].op, 147);
  EXPECT_EQ(f.pages[0].marks.back().h, 731 * Wd('a') + 200);
}

TEST_F(Dvi, MovesInsideABoxAreForgottenWhenItEnds) {
  // The inner box's move of 100 is gone after its pop: the equal move after
  // the box (its width is 100) is written in full.
  const int32_t inner = Hbox(Chain({Ch('a'), Kern(100), Ch('a')}), 100, Ht('a'), 0);
  const File f = Shiponly(Hbox(Chain({inner, Ch('a')}), 0, Ht('a'), 0));
  ASSERT_EQ(f.error, "");
  std::vector<std::pair<int32_t, int32_t>> m;
  for (const Command& c : Moves(f.pages[0]))
    if (c.op < Opdown1) m.push_back({c.op, c.arg});
  EXPECT_EQ(m, (std::vector<std::pair<int32_t, int32_t>>{{143, 100}, {143, 100}}));
  EXPECT_EQ(f.pages[0].marks[2].h, 100);
}

TEST_F(Dvi, AMoveOfAnEnclosingLevelStaysAvailable) {
  // The move before the inner box becomes the w-setting form (before the
  // push), w is reused inside the box and again after its pop, which
  // restores it.
  const int32_t inner = Hbox(Chain({Ch('a'), Kern(100), Ch('a')}), 0, Ht('a'), 0);
  const File f = Shiponly(Hbox(Chain({Ch('a'), Kern(100), Ch('a'), Kern(100), inner, Ch('a')}), 0, Ht('a'), 0));
  ASSERT_EQ(f.error, "");
  std::vector<std::pair<int32_t, int32_t>> m;
  for (const Command& c : Moves(f.pages[0]))
    if (c.op < Opdown1) m.push_back({c.op, c.arg});
  EXPECT_EQ(m, (std::vector<std::pair<int32_t, int32_t>>{{148, 100}, {147, 100}, {147, 100}, {147, 100}}));
  const int32_t w = Wd('a');
  ASSERT_EQ(f.pages[0].marks.size(), 5u);
  EXPECT_EQ(f.pages[0].marks[1].h, w + 100);
  EXPECT_EQ(f.pages[0].marks[2].h, 2 * w + 200);
  EXPECT_EQ(f.pages[0].marks[3].h, 3 * w + 300);
  EXPECT_EQ(f.pages[0].marks[4].h, 2 * w + 200);  // the inner box is 0 wide
}

TEST_F(Dvi, MovementRecordsAreFreedAtTheEndOfThePage) {
  const int32_t before = Varused, dynbefore = Dynused;
  Shipout(Hbox(Chain({Ch('a'), Kern(100), Ch('a'), Kern(50), Ch('a')}), 0, Ht('a'), 0));
  EXPECT_EQ(Downptr, Nullpointer);
  EXPECT_EQ(Rightptr, Nullpointer);
  EXPECT_EQ(Varused, before);  // the box, its kerns and the movement records are all given back
  EXPECT_EQ(Dynused, dynbefore);
}

}  // namespace
