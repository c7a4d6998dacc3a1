// zolc: the font-metric compiler. Reads a readable text description of a
// font and writes its metric file in the Zol format that the engine loads
// (dimensions, ligature/kerning program, boundary characters, char lists,
// extensible recipes and parameters). Used for the fixture fonts of the
// tests and by anyone who needs metrics for a font of their own.
//
//   usage: zolc DESCRIPTION OUTPUT
//
// Exit status 0 when OUTPUT was written, 1 after errors in the description
// (each reported as "file:line: message"; nothing is written), 2 for a
// wrong command line or a file that cannot be read or written.
//
// ---------------------------------------------------------------------------
// The description
//
// One statement per line; tokens are separated by blanks or tabs; empty
// lines are ignored. A token that starts with "#" not followed by a digit
// begins a comment that runs to the end of the line.
//
// Characters are written as themselves when they are one visible character
// (A, f, 1, ., (), or by code as #N (decimal) or 0xHH (hexadecimal):
// #35 is "#" itself, #12 the code 12.
//
// Numbers are decimal with an optional sign and fraction (0.5, -12,
// 333.33). Dimensions are in units of the design size unless "units" says
// otherwise; every dimension is rounded to the nearest multiple of 2^-20 of
// the design size (halves away from zero) and must lie in [-16, 16) design
// sizes.
//
// Font-wide statements:
//   designsize D        design size in points, 1 <= D < 2048 (default 10)
//   checksum N          the 32-bit check sum, decimal or 0x hex (default 0)
//   extraheader N ...   further header words after the check sum and the
//                       design size (the engine skips them)
//   units U             from here on a dimension v means v/U design sizes
//                       (U a positive whole number; default 1). With
//                       "units 1000" widths read like AFM values.
//   boundarychar C      the right boundary character: a word's end is
//                       matched as if C followed (C need not exist)
//   param NAME V        a font parameter: slant (1, a pure number that
//   param K V           "units" does not touch), space (2), stretch (3),
//                       shrink (4), xheight (5), quad (6), extraspace (7),
//                       or any parameter K >= 1 by number. The font gets as
//                       many parameters as the highest one given; missing
//                       ones are 0.
//
// Characters:
//   char C [width W] [height H] [depth D] [italic I] [next C2]
//                       defines character C; the attributes may also follow
//                       on lines of their own. A missing dimension is 0.
//   width W, height H, depth D, italic I
//   next C2             C2 is the next larger variant of C (a char list)
//   extensible [top T] [mid M] [bot B] rep R
//                       C is built from pieces; R is repeated, the others
//                       are optional
//   lig R PATTERN       ligature of C followed by R (see below)
//   kern R K            a kern of K between C and a following R
//   leftboundary        the lig and kern lines after it form the program of
//                       the left boundary (the start of every word), up to
//                       the next "char"
//
// The lig, kern, next and extensible lines belong to the character of the
// latest "char" line. R may be the word "boundary" for the boundary
// character. A character has at most one of: lig/kern lines, next,
// extensible. Identical programs of different characters are stored once.
//
// Ligature patterns. L is the left character, R the right one, X the result;
// "left" and "right" keep L or R, and ">>" marks where the engine goes on
// looking for ligatures and kerns (the characters before it are finished):
//
//   lig R X                 L R -> X              (X is looked at again)
//   lig R X right           L R -> X R            (X R looked at)
//   lig R left X            L R -> L X            (L X looked at)
//   lig R left X right      L R -> L X R          (L X looked at)
//   lig R X >> right        L R -> X R            (R looked at next)
//   lig R left >> X         L R -> L X            (X looked at next)
//   lig R left >> X right   L R -> L X R          (X R looked at)
//   lig R left X >> right   L R -> L X R          (R looked at next)
//
// Example:
//   designsize 10
//   units 1000
//   param space 333
//   char f width 300 height 700 italic 80
//     lig i #12
//     kern ) 50
//   char i width 280 height 660
//   char #12 width 560 height 700
//   char ) width 390 height 750 depth 250
//
// The compiler rejects a description with an unknown keyword, a value out
// of range, more distinct widths (255), heights (15), depths (15) or italic
// corrections (63) than the format holds besides zero, a reference to a
// character that is not defined, a char list that comes back to itself, and
// a ligature program that would loop for ever.
// ---------------------------------------------------------------------------

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

__extension__ typedef __int128 Wide;

constexpr int32_t None = -1;
constexpr int32_t Leftboundary = 256;   // the left boundary as a left character

