// Extensions and the whatsits at ship-out: the nodes that \openout,
// \write, \closeout, \special and \setlanguage leave, the stream numbers
// as stored, the immediate forms, language changes in paragraphs, the
// write streams opened, written and closed (immediately, at ship-out, in
// leader boxes, at the end of the job), where a write's text goes and when
// it is expanded, unbalanced write texts, and the special commands in the
// page output file.
//
// Most tests put one terminal line in the buffer and run Maincontrol on
// it; once the line is used up the engine asks the terminal, which has no
// more input, and the run stops through Jumpout. What was built, printed
// or written is read afterwards.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "dvipages.h"
#include "executive/maincontrol.h"
#include "executive/programbody.h"
#include "foundation/errors.h"
#include "foundation/fileio.h"
#include "foundation/lists.h"
#include "foundation/memory.h"
#include "foundation/nest.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "foundation/strings.h"
#include "input/eqtb.h"
#include "input/filenames.h"
#include "output/dvi.h"
#include "output/shipout.h"
#include "output/specials.h"

using namespace vok;
using namespace vokharness;
using namespace dvipages;

namespace {

class Extensions : public Dvitest {
 protected:
  void SetUp() override {
    Dvitest::SetUp();
    Documentcodes();  // braces, #; lines end without a character; scroll
    Parescapeprintchar() = '\\';
    Equiv(Curfontloc) = static_cast<Halfword>(Roman);
  }
  void TearDown() override {
    for (int32_t k = 0; k < 16; ++k)
      if (platform::Isopen(Writefile[k])) platform::Close(Writefile[k]);
    Dvitest::TearDown();
  }

  // Runs main control on the line; it ends in \relax so that a number at
  // its end is complete.
  static void Run(const std::string& line) {
    vokharness::Setterminalline(line + "\\relax");
    EXPECT_THROW(Maincontrol(), Jumpoutsignal) << line;
  }
  static void Startvertical() {
    Pushnest();
    Mode() = Modeinnervertical;
    Prevdepth() = Ignoredepth;
  }
  static void Starthorizontal(int32_t mode = Modehorizontal) {
    Pushnest();
    Mode() = mode;
    Spacefactor() = 1000;
    Auxlanguage() = 0;
  }

  // The nodes of the current list.
  static std::vector<int32_t> Nodes() {
    std::vector<int32_t> v;
    for (int32_t p = Link(Head()); p != Nullpointer; p = Link(p)) v.push_back(p);
    return v;
  }
  static std::string Str(int32_t s) { return Capture([&] { Print(s); }); }

  // What a file of the directory holds now (its stream's buffer flushed).
  std::string Contents(const std::string& name) {
    for (int32_t k = 0; k < 16; ++k)
      if (platform::Isopen(Writefile[k])) std::fflush(static_cast<std::FILE*>(Writefile[k].handle));
    return Getfile(name);
  }
  bool Exists(const std::string& name) { return std::filesystem::exists(Directory() + "/" + name); }
  // Is s a whole line of the log (of the terminal)?
  bool Logline(const std::string& s) { return Has("\n" + Logtext(), "\n" + s + "\n"); }
  bool Termline(const std::string& s) { return Has("\n" + Terminaltext(), "\n" + s + "\n"); }
  static bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  }
};

// ---- the nodes ----

TEST_F(Extensions, EachCommandLeavesItsWhatsit) {
  Startvertical();
  Run("\\def\\a{AB}\\openout 3 = notes.txt \\write-1{\\a b}\\closeout 2 \\special{\\a x}");
  const std::vector<int32_t> n = Nodes();
  ASSERT_EQ(n.size(), 4u);
  for (int32_t p : n) EXPECT_EQ(Nodetype(p), Whatsitnode);

  EXPECT_EQ(Subtype(n[0]), Opennode);
  EXPECT_EQ(Writestream(n[0]), 3);
  EXPECT_EQ(Str(Openname(n[0])), "notes");
  EXPECT_EQ(Str(Openext(n[0])), ".txt");
  EXPECT_EQ(Openarea(n[0]), Emptystring);

  EXPECT_EQ(Subtype(n[1]), Writenode);
  EXPECT_EQ(Writestream(n[1]), 17);
  EXPECT_EQ(Showlist(Link(Writetokens(n[1]))), "\\a b");  // not expanded yet
  EXPECT_EQ(Tokenrefcount(Writetokens(n[1])), 0);

  EXPECT_EQ(Subtype(n[2]), Closenode);
  EXPECT_EQ(Writestream(n[2]), 2);
  EXPECT_EQ(Writetokens(n[2]), Nullpointer);

  EXPECT_EQ(Subtype(n[3]), Specialnode);
  EXPECT_EQ(Writestream(n[3]), 0);
  EXPECT_EQ(Showlist(Link(Writetokens(n[3]))), "ABx");  // expanded when read
  EXPECT_EQ(History, Historyfatal);  // only the end of the terminal input
}

