// Test helpers for the page output file: a fixture with the fixture font
// loaded and a job name set, box builders that fill in the dimensions by
// hand, and a small reader of the file that lists every command of every
// page with its file position and follows the positions of characters and
// rules the way a reader of the file would.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "../shared/filetext.h"
#include "foundation/memory.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "foundation/strings.h"
#include "harness.h"
#include "input/eqtb.h"
#include "input/filenames.h"
#include "output/dvi.h"
#include "output/fonts.h"
#include "output/shipout.h"

namespace dvipages {

constexpr int32_t Pt = 65536;

// One command inside a page: its file position, opcode and parameter
// (the amount of a move, the character, the font number; 0 otherwise).
struct Command {
  int32_t at;
  int32_t op;
  int32_t arg;
};
// A character or rule as placed by the reader: position, and for a rule
// its height and width.
struct Mark {
  char kind;  // 'c' character, 'r' rule
  int32_t font, code, h, v, ht, wd;
};
// A special as placed by the reader: its file position and opcode, where
// the reader stands, and its text.
struct Special {
  int32_t at, op, h, v;
  std::string text;
};
struct Fontdef {
  int32_t at, k, size, dsize;
  uint8_t check[4];
  std::string area, name;
};
struct Page {
  int32_t at;
  int32_t count[10];
  int32_t prev;
  std::vector<Command> commands;
  std::vector<Mark> marks;
  std::vector<Special> specials;
};
struct File {
  std::string bytes;
  int32_t num = 0, den = 0, mag = 0;
  std::string comment;
  std::vector<Page> pages;
  std::vector<Fontdef> fontdefs;   // inside the pages, in order
  std::vector<Fontdef> postfonts;  // in the postamble
  int32_t postat = -1, lastbop = 0, maxv = 0, maxh = 0, maxpush = 0, totalpages = 0;
  int32_t postpointer = 0, idbyte = 0, padding = 0;
  std::string error;  // empty when the file was read to its end
};

inline uint32_t Unsigned(const std::string& b, std::size_t at, int n) {
  uint32_t x = 0;
  for (int k = 0; k < n; ++k) x = x * 256 + static_cast<uint8_t>(b.at(at + static_cast<std::size_t>(k)));
  return x;
}
inline int32_t Signed(const std::string& b, std::size_t at, int n) {
  uint32_t x = Unsigned(b, at, n);
  if (n < 4 && (x >> (8 * n - 1)) != 0) return static_cast<int32_t>(x) - (1 << (8 * n));
  return static_cast<int32_t>(x);
}

// The width of character c of output font k, from the engine's font memory.
inline int32_t Charwd(int32_t k, int32_t c) {
  return vok::Charwidth(k + 1, vok::Charinfo(k + 1, c));
}

inline Fontdef Readfontdef(const std::string& b, std::size_t& at) {
  Fontdef d{};
  d.at = static_cast<int32_t>(at);
  d.k = static_cast<int32_t>(Unsigned(b, at + 1, 1));
  for (int j = 0; j < 4; ++j) d.check[j] = static_cast<uint8_t>(b.at(at + 2 + static_cast<std::size_t>(j)));
  d.size = Signed(b, at + 6, 4);
  d.dsize = Signed(b, at + 10, 4);
  const std::size_t a = Unsigned(b, at + 14, 1), l = Unsigned(b, at + 15, 1);
  d.area = b.substr(at + 16, a);
  d.name = b.substr(at + 16 + a, l);
  at += 16 + a + l;
  return d;
}

inline File Read(const std::string& bytes) {
  File f;
  f.bytes = bytes;
  const std::string& b = bytes;
  try {
    if (b.at(0) != static_cast<char>(vok::Oppre) || b.at(1) != 2) {
      f.error = "no preamble";
      return f;
    }
    f.num = Signed(b, 2, 4);
    f.den = Signed(b, 6, 4);
    f.mag = Signed(b, 10, 4);
    const std::size_t k = Unsigned(b, 14, 1);
    f.comment = b.substr(15, k);
    std::size_t at = 15 + k;
    for (;;) {
      const int32_t op = static_cast<uint8_t>(b.at(at));
      if (op == vok::Oppost) break;
      if (op != vok::Opbop) {
        f.error = "opcode " + std::to_string(op) + " between pages at " + std::to_string(at);
        return f;
      }
      Page p{};
      p.at = static_cast<int32_t>(at);
      for (int j = 0; j < 10; ++j) p.count[j] = Signed(b, at + 1 + 4 * static_cast<std::size_t>(j), 4);
      p.prev = Signed(b, at + 41, 4);
      at += 45;
      struct Regs { int32_t h, v, w, x, y, z; };
      Regs r{0, 0, 0, 0, 0, 0};
      std::vector<Regs> stack;
      int32_t font = -1;
      for (;;) {
        const std::size_t here = at;
        const int32_t o = static_cast<uint8_t>(b.at(at++));
        Command c{static_cast<int32_t>(here), o, 0};
        if (o == vok::Opeop) {
          p.commands.push_back(c);
          break;
        }
        if (o < 128 || o == vok::Opset1) {
          c.arg = o < 128 ? o : static_cast<int32_t>(Unsigned(b, at++, 1));
          p.marks.push_back({'c', font, c.arg, r.h, r.v, 0, 0});
          r.h += Charwd(font, c.arg);
        } else if (o == vok::Opsetrule || o == vok::Opputrule) {
          const int32_t ht = Signed(b, at, 4), wd = Signed(b, at + 4, 4);
          at += 8;
          p.marks.push_back({'r', font, 0, r.h, r.v, ht, wd});
          if (o == vok::Opsetrule) r.h += wd;
        } else if (o == vok::Oppush) {
          stack.push_back(r);
        } else if (o == vok::Oppop) {
          if (stack.empty()) {
            f.error = "pop without push at " + std::to_string(here);
            return f;
          }
          r = stack.back();
          stack.pop_back();
        } else if (o >= vok::Opright1 && o <= 170) {
          // Moves: five groups of five opcodes from 143, the first of a
          // group being the plain move (right, w, x, down, y, z; right and
          // down have no zero-byte form).
          const int32_t d = o - vok::Opright1;
          int32_t n;
          int32_t* reg = nullptr;
          int32_t* pos;
          if (d < 4) { n = d + 1; pos = &r.h; }
          else if (d < 9) { n = d - 4; reg = &r.w; pos = &r.h; }
          else if (d < 14) { n = d - 9; reg = &r.x; pos = &r.h; }
          else if (d < 18) { n = d - 13; pos = &r.v; }
          else if (d < 23) { n = d - 18; reg = &r.y; pos = &r.v; }
          else { n = d - 23; reg = &r.z; pos = &r.v; }
          int32_t amount;
          if (n == 0) {
            amount = *reg;
          } else {
            amount = Signed(b, at, n);
            at += static_cast<std::size_t>(n);
            if (reg != nullptr) *reg = amount;
          }
          c.arg = amount;
          *pos += amount;
        } else if (o >= vok::Opfntnum0 && o <= 234) {
          font = c.arg = o - vok::Opfntnum0;
        } else if (o == vok::Opfnt1) {
          font = c.arg = static_cast<int32_t>(Unsigned(b, at++, 1));
        } else if (o == vok::Opxxx1 || o == vok::Opxxx4) {
          const int n = o == vok::Opxxx1 ? 1 : 4;
          c.arg = static_cast<int32_t>(Unsigned(b, at, n));
          p.specials.push_back({c.at, o, r.h, r.v, b.substr(at + static_cast<std::size_t>(n), static_cast<std::size_t>(c.arg))});
          at += static_cast<std::size_t>(n + c.arg);
        } else if (o == vok::Opfntdef1) {
          f.fontdefs.push_back(Readfontdef(b, --at));
          c.arg = f.fontdefs.back().k;
        } else {
          f.error = "opcode " + std::to_string(o) + " in a page at " + std::to_string(here);
          return f;
        }
        p.commands.push_back(c);
      }
      if (!stack.empty()) {
        f.error = "page ends inside a push";
        return f;
      }
      f.pages.push_back(p);
    }
    f.postat = static_cast<int32_t>(at);
    f.lastbop = Signed(b, at + 1, 4);
    if (Signed(b, at + 5, 4) != f.num || Signed(b, at + 9, 4) != f.den || Signed(b, at + 13, 4) != f.mag) {
      f.error = "postamble units differ from the preamble";
      return f;
    }
    f.maxv = Signed(b, at + 17, 4);
    f.maxh = Signed(b, at + 21, 4);
    f.maxpush = static_cast<int32_t>(Unsigned(b, at + 25, 2));
    f.totalpages = static_cast<int32_t>(Unsigned(b, at + 27, 2));
    at += 29;
    while (static_cast<uint8_t>(b.at(at)) == vok::Opfntdef1) f.postfonts.push_back(Readfontdef(b, at));
    if (static_cast<uint8_t>(b.at(at)) != vok::Oppostpost) {
      f.error = "no trailer";
      return f;
    }
    f.postpointer = Signed(b, at + 1, 4);
    f.idbyte = static_cast<uint8_t>(b.at(at + 5));
    at += 6;
    for (; at < b.size(); ++at) {
      if (static_cast<uint8_t>(b[at]) != vok::Dvipadbyte) {
        f.error = "padding byte " + std::to_string(static_cast<uint8_t>(b[at]));
        return f;
      }
      ++f.padding;
    }
  } catch (const std::out_of_range&) {
    f.error = "file ends early";
  }
  return f;
}

// The movement commands of a page (opcodes 143..170), in order.
inline std::vector<Command> Moves(const Page& p) {
  std::vector<Command> m;
  for (const Command& c : p.commands)
    if (c.op >= vok::Opright1 && c.op <= 170) m.push_back(c);
  return m;
}

// The fixture: the fixture font loaded as internal font 1 ("roman" at its
// design size, 10pt), a log, and the job name "job", so that the page
// output file is job.dvi in the test's directory.
class Dvitest : public vokharness::Enginetest {
 protected:
  void SetUp() override {
    vokharness::Enginetest::SetUp();
    using namespace vok;
    Interaction = Interactionscroll;
    History = Historyspotless;
    Openlog();
    Jobname = vokharness::Makestr("job");
    Roman = Loadroman();
  }

