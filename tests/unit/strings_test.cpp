// The string pool: printable forms of the character codes, reading pool
// files line by line, comparisons, and the two overflow stops.
#include <gtest/gtest.h>

#include <string>

#include "foundation/errors.h"
#include "foundation/fileio.h"
#include "foundation/print.h"
#include "foundation/strings.h"
#include "harness.h"
#include "poolcheck.h"

using namespace vok;
using namespace vokharness;

namespace {

class Strings : public vokharness::Enginetest {
 protected:
  // Load a pool made of these lines and the build's check line.
  bool Loadpool(const std::string& lines) {
    Putfile("Vokformats/vok.pool", lines + "*" + std::to_string(Poolchecksum) + "\n");
    return Getstringsst();
  }
};

TEST_F(Strings, PrintableFormsOfTheCharacterCodes) {
  struct Case {
    int32_t code;
    const char* form;
  } cases[] = {{0, "^^@"},  {13, "^^M"},  {31, "^^_"}, {32, " "},    {65, "A"},
               {126, "~"},  {127, "^^?"}, {128, "^^80"}, {171, "^^ab"}, {255, "^^ff"}};
  for (const Case& c : cases) EXPECT_EQ(Pooltext(c.code), c.form) << "code " << c.code;
  // "^" is stored as the internal code 94.
  EXPECT_EQ(Strpool[Strstart[0]], 94);
  EXPECT_EQ(Strstart[256] - Strstart[0], 95 + 33 * 3 + 128 * 4);
}

TEST_F(Strings, PoolLinesBecomeStringsInOrder) {
  // An empty string, a short line padded with blanks, a long one cut.
  ASSERT_TRUE(Loadpool("00\n03abc\n05ab\n02abcdef\n"));
  EXPECT_EQ(Strptr, 260);
  EXPECT_EQ(Pooltext(256), "");
  EXPECT_EQ(Pooltext(257), "abc");
  EXPECT_EQ(Pooltext(258), "ab   ");
  EXPECT_EQ(Pooltext(259), "ab");
  // A missing final line end still gives the last string.
  Putfile("Vokformats/vok.pool", "02xy\n*" + std::to_string(Poolchecksum));
  ASSERT_TRUE(Getstringsst());
  EXPECT_EQ(Strptr, 257);
  EXPECT_EQ(Pooltext(256), "xy");
}

TEST_F(Strings, PoolBytesPassTheTranslation) {
  // A tab keeps its code; a carriage return becomes the invalid code 127.
  ASSERT_TRUE(Loadpool("03a\tb\n02c\r\n"));
  EXPECT_EQ(Pooltext(256), "a\tb");
  EXPECT_EQ(Pooltext(257), "c\x7f");
}

TEST_F(Strings, TheRealPoolLoadsWithItsLastString) {
  ASSERT_TRUE(Getstringsst());
  EXPECT_EQ(Strptr, Poollaststring + 1);
  EXPECT_EQ(Pooltext(336), "");  // the empty string
  EXPECT_EQ(Length(260), 13);    // the roman numeral table
}

TEST_F(Strings, MakestringAndDroppingTheNewest) {
  int32_t s0 = Strptr, p0 = Poolptr;
  Strroom(3);
  Appendchar('x');
  Appendchar('y');
  EXPECT_EQ(Curlength(), 2);
  int32_t s = Makestring();
  EXPECT_EQ(s, s0);
  EXPECT_EQ(Strptr, s0 + 1);
  EXPECT_EQ(Length(s), 2);
  EXPECT_EQ(Curlength(), 0);
  Flushstring();
  EXPECT_EQ(Strptr, s0);
  EXPECT_EQ(Poolptr, p0);
}

TEST_F(Strings, Comparisons) {
  auto make = [](const std::string& t) {
    for (char c : t) Appendchar(static_cast<unsigned char>(c));
    return Makestring();
  };
  int32_t abc = make("abc"), abc2 = make("abc"), ab = make("ab"), abd = make("abd"), empty = make("");
  EXPECT_TRUE(Streqstr(abc, abc2));
  EXPECT_FALSE(Streqstr(abc, ab));   // a prefix is not equal
  EXPECT_FALSE(Streqstr(ab, abc));
  EXPECT_FALSE(Streqstr(abc, abd));
  EXPECT_TRUE(Streqstr(empty, Emptystring));

  const char* line = "abcz";
  for (int32_t k = 0; k < 4; ++k) Buffer[10 + k] = line[k];
  EXPECT_TRUE(Streqbuf(abc, 10));   // the buffer goes on: only s's length counts
  EXPECT_TRUE(Streqbuf(ab, 10));
  EXPECT_FALSE(Streqbuf(abd, 10));
  EXPECT_FALSE(Streqbuf(abc, 11));
  EXPECT_TRUE(Streqbuf(empty, 500));
}

TEST_F(Strings, StringTableFullIsAnOverflowOfTheRunsShare) {
  Openlog();
  Interaction = Interactionbatch;  // no dialogue
  Selector = Selectorlogonly;
  int32_t expected = Stringcapacity - Initstrptr;
  Strptr = Stringcapacity;
  Strstart[Strptr] = Poolptr;
  EXPECT_THROW(Makestring(), Jumpoutsignal);
  EXPECT_EQ(History, Historyfatal);
  EXPECT_NE(Logtext().find(Pooltext(262) + Pooltext(286) + Pooltext(258) + "=" + std::to_string(expected) + "]"),
            std::string::npos)
      << Logtext();
}

TEST_F(Strings, RoomCheckMeasuresFromTheStartUpPool) {
  Openlog();
  Interaction = Interactionbatch;
  Selector = Selectorlogonly;
  int32_t expected = Poolcapacity - Initpoolptr;
  Strroom(Poolcapacity - Poolptr);  // exactly fits
  Poolptr = Poolcapacity - 1;
  Strroom(1);
  EXPECT_THROW(Strroom(2), Jumpoutsignal);
  Poolptr = Strstart[Strptr];
  EXPECT_NE(Logtext().find(Pooltext(286) + Pooltext(257) + "=" + std::to_string(expected) + "]"), std::string::npos)
      << Logtext();
}

}  // namespace
