// The font-metric compiler as a user runs it: the exact bytes it writes for
// a small description (worked out by hand from the Zol format), the usage
// message, and a "file:line: message" error with exit status 1 and no
// output for every kind of bad description.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../shared/filetext.h"

namespace {

using voktest::Readwhole;

class Zolc : public ::testing::Test {
 protected:
  void SetUp() override {
    char templ[] = "/tmp/vokzolcXXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    dir_ = templ;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // Run zolc with these arguments; its exit status, standard error in err_.
  int Run(const std::string& args) {
    const std::string cmd = std::string(VOK_TOOL_DIR) + "/zolc " + args + " 2>" + dir_ + "/err";
    const int status = std::system(cmd.c_str());
    err_ = Readwhole(dir_ + "/err");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Compile a description; its exit status.
  int Compile(const std::string& description) {
    std::ofstream(dir_ + "/f.zpl") << description;
    std::filesystem::remove(dir_ + "/f.zol");
    return Run(dir_ + "/f.zpl " + dir_ + "/f.zol");
  }
  bool Wroteoutput() const { return std::filesystem::exists(dir_ + "/f.zol"); }
  std::string dir_, err_;
};

TEST_F(Zolc, WritesTheFormatExactly) {
  ASSERT_EQ(Compile("designsize 8\n"
                    "checksum 0x01020304\n"
                    "units 4\n"
                    "boundarychar Z\n"
                    "param slant -0.5\n"
                    "param space 2\n"
                    "char A width 2 height 3 depth 1 italic 1\n"
                    "  lig B C\n"
                    "  kern boundary -1\n"
                    "char B width 2 height 3\n"
                    "char C width 3\n"),
            0)
      << err_;
  // bc 'A', ec 'C'; widths 0, 0.5, 0.75 (A and B share 0.5); heights 0,
  // 0.75; depths 0, 0.25; italics 0, 0.25; the program: the boundary word,
  // then A's two instructions; one kern; two parameters.
  // lf = 6 + 2 + 3 + 3 + 2 + 2 + 2 + 3 + 1 + 0 + 2 = 26.
  const std::vector<unsigned> expected = {
      0x00, 0x1a, 0x00, 0x02, 0x00, 0x41, 0x00, 0x43,   // lf lh bc ec
      0x00, 0x03, 0x00, 0x02, 0x00, 0x02, 0x00, 0x02,   // nw nh nd ni
      0x00, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02,   // nl nk ne np
      0x01, 0x02, 0x03, 0x04,                           // check sum
      0x00, 0x80, 0x00, 0x00,                           // design size 8.0
      0x01, 0x11, 0x05, 0x01,   // A: width 1, height 1, depth 1, italic 1, tag 1, program at 1
      0x01, 0x10, 0x00, 0x00,   // B: width 1, height 1
      0x02, 0x00, 0x00, 0x00,   // C: width 2
      0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x0c, 0x00, 0x00,   // widths
      0x00, 0x00, 0x00, 0x00, 0x00, 0x0c, 0x00, 0x00,                           // heights
      0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00,                           // depths
      0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00,                           // italics
      0xff, 0x5a, 0x00, 0x00,   // the right boundary is Z
      0x00, 0x42, 0x00, 0x43,   // A B: ligature C (operation 0), more follow
      0x80, 0x5a, 0x80, 0x00,   // A boundary: kern 0, the last
      0xff, 0xfc, 0x00, 0x00,   // kern -0.25
      0xff, 0xf8, 0x00, 0x00,   // slant -0.5
      0x00, 0x08, 0x00, 0x00,   // space 0.5
  };
  const std::string got = Readwhole(dir_ + "/f.zol");
  ASSERT_EQ(got.size(), expected.size());
  for (size_t k = 0; k < expected.size(); ++k)
    EXPECT_EQ(static_cast<unsigned char>(got[k]), expected[k]) << "byte " << k;
}

// Each pattern names one ligature operation; the operation byte is the
// third byte of the character's only instruction, the last word of the file.
TEST_F(Zolc, LigaturePatternsGiveTheirOperations) {
  struct Case {
    const char* pattern;
    int op;
  } cases[] = {
      {"x", 0},          {"x right", 1},          {"left x", 2},          {"left x right", 3},
      {"x >> right", 5}, {"left >> x", 6},        {"left >> x right", 7}, {"left x >> right", 11},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.pattern);
    ASSERT_EQ(Compile(std::string("char a width 0.5\n  lig b ") + k.pattern +
                      "\nchar b width 0.5\nchar x width 0.5\n"),
              0)
        << err_;
    const std::string got = Readwhole(dir_ + "/f.zol");
    const size_t w = got.size() - 4;
    EXPECT_EQ(static_cast<unsigned char>(got[w]), 128);   // the last of its program
    EXPECT_EQ(got[w + 1], 'b');
    EXPECT_EQ(static_cast<unsigned char>(got[w + 2]), k.op);
    EXPECT_EQ(got[w + 3], 'x');
  }
}

TEST_F(Zolc, UsageAndUnreadableFiles) {
  EXPECT_EQ(Run(""), 2);
  EXPECT_NE(err_.find("usage: zolc DESCRIPTION OUTPUT"), std::string::npos) << err_;
  EXPECT_EQ(Run("onlyone"), 2);
  EXPECT_NE(err_.find("usage"), std::string::npos);
  EXPECT_EQ(Run(dir_ + "/missing.zpl " + dir_ + "/out.zol"), 2);
  EXPECT_NE(err_.find("missing.zpl"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/out.zol"));
}

// One fault per description; the error names the file and the line of the
// fault, and nothing is written.
TEST_F(Zolc, BadDescriptionsAreReportedWithTheirLine) {
  std::string manyheights;
  for (int k = 1; k <= 16; ++k)
    manyheights += "char #" + std::to_string(64 + k) + " width 0.5 height 0." + std::to_string(k + 10) + "\n";
  std::string manyitalics = "units 1000\n";
  for (int k = 1; k <= 64; ++k)
    manyitalics += "char #" + std::to_string(64 + k) + " italic " + std::to_string(k) + "\n";
  std::string manywidths = "units 1000\n";
  for (int k = 0; k < 256; ++k) manywidths += "char #" + std::to_string(k) + " width " + std::to_string(k + 1) + "\n";
  struct Case {
    const char* what;
    std::string description;
    int line;
    const char* says;
  } cases[] = {
      {"unknown keyword", "designsize 10\nwidht 0.5\n", 2, "unknown keyword \"widht\""},
      {"unknown char attribute", "char a width 0.5 colour 3\n", 1, "colour"},
      {"bad number", "char a width 0.5x\n", 1, "bad number"},
      {"dimension of 16", "char a width 16\n", 1, "out of range"},
      {"dimension below -16", "char a\n  kern a -16.5\n", 2, "out of range"},
      {"dimension scaled by units", "units 1000\nchar a width 16000\n", 2, "out of range"},
      {"design size below 1", "designsize 0.99\n", 1, "design size"},
      {"design size of 2048", "designsize 2048\n", 1, "design size"},
      {"check sum of 33 bits", "checksum 0x1ffffffff\n", 1, "check sum"},
      {"bad character", "char ab width 0.5\n", 1, "bad character \"ab\""},
      {"character code 256", "char #256 width 0.5\n", 1, "bad character"},
      {"character defined twice", "char a width 0.5\nchar a width 0.25\n", 2, "defined twice"},
      {"width given twice", "char a width 0.5\n  width 0.25\n", 2, "given twice"},
      {"unknown parameter", "param spaec 0.5\n", 1, "unknown parameter"},
      {"lig before any char", "lig a b\n", 1, "before any char"},
      {"lig pattern", "char a\n  lig b right x\nchar b\nchar x\n", 2, "right"},
      {"lig without result", "char a\n  lig b left right\nchar b\n", 2, "result"},
      {"two instructions for one pair", "char a\n  kern b 0.1\n  lig b x\nchar b\nchar x\n", 3, "second instruction"},
      {"boundary before boundarychar", "char a\n  kern boundary 0.1\n", 2, "boundarychar"},
      {"too many heights", manyheights, 16, "too many distinct heights"},
      {"too many italics", manyitalics, 65, "too many distinct italic corrections"},
      {"too many widths", manywidths, 257, "too many distinct widths"},
      {"lig result missing", "char a\n  lig b x\nchar b\n", 2, "ligature result x is not defined"},
      {"kern to a missing character", "char a\n  kern q 0.1\n", 2, "character q is not defined"},
      {"next missing", "char a next b\n", 1, "character b is not defined"},
      {"extensible piece missing", "char a\n  extensible top b rep a\n", 2, "piece b is not defined"},
      {"extensible without rep", "char a\n  extensible top a\n", 2, "rep"},
      {"two tags", "char a next b\n  kern b 0.1\nchar b\n", 1, "only one of"},
      {"next chain loops", "char a next b\nchar b next c\nchar c next a\n", 1, "comes back"},
      {"ligature keeps the pair", "char a\n  lig b a right\nchar b\n", 2, "loops for a followed by b"},
      {"ligature loops through an insertion",
       "char a\n  lig b left c right\n  lig c a\nchar b\nchar c\n", 2, "loops for a followed by b"},
      {"ligature loops through the right character",
       "char a\n  lig b left c\n  lig c left b\nchar b\nchar c\n", 2, "loops for a followed by b"},
      {"left boundary loops", "leftboundary\n  lig a left b\n  lig b left a\nchar a\nchar b\n",
       2, "loops for the left boundary"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    EXPECT_EQ(Compile(k.description), 1);
    const std::string where = dir_ + "/f.zpl:" + std::to_string(k.line) + ": ";
    EXPECT_EQ(err_.rfind(where, 0), 0u) << err_;
    EXPECT_NE(err_.find(k.says), std::string::npos) << err_;
    EXPECT_FALSE(Wroteoutput());
  }
}

// Ligature programs that end are accepted, including ones that insert and
// replace characters before they finish, and the largest tables the format holds.
TEST_F(Zolc, AcceptsProgramsThatFinishAndFullTables) {
  EXPECT_EQ(Compile("char a\n  lig b left c right\n  lig c left >> d\nchar b\nchar c\nchar d\n"), 0) << err_;
  EXPECT_EQ(Compile("char f\n  lig f #11\n  lig i #12\nchar i\nchar #11\n  lig i #14\nchar #12\nchar #14\n"), 0)
      << err_;
  EXPECT_EQ(Compile("char a\n  lig a a >> right\n"), 0) << err_;   // a a -> a, then a is looked at
  std::string full = "units 1000\n";
  for (int k = 0; k < 255; ++k)
    full += "char #" + std::to_string(k) + " width " + std::to_string(k + 1) + (k < 15 ? " height " + std::to_string(k + 1) : "") +
            (k < 15 ? " depth " + std::to_string(k + 1) : "") + (k < 63 ? " italic " + std::to_string(k + 1) : "") + "\n";
  EXPECT_EQ(Compile(full), 0) << err_;
  const std::string got = Readwhole(dir_ + "/f.zol");
  ASSERT_GE(got.size(), 16u);
  auto half = [&](int k) { return static_cast<unsigned char>(got[2 * k]) * 256 + static_cast<unsigned char>(got[2 * k + 1]); };
  EXPECT_EQ(half(4), 256);   // nw: entry 0 and 255 widths
  EXPECT_EQ(half(5), 16);
  EXPECT_EQ(half(6), 16);
  EXPECT_EQ(half(7), 64);
}

}  // namespace