struct Instr {
  int32_t next;     // right character
  bool iskern;
  int32_t op;       // ligature operation
  int32_t result;   // ligature result
  int32_t kern;     // kern amount (fix word)
  int line;
};

struct Charspec {
  bool defined = false;
  int line = 0;
  int32_t width = 0, height = 0, depth = 0, italic = 0;
  int widthline = 0, heightline = 0, depthline = 0, italicline = 0;
  int32_t next = None;
  int nextline = 0;
  bool extensible = false;
  int32_t top = 0, mid = 0, bot = 0, rep = 0;
  int extline = 0;
  std::vector<Instr> prog;
};

std::string Filename;
int Errors = 0;

void Fail(int line, const std::string& msg) {
  if (Errors < 50) std::fprintf(stderr, "%s:%d: %s\n", Filename.c_str(), line, msg.c_str());
  ++Errors;
}

std::string Charname(int32_t c) {
  if (c == Leftboundary) return "the left boundary";
  char buf[16];
  if (c > 32 && c < 127 && c != '#')
    std::snprintf(buf, sizeof buf, "%c", static_cast<char>(c));
  else
    std::snprintf(buf, sizeof buf, "#%d", c);
  return buf;
}

bool Isdigit(char c) { return c >= '0' && c <= '9'; }

// The digits of t from position start in base 10 or 16, into v; false for
// a character that is no digit or a value above limit.
bool Parsedigits(const std::string& t, size_t start, int base, uint64_t limit, uint64_t& v) {
  v = 0;
  for (size_t k = start; k < t.size(); ++k) {
    int d;
    char ch = t[k];
    if (Isdigit(ch)) d = ch - '0';
    else if (base == 16 && ch >= 'a' && ch <= 'f') d = ch - 'a' + 10;
    else if (base == 16 && ch >= 'A' && ch <= 'F') d = ch - 'A' + 10;
    else return false;
    v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
    if (v > limit) return false;
  }
  return true;
}

// A character: one visible character, #N or 0xHH.
bool Parsechar(const std::string& t, int32_t& c) {
  if (t.size() == 1 && t[0] > 32 && t[0] < 127) {
    c = static_cast<unsigned char>(t[0]);
    return true;
  }
  int base = 10;
  size_t start;
  if (t.size() >= 2 && t[0] == '#') {
    start = 1;
  } else if (t.size() >= 3 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
    start = 2;
    base = 16;
  } else {
    return false;
  }
  uint64_t v = 0;
  if (!Parsedigits(t, start, base, 255, v)) return false;
  c = static_cast<int32_t>(v);
  return true;
}

// A whole number, decimal or 0x hexadecimal, 0 .. 2^32-1.
bool Parseword(const std::string& t, uint32_t& w) {
  if (t.empty()) return false;
  int base = 10;
  size_t start = 0;
  if (t.size() >= 3 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
    base = 16;
    start = 2;
  }
  uint64_t v = 0;
  if (!Parsedigits(t, start, base, 0xffffffffULL, v)) return false;
  w = static_cast<uint32_t>(v);
  return true;
}

// A decimal number as digits n and a power of ten: value = n / 10^k.
bool Parsedecimal(const std::string& t, int64_t& n, int& k) {
  size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  int intdigits = 0, fracdigits = 0;
  n = 0;
  k = 0;
  while (i < t.size() && Isdigit(t[i])) {
    if (++intdigits > 9) return false;
    n = n * 10 + (t[i++] - '0');
  }
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && Isdigit(t[i])) {
      if (++fracdigits > 9) return false;
      n = n * 10 + (t[i++] - '0');
      ++k;
    }
  }
  if (i != t.size() || intdigits + fracdigits == 0) return false;
  if (negative) n = -n;
  return true;
}

// The fix word (20 fraction bits) of n / (10^k * units), rounded to nearest,
// halves away from zero; false when it does not fit in 32 bits.
bool Tofix(int64_t n, int k, int64_t units, int32_t& fix) {
  Wide num = static_cast<Wide>(n < 0 ? -n : n) * (static_cast<Wide>(1) << 20);
  Wide den = units;
  for (int j = 0; j < k; ++j) den *= 10;
  Wide q = (2 * num + den) / (2 * den);
  if (n < 0) q = -q;
  if (q < INT32_MIN || q > INT32_MAX) return false;
  fix = static_cast<int32_t>(q);
  return true;
}

