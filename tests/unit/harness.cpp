// The unit-test fixture: start-up as the program body does it, in a fresh
// temporary directory, with the engine's terminal and log on files.
#include "harness.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "../shared/filetext.h"
#include "executive/assignments.h"
#include "executive/messages.h"
#include "executive/programbody.h"
#include "foundation/fileio.h"
#include "foundation/memory.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "foundation/strings.h"
#include "input/commands.h"
#include "input/eqtb.h"
#include "input/expand.h"
#include "input/filenames.h"
#include "input/hash.h"
#include "input/inputstack.h"
#include "input/savestack.h"
#include "input/scanner.h"
#include "input/toklists.h"
#include "output/fonts.h"
#include "platform/platform.h"

namespace vokharness {

using voktest::Readwhole;
using voktest::Writewhole;

// String s runs from Strstart[s] up to, but not including, Strstart[s + 1], so two equal starts
// give an empty text.
std::string Pooltext(int32_t s) {
  std::string t;
  for (int32_t j = vok::Strstart[s]; j < vok::Strstart[s + 1]; ++j) t += static_cast<char>(vok::Strpool[j]);
  return t;
}

// The backslash is fixed here and not taken from the engine, so the result matches engine output
// only while commands print with a backslash.
std::string Escaped(int32_t s) {
  std::string e(1, '\\');
  return e.append(Pooltext(s));
}

std::string Repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

// The break goes in right after the 79th character, so 80 characters become 79, a newline and 1,
// and a text of exactly 79 ends with a newline. A newline already in the text counts as one column
// and does not restart the count.
std::string Wrap79(const std::string& text) {
  std::string out;
  int col = 0;
  for (char c : text) {
    out += c;
    if (++col == 79) {
      out += '\n';
      col = 0;
    }
  }
  return out;
}

// Room for the whole text is asked for once, before the first character is appended.
int32_t Makestr(const std::string& text) {
  vok::Strroom(static_cast<int32_t>(text.size()));
  for (unsigned char c : text) vok::Appendchar(c);
  return vok::Makestring();
}

// Printing is sent to the end of the string pool, copied out, and the pool pointer is set back, so
// no string number is used up. The callback must only print: the characters of a string it made
// would lie in the part that is given up again.
std::string Capture(const std::function<void()>& print) {
  using namespace vok;
  const int32_t oldselector = Selector;
  const int32_t start = Poolptr;
  Selector = Selectornewstring;
  print();
  std::string s(reinterpret_cast<const char*>(Strpool) + start, static_cast<std::size_t>(Poolptr - start));
  Poolptr = start;
  Selector = oldselector;
  return s;
}

// The name's characters go to a stretch of the buffer that no test line reaches.
static void Nameintobuffer(const std::string& name) {
  for (std::size_t i = 0; i < name.size(); ++i) vok::Buffer[900 + i] = static_cast<unsigned char>(name[i]);
}

// The lookup runs with Nonewcontrol off, so an unknown longer name is entered in the hash table.
// Empty and one-character names have fixed places and never reach Idlookup. The flag is put back
// because the scanner shares it.
int32_t Cs(const std::string& name) {
  using namespace vok;
  if (name.empty()) return Nullcs;
  if (name.size() == 1) return Singlebase + static_cast<unsigned char>(name[0]);
  Nameintobuffer(name);
  const bool save = Nonewcontrol;
  Nonewcontrol = false;
  const int32_t p = Idlookup(900, static_cast<int32_t>(name.size()));
  Nonewcontrol = save;
  return p;
}

// Unlike Cs, this leaves Nonewcontrol on during the lookup, so asking about an unknown name does
// not create it.
int32_t Lookup(const std::string& name) {
  using namespace vok;
  if (name.size() == 1) return Singlebase + static_cast<unsigned char>(name[0]);
  Nameintobuffer(name);
  const bool save = Nonewcontrol;
  Nonewcontrol = true;
  const int32_t p = Idlookup(900, static_cast<int32_t>(name.size()));
  Nonewcontrol = save;
  return p;
}

// An empty vector gives 0. The link of the last cell is not written here, so the end of the list
// rests on the link that Getavail gives a new cell.
int32_t Makelist(const std::vector<int32_t>& tokens) {
  using namespace vok;
  int32_t head = 0, tail = 0;
  for (int32_t t : tokens) {
    const int32_t p = Getavail();
    Info(p) = static_cast<Halfword>(t);
    if (head == 0) head = p;
    else Link(tail) = static_cast<Halfword>(p);
    tail = p;
  }
  return head;
}

// Follows k links: 0 gives p itself, 2 gives Link(Link(p)). The end of the list is not checked, so
// k must stay within it.
int32_t Nth(int32_t p, int32_t k) {
  while (k-- > 0) p = vok::Link(p);
  return p;
}

// The tokens start one link after the returned head cell, so pass its Link, not the cell itself,
// to Showlist.
int32_t Stored(int32_t first) {
  using namespace vok;
  const int32_t r = Getavail();
  Info(r) = 0;
  Link(r) = static_cast<Halfword>(first);
  return r;
}

// Every character becomes a letter token whatever its category code is, digits and spaces
// included.
int32_t Storedletters(const std::string& text) {
  std::vector<int32_t> tokens;
  for (unsigned char c : text) tokens.push_back(vok::Cmdletter * 256 + c);
  return Stored(Makelist(tokens));
}

// Overwrites the link of each node except the last, which keeps the link it came with.
int32_t Chain(std::initializer_list<int32_t> nodes) {
  int32_t head = 0, tail = 0;
  for (int32_t p : nodes) {
    if (head == 0) head = p;
    else vok::Link(tail) = static_cast<vok::Halfword>(p);
    tail = p;
  }
  return head;
}

int32_t Charnode(int32_t f, int32_t c) {
  using namespace vok;
  const int32_t p = Getavail();
  Font(p) = static_cast<Quarterword>(f);
  Character(p) = static_cast<Quarterword>(c);
  return p;
}

int32_t Noad(int32_t type, int32_t size) {
  using namespace vok;
  const int32_t p = Getnode(size);
  Nodetype(p) = static_cast<Quarterword>(type);
  Subtype(p) = 0;
  // Word 0 holds the type and subtype; the rest are cleared so that no field shows what the memory
  // held before.
  for (int32_t k = 1; k < size; ++k) Mem[p + k].intval = 0;
  return p;
}

// Starts from a copy of Zeroglue, so the shared spec stays unchanged; all five glue values are
// then replaced.
int32_t Makespec(int32_t width, int32_t stretch, int32_t stretchorder, int32_t shrink, int32_t shrinkorder) {
  using namespace vok;
  const int32_t p = Newspec(Zeroglue);
  Width(p) = width;
  Stretch(p) = stretch;
  Stretchorder(p) = static_cast<Quarterword>(stretchorder);
  Shrink(p) = shrink;
  Shrinkorder(p) = static_cast<Quarterword>(shrinkorder);
  return p;
}

// Makes a font with seven zero parameters and no character data, and lets the one-character
// command named c select it. The table entries are written directly, so nothing goes on the save
// stack.
int32_t Makefont(char c) {
  using namespace vok;
  const int32_t f = ++Fontptr;
  // Parameters count from 1, hence the base one below the first free word: with Fmemptr at 100 the
  // base is 99 and parameters 1 to 7 fill words 100 to 106.
  Parambase[f] = Fmemptr - 1;
  Fontparams[f] = 7;
  for (int32_t k = 1; k <= 7; ++k) Fontinfo[Fmemptr++].intval = 0;
  Hyphenchar[f] = '-';
  Skewchar[f] = -1;
  Hashtext(Fontidbase + f) = 516;  // "font"
  Eqtype(Fontidbase + f) = Cmdsetfont;
  Equiv(Fontidbase + f) = static_cast<Halfword>(f);
  const int32_t p = Singlebase + static_cast<unsigned char>(c);
  Eqtype(p) = Cmdsetfont;
  Equiv(p) = static_cast<Halfword>(f);
  Eqlevel(p) = Levelone;
  return f;
}

// Nameoffile counts from 1 and is filled with blanks to its end, which wipes out a longer earlier
// name. The name must not exceed Filenamecapacity, since Namelength takes its full size.
void Setfilename(const std::string& name) {
  using namespace vok;
  for (int32_t k = 1; k <= Filenamecapacity; ++k)
    Nameoffile[k] = k <= static_cast<int32_t>(name.size()) ? static_cast<uint8_t>(name[k - 1]) : ' ';
  Namelength = static_cast<int32_t>(name.size());
}

// The paths are relative, so in a fixture test the files land in the temporary directory and go
// away with it. A failed ASSERT leaves only this function; the calling test goes on unless it
// checks for that.
void Compilefont(const std::string& name, const std::string& description) {
  std::filesystem::create_directory("Vokfonts");
  Writewhole(name + ".zpl", description);
  const std::string cmd = std::string(VOK_TOOL_DIR) + "/zolc " + name + ".zpl Vokfonts/" + name + ".zol";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << description;
}

// Opens a new input level and lays the line in the buffer at First. With First at 10, "ab" fills
// 10 and 11; an end-of-line character goes to 12 and First becomes 13, while without one Limit is
// 11 and First becomes 12.
void Pushline(const std::string& text, int32_t name) {
  using namespace vok;
  Beginfilerea();
  Curinput.Name = static_cast<uint16_t>(name);
  Curinput.State = Statenewline;
  // The line and its end-of-line character must fit the buffer.
  if (First + static_cast<int32_t>(text.size()) + 1 >= Buffercapacity) {
    ADD_FAILURE() << "a terminal line of " << text.size() << " characters does not fit the buffer";
    return;
  }
  Last = First;
  for (unsigned char c : text) Buffer[Last++] = Xord[c];
  Curinput.Limit = static_cast<uint16_t>(Last);
  if (Parlinetermchar() >= 0 && Parlinetermchar() <= 255) Buffer[Curinput.Limit] = Parlinetermchar();
  else --Curinput.Limit;
  First = Curinput.Limit + 1;
  Curinput.Loc = Curinput.Start;
}

// The control sequence tests run upwards through the table: active characters, single characters,
// the empty name, then hashed names. A named command gets a space after it, so that following
// letters stay apart.
std::string Show(int32_t t) {
  using namespace vok;
  if (t >= Cstokenbase) {
    const int32_t p = t - Cstokenbase;
    if (p < Singlebase) return "~" + std::string(1, static_cast<char>(p - Activebase));
    if (p < Nullcs) return "\\" + std::string(1, static_cast<char>(p - Singlebase)) + " ";
    if (p == Nullcs) return "\\ ";
    return "\\" + Pooltext(Hashtext(p)) + " ";
  }
  // A character token is command * 256 + character: 804 is 3 * 256 + 36 and shows as a dollar
  // sign.
  const int32_t cmd = t / 256, chr = t % 256;
  if (cmd == Cmdmatch) return "#";
  if (cmd == Cmdendmatch) return "->";
  if (cmd == Cmdparamref) return "#" + std::to_string(chr);
  return std::string(1, static_cast<char>(chr));
}

std::string Showlist(int32_t p) {
  std::string s;
  for (; p != 0; p = vok::Link(p)) s += Show(vok::Info(p));
  return s;
}

std::string Rest() {
  using namespace vok;
  std::string out;
  // The bound keeps a test from hanging when the line end never comes.
  for (int n = 0; n < 200; ++n) {
    Gettoken();
    // Command 0 with modifier 0 from the line itself is its end; the same
    // token read again from a backed-up list is skipped.
    if (Curtok == 0 && Curcs == 0) {
      if (Curinput.State != Statetokenlist) break;
      continue;
    }
    out += Show(Curtok);
  }
  return out;
}

// Reads with expansion until the stop command. Trailing dots in the result mean that 2000 tokens
// went by without one.
std::string Collect() {
  using namespace vok;
  std::string s;
  for (int n = 0; n < 2000; ++n) {
    Getxtoken();
    if (Curcmd == Cmdendjob) return s;
    s += Show(Curtok);
  }
  return s + "...";
}

// Drops token lists that are read to their end. A list with tokens left, or an open file level,
// stops the loop and fails the test.
void Toline() {
  using namespace vok;
  while (Inputptr > 0 && State() == Statetokenlist && Loc() == 0) Endtokenlist();
  EXPECT_EQ(Inputptr, 0) << "input levels left over";
}

std::string Expanded(const std::string& text) {
  Toline();
  Setterminalline(text + "\\end");
  return Collect();
}

// The text holds the parameter part and the braced body, so the braces need their category codes
// first, as Documentcodes sets them. Cs writes a longer name at buffer position 900 while the line
// still waits to be read, so the line must end below that.
void Def(const std::string& name, const std::string& text, int32_t cmd) {
  using namespace vok;
  Toline();
  Setterminalline(text);
  const int32_t p = Cs(name);
  Curcs = p;
  Scantoks(true, false);
  Eqdefine(p, cmd, Defref);
}

void Documentcodes() {
  using namespace vok;
  Equiv(Catcodebase + '{') = Catleftbrace;
  Equiv(Catcodebase + '}') = Catrightbrace;
  Equiv(Catcodebase + '#') = Catparam;
  Equiv(Catcodebase + '$') = Catmathshift;
  Equiv(Catcodebase + '~') = Catactive;
  // No character is added at the line end, so no extra space turns up in the collected text.
  Parlinetermchar() = -1;
  Interaction = Interactionscroll;
  History = Historyspotless;
}

// A small main loop: assignments are carried out, braces open and close groups, and characters are
// collected.
std::string Runcommands(const std::string& text, bool showspaces) {
  using namespace vok;
  while (Inputptr > 0 && State() == Statetokenlist && Loc() == 0) Endtokenlist();
  Setterminalline(text + "\\end");
  std::string out;
  for (int n = 0; n < 10000; ++n) {
    Getxtoken();
    // Tested before the switch, so a command in this range never reaches the cases below.
    if (Curcmd >= Cmdfirstassign && Curcmd <= Cmdlastnonexpandable) {
      Prefixedcomm();
      continue;
    }
    switch (Curcmd) {
      case Cmdendjob: return out;
      case Cmdrelax: break;
      case Cmdspace:
        if (showspaces) out += ' ';
        break;
      case Cmdleftbrace: Newsavelevel(Groupsimple); break;
      case Cmdrightbrace: Unsave(); break;
      // Read with Gettoken so that the token is kept unexpanded.
      case Cmdafterassign: Gettoken(); Aftertoken = Curtok; break;
      case Cmdshowwhatever: Showwhatever(); break;
      case Cmdmessage: Issuemessage(); break;
      case Cmdcaseshift: Shiftcase(); break;
      case Cmdopenorclosein: Openorclosei(); break;
      case Cmdletter: case Cmdotherchar: out += static_cast<char>(Curchr); break;
      default:  // any other command: its code in angle brackets
        out += '<';
        out += std::to_string(Curcmd);
        out += '>';
        break;
    }
  }
  return out + "...";
}

// The tables come first because the resets work on them. A failed ASSERT returns before any reset.
void Startengine() {
  using namespace vok;
  ASSERT_TRUE(Buildtables()) << "the string pool did not load";
  Resetoutput();
  Resetjob();
  Resetinput();
  // No first line yet: an empty one at First, so that the scanner asks
  // for more before it reads anything.
  Last = 1;
  Loc() = 1;
  Limit() = 0;
}

// Replaces the line of the current input level instead of opening a new one, so finished token
// lists must be ended first.
void Setterminalline(const std::string& text) {
  using namespace vok;
  // The line and its end-of-line character must fit the buffer.
  if (First + static_cast<int32_t>(text.size()) + 1 >= Buffercapacity) {
    ADD_FAILURE() << "a terminal line of " << text.size() << " characters does not fit the buffer";
    return;
  }
  Last = First;
  // The unsigned type keeps bytes above 127 from becoming negative indexes into Xord.
  for (unsigned char c : text) Buffer[Last++] = Xord[c];
  Loc() = static_cast<uint16_t>(First);
  Limit() = static_cast<uint16_t>(Last);
  First = Last + 1;
  Endfirstline();
}

// The pool file must be in place and the directory changed before Startengine loads the pool. The
// terminal is redirected before that too, so start-up messages land in the file.
void Enginetest::SetUp() {
  // mkdtemp writes the final name over the X's, so this must be a writable array.
  char templ[] = "/tmp/vokunitXXXXXX";
  ASSERT_NE(mkdtemp(templ), nullptr);
  dir_ = templ;
  olddir_ = std::filesystem::current_path().string();
  std::filesystem::create_directory(dir_ + "/Vokformats");
  std::filesystem::copy_file(std::string(VOK_SOURCE_DIR) + "/Vokformats/vok.pool",
                             dir_ + "/Vokformats/vok.pool");
  std::filesystem::current_path(dir_);

  outpath_ = dir_ + "/terminal.out";
  out_ = std::fopen(outpath_.c_str(), "w+b");
  ASSERT_NE(out_, nullptr);
  savedout_ = vok::platform::Terminalout().handle;
  savedin_ = vok::platform::Terminalin().handle;
  vok::platform::Terminalout().handle = out_;
  // With an empty input file, a read finds the end at once instead of waiting for the real
  // terminal.
  Feedterminal({}, false);
  outstart_ = 0;
  Startengine();
}

// Runs even when an ASSERT stopped SetUp, hence the null checks. The engine gets its old handles
// back before the files are closed.
void Enginetest::TearDown() {
  vok::platform::Terminalout().handle = savedout_;
  vok::platform::Terminalin().handle = savedin_;
  if (out_ != nullptr) std::fclose(static_cast<std::FILE*>(out_));
  if (in_ != nullptr) std::fclose(static_cast<std::FILE*>(in_));
  out_ = in_ = nullptr;
  if (vok::Logfile.handle != nullptr) vok::platform::Close(vok::Logfile);
  vok::Logopened = false;
  // Leaves the temporary directory before it is deleted.
  std::filesystem::current_path(olddir_);
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

// Replaces all earlier input, read or not. The lines "a" and "b" give "a\nb", with a closing
// newline only if final_lineend is set.
void Enginetest::Feedterminal(const std::vector<std::string>& lines, bool final_lineend) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    text += lines[i];
    if (i + 1 < lines.size() || final_lineend) text += '\n';
  }
  std::string path = dir_ + "/terminal.in";
  Writewhole(path, text);
  if (in_ != nullptr) std::fclose(static_cast<std::FILE*>(in_));
  in_ = std::fopen(path.c_str(), "rb");
  ASSERT_NE(in_, nullptr);
  vok::platform::Terminalin().handle = in_;
}

