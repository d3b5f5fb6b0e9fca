#!/usr/bin/env bash
# Builds and runs a program with exactly each of the README's compile and link
# lines, the C one (cc, app.c) and the C++ one (c++, app.cpp), in a temporary
# folder outside the checkout, as a user would: the lines are the fenced sh
# blocks of its "Compiling and linking" section, with "$ZORV" the checkout and
# only "$ZORV/build" replaced by the folder the library of this tree is in.
# A line that prints anything (a warning, say) fails. The program, one source
# for both languages, creates the README's example of one simulated product
# (its row in the table of products), opens it, reads its device
# information, closes, removes and shuts down.
#
# Usage: readmecompileline.sh <checkout> <folder of libzorv_qv_native.so>
set -euo pipefail
checkout=$1
library=$2
readme=$checkout/README.md
product=MIRREA

# The first line of each sh block of the section.
lines=$(awk '/^### / { section = ($0 == "### Compiling and linking") }
             section && /^```sh$/ { getline; print }' "$readme")
c_line=$(printf '%s\n' "$lines" | grep '^cc ' || true)
cxx_line=$(printf '%s\n' "$lines" | grep '^c++ ' || true)
if [ -z "$c_line" ] || [ -z "$cxx_line" ]; then
  echo "The README's compile and link lines (cc and c++) were not found in \"Compiling and linking\"" >&2
  exit 1
fi
description=$(grep "^| \`$product\` |" "$readme" | awk -F'|' '{ print $6 }' | sed -E 's/^ *`(.*)` *$/\1/')
serial=$(printf '%s' "$description" | sed -E 's/.*"SerialNumber": ([0-9]+).*/\1/')
if [ -z "$description" ] || [ -z "$serial" ]; then
  echo "The README's table has no example description for $product" >&2
  exit 1
fi

. "$(dirname "$0")/examplecheckmacro.sh"
check=$(example_check_macro "$checkout")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/home"
{
  cat <<'HEAD'
#include <stdio.h>
#include <string.h>

#include "zorv_qv_native.h"

HEAD
  printf '%s\n\n' "$check"
  cat <<'PROGRAM'
int main(int argc, char** argv) {
    uint32_t device = 0;
    ZORV_DeviceInfo info;
    if (argc != 4) {
        return 2;
    }
    CHECK(ZORV_Startup(NULL));
    CHECK(ZORV_CreateSimulation(argv[1]));
    CHECK(ZORV_Open(argv[2], "", ZORV_OperatingMode_Default, &device));
    CHECK(ZORV_GetDeviceInfo(device, &info));
    printf("Opened %.8s %s: %s\n", info.partNumber, info.device, info.description);
    if (strncmp(info.partNumber, argv[3], sizeof info.partNumber) != 0 || strcmp(info.device, argv[2]) != 0) {
        printf("expected %s %s\n", argv[3], argv[2]);
        return 1;
    }
    CHECK(ZORV_Close(device));
    CHECK(ZORV_RemoveSimulation(argv[1]));
    CHECK(ZORV_Shutdown());
    return 0;
}
PROGRAM
} >"$work/app.c"

cp "$work/app.c" "$work/app.cpp"
cd "$work"
for line in "$c_line" "$cxx_line"; do
  command=${line//'$ZORV/build'/$library}
  echo "$command"
  rm -f app
  ZORV=$checkout sh -c "$command" >printed 2>&1
  if [ -s printed ]; then
    echo "The line printed:" >&2
    cat printed >&2
    exit 1
  fi
  HOME="$work/home" TZ=UTC ./app "$description" "$serial" "$product"
done
