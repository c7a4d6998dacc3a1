// Printing of commands by name, meanings and the command trace.
#include <gtest/gtest.h>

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

using namespace vokharness;

using namespace vok;

// Checks the text the engine prints for a command code and its modifier, first through Printcmdchr
// directly, then through Printmeaning and Showcurcmdch, which take the pair from the globals
// Curcmd and Curchr. Expected texts are assembled from string pool numbers with Pooltext and
// Escaped. Output is read either from Capture or, after Selector is set to the terminal and
// Clearterminal has run, from Terminaltext. The tests work on engine globals such as Curmark,
// Shownmode and the current mode, so the order of assignments before a call matters, and two tests
// put a global back at the end.
class Commandstest : public vokharness::Enginetest {};

TEST_F(Commandstest, PrintcmdchrFollowsTheCommandTable) {
  // One row is a command code, its modifier and the exact text that must be printed for the pair.
  struct Case {
    // What chr means depends on cmd: a character code, an equivalents location, a font number or a
    // small selector. The same number can therefore print quite differently under two commands.
    int32_t cmd, chr;
    std::string expected;
  };
  // Some rows pin choices that are easy to break. Register locations print a name and then the
  // offset from their base, so Skipregbase + 7 gives string 393 and "7", while a named parameter
  // of the same command has its own string. A character shorthand prints its code in hexadecimal:
  // 'A' is 65, hence "41. String numbers do not always rise with the modifier: Cmdcondlimit 3
  // gives 773 but 4 gives 772, and Cmdnoadkind 26 and 27 are swapped in the same way.
  const Case cases[] = {
      {Cmdrelax, Relaxnormal, Escaped(533)},
      {Cmdleftbrace, '{', Pooltext(555) + "{"},
      {Cmdrightbrace, '}', Pooltext(556) + "}"},
      {Cmdmathshift, '$', Pooltext(557) + "$"},
      {Cmdaligntab, Alignspan, Escaped(895)},
      {Cmdaligntab, '&', Pooltext(899) + "&"},
      {Cmdrowend, Alignrowend, Escaped(896)},
      {Cmdrowend, Alignrowendonce, Escaped(897)},
      {Cmdparamchar, '#', Pooltext(558) + "#"},
      {Cmdsuperscript, '^', Pooltext(559) + "^"},
      {Cmdsubscript, '_', Pooltext(560) + "_"},
      {Cmdendv, Nulllist, Pooltext(561)},
      {Cmdspace, ' ', Pooltext(562) + " "},
      {Cmdletter, 'a', Pooltext(563) + "a"},
      {Cmdotherchar, '1', Pooltext(564) + "1"},
      {Cmdparend, 256, Escaped(595)},
      {Cmdendjob, Endjobnodump, Escaped(1022)},
      {Cmdendjob, Endjobdump, Escaped(1023)},
      {Cmdshowwhatever, Showmeaning, Escaped(1236)},
      {Cmdshowwhatever, Showopenlists, Escaped(1239)},
      {Cmdmakebox, Makeboxtake, Escaped(407)},
      {Cmdmakebox, Makeboxsplit, Escaped(962)},
      {Cmdmakebox, Makeboxvertical, Escaped(964)},
      {Cmdmakebox, Makeboxhorizontal, Escaped(1058)},
      {Cmdmakebox, 77, Escaped(1058)},  // any other modifier
      {Cmdshiftsideways, Shiftnegated, Escaped(1051)},
      {Cmdshiftupdown, Shiftasgiven, Escaped(1054)},
      {Cmdunpackv, Unpackcopy, Escaped(1093)},
      {Cmddeletelast, 12, Escaped(1087)},  // penalty
      {Cmddeletelast, 11, Escaped(1088)},  // kern
      {Cmddeletelast, 10, Escaped(1089)},  // glue
      {Cmdhglue, Skipscanned, Escaped(1024)},
      {Cmdhglue, Skipnegstretch1, Escaped(1028)},
      {Cmdvglue, Skipstretchshrink1, Escaped(1032)},
      {Cmdmuglue, Skipscannedmu, Escaped(334)},
      {Cmdkern, 1, Escaped(338)},
      {Cmdshipoutorleaders, 99, Escaped(1059)},
      {Cmdshipoutorleaders, 101, Escaped(1061)},
      {Cmditalic, 0, Escaped(47)},
      {Cmdexplicitspace, 0, Escaped(32)},
      {Cmddiscretionary, Dischyphen, Escaped(45)},
      {Cmddiscretionary, Discgeneral, Escaped(347)},
      {Cmdleftright, 30, Escaped(873)},
      {Cmdleftright, 31, Escaped(874)},
      {Cmdnoadkind, 16, Escaped(863)},
      {Cmdnoadkind, 23, Escaped(870)},
      {Cmdnoadkind, 26, Escaped(872)},
      {Cmdnoadkind, 27, Escaped(871)},
      {Cmdlimitswitch, 0, Escaped(1126)},
      {Cmdfraction, 5, Escaped(1149)},
      {Cmdfraction, 0, Escaped(1144)},
      {Cmdmathstyle, 5, Escaped(860)},  // cramped script style
      {Cmdcaseshift, Lowercasebase, Escaped(1234)},
      {Cmdcaseshift, Uppercasebase, Escaped(1235)},
      {Cmdextension, Extopen, Escaped(1282)},
      {Cmdextension, Extwrite, Escaped(592)},
      {Cmdextension, Extsetlanguage, Escaped(1286)},
      {Cmdextension, 6, Pooltext(1287)},
      {Cmdopenorclosein, Readstreamclose, Escaped(1226)},
      {Cmdcharshorthand, 'A', Escaped(511) + "\"41"},
      {Cmdmathcharshorthand, 0x7161, Escaped(522) + "\"7161"},
      {Cmdmathcharshorthand, 0, Escaped(522) + "\"0"},
      {Cmdlastitem, 4, Escaped(677)},
      {Cmdassigntoks, loc::Paroutputroutine, Escaped(396)},
      {Cmdassigntoks, loc::Parerrorhelp, Escaped(404)},
      {Cmdassigntoks, Toksregbase + 5, Escaped(405) + "5"},
      {Cmdassignint, loc::Parerrorcontextlevels, Escaped(472)},
      {Cmdassignint, Countregbase + 3, Escaped(474) + "3"},
      {Cmdassigndimen, loc::Parextrastretch, Escaped(496)},
      {Cmdassigndimen, Dimenregbase + 255, Escaped(498) + "255"},
      {Cmdassignglue, loc::Parlinegapglue, Escaped(374)},
      {Cmdassignglue, Skipregbase + 7, Escaped(393) + "7"},
      {Cmdassignmuglue, loc::Parmathspacethree, Escaped(391)},
      {Cmdassignmuglue, Muskipregbase + 1, Escaped(394) + "1"},
      {Cmdassignfontint, Fontintskewchar, Escaped(1215)},
      {Cmdsetaux, Modevertical, Escaped(667)},
      {Cmdsetaux, Modehorizontal, Escaped(666)},
      {Cmdsetpagedimen, Sofarshrink, Escaped(973)},
      {Cmdsetpagedimen, Sofardepth, Escaped(974)},
      {Cmdsetboxdimen, Boxdimendepth, Escaped(672)},
      {Cmdsetcharcode, Delimcodebase, Escaped(475)},
      {Cmdsetcharcode, Spacefactorbase, Escaped(416)},
      {Cmdsetfamilyfont, Mathfontbase + Sizescript, Escaped(411)},
      {Cmdsetfamilyfont, Mathfontbase + Sizescriptscript, Escaped(412)},
      {Cmdregister, 3, Escaped(394)},
      {Cmdprefix, Prefixglobal, Escaped(1170)},
      {Cmdshorthanddef, Shorthandtoks, Escaped(1196)},
      {Cmddefinemacro, 3, Escaped(1174)},
      {Cmdhyphenationdata, Hyphexceptions, Escaped(938)},
      {Cmdsetinteraction, 0, Escaped(272)},
      {Cmdsetinteraction, 3, Escaped(1224)},
      {Cmdundefined, 0, Pooltext(1246)},
      {Cmdinput, 1, Escaped(628)},
      {Cmdconditional, 0, Escaped(754)},
      {Cmdconditional, 16, Escaped(770)},
      {Cmdcondlimit, 2, Escaped(771)},
      {Cmdcondlimit, 3, Escaped(773)},
      {Cmdcondlimit, 4, Escaped(772)},
      {Cmdconvert, Convjobname, Escaped(738)},
      {Cmdmarkvalue, Curmarkpagetop, Escaped(629)},
      {Cmdmarkvalue, Curmarksplitlast, Escaped(633)},
      {Cmdcall, 0, Pooltext(1247)},
      {Cmdlongcall, 0, Escaped(1248)},
      {Cmdoutercall, 0, Escaped(1249)},
      {Cmdlongoutercall, 0, Escaped(1168) + Escaped(1249)},
      {Cmdendtemplate, Nulllist, Escaped(1250)},
      {Cmdnoexpandmarker, 0, Pooltext(565)},
      {Cmdglueref, 0, Pooltext(565)},
      {Cmdshaperef, 0, Pooltext(565)},
      {Cmdboxref, 0, Pooltext(565)},
      {Cmddata, 7, Pooltext(565)},
  };
  // EXPECT_EQ lets the loop go on after a mismatch, so one run reports all wrong rows; the message
  // gives the pair, since the texts alone may not identify the row.
  for (const Case& c : cases)
    EXPECT_EQ(Capture([&] { Printcmdchr(c.cmd, c.chr); }), c.expected)
        << "command " << c.cmd << " modifier " << c.chr;
}

