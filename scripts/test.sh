#!/usr/bin/env bash
# Builds the library and runs every test, each in the tree where it finds most:
#   build           the optimised library as users get it (g++), with the
#                   benchmarks, the C programs and the example: the C interface
#                   tests, the example's real-time session and the layer checks;
#   build-sanitize  every GoogleTest test and the C programs under
#                   AddressSanitizer and UndefinedBehaviorSanitizer (clang), and
#                   the libFuzzer targets, linked from the same objects;
#   build-tsan      the tests that exercise threads (tests/CMakeLists.txt says
#                   which) and the C programs under ThreadSanitizer (g++: the
#                   tests replace operator new, which clang's static runtime
#                   defines too);
# then runs each fuzz target briefly from its seed corpus. A warning in any
# tree's build fails the run (scripts/check-warnings.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

source scripts/configure.sh
jobs=$(nproc)

# Builds a tree, its output shown as it comes and kept in the tree, then fails
# on any warning in it (the trees compile without -Werror, see
# scripts/check-warnings.sh).
configure_and_build() {
  local dir=$1; shift
  configure_tree "$dir" "$@"
  cmake --build "$dir" -j "$jobs" 2>&1 | tee "$dir/build-output.log"
  scripts/check-warnings.sh "$dir/build-output.log" "$dir"
}

# Each tree's counts, printed once its tests have run: "ran N, passed N,
# skipped N" for its GoogleTest binary and for its CTest run.
summary=()

# Runs the test binary as a few parallel shards: a sanitized process is slow to
# start, so one process per test would spend most of the run starting up.
# Sets gtest_counts to the totals over the shards.
run_sharded() {
  local binary=$1 shards=$((jobs * 2)) failed=0 pids=() logs=() ran=0 passed=0 skipped=0 n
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
    # GoogleTest's closing lines: "[==========] N tests from M test suites
    # ran.", "[  PASSED  ] N tests." and, when some were, "[  SKIPPED ] N tests".
    n=$(sed -n 's/^\[==========\] \([0-9]*\) tests\? from .* ran\..*/\1/p' "${logs[i]}" | tail -n 1)
    ran=$((ran + ${n:-0}))
    n=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\..*/\1/p' "${logs[i]}" | tail -n 1)
    passed=$((passed + ${n:-0}))
    n=$(sed -n 's/^\[  SKIPPED \] \([0-9]*\) tests\?.*/\1/p' "${logs[i]}" | tail -n 1)
    skipped=$((skipped + ${n:-0}))
    rm -f "${logs[i]}"
  done
  gtest_counts="GoogleTest ran $ran, passed $passed, skipped $skipped"
  return $failed
}

# Runs ctest with the given arguments, its output shown as it comes, and sets
# ctest_counts from its summary ("N tests failed out of T") and its list of
# tests that did not run because they skipped.
run_ctest() {
  local output status total failed skipped
  output=$(mktemp)
  status=0
  ctest --output-on-failure --no-tests=error -j "$jobs" "$@" 2>&1 | tee "$output" || status=$?
  total=$(sed -n 's/.* tests\? failed out of \([0-9]*\).*/\1/p' "$output" | tail -n 1)
  failed=$(sed -n 's/.* \([0-9]*\) tests\? failed out of .*/\1/p' "$output" | tail -n 1)
  skipped=$(grep -c '(Skipped)$' "$output" || true)
  rm -f "$output"
  total=${total:-0}
  failed=${failed:-0}
  ctest_counts="CTest ran $total, passed $((total - failed - skipped)), skipped $skipped"
  return $status
}

# The sanitized trees: line tables only (enough for every report's stack),
# the library unoptimised and the tests at -O1.
sanitized=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1 -DZORV_BUILD_BENCHMARKS=OFF)
clang=(-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang)

# The demo may have configured this tree for the library alone.
configure_and_build build "${library_tree_options[@]}" -DZORV_BUILD_TESTS=ON -DZORV_BUILD_BENCHMARKS=ON \
  -DZORV_UNIT_TESTS=NONE
run_ctest --test-dir build --timeout 300
summary+=("build: $ctest_counts")
echo "${summary[-1]}"

configure_and_build build-sanitize "${sanitized[@]}" "${clang[@]}" -DZORV_SANITIZE=ON -DZORV_BUILD_FUZZERS=ON
run_sharded build-sanitize/tests/zorv_tests
# The C programs and the symbol comparison, against the sanitized library.
run_ctest --test-dir build-sanitize -L cinterface
summary+=("build-sanitize: $gtest_counts; $ctest_counts")
echo "${summary[-1]}"

configure_and_build build-tsan "${sanitized[@]}" -DZORV_TSAN=ON -DZORV_UNIT_TESTS=THREADS
# A process with a race report exits non-zero, which fails its shard. The
# suppressions cover the test fakes' own locks alone.
export TSAN_OPTIONS="second_deadlock_stack=1 suppressions=$PWD/tests/support/tsan.supp"
run_sharded build-tsan/tests/zorv_tests
run_ctest --test-dir build-tsan -L cinterface
unset TSAN_OPTIONS
summary+=("build-tsan: $gtest_counts; $ctest_counts")
echo "${summary[-1]}"

# The fuzz targets: 20 s each from the seed corpus. New inputs go to a scratch
# folder, not into the repository.
for target in packetfilter settingsimport transportstrings modulepackets; do
  scratch=$(mktemp -d)
  build-sanitize/fuzz/${target}_fuzzer "$scratch" "fuzz/corpus/$target" -max_total_time=20 -print_final_stats=1 \
    -artifact_prefix="build-sanitize/fuzz/${target}-" 2>&1 | tail -n 12
  status=${PIPESTATUS[0]}
  rm -rf "$scratch"
  if [ "$status" -ne 0 ]; then
    echo "Fuzz target $target failed; its input is in build-sanitize/fuzz/${target}-*" >&2
    exit 1
  fi
done
printf '%s\n' "${summary[@]}"
echo "All tests passed (plain, sanitized and thread-sanitized builds; fuzz targets)."
