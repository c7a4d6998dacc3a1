// File names: splitting into area, name and extension, packing into the
// name buffer, the prompt for another name, the log file and its head
// line, and opening input files.
#include <filesystem>
#include <string>
#include <vector>

#include "harness.h"

#include "foundation/errors.h"
#include "foundation/fileio.h"
#include "foundation/print.h"
#include "foundation/strings.h"
#include "input/eqtb.h"
#include "input/filenames.h"
#include "input/inputstack.h"
#include "input/scanner.h"

namespace vok {
extern int32_t Formatident;  // the loaded format's identifier, shown in the log head
}  // namespace vok

namespace {

using namespace vokharness;

using namespace vok;


std::string Packedname() {
  std::string r;
  for (int32_t k = 1; k <= Namelength; ++k) r += static_cast<char>(Nameoffile[k]);
  return r;
}

// Scan a name character by character as the scanning routines do; the
// characters after the first blank are not offered.
void Splitname(const std::string& text) {
  Beginname();
  for (char c : text)
    if (!Morename(static_cast<unsigned char>(c))) break;
  Endname();
}

class Filenametest : public vokharness::Enginetest {
 protected:
  void SetUp() override {
    Enginetest::SetUp();
    History = Historyspotless;
  }
};

TEST_F(Filenametest, NamesSplitAtTheLastSlashAndTheFirstDotAfterIt) {
  struct Case {
    const char* text;
    const char* area;
    const char* name;
    const char* ext;
  };
  const std::vector<Case> cases = {
      {"d/s/f.x", "d/s/", "f", ".x"},
      {"a.b.c", "", "a", ".b.c"},
      {"a.b/c", "a.b/", "c", ""},
      {".x", "", "", ".x"},
      {"story", "", "story", ""},
      {"f.", "", "f", "."},
      {"/abs/p.q/r.s.t", "/abs/p.q/", "r", ".s.t"},
      {"story.vok more", "", "story", ".vok"},  // a blank ends the name
  };
  for (const Case& c : cases) {
    Splitname(c.text);
    EXPECT_EQ(Pooltext(Curarea), c.area) << c.text;
    EXPECT_EQ(Pooltext(Curname), c.name) << c.text;
    EXPECT_EQ(Pooltext(Curext), c.ext) << c.text;
    // Missing parts are the empty pool string itself, not new strings.
    if (*c.area == 0) {
      EXPECT_EQ(Curarea, Emptystring) << c.text;
    }
    if (*c.ext == 0) {
      EXPECT_EQ(Curext, Emptystring) << c.text;
    }
  }
}

TEST_F(Filenametest, ABlankIsNotPartOfAName) {
  Beginname();
  const int32_t before = Poolptr;
  EXPECT_FALSE(Morename(' '));
  EXPECT_EQ(Poolptr, before);
  EXPECT_TRUE(Morename('a'));
  EXPECT_EQ(Poolptr, before + 1);
  Endname();
  EXPECT_EQ(Pooltext(Curname), "a");
}

TEST_F(Filenametest, PackingJoinsAreaNameAndExtensionUpToFortyCharacters) {
  Packfilename(Makestr("name"), Makestr("dir/"), Makestr(".ext"));
  EXPECT_EQ(Packedname(), "dir/name.ext");
  EXPECT_EQ(Namelength, 12);
  EXPECT_EQ(Nameoffile[13], ' ');
  EXPECT_EQ(Nameoffile[40], ' ');
  const std::string longname(45, 'n');
  Packfilename(Makestr(longname), Makestr("ab/"), Emptystring);
  EXPECT_EQ(Namelength, 40);
  EXPECT_EQ(Packedname(), "ab/" + std::string(37, 'n'));
  // Unprintable characters leave as blanks.
  Packfilename(Makestr(std::string("a\x01" "b")), Emptystring, Emptystring);
  EXPECT_EQ(Packedname(), "a b");
}

TEST_F(Filenametest, FormatNamesComeFromTheBufferAndTheDefaultPath) {
  const std::string typed = "myfmt";
  for (std::size_t i = 0; i < typed.size(); ++i) Buffer[100 + i] = typed[i];
  Packbuffered(0, 100, 104);
  EXPECT_EQ(Packedname(), "myfmt.fmt");
  Packbuffered(11, 100, 104);
  EXPECT_EQ(Packedname(), "Vokformats/myfmt.fmt");
  Packbuffered(16, 1, 0);  // the fallback: the whole default path
  EXPECT_EQ(Packedname(), "Vokformats/morsk.fmt");
  // A long typed name is cut so that the extension still fits.
  for (int i = 0; i < 50; ++i) Buffer[200 + i] = 'x';
  Packbuffered(11, 200, 249);
  EXPECT_EQ(Namelength, 40);
  EXPECT_EQ(Packedname(), "Vokformats/" + std::string(25, 'x') + ".fmt");
}

TEST_F(Filenametest, TheNameOfAnOpenedFileBecomesAString) {
  Packfilename(Makestr("abc"), Makestr("x/"), Makestr(".y"));
  const int32_t s = Makenamestri();
  EXPECT_EQ(Pooltext(s), "x/abc.y");
  EXPECT_EQ(s, Strptr - 1);
  // While another string is being built, nothing is made.
  Appendchar('q');
  const int32_t strptr = Strptr;
  EXPECT_EQ(Amakenamestr(Logfile), '?');
  EXPECT_EQ(Strptr, strptr);
}

TEST_F(Filenametest, WithoutATerminalAMissingFileIsFatal) {
  Openlog();
  Interaction = Interactionnonstop;
  Curname = Makestr("gone");
  Curarea = Emptystring;
  Curext = Makestr(".vok");
  Clearterminal();
  EXPECT_THROW(Promptfilena(784, 788), Jumpoutsignal);
  EXPECT_EQ(History, Historyfatal);
  const std::string out = Terminaltext();
  EXPECT_NE(out.find(Pooltext(262) + Pooltext(785) + "gone.vok" + Pooltext(787)), std::string::npos) << out;
  EXPECT_NE(out.find(Pooltext(789) + Pooltext(784)), std::string::npos) << out;
  EXPECT_NE(Logtext().find(Pooltext(790)), std::string::npos) << Logtext();
}

TEST_F(Filenametest, AFatalStopBeforeAnyInputNamesTheLogAfterTheDefaultJob) {
  Interaction = Interactionbatch;
  Selector = Selectornoprint;
  Curname = Makestr("out");
  Curarea = Emptystring;
  Curext = Makestr(".dvi");
  EXPECT_THROW(Promptfilena(792, 791), Jumpoutsignal);
  EXPECT_EQ(Jobname, 793);
  EXPECT_TRUE(Logopened);
  Aclose(Logfile);
  const std::string log = Getfile(Pooltext(793) + Pooltext(794));
  // The prompt itself went nowhere; the fatal error reached the new log.
  EXPECT_NE(log.find(Pooltext(262) + Pooltext(285)), std::string::npos) << log;
  EXPECT_NE(log.find(Pooltext(790)), std::string::npos) << log;
  EXPECT_EQ(Terminaltext(), "");  // batch: nothing on the terminal
}

TEST_F(Filenametest, ThePromptReadsANewNameWithTheDefaultExtension) {
  Openlog();
  Interaction = Interactionscroll;
  Curname = Makestr("gone");
  Curarea = Emptystring;
  Curext = Emptystring;
  Feedterminal({"   other", "dir/x.txt y"});
  Clearterminal();
  Promptfilena(792, 791);
  EXPECT_EQ(Packedname(), "other" + Pooltext(791));
  EXPECT_EQ(Pooltext(Curext), Pooltext(791));
  EXPECT_NE(Terminaltext().find(Pooltext(789) + Pooltext(792) + Pooltext(566)), std::string::npos);
  Promptfilena(792, 791);
  EXPECT_EQ(Packedname(), "dir/x.txt");
  EXPECT_EQ(Pooltext(Curarea), "dir/");
  EXPECT_EQ(Pooltext(Curname), "x");
}

TEST_F(Filenametest, AskingForAnInputFileShowsTheContext) {
  Openlog();
  Interaction = Interactionscroll;
  Setterminalline("ctxline");
  Curname = Makestr("gone");
  Curarea = Emptystring;
  Curext = Makestr(".vok");
  Feedterminal({"again"});
  Clearterminal();
  Promptfilena(784, 788);
  const std::string out = Terminaltext();
  EXPECT_NE(out.find(Pooltext(572) + " \n" + std::string(Pooltext(572).size() + 1, ' ') + "ctxline"),
            std::string::npos)
      << out;
  EXPECT_EQ(Packedname(), "again" + Pooltext(788));
}

TEST_F(Filenametest, TheLogHeadNamesBannerFormatDateAndFirstLine) {
  Setterminalline("first line?");
  Buffer[Limit() - 1] = 1;  // an unprintable character in the line
  Jobname = Makestr("headjob");
  Formatident = Makestr(" (test format)");
  Parclockday() = 5;
  Parclockmonth() = 3;
  Parclockyear() = 2024;
  Parclocktime() = 9 * 60 + 7;
  Openlogfile();
  EXPECT_TRUE(Logopened);
  EXPECT_EQ(Selector, Selectortermandlog);
  EXPECT_EQ(Pooltext(Logname), "headjob" + Pooltext(794));
  Print('z');
  Println();
  Aclose(Logfile);
  const std::string log = Getfile("headjob" + Pooltext(794));
  EXPECT_EQ(log, "This is Vok-Lum (test format)" + Pooltext(797) + "5 MAR 2024 09:07\n" + Pooltext(795) +
                     "first line^^A\n" + "z\n");
}

TEST_F(Filenametest, TheMonthLettersAndBannerDoNotCountTowardsTheLineLength) {
  // Counted: the identifier (60), pool 797 and "1  1999 23:59" (13); with
  // the 15 banner characters and the 3 month letters the line would pass
  // 79 columns and break.
  ASSERT_LE(Pooltext(797).size(), 5u);
  Setterminalline("x");
  Jobname = Makestr("countjob");
  const std::string ident(60, 'i');
  Formatident = Makestr(ident);
  Parclockday() = 1;
  Parclockmonth() = 12;
  Parclockyear() = 1999;
  Parclocktime() = 23 * 60 + 59;
  Selector = Selectornoprint;  // batch: the log alone
  Openlogfile();
  EXPECT_EQ(Selector, Selectorlogonly);
  Aclose(Logfile);
  const std::string log = Getfile("countjob" + Pooltext(794));
  const std::string head = "This is Vok-Lum" + ident + Pooltext(797) + "1 DEC 1999 23:59\n";
  EXPECT_EQ(log.substr(0, head.size()), head);
}

TEST_F(Filenametest, StartinputOpensTheFileAsANewLevel) {
  Putfile("story" + Pooltext(788), "Hello\nworld\n");
  Setterminalline("story more");
  Clearterminal();
  Startinput();
  EXPECT_EQ(Inputptr, 1);
  EXPECT_EQ(Pooltext(Curinput.Name), "story" + Pooltext(788));
  EXPECT_EQ(Curinput.State, Statenewline);
  EXPECT_EQ(Line, 1);
  EXPECT_EQ(Openparens, 1);
  EXPECT_EQ(Jobname, Curname);
  EXPECT_EQ(Pooltext(Jobname), "story");
  EXPECT_TRUE(Logopened);
  // The first line is in place with its end-of-line character.
  std::string line;
  for (int32_t k = Curinput.Start; k < Curinput.Limit; ++k) line += static_cast<char>(Buffer[k]);
  EXPECT_EQ(line, "Hello");
  EXPECT_EQ(Buffer[Curinput.Limit], 13);
  EXPECT_EQ(Curinput.Loc, Curinput.Start);
  EXPECT_EQ(First, Curinput.Limit + 1);
  EXPECT_EQ(Terminaltext(), "(story" + Pooltext(788));
  // The blank after the name was used up; "more" is read after the file.
  EXPECT_EQ(Inputstack[0].Loc, Inputstack[0].Start + 6);
}

TEST_F(Filenametest, AnInputFileIsLookedForInTheDefaultArea) {
  std::string area = Pooltext(781);
  ASSERT_FALSE(area.empty());
  std::filesystem::create_directories(Directory() + "/" + area);
  Putfile(area + "lib" + Pooltext(788), "x\n");
  Setterminalline("lib");
  Startinput();
  EXPECT_EQ(Pooltext(Curinput.Name), area + "lib" + Pooltext(788));
  // A name with an area is tried only there: asked for again, which
  // without a terminal stops the run.
  Setterminalline("sub/lib");
  Interaction = Interactionnonstop;
  EXPECT_THROW(Startinput(), Jumpoutsignal);
}

TEST_F(Filenametest, AnOpenParenthesisStartsANewLineNearTheEdge) {
  Openlog();
  Putfile("a.vok", "x\n");
  for (int i = 0; i < 73; ++i) Printchar('-');
  Setterminalline("a.vok");
  Clearterminal();
  Startinput();
  EXPECT_EQ(Terminaltext(), "\n(a.vok");  // 73 + 5 >= 78
  Putfile("b.vok", "x\n");
  for (int i = 0; i < 60; ++i) Printchar('-');
  Setterminalline("b.vok");
  Clearterminal();
  Startinput();
  EXPECT_EQ(Terminaltext(), " (b.vok");
}

}  // namespace
