// The page output file of whole runs, read back with the project's decoder:
// a document of hundreds of pages (the output buffer wraps many times),
// the counts of every page, the positions of characters after glue and of
// shifted boxes, and a fatal stop after pages were shipped. Every file is
// also checked by the strict decoder through the document runner.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "docrunner.h"

using namespace vokdoc;

namespace {

const std::string Fontfile = std::string(VOK_FONT_DIR) + "/roman.zol";

// The decoder's listing (with the fixture font's widths) of a page output file.
std::string Decode(const std::string& dvi, const std::string& option = "") {
  char name[] = "/tmp/vokdviXXXXXX";
  const int fd = mkstemp(name);
  EXPECT_GE(fd, 0);
  FILE* f = fdopen(fd, "wb");
  fwrite(dvi.data(), 1, dvi.size(), f);
  fclose(f);
  const std::string cmd = std::string(VOK_TOOL_DIR) + "/dvidecode " + option + " --fonts " +
                          VOK_FONT_DIR + " " + name;
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    EXPECT_EQ(pclose(p), 0) << out;
  }
  std::remove(name);
  return out;
}

Docresult Typeset(const std::string& text) {
  return Rundoc(Codes + text, "", {{"Vokfonts/roman.zol", Readfile(Fontfile)}});
}

// Four hundred pages, each with its number in \count0 and \count3 and a
// line whose glue is stretched: about 30 bytes a page, so the 800-byte
// buffer is written out in halves some 15 times.
TEST(Pageoutput, FourHundredPagesWithTheirCounts) {
  Docresult r = Typeset(R"(\font\r=roman \r
\def\page{\advance\count0 by 1 \count3=-\count0
  \shipout\hbox to 100pt{A\hskip 0pt plus 1fil To\hskip 3pt plus 2fil A}%
  \ifnum\count0<400 \expandafter\page\fi}
\page
\end
)");
  EXPECT_EQ(r.status, 0) << r.log;
  ASSERT_TRUE(r.files.count("doc.dvi"));
  const std::string& dvi = r.files["doc.dvi"];
  EXPECT_GT(dvi.size(), 15u * 800u);
  EXPECT_TRUE(Has(r.terminal, "Pages written to doc.dvi (400 pages, " + std::to_string(dvi.size()) + " bytes)."))
      << r.terminal;
  const std::string summary = Decode(dvi, "--summary");
  EXPECT_TRUE(Has(summary, "page 1 at byte 46: counts 1 0 0 -1 0 0 0 0 0 0;")) << summary.substr(0, 400);
  EXPECT_TRUE(Has(summary, ": counts 400 0 0 -400 0 0 0 0 0 0;")) << summary.substr(summary.size() - 400);
  EXPECT_TRUE(Has(summary, "400 pages, 1 font, " + std::to_string(dvi.size()) + " bytes;"));
}

// The reader's h and v after the n-th command (from 1) of the listing that
// holds what, as "h=H v=V".
std::string Position(const std::string& listing, const std::string& what, int n = 1) {
  for (const std::string& line : Lines(listing)) {
    if (line.find(": " + what) == std::string::npos || --n > 0) continue;
    const size_t h = line.find(" h=");
    const size_t w = line.find(" w=");
    if (h != std::string::npos && w != std::string::npos) return line.substr(h + 1, w - h - 1);
  }
  return "(not found)";
}

// Roman at 10pt gives n * 640sp for n font units: A is 768 units (491520sp)
// wide and 701 (448640sp) high, T 740 (473600sp), o 512 (327680sp), V 768;
// T-o kerns by -85 (-54400sp), and the left boundary, at the start of every
// word, kerns an A by -16 (-10240sp).
//
// Page 1, "A\hskip 0pt plus 1fil To\hskip 3pt plus 2fil A" set to 100pt:
// the natural width is 481280 + 746880 + 196608 + 481280 = 1906048sp, so the
// 4647552sp missing are stretched over 3fil, a glue ratio of 4647552 /
// 196608 = 23.638671875 (exact as a float). The first glue is 23.638671875 x
// 65536 = 1549184sp; the second, from the running total, 196608 + 4647552 -
// 1549184 = 3294976sp. So T ends at 481280 + 1549184 + 473600 = 2504064,
// o at 2504064 - 54400 + 327680 = 2777344, and the last A at 2777344 +
// 3294976 - 10240 + 491520 = 6553600, the box's width. The baseline is at
// the box's height, 448640.
//
// Page 2, a vertical box: the hbox{A} moved right by 10pt puts its A at
// 655360 - 10240 and its baseline at 448640; after the kern of 2pt and
// interline glue of 0 (the baseline distance is 0 without a format, so the
// line skip of 0 is used) the second line's baseline is at 448640 + 131072
// + 514176 (its height, from the T raised by 1pt) = 1093888; T is raised to
// 1028352 and V lowered to 1224960, after the hbox{T} of width 473600.
TEST(Pageoutput, CharactersAfterStretchedGlueAndShiftedBoxes) {
  Docresult r = Typeset(R"(\font\r=roman \r
\shipout\hbox to 100pt{A\hskip 0pt plus 1fil To\hskip 3pt plus 2fil A}
\shipout\vbox{\moveright 10pt\hbox{A}\kern 2pt\hbox{\raise 1pt\hbox{T}\lower 2pt\hbox{V}}}
\end
)");
  EXPECT_EQ(r.status, 0) << r.log;
  const std::string listing = Decode(r.files["doc.dvi"]);
  EXPECT_EQ(Position(listing, "char 65 'A'", 1), "h=481280 v=448640");
  EXPECT_EQ(Position(listing, "char 84 'T'", 1), "h=2504064 v=448640");
  EXPECT_EQ(Position(listing, "char 111 'o'", 1), "h=2777344 v=448640");
  EXPECT_EQ(Position(listing, "char 65 'A'", 2), "h=6553600 v=448640");
  EXPECT_EQ(Position(listing, "char 65 'A'", 3), "h=1136640 v=448640");
  EXPECT_EQ(Position(listing, "char 84 'T'", 2), "h=473600 v=1028352");
  EXPECT_EQ(Position(listing, "char 86 'V'", 1), "h=965120 v=1224960");
}

