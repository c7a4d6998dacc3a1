// The launcher build/vokdoc, run as a person runs it: on a document in a
// directory of its own, from that directory, from the one above it or from
// the root. Each case gives the document's directory, the command line, the
// terminal input, how often to run it, and what must follow: the exit
// status, the listing of the directory afterwards (nothing stray), and texts
// that the terminal, the log, a written file or the pages must or must not
// hold. A build whose format cannot be loaded and an interrupted run are
// checked on their own below.
#include <gtest/gtest.h>

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../shared/filetext.h"
#include "docrunner.h"

using namespace vokdoc;
namespace fs = std::filesystem;
using voktest::Readwhole;
using voktest::Writewhole;

namespace {

const std::string Launcher = std::string(VOK_TOOL_DIR) + "/vokdoc";
const std::string Decoder = std::string(VOK_TOOL_DIR) + "/dvidecode";

// Where the launcher is started from: the document's directory, the
// directory above it, or the root. "DIR/" in a case's arguments and
// expected texts stands for the way to the document's directory from there.
enum class From { Here, Above, Root };

struct Expect {
  std::string where;  // "terminal", "errors" (standard error), "log", "pages" (the characters
                      // that the pages set, without spaces), "dvi" (the decoder's listing of the
                      // page output file) or a file's name in the directory
  std::string text;
  bool present = true;
};

struct Case {
  std::string title;
  std::map<std::string, std::string> files;  // relative to the document's directory ("../" allowed)
  std::vector<std::string> args;
  std::string input;        // standard input
  bool closed = false;      // standard input closed instead
  int runs = 1;
  From from = From::Here;
  int status;
  std::set<std::string> listing;  // the document's directory afterwards (directories end in "/")
  std::vector<Expect> expects;    // after the last run
  std::string log = "doc.log";    // the log to read for "log"
  std::string dvi = "doc.dvi";    // the page output file for "pages"
};

// The characters that the pages of a page output file set, in order.
std::string Quote(const std::string& s);

std::string Pagetext(const fs::path& dvi) {
  if (!fs::exists(dvi)) return "";
  const std::string cmd = Decoder + " " + Quote(dvi.string());
  std::string listing, text;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) listing.append(buf, n);
    pclose(p);
  }
  for (const std::string& l : Lines(listing)) {
    const std::size_t at = l.find(": char ");
    if (at == std::string::npos) continue;
    text += static_cast<char>(std::atoi(l.c_str() + at + 7));
  }
  return text;
}

std::set<std::string> Listing(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    const std::string rel = fs::relative(e.path(), dir).generic_string();
    names.insert(e.is_directory() ? rel + "/" : rel);
  }
  return names;
}

std::string Replace(std::string s, const std::string& from, const std::string& to) {
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}

std::string Quote(const std::string& s) { return "'" + Replace(s, "'", "'\\''") + "'"; }

// The bytes of a compiled fixture font: roman, a test font whose checksum
// is 0x524F4D31 and whose x-height is 443 of 1024 units of its design size.
std::string Romanfont() { return Readwhole(fs::path(VOK_FONT_DIR) / "roman.zol"); }

