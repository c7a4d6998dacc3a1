// Font memory and the metric-file loader: loading the fixture font and
// reading its characters, ligature/kerning program, char lists, recipes and
// parameters through the access helpers; the scaling arithmetic at several
// sizes; every check of the loader on a file with one fault; the no-room
// limits; character nodes and the missing-character report; the growth of
// the newest font's parameters.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "foundation/errors.h"
#include "foundation/memory.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "foundation/strings.h"
#include "input/commands.h"
#include "input/eqtb.h"
#include "input/hash.h"
#include "input/inputstack.h"
#include "output/fonts.h"
#include "input/scanning.h"
#include "harness.h"
#include "../shared/filetext.h"

using namespace vok;
using namespace vokharness;

namespace {

using Bytes = std::vector<uint8_t>;

// Does piece occur in text, once the line breaks at column 79 are taken out?
std::string Unwrapped(const std::string& text) {
  std::string t;
  for (char c : text)
    if (c != '\n') t += c;
  return t;
}
bool Has(const std::string& text, const std::string& piece) {
  return Unwrapped(text).find(Unwrapped(piece)) != std::string::npos;
}

Bytes Readbytes(const std::string& path) {
  const std::string t = voktest::Readwhole(path);
  return Bytes(t.begin(), t.end());
}

// The layout of a metric file, read from its twelve counts, so that a test
// can name a word by region and index.
enum Region { Header, Info, Widths, Heights, Depths, Italics, Ligkern, Kerns, Exten, Params };

struct Zol {
  Bytes b;
  int Half(int k) const { return b[2 * k] * 256 + b[2 * k + 1]; }
  void Sethalf(int k, int v) {
    b[2 * k] = static_cast<uint8_t>(v >> 8);
    b[2 * k + 1] = static_cast<uint8_t>(v);
  }
  int lf() const { return Half(0); }
  int lh() const { return Half(1); }
  int bc() const { return Half(2); }
  int ec() const { return Half(3); }
  int Count(Region r) const {   // words in region r
    switch (r) {
      case Header: return lh();
      case Info: return ec() - bc() + 1;
      default: return Half(4 + (r - Widths));
    }
  }
  // Byte offset of byte j of word k of region r.
  size_t At(Region r, int k, int j = 0) const {
    int w = 6;
    for (int q = Header; q < r; ++q) w += Count(static_cast<Region>(q));
    return static_cast<size_t>(4 * (w + k) + j);
  }
  uint8_t& Byte(Region r, int k, int j) { return b[At(r, k, j)]; }
  // The char-info word of character c.
  uint8_t& Infobyte(int c, int j) { return Byte(Info, c - bc(), j); }
};

class Fonts : public vokharness::Enginetest {
 protected:
  void SetUp() override {
    vokharness::Enginetest::SetUp();
    Parescapeprintchar() = '\\';
    Interaction = Interactionscroll;   // errors go on without a dialogue
    History = Historyspotless;
    std::filesystem::create_directory("Vokfonts");   // the default font area
    roman_.b = Readbytes(std::string(VOK_FONT_DIR) + "/roman.zol");
    ASSERT_GT(roman_.b.size(), 24u) << "the fixture font was not compiled";
  }

