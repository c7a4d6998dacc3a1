// Main control: the main character loop in horizontal mode with the
// fixture font and a font compiled here whose programs use every ligature
// operation and both boundaries; the space factor; the normal space and its
// cached glue; the inline handlers of the dispatch (rules, spaces, the
// explicit space, grouping, the paragraph end in vertical mode, math-mode
// nodes); the job-start tokens and the command trace.
//
// A test sets up the list it wants with Pushnest, puts one terminal line in
// the buffer and runs Maincontrol. Lines of the loop tests end in \relax, so
// that the last word ends at a command; once the line is used up the engine
// asks the terminal, which has no input in batch interaction, and the run
// stops through Jumpout. The list built so far is then inspected.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "executive/assignments.h"
#include "executive/maincontrol.h"
#include "foundation/arith.h"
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
#include "input/scanner.h"
#include "output/fonts.h"
#include "harness.h"

using namespace vok;
using namespace vokharness;

namespace {

constexpr int32_t Unit = 640;  // one font unit (1/1024 of 10pt) in scaled points

// Every ligature operation, and ligatures with both boundaries. The
// character 255 that ends a word does not exist in the font.
const char* const Ligsfont = R"(designsize 10
units 1024
param space 300
param stretch 100
param shrink 50
param extraspace 40
boundarychar #255
leftboundary
  lig t u
char a width 500
  lig b c right
char b width 500
char c width 500
  lig b d
char d width 500
char e width 500
  lig b c >> right
char g width 500
  lig b left c
  lig c h
char h width 500
char j width 500
  lig b left >> c
char k width 500
  lig b left c right
  lig c q
char m width 500
  lig b left n right
char n width 500
char p width 500
  lig b left >> c right
  lig c q
char q width 500
char r width 500
  lig b left c >> right
char t width 500
char u width 500
  lig boundary v
char v width 500
char w width 500
char x width 500
  lig boundary left y
char y width 500
)";

// The characters of a name in the test's output: printable ones as
// themselves, the others as #code.
std::string Charname(int32_t c) {
  if (c > 32 && c < 127) return std::string(1, static_cast<char>(c));
  return "#" + std::to_string(c);
}

class Maincontroltest : public vokharness::Enginetest {
 protected:
  void SetUp() override {
    vokharness::Enginetest::SetUp();
    std::filesystem::create_directory("Vokfonts");
    std::filesystem::copy_file(std::string(VOK_FONT_DIR) + "/roman.zol", "Vokfonts/roman.zol");
    Settings();
  }
  // What every run of a test starts from.
  void Settings() {
    Parescapeprintchar() = '\\';
    Interaction = Interactionbatch;  // no dialogue; the end of the line stops the run
    Selector = Selectornoprint;
    Openlog();                       // a fresh log, the log only
    History = Historyspotless;
    Parnewfonthyphenchar() = '-';
  }
  // A fresh engine for the next case of a table.
  void Restart() {
    Startengine();
    Settings();
  }

  // Loads a font at its design size and makes it the current font.
  int32_t Usefont(const std::string& name) {
    const int32_t f = Readfontinfo(Singlebase + 'F', Makestr(name), Emptystring, -1000);
    EXPECT_NE(f, Nullfont) << name;
    Equiv(Curfontloc) = static_cast<Halfword>(f);
    return f;
  }
  int32_t Useroman() { return Usefont("roman"); }
  int32_t Useligs() {
    Compilefont("ligs", Ligsfont);
    return Usefont("ligs");
  }

  // A paragraph (or, for inner, a horizontal box's list) inside the outer
  // vertical list.
  void Starthorizontal(bool inner = false) {
    Pushnest();
    Mode() = inner ? Modeinnerhorizontal : Modehorizontal;
    Spacefactor() = 1000;
    Auxlanguage() = 0;
  }

  // Runs main control on one line until the line is used up.
  void Runline(const std::string& line) {
    Setterminalline(line);
    EXPECT_THROW(Maincontrol(), Jumpoutsignal) << line;
  }
  void Runword(const std::string& text) { Runline(text + "\\relax"); }

