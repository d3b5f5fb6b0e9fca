#!/usr/bin/env bash
# The layer check must fail on an include that climbs the drawing, judged by
# folder, and on a public header that reaches into the library's sources, and
# pass the public C records wherever they are included.
set -u
check=$1
project=$(mktemp -d)
trap 'rm -rf "$project"' EXIT
tree=$project/src
mkdir -p "$project/include" "$tree/api" "$tree/core" "$tree/threading" "$tree/utilities" "$tree/logging" \
         "$tree/devices" "$tree/simulation" "$tree/discovery" "$tree/protocol" "$tree/productidentity"
echo '#pragma once' > "$tree/devices/idevice.h"
echo '#pragma once' > "$tree/core/systemmanager.h"
echo '#pragma once' > "$tree/logging/ilog.h"
echo '#pragma once' > "$project/include/zorv_qv_native_base.h"
printf '#pragma once\n#include <stdint.h>\n#include "zorv_qv_native_base.h"\n' > "$project/include/zorv_qv_native.h"
echo '#pragma once' > "$tree/api/nativeapi.h"
echo '#pragma once' > "$tree/productidentity/productconstants.h"

expect_failure() {  # file, include, what
  printf '#pragma once\n#include "%s"\n' "$2" > "$project/$1"
  if "$check" "$project" >/dev/null; then echo "$3 passed the check"; exit 1; fi
  rm "$project/$1"
}
expect_failure src/utilities/helper.h devices/idevice.h "a foundation header including a device header"
expect_failure src/devices/feature.h core/systemmanager.h "a device header including the system layer"
expect_failure src/threading/worker.h logging/ilog.h "threading including logging"
expect_failure src/discovery/probe.h api/nativeapi.h "discovery including the export layer"
expect_failure src/simulation/sim.cpp devices/idevice.h "the simulation reaching into devices"
expect_failure src/protocol/message.h productidentity/productconstants.h "the protocol including product identities"
expect_failure src/productidentity/stage.h devices/idevice.h "product identities including devices"
expect_failure include/zorv_qv_native_io.h api/nativeapi.h "a public header including the export layer"
expect_failure include/zorv_qv_native_io.h devices/idevice.h "a public header including a device header"

# The public records are the bottom leaf: every folder may include them.
for folder in threading utilities logging protocol productidentity devices simulation discovery core api; do
  printf '#include "zorv_qv_native_base.h"\n' > "$tree/$folder/records.cpp"
done
# Devices and the simulation both reach the product identities.
printf '#include "productidentity/productconstants.h"\n' > "$tree/devices/identity.cpp"
printf '#include "productidentity/productconstants.h"\n' > "$tree/simulation/identity.cpp"
"$check" "$project" >/dev/null || { echo "a clean tree (public records everywhere) failed the check"; exit 1; }
exit 0
