// Paragraphs and list items: the start of a paragraph (its glue, its
// indentation box, the hyphenation settings packed into Prevgraf, the
// paragraph-start tokens), the indentation commands in horizontal and math
// mode, vertical commands met in horizontal mode, the end of a paragraph,
// insertions and adjustments, marks, penalties, removing the last item,
// unpacking box registers, italic corrections, discretionaries with their
// checks, and accents over upright and slanted fonts.
//
// Most tests set up the list they want with Pushnest, put one terminal
// line in the buffer and run Maincontrol; once the line is used up the
// engine asks the terminal, which has no input in batch interaction, and
// the run stops through Jumpout. The lists built so far are then read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "executive/maincontrol.h"
#include "executive/paragraphs.h"
#include "foundation/errors.h"
#include "foundation/memory.h"
#include "foundation/nest.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "foundation/strings.h"
#include "input/commands.h"
#include "input/eqtb.h"
#include "input/inputstack.h"
#include "input/savestack.h"
#include "output/fonts.h"
#include "builders/hyphenation.h"
#include "builders/pagebuilder.h"
#include "executive/primitives.h"
#include "harness.h"

using namespace vok;
using namespace vokharness;

namespace {

constexpr int32_t Pt = 65536;
constexpr int32_t Unit = 640;  // one unit of the fixture font roman at 10pt

// A font whose dimensions are whole scaled points (8pt design size, 2^19
// units per design size), with slant 0.25 and x-height 400000sp: A is the
// accent, B a taller accentee and C one of the x-height.
const char* const Slantedfont = R"(designsize 8
units 524288
param slant 0.25
param xheight 400000
char A width 300001 height 400000
char B width 500000 height 600000
char C width 100000 height 400000
)";

class Paragraphs : public vokharness::Enginetest {
 protected:
  void SetUp() override {
    vokharness::Enginetest::SetUp();
    std::filesystem::create_directory("Vokfonts");
    std::filesystem::copy_file(std::string(VOK_FONT_DIR) + "/roman.zol", "Vokfonts/roman.zol");
    Compilefont("slanted", Slantedfont);
    Settings();
  }
  void Settings() {
    Documentcodes();                 // braces; lines end without a character
    Parescapeprintchar() = '\\';
    Interaction = Interactionbatch;  // no dialogue; the end of the line stops the run
    Selector = Selectornoprint;
    Openlog();                       // a fresh log, the log only
    History = Historyspotless;
    Parnewfonthyphenchar() = '-';
  }
  void Restart() {
    Startengine();
    Settings();
  }

  // Loads roman at its design size and makes it the current font.
  int32_t Useroman() {
    const int32_t f = Readfontinfo(Singlebase + 'F', Makestr("roman"), Emptystring, -1000);
    EXPECT_NE(f, Nullfont);
    Equiv(Curfontloc) = static_cast<Halfword>(f);
    return f;
  }

  // A paragraph (inner: the list of a horizontal box) inside the outer list.
  static void Starthorizontal(bool inner = false) {
    Pushnest();
    Mode() = inner ? Modeinnerhorizontal : Modehorizontal;
    Spacefactor() = 1000;
    Auxlanguage() = 0;
  }
  static void Startvertical() {
    Pushnest();
    Mode() = Modeinnervertical;
    Prevdepth() = Ignoredepth;
  }
  static void Startmath() {
    Pushnest();
    Mode() = Modeinnermath;
    Aux().intval = 0;
  }

  // The line ends in \relax, so that a number or a word at its end is
  // complete before the line is used up.
  static void Run(const std::string& line) {
    vokharness::Setterminalline(line + "\\relax");
    EXPECT_THROW(Maincontrol(), Jumpoutsignal) << line;
  }

