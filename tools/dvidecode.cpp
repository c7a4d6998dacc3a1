// dvidecode: decoder and strict checker of the page output file (DVI) that
// the engine writes. It lists every command with its file position and the
// reader's position after it, sums up every page, and stops at the first
// byte that the engine's writer could not have produced: a broken layout,
// an unbalanced stack, a wrong pointer or count, fonts that disagree, a bad
// trailer, or a move written in another form than the writer's movement
// optimisation chooses. Used by the tests and by anyone who wants to see
// what a page holds.
//
//   usage: dvidecode [--summary | --quiet] [--fonts DIR] [--no-movement-check] FILE
//
//   --summary            print only one line per page and one for the whole file
//   --quiet              print nothing; only check (the exit status tells)
//   --fonts DIR          read DIR/NAME.zol for every font defined (NAME without
//                        its area): its check sum and design size must equal the
//                        definition's, every character set must exist in it, and
//                        the characters' widths, scaled to the font's size, move h
//                        exactly as the engine moved it. Without it the width of
//                        a character is unknown, and h is shown as "?" from the
//                        first character until a pop restores a known value.
//   --no-movement-check  do not recompute the form of the moves (use this for
//                        files that were not written by the engine's writer)
//   --help               this text
//
// Exit status: 0 when the file is sound; 1 at the first violation, reported
// on standard error as "FILE: byte N: message" (what was decoded before it
// is on standard output); 2 for a bad command line or a file that cannot
// be read.
//
// Output (standard output; numbers are decimal, amounts in scaled points):
//   POS: COMMAND                              h=H v=V w=W x=X y=Y z=Z d=DEPTH
// one line per command of a page (bop to eop), the registers as they are
// after the command; the preamble, postamble and trailer lines carry no
// registers. Commands are shown as
//   pre 2 num N den D mag M "COMMENT"
//   bop page K counts C0 .. C9 prev P
//   char C 'X'   set1 C              a character (the quoted form when printable)
//   setrule height H width W         putrule height H width W
//   push   pop   eop
//   right1..right4 A   w1..w4 A   w0 (A)   x1..x4 A   x0 (A)   (and down, y, z)
//   fnt K NAME   fnt1 K NAME         font selections
//   fntdef K NAME checksum 0xHHHHHHHH size S dsize D
//   xxx1 N "TEXT"   xxx4 N "TEXT"    specials (bytes outside 32..126, '"' and
//                                    '\' as \xHH)
//   post last bop P num N den D mag M maxv V maxh H maxpush S pages T
//   postpost post P id 2 padding N
// After each eop a summary line:
//   page K at byte P: counts C0 .. C9; N characters, R rules, S specials; h A..B, v C..D; depth E
// where h and v give the smallest and largest position the reader reached
// after any command of the page (the start 0, 0 included) or at the top of
// a rule, and depth the deepest push level. "(partly unknown)" follows the
// h range when characters of unknown width made some positions unknown.
// The last line sums up the file:
//   N pages, F fonts, L bytes; maxv V maxh H maxpush S
//
// The checks, in the order of the file:
//   - preamble: pre 247, identification 2, numerator 25400000, denominator
//     473628672, magnification 1..32768, then the comment length and the
//     comment " Vok-Lum output " followed by the date and time as
//     YEAR.MM.DD:HHMM.
//   - only pages follow, then the postamble; every bop points back to the
//     previous bop (-1 for the first); a page holds only the commands the
//     writer produces: characters (set1 only for codes 128..255), rules of
//     positive height and width, push and pop (never popping an empty stack,
//     balanced at eop), moves, font selections (fnt1 only for fonts 64 and
//     above; never of the font already selected; only of a font defined
//     before), font definitions (once per font in the whole file, each
//     directly followed by the selection of that font) and specials (xxx4
//     only for 256 bytes and more). Every character follows a selection on
//     its page.
//   - postamble: it points to the last bop; numerator, denominator and
//     magnification equal the preamble's; maxv and maxh lie in
//     0..1073741823; maxpush is at least the deepest push level of the pages
//     (a box that output nothing counts but leaves no push behind, so it may
//     be larger); the page count equals the number of pages (mod 65536); the
//     fonts defined in the pages are defined again, each exactly as in its
//     page, in decreasing number, and no others.
//   - trailer: postpost, the position of post, identification 2, then
//     4 + ((-position) mod 4) bytes 223 (the file length becomes a multiple
//     of 4) and nothing after them.
//   - moves (unless --no-movement-check): each amount is not 0 and is
//     written with the fewest bytes (|a| >= 2^23: 4, >= 2^15: 3, >= 2^7: 2,
//     else 1), and each move has the form the writer chooses. The writer
//     keeps one record per move made at the open nesting levels, newest
//     first, separately for horizontal and vertical moves, and searches them
//     for an earlier move of the same amount that a register can carry: it
//     then reuses the register with the one-byte form, changing that earlier
//     direct move into the register-setting form of the same length when
//     needed, as long as its opcode is still in the 800-byte output buffer;
//     otherwise it writes a direct move. The decoder replays that search on
//     the amounts of the file, knowing from the file positions which bytes
//     had already been written out of the buffer when each move was made
//     (the first half of the buffer leaves at position 800, every further
//     half 400 bytes later), and forgets the records of a box at its pop and
//     all records at eop (the amount of a one-byte reuse is the register's
//     value as the file sets it). A direct move shown in a register-setting
//     form must be reused by a later move before its level ends; that fault
//     is reported, at the position of the move, when the level ends.
//     (A push that is cancelled right where a half of the buffer leaves can
//     make one move see the buffer 400 bytes further on; the cancelled push
//     leaves no trace in the file, so for a move at such a position both
//     outcomes are accepted.)

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Opcodes (see the list in Opname).
constexpr int Opset1 = 128, Opsetrule = 132, Opputrule = 137, Opbop = 139, Opeop = 140,
              Oppush = 141, Oppop = 142, Opright1 = 143, Opdown1 = 157, Opfntnum0 = 171,
              Opfnt1 = 235, Opxxx1 = 239, Opxxx4 = 242, Opfntdef1 = 243, Oppre = 247,
              Oppost = 248, Oppostpost = 249;
