#!/usr/bin/env bash
# Fails when a file under src/ includes a header from a higher layer.
#
# Layers, lowest first: the public C headers; foundation (core, utilities,
# threading, timing, logging, settings, filesystem); transport; protocol;
# devices and simulation; discovery; the system manager and the export layer.
# The simulation stands on transport and protocol only, never on devices.
#
# Usage: check-layers.sh [source-root]   (default: the project's src/)
set -euo pipefail
root=${1:-"$(dirname "$0")/../src"}
cd "$root"

# Longest prefix wins.
layer_of() {
  case "$1" in
    api/zorv_qv_native*.h) echo 0 ;;
    core/systemmanager*|core/handlemanager*|core/isystem*|core/igetcreatedmodule*) echo 6 ;;
    core/*|utilities/*|threading/*|timing/*|logging/*|settings/*|filesystem/*) echo 1 ;;
    transport/*) echo 2 ;;
    protocol/*) echo 3 ;;
    devices/*|simulation/*) echo 4 ;;
    discovery/*) echo 5 ;;
    api/*) echo 6 ;;
    *) echo 9 ;;
  esac
}

bad=0
while IFS= read -r -d '' file; do
  rel=${file#./}
  own=$(layer_of "$rel")
  while IFS= read -r inc; do
    [ -z "$inc" ] && continue
    [ -e "$inc" ] || continue   # system and third-party headers
    theirs=$(layer_of "$inc")
    if [ "$theirs" -gt "$own" ] || { [[ $rel == simulation/* ]] && [[ $inc == devices/* ]]; }; then
      echo "layer violation: $rel includes $inc"
      bad=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find . -type f \( -name '*.h' -o -name '*.cpp' \) -print0)

[ $bad -eq 0 ] && echo "layers: no upward include"
exit $bad