  // A list as text: characters as themselves, [X] a ligature of X, k<sp>
  // a kern and g<sp> glue (with /subtype when not 0), p<n> a penalty,
  // box(shift){list} a box (vbox for a vertical one; the width is left
  // out, it is the packager's), rule, mark, ins<n>{list}, adjust{list},
  // disc{pre}{post}/count, noad.
  static std::string Text(int32_t p) {
    std::string out;
    for (; p != Nullpointer; p = Link(p)) {
      if (!out.empty()) out += ' ';
      if (p >= Himemmin) {
        out += Charname(Character(p));
        continue;
      }
      const std::string st = Subtype(p) != 0 ? "/" + std::to_string(Subtype(p)) : "";
      switch (Nodetype(p)) {
        case Hboxnode:
        case Vboxnode:
          out += Nodetype(p) == Hboxnode ? "box" : "vbox";
          if (Shiftamount(p) != 0) out += "(" + std::to_string(Shiftamount(p)) + ")";
          out += "{" + Text(Listptr(p)) + "}";
          break;
        case Rulenode: out += "rule"; break;
        case Insertnode:
          out += "ins" + std::to_string(Subtype(p)) + "{" + Text(Insertlist(p)) + "}";
          break;
        case Marknode: out += "mark"; break;
        case Adjustnode: out += "adjust{" + Text(Adjustlist(p)) + "}"; break;
        case Ligaturenode: out += "[" + Charname(Character(Ligchar(p))) + "]"; break;
        case Discretionarynode:
          out += "disc{" + Text(Prebreaklist(p)) + "}{" + Text(Postbreaklist(p)) + "}/" +
                 std::to_string(Replacecount(p));
          break;
        case Gluenode: out += "g" + std::to_string(Width(Gluespecptr(p))) + st; break;
        case Kernnode: out += "k" + std::to_string(Width(p)) + st; break;
        case Penaltynode: out += "p" + std::to_string(Penaltyvalue(p)); break;
        default:
          out += Nodetype(p) >= Ordnoad ? "noad" : "?" + std::to_string(Nodetype(p));
          break;
      }
    }
    return out;
  }
  static std::string Charname(int32_t c) {
    if (c > 32 && c < 127) return std::string(1, static_cast<char>(c));
    return "#" + std::to_string(c);
  }
  static std::string Listtext() { return Text(Link(Head())); }
  static std::string Enclosingtext() { return Text(Link(Nest[Nestptr - 1].Head)); }

  static int32_t Count(int32_t p) {
    int32_t n = 0;
    for (; p != Nullpointer; p = Link(p)) ++n;
    return n;
  }
  static int32_t Last(int32_t p) {
    while (Link(p) != Nullpointer) p = Link(p);
    return p;
  }

  // The error line "! message." is in the log, followed by these help lines.
  void Expecterror(const std::string& message, std::initializer_list<int32_t> help) {
    const std::string log = Logtext();
    size_t at = log.find("! " + message + ".");
    ASSERT_NE(at, std::string::npos) << message << "\n" << log;
    for (int32_t h : help) {
      at = log.find(Pooltext(h), at);
      ASSERT_NE(at, std::string::npos) << "help " << h << " in\n" << log;
    }
  }
  // No error was reported before the end of the line stopped the run.
  void Expectnoerror() {
    const std::string log = Logtext();
    EXPECT_EQ(log.find("! "), log.find("! " + Pooltext(285))) << log;
  }
};

// ---- starting a paragraph -----------------------------------------------------------

TEST_F(Paragraphs, NormminClampsToOneThroughSixtyThree) {
  const struct {
    int32_t h, want;
  } cases[] = {{-5, 1}, {0, 1}, {1, 1}, {2, 2}, {62, 62}, {63, 63}, {64, 63}, {1000, 63}};
  for (const auto& c : cases) EXPECT_EQ(Normmin(c.h), c.want) << c.h;
}

// The language and the normalised hyphenation minima are recorded when the
// paragraph starts: in Curlang, the list's language, and Prevgraf as
// (left x 64 + right) x 65536 + language. The enclosing list's count of
// lines starts again at 0.
TEST_F(Paragraphs, StartRecordsTheLanguageAndTheHyphenationMinima) {
  const struct {
    int32_t language, left, right, lang, packedleft, packedright;
  } cases[] = {
      {0, 2, 3, 0, 2, 3},     {1, 62, 1, 1, 62, 1},   {255, 1, 63, 255, 1, 63},
      {256, 0, 64, 0, 1, 63}, {-1, -5, 100, 0, 1, 63}, {1000, 7, 7, 0, 7, 7},
  };
  for (const auto& c : cases) {
    Restart();
    Startvertical();
    Prevgraf() = 7;
    Run("\\language=" + std::to_string(c.language) + " \\lefthyphenmin=" + std::to_string(c.left) +
        " \\righthyphenmin=" + std::to_string(c.right) + " \\noindent");
    SCOPED_TRACE(c.language);
    ASSERT_EQ(Mode(), Modehorizontal);
    EXPECT_EQ(Curlang, c.lang);
    EXPECT_EQ(Auxlanguage(), c.lang);
    EXPECT_EQ(Spacefactor(), 1000);
    EXPECT_EQ(Prevgraf(), (c.packedleft * 64 + c.packedright) * 65536 + c.lang);
    EXPECT_EQ(Nest[Nestptr - 1].Prevgraf, 0);
  }
}