std::vector<Case> Cases() {
  std::vector<Case> c;
  c.push_back({"a name with dots gives its log and pages beside it",
               {{"my.notes.vok", "Notes with dots.\n\\finish\n"}},
               {"DIR/my.notes.vok"}, "", false, 1, From::Root, 0,
               {"my.notes.vok", "my.notes.log", "my.notes.dvi"},
               {{"pages", "Noteswithdots."}, {"log", "(1 page"},
                {"terminal", "vokdoc: the job ran as my-notes; its files beside the document: "},
                {"terminal", "my.notes.log"}, {"terminal", "my.notes.dvi"}},
               "my.notes.log", "my.notes.dvi"});
  c.push_back({"a second dot, given without the extension",
               {{"report.v2.vok", "Second version.\n\\finish\n"}, {"report.v1.vok", "First.\n\\finish\n"}},
               {"report.v2"}, "", false, 1, From::Here, 0,
               {"report.v1.vok", "report.v2.vok", "report.v2.log", "report.v2.dvi"},
               {{"pages", "Secondversion."}},
               "report.v2.log", "report.v2.dvi"});
  c.push_back({"a name with a blank is refused before the engine runs",
               {{"old draft.vok", "Old.\n\\finish\n"}},
               {"DIR/old draft.vok"}, "", false, 1, From::Above, 2,
               {"old draft.vok"},
               {{"errors", "blank"}, {"terminal", "Vok-Lum", false}}});
  c.push_back({"inputs from a subfolder and beside it, shown as the document wrote them",
               {{"doc.vok", "Main \\input parts/app and \\input closing\n\\finish\n"},
                {"parts/app.vok", "appendix text\n"},
                {"closing.vok", "closing words.\n"}},
               {"DIR/doc.vok"}, "", false, 1, From::Root, 0,
               {"doc.vok", "doc.log", "doc.dvi", "closing.vok", "parts/", "parts/app.vok"},
               {{"pages", "Mainappendixtextandclosingwords."},
                {"terminal", "(doc.vok (parts/app.vok) (closing.vok)"},
                {"log", "(doc.vok (parts/app.vok) (closing.vok)"},
                {"log", "Vokinputs", false}, {"terminal", "Vokinputs", false},
                {"log", "vokdoc.", false}, {"terminal", "/tmp", false}}});
  c.push_back({"files above the document's directory are read and written with ../",
               {{"doc.vok", "Shared: \\input ../shared/words\n"
                            "\\immediate\\openout1=../up.txt \\immediate\\write1{one up}\\immediate\\closeout1\n"
                            "\\finish\n"},
                {"../shared/words.vok", "kept above.\n"}},
               {"doc"}, "", false, 1, From::Here, 0,
               {"doc.vok", "doc.log", "doc.dvi"},
               {{"pages", "Shared:keptabove."}, {"log", "(../shared/words.vok)"}, {"../up.txt", "one up\n"}}});
  // The usual two runs: the first writes the contents, the second reads
  // them back (under the job's name, with a dotted name too); a read stream
  // reads a file beside the document and one in a subfolder.
  const std::string twice =
      "\\immediate\\openin1=\\jobname.toc\n"
      "\\ifeof1 \\message{[no contents yet]}\\else \\read1 to\\line \\message{[contents: \\line]}\\fi\n"
      "\\immediate\\openout2=\\jobname.toc \\immediate\\write2{Chapter one}\\immediate\\closeout2\n"
      "\\openin3=data.txt \\read3 to\\a \\openin4=tables/cell.txt \\read4 to\\b\n"
      "Read \\a and \\b.\n\\finish\n";
  c.push_back({"the contents written by the first run are read back by the second",
               {{"doc.vok", twice}, {"data.txt", "beside\n"}, {"tables/cell.txt", "below\n"}},
               {"DIR/doc.vok"}, "", false, 2, From::Above, 0,
               {"doc.vok", "doc.log", "doc.dvi", "doc.toc", "data.txt", "tables/", "tables/cell.txt"},
               {{"log", "[contents: Chapter one ]"}, {"log", "no contents yet", false},
                {"doc.toc", "Chapter one\n"}, {"pages", "Readbesideandbelow."}}});
  c.push_back({"the first run of the two finds no contents",
               {{"doc.vok", twice}, {"data.txt", "beside\n"}, {"tables/cell.txt", "below\n"}},
               {"doc.vok"}, "", false, 1, From::Here, 0,
               {"doc.vok", "doc.log", "doc.dvi", "doc.toc", "data.txt", "tables/", "tables/cell.txt"},
               {{"log", "[no contents yet]"}, {"doc.toc", "Chapter one\n"}}});
  c.push_back({"the two runs with a dotted name",
               {{"my.notes.vok", twice}, {"data.txt", "beside\n"}, {"tables/cell.txt", "below\n"}},
               {"my.notes.vok"}, "", false, 2, From::Here, 0,
               {"my.notes.vok", "my.notes.log", "my.notes.dvi", "my.notes.toc", "data.txt", "tables/",
                "tables/cell.txt"},
               {{"log", "[contents: Chapter one ]"}, {"my.notes.toc", "Chapter one\n"}},
               "my.notes.log", "my.notes.dvi"});
  const std::string contents =
      "\\immediate\\openin1=\\jobname.toc\n"
      "\\ifeof1 No contents. \\else \\closein1 Contents: \\input\\jobname.toc \\fi\n"
      "\\immediate\\openout2=\\jobname.toc \\immediate\\write2{Chapter one.}\\immediate\\closeout2\n"
      "\\finish\n";
  c.push_back({"the second run inputs the contents under the job's name, with a dotted name",
               {{"report.v2.vok", contents}},
               {"DIR/report.v2.vok"}, "", false, 2, From::Root, 0,
               {"report.v2.vok", "report.v2.log", "report.v2.dvi", "report.v2.toc"},
               {{"pages", "Contents:Chapterone."}, {"report.v2.toc", "Chapter one.\n"}},
               "report.v2.log", "report.v2.dvi"});
  c.push_back({"writes into an existing subfolder and over an existing file",
               {{"doc.vok",
                 "\\immediate\\openout3=out/x.txt \\immediate\\write3{into the subfolder}\\immediate\\closeout3\n"
                 "\\immediate\\openout4=notes.txt \\immediate\\write4{new notes}\\immediate\\closeout4\n"
                 "\\openout5=out/late.txt \\write5{at the page}Text.\n\\finish\n"},
                {"out/keep.txt", "kept\n"}, {"notes.txt", "old notes\n"}},
               {"DIR/doc.vok"}, "", false, 1, From::Root, 0,
               {"doc.vok", "doc.log", "doc.dvi", "notes.txt", "out/", "out/keep.txt", "out/x.txt", "out/late.txt"},
               {{"out/x.txt", "into the subfolder\n"}, {"notes.txt", "new notes\n"}, {"notes.txt", "old", false},
                {"out/late.txt", "at the page\n"}, {"out/keep.txt", "kept\n"}}});
  c.push_back({"the document's own fonts are added to the format's",
               {{"doc.vok", "\\font\\own=own at 20pt \\font\\big=book at 14pt {\\own Tax} {\\big Big}\n\\finish\n"},
                {"Vokfonts/own.zol", Romanfont()}},
               {"doc"}, "", false, 1, From::Here, 0,
               {"doc.vok", "doc.log", "doc.dvi", "Vokfonts/", "Vokfonts/own.zol"},
               {{"pages", "TaxBig"}, {"dvi", " own checksum 0x524F4D31 size 1310720 "},
                {"dvi", " book checksum "}, {"dvi", " size 917504 "}}});
  c.push_back({"a font of the document's is found before the format's of that name",
               {{"doc.vok", "\\font\\b=book at 20pt \\message{[\\the\\fontdimen5\\b]} {\\b Wales}\n\\finish\n"},
                {"Vokfonts/book.zol", Romanfont()}},
               {"doc"}, "", false, 1, From::Here, 0,
               {"doc.vok", "doc.log", "doc.dvi", "Vokfonts/", "Vokfonts/book.zol"},
               // 443 units of 1024 at 20pt: 443 * 1280 = 567040sp = 8.65234pt.
               {{"log", "[8.65234pt]"}, {"dvi", "book checksum 0x524F4D31 size 1310720"}}});
  c.push_back({"--nonstop reports every error, goes on and writes the pages with no terminal",
               {{"doc.vok", "First \\bad\\ page \\worse\\ here.\n\\finish\n"}},
               {"--nonstop", "DIR/doc.vok"}, "", true, 1, From::Above, 2,
               {"doc.vok", "doc.log", "doc.dvi"},
               {{"terminal", "l.1 First \\bad"}, {"terminal", "l.1 First \\bad\\ page \\worse"},
                {"log", "l.1 First \\bad"}, {"log", "l.1 First \\bad\\ page \\worse"}, {"log", "(doc.vok"},
                {"log", "(1 page"}, {"pages", "Firstpagehere."}, {"terminal", "Fatal", false}}});
  c.push_back({"--nonstop after the name, with a dotted name",
               {{"my.notes.vok", "Dotted \\bad\\ and on.\n\\finish\n"}},
               {"my.notes.vok", "--nonstop"}, "", true, 1, From::Here, 2,
               {"my.notes.vok", "my.notes.log", "my.notes.dvi"},
               {{"log", "l.1 Dotted \\bad"}, {"pages", "Dottedandon."}},
               "my.notes.log", "my.notes.dvi"});
  c.push_back({"without --nonstop and with no terminal the first error is fatal",
               {{"doc.vok", "First \\bad\\ page.\n\\finish\n"}},
               {"doc.vok"}, "", false, 1, From::Here, 3,
               {"doc.vok", "doc.log"},
               {{"log", "l.1 First \\bad"}}});
  c.push_back({"a document that cannot be found is named as typed and nothing is written",
               {{"other.vok", "Other.\n\\finish\n"}},
               {"DIR/missing"}, "", false, 1, From::Above, 2,
               {"other.vok"},
               {{"errors", "DIR/missing"}}});
  c.push_back({"a missing input in nonstop interaction: a fatal stop, its log, no vokjob.log",
               {{"doc.vok", "Start \\input absent\n\\finish\n"}},
               {"--nonstop", "doc"}, "", true, 1, From::Here, 3,
               {"doc.vok", "doc.log"},
               {{"log", "absent.vok"}}});
  c.push_back({"a clean run ends with status 0", {{"doc.vok", "Clean.\n\\finish\n"}},
               {"doc"}, "", false, 1, From::Here, 0, {"doc.vok", "doc.log", "doc.dvi"}, {}});
  c.push_back({"an overfull box is a warning: status 1",
               {{"doc.vok", "\\hbox to 1pt{Far too wide for one point}\n\\finish\n"}},
               {"doc"}, "", false, 1, From::Here, 1, {"doc.vok", "doc.log", "doc.dvi"},
               {{"log", "Overfull \\hbox"}}});
  c.push_back({"an error answered by going on: status 2",
               {{"doc.vok", "Text \\bad\\ on.\n\\finish\n"}},
               {"doc"}, "\n", false, 1, From::Here, 2, {"doc.vok", "doc.log", "doc.dvi"}, {}});
  c.push_back({"the E answer names the file and the line to edit",
               {{"doc.vok", "Main (open \\input parts/app\nrest\n\\finish\n"},
                {"parts/app.vok", "first line\nsecond (line \\bad\nthird\n"}},
               {"DIR/doc.vok"}, "e\n", false, 1, From::Above, 2,
               {"doc.vok", "doc.log", "parts/", "parts/app.vok"},
               {{"terminal", "vokdoc: edit DIR/parts/app.vok at line 2\n"}}});
  c.push_back({"the E answer in the document itself, under its dotted name",
               {{"my.notes.vok", "One \\input parts/app\nTwo\nThree \\bad\n\\finish\n"},
                {"parts/app.vok", "(inner)\n"}},
               {"my.notes"}, "h\nE\n", false, 1, From::Here, 2,
               {"my.notes.vok", "my.notes.log", "parts/", "parts/app.vok"},
               {{"terminal", "vokdoc: edit my.notes.vok at line 3\n"}},
               "my.notes.log", "my.notes.dvi"});
  c.push_back({"the E answer after a file that showed a box with an open parenthesis",
               {{"doc.vok", "Start \\input parts/app\nAfter the part \\bad\n\\finish\n"},
                {"parts/app.vok", "\\hbox to 1pt{Wide (open text}\n"}},
               {"doc"}, "E\n", false, 1, From::Here, 2,
               {"doc.vok", "doc.log", "parts/", "parts/app.vok"},
               {{"log", "Overfull \\hbox"}, {"terminal", "vokdoc: edit doc.vok at line 2\n"}}});
  c.push_back({"an answer other than E says nothing of editing",
               {{"doc.vok", "Text \\bad\\ on.\n\\finish\n"}},
               {"doc"}, "x\n", false, 1, From::Here, 2, {"doc.vok", "doc.log"},
               {{"terminal", "vokdoc: edit", false}}});
  c.push_back({"--help prints the usage", {{"doc.vok", "Doc.\n\\finish\n"}},
               {"--help"}, "", false, 1, From::Here, 0, {"doc.vok"},
               {{"terminal", "usage: vokdoc [--nonstop] DOCUMENT[.vok]"}, {"terminal", "--nonstop"}}});
  c.push_back({"an unknown option is an error", {{"doc.vok", "Doc.\n\\finish\n"}},
               {"--fast", "doc.vok"}, "", false, 1, From::Here, 2, {"doc.vok"},
               {{"errors", "unknown option --fast"}, {"errors", "usage: vokdoc"}}});
  return c;
}