TEST_F(Commandstest, UnprintableCharacterShowsItsPrintableForm) {
  // This test reads what reaches the terminal instead of using Capture, so the selector must be
  // set before anything is printed.
  Selector = Selectortermonly;
  Clearterminal();
  Printcmdchr(Cmdotherchar, 1);
  // The low string numbers stand for single characters, so string 1 is the printable form of
  // character code 1, not the raw byte.
  EXPECT_EQ(Terminaltext(), Pooltext(564) + Pooltext(1));
}

TEST_F(Commandstest, FontIdentifierNamesFileAndSizeOnlyWhenScaled) {
  EXPECT_EQ(Capture([] { Printcmdchr(Cmdsetfont, Nullfont); }), Pooltext(1223) + Pooltext(798));
  // The font entries are filled in by hand; string 798, the null font's name, serves as the name
  // of font 1 too.
  Fontname[1] = 798;
  Fontdsize[1] = 10 * 65536;
  // Sizes are scaled values with 65536 to the point: 655360 + 32768 = 688128, which prints as
  // 10.5. Because this differs from the design size of 655360, the size part appears.
  Fontsize[1] = 10 * 65536 + 32768;  // 10.5pt
  EXPECT_EQ(Capture([] { Printcmdchr(Cmdsetfont, 1); }),
            Pooltext(1223) + Pooltext(798) + Pooltext(739) + "10.5" + Pooltext(395));
  // With both sizes equal, the name stands alone again.
  Fontsize[1] = Fontdsize[1];
  EXPECT_EQ(Capture([] { Printcmdchr(Cmdsetfont, 1); }), Pooltext(1223) + Pooltext(798));
}