// The paragraph glue goes into an outer vertical list always and into an
// inner one only when it is not empty; the paragraph starts with the
// indentation box unless it is not indented. A character is read again in
// the new paragraph.
TEST_F(Paragraphs, ParagraphGlueAndIndentation) {
  enum Setup { Outerempty, Innerempty, Innerfull };
  const struct {
    Setup setup;
    const char* start;
    const char* enclosing;
    const char* paragraph;
  } cases[] = {
      {Outerempty, "\\indent", "g196608/3", "box{}"},
      {Outerempty, "\\noindent", "g196608/3", ""},
      {Outerempty, "a", "g196608/3", "box{} a"},
      {Innerempty, "\\indent", "", "box{}"},
      {Innerempty, "\\noindent", "", ""},
      {Innerempty, "\\char97", "", "box{} a"},
      {Innerfull, "\\indent", "k65536/1 g196608/3", "box{}"},
      {Innerfull, "\\noindent", "k65536/1 g196608/3", ""},
      {Innerfull, "a", "k65536/1 g196608/3", "box{} a"},
  };
  for (const auto& c : cases) {
    Restart();
    Useroman();
    Startvertical();
    // An outer vertical list one level down, so that the page builder
    // (which Newgraf calls only directly above the outermost list) stays out.
    if (c.setup == Outerempty) Mode() = Modevertical;
    const std::string before = c.setup == Innerfull ? "\\kern1pt " : "";
    Run("\\parskip=3pt plus 1pt \\parindent=12pt " + before + c.start);
    SCOPED_TRACE(c.start);
    ASSERT_EQ(Mode(), Modehorizontal);
    EXPECT_EQ(Enclosingtext(), c.enclosing);
    EXPECT_EQ(Listtext(), c.paragraph);
    const int32_t t = Nest[Nestptr - 1].Tail;
    if (c.setup != Innerempty) {
      EXPECT_EQ(Gluespecptr(t), Parparagraphglue());  // shared, not copied
    }
    const int32_t first = Link(Head());
    if (first != Nullpointer && first < Himemmin) {
      EXPECT_EQ(Nodetype(first), Hboxnode);
      EXPECT_EQ(Width(first), 12 * Pt);
    }
  }
}

// The paragraph-start tokens come after the indentation box and before
// the character that started the paragraph.
TEST_F(Paragraphs, ParagraphStartTokensAreReadFirst) {
  const struct {
    const char* line;
    const char* paragraph;
  } cases[] = {
      {"\\everypar{e}a", "box{} e a"},
      {"\\everypar{e}\\noindent a", "e a"},
      {"\\everypar{\\kern2pt}\\indent", "box{} k131072/1"},
  };
  for (const auto& c : cases) {
    Restart();
    Useroman();
    Startvertical();
    Run(c.line);
    EXPECT_EQ(Listtext(), c.paragraph) << c.line;
  }
}

