#!/usr/bin/env python3
"""Applies the hyphenation patterns and exceptions of formats/morskhyph.vok
to the marked word list, the way the engine does: at each gap of a word the
largest digit of all matching patterns counts ('.' is the word's edge), an
odd value permits a hyphen, an exception replaces the patterns for its word,
and no hyphen comes closer to the word's start than LEFT letters or to its
end than RIGHT letters.

    check.py [--show] [--words FILE] [--patterns FILE]

prints every hyphen found where the list allows none, the allowed ones
missed (with --show: every word as hyphenated), and the share of allowed
hyphens found, counted both over all marked positions and over those the
minima leave reachable. Exits 1 when there is a wrong hyphen."""
import argparse
import os
import re
import sys

LEFT, RIGHT = 2, 3
HERE = os.path.dirname(os.path.abspath(__file__))


def groups(text, command):
    """The bodies of every \\command{...} of a macro file, comments removed."""
    text = re.sub(r"%[^\n]*", "", text)
    return [m.group(1) for m in re.finditer(r"\\" + command + r"\{([^}]*)\}", text)]


def readpatterns(path):
    text = open(path).read()
    patterns = {}
    for body in groups(text, "patterns"):
        for item in body.split():
            letters = re.sub(r"\d", "", item)
            digits = [0] * (len(letters) + 1)
            k = 0
            for ch in item:
                if ch.isdigit():
                    digits[k] = int(ch)
                else:
                    k += 1
            if letters in patterns:
                sys.exit("duplicate pattern " + item)
            patterns[letters] = digits
    exceptions = {}
    for body in groups(text, "hyphenation"):
        for item in body.split():
            exceptions[item.replace("-", "")] = marks(item)
    return patterns, exceptions


def marks(item):
    """The positions (letters before the gap) of the '-' in a marked word."""
    out, n = set(), 0
    for ch in item:
        if ch == "-":
            out.add(n)
        else:
            n += 1
    return out


def hyphenate(word, patterns, exceptions):
    n = len(word)
    if word in exceptions:
        found = exceptions[word]
    else:
        w = "." + word + "."
        value = [0] * (len(w) + 1)   # value[i]: gap before w[i]
        for i in range(len(w)):
            for j in range(i + 1, len(w) + 1):
                d = patterns.get(w[i:j])
                if d:
                    for k, v in enumerate(d):
                        value[i + k] = max(value[i + k], v)
        # gap after letter p of the word is before w[p + 1]
        found = {p for p in range(1, n) if value[p + 1] % 2}
    return {p for p in found if LEFT <= p <= n - RIGHT}


def show(word, points):
    return "".join(("-" if i in points else "") + c for i, c in enumerate(word))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--words", default=os.path.join(HERE, "words.txt"))
    ap.add_argument("--patterns", default=os.path.join(HERE, "..", "..", "formats", "morskhyph.vok"))
    ap.add_argument("--show", action="store_true")
    a = ap.parse_args()
    patterns, exceptions = readpatterns(a.patterns)
    wrong = allowed = reachable = found = 0
    for line in open(a.words):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        word = line.replace("-", "")
        ok = marks(line)
        got = hyphenate(word, patterns, exceptions)
        allowed += len(ok)
        reachable += len({p for p in ok if LEFT <= p <= len(word) - RIGHT})
        found += len(got & ok)
        bad = got - ok
        wrong += len(bad)
        if bad:
            print("WRONG  %-24s gives %s" % (line, show(word, got)))
        elif a.show:
            print("       %-24s gives %s" % (line, show(word, got)))
    print("%d patterns, %d exceptions" % (len(patterns), len(exceptions)))
    print("allowed %d (reachable %d), found %d: %.1f%% of allowed, %.1f%% of reachable; wrong %d"
          % (allowed, reachable, found, 100.0 * found / allowed, 100.0 * found / reachable, wrong))
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