struct Font {
  int32_t designsize = 10 << 20;
  uint32_t checksum = 0;
  std::vector<uint32_t> extraheader;
  int64_t units = 1;
  int32_t bchar = None;
  int bcharline = 0;
  std::map<int, int32_t> params;   // number -> fix word
  std::map<int, int> paramline;
  Charspec chars[256];
  std::vector<Instr> leftprog;
  bool hasleft = false;
  int leftline = 0;
};

Font F;

bool Exists(int32_t c) { return c >= 0 && c < 256 && F.chars[c].defined; }

// ---- parsing ---------------------------------------------------------------

struct Lineparser {
  std::vector<std::string> tok;
  size_t pos = 0;
  int line = 0;

  bool More() const { return pos < tok.size(); }
  std::string Take() { return pos < tok.size() ? tok[pos++] : std::string(); }

  bool Needarg(const std::string& what) {
    if (More()) return true;
    Fail(line, "missing " + what);
    return false;
  }
  bool Char(int32_t& c, const std::string& what) {
    if (!Needarg(what)) return false;
    std::string t = Take();
    if (t == "boundary") {
      if (F.bchar == None) {
        Fail(line, "\"boundary\" used before a boundarychar statement");
        return false;
      }
      c = F.bchar;
      return true;
    }
    if (!Parsechar(t, c)) {
      Fail(line, "bad character \"" + t + "\" (write one visible character, #N or 0xHH)");
      return false;
    }
    return true;
  }
  // A dimension in the current units, in [-16, 16) design sizes.
  bool Dimen(int32_t& fix, const std::string& what) {
    if (!Needarg(what)) return false;
    std::string t = Take();
    int64_t n;
    int k;
    if (!Parsedecimal(t, n, k)) {
      Fail(line, "bad number \"" + t + "\" for " + what);
      return false;
    }
    if (!Tofix(n, k, F.units, fix) || fix < -(1 << 24) || fix >= (1 << 24)) {
      Fail(line, what + " " + t + " is out of range (dimensions lie in [-16, 16) design sizes)");
      return false;
    }
    return true;
  }
};

void Parsecharattr(Lineparser& p, int32_t cur, const std::string& key) {
  Charspec& ch = F.chars[cur];
  auto dimen = [&](int32_t& field, int& fieldline) {
    if (fieldline != 0) {
      Fail(p.line, key + " of " + Charname(cur) + " given twice (first on line " +
                       std::to_string(fieldline) + ")");
      p.Take();
      return;
    }
    if (p.Dimen(field, key)) fieldline = p.line;
  };
  if (key == "width") dimen(ch.width, ch.widthline);
  else if (key == "height") dimen(ch.height, ch.heightline);
  else if (key == "depth") dimen(ch.depth, ch.depthline);
  else if (key == "italic") dimen(ch.italic, ch.italicline);
  else if (key == "next") {
    int32_t c;
    if (!p.Char(c, "character after next")) return;
    if (ch.nextline != 0) {
      Fail(p.line, "next of " + Charname(cur) + " given twice");
      return;
    }
    ch.next = c;
    ch.nextline = p.line;
  } else {
    Fail(p.line, "unknown keyword \"" + key + "\"");
  }
}

void Parseinstr(Lineparser& p, int32_t cur, bool iskern, std::vector<Instr>& prog) {
  Instr in{};
  in.line = p.line;
  in.iskern = iskern;
  if (!p.Char(in.next, "right character")) return;
  if (iskern) {
    if (!p.Dimen(in.kern, "kern")) return;
  } else {
    // The pattern: "left", X, "right" and the resume mark ">>".
    bool keepright = false, gotresult = false;
    int marks = -1;   // items before ">>"
    int items = 0;
    std::string shape;
    while (p.More()) {
      std::string t = p.Take();
      if (t == ">>") {
        if (marks >= 0) {
          Fail(p.line, "\">>\" given twice");
          return;
        }
        marks = items;
        shape += '>';
        continue;
      }
      if (t == "left") {
        if (items != 0) {
          Fail(p.line, "\"left\" must come first in a ligature pattern");
          return;
        }
        shape += 'L';
      } else if (t == "right") {
        if (!gotresult) {
          Fail(p.line, "\"right\" must follow the ligature's result");
          return;
        }
        keepright = true;
        shape += 'R';
      } else {
        if (gotresult || keepright) {
          Fail(p.line, "a ligature has one result character");
          return;
        }
        --p.pos;
        if (!p.Char(in.result, "ligature result")) return;
        gotresult = true;
        shape += 'X';
      }
      ++items;
    }
    if (!gotresult) {
      Fail(p.line, "missing ligature result");
      return;
    }
    static const std::map<std::string, int> ops = {
        {"X", 0}, {"XR", 1}, {"LX", 2}, {"LXR", 3},
        {"X>R", 5}, {"L>X", 6}, {"L>XR", 7}, {"LX>R", 11}};
    auto it = ops.find(shape);
    if (it == ops.end()) {
      Fail(p.line, "ligature pattern not understood (see the forms at the top of zolc.cpp)");
      return;
    }
    in.op = it->second;
  }
  if (p.More()) {
    Fail(p.line, "unexpected \"" + p.Take() + "\"");
    return;
  }
  for (const Instr& o : prog) {
    if (o.next == in.next) {
      Fail(p.line, "second instruction for " + Charname(cur) + " followed by " +
                       Charname(in.next) + " (first on line " + std::to_string(o.line) + ")");
      return;
    }
  }
  prog.push_back(in);
}