  // The current list: characters as themselves, [X:orig]/s for a ligature
  // of X made from orig (subtype s when not 0), k<n> for a kern of n font
  // units, g for glue, d for a discretionary.
  std::string Listtext() {
    std::string out;
    for (int32_t p = Link(Head()); p != Nullpointer; p = Link(p)) {
      if (!out.empty()) out += ' ';
      if (p >= Himemmin) {
        out += Charname(Character(p));
        continue;
      }
      switch (Nodetype(p)) {
        case Ligaturenode: {
          out += "[" + Charname(Character(Ligchar(p))) + ":";
          for (int32_t q = Ligoriginal(p); q != Nullpointer; q = Link(q)) out += Charname(Character(q));
          out += "]";
          if (Subtype(p) != 0) out += "/" + std::to_string(Subtype(p));
          break;
        }
        case Kernnode:
          if (Width(p) % Unit == 0)
            out += "k" + std::to_string(Width(p) / Unit);
          else
            out += "k" + std::to_string(Width(p)) + "sp";
          break;
        case Gluenode: out += "g"; break;
        case Discretionarynode: out += "d"; break;
        case Rulenode: out += "rule"; break;
        case Stylenode: out += "style" + std::to_string(Subtype(p)); break;
        default: out += "?" + std::to_string(Nodetype(p)); break;
      }
    }
    return out;
  }
  // The glue nodes of the current list, in order.
  std::vector<int32_t> Gluenodes() {
    std::vector<int32_t> g;
    for (int32_t p = Link(Head()); p != Nullpointer; p = Link(p))
      if (p < Himemmin && Nodetype(p) == Gluenode) g.push_back(p);
    return g;
  }
};

struct Wordcase {
  const char* input;
  const char* list;
};

// ---- the main character loop ---------------------------------------------------

// Kerns, ligatures of the kind that replaces both characters (which is
// looked at again), the boundaries of the fixture font, the cancel-boundary
// command before and after a word, characters given by number, a typed
// character equal to the absent boundary character.
TEST_F(Maincontroltest, FixtureFontKernsLigaturesAndBoundaries) {
  const Wordcase cases[] = {
      {"AV", "k-16 A k-85 V"},              // left boundary kern, then a pair kern
      {"VA", "V k-85 A"},
      {"fi", "[#12:fi]"},
      {"ffi", "[#14:ffi]"},                 // ff is looked at again with i
      {"ffl", "[#15:ffl]"},
      {"f)", "f k79 )"},
      {"as", "a [#128:s]/1"},               // s at the end of a word: the right boundary
      {"sa", "s a"},
      {"s\\noboundary", "s"},               // no right boundary for this word
      {"\\noboundary AV", "A k-85 V"},      // no left boundary for the next word
      {"y", "y k20"},                       // a kern with the right boundary
      {"y.", "y k-85 ."},
      {"'a", "[`:']/2 a"},                  // a ligature with the left boundary
      {"A\\char86", "k-16 A k-85 V"},       // a character by number as the look-ahead
      {"\\char65V", "k-16 A k-85 V"},       // and as the first character
      {"s\\char255", "s"},                  // typed 255 is no boundary; then dropped
      {"A~", "k-16 A k-85 V"},              // ~ is a character shorthand for V
      {"~A", "V k-85 A"},
  };
  for (const Wordcase& c : cases) {
    Restart();
    Equiv(Catcodebase + '~') = Catactive;
    Eqtype(Activebase + '~') = Cmdcharshorthand;
    Equiv(Activebase + '~') = 'V';
    Useroman();
    Starthorizontal();
    Runword(c.input);
    EXPECT_EQ(Listtext(), c.list) << c.input;
  }
}

