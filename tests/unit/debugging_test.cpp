// The debugging dialogue: every request on a small input, the refusal of
// numbers outside the tables, the ends of the dialogue (a negative request,
// the end of the input, a character that starts no number), and its two
// callers, the D answer of the error dialogue and the fatal stops.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "harness.h"

#include "executive/debugging.h"
#include "foundation/display.h"
#include "foundation/errors.h"
#include "foundation/fileio.h"
#include "foundation/memory.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "foundation/strings.h"
#include "input/eqtb.h"
#include "input/savestack.h"
#include "output/fonts.h"
#include "platform/platform.h"

namespace {

using namespace vok;
using namespace vokharness;

constexpr int32_t Pt = 65536;

bool Endswith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

class Debugging : public vokharness::Enginetest {
 protected:
  void SetUp() override {
    Enginetest::SetUp();
    Parescapeprintchar() = '\\';
    Selector = Selectortermonly;
  }

  static std::string Prompt() { return Pooltext(1281); }

  // What the dialogue prints when standard input holds exactly `input`.
  std::string Debug(const std::string& input) {
    Feedterminal({input}, false);
    Println();
    Clearterminal();
    Debughelp();
    return Terminaltext();
  }

  // The dialogue's output for these answers, one per request read: each
  // prompt starts a line of its own, and a last prompt waits for the end.
  static std::string Answers(const std::vector<std::string>& answers) {
    std::string s;
    for (const std::string& a : answers) {
      s += Prompt() + a;
      if (a.empty() || a.back() != '\n') s += "\n";
    }
    return s + Prompt();
  }

  // The next byte of standard input after the dialogue.
  static int Nextbyte() { return platform::Readbyte(platform::Terminalin()); }

