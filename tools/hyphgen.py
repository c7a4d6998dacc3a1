#!/usr/bin/env python3
"""Makes the English hyphenation patterns of the morsk format from the
hand-marked word list, and writes them into formats/morskhyph.vok.

    hyphgen.py [--words FILE ...] [--uncertain FILE] [--out FILE]
               [--folds K] [--levels SETTINGS] [--quiet]

By default it reads tests/hyphenation/words.txt and uncertain.txt and writes
formats/morskhyph.vok; it never reads tests/hyphenation/heldout.txt. It
refuses to write patterns that leave a wrong hyphen on the list, and stops
at a malformed line of a list with its file and line number.

How the patterns come about. A pattern is a short string of letters (with
"." for the edge of the word) and a digit in each of its gaps; at each gap
of a word the largest digit of all the patterns that match there counts,
and an odd one allows a hyphen. The patterns are made level by level:
level 1 allows hyphens, level 2 forbids some of those again, level 3 allows
more, and so on, each level's digit beating the ones below it.

At a level, for every length of pattern in the level's range (shortest
first), every gap of every word of the list that the patterns made so far
still get wrong in the way this level can mend is looked at: at an odd
level the breaks not yet found, at an even level the hyphens found where
the list has none. Every string of that length around such a gap is a
candidate, and counts its "good" gaps (where putting the level's digit
there would mend the word) and its "bad" gaps (where it would spoil a gap
that is right now: a hyphen where there is none, or losing a break that was
found). A candidate becomes a pattern when

    good * good_weight - bad * bad_weight >= threshold,

with the weights and threshold of the level. After each length the new
patterns are applied to the whole list before the next length is counted,
so a longer pattern is only made for the gaps the shorter ones left. The
thresholds make the hyphenating levels cautious (a candidate has to be
right many times for each time it would be wrong), and the last level, an
even one with a bad weight no candidate can outweigh and patterns as long
as a word, forbids every wrong hyphen that is left on the list: the
patterns give no wrong hyphen on any word they were made from.

Only gaps that the minima of the format leave open (LEFT letters from the
start, RIGHT from the end) are counted, and gaps marked uncertain in the
uncertain file are counted neither way.

--folds K checks the settings instead of writing the patterns: the list is
cut into K parts by a digest of each word, patterns are made from all but
one part and tried on that one, for each part in turn, and the wrong and
found hyphens on the parts left out are printed. --levels replaces the
settings of LEVELS below for such a check, e.g.
    --levels "[(2,5,1,40,10),(2,6,1,1,1),(2,20,1,1000000,1)]"
The settings below were chosen so, by the figures on the parts left out:
they trade breaks found for fewer wrong hyphens on new words (at 65% of the
breaks found the parts left out got about 54 wrong hyphens in 1000 words,
with these about 24 at 52%; a list of 7,900 words, cut into five).
"""
import argparse
import hashlib
import os
import re
import sys

LEFT, RIGHT = 2, 3
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
# The word lists are read by their checking script's reader, so that the
# generator and the check agree on what a list holds and what is malformed.
sys.path.insert(0, os.path.join(ROOT, "tests", "hyphenation"))
import check  # noqa: E402

# (first length, last length, good weight, bad weight, threshold) per level.
LEVELS = [
    (2, 5, 1, 40, 10),
    (2, 6, 1, 1, 1),
    (3, 7, 1, 40, 8),
    (3, 8, 1, 1, 1),
    (4, 8, 1, 60, 6),
    (2, 20, 1, 1000000, 1),
]

def readlist(path, uncertain):
    """Marked words of a list: (letters, set of allowed gaps, set of counted gaps)."""
    out = []
    for _, line in check.readlist(path):
        word = line.replace("-", "")
        skip = uncertain.get(word, set())
        counted = {p for p in range(LEFT, len(word) - RIGHT + 1) if p not in skip}
        out.append((word, check.marks(line, "-"), counted))
    return out


def readuncertain(path):
    """The uncertain gaps ("?") of the words of the uncertain list."""
    if not path or not os.path.exists(path):
        return {}
    return {re.sub(r"[-?]", "", line): check.marks(line, "?") for _, line in check.readlist(path, "-?")}