constexpr int Formatbyte = 2, Padbyte = 223;
constexpr int32_t Numerator = 25400000, Denominator = 473628672;
constexpr int64_t Maxdimen = 1073741823;
constexpr const char* Commenthead = " Vok-Lum output ";   // the writer's comment before the date
constexpr int64_t Bufsize = 800, Halfbuf = 400;

struct Violation {
  int64_t pos;
  std::string msg;
};

[[noreturn]] void Fail(int64_t pos, const std::string& msg) { throw Violation{pos, msg}; }

std::string Str(int64_t n) { return std::to_string(n); }

std::string Hex(uint32_t n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08X", n);
  return buf;
}

// Bytes as a quoted string, anything but plain printable characters as \xHH.
std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c >= 32 && c < 127 && c != '"' && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    }
  }
  return out + "\"";
}

std::string Opname(int op) {
  static const char* const fixed[] = {
      "set1", "set2", "set3", "set4", "setrule", "put1", "put2", "put3", "put4", "putrule",
      "nop", "bop", "eop", "push", "pop"};
  if (op < 128) return "char";
  if (op <= Oppop) return fixed[op - 128];
  if (op <= 170) {
    static const char* const fam[] = {"right", "w", "x", "down", "y", "z"};
    int k = op - Opright1;   // families of 5 after the first of 4
    if (k < 4) return std::string(fam[0]) + Str(k + 1);
    if (k < 14) return std::string(fam[1 + (k - 4) / 5]) + Str((k - 4) % 5);
    k -= 14;
    if (k < 4) return std::string(fam[3]) + Str(k + 1);
    return std::string(fam[4 + (k - 4) / 5]) + Str((k - 4) % 5);
  }
  if (op < Opfnt1) return "fnt";
  if (op < Opxxx1) return "fnt" + Str(op - Opfnt1 + 1);
  if (op < Opfntdef1) return "xxx" + Str(op - Opxxx1 + 1);
  if (op < Oppre) return "fntdef" + Str(op - Opfntdef1 + 1);
  if (op == Oppre) return "pre";
  if (op == Oppost) return "post";
  if (op == Oppostpost) return "postpost";
  return "undefined";
}

// The whole file at path into out; false when it cannot be read (a
// directory included).
bool Readfile(const std::string& path, std::vector<uint8_t>& out) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  out.clear();
  uint8_t buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

// ---------------------------------------------------------------------------
// Font metrics (only with --fonts): check sum, design size and the widths of
// the characters scaled to the font's size, as the engine's font loader
// scales them.

struct Metrics {
  uint32_t check = 0;
  int32_t dsize = 0;
  std::vector<int64_t> width = std::vector<int64_t>(256, 0);
  std::vector<bool> exists = std::vector<bool>(256, false);
};

// Reads DIR/name.zol; an empty result when it is sound, else what is wrong.
std::string Loadmetrics(const std::string& path, int32_t size, Metrics& m) {
  std::vector<uint8_t> f;
  if (!Readfile(path, f)) return "cannot read " + path;
  auto half = [&](size_t i) { return (f[2 * i] << 8) | f[2 * i + 1]; };
  if (f.size() < 24) return path + " is shorter than the header of a Zol file";
  int lf = half(0), lh = half(1), bc = half(2), ec = half(3), nw = half(4);
  int sum = 0;
  for (int i = 4; i < 12; ++i) sum += half(i);
  if (bc == 256 && ec == 255) {
    bc = 1;
    ec = 0;
  }
  if (bc > ec + 1 || ec > 255 || lh < 2 || nw == 0 || lf != 6 + lh + (ec - bc + 1) + sum ||
      f.size() < static_cast<size_t>(4 * lf))
    return path + " is not a sound Zol file (its counts disagree)";
  const uint8_t* h = &f[24];
  m.check = (uint32_t(h[0]) << 24) | (h[1] << 16) | (h[2] << 8) | h[3];
  if (h[4] >= 128) return path + " has a negative design size";
  m.dsize = ((h[4] * 256 + h[5]) * 256 + h[6]) * 16 + h[7] / 16;
  // Scaling to size z: each word a.b.c.d is its value times z / 2^20.
  int64_t z = size, alpha = 16;
  while (z > 8388607) {
    z /= 2;
    alpha *= 2;
  }
  int64_t beta = 256 / alpha;
  alpha *= z;
  if (beta == 0) return "the size " + Str(size) + " is too large to scale " + path;
  const size_t infos = 24 + 4 * size_t(lh), widths = infos + 4 * size_t(ec - bc + 1);
  for (int c = bc; c <= ec; ++c) {
    int wi = f[infos + 4 * size_t(c - bc)];
    if (wi == 0) continue;
    if (wi >= nw) return path + ": character " + Str(c) + " has a width index beyond the table";
    const uint8_t* w = &f[widths + 4 * size_t(wi)];
    int64_t sw = (((w[3] * z) / 256 + w[2] * z) / 256 + w[1] * z) / beta;
    if (w[0] == 255) sw -= alpha;
    else if (w[0] != 0) return path + ": the width of character " + Str(c) + " is out of range";
    m.exists[c] = true;
    m.width[c] = sw;
  }
  return "";
}

