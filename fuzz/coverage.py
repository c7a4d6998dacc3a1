#!/usr/bin/env python3
"""Line coverage that the fuzzer's generated documents reach, per source
folder: builds the engine with gcov's counters (build-coverage/), runs
documents of every generator through it, and sums the lines executed of
every source file under src/ by folder. With the same --runs, --seed and
--generators as a run of fuzz.py, it runs exactly that run's documents.

    python3 fuzz/coverage.py [--runs N] [--jobs J] [--seed S] [--generators G,...]
"""
import argparse
import glob
import multiprocessing as mp
import os
import random
import re
import signal
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fuzz  # noqa: E402

ROOT = fuzz.ROOT
BUILD = os.path.join(ROOT, "build-coverage")


def work(args):
    engine, tpl, gen, seed, timeout, ctx = args
    case = fuzz.GENERATORS[gen](random.Random(seed), ctx)
    return gen, fuzz.run_case(engine, tpl, case, timeout)[0]


def main():
    ap = argparse.ArgumentParser(description="Line coverage of the fuzzer's documents.")
    ap.add_argument("--runs", type=int, default=14000, help="documents to run (all generators)")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--timeout", type=float, default=20.0)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--generators", default=",".join(fuzz.GENERATORS))
    a = ap.parse_args()
    for cmd in (["cmake", "-S", ROOT, "-B", BUILD, "-DCMAKE_BUILD_TYPE=Debug", "-DVOK_COVERAGE=ON"],
                ["cmake", "--build", BUILD, "-j", str(a.jobs), "--target", "vok", "fixturefonts"]):
        if subprocess.run(cmd, stdout=subprocess.DEVNULL).returncode != 0:
            sys.exit("coverage: building failed: " + " ".join(cmd))
    # The format morsk: the morsk generator's documents start from it, the format generator damages it.
    if {"morsk", "format"} & set(a.generators.split(",")):
        if subprocess.run(["cmake", "--build", BUILD, "-j", str(a.jobs), "--target", "morskformat"],
                          stdout=subprocess.DEVNULL).returncode != 0:
            print("coverage: the format morsk could not be dumped; its generator falls back to structured")
    for f in glob.glob(os.path.join(BUILD, "**", "*.gcda"), recursive=True):
        os.remove(f)
    engine = os.path.join(BUILD, "vok")
    tpl = fuzz.prepare_template(BUILD)
    gens = [g for g in a.generators.split(",") if g]
    for g in gens:
        if g not in fuzz.GENERATORS:
            sys.exit("coverage: unknown generator %s (known: %s)" % (g, ", ".join(fuzz.GENERATORS)))
    ctx = fuzz.generator_context(engine, tpl, a.timeout, "format" in gens)
    tasks = ((engine, tpl, g, seed, a.timeout, ctx) for g, seed in fuzz.campaign(gens, a.seed, a.runs))
    counts = {g: {} for g in gens}
    with mp.Pool(a.jobs, initializer=signal.signal, initargs=(signal.SIGINT, signal.SIG_IGN)) as pool:
        signal.signal(signal.SIGTERM, fuzz.stop)  # stopped early: report the runs made so far
        try:
            for gen, cls in pool.imap_unordered(work, tasks, chunksize=8):
                counts[gen][cls] = counts[gen].get(cls, 0) + 1
        except KeyboardInterrupt:
            pool.terminate()
            print("stopped after %d documents" % sum(sum(c.values()) for c in counts.values()))
    # Lines executed per source file, from each object's own counters.
    objdir = os.path.join(BUILD, "CMakeFiles", "vokcore.dir")
    folders = {}
    for gcno in sorted(glob.glob(os.path.join(objdir, "src", "**", "*.gcno"), recursive=True)):
        rel = os.path.relpath(gcno, objdir)[:-len(".gcno")]  # src/folder/file.cpp
        source = os.path.join(ROOT, rel)
        gcda = gcno[:-len(".gcno")] + ".gcda"
        m = None
        if os.path.exists(gcda):
            out = subprocess.run(["gcov", "-n", gcda], cwd=BUILD, capture_output=True, text=True).stdout
            m = re.search(r"File '%s'\nLines executed:([\d.]+)%% of (\d+)" % re.escape(source), out)
        if m:
            total = int(m.group(2))
            done = round(float(m.group(1)) * total / 100)
        else:  # never run: count its lines from the notes alone
            out = subprocess.run(["gcov", "-n", gcno], cwd=BUILD, capture_output=True, text=True).stdout
            m = re.search(r"File '%s'\nLines executed:([\d.]+)%% of (\d+)" % re.escape(source), out)
            total, done = (int(m.group(2)) if m else 0), 0
        folder = os.path.dirname(rel)
        e, t = folders.get(folder, (0, 0))
        folders[folder] = (e + done, t + total)
    print("documents per generator:")
    for g in gens:
        print("  %-11s %s" % (g, ", ".join("%s %d" % kv for kv in sorted(counts[g].items()))))
    print("line coverage per source folder:")
    alle = allt = 0
    for folder, (e, t) in sorted(folders.items()):
        alle += e
        allt += t
        print("  %-18s %6d of %6d lines  %5.1f%%" % (folder, e, t, 100.0 * e / t if t else 0))
    print("  %-18s %6d of %6d lines  %5.1f%%" % ("all", alle, allt, 100.0 * alle / allt if allt else 0))


if __name__ == "__main__":
    main()
