// Starting and finishing formulas and displays: in-line formulas between
// math nodes, the measuring of the line before a display and the display's
// width and shift, the four display skips, equation numbers on either side
// with their fallbacks, squeezing a display, the check of the math fonts'
// parameters, the second math shift, material that leaves a display, and
// the return to the paragraph.
//
// The math fixture's fonts are families 1 (letters: b 6pt wide and 7pt
// high, z 7pt wide and 5pt high), 2 (symbols, quad 18pt) and 3; the text
// font is roman at 10pt (x is 540 units of 640sp, a space 341 units).
// Each test works in a vertical list one level above the outermost (so
// that the page builder stays out), runs one terminal line through main
// control until the line is used up (the run then stops through Jumpout)
// and reads the lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "builders/hyphenation.h"
#include "foundation/arith.h"
#include "executive/formulas.h"
#include "executive/maincontrol.h"
#include "foundation/errors.h"
#include "foundation/nest.h"
#include "foundation/print.h"
#include "input/inputstack.h"
#include "input/savestack.h"
#include "mathfixture.h"
#include "output/packaging.h"

using namespace vok;
using namespace vokharness;
using mathtest::Pt;

namespace {

constexpr int32_t Unit = 640;        // one unit of roman at 10pt
constexpr int32_t Xwidth = 540 * Unit;
constexpr int32_t Spacewidth = 341 * Unit;
constexpr int32_t Twoquads = 20 * 65536;  // two quads of roman

// Math characters of family 1 by number.
const std::string B = "\\mathchar\"0162 ";  // b: 6pt by 7pt
const std::string Z = "\\mathchar\"017A ";  // z: 7pt by 5pt

class Formulas : public mathtest::Mathtest {
 protected:
  void SetUp() override {
    mathtest::Mathtest::SetUp();
    std::filesystem::copy_file(std::string(VOK_FONT_DIR) + "/roman.zol", "Vokfonts/roman.zol");
    Settings();
  }
  void Restart() {
    Startengine();
    Magicoffset = Strstart[889] - 144;
    it = Load("mathit", -1000);
    sy = Load("mathsy", -1000);
    syscript = Load("mathsy", -500);
    ex = Load("mathex", -1000);
    exscript = Load("mathex", -500);
    for (int32_t z : {Sizetext, Sizescript, Sizescriptscript}) {
      Equiv(Mathfontbase + 1 + z) = static_cast<Halfword>(it);
      Equiv(Mathfontbase + 2 + z) = static_cast<Halfword>(z == Sizetext ? sy : syscript);
      Equiv(Mathfontbase + 3 + z) = static_cast<Halfword>(z == Sizetext ? ex : exscript);
    }
    Settings();
  }
  void Settings() {
    Documentcodes();
    Parescapeprintchar() = '\\';
    Interaction = Interactionbatch;  // the end of the line stops the run
    Selector = Selectornoprint;
    Openlog();
    History = Historyspotless;
    roman = Load("roman", -1000);
    Equiv(Curfontloc) = static_cast<Halfword>(roman);
    Parlinewidth() = Pt(100);
    Parfirstpassthreshold() = 10000;  // one pass, no hyphenation
    Parsecondpassthreshold() = 10000;
    Parbaselineskipglue(12);
    Pushnest();  // the vertical list
    Mode() = Modevertical;
    Prevdepth() = Ignoredepth;
  }
  static void Parbaselineskipglue(int32_t points) {
    const int32_t g = Newspec(Zeroglue);
    Width(g) = Pt(points);
    Equiv(loc::Parbaselineglue) = static_cast<Halfword>(g);
  }

  // The display skips 1pt, 2pt (short 3pt, 4pt), the penalties around a
  // display 11 and 22, \parfillskip 0pt plus 1fil, then the line.
  static void Run(const std::string& line) {
    const std::string settings =
        "\\abovedisplayskip=1pt \\belowdisplayskip=2pt \\abovedisplayshortskip=3pt "
        "\\belowdisplayshortskip=4pt \\predisplaypenalty=11 \\postdisplaypenalty=22 "
        "\\parfillskip=0pt plus 1fil ";
    vokharness::Setterminalline(settings + line + "\\relax");
    EXPECT_THROW(Maincontrol(), Jumpoutsignal) << line;
  }

