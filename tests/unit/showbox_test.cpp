// Full display of node lists: the line of every node kind, the glue setting
// of boxes, the sub-lists under their markers, noad fields, the depth and
// breadth limits with their omission marks, and the callers that show
// boxes: \showbox, \showlists and the display of a box register.
#include <cstdint>
#include <string>
#include <vector>

#include "harness.h"

#include "executive/debugging.h"
#include "foundation/display.h"
#include "foundation/memory.h"
#include "foundation/nest.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "foundation/showbox.h"
#include "foundation/strings.h"
#include "input/eqtb.h"
#include "input/hash.h"
#include "input/inputstack.h"

namespace {

using namespace vok;
using namespace vokharness;

// Sizes are in scaled points, 65536 to the point, so 3 * Pt / 2 is 98304 and shows as 1.5.
constexpr int32_t Pt = 65536;

// The tests build nodes by hand in the engine's memory, display them through Shown and compare the
// captured terminal text with Lines. Each test gets a freshly set up engine and one font, so no
// limit or node carries over from another test.
class Showboxtest : public vokharness::Enginetest {
 protected:
  void SetUp() override {
    Enginetest::SetUp();
    f_ = Makefont('f');
    // A character's line begins with the name of its font, taken from this hash entry, so
    // characters of f_ show as "\rm A".
    Hashtext(Fontidbase + f_) = static_cast<Halfword>(Makestr("rm"));
  }

  // What Shownodelist prints for the list from p with these limits.
  std::string Shown(int32_t p, int32_t depth = 100, int32_t breadth = 100) {
    // Both limits are plain globals that Shownodelist reads, so they are set on each call. The
    // line is ended before the capture is cleared. That way the returned text holds the display
    // alone, and its first line end comes from the first node.
    Depththresho = depth;
    Breadthmax = breadth;
    Println();
    Clearterminal();
    const int32_t poolptr = Poolptr;
    Shownodelist(p);
    EXPECT_EQ(Poolptr, poolptr);  // the history is gone again
    return Terminaltext();
  }

  // The lines of a display: every line starts with a line end.
  static std::string Lines(const std::vector<std::string>& lines) {
    // Lines({"a", "b"}) gives "\na\nb", with no line end after the last line. Displays made
    // through Showbox do end with one, so that test adds it.
    std::string s;
    for (const std::string& l : lines) s += "\n" + l;
    return s;
  }

  // The sizes come in the order of the display, (height+depth)xwidth. Every kind starts as a null
  // box and then gets its type, so unset nodes are built here too. Fields that are not passed keep
  // what Newnullbox gave them.
  int32_t Box(int32_t type, Scaled h, Scaled d, Scaled w, int32_t list = 0) {
    const int32_t p = Newnullbox();
    Nodetype(p) = static_cast<Quarterword>(type);
    Height(p) = h;
    Depth(p) = d;
    Width(p) = w;
    Listptr(p) = static_cast<Halfword>(list);
    return p;
  }
  int32_t Char(int32_t c) { return Charnode(f_, c); }
  // The size is the caller's choice, because an open node also holds a name, area and extension
  // and is larger than the others.
  int32_t Whatsit(int32_t subtype, int32_t size) {
    const int32_t p = Noad(Whatsitnode, size);
    Subtype(p) = static_cast<Quarterword>(subtype);
    return p;
  }
  // The field argument is the location of a noad field, such as Nucleus(p), and not the noad
  // itself.
  static void Mathchar(int32_t field, int32_t fam, int32_t c) {
    Fieldkind(field) = Fieldmathchar;
    Family(field) = static_cast<Quarterword>(fam);
    Character(field) = static_cast<Quarterword>(c);
  }
  // The kind tells a sub-list from a box in the field. With p = 0 and Fieldsublist the field is
  // present but its list is empty, which shows as "{}" and not as nothing.
  static void Sublist(int32_t field, int32_t kind, int32_t p) {
    Fieldkind(field) = static_cast<Halfword>(kind);
    Fieldptr(field) = static_cast<Halfword>(p);
  }

