#!/usr/bin/env bash
# The first command for a new user: installs what building needs, builds the
# library if needed, then builds and runs examples/simulated_dc_servo.c, which
# homes a simulated DC servo stage and moves it to 1 mm through the C
# interface. The library writes its log files under a temporary HOME.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
fi
cmake --build build -j "$(nproc)" --target zorv_qv_native >/dev/null

cc -std=c99 -Wall -Wextra -pedantic-errors -Werror -Isrc/api examples/simulated_dc_servo.c \
  -Lbuild -lzorv_qv_native -Wl,-rpath,"$PWD/build" -o build/simulated_dc_servo

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
HOME="$home" TZ=UTC build/simulated_dc_servo
