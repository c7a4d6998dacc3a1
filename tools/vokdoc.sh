#!/bin/sh
# vokdoc: typesets a document starting from the project's format, from any
# directory. The build installs it beside the engine as build/vokdoc.
#
#   vokdoc DOCUMENT[.vok]
#
# The engine runs in a private working directory that holds what it looks
# for beside the document: Vokformats/ (the string pool and morsk.fmt from
# the build's run directory), Vokfonts/ (the document's own Vokfonts/ when
# it has one, else the format's fonts) and Vokinputs/ (the document's
# directory, so that \input finds the files beside the document), with the
# document itself. The first line is "&morsk DOCUMENT". What the run writes
# (the log, the page output file, files of \openout) is moved beside the
# document afterwards. The exit status is the engine's.
here=$(cd "$(dirname "$0")" && pwd)
run=$here/run
if [ $# -ne 1 ]; then
  echo "usage: vokdoc DOCUMENT[.vok]" >&2
  exit 2
fi
doc=$1
case $doc in *.vok) ;; *) doc=$doc.vok ;; esac
if [ ! -f "$doc" ]; then
  echo "vokdoc: $doc: no such file" >&2
  exit 2
fi
if [ ! -f "$run/Vokformats/morsk.fmt" ]; then
  echo "vokdoc: $run/Vokformats/morsk.fmt is missing; build the project first" >&2
  exit 2
fi
dir=$(cd "$(dirname "$doc")" && pwd)
name=$(basename "$doc")
work=$(mktemp -d "${TMPDIR:-/tmp}/vokdoc.XXXXXX") || exit 2
finish() {
  for f in "$work"/* "$work"/.[!.]*; do
    [ -f "$f" ] && [ ! -L "$f" ] && mv -f "$f" "$dir/"
  done
  rm -rf "$work"
}
trap finish EXIT
trap 'exit 130' INT TERM
ln -s "$run/Vokformats" "$work/Vokformats"
if [ -d "$dir/Vokfonts" ]; then ln -s "$dir/Vokfonts" "$work/Vokfonts"; else ln -s "$run/Vokfonts" "$work/Vokfonts"; fi
ln -s "$dir" "$work/Vokinputs"
ln -s "$dir/$name" "$work/$name"
cd "$work"
status=0
"$here/vok" '&morsk' "${name%.vok}" || status=$?
exit $status
