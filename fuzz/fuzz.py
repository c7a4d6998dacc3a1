#!/usr/bin/env python3
"""The project's own fuzzer: runs the sanitizer build of the engine on
generated documents, fonts, format files and dialogue answers, in parallel,
each run with a timeout; keeps every input that crashes the engine and
shrinks it to a small reproducer.

A run is classified as
  crash   the engine died of a signal, or a sanitizer reported (status 86,
          or a sanitizer's report on standard error);
  loop    the run did not end within the timeout: the document loops by the
          language's rules (a macro that calls itself, an output routine
          that never ships), or the engine hangs; a run that times out is run
          once more with a longer timeout to tell a slow run from a loop,
          and every loop is kept for a look;
  ok      anything else, whatever the engine's exit status.

See fuzz/README.md for the generators and the options.
"""
import argparse
import glob
import hashlib
import json
import multiprocessing as mp
import os
import random
import re
import resource
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SANITIZER_STATUS = 86
FILE_LIMIT = 64 << 20  # bytes a run may write into one file: a document that writes
                        # without end (a traced loop, endless pages) stops there
SANITIZER_ENV = {
    "ASAN_OPTIONS": "exitcode=86:abort_on_error=0:detect_leaks=1",
    "UBSAN_OPTIONS": "halt_on_error=1:exitcode=86:print_stacktrace=1",
}

# ---------------------------------------------------------------- corpus

def pool_words():
    """Words of the string pool that may be primitive names."""
    words = set()
    with open(os.path.join(ROOT, "Vokformats", "vok.strings"), encoding="latin-1") as f:
        for line in f:
            _, _, text = line.rstrip("\n").partition("\t")
            if re.fullmatch(r"[a-z]{2,20}", text):
                words.add(text)
    return sorted(words)


def corpus_documents():
    """The documents of the test suite, the example and the benchmarks."""
    docs = []
    for folder in ("examples", "bench", os.path.join("fuzz", "corpus")):
        d = os.path.join(ROOT, folder)
        if os.path.isdir(d):
            for name in sorted(os.listdir(d)):
                if name.endswith(".vok"):
                    with open(os.path.join(d, name), encoding="latin-1") as f:
                        docs.append(f.read())
    d = os.path.join(ROOT, "tests", "documents")
    for name in sorted(os.listdir(d)):
        if name.endswith(".cpp"):
            with open(os.path.join(d, name), encoding="latin-1") as f:
                text = f.read()
            docs += re.findall(r'R"\((.*?)\)"', text, re.S)
    return [d for d in docs if d.strip()]


CODES = "\\catcode`\\{=1 \\catcode`\\}=2 \\catcode`\\#=6 \\catcode`\\$=3 \\catcode`\\&=4 " \
        "\\catcode`\\^=7 \\catcode`\\_=8 \\catcode`\\~=13\n"

# ---------------------------------------------------------------- generators
# Each returns (document, standard input or None, extra files {name: bytes}).

def gen_mutate(rng, ctx):
    doc = rng.choice(ctx["corpus"])
    b = bytearray(doc.encode("latin-1"))
    for _ in range(rng.randint(1, 8)):
        if not b:
            break
        op = rng.randrange(6)
        i = rng.randrange(len(b))
        if op == 0:
            b[i] = rng.randrange(256)
        elif op == 1:
            del b[i:i + rng.randint(1, 16)]
        elif op == 2:
            j = rng.randrange(len(b))
            b[i:i] = b[j:j + rng.randint(1, 64)]
        elif op == 3:
            b[i:i] = rng.choice(b"{}\\#$&^_%~ \n")  .to_bytes(1, "big")
        elif op == 4:
            b[i:i] = ("\\" + rng.choice(ctx["words"]) + " ").encode()
        else:
            other = rng.choice(ctx["corpus"]).encode("latin-1")
            k = rng.randrange(len(other) + 1)
            b[i:] = other[k:]
    return CODES + b.decode("latin-1") + "\n\\end\n", None, {}


def gen_primitives(rng, ctx):
    out = [CODES]
    for _ in range(rng.randint(0, 4)):
        out.append("\\catcode%d=%d " % (rng.randrange(256), rng.randrange(16)))
    depth = 0
    for _ in range(rng.randint(5, 120)):
        r = rng.random()
        if r < 0.45:
            out.append("\\" + rng.choice(ctx["words"]))
        elif r < 0.55:
            out.append("{"); depth += 1
        elif r < 0.65 and depth:
            out.append("}"); depth -= 1
        elif r < 0.8:
            out.append(rng.choice([" 0", " 1", " -1", " 255", " 2147483647", " 1pt", " 3in",
                                   " 1fil", " plus 1fill", " =", " by 2", "'77", "\"FF", "`a"]))
        else:
            out.append(rng.choice(["a", "A", "T", " ", "\n", "$", "&", "#1", "^", "_", "\\par "]))
    out.append("}" * depth if rng.random() < 0.7 else "")
    out.append("\n\\end\n")
    return "".join(out), None, {}


EXTREME_DIMENSIONS = ["16383.99998pt", "16383.99999pt", "-16383.99998pt", "16000pt", "8192pt", "1073741823sp",
                      "-1073741823sp", "0.00001pt", "1sp", "-1sp", "0pt", "2147483647sp"]
FONTS = ["roman", "book", "hyph", "mathit", "mathsy", "mathex"]
WORDS = ["AVAT", "Tofa", "office", "affix", "loose", "ys.", "a-b", "fi-fl", "'quote'", "--", "---", "ollie",
         "sealy", "taffy", "Wax", "(x)", "elisa", "sofa", "fille"]


def dim(rng):
    """A dimension: small, odd or at the edge of the range."""
    r = rng.random()
    if r < 0.25:
        return rng.choice(EXTREME_DIMENSIONS)
    if r < 0.35:
        return "%dsp" % rng.randint(-2**31 + 1, 2**31 - 1)
    return "%s%d.%dpt" % (rng.choice(["", "", "-"]), rng.randint(0, 40), rng.randrange(100))


def glue(rng):
    g = dim(rng)
    if rng.random() < 0.5:
        g += " plus %s" % rng.choice([dim(rng), "1fil", "-2fill", "1filll", "16383.99998fil", "0.5fil"])
    if rng.random() < 0.4:
        g += " minus %s" % rng.choice([dim(rng), "1fil", "1fill", "-3filll"])
    return g


def words(rng, n):
    return " ".join(rng.choice(WORDS) for _ in range(n))


MATH_FONTS = "\\font\\mi=mathit%s \\font\\ms=mathsy%s \\font\\mx=mathex%s \\textfont1=\\mi \\scriptfont1=\\mi " \
             "\\scriptscriptfont1=\\mi \\textfont2=\\ms \\scriptfont2=\\ms \\scriptscriptfont2=\\ms \\textfont3=\\mx " \
             "\\scriptfont3=\\mx \\scriptscriptfont3=\\mx \\textfont0=\\mi \\scriptfont0=\\mi " \
             "\\scriptscriptfont0=\\mi \\fam1\n\\delcode`(=\"128341 \\delcode`)=\"129342 \\delcode`[=\"128341 " \
             "\\delcode`]=\"129342 \\delcode`/=\"128341 \\delcode`.=0\n"


def math_fonts(rng):
    """The fixture math fonts as families 1, 2 and 3, at odd sizes at times,
    with some of their parameters at the edge of the range."""
    size = lambda: rng.choice(["", "", " at 2047pt", " at 0.01pt", " scaled 3000"])
    out = MATH_FONTS % (size(), size(), size())
    for _ in range(rng.choice([0, 0, 0, 1, 2, 5])):
        n, f = (rng.randint(1, 22), "ms") if rng.random() < 0.6 else (rng.randint(1, 13), "mx")
        out += "\\fontdimen%d\\%s=%s " % (n, f, rng.choice(EXTREME_DIMENSIONS))
    return out


def math_formula(rng, depth=0):
    """A random formula: atoms, scripts, fractions, radicals, accents,
    operators with limits, delimiters, choices, styles, boxes and rules."""
    def f():
        return math_formula(rng, depth + 1) if depth < 2 else rng.choice(["x", "a", "1", "+", "="])
    kinds = [
        lambda: rng.choice(["x", "ab", "+", "=", "(", ")", ",", "1", "\\mathchar\"%04X " % rng.randrange(0x8000)]),
        lambda: "{%s}^{%s}" % (f(), f()),
        lambda: "{%s}_{%s}" % (f(), f()),
        lambda: "{%s}^{%s}_{%s}" % (f(), f(), f()),
        lambda: "{%s\\%s %s}" % (f(), rng.choice(["over", "atop", "above %s" % dim(rng), "overwithdelims()",
                                                    "atopwithdelims[]", "abovewithdelims() %s" % dim(rng)]), f()),
        lambda: "\\left%s %s\\middle%s %s\\right%s " % (rng.choice(["(", ".", "[", "\\delimiter\"4162362 "]), f(),
                                                       rng.choice(["(", "/", "."]), f(), rng.choice([")", ".", "]"])),
        lambda: "\\left( %s\\right) " % f(),
        lambda: "\\radical\"%06X {%s}" % (rng.choice([0x161, 0x270370, rng.randrange(2**24)]), f()),
        lambda: "\\mathaccent\"%04X {%s}" % (rng.choice([0x162, 0x7141, rng.randrange(0x8000)]), f()),
        lambda: "\\mathop{%s}\\%s^{%s}_{%s}" % (f(), rng.choice(["limits", "nolimits", "displaylimits"]), f(), f()),
        lambda: "\\mathop %s\\limits_{%s}" % (rng.choice(["x", "\\mathchar\"1350 ", "{\\vrule height %s}" % dim(rng)]), f()),
        lambda: "\\mathchoice{%s}{%s}{%s}{%s}" % (f(), f(), f(), f()),
        lambda: "\\%sstyle %s" % (rng.choice(["display", "text", "script", "scriptscript"]), f()),
        lambda: "\\underline{%s}\\overline{%s}" % (f(), f()),
        lambda: "\\vcenter{\\hrule height %s depth %s width %s}" % (dim(rng), dim(rng), dim(rng)),
        lambda: "\\vcenter to %s{\\vskip %s}" % (dim(rng), glue(rng)),
        lambda: "\\hbox to %s{\\vrule height %s depth %s}" % (dim(rng), dim(rng), dim(rng)),
        lambda: "\\raise%s\\hbox{\\vrule height %s}" % (dim(rng), dim(rng)),
        lambda: "\\vrule height %s depth %s width %s " % (dim(rng), dim(rng), dim(rng)),
        lambda: "\\kern%s \\mkern%dmu \\mskip %dmu plus %dmu minus 1fill \\nonscript\\mskip 3mu " % (
            dim(rng), rng.randint(-16383, 16383), rng.randint(-16383, 16383), rng.randint(-16383, 16383)),
        lambda: "\\math%s{%s}" % (rng.choice(["ord", "bin", "rel", "open", "close", "punct", "inner"]), f()),
        lambda: "\\penalty%d \\discretionary{}{}{}\\mathsurround=%s " % (rng.randint(-10001, 10001), dim(rng)),
        lambda: "\\delimiter\"%07X " % rng.randrange(2**27),
        lambda: "\\hbox{$%s$}" % f(),
    ]
    return "\n".join(rng.choice(kinds)() for _ in range(rng.randint(1, 3)))  # lines short enough for the buffer