  void Install(const std::string& name, const Bytes& b) {
    std::ofstream out("Vokfonts/" + name + ".zol", std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }
  // Load font name (from the default area) for the identifier \F at size s.
  int32_t Load(const std::string& name, int32_t s) {
    return Readfontinfo(Singlebase + 'F', Makestr(name), Emptystring, s);
  }
  int32_t Loadroman(int32_t s = -1000) {
    Install("roman", roman_.b);
    return Load("roman", s);
  }

  // The first instruction of the lig/kern program of left character l
  // (256 for the left boundary) whose next character is r, following the
  // access rules: start word, redirection, skips. Returns its Fontinfo
  // index, or -1 when the program has none.
  int32_t Findstep(int32_t f, int32_t l, int32_t r) {
    int32_t k;
    if (l == 256) {
      if (Bcharlabel[f] == 0) return -1;
      k = Bcharlabel[f];
    } else {
      const Memoryword i = Charinfo(f, l);
      if (Chartag(i) != Tagligkern) return -1;
      k = Ligkernstart(f, i);
      if (Skipbyte(Fontinfo[k]) > Stopflag) k = Ligkernrestart(f, Fontinfo[k]);
    }
    for (;;) {
      const Memoryword w = Fontinfo[k];
      if (Nextchar(w) == r && Skipbyte(w) <= Stopflag) return k;
      if (Skipbyte(w) >= Stopflag) return -1;
      k += Skipbyte(w) + 1;
    }
  }

  // The start of the error report for font \F=name at size s.
  std::string Errorhead(const std::string& name, const std::string& size = "") {
    return Pooltext(262) + Pooltext(799) + "\\F=" + name + size;
  }

  Zol roman_;
};

// ---- the fixture font at its design size ------------------------------------------

TEST_F(Fonts, LoadsTheFixtureFontIntoFontMemory) {
  Parnewfonthyphenchar() = 45;
  Parnewfontskewchar() = -1;
  const int32_t nom = Makestr("roman");
  Install("roman", roman_.b);
  const int32_t f = Readfontinfo(Singlebase + 'F', nom, Emptystring, -1000);
  ASSERT_EQ(f, 1);
  EXPECT_EQ(Fontptr, 1);
  EXPECT_EQ(History, Historyspotless);
  EXPECT_EQ(Fontname[f], nom);
  EXPECT_EQ(Fontarea[f], Emptystring);
  EXPECT_EQ(Fontdsize[f], 10 * 65536);
  EXPECT_EQ(Fontsize[f], 10 * 65536);
  EXPECT_EQ(Quarter0(Fontcheck[f]), 'R');
  EXPECT_EQ(Quarter1(Fontcheck[f]), 'O');
  EXPECT_EQ(Quarter2(Fontcheck[f]), 'M');
  EXPECT_EQ(Quarter3(Fontcheck[f]), '1');
  EXPECT_EQ(Fontbc[f], 11);
  EXPECT_EQ(Fontec[f], 165);
  EXPECT_EQ(Fontparams[f], 7);
  EXPECT_EQ(Hyphenchar[f], 45);
  EXPECT_EQ(Skewchar[f], -1);
  EXPECT_EQ(Fontglue[f], Nullpointer);
  EXPECT_FALSE(Fontused[f]);
  // The right boundary is character 255, which the font lacks.
  EXPECT_EQ(Fontbchar[f], 255);
  EXPECT_EQ(Fontfalsebch[f], 255);

  // One stretch from the old Fmemptr: everything after the header.
  const Zol& z = roman_;
  EXPECT_EQ(Charbase[f], 7 - z.bc());
  EXPECT_EQ(Widthbase[f], Charbase[f] + z.ec() + 1);
  EXPECT_EQ(Heightbase[f], Widthbase[f] + z.Count(Widths));
  EXPECT_EQ(Depthbase[f], Heightbase[f] + z.Count(Heights));
  EXPECT_EQ(Italicbase[f], Depthbase[f] + z.Count(Depths));
  EXPECT_EQ(Ligkernbase[f], Italicbase[f] + z.Count(Italics));
  EXPECT_EQ(Kernbase[f], Ligkernbase[f] + z.Count(Ligkern) - 32768);
  EXPECT_EQ(Extenbase[f], Kernbase[f] + 32768 + z.Count(Kerns));
  EXPECT_EQ(Parambase[f], Extenbase[f] + z.Count(Exten) - 1);
  EXPECT_EQ(Fmemptr, 7 + z.lf() - 6 - z.lh());
  EXPECT_EQ(Parambase[f] + 7, Fmemptr - 1);   // the parameters end the stretch
}

// Dimensions of the description are n/1024 of the 10pt design size, so at
// 10pt each is n * 640.
TEST_F(Fonts, CharacterDimensionsAndParametersAtTheDesignSize) {
  const int32_t f = Loadroman();
  ASSERT_EQ(f, 1);
  struct Case {
    int c, width, height, depth, italic;
  } cases[] = {
      {'A', 768, 701, 0, 0},    {'f', 313, 717, 0, 79},    {',', 284, 107, 199, 0},
      {'(', 398, 768, 256, 0},  {161, 560, 1536, 1024, 0}, {'y', 540, 443, 199, 0},
      {'V', 768, 701, 0, 14},   {11, 614, 717, 0, 79},     {124, 1024, 443, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.c);
    const Memoryword i = Charinfo(f, k.c);
    ASSERT_TRUE(Charexists(i));
    EXPECT_TRUE(Fontcharexis(f, k.c));
    EXPECT_EQ(Charwidth(f, i), k.width * 640);
    EXPECT_EQ(Charheight(f, i), k.height * 640);
    EXPECT_EQ(Chardepth(f, i), k.depth * 640);
    EXPECT_EQ(Charitalic(f, i), k.italic * 640);
  }
  // Inside bc..ec but not defined; outside bc..ec.
  EXPECT_FALSE(Charexists(Charinfo(f, '2')));
  EXPECT_FALSE(Fontcharexis(f, '2'));
  EXPECT_FALSE(Fontcharexis(f, 5));
  EXPECT_FALSE(Fontcharexis(f, 200));

  EXPECT_EQ(Slant(f), 0);
  EXPECT_EQ(Space(f), 341 * 640);
  EXPECT_EQ(Spacestretch(f), 171 * 640);
  EXPECT_EQ(Spaceshrink(f), 114 * 640);
  EXPECT_EQ(Xheight(f), 443 * 640);
  EXPECT_EQ(Quad(f), 1024 * 640);
  EXPECT_EQ(Extraspace(f), 114 * 640);
  EXPECT_EQ(Fontparam(f, 2), Space(f));
}

TEST_F(Fonts, LigatureAndKernProgramsThroughTheAccessRules) {
  const int32_t f = Loadroman();
  ASSERT_EQ(f, 1);
  struct Lig {
    int l, r, op, result;
  } ligs[] = {
      {'f', 'i', 0, 12},  {'f', 'f', 0, 11},  {'f', 'l', 0, 13},   {11, 'i', 0, 14},
      {11, 'l', 0, 15},   {'-', '-', 0, 123}, {123, '-', 0, 124},  {'\'', '\'', 0, '"'},
      {'s', 255, 0, 128},   // with the right boundary
      {256, '\'', 2, '`'},  // the left boundary keeps itself and replaces the quote
  };
  for (const Lig& g : ligs) {
    SCOPED_TRACE(std::to_string(g.l) + " " + std::to_string(g.r));
    const int32_t k = Findstep(f, g.l, g.r);
    ASSERT_GE(k, 0);
    EXPECT_LT(Opbyte(Fontinfo[k]), Kernflag);
    EXPECT_EQ(Opbyte(Fontinfo[k]), g.op);
    EXPECT_EQ(Rembyte(Fontinfo[k]), g.result);
  }
  struct Kern {
    int l, r, amount;
  } kerns[] = {
      {'A', 'V', -85}, {'A', 'W', -85}, {'A', 'T', -64}, {'T', 'o', -85}, {'V', 'a', -85},
      {'W', 'o', -64}, {'f', ')', 79},  {'f', '\'', 79}, {11, ')', 79},   {'o', 'x', -28},
      {'y', '.', -85}, {'y', 255, 20},  {256, 'A', -16},
  };
  for (const Kern& g : kerns) {
    SCOPED_TRACE(std::to_string(g.l) + " " + std::to_string(g.r));
    const int32_t k = Findstep(f, g.l, g.r);
    ASSERT_GE(k, 0);
    EXPECT_GE(Opbyte(Fontinfo[k]), Kernflag);
    EXPECT_EQ(Charkern(f, Fontinfo[k]), g.amount * 640);
  }
  // Pairs without an instruction, and characters without a program.
  EXPECT_EQ(Findstep(f, 'f', 'a'), -1);
  EXPECT_EQ(Findstep(f, 'A', 'A'), -1);
  EXPECT_EQ(Chartag(Charinfo(f, 'a')), Tagnone);
  EXPECT_EQ(Findstep(f, 256, 'T'), -1);
}

TEST_F(Fonts, CharListsAndExtensibleRecipes) {
  const int32_t f = Loadroman();
  ASSERT_EQ(f, 1);
  const Memoryword paren = Charinfo(f, '(');
  EXPECT_EQ(Chartag(paren), Taglist);
  EXPECT_EQ(Rembyte(paren), 160);
  const Memoryword bigger = Charinfo(f, 160);
  EXPECT_EQ(Chartag(bigger), Taglist);
  EXPECT_EQ(Rembyte(bigger), 161);
  const Memoryword largest = Charinfo(f, 161);
  ASSERT_EQ(Chartag(largest), Tagextensible);
  const Memoryword r = Extenrecipe(f, largest);
  EXPECT_EQ(Exttop(r), 162);
  EXPECT_EQ(Extmid(r), 163);
  EXPECT_EQ(Extbot(r), 164);
  EXPECT_EQ(Extrep(r), 165);
}

// ---- scaling ----------------------------------------------------------------------

// The width of A (768/1024), the kern of A before V (-85/1024) and the
// space (341/1024) at other sizes. Each value is the word times the size
// divided by 2^20, rounded down; sizes of 2^23 and more lose low bits of
// the size first.
TEST_F(Fonts, ScalesToTheRequestedSizeOrScaleFactor) {
  struct Case {
    int32_t s, size, width, kern, space;
  } cases[] = {
      {-1000, 655360, 491520, -54400, 218240},         // design size: n * 640
      {786432, 786432, 589824, -65280, 261888},        // at 12pt: n * 768
      {-2000, 1310720, 983040, -108800, 436480},       // scaled 2000: n * 1280
      {-1200, 786432, 589824, -65280, 261888},         // scaled 1200 = 12pt
      {1000, 1000, 750, -84, 333},                     // 1000sp: 768000/1024; -85000/1024 down
      {13107200, 13107200, 9830400, -1088000, 4364800},   // 200pt: n * 12800
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.s);
    const int32_t f = Loadroman(k.s);
    ASSERT_NE(f, 0);
    EXPECT_EQ(Fontdsize[f], 655360);
    EXPECT_EQ(Fontsize[f], k.size);
    EXPECT_EQ(Charwidth(f, Charinfo(f, 'A')), k.width);
    EXPECT_EQ(Charkern(f, Fontinfo[Findstep(f, 'A', 'V')]), k.kern);
    EXPECT_EQ(Space(f), k.space);
    EXPECT_EQ(Slant(f), 0);
  }
}

TEST_F(Fonts, LargeSizesLoseTheLowBitsOfTheSize) {
  // The em dash is exactly one design size wide; at 8388609sp the size is
  // halved to 4194304 before scaling, so the width comes out as 8388608.
  const int32_t f = Loadroman(8388609);
  ASSERT_EQ(f, 1);
  EXPECT_EQ(Fontsize[f], 8388609);
  EXPECT_EQ(Charwidth(f, Charinfo(f, 124)), 8388608);
  EXPECT_EQ(Charwidth(f, Charinfo(f, 92)), 4194304);   // 0.5
}

TEST_F(Fonts, HalfADesignSizeBothWaysAndAnUnscaledSlant) {
  Compilefont("half", "designsize 20\n"
                  "param slant 0.25\n"
                  "char a width 0.5 depth 0.5\n"
                  "  kern b -0.5\n"
                  "char b width 0.25\n");
  for (int32_t s : {655360, -1000}) {
    SCOPED_TRACE(s);
    const int32_t f = Load("half", s);
    ASSERT_NE(f, 0);
    const int32_t z = s < 0 ? 20 * 65536 : s;
    EXPECT_EQ(Charwidth(f, Charinfo(f, 'a')), z / 2);
    EXPECT_EQ(Chardepth(f, Charinfo(f, 'a')), z / 2);
    EXPECT_EQ(Charkern(f, Fontinfo[Findstep(f, 'a', 'b')]), -z / 2);
    EXPECT_EQ(Charwidth(f, Charinfo(f, 'b')), z / 4);
    EXPECT_EQ(Slant(f), 16384);   // 0.25 with 16 fraction bits, whatever the size
    EXPECT_EQ(Fontparams[f], 7);  // one parameter in the file, seven reserved
    for (int k = 2; k <= 7; ++k) EXPECT_EQ(Fontparam(f, k), 0);
  }
}

TEST_F(Fonts, ParameterCountsBelowAndAboveSeven) {
  Compilefont("few", "param space 0.5\nchar a width 0.5\n");
  Compilefont("many", "param 10 0.5\nparam xheight 0.25\nchar a width 0.5\n");
  const int32_t m = Fmemptr;
  const int32_t f = Load("few", 655360);
  ASSERT_EQ(f, 1);
  EXPECT_EQ(Fontparams[f], 7);
  EXPECT_EQ(Space(f), 327680);
  for (int k = 3; k <= 7; ++k) EXPECT_EQ(Fontparam(f, k), 0);
  // lf - 6 - lh words plus the 5 parameters the file lacks.
  Zol few{Readbytes("Vokfonts/few.zol")};
  EXPECT_EQ(few.Count(Params), 2);
  EXPECT_EQ(Fmemptr - m, few.lf() - 6 - few.lh() + 5);
  EXPECT_EQ(Parambase[f] + 7, Fmemptr - 1);

  const int32_t g = Load("many", 655360);
  ASSERT_EQ(g, 2);
  EXPECT_EQ(Fontparams[g], 10);
  EXPECT_EQ(Fontparam(g, 10), 327680);
  EXPECT_EQ(Xheight(g), 163840);
  EXPECT_EQ(Fontparam(g, 8), 0);
  EXPECT_EQ(Parambase[g] + 10, Fmemptr - 1);
  EXPECT_EQ(Charbase[g] + 'a', Parambase[f] + 8);   // right after the first font
}

TEST_F(Fonts, DesignSizeOfExactlyOneIsAccepted) {
  Compilefont("unit", "designsize 1\nchar a width 0.5\n");
  const int32_t f = Load("unit", -1000);
  ASSERT_EQ(f, 1);
  EXPECT_EQ(Fontdsize[f], 65536);
  EXPECT_EQ(Charwidth(f, Charinfo(f, 'a')), 32768);
}

// Steps that replace only the left (=:|) or only the right character (|=:)
// take no input: a program whose steps of these kinds come back to a pair
// they started from would hold the main loop forever, and the font is
// refused. The font compiler refuses such programs itself, so each case is
// compiled with steps that replace both characters (=:, which take input)
// and every step's operation is then set to the case's own. A chain that
// ends, and a circle through steps that take input, are sound.
TEST_F(Fonts, LigatureStepsThatGoRoundInACircleAreRefused) {
  Openlog();
  struct Case {
    const char* what;
    const char* program;
    int op;  // the operation every ligature step gets
    bool loads;
  };
  const Case cases[] = {
      {"left replaced, back to the start", "char a width 1\n  lig b c\nchar b width 1\nchar c width 1\n  lig b a\n", 1, false},
      {"left replaced by itself", "char a width 1\n  lig b a\nchar b width 1\n", 1, false},
      {"right replaced, back to the start", "char a width 1\n  lig b c\n  lig c b\nchar b width 1\nchar c width 1\n", 2, false},
      {"from the left boundary", "boundarychar b\nleftboundary\n  lig a c\n  lig c a\nchar a width 1\nchar c width 1\n", 2, false},
      {"a chain that ends", "char a width 1\n  lig b c\nchar b width 1\nchar c width 1\n  lig b d\nchar d width 1\n", 1, true},
      {"right replaced, then no step", "char a width 1\n  lig b c\nchar b width 1\nchar c width 1\n  lig b a\n", 2, true},
      {"a circle through steps that take input", "char a width 1\n  lig b c\nchar b width 1\nchar c width 1\n  lig b a\n", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Compilefont("lig", c.program);
    Zol z{Readbytes("Vokfonts/lig.zol")};
    for (int k = 0; k < z.Count(Ligkern); ++k)
      if (z.Byte(Ligkern, k, 0) <= Stopflag) z.Byte(Ligkern, k, 2) = static_cast<uint8_t>(c.op);
    Install("lig", z.b);
    const int32_t before = Fontptr;
    const int32_t f = Load("lig", -1000);
    if (c.loads) {
      EXPECT_EQ(f, before + 1);
    } else {
      EXPECT_EQ(f, Nullfont);
      EXPECT_EQ(Fontptr, before);
    }
  }
}

TEST_F(Fonts, EmptyFontsWithBcAbove255) {
  Compilefont("empty", "param space 0.5\n");
  Zol z{Readbytes("Vokfonts/empty.zol")};
  ASSERT_EQ(z.Count(Info), 0);
  z.Sethalf(2, 256);   // bc = 256, ec = 255: still no char-info words
  z.Sethalf(3, 255);
  Install("empty", z.b);
  const int32_t f = Load("empty", 655360);
  ASSERT_EQ(f, 1);
  EXPECT_EQ(Fontbc[f], 1);
  EXPECT_EQ(Fontec[f], 0);
  EXPECT_EQ(Space(f), 327680);
  EXPECT_EQ(Newcharacter(f, 'a'), Nullpointer);
}

TEST_F(Fonts, ExtraBytesAfterTheDeclaredLengthAreIgnored) {
  Zol z = roman_;
  z.b.insert(z.b.end(), {1, 2, 3, 4, 5, 6, 7});
  Install("roman", z.b);
  EXPECT_EQ(Load("roman", -1000), 1);
  EXPECT_EQ(Fmemptr, 7 + z.lf() - 6 - z.lh());
}

TEST_F(Fonts, TheSlantHasNoByteCheck) {
  // Parameter 1 is read unscaled: a first byte other than 0 or 255 is fine.
  Zol z = roman_;
  z.Byte(Params, 0, 0) = 7;
  z.Byte(Params, 0, 1) = 0x80;
  Install("roman", z.b);
  const int32_t f = Load("roman", -1000);
  ASSERT_EQ(f, 1);
  EXPECT_EQ(Slant(f), (7 * 65536 + 0x8000) * 16);
}

// ---- damaged files ---------------------------------------------------------------

struct Damage {
  const char* what;
  std::function<void(Zol&)> patch;
};

// The instruction index of the first lig/kern word of character c.
int Progstart(Zol& z, int c) { return z.Infobyte(c, 3); }

const Damage damages[] = {
    {"a count with a first byte of 128", [](Zol& z) { z.b[2] |= 0x80; }},
    {"bc above ec + 1", [](Zol& z) { z.Sethalf(2, z.ec() + 2); }},
    {"ec above 255", [](Zol& z) { z.Sethalf(3, 256); }},
    {"length one word too long", [](Zol& z) { z.Sethalf(0, z.lf() + 1); }},
    {"length one word too short", [](Zol& z) { z.Sethalf(0, z.lf() - 1); }},
    {"no width table", [](Zol& z) { z.Sethalf(0, z.lf() - z.Count(Widths)); z.Sethalf(4, 0); }},
    {"no height table", [](Zol& z) { z.Sethalf(0, z.lf() - z.Count(Heights)); z.Sethalf(5, 0); }},
    {"no depth table", [](Zol& z) { z.Sethalf(0, z.lf() - z.Count(Depths)); z.Sethalf(6, 0); }},
    {"no italic table", [](Zol& z) { z.Sethalf(0, z.lf() - z.Count(Italics)); z.Sethalf(7, 0); }},
    {"a header of one word", [](Zol& z) { z.Sethalf(0, z.lf() - 1); z.Sethalf(1, 1); }},
    {"a negative design size", [](Zol& z) { z.Byte(Header, 1, 0) = 0x80; }},
    {"a design size just below 1.0",
     [](Zol& z) {
       z.Byte(Header, 1, 0) = 0;
       z.Byte(Header, 1, 1) = 0x0f;
       z.Byte(Header, 1, 2) = 0xff;
       z.Byte(Header, 1, 3) = 0xf0;
     }},
    {"a width index beyond the table", [](Zol& z) { z.Infobyte('A', 0) = static_cast<uint8_t>(z.Count(Widths)); }},
    {"a height index beyond the table",
     [](Zol& z) { z.Infobyte('A', 1) = static_cast<uint8_t>(z.Count(Heights) * 16); }},
    {"a depth index beyond the table", [](Zol& z) { z.Infobyte('A', 1) = static_cast<uint8_t>(16 + z.Count(Depths)); }},
    {"an italic index beyond the table",
     [](Zol& z) { z.Infobyte('a', 2) = static_cast<uint8_t>(z.Count(Italics) * 4); }},
    {"a lig/kern start beyond the program", [](Zol& z) { z.Infobyte('f', 3) = static_cast<uint8_t>(z.Count(Ligkern)); }},
    {"a recipe index beyond the table", [](Zol& z) { z.Infobyte(161, 3) = static_cast<uint8_t>(z.Count(Exten)); }},
    {"a next larger character below bc", [](Zol& z) { z.Infobyte('(', 3) = 5; }},
    {"a next larger character above ec", [](Zol& z) { z.Infobyte('(', 3) = 200; }},
    {"a char list that comes back", [](Zol& z) { z.Infobyte(160, 3) = '('; }},
    {"a char list of one character", [](Zol& z) { z.Infobyte('(', 3) = '('; }},
    {"a width entry 0 that is not 0", [](Zol& z) { z.Byte(Widths, 0, 1) = 1; }},
    {"a height entry 0 that is not 0", [](Zol& z) { z.Byte(Heights, 0, 2) = 1; }},
    {"a depth entry 0 that is not 0", [](Zol& z) { z.Byte(Depths, 0, 1) = 1; }},
    {"an italic entry 0 that is not 0", [](Zol& z) { z.Byte(Italics, 0, 0) = 0xff; }},
    {"a width with a first byte of 1", [](Zol& z) { z.Byte(Widths, 1, 0) = 1; }},
    {"a depth with a first byte of 254", [](Zol& z) { z.Byte(Depths, 1, 0) = 254; }},
    {"a redirection beyond the program",
     [](Zol& z) {   // the last word names the left boundary's program
       const int last = z.Count(Ligkern) - 1;
       z.Byte(Ligkern, last, 2) = static_cast<uint8_t>(z.Count(Ligkern) / 256);
       z.Byte(Ligkern, last, 3) = static_cast<uint8_t>(z.Count(Ligkern) % 256);
     }},
    {"a next character that does not exist", [](Zol& z) { z.Byte(Ligkern, Progstart(z, 'f'), 1) = '2'; }},
    {"a ligature result that does not exist", [](Zol& z) { z.Byte(Ligkern, Progstart(z, 'f'), 3) = '2'; }},
    {"a kern index beyond the kerns",
     [](Zol& z) {
       const int k = Progstart(z, 'f') + 3;   // kern ) after the three ligatures
       ASSERT_GE(z.Byte(Ligkern, k, 2), 128);
       z.Byte(Ligkern, k, 2) = static_cast<uint8_t>(128 + z.Count(Kerns) / 256);
       z.Byte(Ligkern, k, 3) = static_cast<uint8_t>(z.Count(Kerns) % 256);
     }},
    {"a skip past the end of the program",
     [](Zol& z) { z.Byte(Ligkern, Progstart(z, 'f'), 0) = static_cast<uint8_t>(z.Count(Ligkern) - Progstart(z, 'f') - 1); }},
    {"a kern with a first byte of 7", [](Zol& z) { z.Byte(Kerns, 0, 0) = 7; }},
    {"a recipe top piece that does not exist", [](Zol& z) { z.Byte(Exten, 0, 0) = '2'; }},
    {"a recipe middle piece that does not exist", [](Zol& z) { z.Byte(Exten, 0, 1) = 200; }},
    {"a recipe bottom piece that does not exist", [](Zol& z) { z.Byte(Exten, 0, 2) = '2'; }},
    {"a recipe without its repeated piece", [](Zol& z) { z.Byte(Exten, 0, 3) = 0; }},
    {"a parameter with a first byte of 1", [](Zol& z) { z.Byte(Params, 1, 0) = 1; }},
    {"a file one byte short", [](Zol& z) { z.b.pop_back(); }},
    {"a file that ends inside the char-info words", [](Zol& z) { z.b.resize(z.At(Info, 3, 2)); }},
    {"a file of three bytes", [](Zol& z) { z.b.resize(3); }},
    {"an empty file", [](Zol& z) { z.b.clear(); }},
    {"a file that ends inside the header", [](Zol& z) { z.b.resize(30); }},
    {"bc with a first byte of 128", [](Zol& z) { z.b[4] |= 0x80; }},
    {"a program length with a first byte of 128", [](Zol& z) { z.b[16] |= 0x80; }},
    {"a parameter count with a first byte of 128", [](Zol& z) { z.b[22] |= 0x80; }},
};

TEST_F(Fonts, EveryDamagedFileGivesTheBadFileErrorAndTheNullFont) {
  Openlog();
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    Zol z = roman_;
    d.patch(z);
    Install("roman", z.b);
    const int32_t m = Fmemptr;
    Clearterminal();
    History = Historyspotless;
    Errorcount = 0;
    const int32_t logsize = static_cast<int32_t>(Logtext().size());
    EXPECT_EQ(Load("roman", -1000), Nullfont);
    EXPECT_EQ(Fontptr, 0);
    EXPECT_EQ(Fmemptr, m);
    EXPECT_EQ(History, Historyerror);
    EXPECT_EQ(Errorcount, 1);
    const std::string log = Logtext().substr(static_cast<size_t>(logsize));
    EXPECT_TRUE(Has(log, Errorhead("roman") + Pooltext(801) + ".")) << log;
    // The five help lines, in the order shown.
    size_t at = 0;
    for (int32_t h = 803; h <= 807; ++h) {
      at = Unwrapped(log).find(Unwrapped(Pooltext(h)), at);
      EXPECT_NE(at, std::string::npos) << h;
    }
  }
  // The undamaged file still loads afterwards, as font 1.
  EXPECT_EQ(Loadroman(), 1);
}

TEST_F(Fonts, ErrorHeadsShowTheSizeAsGiven) {
  Openlog();
  struct Case {
    int32_t s;
    std::string size;
  } cases[] = {
      {786432, Pooltext(739) + "12.0" + Pooltext(395)},
      {-2000, Pooltext(800) + "2000"},
      {-1000, ""},
  };
  for (const Case& k : cases) {
    const int32_t logsize = static_cast<int32_t>(Logtext().size());
    EXPECT_EQ(Load("nosuchfont", k.s), Nullfont);
    const std::string log = Logtext().substr(static_cast<size_t>(logsize));
    EXPECT_TRUE(Has(log, Errorhead("nosuchfont", k.size) + Pooltext(802) + ".")) << log;
    EXPECT_TRUE(Has(log, Pooltext(803)));
    EXPECT_TRUE(Has(log, Pooltext(807)));
  }
  EXPECT_EQ(Fontptr, 0);
}

TEST_F(Fonts, AnAreaGivenWithTheNameIsUsed) {
  std::filesystem::create_directory("mine");
  std::ofstream("mine/roman.zol", std::ios::binary)
      .write(reinterpret_cast<const char*>(roman_.b.data()), static_cast<std::streamsize>(roman_.b.size()));
  const int32_t area = Makestr("mine/");
  const int32_t f = Readfontinfo(Singlebase + 'F', Makestr("roman"), area, -1000);
  ASSERT_EQ(f, 1);
  EXPECT_EQ(Fontarea[f], area);
  // Not in the default area.
  EXPECT_EQ(Load("roman", -1000), Nullfont);
}

TEST_F(Fonts, ScaleFactorsThatReach2048PointsAreRefused) {
  // Scaled 32768 of a 100pt design size would be 3276.8pt: the scaling
  // arithmetic cannot hold it, so the font is refused as unusable.
  Compilefont("huge", "designsize 100\nchar a width 0.5\n");
  Openlog();
  const int32_t logsize = static_cast<int32_t>(Logtext().size());
  EXPECT_EQ(Load("huge", -32768), Nullfont);
  EXPECT_TRUE(Has(Logtext().substr(static_cast<size_t>(logsize)), Pooltext(801)));
  // Just below 2048pt is fine.
  const int32_t f = Load("huge", -20470);
  ASSERT_EQ(f, 1);
  EXPECT_EQ(Fontsize[f], 2047 * 65536);
  EXPECT_EQ(Charwidth(f, Charinfo(f, 'a')), 2047 * 32768);
}

// ---- room -----------------------------------------------------------------------

TEST_F(Fonts, NoRoomWhenTheFontTableIsFull) {
  Openlog();
  Install("roman", roman_.b);
  Fontptr = Fontmax;
  const int32_t m = Fmemptr;
  EXPECT_EQ(Load("roman", -1000), Nullfont);
  EXPECT_EQ(Fontptr, Fontmax);
  EXPECT_EQ(Fmemptr, m);
  const std::string log = Logtext();
  EXPECT_TRUE(Has(log, Errorhead("roman") + Pooltext(809) + ".")) << log;
  size_t at = 0;
  for (int32_t h = 810; h <= 813; ++h) {
    at = Unwrapped(log).find(Unwrapped(Pooltext(h)), at);
    EXPECT_NE(at, std::string::npos) << h;
  }
  EXPECT_FALSE(Has(log, Pooltext(803)));
}

TEST_F(Fonts, NoRoomWhenFontMemoryWouldOverflow) {
  Openlog();
  Install("roman", roman_.b);
  const int32_t needed = roman_.lf() - 6 - roman_.lh();   // seven parameters already
  Fmemptr = Fontmemsize - needed + 1;
  EXPECT_EQ(Load("roman", -1000), Nullfont);
  EXPECT_TRUE(Has(Logtext(), Pooltext(809)));
  EXPECT_EQ(Fmemptr, Fontmemsize - needed + 1);
  // One word less and it just fits.
  Fmemptr = Fontmemsize - needed;
  EXPECT_EQ(Load("roman", -1000), 1);
  EXPECT_EQ(Fmemptr, Fontmemsize);
}

TEST_F(Fonts, SeventyFiveFontsLoadAndTheSeventySixthDoesNot) {
  Install("roman", roman_.b);
  for (int32_t k = 1; k <= Fontmax; ++k) {
    ASSERT_EQ(Load("roman", 655360 + k), k);
  }
  EXPECT_EQ(Fontptr, Fontmax);
  Openlog();
  ASSERT_LT(Fmemptr + roman_.lf(), Fontmemsize);   // font memory has room
  EXPECT_EQ(Load("roman", 655360), Nullfont);
  EXPECT_TRUE(Has(Logtext(), Pooltext(809)));
}

// ---- character nodes and the missing-character report ------------------------------------

TEST_F(Fonts, NewcharacterMakesCharacterNodes) {
  const int32_t f = Loadroman();
  ASSERT_EQ(f, 1);
  const int32_t used = Dynused;
  const Pointer p = Newcharacter(f, 'f');
  ASSERT_NE(p, Nullpointer);
  EXPECT_GE(p, Himemmin);   // a one-word node
  EXPECT_EQ(Font(p), f);
  EXPECT_EQ(Character(p), 'f');
  EXPECT_EQ(Link(p), Nullpointer);
  EXPECT_EQ(Dynused, used + 1);
  const Pointer q = Newcharacter(f, 165);   // ec itself
  ASSERT_NE(q, Nullpointer);
  EXPECT_EQ(Character(q), 165);
}

TEST_F(Fonts, MissingCharactersAreReportedOnlyWhenTraced) {
  const int32_t f = Loadroman();
  ASSERT_EQ(f, 1);
  Openlog();
  const int32_t used = Dynused;
  // Untraced: nothing anywhere.
  Parlostchartrace() = 0;
  Clearterminal();
  for (int32_t c : {int32_t{'2'}, 5, 200, 0}) EXPECT_EQ(Newcharacter(f, c), Nullpointer);
  Charwarning(f, 'x');
  EXPECT_EQ(Terminaltext(), "");
  EXPECT_EQ(Logtext(), "");
  EXPECT_EQ(Dynused, used);
  EXPECT_EQ(History, Historyspotless);

  // Traced: a diagnostic in the log only (tracing on the terminal is off).
  Parlostchartrace() = 1;
  Partraceonterminal() = 0;
  for (int32_t c : {int32_t{'2'}, 200}) {
    SCOPED_TRACE(c);
    const size_t before = Logtext().size();
    EXPECT_EQ(Newcharacter(f, c), Nullpointer);
    const std::string log = Logtext().substr(before);
    EXPECT_TRUE(Has(log, Pooltext(822) + Pooltext(c) + Pooltext(823) + "roman!")) << log;
  }
  EXPECT_EQ(Terminaltext(), "");
  EXPECT_EQ(History, Historywarning);   // a diagnostic in the log only
  EXPECT_EQ(Selector, Selectortermandlog);

  // On the terminal as well when tracing goes there.
  Partraceonterminal() = 1;
  Charwarning(f, 'Q');
  EXPECT_TRUE(Has(Terminaltext(), Pooltext(822) + "Q" + Pooltext(823) + "roman!"));
}

// ---- programs that need redirection ----------------------------------------------

// Sixty characters with six kerns each need 360 program words: programs
// beyond word 255 are reached through redirection words.
TEST_F(Fonts, LongProgramsAreReachedThroughRedirection) {
  std::string d = "designsize 10\nunits 1024\n";
  for (int c = 60; c < 120; ++c) {
    d += "char #" + std::to_string(c) + " width " + std::to_string(c) + "\n";
    for (int r = 0; r < 6; ++r)
      d += "  kern #" + std::to_string(60 + (c + r) % 60) + " " + std::to_string(c * 6 + r - 500) + "\n";
  }
  Compilefont("long", d);
  Zol z{Readbytes("Vokfonts/long.zol")};
  ASSERT_GT(z.Count(Ligkern), 256);
  const int32_t f = Load("long", 655360);
  ASSERT_EQ(f, 1);
  int redirected = 0;
  for (int c = 60; c < 120; ++c) {
    const Memoryword i = Charinfo(f, c);
    ASSERT_EQ(Chartag(i), Tagligkern);
    if (Skipbyte(Fontinfo[Ligkernstart(f, i)]) > Stopflag) ++redirected;
    EXPECT_EQ(Charwidth(f, i), c * 640);
    for (int r = 0; r < 6; ++r) {
      const int32_t k = Findstep(f, c, 60 + (c + r) % 60);
      ASSERT_GE(k, 0) << c << " " << r;
      EXPECT_EQ(Charkern(f, Fontinfo[k]), (c * 6 + r - 500) * 640) << c << " " << r;
    }
  }
  EXPECT_GT(redirected, 0);
}

// ---- growth of the newest font's parameters ------------------------------------------

class Fontdimens : public Fonts {
 protected:
  // Read "n \F" (the font identifier \F names font f) from the terminal line.
  void Ask(int32_t n, int32_t f, bool writing) {
    Eqtype(Singlebase + 'F') = Cmdsetfont;
    Equiv(Singlebase + 'F') = static_cast<Halfword>(f);
    Hashtext(Fontidbase + f) = static_cast<Halfword>(Makestr("F"));
    while (Inputptr > 0 && State() == Statetokenlist) Endtokenlist();   // the last Ask's leftovers
    Setterminalline(std::to_string(n) + "\\F\\relax");
    Findfontdime(writing);
  }
};

TEST_F(Fontdimens, TheNewestFontGrowsItsParameters) {
  const int32_t f = Loadroman();
  ASSERT_EQ(f, 1);
  const int32_t m = Fmemptr;
  Fontinfo[Fmemptr].intval = 12345;   // whatever lies beyond is cleared
  Ask(20, f, false);
  EXPECT_EQ(Fontparams[f], 20);
  EXPECT_EQ(Fmemptr, m + 13);
  EXPECT_EQ(Curval, Fmemptr - 1);
  EXPECT_EQ(Curval, Parambase[f] + 20);
  for (int k = 8; k <= 20; ++k) EXPECT_EQ(Fontparam(f, k), 0);
  EXPECT_EQ(History, Historyspotless);
  // An existing parameter: no growth.
  Ask(5, f, false);
  EXPECT_EQ(Curval, Parambase[f] + 5);
  EXPECT_EQ(Fmemptr, m + 13);
}

TEST_F(Fontdimens, OlderFontsAndParameterZeroAreErrors) {
  ASSERT_EQ(Loadroman(), 1);
  ASSERT_EQ(Loadroman(786432), 2);
  Openlog();
  const int32_t m = Fmemptr;
  for (int32_t n : {8, 0, -3}) {
    SCOPED_TRACE(n);
    const size_t before = Logtext().size();
    Ask(n, n == 8 ? 1 : 2, false);
    EXPECT_EQ(Curval, Fmemptr);
    EXPECT_EQ(Fmemptr, m);
    const std::string log = Logtext().substr(before);
    EXPECT_TRUE(Has(log, Pooltext(262) + Pooltext(799) + "\\F" + Pooltext(817) + "7" + Pooltext(818)))
        << log;
    EXPECT_TRUE(Has(log, Pooltext(819)));
    EXPECT_TRUE(Has(log, Pooltext(820)));
  }
  EXPECT_EQ(Fontparams[1], 7);
  EXPECT_EQ(Fontparams[2], 7);
}

TEST_F(Fontdimens, WritingASpaceParameterDropsTheCachedGlue) {
  const int32_t f = Loadroman();
  ASSERT_EQ(f, 1);
  for (int32_t n : {2, 3, 4}) {
    SCOPED_TRACE(n);
    Fontglue[f] = static_cast<uint16_t>(Newspec(Zeroglue));
    Ask(n, f, true);
    EXPECT_EQ(Fontglue[f], Nullpointer);
    EXPECT_EQ(Curval, Parambase[f] + n);
  }
  // Other parameters, or reading, keep it.
  const int32_t g = Newspec(Zeroglue);
  Fontglue[f] = static_cast<uint16_t>(g);
  Ask(5, f, true);
  EXPECT_EQ(Fontglue[f], g);
  Ask(2, f, false);
  EXPECT_EQ(Fontglue[f], g);
}

}  // namespace