  // The vertical list the display went into (the run stopped in the
  // paragraph after it).
  static std::string Vertical() { return mathtest::Describe(Link(Nest[Nestptr - 1].Head)); }
  // A list with math nodes shown as m<width>< or m<width>> (start, end).
  static std::string Hlist(int32_t p) {
    std::string s;
    for (; p != Nullpointer; p = Link(p)) {
      if (!s.empty()) s += ' ';
      if (p < Himemmin && Nodetype(p) == Mathnode) {
        s += "m" + mathtest::Dim(Width(p)) + (Subtype(p) == Mathstart ? "<" : ">");
      } else {
        const int32_t q = Link(p);
        Link(p) = Nullpointer;
        s += mathtest::Describe(p);
        Link(p) = static_cast<Halfword>(q);
      }
    }
    return s;
  }
  // The i-th node (from 0) of the vertical list.
  static int32_t Verticalnode(int i) {
    int32_t p = Link(Nest[Nestptr - 1].Head);
    while (i-- > 0) p = Link(p);
    return p;
  }

  int Errors() {
    const std::string log = Logtext();
    int n = 0;
    for (size_t at = log.find("! "); at != std::string::npos; at = log.find("! ", at + 2)) ++n;
    return n - 1;  // the emergency stop at the end of the line
  }
  void Expecterror(const std::string& message, std::initializer_list<int32_t> help) {
    const std::string log = Logtext();
    size_t at = log.find("! " + message + ".");
    ASSERT_NE(at, std::string::npos) << message << "\n" << log;
    for (int32_t h : help) {
      at = log.find(Pooltext(h), at);
      ASSERT_NE(at, std::string::npos) << "help " << h << " in\n" << log;
    }
  }