def values(word, patterns, maxlen):
    """The value of every gap of the word: list index p is the gap after p letters."""
    w = "." + word + "."
    v = [0] * (len(w) + 1)   # v[i]: gap before w[i]
    for i in range(len(w)):
        for j in range(i + 1, min(len(w), i + maxlen) + 1):
            d = patterns.get(w[i:j])
            if d:
                for k, x in enumerate(d):
                    if x > v[i + k]:
                        v[i + k] = x
    return v[1:len(word) + 1]   # gap p (after p letters) is before w[p + 1]


class Generator:
    def __init__(self, words, levels):
        self.words = words
        self.levels = levels
        self.patterns = {}
        self.maxlen = 1

    def current(self):
        return [values(w, self.patterns, self.maxlen) for w, _, _ in self.words]

    def run(self, log=None):
        for level, (first, last, gw, bw, thr) in enumerate(self.levels, 1):
            for length in range(first, last + 1):
                vals = self.current()
                counts = {}
                for (word, allowed, counted), v in zip(self.words, vals):
                    w = "." + word + "."
                    for p in counted:
                        x = v[p]
                        if x >= level:
                            continue
                        hyphen = x % 2 == 1
                        if level % 2 == 1:
                            if hyphen:
                                continue
                            good = p in allowed
                        else:
                            if not hyphen:
                                continue
                            good = p not in allowed
                        g = p + 1     # the gap before w[g]
                        for s in range(max(0, g - length), min(g, len(w) - length) + 1):
                            key = (w[s:s + length], g - s)
                            c = counts.get(key)
                            if c is None:
                                counts[key] = c = [0, 0]
                            c[0 if good else 1] += 1
                made = 0
                for (letters, d), (good, bad) in counts.items():
                    if good * gw - bad * bw >= thr:
                        digits = self.patterns.get(letters)
                        if digits is None:
                            digits = self.patterns[letters] = [0] * (len(letters) + 1)
                        digits[d] = max(digits[d], level)
                        made += 1
                if made:
                    self.maxlen = max(self.maxlen, length)
                if log:
                    log("level %d length %d: %d patterns" % (level, length, made))
        return self.patterns


def score(words, patterns, maxlen):
    """Wrong hyphens, found breaks and reachable breaks over the counted gaps."""
    wrong = found = reachable = 0
    wrongwords = []
    for word, allowed, counted in words:
        v = values(word, patterns, maxlen)
        bad = [p for p in counted if v[p] % 2 == 1 and p not in allowed]
        wrong += len(bad)
        if bad:
            wrongwords.append(word)
        found += sum(1 for p in counted if v[p] % 2 == 1 and p in allowed)
        reachable += sum(1 for p in counted if p in allowed)
    return wrong, found, reachable, wrongwords


def patterntext(letters, digits):
    out = ""
    for i, ch in enumerate(letters):
        if digits[i]:
            out += str(digits[i])
        out += ch
    if digits[len(letters)]:
        out += str(digits[len(letters)])
    return out


def ops(patterns):
    """The number of distinct (distance, value, next) ops the patterns need."""
    made = set()
    for letters, digits in patterns.items():
        k = len(letters)
        nxt = None
        for l in range(k, -1, -1):
            if digits[l]:
                nxt = (k - l, digits[l], nxt)
                made.add(nxt)
    return len(made)


def trienodes(patterns):
    prefixes = set()
    for letters in patterns:
        for i in range(1, len(letters) + 1):
            prefixes.add(letters[:i])
    return len(prefixes) + 1   # and the node of the language


def cleaned(patterns):
    """Drops the digits that gaps at the word's edge would lose anyway and the
    patterns left with none."""
    out = {}
    for letters, digits in patterns.items():
        digits = list(digits)
        if letters.startswith("."):
            digits[0] = 0
        if letters.endswith("."):
            digits[-1] = 0
        if any(digits):
            out[letters] = digits
    return out