// ---------------------------------------------------------------------------
// The decoder.

enum Mode { Full, Summary, Quiet };

struct Fontdef {
  int64_t pos = 0;
  uint32_t check = 0;
  int32_t size = 0, dsize = 0;
  std::string area, name;
  bool loaded = false;
  Metrics metrics;
};

// The reader's registers; h may be unknown after characters without metrics.
struct Regs {
  int64_t h = 0, v = 0, w = 0, x = 0, y = 0, z = 0;
  bool hknown = true;
};

// Movement records: what each move at the open levels was written as, in
// the writer's terms. State values as the writer keeps them.
enum { Regone = 1, Regtwo = 2, Either = 3, Oneonly = 4, Twoonly = 5, Fixed = 6 };
enum { Oneseen = 6, Twoseen = 12 };
enum Form { Direct, Setone, Settwo, Reuseone, Reusetwo };

struct Move {
  int64_t loc;      // position of the opcode
  int64_t width;    // amount moved
  int state;        // as the writer would hold it now
  Form form;        // as the file shows it
  int len;          // amount bytes, 0 for a reuse
  bool reused;      // a later move made this direct move a register form
};

// The writer's choice for one move.
struct Choice {
  int reg = 0;        // 0: direct; 1 or 2: reuse of register one or two
  int p = -1;         // the record reused
  bool rewrite = false;
  std::string why;    // for a direct move: why no register could be used
};

struct Decoder {
  std::vector<uint8_t> b;
  Mode mode = Full;
  bool checkmoves = true;
  std::string fontdir;   // empty: no metrics

  int32_t mag = 0;
  int64_t lastbop = -1;
  int64_t pages = 0;
  int64_t deepest = 0, deepestpos = -1;
  std::map<int, Fontdef> fonts;   // defined in the pages, by number

  // Page state.
  Regs r;
  std::vector<Regs> stack;
  std::vector<int64_t> pushpos;
  int curfont = -1;
  int pendingdef = -1;            // a font just defined, to be selected next
  int64_t pendingpos = 0;
  bool inpage = false;
  std::vector<Move> mv[2];        // 0: horizontal, 1: vertical; newest last
  int64_t nchars = 0, nrules = 0, nspecials = 0, pagedepth = 0;
  int64_t hmin = 0, hmax = 0, vmin = 0, vmax = 0;
  bool hpartial = false;

  // --- bytes -------------------------------------------------------------
  void Need(int64_t at, int64_t n, int64_t cmd, const std::string& what) {
    if (at + n > static_cast<int64_t>(b.size()))
      Fail(cmd, "the file ends inside " + what + " (it has " + Str(b.size()) + " bytes)");
  }
  uint32_t Unsigned(int64_t at, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | b[at + i];
    return v;
  }
  int32_t Signed(int64_t at, int n) {
    uint32_t v = Unsigned(at, n);
    if (n < 4 && (v >> (8 * n - 1))) v |= ~0u << (8 * n);
    return static_cast<int32_t>(v);
  }

  // --- output ------------------------------------------------------------
  std::string Regtext() const {
    std::string s = "h=" + (r.hknown ? Str(r.h) : std::string("?"));
    s += " v=" + Str(r.v) + " w=" + Str(r.w) + " x=" + Str(r.x) + " y=" + Str(r.y) +
         " z=" + Str(r.z) + " d=" + Str(stack.size());
    return s;
  }
  void Line(int64_t pos, const std::string& text) {
    if (mode != Full) return;
    std::string s = Str(pos) + ": " + text;
    if (inpage) {
      if (s.size() < 48) s.resize(48, ' ');
      else s += ' ';
      s += Regtext();
    }
    std::printf("%s\n", s.c_str());
  }
  std::string Fontlabel(int k) const {
    auto it = fonts.find(k);
    return it == fonts.end() ? std::string("?") : it->second.area + it->second.name;
  }
  void Reached(int64_t vtop) {   // a position (and maybe a rule's top) reached
    if (r.hknown) {
      hmin = std::min(hmin, r.h);
      hmax = std::max(hmax, r.h);
    } else {
      hpartial = true;
    }
    vmin = std::min({vmin, r.v, vtop});
    vmax = std::max(vmax, r.v);
  }

  // --- the whole file ----------------------------------------------------
  void Run() {
    int64_t p = Preamble();
    for (;;) {
      if (p >= static_cast<int64_t>(b.size()))
        Fail(p, "the file ends before the postamble");
      int op = b[p];
      if (op == Opbop) {
        p = Page(p);
      } else if (op == Oppost) {
        Postamble(p);
        return;
      } else {
        Fail(p, "opcode " + Str(op) + " (" + Opname(op) + ") after the " +
                    (pages ? "eop of page " + Str(pages) : std::string("preamble")) +
                    "; only bop or post may follow it");
      }
    }
  }