def math_piece(rng):
    """A formula or a display (with an equation number, or an alignment),
    with the math fonts, parameters and dimensions at the edge of the range."""
    params = "".join("\\%s=%s " % (n, dim(rng)) for n in rng.sample(
        ["delimitershortfall", "nulldelimiterspace", "scriptspace", "mathsurround", "predisplaysize",
         "displaywidth", "displayindent", "hsize", "hangindent", "parindent"], rng.randint(0, 4)))
    params += "".join("\\%s=%s " % (n, glue(rng)) for n in rng.sample(
        ["abovedisplayskip", "belowdisplayskip", "abovedisplayshortskip", "belowdisplayshortskip",
         "thinmuskip", "medmuskip", "thickmuskip"], rng.randint(0, 3)))
    params += "\\delimiterfactor=%d \\binoppenalty=%d \\relpenalty=%d " % (
        rng.choice([901, 0, -1, 1000, 2**31 - 1, -2**31 + 1, 32768]), rng.randint(-10001, 10001), rng.randint(-10001, 10001))
    r = rng.random()
    if r < 0.4:
        body = "$%s$" % math_formula(rng)
    elif r < 0.8:
        body = "%s$$%s%s$$" % (words(rng, rng.randint(0, 8)), math_formula(rng),
                              rng.choice(["", "\\eqno " + math_formula(rng), "\\leqno " + math_formula(rng)]))
    else:
        body = "$$%s\\halign%s{%s\\cr %s\\cr\\noalign{\\kern%s}%s\\cr}%s$$" % (
            rng.choice(["", "\\tabskip=" + glue(rng)]), rng.choice(["", " to " + dim(rng), " spread " + dim(rng)]),
            rng.choice(["#", "$#$\\hfil&&\\hfil$#$", "\\vrule height %s#&\\tabskip %s#" % (dim(rng), glue(rng))]),
            " & ".join("$%s$" % math_formula(rng, 2) for _ in range(rng.randint(1, 3))), dim(rng),
            rng.choice(["x\\span y", "\\omit\\vrule width %s" % dim(rng), "a&b&c&d", ""]), rng.choice(["", "\\eqno(1)"]))
    return "{" + math_fonts(rng) + "\n" + params + "\n" + body + "}\\par "


def align_piece(rng):
    """An alignment of either kind with spans, omitted templates, material
    between rows, tab glue and boxes at the edge of the range."""
    kind = rng.choice(["halign", "valign"])
    cell = (lambda: rng.choice(["x", "\\vrule height %s depth %s width %s" % (dim(rng), dim(rng), dim(rng)),
                                "\\hbox to %s{}" % dim(rng), "\\vbox to %s{}" % dim(rng), "\\kern%s" % dim(rng),
                                "\\hskip %s" % glue(rng), "\\vskip %s" % glue(rng), "\\omit", "\\omit\\hfil",
                                "\\span", "\\tabskip %s" % glue(rng), "\\hfill", "\\vfill", ""]))
    rows = []
    for _ in range(rng.randint(1, 6)):
        cells = [cell() + rng.choice(["", cell()]) for _ in range(rng.randint(1, 5))]
        row = "".join(c + rng.choice(["&", "&", "\\span"]) for c in cells[:-1]) + cells[-1] + rng.choice(["\\cr", "\\crcr"])
        if rng.random() < 0.3:
            row += "\\noalign{%s}" % rng.choice(["\\kern%s" % dim(rng), "\\vskip %s" % glue(rng), "\\hrule height %s" % dim(rng),
                                                 "\\penalty%d" % rng.randint(-10001, 10001), "\\hskip %s" % glue(rng)])
        rows.append(row)
    preamble = "&".join(rng.choice(["#", "\\hfil#", "#\\hfil", "\\tabskip=%s#" % glue(rng), "\\kern%s#" % dim(rng),
                                    "\\vrule width %s#" % dim(rng), "$#$"]) for _ in range(rng.randint(1, 4)))
    if rng.random() < 0.5:
        preamble = rng.choice(["&", "&&"]) + preamble if rng.random() < 0.3 else preamble + "&&#"
    return "\\tabskip=%s \\%s%s{%s\\cr %s}%s" % (glue(rng), kind, rng.choice(["", " to " + dim(rng), " spread " + dim(rng)]),
                                               preamble, "".join(rows), rng.choice(["", "\\par ", "\\showlists "]))


