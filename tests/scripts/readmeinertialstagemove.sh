#!/usr/bin/env bash
# Runs the README's inertial stage move example exactly as written: the
# lines of its C block (between the "inertial stage move" markers) become
# the body of a program, each line that is a ZORV_ call checked for 0, between
# ZORV_Startup and ZORV_Shutdown. The program is built with the README's C
# compile line (as readmecompileline.sh finds it), in a temporary folder
# outside the checkout, and must read the position the README gives: 1 mm of
# the FYRA stage, 1,000,000 counts.
#
# Usage: readmeinertialstagemove.sh <checkout> <folder of libzorv_qv_native.so>
set -euo pipefail
checkout=$1
library=$2
readme=$checkout/README.md
expected=1000000

example=$(awk '/^<!-- inertial stage move begin -->$/ { inside = 1; next }
               /^<!-- inertial stage move end -->$/ { inside = 0 }
               inside && !/^```/ { print }' "$readme")
line=$(awk '/^### / { section = ($0 == "### Compiling and linking") }
            section && /^```sh$/ { getline; print }' "$readme" | grep '^cc ' || true)
if [ -z "$example" ] || [ -z "$line" ]; then
  echo "The README's inertial stage move example or its C compile line was not found" >&2
  exit 1
fi
# Each call on a line of its own, as the README writes them, is checked.
body=$(printf '%s\n' "$example" | sed -E 's/^(ZORV_[A-Za-z0-9_]+\(.*\));(.*)$/CHECK(\1);\2/')
calls=$(printf '%s\n' "$example" | grep -c '^ZORV_[A-Za-z0-9_]*(' || true)
checked=$(printf '%s\n' "$body" | grep -c '^CHECK(ZORV_' || true)
if [ "$calls" -eq 0 ] || [ "$calls" -ne "$checked" ]; then
  echo "Of the example's $calls calls, $checked could be checked: each must be a line of its own" >&2
  exit 1
fi

. "$(dirname "$0")/examplecheckmacro.sh"
check=$(example_check_macro "$checkout")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/home"
{
  cat <<'HEAD'
#include <stdint.h>
#include <stdio.h>

#include "zorv_qv_native.h"

HEAD
  printf '%s\n\n' "$check"
  cat <<'MAIN'
int main(void) {
    CHECK(ZORV_Startup(NULL));
    {
MAIN
  printf '%s\n' "$body"
  cat <<'TAIL'
    printf("position %ld\n", (long)position);
    }
    CHECK(ZORV_Shutdown());
    return 0;
}
TAIL
} >"$work/app.c"

command=${line//'$ZORV/build'/$library}
cd "$work"
ZORV=$checkout sh -c "$command"
HOME="$work/home" TZ=UTC ./app | tee output
if ! grep -qx "position $expected" output; then
  echo "The example did not end at $expected" >&2
  exit 1
fi