  static std::string Num(int32_t n) { return std::to_string(n); }
};

// A word whose halves are 2 and 259 (type 1, subtype 3): every view of it.
TEST_F(Debugging, MemoryWordsAndTheirHalves) {
  const int32_t r = Getnode(2);
  Linkhalf(Mem[r]) = 2;
  Infohalf(Mem[r]) = 259;
  // 2 * 65536 + 259 = 131331, 2.00395 as a scaled value; the ratio view is
  // a tiny denormal, 0.0; the bytes are 0, 2, 1, 3.
  EXPECT_EQ(Debug("1 " + Num(r) + " 2 " + Num(r) + " 3 " + Num(r) + " -1"),
            Answers({"131331 2.00395 0.0\n259=1:3;2 0:2:1:3", "259", "2"}));
}

TEST_F(Debugging, EquivalentsFontAndSaveStackWords) {
  Intval(Eqtb[Eqtbsize]) = 1065353216;          // the bits of 1.0 as a float
  Intval(Fontinfo[Fontmemsize]) = 1065353216;
  Intval(Savestack[Savecapacity]) = 5 * Pt;
  const std::string one = "1065353216 16256.0 1.0\n0=0:0;16256 63:128:0:0";
  EXPECT_EQ(Debug("4 " + Num(Eqtbsize) + " 5 " + Num(Fontmemsize) + " 6 " + Num(Savecapacity)),
            Answers({one, one, "327680 5.0 0.0\n0=0:0;5 0:5:0:0"}));
}

// Every number outside the table a request reads is refused with "?" and
// nothing is read there.
TEST_F(Debugging, IndicesOutsideTheTablesAreRefused) {
  struct Case {
    int32_t request, n;
  };
  const Case cases[] = {{1, -1}, {1, 65001}, {1, 70000}, {2, 65001}, {3, -5},
                        {4, 0},  {4, Eqtbsize + 1},      {5, -1},    {5, Fontmemsize + 1},
                        {6, -1}, {6, Savecapacity + 1},  {7, 65001}, {7, -1},
                        {8, 65001}, {9, 65001},          {10, -1},   {10, Strptr},
                        {14, Buffercapacity + 1},        {15, 65001}, {15, -2}};
  for (const Case& c : cases) {
    EXPECT_EQ(Debug(Num(c.request) + " " + Num(c.n)), Answers({"?"})) << c.request << " " << c.n;
  }
  // The last words of Mem are inside.
  Infohalf(Mem[Memtopword]) = 77;
  EXPECT_EQ(Debug("2 65000"), Answers({"77"}));
}

// Request 7 takes its limits from the box parameters; request 8 shows
// every level and up to 10000 nodes of each list.
TEST_F(Debugging, BoxesAndBareLists) {
  const int32_t b = Newnullbox();
  Width(b) = 10 * Pt;
  Listptr(b) = static_cast<Halfword>(Newrule());
  Link(b) = static_cast<Halfword>(Newrule());
  Link(Link(b)) = static_cast<Halfword>(Newrule());
  Parboxdepthlimit() = 0;
  Parboxbreadthlimit() = 2;
  const std::string box = "\\hbox(0.0+0.0)x10.0";
  const std::string rule = "\\rule(*+*)x*";
  EXPECT_EQ(Debug("7 " + Num(b) + " 8 " + Num(b)),
            Answers({"\n" + box + " []\n" + rule + "\netc.\n",
                     "\n" + box + "\n." + rule + "\n" + rule + "\n" + rule}));
  EXPECT_EQ(Breadthmax, 10000);
  EXPECT_EQ(Depththresho, 64990 - Poolptr);
}

TEST_F(Debugging, TokenListsAndStrings) {
  const int32_t p = Makelist({Cmdletter * 256 + 'a', Cmdletter * 256 + 'b', Cmdotherchar * 256 + '!'});
  const int32_t s = Makestr("xyz");
  EXPECT_EQ(Debug("9 " + Num(p) + " 10 " + Num(s) + " 10 65"), Answers({"ab!", "xyz", "A"}));
}

TEST_F(Debugging, MemoryCheckAndSearch) {
  Checkmem(false);  // the state the next check compares with
  const int32_t q = Getavail();
  const int32_t r = Getnode(2);
  Link(q) = static_cast<Halfword>(r);
  // A healthy memory: request 11 with 1 lists the words that became busy
  // since the check above; with 0 it prints nothing. Each check is the
  // reference of the next, so the last finds nothing new.
  const std::string heading = std::string(1, '\n') + Pooltext(303);
  std::string newly = heading;
  for (int32_t w : {r, r + 1, q}) newly.append(" ").append(Num(w));
  EXPECT_EQ(Debug("11 1 11 0 11 1 12 " + Num(r)),
            Answers({newly, "", heading, std::string(1, '\n') + Pooltext(304) + Num(q) + ")"}));
}

TEST_F(Debugging, CommandNames) {
  struct Case {
    int32_t cmd, chr;
    std::string shown;
  };
  const Case cases[] = {
      {Cmdaligntab, 256, Escaped(895)},
      {Cmdaligntab, '&', Pooltext(899) + "&"},
      {Cmdsetfont, 0, Pooltext(1223) + Pooltext(Fontname[0])},
      {120, 7, Pooltext(565)},
      {255, 0, Pooltext(565)},
      // a font number beyond the font tables, and numbers that are no
      // command code or modifier
      {Cmdsetfont, Fontmax + 1, "?"},
      {Cmdsetfont, 65535, "?"},
      {256, 0, "?"},
      {-1, 0, "?"},
      {Cmdrelax, 65536, "?"},
      {Cmdrelax, -1, "?"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Debug("13 " + Num(c.cmd) + " " + Num(c.chr)), Answers({c.shown})) << c.cmd << " " << c.chr;
  }
}

TEST_F(Debugging, BufferContents) {
  Buffer[0] = 'a';
  Buffer[1] = 'b';
  Buffer[2] = 1;  // printed in its printable form
  EXPECT_EQ(Debug("14 2 14 -1 14 0"), Answers({"ab^^A", "", "a"}));
}

TEST_F(Debugging, ShortDisplayStartsFromTheNullFont) {
  const int32_t p = Chain({Charnode(0, 'a'), Newglue(Gluestretchorder1), Newrule(), Charnode(0, 'b')});
  Fontinshortd = 3;  // unless reset, the null font's name would come first
  EXPECT_EQ(Debug("15 " + Num(p)), Answers({"a |b"}));
  EXPECT_EQ(Fontinshortd, 0);
  // A link beyond the memory ends the display.
  const int32_t c = Charnode(0, 'z');
  Link(c) = 65535;
  EXPECT_EQ(Debug("15 " + Num(c)), Answers({"z"}));
}

TEST_F(Debugging, PanickingSwitches) {
  ASSERT_FALSE(Panicking);
  Debug("16 0");
  EXPECT_TRUE(Panicking);
  Debug("16 0 16 5");
  EXPECT_TRUE(Panicking);
  Debug("16 -3");
  EXPECT_FALSE(Panicking);
}

// A request above 16 prints "?" after taking its argument: the 3 below
// is not read as a request (which would show another prompt).
TEST_F(Debugging, UnknownRequestsTakeTheirArgument) {
  EXPECT_EQ(Debug("17 5 99 3 -1"), Answers({"?", "?"}));
}

TEST_F(Debugging, WaysTheDialogueEnds) {
  // 0 asks again; a negative request leaves and the rest of its line stays.
  EXPECT_EQ(Debug("0 0 -1\nX"), Answers({"", ""}));
  EXPECT_EQ(Nextbyte(), '\n');
  // The end of the input before a request, before its argument, and before
  // the modifier of request 13.
  EXPECT_EQ(Debug(""), Prompt());
  EXPECT_EQ(Debug("  \n "), Prompt());
  EXPECT_EQ(Debug("16"), Prompt());
  EXPECT_FALSE(Panicking);
  EXPECT_EQ(Debug("13 4\n"), Prompt());
  // A character that starts no number ends the dialogue and stays unread.
  EXPECT_EQ(Debug("x 1"), Prompt());
  EXPECT_EQ(Nextbyte(), 'x');
  EXPECT_EQ(Debug("- 1"), Prompt());
}

TEST_F(Debugging, NumberSyntax) {
  const int32_t r = Getnode(2);
  Infohalf(Mem[r]) = 5;
  Infohalf(Mem[r + 1]) = 6;
  // Blanks, tabs and line ends between the numbers, and signs.
  EXPECT_EQ(Debug("\t+2\n\n " + Num(r) + "\r\n2 +" + Num(r + 1) + " -7"), Answers({"5", "6"}));
  // Beyond 32 bits a number keeps its largest magnitude.
  EXPECT_EQ(Debug("2 99999999999 2 -99999999999"), Answers({"?", "?"}));
  EXPECT_EQ(Debug("99999999999 1"), Answers({"?"}));
}

// The D answer runs the dialogue; afterwards the error dialogue asks again
// and the empty rest of the line after the -1 is its answer: proceed.
TEST_F(Debugging, TheDebugAnswerOfTheErrorDialogue) {
  const int32_t r = Getnode(2);
  Infohalf(Mem[r]) = 42;
  Interaction = Interactionerrorstop;
  History = Historyspotless;
  Feedterminal({"d", "2 " + Num(r), "-1"});
  Printnl(262);
  Print(Makestr("Trouble"));
  Help(Makestr("a help line"));
  Error();
  EXPECT_EQ(History, Historyerror);
  const std::string t = Terminaltext();
  EXPECT_TRUE(Endswith(t, Pooltext(264) + Prompt() + "42\n" + Prompt() + "\n" + Pooltext(264))) << t;
  EXPECT_EQ(Nextbyte(), platform::Endoffile);
}

TEST_F(Debugging, FatalStopsAboveBatchRunIt) {
  const int32_t r = Getnode(2);
  Infohalf(Mem[r]) = 42;
  Openlog();
  Interaction = Interactionscroll;
  Feedterminal({"2 " + Num(r), "-1"});
  const int32_t help = Makestr("a help line");
  EXPECT_THROW(Fatalerror(help), Jumpoutsignal);
  EXPECT_EQ(History, Historyfatal);
  const std::string answer = Prompt() + "42\n" + Prompt();
  EXPECT_TRUE(Endswith(Terminaltext(), answer)) << Terminaltext();
  EXPECT_TRUE(Endswith(Logtext(), answer)) << Logtext();

  // In batch interaction there is no dialogue and nothing is read.
  Startengine();
  Openlog();
  Interaction = Interactionbatch;
  Selector = Selectorlogonly;
  Feedterminal({"2 " + Num(r), "-1"});
  EXPECT_THROW(Fatalerror(help), Jumpoutsignal);
  EXPECT_FALSE(Logged(Prompt()));
  EXPECT_EQ(Nextbyte(), '2');
}

}  // namespace
