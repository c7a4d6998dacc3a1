#!/bin/sh
# vokdoc: typesets a document starting from the project's format, from any
# directory, as if the engine ran in the document's own directory. The build
# installs it beside the engine as build/vokdoc.
#
#   vokdoc [--nonstop] DOCUMENT[.vok]
#
# The engine runs in a private working directory that mirrors the
# document's directory: small regular files are copied (their times set
# back to 2 January 1970, so that whatever the run writes is newer than a
# marker of the next day), subdirectories are mirrored the same way down to
# three levels (hidden or deeper ones, large files, and every subdirectory
# when the document's directory holds more than 2000 entries within those
# three levels, are symbolic links), and the
# directories above it are mirrored with links, so that "../x" means what
# it means beside the document. Beside these stand the build's Vokformats/
# and a Vokfonts/ that holds links to the document's own fonts first and to
# the format's other fonts after them. The job's own .log and .dvi and a
# morsk.fmt of the document's are left out.
#
# The engine ends a file's base name at its first dot, so a document whose
# base name is not a plain word of letters, digits, "-", "_" and "+" runs
# under a stand-in name without dots (my.notes.vok as my-notes.vok): every
# file of the document's directory whose name starts with the base name and
# a dot is also there under the stand-in name, so that \jobname.toc written
# by one run is read back by the next, and the files that the job writes
# under the stand-in name get the document's own name beside it.
#
# After the run every file in the private directory newer than the marker
# (the log, the page output file, \openout files, also new ones in
# subdirectories and in the directories above) is put in its place unless
# it holds what is there already: copied next to it under a hidden name and
# renamed over it, so that a reader never meets half a file. A run that is
# interrupted (INT, TERM, HUP) or that the engine does not finish puts
# nothing anywhere. Files written through a symbolic link (a large file,
# one in a hidden or deep directory, an existing one outside the document's
# directory) are written in place by the engine itself.
#
# When a person answers an error with E, the launcher reads the file and
# line to edit from the end of the log and says them on the terminal. The
# exit status is the engine's (0 clean, 1 warnings, 2 errors, 3 a fatal
# stop); 2 when the launcher refuses to start; 128 and the signal's number
# when interrupted.

usage() {
  cat <<'EOF'
usage: vokdoc [--nonstop] DOCUMENT[.vok]
Typesets DOCUMENT.vok from the format morsk and leaves DOCUMENT.log and
DOCUMENT.dvi (and the files that the document writes) beside it; the
document's directory is its working directory.
  --nonstop  go on after every error: each is reported on the terminal
             and in the log, and the pages are written
  --help     show this text
The exit status is the engine's: 0 clean, 1 warnings, 2 errors, 3 a fatal
stop; 2 also when the document is refused before the run.
EOF
}

say() { printf 'vokdoc: %s\n' "$*" >&2; }

nonstop=no
typed=
seen=no
ended=no
for a in "$@"; do
  if [ $ended = no ]; then
    case $a in
      --help) usage; exit 0 ;;
      --nonstop) nonstop=yes; continue ;;
      --) ended=yes; continue ;;
      -?*) say "unknown option $a"; usage >&2; exit 2 ;;
    esac
  fi
  if [ $seen = yes ]; then say "one document at a time"; usage >&2; exit 2; fi
  typed=$a
  seen=yes
done
if [ $seen = no ] || [ -z "$typed" ]; then usage >&2; exit 2; fi

here=$(cd "$(dirname -- "$0")" && pwd) || exit 2
run=$here/run
case $typed in *.vok) doc=$typed ;; *) doc=$typed.vok ;; esac
name=${doc##*/}
realbase=${name%.vok}
case $name in
  *' '*) say "\"$typed\": the name holds a blank, which ends a file name for the engine; rename the document"
         exit 2 ;;
  *'
'*) say "the document's name holds a line end; rename it"; exit 2 ;;
esac
if [ ! -f "$doc" ]; then
  if [ "$doc" = "$typed" ]; then say "cannot find the document $typed"
  else say "cannot find the document $typed (looked for $doc)"; fi
  exit 2