  int32_t roman = 0;
};

// ---- in-line formulas ---------------------------------------------------------------

// An in-line formula is its converted list between two math nodes of
// \mathsurround, and the space factor is 1000 after it; the family is -1
// at its start and back after it.
TEST_F(Formulas, AnInlineFormulaLiesBetweenMathNodes) {
  Run("\\noindent\\mathsurround=2pt \\fam=5 x$\\showthe\\fam " + B + "$");
  ASSERT_EQ(Mode(), Modehorizontal);
  EXPECT_EQ(Hlist(Link(Head())), "x m2< b m2>");
  EXPECT_EQ(Spacefactor(), 1000);
  EXPECT_EQ(Parcurfamily(), 5);
  EXPECT_NE(Logtext().find("> -1."), std::string::npos) << Logtext();
  EXPECT_EQ(Curgroup, Groupbottom);
}

// The formula's list is converted in text style, with penalties after
// relations and binary operators only in a paragraph, not in a box.
TEST_F(Formulas, TheFormulaIsConvertedInTextStyleWithPenaltiesOnlyInAParagraph) {
  const std::string formula = "\\relpenalty=500 \\binoppenalty=700 \\mathcode`=\"323D \\mathcode`+=\"222B $b+b=b$";
  // The same atoms built by hand and converted.
  auto expected = [this](bool penalties) {
    const int32_t q1 = Atom(Ordnoad, 1, 'b');
    const int32_t q2 = Atom(Binarynoad, 2, '+');
    const int32_t q3 = Atom(Ordnoad, 1, 'b');
    const int32_t q4 = Atom(Relationnoad, 2, '=');
    const int32_t q5 = Atom(Ordnoad, 1, 'b');
    Link(q1) = static_cast<Halfword>(q2);
    Link(q2) = static_cast<Halfword>(q3);
    Link(q3) = static_cast<Halfword>(q4);
    Link(q4) = static_cast<Halfword>(q5);
    Parrelationpenalty() = 500;
    Parbinarypenalty() = 700;
    return mathtest::Describe(Convert(q1, Styletext, penalties));
  };
  Run("\\noindent " + formula);
  const std::string inparagraph = Hlist(Link(Head()));
  const std::string byhand = expected(true);
  EXPECT_EQ(inparagraph, "m0< " + byhand + " m0>");
  EXPECT_NE(byhand.find("+ p700"), std::string::npos) << byhand;
  EXPECT_NE(byhand.find("= p500"), std::string::npos) << byhand;

  Restart();
  Run("\\setbox1=\\hbox{" + formula);
  ASSERT_EQ(Mode(), Modeinnerhorizontal);
  const std::string inbox = Hlist(Link(Head()));
  const std::string byhand2 = expected(false);
  EXPECT_EQ(inbox, "m0< " + byhand2 + " m0>");
  EXPECT_EQ(byhand2.find('p'), std::string::npos) << byhand2;
}

// A doubled math shift in a box is an empty formula and the start of another.
TEST_F(Formulas, ADoubledMathShiftInABoxIsNoDisplay) {
  Run("\\setbox1=\\hbox{$$x$$");
  ASSERT_EQ(Mode(), Modeinnerhorizontal);
  EXPECT_EQ(Hlist(Link(Head())), "m0< m0> x m0< m0>");
  EXPECT_EQ(Errors(), 0);
}

// ---- the line before a display ------------------------------------------------------

// \predisplaysize is where the last visible item of the line before ends,
// plus two quads, with the line's shift; \displaywidth and \displayindent
// come from the hanging indentation or the shape for the line after the
// display's three lines.
TEST_F(Formulas, TheLineBeforeADisplayIsMeasured) {
  const struct {
    const char* text;
    int32_t w, l, s;
  } cases[] = {
      {"\\noindent$$", -Maxdimen, Pt(100), 0},
      {"\\noindent xx$$", Twoquads + 2 * Xwidth, Pt(100), 0},
      {"\\parindent=3pt xx$$", Twoquads + Pt(3) + 2 * Xwidth, Pt(100), 0},
      {"\\noindent x x$$", Twoquads + 2 * Xwidth + Spacewidth, Pt(100), 0},
      {"\\noindent x\\kern-2pt\\hskip 4pt plus 1fill$$", Twoquads + Xwidth, Pt(100), 0},
      {"\\noindent fi$$", Twoquads + 569 * Unit, Pt(100), 0},  // the ligature fi
      {"\\noindent x\\vrule width 1pt\\kern 3pt$$", Twoquads + Xwidth + Pt(1), Pt(100), 0},
      // Interword glue stretched or shrunk in the line's own order.
      {"\\parfillskip=0pt \\hsize=14pt \\noindent x x$$", Maxdimen, Pt(14), 0},
      {"\\parfillskip=0pt \\hsize=13.5pt \\noindent x x$$", Maxdimen, Pt(13.5), 0},
      // ... but not before the last visible item.
      {"\\parfillskip=0pt \\hsize=14pt \\noindent xx\\hskip 0pt plus 1pt\\kern0pt$$", Twoquads + 2 * Xwidth, Pt(14), 0},
      // Hanging indentation: the line before hangs, the display line too.
      {"\\hangindent=10pt \\hangafter=-5 \\noindent xx$$", Pt(10) + Twoquads + 2 * Xwidth, Pt(90), Pt(10)},
      {"\\hangindent=-10pt \\hangafter=1 \\noindent xx$$", Twoquads + 2 * Xwidth, Pt(90), 0},
      {"\\hangindent=10pt \\hangafter=3 \\noindent xx$$", Twoquads + 2 * Xwidth, Pt(100), 0},
      {"\\hangindent=10pt \\hangafter=-1 \\noindent xx$$", Pt(10) + Twoquads + 2 * Xwidth, Pt(100), 0},
      {"\\hangindent=10pt \\hangafter=-2 \\noindent$$", -Maxdimen, Pt(90), Pt(10)},
      // A shape: its last line, or the line of the display.
      {"\\parshape 2 5pt 50pt 7pt 60pt \\noindent xx$$", Pt(5) + Twoquads + 2 * Xwidth, Pt(60), Pt(7)},
      {"\\parshape 4 1pt 50pt 2pt 60pt 3pt 70pt 4pt 80pt \\noindent xx$$", Pt(1) + Twoquads + 2 * Xwidth,
       Pt(70), Pt(3)},
  };
  for (const auto& c : cases) {
    Restart();
    Run(c.text);
    SCOPED_TRACE(c.text);
    ASSERT_EQ(Mode(), Modemath);
    EXPECT_EQ(Curgroup, Groupmathshift);
    EXPECT_EQ(Parprecedinglinewidth(), c.w);
    EXPECT_EQ(Pardisplaylinewidth(), c.l);
    EXPECT_EQ(Pardisplayshift(), c.s);
    EXPECT_EQ(Parcurfamily(), -1);
    EXPECT_EQ(Errors(), 0);
  }
}

// ---- displays -----------------------------------------------------------------------

// The display is centred; the skips above and below are the short ones
// when the display starts (its shift plus indentation) beyond the end of
// the line before, else the ordinary ones; a left number always takes the
// ordinary ones. The paragraph goes on with three more lines counted, a
// blank after the display skipped, space factor 1000 and fresh hyphenation
// settings; the display's geometry is gone with its group.
TEST_F(Formulas, TheSkipsAroundADisplay) {
  const struct {
    const char* text;
    const char* vertical;
  } cases[] = {
      // b is 6pt wide: it starts at 47pt; two x end at 30.55pt, five at 46.37pt.
      {"xx$$b$$", "H[100,283520sp,0] p11 g6:3 g2:5 H[6,7,0]^47 p22 g7:4"},
      {"xxxxx$$b$$", "H[100,283520sp,0] p11 g6:3 g2:5 H[6,7,0]^47 p22 g7:4"},
      {"xxxxx$$\\kern1pt b$$", "H[100,283520sp,0] p11 g6:3 g2:5 H[7,7,0]^46.5 p22 g7:4"},
      {"xxxxx$$\\kern2pt b$$", "H[100,283520sp,0] p11 g4:1 g2:5 H[8,7,0]^46 p22 g5:2"},
      // The display's indentation counts: 37pt + 20pt is beyond 50.55pt.
      {"\\hangindent=20pt \\hangafter=0 xx$$b$$", "H[80,283520sp,0]^20 p11 g6:3 g2:5 H[6,7,0]^57 p22 g7:4"},
      {"\\hangindent=-10pt \\hangafter=0 xxxxx$$b$$", "H[90,283520sp,0] p11 g4:1 g2:5 H[6,7,0]^42 p22 g5:2"},
      {"xx$$b\\leqno z$$", "H[100,283520sp,0] p11 g4:1 g2:5 H[53,7,0] p22 g5:2"},
      {"$$b$$", "p11 g6:3 H[6,7,0]^47 p22 g7:4"},  // nothing before: short
  };
  for (const auto& c : cases) {
    Restart();
    std::string text = c.text;
    for (size_t at; (at = text.find('b')) != std::string::npos;) text.replace(at, 1, B);
    for (size_t at; (at = text.find('z')) != std::string::npos;) text.replace(at, 1, Z);
    Run("\\language=5 \\lefthyphenmin=2 \\righthyphenmin=3 \\noindent " + text + " ");
    SCOPED_TRACE(c.text);
    ASSERT_EQ(Mode(), Modehorizontal);
    EXPECT_EQ(Vertical(), std::string("g3:0 ") + c.vertical);
    EXPECT_EQ(Nest[Nestptr - 1].Prevgraf, text[0] == '$' ? 3 : 4);
    EXPECT_EQ(Hlist(Link(Head())), "");  // the blank after the display was skipped
    EXPECT_EQ(Spacefactor(), 1000);
    EXPECT_EQ(Prevgraf(), (2 * 64 + 3) * 65536 + 5);
    EXPECT_EQ(Auxlanguage(), 5);
    EXPECT_EQ(Curlang, 5);
    EXPECT_EQ(Parprecedinglinewidth(), 0);
    EXPECT_EQ(Pardisplaylinewidth(), 0);
    EXPECT_EQ(Curgroup, Groupbottom);
    EXPECT_EQ(Errors(), 0);
  }
}

// Equation numbers: beside the display with a kern that keeps the display
// centred, or centred in what the number leaves when it would come too
// close (flush left when the display starts with glue); a display too wide
// for its number is squeezed when its shrink allows, else the number goes
// on a line of its own (below after a penalty, dropping the skip below;
// above, in place of the skip above) and a display wider than the line is
// packed to the line.
TEST_F(Formulas, EquationNumbersAndTheirFallbacks) {
  const struct {
    const char* display;
    const char* vertical;
    const char* inner;  // the list of the display's box ("" : not checked)
  } cases[] = {
      {"b\\eqno z", "p11 g6:3 H[53,7,0]^47 p22 g7:4", "H[6,7,0] k40 H[7,5,0]"},
      {"b\\leqno z", "p11 g4:1 H[53,7,0] p22 g5:2", "H[7,5,0] k40 H[6,7,0]"},
      // A 74pt display: centred it would start at 13pt, closer than twice
      // the number's width; it goes in the middle of the 93pt the number
      // leaves.
      {"b\\kern68pt\\eqno z", "p11 g6:3 H[90.5,7,0]^9.5 p22 g7:4", "H[74,7,0] k9.5 H[7,5,0]"},
      {"b\\kern68pt\\leqno z", "p11 g4:1 H[90.5,7,0] p22 g5:2", "H[7,5,0] k9.5 H[74,7,0]"},
      {"\\hskip0pt b\\kern68pt\\eqno z", "p11 g6:3 H[100,7,0] p22 g7:4", "H[74,7,0] k19 H[7,5,0]"},
      // 80pt with 10pt of shrink: squeezed to 75pt beside the number.
      {"b\\hskip74pt minus10pt\\eqno z", "p11 g6:3 H[91,7,0]^9 p22 g7:4", "H[75,7,0] k9 H[7,5,0]"},
      {"b\\hskip0pt minus1fil\\kern94pt\\eqno z", "p11 g6:3 H[91,7,0]^9 p22 g7:4", "H[75,7,0] k9 H[7,5,0]"},
      // 80pt with 4pt of shrink: the number goes below, or above.
      {"b\\hskip74pt minus4pt\\eqno z", "p11 g6:3 H[80,7,0]^10 p10000 g2:7 H[7,5,0]^93 p22", ""},
      {"b\\hskip74pt minus4pt\\leqno z", "p11 H[7,5,0] p10000 g2:5 H[80,7,0]^10 p22 g5:2", ""},
      // Wider than the line: packed to it.
      {"b\\kern114pt\\eqno z", "p11 g6:3 H[100,7,0] p10000 g2:7 H[7,5,0]^93 p22", "b k114"},
      {"b\\kern114pt", "p11 g6:3 H[100,7,0] p22 g7:4", ""},
  };
  for (const auto& c : cases) {
    Restart();
    std::string text = c.display;
    for (size_t at; (at = text.find('b')) != std::string::npos;) text.replace(at, 1, B);
    for (size_t at; (at = text.find('z')) != std::string::npos;) text.replace(at, 1, Z);
    Run("\\noindent$$" + text + "$$");
    SCOPED_TRACE(c.display);
    ASSERT_EQ(Mode(), Modehorizontal);
    EXPECT_EQ(Vertical(), std::string("g3:0 ") + c.vertical);
    if (*c.inner) {
      int32_t box = Verticalnode(3);
      if (Nodetype(box) != Hboxnode) box = Verticalnode(2);
      EXPECT_EQ(mathtest::Describe(Listptr(box)), c.inner);
    }
  }
}

// Inserts, marks and adjustments in a display follow it, after a number
// on its own line and before the penalty below.
TEST_F(Formulas, MaterialThatLeavesTheDisplay) {
  Run("\\noindent$$" + B + "\\vadjust{\\kern3pt}\\mark{}$$");
  EXPECT_EQ(Vertical(), "g3:0 p11 g6:3 H[6,7,0]^47 k3 ?4 p22 g7:4");
  Restart();
  Run("\\noindent$$" + B + "\\kern114pt\\vadjust{\\kern3pt}\\eqno" + Z + "$$");
  EXPECT_EQ(Vertical(), "g3:0 p11 g6:3 H[100,7,0] p10000 g2:7 H[7,5,0]^93 k3 p22");
}

// Values assigned inside the display apply to it.
TEST_F(Formulas, ParametersSetInsideTheDisplayApplyToIt) {
  Run("\\noindent$$\\displaywidth=50pt \\displayindent=5pt \\predisplaypenalty=33 "
      "\\belowdisplayshortskip=9pt " + B + "$$");
  EXPECT_EQ(Vertical(), "g3:0 p33 g6:3 H[6,7,0]^27 p22 g7:9");
}

// \everymath starts every formula and equation number, \everydisplay
// every display.
TEST_F(Formulas, StartTokensOfFormulasDisplaysAndNumbers) {
  Run("\\everymath{" + Z + "}\\everydisplay{" + B + "}\\noindent$$\\eqno$$x$\\fam1$");
  EXPECT_EQ(Vertical(), "g3:0 p11 g6:3 H[53,7,0]^47 p22 g7:4");
  EXPECT_EQ(Hlist(Link(Head())), "x m0< z m0>");
  EXPECT_EQ(Errors(), 0);
}

// ---- errors -------------------------------------------------------------------------

// A display or equation number ended by one math shift is reported and
// finished all the same; the token after it is read again.
TEST_F(Formulas, ADisplayMustEndWithTwoMathShifts) {
  Run("\\noindent$$" + B + "$x");
  EXPECT_EQ(Vertical(), "g3:0 p11 g6:3 H[6,7,0]^47 p22 g7:4");
  EXPECT_EQ(Hlist(Link(Head())), "x");
  EXPECT_EQ(Errors(), 1);
  Expecterror("A display must end with two math shifts", {1164, 1165});

  Restart();
  Run("\\noindent$$" + B + "\\eqno" + Z + "$x");
  EXPECT_EQ(Vertical(), "g3:0 p11 g6:3 H[53,7,0]^47 p22 g7:4");
  EXPECT_EQ(Errors(), 1);
}

// Fonts without enough parameters: the formula is reported and emptied.
TEST_F(Formulas, MathFontsWithoutEnoughParameters) {
  const struct {
    int32_t entry;
    int message;
  } cases[] = {
      {2 + Sizetext, 1155},
      {2 + Sizescript, 1155},
      {2 + Sizescriptscript, 1155},
      {3 + Sizetext, 1159},
      {3 + Sizescriptscript, 1159},
  };
  for (const auto& c : cases) {
    Restart();
    Equiv(Mathfontbase + c.entry) = static_cast<Halfword>(it);  // seven parameters
    Run("\\noindent\\mathsurround=1pt x$" + B + B + "$x");
    SCOPED_TRACE(c.entry);
    EXPECT_EQ(Hlist(Link(Head())), "x m1< m1> x");
    EXPECT_EQ(Errors(), 1);
    Expecterror(Pooltext(c.message), {c.message + 1, c.message + 2, c.message + 3});
  }
  // A display in danger is an empty box, its number unused beside it.
  Restart();
  Equiv(Mathfontbase + 2 + Sizescript) = static_cast<Halfword>(it);
  Run("\\noindent$$" + B + "\\eqno" + Z + "$$");
  EXPECT_EQ(Vertical(), "g3:0 p11 g6:3 H[0,0,0]^50 p10000 g2:12 H[0,0,0]^100 p22");
  EXPECT_EQ(Errors(), 2);
}

// Resuming after a display outside the display's group is an internal error.
TEST_F(Formulas, ResumingOutsideAMathShiftGroupIsAConfusion) {
  Newsavelevel(Groupsimple);
  EXPECT_THROW(Resumeafterd(), Jumpoutsignal);
  EXPECT_NE(Logtext().find(Pooltext(1166)), std::string::npos);
}

}  // namespace
