#!/usr/bin/env bash
# Fails when a file under src/ includes a header from a higher layer, or when a
# public C header under include/ includes anything but another public header.
#
# Layers, lowest first, judged by folder alone:
#   0  the public C headers (include/zorv_qv_native*.h, included by their bare
#      names): a leaf anyone may include, that includes nothing of src/;
#   1  foundation, in its own order: threading, utilities, settings,
#      filesystem, logging, timing (a folder may include its own and lower);
#   2  transport;  3  protocol;
#   3.5 productidentity: what the host and the simulation both know of a
#      product before any device exists (part numbers, device types and
#      their descriptions, serial-number prefixes, stage names and ids);
#   4  devices and simulation (the simulation never includes devices);
#   5  discovery;
#   6  core: the system manager, the handle manager and the system interfaces;
#   7  api: the export layer.
#
# Usage: check-layers.sh [project-root]   (default: this project; the root
# holds src/ and include/)
set -euo pipefail
project=${1:-"$(dirname "$0")/.."}

# The public headers: standard C headers in angle brackets, and one another
# by their bare names.
public_bad=0
if [ -d "$project/include" ]; then
  while IFS= read -r line; do
    file=${line%%:*}
    inc=$(sed -E 's/^[^:]*:[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1/' <<<"$line")
    if [[ $inc == */* || ! -f "$project/include/$inc" ]]; then
      echo "layer violation: include/${file##*/} includes $inc (a public header includes only public headers)"
      public_bad=1
    fi
  done < <(grep -H '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*"' "$project"/include/*.h || true)
fi

cd "$project/src"

# One pass for the whole tree: the file list, then every quoted include as
# "file:include"; an include that names no file under the root is a system
# or third-party header. The first matching pattern gives the layer.
{
  find . -type f \( -name '*.h' -o -name '*.cpp' \) | sed 's|^\./||; s|^|F |'
  # grep finds nothing in a tree without includes: not a failure.
  { grep -rH --include='*.h' --include='*.cpp' \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*"' . || true; } |
    sed 's|^\./||; s/^\([^:]*\):[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/I \1 \2/'
} | awk '
function layer(p) {
  if (p ~ /^threading\//) return 1.0
  if (p ~ /^utilities\//) return 1.1
  if (p ~ /^settings\//) return 1.2
  if (p ~ /^filesystem\//) return 1.3
  if (p ~ /^logging\//) return 1.4
  if (p ~ /^timing\//) return 1.5
  if (p ~ /^transport\//) return 2
  if (p ~ /^protocol\//) return 3
  if (p ~ /^productidentity\//) return 3.5
  if (p ~ /^(devices|simulation)\//) return 4
  if (p ~ /^discovery\//) return 5
  if (p ~ /^core\//) return 6
  if (p ~ /^api\//) return 7
  return 9
}
$1 == "F" { exists[$2] = 1; next }
$1 == "I" {
  file = $2; inc = $3
  if (!(inc in exists)) next
  if (layer(inc) > layer(file) || (file ~ /^simulation\// && inc ~ /^devices\//)) {
    print "layer violation: " file " includes " inc
    bad = 1
  }
}
END {
  if (bad) exit 1
}' || public_bad=1
[ "$public_bad" -eq 0 ] || exit 1
echo "layers: no upward include"