def structured_piece(rng, depth=0):
    """One piece of a document of the kinds the engine builds."""
    def inner():
        return structured_piece(rng, depth + 1) if depth < 4 else "x"
    kinds = [
        lambda: "{%s}" % inner(),
        lambda: "\\begingroup %s\\endgroup " % inner(),
        lambda: "\\def\\m#1#2{#2#1%s}\\m{a}{b}" % inner(),
        lambda: "\\def\\r{\\r}" if rng.random() < 0.05 else "\\def\\r{r}\\r",
        lambda: "\\edef\\e{\\noexpand\\e %s}" % inner(),
        lambda: "\\expandafter\\def\\csname c%d\\endcsname{%s}" % (rng.randrange(9), inner()),
        lambda: "\\setbox%d=\\hbox%s{%s}" % (rng.randrange(-2, 258),
                                              rng.choice(["", " to 20pt", " spread -5pt"]), inner()),
        lambda: "\\vbox{%s}\\vtop{%s}" % (inner(), inner()),
        lambda: "\\hbox to %dpt{\\hfil %s\\hskip 0pt minus 1fil}" % (rng.randint(-5, 50), inner()),
        lambda: "\\shipout\\hbox{%s}" % inner(),
        lambda: "\\box%d\\copy%d\\unhbox%d " % ((rng.randrange(256),) * 3),
        lambda: "\\leaders\\hrule\\hfil \\cleaders\\hbox{a}\\vskip 2pt \\xleaders\\copy0\\hskip 3pt ",
        lambda: "\\raise 2pt\\hbox{%s}\\lower1pt\\vbox{}" % inner(),
        lambda: "\\indent %s\\par \\noindent a\\-b\\discretionary{a}{b}{c}\\/\\par " % inner(),
        lambda: "\\penalty%d \\kern%dpt\\vskip 1pt plus 1fill " % (rng.randint(-10001, 10001), rng.randint(-9, 9)),
        lambda: "\\unskip\\unkern\\unpenalty\\lastbox ",
        lambda: "\\accent%d %s" % (rng.randrange(256), rng.choice(["a", "\\char65", "{}"])),
        lambda: "$%s$" % rng.choice(["x^2_3", "a\\over b", "\\left(x\\right)", "\\sqrt{x}", "{a\\atop b}"]),
        lambda: "$$%s\\eqno(1)$$" % rng.choice(["x", "a\\over b", "\\halign{#\\cr x\\cr}"]),
        lambda: "\\halign{#&&\\hfil#\\cr a&b&c\\cr\\noalign{\\kern1pt}%s\\cr}" % inner(),
        lambda: "\\valign{#\\cr a\\cr}\\tabskip 1pt\\halign to 10pt{#\\cr\\omit\\span x\\cr}",
        lambda: "\\insert%d{%s}\\vadjust{%s}" % (rng.randrange(256), inner(), inner()),
        lambda: "\\mark{%s}\\topmark\\firstmark\\botmark\\splitfirstmark " % inner(),
        lambda: "\\output={%s\\shipout\\box255}" % rng.choice(["", "\\unvbox255", "\\deadcycles=0"]),
        lambda: "\\vsize=%dpt\\hsize=%dpt " % (rng.randint(-10, 200), rng.randint(-10, 300)),
        lambda: "\\setbox1\\vbox{%s}\\setbox2\\vsplit1 to %dpt " % (inner(), rng.randint(-5, 30)),
        lambda: "\\immediate\\write%d{%s}\\write%d{\\the\\count0}" % (rng.randint(-1, 17), inner(), rng.randrange(18)),
        lambda: "\\special{%s}\\openout%d=out\\closeout%d " % (inner(), rng.randrange(16), rng.randrange(16)),
        lambda: "\\patterns{a1b 2c1d .x3y}\\hyphenation{ta-vo-li}",
        lambda: "\\showbox%d \\showlists \\show\\par \\showthe\\count0 " % rng.randrange(256),
        lambda: "\\tracingonline1 \\tracingparagraphs1 \\tracingpages1 \\tracingcommands2 ",
        lambda: "\\font\\f=roman at %dpt \\f A" % rng.randint(-1, 3000),
        lambda: "\\count%d=%d \\advance\\count%d by %d " % (rng.randrange(256), rng.randint(-2**31, 2**31 - 1),
                                                         rng.randrange(256), rng.randint(-9, 9)),
        lambda: "\\ifnum%d<%d %s\\else %s\\fi " % (rng.randint(-9, 9), rng.randint(-9, 9), inner(), inner()),
        lambda: "\\loop\\ifnum\\count9<%d \\advance\\count9 1 %s\\repeat " % (rng.randint(0, 30), inner())
        if rng.random() < 0.3 else "AT AV To.",
        lambda: "\\errmessage{%s}" % inner(),
        # dimensions at the edge of the range, in every kind of list item
        lambda: "\\hbox{\\kern%s\\kern%s\\vrule width %s height %s depth %s\\hskip %s}" % (
            dim(rng), dim(rng), dim(rng), dim(rng), dim(rng), glue(rng)),
        lambda: "\\vbox%s{\\hrule height %s\\vskip %s\\kern%s\\moveleft%s\\hbox{%s}}" % (
            rng.choice(["", " to " + dim(rng), " spread " + dim(rng)]), dim(rng), glue(rng), dim(rng), dim(rng), inner()),
        lambda: "\\shipout\\%s%s{%s\\kern%s\\%s}" % (rng.choice(["hbox", "vbox", "vtop"]),
                                                    rng.choice(["", " to " + dim(rng)]), inner(), dim(rng),
                                                    rng.choice(["hrule", "vrule", "relax"])),
        lambda: "\\%sleaders%s\\%s %s " % (rng.choice(["", "c", "x"]),
                                           rng.choice(["\\hrule", "\\vrule", "\\hbox to %s{%s}" % (dim(rng), inner()),
                                                       "\\vbox to %s{\\hrule}" % dim(rng), "\\copy%d" % rng.randrange(4)]),
                                           rng.choice(["hskip", "vskip"]), glue(rng)),
        lambda: "\\hoffset=%s \\voffset=%s \\shipout\\hbox{%s}" % (dim(rng), dim(rng), inner()),
        lambda: "\\%s=%s \\%s=%s " % (rng.choice(["dimen%d" % rng.randrange(256), "hsize", "vsize", "maxdepth",
                                                  "parindent", "hangindent", "emergencystretch", "boxmaxdepth",
                                                  "splitmaxdepth", "lineskiplimit", "mathsurround", "nulldelimiterspace",
                                                  "delimitershortfall", "scriptspace", "hfuzz", "vfuzz",
                                                  "overfullrule", "predisplaysize", "displaywidth", "displayindent"]),
                                     dim(rng),
                                     rng.choice(["skip%d" % rng.randrange(256), "baselineskip", "lineskip", "parskip",
                                                 "leftskip", "rightskip", "parfillskip", "spaceskip", "xspaceskip",
                                                 "topskip", "splittopskip", "tabskip", "abovedisplayskip"]),
                                     glue(rng)),
        lambda: "\\%s=%d " % (rng.choice(["tolerance", "pretolerance", "looseness", "hangafter", "linepenalty",
                                           "hyphenpenalty", "exhyphenpenalty", "adjdemerits", "doublehyphendemerits",
                                           "finalhyphendemerits", "interlinepenalty", "clubpenalty", "widowpenalty",
                                           "brokenpenalty", "binoppenalty", "relpenalty", "floatingpenalty",
                                           "outputpenalty", "maxdeadcycles", "hangafter", "lefthyphenmin",
                                           "righthyphenmin", "uchyph", "language", "showboxdepth", "showboxbreadth",
                                           "holdinginserts", "escapechar", "newlinechar", "endlinechar", "mag",
                                           "defaulthyphenchar", "defaultskewchar", "delimiterfactor", "fam",
                                           "globaldefs", "errorcontextlines", "hbadness", "vbadness", "insertpenalties",
                                           "spacefactor", "prevgraf", "deadcycles"]),
                               rng.choice([-2**31 + 1, 2**31 - 1, -1, 0, 1, 2, 10000, 10001, -10000, 255, 256, 16383,
                                           rng.randint(-100, 100)])),
        # paragraphs: shapes, words to hyphenate, discretionaries, items that migrate
        lambda: "\\parshape %d %s %s\\par " % (rng.randint(-1, 4),
                                              " ".join(dim(rng) for _ in range(2 * rng.randint(0, 4))),
                                              words(rng, rng.randint(1, 30))),
        lambda: "%s\\discretionary{%s}{%s}{%s}%s\\-%s " % (words(rng, 2), rng.choice(["-", "A\\kern1pt", "", "\\hbox{x}"]),
                                                           rng.choice(["", "f", "\\vrule", "\\char'55 "]),
                                                           rng.choice(["", "ff", "\\kern-2pt"]), words(rng, 2), words(rng, 3)),
        lambda: "%s\\vadjust{\\penalty%d}\\insert%d{%s}\\mark{%s}%s\\par " % (
            words(rng, rng.randint(1, 20)), rng.randint(-10001, 10001), rng.randrange(255), inner(), inner(),
            words(rng, rng.randint(0, 20))),
        lambda: "\\hyphenation{%s}\\hyphenchar\\font=%d \\hbox{%s}%s\\par " % (
            rng.choice(["of-fice", "af-fix", "so-fa", "ta-f-f-y", "1-2", "a--b"]), rng.choice([-1, 45, 127, 255, 256]),
            words(rng, 3), words(rng, rng.randint(5, 40))),
        lambda: "\\patterns{%s}" % " ".join(rng.choice([".a1", "f1f", "1fi", "o1f", "2a1", "s1a", ".ta4", "1l",
                                                          "e1l", "i2s", "a9", "8y.", "x1y1", "0a0", "\\char98 1"])
                                             for _ in range(rng.randint(1, 12))),
        lambda: "\\language%d \\setlanguage%d %s\\par " % (rng.randint(-1, 256), rng.randint(-1, 256), words(rng, 10)),
        # inserts, marks, output routines and vertical splits
        lambda: "\\skip%d=%s \\dimen%d=%s \\count%d=%d " % ((lambda n: (n, glue(rng), n, dim(rng), n,
                                                                             rng.choice([0, 500, 1000, -1000, 2**31 - 1])))(rng.randrange(255))),
        lambda: "\\output={%s}" % rng.choice([
            "\\shipout\\vbox{\\box%d\\unvbox255 \\topmark\\botmark}" % rng.randrange(255),
            "\\setbox0\\vsplit255 to %s \\shipout\\box0 \\unvbox255 \\penalty\\outputpenalty" % dim(rng),
            "\\global\\setbox1\\box255 \\deadcycles=0 ", "\\showbox255 \\showlists \\shipout\\box255",
            "\\unvbox255 \\insert%d{%s}" % (rng.randrange(255), inner()), "\\holdinginserts=1 \\shipout\\copy255 \\box255"]),
        lambda: "\\setbox%d\\vbox{%s\\mark{a}\\penalty%d %s\\mark{b}}\\setbox%d\\vsplit%d to %s "
                "\\splitfirstmark\\splitbotmark " % (rng.randrange(4), inner(), rng.randint(-10001, 10001), inner(),
                                                     rng.randrange(4), rng.randrange(4), dim(rng)),
        lambda: "\\pagegoal=%s \\pagetotal=%s \\pagestretch=%s \\pagedepth=%s \\message{\\the\\pagegoal "
                "\\the\\pageshrink\\the\\insertpenalties}" % (dim(rng), dim(rng), dim(rng), dim(rng)),
        # fonts at odd sizes and their parameters
        lambda: "\\font\\g=%s %s \\g %s" % (rng.choice(FONTS), rng.choice(
            ["scaled %d" % rng.choice([0, 1, 2, 999, 32768, 32769, 2**31 - 1, -1000]),
             "at %s" % rng.choice(["0.00002pt", "2047.99998pt", "2048pt", "0pt", "-1pt", dim(rng)]), ""]),
                                               words(rng, 3)),
        lambda: "\\fontdimen%d\\font=%s \\message{\\the\\fontdimen%d\\font}" % (
            rng.randint(-1, 40), dim(rng), rng.randint(-1, 40)),
        lambda: "\\skewchar\\font=%d \\hyphenchar\\font=%d \\char%d \\accent%d\\char%d " % tuple(
            rng.randint(-2, 257) for _ in range(5)),
        lambda: "\\font\\s=mathsy \\font\\x=mathex \\font\\i=mathit \\textfont2=\\s \\scriptfont2=\\s "
                "\\scriptscriptfont2=\\s \\textfont3=\\x \\scriptfont3=\\x \\scriptscriptfont3=\\x "
                "\\textfont1=\\i \\fam1 \\delcode`(=\\string\"%06X \\mathcode`+=\\string\"%04X %s" % (
                    rng.randrange(2**24), rng.randrange(2**15 + 1),
                    rng.choice(["$x+y\\left(\\over\\right)$", "$$\\radical\"%06X{x}\\mathchoice{a}{b}{c}{d}$$" %
                                rng.randrange(2**24), "$\\vcenter{\\hrule height %s}\\mathaccent\"%04X x^{y_z}$" %
                                (dim(rng), rng.randrange(2**15)), "$\\left(\\vrule height %s\\middle(\\right)$" %
                                dim(rng), "$$\\halign{#\\cr x\\cr}$$", "$x\\above %s y\\mathop{x}\\limits^a_b$" % dim(rng),
                                "$\\underline{\\overline{x}}\\mkern%dmu\\mskip %dmu plus 1fill\\nonscript\\mathpunct a$" %
                                (rng.randint(-99, 99), rng.randint(-99, 99))])),
        # expansion, token lists and streams
        lambda: "\\uppercase{%s}\\lowercase{%s}\\string\\x\\meaning\\par\\romannumeral%d " % (
            inner(), inner(), rng.choice([-1, 0, 4999, 2**31 - 1, rng.randrange(3000)])),
        lambda: "\\afterassignment\\x\\def\\x{%s}\\aftergroup\\relax{\\aftergroup\\x}" % inner(),
        lambda: "\\toks%d={%s}\\every%s=\\toks%d %s" % (rng.randrange(4), inner(), rng.choice(
            ["par", "hbox", "vbox", "math", "display", "cr", "job"]), rng.randrange(4), inner()),
        lambda: "\\openin%d=%s \\ifeof%d \\else\\read%d to\\y \\fi\\closein%d " % (
            rng.randrange(16), rng.choice(["doc", "nofile", "out"]), rng.randrange(16), rng.randrange(-1, 17), rng.randrange(16)),
        lambda: "\\read%d to\\z " % rng.choice([-1, 16, 3]),
        lambda: "\\input %s " % rng.choice(["nofile", "out.txt", "doc"]) if rng.random() < 0.2 else "\\endinput ",
        lambda: "\\futurelet\\n\\x\\let\\y=\\par\\chardef\\c=%d \\countdef\\k=%d \\k=\\c "
                "\\mathchardef\\m=%d \\ifx\\m\\c\\fi" % (rng.randint(-1, 256), rng.randint(-1, 256),
                                                               rng.randint(-1, 32769)),
        lambda: "\\ifcase%d a\\or b\\else c\\fi\\if%s %s\\fi\\ifdim%s<%s\\fi\\ifodd%d\\fi " % (
            rng.randint(-3, 3), rng.choice(["vmode", "hmode", "mmode", "inner", "void0", "hbox1", "vbox2", "true",
                                            "false", "x\\a\\b", "cat\\a b", "eof3"]), inner(),
            dim(rng), dim(rng), rng.randint(-3, 3)),
        lambda: "\\showbox%d \\showthe\\%s \\show\\%s " % (
            rng.randrange(-1, 257), rng.choice(["lastskip", "lastpenalty", "lastkern", "badness", "inputlineno",
                                                "prevdepth", "spacefactor", "everypar", "font", "parshape",
                                                "hyphenchar\\font", "prevgraf", "pagetotal"]),
            rng.choice(["x", "par", "undefined", "topmark"])),
        lambda: "\\vsplit%d to %s \\lastbox \\vcenter{%s}" % (rng.randrange(4), dim(rng), inner()),
        # font parameters at the edge of the range, then spaces, accents and formulas that use them
        lambda: "\\font\\q=%s %s\\q \\fontdimen%d\\q=%s \\fontdimen%d\\q=%s \\spacefactor=%d "
                "AT. a, V\\accent`A x\\/ \\spaceskip=%s Ta " % (
                    rng.choice(FONTS[:3]), rng.choice(["", "scaled 2000 ", "at 2047pt "]), rng.randint(1, 7), dim(rng),
                    rng.randint(1, 7), dim(rng), rng.choice([1, 999, 1000, 2000, 32767]), glue(rng)),
        lambda: "\\font\\s=mathsy %s\\font\\x=mathex %s\\textfont2=\\s \\scriptfont2=\\s \\scriptscriptfont2=\\s "
                "\\textfont3=\\x \\scriptfont3=\\x \\scriptscriptfont3=\\x \\fontdimen%d\\s=%s \\fontdimen%d\\x=%s "
                "\\delimiterfactor=%d \\delimitershortfall=%s \\scriptspace=%s $%s$" % (
                    rng.choice(["", "at 2047pt "]), rng.choice(["", "at 0.01pt "]), rng.randint(1, 22), dim(rng),
                    rng.randint(1, 13), dim(rng), rng.choice([901, 0, -1, 2**31 - 1, 32768]), dim(rng), dim(rng),
                    rng.choice(["{a\\over b}^{c_d}", "\\left(\\vrule height %s\\right)" % dim(rng),
                                "\\radical\"161 {\\vrule depth %s}" % dim(rng), "x\\above%s y" % dim(rng),
                                "\\mathop{\\vrule height %s}\\limits^a_b" % dim(rng), "\\mkern%smu\\mskip%smu" %
                                (rng.choice(["16383", "-16383", "1"]), rng.choice(["16383", "3"])),
                                "\\raise%s\\hbox{a}^{\\vrule height %s}" % (dim(rng), dim(rng)),
                                "\\delimiter\"4162362 \\mathaccent\"162{\\vrule width %s}" % dim(rng)])),
        lambda: "\\mag=%d \\dimen%d=%s true%s " % (rng.choice([1, 1000, 2000, 32768, 32769, 0, -5]), rng.randrange(256),
                                                   rng.choice(["1", "16383", "0.5", "100"]),
                                                   rng.choice(["pt", "in", "cm", "pc", "dd", "cc", "bp", "mm", "sp"])),
    ]
    r = rng.random()
    if r < 0.15:
        return math_piece(rng)
    if r < 0.25:
        return align_piece(rng)
    return rng.choice(kinds)()