HEADER = """\
%% morskhyph.vok: the English hyphenation of the morsk format, language 0.
%%
%% GENERATED: do not edit by hand. tools/hyphgen.py made these patterns from
%% the hand-marked words of tests/hyphenation/words.txt (the words of
%% tests/hyphenation/heldout.txt are never used for them); to make them
%% again after a change of the list or of the generator's settings, run
%%
%%     python3 tools/hyphgen.py
%%
%% from the top of the source tree, and check them with
%% tests/hyphenation/check.py. Read by morsk.vok with the usual category
%% codes and the initial lower-case codes of the letters, for
%% \\lefthyphenmin=%d and \\righthyphenmin=%d.
%%
%% At each gap of a word the largest digit of all matching patterns counts
%% and an odd one allows a hyphen. The odd digits come from the levels that
%% allow hyphens, the even ones from those that forbid again what a lower odd
%% digit allowed; the last level (%d) forbids every hyphen that would still
%% be wrong on the list, and makes no pattern when none is left. How many
%% digits of each value the patterns hold: %s.
%%
%% %d patterns, %d exceptions.
"""


def write(path, patterns):
    texts = sorted((patterntext(l, d) for l, d in patterns.items()),
                   key=lambda t: (re.sub(r"\d", "", t).strip("."), t))
    lines, line = [], ""
    for t in texts:
        if line and len(line) + 1 + len(t) > 78:
            lines.append(line)
            line = t
        else:
            line = (line + " " + t) if line else t
    if line:
        lines.append(line)
    with open(path, "w") as f:
        perdigit = {}
        for digits in patterns.values():
            for d in digits:
                if d:
                    perdigit[d] = perdigit.get(d, 0) + 1
        counts = ", ".join("%d: %d" % (d, perdigit[d]) for d in sorted(perdigit))
        f.write(HEADER % (LEFT, RIGHT, len(LEVELS), counts, len(patterns), 0))
        f.write("\n\\patterns{\n")
        f.write("\n".join(lines))
        f.write("\n}\n")


def fold(word, k):
    return int(hashlib.sha1(word.encode()).hexdigest(), 16) % k


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--words", nargs="*", default=[os.path.join(ROOT, "tests", "hyphenation", "words.txt")])
    ap.add_argument("--uncertain", default=os.path.join(ROOT, "tests", "hyphenation", "uncertain.txt"))
    ap.add_argument("--out", default=os.path.join(ROOT, "formats", "morskhyph.vok"))
    ap.add_argument("--folds", type=int, default=0)
    ap.add_argument("--quiet", action="store_true")
    ap.add_argument("--levels", help="the settings of the levels, as a list of 5-tuples in Python's syntax")
    a = ap.parse_args()
    global LEVELS
    if a.levels:
        import ast
        LEVELS = [tuple(t) for t in ast.literal_eval(a.levels)]
    try:
        uncertain = readuncertain(a.uncertain)
        words = []
        for path in a.words:
            words += readlist(path, uncertain)
    except check.Malformed as e:
        sys.exit("hyphgen.py: " + str(e))
    log = None if a.quiet else (lambda s: print(s, file=sys.stderr))

    if a.folds:
        total = [0, 0, 0, 0]
        for f in range(a.folds):
            train = [w for w in words if fold(w[0], a.folds) != f]
            test = [w for w in words if fold(w[0], a.folds) == f]
            g = Generator(train, LEVELS)
            pats = cleaned(g.run())
            wrong, found, reach, ww = score(test, pats, g.maxlen)
            print("fold %d: %d words, %d patterns, wrong %d (%.2f per 1000 words), found %d of %d (%.1f%%) %s"
                  % (f, len(test), len(pats), wrong, 1000.0 * wrong / len(test), found, reach,
                     100.0 * found / reach, " ".join(ww[:20])))
            for i, x in enumerate((wrong, found, reach, len(test))):
                total[i] += x
        print("all: wrong %d (%.2f per 1000 words), found %.1f%%"
              % (total[0], 1000.0 * total[0] / total[3], 100.0 * total[1] / total[2]))
        return 0

    g = Generator(words, LEVELS)
    pats = cleaned(g.run(log))
    wrong, found, reach, ww = score(words, pats, g.maxlen)
    print("%d words, %d patterns, %d ops, %d trie nodes; wrong %d, found %d of %d (%.1f%%)"
          % (len(words), len(pats), ops(pats), trienodes(pats), wrong, found, reach, 100.0 * found / reach))
    if wrong:
        print("wrong hyphens left in: " + " ".join(ww))
        return 1
    write(a.out, pats)
    return 0


if __name__ == "__main__":
    sys.exit(main())