// Each ligature operation: which characters remain, which are packed into
// the ligature, and which pair is looked at after the step.
TEST_F(Maincontroltest, EveryLigatureOperation) {
  const Wordcase cases[] = {
      {"ab", "[d:ab]"},        // 1: a b -> c b, and c b is looked at again (-> d)
      {"eb", "[c:e] b"},       // 5: e b -> c b, c is finished
      {"gb", "[h:gb]"},        // 2: g b -> g c, and g c is looked at again (-> h)
      {"jb", "j [c:b]"},       // 6: j b -> j c, j is finished
      {"kb", "[q:k] b"},       // 3: k b -> k c b, and k c is looked at again (-> q)
      {"mb", "m [n:] b"},      // 3: the inserted n stands for no typed character
      {"pb", "p [d:b]"},       // 7: p b -> p c b, p is finished, c b goes on (-> d)
      {"rb", "r [c:] b"},      // 11: r b -> r c b, r and c are finished
      {"t", "[v:t]/3"},        // left boundary t -> u, then u with the right boundary -> v
      {"tw", "[u:t]/2 w"},
      {"\\noboundary t", "t"},
      {"u", "[v:u]/1"},
      {"u\\noboundary", "u"},
      {"x", "x [y:]/1"},       // 2 with the right boundary: y is inserted before it
      {"xw", "x w"},
      {"t t", "[v:t]/3 g [v:t]/3"},
  };
  for (const Wordcase& c : cases) {
    Restart();
    Useligs();
    Starthorizontal();
    Runword(c.input);
    EXPECT_EQ(Listtext(), c.list) << c.input;
    EXPECT_EQ(Ligstack, Nullpointer);
    EXPECT_FALSE(Ligaturepres);
    EXPECT_FALSE(Lfthit);
    EXPECT_FALSE(Rthit);
  }
}

// The hyphen character is followed by an empty discretionary in a
// paragraph, also when it ends a ligature, but not inside a box.
TEST_F(Maincontroltest, HyphenCharacterAddsADiscretionaryInAParagraphOnly) {
  const struct {
    const char* input;
    bool inner;
    const char* list;
  } cases[] = {
      {"a-x", false, "a - d x"},
      {"a--x", false, "a [{:--] d x"},
      {"a---x", false, "a [|:---] d x"},
      {"a-", false, "a - d"},
      {"a-x", true, "a - x"},
      {"a--x", true, "a [{:--] x"},
  };
  for (const auto& c : cases) {
    Restart();
    Useroman();
    Starthorizontal(c.inner);
    Runword(c.input);
    EXPECT_EQ(Listtext(), c.list) << c.input << (c.inner ? " in a box" : "");
  }
}

// A character the font lacks is dropped (its node goes back to the free
// list); a ligature before it is finished, and the word goes on after it
// as a new word.
TEST_F(Maincontroltest, MissingCharactersAreDropped) {
  const Wordcase cases[] = {
      {"fib", "[#12:fi]"},
      {"bfi", "[#12:fi]"},
      {"fbi", "f i"},
      {"AbV", "k-16 A V"},     // V starts a new word: no kern with A
  };
  for (const Wordcase& c : cases) {
    Restart();
    Useroman();
    Starthorizontal();
    const int32_t used = Dynused;
    Runword(c.input);
    EXPECT_EQ(Listtext(), c.list) << c.input;
    int32_t chars = 0;
    for (int32_t p = Link(Head()); p != Nullpointer; p = Link(p)) {
      if (p >= Himemmin) ++chars;
      if (p < Himemmin && Nodetype(p) == Ligaturenode)
        for (int32_t q = Ligoriginal(p); q != Nullpointer; q = Link(q)) ++chars;
    }
    EXPECT_EQ(Dynused, used + chars) << c.input << ": the dropped node was not given back";
  }
}

// The space factor rule: codes above 1000 raise the factor only from 1000
// on, codes below it set it, code 0 leaves it alone; characters that go
// into ligatures count too.
TEST_F(Maincontroltest, SpaceFactorOfEachCharacter) {
  const struct {
    const char* input;
    int32_t before;
    int32_t after;
  } cases[] = {
      {"a", 1000, 1000},  {"A", 1000, 999},   {"A.", 1000, 1000}, {"a.", 1000, 3000},
      {"a.)", 1000, 3000}, {"A)", 1000, 999}, {"a.x", 1000, 500}, {"x.", 1000, 1000},
      {".", 2000, 3000},  {")", 2000, 2000},  {"ffi", 999, 1000}, {"f)", 999, 1000},
      {"\\char46", 1000, 3000},
  };
  for (const auto& c : cases) {
    Restart();
    Useroman();
    Equiv(Spacefactorbase + 'A') = 999;
    Equiv(Spacefactorbase + '.') = 3000;
    Equiv(Spacefactorbase + ')') = 0;
    Equiv(Spacefactorbase + 'x') = 500;
    Starthorizontal();
    Spacefactor() = static_cast<Halfword>(c.before);
    Runword(c.input);
    EXPECT_EQ(Spacefactor(), c.after) << c.input << " after " << c.before;
  }
}