// \indent inside a paragraph or a box appends the box and resets the space
// factor; in math it becomes a noad around the box; \noindent does nothing.
TEST_F(Paragraphs, IndentInHorizontalAndMathMode) {
  Useroman();
  Starthorizontal(true);
  Run("\\parindent=5pt A\\noindent");
  EXPECT_EQ(Spacefactor(), 999);  // left by A
  EXPECT_EQ(Character(Tail()), 'A');
  Run("\\indent");
  EXPECT_EQ(Spacefactor(), 1000);
  ASSERT_LT(Tail(), Himemmin);
  EXPECT_EQ(Nodetype(Tail()), Hboxnode);
  EXPECT_EQ(Width(Tail()), 5 * Pt);

  Restart();
  Startmath();
  Run("\\parindent=6pt \\noindent");
  EXPECT_EQ(Tail(), Head());
  Run("\\indent");
  ASSERT_NE(Tail(), Head());
  EXPECT_EQ(Nodetype(Tail()), Ordnoad);
  ASSERT_EQ(Fieldkind(Nucleus(Tail())), Fieldsubbox);
  const int32_t b = Fieldptr(Nucleus(Tail()));
  EXPECT_EQ(Nodetype(b), Hboxnode);
  EXPECT_EQ(Width(b), 6 * Pt);
  Expectnoerror();
}

// ---- vertical commands in horizontal mode -------------------------------------------

// In a paragraph the command is put back behind an inserted paragraph end.
TEST_F(Paragraphs, VerticalCommandInAParagraphIsReadAgainAfterTheParagraphEnd) {
  Starthorizontal();
  Curcmd = Cmdvglue;
  Curchr = Skipscanned;
  Curtok = Cstokenbase + Lookup("vskip");
  const int32_t levels = Inputptr;
  Headforvmode();
  ASSERT_EQ(Inputptr, levels + 2);
  EXPECT_EQ(State(), Statetokenlist);
  EXPECT_EQ(Index(), Tokinserted);
  EXPECT_EQ(Info(Loc()), Partoken);
  EXPECT_EQ(Inputstack[Inputptr - 1].Index, Tokbackedup);
  EXPECT_EQ(Info(Inputstack[Inputptr - 1].Loc), Cstokenbase + Lookup("vskip"));

  // Through main control: the empty paragraph vanishes and the command is
  // performed in the enclosing vertical list.
  const struct {
    const char* command;
    const char* list;
  } cases[] = {
      {"\\vskip 3pt", "g196608"},
      {"\\hrule height 1pt", "rule"},
      {"\\vfil", "g0"},
  };
  for (const auto& c : cases) {
    Restart();
    Startvertical();
    Run(std::string("\\noindent") + c.command);
    EXPECT_EQ(Mode(), Modeinnervertical) << c.command;
    EXPECT_EQ(Listtext(), c.list) << c.command;
    Expectnoerror();
  }
}

// In a box a vertical rule is refused and left out (its dimensions are not
// read); other vertical commands close the box's group first.
TEST_F(Paragraphs, VerticalCommandsInABox) {
  Starthorizontal(true);
  Run("\\hrule");
  Expecterror(Pooltext(683) + Escaped(519) + Pooltext(1079), {1080, 1081});
  EXPECT_EQ(Listtext(), "");

  Restart();
  Starthorizontal(true);
  Newsavelevel(Groupsimple);
  Run("\\vskip1pt");
  Expecterror(Pooltext(623) + "}" + Pooltext(624), {1034});
  EXPECT_EQ(Curgroup, Groupbottom);  // the inserted brace closed the group
}

// ---- the end of a paragraph ---------------------------------------------------------

// An empty paragraph vanishes without line breaking; a non-empty one goes
// to the line breaker, which takes its level off the nest. Either way the
// paragraph shape is reset and the error count starts again. Inside a box
// nothing happens.
TEST_F(Paragraphs, EndOfAParagraph) {
  for (bool empty : {true, false}) {
    Restart();
    Useroman();
    Startvertical();
    const int32_t level = Nestptr;
    Starthorizontal();
    if (!empty) Run("a");
    Parhangwidth() = 5 * Pt;
    Parlinecountdelta() = 2;
    Parhanglines() = 3;
    Errorcount = 4;
    Endgraf();
    SCOPED_TRACE(empty);
    EXPECT_EQ(Nestptr, level);
    EXPECT_EQ(Mode(), Modeinnervertical);
    if (empty) {
      EXPECT_EQ(Listtext(), "");
    }
    EXPECT_EQ(Parhangwidth(), 0);
    EXPECT_EQ(Parlinecountdelta(), 0);
    EXPECT_EQ(Parhanglines(), 1);
    EXPECT_EQ(Errorcount, 0);
  }

  Restart();
  Starthorizontal(true);
  const int32_t level = Nestptr;
  Parhangwidth() = 5 * Pt;
  Errorcount = 4;
  Endgraf();
  EXPECT_EQ(Nestptr, level);
  EXPECT_EQ(Mode(), Modeinnerhorizontal);
  EXPECT_EQ(Parhangwidth(), 5 * Pt);
  EXPECT_EQ(Errorcount, 4);
}

