// Main control seen from a document: commands that the current mode does
// not allow are reported and the run goes on to the stop command; commands
// of the parts of the engine not built yet are reported and dropped; the
// command trace reaches the log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docrunner.h"

using namespace vokdoc;

namespace {

// Does the text have this line, once the breaks at column 79 are undone?
bool Hasline(const std::string& text, const std::string& line) {
  std::string joined;
  for (const std::string& l : Lines(text)) {
    joined += l;
    if (l.size() != 79) joined += '\n';
  }
  return ("\n" + joined).find("\n" + line + "\n") != std::string::npos;
}

// Runs the one-line document t.vok; every error dialogue is answered with
// an empty line (go on).
Docresult Runline(const std::string& line) {
  return Rundoc(line + "\n", std::string(20, '\n'), {}, "t");
}

std::string Verticalmode() { return Poolstring(353) + Poolstring(359); }

// "You can't use `x' in vertical mode."
std::string Youcant(const std::string& x) {
  return Poolstring(262) + Poolstring(683) + x + Poolstring(1017) + Verticalmode() + ".";
}

TEST(Dispatch, CommandsNotAllowedInVerticalModeAreReported) {
  const struct {
    const char* command;
    std::string error;
  } cases[] = {
      {"\\raise", Youcant("\\raise")},
      {"\\vadjust", Youcant("\\vadjust")},
      {"\\lastpenalty", Youcant("\\lastpenalty")},
      {"\\/", Youcant("\\/")},
      {"\\eqno", Youcant("\\eqno")},
      {"\\endgroup", Poolstring(262) + Poolstring(774) + "\\endgroup."},
  };
  for (const auto& c : cases) {
    Docresult r = Runline(std::string(c.command) + "\\end");
    EXPECT_EQ(r.status, 2) << c.command;
    EXPECT_TRUE(Hasline(r.log, c.error)) << c.command << "\n" << r.log;
  }
}

TEST(Dispatch, CommandTraceInTheLog) {
  Docresult r = Runline("\\tracingcommands=1 \\relax\\begingroup\\endgroup\\end");
  EXPECT_EQ(r.status, 1);  // the trace went to the log only: a warning
  const std::vector<std::string> want = {
      std::string(1, '{').append(Verticalmode()).append(Poolstring(566)).append("\\relax}"),
      "{\\begingroup}",
      "{\\endgroup}",
      "{\\end}",
  };
  std::vector<std::string> got;
  for (const std::string& l : Lines(r.log))
    if (!l.empty() && l[0] == '{') got.push_back(l);
  EXPECT_EQ(got, want) << r.log;
}

// Tokens saved for after a group come back right after it, in the order in
// which they were saved; outside every group such a token is dropped.
TEST(Dispatch, TokensSavedForAfterTheGroupComeBackInOrder) {
  Docresult r = Runline(
      "\\catcode`\\{=1 \\catcode`\\}=2 \\def\\a{\\message{a}}\\def\\b{\\message{b}}"
      "{\\aftergroup\\a\\aftergroup\\b\\message{in}}\\message{out}"
      "\\begingroup\\aftergroup\\b\\endgroup\\aftergroup\\a\\message{end}\\end");
  EXPECT_EQ(r.status, 0) << r.terminal;
  EXPECT_NE(r.log.find("(t.vok in a b out b end )"), std::string::npos) << r.log;
}

// With material on the list the stop command appends the forcing items,
// runs the page builder and is read again; then nothing is left and the
// job ends.
TEST(Dispatch, TheStopCommandWithMaterialLeftIsReadAgain) {
  Docresult r = Runline("\\tracingcommands=1 \\hrule\\end");
  EXPECT_EQ(r.status, 1) << r.terminal;  // the trace went to the log only
  std::vector<std::string> got;
  for (const std::string& l : Lines(r.log))
    if (!l.empty() && l[0] == '{') got.push_back(l);
  const std::vector<std::string> want = {
      std::string(1, '{').append(Verticalmode()).append(Poolstring(566)).append("\\hrule}"),
      "{\\end}",
      "{\\end}",
  };
  EXPECT_EQ(got, want) << r.log;
}

}  // namespace
