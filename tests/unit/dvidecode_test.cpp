// The page-output-file decoder as a user runs it, on files written here
// byte by byte: the listing of a sound page with the reader's registers
// worked out by hand, and one file per kind of fault, each rejected with
// exit status 1 and a message that names the faulty byte. The movement
// cases replay the writer's choice of forms (registers, rewrites, the
// buffer, box ends, lengths).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../shared/filetext.h"

namespace {

using voktest::Readwhole;
using voktest::Writewhole;

// Opcodes as the file holds them.
enum : int {
  Set1 = 128, Setrule = 132, Putrule = 137, Nop = 138, Bop = 139, Eop = 140, Push = 141,
  Pop = 142, Right1 = 143, W0 = 147, W1 = 148, X0 = 152, X1 = 153, Down1 = 157, Y0 = 161,
  Y1 = 162, Z0 = 166, Z1 = 167, Fnt0 = 171, Fnt1 = 235, Xxx1 = 239, Xxx4 = 242, Fntdef1 = 243,
  Pre = 247, Post = 248, Postpost = 249
};

constexpr uint32_t Tinycheck = 0x12345678;
constexpr int32_t Tensize = 655360;   // 10pt

// A page output file under construction. The pointers, the page count and
// the padding come out right unless a test patches them afterwards.
struct Dvi {
  std::string b;
  int64_t lastbop = -1, post = -1;
  int pages = 0;