// ---- insertions, adjustments, marks and penalties -----------------------------------

// The group of an insertion keeps its class below its level and holds an
// inner vertical list with the paragraph shape reset; \vadjust is class
// 255, which \insert may not use.
TEST_F(Paragraphs, InsertionGroupsKeepTheirClass) {
  const struct {
    bool paragraph;
    const char* line;
    int32_t cls;
    bool error;
  } cases[] = {
      {false, "\\insert 100{", 100, false},
      {true, "\\insert0{", 0, false},
      {true, "\\vadjust{", 255, false},
      {false, "\\insert254{", 254, false},
      {false, "\\insert255{", 0, true},
  };
  for (const auto& c : cases) {
    Restart();
    if (c.paragraph)
      Starthorizontal();
    else
      Startvertical();
    const int32_t enclosing = Mode(), level = Nestptr;
    Run(std::string("\\hangindent=5pt ") + c.line);
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Curgroup, Groupinsert);
    EXPECT_EQ(Intval(Savestack[Curboundary - 1]), c.cls);
    EXPECT_EQ(Nestptr, level + 1);
    EXPECT_EQ(Nest[level].Mode, enclosing);
    EXPECT_EQ(Mode(), Modeinnervertical);
    EXPECT_EQ(Prevdepth(), Ignoredepth);
    EXPECT_EQ(Parhangwidth(), 0);
    if (c.error)
      Expecterror(Pooltext(1082) + Escaped(328) + "255", {1083});
    else
      Expectnoerror();
  }

  // Finished by the right brace.
  Restart();
  Useroman();
  Startvertical();
  Run("\\insert 100{\\kern 3pt}\\insert255{\\kern1pt}");
  EXPECT_EQ(Listtext(), "ins100{k196608/1} ins0{k65536/1}");
  Restart();
  Useroman();
  Starthorizontal();
  Run("a\\vadjust{\\kern1pt}");
  EXPECT_EQ(Listtext(), "a adjust{k65536/1}");
}

// The mark's text is expanded when the mark is made.
TEST_F(Paragraphs, MarkHoldsTheExpandedText) {
  Startvertical();
  Run("\\def\\x{XY}\\mark{a\\x\\noexpand\\x}");
  ASSERT_EQ(Listtext(), "mark");
  EXPECT_EQ(Subtype(Tail()), 0);
  const int32_t r = Marklist(Tail());
  EXPECT_EQ(Tokenrefcount(r), 0);
  EXPECT_EQ(Showlist(Link(r)), "aXY\\x ");
}

TEST_F(Paragraphs, Penalties) {
  Startvertical();
  Run("\\penalty-123 \\penalty 10000");
  EXPECT_EQ(Listtext(), "p-123 p10000");
  Restart();
  Starthorizontal();
  Run("\\count1=7 \\penalty\\count1");
  EXPECT_EQ(Listtext(), "p7");
  // In the outer vertical list the page builder takes the penalty at once.
  Restart();
  Run("\\penalty5");
  EXPECT_EQ(Nestptr, 0);
  EXPECT_EQ(Tail(), Head());
}

// ---- removing the last item ---------------------------------------------------------