// Streams of write and close: above 15 is 16, negative is 17.
TEST_F(Extensions, StreamNumbersOfWriteAndClose) {
  const struct {
    const char* number;
    int32_t stored;
  } cases[] = {{"0", 0}, {"15", 15}, {"16", 16}, {"20", 16}, {"-1", 17}, {"-100", 17}};
  for (const auto& c : cases) {
    Startvertical();
    Run(std::string("\\write") + c.number + "{}\\closeout" + c.number);
    const std::vector<int32_t> n = Nodes();
    ASSERT_EQ(n.size(), 2u) << c.number;
    EXPECT_EQ(Writestream(n[0]), c.stored) << c.number;
    EXPECT_EQ(Writestream(n[1]), c.stored) << c.number;
    Popnest();
  }
}

// An open needs a stream 0..15: 16 is reported and stream 0 is used.
TEST_F(Extensions, AnOpenToStreamSixteenIsAnErrorAndUsesZero) {
  Startvertical();
  Run("\\openout16=x");
  const std::vector<int32_t> n = Nodes();
  ASSERT_EQ(n.size(), 1u);
  EXPECT_EQ(Writestream(n[0]), 0);
  EXPECT_TRUE(Logged("! Family or stream number out of range (16).")) << Logtext();
}

// ---- the immediate form ----

TEST_F(Extensions, ImmediateStreamOperationsLeaveNoNode) {
  Startvertical();
  Run("\\def\\a{AB}\\immediate\\openout2=imm \\immediate\\write2{\\a}\\immediate\\closeout2");
  EXPECT_EQ(Link(Head()), Nullpointer);
  EXPECT_EQ(Tail(), Head());
  EXPECT_FALSE(Writeopen[2]);
  EXPECT_EQ(Contents("imm.vok"), "AB\n");  // the default extension
}

// Before a special, a language change or any other command the prefix is
// ignored and the command performed as usual.
TEST_F(Extensions, ImmediateBeforeOtherCommandsIsIgnored) {
  Starthorizontal(Modeinnerhorizontal);
  Run("\\immediate\\special{s}\\immediate\\setlanguage5\\immediate\\kern1pt");
  const std::vector<int32_t> n = Nodes();
  ASSERT_EQ(n.size(), 3u);
  EXPECT_EQ(Subtype(n[0]), Specialnode);
  EXPECT_EQ(Subtype(n[1]), Languagenode);
  EXPECT_EQ(Nodetype(n[2]), Kernnode);
  EXPECT_EQ(History, Historyfatal);  // no error before the end of the input
  EXPECT_FALSE(Logged("! You can't"));
}

// ---- languages ----

TEST_F(Extensions, SetlanguageInAHorizontalListRecordsTheLanguage) {
  const struct {
    const char* line;
    int32_t language, left, right;
  } cases[] = {
      {"\\lefthyphenmin=2 \\righthyphenmin=3 \\setlanguage7", 7, 2, 3},
      {"\\lefthyphenmin=0 \\righthyphenmin=100 \\setlanguage255", 255, 1, 63},
      {"\\lefthyphenmin=-5 \\righthyphenmin=63 \\setlanguage256", 0, 1, 63},
      {"\\lefthyphenmin=1 \\righthyphenmin=62 \\setlanguage-3", 0, 1, 62},
  };
  for (const auto& c : cases) {
    for (int32_t mode : {Modehorizontal, Modeinnerhorizontal}) {
      Starthorizontal(mode);
      Auxlanguage() = 9;
      Run(c.line);
      const std::vector<int32_t> n = Nodes();
      ASSERT_EQ(n.size(), 1u) << c.line;
      EXPECT_EQ(Subtype(n[0]), Languagenode);
      EXPECT_EQ(Langnumber(n[0]), c.language) << c.line;
      EXPECT_EQ(Langleftmin(n[0]), c.left) << c.line;
      EXPECT_EQ(Langrightmin(n[0]), c.right) << c.line;
      EXPECT_EQ(Auxlanguage(), c.language) << c.line;
      Popnest();
    }
  }
}

