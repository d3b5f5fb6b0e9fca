#!/usr/bin/env bash
# The layer check must fail on a foundation header that includes a device header.
set -u
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/utilities" "$tree/devices" "$tree/simulation"
echo '#pragma once' > "$tree/devices/idevice.h"
printf '#pragma once\n#include "devices/idevice.h"\n' > "$tree/utilities/helper.h"
if "$check" "$tree" >/dev/null; then echo "an upward include passed the check"; exit 1; fi
rm "$tree/utilities/helper.h"
"$check" "$tree" >/dev/null || { echo "a clean tree failed the check"; exit 1; }
printf '#include "devices/idevice.h"\n' > "$tree/simulation/sim.cpp"
if "$check" "$tree" >/dev/null; then echo "the simulation reached into devices unnoticed"; exit 1; fi
exit 0