// At space factor 1000 a space appends glue of the font's cached spec,
// made once from font parameters 2..4 and shared by every such space; any
// other factor gets a private, scaled spec.
TEST_F(Maincontroltest, NormalSpaceUsesTheFontsCachedGlue) {
  const int32_t f = Useroman();
  Equiv(Spacefactorbase + '.') = 3000;
  ASSERT_EQ(Fontglue[f], Nullpointer);
  Starthorizontal();
  Runword("a a a. a");
  EXPECT_EQ(Listtext(), "a g a g a . g a");
  const std::vector<int32_t> g = Gluenodes();
  ASSERT_EQ(g.size(), 3u);
  const int32_t s = Fontglue[f];
  ASSERT_NE(s, Nullpointer);
  EXPECT_EQ(Gluespecptr(g[0]), s);
  EXPECT_EQ(Gluespecptr(g[1]), s);
  EXPECT_EQ(Specrefcount(s), 2);  // the cache and two more owners
  EXPECT_EQ(Width(s), 341 * Unit);
  EXPECT_EQ(Stretch(s), 171 * Unit);
  EXPECT_EQ(Shrink(s), 114 * Unit);
  EXPECT_EQ(Stretchorder(s), Orderfinite);
  EXPECT_EQ(Shrinkorder(s), Orderfinite);
  EXPECT_EQ(Subtype(g[0]), Gluenormal);
  // After the period (factor 3000): the extra space is added, the stretch
  // scaled by 3 and the shrink by 1/3.
  const int32_t t = Gluespecptr(g[2]);
  EXPECT_NE(t, s);
  EXPECT_EQ(Width(t), (341 + 114) * Unit);
  EXPECT_EQ(Stretch(t), 3 * 171 * Unit);
  EXPECT_EQ(Shrink(t), 114 * Unit / 3);
}

// The explicit space is the normal space whatever the space factor; with
// the interword glue parameter set, both use the parameter and the font's
// cache is not made.
TEST_F(Maincontroltest, ExplicitSpaceAndTheInterwordGlueParameter) {
  const int32_t f = Useroman();
  Equiv(Spacefactorbase + '.') = 3000;
  Starthorizontal();
  Runword("a.\\ a");
  std::vector<int32_t> g = Gluenodes();
  ASSERT_EQ(g.size(), 1u);
  EXPECT_EQ(Gluespecptr(g[0]), Fontglue[f]);

  Restart();
  const int32_t f2 = Useroman();
  const int32_t p = Newspec(Zeroglue);
  Width(p) = 7 * Unit;
  Equiv(loc::Parinterwordglue) = static_cast<Halfword>(p);
  Starthorizontal();
  Runword("a a\\ a");
  g = Gluenodes();
  ASSERT_EQ(g.size(), 2u);
  for (int32_t q : g) {
    EXPECT_EQ(Gluespecptr(q), p);
    EXPECT_EQ(Subtype(q), 13);  // the interword glue parameter (12) plus one
  }
  EXPECT_EQ(Specrefcount(p), 2);
  EXPECT_EQ(Fontglue[f2], Nullpointer);
}

