#!/usr/bin/env bash
# The first command for a new user: installs what building the library needs,
# builds the library (nothing else) if needed, then builds and runs
# examples/simulated_dc_servo.c, which homes a simulated DC servo stage and
# moves it to 1 mm through the C interface. One line per step; everything the
# tools print goes to build/demo.log. The library writes its log files under
# a temporary HOME.
set -euo pipefail
cd "$(dirname "$0")/.."

mkdir -p build
log=build/demo.log
: >"$log"

# Ends the demo after a failed step, pointing at the log and showing its end.
fail() {
  echo " failed."
  echo "The full output is in $log; its last lines:"
  tail -n 15 "$log" | sed 's/^/    /'
  exit 1
}

printf 'Installing build dependencies (log: %s)...' "$log"
scripts/install-deps.sh library >>"$log" 2>&1 || fail
echo " done."

# The same configuration as test.sh gives build/, so that test.sh after the
# demo does not compile the library again.
source scripts/configure.sh
progress="Building the library"
printf '%s...' "$progress"
if [ ! -f build/build.ninja ]; then
  configure_tree build "${library_tree_options[@]}" -DZORV_BUILD_TESTS=OFF -DZORV_BUILD_BENCHMARKS=OFF \
    >>"$log" 2>&1 || fail
fi
# Ninja's "[done/total]" lines become a counter on the step's own line when
# the output is a terminal.
status=0
cmake --build build -j "$(nproc)" --target zorv_qv_native 2>&1 | tee -a "$log" | while IFS= read -r line; do
  if [ -t 1 ] && [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]]; then
    printf '\r%s... %s/%s' "$progress" "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
  fi
done || status=$?
[ "$status" -eq 0 ] || fail
# Warnings go to the log and stop nothing here. What printed one is removed
# from build/, so that test.sh compiles it again and fails on the warning.
scripts/check-warnings.sh "$log" build >>"$log" 2>&1 || true
cc -std=c99 -Wall -Wextra -pedantic -Iinclude examples/simulated_dc_servo.c \
  -Lbuild -lzorv_qv_native -Wl,-rpath,"$PWD/build" -o build/simulated_dc_servo >>"$log" 2>&1 || fail
echo " done."

echo "Running examples/simulated_dc_servo.c:"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
HOME="$home" TZ=UTC build/simulated_dc_servo