void Parseline(const std::string& text, int line, int32_t& cur) {
  Lineparser p;
  p.line = line;
  {
    std::istringstream in(text);
    std::string t;
    while (in >> t) {
      if (t[0] == '#' && (t.size() == 1 || !Isdigit(t[1]))) break;
      p.tok.push_back(t);
    }
  }
  if (p.tok.empty()) return;
  std::string key = p.Take();

  if (key == "designsize") {
    if (!p.Needarg("design size")) return;
    std::string t = p.Take();
    int64_t n;
    int k;
    int32_t fix;
    if (!Parsedecimal(t, n, k) || !Tofix(n, k, 1, fix) || fix < (1 << 20)) {
      Fail(line, "design size \"" + t + "\" must be a number from 1 to below 2048");
      return;
    }
    F.designsize = fix;
  } else if (key == "checksum") {
    if (!p.Needarg("check sum")) return;
    std::string t = p.Take();
    if (!Parseword(t, F.checksum)) Fail(line, "check sum \"" + t + "\" is not a 32-bit number");
  } else if (key == "extraheader") {
    if (!p.Needarg("header word")) return;
    while (p.More()) {
      std::string t = p.Take();
      uint32_t w;
      if (!Parseword(t, w)) {
        Fail(line, "header word \"" + t + "\" is not a 32-bit number");
        return;
      }
      F.extraheader.push_back(w);
    }
  } else if (key == "units") {
    if (!p.Needarg("units")) return;
    std::string t = p.Take();
    uint32_t u;
    if (!Parseword(t, u) || u == 0 || u > 1000000 || t.rfind("0x", 0) == 0) {
      Fail(line, "units \"" + t + "\" must be a whole number from 1 to 1000000");
      return;
    }
    F.units = u;
  } else if (key == "boundarychar") {
    int32_t c;
    if (!p.Char(c, "boundary character")) return;
    if (F.bchar != None) {
      Fail(line, "boundarychar given twice");
      return;
    }
    F.bchar = c;
    F.bcharline = line;
  } else if (key == "param") {
    if (!p.Needarg("parameter")) return;
    std::string name = p.Take();
    static const std::map<std::string, int> names = {
        {"slant", 1}, {"space", 2}, {"stretch", 3}, {"shrink", 4},
        {"xheight", 5}, {"quad", 6}, {"extraspace", 7}};
    int k;
    auto it = names.find(name);
    uint32_t w;
    if (it != names.end()) {
      k = it->second;
    } else if (Parseword(name, w) && w >= 1 && w <= 1000) {
      k = static_cast<int>(w);
    } else {
      Fail(line, "unknown parameter \"" + name + "\" (a name or a number from 1 to 1000)");
      return;
    }
    if (F.paramline.count(k)) {
      Fail(line, "parameter " + std::to_string(k) + " given twice (first on line " +
                     std::to_string(F.paramline[k]) + ")");
      return;
    }
    int32_t fix;
    if (k == 1) {
      // The slant is a pure number; any value a fix word holds.
      if (!p.Needarg("slant")) return;
      std::string t = p.Take();
      int64_t n;
      int d;
      if (!Parsedecimal(t, n, d) || !Tofix(n, d, 1, fix)) {
        Fail(line, "slant \"" + t + "\" is not a number in [-2048, 2048)");
        return;
      }
    } else if (!p.Dimen(fix, "parameter " + std::to_string(k))) {
      return;
    }
    F.params[k] = fix;
    F.paramline[k] = line;
  } else if (key == "char") {
    int32_t c;
    if (!p.Char(c, "character")) return;
    if (F.chars[c].defined) {
      Fail(line, "character " + Charname(c) + " defined twice (first on line " +
                     std::to_string(F.chars[c].line) + ")");
      cur = None;
      return;
    }
    F.chars[c].defined = true;
    F.chars[c].line = line;
    cur = c;
    while (p.More()) {
      std::string a = p.Take();
      if (a != "width" && a != "height" && a != "depth" && a != "italic" && a != "next") {
        Fail(line, "\"" + a + "\" does not belong on a char line (width, height, depth, italic, next)");
        return;
      }
      Parsecharattr(p, c, a);
    }
  } else if (key == "leftboundary") {
    if (F.hasleft) {
      Fail(line, "leftboundary given twice (first on line " + std::to_string(F.leftline) + ")");
      return;
    }
    F.hasleft = true;
    F.leftline = line;
    cur = Leftboundary;
  } else if (key == "width" || key == "height" || key == "depth" || key == "italic" ||
             key == "next" || key == "extensible" || key == "lig" || key == "kern") {
    if (cur == None) {
      Fail(line, "\"" + key + "\" before any char line");
      return;
    }
    if (key == "lig" || key == "kern") {
      Parseinstr(p, cur, key == "kern", cur == Leftboundary ? F.leftprog : F.chars[cur].prog);
      return;
    }
    if (cur == Leftboundary) {
      Fail(line, "only lig and kern lines belong to the left boundary");
      return;
    }
    if (key == "extensible") {
      Charspec& ch = F.chars[cur];
      if (ch.extensible) {
        Fail(line, "extensible of " + Charname(cur) + " given twice");
        return;
      }
      int32_t top = None, mid = None, bot = None, rep = None;
      while (p.More()) {
        std::string part = p.Take();
        int32_t* slot = part == "top" ? &top : part == "mid" ? &mid : part == "bot" ? &bot
                       : part == "rep" ? &rep : nullptr;
        if (slot == nullptr) {
          Fail(line, "unknown piece \"" + part + "\" (top, mid, bot, rep)");
          return;
        }
        if (!p.Char(*slot, part + " piece")) return;
      }
      if (rep == None) {
        Fail(line, "an extensible character needs its rep piece");
        return;
      }
      if (top == 0 || mid == 0 || bot == 0) {   // 0 marks an absent piece in the format
        Fail(line, "character #0 can only be the rep piece");
        return;
      }
      if (top == None) top = 0;
      if (mid == None) mid = 0;
      if (bot == None) bot = 0;
      ch.extensible = true;
      ch.top = top;
      ch.mid = mid;
      ch.bot = bot;
      ch.rep = rep;
      ch.extline = line;
      return;
    }
    Parsecharattr(p, cur, key);
    if (p.More()) Fail(line, "unexpected \"" + p.Take() + "\"");
  } else {
    Fail(line, "unknown keyword \"" + key + "\"");
  }
}