// Assigning a space parameter of the font gives up its cached glue: the
// spaces before keep the old spec, the spaces after share a new one made
// from the new value.
TEST_F(Maincontroltest, ChangingTheSpaceParametersRenewsTheCachedGlue) {
  const int32_t f = Useroman();
  Eqtype(Singlebase + 'F') = Cmdsetfont;
  Equiv(Singlebase + 'F') = static_cast<Halfword>(f);
  Starthorizontal();
  Runword("a a\\fontdimen3\\F=2pt a a");
  EXPECT_EQ(Listtext(), "a g a a g a");
  const std::vector<int32_t> g = Gluenodes();
  ASSERT_EQ(g.size(), 2u);
  const int32_t before = Gluespecptr(g[0]);
  const int32_t after = Gluespecptr(g[1]);
  EXPECT_NE(before, after);
  EXPECT_EQ(Fontglue[f], after);
  EXPECT_EQ(Specrefcount(before), 0);  // the node is its only owner now
  EXPECT_EQ(Stretch(before), 171 * Unit);
  EXPECT_EQ(Width(after), 341 * Unit);
  EXPECT_EQ(Stretch(after), 2 * 65536);
  EXPECT_EQ(Shrink(after), 114 * Unit);
}

// Programs too long for the remainder byte of their character start with a
// redirection; the loop follows it to the right kerns.
TEST_F(Maincontroltest, RedirectedProgramsAreFollowed) {
  const std::string names = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  std::string d = "designsize 10\nunits 1024\n";
  for (size_t i = 0; i < names.size(); ++i) {
    d += std::string("char ") + names[i] + " width 100\n";
    for (int j = 0; j < 10; ++j)
      d += std::string("  kern ") + names[static_cast<size_t>(j)] + " " + std::to_string(i * 10 + j + 1) + "\n";
  }
  Compilefont("kerns", d);
  const int32_t f = Usefont("kerns");
  bool redirected = false;
  for (char c : names) {
    const Memoryword i = Charinfo(f, static_cast<unsigned char>(c));
    if (Skipbyte(Fontinfo[Ligkernstart(f, i)]) > Stopflag) redirected = true;
  }
  ASSERT_TRUE(redirected) << "the font has no redirected program";
  Starthorizontal();
  Runword("z9 y0 a5 09 90");
  EXPECT_EQ(Listtext(), "z k620 9 g y k601 0 g a k366 5 g 0 k10 9 g 9 k91 0");
}

// ---- the dispatch ---------------------------------------------------------------

// Rules in the list they belong to, with the previous depth and the space
// factor they reset.
TEST_F(Maincontroltest, RulesResetPreviousDepthOrSpaceFactor) {
  Useroman();
  Prevdepth() = 0;
  Runline("\\hrule\\relax");
  EXPECT_EQ(Listtext(), "rule");
  EXPECT_EQ(Prevdepth(), Ignoredepth);

  Restart();
  Useroman();
  Equiv(Spacefactorbase + '.') = 3000;
  Starthorizontal();
  Runword("a.\\vrule");
  EXPECT_EQ(Listtext(), "a . rule");
  EXPECT_EQ(Spacefactor(), 1000);
  EXPECT_EQ(Nodetype(Tail()), Rulenode);
}

// Spaces do nothing in vertical and math mode; the skip-spaces command
// goes past spaces to the next command, which is then performed.
TEST_F(Maincontroltest, SpacesOutsideParagraphsAndSkippingSpaces) {
  // The active character ~ is a space token here.
  Equiv(Catcodebase + '~') = Catactive;
  Eqtype(Activebase + '~') = Cmdspace;
  Equiv(Activebase + '~') = ' ';
  Useroman();
  Runline("~~\\relax~");
  EXPECT_EQ(Link(Head()), Nullpointer);

  Pushnest();
  Mode() = Modemath;
  Runline("~~\\relax~");
  EXPECT_EQ(Link(Head()), Nullpointer);

  Starthorizontal();  // the list's language is \language's: no language change
  Runline("\\ignorespaces~~~a\\relax");
  EXPECT_EQ(Listtext(), "a");
}

// Math mode: the explicit space is the normal space, the italic correction
// a zero kern, the conditional math glue a glue node of its own subtype,
// and a style command a style node.
TEST_F(Maincontroltest, MathModeNodesMadeByMainControl) {
  const int32_t f = Useroman();
  Pushnest();
  Mode() = -Modemath;
  Runline("\\ \\/\\nonscript\\scriptstyle\\relax");
  EXPECT_EQ(Listtext(), "g k0 g style4");
  const std::vector<int32_t> g = Gluenodes();
  ASSERT_EQ(g.size(), 2u);
  EXPECT_EQ(Gluespecptr(g[0]), Fontglue[f]);
  EXPECT_EQ(Subtype(g[1]), Gluecondmath);
  EXPECT_EQ(Gluespecptr(g[1]), Zeroglue);
}

