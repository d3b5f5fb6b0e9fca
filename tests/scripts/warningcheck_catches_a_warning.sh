#!/usr/bin/env bash
# The warning check of scripts/test.sh (scripts/check-warnings.sh) on the
# output of a real Ninja build: a compiler warning fails it and is named with
# the step that printed it; that step's object is removed, so the next build
# warns again; once mended, the output passes. And the trees the scripts
# configure, and the demo's own compile line, never make warnings errors.
#
# Usage: warningcheck_catches_a_warning.sh <checkout>
set -u
checkout=$1
check=$checkout/scripts/check-warnings.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed() { echo "$*"; exit 1; }

mkdir -p "$work/project"
cat >"$work/project/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.20)
project(warns C)
add_library(warns STATIC quiet.c loud.c)
target_compile_options(warns PRIVATE -Wall)
CMAKE
printf 'int quiet(void) { return 0; }\n' >"$work/project/quiet.c"
printf 'int loud(void) { int unused_in_loud; return 0; }\n' >"$work/project/loud.c"
tree=$work/tree
cmake -S "$work/project" -B "$tree" -G Ninja >/dev/null || failed "the small project did not configure"

build() {  # the output as test.sh keeps it
  cmake --build "$tree" >"$work/output.log" 2>&1 || failed "the small project did not build: $(cat "$work/output.log")"
}

build
"$check" "$work/output.log" "$tree" 2>"$work/report" && failed "a build output with a warning passed the check"
grep -q 'loud.c:1:[0-9]*: warning: unused variable .unused_in_loud.' "$work/report" ||
  failed "the warning is not named: $(cat "$work/report")"
grep -q 'Building C object CMakeFiles/warns.dir/loud.c.o' "$work/report" ||
  failed "the step that printed the warning is not named: $(cat "$work/report")"
grep -q 'quiet.c' "$work/report" && failed "a step without a warning is named: $(cat "$work/report")"
[ ! -e "$tree/CMakeFiles/warns.dir/loud.c.o" ] || failed "the warning's object was left in the tree"
[ -e "$tree/CMakeFiles/warns.dir/quiet.c.o" ] || failed "an object without a warning was removed"

# Built again without a change: the warning comes back.
build
"$check" "$work/output.log" "$tree" 2>/dev/null && failed "the second build passed the check with the warning unmended"

printf 'int loud(void) { return 0; }\n' >"$work/project/loud.c"
build
"$check" "$work/output.log" "$tree" 2>"$work/report" || failed "a build output without a warning failed: $(cat "$work/report")"

# The scripts: no -Werror in the commands of a tree configured as test.sh
# configures build/ (the demo configures it the same way), C programs,
# benchmarks and example included; none on the demo's compile line.
cd "$checkout" || failed "no checkout at $checkout"
# shellcheck source=/dev/null
source scripts/configure.sh
configure_tree "$work/library-tree" "${library_tree_options[@]}" -DZORV_BUILD_TESTS=ON -DZORV_BUILD_BENCHMARKS=ON \
  -DZORV_UNIT_TESTS=NONE >"$work/configure.log" 2>&1 || failed "the library tree did not configure: $(tail "$work/configure.log")"
commands=$work/library-tree/compile_commands.json
[ -s "$commands" ] || failed "the library tree wrote no compile commands"
grep -q "zorv_objects.dir" "$commands" && grep -q "simulated_dc_servo.c" "$commands" ||
  failed "the compile commands hold no library source or no example"
grep -q -- '-Werror' "$commands" && failed "a tree configured as the scripts configure it compiles with -Werror"
grep -v '^[[:space:]]*#' scripts/demo.sh scripts/test.sh scripts/configure.sh | grep -q -- '-Werror' &&
  failed "a script passes -Werror: $(grep -n -- '-Werror' scripts/demo.sh scripts/test.sh scripts/configure.sh)"
exit 0
