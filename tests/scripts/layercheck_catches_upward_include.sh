#!/usr/bin/env bash
# The layer check must fail on an include that climbs the drawing, judged by
# folder, and pass the public C records wherever they are included.
set -u
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/api" "$tree/core" "$tree/threading" "$tree/utilities" "$tree/logging" "$tree/devices" \
         "$tree/simulation" "$tree/discovery" \
         "$tree/protocol" "$tree/productidentity"
echo '#pragma once' > "$tree/devices/idevice.h"
echo '#pragma once' > "$tree/core/systemmanager.h"
echo '#pragma once' > "$tree/logging/ilog.h"
echo '#pragma once' > "$tree/api/zorv_qv_native_base.h"
echo '#pragma once' > "$tree/api/nativeapi.h"
echo '#pragma once' > "$tree/productidentity/productconstants.h"

expect_failure() {  # file, include, what
  printf '#pragma once\n#include "%s"\n' "$2" > "$tree/$1"
  if "$check" "$tree" >/dev/null; then echo "$3 passed the check"; exit 1; fi
  rm "$tree/$1"
}
expect_failure utilities/helper.h devices/idevice.h "a foundation header including a device header"
expect_failure devices/feature.h core/systemmanager.h "a device header including the system layer"
expect_failure threading/worker.h logging/ilog.h "threading including logging"
expect_failure discovery/probe.h api/nativeapi.h "discovery including the export layer"
expect_failure simulation/sim.cpp devices/idevice.h "the simulation reaching into devices"
expect_failure protocol/message.h productidentity/productconstants.h "the protocol including product identities"
expect_failure productidentity/stage.h devices/idevice.h "product identities including devices"

# The public records are the bottom leaf: every folder may include them.
for folder in threading utilities logging protocol productidentity devices simulation discovery core; do
  printf '#include "api/zorv_qv_native_base.h"\n' > "$tree/$folder/records.cpp"
done
# Devices and the simulation both reach the product identities.
printf '#include "productidentity/productconstants.h"\n' > "$tree/devices/identity.cpp"
printf '#include "productidentity/productconstants.h"\n' > "$tree/simulation/identity.cpp"
"$check" "$tree" >/dev/null || { echo "a clean tree (public records everywhere) failed the check"; exit 1; }
exit 0