TEST_F(Commandstest, MeaningOfMacroShowsItsListOnTheNextLine) {
  Selector = Selectortermonly;
  Clearterminal();
  Curcmd = Cmdlongcall;
  // For a macro the modifier is the token list itself, which Printmeaning shows after the command
  // name, a colon and a new line.
  Curchr = Storedletters("ab");
  Printmeaning();
  EXPECT_EQ(Terminaltext(), Escaped(1248) + ":\nab");

  // The "ab" above leaves the terminal line unfinished. Println ends it and the second clear drops
  // that line end, so the next expectation holds only the meaning.
  Clearterminal();
  Println();
  Clearterminal();
  Curcmd = Cmdundefined;
  Curchr = 0;
  Printmeaning();
  // An undefined command has no list to show, so neither colon nor line break follows its name.
  EXPECT_EQ(Terminaltext(), Pooltext(1246));
}

TEST_F(Commandstest, MeaningOfMarkValueShowsTheCurrentMark) {
  Selector = Selectortermonly;
  Clearterminal();
  // Here the modifier is an index into Curmark rather than a list: the index picks both the name,
  // string 632, and the mark text printed below it.
  Curmark[Curmarksplitfirst] = Storedletters("xy");
  Curcmd = Cmdmarkvalue;
  Curchr = Curmarksplitfirst;
  Printmeaning();
  EXPECT_EQ(Terminaltext(), Escaped(632) + ":\nxy");
  // Clears the global entry so that it no longer points to the list made for this test.
  Curmark[Curmarksplitfirst] = 0;
}

TEST_F(Commandstest, TraceNamesTheModeOnlyWhenItChanged) {
  Selector = Selectortermonly;
  Clearterminal();
  // Zero matches no mode that the test sets, so the first trace is bound to see a change and print
  // the mode.
  ASSERT_EQ(Shownmode, 0);
  Curcmd = Cmdrelax;
  Curchr = Relaxnormal;
  Showcurcmdch();
  Curcmd = Cmdletter;
  Curchr = 'q';
  Showcurcmdch();
  // The first line carries the mode text before the command; the second, traced in the same mode,
  // has the command only.
  EXPECT_EQ(Terminaltext(), std::string("{") + Pooltext(353) + Pooltext(359) + Pooltext(566) + Escaped(533) + "}\n" +
                                std::string("{") + Pooltext(563) + "q}\n");
  EXPECT_EQ(Shownmode, Modevertical);

  Clearterminal();
  // The negative value is a mode of its own with its own text, string 358. The command is still
  // the letter q, so the changed mode alone brings the prefix back.
  Mode() = -Modehorizontal;
  Showcurcmdch();
  EXPECT_EQ(Terminaltext(), std::string("{") + Pooltext(358) + Pooltext(359) + Pooltext(566) + Pooltext(563) + "q}\n");
  // The mode is remembered with its sign, so a switch between a mode and its negative counts as a
  // change.
  EXPECT_EQ(Shownmode, -Modehorizontal);
  Mode() = Modevertical;
}

}  // namespace
