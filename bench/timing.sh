# Shell routines that the benchmark scripts share: a working directory for
# the engine (with the format, for those that start from it), and medians
# of whole runs. Sourced, not run; the caller sets $root (the project) and
# $build (the build).

# A fresh temporary directory as the working directory, holding what a
# user's would: Vokformats/, Vokfonts/ with the book font, and the
# benchmarks' layout and patterns. It is removed when the script ends.
Workdir() {
  dir=$(mktemp -d)
  trap 'rm -rf "$dir"' EXIT
  cp -r "$root/Vokformats" "$dir/"
  mkdir "$dir/Vokfonts"
  cp "$build/fonts/book.zol" "$dir/Vokfonts/"
  cp "$root/bench/layout.vok" "$root/bench/patterns.vok" "$dir/"
  cd "$dir" || exit 2
}

# Formatdir: puts the build's format morsk and its fonts into the working
# directory, for documents that start with "&morsk". Needs $build.
Formatdir() {
  [ -f "$build/run/Vokformats/morsk.fmt" ] ||
    { echo "no $build/run/Vokformats/morsk.fmt (build it first)" >&2; exit 2; }
  cp "$build/run/Vokformats/morsk.fmt" Vokformats/
  cp "$build/run/Vokfonts/"*.zol Vokfonts/
}

# The middle value of the numbers on standard input (the lower middle one
# of an even count).
Middle() {
  sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

# Timemedian RUNS COMMAND...: the median wall-clock seconds of RUNS runs of
# the command, without standard input and with its output discarded. The
# details go to standard error, the median to standard output. The
# command is run without a shell: its words must hold no blanks. A status
# other than 0 does not stop the timing; the caller checks one run first.
Timemedian() {
  n=$1
  shift
  if command -v hyperfine >/dev/null 2>&1; then
    hyperfine -N -i --warmup 1 --runs "$n" --output=pipe --export-json times.json "$*" \
      </dev/null >&2
    tr ',' '\n' <times.json | sed -n 's/^ *"median": *\([0-9.e+-]*\).*/\1/p' | head -1
  else
    : >seconds.txt
    i=0
    while [ "$i" -lt "$n" ]; do
      /usr/bin/time -q -f "%e" -a -o seconds.txt "$@" </dev/null >/dev/null 2>&1 || :
      i=$((i + 1))
    done
    echo "  $*: seconds per run: $(tr '\n' ' ' <seconds.txt)" >&2
    Middle <seconds.txt
  fi
}

# Peakmemory RUNS COMMAND...: the median of the largest resident set size
# of RUNS runs, in kilobytes, by /usr/bin/time.
Peakmemory() {
  n=$1
  shift
  : >memory.txt
  i=0
  while [ "$i" -lt "$n" ]; do
    /usr/bin/time -q -f "%M" -a -o memory.txt "$@" </dev/null >/dev/null 2>&1 || :
    i=$((i + 1))
  done
  Middle <memory.txt
}

# Secs SECONDS: the seconds to the millisecond, for the reports.
Secs() {
  awk -v s="$1" 'BEGIN { printf "%.3f", s }'
}

# Per SECONDS COUNT: COUNT per second, for the reports.
Per() {
  awk -v s="$1" -v n="$2" 'BEGIN { if (s > 0) printf "%.0f", n / s; else print "?" }'
}
