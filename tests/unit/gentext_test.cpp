// The benchmarks' text generator as the scripts run it: the same seed gives
// the same text, the paragraphs have 60 to 220 words of letters with a
// capital after every full stop, the groff form holds the same words, a
// page target gives enough words, and a wrong command line is refused.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs gentext with these arguments; its standard output, and the exit
// status in *status.
std::string Gentext(const std::string& args, int* status = nullptr) {
  const std::string cmd = std::string(VOK_TOOL_DIR) + "/gentext " + args + " 2>/dev/null";
  FILE* f = popen(cmd.c_str(), "r");
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  const int s = pclose(f);
  if (status) *status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  return out;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> v;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) v.push_back(l);
  return v;
}

// The paragraphs of the document-body form, each as its list of words.
std::vector<std::vector<std::string>> Paragraphs(const std::string& text) {
  std::vector<std::vector<std::string>> ps(1);
  for (const std::string& l : Lines(text)) {
    if (l.empty()) {
      ps.emplace_back();
      continue;
    }
    std::istringstream in(l);
    for (std::string w; in >> w;) ps.back().push_back(w);
  }
  return ps;
}

TEST(Gentext, TheSameSeedGivesTheSameText) {
  const std::string a = Gentext("--seed 5 --paragraphs 20");
  EXPECT_EQ(a, Gentext("--paragraphs 20 --seed 5"));
  EXPECT_NE(a, Gentext("--seed 6 --paragraphs 20"));
  // The first paragraphs do not depend on how many follow.
  EXPECT_EQ(a.substr(0, a.find("\n\n")), Gentext("--seed 5 --paragraphs 1").substr(0, a.find("\n\n")));
}

TEST(Gentext, ParagraphsOfWordsAndSentences) {
  const std::string text = Gentext("--seed 3 --paragraphs 200");
  for (const std::string& l : Lines(text)) {
    EXPECT_LE(l.size(), 72u) << l;
    EXPECT_TRUE(l.empty() || (l.front() != ' ' && l.back() != ' ')) << "[" << l << "]";
  }
  const auto ps = Paragraphs(text);
  ASSERT_EQ(ps.size(), 200u);
  int commas = 0, stops = 0, words = 0;
  for (const auto& p : ps) {
    ASSERT_GE(p.size(), 60u);
    ASSERT_LE(p.size(), 220u);
    EXPECT_EQ(p.back().back(), '.');
    bool start = true;
    for (const std::string& w : p) {
      ++words;
      std::string letters = w;
      if (w.back() == '.' || w.back() == ',') letters.pop_back();
      ASSERT_FALSE(letters.empty()) << w;
      // A capital starts every sentence and nothing else.
      EXPECT_EQ(letters[0] >= 'A' && letters[0] <= 'Z', start) << w;
      for (size_t i = start ? 1 : 0; i < letters.size(); ++i)
        EXPECT_TRUE(letters[i] >= 'a' && letters[i] <= 'z') << w;
      commas += w.back() == ',';
      stops += w.back() == '.';
      start = w.back() == '.';
    }
  }
  // A few commas and full stops, not one after every word.
  EXPECT_GT(commas, 0);
  EXPECT_LT(commas, words / 8);
  EXPECT_GT(stops, static_cast<int>(ps.size()));
  EXPECT_LT(stops, words / 4);
}

TEST(Gentext, TheGroffFormHoldsTheSameWords) {
  const std::string body = Gentext("--seed 9 --paragraphs 30");
  const std::string ms = Gentext("--seed 9 --paragraphs 30 --groff");
  std::vector<std::vector<std::string>> fromms;
  for (const std::string& l : Lines(ms)) {
    ASSERT_FALSE(l.empty());
    if (l == ".PP") {
      fromms.emplace_back();
      continue;
    }
    // No other line may look like a control line.
    ASSERT_NE(l[0], '.') << l;
    ASSERT_NE(l[0], '\'') << l;
    ASSERT_FALSE(fromms.empty()) << "text before the first .PP";
    std::istringstream in(l);
    for (std::string w; in >> w;) fromms.back().push_back(w);
  }
  EXPECT_EQ(fromms, Paragraphs(body));
}

TEST(Gentext, APageTargetGivesEnoughWords) {
  // 796 words make a page: the last paragraph crosses 2 * 796 words.
  const auto ps = Paragraphs(Gentext("--seed 2 --pages 2"));
  size_t words = 0;
  for (const auto& p : ps) words += p.size();
  EXPECT_GE(words, 2u * 796);
  EXPECT_LT(words - ps.back().size(), 2u * 796);
}

TEST(Gentext, RefusesAWrongCommandLine) {
  for (const char* args : {"", "--paragraphs 2 --pages 2", "--paragraphs", "--paragraphs x",
                           "--seed -1 --paragraphs 2", "--paragraphs 2 extra"}) {
    int status = 0;
    EXPECT_EQ(Gentext(args, &status), "") << args;
    EXPECT_EQ(status, 2) << args;
  }
}

}  // namespace