// ---- checks ----------------------------------------------------------------

const Instr* Findinstr(int32_t l, int32_t r) {
  const std::vector<Instr>& prog = l == Leftboundary ? F.leftprog : F.chars[l].prog;
  for (const Instr& in : prog)
    if (in.next == r) return &in;
  return nullptr;
}

// Follow the engine's ligature loop for the pair l r, with nothing after r
// that it could reach: the pair is safe when r (the bottom of the stack of
// right characters) is finally consumed. Any run that never consumes input
// contains such a pair, so testing every pair that starts with a ligature
// finds every loop. A state seen twice, or a stack that keeps growing, is a
// loop.
bool Pairloops(int32_t l0, int32_t r0) {
  std::set<std::vector<int32_t>> seen;
  std::vector<int32_t> stack{r0};
  int32_t l = l0;
  for (int steps = 0; steps < 20000; ++steps) {
    std::vector<int32_t> state(stack);
    state.push_back(l);
    if (!seen.insert(state).second || stack.size() > 300) return true;
    const int32_t r = stack.back();
    const Instr* in = Findinstr(l, r);
    if (in == nullptr || in->iskern) {   // the pair is finished; r becomes the left
      l = r;
      stack.pop_back();
      if (stack.empty()) return false;
      continue;
    }
    const int32_t x = in->result;
    switch (in->op) {
      case 1: l = x; break;
      case 2: stack.back() = x; break;
      case 3: stack.push_back(x); break;
      case 7: l = x; break;
      case 5:
      case 11:
        l = stack.back();   // x is finished, r is the new left
        stack.pop_back();
        if (stack.empty()) return false;
        break;
      case 6:
        l = x;              // l is finished, x is the new left
        stack.pop_back();
        if (stack.empty()) return false;
        break;
      default:              // 0: l and r become x
        l = x;
        stack.pop_back();
        if (stack.empty()) return false;
        break;
    }
  }
  return true;
}