TEST_F(Paragraphs, RemovingTheLastItem) {
  const struct {
    bool vertical;
    const char* line;
    const char* list;
  } cases[] = {
      {false, "a\\kern1pt\\unkern", "a"},
      {false, "a\\kern1pt\\unskip", "a k65536/1"},
      {false, "a\\hskip2pt\\unskip", "a"},
      {false, "a\\penalty5\\unpenalty", "a"},
      {false, "a\\penalty5\\unkern", "a p5"},
      {false, "a\\unskip\\unkern\\unpenalty", "a"},  // a character is never removed
      {false, "\\unskip", ""},
      {false, "\\kern1pt\\kern2pt\\unkern\\unkern", ""},
      {true, "\\vskip1pt\\penalty3 \\unpenalty\\unskip", ""},
      // The replacement text of a discretionary stays.
      {false, "\\discretionary{}{}{a\\kern1pt}\\unkern", "disc{}{}/2 a k65536/1"},
      {false, "\\discretionary{}{}{\\kern1pt}\\unkern\\unkern", "disc{}{}/1 k65536/1"},
      {false, "\\discretionary{}{}{\\kern1pt}\\kern2pt\\unkern", "disc{}{}/1 k65536/1"},
      {false, "\\discretionary{}{}{}\\kern2pt\\unkern", "disc{}{}/0"},
      {false, "\\kern3pt\\discretionary{}{}{a}\\kern2pt\\unkern", "k196608/1 disc{}{}/1 a"},
  };
  for (const auto& c : cases) {
    Restart();
    Useroman();
    if (c.vertical)
      Startvertical();
    else
      Starthorizontal();
    Run(c.line);
    EXPECT_EQ(Listtext(), c.list) << c.line;
    EXPECT_EQ(Tail(), Link(Head()) == Nullpointer ? Head() : Last(Head())) << c.line;
    Expectnoerror();
  }
}

// With nothing on the outer vertical list the last item has gone to the
// page: only a glue request when the item was not glue passes quietly.
TEST_F(Paragraphs, RemovingAnItemThatWentToThePage) {
  const struct {
    bool glue;  // the last item moved to the page was glue
    const char* command;
    int32_t help;  // 0: no error
  } cases[] = {
      {false, "unskip", 0},
      {true, "unskip", 1084},
      {false, "unkern", 1085},
      {true, "unkern", 1085},
      {false, "unpenalty", 1086},
  };
  for (const auto& c : cases) {
    Restart();
    if (c.glue) Lastglue = Zeroglue;
    Run(std::string("\\") + c.command);
    SCOPED_TRACE(c.command);
    EXPECT_EQ(Tail(), Head());
    if (c.help == 0)
      Expectnoerror();
    else
      Expecterror(Pooltext(683) + "\\" + c.command + Pooltext(1017) + Pooltext(353) + Pooltext(359),
                  {1068, c.help});
  }
}

// ---- unpacking box registers --------------------------------------------------------

TEST_F(Paragraphs, UnpackingBoxRegisters) {
  enum Where { Para, Vert, Math };
  const struct {
    Where where;
    const char* line;
    const char* list;
    bool emptied;  // register 3 or 4, whichever the line names, is void afterwards
    bool error;
  } cases[] = {
      {Para, "\\unhbox3", "a k5", true, false},
      {Para, "\\unhcopy3", "a k5", false, false},
      {Para, "\\unhbox4", "", false, true},
      {Para, "\\unhcopy4", "", false, true},
      {Vert, "\\unvbox4", "k7", true, false},
      {Vert, "\\unvcopy4", "k7", false, false},
      {Vert, "\\unvbox3", "", false, true},
      {Math, "\\unhbox3", "", false, true},
      {Math, "\\unhcopy3", "", false, true},
      {Para, "{\\unhbox3}", "a k5", true, false},  // emptied directly, not restored
  };
  for (const auto& c : cases) {
    Restart();
    const int32_t f = Useroman();
    const int32_t h = Newnullbox();
    Listptr(h) = static_cast<Halfword>(Chain({Charnode(f, 'a'), Newkern(5)}));
    const int32_t v = Newnullbox();
    Nodetype(v) = Vboxnode;
    Listptr(v) = static_cast<Halfword>(Newkern(7));
    Equiv(Boxregbase + 3) = static_cast<Halfword>(h);
    Equiv(Boxregbase + 4) = static_cast<Halfword>(v);
    if (c.where == Para) Starthorizontal();
    if (c.where == Vert) Startvertical();
    if (c.where == Math) Startmath();
    Run(c.line);
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Listtext(), c.list);
    EXPECT_EQ(Tail(), Link(Head()) == Nullpointer ? Head() : Last(Head()));
    const bool three = std::string(c.line).find('3') != std::string::npos;
    const int32_t reg = Equiv(Boxregbase + (three ? 3 : 4));
    if (c.emptied) {
      EXPECT_EQ(reg, Nullpointer);
    } else {
      EXPECT_EQ(reg, three ? h : v);
      EXPECT_EQ(Text(Listptr(reg)), three ? "a k5" : "k7");  // the box keeps its own list
      if (Link(Head()) != Nullpointer) {
        EXPECT_NE(Link(Head()), Listptr(reg));
      }
    }
    if (c.error)
      Expecterror(Pooltext(1094), {1095, 1096, 1097});
    else
      Expectnoerror();
  }

  // A void register unpacks to nothing.
  Restart();
  Starthorizontal();
  Run("\\unhbox5\\unhcopy5");
  EXPECT_EQ(Tail(), Head());
  Expectnoerror();
}

