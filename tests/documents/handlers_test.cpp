// Documents that exercise the basic mode handlers and the end of groups:
// glue and kerns in the vertical list, the stop command ending the job,
// groups closed by the wrong command and their repairs, an extra right
// brace, commands not allowed in the mode, and errors in scroll and
// error-stop interaction.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "docrunner.h"

using namespace vokdoc;

namespace {

// Without a format only the escape character has its category: the braces
// get theirs first.
const std::string Braces = "\\catcode`\\{=1 \\catcode`\\}=2\n";

// Every part occurs in the text, in this order; returns where the last ended.
size_t Expectinorder(const std::string& text, std::initializer_list<std::string> parts,
                     size_t from = 0) {
  size_t at = from;
  for (const std::string& part : parts) {
    size_t found = text.find(part, at);
    EXPECT_NE(found, std::string::npos) << "missing \"" << part << "\" after " << at << " in\n"
                                        << text;
    if (found == std::string::npos) return at;
    at = found + part.size();
  }
  return at;
}

std::string Errorline(const std::string& message) { return "! " + message + "."; }

// The message followed by its help lines, as the log shows them.
std::vector<std::string> Withhelp(const std::string& message, std::initializer_list<int> help) {
  std::vector<std::string> v{Errorline(message)};
  for (int h : help) v.push_back(Poolstring(h));
  return v;
}

size_t Expectall(const std::string& text, const std::vector<std::string>& parts, size_t from = 0) {
  size_t at = from;
  for (const std::string& part : parts) at = Expectinorder(text, {part}, at);
  return at;
}

TEST(Stopcommand, WithNothingLeftTheJobEndsCleanly) {
  for (const char* text : {"\\end\n", "\\relax \\count1=5 \\end\n"}) {
    SCOPED_TRACE(text);
    Docresult r = Rundoc(text);
    EXPECT_EQ(r.status, 0) << r.terminal;
    EXPECT_EQ(r.log.find("! "), std::string::npos) << r.log;
    EXPECT_NE(r.log.find(Poolstring(834)), std::string::npos) << r.log;  // no pages
    EXPECT_TRUE(Endswith(r.terminal, Poolstring(1272) + "doc.log.\n")) << r.terminal;
  }
}

// The vertical list's last item, read back with the last-item quantities.
// The document ends with the file (no stop command), so the page builder
// has no part in it.
TEST(Verticallist, GlueAndKernsAreAppended) {
  Docresult r = Rundoc(
      "\\scrollmode\n"
      "\\vskip 3pt plus 1fil minus 2pt \\showthe\\lastskip\n"
      "\\kern-2pt \\showthe\\lastkern \\showthe\\lastskip\n"
      "\\vfil \\showthe\\lastskip\n"
      "\\vfill \\showthe\\lastskip\n"
      "\\vss \\showthe\\lastskip\n"
      "\\vfilneg \\showthe\\lastskip\n"
      "\\vskip\\skip3 \\showthe\\lastskip\n");
  Expectinorder(r.log, {"> 3.0pt plus 1.0fil minus 2.0pt.", "> -2.0pt.", "> 0.0pt.",
                        "> 0.0pt plus 1.0fil.", "> 0.0pt plus 1.0fill.",
                        "> 0.0pt plus 1.0fil minus 1.0fil.", "> 0.0pt plus -1.0fil.",
                        "> 0.0pt."});
  // Only the end of the terminal input stops the run.
  EXPECT_EQ(r.status, 3);
  Expectinorder(r.log, {Errorline(Poolstring(285)), Poolstring(261)});
  EXPECT_TRUE(Endswith(r.log, "\n"));
}

// A simple group closed by the end-group command gets a right brace
// inserted; the end-group command then closes its own group. A begin-group
// group met by a right brace drops the brace and stays open.
TEST(Groupclosers, WrongClosersAreRepaired) {
  Docresult r = Rundoc(Braces +
      "\\scrollmode\n"
      "\\count1=1 \\begingroup \\count1=2 {\\count1=3 \\endgroup \\showthe\\count1\n"
      "\\begingroup \\count1=4 } \\showthe\\count1 \\endgroup \\showthe\\count1\n"
      "\\end\n");
  size_t at = Expectall(r.log, Withhelp(Poolstring(623) + "}" + Poolstring(624),
                                        {1034, 1035, 1036, 1037, 1038}));
  at = Expectinorder(r.log, {"> 1."}, at);  // both groups are closed, in order
  at = Expectall(r.log, Withhelp(Poolstring(1045) + "\\" + Poolstring(514),
                                 {1046, 1047, 1048, 1049, 1050}),
                 at);
  Expectinorder(r.log, {"> 4.", "> 1."}, at);  // the brace did not close the group
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(Endswith(r.terminal, Poolstring(1272) + "doc.log.\n")) << r.terminal;
}

TEST(Groupclosers, ClosersOutsideEveryGroupAreDropped) {
  Docresult r = Rundoc(Braces +
      "\\scrollmode\n"
      "}\\endgroup\\count1=7 \\showthe\\count1\n"
      "\\end\n");
  size_t at = Expectall(r.log, Withhelp(Poolstring(1041), {1042, 1043}));
  at = Expectall(r.log, Withhelp(Poolstring(774) + "\\" + Poolstring(514), {1040}), at);
  Expectinorder(r.log, {"> 7."}, at);
  EXPECT_EQ(r.status, 2);
}

TEST(Modes, CommandsNotAllowedInTheModeAreDropped) {
  Docresult r = Rundoc(
      "\\scrollmode\n"
      "\\lastskip \\raise \\count1=8 \\showthe\\count1\n"
      "\\end\n");
  const std::string vertical = Poolstring(1017) + Poolstring(353) + Poolstring(359);
  size_t at = Expectall(r.log, Withhelp(Poolstring(683) + "\\" + Poolstring(675) + vertical,
                                        {1018, 1019, 1020, 1021}));
  at = Expectall(r.log, Withhelp(Poolstring(683) + "\\" + Poolstring(1053) + vertical,
                                 {1018, 1019, 1020, 1021}),
                 at);
  Expectinorder(r.log, {"> 8."}, at);
  EXPECT_EQ(r.status, 2);
}

// In scroll interaction the help goes to the log only; the run goes on.
TEST(Interaction, ScrollShowsTheHelpInTheLogOnly) {
  Docresult r = Rundoc(Braces + "\\scrollmode }\\end\n");
  Expectall(r.log, Withhelp(Poolstring(1041), {1042, 1043}));
  EXPECT_NE(r.terminal.find(Errorline(Poolstring(1041))), std::string::npos) << r.terminal;
  EXPECT_EQ(r.terminal.find(Poolstring(1042)), std::string::npos) << r.terminal;
  EXPECT_EQ(r.status, 2);
}

// In error-stop interaction the first error asks the terminal; with no
// standard input that is the fatal end of the terminal, and the log is
// still closed properly.
TEST(Interaction, ErrorStopWithoutInputEndsAtTheTerminalsEnd) {
  Docresult r = Rundoc(Braces + "}\\count1=9 \\showthe\\count1 \\end\n");
  EXPECT_EQ(r.status, 3);
  size_t at = Expectinorder(r.terminal, {Errorline(Poolstring(1041)), Poolstring(264)});
  Expectinorder(r.terminal, {Errorline(Poolstring(285))}, at);
  at = Expectinorder(r.log, {Errorline(Poolstring(1041)), Errorline(Poolstring(285)), Poolstring(261),
                             Poolstring(834)});
  EXPECT_EQ(r.log.find(Poolstring(1042)), std::string::npos);  // no help was asked for
  EXPECT_EQ(r.log.find("> 9."), std::string::npos);             // nothing ran after it
  EXPECT_TRUE(Endswith(r.log, "\n"));
  EXPECT_TRUE(Endswith(r.terminal, Poolstring(1272) + "doc.log.\n")) << r.terminal;
}

// A space after a sentence adds the font's extra space to the interword
// glue, a sum that wraps round in 32 bits: 2 x 1073741823sp of \spaceskip
// and 1pt more is 2147549182sp, wrapped -2147418114sp = -32767.00003pt.
TEST(Spaces, ExtraSpacePastTheLargestIntegerWrapsRound) {
  Docresult r = Rundoc(Braces + "\\scrollmode\\font\\r=roman \\r \\fontdimen7\\r=1pt "
                       "\\skip5=16383.99998pt \\advance\\skip5 by\\skip5 \\spaceskip=\\skip5\n"
                       "\\setbox1\\hbox{\\spacefactor=2000\\relax{} \\showlists}\\end\n",
                       "", {{"Vokfonts/roman.zol", Readfile(std::string(VOK_FONT_DIR) + "/roman.zol")}});
  EXPECT_EQ(r.status, 2) << r.log << r.errors;  // the list display stops as an error
  Expectinorder(r.log, {"### restricted horizontal mode begun at line 3\n\\glue -32767.00003\n"
                        "spacefactor 2000\n"});
}

}  // namespace
