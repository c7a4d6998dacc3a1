// gentext: a deterministic generator of pseudo-random text for the
// benchmarks. It writes paragraphs of made-up, pronounceable words built
// from syllables (the words that bench/patterns.vok hyphenates), with a
// capital at the start of every sentence, a few commas and a full stop at
// the end of every sentence. The same seed gives the same text on every
// host: the generator has its own random sequence and no library
// distributions.
//
//   usage: gentext [--seed N] [--groff] (--paragraphs N | --pages N)
//
//   --seed N        the seed of the random sequence (default 1)
//   --paragraphs N  write N paragraphs
//   --pages N       write enough paragraphs for about N pages of 6.5in by
//                   9in set 10pt on 12pt in the book font (an estimate: see
//                   Wordsperpage below; the engine's output tells the count)
//   --groff         write GNU groff -ms input (".PP" before every paragraph)
//                   in place of a Vok-Lum document body (paragraphs separated
//                   by an empty line)
//   --help          this text
//
// Either form holds the same words in the same paragraphs, on lines of at
// most 72 characters, and only letters, commas, full stops and blanks:
// characters that the book font has, that are ordinary text in both
// programs, and that never start a groff control line. The output is a
// body: the document that inputs it sets the fonts and the page.
//
// Exit status 0; 1 when the output could not be written; 2 for a wrong
// command line.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// splitmix64: small, fast and fully determined by its 64-bit state.
uint64_t State;

uint64_t Next() {
  uint64_t z = (State += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// A number in [0, n). The bias of the remainder is below 2^-50 for the
// small n used here.
int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }

// A number in [lo, hi].
int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }

// The letters of the syllables: every consonant that the patterns break
// before when a vowel follows, the onsets of two consonants that they keep
// together, and the consonants that may close a syllable.
const char* const Consonants[] = {"b", "c", "d", "f", "g", "h", "j", "k", "l", "m",
                                  "n", "p", "r", "s", "t", "v", "w", "x", "z"};
const char* const Clusters[] = {"br", "cr", "dr", "fr", "gr", "kr", "pr", "tr",
                                "vr", "bl", "cl", "fl", "gl", "kl", "pl"};
const char* const Vowels[] = {"a", "e", "i", "o", "u"};
const char* const Codas[] = {"l", "m", "n", "r", "s", "t"};
// Words that the patterns' exceptions break (or keep whole).
const char* const Exceptions[] = {"merkaloni", "sumtavo"};

template <typename T, int N>
constexpr int Count(T (&)[N]) { return N; }

// Words per page of the book font at 10pt on 12pt, 6.5in by 9in: 54 lines
// a page of about 14.74 words each on the average, the short last lines of
// the paragraphs included: the words' widths in book, with their spaces
// and a 20pt indentation, summed over 400 paragraphs of this generator's
// text (seed 1) give 58019 words in 3935 lines of 6.5in.
constexpr int Wordsperpage = 796;

// One syllable: an onset of one or two consonants (or none, at the start
// of a word), a vowel, and now and then a closing consonant before the
// next syllable.
void Syllable(std::string& w, bool first, bool last) {
  int r = Below(100);
  if (first && r < 8) {
    // a word that starts with its vowel
  } else if (r < 18) {
    w += Clusters[Below(Count(Clusters))];
  } else {
    w += Consonants[Below(Count(Consonants))];
  }
  w += Vowels[Below(Count(Vowels))];
  if (!last && Below(100) < 12) w += Codas[Below(Count(Codas))];
}

std::string Word() {
  if (Below(200) == 0) return Exceptions[Below(Count(Exceptions))];
  int r = Below(100);
  int n = r < 12 ? 1 : r < 42 ? 2 : r < 80 ? 3 : r < 95 ? 4 : 5;
  std::string w;
  for (int i = 0; i < n; ++i) Syllable(w, i == 0, i == n - 1);
  return w;
}

// The words of one paragraph, with their capitals and punctuation:
// sentences of 5 to 24 words, a comma after about one word in fifteen, and
// a full stop at the end of the paragraph whatever its last sentence's
// length.
std::string Paragraph() {
  int words = Between(60, 220);
  std::string text;
  int left = 0;  // words still to come in the sentence
  for (int i = 0; i < words; ++i) {
    std::string w = Word();
    bool start = left == 0;
    if (start) {
      left = Between(5, 24);
      w[0] = static_cast<char>(w[0] - 'a' + 'A');
    }
    --left;
    if (left == 0 || i == words - 1) {
      w += '.';
      left = 0;
    } else if (!start && Below(15) == 0) {
      w += ',';
    }
    if (i > 0) text += ' ';
    text += w;
  }
  return text;
}

// Writes the paragraph's text on lines of at most 72 characters.
void Writelines(const std::string& text) {
  size_t col = 0, p = 0;
  while (p < text.size()) {
    size_t q = text.find(' ', p);
    if (q == std::string::npos) q = text.size();
    size_t len = q - p;
    if (col > 0 && col + 1 + len > 72) {
      std::fputc('\n', stdout);
      col = 0;
    } else if (col > 0) {
      std::fputc(' ', stdout);
      ++col;
    }
    std::fwrite(text.data() + p, 1, len, stdout);
    col += len;
    p = q + 1;
  }
  std::fputc('\n', stdout);
}

void Usage(FILE* f) {
  std::fputs("usage: gentext [--seed N] [--groff] (--paragraphs N | --pages N)\n", f);
}

bool Number(const char* s, long& v) {
  char* end;
  v = std::strtol(s, &end, 10);
  return *s != '\0' && *end == '\0' && v >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  long seed = 1, paragraphs = -1, pages = -1;
  bool groff = false;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (std::strcmp(a, "--groff") == 0) {
      groff = true;
    } else if (std::strcmp(a, "--help") == 0) {
      Usage(stdout);
      return 0;
    } else if (i + 1 < argc && std::strcmp(a, "--seed") == 0) {
      if (!Number(argv[++i], seed)) return Usage(stderr), 2;
    } else if (i + 1 < argc && std::strcmp(a, "--paragraphs") == 0) {
      if (!Number(argv[++i], paragraphs)) return Usage(stderr), 2;
    } else if (i + 1 < argc && std::strcmp(a, "--pages") == 0) {
      if (!Number(argv[++i], pages)) return Usage(stderr), 2;
    } else {
      return Usage(stderr), 2;
    }
  }
  if ((paragraphs < 0) == (pages < 0)) return Usage(stderr), 2;
  State = static_cast<uint64_t>(seed);
  long words = 0, target = pages * Wordsperpage;
  for (long n = 0; pages >= 0 ? words < target : n < paragraphs; ++n) {
    std::string text = Paragraph();
    for (char c : text) words += c == ' ';
    ++words;
    if (groff) {
      std::fputs(".PP\n", stdout);
    } else if (n > 0) {
      std::fputc('\n', stdout);
    }
    Writelines(text);
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