// ---- italic corrections -------------------------------------------------------------

// The italic correction of the last character, or of the character of a
// last ligature, as an explicit kern; after anything else nothing.
TEST_F(Paragraphs, ItalicCorrection) {
  const struct {
    const char* line;
    const char* list;
  } cases[] = {
      {"f\\/", "f k50560/1"},         // f: 79 units
      {"V\\/", "V k8960/1"},          // V: 14 units
      {"a\\/", "a k0/1"},
      {"ff\\/", "[#11] k50560/1"},    // the ligature ff has 79 units
      {"fi\\/", "[#12] k0/1"},
      {"a\\kern1pt\\/", "a k65536/1"},
      {"\\/", ""},
  };
  for (const auto& c : cases) {
    Restart();
    Useroman();
    Starthorizontal();
    Run(c.line);
    EXPECT_EQ(Listtext(), c.list) << c.line;
  }
  EXPECT_EQ(79 * Unit, 50560);
}

// ---- discretionaries ----------------------------------------------------------------

// \- has the font's hyphen character as its pre-break text, when the font
// has that character.
TEST_F(Paragraphs, DiscretionaryHyphen) {
  const struct {
    int32_t hyphenchar;
    const char* list;
  } cases[] = {
      {'-', "disc{-}{}/0"}, {'a', "disc{a}{}/0"},  {-1, "disc{}{}/0"},
      {256, "disc{}{}/0"},  {'Q', "disc{}{}/0"},   // Q is not in the font
  };
  for (const auto& c : cases) {
    Restart();
    Useroman();
    Starthorizontal();
    Run("\\hyphenchar\\font=" + std::to_string(c.hyphenchar) + " \\-");
    EXPECT_EQ(Listtext(), c.list) << c.hyphenchar;
    EXPECT_EQ(Curgroup, Groupbottom);
  }
}

// The three parts: pre-break and post-break texts in the node, the
// replacement text after it, counted. A part keeps only characters, boxes,
// rules, kerns and ligatures: from the first other item on it is cut off.
TEST_F(Paragraphs, DiscretionaryParts) {
  const struct {
    const char* line;
    const char* list;
    bool error;
  } cases[] = {
      {"\\discretionary{a}{e}{ae}", "disc{a}{e}/2 a e", false},
      {"\\discretionary{fi\\kern1pt\\vrule}{}{}", "disc{[#12] k65536/1 rule}{}/0", false},
      {"\\discretionary{}{}{}", "disc{}{}/0", false},
      {"\\discretionary{a\\hskip1pt e}{}{}", "disc{a}{}/0", true},
      {"\\discretionary{}{a\\penalty5 e}{}", "disc{}{a}/0", true},
      {"\\discretionary{}{}{a\\penalty5 e}", "disc{}{}/1 a", true},
      {"\\discretionary{}{}{\\mark{}}", "disc{}{}/0", true},
  };
  for (const auto& c : cases) {
    Restart();
    Useroman();
    Starthorizontal();
    const int32_t saved = Saveptr;
    Run(c.line);
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Listtext(), c.list);
    EXPECT_EQ(Tail(), Last(Head()));
    EXPECT_EQ(Mode(), Modehorizontal);
    EXPECT_EQ(Curgroup, Groupbottom);
    EXPECT_EQ(Saveptr, saved);
    if (c.error) {
      Expecterror(Pooltext(1104), {1105});
      EXPECT_TRUE(Logged(Pooltext(1106))) << Logtext();
    } else {
      Expectnoerror();
    }
  }
}

