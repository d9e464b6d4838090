#!/usr/bin/env bash
# Builds every test with warnings as errors under AddressSanitizer and
# UndefinedBehaviorSanitizer, then runs them all with CTest.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/test"

# What the tests need beyond a fresh machine: utf8proc and libical (Unicode normalisation
# and iCalendar, which the program itself needs), libvterm (a real terminal emulator), tmux,
# groff for checking the manual page, python3-icalendar as a second reader of the export,
# and for the sync through a real CalDAV server: Radicale, vdirsyncer, khal, and strace to
# kill a sync at each of its file operations.
needed=()
pkg-config --exists libutf8proc 2>/dev/null || needed+=(libutf8proc-dev)
pkg-config --exists vterm 2>/dev/null || needed+=(libvterm-dev)
pkg-config --exists libical 2>/dev/null || needed+=(libical-dev)
/usr/bin/python3 -c 'import icalendar' 2>/dev/null || needed+=(python3-icalendar)
command -v tmux >/dev/null || needed+=(tmux)
command -v groff >/dev/null || needed+=(groff-base)
command -v pkg-config >/dev/null || needed+=(pkg-config)
command -v radicale >/dev/null || needed+=(radicale)
command -v vdirsyncer >/dev/null || needed+=(vdirsyncer)
command -v khal >/dev/null || needed+=(khal)
command -v strace >/dev/null || needed+=(strace)
if ((${#needed[@]})); then
  if [ "$(id -u)" = 0 ]; then
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${needed[@]}" >/dev/null
  else
    echo "Please install: ${needed[*]} (e.g. sudo apt-get install ${needed[*]})" >&2
    exit 1
  fi
fi

# Fuzz the decoder, the message file, the line input and the text box for a bounded time.
"$root/scripts/fuzz.sh"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DBRINDLEMARK_TESTS=ON \
  -DBRINDLEMARK_SANITIZE=ON -DBRINDLEMARK_WERROR=ON -DBRINDLEMARK_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$build" && ctest --output-on-failure -j"$(nproc)" "$@"