// A fatal stop after two pages were shipped: the page output file is
// finished with both pages (and passes the decoder), and the log is closed.
TEST(Pageoutput, AFatalStopAfterShippedPagesFinishesTheFile) {
  Docresult r = Typeset(R"(\font\r=roman \r \nonstopmode
\shipout\hbox{A}\shipout\hbox{To}
\setbox1\hbox{A)");
  EXPECT_EQ(r.status, 3) << r.log;
  ASSERT_TRUE(r.files.count("doc.dvi"));
  EXPECT_TRUE(Has(r.terminal, "Pages written to doc.dvi (2 pages, ")) << r.terminal;
  EXPECT_TRUE(Has(r.log, "Pages written to doc.dvi (2 pages, ")) << r.log;
  EXPECT_TRUE(Has(Decode(r.files["doc.dvi"], "--summary"), "2 pages, 1 font,"));
}

// Positions on the page are 32-bit and wrap round past 2^31, as the sums of
// box sizes do: material beyond the largest integer is placed at the
// wrapped position, and leaders whose space wraps round get no copy. Each
// page sits in a small box, so that it is not too large to ship out.
// 16000pt is 1048576000sp, so three kerns of it end at 3145728000 - 2^32 =
// -1149239296sp; an A (491520sp wide, 448640sp high) then ends 10240sp
// (its left-boundary kern) + 491520sp further on. \skip5 is 2 x
// 1073741823 + 1 = 2^31 - 1: after a 5pt kern (327680sp) leaders of that
// size end at 327680 + 2^31 - 1 - 2^32 = -2147155969sp, and the space plus
// the 10sp added against rounding passes 2^31, so no copy fits (the
// aligned leaders would otherwise start at 10pt, beyond the wrapped end).
// The last box is 2 x 1073676288 + 26214 = 2147378790sp wide, with a rule
// 1pt high: it does not fit into 2147378779sp of space plus 10sp.
TEST(Pageoutput, PositionsPastTheLargestIntegerWrapRound) {
  const char* A = "char 65 'A'";
  const std::string maxskip = "\\skip5=16383.99998pt \\advance\\skip5 by\\skip5 \\advance\\skip5 by 1sp ";
  const struct {
    std::string page;
    const char* what;    // the command looked up in the listing
    const char* at;      // the reader after it
    const char* counts;  // what the page holds
  } cases[] = {
      {"\\shipout\\hbox to 10pt{\\hbox{\\kern16000pt\\kern16000pt\\kern16000pt A\\vrule width 1pt height 1pt}}",
       A, "h=-1148758016 v=448640", "1 character, 1 rule,"},
      // The special is 2 x 16000pt after the A (at 1049057280sp), at -1148758016sp, which the
      // decoder, not wrapping, reads as 3146209280.
      {"\\shipout\\hbox to 10pt{\\hbox{\\kern16000pt A\\kern16000pt\\kern16000pt\\special{x}}}",
       "xxx1 1 \"x\"", "h=3146209280 v=448640", "1 character, 0 rules, 1 special"},
      {"\\shipout\\vbox to 10pt{\\vbox{\\kern16000pt\\kern16000pt\\kern16000pt\\hbox{A}}}",
       A, "h=481280 v=-1148790656", "1 character, 0 rules,"},
      {maxskip + "\\shipout\\hbox to 10pt{\\hbox{\\kern5pt\\leaders\\hbox to 10pt{\\vrule}\\hskip\\skip5 A}}",
       A, "h=-2146674689 v=448640", "1 character, 0 rules,"},
      {maxskip + "\\shipout\\vbox to 10pt{\\vbox{\\kern5pt\\leaders\\vbox to 10pt{\\hrule}\\vskip\\skip5 \\hbox{A}}}",
       A, "h=481280 v=-2146707329", "1 character, 0 rules,"},
      // The decoder does not wrap: 2147378779 - 10240 + 491520.
      {maxskip + "\\advance\\skip5 by -104868sp \\shipout\\hbox to 10pt{\\hbox{"
                 "\\xleaders\\hbox{\\kern16383pt\\kern16383pt\\vrule height 1pt}\\hskip\\skip5 A"
                 "\\kern-16383pt\\kern-16383pt}}",
       A, "h=2147860059 v=448640", "1 character, 0 rules,"},
  };
  for (const auto& c : cases) {
    Docresult r = Typeset("\\font\\r=roman \\r \\hbadness=10000 \\vbadness=10000 \\hfuzz=16383pt \\vfuzz=16383pt\n" +
                          c.page + "\n\\end\n");
    EXPECT_EQ(r.status, 0) << c.page << "\n" << r.log << r.errors;
    ASSERT_TRUE(r.files.count("doc.dvi")) << c.page;
    EXPECT_EQ(Position(Decode(r.files["doc.dvi"]), c.what), c.at) << c.page;
    EXPECT_TRUE(Has(Decode(r.files["doc.dvi"], "--summary"), c.counts)) << c.page;
  }
}

}  // namespace
