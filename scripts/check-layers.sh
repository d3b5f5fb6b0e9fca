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
  if (p ~ /^api\/zorv_qv_native[^\/]*\.h$/) return 0
  if (p ~ /^core\/(systemmanager|handlemanager|isystem|igetcreatedmodule)/) return 6
  if (p ~ /^(core|utilities|threading|timing|logging|settings|filesystem)\//) return 1
  if (p ~ /^transport\//) return 2
  if (p ~ /^protocol\//) return 3
  if (p ~ /^(devices|simulation)\//) return 4
  if (p ~ /^discovery\//) return 5
  if (p ~ /^api\//) return 6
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
  print "layers: no upward include"
}'