  int64_t Preamble() {
    Need(0, 15, 0, "the preamble");
    if (b[0] != Oppre) Fail(0, "the file starts with opcode " + Str(b[0]) + ", not pre (247)");
    if (b[1] != Formatbyte)
      Fail(1, "the preamble's identification byte is " + Str(b[1]) + ", not 2");
    int32_t num = Signed(2, 4), den = Signed(6, 4);
    mag = Signed(10, 4);
    if (num != Numerator) Fail(2, "the numerator is " + Str(num) + ", not 25400000");
    if (den != Denominator) Fail(6, "the denominator is " + Str(den) + ", not 473628672");
    if (mag < 1 || mag > 32768) Fail(10, "the magnification " + Str(mag) + " is not in 1..32768");
    int k = b[14];
    Need(15, k, 14, "the preamble's comment of " + Str(k) + " bytes");
    std::string comment(b.begin() + 15, b.begin() + 15 + k);
    if (!Goodcomment(comment))
      Fail(15, "the comment " + Quote(comment) + " is not " + Quote(Commenthead) +
                   " followed by the date and time as YEAR.MM.DD:HHMM");
    Line(0, "pre 2 num " + Str(num) + " den " + Str(den) + " mag " + Str(mag) + " " +
                Quote(comment));
    return 15 + k;
  }

  static bool Goodcomment(const std::string& c) {
    const std::string head = Commenthead;
    if (c.compare(0, head.size(), head) != 0) return false;
    size_t i = head.size();
    auto digits = [&](size_t n) {   // exactly n digits; n = 0: one or more
      size_t start = i;
      while (i < c.size() && c[i] >= '0' && c[i] <= '9' && (n == 0 || i - start < n)) ++i;
      return n == 0 ? i > start : i - start == n;
    };
    auto lit = [&](char ch) { return i < c.size() && c[i++] == ch; };
    if (i < c.size() && c[i] == '-') ++i;
    return digits(0) && lit('.') && digits(2) && lit('.') && digits(2) && lit(':') &&
           digits(4) && i == c.size();
  }

  // --- one page ----------------------------------------------------------
  int64_t Page(int64_t p0) {
    Need(p0, 45, p0, "the parameters of bop");
    int32_t counts[10];
    for (int i = 0; i < 10; ++i) counts[i] = Signed(p0 + 1 + 4 * i, 4);
    int32_t prev = Signed(p0 + 41, 4);
    if (prev != lastbop)
      Fail(p0 + 41, "the back pointer of the bop at byte " + Str(p0) + " is " + Str(prev) +
                        "; it must be " + Str(lastbop) +
                        (lastbop < 0 ? " on the first page" : ", the position of the previous bop"));
    lastbop = p0;
    ++pages;
    r = Regs();
    stack.clear();
    pushpos.clear();
    curfont = -1;
    pendingdef = -1;
    inpage = true;
    nchars = nrules = nspecials = pagedepth = 0;
    hmin = hmax = vmin = vmax = 0;
    hpartial = false;
    std::string countstext;
    for (int i = 0; i < 10; ++i) countstext.append(" ").append(Str(counts[i]));
    Line(p0, "bop page " + Str(pages) + " counts" + countstext + " prev " + Str(prev));

    int64_t p = p0 + 45;
    for (;;) {
      if (p >= static_cast<int64_t>(b.size()))
        Fail(p, "the file ends inside page " + Str(pages) + " (no eop)");
      int op = b[p];
      bool selection = op >= Opfntnum0 && op <= Opfnt1;
      if (pendingdef >= 0 && !selection)
        Fail(p, "font " + Str(pendingdef) + " defined at byte " + Str(pendingpos) +
                    " is not selected right after its definition");
      if (op == Opeop) {
        if (!stack.empty())
          Fail(p, "eop with " + Str(stack.size()) + " pushes not popped");
        Prune(p0 + 45);
        Line(p, "eop");
        inpage = false;
        if (mode != Quiet) {
          std::printf("page %lld at byte %lld: counts%s; %lld character%s, %lld rule%s, "
                      "%lld special%s; h %lld..%lld%s, v %lld..%lld; depth %lld\n",
                      (long long)pages, (long long)p0, countstext.c_str(), (long long)nchars,
                      nchars == 1 ? "" : "s", (long long)nrules, nrules == 1 ? "" : "s",
                      (long long)nspecials, nspecials == 1 ? "" : "s", (long long)hmin,
                      (long long)hmax, hpartial ? " (partly unknown)" : "", (long long)vmin,
                      (long long)vmax, (long long)pagedepth);
        }
        return p + 1;
      }
      p = Command(p, op);
    }
  }