void PrintTo(const Case& k, std::ostream* os) { *os << k.title; }

class Launchercase : public ::testing::TestWithParam<Case> {};

TEST_P(Launchercase, Holds) {
  const Case& k = GetParam();
  char templ[] = "/tmp/vokdoctestXXXXXX";
  ASSERT_NE(mkdtemp(templ), nullptr);
  const fs::path root = templ;
  const fs::path dir = root / "d";
  fs::create_directory(dir);
  for (const auto& [name, text] : k.files) Writewhole(dir / name, text);
  const std::string way = k.from == From::Here ? "" : k.from == From::Above ? "d/" : dir.string() + "/";
  const std::string cwd = k.from == From::Here ? dir.string() : k.from == From::Above ? root.string() : "/";
  std::string cmd = "cd " + Quote(cwd) + " && " + Quote(Launcher);
  for (const std::string& a : k.args) cmd += " " + Quote(Replace(a, "DIR/", way));
  Writewhole(root / "input", k.input);
  cmd += k.closed ? " <&-" : " <" + Quote((root / "input").string());
  cmd += " >" + Quote((root / "terminal").string()) + " 2>" + Quote((root / "errors").string());
  int status = -1;
  for (int r = 0; r < k.runs; ++r) {
    const int w = std::system(cmd.c_str());
    status = WIFEXITED(w) ? WEXITSTATUS(w) : -1;
  }
  const std::string terminal = Readwhole(root / "terminal");
  const std::string errors = Readwhole(root / "errors");
  EXPECT_EQ(status, k.status) << terminal << errors;
  EXPECT_EQ(Listing(dir), k.listing) << terminal << errors;
  std::string dvilisting;
  if (fs::exists(dir / k.dvi)) {
    const std::string d = Decoder + " " + Quote((dir / k.dvi).string()) +
                          " >" + Quote((root / "listing").string());
    EXPECT_EQ(std::system(d.c_str()), 0) << "the decoder rejects " << k.dvi;
    dvilisting = Readwhole(root / "listing");
  }
  for (const Expect& e : k.expects) {
    std::string where;
    if (e.where == "terminal") where = terminal;
    else if (e.where == "errors") where = errors;
    else if (e.where == "log") where = Readwhole(dir / k.log);
    else if (e.where == "pages") where = Pagetext(dir / k.dvi);
    else if (e.where == "dvi") where = dvilisting;
    else where = Readwhole(dir / e.where);
    const std::string text = Replace(e.text, "DIR/", way);
    EXPECT_EQ(Has(where, text), e.present) << e.where << (e.present ? " lacks " : " holds ") << text << "\n"
                                           << where;
  }
  fs::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(Vokdoc, Launchercase, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           std::string n;
                           for (char ch : info.param.title) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return n;
                         });

