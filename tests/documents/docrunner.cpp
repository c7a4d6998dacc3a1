// The document-test runner: fork and exec the engine in a scratch
// directory, feed its standard input from a file, collect its output.
#include "docrunner.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "../shared/filetext.h"

namespace vokdoc {

namespace fs = std::filesystem;

using voktest::Readwhole;
using voktest::Writewhole;

std::string Readfile(const std::string& path) { return Readwhole(path); }

std::string Realpool() { return Readwhole(fs::path(VOK_SOURCE_DIR) / "Vokformats" / "vok.pool"); }

// Works in four stages: fill the scratch directory, run the engine in a child process, check the
// page output files, then read everything back before the directories are removed. If the scratch
// directory cannot be made, the result comes back with its defaults, so status is -1 as for a
// timeout.
Docresult Rundocument(const Docoptions& options) {
  Docresult result;
  char templ[] = "/tmp/vokdocXXXXXX";
  if (mkdtemp(templ) == nullptr) return result;
  const fs::path dir = templ;
  // The run's own files live beside the directory, not in it.
  const fs::path side = dir.string() + ".io";
  // The collection at the end takes in every regular file under dir, so the captured streams would
  // turn up in result.files if they were kept there.
  fs::create_directory(side);

  if (options.usepool) {
    fs::create_directory(dir / "Vokformats");
    for (const auto& entry : fs::directory_iterator(fs::path(VOK_SOURCE_DIR) / "Vokformats"))
      if (entry.is_regular_file() && entry.path().extension() != ".strings")
        fs::copy_file(entry.path(), dir / "Vokformats" / entry.path().filename());
    if (!options.pool.empty()) Writewhole(dir / "Vokformats" / "vok.pool", options.pool);
  }
  for (const auto& [name, text] : options.files) Writewhole(dir / name, text);
  // These copies come after options.files and overwrite, so a copied file wins over an entry with
  // the same base name.
  for (const std::string& path : options.copies)
    fs::copy_file(path, dir / fs::path(path).filename(), fs::copy_options::overwrite_existing);
  Writewhole(side / "stdin", options.input);

  std::vector<std::string> argstore;
  argstore.push_back(VOK_BINARY);
  for (const std::string& a : options.args) argstore.push_back(a);
  std::vector<char*> argv;
  // Pointers are taken only once argstore is complete, since a later push_back could move the
  // strings and leave argv dangling. execv needs the null pointer at the end.
  for (std::string& a : argstore) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string inpath = (side / "stdin").string();
  const std::string outpath = (side / "stdout").string();
  const std::string errpath = (side / "stderr").string();

  pid_t pid = fork();
  // The child leaves through _exit, so it neither flushes stdio buffers inherited from the test
  // process nor runs its exit handlers. Status 126 means the setup failed, 127 that execv
  // returned, which it does only on failure.
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    for (const auto& [name, value] : options.env) {
      if (value.empty())
        unsetenv(name.c_str());
      else
        setenv(name.c_str(), value.c_str(), 1);
    }
    // These paths are absolute, so they still hold after the chdir above.
    int in = open(inpath.c_str(), O_RDONLY);
    int out = open(outpath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(errpath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (pid > 0) {
    // waitpid has no time limit of its own, so the loop polls with WNOHANG every 2 ms against a
    // clock that changes of the system time do not affect.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.timeoutseconds);
    int wstatus = 0;
    for (;;) {
      pid_t r = waitpid(pid, &wstatus, WNOHANG);
      if (r == pid) {
        // A normal exit keeps its code; death by a signal gives 128 plus its number, so SIGSEGV
        // (11) reads as 139.
        if (WIFEXITED(wstatus))
          result.status = WEXITSTATUS(wstatus);
        else if (WIFSIGNALED(wstatus))
          result.status = 128 + WTERMSIG(wstatus);
        break;
      }
      if (r < 0 && errno != EINTR) break;
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid, SIGKILL);
        // Reaps the killed child, so no zombie stays behind and its output files no longer change
        // when they are read.
        waitpid(pid, &wstatus, 0);
        result.status = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  // Every page output file the engine writes must pass the strict decoder,
  // with the widths of the fonts it finds beside the document.
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".dvi") continue;
    const fs::path fonts = fs::is_directory(dir / "Vokfonts") ? dir / "Vokfonts" : dir;
    const std::string cmd = std::string(VOK_TOOL_DIR) + "/dvidecode --quiet --fonts '" + fonts.string() +
                            "' '" + entry.path().string() + "' 2>'" + (side / "dvicheck").string() + "'";
    if (std::system(cmd.c_str()) != 0) {
      // The complaint is stored even when checkdvi is false, which lets a test expect a rejected
      // file and inspect the reason.
      result.dvicheck = Readwhole(side / "dvicheck");
      if (options.checkdvi) ADD_FAILURE() << "the decoder rejects the page output file: " << result.dvicheck;
    }
  }
  result.terminal = Readwhole(side / "stdout");
  result.errors = Readwhole(side / "stderr");
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    fs::path rel = fs::relative(entry.path(), dir);
    // Compares only the first component of the relative path, which leaves out the whole
    // Vokformats tree.
    if (*rel.begin() == "Vokformats") continue;
    result.files[rel.generic_string()] = Readwhole(entry.path());
    // Only a .log at the top of the directory becomes result.log; one in a subdirectory is found
    // in files alone.
    if (rel.extension() == ".log" && rel.parent_path().empty()) result.log = result.files[rel.generic_string()];
  }
  std::error_code ec;
  // With an error_code, remove_all reports failure without throwing, so a failed cleanup does not
  // lose the result.
  fs::remove_all(dir, ec);
  fs::remove_all(side, ec);
  return result;
}

Docresult Rundoc(const std::string& text, const std::string& input,
                 const std::map<std::string, std::string>& files, const std::string& name) {
  Docoptions o;
  o.args = {name};
  o.files = files;
  // Set after the copy of files, so text replaces an entry there with the document's name.
  o.files[name + ".vok"] = text;
  o.input = input;
  return Rundocument(o);
}

Docoptions Morskoptions(const std::string& text, const std::string& name) {
  Docoptions o;
  o.args = {"&morsk", name};
  o.files[name + ".vok"] = text;
  const fs::path run = VOK_RUN_DIR;
  // Goes through files, which Rundocument writes after it has copied Vokformats.
  o.files["Vokformats/morsk.fmt"] = Readwhole(run / "Vokformats" / "morsk.fmt");
  for (const auto& entry : fs::directory_iterator(run / "Vokfonts"))
    if (entry.path().extension() == ".zol")
      o.files["Vokfonts/" + entry.path().filename().string()] = Readwhole(entry.path());
  return o;
}

Docresult Runmorsk(const std::string& text, const std::string& input,
                   const std::map<std::string, std::string>& files, const std::string& name) {
  Docoptions o = Morskoptions(text, name);
  // Assigned last, so a caller's file replaces the document, format or font of the same name.
  for (const auto& [file, contents] : files) o.files[file] = contents;
  o.input = input;
  return Rundocument(o);
}

std::vector<std::string> Poollines() { return Lines(Realpool()); }

std::string Poolstring(int n) {
  const std::vector<std::string> lines = Poollines();
  // String 256 is lines[0], so 1300 is lines[1044]. Testing n < 256 first keeps the cast from
  // wrapping a negative index. The two characters in front of each string's text are cut off.
  if (n < 256 || static_cast<std::size_t>(n - 256) >= lines.size()) return "";
  return lines[static_cast<std::size_t>(n - 256)].substr(2);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> v;
  std::istringstream in(text);
  std::string l;
  while (std::getline(in, l)) v.push_back(l);
  return v;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  // Moving on by one character finds overlaps: "aa" occurs twice in "aaa".
  for (std::size_t i = text.find(part); i != std::string::npos; i = text.find(part, i + 1)) ++n;
  return n;
}

bool Endswith(const std::string& s, const std::string& tail) {
  // The size test must come first, because the unsigned subtraction would wrap for a tail longer
  // than s.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The boxes that \showbox put into the log: the lines of each, from the
// line after "> \box" up to the "! OK." that ends it.
std::vector<std::vector<std::string>> Shownboxes(const std::string& log) {
  std::vector<std::vector<std::string>> boxes;
  bool inbox = false;
  for (const std::string& l : Lines(log)) {
    if (l.compare(0, 6, "> \\box") == 0) {
      boxes.emplace_back();
      inbox = true;
    } else if (l.compare(0, 2, "! ") == 0 || l.empty()) {
      // An empty line closes a box as well, and lines outside a box are dropped.
      inbox = false;
    } else if (inbox) {
      boxes.back().push_back(l);
    }
  }
  return boxes;
}

}  // namespace vokdoc