LOOP = "\\def\\loop#1\\repeat{\\def\\body{#1}\\iterate}" \
       "\\def\\iterate{\\body\\let\\next\\iterate\\else\\let\\next\\relax\\fi\\next}\n"


def gen_structured(rng, ctx):
    pieces = [structured_piece(rng) for _ in range(rng.randint(1, 30))]
    mode = rng.choice(["\\batchmode", "\\nonstopmode", "\\scrollmode", ""])
    head = CODES + LOOP + "\\font\\rm=roman \\rm \\hsize 100pt \\vsize 200pt \\parindent 5pt " + mode + "\n"
    return head + "\n".join(pieces) + "\n\\end\n", None, {}


def gen_pages(rng, ctx):
    """Paragraphs enough for many pages, with inserts, marks, penalties and
    an output routine of its own, so that the line breaker, the page
    builder and the vertical splitter run on real material."""
    head = CODES + LOOP + "\\font\\rm=%s \\rm \\hsize %s \\vsize %s \\parindent %s \\baselineskip %s " \
        "\\topskip %s \\maxdepth %s \\tolerance %d \\pretolerance %d \\hbadness 10000 \\vbadness 10000 " \
        "\\emergencystretch %s \\looseness %d \\skip100=%s \\dimen100=%s \\count100=%d %s\n" % (
            rng.choice(["roman", "book", "hyph"]), rng.choice(["100pt", "40pt", "0pt", "-5pt", dim(rng)]),
            rng.choice(["200pt", "30pt", "0pt", dim(rng)]), dim(rng), glue(rng), glue(rng), dim(rng),
            rng.choice([200, 10000, -1, 2**31 - 1]), rng.choice([100, -1, 10000]), dim(rng), rng.randint(-3, 3),
            glue(rng), dim(rng), rng.choice([0, 1000, 500, -1000, 2**31 - 1]),
            rng.choice(["\\batchmode", "\\nonstopmode", "\\scrollmode"]))
    if rng.random() < 0.6:
        head += "\\output={%s}\n" % rng.choice([
            "\\shipout\\vbox{\\unvbox100 \\box255}\\message{\\topmark:\\firstmark:\\botmark}",
            "\\setbox1\\vsplit255 to %s \\shipout\\box1 \\unvbox255 \\penalty\\outputpenalty" % dim(rng),
            "\\ifnum\\outputpenalty<-9999 \\unvbox255 \\penalty\\outputpenalty\\else\\shipout\\box255 \\fi",
            "\\global\\holdinginserts=%d \\shipout\\copy255 \\setbox0\\box255 \\deadcycles=0 " % rng.randint(0, 1),
            "\\showbox255 \\shipout\\box255 \\insert100{\\kern%s}" % dim(rng)])
    body = []
    for _ in range(rng.randint(3, 40)):
        r = rng.random()
        if r < 0.5:
            body.append(words(rng, rng.randint(5, 60)) + rng.choice(["\\par", "\\par", "", "$$x$$", "\\break"]))
        elif r < 0.6:
            body.append("\\insert100{\\hbox{%s}\\penalty%d\\hbox{%s}}" % (words(rng, 2), rng.randint(-10001, 10001),
                                                                         words(rng, 2)))
        elif r < 0.7:
            body.append("\\mark{%s}\\penalty%d " % (words(rng, 1), rng.randint(-10001, 10001)))
        elif r < 0.8:
            body.append("\\vskip %s \\kern %s \\hrule height %s " % (glue(rng), dim(rng), dim(rng)))
        elif r < 0.85:
            body.append("\\vadjust{\\kern%s}\\vfill\\eject " % dim(rng))
        else:
            body.append(structured_piece(rng, 2))
    return head + "\n".join(body) + "\n\\end\n", None, {}


def gen_dialogue(rng, ctx):
    doc, _, files = gen_structured(rng, ctx)
    doc = doc.replace("\\batchmode", "").replace("\\nonstopmode", "").replace("\\scrollmode", "")
    doc = "\\errorstopmode " + doc
    answers = []
    for _ in range(rng.randint(0, 30)):
        answers.append(rng.choice(["", "h", "H", "1", "3", "9", "i\\relax", "I}", "r", "s", "q",
                                   "e", "x", "d", "?", "5", "i" + structured_piece(rng, 3)]))
    return doc, ("\n".join(answers) + ("\n" if rng.random() < 0.8 else "")).encode("latin-1"), files


