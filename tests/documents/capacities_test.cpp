// Every fixed capacity of the build reached from a document: each run stops
// with the capacity report that names the table and its size, exit status 3,
// the log finished with its closing lines, and a page shipped before the stop
// kept in a sound page output file (the runner decodes every one strictly).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docrunner.h"

using namespace vokdoc;

namespace {

const char Letters[] = "abcdefghijklmnopqrstuvwxyz";

// The n-th word of three letters aaa, aab, ...
std::string Word3(int n) {
  return {Letters[n / 676 % 26], Letters[n / 26 % 26], Letters[n % 26]};
}

// Patterns of 6 letters, each with two digits: distinct positions and values
// give distinct op chains, at most 162 ops of two digits plus 54 of one.
std::string Twodigitpatterns(int count) {
  std::string text;
  int made = 0;
  for (int d1 = 0; d1 < 6 && made < count; ++d1)
    for (int n1 = 1; n1 <= 9 && made < count; ++n1)
      for (int d2 = d1 + 1; d2 <= d1 + 3 && made < count; ++d2, ++made) {
        const std::string t = Word3(made);
        const char w[] = {'a', t[0], t[1], t[2], 'q', 'q'};
        std::string p;
        for (int i = 0; i < 6; ++i) {
          const int fromend = 6 - i;
          if (fromend == d2) p += static_cast<char>('0' + (d1 + n1 + d2) % 9 + 1);
          if (fromend == d1) p += static_cast<char>('0' + n1);
          p += w[i];
        }
        if (d1 == 0) p += static_cast<char>('0' + n1);
        text += p + "\n";
      }
  return text;
}

struct Capacity {
  const char* name;       // what is reached
  int pool;               // the pool string naming the table
  std::string size;       // the size shown ("" when it depends on the start-up)
  std::string document;   // after the category codes
  bool shipsapage;        // a page is shipped before the stop
};

std::vector<Capacity> Capacities() {
  std::vector<Capacity> c;
  std::string names = "\\shipout\\hbox{}";
  for (int k = 0; k < 500; ++k)  // names of 104 characters: the pool fills before the string table
    names += "\\expandafter\\let\\csname " + std::string(100, 'x') + std::to_string(1000 + k) + "\\endcsname\\relax\n";
  c.push_back({"string pool", 257, "", names + "\\end\n", true});
  c.push_back({"main memory", 298, "65001", "\\shipout\\hbox{}\\def\\x{\\kern1pt\\x}\\setbox1\\vbox{\\x}\\end\n", true});
  std::string saves = "\\begingroup\n";
  for (int k = 0; k < 256; ++k) {  // 768 values saved at one level
    const std::string n = std::to_string(k);
    saves += "\\count" + n + "=1 \\dimen" + n + "=1pt \\skip" + n + "=1pt\n";
  }
  c.push_back({"save stack", 539, "600", saves + "\\end\n", false});
  c.push_back({"grouping levels", 540, "255", "\\def\\x{\\begingroup\\x}\\x\\end\n", false});
  c.push_back({"semantic nest", 360, "40", "\\def\\x{\\hbox{\\x}}\\x\\end\n", false});
  c.push_back({"input stack", 591, "200", "\\def\\x{\\x a}\\x\\end\n", false});
  c.push_back({"parameter stack", 634, "60", "\\def\\x#1{\\x{#1}a}\\x b\\end\n", false});
  c.push_back({"font memory", 821, "30000", "\\font\\a=roman \\fontdimen30000\\a=1pt \\end\n", false});
  std::string words = "\\hyphenation{";
  for (int k = 0; k < 320; ++k) words += Word3(k) + "\n";
  c.push_back({"hyphenation exceptions", 945, "307", words + "}\\end\n", false});
  // One digit per pattern, nine values at 30 distances from the end: 270
  // distinct ops in language 0.
  std::string ops = "\\patterns{";
  for (int n = 1, k = 0; n <= 9; ++n)
    for (int d = 0; d < 30; ++d, ++k) {
      std::string w = Word3(k) + std::string(30, 'q');
      w.insert(w.size() - static_cast<std::size_t>(d), 1, static_cast<char>('0' + n));
      ops += w + "\n";
    }
  c.push_back({"ops of one language", 947, "255", ops + "}\\end\n", false});
  std::string allops;  // fewer than 255 ops in each of four languages
  for (int l = 1; l <= 4; ++l) allops += "\\language=" + std::to_string(l) + " \\patterns{" + Twodigitpatterns(150) + "}\n";
  c.push_back({"ops in all", 946, "500", allops + "\\end\n", false});
  std::string trie = "\\patterns{";  // 7800 words of three letters need more than 8000 nodes
  for (int k = 0; k < 7800; ++k) trie += std::string(1, '1') + Word3(k) + "\n";
  c.push_back({"pattern trie", 948, "8000", trie + "}\\end\n", false});
  return c;
}

TEST(Capacities, EveryTableReachedStopsWithItsName) {
  const std::map<std::string, std::string> font = {
      {"Vokfonts/roman.zol", Readfile(std::string(VOK_FONT_DIR) + "/roman.zol")}};
  for (const Capacity& c : Capacities()) {
    SCOPED_TRACE(c.name);
    Docresult r = Rundoc(Codes + c.document, "", font);
    EXPECT_EQ(r.errors, "");
    EXPECT_EQ(r.status, 3);
    const std::string report = "! " + Poolstring(286) + Poolstring(c.pool) + "=" + c.size;  // capacity exceeded
    EXPECT_TRUE(Has(r.log, report + (c.size.empty() ? "" : "]."))) << r.log.substr(r.log.size() > 3000 ? r.log.size() - 3000 : 0);
    EXPECT_TRUE(Has(r.log, Poolstring(287))) << "the help of the report";
    EXPECT_EQ(Count(r.log, Poolstring(286)), 1u);
    // The log ends as the end of the job writes it. The empty page: a
    // preamble of 15 bytes and the 31 of its comment, a page of the 45 bytes
    // of its beginning and one end byte, a postamble of 29 bytes and 6 more
    // after it, padded by 5 to a multiple of four.
    if (c.shipsapage) {
      EXPECT_TRUE(Endswith(r.log, Poolstring(835) + "doc.dvi (1" + Poolstring(836) + Poolstring(837) + "132" +
                                      Poolstring(838) + "\n")) << r.log.substr(r.log.size() - 200);
      EXPECT_EQ(r.dvicheck, "");
      EXPECT_EQ(r.files.count("doc.dvi"), 1u);
    } else {
      EXPECT_TRUE(Endswith(r.log, Poolstring(834) + "\n")) << r.log.substr(r.log.size() > 200 ? r.log.size() - 200 : 0);
      EXPECT_EQ(r.files.count("doc.dvi"), 0u);
    }
  }
}

// Six files open at once are the most; a file that inputs itself reaches the
// seventh.
TEST(Capacities, OpenInputLevels) {
  Docresult r = Rundoc("\\input doc \n");
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(r.status, 3);
  EXPECT_TRUE(Has(r.log, "! " + Poolstring(286) + Poolstring(594) + "=6].")) << r.log;
  EXPECT_EQ(Count(r.log, "(doc.vok"), 6u);
  EXPECT_TRUE(Endswith(r.log, Poolstring(834) + "\n")) << r.log;
}

}  // namespace
