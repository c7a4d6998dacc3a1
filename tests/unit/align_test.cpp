// Alignments run through main control: column widths from the widest
// entries, the unset entries and rows turned into boxes with their glue
// set, the column glue changed inside the preamble, sizes given with "to"
// and "spread", spanned and omitted entries, periodic preambles, material
// between rows, \everycr and \crcr, column alignments, nested alignments
// and a display alignment; then the errors of the preamble and the body.
// After every run nothing may be left on the save stack, the nest or the
// alignment stack.
//
// A test puts one line in the buffer and runs main control in batch
// interaction until the line is used up, when the run stops through
// Jumpout; the box registers are inspected afterwards. Widths are worked
// out from the fixture font: a character of n font units is n * 640sp.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "builders/align.h"
#include "executive/maincontrol.h"
#include "foundation/errors.h"
#include "foundation/memory.h"
#include "foundation/nest.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "foundation/strings.h"
#include "input/eqtb.h"
#include "input/savestack.h"
#include "input/scanner.h"
#include "output/fonts.h"
#include "harness.h"

using namespace vok;
using namespace vokharness;

namespace {

constexpr int32_t Pt = 65536;
constexpr int32_t Fil = 65536;  // a stretch of 1fil
constexpr int32_t Unit = 640;   // one unit of the fixture font at 10pt
constexpr int32_t Wa = 512 * Unit, We = 455 * Unit, Wi = 284 * Unit, Wl = 284 * Unit;
constexpr int32_t Wx = 540 * Unit;
constexpr int32_t Hx = 443 * Unit;  // also the height of a and e

class Aligntest : public vokharness::Enginetest {
 protected:
  void SetUp() override {
    Enginetest::SetUp();
    std::filesystem::create_directory("Vokfonts");
    std::filesystem::copy_file(std::string(VOK_FONT_DIR) + "/roman.zol", "Vokfonts/roman.zol");
    Settings();
  }
  // Document category codes with & as the tab mark, batch interaction, a
  // fresh log and the fixture font.
  void Settings() {
    Documentcodes();
    Equiv(Catcodebase + '&') = 4;  // the tab mark
    Interaction = Interactionbatch;  // the end of the line stops the run
    Selector = Selectornoprint;
    Openlog();  // the log only
    History = Historyspotless;
    const int32_t f = Readfontinfo(Singlebase + 'F', Makestr("roman"), Emptystring, -1000);
    ASSERT_NE(f, Nullfont);
    Equiv(Curfontloc) = static_cast<Halfword>(f);
  }

  // Runs main control on one line, in a fresh engine, until the line is used
  // up; then nothing of any group, list or alignment may be left open.
  void Run(const std::string& line) {
    if (runs_++ > 0) {
      Startengine();
      Settings();
    }
    Setterminalline(line);
    EXPECT_THROW(Maincontrol(), Jumpoutsignal) << line;
    EXPECT_EQ(Saveptr, 0) << line;
    EXPECT_EQ(Curlevel, Levelone) << line;
    EXPECT_EQ(Nestptr, 0) << line;
    EXPECT_EQ(Alignptr, Nullpointer) << line;
  }
  static int32_t Reg(int32_t n) { return Equiv(Boxregbase + n); }

  // The message followed by its help lines, in this order in the log.
  void Expectmessage(const std::string& message, std::vector<int32_t> help) {
    const std::string log = Logtext();
    size_t at = log.find("! " + message + ".");
    ASSERT_NE(at, std::string::npos) << message << " in\n" << log;
    for (int32_t h : help) {
      at = log.find(Pooltext(h) + "\n", at);
      ASSERT_NE(at, std::string::npos) << "help " << h << " in\n" << log;
    }
  }
  // Errors other than the fatal one that stops the run at the line's end.
  int32_t Errors() { return Errorcount - 1; }

