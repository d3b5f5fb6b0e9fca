#!/usr/bin/env bash
# Installs what building and testing the library needs on a Debian machine;
# with the argument "library", only what building the library and the example
# needs (scripts/demo.sh), with ccache, so that the demo's tree is configured
# as test.sh configures it (scripts/configure.sh).
set -euo pipefail

if [ "${1:-}" = "library" ]; then
  packages=(cmake g++ ninja-build ccache nlohmann-json3-dev)
else
  # clang and its runtime libraries build the sanitized trees and the
  # libFuzzer targets under fuzz/.
  packages=(cmake g++ ninja-build ccache pkg-config
            libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
            clang libclang-rt-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
