#!/usr/bin/env python3
"""Applies the hyphenation patterns and exceptions of formats/morskhyph.vok
to the marked word lists, the way the engine does: at each gap of a word the
largest digit of all matching patterns counts ('.' is the word's edge), an
odd value permits a hyphen, an exception replaces the patterns for its word,
and no hyphen comes closer to the word's start than LEFT letters or to its
end than RIGHT letters.

    check.py [--show] [--words FILE] [--heldout FILE] [--uncertain FILE]
             [--patterns FILE] [--max-wrong-per-1000 N] [--min-found PERCENT]

The word lists hold one word a line, in lower case, with "-" at every gap
where a careful dictionary allows a hyphen; lines that start with "#" are
comments. words.txt is the list the patterns are made from; heldout.txt was
set aside before they were made. uncertain.txt marks with "?" the gaps of
some of their words where the dictionary is uncertain or splits by sense;
such a gap is counted neither right nor wrong.

For each list it prints every hyphen found where the list allows none (with
--show: every word as hyphenated), and the share of allowed hyphens found
among those the minima leave reachable. It exits 1 when the patterns put a
hyphen in a wrong place in words.txt, or when heldout.txt has more wrong
hyphens per 1000 words than --max-wrong-per-1000, or fewer reachable
hyphens found than --min-found percent; and 2 when a line of any list is
malformed, which it reports with its file and line number."""
import argparse
import os
import re
import sys

LEFT, RIGHT = 2, 3
HERE = os.path.dirname(os.path.abspath(__file__))


class Malformed(Exception):
    pass


def groups(text, command):
    """The bodies of every \\command{...} of a macro file, comments removed."""
    text = re.sub(r"%[^\n]*", "", text)
    return [m.group(1) for m in re.finditer(r"\\" + command + r"\{([^}]*)\}", text)]


def readpatterns(path):
    text = open(path).read()
    patterns = {}
    for body in groups(text, "patterns"):
        for item in body.split():
            if not re.fullmatch(r"[.]?\d?([a-z]\d?)+[.]?", item):
                raise Malformed("%s: malformed pattern %r" % (path, item))
            letters = re.sub(r"\d", "", item)
            digits = [0] * (len(letters) + 1)
            k = 0
            for ch in item:
                if ch.isdigit():
                    digits[k] = int(ch)
                else:
                    k += 1
            if letters in patterns:
                raise Malformed("%s: duplicate pattern %s" % (path, item))
            patterns[letters] = digits
    exceptions = {}
    for body in groups(text, "hyphenation"):
        for item in body.split():
            exceptions[item.replace("-", "")] = marks(item, "-")
    return patterns, exceptions


def marks(item, mark):
    """The positions (letters before the gap) of the marks in a marked word."""
    out, n = set(), 0
    for ch in item:
        if ch in "-?":
            if ch == mark:
                out.add(n)
        else:
            n += 1
    return out


def readlist(path, allowed_marks="-"):
    """The lines of a word list as (line number, marked word); a line that is
    not a lower-case word with marks between its letters is an error."""
    out = []
    word = r"[a-z]+([" + re.escape(allowed_marks) + r"][a-z]+)*"
    with open(path) as f:
        for number, line in enumerate(f, 1):
            text = line.rstrip("\n")
            if not text.strip() or text.startswith("#"):
                continue
            if not re.fullmatch(word, text):
                raise Malformed("%s:%d: malformed line %r (a lower-case word with %s between letters expected)"
                                % (path, number, text, " or ".join('"%s"' % m for m in allowed_marks)))
            out.append((number, text))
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


def measure(path, patterns, exceptions, uncertain, showall):
    """Words, allowed, reachable, found and wrong hyphens of a list."""
    words = allowed = reachable = found = wrong = 0
    seen = {}
    for number, line in readlist(path):
        word = line.replace("-", "")
        if word in seen:
            raise Malformed("%s:%d: %s is on the list already, at line %d" % (path, number, word, seen[word]))
        seen[word] = number
        skip = uncertain.get(word, set())
        ok = marks(line, "-")
        if ok & skip:
            raise Malformed("%s:%d: %s marks a gap that uncertain.txt calls uncertain" % (path, number, line))
        got = hyphenate(word, patterns, exceptions) - skip
        words += 1
        allowed += len(ok)
        reachable += len({p for p in ok if LEFT <= p <= len(word) - RIGHT})
        found += len(got & ok)
        bad = got - ok
        wrong += len(bad)
        if bad:
            print("WRONG  %s:%d %-24s gives %s" % (os.path.basename(path), number, line, show(word, got)))
        elif showall:
            print("       %-24s gives %s" % (line, show(word, got)))
    return words, allowed, reachable, found, wrong


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--words", default=os.path.join(HERE, "words.txt"))
    ap.add_argument("--heldout", default=os.path.join(HERE, "heldout.txt"))
    ap.add_argument("--uncertain", default=os.path.join(HERE, "uncertain.txt"))
    ap.add_argument("--patterns", default=os.path.join(HERE, "..", "..", "formats", "morskhyph.vok"))
    ap.add_argument("--max-wrong-per-1000", type=float, default=None)
    ap.add_argument("--min-found", type=float, default=None)
    ap.add_argument("--show", action="store_true")
    a = ap.parse_args()
    try:
        patterns, exceptions = readpatterns(a.patterns)
        uncertain = {}
        if a.uncertain and os.path.exists(a.uncertain):
            for number, line in readlist(a.uncertain, "-?"):
                uncertain[re.sub(r"[-?]", "", line)] = marks(line, "?")
        print("%d patterns, %d exceptions, %d words with uncertain gaps"
              % (len(patterns), len(exceptions), len(uncertain)))
        status = 0
        for name, path in (("words", a.words), ("held out", a.heldout)):
            if not path or not os.path.exists(path):
                continue
            words, allowed, reachable, found, wrong = measure(path, patterns, exceptions, uncertain, a.show)
            perk = 1000.0 * wrong / words if words else 0.0
            share = 100.0 * found / reachable if reachable else 0.0
            print("%s: %d words, allowed %d (reachable %d), found %d: %.1f%% of allowed, %.1f%% of reachable;"
                  " wrong %d (%.2f per 1000 words)"
                  % (name, words, allowed, reachable, found, 100.0 * found / allowed if allowed else 0.0,
                     share, wrong, perk))
            if path == a.words and wrong:
                status = 1
            if path == a.heldout:
                if a.max_wrong_per_1000 is not None and perk > a.max_wrong_per_1000:
                    print("held out: more than %g wrong hyphens per 1000 words" % a.max_wrong_per_1000)
                    status = 1
                if a.min_found is not None and share < a.min_found:
                    print("held out: fewer than %g%% of the reachable hyphens found" % a.min_found)
                    status = 1
        return status
    except Malformed as e:
        print("check.py: " + str(e), file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main())
