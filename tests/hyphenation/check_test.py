#!/usr/bin/env python3
"""Tests of check.py on small lists of its own: a malformed line of any list
is reported with its file and line number and the script fails (exit 2)
instead of skipping it; a wrong hyphen on words.txt fails it (exit 1); the
held-out list fails it only past the bounds given; an uncertain gap counts
neither way."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "check.py")

# Two patterns: a hyphen allowed between doubled t's, and before "ment".
PATTERNS = "\\patterns{t1t 1ment}\n"


class Check(unittest.TestCase):
    def run_check(self, words, heldout="", uncertain="", extra=()):
        d = tempfile.mkdtemp()
        paths = {}
        for name, text in (("words.txt", words), ("heldout.txt", heldout), ("uncertain.txt", uncertain),
                           ("p.vok", PATTERNS)):
            paths[name] = os.path.join(d, name)
            with open(paths[name], "w") as f:
                f.write(text)
        r = subprocess.run([sys.executable, CHECK, "--words", paths["words.txt"], "--heldout", paths["heldout.txt"],
                            "--uncertain", paths["uncertain.txt"], "--patterns", paths["p.vok"]] + list(extra),
                           capture_output=True, text=True)
        return r, paths

    def test_malformed_lines_are_reported_with_file_and_line(self):
        # Each bad line comes after two good ones and a comment, so it is line 4.
        for bad in ["Bet-ter", "bet--ter", "-better", "better-", "bet ter", "bet-ter2", "bet?ter", "bet_ter",
                    " better"]:
            r, paths = self.run_check("# comment\nlet-ter\nmove-ment\n" + bad + "\nbut-ter\n")
            self.assertEqual(r.returncode, 2, bad)
            self.assertIn(paths["words.txt"] + ":4: malformed line", r.stderr, bad)

    def test_a_malformed_held_out_or_uncertain_line_fails_too(self):
        r, paths = self.run_check("let-ter\n", heldout="but-ter\nsit--ting\n")
        self.assertEqual(r.returncode, 2)
        self.assertIn(paths["heldout.txt"] + ":2: malformed line", r.stderr)
        r, paths = self.run_check("let-ter\n", uncertain="# note\nlet?ter\nlet??ter\n")
        self.assertEqual(r.returncode, 2)
        self.assertIn(paths["uncertain.txt"] + ":3: malformed line", r.stderr)

    def test_a_word_given_twice_fails(self):
        r, paths = self.run_check("let-ter\nmove-ment\nlet-ter\n")
        self.assertEqual(r.returncode, 2)
        self.assertIn(paths["words.txt"] + ":3: letter is on the list already, at line 1", r.stderr)

    def test_a_wrong_hyphen_on_the_list_fails(self):
        # t1t breaks "mattress" as mat-tress, where the list allows none.
        r, _ = self.run_check("let-ter\nmattress\n")
        self.assertEqual(r.returncode, 1)
        self.assertIn("WRONG  words.txt:2 mattress", r.stdout)
        r, _ = self.run_check("let-ter\nmat-tress\n")
        self.assertEqual(r.returncode, 0, r.stdout)

    def test_an_uncertain_gap_counts_neither_way(self):
        r, _ = self.run_check("let-ter\nmattress\n", uncertain="mat?tress\n")
        self.assertEqual(r.returncode, 0, r.stdout)
        # The list may not mark a gap that is uncertain.
        r, paths = self.run_check("let-ter\nmat-tress\n", uncertain="mat?tress\n")
        self.assertEqual(r.returncode, 2)
        self.assertIn(paths["words.txt"] + ":2:", r.stderr)

    def test_the_held_out_list_fails_only_past_its_bounds(self):
        # Held out: 2 words; "mattress" gets a wrong hyphen (500 per 1000
        # words); of the reachable breaks (let-ter, move-ment) both are found.
        held = "mattress\nmove-ment\n"
        r, _ = self.run_check("let-ter\n", heldout=held)
        self.assertEqual(r.returncode, 0, r.stdout)
        self.assertIn("held out: 2 words", r.stdout)
        self.assertIn("wrong 1 (500.00 per 1000 words)", r.stdout)
        r, _ = self.run_check("let-ter\n", heldout=held, extra=["--max-wrong-per-1000", "499"])
        self.assertEqual(r.returncode, 1)
        r, _ = self.run_check("let-ter\n", heldout=held, extra=["--max-wrong-per-1000", "500", "--min-found", "100"])
        self.assertEqual(r.returncode, 0, r.stdout)
        # "be-set-ting": t1t finds set-ting but not be-set: half of the reachable.
        r, _ = self.run_check("let-ter\n", heldout="be-set-ting\n", extra=["--min-found", "51"])
        self.assertEqual(r.returncode, 1)
        self.assertIn("found 1: 50.0% of allowed, 50.0% of reachable", r.stdout)


if __name__ == "__main__":
    unittest.main()