  // One command inside a page at position p; the position after it.
  int64_t Command(int64_t p, int op) {
    const std::string name = Opname(op);
    if (op < 128 || op == Opset1) {
      int c = op;
      if (op == Opset1) {
        Need(p + 1, 1, p, "the parameter of set1");
        c = b[p + 1];
        if (c < 128)
          Fail(p, "set1 of character " + Str(c) + "; the writer uses set1 only for codes 128..255");
      }
      if (curfont < 0) Fail(p, "character " + Str(c) + " before any font selection on this page");
      Fontdef& f = fonts[curfont];
      if (f.loaded) {
        if (!f.metrics.exists[c])
          Fail(p, "character " + Str(c) + " does not exist in font " + Str(curfont) + " (" +
                      f.area + f.name + ")");
        r.h += f.metrics.width[c];
      } else {
        r.hknown = false;
      }
      ++nchars;
      Reached(r.v);
      std::string text = op == Opset1 ? "set1 " + Str(c) : "char " + Str(c);
      if (c >= 32 && c < 127) text += std::string(" '") + static_cast<char>(c) + "'";
      Line(p, text);
      return p + (op == Opset1 ? 2 : 1);
    }
    if (op == Opsetrule || op == Opputrule) {
      Need(p + 1, 8, p, "the parameters of " + name);
      int32_t ht = Signed(p + 1, 4), wd = Signed(p + 5, 4);
      if (ht <= 0 || wd <= 0)
        Fail(p, name + " of height " + Str(ht) + " and width " + Str(wd) +
                    "; the writer outputs only rules of positive height and width");
      ++nrules;
      Reached(r.v - ht);
      if (op == Opsetrule) {
        r.h += wd;
        Reached(r.v - ht);
      }
      Line(p, name + " height " + Str(ht) + " width " + Str(wd));
      return p + 9;
    }
    if (op == Oppush) {
      stack.push_back(r);
      pushpos.push_back(p);
      if (static_cast<int64_t>(stack.size()) > pagedepth) pagedepth = stack.size();
      if (static_cast<int64_t>(stack.size()) > deepest) {
        deepest = stack.size();
        deepestpos = p;
      }
      Line(p, "push");
      return p + 1;
    }
    if (op == Oppop) {
      if (stack.empty()) Fail(p, "pop with an empty stack");
      Prune(pushpos.back() + 1);
      r = stack.back();
      stack.pop_back();
      pushpos.pop_back();
      Reached(r.v);
      Line(p, "pop");
      return p + 1;
    }
    if (op >= Opright1 && op <= 170) return Movecommand(p, op);
    if (op >= Opfntnum0 && op <= Opfnt1) {
      int k = op - Opfntnum0;
      int64_t next = p + 1;
      if (op == Opfnt1) {
        Need(p + 1, 1, p, "the parameter of fnt1");
        k = b[p + 1];
        if (k < 64) Fail(p, "fnt1 of font " + Str(k) + "; the writer uses fnt1 only for fonts 64 and above");
        next = p + 2;
      }
      if (pendingdef >= 0 && k != pendingdef)
        Fail(p, "font " + Str(pendingdef) + " defined at byte " + Str(pendingpos) +
                    " is not selected right after its definition");
      pendingdef = -1;
      if (!fonts.count(k)) Fail(p, "font " + Str(k) + " is selected but not defined");
      if (k == curfont)
        Fail(p, "font " + Str(k) + " is selected again while it is the current font");
      curfont = k;
      Line(p, name + " " + Str(k) + " " + Fontlabel(k));
      return next;
    }
    if (op == Opfntdef1) {
      Fontdef f;
      int k = 0;
      int64_t next = Fontdefinition(p, k, f);
      auto it = fonts.find(k);
      if (it != fonts.end())
        Fail(p, "font " + Str(k) + " is defined a second time (first at byte " +
                    Str(it->second.pos) + ")");
      if (!fontdir.empty()) Checkmetrics(p, k, f);
      fonts[k] = f;
      pendingdef = k;
      pendingpos = p;
      Line(p, Fonttext(k, f));
      return next;
    }
    if (op == Opxxx1 || op == Opxxx4) {
      int n = op == Opxxx1 ? 1 : 4;
      Need(p + 1, n, p, "the length of " + name);
      int64_t len = n == 1 ? Unsigned(p + 1, 1) : Signed(p + 1, 4);
      if (len < 0) Fail(p, "xxx4 with the negative length " + Str(len));
      if (op == Opxxx4 && len < 256)
        Fail(p, "xxx4 of " + Str(len) + " bytes; the writer uses xxx4 only for 256 bytes and more");
      Need(p + 1 + n, len, p, "a special of " + Str(len) + " bytes");
      std::string text(b.begin() + p + 1 + n, b.begin() + p + 1 + n + len);
      ++nspecials;
      Line(p, name + " " + Str(len) + " " + Quote(text));
      return p + 1 + n + len;
    }
    if (op == Opbop) Fail(p, "bop inside page " + Str(pages) + " (no eop before it)");
    if (op == Oppre || op == Oppost || op == Oppostpost)
      Fail(p, name + " inside page " + Str(pages) + " (no eop before it)");
    if (op > Oppostpost) Fail(p, "undefined opcode " + Str(op));
    Fail(p, "opcode " + Str(op) + " (" + name + ") is never written by this engine");
  }

  // A font definition at p (in a page or in the postamble).
  int64_t Fontdefinition(int64_t p, int& k, Fontdef& f) {
    Need(p + 1, 15, p, "the parameters of fntdef1");
    k = b[p + 1];
    f.pos = p;
    f.check = Unsigned(p + 2, 4);
    f.size = Signed(p + 6, 4);
    f.dsize = Signed(p + 10, 4);
    int a = b[p + 14], l = b[p + 15];
    Need(p + 16, a + l, p, "the name of font " + Str(k));
    f.area.assign(b.begin() + p + 16, b.begin() + p + 16 + a);
    f.name.assign(b.begin() + p + 16 + a, b.begin() + p + 16 + a + l);
    if (f.size <= 0) Fail(p + 6, "font " + Str(k) + " has the size " + Str(f.size) + "; it must be positive");
    if (f.dsize < 65536 || f.dsize >= 134217728)
      Fail(p + 10, "font " + Str(k) + " has the design size " + Str(f.dsize) +
                       "; it must lie in 65536..134217727");
    return p + 16 + a + l;
  }