 private:
  int runs_ = 0;
};

// The nodes of a list, in order.
std::vector<int32_t> Nodes(int32_t p) {
  std::vector<int32_t> v;
  for (; p != Nullpointer; p = Link(p)) v.push_back(p);
  return v;
}
// Their types (characters as -1).
std::vector<int32_t> Types(int32_t p) {
  std::vector<int32_t> v;
  for (int32_t q : Nodes(p)) v.push_back(q >= Himemmin ? -1 : Nodetype(q));
  return v;
}
// The characters of a list, as text (other nodes skipped).
std::string Text(int32_t p) {
  std::string s;
  for (int32_t q : Nodes(p))
    if (q >= Himemmin) s += static_cast<char>(Character(q));
  return s;
}
// The boxes of a list (rows of a vertical list, or entries of a row).
std::vector<int32_t> Boxes(int32_t p) {
  std::vector<int32_t> v;
  for (int32_t q : Nodes(p))
    if (q < Himemmin && (Nodetype(q) == Hboxnode || Nodetype(q) == Vboxnode)) v.push_back(q);
  return v;
}
// The widths of the glue nodes of a list.
std::vector<int32_t> Gluewidths(int32_t p) {
  std::vector<int32_t> v;
  for (int32_t q : Nodes(p))
    if (q < Himemmin && Nodetype(q) == Gluenode) v.push_back(Width(Gluespecptr(q)));
  return v;
}
void Expectglue(int32_t box, int32_t sign, int32_t order, float set) {
  EXPECT_EQ(Gluesign(box), sign);
  EXPECT_EQ(Glueorder(box), order);
  EXPECT_EQ(Glueset(box), set);
}

// ---- widths and glue ------------------------------------------------------------

// Column 1 is as wide as xx, column 2 too; the entries are stretched by
// their own glue to the column width, or keep ratio 0 with no glue. The
// column glue set in the templates is recorded after each column, and the
// assignment in the preamble is local to the alignment.
TEST_F(Aligntest, ColumnWidthsComeFromTheWidestEntries) {
  Run("\\tabskip=1pt\\setbox1=\\vbox{\\halign{\\hfil#\\tabskip=2pt plus 4pt&#\\hfil\\tabskip=3pt\\cr"
      " a&xx\\cr xx&e\\cr}\\showthe\\tabskip}");
  EXPECT_EQ(Errors(), 0) << Logtext();
  EXPECT_NE(Logtext().find("> 1.0pt."), std::string::npos) << Logtext();
  const int32_t b = Reg(1);
  ASSERT_NE(b, Nullpointer);
  // Two rows, lineskip glue between them (no glue above the first).
  ASSERT_EQ(Types(Listptr(b)), (std::vector<int32_t>{Hboxnode, Gluenode, Hboxnode}));
  const std::vector<int32_t> rows = Boxes(Listptr(b));
  const int32_t rowwidth = 1 * Pt + 2 * Wx + 2 * Pt + 2 * Wx + 3 * Pt;
  EXPECT_EQ(Width(b), rowwidth);
  EXPECT_EQ(Height(b), 2 * Hx);
  for (int32_t row : rows) {
    EXPECT_EQ(Width(row), rowwidth);
    EXPECT_EQ(Height(row), Hx);
    EXPECT_EQ(Shiftamount(row), 0);
    Expectglue(row, Signnormal, 0, 0.0f);  // the preamble kept its natural width
    EXPECT_EQ(Gluewidths(Listptr(row)), (std::vector<int32_t>{1 * Pt, 2 * Pt, 3 * Pt}));
    for (int32_t q : Nodes(Listptr(row))) {
      if (Nodetype(q) == Gluenode) {
        EXPECT_EQ(Subtype(q), 12);  // tab glue
      }
    }
  }
  const std::vector<int32_t> r1 = Boxes(Listptr(rows[0]));
  const std::vector<int32_t> r2 = Boxes(Listptr(rows[1]));
  ASSERT_EQ(r1.size(), 2u);
  ASSERT_EQ(r2.size(), 2u);
  for (int32_t e : {r1[0], r1[1], r2[0], r2[1]}) {
    EXPECT_EQ(Nodetype(e), Hboxnode);
    EXPECT_EQ(Width(e), 2 * Wx);
    EXPECT_EQ(Height(e), Hx);
    EXPECT_EQ(Depth(e), 0);
    EXPECT_EQ(Shiftamount(e), 0);
  }
  EXPECT_EQ(Text(Listptr(r1[0])), "a");
  Expectglue(r1[0], Signstretching, 1, static_cast<float>(double(2 * Wx - Wa) / Fil));
  Expectglue(r1[1], Signnormal, 0, 0.0f);  // xx fills its column
  Expectglue(r2[0], Signnormal, 0, 0.0f);
  Expectglue(r2[1], Signstretching, 1, static_cast<float>(double(2 * Wx - We) / Fil));
}

// The preamble packed to a size sets the column glue, and every row gets
// that setting; an entry narrower than its column with no glue of its own
// is stretching with ratio 0.
TEST_F(Aligntest, ToAndSpreadSetTheColumnGlueOfEveryRow) {
  const struct {
    const char* spec;
    int32_t width;
    int32_t sign;
    float set;
  } cases[] = {
      // natural 20pt, glue 1pt + 2pt + 3pt, stretch 1pt + 1pt + 2pt
      {"to 30pt", 30 * Pt, Signstretching, static_cast<float>(4.0 / 4.0)},
      {"spread 2pt", 28 * Pt, Signstretching, static_cast<float>(2.0 / 4.0)},
      {"to 25pt", 25 * Pt, Signshrinking, static_cast<float>(1.0 / 2.0)},  // shrink 1pt + 1pt
      {"", 26 * Pt, Signnormal, 0.0f},
  };
  for (const auto& c : cases) {
    Run(std::string("\\tabskip=1pt plus 1pt minus 1pt\\setbox1=\\vbox{\\halign ") + c.spec +
        "{#\\tabskip=2pt plus 1pt minus 1pt&#\\tabskip=3pt plus 2pt\\cr"
        "\\kern10pt&\\kern4pt\\cr\\kern2pt&\\kern10pt\\cr}}");
    EXPECT_EQ(Errors(), 0) << c.spec << Logtext();
    const int32_t b = Reg(1);
    ASSERT_NE(b, Nullpointer);
    for (int32_t row : Boxes(Listptr(b))) {
      EXPECT_EQ(Width(row), c.width) << c.spec;
      Expectglue(row, c.sign, 0, c.set);
      for (int32_t e : Boxes(Listptr(row))) EXPECT_EQ(Width(e), 10 * Pt);
    }
    // \kern4pt in a 10pt column: stretching with no stretch, ratio 0.
    const int32_t e = Boxes(Listptr(Boxes(Listptr(b))[0]))[1];
    Expectglue(e, Signstretching, 0, 0.0f);
  }
}

// ---- spans, omitted entries, periodic preambles ----------------------------------

// An entry spanning two columns that is wider than both widens the second
// column; its box has the first column's width with its glue set for the
// whole span, followed by the tab glue and an empty box of the covered
// column. A column that no entry reaches gets width 0, and its glue
// becomes zero glue.
TEST_F(Aligntest, SpannedEntriesWidenTheLastColumnTheyCover) {
  Run("\\tabskip=2pt\\setbox1=\\vbox{\\halign{#&#&#\\cr\\kern10pt&\\kern5pt\\cr"
      "\\hfil\\kern30pt\\span\\cr}}");
  EXPECT_EQ(Errors(), 0) << Logtext();
  const std::vector<int32_t> rows = Boxes(Listptr(Reg(1)));
  ASSERT_EQ(rows.size(), 2u);
  // Column 2: 30pt - 10pt - 2pt = 18pt; column 3 and the glue after it: 0.
  const int32_t rowwidth = 2 * Pt + 10 * Pt + 2 * Pt + 18 * Pt + 2 * Pt + 0 + 0;
  for (int32_t row : rows) EXPECT_EQ(Width(row), rowwidth);
  EXPECT_EQ(Gluewidths(Listptr(rows[0])), (std::vector<int32_t>{2 * Pt, 2 * Pt, 2 * Pt}));
  // Row 2: the spanning entry, then the copied glue and an empty box.
  const std::vector<int32_t> r2 = Nodes(Link(Listptr(rows[1])));
  ASSERT_EQ(r2.size(), 4u);
  EXPECT_EQ(Nodetype(r2[0]), Hboxnode);
  EXPECT_EQ(Width(r2[0]), 10 * Pt);
  Expectglue(r2[0], Signnormal, 0, 0.0f);  // 10 + 2 + 18 = 30pt: its natural width
  EXPECT_EQ(Nodetype(r2[1]), Gluenode);
  EXPECT_EQ(Subtype(r2[1]), 12);
  EXPECT_EQ(Width(Gluespecptr(r2[1])), 2 * Pt);
  EXPECT_EQ(Nodetype(r2[2]), Hboxnode);
  EXPECT_EQ(Width(r2[2]), 18 * Pt);
  EXPECT_EQ(Listptr(r2[2]), Nullpointer);
  EXPECT_EQ(Nodetype(r2[3]), Gluenode);  // the glue after column 2
  // Row 1: 5pt in the 18pt column, with nothing to stretch.
  Expectglue(Boxes(Listptr(rows[0]))[1], Signstretching, 0, 0.0f);
}

// The covered glue's share of the preamble's stretch or shrink is a single-
// precision product rounded half away from zero: 1000000sp times the ratio
// 189488/1065536 is 177833.5 in single precision (177833.497... exactly),
// and 5sp times 0.5 is 2.5, which goes up to 3.
TEST_F(Aligntest, TheCoveredGlueIsRoundedInSinglePrecision) {
  const struct {
    const char* glue0;  // before column 1
    const char* glue1;  // after column 1, covered by the span
    const char* size;
    const char* fill;   // the spanning entry's own glue
    int32_t sign;
    int32_t excess;     // of the span's total over the entry's natural width
  } cases[] = {
      {"0pt plus 1pt", "0pt plus 1000000sp", "spread 189488sp", "\\hfil", Signstretching, 177834},
      {"0pt plus 1sp", "0pt plus 5sp", "spread 3sp", "\\hfil", Signstretching, 3},
      {"0pt minus 1sp", "0pt minus 5sp", "spread -3sp", "\\hskip 0pt minus 1fil", Signshrinking, 3},
  };
  for (const auto& c : cases) {
    Run(std::string("\\tabskip=") + c.glue0 + "\\setbox1=\\vbox{\\halign " + c.size +
        "{#\\tabskip=" + c.glue1 + "&#\\tabskip=0pt\\cr\\kern10pt&\\kern10pt\\cr" + c.fill +
        "\\kern20pt\\span\\cr}}");
    EXPECT_EQ(Errors(), 0) << c.size << Logtext();
    const std::vector<int32_t> rows = Boxes(Listptr(Reg(1)));
    ASSERT_EQ(rows.size(), 2u);
    const int32_t e = Boxes(Listptr(rows[1]))[0];
    EXPECT_EQ(Width(e), 10 * Pt) << c.size;
    Expectglue(e, c.sign, 1, static_cast<float>(double(c.excess) / Fil));
  }
}

// \omit drops the u and v templates of the entry it begins.
TEST_F(Aligntest, OmitDropsTheTemplates) {
  Run("\\setbox1=\\vbox{\\halign{x#e&[#]\\cr a&\\omit i\\cr\\omit l\\cr}}");
  EXPECT_EQ(Errors(), 0) << Logtext();
  const std::vector<int32_t> rows = Boxes(Listptr(Reg(1)));
  ASSERT_EQ(rows.size(), 2u);
  const std::vector<int32_t> r1 = Boxes(Listptr(rows[0]));
  ASSERT_EQ(r1.size(), 2u);
  EXPECT_EQ(Text(Listptr(r1[0])), "xae");
  EXPECT_EQ(Text(Listptr(r1[1])), "i");
  EXPECT_EQ(Text(Listptr(Boxes(Listptr(rows[1]))[0])), "l");
  EXPECT_EQ(Width(r1[0]), Wx + Wa + We);
}

// A tab mark at the start of a template begins the periodic part, which is
// repeated as often as the entries need, with its templates and its column
// glue; a row may have fewer entries than the preamble then has columns.
TEST_F(Aligntest, APeriodicPreambleRepeatsItsTemplatesAndGlue) {
  Run("\\tabskip=1pt\\setbox1=\\vbox{\\halign{#\\tabskip=2pt&&x#\\tabskip=3pt&#e\\tabskip=4pt\\cr"
      " a&e&i&l&o&a\\cr a\\cr}}");
  EXPECT_EQ(Errors(), 0) << Logtext();
  const std::vector<int32_t> rows = Boxes(Listptr(Reg(1)));
  ASSERT_EQ(rows.size(), 2u);
  const std::vector<int32_t> r1 = Boxes(Listptr(rows[0]));
  ASSERT_EQ(r1.size(), 6u);
  const char* texts[] = {"a", "xe", "ie", "xl", "oe", "xa"};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(Text(Listptr(r1[k])), texts[k]);
  EXPECT_EQ(Gluewidths(Listptr(rows[0])),
            (std::vector<int32_t>{1 * Pt, 2 * Pt, 3 * Pt, 4 * Pt, 3 * Pt, 4 * Pt, 3 * Pt}));
  // The short row keeps only its own glue, but the full width.
  EXPECT_EQ(Gluewidths(Listptr(rows[1])), (std::vector<int32_t>{1 * Pt, 2 * Pt}));
  EXPECT_EQ(Width(rows[1]), Width(rows[0]));
  EXPECT_EQ(Width(rows[0]), 20 * Pt + Wa + (Wx + We) + (Wi + We) + (Wx + Wl) + (512 * Unit + We) +
                                (Wx + Wa));
}

// In the preamble only the token after \span is expanded (once); spaces
// at the start of a u template are dropped, others kept; an assignment to
// \tabskip is local to the alignment unless \globaldefs is positive.
TEST_F(Aligntest, PreambleTokensAndAssignments) {
  Run("\\def\\t{&e##}\\setbox1=\\vbox{\\halign{ x# i\\span\\t\\cr a&l\\cr}}");
  EXPECT_EQ(Errors(), 0) << Logtext();
  const std::vector<int32_t> e = Boxes(Listptr(Boxes(Listptr(Reg(1)))[0]));
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(Types(Listptr(e[0])), (std::vector<int32_t>{-1, -1, Gluenode, -1}));  // x a space i
  EXPECT_EQ(Text(Listptr(e[0])), "xai");
  EXPECT_EQ(Text(Listptr(e[1])), "el");

  Run("\\setbox1=\\vbox{\\globaldefs=1 \\halign{#\\tabskip=2pt\\cr a\\cr}\\globaldefs=0 }"
      "\\showthe\\tabskip");
  EXPECT_EQ(Errors(), 0) << Logtext();
  EXPECT_NE(Logtext().find("> 2.0pt."), std::string::npos) << Logtext();
}

// An entry may span 255 further columns, but not 256.
TEST_F(Aligntest, AnEntrySpansAtMost255FurtherColumns) {
  const std::string spans =  // 3 x 17 x 5 = 255 span marks
      "\\def\\f{\\span\\span\\span\\span\\span}\\def\\g{\\f\\f\\f\\f\\f\\f\\f\\f\\f\\f\\f\\f\\f\\f\\f\\f\\f}"
      "\\setbox1=\\vbox{\\halign{&#\\cr a\\g\\g\\g";
  Run(spans + "\\cr}}");
  EXPECT_EQ(Errors(), 0) << Logtext();
  const std::vector<int32_t> row = Boxes(Listptr(Boxes(Listptr(Reg(1)))[0]));
  EXPECT_EQ(row.size(), 256u);  // the entry and the empty boxes of the columns it covers

  Startengine();
  Settings();
  Setterminalline(spans + "\\span\\cr}}");
  EXPECT_THROW(Maincontrol(), Jumpoutsignal);
  EXPECT_NE(Logtext().find(Pooltext(911)), std::string::npos) << Logtext();
  EXPECT_EQ(History, Historyfatal);
}

// ---- between rows --------------------------------------------------------------

// \everycr comes after the preamble's \cr and after every row's; \noalign
// material stays in the list as it is, and a rule there takes the
// alignment's width; \crcr right after \cr does nothing, elsewhere it ends
// the row.
TEST_F(Aligntest, MaterialBetweenRowsEverycrAndCrcr) {
  Run("\\everycr{\\noalign{\\kern1pt}}\\setbox1=\\vbox{\\halign to 20pt{#\\cr x\\cr\\crcr"
      "\\noalign{\\hrule\\vskip7pt}a\\crcr}}");
  EXPECT_EQ(Errors(), 0) << Logtext();
  const int32_t b = Reg(1);
  // No interline glue after the rule.
  ASSERT_EQ(Types(Listptr(b)), (std::vector<int32_t>{Kernnode, Hboxnode, Kernnode, Rulenode,
                                                      Gluenode, Hboxnode, Kernnode}));
  const std::vector<int32_t> n = Nodes(Listptr(b));
  EXPECT_EQ(Width(n[3]), 20 * Pt);  // the running width of the rule
  EXPECT_EQ(Height(n[3]), 26214);   // 0.4pt
  EXPECT_EQ(Width(Gluespecptr(n[4])), 7 * Pt);
  EXPECT_EQ(Text(Listptr(Boxes(Listptr(n[5]))[0])), "a");
}

// A column alignment inside a horizontal box: each "row" is a vertical
// list of entries, packed with their depth in their height; the column
// widths are heights, the glue between them vertical.
TEST_F(Aligntest, ValignSetsColumnsOfVerticalEntries) {
  Run("\\tabskip=1pt\\setbox1=\\hbox{\\valign{#\\tabskip=2pt&#\\cr\\kern3pt&\\kern4pt\\cr"
      "\\kern5pt&\\hbox{x}\\cr}}");
  EXPECT_EQ(Errors(), 0) << Logtext();
  const int32_t b = Reg(1);
  ASSERT_EQ(Types(Listptr(b)), (std::vector<int32_t>{Vboxnode, Vboxnode}));
  const int32_t height = 1 * Pt + 5 * Pt + 2 * Pt + Hx + 2 * Pt;
  EXPECT_EQ(Height(b), height);
  EXPECT_EQ(Width(b), Wx);
  const std::vector<int32_t> cols = Boxes(Listptr(b));
  for (int32_t c : cols) {
    EXPECT_EQ(Height(c), height);
    EXPECT_EQ(Gluewidths(Listptr(c)), (std::vector<int32_t>{1 * Pt, 2 * Pt, 2 * Pt}));
  }
  EXPECT_EQ(Width(cols[0]), 0);
  EXPECT_EQ(Width(cols[1]), Wx);
  const std::vector<int32_t> c1 = Boxes(Listptr(cols[0]));
  const std::vector<int32_t> c2 = Boxes(Listptr(cols[1]));
  ASSERT_EQ(c1.size(), 2u);
  ASSERT_EQ(c2.size(), 2u);
  for (int32_t e : {c1[0], c2[0]}) EXPECT_EQ(Height(e), 5 * Pt);
  for (int32_t e : {c1[1], c2[1]}) EXPECT_EQ(Height(e), Hx);
  for (int32_t e : c2) EXPECT_EQ(Width(e), Wx);
  EXPECT_EQ(Nodetype(c1[0]), Vboxnode);
  Expectglue(c1[0], Signstretching, 0, 0.0f);  // 3pt in a 5pt column
  Expectglue(c2[1], Signnormal, 0, 0.0f);
}

// Modes: \valign in vertical mode starts a paragraph and puts its columns
// into it, with the space factor 1000 after them; \halign in a paragraph
// ends the paragraph first; a paragraph begun in a column entry is ended
// with the entry.
TEST_F(Aligntest, AlignmentsChangeModeFirst) {
  Run("\\hsize=20pt\\parfillskip=0pt plus 1fil\\setbox1=\\vbox{\\indent\\halign{#\\cr x\\cr}}"
      "\\setbox2=\\hbox{\\valign{#\\cr x\\cr}}");
  EXPECT_EQ(Errors(), 0) << Logtext();
  const std::vector<int32_t> b1 = Boxes(Listptr(Reg(1)));
  ASSERT_EQ(b1.size(), 2u);                                 // the paragraph's line, then the row
  EXPECT_EQ(Width(b1[0]), 20 * Pt);
  EXPECT_EQ(Text(Listptr(Boxes(Listptr(b1[1]))[0])), "x");
  // The column's entry holds the paragraph's one line.
  const std::vector<int32_t> col = Boxes(Listptr(Reg(2)));
  ASSERT_EQ(col.size(), 1u);
  const std::vector<int32_t> entry = Boxes(Listptr(col[0]));
  ASSERT_EQ(entry.size(), 1u);
  const std::vector<int32_t> lines = Boxes(Listptr(entry[0]));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(Width(lines[0]), 20 * Pt);
  EXPECT_EQ(Text(Listptr(lines[0])), "x");

  Startengine();
  Settings();
  Setterminalline("\\sfcode`\\x=999 \\valign{#\\cr\\kern3pt\\cr}x\\valign{#\\cr\\kern3pt\\cr}");
  EXPECT_THROW(Maincontrol(), Jumpoutsignal);
  EXPECT_EQ(Errors(), 0) << Logtext();
  EXPECT_EQ(Mode(), Modehorizontal);
  ASSERT_EQ(Types(Link(Head())), (std::vector<int32_t>{Hboxnode, Vboxnode, -1, Vboxnode}));
  EXPECT_EQ(Height(Tail()), 3 * Pt);
  EXPECT_EQ(Spacefactor(), 1000);
  EXPECT_EQ(Saveptr, 0);
  EXPECT_EQ(Alignptr, Nullpointer);
}

// An alignment inside an entry of another: the outer one's state comes back.
TEST_F(Aligntest, AlignmentsNest) {
  Run("\\setbox1=\\vbox{\\halign{#&x#\\cr\\vbox{\\halign{#\\cr aa\\cr e\\cr}}&e\\cr i&i\\cr}}");
  EXPECT_EQ(Errors(), 0) << Logtext();
  const std::vector<int32_t> rows = Boxes(Listptr(Reg(1)));
  ASSERT_EQ(rows.size(), 2u);
  const std::vector<int32_t> r1 = Boxes(Listptr(rows[0]));
  ASSERT_EQ(r1.size(), 2u);
  EXPECT_EQ(Width(r1[0]), 2 * Wa);
  EXPECT_EQ(Text(Listptr(r1[1])), "xe");
  EXPECT_EQ(Text(Listptr(Boxes(Listptr(rows[1]))[1])), "xi");
}

// In outer vertical mode the rows go to the enclosing list, whose previous
// depth becomes the alignment's.
TEST_F(Aligntest, OuterVerticalModeTakesThePreviousDepth) {
  Run("\\prevdepth=5pt\\halign{#\\cr\\vrule depth 3pt\\cr}\\showthe\\prevdepth");
  EXPECT_EQ(Errors(), 0) << Logtext();
  EXPECT_NE(Logtext().find("> 3.0pt."), std::string::npos) << Logtext();
}

// A display alignment: the math list of the display is left (it must be
// empty), the rows are framed by the display penalties and glue in the
// enclosing vertical list and shifted by the display indent, and so is a
// rule between them, packed into a box.
TEST_F(Aligntest, ADisplayAlignmentIsFramedByTheDisplaySkips) {
  Setterminalline("\\predisplaypenalty=11 \\postdisplaypenalty=22 \\abovedisplayskip=3pt"
                  "\\belowdisplayskip=4pt\\displayindent=7pt\\relax");
  EXPECT_THROW(Maincontrol(), Jumpoutsignal);
  Errorcount = 0;
  Prevdepth() = 2 * Pt;
  Pushnest();  // a display: no pending fraction
  Mode() = Modemath;
  Pendingfraction() = Nullpointer;
  Newsavelevel(Groupmathshift);
  Setterminalline("\\halign{#\\cr x\\cr\\noalign{\\hrule}}$$");
  EXPECT_THROW(Maincontrol(), Jumpoutsignal);
  EXPECT_EQ(Errors(), 0) << Logtext();
  EXPECT_EQ(Mode(), Modehorizontal);  // the paragraph resumed after the display
  EXPECT_EQ(Link(Head()), Nullpointer);
  const int32_t v = Nest[Nestptr - 1].Head;
  const std::vector<int32_t> n = Nodes(Link(v));
  ASSERT_EQ(Types(Link(v)), (std::vector<int32_t>{Penaltynode, Gluenode, Gluenode, Hboxnode,
                                                        Hboxnode, Penaltynode, Gluenode}));
  EXPECT_EQ(Penaltyvalue(n[0]), 11);
  EXPECT_EQ(Width(Gluespecptr(n[1])), 3 * Pt);
  EXPECT_EQ(Subtype(n[2]), 1);  // lineskip: the previous depth came from the outer list
  EXPECT_EQ(Shiftamount(n[3]), 7 * Pt);
  EXPECT_EQ(Text(Listptr(Boxes(Listptr(n[3]))[0])), "x");
  EXPECT_EQ(Shiftamount(n[4]), 7 * Pt);  // the rule, packed
  ASSERT_EQ(Types(Listptr(n[4])), (std::vector<int32_t>{Rulenode}));
  EXPECT_EQ(Width(Listptr(n[4])), Wx);
  EXPECT_EQ(Penaltyvalue(n[5]), 22);
  EXPECT_EQ(Width(Gluespecptr(n[6])), 4 * Pt);
  EXPECT_EQ(Alignptr, Nullpointer);
  EXPECT_EQ(Curgroup, Groupbottom);  // closed by the return to the paragraph
}

// ---- errors ----------------------------------------------------------------------

// Templates without a parameter character, or with two; a row end right
// after the left brace; each with its help, and the entries as repaired.
TEST_F(Aligntest, PreambleErrorsAreRepaired) {
  const struct {
    const char* preamble;
    const char* message;
    std::vector<int32_t> help;
    const char* entry;
  } cases[] = {
      {"a\\cr", "Missing # inserted in alignment template", {901, 902, 903}, "ax"},
      {"\\cr", "Missing # inserted in alignment template", {901, 902, 903}, "x"},
      {"#a#e\\cr", "Only one # is allowed per template", {901, 902, 905}, "xae"},
      {"#&a&#\\cr", "Missing # inserted in alignment template", {901, 902, 903}, "x"},
  };
  for (const auto& c : cases) {
    Run(std::string("\\setbox1=\\vbox{\\halign{") + c.preamble + " x\\cr}}");
    EXPECT_EQ(Errors(), 1) << c.preamble << Logtext();
    Expectmessage(c.message, c.help);
    const std::vector<int32_t> rows = Boxes(Listptr(Reg(1)));
    ASSERT_EQ(rows.size(), 1u) << c.preamble;
    EXPECT_EQ(Text(Listptr(Boxes(Listptr(rows[0]))[0])), c.entry) << c.preamble;
  }
}

// More entries than columns without a periodic part: the extra tab ends the
// row, and what follows begins the next one.
TEST_F(Aligntest, TooManyEntriesEndTheRow) {
  Run("\\setbox1=\\vbox{\\halign{#&x#\\cr a&e&i\\cr}}");
  EXPECT_EQ(Errors(), 1) << Logtext();
  Expectmessage("Too many entries; the extra tab is treated as \\cr", {908, 909, 910});
  const std::vector<int32_t> rows = Boxes(Listptr(Reg(1)));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(Boxes(Listptr(rows[0])).size(), 2u);
  EXPECT_EQ(Text(Listptr(Boxes(Listptr(rows[1]))[0])), "i");
}

// A tab mark inside an entry whose braces are unbalanced by at most two
// gets the missing brace inserted; at three it counts as misplaced.
TEST_F(Aligntest, ATabInUnbalancedBracesGetsABrace) {
  Run("\\setbox1=\\vbox{\\halign{#&#\\cr{a&e\\cr{{i&l\\cr}}");
  EXPECT_EQ(Errors(), 3) << Logtext();
  Expectmessage("A right brace was missing; } inserted", {1108, 1109, 1110});
  const std::vector<int32_t> rows = Boxes(Listptr(Reg(1)));
  ASSERT_EQ(rows.size(), 2u);
  for (int32_t row : rows) ASSERT_EQ(Boxes(Listptr(row)).size(), 2u) << Logtext();
  EXPECT_EQ(Text(Listptr(Boxes(Listptr(rows[0]))[0])), "a");
  EXPECT_EQ(Text(Listptr(Boxes(Listptr(rows[0]))[1])), "e");
  EXPECT_EQ(Text(Listptr(Boxes(Listptr(rows[1]))[0])), "i");

  Run("\\setbox1=\\vbox{\\halign{#&#\\cr{{{a&e}}}\\cr}}");
  EXPECT_EQ(Errors(), 1) << Logtext();
  Expectmessage("Misplaced alignment tab character &", {1112, 1113, 1114, 1115, 1116, 1117});
  EXPECT_EQ(Text(Listptr(Boxes(Listptr(Boxes(Listptr(Reg(1)))[0]))[0])), "ae");
}

// A right brace skipped in conditional text leaves the entry one brace
// short: the left brace is inserted before the tab, and the group that it
// opens is closed at the end of the entry.
TEST_F(Aligntest, ATabAfterAnExtraRightBraceGetsALeftBrace) {
  Run("\\setbox1=\\vbox{\\halign{#&#\\cr a\\iffalse}\\fi&e\\cr}}");
  EXPECT_EQ(Errors(), 2) << Logtext();
  Expectmessage("A left brace was missing; { inserted", {1108, 1109, 1110});
  Expectmessage("Missing } inserted", {});
  const std::vector<int32_t> rows = Boxes(Listptr(Reg(1)));
  ASSERT_EQ(rows.size(), 1u);
  ASSERT_EQ(Boxes(Listptr(rows[0])).size(), 2u);
  EXPECT_EQ(Text(Listptr(Boxes(Listptr(rows[0]))[0])), "a");
  EXPECT_EQ(Text(Listptr(Boxes(Listptr(rows[0]))[1])), "e");
}

// Alignment commands out of place: reported, and dropped.
TEST_F(Aligntest, MisplacedCommandsAreReportedAndDropped) {
  const struct {
    const char* text;
    const char* message;
    std::vector<int32_t> help;
  } cases[] = {
      {"&", "Misplaced alignment tab character &", {1112, 1113, 1114, 1115, 1116, 1117}},
      {"\\cr", "Misplaced \\cr", {1112, 1118, 1115, 1116, 1117}},
      {"\\crcr", "Misplaced \\crcr", {1112, 1118, 1115, 1116, 1117}},
      {"\\span", "Misplaced \\span", {1112, 1118, 1115, 1116, 1117}},
      {"\\noalign", "Misplaced \\noalign", {1119, 1120}},
      {"\\omit", "Misplaced \\omit", {1121, 1120}},
      {"\\endcsname", "Extra \\endcsname", {1123}},
      {"\\setbox1=\\vbox{\\halign{#\\cr a\\omit\\cr}}", "Misplaced \\omit", {1121, 1120}},
      {"\\setbox1=\\vbox{\\halign{#\\cr a\\noalign{}\\cr}}", "Misplaced \\noalign", {1119, 1120}},
  };
  for (const auto& c : cases) {
    Run(c.text);
    EXPECT_EQ(Errors(), 1) << c.text << Logtext();
    Expectmessage(c.message, c.help);
  }
}

// A right brace inside an entry: \cr is inserted before it, which ends the
// row, and the brace then ends the alignment.
TEST_F(Aligntest, ARightBraceInAnEntryEndsTheRowFirst) {
  Run("\\setbox1=\\vbox{\\halign{#\\cr a}}");
  EXPECT_EQ(Errors(), 1) << Logtext();
  Expectmessage("Missing \\cr inserted", {1122});
  const std::vector<int32_t> rows = Boxes(Listptr(Reg(1)));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(Text(Listptr(Boxes(Listptr(rows[0]))[0])), "a");
}

// A display alignment needs the display to be empty before it and two math
// shifts after it.
TEST_F(Aligntest, DisplayAlignmentErrors) {
  const std::vector<int32_t> framed = {Penaltynode, Gluenode, Hboxnode, Penaltynode, Gluenode};
  // The token read again comes after the display, in the resumed paragraph.
  const std::vector<int32_t> none, kerned = {Kernnode};
  const struct {
    bool material;
    const char* after;
    const char* message;
    std::vector<int32_t> help;
    std::vector<int32_t> list;
  } cases[] = {
      {true, "$$\\relax", "Improper \\halign in a display that has other material", {892, 893, 894}, none},
      {false, "\\kern1pt\\relax", "Missing $$ after the display alignment", {892, 893}, kerned},
      {false, "$\\kern1pt\\relax", "A display must end with two math shifts", {1164, 1165}, kerned},
  };
  for (const auto& c : cases) {
    Startengine();
    Settings();
    Pushnest();  // a vertical list above the outermost: the page builder stays out
    Mode() = Modevertical;
    Prevdepth() = Ignoredepth;
    Pushnest();
    Mode() = Modemath;
    Pendingfraction() = Nullpointer;
    if (c.material) {
      const int32_t p = Newpenalty(0);
      Link(Head()) = static_cast<Halfword>(p);
      Tail() = p;
    }
    Newsavelevel(Groupmathshift);
    Setterminalline(std::string("\\halign{#\\cr x\\cr}") + c.after);
    EXPECT_THROW(Maincontrol(), Jumpoutsignal);
    EXPECT_EQ(Errors(), 1) << c.after << Logtext();
    Expectmessage(c.message, c.help);
    EXPECT_EQ(Mode(), Modehorizontal);
    EXPECT_EQ(Types(Link(Nest[Nestptr - 1].Head)), framed) << c.after;
    EXPECT_EQ(Types(Link(Head())), c.list) << c.after;
    EXPECT_EQ(Alignptr, Nullpointer);
  }
}

// The end of a template met where no finished v template is on top of the
// input, or a u template that ends while another preamble is being read:
// the alignment cannot go on.
TEST_F(Aligntest, InterwovenPreamblesAndEntriesAreFatal) {
  for (const char* line : {"\\setbox1=\\vbox{\\halign{#\\global\\let\\y\\cr a\\cr\\y",
                           "\\let\\b={\\setbox1=\\vbox{\\halign{\\vbox\\b\\halign\\b#\\cr x\\cr}}"}) {
    Startengine();
    Settings();
    Setterminalline(line);
    EXPECT_THROW(Maincontrol(), Jumpoutsignal);
    EXPECT_NE(Logtext().find(Pooltext(593)), std::string::npos) << line << Logtext();
    EXPECT_EQ(History, Historyfatal);
  }
}

}  // namespace
