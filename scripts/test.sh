#!/usr/bin/env bash
# Runs every test: fuzzing, the tests built with warnings as errors under AddressSanitizer and
# UndefinedBehaviorSanitizer, a Release build with warnings as errors (some warnings only the
# optimiser sees), the same built with clang, warnings as errors, then CTest. One line tells
# each stage as it starts; the total time ends it.
#
#   ./scripts/test.sh                  everything, as CI runs it
#   ./scripts/test.sh --quick          no fuzzing, no Release or clang build, only the tests labelled
#                                      fast: all but the soak and the fault sweeps
#   FUZZ_SECONDS=0 ./scripts/test.sh   everything but the fuzzing (default: 20 s per target)
#   ./scripts/test.sh -R GoldenScreens further arguments go to ctest
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/test"
release="$root/build/release-werror"
clang="$root/build/clang-werror"
# Parallel jobs of the builds and of ctest: every core unless BRINDLEMARK_JOBS says fewer.
jobs="${BRINDLEMARK_JOBS:-$(nproc)}"
quick=0
if [ "${1:-}" = --quick ]; then
  quick=1
  shift
fi

started="$(date +%s%N)"
elapsed() { local ns=$(($(date +%s%N) - started)); printf '%d.%d' $((ns / 1000000000)) $((ns / 100000000 % 10)); }
stage() { printf '[%6s s] %s\n' "$(elapsed)" "$*"; }
# Runs a build step with its output in a log; on failure shows the errors and where the log is.
quietly() {
  local log="$1"
  shift
  mkdir -p "$(dirname "$log")"
  if ! "$@" >"$log" 2>&1; then
    grep -E 'error:|warning:' "$log" | head -n 30 >&2 || true
    echo "failed: $*; the whole output is in $log" >&2
    exit 1
  fi
}
# "2 min 40.3 s", or "38.5 s" under a minute.
spoken() { local s="${1%.*}"; ((s < 60)) && echo "$1 s" || echo "$((s / 60)) min $((s % 60)).${1#*.} s"; }
finish() {
  local status=$? total
  total="$(spoken "$(elapsed)")"
  if ((status == 0)); then
    echo "all passed in $total"
  else
    echo "FAILED after $total" >&2
  fi
}
trap finish EXIT

stage "checking what the tests need"