std::string Enginetest::Terminaltext() {
  // The file is read back by name, so buffered output must be written out first.
  std::fflush(static_cast<std::FILE*>(out_));
  return Readwhole(outpath_).substr(static_cast<std::size_t>(outstart_));
}

// Only moves the mark from which Terminaltext reads; the file keeps its contents.
void Enginetest::Clearterminal() {
  std::fflush(static_cast<std::FILE*>(out_));
  outstart_ = static_cast<long>(Readwhole(outpath_).size());
}

void Enginetest::Openlog() {
  using namespace vok;
  if (Logfile.handle != nullptr) platform::Close(Logfile);
  ASSERT_TRUE(platform::Openwrite(Logfile, (dir_ + "/harness.log").c_str()));
  Logopened = true;
  Jobname = 256;  // any string: a fatal stop must not open another log
  Logname = 256;
  // Adds the log to the terminal as a target of printing. The step is relative, so Selector must
  // not include the log yet.
  Selector += 2;
}

// Returns the whole log; to see only new messages, note its size first and cut there.
std::string Enginetest::Logtext() {
  if (vok::Logfile.handle != nullptr) std::fflush(static_cast<std::FILE*>(vok::Logfile.handle));
  return Readwhole(dir_ + "/harness.log");
}

void Enginetest::Putfile(const std::string& name, const std::string& contents) {
  Writewhole(dir_ + "/" + name, contents);
}

std::string Enginetest::Getfile(const std::string& name) { return Readwhole(dir_ + "/" + name); }

}  // namespace vokharness