  int32_t f_ = 0;
};

TEST_F(Showboxtest, BoxesShowTheirSizeGlueSettingShiftAndContents) {
  const int32_t b = Box(Hboxnode, 10 * Pt, 2 * Pt, 30 * Pt, Chain({Char('A'), Newpenalty(7)}));
  EXPECT_EQ(Shown(b), Lines({"\\hbox(10.0+2.0)x30.0", ".\\rm A", ".\\penalty 7"}));

  // The same node is turned into a vbox with an empty list. The shift is mentioned only when it is
  // not zero.
  Nodetype(b) = Vboxnode;
  Shiftamount(b) = -3 * Pt;
  Listptr(b) = 0;
  EXPECT_EQ(Shown(b), Lines({"\\vbox(10.0+2.0)x30.0, shifted -3.0"}));

  // Glue settings: ratio, sign and order.
  struct Case {
    float ratio;
    int32_t sign, order;
    std::string shown;
  };
  // Shrinking puts "- " before the value, so a negative ratio can follow it with a sign of its
  // own. Values beyond 20000 either way are replaced by the bound, while 20000 itself prints as a
  // number. The order adds "fil" for 1, "fill" for 2 and "filll" for 3.
  const Case cases[] = {
      {0.5f, Signstretching, 1, ", glue set 0.5fil"},
      {0.5f, Signshrinking, 0, ", glue set - 0.5"},
      {1.25f, Signstretching, 3, ", glue set 1.25filll"},
      {30000.0f, Signstretching, 1, ", glue set >20000.0fil"},
      {-30000.0f, Signstretching, 0, ", glue set < -20000.0"},
      {-30000.0f, Signshrinking, 2, ", glue set - < -20000.0fill"},
      {20000.0f, Signstretching, 0, ", glue set 20000.0"},
      // 65536 times the ratio is 1.5 and -1.5: rounded away from zero to 2 and -2.
      {1.5f / 65536.0f, Signstretching, 0, ", glue set 0.00003"},
      {-1.5f / 65536.0f, Signshrinking, 0, ", glue set - -0.00003"},
      {1e-40f, Signstretching, 0, ", glue set ?.?"},      // too small to show
      {0.5f, Signnormal, 1, ""},                          // the glue is not set
      {0.0f, Signstretching, 1, ""},
      {-0.0f, Signshrinking, 1, ""},
  };
  // The shift left from the vbox step would otherwise add ", shifted -3.0" to every line below.
  // The list is already empty, so each case is one line.
  Shiftamount(b) = 0;
  for (const Case& c : cases) {
    Nodetype(b) = Hboxnode;
    Glueset(b) = c.ratio;
    Gluesign(b) = static_cast<Quarterword>(c.sign);
    Glueorder(b) = static_cast<Quarterword>(c.order);
    EXPECT_EQ(Shown(b), Lines({"\\hbox(10.0+2.0)x30.0" + c.shown})) << c.ratio;
  }
  // A ratio word that is not a number shows as the small one.
  Mem[b + 6].intval = -1;
  // The last case left the sign shrinking and the order 1. The sign still shows as "- ", but no
  // "fil" follows, since the order is printed only after a number.
  EXPECT_EQ(Shown(b), Lines({"\\hbox(10.0+2.0)x30.0, glue set - ?.?"}));
  // This pattern is a NaN with its sign bit clear, whereas -1 above sets all bits and so the sign
  // bit too.
  Mem[b + 6].intval = 0x7FC00000;
  EXPECT_EQ(Shown(b), Lines({"\\hbox(10.0+2.0)x30.0, glue set - ?.?"}));
}

TEST_F(Showboxtest, UnsetNodesShowSpanStretchAndShrinkButNoGlueSetting) {
  // With no spans, stretch or shrink set, the line has the sizes alone.
  const int32_t u = Box(Unsetnode, 10 * Pt, 2 * Pt, 30 * Pt, Newkern(Pt));
  EXPECT_EQ(Shown(u), Lines({"\\unsetbox(10.0+2.0)x30.0", ".\\kern1.0"}));
  // The count is of columns beyond the first, so 2 shows as "(3 columns)".
  Spancount(u) = 2;
  Unsetstretch(u) = 5 * Pt;  // where a box has its glue ratio
  Unsetstretchorder(u) = 2;
  Unsetshrink(u) = Pt;       // where a box has its shift
  Unsetshrinkorder(u) = 0;
  // This must come after the shrink order is written, because it overwrites the same byte: the 0
  // becomes 1 and the shrink shows as 1.0fil. It also shows that a set glue sign brings no ", glue
  // set" to an unset node.
  Gluesign(u) = Signstretching;  // the byte of the shrink order: order 1
  EXPECT_EQ(Shown(u), Lines({"\\unsetbox(10.0+2.0)x30.0 (3 columns), stretch 5.0fill, shrink 1.0fil",
                             ".\\kern1.0"}));
}

TEST_F(Showboxtest, EveryListNodeKindHasItsLine) {
  struct Case {
    int32_t p;
    std::vector<std::string> lines;
  };
  // A new rule has all three dimensions running, each shown as "*". The second rule gets a height
  // and a width, so only its depth stays "*".
  const int32_t rule = Newrule();
  const int32_t rule2 = Newrule();
  Height(rule2) = Pt;
  Width(rule2) = 2 * Pt;

  // An insertion reuses box fields: its height shows as the natural size, and its depth as the
  // second value inside "split(...)", after the split top glue. Its contents follow one level
  // down.
  const int32_t ins = Noad(Insertnode, Insertnodesize);
  Subtype(ins) = 100;
  Height(ins) = 20 * Pt;
  Splittopglue(ins) = static_cast<Halfword>(Makespec(2 * Pt, Pt, 0, 0, 0));
  Depth(ins) = 15 * Pt;
  Insertcost(ins) = 50;
  Insertlist(ins) = static_cast<Halfword>(Newpenalty(-10000));

  const int32_t mark = Noad(Marknode, Smallnodesize);
  Marklist(mark) = Storedletters("ab");
  const int32_t adjust = Noad(Adjustnode, Smallnodesize);
  Adjustlist(adjust) = Chain({Newrule(), Newmath(0, Mathend)});

  const int32_t disc = Newdisc();
  // The count shows after "replacing". The pre-break list is marked ".", as contents are, and the
  // post-break list "|" on each of its lines. The discretionary made below, with no count and no
  // lists, shows its bare name.
  Replacecount(disc) = 2;
  Prebreaklist(disc) = static_cast<Halfword>(Char('a'));
  Postbreaklist(disc) = static_cast<Halfword>(Chain({Char('b'), Char('c')}));
  const int32_t disc0 = Newdisc();

  const int32_t mathon = Newmath(0, Mathstart);
  // A width of zero, as in the node above, leaves out the "surrounded" part.
  const int32_t mathoff = Newmath(3 * Pt / 2, Mathend);

  // The subtype changes the spacing as well as the words: a kern that keeps its new subtype has no
  // space before the size, while explicit and accent kerns have one. Mukern changes the name to
  // \mkern and the unit to mu.
  const int32_t kern0 = Newkern(Pt);
  const int32_t kern1 = Newkern(-Pt);
  Subtype(kern1) = Kernexplicit;
  const int32_t kern2 = Newkern(Pt / 2);
  Subtype(kern2) = Kernaccent;
  const int32_t kern99 = Newkern(3 * Pt);
  Subtype(kern99) = Mukern;

  // The type 40 belongs to no node kind the display knows, so it takes the fallback line.
  const int32_t unknown = Noad(40, Smallnodesize);

  const Case cases[] = {
      {Char('A'), {"\\rm A"}},
      {rule, {"\\rule(*+*)x*"}},
      {rule2, {"\\rule(1.0+*)x2.0"}},
      {ins, {"\\insert100, natural size 20.0; split(2.0 plus 1.0,15.0); float cost 50",
             ".\\penalty -10000"}},
      {mark, {"\\mark{ab}"}},
      {adjust, {"\\vadjust", ".\\rule(*+*)x*", ".\\mathoff"}},
      {disc, {"\\discretionary replacing 2", ".\\rm a", "|\\rm b", "|\\rm c"}},
      {disc0, {"\\discretionary"}},
      {mathon, {"\\mathon"}},
      {mathoff, {"\\mathoff, surrounded 1.5"}},
      {kern0, {"\\kern1.0"}},
      {kern1, {"\\kern -1.0"}},
      {kern2, {"\\kern 0.5 (for accent)"}},
      {kern99, {"\\mkern3.0mu"}},
      {Newpenalty(7), {"\\penalty 7"}},
      {unknown, {"Unknown node type!"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Shown(c.p), Lines(c.lines)) << c.lines[0];
}

TEST_F(Showboxtest, LigaturesShowTheirOriginalCharactersAndBoundaries) {
  const int32_t g = Makefont('g');
  Hashtext(Fontidbase + g) = static_cast<Halfword>(Makestr("it"));
  const int32_t lig = Newligature(f_, 'X', Chain({Char('f'), Char('i')}));
  const std::string expected[] = {"\\rm X (ligature fi)", "\\rm X (ligature fi|)",
                                  "\\rm X (ligature |fi)", "\\rm X (ligature |fi|)"};
  // The subtype works as two bits: 1 puts a "|" after the original characters and 2 puts one
  // before them, so 3 gives both.
  for (int32_t s = 0; s < 4; ++s) {
    Subtype(lig) = static_cast<Quarterword>(s);
    // Starting from the wrong font makes the check count. If the display did not first switch to
    // the ligature's font, "fi" would be preceded by a font name.
    Fontinshortd = g;  // the ligature's own font is taken for its characters
    EXPECT_EQ(Shown(lig), Lines({expected[s]})) << s;
    EXPECT_EQ(Fontinshortd, f_);
  }
  // Original characters of another font name it; a ligature of none shows nothing inside.
  const int32_t lig2 = Newligature(g, 'Y', Charnode(f_, 'f'));
  EXPECT_EQ(Shown(lig2), Lines({"\\it Y (ligature \\rm f)"}));
  const int32_t lig3 = Newligature(f_, 'Z', 0);
  // Both boundary bits with no characters between them give "||".
  Subtype(lig3) = 3;
  EXPECT_EQ(Shown(lig3), Lines({"\\rm Z (ligature ||)"}));
}

TEST_F(Showboxtest, WhatsitsOfEverySubtype) {
  const int32_t open = Whatsit(Opennode, Opennodesize);
  Writestream(open) = 3;
  // The display joins area, name and extension in that order, whatever the order of setting,
  // giving "out/notes.txt".
  Openname(open) = static_cast<Halfword>(Makestr("notes"));
  Openarea(open) = static_cast<Halfword>(Makestr("out/"));
  Openext(open) = static_cast<Halfword>(Makestr(".txt"));
  const int32_t write = Whatsit(Writenode, Writenodesize);
  Writetokens(write) = static_cast<Halfword>(Storedletters("hi"));
  // Stream 16 shows as "*" and 17 as "-", while 3 and 15 show as numbers.
  Writestream(write) = 16;
  const int32_t write2 = Whatsit(Writenode, Writenodesize);
  Writetokens(write2) = static_cast<Halfword>(Storedletters("lo"));
  Writestream(write2) = 17;
  const int32_t close = Whatsit(Closenode, Writenodesize);
  Writestream(close) = 15;
  // No stream is set here, as the line of a special does not show one.
  const int32_t special = Whatsit(Specialnode, Writenodesize);
  Writetokens(special) = static_cast<Halfword>(Storedletters("sp"));
  const int32_t lang = Whatsit(Languagenode, Writenodesize);
  Langnumber(lang) = 3;
  Langleftmin(lang) = 2;
  Langrightmin(lang) = 4;
  // Subtype 5 is none of the known whatsits and takes the fallback text.
  const int32_t other = Whatsit(5, Writenodesize);
  EXPECT_EQ(Shown(Chain({open, write, write2, close, special, lang, other})),
            Lines({"\\openout3=out/notes.txt", "\\write*{hi}", "\\write-{lo}", "\\closeout15",
                   "\\special{sp}", "\\setlanguage3 (hyphenation minima 2,4)", "[unknown whatsit]"}));
}

TEST_F(Showboxtest, GlueOfEveryKindAndLeaders) {
  struct Case {
    int32_t subtype;
    std::string shown;
  };
  // Subtypes from 1 up name a glue parameter, counted from \lineskip, and 50 lies past the last
  // one. Subtypes 16 to 18 are math parameters but still show without "mu"; only Muglue adds it,
  // and not to an infinite part such as 1.0fil. Gluecondmath shows no sizes at all.
  const Case cases[] = {
      {Gluenormal, "\\glue 3.0 plus 1.0fil minus 2.0"},
      {1, "\\glue(\\lineskip) 3.0 plus 1.0fil minus 2.0"},
      {15, "\\glue(\\parfillskip) 3.0 plus 1.0fil minus 2.0"},
      {16, "\\glue(\\thinmuskip) 3.0 plus 1.0fil minus 2.0"},
      {18, "\\glue(\\thickmuskip) 3.0 plus 1.0fil minus 2.0"},
      {50, "\\glue([glue parameter out of range]) 3.0 plus 1.0fil minus 2.0"},
      {Gluecondmath, "\\glue(\\nonscript)"},
      {Muglue, "\\glue(\\mskip) 3.0mu plus 1.0fil minus 2.0mu"},
      {Alignedleaders, "\\leaders 3.0 plus 1.0fil minus 2.0"},
      {Centeredleaders, "\\cleaders 3.0 plus 1.0fil minus 2.0"},
      {Expandedleaders, "\\xleaders 3.0 plus 1.0fil minus 2.0"},
  };
  // The arguments are width, stretch and its order, then shrink and its order, which gives "3.0
  // plus 1.0fil minus 2.0". Leader cases in the loop get no leader box and so show one line.
  const int32_t spec = Makespec(3 * Pt, Pt, 1, 2 * Pt, 0);
  for (const Case& c : cases) {
    const int32_t g = Newglue(spec);
    Subtype(g) = static_cast<Quarterword>(c.subtype);
    EXPECT_EQ(Shown(g), Lines({c.shown})) << c.subtype;
  }
  // The leader box is shown as the glue's contents.
  const int32_t g = Newglue(spec);
  Subtype(g) = Centeredleaders;
  Leaderbox(g) = static_cast<Halfword>(Box(Hboxnode, Pt, 0, 2 * Pt, Newrule()));
  EXPECT_EQ(Shown(g), Lines({"\\cleaders 3.0 plus 1.0fil minus 2.0", ".\\hbox(1.0+0.0)x2.0",
                             "..\\rule(*+*)x*"}));
  // The zero glue; a spec pointer beyond the low region shows "*".
  EXPECT_EQ(Shown(Newglue(Zeroglue)), Lines({"\\glue 0.0"}));
  const int32_t bad = Newglue(Zeroglue);
  // Lomemmax itself is already refused, so this checks the boundary and not a wild pointer.
  Gluespecptr(bad) = static_cast<Halfword>(Lomemmax);
  EXPECT_EQ(Shown(bad), Lines({"\\glue *"}));
}

TEST_F(Showboxtest, StylesAndChoicesShowTheirFourLists) {
  // Styles go in pairs: 2 and 3 are both text style, 6 and 7 both scriptscript style. The value 8
  // is the first past the pairs.
  auto style = [](int32_t s) {
    const int32_t p = Noad(Stylenode, Stylenodesize);
    Subtype(p) = static_cast<Quarterword>(s);
    return p;
  };
  EXPECT_EQ(Shown(Chain({style(0), style(3), style(5), style(7), style(8)})),
            Lines({"\\displaystyle", "\\textstyle", "\\scriptstyle", "\\scriptscriptstyle",
                   "(unknown style)"}));
  // The script list is left unset and gives no line. In the other lists the letter takes the place
  // of the dot and is repeated for each node, as the two T lines show.
  const int32_t c = Noad(Choicenode, Stylenodesize);
  Choicedisplay(c) = static_cast<Halfword>(style(0));
  Choicetext(c) = static_cast<Halfword>(Chain({style(2), Newpenalty(1)}));
  Choicescriptscript(c) = static_cast<Halfword>(style(6));
  EXPECT_EQ(Shown(c), Lines({"\\mathchoice", "D\\displaystyle", "T\\textstyle", "T\\penalty 1",
                             "s\\scriptscriptstyle"}));
}

TEST_F(Showboxtest, NoadsShowTheirNamesAndFields) {
  struct Named {
    int32_t type;
    std::string name;
  };
  const Named names[] = {
      {Ordnoad, "mathord"},     {Opnoad, "mathop"},           {Binarynoad, "mathbin"},
      {Relationnoad, "mathrel"}, {Openingnoad, "mathopen"},  {Closingnoad, "mathclose"},
      {Punctuationnoad, "mathpunct"}, {Innernoad, "mathinner"}, {Undernoad, "underline"},
      {Overnoad, "overline"},   {Vcenternoad, "vcenter"},
  };
  // The nucleus shows under ".", like the contents of a box.
  for (const Named& n : names) {
    const int32_t p = Noad(n.type, Noadsize);
    Mathchar(Nucleus(p), 1, 'x');
    EXPECT_EQ(Shown(p), Lines({"\\" + n.name, ".\\fam1 x"})) << n.name;
  }

  // Limits of an operator; a superscript that is a sub-list and a subscript
  // that is a math character; a text character and an empty field show nothing.
  const int32_t inner = Noad(Ordnoad, Noadsize);
  Mathchar(Nucleus(inner), 0, 'y');
  const int32_t op = Noad(Opnoad, Noadsize);
  Subtype(op) = Oplimits;
  Fieldkind(Nucleus(op)) = Fieldtextchar;
  Sublist(Superscript(op), Fieldsublist, inner);
  Mathchar(Subscript(op), 2, 'z');
  // The marker of a field stays in front of everything below it, so the nucleus of the noad in the
  // superscript has the prefix "^.".
  EXPECT_EQ(Shown(op), Lines({"\\mathop\\limits", "^\\mathord", "^.\\fam0 y", "_\\fam2 z"}));
  Subtype(op) = Opnolimits;
  // The pointer to the inner noad is still in the field, but the kind decides, so the superscript
  // no longer shows.
  Fieldkind(Superscript(op)) = Fieldempty;
  EXPECT_EQ(Shown(op), Lines({"\\mathop\\nolimits", "_\\fam2 z"}));

  // An empty sub-list, and a box in a field.
  const int32_t ord = Noad(Ordnoad, Noadsize);
  // An empty sub-list shows as "{}" under its marker, unlike an empty field, which has no line.
  Sublist(Nucleus(ord), Fieldsublist, 0);
  Sublist(Subscript(ord), Fieldsubbox, Box(Vboxnode, Pt, 0, Pt));
  EXPECT_EQ(Shown(ord), Lines({"\\mathord", ".{}", "_\\vbox(1.0+0.0)x1.0"}));

  // Radical, accent and the delimiters: small family 1 char "70, large family 3 char "71.
  auto delimiter = [](int32_t q) {
    // The parts are packed into one hex number, a digit for each family and two for each
    // character: 1, 70, 3 and 71 give "170371".
    Smallfamily(q) = 1;
    Smallchar(q) = 0x70;
    Largefamily(q) = 3;
    Largechar(q) = 0x71;
  };
  const int32_t rad = Noad(Radicalnoad, Radicalnoadsize);
  delimiter(Leftdelimiter(rad));
  Mathchar(Nucleus(rad), 1, 'r');
  const int32_t acc = Noad(Accentnoad, Accentnoadsize);
  Mathchar(Accentchar(acc), 2, 'a');
  Mathchar(Nucleus(acc), 1, 'e');
  const int32_t left = Noad(Leftnoad, Noadsize);
  delimiter(Delimiter(left));
  // A delimiter never set shows as "0 on a right noad, whereas a fraction leaves such delimiters
  // out.
  const int32_t right = Noad(Rightnoad, Noadsize);
  EXPECT_EQ(Shown(Chain({rad, acc, left, right})),
            Lines({"\\radical\"170371", ".\\fam1 r", "\\accent\\fam2 a", ".\\fam1 e",
                   "\\left\"170371", "\\right\"0"}));
}

TEST_F(Showboxtest, FractionsShowThicknessDelimitersNumeratorAndDenominator) {
  const int32_t num = Noad(Ordnoad, Noadsize);
  Mathchar(Nucleus(num), 1, 'a');
  const int32_t fr = Noad(Fractionnoad, Fractionnoadsize);
  // This special value shows as the word "default" and not as a size.
  Thickness(fr) = Defaultthickness;
  Sublist(Numerator(fr), Fieldsublist, num);
  Sublist(Denominator(fr), Fieldsublist, 0);
  // The numerator's marker is a backslash and the denominator's a slash. The first numerator line
  // is thus a marker followed by \mathord, which is two backslashes in the output.
  EXPECT_EQ(Shown(fr), Lines({"\\fraction, thickness default", "\\\\mathord", "\\.\\fam1 a", "/{}"}));

  Thickness(fr) = Pt / 4;
  // The large character fills the lowest two hex digits, giving "28. The small family set next is
  // the highest digit, so 2 gives "200000.
  Largechar(Leftdelimiter(fr)) = 0x28;  // one byte set is enough
  Smallfamily(Rightdelimiter(fr)) = 2;
  EXPECT_EQ(Shown(fr), Lines({"\\fraction, thickness 0.25, left-delimiter \"28, right-delimiter \"200000",
                              "\\\\mathord", "\\.\\fam1 a", "/{}"}));
  Thickness(fr) = 0;
  Smallfamily(Rightdelimiter(fr)) = 0;
  Largechar(Leftdelimiter(fr)) = 0;
  // At depth 0 both fields are cut. The denominator gets its mark although its list is empty,
  // since only the kind of the field counts here.
  EXPECT_EQ(Shown(fr, 0), Lines({"\\fraction, thickness 0.0 [] []"}));
}

TEST_F(Showboxtest, DepthLimitCutsListsBeyondItAndFieldsAtIt) {
  // hbox [ vbox [ hbox [ rule ] ], penalty ]
  const int32_t inner = Box(Hboxnode, 0, 0, 0, Newrule());
  const int32_t mid = Box(Vboxnode, 0, 0, 0, inner);
  const int32_t outer = Box(Hboxnode, 0, 0, 0, Chain({mid, Newpenalty(1)}));
  const std::string o = "\\hbox(0.0+0.0)x0.0", m = "\\vbox(0.0+0.0)x0.0";
  EXPECT_EQ(Shown(outer, -1), " []");  // not even the outer list, so no line
  EXPECT_EQ(Shown(outer, 0), Lines({o + " []"}));
  // The limit is the longest prefix allowed: with depth 1, lines with one dot appear and the
  // vbox's contents, which need two, become " []". The outer list then goes on with its penalty.
  EXPECT_EQ(Shown(outer, 1), Lines({o, "." + m + " []", ".\\penalty 1"}));
  EXPECT_EQ(Shown(outer, 2), Lines({o, "." + m, ".." + o + " []", ".\\penalty 1"}));
  EXPECT_EQ(Shown(outer, 3), Lines({o, "." + m, ".." + o, "...\\rule(*+*)x*", ".\\penalty 1"}));
  // An empty list shows no mark, even beyond the limit.
  EXPECT_EQ(Shown(Box(Hboxnode, 0, 0, 0), 0), Lines({o}));
  EXPECT_EQ(Shown(0, -1), "");

  // A noad field counts as a level of its own: with depth 1 the field of
  // the superscript's noad is already cut off.
  const int32_t sup = Noad(Ordnoad, Noadsize);
  Mathchar(Nucleus(sup), 0, 'y');
  const int32_t n = Noad(Ordnoad, Noadsize);
  Mathchar(Nucleus(n), 1, 'x');
  Sublist(Superscript(n), Fieldsublist, sup);
  // There are two marks, for the nucleus and the superscript; the empty subscript adds none.
  EXPECT_EQ(Shown(n, 0), Lines({"\\mathord [] []"}));
  EXPECT_EQ(Shown(n, 1), Lines({"\\mathord", ".\\fam1 x", "^\\mathord []"}));
  EXPECT_EQ(Shown(n, 2), Lines({"\\mathord", ".\\fam1 x", "^\\mathord", "^.\\fam0 y"}));
}

TEST_F(Showboxtest, BreadthLimitEndsEachListWithEtc) {
  const int32_t inner = Box(Vboxnode, 0, 0, 0, Chain({Newpenalty(1), Newpenalty(2), Newpenalty(3)}));
  const int32_t outer = Box(Hboxnode, 0, 0, 0, Chain({inner, Newpenalty(4), Newpenalty(5)}));
  const std::string o = "\\hbox(0.0+0.0)x0.0", v = ".\\vbox(0.0+0.0)x0.0";
  // Each list counts its own nodes. The inner list stops after two, and the outer one, where the
  // vbox counts as one, still has room for penalty 4 before its own "etc.".
  EXPECT_EQ(Shown(outer, 10, 2), Lines({o, v, "..\\penalty 1", "..\\penalty 2", "..etc.",
                                        ".\\penalty 4", ".etc."}));
  EXPECT_EQ(Shown(outer, 10, 3), Lines({o, v, "..\\penalty 1", "..\\penalty 2", "..\\penalty 3",
                                        ".\\penalty 4", ".\\penalty 5"}));
  // Set directly, a breadth of 0 shows no node at all. The default of five for such values comes
  // from Showbox and not from Shownodelist.
  EXPECT_EQ(Shown(Chain({Newpenalty(1), Newpenalty(2)}), 10, 0), Lines({"etc."}));
}

TEST_F(Showboxtest, ABadLinkStopsTheDisplayOfItsList) {
  const int32_t p = Newpenalty(1);
  const int32_t b = Box(Hboxnode, 0, 0, 0, p);
  Link(b) = static_cast<Halfword>(Newpenalty(2));
  // The first location past the end of memory is enough to be refused.
  Link(p) = static_cast<Halfword>(Memend + 1);
  // The message has the prefix of the broken list. Only that list ends, and the outer one goes on
  // to penalty 2.
  EXPECT_EQ(Shown(b), Lines({"\\hbox(0.0+0.0)x0.0", ".\\penalty 1",
                             ".Bad link; the display stops here.", "\\penalty 2"}));
}

TEST_F(Showboxtest, ShowboxTakesTheLimitsFromTheParameters) {
  std::vector<int32_t> pens;
  // Six nodes are one more than the default breadth of five, so the default has something to cut.
  for (int32_t k = 1; k <= 6; ++k) pens.push_back(Newpenalty(k));
  for (int32_t k = 0; k < 5; ++k) Link(pens[k]) = static_cast<Halfword>(pens[k + 1]);
  const int32_t b = Box(Hboxnode, 0, 0, 0, Box(Vboxnode, 0, 0, 0, pens[0]));
  const std::string o = "\\hbox(0.0+0.0)x0.0", v = ".\\vbox(0.0+0.0)x0.0";
  // The limits go in through the parameters and not the globals, so the result depends on Showbox
  // copying them.
  auto show = [&](int32_t depth, int32_t breadth) {
    Parboxdepthlimit() = depth;
    Parboxbreadthlimit() = breadth;
    Println();
    Clearterminal();
    Showbox(b);
    return Terminaltext();
  };
  // Breadth 0 or below means five; the display ends with a line end.
  const std::string five = Lines({o, v, "..\\penalty 1", "..\\penalty 2", "..\\penalty 3",
                                  "..\\penalty 4", "..\\penalty 5", "..etc."}) + "\n";
  EXPECT_EQ(show(2, 0), five);
  EXPECT_EQ(show(2, -3), five);
  // A breadth equal to the length of the list shows it whole, with no "etc.".
  EXPECT_EQ(show(2, 6), Lines({o, v, "..\\penalty 1", "..\\penalty 2", "..\\penalty 3",
                               "..\\penalty 4", "..\\penalty 5", "..\\penalty 6"}) + "\n");
  EXPECT_EQ(show(0, 1), Lines({o + " []"}) + "\n");
  EXPECT_EQ(show(1, 1), Lines({o, v + " []"}) + "\n");
  // A depth beyond the room left in the pool is capped by it.
  show(2147483647, 1);
  // The prefix of a line is built in the string pool, one character for each level, so the depth
  // may not exceed the room left there. The pointer is back at its old value after the display, so
  // the same sum can be made here.
  EXPECT_EQ(Depththresho, Poolcapacity - 1 - Poolptr);
  EXPECT_EQ(Breadthmax, 1);
}

TEST_F(Showboxtest, ShowboxCommandShowsTheRegisterInTheLog) {
  Documentcodes();
  Openlog();
  const int32_t b = Box(Hboxnode, 2 * Pt, Pt, 5 * Pt, Box(Vboxnode, Pt, 0, Pt, Newkern(Pt)));
  // The box is put straight into register 7, so no \setbox has to run first.
  Equiv(Boxregbase + 7) = static_cast<Halfword>(b);
  Runcommands("\\showboxdepth=1 \\showboxbreadth=1 \\showbox7 ", true);
  EXPECT_TRUE(Logged("> \\box7=\n\\hbox(2.0+1.0)x5.0\n.\\vbox(1.0+0.0)x1.0 []\n\n! OK.")) << Logtext();
  // Only the depth changes; the breadth of 1 still holds from the first run. It cuts nothing,
  // because each list has a single node.
  Runcommands("\\showboxdepth=2 \\showbox7 ", true);
  EXPECT_TRUE(Logged("> \\box7=\n\\hbox(2.0+1.0)x5.0\n.\\vbox(1.0+0.0)x1.0\n..\\kern1.0\n\n! OK."))
      << Logtext();
}

TEST_F(Showboxtest, ShowlistsShowsTheBoxesOfEveryLevel) {
  Documentcodes();
  Openlog();
  Line = 0;
  const int32_t v = Box(Vboxnode, Pt, 0, Pt);
  Link(Curlist.Tail) = static_cast<Halfword>(v);  // the contributions of the outer level
  // The tail is moved by hand after the link; left behind, it would make the next node added
  // replace this one.
  Curlist.Tail = v;
  // From here on Curlist describes the new inner level, so the outer vbox had to be linked before.
  Pushnest();
  Curlist.Mode = Modeinnervertical;
  const int32_t b = Box(Hboxnode, 2 * Pt, Pt, 5 * Pt, Char('A'));
  Link(Curlist.Tail) = static_cast<Halfword>(b);
  Curlist.Tail = b;
  Runcommands("\\showboxdepth=5 \\showlists ", true);
  // Levels are listed from the innermost outwards, so the hbox added last comes first.
  EXPECT_TRUE(Logged("### internal vertical mode begun at line 0\n\\hbox(2.0+1.0)x5.0\n.\\rm A\n"
                     "prevdepth ignored\n### vertical mode begun at line 0\n"
                     "### contributions not yet on the page:\n\\vbox(1.0+0.0)x1.0\nprevdepth ignored"))
      << Logtext();
}

TEST_F(Showboxtest, TheTableDisplayOfABoxRegisterShowsItsTopLineOnly) {
  const int32_t b = Box(Hboxnode, 2 * Pt, Pt, 5 * Pt, Chain({Char('A'), Char('B')}));
  Equiv(Boxregbase + 3) = static_cast<Halfword>(b);
  Println();
  Clearterminal();
  // No limits are set by this test. The " []" shows that Showeqtb displays the box at depth 0, so
  // neither character is listed.
  Showeqtb(Boxregbase + 3);
  EXPECT_EQ(Terminaltext(), "\\box3=\n\\hbox(2.0+1.0)x5.0 []");
}

}  // namespace