# What the tests need beyond a fresh machine: utf8proc, libical, libinih, libtinfo, libxml2 and
# ICU (Unicode normalisation, iCalendar, the settings file, the terminfo entries, the HTML of
# event descriptions and other scripts in Latin, which the program itself needs), RE2
# (search's patterns), libvterm (a real terminal emulator),
# tmux, GNU screen, groff for checking the
# manual page, python3-icalendar as a second reader of the export,
# strace for the order of the program's writes and file operations (and to kill a sync at
# each of them), for the sync through a real CalDAV server Radicale, vdirsyncer and khal, and
# calcurse, the other calendar the export and the import are tried with; clang, the second
# compiler.
needed=()
pkg-config --exists libutf8proc 2>/dev/null || needed+=(libutf8proc-dev)
pkg-config --exists vterm 2>/dev/null || needed+=(libvterm-dev)
pkg-config --exists libical 2>/dev/null || needed+=(libical-dev)
pkg-config --exists inih 2>/dev/null || needed+=(libinih-dev)
pkg-config --exists libxml-2.0 2>/dev/null || needed+=(libxml2-dev)
pkg-config --exists re2 2>/dev/null || needed+=(libre2-dev)
pkg-config --exists icu-i18n 2>/dev/null || needed+=(libicu-dev)
/usr/bin/python3 -c 'import icalendar' 2>/dev/null || needed+=(python3-icalendar)
command -v tmux >/dev/null || needed+=(tmux)
command -v screen >/dev/null || needed+=(screen)
[ -e /usr/share/i18n/locales/en_US ] || needed+=(locales)
pkg-config --exists tinfo 2>/dev/null || needed+=(libncurses-dev)
command -v groff >/dev/null || needed+=(groff-base)
command -v strace >/dev/null || needed+=(strace)
command -v pkg-config >/dev/null || needed+=(pkg-config)
command -v radicale >/dev/null || needed+=(radicale)
command -v vdirsyncer >/dev/null || needed+=(vdirsyncer)
command -v khal >/dev/null || needed+=(khal)
command -v calcurse >/dev/null || needed+=(calcurse)
command -v clang++ >/dev/null || needed+=(clang)
# bash (through bash-completion), zsh and fish complete the command line from the installed
# completions; dpkg-dev's dpkg-shlibdeps finds the Debian package's dependencies.
# (systemd-analyze, which checks the reminder's units, comes with systemd; without it that
# check is skipped.)
[ -e /usr/share/bash-completion/bash_completion ] || needed+=(bash-completion)
command -v zsh >/dev/null || needed+=(zsh)
command -v fish >/dev/null || needed+=(fish)
command -v dpkg-shlibdeps >/dev/null || needed+=(dpkg-dev)
((${#needed[@]} == 0)) || stage "installing ${needed[*]}"
"$root/scripts/install-needed.sh" "${needed[@]}"

# Fuzz the decoder, the message file, the line input, the text box, the iCalendar reader and
# the reading of a vdir's event files for a bounded time;
# fuzz.sh tells each target on a line of its own.
if ((quick)); then
  stage "fuzzing: skipped (--quick)"
else
  stage "fuzzing"
  "$root/scripts/fuzz.sh"
fi

stage "building the tests (Debug, sanitizers, warnings as errors)"
# For the layer check: the CMake file API's code model (each target's sources and include
# folders) and the link graph (every link, which the code model does not all show).
mkdir -p "$build/.cmake/api/v1/query"
touch "$build/.cmake/api/v1/query/codemodel-v2"
quietly "$build/configure.log" cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DBRINDLEMARK_TESTS=ON \
  -DBRINDLEMARK_SANITIZE=ON -DBRINDLEMARK_WERROR=ON -DBRINDLEMARK_BENCH=ON --graphviz="$build/link_graph/links.dot"
stage "checking the layers: each folder one library on its floor, each include within its target's links"
python3 "$root/scripts/check_layers.py" "$build"
quietly "$build/build.log" cmake --build "$build" -j"$jobs"

if ((quick)); then
  stage "building Release: skipped (--quick)"
else
  stage "building the program and the benchmarks (Release, warnings as errors)"
  quietly "$release/configure.log" cmake -S "$root" -B "$release" -DCMAKE_BUILD_TYPE=Release \
    -DBRINDLEMARK_WERROR=ON -DBRINDLEMARK_BENCH=ON
  quietly "$release/build.log" cmake --build "$release" -j"$jobs"
fi

# clang warns of things GCC does not (and the other way round): the program, the tests and the
# benchmarks compile with both, warnings as errors. The tests run once, in the GCC build above.
if ((quick)); then
  stage "building with clang: skipped (--quick)"
else
  stage "building the program, the tests and the benchmarks with clang (Debug, warnings as errors)"
  quietly "$clang/configure.log" env CXX=clang++ cmake -S "$root" -B "$clang" -DCMAKE_BUILD_TYPE=Debug \
    -DBRINDLEMARK_TESTS=ON -DBRINDLEMARK_WERROR=ON -DBRINDLEMARK_BENCH=ON
  quietly "$clang/build.log" cmake --build "$clang" -j"$jobs"
fi

labels=()
if ((quick)); then
  labels=(-L fast)
  stage "testing: the tests labelled fast"
else
  stage "testing: every test"
fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Passing tests stay off the screen; failures show with their output, then the summary.
(cd "$build" && ctest --output-on-failure -j"$jobs" "${labels[@]}" "$@") |
  grep -vE '^ *Start +[0-9]+: |^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed +[0-9.]+ sec$'

