// The platform layer's clock: SOURCE_DATE_EPOCH, when it holds a whole
// number of seconds, fixes the moment (in UTC); any other value is refused
// with one terminal line, and the clock reads the local time as without it.
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "harness.h"
#include "platform/platform.h"

namespace {

using vok::platform::Clocktime;
using vok::platform::Now;

const std::string Epochwarning =
    "SOURCE_DATE_EPOCH is not a whole number of seconds up to the year 9999;"
    " using the current time.\n";

std::optional<std::string> Getenv(const char* name) {
  const char* v = std::getenv(name);
  return v == nullptr ? std::nullopt : std::optional<std::string>(v);
}

void Putenv(const char* name, const std::optional<std::string>& v) {
  if (v)
    setenv(name, v->c_str(), 1);
  else
    unsetenv(name);
}

// The terminal is captured; SOURCE_DATE_EPOCH and TZ are put back afterwards.
// TZ is nine hours east of UTC, so a clock that reads the epoch value as local
// time, or falls back to UTC, gives other hours.
class Platformclocktest : public vokharness::Enginetest {
 protected:
  void SetUp() override {
    Enginetest::SetUp();
    savedepoch_ = Getenv("SOURCE_DATE_EPOCH");
    savedtz_ = Getenv("TZ");
    Putenv("TZ", std::string("XYZ-9"));
    tzset();
  }
  void TearDown() override {
    Putenv("SOURCE_DATE_EPOCH", savedepoch_);
    Putenv("TZ", savedtz_);
    tzset();
    Enginetest::TearDown();
  }
  std::optional<std::string> savedepoch_, savedtz_;
};

Clocktime Localnow() {
  std::time_t t = std::time(nullptr);
  std::tm tmv{};
  localtime_r(&t, &tmv);
  return Clocktime{tmv.tm_year + 1900, tmv.tm_mon + 1, tmv.tm_mday, tmv.tm_hour, tmv.tm_min};
}

bool Same(const Clocktime& a, const Clocktime& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
         a.minute == b.minute;
}

std::string Show(const Clocktime& t) {
  char s[40];
  std::snprintf(s, sizeof s, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
  return s;
}

TEST_F(Platformclocktest, EpochSecondsGiveThatMomentInUtc) {
  // Worked out by hand: 1970..1999 is 30 * 365 + 7 leap days = 10957 days;
  // 2000-02-29 is 59 days later, 11016 * 86400 = 951782400.
  struct Case {
    const char* value;
    Clocktime moment;
  } cases[] = {
      {"0", {1970, 1, 1, 0, 0}},
      {"59", {1970, 1, 1, 0, 0}},            // seconds are dropped, not rounded
      {"0000000060", {1970, 1, 1, 0, 1}},    // leading zeros are still digits
      {"86399", {1970, 1, 1, 23, 59}},
      {"86400", {1970, 1, 2, 0, 0}},
      {"951782400", {2000, 2, 29, 0, 0}},    // a leap day of a century year
      {"951868799", {2000, 2, 29, 23, 59}},  // its last second
      {"951868800", {2000, 3, 1, 0, 0}},
      // 11574 days (2001 begins at 11323; 251 days on is 9 September) and 6400 s.
      {"1000000000", {2001, 9, 9, 1, 46}},
      {"253402300799", {9999, 12, 31, 23, 59}},  // the last second of the year 9999
  };
  for (const Case& c : cases) {
    setenv("SOURCE_DATE_EPOCH", c.value, 1);
    EXPECT_EQ(Show(Now()), Show(c.moment)) << "SOURCE_DATE_EPOCH=" << c.value;
  }
  EXPECT_EQ(Terminaltext(), "");  // accepted values are not remarked on
}

TEST_F(Platformclocktest, RefusedValuesWarnAtMostOnceAndGiveTheLocalTime) {
  const char* refused[] = {
      "",                       // set but empty
      "soon",                   // letters
      "12a",                    // digits, then something else
      " 12",                    // blanks are not digits
      "12 ",
      "-1",                     // no sign either way
      "+1",
      "1.5",                    // a fraction
      "1e9",
      "253402300800",           // the first second of the year 10000
      "99999999999999999999999",  // beyond any 64-bit time
  };
  for (const char* value : refused) {
    setenv("SOURCE_DATE_EPOCH", value, 1);
    Clocktime before = Localnow();
    Clocktime t = Now();
    Clocktime after = Localnow();
    EXPECT_TRUE(Same(t, before) || Same(t, after))
        << "SOURCE_DATE_EPOCH=\"" << value << "\" gave " << Show(t) << ", local time "
        << Show(before);
  }
  // The line comes once per run: here, unless an earlier test of this run
  // already had it printed. The document tests see it in a whole run.
  std::string text = Terminaltext();
  EXPECT_TRUE(text == "" || text == Epochwarning) << text;
}

TEST_F(Platformclocktest, WithoutTheVariableTheClockIsLocal) {
  unsetenv("SOURCE_DATE_EPOCH");
  Clocktime before = Localnow();
  Clocktime t = Now();
  Clocktime after = Localnow();
  EXPECT_TRUE(Same(t, before) || Same(t, after)) << Show(t) << " against " << Show(before);
  EXPECT_EQ(Terminaltext(), "");
}

}  // namespace