  int64_t Pos() const { return static_cast<int64_t>(b.size()); }
  Dvi& Byte(int v) {
    b.push_back(static_cast<char>(v & 255));
    return *this;
  }
  Dvi& Num(int64_t v, int n) {   // n bytes, most significant first
    for (int i = n - 1; i >= 0; --i) Byte(static_cast<int>((v >> (8 * i)) & 255));
    return *this;
  }
  Dvi& Text(const std::string& s) {
    b += s;
    return *this;
  }
  Dvi& Preamble(const std::string& comment = " Vok-Lum output 2026.12.29:1626", int mag = 1000) {
    Byte(Pre).Byte(2).Num(25400000, 4).Num(473628672, 4).Num(mag, 4);
    return Byte(static_cast<int>(comment.size())).Text(comment);
  }
  Dvi& Beginpage(int count0) {
    const int64_t here = Pos();
    Byte(Bop).Num(count0, 4);
    for (int i = 1; i < 10; ++i) Num(0, 4);
    Num(lastbop, 4);
    lastbop = here;
    ++pages;
    return *this;
  }
  Dvi& Fontdef(int k, const std::string& name, uint32_t check = Tinycheck, int32_t size = Tensize,
               int32_t dsize = Tensize) {
    Byte(Fntdef1).Byte(k).Num(check, 4).Num(size, 4).Num(dsize, 4).Byte(0);
    return Byte(static_cast<int>(name.size())).Text(name);
  }
  Dvi& Op(int op, int64_t amount, int len) { return Byte(op + len - 1).Num(amount, len); }
  Dvi& Special(const std::string& text) {
    if (text.size() < 256) return Byte(Xxx1).Byte(static_cast<int>(text.size())).Text(text);
    return Byte(Xxx4).Num(static_cast<int64_t>(text.size()), 4).Text(text);
  }
  // Specials up to file position target (at least 2 bytes away).
  Dvi& Fillto(int64_t target) {
    int64_t gap = target - Pos();
    if (gap >= 261) return Special(std::string(gap - 5, '.'));
    if (gap > 257) {
      Special(std::string(100, '.'));
      gap -= 102;
    }
    return Special(std::string(gap - 2, '.'));
  }
  Dvi& Postamble(int maxpush, int32_t maxv = 1376256, int32_t maxh = 786432) {
    post = Pos();
    Byte(Post).Num(lastbop, 4).Num(25400000, 4).Num(473628672, 4).Num(1000, 4);
    return Num(maxv, 4).Num(maxh, 4).Num(maxpush, 2).Num(pages, 2);
  }
  Dvi& Trailer() {
    Byte(Postpost).Num(post, 4).Byte(2);
    const int64_t pad = 4 + (4 - Pos() % 4) % 4;
    for (int64_t i = 0; i < pad; ++i) Byte(223);
    return *this;
  }
  Dvi& Set(int64_t at, int v) {   // patch one byte
    b[at] = static_cast<char>(v & 255);
    return *this;
  }
  Dvi& Setnum(int64_t at, int64_t v, int n) {
    for (int i = 0; i < n; ++i) b[at + i] = static_cast<char>((v >> (8 * (n - 1 - i))) & 255);
    return *this;
  }
};

// The sound one-page file whose listing the first test checks; byte
// positions are given beside each piece.
Dvi Soundfile() {
  Dvi d;
  d.Preamble();                        // 0..45
  d.Beginpage(1);                      // 46..90
  d.Fontdef(0, "tiny");                // 91..110
  d.Byte(Fnt0);                        // 111
  d.Op(Y1, 655360, 3);                 // 112: down3, made y3 by the move at 122
  d.Byte('A');                         // 116
  d.Byte(Push);                        // 117
  d.Op(Right1, 10, 1);                 // 118
  d.Byte('A');                         // 120
  d.Byte(Pop);                         // 121
  d.Byte(Y0);                          // 122
  d.Byte('A');                         // 123
  d.Byte(Setrule).Num(65536, 4).Num(131072, 4);   // 124
  d.Special("hello");                  // 133
  d.Byte(Eop);                         // 140
  d.Postamble(1);                      // 141
  d.Fontdef(0, "tiny");                // 170
  d.Trailer();                         // 190: postpost; 196..199 padding
  return d;
}

// The metric file of "tiny": design size 10pt, check sum Tinycheck, one
// character A of width 0.5 design sizes.
std::string Tinyzol(uint32_t check = Tinycheck, int dsizebyte = 0xA0) {
  Dvi z;
  z.Num(14, 2).Num(2, 2).Num('A', 2).Num('A', 2);   // lf lh bc ec
  z.Num(2, 2).Num(1, 2).Num(1, 2).Num(1, 2);        // nw nh nd ni
  z.Num(0, 2).Num(0, 2).Num(0, 2).Num(0, 2);        // nl nk ne np
  z.Num(check, 4).Byte(0).Byte(dsizebyte).Num(0, 2);   // check sum, design size
  z.Num(0x01000000, 4);                             // A: width index 1
  z.Num(0, 4).Num(0x00080000, 4);                   // widths 0, 0.5
  z.Num(0, 4).Num(0, 4).Num(0, 4);                  // height, depth, italic 0
  return z.b;
}

class Dvidecode : public ::testing::Test {
 protected:
  void SetUp() override {
    char templ[] = "/tmp/vokdviXXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    dir_ = templ;
    Writewhole(dir_ + "/fonts/tiny.zol", Tinyzol());
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // Decode the file with these options; the exit status, out_ and err_.
  int Run(const Dvi& d, const std::string& options = "") {
    Writewhole(dir_ + "/f.dvi", d.b);
    return Runargs(options + " " + dir_ + "/f.dvi");
  }
  int Runargs(const std::string& args) {
    const std::string cmd = std::string(VOK_TOOL_DIR) + "/dvidecode " + args + " >" + dir_ +
                            "/out 2>" + dir_ + "/err";
    const int status = std::system(cmd.c_str());
    out_ = Squeeze(Readwhole(dir_ + "/out"));
    err_ = Readwhole(dir_ + "/err");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Fonts() const { return "--fonts " + dir_ + "/fonts"; }
  // Runs of blanks become one blank, so that expected lines need no padding.
  static std::string Squeeze(const std::string& s) {
    std::string out;
    for (char c : s)
      if (c != ' ' || out.empty() || out.back() != ' ') out += c;
    return out;
  }
  // The file must be rejected with a message that holds `message`.
  void Rejects(const Dvi& d, const std::string& message, const std::string& options = "") {
    EXPECT_EQ(Run(d, options), 1) << out_;
    EXPECT_NE(err_.find(message), std::string::npos) << "expected: " << message << "\ngot: " << err_;
  }
  void Accepts(const Dvi& d, const std::string& options = "") {
    EXPECT_EQ(Run(d, options), 0) << err_;
    EXPECT_EQ(err_, "");
  }
  std::string dir_, out_, err_;
};

TEST_F(Dvidecode, ListsASoundPageWithTheRegisters) {
  const Dvi d = Soundfile();
  ASSERT_EQ(d.Pos(), 200);
  ASSERT_EQ(Run(d, Fonts()), 0) << err_;
  EXPECT_EQ(err_, "");
  // The character A is 0.5 of 10pt wide: 327680.
  EXPECT_EQ(out_,
            "0: pre 2 num 25400000 den 473628672 mag 1000 \" Vok-Lum output 2026.12.29:1626\"\n"
            "46: bop page 1 counts 1 0 0 0 0 0 0 0 0 0 prev -1 h=0 v=0 w=0 x=0 y=0 z=0 d=0\n"
            "91: fntdef 0 tiny checksum 0x12345678 size 655360 dsize 655360 "
            "h=0 v=0 w=0 x=0 y=0 z=0 d=0\n"
            "111: fnt 0 tiny h=0 v=0 w=0 x=0 y=0 z=0 d=0\n"
            "112: y3 655360 h=0 v=655360 w=0 x=0 y=655360 z=0 d=0\n"
            "116: char 65 'A' h=327680 v=655360 w=0 x=0 y=655360 z=0 d=0\n"
            "117: push h=327680 v=655360 w=0 x=0 y=655360 z=0 d=1\n"
            "118: right1 10 h=327690 v=655360 w=0 x=0 y=655360 z=0 d=1\n"
            "120: char 65 'A' h=655370 v=655360 w=0 x=0 y=655360 z=0 d=1\n"
            "121: pop h=327680 v=655360 w=0 x=0 y=655360 z=0 d=0\n"
            "122: y0 (655360) h=327680 v=1310720 w=0 x=0 y=655360 z=0 d=0\n"
            "123: char 65 'A' h=655360 v=1310720 w=0 x=0 y=655360 z=0 d=0\n"
            "124: setrule height 65536 width 131072 h=786432 v=1310720 w=0 x=0 y=655360 z=0 d=0\n"
            "133: xxx1 5 \"hello\" h=786432 v=1310720 w=0 x=0 y=655360 z=0 d=0\n"
            "140: eop h=786432 v=1310720 w=0 x=0 y=655360 z=0 d=0\n"
            "page 1 at byte 46: counts 1 0 0 0 0 0 0 0 0 0; 3 characters, 1 rule, 1 special; "
            "h 0..786432, v 0..1310720; depth 1\n"
            "141: post last bop 46 num 25400000 den 473628672 mag 1000 maxv 1376256 "
            "maxh 786432 maxpush 1 pages 1\n"
            "170: fntdef 0 tiny checksum 0x12345678 size 655360 dsize 655360\n"
            "190: postpost post 141 id 2 padding 4\n"
            "1 page, 1 font, 200 bytes; maxv 1376256 maxh 786432 maxpush 1\n");
}

TEST_F(Dvidecode, WithoutMetricsTheWidthOfACharacterIsUnknown) {
  ASSERT_EQ(Run(Soundfile()), 0) << err_;
  EXPECT_NE(out_.find("116: char 65 'A' h=? v=655360"), std::string::npos) << out_;
  EXPECT_NE(out_.find("124: setrule height 65536 width 131072 h=? v=1310720"), std::string::npos);
  EXPECT_NE(out_.find("h 0..0 (partly unknown), v 0..1310720"), std::string::npos);
}

TEST_F(Dvidecode, SummaryQuietAndUsage) {
  ASSERT_EQ(Run(Soundfile(), "--summary"), 0) << err_;
  EXPECT_EQ(out_,
            "page 1 at byte 46: counts 1 0 0 0 0 0 0 0 0 0; 3 characters, 1 rule, 1 special; "
            "h 0..0 (partly unknown), v 0..1310720; depth 1\n"
            "1 page, 1 font, 200 bytes; maxv 1376256 maxh 786432 maxpush 1\n");
  ASSERT_EQ(Run(Soundfile(), "--quiet"), 0) << err_;
  EXPECT_EQ(out_, "");
  Dvi bad = Soundfile();
  bad.Setnum(87, 0, 4);
  EXPECT_EQ(Run(bad, "--quiet"), 1);
  EXPECT_EQ(out_, "");
  EXPECT_NE(err_.find("f.dvi: byte 87: "), std::string::npos) << err_;

  EXPECT_EQ(Runargs(""), 2);
  EXPECT_NE(err_.find("usage: dvidecode"), std::string::npos) << err_;
  EXPECT_EQ(Runargs("--bogus " + dir_ + "/f.dvi"), 2);
  EXPECT_NE(err_.find("usage: dvidecode"), std::string::npos);
  EXPECT_EQ(Runargs(dir_ + "/missing.dvi"), 2);
  EXPECT_NE(err_.find("missing.dvi"), std::string::npos);
}

// Pages point back to each other; a font is defined once for the file and
// selected afresh on every page.
TEST_F(Dvidecode, SecondPagePointsToTheFirst) {
  Dvi d;
  d.Preamble();
  d.Beginpage(1).Fontdef(0, "tiny").Byte(Fnt0).Byte('A').Byte(Eop);   // bop at 46
  d.Beginpage(2).Byte(Fnt0).Byte('A').Byte(Eop);                      // bop at 114
  d.Postamble(0).Fontdef(0, "tiny").Trailer();
  ASSERT_EQ(Run(d, Fonts()), 0) << err_;
  EXPECT_NE(out_.find("114: bop page 2 counts 2 0 0 0 0 0 0 0 0 0 prev 46 "), std::string::npos) << out_;
  EXPECT_NE(out_.find("page 2 at byte 114: counts 2 0 0 0 0 0 0 0 0 0; 1 character, 0 rules, "
                      "0 specials; h 0..327680, v 0..0; depth 0"),
            std::string::npos)
      << out_;
  Dvi wrong = d;
  wrong.Setnum(114 + 41, -1, 4);
  Rejects(wrong, "byte 155: the back pointer of the bop at byte 114 is -1; it must be 46");
  Dvi last = d;
  last.Setnum(d.post + 1, 46, 4);
  Rejects(last, "byte " + std::to_string(d.post + 1) + ": the postamble points to 46; the last bop is at byte 114");
}

// One fault per file, each made by patching or cutting the sound file.
TEST_F(Dvidecode, RejectsCorruptedFiles) {
  struct Case {
    const char* what;
    std::function<void(Dvi&)> spoil;
    const char* message;
  };
  const Case cases[] = {
      {"preamble id", [](Dvi& d) { d.Set(1, 3); }, "byte 1: the preamble's identification byte is 3, not 2"},
      {"not a preamble", [](Dvi& d) { d.Set(0, Bop); }, "byte 0: the file starts with opcode 139, not pre (247)"},
      {"numerator", [](Dvi& d) { d.Setnum(2, 25400001, 4); }, "byte 2: the numerator is 25400001"},
      {"denominator", [](Dvi& d) { d.Setnum(6, 1, 4); }, "byte 6: the denominator is 1"},
      {"magnification", [](Dvi& d) { d.Setnum(10, 0, 4); }, "byte 10: the magnification 0 is not in 1..32768"},
      {"comment", [](Dvi& d) { d.Set(33, 'X'); }, "byte 15: the comment \" Vok-Lum output 20X6.12.29:1626\" is not"},
      {"back pointer", [](Dvi& d) { d.Setnum(87, 0, 4); },
       "byte 87: the back pointer of the bop at byte 46 is 0; it must be -1 on the first page"},
      {"pop for push", [](Dvi& d) { d.Set(117, Pop); }, "byte 117: pop with an empty stack"},
      {"push for pop", [](Dvi& d) { d.Set(121, Push); }, "byte 140: eop with 2 pushes not popped"},
      {"unknown opcode", [](Dvi& d) { d.Set(123, Nop); }, "byte 123: opcode 138 (nop) is never written by this engine"},
      {"undefined opcode", [](Dvi& d) { d.Set(123, 250); }, "byte 123: undefined opcode 250"},
      {"set1 below 128", [](Dvi& d) { d.Set(123, Set1).Set(124, 'A').Set(125, Nop); },
       "byte 123: set1 of character 65; the writer uses set1 only for codes 128..255"},
      {"empty rule", [](Dvi& d) { d.Setnum(125, 0, 4); },
       "byte 124: setrule of height 0 and width 131072; the writer outputs only rules of positive"},
      {"xxx4 for a short special", [](Dvi& d) { d.Set(133, Xxx4).Setnum(134, 2, 4).Set(139, Nop); },
       "byte 133: xxx4 of 2 bytes; the writer uses xxx4 only for 256 bytes and more"},
      {"undefined font", [](Dvi& d) { d.Set(116, Fnt0 + 1); },
       "byte 116: font 1 is selected but not defined"},
      {"fnt1 below 64", [](Dvi& d) { d.Set(111, Fnt1).Set(112, 0); },
       "byte 111: fnt1 of font 0; the writer uses fnt1 only for fonts 64 and above"},
      {"definition not selected", [](Dvi& d) { d.Set(111, Nop); },
       "byte 111: font 0 defined at byte 91 is not selected right after its definition"},
      {"postamble pointer", [](Dvi& d) { d.Setnum(142, 45, 4); },
       "byte 142: the postamble points to 45; the last bop is at byte 46"},
      {"postamble magnification", [](Dvi& d) { d.Setnum(154, 2000, 4); },
       "byte 154: the postamble's magnification 2000 differs from the preamble's 1000"},
      {"maxv", [](Dvi& d) { d.Setnum(158, -1, 4); }, "byte 158: maxv -1 is not in 0..1073741823"},
      {"maxh", [](Dvi& d) { d.Setnum(162, 1073741824, 4); }, "byte 162: maxh 1073741824 is not in"},
      {"maxpush", [](Dvi& d) { d.Setnum(166, 0, 2); },
       "byte 166: maxpush is 0 but the push at byte 117 reaches depth 1"},
      {"page count", [](Dvi& d) { d.Setnum(168, 2, 2); },
       "byte 168: the postamble counts 2 pages; the file has 1"},
      {"postamble check sum", [](Dvi& d) { d.Setnum(172, 0x12345679, 4); },
       "byte 170: the postamble's definition of font 0 differs from the one at byte 91: "
       "check sum 0x12345679, not 0x12345678"},
      {"postamble size", [](Dvi& d) { d.Setnum(176, 655361, 4); },
       "differs from the one at byte 91: size 655361, not 655360"},
      {"postamble name", [](Dvi& d) { d.Set(189, 'x'); },
       "differs from the one at byte 91: name \"tinx\", not \"tiny\""},
      {"postamble font not in a page", [](Dvi& d) { d.Set(171, 1); },
       "byte 170: font 1 is defined in the postamble but in no page"},
      {"page font not in the postamble", [](Dvi& d) { d.b.erase(170, 20); d.Setnum(191 - 20, 141, 4); },
       "byte 170: font 0 defined at byte 91 is not defined again in the postamble"},
      {"postpost pointer", [](Dvi& d) { d.Setnum(191, 140, 4); },
       "byte 191: postpost points to 140; post is at byte 141"},
      {"trailer id", [](Dvi& d) { d.Set(195, 3); }, "byte 195: the identification byte after postpost is 3"},
      {"padding byte", [](Dvi& d) { d.Set(198, 222); }, "byte 198: padding byte 222, not 223"},
      {"short padding", [](Dvi& d) { d.b.pop_back(); },
       "byte 199: the trailer ends after 3 padding bytes; the writer writes 4 here"},
      {"long padding", [](Dvi& d) { d.Byte(223); }, "byte 200: byte 223 after the trailer's 4 padding bytes"},
      {"byte after the trailer", [](Dvi& d) { d.Byte(0); }, "byte 200: byte 0 after the trailer"},
      {"truncated in a rule", [](Dvi& d) { d.b.resize(130); },
       "byte 124: the file ends inside the parameters of setrule (it has 130 bytes)"},
      {"truncated in a page", [](Dvi& d) { d.b.resize(140); }, "byte 140: the file ends inside page 1 (no eop)"},
      {"truncated after a page", [](Dvi& d) { d.b.resize(141); }, "byte 141: the file ends before the postamble"},
      {"truncated in the postamble", [](Dvi& d) { d.b.resize(175); },
       "byte 170: the file ends inside the parameters of fntdef1"},
      {"truncated in the preamble", [](Dvi& d) { d.b.resize(40); },
       "byte 14: the file ends inside the preamble's comment of 31 bytes"},
      // Without the y-setting form, y0 moves by y = 0.
      {"rewrite missing", [](Dvi& d) { d.Set(112, Down1 + 2); }, "byte 122: y0 (0): a move of 0"},
      {"reuse missing", [](Dvi& d) { d.Set(122, 'A'); },
       "byte 112: y3 655360 should be down3: no later move at its level reuses the register it sets"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Dvi d = Soundfile();
    c.spoil(d);
    Rejects(d, c.message);
  }
}

TEST_F(Dvidecode, RejectsPageStructureTheWriterNeverMakes) {
  {
    SCOPED_TRACE("no pages");
    Dvi d;
    d.Preamble().Postamble(0).Trailer();
    Rejects(d, "byte 46: the file has no pages; the writer writes no file then");
  }
  {
    SCOPED_TRACE("something between pages");
    Dvi d;
    d.Preamble().Beginpage(1).Byte(Eop).Byte(Nop).Postamble(0).Trailer();
    Rejects(d, "byte 92: opcode 138 (nop) after the eop of page 1; only bop or post may follow it");
  }
  {
    SCOPED_TRACE("a character before any selection");
    Dvi d;
    d.Preamble().Beginpage(1).Byte('A').Byte(Eop).Postamble(0).Trailer();
    Rejects(d, "byte 91: character 65 before any font selection on this page");
  }
  {
    SCOPED_TRACE("a selection of the current font");
    Dvi d;
    d.Preamble().Beginpage(1).Fontdef(0, "tiny").Byte(Fnt0).Byte(Fnt0).Byte(Eop);
    d.Postamble(0).Fontdef(0, "tiny").Trailer();
    Rejects(d, "byte 112: font 0 is selected again while it is the current font");
  }
  {
    SCOPED_TRACE("a font defined twice");
    Dvi d;
    d.Preamble().Beginpage(1).Fontdef(0, "tiny").Byte(Fnt0).Byte(Eop);
    d.Beginpage(2).Fontdef(0, "tiny").Byte(Fnt0).Byte(Eop);
    d.Postamble(0).Fontdef(0, "tiny").Trailer();
    Rejects(d, "byte 158: font 0 is defined a second time (first at byte 91)");
  }
  {
    SCOPED_TRACE("postamble fonts in increasing order");
    Dvi d;
    d.Preamble().Beginpage(1).Fontdef(0, "tiny").Byte(Fnt0).Fontdef(1, "tiny").Byte(Fnt0 + 1);
    d.Byte(Eop).Postamble(0);
    const int64_t second = d.Pos() + 20;
    d.Fontdef(0, "tiny").Fontdef(1, "tiny").Trailer();
    Rejects(d, "byte " + std::to_string(second) +
                   ": font 1 follows font 0 in the postamble; the fonts come in decreasing number");
    Dvi good;
    good.Preamble().Beginpage(1).Fontdef(0, "tiny").Byte(Fnt0).Fontdef(1, "tiny").Byte(Fnt0 + 1);
    good.Byte(Eop).Postamble(0).Fontdef(1, "tiny").Fontdef(0, "tiny").Trailer();
    Accepts(good);
  }
  {
    SCOPED_TRACE("fonts 64 and above with fnt1");
    Dvi d;
    d.Preamble().Beginpage(1).Fontdef(64, "tiny").Byte(Fnt1).Byte(64).Byte(Eop);
    d.Postamble(0).Fontdef(64, "tiny").Trailer();
    Accepts(d);
    EXPECT_NE(out_.find("111: fnt1 64 tiny"), std::string::npos) << out_;
  }
  {
    SCOPED_TRACE("a design size below 1pt");
    Dvi d;
    d.Preamble().Beginpage(1).Fontdef(0, "tiny", Tinycheck, Tensize, 65535).Byte(Fnt0).Byte(Eop);
    Rejects(d, "byte 101: font 0 has the design size 65535; it must lie in 65536..134217727");
  }
  {
    SCOPED_TRACE("specials of 255 and 256 bytes");
    Dvi d;
    d.Preamble().Beginpage(1).Special(std::string(255, 'a')).Special(std::string(256, 'b')).Byte(Eop);
    d.Postamble(0).Trailer();
    Accepts(d);
    EXPECT_NE(out_.find("91: xxx1 255 \"aaa"), std::string::npos);
    EXPECT_NE(out_.find("348: xxx4 256 \"bbb"), std::string::npos);
  }
}

// Rules, codes above 127 and the extent of a page: a put rule reaches up
// from the reader's position by its height.
TEST_F(Dvidecode, ShowsRulesAndHighCharacters) {
  Dvi d;
  d.Preamble().Beginpage(3).Fontdef(0, "tiny").Byte(Fnt0);   // commands from 111
  d.Byte(Set1).Byte(200);                                    // 112
  d.Op(Down1, -1000, 2);                                     // 114
  d.Byte(Putrule).Num(300, 4).Num(50, 4);                    // 117
  d.Byte(Eop).Postamble(0).Fontdef(0, "tiny").Trailer();
  ASSERT_EQ(Run(d, "--no-movement-check"), 0) << err_;
  EXPECT_NE(out_.find("112: set1 200 h=? v=0 "), std::string::npos) << out_;
  EXPECT_NE(out_.find("117: putrule height 300 width 50 h=? v=-1000 "), std::string::npos) << out_;
  EXPECT_NE(out_.find("page 1 at byte 46: counts 3 0 0 0 0 0 0 0 0 0; 1 character, 1 rule, 0 specials; "
                      "h 0..0 (partly unknown), v -1300..0; depth 0"),
            std::string::npos)
      << out_;
}

// The fonts of the file against their metric files.
TEST_F(Dvidecode, ComparesFontsWithTheirMetricFiles) {
  Accepts(Soundfile(), Fonts());
  Writewhole(dir_ + "/fonts/tiny.zol", Tinyzol(0x12345670));
  Rejects(Soundfile(), "byte 93: font 0 has the check sum 0x12345678; " + dir_ +
                           "/fonts/tiny.zol has 0x12345670",
          Fonts());
  Writewhole(dir_ + "/fonts/tiny.zol", Tinyzol(Tinycheck, 0xB0));   // 11pt
  Rejects(Soundfile(), "byte 101: font 0 has the design size 655360; " + dir_ +
                           "/fonts/tiny.zol has 720896",
          Fonts());
  std::filesystem::remove(dir_ + "/fonts/tiny.zol");
  Rejects(Soundfile(), "byte 91: font 0: cannot read " + dir_ + "/fonts/tiny.zol", Fonts());
  Writewhole(dir_ + "/fonts/tiny.zol", Tinyzol());
  Dvi d = Soundfile();
  d.Set(123, 'B');
  Rejects(d, "byte 123: character 66 does not exist in font 0 (tiny)", Fonts());
  Accepts(d);   // without the metrics any character goes
}

// ---------------------------------------------------------------------------
// Movement forms. Each file is one page of moves (and fillers) made by body.

Dvi Movefile(const std::function<void(Dvi&)>& body, int maxpush = 1) {
  Dvi d;
  d.Preamble().Beginpage(1);   // the page's commands start at 91
  body(d);
  d.Byte(Eop).Postamble(maxpush).Trailer();
  return d;
}

TEST_F(Dvidecode, MovesInTheFormsTheWriterChooses) {
  struct Case {
    const char* what;
    std::function<void(Dvi&)> body;
  };
  const Case cases[] = {
      // a, a: the first becomes y-setting, the second reuses y.
      {"a a", [](Dvi& d) { d.Op(Y1, 300, 2).Byte(Y0); }},
      // a, b, a: b stays direct and may now only become z.
      {"a b a", [](Dvi& d) { d.Op(Y1, 300, 2).Op(Down1, 500, 2).Byte(Y0); }},
      // a, b, b, a: b takes y, so the first a becomes z.
      {"a b b a", [](Dvi& d) { d.Op(Z1, 300, 2).Op(Y1, 500, 2).Byte(Y0).Byte(Z0); }},
      // a, b, c, b, c, a: b takes y, c takes z; both hold other amounts
      // when the last a looks back, so it moves directly.
      {"both registers taken",
       [](Dvi& d) {
         d.Op(Down1, 300, 2).Op(Y1, 500, 2).Op(Z1, 700, 2).Byte(Y0).Byte(Z0).Op(Down1, 300, 2);
       }},
      // Horizontal and vertical moves keep separate records.
      {"directions apart", [](Dvi& d) { d.Op(Right1, 300, 2).Op(Down1, 300, 2).Op(W1, 7, 1).Byte(W0); }},
      {"x for the second register",
       [](Dvi& d) { d.Op(X1, 300, 2).Op(W1, 500, 2).Byte(W0).Byte(X0); }},
      // A reuse of y narrows the moves it passes: the 500 between may now
      // become only z, since y must keep 300 for the box.
      {"narrowed for z", [](Dvi& d) { d.Op(Y1, 300, 2).Op(Z1, 500, 2).Byte(Push).Byte(Y0).Byte(Pop).Byte(Z0); }},
      // A reuse of z narrows the moves it passes to y only; y is taken by
      // 500 already, so the last 700 moves directly.
      {"narrowed for y",
       [](Dvi& d) {
         d.Op(Z1, 300, 2).Op(Down1, 700, 2).Op(Y1, 500, 2).Byte(Y0);
         d.Byte(Push).Byte(Z0).Byte(Pop).Op(Down1, 700, 2);
       }},
      // The moves inside a box are forgotten at its pop.
      {"box forgets", [](Dvi& d) { d.Byte(Push).Op(Down1, 300, 2).Byte(Pop).Op(Down1, 300, 2); }},
      // A move inside a box may reuse one made before the box.
      {"box reuses outer", [](Dvi& d) { d.Op(Y1, 300, 2).Byte(Push).Byte(Y0).Byte(Pop); }},
      // Shortest lengths: -127 one byte, -128 and 32767 two, 32768 and
      // 2^23 - 1 three, 2^23 and -2^23 four.
      {"lengths",
       [](Dvi& d) {
         d.Op(Right1, -127, 1).Op(Right1, -128, 2).Op(Right1, 32767, 2).Op(Right1, 32768, 3);
         d.Op(Right1, 8388607, 3).Op(Right1, 8388608, 4).Op(Right1, -8388608, 4);
       }},
      // The first move's opcode at 91 is still in the buffer while the
      // position is below 800 ...
      {"in the buffer", [](Dvi& d) { d.Op(Y1, 300, 2).Fillto(799).Byte(Y0); }},
      // ... and has left it from 800 on.
      {"out of the buffer", [](Dvi& d) { d.Op(Down1, 300, 2).Fillto(800).Op(Down1, 300, 2); }},
      // The half 400..799 stays in the buffer up to position 1199 and
      // leaves at 1200.
      {"second half kept", [](Dvi& d) { d.Fillto(400).Op(Y1, 300, 2).Fillto(1198).Byte(Y0); }},
      {"second half gone", [](Dvi& d) { d.Fillto(799).Op(Down1, 300, 2).Fillto(1200).Op(Down1, 300, 2); }},
      // A register-setting form already made is reused without a rewrite,
      // however far back.
      {"set form far back", [](Dvi& d) { d.Op(Y1, 300, 2).Byte(Y0).Fillto(2000).Byte(Y0); }},
      // At 1199 a cancelled push may have sent the half 400..799 out of the
      // buffer: a move there may reuse one at 500 or move directly.
      {"after a cancelled push, reused", [](Dvi& d) { d.Fillto(500).Op(Y1, 300, 2).Fillto(1199).Byte(Y0); }},
      {"after a cancelled push, direct",
       [](Dvi& d) { d.Fillto(500).Op(Down1, 300, 2).Fillto(1199).Op(Down1, 300, 2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Accepts(Movefile(c.body));
  }
}

TEST_F(Dvidecode, RejectsMovesInOtherForms) {
  struct Case {
    const char* what;
    std::function<void(Dvi&)> body;
    const char* message;
  };
  const Case cases[] = {
      {"a a both direct", [](Dvi& d) { d.Op(Down1, 300, 2).Op(Down1, 300, 2); },
       "byte 94: down2 300 should be y0: the same amount was moved at byte 91, whose command the "
       "writer changes into y2 to reuse it"},
      {"a a with z", [](Dvi& d) { d.Op(Z1, 300, 2).Byte(Z0); }, "byte 94: z0 (300) should be y0"},
      {"a b a reusing z", [](Dvi& d) { d.Op(Z1, 300, 2).Op(Down1, 500, 2).Byte(Z0); },
       "byte 97: z0 (300) should be y0"},
      {"a b b a with the last a direct",
       [](Dvi& d) { d.Op(Down1, 300, 2).Op(Y1, 500, 2).Byte(Y0).Op(Down1, 300, 2); },
       "byte 98: down2 300 should be z0: the same amount was moved at byte 91"},
      // y holds 300 from the y2 at 91, out of the buffer when the move at
      // 800 was made; the move at 803 reuses the one at 800 through y, so
      // that one must be y2, not z2.
      {"set form of the other register",
       [](Dvi& d) { d.Op(Y1, 300, 2).Fillto(800).Op(Z1, 300, 2).Byte(Y0); },
       "byte 800: z2 300 should be y2: the move at byte 803 reuses its amount through y"},
      {"set form never reused", [](Dvi& d) { d.Op(Y1, 300, 2).Op(Down1, 500, 2); },
       "byte 91: y2 300 should be down2: no later move at its level reuses the register it sets"},
      {"set form in a box, reused after it",
       [](Dvi& d) { d.Byte(Push).Op(Y1, 300, 2).Byte(Pop).Op(Down1, 300, 2); },
       "byte 92: y2 300 should be down2: no later move at its level reuses"},
      {"long form", [](Dvi& d) { d.Op(Right1, 100, 2); }, "byte 91: right2 100: the amount takes 1 byte, not 2"},
      {"short form", [](Dvi& d) { d.Op(Right1, -128, 1).Op(Right1, 1, 1); },
       "byte 91: right1 -128"},   // read back as -128 in one byte: takes 2
      {"four bytes for three", [](Dvi& d) { d.Op(Down1, 8388607, 4); },
       "byte 91: down4 8388607: the amount takes 3 bytes, not 4"},
      {"move of 0", [](Dvi& d) { d.Op(Right1, 0, 1); }, "byte 91: right1 0: a move of 0"},
      {"reuse of a move gone from the buffer", [](Dvi& d) { d.Op(Y1, 300, 2).Fillto(800).Byte(Y0); },
       "byte 800: y0 (300): the writer moves directly here, since the move of the same amount at "
       "byte 91 had already been written out of the buffer"},
      {"direct while still in the buffer",
       [](Dvi& d) { d.Op(Down1, 300, 2).Fillto(799).Op(Down1, 300, 2); },
       "byte 799: down2 300 should be y0"},
      {"no cancelled push one byte earlier",
       [](Dvi& d) { d.Fillto(500).Op(Down1, 300, 2).Fillto(1198).Op(Down1, 300, 2); },
       "byte 1198: down2 300 should be y0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rejects(Movefile(c.body), c.message);
  }
  // The same file passes when the movement check is off.
  Accepts(Movefile([](Dvi& d) { d.Op(Down1, 300, 2).Op(Down1, 300, 2); }), "--no-movement-check");
}

}  // namespace