def gen_font(rng, ctx):
    name = rng.choice(sorted(ctx["fonts"]))
    data = bytearray(ctx["fonts"][name])
    for _ in range(rng.randint(1, 6)):
        op = rng.randrange(5)
        if op == 0 and data:
            data[rng.randrange(len(data))] = rng.randrange(256)
        elif op == 1:
            del data[rng.randrange(len(data) + 1):]
        elif op == 2 and len(data) >= 4:
            i = rng.randrange(len(data) // 4) * 4
            data[i:i + 4] = rng.choice([b"\0\0\0\0", b"\xff\xff\xff\xff", b"\x7f\xff\xff\xff",
                                        b"\x80\0\0\0", bytes(rng.randrange(256) for _ in range(4))])
        elif op == 3 and len(data) >= 24:
            i = rng.randrange(12) * 2  # a header halfword
            data[i:i + 2] = rng.randrange(65536).to_bytes(2, "big")
        elif op == 4 and len(data) >= 8:
            i = rng.randrange(len(data) // 4) * 4  # one byte of a word: an index, a tag or a remainder
            data[i + rng.randrange(4)] = rng.choice([0, 1, 2, 3, 127, 128, 255, rng.randrange(256)])
    text = "".join(rng.choice(list("AVTWo'a`-.,()fily ") + ["\\char128 ", "\\char160 ", "\\char%d " % rng.randrange(256)])
                   for _ in range(rng.randint(5, 30)))
    size = rng.choice(["at 10pt", "at 5pt", "at 2047pt", "at 0.1pt", "scaled 3000", "scaled 1", ""])
    use = rng.choice([
        "\\setbox0\\hbox{\\b %s}\\shipout\\box0" % text,
        "\\hsize 50pt \\b \\hyphenchar\\b=`- %s\\par \\showlists" % (text * 3),
        "\\font\\s=mathsy \\font\\x=mathex \\textfont2=\\s \\scriptfont2=\\s \\scriptscriptfont2=\\s "
        "\\textfont3=\\x \\scriptfont3=\\x \\scriptscriptfont3=\\x \\%sfont%d=\\b \\fam%d "
        "\\delcode`(=\"%d28%d28 $\\left(x^{A_a}\\over b\\right)\\radical\"%d28%d28 {\\mathchar\"%d41}$" % (
            rng.choice(["text", "script", "scriptscript"]), rng.randrange(4), rng.randrange(4),
            rng.randrange(4), rng.randrange(4), rng.randrange(4), rng.randrange(4), rng.randrange(8)),
        "\\accent`A \\b a\\accent`\\( V \\skewchar\\b=`( $\\mathaccent\"7%d41 A$" % rng.randrange(4),
    ])
    doc = CODES + "\\scrollmode\\font\\b=bad %s \\b %s\\showbox0 \\fontdimen%d\\b=1pt %s\n\\end\n" % (
        size, text, rng.randint(-1, 30), use)
    return doc, None, {"Vokfonts/bad.zol": bytes(data)}


# The layout of a format file, walked as the loader reads it, so that the
# generator can put the words that the loader's checks add to, subtract
# from or count with at the ends of 32 bits. Each entry of the result is a
# list of word indices, or (for fonts) of each font's first word.
FORMAT_FONT_WORDS = 23  # per font: check, size, design size, params, hyphen and skew chars, name,
                        # area, bc, ec, the nine bases (char .. param), glue, bchar label, bchar, false bchar
FORMAT_FONT_BASES = range(10, 19)  # char, width, height, depth, italic, lig/kern, kern, exten, param
_format_layouts = {}


def format_layout(data):
    """Where the checked words of a dumped format lie, or None when the
    file does not follow the layout."""
    key = hashlib.sha1(data).digest()
    if key not in _format_layouts:
        _format_layouts[key] = _walk_format(data)
    return _format_layouts[key]


def _walk_format(data):
    n = len(data) // 4
    w = struct.unpack(">%di" % n, data[:4 * n])
    L = {"size": [], "strstart": [], "ring": [], "eqtbrun": [], "hashpair": [], "counter": [],
         "font": [], "fontinfo": [], "hyph": [], "op": []}
    i = 6  # the build's constants
    try:
        def take(kind):
            nonlocal i
            L[kind].append(i)
            i += 1
            return w[i - 1]
        poolptr, strptr = take("size"), take("size")
        L["strstart"] = list(range(i, i + strptr + 1))
        i += strptr + 1 + max(0, (poolptr - 1) // 4) + 1
        lomemmax, rover = take("size"), take("size")
        p, q = 0, rover  # the busy stretches up to each free block, with its two header words
        while True:
            base = i - p  # Mem[k] is word base + k while this stretch is read
            i += q + 2 - p
            L["ring"] += [base + q, base + q + 1]
            p = q + (w[base + q] & 0xffff)
            q = (w[base + q + 1] >> 16) & 0xffff
            if q == rover or p > lomemmax:
                break
        i += lomemmax + 1 - p
        himemmin = take("size")
        take("size")  # the free list
        i += 65001 - himemmin
        take("counter"), take("counter")
        k = 1
        while k <= 10506:  # the equivalents' runs
            L["eqtbrun"].append(i)
            count = w[i]
            i += count + 1
            L["eqtbrun"].append(i)
            k += count + w[i]
            i += 1
        take("size"), take("size")
        hashused = take("size")
        p = 0
        while p != hashused:
            L["hashpair"].append(i)
            p = w[i]
            i += 2
        i += 7280 - hashused
        take("counter")
        fmemptr = take("size")
        L["fontinfo"] = list(range(i, i + fmemptr))  # dimensions and parameters that later code adds
        i += fmemptr
        fontptr = take("size")
        for _ in range(fontptr + 1):
            L["font"].append(i)
            i += FORMAT_FONT_WORDS
        hyphcount = take("size")
        L["hyph"] = list(range(i, i + 3 * hyphcount))
        i += 3 * hyphcount
        triemax = take("size")
        i += triemax + 1
        trieopptr = take("size")
        L["op"] = list(range(i, i + 3 * trieopptr))
        i += 3 * trieopptr
        left = trieopptr
        while left > 0:  # the language pairs
            L["op"] += [i, i + 1]
            left -= w[i + 1]
            i += 2
        take("size"), take("size")  # the interaction and the identifier
    except IndexError:
        return None
    return L if i + 1 == n else None


def edge(rng, v):
    """A value at or near the ends of 32 bits, or v moved there."""
    return rng.choice([0x7fffffff, -0x80000000, -1, 0x7fffffff - rng.randrange(256), -0x80000000 + rng.randrange(256),
                       0x7fffffff - 32767, 0x7fffffff - 65534, -0x80000000 + 32768, v ^ -0x80000000,
                       v + 0x7fff0000, v - 0x7fff0000, 0x40000000, -0x40000000, rng.randrange(1 << 32)])


def put_word(data, k, v):
    if 0 <= k and 4 * k + 4 <= len(data):
        data[4 * k:4 * k + 4] = struct.pack(">i", ((v + 0x80000000) & 0xffffffff) - 0x80000000)


def damage_edges(rng, data, L):
    """One word, or two neighbouring font bases, set so that a sum or a
    difference the loader forms with them leaves 32 bits."""
    n = len(data) // 4
    w = struct.unpack(">%di" % n, bytes(data[:4 * n]))
    kind = rng.choice(["font"] * 6 + ["fontinfo"] * 2 + ["counter"] * 2 + [k for k in L if L[k]])
    if kind != "font":
        k = rng.choice(L[kind])
        put_word(data, k, edge(rng, w[k]))
        return
    f = rng.choice(L["font"])
    r = rng.randrange(6)
    if r == 0:  # one base
        k = f + rng.choice(FORMAT_FONT_BASES)
        put_word(data, k, edge(rng, w[k]))
    elif r == 1:  # a base just below 0 and the next at the top: that table's length leaves 32 bits
        k = f + rng.choice(FORMAT_FONT_BASES[1:-1])
        put_word(data, k, rng.choice([-1, -2, 0]))
        put_word(data, k + 1, 0x7fffffff - rng.randrange(3))
    elif r == 2:  # a base 2^31 below the one before: the length before it is -2^31 itself, the next leaves 32 bits
        k = f + rng.choice(FORMAT_FONT_BASES[2:])
        put_word(data, k, w[k - 1] - 0x80000000 + (32768 if k - f == 17 else 0))  # the kerns start 32768 up
    elif r == 3:  # the kern base where its offset of 32768 leaves 32 bits
        put_word(data, f + 16, rng.choice([0x7fffffff, 0x7fff8000, 0x7fff8000 + rng.randrange(32768), -0x80000000]))
    elif r == 4:  # the parameters' end past the top
        put_word(data, f + 3, rng.choice([7, 65535, rng.randrange(65536)]))
        put_word(data, f + 18, 0x7fffffff - rng.randrange(65536))
    else:  # the character range at its ends, with the char base at the top
        put_word(data, f + 8, rng.choice([0, 255, w[f + 9]]))
        put_word(data, f + 9, rng.choice([255, w[f + 9]]))
        put_word(data, f + 10, edge(rng, w[f + 10]))


def gen_format(rng, ctx):
    """A dumped format, damaged: the fuzzer's own dump or the format morsk,
    with random bytes and words, cut short, or with the words of the
    loader's checks at the ends of 32 bits."""
    fmt = ctx.get("format")
    morsk = ctx.get("morskfmt")
    if not fmt and not morsk:
        return gen_structured(rng, ctx)  # no format can be dumped yet
    frommorsk = bool(morsk) and (not fmt or rng.random() < 0.4)
    data = bytearray(morsk if frommorsk else fmt)
    L = format_layout(bytes(data))
    if L and rng.random() < 0.5:  # whole and in order, so that every check is reached
        for _ in range(rng.choice([1, 1, 1, 2, 3])):
            damage_edges(rng, data, L)
    else:
        for _ in range(rng.randint(1, 6)):
            op = rng.randrange(3)
            if op == 0 and data:
                data[rng.randrange(len(data))] = rng.randrange(256)
            elif op == 1:
                del data[rng.randrange(len(data) + 1):]
            elif len(data) >= 4:
                i = rng.randrange(len(data) // 4) * 4
                data[i:i + 4] = bytes(rng.randrange(256) for _ in range(4))
    if not frommorsk:
        return FORMAT_USE, None, {"Vokformats/bad.fmt": bytes(data)}
    body = "\n".join(morsk_piece(rng) for _ in range(rng.randint(2, 8)))
    doc = "&bad \\scrollmode\\catcode`\\&=14 \\input doc\n\\catcode`\\&=4 %s%s\n\\finish\n" % (LOOP, body)
    return morsk_wrap(doc), None, {"Vokformats/bad.fmt": bytes(data)}


# ---------------------------------------------------------------- the format morsk
# Documents that start from the project's format: its sections, notes,
# lists, running heads and mathematics on real text, mixed with pieces of
# the other generators and with misuse of the format (missing and extra
# arguments, its macros and registers redefined, registers claimed until
# none is left, odd marks, page sizes and output routines). The first line
# loads the format and inputs doc.vok itself, with & a comment character
# for that line only, so that the whole document is one file to shrink.

MORSK_WORDS = ["the", "a", "of", "and", "to", "in", "is", "that", "for", "it", "with", "as", "on", "by",
               "this", "page", "line", "word", "text", "note", "list", "engine", "format", "paragraph",
               "hyphenation", "typesetting", "mathematical", "information", "extraordinary", "consideration",
               "representation", "characteristic", "demonstration", "understanding", "relationship",
               "international", "responsibility", "approximately", "independently", "configuration",
               "office", "affix", "fluffy", "waffle", "AVAT", "Tofa", "loose", "sealy", "taffy", "Wax",
               "between", "however", "together", "breaking", "columns", "footnotes", "sections", "boxes",
               "glue", "penalty", "badness", "stretch", "shrink", "kerning", "ligature", "formula",
               "display", "equation", "number", "running", "heads", "margin", "indentation", "spacing",
               "``quoted''", "``open", "close''", "caf\\'e", "na\\\"\\i ve", "r\\^ole", "se\\~nor", "\\`a",
               "\\'{E}t\\'e", "\\\"{\\bold o}", "\\^{\\italic\\i}"]
MORSK_PUNCT = ["", "", "", "", ",", ".", ";", ":", "?", "!", ")", "'", "''", "--", "---"]
GREEK = ["alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta", "iota", "kappa", "lambda", "mu",
         "nu", "xi", "pi", "rho", "sigma", "tau", "upsilon", "phi", "chi", "psi", "omega", "Gamma", "Delta",
         "Theta", "Lambda", "Xi", "Pi", "Sigma", "Upsilon", "Phi", "Psi", "Omega"]
MATH_ORD = ["x", "y", "z", "n", "i", "k", "f", "0", "1", "2", "10", "\\infty", "\\partial", "\\nabla", "\\forall",
            "\\exists", "\\ldots", "\\cdots", "\\vert", "|", "!", "?"] + ["\\" + g for g in GREEK] + ["f^\\prime"]
MATH_BIN = ["+", "-", "*", "/", "\\times", "\\cdot", "\\pm", "\\mp", "\\div", "\\ast", "\\circ", "\\cup", "\\cap"]
MATH_REL = ["=", "<", ">", ":", "\\leq", "\\geq", "\\neq", "\\approx", "\\equiv", "\\sim", "\\in", "\\subset",
            "\\supset", "\\to", "\\leftarrow", "\\rightarrow", "\\mapsto", "\\le", "\\ge", "\\ne"]
MATH_OPS = ["\\sum", "\\prod", "\\int", "\\lim", "\\max", "\\min", "\\sin", "\\cos", "\\tan", "\\log",
            "\\exp"]
MORSK_DELIMS = [("(", ")"), ("[", "]"), ("\\langle", "\\rangle"), ("\\lbrace", "\\rbrace"), ("\\{", "\\}"),
                ("\\vert", "\\vert"), ("|", "|"), (".", ")"), ("(", "."), ("<", ">"), ("/", "/"), (".", ".")]
MORSK_TEXT_MATH = ["\\alpha", "\\sum", "\\frac{a}{b}", "x^2", "y_1", "\\sqrt{2}", "\\leq", "\\sin x", "\\eqnumber",
                   "\\left(", "\\right)", "\\ldots", "\\lbrace", "\\{", "\\int", "\\times", "\\mapsto", "\\Omega"]
# Registers a document may claim after the format's own claims, roughly.
MORSK_CLAIMS = [("claimcount", 212), ("claimdimen", 228), ("claimskip", 230), ("claimmuskip", 246),
                ("claimtoks", 246), ("claimbox", 230), ("claimread", 16), ("claimwrite", 16), ("claimfam", 9),
                ("claiminsert", 14), ("claimlanguage", 255)]


def morsk_wrap(text, width=72):
    """Breaks lines longer than the buffer likes at blanks (never after a
    backslash, where the blank is a control space)."""
    out = []
    for line in text.split("\n"):
        while len(line) > width + 40:
            i = line.find(" ", width)
            while i > 0 and line[i - 1] == "\\":
                i = line.find(" ", i + 1)
            if i < 0:
                break
            out.append(line[:i])
            line = line[i + 1:]
        out.append(line)
    return "\n".join(out)


def morsk_formula(rng, depth=0):
    """A formula of the format's symbols and constructions."""
    def f():
        return morsk_formula(rng, depth + 1) if depth < 2 and rng.random() < 0.6 else rng.choice(MATH_ORD)
    base = lambda: rng.choice(MATH_ORD[:-1])  # no f^\prime: a second superscript is an error of its own
    kinds = [
        lambda: rng.choice(MATH_ORD),
        lambda: "%s %s %s" % (f(), rng.choice(MATH_BIN), f()),
        lambda: "%s %s %s" % (f(), rng.choice(MATH_REL), f()),
        lambda: "%s^{%s}" % (base(), f()),
        lambda: "%s_{%s}" % (base(), f()),
        lambda: "%s_{%s}^{%s}" % (base(), f(), f()),
        lambda: "\\frac{%s}{%s}" % (f(), f()),
        lambda: "\\sqrt{%s}" % f(),
        lambda: (lambda d: "\\left%s %s \\right%s " % (d[0], f(), d[1]))(rng.choice(MORSK_DELIMS)),
        lambda: "%s_{%s}^{%s} %s" % (rng.choice(MATH_OPS), f(), f(), f()),
        lambda: "%s %s" % (rng.choice(MATH_OPS), f()),
        lambda: "(%s)" % f(),
        lambda: "\\{%s\\}" % f(),
        lambda: "{\\%s %s}" % (rng.choice(["bold", "italic", "mono", "roman"]), f()),
    ]
    return " ".join(rng.choice(kinds)() for _ in range(1 if depth else rng.randint(1, 3)))


def morsk_deep(rng, depth):
    """Fractions, radicals, delimiters and scripts nested depth deep."""
    s = rng.choice(MATH_ORD)
    for _ in range(depth):
        k = rng.randrange(6)
        if k == 0:
            s = "\\frac{%s}{%s}" % (s, rng.choice(MATH_ORD))
        elif k == 1:
            s = "\\frac{%s}{%s}" % (rng.choice(MATH_ORD), s)
        elif k == 2:
            s = "\\sqrt{%s}" % s
        elif k == 3:
            d = rng.choice(MORSK_DELIMS)
            s = "\\left%s %s\\right%s " % (d[0], s, d[1])
        elif k == 4:
            s = "%s^{%s}" % (rng.choice(MATH_ORD), s)
        else:
            s = "%s %s %s" % (s, rng.choice(MATH_BIN + MATH_REL), morsk_formula(rng, 2))
    return s


def morsk_words(rng, n, depth=0):
    """n words of running text with the format's inline commands between them."""
    out = []
    for _ in range(n):
        r = rng.random()
        if r < 0.82 or depth > 2:
            out.append(rng.choice(MORSK_WORDS) + rng.choice(MORSK_PUNCT))
        elif r < 0.86:
            out.append("{\\%s %s}" % (rng.choice(["bold", "italic", "mono", "small", "roman", "bookfive", "bookseven",
                                                  "boldten", "italicten", "monoten", "bookten"]),
                                      morsk_words(rng, rng.randint(1, 6), depth + 1)))
        elif r < 0.9:
            out.append(rng.choice(["~", "\\quad", "\\qquad", "\\enspace", "\\nobreak", "\\allowbreak", "\\linebreak",
                                   "\\%", "\\&", "\\#", "\\$", "\\_", "\\space", "\\empty", "A\\&B", "5\\%",
                                   "10\\,000", "\\strut", "$a\\,b\\;c\\!d$", "{\\small %s\\par}" % rng.choice(MORSK_WORDS),
                                   "\\vbox{\\offinterlineskip\\hbox{x}\\hbox{y}}"]))
        elif r < 0.985:
            out.append("$%s$" % morsk_formula(rng, rng.randint(0, 2)))
        else:  # more notes than a page has room for would pile up from page to page
            out.append("\\footnote{%s}" % morsk_words(rng, rng.randint(1, 40), depth + 1))
    return " ".join(out)


def morsk_title(rng):
    return rng.choice([lambda: morsk_words(rng, rng.randint(1, 6), 3), lambda: morsk_words(rng, rng.randint(1, 6), 3),
                       lambda: "", lambda: "$%s$ and more" % morsk_formula(rng, 1),
                       lambda: "With a note\\footnote{%s}" % morsk_words(rng, rng.randint(1, 20), 3),
                       lambda: "\\italic slanted \\bold", lambda: "#", lambda: "\\newpage",
                       lambda: morsk_words(rng, rng.randint(30, 80), 3), lambda: "\\par",
                       lambda: rng.choice(["\\vadjust{%s}", "\\mark{%s}", "\\insert200{%s}", "%s\\vfill",
                                           "%s\\hrule", "%s\\linebreak"]) % morsk_words(rng, rng.randint(1, 5), 3)])()


def morsk_paragraph(rng, lo=15, hi=120):
    return morsk_words(rng, rng.randint(lo, hi)) + rng.choice(["\n\n", "\n\n", "\\par\n", "\n\n\\smallgap\n"])


def morsk_list(rng, depth=0):
    """A list, bulleted or numbered, that may hold lists, notes and formulas."""
    out = [rng.choice(["\\startlist", "\\startnumbered"])]
    for _ in range(rng.randint(1, 6)):
        out.append("\\item " + morsk_words(rng, rng.randint(2, 40)))
        if depth < 4 and rng.random() < 0.25:
            out.append(morsk_list(rng, depth + 1))
    out.append("\\stoplist")
    return "\n".join(out)


def morsk_deep_list(rng):
    n = rng.choice([5, 10, 20, 30]) if rng.random() < 0.8 else rng.randint(40, 120)
    items = ["%s \\item %s" % (rng.choice(["\\startlist", "\\startnumbered"]), morsk_words(rng, rng.randint(1, 8)))
             for _ in range(n)]
    return "\n".join(items) + "\n" + "\\stoplist\n" * rng.choice([n, n, n - 1, n + 1, 0])


def morsk_display(rng):
    body = rng.choice([lambda: morsk_formula(rng), lambda: morsk_deep(rng, rng.randint(2, 8)),
                       lambda: (lambda d: "\\left%s %s \\right%s" % (d[0], morsk_deep(rng, rng.randint(3, 10)), d[1]))(
                           rng.choice(MORSK_DELIMS)),
                       lambda: "\\left( \\sum_{i=1}^{n} \\frac{%s}{%s} \\right) %s \\left\\langle %s \\right\\rangle" % (
                           morsk_formula(rng), morsk_formula(rng), rng.choice(MATH_REL), morsk_formula(rng))])()
    number = rng.choice(["\\eqnumber", "\\eqnumber", "", "\\eqnumber\\eqnumber", "\\eqno(*)", "\\leqno(%s)" %
                         morsk_formula(rng, 2)])
    return "%s\n$$%s %s$$\n%s" % (morsk_words(rng, rng.randint(0, 20)), body, number,
                                  rng.choice(["", "", morsk_paragraph(rng, 3, 20)]))


def morsk_claims(rng):
    """Claims of one kind until none is left (or nearly), through names made
    with \\csname."""
    kind, free = rng.choice(MORSK_CLAIMS)
    n = max(1, free + rng.randint(-5, 20))
    return "\\count1=0 \\def\\claimall{\\advance\\count1 by 1 \\expandafter\\%s\\csname r%s\\number\\count1" \
           "\\endcsname \\ifnum\\count1<%d \\expandafter\\claimall\\fi}\\claimall\n" % (kind, kind[5:], n)


def morsk_pages(rng):
    """Text enough for many pages, made by a macro that calls itself."""
    return "\\count2=0 \\def\\pagetext{%s\\par \\advance\\count2 by 1 \\ifnum\\count2<%d \\expandafter\\pagetext" \
           "\\fi}\\pagetext\n" % (morsk_words(rng, rng.randint(20, 80)), rng.choice([10, 30, 60, 150]))


def morsk_misuse(rng):
    """What a writer gets wrong with the format, or a fuzzer does on purpose."""
    w = lambda lo, hi: morsk_words(rng, rng.randint(lo, hi))
    kinds = [
        lambda: "\\section\\par " + w(3, 10),                       # argument missing
        lambda: "\\section{%s}{%s}\n\n" % (w(1, 3), w(1, 5)),        # one more
        lambda: "\\subsection}",
        lambda: "\\footnote}",
        lambda: "\\centreline\n\n",
        lambda: "$\\frac{a}$ " + w(2, 5),
        lambda: "$\\sqrt$ $\\frac$ " + w(2, 5),
        lambda: "\\sqrt{x}{y}{z}",
        lambda: "{" * rng.randint(1, 5) + w(2, 10),
        lambda: "}" * rng.randint(1, 5) + w(2, 10),
        lambda: "\\begingroup " + w(1, 4) if rng.random() < 0.5 else "\\endgroup " + w(1, 4),
        lambda: "\\stoplist " + w(2, 10),
        lambda: rng.choice(["\\;", "\\!"]) + " " + w(1, 5),             # a formula's space in text
        lambda: "\\item " + w(2, 10),
        lambda: "\\startlist\\item %s\\stoplist\\stoplist\\stoplist" % w(1, 5),
        lambda: "\\footnote{%s\\footnote{%s}%s}" % (w(1, 10), w(1, 10), w(0, 5)),
        lambda: "\\footnote{\\footnote{\\footnote{%s}}}" % w(1, 5),
        lambda: "$x\\footnote{%s}+y$ " % w(1, 10),
        lambda: "$$x\\footnote{%s}\\eqnumber$$ " % w(1, 10),
        lambda: "\\hbox{\\section{%s} %s}" % (w(1, 3), w(1, 5)),
        lambda: "\\vbox{\\section{%s}\\footnote{%s}}" % (w(1, 3), w(1, 5)),
        lambda: "\\centreline{\\section{%s}}" % w(1, 3),
        lambda: "$\\section{%s}$" % w(1, 3),
        lambda: "\\hbox{\\startlist\\item %s\\stoplist}" % w(1, 5),
        lambda: "\\footnote{\\startlist\\item %s\\stoplist}" % w(1, 5),
        lambda: "\\section{\\footnote{%s}%s}" % (w(1, 5), w(1, 3)),
        lambda: " ".join(rng.choice(MORSK_TEXT_MATH) for _ in range(rng.randint(1, 4))) + " " + w(1, 5) + "\n\n",
        # the accent commands over what is no letter, or nothing at all
        lambda: rng.choice(["\\'", "\\`{}", "\\^\\par", "\\\"{\\char200}", "\\~{\\char0}", "\\'\\'\\'e",
                            "\\^{\\hbox{x}}", "$\\'x$", "\\'{\\footnote{x}}", "\\~\\i\\i", "\\\"{\\mono}",
                            "\\'{\\font\\x=mono at 2pt \\x e}", "\\`\\section{x}"]) + " " + w(1, 5),
        lambda: "$$%s$$" % rng.choice(["\\eqnumber x", "x\\eqnumber y", "\\frac{\\eqnumber}{x}", "\\left(x\\eqnumber",
                                       "\\right) x", "\\left( \\left[ x \\right)", "x^^", "_x", "\\section{x}"]),
        lambda: "$%s$" % rng.choice(["\\eqnumber", "x^{y}^{z}", "x_1_2", "\\left(", "\\right)", "\\sum\\limits",
                                     "\\frac{a}{b}\\over c", "\\sqrt\\sqrt", "\\newpage", "$"]),
        # the format's macros and registers redefined
        lambda: rng.choice(["\\def\\section#1{\\bold #1\\par}", "\\def\\section{}", "\\let\\section\\footnote",
                            "\\let\\footnote\\relax", "\\def\\footnote#1#2{#2}", "\\let\\footnote\\section",
                            "\\let\\stoplist\\relax", "\\let\\startlist\\stoplist", "\\def\\item{\\par--}",
                            "\\def\\newpage{}", "\\let\\finish\\relax", "\\def\\centreline#1{\\hbox{#1}}",
                            "\\let\\bold\\italic", "\\def\\frac#1#2{#1/#2}", "\\let\\sqrt\\frac",
                            "\\def\\eqnumber{\\eqno(\\romannumeral\\eqcount)}", "\\def\\quad{\\hskip -1em}",
                            "\\def~{\\linebreak}", "\\let\\heads\\noheads", "\\def\\noheads{\\output={}}",
                            "\\let\\newpage\\finish", "\\let\\bookten\\bookfive",
                            "\\font\\bookten=book at 30pt \\bookten", "\\font\\boldten=mono at 2pt",
                            "\\let\\maxdimen\\relax", "\\def\\space{}", "\\let\\empty\\par",
                            "\\def\\sum{\\mathop{\\Sigma}}", "\\let\\alpha\\frac", "\\def\\claimcount{\\claimbox}"]),
        lambda: rng.choice(["\\count0=-5 ", "\\count0=2147483647 ", "\\count0=-2147483647 ", "\\noteno=2147483647 ",
                            "\\sectionno=-3 ", "\\eqcount=2147483647 ", "\\subsectionno=99999 ",
                            "\\listindent=-50pt ", "\\listindent=\\maxdimen ", "\\maxdimen=-1pt ",
                            "\\count254=0 ", "\\count254=-1000 ", "\\count254=100000 ", "\\dimen254=0pt ",
                            "\\dimen254=1pt ", "\\dimen254=-5pt ", "\\skip254=-100pt plus -1fil ",
                            "\\count10=300 ", "\\count10=-5 ", "\\count19=0 ", "\\count19=250 ", "\\count14=300 ",
                            "\\count20=100 ", "\\count11=-3 "]) + rng.choice(["", w(1, 5), "\\footnote{%s}" % w(1, 5),
                                                                             "\\claimcount\\x \\x=1 ", "\\claimbox\\b "
                                                                             "\\setbox\\b\\hbox{x}\\box\\b ",
                                                                             "\\claiminsert\\i \\insert\\i{x}",
                                                                             "\\section{%s}" % w(1, 3)]),
        lambda: morsk_claims(rng),
        lambda: "\\%s\\%s\\%s " % (rng.choice([c for c, _ in MORSK_CLAIMS]), rng.choice(["section", "x", "count",
                                                                                           "par", "relax", "y"]),
                                   rng.choice(["relax", "x", "par"])),
        lambda: "\\mark{%s}%s" % (rng.choice(["", "\\noexpand\\footnote{x}", "\\noexpand\\section{x}", "$x^2$",
                                              "\\noexpand\\par", "\\the\\count0", "\\noexpand\\newpage", "\\string{",
                                              "\\noexpand\\mark{x}", "\\noexpand\\firstmark", "#", "&",
                                              "\\noexpand\\hrule", "\\noexpand\\vskip 10pt", "\\noexpand\\eqnumber",
                                              "\\noexpand\\item", "\\noexpand\\stoplist", "\\noexpand\\finish",
                                              "\\noexpand\\noheads", "\\noexpand\\linebreak",
                                              "\\number\\sectionno\\space\\romannumeral 99", w(40, 120)]),
                                  w(0, 10)),
        lambda: rng.choice(["\\noheads ", "\\heads ", "\\noheads\\heads ", "\\heads\\noheads "]),
        lambda: "\\errorstopmode " if rng.random() < 0.1 else rng.choice(["\\scrollmode ", "\\batchmode ",
                                                                          "\\nonstopmode "]),
        lambda: "\\input doc " if rng.random() < 0.1 else "\\endinput ",
    ]
    return rng.choice(kinds)()


def morsk_setting(rng):
    """Pages and output routines out of the ordinary."""
    kinds = [
        lambda: "\\vsize=%s " % (rng.choice(["100pt", "50pt", "20pt", "1pt", "0pt", "-10pt", "2in", "30pt", "5in"])
                                  if rng.random() < 0.9 else rng.choice(["\\maxdimen", dim(rng)])),
        lambda: "\\hsize=%s " % rng.choice(["3in", "100pt", "20pt", "1pt", "0pt", "-5pt", "\\maxdimen", dim(rng)]),
        lambda: "\\vsize=%s \\hsize=%s " % (rng.choice(["30pt", "60pt", "1pt"]), rng.choice(["40pt", "2in", "5pt"])),
        lambda: "\\%s=%s " % (rng.choice(["baselineskip", "parskip", "topskip", "splittopskip", "leftskip",
                                          "rightskip", "parfillskip", "abovedisplayskip"]), glue(rng)),
        lambda: "\\%s=%s " % (rng.choice(["maxdepth", "parindent", "emergencystretch", "hangindent", "splitmaxdepth",
                                          "boxmaxdepth", "hoffset", "voffset", "lineskiplimit"]), dim(rng)),
        lambda: "\\%s=%d " % (rng.choice(["tolerance", "pretolerance", "looseness", "clubpenalty", "widowpenalty",
                                          "interlinepenalty", "floatingpenalty", "holdinginserts", "maxdeadcycles",
                                          "hangafter", "outputpenalty", "hbadness", "vbadness"]),
                              rng.choice([-1, 0, 1, 3, 10000, 2**31 - 1, -10000, rng.randint(-100, 100)])),
        # routines that leave the notes in their box keep them there, page after page; material a
        # routine leaves behind would make a page of its own for ever
        lambda: "\\output={%s}" % rng.choice([
            "", "\\shipout\\box255", "\\unvbox255 \\penalty\\outputpenalty", "\\global\\setbox0\\box255",
            "\\setbox0\\box255 \\setbox0\\box254 \\deadcycles=0 ", "\\shipout\\vbox{\\unvbox255 \\box254}",
            "\\setbox0\\vbox{\\footnote{x}}\\shipout\\vbox{\\box255 \\box254}",
            "\\setbox0\\vbox{\\section{x}}\\shipout\\box255 \\setbox0\\box254 ",
            "\\shipout\\vbox{\\box254 \\box255}\\global\\advance\\count0 1 ", "\\shipout\\box255 \\global\\output={}",
            "\\showbox255 \\shipout\\box255 \\showbox254 \\setbox0\\box254 ",
            "\\setbox1\\vsplit255 to 20pt \\shipout\\box1 \\unvbox255 \\unvbox254 ",
            "\\shipout\\hbox{\\firstmark\\botmark\\topmark\\box255\\box254}",
            "\\global\\holdinginserts=1 \\shipout\\box255"]),
        lambda: "\\everypar={%s}" % rng.choice(["\\ifnum\\count3=0 {\\count3=1 \\footnote{p}}\\fi", "\\noindent",
                                                 "\\quad", "\\mark{p}", "$x$"]),  # no note in every note's own paragraph
    ]
    return rng.choice(kinds)()


def morsk_piece(rng):
    r = rng.random()
    if r < 0.34:
        return morsk_paragraph(rng)
    if r < 0.40:
        return "\\section{%s}\n%s" % (morsk_title(rng) if rng.random() < 0.3 else morsk_words(rng, rng.randint(1, 5), 3),
                                      morsk_paragraph(rng, 5, 60))
    if r < 0.43:
        return "\\subsection{%s}\n%s" % (morsk_words(rng, rng.randint(1, 5), 3) if rng.random() < 0.8
                                         else morsk_title(rng), morsk_paragraph(rng, 5, 40))
    if r < 0.48:
        return morsk_list(rng) + "\n"
    if r < 0.49:
        return morsk_deep_list(rng)
    if r < 0.52:
        return "%s\\footnote{%s}%s" % (morsk_words(rng, rng.randint(0, 10)), morsk_words(rng, rng.randint(100, 500)),
                                       morsk_paragraph(rng, 5, 30))
    if r < 0.58:
        return morsk_display(rng)
    if r < 0.60:
        return "%s $%s$ %s" % (morsk_words(rng, rng.randint(0, 10)), morsk_deep(rng, rng.choice([3, 6, 9, 12, 15, 20, 30])),
                               morsk_paragraph(rng, 1, 10))
    if r < 0.62:
        return "\\centreline{%s}\n" % morsk_words(rng, rng.randint(0, 12))
    if r < 0.65:
        return rng.choice(["\\smallgap", "\\mediumgap", "\\biggap", "\\newpage", "\\newpage", "\\linebreak",
                           "\\vskip 2in", "\\newpage\\newpage"]) + "\n"
    if r < 0.67:
        return morsk_pages(rng)
    if r < 0.73:
        return morsk_setting(rng)
    if r < 0.85:
        return morsk_misuse(rng)
    if r < 0.90:
        for _ in range(3):  # delimiters from a font at 0.01pt take millions of pieces: not too often
            piece = structured_piece(rng, 2)
            if "at 0.01pt" not in piece:
                break
        return piece + "\n"
    if r < 0.93:
        return "$%s$\n" % math_formula(rng)
    if r < 0.94:
        return math_piece(rng) + "\n"
    if r < 0.96:
        return align_piece(rng) + "\n"
    return morsk_paragraph(rng)


def gen_morsk(rng, ctx):
    if not ctx.get("morsk"):
        return gen_structured(rng, ctx)  # the build has dumped no format
    mode = rng.choice(["\\scrollmode"] * 7 + ["\\batchmode"] * 4 + ["\\nonstopmode"] * 4 + [""])
    body = [morsk_setting(rng) for _ in range(rng.choice([0, 0, 0, 1, 2]))]
    body += [morsk_piece(rng) for _ in range(rng.randint(3, 50))]
    end = rng.choice(["\\finish"] * 4 + ["\\end"] * 2 + ["\\newpage\\end", ""])  # or the terminal input ends
    doc = "&morsk %s\\catcode`\\&=14 \\input doc\n\\catcode`\\&=4 %s%s\n%s\n" % (
        mode, LOOP, "\n".join(body), end)
    return morsk_wrap(doc), None, {}


GENERATORS = {
    "mutate": gen_mutate,
    "primitives": gen_primitives,
    "structured": gen_structured,
    "pages": gen_pages,
    "dialogue": gen_dialogue,
    "font": gen_font,
    "format": gen_format,
    "morsk": gen_morsk,
}

# ---------------------------------------------------------------- running

def prepare_template(engine_dir):
    """The directory every run starts from: the string pool, the fixture
    fonts and, when the build has dumped it, the format morsk and its fonts
    (book.zol is the same font in both)."""
    tpl = tempfile.mkdtemp(prefix="vokfuzz-tpl-")
    os.makedirs(os.path.join(tpl, "Vokformats"))
    shutil.copy(os.path.join(ROOT, "Vokformats", "vok.pool"), os.path.join(tpl, "Vokformats"))
    os.makedirs(os.path.join(tpl, "Vokfonts"))
    fmt = os.path.join(engine_dir, "run", "Vokformats", "morsk.fmt")
    if os.path.exists(fmt):
        shutil.copy(fmt, os.path.join(tpl, "Vokformats"))
        for path in glob.glob(os.path.join(engine_dir, "run", "Vokfonts", "*.zol")):
            shutil.copy(path, os.path.join(tpl, "Vokfonts"))
    for name in fixture_fonts(engine_dir):  # the fixture's own, whatever the format brought
        shutil.copy(os.path.join(engine_dir, "fonts", name), os.path.join(tpl, "Vokfonts"))
    return tpl


def fixture_fonts(engine_dir):
    fonts = os.path.join(engine_dir, "fonts")
    return sorted(os.listdir(fonts)) if os.path.isdir(fonts) else []


def limits(timeout):
    """What a run may use: FILE_LIMIT bytes a file, and a little more processor
    time than its timeout, so that a run whose driver was stopped ends too."""
    cpu = int(timeout) + 2

    def set_limits():
        resource.setrlimit(resource.RLIMIT_FSIZE, (FILE_LIMIT, FILE_LIMIT))
        resource.setrlimit(resource.RLIMIT_CPU, (cpu, cpu))
    return set_limits


def run_case(engine, tpl, case, timeout):
    """Runs one case in a fresh directory; returns (class, signature, stderr tail)."""
    doc, stdin, files = case
    work = tempfile.mkdtemp(prefix="vokfuzz-")
    try:
        shutil.copytree(tpl, work, dirs_exist_ok=True)
        for name, data in files.items():
            path = os.path.join(work, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
        with open(os.path.join(work, "doc.vok"), "wb") as f:
            f.write(doc.encode("latin-1"))
        first = doc.split("\n", 1)[0] if doc.startswith("&") else "doc"
        env = dict(os.environ, **SANITIZER_ENV)
        try:
            p = subprocess.run([engine, first], cwd=work, env=env,
                               input=stdin if stdin is not None else b"",
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                               timeout=timeout, start_new_session=True, preexec_fn=limits(timeout))
        except subprocess.TimeoutExpired:
            return "loop", "timeout", ""
        if p.returncode == -signal.SIGXFSZ:  # a document that writes without end
            return "loop", "file size limit", ""
        err = p.stderr.decode("latin-1", "replace")
        return classify(p.returncode, err)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def classify(status, err):
    m = re.search(r"ERROR: (AddressSanitizer|LeakSanitizer): ([\w-]+)", err)
    frame = re.search(r"#\d+ 0x[0-9a-f]+ in (vok::\w+|\w+)", err)
    where = frame.group(1) if frame else "?"
    if m:
        return "crash", "%s:%s@%s" % (m.group(1), m.group(2), where), err[-4000:]
    m = re.search(r"([\w/.-]+:\d+):\d+: runtime error: ([^\n]*)", err)
    if m:
        kind = re.sub(r"[-\d]+", "N", m.group(2))[:60]
        return "crash", "UBSan:%s@%s" % (kind, os.path.basename(m.group(1))), err[-4000:]
    if status < 0:
        return "crash", "signal %d" % -status, err[-4000:]
    if status == SANITIZER_STATUS:
        return "crash", "status 86", err[-4000:]
    return "ok", "", ""


def worker(args):
    engine, tpl, gen, seed, timeout, ctx = args
    rng = random.Random(seed)
    case = GENERATORS[gen](rng, ctx)
    cls, sig, err = run_case(engine, tpl, case, timeout)
    if cls == "loop":
        cls2, sig2, err2 = run_case(engine, tpl, case, timeout * 6)
        if cls2 != "loop":
            cls, sig, err = cls2 if cls2 == "crash" else "ok", sig2, err2
    return gen, seed, cls, sig, err, case if cls != "ok" else None

# ---------------------------------------------------------------- shrinking

def ddmin(items, still_fails, budget):
    """Delta debugging: a small sublist of items for which still_fails holds."""
    n = 2
    while len(items) >= 2 and budget[0] > 0:
        chunk = max(1, len(items) // n)
        reduced = False
        for i in range(0, len(items), chunk):
            trial = items[:i] + items[i + chunk:]
            budget[0] -= 1
            if trial and still_fails(trial):
                items, n, reduced = trial, max(n - 1, 2), True
                break
            if budget[0] <= 0:
                break
        if not reduced:
            if n >= len(items):
                break
            n = min(len(items), n * 2)
    return items


def shrink(engine, tpl, case, sig, timeout, budget=400):
    doc, stdin, files = case

    def fails(d):
        return run_case(engine, tpl, (d, stdin, files), timeout)[1] == sig
    b = [budget]
    lines = ddmin(doc.split("\n"), lambda ls: fails("\n".join(ls)), b)
    doc = "\n".join(lines)
    chars = ddmin(list(doc), lambda cs: fails("".join(cs)), b)
    return "".join(chars), stdin, files

# ---------------------------------------------------------------- driver

def save_case(folder, case, info):
    doc, stdin, files = case
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "doc.vok"), "wb") as f:
        f.write(doc.encode("latin-1"))
    if stdin is not None:
        with open(os.path.join(folder, "stdin"), "wb") as f:
            f.write(stdin)
    for name, data in files.items():
        path = os.path.join(folder, "files", name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    with open(os.path.join(folder, "info.json"), "w") as f:
        json.dump(info, f, indent=1)


# The state a dumped format holds: macros, patterns, exceptions, fonts with
# changed parameters, registers of every kind and box registers whose lists
# have a node of every type, so that a damaged format exercises the loader's
# checks of them all; FORMAT_USE is the document that loads it and uses it.
FORMAT_STATE = "\\batchmode\\def\\a#1{#1}\\patterns{a1b}\\hyphenation{ab-c}\\font\\rm=book \\rm \\count7=5 " \
    + MATH_FONTS % ("", "", "") + \
    "\\setbox1=\\hbox{fi ffl AV\\kern3pt\\discretionary{a}{b}{c}x\\-y\\vrule width 2pt\\penalty50 " \
    "$x^2\\over y$\\mark{m}\\vadjust{\\kern1pt}\\insert100{i}\\special{s}\\write3{w}\\openout4=f " \
    "\\closeout4 \\setlanguage5 \\hskip 1pt plus 2fil minus 3pt\\leaders\\hrule\\hskip 5pt" \
    "\\xleaders\\hbox{.}\\hskip 9pt\\raise2pt\\hbox{r}\\accent`A a}\n" \
    "\\setbox2=\\vbox{\\hrule\\vskip 3pt plus 1fill\\moveright 2pt\\copy1\\mark{n}\\penalty-5\\kern2pt " \
    "\\cleaders\\vrule\\vskip 4pt\\hsize 50pt\\noindent ab ab ab\\par}\\setbox3=\\vtop{\\copy2}" \
    "\\skip5=1pt plus 2fil minus 3fill \\muskip5=1mu plus 2fill \\dimen5=7pt \\toks5={\\a x}" \
    "\\parshape 2 1pt 2pt 3pt 4pt \\output={\\shipout\\box255}\\everypar{\\relax}" \
    "\\hyphenchar\\rm=`- \\fontdimen3\\rm=1pt \\uccode`a=`A \\mathcode`x=\"7178 " \
    "\\showboxdepth=100 \\showboxbreadth=1000 \\dump\n"
FORMAT_USE = "&bad \\scrollmode\\showbox1 \\showbox2 \\setbox4\\hbox{\\copy1 \\unhcopy1}" \
    "\\shipout\\vbox{\\copy2\\box3\\box4}\\showthe\\toks5 \\showthe\\skip5 \\hsize100pt " \
    "a\\unhbox1\\par\\vsplit2 to 1pt\\showlists\\end\n"


def dumped_format(engine, tpl, timeout):
    """A format file dumped by the engine, or None while formats are not built."""
    work = tempfile.mkdtemp(prefix="vokfuzz-fmt-")
    try:
        shutil.copytree(tpl, work, dirs_exist_ok=True)
        with open(os.path.join(work, "base.vok"), "w") as f:
            f.write(CODES + FORMAT_STATE)
        subprocess.run([engine, "base"], cwd=work, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=timeout, env=dict(os.environ, **SANITIZER_ENV))
        path = os.path.join(work, "base.fmt")
        return open(path, "rb").read() if os.path.exists(path) else None
    except subprocess.TimeoutExpired:
        return None
    finally:
        shutil.rmtree(work, ignore_errors=True)


def morsk_format(tpl):
    """The format morsk of the template, for the format generator to damage; None without it."""
    path = os.path.join(tpl, "Vokformats", "morsk.fmt")
    return open(path, "rb").read() if os.path.exists(path) else None


def load_case(folder):
    with open(os.path.join(folder, "doc.vok"), "rb") as f:
        doc = f.read().decode("latin-1")
    stdin = None
    if os.path.exists(os.path.join(folder, "stdin")):
        with open(os.path.join(folder, "stdin"), "rb") as f:
            stdin = f.read()
    files = {}
    base = os.path.join(folder, "files")
    for dirpath, _, names in os.walk(base):
        for name in names:
            path = os.path.join(dirpath, name)
            with open(path, "rb") as f:
                files[os.path.relpath(path, base)] = f.read()
    return doc, stdin, files


def replay(a):
    """Runs every kept case again; the exit status is 1 when one still crashes."""
    tpl = prepare_template(os.path.dirname(os.path.abspath(a.engine)))
    still = 0
    cases = sorted(os.path.dirname(p) for p in glob.glob(os.path.join(a.replay, "*", "*", "*", "doc.vok")))
    for folder in cases:
        cls, sig, _ = run_case(a.engine, tpl, load_case(folder), a.timeout)
        if cls != "ok":
            print("%s %s: %s" % (cls, sig, folder), flush=True)
            still += cls == "crash"
    shutil.rmtree(tpl, ignore_errors=True)
    print("%d cases run again, %d still crash" % (len(cases), still))
    return 1 if still else 0


def generator_context(engine, tpl, timeout, withformat=True):
    """What the generators draw from: the corpus, the pool's words, the
    fixture fonts, when asked a format the engine dumps, and whether the
    template holds the format morsk."""
    fonts = {}
    for name in fixture_fonts(os.path.dirname(os.path.abspath(engine))):  # not the format's fonts
        with open(os.path.join(tpl, "Vokfonts", name), "rb") as f:
            fonts[name] = f.read()
    return {"corpus": corpus_documents(), "words": pool_words(), "fonts": fonts,
            "format": dumped_format(engine, tpl, timeout) if withformat else None,
            "morskfmt": morsk_format(tpl) if withformat else None,
            "morsk": os.path.exists(os.path.join(tpl, "Vokformats", "morsk.fmt"))}


def campaign(gens, seed, runs):
    """The generator and the seed of every run of a campaign, in order: the
    generators take turns, and run i draws from seed * 1000003 + i."""
    return ((gens[i % len(gens)], seed * 1000003 + i) for i in range(runs))


def stop(signum, frame):
    raise KeyboardInterrupt


def main():
    ap = argparse.ArgumentParser(description="Fuzz the engine's sanitizer build.")
    ap.add_argument("--engine", default=os.path.join(ROOT, "build-sanitize", "vok"))
    ap.add_argument("--runs", type=int, default=10000, help="documents to run (all generators)")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--timeout", type=float, default=5.0, help="seconds per run")
    ap.add_argument("--generators", default=",".join(GENERATORS))
    ap.add_argument("--seed", type=int, default=int(time.time()))
    ap.add_argument("--out", default=os.path.join(ROOT, "fuzz", "out"))
    ap.add_argument("--no-shrink", action="store_true")
    ap.add_argument("--replay", metavar="DIR",
                    help="run again every case kept under DIR (an earlier --out) and report what still fails")
    a = ap.parse_args()
    a.engine = os.path.abspath(a.engine)
    if a.engine == os.path.join(ROOT, "build-sanitize", "vok"):  # build or bring up to date
        for cmd in (["cmake", "-S", ROOT, "-B", os.path.join(ROOT, "build-sanitize"),
                     "-DCMAKE_BUILD_TYPE=Debug", "-DVOK_SANITIZE=ON"],
                    ["cmake", "--build", os.path.join(ROOT, "build-sanitize"), "-j", str(a.jobs)]):
            if subprocess.run(cmd, stdout=subprocess.DEVNULL).returncode != 0:
                sys.exit("fuzz: building the sanitizer engine failed: %s" % " ".join(cmd))
    if not os.access(a.engine, os.X_OK):
        sys.exit("fuzz: no engine at %s" % a.engine)
    if a.replay:
        return replay(a)
    gens = [g for g in a.generators.split(",") if g]
    for g in gens:
        if g not in GENERATORS:
            sys.exit("fuzz: unknown generator %s (known: %s)" % (g, ", ".join(GENERATORS)))
    tpl = prepare_template(os.path.dirname(os.path.abspath(a.engine)))
    ctx = generator_context(a.engine, tpl, a.timeout, "format" in gens)
    counts = {g: {"ok": 0, "crash": 0, "loop": 0} for g in gens}
    os.makedirs(a.out, exist_ok=True)
    signatures = {}
    tasks = ((a.engine, tpl, gen, seed, a.timeout, ctx) for gen, seed in campaign(gens, a.seed, a.runs))
    start = time.time()
    done = 0
    with mp.Pool(a.jobs, initializer=signal.signal, initargs=(signal.SIGINT, signal.SIG_IGN)) as pool:
        signal.signal(signal.SIGTERM, stop)  # terminated: stop as when interrupted
        try:
            for gen, seed, cls, sig, err, case in pool.imap_unordered(worker, tasks, chunksize=4):
                counts[gen][cls] += 1
                done += 1
                if cls != "ok":
                    key = hashlib.sha1(("%s %s" % (cls, sig)).encode()).hexdigest()[:10]
                    folder = os.path.join(a.out, cls + "es" if cls == "crash" else cls + "s", key)
                    first = sig not in signatures
                    signatures.setdefault(sig, 0)
                    signatures[sig] += 1
                    save_case(os.path.join(folder, "seed-%d" % seed), case,
                              {"generator": gen, "seed": seed, "class": cls, "signature": sig, "stderr": err})
                    if first:
                        print("%s %s (%s, seed %d)" % (cls, sig, gen, seed), flush=True)
                        if cls == "crash" and not a.no_shrink:
                            small = shrink(a.engine, tpl, case, sig, a.timeout)
                            save_case(os.path.join(folder, "shrunk"), small,
                                      {"generator": gen, "seed": seed, "signature": sig})
                if done % 1000 == 0:
                    print("%d runs, %.0f/s" % (done, done / (time.time() - start)), flush=True)
                    with open(os.path.join(a.out, "summary.json"), "w") as f:
                        json.dump({"runs": done, "per_generator": counts, "signatures": signatures}, f, indent=1)
        except KeyboardInterrupt:
            pool.terminate()
    shutil.rmtree(tpl, ignore_errors=True)
    print(json.dumps({"runs": done, "seconds": round(time.time() - start, 1), "per_generator": counts,
                      "signatures": signatures}, indent=1))
    return 1 if any(c["crash"] for c in counts.values()) else 0


if __name__ == "__main__":
    sys.exit(main())
