// Printing of commands by name, meanings and the command trace.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/memory.h"
#include "foundation/nest.h"
#include "foundation/print.h"
#include "foundation/strings.h"
#include "harness.h"
#include "input/commands.h"
#include "input/eqtb.h"
#include "output/fonts.h"
#include "builders/pagebuilder.h"
#include "format/format.h"

namespace {

using namespace vok;

// What f prints, caught in the string pool and removed again.
std::string Capture(const std::function<void()>& f) {
  int32_t oldselector = Selector;
  int32_t start = Poolptr;
  Selector = Selectornewstring;
  f();
  std::string s(reinterpret_cast<const char*>(Strpool) + start, Poolptr - start);
  Poolptr = start;
  Selector = oldselector;
  return s;
}

std::string Pool(int32_t s) {
  return std::string(reinterpret_cast<const char*>(Strpool) + Strstart[s], Length(s));
}
std::string Esc(int32_t s) { return "\\" + Pool(s); }

// A stored token list: reference node, then one letter token per character.
int32_t Storedletters(const std::string& text) {
  int32_t r = Getavail();
  Info(r) = 0;
  int32_t q = r;
  for (char c : text) {
    int32_t t = Getavail();
    Info(t) = static_cast<Halfword>(Cmdletter * 256 + static_cast<unsigned char>(c));
    Link(q) = static_cast<Halfword>(t);
    q = t;
  }
  return r;
}

class Commandstest : public vokharness::Enginetest {};

TEST_F(Commandstest, PrintcmdchrFollowsTheCommandTable) {
  struct Case {
    int32_t cmd, chr;
    std::string expected;
  };
  const Case cases[] = {
      {Cmdrelax, Relaxnormal, Esc(533)},
      {Cmdleftbrace, '{', Pool(555) + "{"},
      {Cmdrightbrace, '}', Pool(556) + "}"},
      {Cmdmathshift, '$', Pool(557) + "$"},
      {Cmdaligntab, Alignspan, Esc(895)},
      {Cmdaligntab, '&', Pool(899) + "&"},
      {Cmdrowend, Alignrowend, Esc(896)},
      {Cmdrowend, Alignrowendonce, Esc(897)},
      {Cmdparamchar, '#', Pool(558) + "#"},
      {Cmdsuperscript, '^', Pool(559) + "^"},
      {Cmdsubscript, '_', Pool(560) + "_"},
      {Cmdendv, Nulllist, Pool(561)},
      {Cmdspace, ' ', Pool(562) + " "},
      {Cmdletter, 'a', Pool(563) + "a"},
      {Cmdotherchar, '1', Pool(564) + "1"},
      {Cmdparend, 256, Esc(595)},
      {Cmdendjob, Endjobnodump, Esc(1022)},
      {Cmdendjob, Endjobdump, Esc(1023)},
      {Cmdshowwhatever, Showmeaning, Esc(1236)},
      {Cmdshowwhatever, Showopenlists, Esc(1239)},
      {Cmdmakebox, Makeboxtake, Esc(407)},
      {Cmdmakebox, Makeboxsplit, Esc(962)},
      {Cmdmakebox, Makeboxvertical, Esc(964)},
      {Cmdmakebox, Makeboxhorizontal, Esc(1058)},
      {Cmdmakebox, 77, Esc(1058)},  // any other modifier
      {Cmdshiftsideways, Shiftnegated, Esc(1051)},
      {Cmdshiftupdown, Shiftasgiven, Esc(1054)},
      {Cmdunpackv, Unpackcopy, Esc(1093)},
      {Cmddeletelast, 12, Esc(1087)},  // penalty
      {Cmddeletelast, 11, Esc(1088)},  // kern
      {Cmddeletelast, 10, Esc(1089)},  // glue
      {Cmdhglue, Skipscanned, Esc(1024)},
      {Cmdhglue, Skipnegstretch1, Esc(1028)},
      {Cmdvglue, Skipstretchshrink1, Esc(1032)},
      {Cmdmuglue, Skipscannedmu, Esc(334)},
      {Cmdkern, 1, Esc(338)},
      {Cmdshipoutorleaders, 99, Esc(1059)},
      {Cmdshipoutorleaders, 101, Esc(1061)},
      {Cmditalic, 0, Esc(47)},
      {Cmdexplicitspace, 0, Esc(32)},
      {Cmddiscretionary, Dischyphen, Esc(45)},
      {Cmddiscretionary, Discgeneral, Esc(347)},
      {Cmdleftright, 30, Esc(873)},
      {Cmdleftright, 31, Esc(874)},
      {Cmdnoadkind, 16, Esc(863)},
      {Cmdnoadkind, 23, Esc(870)},
      {Cmdnoadkind, 26, Esc(872)},
      {Cmdnoadkind, 27, Esc(871)},
      {Cmdlimitswitch, 0, Esc(1126)},
      {Cmdfraction, 5, Esc(1149)},
      {Cmdfraction, 0, Esc(1144)},
      {Cmdmathstyle, 5, Esc(860)},  // cramped script style
      {Cmdcaseshift, Lowercasebase, Esc(1234)},
      {Cmdcaseshift, Uppercasebase, Esc(1235)},
      {Cmdextension, Extopen, Esc(1282)},
      {Cmdextension, Extwrite, Esc(592)},
      {Cmdextension, Extsetlanguage, Esc(1286)},
      {Cmdextension, 6, Pool(1287)},
      {Cmdopenorclosein, Readstreamclose, Esc(1226)},
      {Cmdcharshorthand, 'A', Esc(511) + "\"41"},
      {Cmdmathcharshorthand, 0x7161, Esc(522) + "\"7161"},
      {Cmdmathcharshorthand, 0, Esc(522) + "\"0"},
      {Cmdlastitem, 4, Esc(677)},
      {Cmdassigntoks, loc::Paroutputroutine, Esc(396)},
      {Cmdassigntoks, loc::Parerrorhelp, Esc(404)},
      {Cmdassigntoks, Toksregbase + 5, Esc(405) + "5"},
      {Cmdassignint, loc::Parerrorcontextlevels, Esc(472)},
      {Cmdassignint, Countregbase + 3, Esc(474) + "3"},
      {Cmdassigndimen, loc::Parextrastretch, Esc(496)},
      {Cmdassigndimen, Dimenregbase + 255, Esc(498) + "255"},
      {Cmdassignglue, loc::Parlinegapglue, Esc(374)},
      {Cmdassignglue, Skipregbase + 7, Esc(393) + "7"},
      {Cmdassignmuglue, loc::Parmathspacethree, Esc(391)},
      {Cmdassignmuglue, Muskipregbase + 1, Esc(394) + "1"},
      {Cmdassignfontint, Fontintskewchar, Esc(1215)},
      {Cmdsetaux, Modevertical, Esc(667)},
      {Cmdsetaux, Modehorizontal, Esc(666)},
      {Cmdsetpagedimen, Sofarshrink, Esc(973)},
      {Cmdsetpagedimen, Sofardepth, Esc(974)},
      {Cmdsetboxdimen, Boxdimendepth, Esc(672)},
      {Cmdsetcharcode, Delimcodebase, Esc(475)},
      {Cmdsetcharcode, Spacefactorbase, Esc(416)},
      {Cmdsetfamilyfont, Mathfontbase + Sizescript, Esc(411)},
      {Cmdsetfamilyfont, Mathfontbase + Sizescriptscript, Esc(412)},
      {Cmdregister, 3, Esc(394)},
      {Cmdprefix, Prefixglobal, Esc(1170)},
      {Cmdshorthanddef, Shorthandtoks, Esc(1196)},
      {Cmddefinemacro, 3, Esc(1174)},
      {Cmdhyphenationdata, Hyphexceptions, Esc(938)},
      {Cmdsetinteraction, 0, Esc(272)},
      {Cmdsetinteraction, 3, Esc(1224)},
      {Cmdundefined, 0, Pool(1246)},
      {Cmdinput, 1, Esc(628)},
      {Cmdconditional, 0, Esc(754)},
      {Cmdconditional, 16, Esc(770)},
      {Cmdcondlimit, 2, Esc(771)},
      {Cmdcondlimit, 3, Esc(773)},
      {Cmdcondlimit, 4, Esc(772)},
      {Cmdconvert, Convjobname, Esc(738)},
      {Cmdmarkvalue, Curmarkpagetop, Esc(629)},
      {Cmdmarkvalue, Curmarksplitlast, Esc(633)},
      {Cmdcall, 0, Pool(1247)},
      {Cmdlongcall, 0, Esc(1248)},
      {Cmdoutercall, 0, Esc(1249)},
      {Cmdlongoutercall, 0, Esc(1168) + Esc(1249)},
      {Cmdendtemplate, Nulllist, Esc(1250)},
      {Cmdnoexpandmarker, 0, Pool(565)},
      {Cmdglueref, 0, Pool(565)},
      {Cmdshaperef, 0, Pool(565)},
      {Cmdboxref, 0, Pool(565)},
      {Cmddata, 7, Pool(565)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Capture([&] { Printcmdchr(c.cmd, c.chr); }), c.expected)
        << "command " << c.cmd << " modifier " << c.chr;
}

TEST_F(Commandstest, UnprintableCharacterShowsItsPrintableForm) {
  Selector = Selectortermonly;
  Clearterminal();
  Printcmdchr(Cmdotherchar, 1);
  EXPECT_EQ(Terminaltext(), Pool(564) + Pool(1));
}

TEST_F(Commandstest, FontIdentifierNamesFileAndSizeOnlyWhenScaled) {
  EXPECT_EQ(Capture([] { Printcmdchr(Cmdsetfont, Nullfont); }), Pool(1223) + Pool(798));
  Fontname[1] = 798;
  Fontdsize[1] = 10 * 65536;
  Fontsize[1] = 10 * 65536 + 32768;  // 10.5pt
  EXPECT_EQ(Capture([] { Printcmdchr(Cmdsetfont, 1); }),
            Pool(1223) + Pool(798) + Pool(739) + "10.5" + Pool(395));
  Fontsize[1] = Fontdsize[1];
  EXPECT_EQ(Capture([] { Printcmdchr(Cmdsetfont, 1); }), Pool(1223) + Pool(798));
}

TEST_F(Commandstest, MeaningOfMacroShowsItsListOnTheNextLine) {
  Selector = Selectortermonly;
  Clearterminal();
  Curcmd = Cmdlongcall;
  Curchr = Storedletters("ab");
  Printmeaning();
  EXPECT_EQ(Terminaltext(), Esc(1248) + ":\nab");

  Clearterminal();
  Println();
  Clearterminal();
  Curcmd = Cmdundefined;
  Curchr = 0;
  Printmeaning();
  EXPECT_EQ(Terminaltext(), Pool(1246));
}

TEST_F(Commandstest, MeaningOfMarkValueShowsTheCurrentMark) {
  Selector = Selectortermonly;
  Clearterminal();
  Curmark[Curmarksplitfirst] = Storedletters("xy");
  Curcmd = Cmdmarkvalue;
  Curchr = Curmarksplitfirst;
  Printmeaning();
  EXPECT_EQ(Terminaltext(), Esc(632) + ":\nxy");
  Curmark[Curmarksplitfirst] = 0;
}

TEST_F(Commandstest, TraceNamesTheModeOnlyWhenItChanged) {
  Selector = Selectortermonly;
  Clearterminal();
  ASSERT_EQ(Shownmode, 0);
  Curcmd = Cmdrelax;
  Curchr = Relaxnormal;
  Showcurcmdch();
  Curcmd = Cmdletter;
  Curchr = 'q';
  Showcurcmdch();
  EXPECT_EQ(Terminaltext(), "{" + Pool(353) + Pool(359) + Pool(566) + Esc(533) + "}\n" +
                                "{" + Pool(563) + "q}\n");
  EXPECT_EQ(Shownmode, Modevertical);

  Clearterminal();
  Mode() = -Modehorizontal;
  Showcurcmdch();
  EXPECT_EQ(Terminaltext(), "{" + Pool(358) + Pool(359) + Pool(566) + Pool(563) + "q}\n");
  EXPECT_EQ(Shownmode, -Modehorizontal);
  Mode() = Modevertical;
}

}  // namespace