// In a formula the replacement text must be empty: it is thrown away.
TEST_F(Paragraphs, DiscretionaryInAFormula) {
  Useroman();
  Startmath();
  Run("\\discretionary{a}{e}{}");
  EXPECT_EQ(Listtext(), "disc{a}{e}/0");
  Expectnoerror();
  Restart();
  Useroman();
  Startmath();
  Run("\\discretionary{a}{e}{ae}");
  EXPECT_EQ(Listtext(), "disc{a}{e}/0");
  EXPECT_EQ(Nodetype(Tail()), Discretionarynode);
  Expecterror(Pooltext(1098) + Escaped(347), {1099, 1100});
}

// At most 255 nodes can be a replacement text; more stay in the list as
// ordinary items and the count stays 0.
TEST_F(Paragraphs, DiscretionaryReplacementTooLong) {
  for (int n : {255, 256}) {
    Restart();
    Useroman();
    Starthorizontal();
    Run("\\discretionary{}{}{" + Repeat('a', n) + "}");
    SCOPED_TRACE(n);
    const int32_t d = Link(Head());
    ASSERT_NE(d, Nullpointer);
    ASSERT_EQ(Nodetype(d), Discretionarynode);
    EXPECT_EQ(Count(Link(d)), n);
    EXPECT_EQ(Tail(), Last(d));
    EXPECT_EQ(Character(Tail()), 'a');
    if (n == 255) {
      EXPECT_EQ(Replacecount(d), 255);
      Expectnoerror();
    } else {
      EXPECT_EQ(Replacecount(d), 0);
      Expecterror(Pooltext(1101), {1102, 1103});
    }
  }
}

// ---- accents ------------------------------------------------------------------------

// The kerns around the accent are delta = (w - a)/2 + h t - x s, rounded
// with halves away from zero, and -a - delta; the accent is boxed and
// shifted by x - h when the accentee's height h is not the accent font's
// x-height x. Here s is the accent font's slant and t the accentee's.
TEST_F(Paragraphs, AccentsOverUprightAndSlantedFonts) {
  const struct {
    const char* line;
    const char* list;
  } cases[] = {
      // slanted: a = 300001, x = 400000, s = t = 0.25.
      // B: w 500000, h 600000: 99999.5 + 150000 - 100000 = 149999.5.
      {"\\S\\accent65 B", "k150000/2 box(-200000){A} k-450001/2 B"},
      {"\\S\\accent65 \\char66", "k150000/2 box(-200000){A} k-450001/2 B"},
      {"\\S\\accent65 \\count1=5 B", "k150000/2 box(-200000){A} k-450001/2 B"},
      // C: w 100000, h = x: -100000.5.
      {"\\S\\accent65 C", "k-100001/2 A k-200000/2 C"},
      // roman a (w 327680, h 283520) under the slanted accent: t = 0, so
      // 13839.5 - 100000 = -86160.5; the shift is 400000 - 283520.
      {"\\S\\accent65 \\R a", "k-86161/2 box(116480){A} k-213840/2 a"},
      // roman: the accent ` has a = 181760, x = 283520, no slant.
      {"\\R\\accent96 a", "k72960/2 ` k-254720/2 a"},
      {"\\R\\accent96 l", "k0/2 box(-175360){`} k-181760/2 l"},
      // No accentee: the accent alone; one the font lacks: nothing.
      {"\\S\\accent65\\kern1pt", "A k65536/1"},
      {"\\S\\accent65 \\R\\accent96 a", "A k72960/2 ` k-254720/2 a"},
      {"\\S\\accent90 B", "B"},
  };
  for (const auto& c : cases) {
    Restart();
    Starthorizontal();
    Run(std::string("\\font\\S=slanted \\font\\R=roman ") + c.line);
    EXPECT_EQ(Listtext(), c.list) << c.line;
  }
  // The accentee does not pass the space factor rule (B's code is 999).
  Restart();
  Starthorizontal();
  Run("\\font\\S=slanted \\S A\\accent65 B");
  EXPECT_EQ(Spacefactor(), 1000);
  // Assignments between the accent and the accentee are performed.
  Restart();
  Starthorizontal();
  Run("\\font\\S=slanted \\S\\accent65 \\count1=5 B");
  EXPECT_EQ(Intval(Eqtb[Countregbase + 1]), 5);
}

}  // namespace
