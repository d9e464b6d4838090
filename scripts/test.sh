#!/usr/bin/env bash
# Builds every test with warnings as errors under AddressSanitizer and
# UndefinedBehaviorSanitizer, then runs them all with CTest.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/test"

# What the tests need beyond a fresh machine: utf8proc (Unicode normalisation, which the
# program itself needs), libvterm (a real terminal emulator), tmux, groff for checking the
# manual page, and strace for the order of the program's writes and file operations.
needed=()
pkg-config --exists libutf8proc 2>/dev/null || needed+=(libutf8proc-dev)
pkg-config --exists vterm 2>/dev/null || needed+=(libvterm-dev)
command -v tmux >/dev/null || needed+=(tmux)
command -v groff >/dev/null || needed+=(groff-base)
command -v strace >/dev/null || needed+=(strace)
command -v pkg-config >/dev/null || needed+=(pkg-config)
"$root/scripts/install-needed.sh" "${needed[@]}"

# Fuzz the decoder, the message file, the line input and the text box for a bounded time.
"$root/scripts/fuzz.sh"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DBRINDLEMARK_TESTS=ON \
  -DBRINDLEMARK_SANITIZE=ON -DBRINDLEMARK_WERROR=ON -DBRINDLEMARK_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$build" && ctest --output-on-failure -j"$(nproc)" "$@"