TEST_F(Extensions, SetlanguageOutsideHorizontalModeIsAnError) {
  const struct {
    int32_t mode;
    const char* name;
  } cases[] = {{Modeinnervertical, "internal vertical"}, {Modevertical, "vertical"},
               {Modeinnermath, "math"}, {Modemath, "display math"}};
  for (const auto& c : cases) {
    Pushnest();
    Mode() = c.mode;
    Aux().intval = 0;
    Run("\\setlanguage");
    EXPECT_EQ(Link(Head()), Nullpointer) << c.name;
    EXPECT_TRUE(Logline(std::string("! You can't use `\\setlanguage' in ") + c.name + " mode."))
        << Logtext();
    Popnest();
  }
}

// In a paragraph a character records a change of \language before it; the
// set-language command records one every time.
TEST_F(Extensions, LanguageChangesInAParagraph) {
  Starthorizontal();
  Run("\\lefthyphenmin=2 \\righthyphenmin=4 \\language=3 ae\\language=3 a \\language=300 "
      "e\\setlanguage0 a\\righthyphenmin=5 \\language=4 \\kern1pt\\language=5 a");
  std::string seen;
  for (int32_t p : Nodes()) {
    if (p >= Himemmin) {
      seen += static_cast<char>(Character(p));
    } else if (Nodetype(p) == Whatsitnode) {
      EXPECT_EQ(Subtype(p), Languagenode);
      seen += "[" + std::to_string(Langnumber(p)) + "," + std::to_string(Langleftmin(p)) + "," +
              std::to_string(Langrightmin(p)) + "]";
    } else if (Nodetype(p) == Kernnode) {
      seen += "k";
    }
  }
  EXPECT_EQ(seen, "[3,2,4]aea[0,2,4]e[0,2,4]ak[5,2,5]a");
  EXPECT_EQ(Auxlanguage(), 5);
}

// ---- where a write's text goes ----

TEST_F(Extensions, WritesToStreamsThatAreNotOpen) {
  Run("\\immediate\\write16{both}\\immediate\\write 5{unopened}\\immediate\\write-1{log only}");
  EXPECT_TRUE(Logline("both")) << Logtext();
  EXPECT_TRUE(Logline("unopened"));
  EXPECT_TRUE(Logline("log only"));
  EXPECT_TRUE(Termline("both")) << Terminaltext();
  EXPECT_TRUE(Termline("unopened"));
  EXPECT_FALSE(Termline("log only"));
}

// Stream 17 is sent to the log only when both would get it; otherwise it
// goes where the selector points.
TEST_F(Extensions, ANegativeStreamFollowsTheSelectorWhenItIsNotBoth) {
  for (int32_t s : {Selectorlogonly, Selectortermonly}) {
    Clearterminal();
    Openlog();
    Selector = s;
    Startvertical();
    Run("\\write-1{minus}");
    const int32_t p = Link(Head());
    ASSERT_NE(p, Nullpointer);
    Selector = s;
    Writeout(p);
    EXPECT_EQ(Logline("minus"), s == Selectorlogonly);
    EXPECT_EQ(Termline("minus"), s == Selectortermonly);
    EXPECT_EQ(Selector, s);
    Popnest();
  }
}

// ---- when a write's text is expanded ----

