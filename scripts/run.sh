#!/usr/bin/env bash
# Builds Brindlemark (with what `cmake --install` and cpack install beside it) and runs it in
# the current directory (its CAL.MSG lives there).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/release"

# What the program needs beyond a fresh machine: utf8proc (Unicode normalisation of typed
# text), libical (iCalendar for the command line), libinih (the settings file), libtinfo
# (what the terminfo entry of TERM says), libxml2 (the HTML of other calendars' event
# descriptions), RE2 (search's patterns, matched in time linear in the text) and ICU (other
# scripts written in Latin).
needed=()
command -v pkg-config >/dev/null || needed+=(pkg-config)
pkg-config --exists libutf8proc 2>/dev/null || needed+=(libutf8proc-dev)
pkg-config --exists libical 2>/dev/null || needed+=(libical-dev)
pkg-config --exists inih 2>/dev/null || needed+=(libinih-dev)
pkg-config --exists tinfo 2>/dev/null || needed+=(libncurses-dev)
pkg-config --exists libxml-2.0 2>/dev/null || needed+=(libxml2-dev)
pkg-config --exists re2 2>/dev/null || needed+=(libre2-dev)
pkg-config --exists icu-i18n 2>/dev/null || needed+=(libicu-dev)
"$root/scripts/install-needed.sh" "${needed[@]}"

log="$build/build.log"
echo "building Brindlemark…" >&2
mkdir -p "$build"
if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release &&
       cmake --build "$build" --target brindlemark brindlemark_completions brindlemark_changelog brindlemark_man_page -j"$(nproc)"; } >"$log" 2>&1; then
  grep -E 'error:|warning:' "$log" | head -n 30 >&2 || true
  echo "the build failed; the whole output is in $log" >&2
  exit 1
fi
exec "$build/app/brindlemark" "$@"