  std::string Fonttext(int k, const Fontdef& f) const {
    return "fntdef " + Str(k) + " " + f.area + f.name + " checksum " + Hex(f.check) + " size " +
           Str(f.size) + " dsize " + Str(f.dsize);
  }

  void Checkmetrics(int64_t p, int k, Fontdef& f) {
    const std::string path = fontdir + "/" + f.name + ".zol";
    std::string err = Loadmetrics(path, f.size, f.metrics);
    if (!err.empty()) Fail(p, "font " + Str(k) + ": " + err);
    if (f.metrics.check != f.check)
      Fail(p + 2, "font " + Str(k) + " has the check sum " + Hex(f.check) + "; " + path +
                      " has " + Hex(f.metrics.check));
    if (f.metrics.dsize != f.dsize)
      Fail(p + 10, "font " + Str(k) + " has the design size " + Str(f.dsize) + "; " + path +
                       " has " + Str(f.metrics.dsize));
    f.loaded = true;
  }

  // --- moves -------------------------------------------------------------
  int64_t Movecommand(int64_t p, int op) {
    const int dir = op >= Opdown1 ? 1 : 0;
    const int base = dir ? Opdown1 : Opright1;
    const int k = op - base;   // 0..3 direct, 4 reuse one, 5..8 set one, 9 reuse two, 10..13 set two
    Form form;
    int len = 0;
    if (k < 4) form = Direct, len = k + 1;
    else if (k == 4) form = Reuseone;
    else if (k < 9) form = Setone, len = k - 4;
    else if (k == 9) form = Reusetwo;
    else form = Settwo, len = k - 9;
    int64_t& one = dir ? r.y : r.w;
    int64_t& two = dir ? r.z : r.x;
    int64_t amount;
    std::string text = Opname(op);
    if (len > 0) {
      Need(p + 1, len, p, "the parameter of " + text);
      amount = Signed(p + 1, len);
      text += " " + Str(amount);
      if (form == Setone) one = amount;
      if (form == Settwo) two = amount;
    } else {
      amount = form == Reuseone ? one : two;
      text += " (" + Str(amount) + ")";
    }
    if (dir) r.v += amount;
    else r.h += amount;
    if (checkmoves) Checkmove(p, dir, form, len, amount, text);
    Reached(r.v);
    Line(p, text);
    return p + 1 + len;
  }

  static int Shortest(int64_t a) {
    int64_t m = a < 0 ? -a : a;
    return m > 8388607 ? 4 : m >= 32768 ? 3 : m >= 128 ? 2 : 1;
  }

  // The register names of a direction: register one and two.
  static std::string Regname(int dir, int reg) {
    static const char* const n[2][3] = {{"", "w", "x"}, {"", "y", "z"}};
    return n[dir][reg];
  }
  static std::string Formname(int dir, Form form, int len) {
    const char* direct = dir ? "down" : "right";
    switch (form) {
      case Direct: return direct + Str(len);
      case Setone: return Regname(dir, 1) + Str(len);
      case Settwo: return Regname(dir, 2) + Str(len);
      case Reuseone: return Regname(dir, 1) + "0";
      case Reusetwo: return Regname(dir, 2) + "0";
    }
    return "";
  }

  // Bytes written out of the buffer when the byte at position p is about
  // to be appended: the first half leaves when position 800 is reached,
  // every later half 400 positions on.
  static int64_t Gone(int64_t p) { return p < Bufsize ? 0 : Halfbuf * (p / Halfbuf) - Halfbuf; }

  // Whether a push cancelled just before position p can have left the
  // buffer one half further on than p shows: the push was the last byte of
  // the refilled first half (position 1199, 1999, ...), its half left, and
  // the cancel took the position back.
  static bool Aftercancel(int64_t p) {
    return p >= Bufsize + Halfbuf - 1 && p % Bufsize == Halfbuf - 1;
  }

  // The writer's search for a move of amount w among the records of one
  // direction, with `gone` bytes already out of the buffer.
  Choice Decide(int dir, int64_t w, int64_t gone) const {
    const std::vector<Move>& st = mv[dir];
    int s = 0;
    for (int i = static_cast<int>(st.size()) - 1; i >= 0; --i) {
      const Move& m = st[i];
      const int key = s + m.state;
      if (m.width == w) {
        int reg = 0;
        bool rewrite = false;
        switch (key) {
          case 3: case 4: case 15: case 16: reg = 1, rewrite = true; break;
          case 5: case 9: case 11: reg = 2, rewrite = true; break;
          case 1: case 13: reg = 1; break;
          case 2: case 8: reg = 2; break;
          default: continue;
        }
        Choice c;
        if (rewrite && m.loc < gone) {
          c.why = "the move of the same amount at byte " + Str(m.loc) +
                  " had already been written out of the buffer";
          return c;
        }
        c.reg = reg;
        c.p = i;
        c.rewrite = rewrite;
        return c;
      }
      if (key == 1) s = Oneseen;
      else if (key == 2) s = Twoseen;
      else if (key == 8 || key == 13) {
        Choice c;
        c.why = "both registers were set to other amounts after the last move of this amount";
        return c;
      }
    }
    Choice c;
    c.why = "no earlier move at the open levels can carry this amount";
    return c;
  }

  bool Matches(const Choice& c, int dir, Form form, int len, int64_t amount) const {
    if (c.reg == 0) return (form == Direct || form == Setone || form == Settwo) && len == Shortest(amount);
    if (form != (c.reg == 1 ? Reuseone : Reusetwo)) return false;
    return !c.rewrite || mv[dir][c.p].form == (c.reg == 1 ? Setone : Settwo);
  }