// A build whose format is damaged: the engine stops before the document
// is opened (a fatal stop, status 3) and nothing is written beside it, no
// log under any name. The launcher is run from a build directory of the
// test's own: the launcher, the engine, the pool and a format cut short.
TEST(Vokdoc, ARunThatCannotLoadTheFormatLeavesNothing) {
  char templ[] = "/tmp/vokdocfmtXXXXXX";
  ASSERT_NE(mkdtemp(templ), nullptr);
  const fs::path root = templ;
  const fs::path run = fs::path(VOK_RUN_DIR);
  fs::create_directories(root / "build" / "run" / "Vokformats");
  fs::copy_file(Launcher, root / "build" / "vokdoc");
  fs::create_symlink(VOK_BINARY, root / "build" / "vok");
  fs::create_directory_symlink(run / "Vokfonts", root / "build" / "run" / "Vokfonts");
  fs::copy_file(run / "Vokformats" / "vok.pool", root / "build" / "run" / "Vokformats" / "vok.pool");
  Writewhole(root / "build" / "run" / "Vokformats" / "morsk.fmt",
             Readwhole(run / "Vokformats" / "morsk.fmt").substr(0, 1000));
  Writewhole(root / "d" / "doc.vok", "Text.\n\\finish\n");
  for (const char* option : {"", "--nonstop "}) {
    const std::string cmd = "cd " + Quote(root.string()) + " && build/vokdoc " + option + "d/doc.vok </dev/null >" +
                            Quote((root / "terminal").string()) + " 2>&1";
    const int w = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(w) && WEXITSTATUS(w) == 3) << "wait status " << w << "\n" << Readwhole(root / "terminal");
    EXPECT_EQ(Listing(root / "d"), std::set<std::string>{"doc.vok"});
  }
  fs::remove_all(root);
}

