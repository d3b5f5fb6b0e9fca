#!/usr/bin/env bash
# Builds the library and runs every test three times: a plain optimised build,
# a build under AddressSanitizer and UndefinedBehaviorSanitizer, and one under
# ThreadSanitizer. Then runs each fuzz target briefly from its seed corpus.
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
# The C programs and the symbol comparison, against the sanitized library.
ctest --test-dir build-sanitize --output-on-failure -L cinterface

configure_and_build build-tsan -DCMAKE_BUILD_TYPE=Debug -DZORV_TSAN=ON -DZORV_BUILD_BENCHMARKS=OFF
# A process with a race report exits non-zero, which fails its shard.
TSAN_OPTIONS="second_deadlock_stack=1" run_sharded build-tsan/tests/zorv_tests

# The fuzz targets: clang with libFuzzer, 20 s each from the seed corpus. New
# inputs go to a scratch folder, not into the repository.
cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}"
cmake --build build-fuzz -j "$jobs"
for target in packetfilter settingsimport transportstrings modulepackets; do
  scratch=$(mktemp -d)
  build-fuzz/${target}_fuzzer "$scratch" "fuzz/corpus/$target" -max_total_time=20 -print_final_stats=1 \
    -artifact_prefix="build-fuzz/${target}-" 2>&1 | tail -n 12
  status=${PIPESTATUS[0]}
  rm -rf "$scratch"
  if [ "$status" -ne 0 ]; then
    echo "Fuzz target $target failed; its input is in build-fuzz/${target}-*" >&2
    exit 1
  fi
done
echo "All tests passed (plain, sanitized and thread-sanitized builds; fuzz targets)."
