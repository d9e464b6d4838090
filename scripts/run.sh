#!/usr/bin/env bash
# Builds Brindlemark and runs it in the current directory (its CAL.MSG lives there).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/release"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target brindlemark -j"$(nproc)" >/dev/null
exec "$build/shell/brindlemark" "$@"
