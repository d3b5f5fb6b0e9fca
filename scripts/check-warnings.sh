#!/usr/bin/env bash
# Fails when a build's output holds a warning, and names each one with the
# build step that printed it. The build trees compile without -Werror, so
# that a newer compiler's new warning does not stop a user's first build
# (scripts/demo.sh); scripts/test.sh runs this check on each tree's build
# output instead, so that its run (and CI's, .ci/run) still fails on every
# warning.
#
# Only what was compiled or linked in that build is in its output. ccache
# replays a cached compilation's warnings on a hit, so an object taken from
# the cache warns again; an object Ninja does not rebuild prints nothing.
# Given the build tree, the check therefore removes the object of each
# compile step that warned, so that the next build compiles it again and the
# warning comes back until it is mended. (A linked library or program is
# left in place, for the demo runs it: a link step's warning is named once.)
#
# Usage: check-warnings.sh <build output> [<build tree>]
set -euo pipefail
output=$1
tree=${2:-}

if [ ! -r "$output" ]; then
  echo "No build output to check at $output" >&2
  exit 2
fi

# gcc, clang and the linker write "<where>: warning: <what>" (a source's
# "<file>:<line>:<column>", or the tool's own name); Ninja heads each step's
# output with "[<done>/<total>] <what it built>". Colours are taken out
# first. Gives "<step>\t<warning>" for each warning of each step.
found=$(sed -e 's/\x1b\[[0-9;]*[mK]//g' "$output" | awk '
  /^\[[0-9]+\/[0-9]+\] / { step = $0; sub(/^\[[0-9]+\/[0-9]+\] /, "", step); next }
  /(^|: )warning: / { print step "\t" $0 }
')
[ -z "$found" ] && exit 0

# Each warning once (a header's is printed by every step that includes it),
# under the first step that printed it.
named=$(printf '%s\n' "$found" | awk -F'\t' '!seen[$2]++')
echo "The build output $output holds $(printf '%s\n' "$named" | wc -l) warning(s):" >&2
printf '%s\n' "$named" | awk -F'\t' '
  $1 != last { print "  " ($1 == "" ? "(before the first build step)" : $1) ":"; last = $1 }
  { print "    " $2 }
' >&2

if [ -n "$tree" ]; then
  # "Building CXX object <path>": the object's path, relative to the tree,
  # is the step's last word.
  printf '%s\n' "$found" | cut -f1 | sort -u | while IFS= read -r step; do
    case $step in
      *..*) ;;  # never outside the tree
      "Building "*" object "*) rm -f -- "$tree/${step##* }" ;;
    esac
  done
  echo "The objects of those compile steps were removed from $tree: the next build compiles them again." >&2
fi
exit 1