fi
if [ ! -r "$doc" ]; then say "cannot read the document $typed"; exit 2; fi
if [ -z "$realbase" ]; then say "$typed: the document's name is only an extension"; exit 2; fi
if [ ! -f "$run/Vokformats/morsk.fmt" ]; then
  say "$run/Vokformats/morsk.fmt is missing; build the project first"
  exit 2
fi
case $doc in */*) shown=${doc%/*}/ ;; *) shown= ;; esac
dir=$(cd -P -- "${shown:-.}" && pwd -P) || exit 2
if [ ! -w "$dir" ]; then say "cannot write beside the document in $dir"; exit 2; fi

# The stand-in name: the base name with every character that is not a
# letter, a digit, "-", "_" or "+" made "-", at most 32 long, and unlike
# every name in the directory.
standin=
rest=$realbase
k=0
while [ -n "$rest" ] && [ $k -lt 32 ]; do
  c=${rest%"${rest#?}"}
  rest=${rest#?}
  case $c in [A-Za-z0-9_+-]) ;; *) c=- ;; esac
  standin=$standin$c
  k=$((k + 1))
done
if [ "$standin" != "$realbase" ]; then
  base=$standin
  k=1
  while :; do
    set -- "$dir/$standin" "$dir/$standin".*
    if [ -e "$1" ] || [ -L "$1" ] || [ -e "$2" ] || [ -L "$2" ]; then
      k=$((k + 1))
      standin=$base-$k
    else
      break
    fi
  done
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/vokdoc.XXXXXX") || exit 2
tmp=
cleanup() {
  [ -z "$tmp" ] || rm -f "$tmp"
  [ -n "$work" ] && [ -d "$work" ] && rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP
work=$(cd -P "$work" && pwd -P) || exit 2

# Links, in dst, to every entry of src but the one named skip (and the
# private directory itself).
linkall() {
  pre=${1%/}
  dst=$2
  skip=$3
  set --
  for e in "$pre"/* "$pre"/.[!.]* "$pre"/..?*; do
    [ -e "$e" ] || [ -L "$e" ] || continue
    [ "${e##*/}" = "$skip" ] && continue
    [ "$e" = "$work" ] && continue
    set -- "$@" "$e"
  done
  [ $# -eq 0 ] || ln -s "$@" "$dst"/ 2>/dev/null
}

# Mirrors src into the existing directory dst: subdirectories as
# directories of their own (depth more levels), regular files up to a
# mebibyte as copies dated 2 January 1970, everything else as links.
mirror() {
  src=${1%/}
  dst=$2
  depth=$3
  if [ "$depth" -gt 0 ]; then
    for e in "$src"/* "$src"/.[!.]* "$src"/..?*; do
      [ -d "$e" ] && [ ! -L "$e" ] && [ -r "$e" ] && [ -x "$e" ] || continue
      case ${e##*/} in .*) continue ;; esac
      [ "$e" = "$work" ] && continue
      [ "$e" = "$dir/Vokfonts" ] || [ "$e" = "$dir/Vokformats" ] && continue
      mkdir "$dst/${e##*/}" && (mirror "$e" "$dst/${e##*/}" $((depth - 1)))
    done
  fi
  (cd "$src" && find . ! -name . -prune -type f -size -2049 \
    -exec sh -c 'd=$1; shift; cp -p "$@" "$d"/' sh "$dst" {} + 2>/dev/null)
  (cd "$dst" && find . ! -name . -prune -type f -exec touch -t 197001020000 {} + 2>/dev/null)
  linkall "$src" "$dst" ""
}

