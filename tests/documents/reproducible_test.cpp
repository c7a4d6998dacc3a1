// Repeatable runs: with SOURCE_DATE_EPOCH set to a whole number of seconds
// the clock reads that moment in UTC, so the date and time in the log head,
// the page output file's comment, the clock parameters and a dumped format's
// identifier are the same in every run, whatever the time zone; a value that
// is not one is refused with one terminal line and the run goes on with the
// current time.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "docrunner.h"

using namespace vokdoc;

namespace {

const std::string Warning =
    "SOURCE_DATE_EPOCH is not a whole number of seconds up to the year 9999;"
    " using the current time.\n";

// 1234567890 s: 14288 days (1970..2008 is 39 * 365 + 10 leap days = 14245
// days, then 43 days into 2009 is 13 February) and 84690 s, which is 23:31
// and 30 s. \time is 23 * 60 + 31 = 1411.
const std::string Moment = "1234567890";

// A page, and the clock parameters shown on the terminal and in the log.
const std::string Pagedoc =
    Codes + "\\message{[\\the\\year/\\the\\month/\\the\\day/\\the\\time]}\\shipout\\hbox{}\\end\n";

Docresult Runpage(const std::string& epoch, const std::string& tz) {
  Docoptions o;
  o.args = {"doc"};
  o.files["doc.vok"] = Pagedoc;
  o.env["SOURCE_DATE_EPOCH"] = epoch;
  o.env["TZ"] = tz;
  return Rundocument(o);
}

TEST(Reproducible, TwoRunsOfAPageAreByteForByteTheSame) {
  // Time zones nine hours east and five hours west of UTC: a clock that read
  // the moment as local time would put the runs on different days.
  Docresult a = Runpage(Moment, "XYZ-9");
  Docresult b = Runpage(Moment, "ABC+5");
  ASSERT_EQ(a.status, 0) << a.terminal;
  ASSERT_EQ(b.status, 0) << b.terminal;
  ASSERT_TRUE(a.files.count("doc.dvi")) << a.terminal;
  ASSERT_TRUE(b.files.count("doc.dvi")) << b.terminal;
  EXPECT_EQ(a.files["doc.dvi"], b.files["doc.dvi"]);
  EXPECT_EQ(a.log, b.log);
  EXPECT_EQ(a.terminal, b.terminal);

  // The moment's own fields, in every place that shows them.
  EXPECT_TRUE(Has(a.terminal, "[2009/2/13/1411]")) << a.terminal;
  EXPECT_TRUE(Has(a.log, "[2009/2/13/1411]")) << a.log;
  EXPECT_EQ(Lines(a.log).at(0), "This is Vok-Lum (no format loaded)  13 FEB 2009 23:31") << a.log;
  // The preamble's comment: two-digit month, day, hour and minute.
  const std::string comment = " Vok-Lum output 2009.02.13:2331";
  const std::string& dvi = a.files["doc.dvi"];
  const std::size_t at = dvi.find(comment);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(static_cast<unsigned char>(dvi[at - 1]), comment.size());  // its length byte
  EXPECT_FALSE(Has(a.terminal, "SOURCE_DATE_EPOCH")) << a.terminal;
}

// Dumps base.vok under the variable.
Docresult Dumpbase(const std::string& tz) {
  Docoptions o;
  o.args = {"base"};
  o.files["base.vok"] = Codes + "\\def\\greet#1{Hello #1!}\\count7=42 \\dump\n";
  o.env["SOURCE_DATE_EPOCH"] = Moment;
  o.env["TZ"] = tz;
  return Rundocument(o);
}

TEST(Reproducible, TwoDumpsOfAFormatAreByteForByteTheSame) {
  Docresult a = Dumpbase("XYZ-9");
  Docresult b = Dumpbase("ABC+5");
  ASSERT_EQ(a.status, 0) << a.terminal;
  ASSERT_EQ(b.status, 0) << b.terminal;
  ASSERT_TRUE(a.files.count("base.fmt")) << a.terminal;
  ASSERT_TRUE(b.files.count("base.fmt")) << b.terminal;
  EXPECT_EQ(a.files["base.fmt"], b.files["base.fmt"]);
  EXPECT_EQ(a.log, b.log);
  // The identifier: year.month.day without leading zeros.
  EXPECT_TRUE(Has(a.terminal, "Writing the format file base.fmt\n (format=base 2009.2.13)\n"))
      << a.terminal;

  // A run from the format, under the same moment, names it in its log head.
  Docoptions o;
  o.args = {"&base", "use"};
  o.files["base.fmt"] = a.files["base.fmt"];
  o.files["use.vok"] = "\\message{[\\greet{you}\\the\\count7]}\\end\n";
  o.env["SOURCE_DATE_EPOCH"] = Moment;
  Docresult u = Rundocument(o);
  ASSERT_EQ(u.status, 0) << u.terminal;
  EXPECT_EQ(Lines(u.log).at(0), "This is Vok-Lum (format=base 2009.2.13)  13 FEB 2009 23:31") << u.log;
  EXPECT_TRUE(Has(u.terminal, "[Hello you!42]")) << u.terminal;
}

std::string Clockparameters(std::time_t t) {
  std::tm tmv{};
  localtime_r(&t, &tmv);
  return "[" + std::to_string(tmv.tm_year + 1900) + "/" + std::to_string(tmv.tm_mon + 1) + "/" +
         std::to_string(tmv.tm_mday) + "/" + std::to_string(60 * tmv.tm_hour + tmv.tm_min) + "]";
}

TEST(Reproducible, ARefusedValueIsNamedOnceAndTheRunUsesTheCurrentTime) {
  // A run that loads a format reads the clock twice, once before the load and
  // once after; the line comes once, before the banner (which is printed
  // before the format is loaded).
  Docoptions d;
  d.args = {"base"};
  d.files["base.vok"] = Codes + "\\dump\n";
  Docresult base = Rundocument(d);
  ASSERT_TRUE(base.files.count("base.fmt")) << base.terminal;

  const char* refused[] = {"12.5", "soon", "-1", "253402300800"};
  for (const char* value : refused) {
    Docoptions o;
    o.args = {"&base", "use"};
    o.files["base.fmt"] = base.files["base.fmt"];
    o.files["use.vok"] = Pagedoc.substr(Codes.size());  // the format holds the codes
    o.env["SOURCE_DATE_EPOCH"] = value;
    const std::time_t before = std::time(nullptr);
    Docresult r = Rundocument(o);
    const std::time_t after = std::time(nullptr);
    ASSERT_EQ(r.status, 0) << value << "\n" << r.terminal;
    const std::string head = Warning + "This is Vok-Lum (no format loaded)\n";
    EXPECT_EQ(r.terminal.substr(0, head.size()), head) << value << "\n" << r.terminal;
    EXPECT_EQ(Count(r.terminal, "SOURCE_DATE_EPOCH"), 1u) << value << "\n" << r.terminal;
    EXPECT_TRUE(Has(r.log, "This is Vok-Lum (format=base ")) << r.log;  // the format was loaded
    EXPECT_TRUE(Has(r.terminal, Clockparameters(before)) || Has(r.terminal, Clockparameters(after)))
        << value << "\n" << r.terminal;
    EXPECT_FALSE(Has(r.log, "SOURCE_DATE_EPOCH")) << r.log;  // the terminal only
    EXPECT_TRUE(r.files.count("use.dvi")) << r.terminal;
  }
}

}  // namespace
