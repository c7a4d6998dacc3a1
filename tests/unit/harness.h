// Test fixture for unit tests: runs the start-up the program body runs
// (tables, the real string pool, primitives, clock, selector, input state)
// inside a fresh temporary directory, and lets a test feed terminal input
// lines and read back what was printed to the terminal and to the log.
//
//   class Mytest : public vokharness::Enginetest {};
//   TEST_F(Mytest, Something) {
//     Feedterminal({"first answer", "second answer"});  // read by Terminput
//     Openlog();                          // Logfile -> a temporary file, Selector 19
//     vok::Print(...);
//     EXPECT_EQ(Terminaltext(), "...");   // everything written to standard output
//     EXPECT_EQ(Logtext(), "...");        // everything written to the log
//   }
//
// The engine's terminal is pointed at temporary files (the test program's
// own standard output stays as it is). Fatal stops throw vok::Jumpoutsignal, so EXPECT_THROW(..., vok::Jumpoutsignal)
// checks them. Each test starts in its own temporary directory (the
// current directory while it runs), which holds Vokformats/vok.pool.
//
// Below the start-up are the helpers that several test files share:
// strings and names, nodes and token lists, fonts and file names, input
// lines and token display, and a small command loop standing in for main
// control. A test file brings them in with `using namespace vokharness;`.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "input/commands.h"

namespace vokharness {

// The start-up of the program body up to the first line, without the banner:
// the program body's own steps (Buildtables, Resetoutput, Resetjob,
// Resetinput), then an empty line at First (Last 1, Loc 1, Limit 0). Fails
// the test when the pool cannot be loaded.
void Startengine();

// Put a line into Buffer as the first line is put there by the program body:
// at First, Loc at its start, First behind it, and Limit at its end-of-line
// character as Endfirstline leaves it.
void Setterminalline(const std::string& text);

// The characters of pool string s, as stored (internal codes as bytes).
std::string Pooltext(int32_t s);
// Pool string s after the escape character 92, as Printesc shows it.
std::string Escaped(int32_t s);
// A row of n copies of c.
std::string Repeat(char c, int n);
// Text as the terminal or log shows it from column 0: a line end after
// every 79 characters.
std::string Wrap79(const std::string& text);

// ---- strings, printing and names ----

// A new pool string of these characters (room for them checked first).
int32_t Makestr(const std::string& text);
// What print prints, caught in the string pool and taken out again.
std::string Capture(const std::function<void()>& print);
// The table index of a name, entering it when new: "" is the null control
// sequence, one character its single-character entry.
int32_t Cs(const std::string& name);
// The table index of a name without entering it (an unknown name gives the
// undefined control sequence); one character is its single-character entry.
int32_t Lookup(const std::string& name);

// ---- nodes and token lists ----

// A list of one-word token nodes holding these tokens; its first node (0 when none).
int32_t Makelist(const std::vector<int32_t>& tokens);
// The node k links after p.
int32_t Nth(int32_t p, int32_t k);
// A stored token list: a reference node (count 0) in front of the list first.
int32_t Stored(int32_t first);
// A stored token list of one letter token per character of text.
int32_t Storedletters(const std::string& text);
// Links the nodes into a list in this order; its first node.
int32_t Chain(std::initializer_list<int32_t> nodes);
// A character node of font f.
int32_t Charnode(int32_t f, int32_t c);
// A noad (or any node) of this type and size: subtype 0, every other word 0.
int32_t Noad(int32_t type, int32_t size);
// A glue specification with these components and one owner (reference count 0).
int32_t Makespec(int32_t width, int32_t stretch, int32_t stretchorder, int32_t shrink, int32_t shrinkorder);

// ---- fonts and file names ----

// A font of seven parameters, all 0, with hyphen character '-' and no skew
// character, under the one-character name c; the newest font. Returns its number.
int32_t Makefont(char c);
// Puts name into Nameoffile (blanks behind it) and its length into
// Namelength, as the name packer leaves them for the file openers.
void Setfilename(const std::string& name);
// Compiles a font description with the project's compiler into the default
// font area, as Vokfonts/name.zol of the current directory.
void Compilefont(const std::string& name, const std::string& description);

// ---- input lines, tokens and a small command loop ----

// Puts text as a new line level, the way a read command's terminal line stands
// in the buffer (file name `name`, 17 for the terminal): once it is used up the
// scanner returns command 0, modifier 0. The line-end character is appended
// when it is a character.
void Pushline(const std::string& text, int32_t name = 17);
// One token as text: a control sequence as \name and a blank (the null one as
// "\ "), an active character as ~c, a match token as #, the end of a parameter
// text as ->, a parameter reference as #k, any other token as its character.
std::string Show(int32_t t);
// The tokens of the list from node p on, as Show shows them.
std::string Showlist(int32_t p);
// The tokens left on the current line, unexpanded, as Show shows them (a
// token backed up and read again from a list is not taken for the line's end).
std::string Rest();
// Expanded tokens up to the end-of-job command, as Show shows them.
std::string Collect();
// Back to the terminal line at the bottom: token lists read to the end are
// left (they go only when the next token is read); no other level may be left.
void Toline();
// The text followed by the end-of-job command as the terminal line, read
// through expansion, as Collect shows it.
std::string Expanded(const std::string& text);
// Defines name as a macro of command cmd from a parameter text and body
// written as in a definition: "#1.#2{body}".
void Def(const std::string& name, const std::string& text, int32_t cmd = vok::Cmdcall);
// Category codes a document would set first: braces, parameter character,
// math shift and an active tilde; lines end without an added character;
// errors scroll on, and the history is spotless as before main control.
void Documentcodes();
// Performs the text, then the end command, through a small command loop
// standing in for main control: prefixed commands, grouping, the after-
// assignment token, messages, show commands, case change and read streams.
// Letters and other characters come back as text, spaces as blanks when
// showspaces (else dropped), any other command as its code in angle brackets.
std::string Runcommands(const std::string& text, bool showspaces);

class Enginetest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The free functions above, for use inside a test body.
  void Setterminalline(const std::string& text) { vokharness::Setterminalline(text); }
  void Startengine() { vokharness::Startengine(); }

  // Replace standard input by these lines (each ended by a line end).
  // `final_lineend` false leaves the last line without one.
  void Feedterminal(const std::vector<std::string>& lines, bool final_lineend = true);
  // Everything written to standard output since SetUp (or Clearterminal).
  std::string Terminaltext();
  void Clearterminal();
  // Does the terminal text since SetUp (or Clearterminal) hold s?
  bool Printed(const std::string& s) { return Terminaltext().find(s) != std::string::npos; }

  // Open Logfile (closing it first when open) on a fresh temporary file as the engine's log: Logopened true,
  // Jobname set (so that no fatal stop tries to open another log),
  // Selector raised by 2 as opening the log does.
  void Openlog();
  // Everything written to the log so far.
  std::string Logtext();
  // Does the log so far hold s?
  bool Logged(const std::string& s) { return Logtext().find(s) != std::string::npos; }

  // Write or read a file of the test's directory (relative name).
  void Putfile(const std::string& name, const std::string& contents);
  std::string Getfile(const std::string& name);
  std::string Directory() const { return dir_; }

 private:
  std::string dir_;
  std::string olddir_;
  std::string outpath_;
  void* savedout_ = nullptr;   // the engine's terminal streams before the test
  void* savedin_ = nullptr;
  void* out_ = nullptr;
  void* in_ = nullptr;
  long outstart_ = 0;
};

}  // namespace vokharness