// At ship-out, with the meanings of that moment and with no mode; the
// mode is back afterwards.
TEST_F(Extensions, DeferredWritesAreExpandedAtShipOut) {
  Run("\\def\\a{one}\\setbox1\\hbox{\\write16{[\\a:\\ifhmode h\\fi\\ifvmode v\\fi\\ifmmode m\\fi\\ifinner "
      "i\\fi]}}\\def\\a{two}\\shipout\\box1 \\ifvmode\\immediate\\write16{[vertical]}\\fi");
  EXPECT_TRUE(Logline("[two:]")) << Logtext();
  EXPECT_TRUE(Logline("[vertical]"));
  EXPECT_FALSE(Logline("[one:]"));
}

TEST_F(Extensions, ImmediateWritesAreExpandedWithNoModeToo) {
  Starthorizontal(Modeinnerhorizontal);
  Run("\\immediate\\write16{[\\ifhmode h\\else none\\fi]}\\immediate\\write16{[\\ifinner i\\fi]}");
  EXPECT_TRUE(Logline("[none]")) << Logtext();
  EXPECT_TRUE(Logline("[]"));
  EXPECT_EQ(Mode(), Modeinnerhorizontal);
}

// ---- opening and closing ----

TEST_F(Extensions, OpeningAgainClosesTheOldFileAndClosingTwiceDoesNothing) {
  Run("\\immediate\\openout1=first \\immediate\\write1{a}\\immediate\\openout1=second.txt "
      "\\immediate\\write1{b}\\immediate\\closeout1 \\immediate\\closeout1 \\immediate\\closeout9 "
      "\\immediate\\closeout16 \\immediate\\write1{c}");
  EXPECT_FALSE(platform::Isopen(Writefile[1]));
  EXPECT_FALSE(Writeopen[1]);
  EXPECT_EQ(Contents("first.vok"), "a\n");
  EXPECT_EQ(Contents("second.txt"), "b\n");
  EXPECT_TRUE(Logline("c"));  // the stream is closed: the terminal and log get it
}

TEST_F(Extensions, DeferredOpenWriteAndCloseHappenAtShipOut) {
  Run("\\def\\a{x}\\setbox1\\hbox{\\openout4=later \\write4{\\a}\\closeout4}\\def\\a{y}");
  EXPECT_FALSE(Exists("later.vok"));
  Run("\\shipout\\box1");
  EXPECT_FALSE(Writeopen[4]);
  EXPECT_EQ(Contents("later.vok"), "y\n");
}

// A name that cannot be opened is asked for again; below scroll
// interaction that is a fatal stop.
TEST_F(Extensions, AFileThatCannotBeOpenedIsAskedForAgain) {
  Feedterminal({"good"});
  Run("\\immediate\\openout3=nodir/bad \\immediate\\write3{ok}");
  EXPECT_TRUE(Printed("! Cannot write to the file `nodir/bad.vok'.")) << Terminaltext();
  EXPECT_TRUE(Printed("Please type a different write-stream file name: "));
  EXPECT_TRUE(Writeopen[3]);
  EXPECT_EQ(Contents("good.vok"), "ok\n");

  Interaction = Interactionnonstop;
  Run("\\immediate\\openout4=nodir/bad");
  EXPECT_FALSE(Writeopen[4]);
  EXPECT_TRUE(Logged(Pooltext(790))) << Logtext();
}

// The end of the job closes every stream still open.
TEST_F(Extensions, TheEndOfTheJobClosesTheStreams) {
  Run("\\immediate\\openout0=zero \\immediate\\openout15=fifteen \\immediate\\write15{last}");
  ASSERT_TRUE(platform::Isopen(Writefile[15]));
  Closefilesan();
  EXPECT_FALSE(platform::Isopen(Writefile[0]));
  EXPECT_FALSE(platform::Isopen(Writefile[15]));
  EXPECT_EQ(Getfile("zero.vok"), "");
  EXPECT_EQ(Getfile("fifteen.vok"), "last\n");
}

// ---- unbalanced write texts ----

// A text that expands to more right braces than left ones ends early; the
// rest up to its end is skipped.
TEST_F(Extensions, AWriteTextWithTooManyRightBraces) {
  Run("\\def\\r{\\iffalse{\\fi}}\\immediate\\write16{ab\\r cd}\\immediate\\write16{next}");
  EXPECT_TRUE(Logline("! " + Pooltext(1294) + ".")) << Logtext();
  EXPECT_TRUE(Logline(Pooltext(1295) + "\n" + Pooltext(1009)));
  EXPECT_TRUE(Logline("ab"));
  EXPECT_FALSE(Logline("abcd"));
  EXPECT_TRUE(Logline("next"));  // the input goes on after the write
}