void Checkprogram(int32_t l, const std::vector<Instr>& prog) {
  for (const Instr& in : prog) {
    if (in.next != F.bchar && !Exists(in.next))
      Fail(in.line, "character " + Charname(in.next) + " is not defined (right character of " +
                        Charname(l) + ")");
    if (!in.iskern && !Exists(in.result))
      Fail(in.line, "ligature result " + Charname(in.result) + " is not defined");
  }
}

void Checkall() {
  for (int32_t c = 0; c < 256; ++c) {
    const Charspec& ch = F.chars[c];
    if (!ch.defined) continue;
    int tags = (ch.prog.empty() ? 0 : 1) + (ch.nextline ? 1 : 0) + (ch.extensible ? 1 : 0);
    if (tags > 1)
      Fail(ch.line, "character " + Charname(c) +
                        " may have only one of: lig/kern lines, next, extensible");
    Checkprogram(c, ch.prog);
    if (ch.nextline && !Exists(ch.next))
      Fail(ch.nextline, "character " + Charname(ch.next) + " is not defined (next of " +
                            Charname(c) + ")");
    if (ch.extensible) {
      for (int32_t piece : {ch.top, ch.mid, ch.bot})
        if (piece != 0 && !Exists(piece))
          Fail(ch.extline, "extensible piece " + Charname(piece) + " is not defined");
      if (!Exists(ch.rep)) Fail(ch.extline, "extensible piece " + Charname(ch.rep) + " is not defined");
    }
  }
  Checkprogram(Leftboundary, F.leftprog);
  if (Errors) return;

  // Char lists that come back to where they started.
  for (int32_t c = 0; c < 256; ++c) {
    if (!F.chars[c].defined || !F.chars[c].nextline) continue;
    int32_t d = F.chars[c].next;
    for (int n = 0; n < 257 && d != None; ++n) {
      if (d == c) {
        Fail(F.chars[c].nextline, "the next chain of " + Charname(c) + " comes back to it");
        break;
      }
      d = F.chars[d].nextline ? F.chars[d].next : None;
    }
  }

  // Ligature programs that never finish.
  for (int32_t l = 0; l <= Leftboundary; ++l) {
    const std::vector<Instr>& prog = l == Leftboundary ? F.leftprog : F.chars[l].prog;
    for (const Instr& in : prog) {
      if (in.iskern) continue;
      if (Pairloops(l, in.next)) {
        Fail(in.line, "the ligature program loops for " + Charname(l) + " followed by " +
                          Charname(in.next));
        return;
      }
    }
  }
}

// ---- tables and output -------------------------------------------------------

// Distinct values of one dimension table; entry 0 is 0.
struct Table {
  std::vector<int32_t> values{0};
  std::map<int32_t, int> index;
  // The index of v; with zeroiszero, the value 0 takes entry 0.
  int Add(int32_t v, bool zeroiszero) {
    if (zeroiszero && v == 0) return 0;
    auto it = index.find(v);
    if (it != index.end()) return it->second;
    int k = static_cast<int>(values.size());
    values.push_back(v);
    index[v] = k;
    return k;
  }
};

void Putword(std::vector<uint8_t>& out, uint32_t w) {
  out.push_back(static_cast<uint8_t>(w >> 24));
  out.push_back(static_cast<uint8_t>(w >> 16));
  out.push_back(static_cast<uint8_t>(w >> 8));
  out.push_back(static_cast<uint8_t>(w));
}

uint32_t Bytes(int a, int b, int c, int d) {
  return (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(b) << 16) |
         (static_cast<uint32_t>(c) << 8) | static_cast<uint32_t>(d);
}

