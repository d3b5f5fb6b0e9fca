# Sourced by scripts/demo.sh and scripts/test.sh, from the checkout's folder:
# how every build tree is configured, so that the demo's build/ and the one
# test.sh builds compile the library with the same commands (test.sh after
# the demo then compiles none of the library's objects again).
#
# ccache, when installed, is the launcher of both compilers (install-deps.sh
# installs it for the demo too: a launcher present in one tree and not in the
# other would make every command differ).
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

# The optimised library as users get it (build/). The demo and test.sh add
# only options that choose which other targets are built.
library_tree_options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)

# configure_tree DIR [cmake options...]: Ninja, the launcher, then the tree's
# own options. Warnings are not errors, so that a compiler newer than the
# project's does not stop a user's first build over a warning it has newly
# learnt; test.sh fails on any warning in its build output instead
# (scripts/check-warnings.sh). ZORV_WERROR is named, off, so that a tree
# configured with it before drops it.
configure_tree() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DZORV_WERROR=OFF "${launcher[@]}" "$@"
}
