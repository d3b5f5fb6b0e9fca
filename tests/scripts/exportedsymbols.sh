#!/usr/bin/env bash
# Compares the shared library's dynamic symbols with the functions the public
# headers declare, both ways, and names the count.
#
# Usage: exportedsymbols.sh <libzorv_qv_native.so> <folder of the public headers>
set -euo pipefail
library=$1
headers=$2

exported=$(mktemp)
declared=$(mktemp)
trap 'rm -f "$exported" "$declared"' EXIT

nm -D --defined-only "$library" | awk '{ print $NF }' | sort -u >"$exported"
# Declarations may span lines: join each header, then take every name that
# follows ZORV_API and its return type.
for header in "$headers"/zorv_qv_native*.h; do
  tr '\n' ' ' <"$header" | { grep -oE 'ZORV_API [^;(#]*[ *]ZORV_[A-Za-z0-9_]+[[:space:]]*\(' || true; } |
    sed -E 's/.*[ *](ZORV_[A-Za-z0-9_]+)[[:space:]]*\($/\1/'
done | sort -u >"$declared"

status=0
if ! diff <(comm -23 "$exported" "$declared") /dev/null >/dev/null; then
  echo "exported but not declared:"; comm -23 "$exported" "$declared"; status=1
fi
if ! diff <(comm -13 "$exported" "$declared") /dev/null >/dev/null; then
  echo "declared but not exported:"; comm -13 "$exported" "$declared"; status=1
fi
count=$(wc -l <"$declared")
if [ "$count" -eq 0 ]; then
  echo "no declared function found"; status=1
fi
[ $status -eq 0 ] && echo "$count exported functions, exactly the header's"
exit $status