bool Build(std::vector<uint8_t>& out) {
  int32_t bc = 256, ec = -1;
  for (int32_t c = 0; c < 256; ++c)
    if (F.chars[c].defined) {
      if (bc == 256) bc = c;
      ec = c;
    }
  if (ec < 0) {   // no characters at all
    bc = 1;
    ec = 0;
  }

  // Dimension tables, in the order of the character codes.
  Table widths, heights, depths, italics;
  std::vector<uint32_t> info;
  std::vector<int> hi(256), di(256), ii(256), wi(256);
  for (int32_t c = bc; c <= ec; ++c) {
    const Charspec& ch = F.chars[c];
    if (!ch.defined) continue;
    wi[c] = widths.Add(ch.width, false);
    hi[c] = heights.Add(ch.height, true);
    di[c] = depths.Add(ch.depth, true);
    ii[c] = italics.Add(ch.italic, true);
    auto limit = [&](const Table& t, int most, const char* what, int line) {
      if (static_cast<int>(t.values.size()) - 1 == most + 1) {
        Fail(line ? line : ch.line, std::string("too many distinct ") + what + " (the format holds " +
                                        std::to_string(most) + " besides zero)");
      }
    };
    limit(widths, 255, "widths", ch.widthline);
    limit(heights, 15, "heights", ch.heightline);
    limit(depths, 15, "depths", ch.depthline);
    limit(italics, 63, "italic corrections", ch.italicline);
  }
  if (Errors) return false;

  // Kerns and ligature/kerning programs, one copy of each distinct program.
  Table kerns;   // its entry 0 is only a place holder: kern k is values[k + 1]
  std::vector<std::vector<uint32_t>> programs;
  std::map<std::vector<uint32_t>, int> programid;
  auto encode = [&](const std::vector<Instr>& prog) {
    std::vector<uint32_t> words;
    for (size_t k = 0; k < prog.size(); ++k) {
      const Instr& in = prog[k];
      int skip = k + 1 == prog.size() ? 128 : 0;
      if (in.iskern) {
        int n = kerns.Add(in.kern, false) - 1;   // kern table entries from 0
        words.push_back(Bytes(skip, in.next, 128 + n / 256, n % 256));
      } else {
        words.push_back(Bytes(skip, in.next, in.op, in.result));
      }
    }
    auto it = programid.find(words);
    if (it != programid.end()) return it->second;
    int id = static_cast<int>(programs.size());
    programs.push_back(words);
    programid[words] = id;
    return id;
  };
  std::vector<int> charprog(256, None);
  for (int32_t c = bc; c <= ec; ++c)
    if (F.chars[c].defined && !F.chars[c].prog.empty()) charprog[c] = encode(F.chars[c].prog);
  int leftid = F.leftprog.empty() ? None : encode(F.leftprog);
  const int nk = static_cast<int>(kerns.values.size()) - 1;
  if (nk > 32767) {
    Fail(1, "too many distinct kerns");
    return false;
  }

  // Layout: [boundary word] [redirections] programs [left-boundary word].
  // A character's remainder byte reaches only the first 256 words, so a
  // program starting later is reached through a redirection word there.
  const int prefix = F.bchar != None ? 1 : 0;
  std::vector<int> start(programs.size());
  std::vector<bool> needsredirect(programs.size(), false);
  for (int32_t c = bc; c <= ec; ++c)
    if (charprog[c] != None) needsredirect[charprog[c]] = true;   // used by a character
  int redirects = 0;
  for (;;) {
    int pos = prefix + redirects, needed = 0;
    for (size_t k = 0; k < programs.size(); ++k) {
      start[k] = pos;
      pos += static_cast<int>(programs[k].size());
      if (needsredirect[k] && start[k] > 255) ++needed;
    }
    if (needed <= redirects) break;
    redirects = needed;
  }
  if (prefix + redirects > 256) {
    Fail(1, "too many ligature/kern programs for the format");
    return false;
  }
  std::vector<uint32_t> ligkern;
  if (prefix) ligkern.push_back(Bytes(255, F.bchar, 0, 0));
  std::vector<int> entry(programs.size());   // the word a remainder byte names
  for (size_t k = 0; k < programs.size(); ++k) {
    entry[k] = start[k];
    if (needsredirect[k] && start[k] > 255) {
      entry[k] = static_cast<int>(ligkern.size());
      ligkern.push_back(Bytes(129, 0, start[k] / 256, start[k] % 256));
    }
  }
  while (static_cast<int>(ligkern.size()) < prefix + redirects)   // unused slots stay valid
    ligkern.push_back(Bytes(129, 0, 0, 0));
  for (const auto& words : programs) ligkern.insert(ligkern.end(), words.begin(), words.end());
  if (leftid != None) {
    ligkern.push_back(Bytes(255, 0, start[leftid] / 256, start[leftid] % 256));
  } else if (ligkern.size() == 1 && prefix) {
    // The boundary word alone would also read as the last word, which
    // names a left-boundary program; a closing word says there is none.
    ligkern.push_back(Bytes(129, 0, 0, 0));
  }

  // Extensible recipes, one copy of each.
  std::vector<uint32_t> exten;
  std::map<uint32_t, int> extenid;
  std::vector<int> charext(256, None);
  for (int32_t c = bc; c <= ec; ++c) {
    const Charspec& ch = F.chars[c];
    if (!ch.defined || !ch.extensible) continue;
    uint32_t w = Bytes(ch.top, ch.mid, ch.bot, ch.rep);
    auto it = extenid.find(w);
    if (it == extenid.end()) {
      if (exten.size() == 256) {
        Fail(ch.extline, "too many extensible recipes (at most 256)");
        return false;
      }
      it = extenid.emplace(w, static_cast<int>(exten.size())).first;
      exten.push_back(w);
    }
    charext[c] = it->second;
  }

  // Char-info words.
  for (int32_t c = bc; c <= ec; ++c) {
    const Charspec& ch = F.chars[c];
    if (!ch.defined) {
      info.push_back(0);
      continue;
    }
    int tag = 0, rem = 0;
    if (charprog[c] != None) {
      tag = 1;
      rem = entry[charprog[c]];
    } else if (ch.nextline) {
      tag = 2;
      rem = ch.next;
    } else if (ch.extensible) {
      tag = 3;
      rem = charext[c];
    }
    info.push_back(Bytes(wi[c], hi[c] * 16 + di[c], ii[c] * 4 + tag, rem));
  }

  const int np = F.params.empty() ? 0 : F.params.rbegin()->first;
  const int lh = 2 + static_cast<int>(F.extraheader.size());
  const int nw = static_cast<int>(widths.values.size()), nh = static_cast<int>(heights.values.size());
  const int nd = static_cast<int>(depths.values.size()), ni = static_cast<int>(italics.values.size());
  const int nl = static_cast<int>(ligkern.size()), ne = static_cast<int>(exten.size());
  const int64_t lf = 6 + lh + (ec - bc + 1) + nw + nh + nd + ni + nl + nk + ne + np;
  if (lf > 32767 || lh > 32767 || nl > 32767) {
    Fail(1, "the font is too large for the format (" + std::to_string(lf) + " words; at most 32767)");
    return false;
  }

  for (int64_t h : {lf, static_cast<int64_t>(lh), static_cast<int64_t>(bc), static_cast<int64_t>(ec)}) {
    out.push_back(static_cast<uint8_t>(h >> 8));
    out.push_back(static_cast<uint8_t>(h));
  }
  for (int h : {nw, nh, nd, ni, nl, nk, ne, np}) {
    out.push_back(static_cast<uint8_t>(h >> 8));
    out.push_back(static_cast<uint8_t>(h));
  }
  Putword(out, F.checksum);
  Putword(out, static_cast<uint32_t>(F.designsize));
  for (uint32_t w : F.extraheader) Putword(out, w);
  for (uint32_t w : info) Putword(out, w);
  for (const Table* t : {&widths, &heights, &depths, &italics})
    for (int32_t v : t->values) Putword(out, static_cast<uint32_t>(v));
  for (uint32_t w : ligkern) Putword(out, w);
  for (int k = 1; k <= nk; ++k) Putword(out, static_cast<uint32_t>(kerns.values[k]));
  for (uint32_t w : exten) Putword(out, w);
  for (int k = 1; k <= np; ++k) {
    auto it = F.params.find(k);
    Putword(out, static_cast<uint32_t>(it == F.params.end() ? 0 : it->second));
  }
  return true;
}

void Usage() {
  std::fprintf(stderr,
               "usage: zolc DESCRIPTION OUTPUT\n"
               "Compiles the font-metric description DESCRIPTION into the Zol file OUTPUT.\n"
               "The description format is explained at the top of tools/zolc.cpp.\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || argv[1][0] == '-') {
    Usage();
    return 2;
  }
  Filename = argv[1];
  std::ifstream in(Filename);
  if (!in) {
    std::fprintf(stderr, "zolc: cannot read %s\n", Filename.c_str());
    return 2;
  }
  std::string text;
  int line = 0;
  int32_t cur = None;
  while (std::getline(in, text)) Parseline(text, ++line, cur);
  if (!Errors) Checkall();
  std::vector<uint8_t> out;
  if (!Errors) Build(out);
  if (Errors) {
    if (Errors > 50) std::fprintf(stderr, "%s: %d more errors\n", Filename.c_str(), Errors - 50);
    return 1;
  }
  std::FILE* f = std::fopen(argv[2], "wb");
  if (f == nullptr || std::fwrite(out.data(), 1, out.size(), f) != out.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "zolc: cannot write %s\n", argv[2]);
    return 2;
  }
  return 0;
}