  // Loads the fixture font once more; its internal number.
  int32_t Loadroman() {
    std::filesystem::create_directory("Vokfonts");
    std::filesystem::copy_file(std::string(VOK_FONT_DIR) + "/roman.zol", "Vokfonts/roman.zol",
                               std::filesystem::copy_options::overwrite_existing);
    const int32_t f = vok::Readfontinfo(vok::Singlebase + 'F', vokharness::Makestr("roman"), vok::Emptystring, -1000);
    EXPECT_GT(f, 0) << "the fixture font did not load";
    return f;
  }

  // Width, height and depth of a character of the fixture font.
  static int32_t Wd(int32_t c, int32_t f = 1) { return vok::Charwidth(f, vok::Charinfo(f, c)); }
  static int32_t Ht(int32_t c, int32_t f = 1) { return vok::Charheight(f, vok::Charinfo(f, c)); }

  // A box of kind t (Hboxnode or Vboxnode) around list with the given
  // dimensions and normal glue.
  static int32_t Box(int32_t t, int32_t list, int32_t wd, int32_t ht, int32_t dp) {
    using namespace vok;
    const int32_t b = Newnullbox();
    Nodetype(b) = static_cast<Quarterword>(t);
    Listptr(b) = static_cast<Halfword>(list);
    Width(b) = wd;
    Height(b) = ht;
    Depth(b) = dp;
    return b;
  }
  static int32_t Hbox(int32_t list, int32_t wd = 0, int32_t ht = 0, int32_t dp = 0) {
    return Box(vok::Hboxnode, list, wd, ht, dp);
  }
  static int32_t Vbox(int32_t list, int32_t wd = 0, int32_t ht = 0, int32_t dp = 0) {
    return Box(vok::Vboxnode, list, wd, ht, dp);
  }
  // Sets the glue of box b.
  static void Setglue(int32_t b, int32_t sign, int32_t order, float ratio) {
    vok::Gluesign(b) = static_cast<vok::Quarterword>(sign);
    vok::Glueorder(b) = static_cast<vok::Quarterword>(order);
    vok::Glueset(b) = ratio;
  }
  static int32_t Ch(int32_t c, int32_t f = 1) { return vok::Newcharacter(f, c); }
  static int32_t Kern(int32_t w) { return vok::Newkern(w); }
  // A glue node with a private spec.
  static int32_t Glue(int32_t width, int32_t stretch = 0, int32_t shrink = 0, int32_t stretchorder = 0,
                      int32_t shrinkorder = 0) {
    const int32_t g = vok::Newglue(vokharness::Makespec(width, stretch, stretchorder, shrink, shrinkorder));
    return g;
  }
  // Leaders of kind s (Alignedleaders..Expandedleaders) with box or rule l.
  static int32_t Leaders(int32_t s, int32_t width, int32_t l) {
    const int32_t g = Glue(width);
    vok::Subtype(g) = static_cast<vok::Quarterword>(s);
    vok::Leaderbox(g) = static_cast<vok::Halfword>(l);
    return g;
  }
  static int32_t Rule(int32_t wd, int32_t ht, int32_t dp) {
    const int32_t r = vok::Newrule();
    vok::Width(r) = wd;
    vok::Height(r) = ht;
    vok::Depth(r) = dp;
    return r;
  }

  // Ends the job's file and reads it back.
  File Finish() {
    vok::Finishdvifile();
    return Read(voktest::Readwhole(Directory() + "/job.dvi"));
  }
  // Ships box b out as the only page and reads the file back.
  File Shiponly(int32_t b) {
    vok::Shipout(b);
    return Finish();
  }

  int32_t Roman = 0;
};

}  // namespace dvipages
