// The string-pool file: its line format, its completeness, the check line
// the engine compares with its own constant, and the strings whose shape
// other code depends on.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "poolcheck.h"

namespace {

struct Poolfile {
  std::vector<std::string> texts;  // texts[i] is string 256 + i
  std::string checkline;
};

Poolfile Readpool() {
  std::ifstream in(std::string(VOK_SOURCE_DIR) + "/Vokformats/vok.pool", std::ios::binary);
  EXPECT_TRUE(in.good());
  Poolfile pool;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] == '*') {
      pool.checkline = line;
      break;
    }
    EXPECT_GE(line.size(), 2u) << "string " << 256 + pool.texts.size();
    EXPECT_TRUE(isdigit((unsigned char)line[0]) && isdigit((unsigned char)line[1]))
        << "string " << 256 + pool.texts.size();
    std::size_t len = std::size_t(line[0] - '0') * 10 + std::size_t(line[1] - '0');
    EXPECT_EQ(line.size() - 2, len) << "string " << 256 + pool.texts.size()
                                    << " declares a length its text does not have";
    pool.texts.push_back(line.substr(2));
  }
  return pool;
}

TEST(Poolfile, EveryLineHasTheLengthItDeclaresAndOnlyPrintableCharacters) {
  Poolfile pool = Readpool();
  for (std::size_t i = 0; i < pool.texts.size(); ++i)
    for (unsigned char c : pool.texts[i])
      EXPECT_TRUE(c >= 32 && c <= 126) << "string " << 256 + i;
}

TEST(Poolfile, CoversEveryNumberUpToTheLastAndEndsWithTheBuildsCheckLine) {
  Poolfile pool = Readpool();
  EXPECT_EQ(int(pool.texts.size()), vok::Poollaststring - 255);
  EXPECT_GE(vok::Poollaststring, 1297);
  ASSERT_EQ(pool.checkline.size(), 10u);
  EXPECT_EQ(std::stol(pool.checkline.substr(1)), vok::Poolchecksum);
}

TEST(Poolfile, StringsOfAFixedShape) {
  Poolfile pool = Readpool();
  ASSERT_GT(pool.texts.size(), 889u - 256);
  EXPECT_EQ(pool.texts[336 - 256], "");
  // The roman numeral driver: seven letters from 1000 down to 1, each but
  // the last followed by the ratio to the next one.
  const std::string& roman = pool.texts[260 - 256];
  ASSERT_EQ(roman.size(), 13u);
  const char ratios[] = "252525";
  for (int k = 0; k < 6; ++k) EXPECT_EQ(roman[2 * k + 1], ratios[k]);
  // The math spacing table: 8 x 8 codes, each one of 0..4.
  const std::string& spacing = pool.texts[889 - 256];
  ASSERT_EQ(spacing.size(), 64u);
  for (char c : spacing) EXPECT_TRUE(c >= '0' && c <= '4') << spacing;
}

TEST(Poolfile, DefaultAreasAndExtensions) {
  Poolfile pool = Readpool();
  auto text = [&](int n) { return pool.texts[n - 256]; };
  EXPECT_EQ(text(781), "Vokinputs/");
  EXPECT_EQ(text(782), "Vokfonts/");
  EXPECT_EQ(text(783), ".fmt");
  EXPECT_EQ(text(788), ".vok");
  EXPECT_EQ(text(791), ".dvi");
  EXPECT_EQ(text(794), ".log");
  EXPECT_EQ(text(808), ".zol");
}

}  // namespace

// The committed pool file is the engine's data; the build makes its own
// from the strings list, and the two must agree byte for byte.
TEST(Poolfile, CommittedFileIsTheOneTheStringsListGives) {
  auto whole = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  };
  const std::string committed = whole(std::string(VOK_SOURCE_DIR) + "/Vokformats/vok.pool");
  const std::string generated = whole(VOK_GENERATED_POOL);
  ASSERT_FALSE(generated.empty());
  EXPECT_TRUE(committed == generated)
      << "Vokformats/vok.pool differs from the pool that Vokformats/vok.strings gives; copy "
      << VOK_GENERATED_POOL << " over it";
}
