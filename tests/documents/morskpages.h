// The pages of a document typeset from the format morsk, as a reader sees
// them: for the tests of the format, which check what lands on which page
// and on which baseline, read from the page output file through the build's
// decoder with the format's fonts.
#pragma once
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "docrunner.h"

namespace vokdoc {

// One line of a page as a reader sees it: the characters on one baseline,
// from left to right, without the spaces between words, with the size of
// the font of its first character (in scaled points).
struct Pageline {
  int v;
  std::string text;
  int size;
};

// The pages of a page output file, each a list of lines from top to bottom,
// read from the decoder's listing (a character stands where the reader was
// before the command that sets it).
inline std::vector<std::vector<Pageline>> Pages(const std::string& dvi) {
  char name[] = "/tmp/vokmorskXXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) return {};
  FILE* f = fdopen(fd, "wb");
  std::fwrite(dvi.data(), 1, dvi.size(), f);
  std::fclose(f);
  const std::string cmd = std::string(VOK_TOOL_DIR) + "/dvidecode --fonts " + std::string(VOK_RUN_DIR) + "/Vokfonts " + name;
  std::string listing;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) listing.append(buf, n);
    pclose(p);
  }
  std::remove(name);

  std::vector<std::vector<Pageline>> pages;
  struct Placed { int v, h; char c; int size; };
  std::vector<Placed> placed;
  std::map<int, int> sizes;  // font number -> size
  int h = 0, font = -1;
  auto finish = [&] {
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.v != b.v ? a.v < b.v : a.h < b.h; });
    std::vector<Pageline> lines;
    for (const Placed& p : placed) {
      if (lines.empty() || lines.back().v != p.v) lines.push_back({p.v, "", p.size});
      lines.back().text += p.c;
    }
    pages.push_back(lines);
    placed.clear();
  };
  for (const std::string& line : Lines(listing)) {
    const std::size_t colon = line.find(": ");
    if (colon == std::string::npos) continue;
    std::istringstream in(line.substr(colon + 2));
    std::string op;
    in >> op;
    const std::size_t hat = line.find(" h="), vat = line.find(" v=");
    const int hnow = hat == std::string::npos ? 0 : std::atoi(line.c_str() + hat + 3);
    const int vnow = vat == std::string::npos ? 0 : std::atoi(line.c_str() + vat + 3);
    if (op == "fntdef") {
      int k;
      std::string fname, word, sum, sizeword;
      int size;
      in >> k >> fname >> word >> sum >> sizeword >> size;
      sizes[k] = size;
    } else if (op == "fnt" || op == "fnt1") {
      in >> font;
    } else if (op == "char" || op == "set1") {
      int c;
      in >> c;
      placed.push_back({vnow, h, static_cast<char>(c), sizes[font]});
    } else if (op == "eop") {
      finish();
    }
    if (hat != std::string::npos) h = hnow;
  }
  return pages;
}

// Does some line of the page hold part?
inline bool Pagehas(const std::vector<Pageline>& page, const std::string& part) {
  for (const Pageline& l : page)
    if (Has(l.text, part)) return true;
  return false;
}

}  // namespace vokdoc