// One with more left braces runs into the write's end marker, which is a
// runaway: the marker is seen as a space and put back, a right brace is
// inserted, and the text is written.
TEST_F(Extensions, AWriteTextWithTooManyLeftBraces) {
  Run("\\def\\l{\\iftrue{\\else}\\fi}\\immediate\\write16{ab\\l cd}\\immediate\\write16{next}");
  EXPECT_TRUE(Logline("Runaway text?\nab{cd}")) << Logtext();
  EXPECT_TRUE(Logline("! A forbidden control sequence was met while scanning text of \\write."));
  EXPECT_TRUE(Logline("ab{cd} "));  // the end marker was read as a space
  EXPECT_FALSE(Logged(Pooltext(1294)));
  EXPECT_TRUE(Logline("next"));
}

// ---- specials ----

// A special of text s.
int32_t Makespecial(const std::string& s) {
  const int32_t p = Getnode(Writenodesize);
  Nodetype(p) = Whatsitnode;
  Subtype(p) = Specialnode;
  Writestream(p) = 0;
  Writetokens(p) = static_cast<Halfword>(Storedletters(s));
  return p;
}
// A write of text s to stream j.
int32_t Makewrite(int32_t j, const std::string& s) {
  const int32_t p = Getnode(Writenodesize);
  Nodetype(p) = Whatsitnode;
  Subtype(p) = Writenode;
  Writestream(p) = static_cast<Halfword>(j);
  Writetokens(p) = static_cast<Halfword>(Storedletters(s));
  return p;
}

// The reader is moved to the special's position first, in both kinds of
// list, even with nothing else output there.
TEST_F(Extensions, SpecialsAreWrittenWhereTheyStand) {
  const int32_t inner = Vbox(Chain({Kern(4 * Pt), Makespecial("down")}), 0, 10 * Pt, 0);
  const int32_t page = Hbox(Chain({Kern(5 * Pt), Makespecial("ab"), Kern(3 * Pt), Makespecial("c"), inner}),
                            20 * Pt, 2 * Pt, 0);
  const File f = Shiponly(page);
  ASSERT_EQ(f.error, "");
  ASSERT_EQ(f.pages.size(), 1u);
  const std::vector<Special>& s = f.pages[0].specials;
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0].text, "ab");
  EXPECT_EQ(s[0].h, 5 * Pt);
  EXPECT_EQ(s[0].v, 2 * Pt);  // the page box's baseline
  EXPECT_EQ(s[1].text, "c");
  EXPECT_EQ(s[1].h, 8 * Pt);
  EXPECT_EQ(s[1].v, 2 * Pt);
  // The vbox's top edge is its height above the baseline: 2pt - 10pt.
  EXPECT_EQ(s[2].text, "down");
  EXPECT_EQ(s[2].h, 8 * Pt);
  EXPECT_EQ(s[2].v, -8 * Pt + 4 * Pt);
  // The first special is preceded by a move right and a move down.
  const std::vector<Command>& c = f.pages[0].commands;
  size_t k = 0;
  while (c[k].at != s[0].at) ++k;
  ASSERT_GE(k, 2u);
  EXPECT_EQ(c[k - 2].op, Opright1 + 2);  // 5pt needs three bytes
  EXPECT_EQ(c[k - 2].arg, 5 * Pt);
  EXPECT_EQ(c[k - 1].op, Opdown1 + 2);
  EXPECT_EQ(c[k - 1].arg, 2 * Pt);
}