# The directories above the document's, then the document's own.
cwd=$work/root
mkdir "$cwd" || exit 2
above=/
rest=${dir#/}
while [ -n "$rest" ]; do
  part=${rest%%/*}
  case $rest in */*) rest=${rest#*/} ;; *) rest= ;; esac
  linkall "$above" "$cwd" "$part"
  above=${above%/}/$part
  cwd=$cwd/$part
  mkdir "$cwd" || exit 2
done
entries=$(($(cd "$dir" && find . \( -type d -name '.?*' -prune \) -o \( -path './*/*/*/*' -prune \) -o -print 2>/dev/null | wc -l)))
if [ "$entries" -gt 2000 ]; then mirror "$dir" "$cwd" 0; else mirror "$dir" "$cwd" 3; fi
rm -rf "$cwd/Vokformats" "$cwd/Vokfonts"
rm -f "$cwd/$realbase.log" "$cwd/$realbase.dvi" "$cwd/morsk.fmt"
if [ "$standin" != "$realbase" ]; then
  for e in "$dir/$realbase".*; do
    [ -e "$e" ] || [ -L "$e" ] || continue
    tail=${e#"$dir/$realbase"}
    case $tail in .log|.dvi) continue ;; esac
    if [ -f "$cwd/$realbase$tail" ] && [ ! -L "$cwd/$realbase$tail" ]; then
      cp -p "$cwd/$realbase$tail" "$cwd/$standin$tail"
    else
      ln -s "$e" "$cwd/$standin$tail"
    fi
  done
fi
ln -s "$run/Vokformats" "$cwd/Vokformats"
mkdir "$cwd/Vokfonts"
[ -d "$dir/Vokfonts" ] && linkall "$dir/Vokfonts" "$cwd/Vokfonts" ""
set --
for e in "$run/Vokfonts"/*; do
  [ -e "$cwd/Vokfonts/${e##*/}" ] || [ -L "$cwd/Vokfonts/${e##*/}" ] || set -- "$@" "$e"
done
[ $# -eq 0 ] || ln -s "$@" "$cwd/Vokfonts"/
touch -t 197001030000 "$work/marker"

# The run. The engine runs in the background so that a signal reaches the
# launcher at once; it reads the launcher's standard input.
if [ $nonstop = yes ]; then
  set -- '&morsk' '\nonstopmode\input' "$standin"
else
  set -- '&morsk' "$standin"
fi
sig=
pid=
trap 'sig=2; [ -z "$pid" ] || kill -TERM "$pid" 2>/dev/null' INT
trap 'sig=15; [ -z "$pid" ] || kill -TERM "$pid" 2>/dev/null' TERM
trap 'sig=1; [ -z "$pid" ] || kill -TERM "$pid" 2>/dev/null' HUP
cd "$cwd" || exit 2
if (exec 3<&0) 2>/dev/null; then
  exec 3<&0
  "$here/vok" "$@" <&3 3<&- &
else
  "$here/vok" "$@" </dev/null &
fi
pid=$!
[ -z "$sig" ] || kill -TERM "$pid" 2>/dev/null  # a signal before pid was known
wait "$pid"
status=$?
while [ -n "$sig" ] && kill -0 "$pid" 2>/dev/null; do wait "$pid" 2>/dev/null; done
if [ -n "$sig" ]; then
  say "interrupted; nothing of the run is kept"
  exit $((128 + sig))
fi
if [ "$status" -gt 3 ]; then
  say "the engine did not finish (status $status); nothing of the run is kept"
  exit "$status"
fi
# From here on a signal waits until the files are in place.
trap 'sig=2' INT
trap 'sig=15' TERM
trap 'sig=1' HUP

log=$cwd/$standin.log
[ -f "$log" ] || log=$cwd/vokjob.log

# The E answer: the log ends with the answer "? E" after the context of
# the error. The line is that of the last file line ("l.N") of the
# context; the file is the innermost one still open, found by following
# the parentheses of the log (a file opens with "(" and its name and closes
# with ")"): of the names that awk gives, innermost first, the first that
# is a file is taken.
editline=
editfile=
if [ -f "$log" ]; then
  found=$(awk '
    { lines[++n] = $0 }
    END {
      for (a = n; a > 2; a--) if (substr(lines[a], 1, 2) == "? ") break
      if (a <= 2) exit
      c = substr(lines[a], 3, 1)
      if (c != "e" && c != "E") exit
      for (i = a + 1; i <= n; i++) if (substr(lines[i], 1, 2) == "! " || substr(lines[i], 1, 2) == "? ") exit
      base = ""
      for (i = a - 1; i > 2; i--)
        if (lines[i] ~ /^(l\.[0-9]+|<\*>|<insert>|<read [0-9*]+>)( |$)/) { base = lines[i]; break }
      if (base !~ /^l\.[0-9]+/) exit
      sub(/^l\./, "", base); sub(/[^0-9].*$/, "", base)
      # The text from the third line to the answer, without what shows
      # text of the document: error messages and the contexts after them,
      # boxes and shown values ("\hbox(", ".\font (", "> "), traced
      # commands ("{"). A line of 79 characters is joined to the next (the
      # engine broke it there).
      text = ""; inerror = 0
      for (i = 3; i < a; i++) {
        s = lines[i]
        if (substr(s, 1, 2) == "! ") { inerror = 1; continue }
        if (s == "" || substr(s, 1, 2) == "? ") inerror = 0
        if (inerror && s ~ /^(l\.[0-9]|<| )/) continue
        if (s ~ /^(\\|\.|> |\{)/) continue
        text = text s (length(s) == 79 ? "" : " ")
      }
      depth = 0; m = length(text)
      for (j = 1; j <= m; j++) {
        ch = substr(text, j, 1)
        if (ch == "(") {
          k = j + 1
          while (k <= m && index(" ()", substr(text, k, 1)) == 0) k++
          stack[++depth] = substr(text, j + 1, k - j - 1)
        } else if (ch == ")" && depth > 0) depth--
      }
      print base
      for (d = depth; d > 0; d--) if (stack[d] != "") print stack[d]
    }' "$log")
  if [ -n "$found" ]; then
    editline=${found%%
*}
    rest=${found#"$editline"}
    while [ -n "$rest" ]; do
      rest=${rest#?}
      f=${rest%%
*}
      rest=${rest#"$f"}
      if [ -f "$f" ]; then editfile=$f; break; fi
    done
  fi
fi

# Puts the file p of the private directory in place as the file d (an
# absolute name), shown to the person as e.
failed=no
renamed=
# (The shell's functions share its variables: place keeps to names of its own.)
place() {
  psrc=$1
  pdst=$2
  if [ -f "$pdst" ] && cmp -s "$psrc" "$pdst"; then return 0; fi
  tmp=${pdst%/*}/.${pdst##*/}.vokdoc$$
  if cp -p "$psrc" "$tmp" 2>/dev/null && mv -f "$tmp" "$pdst" 2>/dev/null; then return 0; fi
  rm -f "$tmp"
  say "cannot write $3"
  failed=yes
}
# What the run wrote: below the document's directory, and new files in the
# directories above it (../x.txt), each at its place outside the mirror.
mirrored=${cwd#"$work/root"}
(cd "$work/root" && find . \( -path ".$mirrored/Vokformats" -o -path ".$mirrored/Vokfonts" \) -prune -o \
  -type f -newer "$work/marker" -print) >"$work/written"
while IFS= read -r p; do
  p=$work/root/${p#./}
  [ -f "$p" ] || continue
  d=${p#"$work/root"}
  case $d in
    "$mirrored"/*)
      r=${d#"$mirrored"/}
      case $r in
        */*) ;;
        "$standin".*) r=$realbase${r#"$standin"} ;;
        vokjob.log) [ -f "$standin.log" ] || r=$realbase.log ;;
      esac
      place "$p" "$dir/$r" "$shown$r"
      [ "$r" = "${d#"$mirrored"/}" ] || renamed="$renamed${renamed:+, }$r" ;;
    *) place "$p" "$d" "$d" ;;
  esac
done <"$work/written"
tmp=
[ "$standin" = "$realbase" ] || [ -z "$renamed" ] ||
  printf 'vokdoc: the job ran as %s; its files beside the document: %s\n' "$standin" "$renamed"
[ $failed = no ] || [ "$status" -ge 2 ] || status=2

if [ -n "$editline" ] && [ -n "$editfile" ]; then
  case $editfile in
    /*) ;;
    "$standin".*) editfile=$shown$realbase${editfile#"$standin"} ;;
    *) editfile=$shown$editfile ;;
  esac
  printf 'vokdoc: edit %s at line %s\n' "$editfile" "$editline"
fi
[ -z "$sig" ] || exit $((128 + sig))
exit "$status"