// Groups opened and closed by braces and the begin/end-group commands;
// the wrong closer is repaired by inserting the right one.
TEST_F(Maincontroltest, GroupingCommands) {
  const struct {
    const char* input;
    int32_t level;
    int32_t group;
    int32_t errors;
  } cases[] = {
      {"{", 2, Groupsimple, 0},
      {"\\begingroup", 2, Groupbeginend, 0},
      {"{\\begingroup\\endgroup", 2, Groupsimple, 0},
      {"\\begingroup{}", 2, Groupbeginend, 0},
      {"{\\endgroup", 1, Groupbottom, 2},  // a brace is inserted, then \endgroup is extra
      {"\\begingroup}", 2, Groupbeginend, 1},  // the brace is dropped
  };
  for (const auto& c : cases) {
    Restart();
    Equiv(Catcodebase + '{') = Catleftbrace;
    Equiv(Catcodebase + '}') = Catrightbrace;
    const int32_t before = Errorcount;
    Runline(std::string(c.input) + "\\relax");
    EXPECT_EQ(Curlevel, c.level) << c.input;
    EXPECT_EQ(Curgroup, c.group) << c.input;
    EXPECT_EQ(Errorcount - before - 1, c.errors) << c.input;  // the stop at the line's end counts one
  }
}

// The paragraph end in vertical mode resets the paragraph shape.
TEST_F(Maincontroltest, ParagraphEndInVerticalModeResetsTheShape) {
  Parhangwidth() = 5 * Unit;
  Parhanglines() = -3;
  Parlinecountdelta() = 2;
  Runline("\\par\\relax");
  EXPECT_EQ(Parhangwidth(), 0);
  EXPECT_EQ(Parhanglines(), 1);
  EXPECT_EQ(Parlinecountdelta(), 0);
}

// The after-assignment command keeps the next token, unexpanded.
TEST_F(Maincontroltest, AfterAssignmentKeepsTheToken) {
  Aftertoken = 0;
  Runline("\\afterassignment\\relax");
  ASSERT_GT(Aftertoken, Cstokenbase);
  EXPECT_EQ(Eqtype(Aftertoken - Cstokenbase), Cmdrelax);
}

// ---- the job-start tokens and the command trace ----------------------------------

// The job-start list is read before the first line; each command is traced
// in the log, the mode only when it differs from the one shown last.
TEST_F(Maincontroltest, JobStartTokensComeFirstAndCommandsAreTraced) {
  Equiv(Catcodebase + '{') = Catleftbrace;
  Equiv(Catcodebase + '}') = Catrightbrace;
  const int32_t r = Getavail();  // the list's reference node
  const int32_t t = Getavail();
  Link(r) = static_cast<Halfword>(t);
  Info(t) = Leftbracetoken;
  Equiv(loc::Parjobstarttoks) = static_cast<Halfword>(r);
  Parcommandtrace() = 1;
  Setterminalline("}\\end");
  Maincontrol();  // returns: the stop command finds nothing left to do
  EXPECT_EQ(Curlevel, Levelone);
  const std::string mode = Pooltext(353) + Pooltext(359) + Pooltext(566);
  EXPECT_EQ(Logtext(), "{" + mode + Pooltext(555) + "{}\n{" + Pooltext(556) + "}}\n{\\" +
                           Pooltext(1022) + "}\n");
}

// Without command tracing nothing goes to the log.
TEST_F(Maincontroltest, NoTraceWithoutCommandTracing) {
  Equiv(Catcodebase + '{') = Catleftbrace;
  Equiv(Catcodebase + '}') = Catrightbrace;
  Setterminalline("{}\\relax\\end");
  Maincontrol();
  EXPECT_EQ(Logtext(), "");
  EXPECT_EQ(History, Historyspotless);
}

}  // namespace