// The length decides the form: one byte up to 255 characters, four bytes
// from 256.
TEST_F(Extensions, SpecialLengthsOneOrFourBytes) {
  const std::string t255(255, 'a'), t256(256, 'b');
  const File f = Shiponly(Hbox(Chain({Makespecial(t255), Makespecial(t256), Makespecial("")})));
  ASSERT_EQ(f.error, "");
  const std::vector<Special>& s = f.pages[0].specials;
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0].op, Opxxx1);
  EXPECT_EQ(s[0].text, t255);
  EXPECT_EQ(static_cast<uint8_t>(f.bytes[static_cast<size_t>(s[0].at) + 1]), 255);
  EXPECT_EQ(s[1].op, Opxxx4);
  EXPECT_EQ(s[1].text, t256);
  EXPECT_EQ(f.bytes.substr(static_cast<size_t>(s[1].at) + 1, 4), std::string("\0\0\1\0", 4));
  EXPECT_EQ(s[2].op, Opxxx1);
  EXPECT_EQ(s[2].text, "");
  EXPECT_EQ(s[1].at, s[0].at + 2 + 255);
  EXPECT_EQ(s[2].at, s[1].at + 5 + 256);
  EXPECT_EQ(Poolptr, Strstart[Strptr]);  // nothing is left in the pool
}

// Inside leaders a special is written once for every copy of the box,
// while a write is not performed at all.
TEST_F(Extensions, LeaderBoxesRepeatSpecialsButNotWrites) {
  const int32_t leaderbox = Hbox(Chain({Makespecial("s"), Makewrite(16, "inside")}), 10 * Pt, 0, 0);
  const int32_t page = Hbox(Chain({Leaders(Alignedleaders, 30 * Pt, leaderbox), Makewrite(16, "outside")}),
                            30 * Pt, 0, 0);
  const File f = Shiponly(page);
  ASSERT_EQ(f.error, "");
  const std::vector<Special>& s = f.pages[0].specials;
  ASSERT_EQ(s.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(s[static_cast<size_t>(k)].text, "s");
    EXPECT_EQ(s[static_cast<size_t>(k)].h, k * 10 * Pt);
  }
  EXPECT_FALSE(Logged("inside")) << Logtext();
  EXPECT_TRUE(Logline("outside"));
}

// A special that fills the string pool is a fatal overflow.
TEST_F(Extensions, ASpecialThatFillsThePoolIsAnOverflow) {
  const int32_t p = Makespecial("abcde");
  Curh = Dvih;
  Curv = Dviv;
  Poolptr = Poolcapacity - 3;
  Strstart[Strptr] = Poolptr;
  EXPECT_THROW(Specialout(p), Jumpoutsignal);
  EXPECT_TRUE(Logline("! Vok-Lum capacity exceeded, sorry [string pool size=" +
                      std::to_string(Poolcapacity - Initpoolptr) + "]."))
      << Logtext();
}

// ---- the whatsits' memory ----

// A list of every kind of whatsit made by the commands goes back to the
// free memory whole; its copy shares the token lists.
TEST_F(Extensions, WhatsitListsAreCopiedAndFreed) {
  const int32_t var = Varused, dyn = Dynused;
  Startvertical();
  Run("\\openout1=x \\write2{abc}\\closeout3 \\special{d}\\immediate\\write16{}");
  const int32_t list = Link(Head());
  Popnest();
  Starthorizontal(Modeinnerhorizontal);
  Run("\\setlanguage4");
  const int32_t lang = Link(Head());
  Popnest();
  ASSERT_NE(list, Nullpointer);
  ASSERT_EQ(Link(Nth(list, 3)), Nullpointer);  // open, write, close, special
  Link(Nth(list, 3)) = static_cast<Halfword>(lang);
  const int32_t write = Writetokens(Nth(list, 1)), special = Writetokens(Nth(list, 3));

  const int32_t copy = Copynodelist(list);
  EXPECT_EQ(Tokenrefcount(write), 1);
  EXPECT_EQ(Tokenrefcount(special), 1);
  EXPECT_EQ(Writetokens(Nth(copy, 1)), write);
  EXPECT_EQ(Writestream(Nth(copy, 2)), 3);
  EXPECT_EQ(Openname(copy), Openname(list));
  EXPECT_EQ(Langnumber(Nth(copy, 4)), 4);
  Flushnodelis(list);
  EXPECT_EQ(Tokenrefcount(write), 0);
  Flushnodelis(copy);
  EXPECT_EQ(Varused, var);
  EXPECT_EQ(Dynused, dyn);
}

}  // namespace