  void Checkmove(int64_t p, int dir, Form form, int len, int64_t amount, const std::string& text) {
    if (amount == 0) Fail(p, text + ": a move of 0; the writer moves only when the position changes");
    Choice c = Decide(dir, amount, Gone(p));
    if (!Matches(c, dir, form, len, amount) && Aftercancel(p)) {
      Choice alt = Decide(dir, amount, Gone(p) + Halfbuf);   // after a cancelled push
      if (Matches(alt, dir, form, len, amount)) c = alt;
    }
    std::vector<Move>& st = mv[dir];
    if (c.reg == 0) {
      if (form == Reuseone || form == Reusetwo)
        Fail(p, text + ": the writer moves directly here, since " + c.why);
      if (len != Shortest(amount))
        Fail(p, text + ": the amount takes " + Str(Shortest(amount)) + " byte" +
                    (Shortest(amount) == 1 ? "" : "s") + ", not " + Str(len));
      st.push_back(Move{p, amount, Either, form, len, false});
      return;
    }
    Move& m = st[c.p];
    const Form reuse = c.reg == 1 ? Reuseone : Reusetwo;
    const Form set = c.reg == 1 ? Setone : Settwo;
    if (form != reuse)
      Fail(p, text + " should be " + Formname(dir, reuse, 0) + ": the same amount was moved at byte " +
                  Str(m.loc) + (c.rewrite ? ", whose command the writer changes into " +
                                                Formname(dir, set, m.len) + " to reuse it"
                                          : ", whose command sets " + Regname(dir, c.reg) +
                                                " and " + Regname(dir, c.reg) + " still holds it"));
    if (c.rewrite) {
      if (m.form != set)
        Fail(m.loc, Formname(dir, m.form, m.len) + " " + Str(m.width) + " should be " +
                        Formname(dir, set, m.len) + ": the move at byte " + Str(p) +
                        " reuses its amount through " + Regname(dir, c.reg));
      m.state = c.reg;
      m.reused = true;
    }
    for (size_t i = c.p + 1; i < st.size(); ++i) {   // the records between narrow
      int& s = st[i].state;
      if (c.reg == 1) s = s == Either ? Twoonly : s == Oneonly ? Fixed : s;
      else s = s == Either ? Oneonly : s == Twoonly ? Fixed : s;
    }
    st.push_back(Move{p, amount, m.state, form, 0, false});
  }

  // Forget the records of moves at positions l and beyond (the end of a box
  // or of the page); a register-setting form among them that no later move
  // reused was never changed by the writer.
  void Prune(int64_t l) {
    if (!checkmoves) return;
    const Move* bad = nullptr;
    int baddir = 0;
    for (int dir = 0; dir < 2; ++dir) {
      std::vector<Move>& st = mv[dir];
      for (size_t i = st.size(); i-- > 0 && st[i].loc >= l;)
        if ((st[i].form == Setone || st[i].form == Settwo) && !st[i].reused &&
            (!bad || st[i].loc < bad->loc))
          bad = &st[i], baddir = dir;
    }
    if (bad)
      Fail(bad->loc, Formname(baddir, bad->form, bad->len) + " " + Str(bad->width) +
                         " should be " + Formname(baddir, Direct, bad->len) +
                         ": no later move at its level reuses the register it sets");
    for (auto& st : mv)
      while (!st.empty() && st.back().loc >= l) st.pop_back();
  }

