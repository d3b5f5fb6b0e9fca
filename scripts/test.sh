#!/usr/bin/env bash
# Builds the library and runs every test twice: a plain optimised build, then
# a build under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
jobs=$(nproc)

configure_and_build() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DZORV_WERROR=ON "${launcher[@]}" "$@"
  cmake --build "$dir" -j "$jobs"
}

# Runs the test binary as a few parallel shards: a sanitized process is slow to
# start, so one process per test would spend most of the run starting up.
run_sharded() {
  local binary=$1 shards=$((jobs * 2)) failed=0 pids=() logs=()
  for ((i = 0; i < shards; i++)); do
    logs[i]=$(mktemp)
    GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$i "$binary" --gtest_brief=1 >"${logs[i]}" 2>&1 &
    pids[i]=$!
  done
  for ((i = 0; i < shards; i++)); do
    if ! wait "${pids[i]}"; then
      failed=1
      cat "${logs[i]}"
    fi
    rm -f "${logs[i]}"
  done
  return $failed
}

configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 300

configure_and_build build-sanitize -DCMAKE_BUILD_TYPE=Debug -DZORV_SANITIZE=ON -DZORV_BUILD_BENCHMARKS=OFF
run_sharded build-sanitize/tests/zorv_tests
echo "All tests passed (plain and sanitized builds)."