// An interrupt while the engine waits at an error: the launcher stops the
// engine and puts nothing of the run beside the document, neither the log
// nor the files that the document had begun to write, and a file that the
// run was overwriting keeps what it held. The test waits for the engine's
// prompt by reading the terminal, then sends the signal.
class Interrupted : public ::testing::TestWithParam<int> {};

TEST_P(Interrupted, LeavesNothingOfTheRun) {
  const int sig = GetParam();
  char templ[] = "/tmp/vokdocsigXXXXXX";
  ASSERT_NE(mkdtemp(templ), nullptr);
  const fs::path dir = templ;
  Writewhole(dir / "doc.vok",
             "\\immediate\\openout1=\\jobname.toc \\immediate\\write1{half}\n"
             "\\immediate\\openout2=out/x.txt \\immediate\\write2{half}\n"
             "Text \\bad\n\\finish\n");
  Writewhole(dir / "doc.toc", "whole contents\n");
  fs::create_directory(dir / "out");
  int in[2], out[2];
  ASSERT_EQ(pipe(in), 0);
  ASSERT_EQ(pipe(out), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    dup2(in[0], 0);
    dup2(out[1], 1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    close(null);
    close(in[0]);
    close(in[1]);
    close(out[0]);
    close(out[1]);
    execl(Launcher.c_str(), Launcher.c_str(), "doc.vok", static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(pid, 0);
  close(in[0]);
  close(out[1]);
  std::string terminal;
  char c;
  // Any prompt of the engine ends with ": " or "? "; the one expected is
  // the error's.
  while (!Endswith(terminal, "\n? ") && !Endswith(terminal, ": ") && read(out[0], &c, 1) == 1) terminal += c;
  const bool prompted = Endswith(terminal, "\n? ");
  kill(pid, sig);
  close(in[1]);  // an engine still running meets the end of its input now
  while (read(out[0], &c, 1) == 1) terminal += c;
  int w = 0;
  waitpid(pid, &w, 0);
  close(out[0]);
  EXPECT_TRUE(prompted) << terminal;
  EXPECT_TRUE(WIFEXITED(w) && WEXITSTATUS(w) == 128 + sig) << "wait status " << w;
  EXPECT_EQ(Listing(dir), (std::set<std::string>{"doc.vok", "doc.toc", "out/"}));
  EXPECT_EQ(Readwhole(dir / "doc.toc"), "whole contents\n");
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Vokdoc, Interrupted, ::testing::Values(SIGINT, SIGTERM, SIGHUP));

}  // namespace