  // --- postamble and trailer ----------------------------------------------
  void Postamble(int64_t p0) {
    if (pages == 0) Fail(p0, "the file has no pages; the writer writes no file then");
    Need(p0, 29, p0, "the parameters of post");
    int32_t last = Signed(p0 + 1, 4), num = Signed(p0 + 5, 4), den = Signed(p0 + 9, 4),
            pmag = Signed(p0 + 13, 4), maxv = Signed(p0 + 17, 4), maxh = Signed(p0 + 21, 4);
    int maxpush = Unsigned(p0 + 25, 2), total = Unsigned(p0 + 27, 2);
    Line(p0, "post last bop " + Str(last) + " num " + Str(num) + " den " + Str(den) + " mag " +
                 Str(pmag) + " maxv " + Str(maxv) + " maxh " + Str(maxh) + " maxpush " +
                 Str(maxpush) + " pages " + Str(total));
    if (last != lastbop)
      Fail(p0 + 1, "the postamble points to " + Str(last) + "; the last bop is at byte " + Str(lastbop));
    if (num != Numerator) Fail(p0 + 5, "the postamble's numerator " + Str(num) + " differs from the preamble's");
    if (den != Denominator) Fail(p0 + 9, "the postamble's denominator " + Str(den) + " differs from the preamble's");
    if (pmag != mag)
      Fail(p0 + 13, "the postamble's magnification " + Str(pmag) + " differs from the preamble's " + Str(mag));
    if (maxv < 0 || maxv > Maxdimen) Fail(p0 + 17, "maxv " + Str(maxv) + " is not in 0..1073741823");
    if (maxh < 0 || maxh > Maxdimen) Fail(p0 + 21, "maxh " + Str(maxh) + " is not in 0..1073741823");
    if (maxpush < deepest)
      Fail(p0 + 25, "maxpush is " + Str(maxpush) + " but the push at byte " + Str(deepestpos) +
                        " reaches depth " + Str(deepest));
    if (total != pages % 65536)
      Fail(p0 + 27, "the postamble counts " + Str(total) + " page" + (total == 1 ? "" : "s") +
                        "; the file has " + Str(pages));

    int64_t p = p0 + 29;
    int lastk = 256;
    int defined = 0;
    for (;;) {
      Need(p, 1, p, "the postamble");
      int op = b[p];
      if (op == Oppostpost) break;
      if (op != Opfntdef1)
        Fail(p, "opcode " + Str(op) + " (" + Opname(op) + ") in the postamble; only fntdef1 or postpost may follow");
      Fontdef f;
      int k = 0;
      int64_t next = Fontdefinition(p, k, f);
      Line(p, Fonttext(k, f));
      auto it = fonts.find(k);
      if (it == fonts.end()) Fail(p, "font " + Str(k) + " is defined in the postamble but in no page");
      if (k >= lastk)
        Fail(p, "font " + Str(k) + " follows font " + Str(lastk) +
                    " in the postamble; the fonts come in decreasing number, each once");
      const Fontdef& g = it->second;
      std::string diff;
      if (f.check != g.check) diff = "check sum " + Hex(f.check) + ", not " + Hex(g.check);
      else if (f.size != g.size) diff = "size " + Str(f.size) + ", not " + Str(g.size);
      else if (f.dsize != g.dsize) diff = "design size " + Str(f.dsize) + ", not " + Str(g.dsize);
      else if (f.area != g.area || f.name != g.name)
        diff = "name " + Quote(f.area + f.name) + ", not " + Quote(g.area + g.name);
      if (!diff.empty())
        Fail(p, "the postamble's definition of font " + Str(k) + " differs from the one at byte " +
                    Str(g.pos) + ": " + diff);
      lastk = k;
      ++defined;
      p = next;
    }
    if (defined != static_cast<int>(fonts.size())) {
      for (auto& [k, f] : fonts)
        if (!Inpostamble(p0 + 29, p, k))
          Fail(p, "font " + Str(k) + " defined at byte " + Str(f.pos) +
                      " is not defined again in the postamble");
    }

    const int64_t pp = p;
    Need(pp, 6, pp, "postpost and its parameters");
    int32_t back = Signed(pp + 1, 4);
    if (back != p0) Fail(pp + 1, "postpost points to " + Str(back) + "; post is at byte " + Str(p0));
    if (b[pp + 5] != Formatbyte)
      Fail(pp + 5, "the identification byte after postpost is " + Str(b[pp + 5]) + ", not 2");
    const int64_t start = pp + 6;
    const int64_t want = 4 + ((4 - start % 4) % 4);
    int64_t q = start;
    while (q < static_cast<int64_t>(b.size()) && q < start + want) {
      if (b[q] != Padbyte) Fail(q, "padding byte " + Str(b[q]) + ", not 223");
      ++q;
    }
    if (q < start + want)
      Fail(q, "the trailer ends after " + Str(q - start) + " padding bytes; the writer writes " +
                  Str(want) + " here, making the length a multiple of 4");
    if (q < static_cast<int64_t>(b.size()))
      Fail(q, "byte " + Str(b[q]) + " after the trailer's " + Str(want) + " padding bytes");
    Line(pp, "postpost post " + Str(back) + " id 2 padding " + Str(want));
    if (mode != Quiet)
      std::printf("%lld page%s, %zu font%s, %zu bytes; maxv %d maxh %d maxpush %d\n",
                  (long long)pages, pages == 1 ? "" : "s", fonts.size(),
                  fonts.size() == 1 ? "" : "s", b.size(), maxv, maxh, maxpush);
  }

  // Whether font k is defined among the postamble's definitions in [from, to).
  bool Inpostamble(int64_t from, int64_t to, int k) {
    for (int64_t p = from; p < to;) {
      if (b[p + 1] == k) return true;
      p += 16 + b[p + 14] + b[p + 15];
    }
    return false;
  }
};

void Usage() {
  std::fprintf(stderr,
               "usage: dvidecode [--summary | --quiet] [--fonts DIR] [--no-movement-check] FILE\n"
               "  --summary            one line per page and one for the file\n"
               "  --quiet              no output; the exit status tells whether FILE is sound\n"
               "  --fonts DIR          compare fonts with DIR/NAME.zol and use their widths\n"
               "  --no-movement-check  do not recompute the form of every move\n");
}

}  // namespace

int main(int argc, char** argv) {
  Decoder d;
  std::string file;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--summary") {
      d.mode = Summary;
    } else if (a == "--quiet") {
      d.mode = Quiet;
    } else if (a == "--no-movement-check") {
      d.checkmoves = false;
    } else if (a == "--fonts" && i + 1 < argc) {
      d.fontdir = argv[++i];
      if (d.fontdir.empty()) d.fontdir = ".";
    } else if (a == "--help" || a == "-h") {
      Usage();
      return 0;
    } else if (a.size() > 1 && a[0] == '-') {
      std::fprintf(stderr, "dvidecode: unknown option %s\n", a.c_str());
      Usage();
      return 2;
    } else if (file.empty()) {
      file = a;
    } else {
      Usage();
      return 2;
    }
  }
  if (file.empty()) {
    Usage();
    return 2;
  }
  if (!Readfile(file, d.b)) {
    std::fprintf(stderr, "dvidecode: cannot read %s\n", file.c_str());
    return 2;
  }
  try {
    d.Run();
  } catch (const Violation& v) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s: byte %lld: %s\n", file.c_str(), (long long)v.pos, v.msg.c_str());
    return 1;
  }
  return 0;
}
