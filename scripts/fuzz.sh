#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under AddressSanitizer and UndefinedBehaviorSanitizer
# and runs each for a bounded time, seeded from its corpus in tests/fuzz/corpus/<target>/
# (which holds every input that once crashed). New inputs go to a temporary directory, so
# the repository is never changed. Exits non-zero when any target finds a crash.
#
#   scripts/fuzz.sh                  every target, FUZZ_SECONDS (default 20) each
#   FUZZ_SECONDS=600 scripts/fuzz.sh text_box   one target for longer
#   FUZZ_SECONDS=0 scripts/fuzz.sh   no fuzzing at all
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/fuzz"
seconds="${FUZZ_SECONDS:-20}"
targets=("$@")
((${#targets[@]})) || targets=(key_decoder message_file line_input text_box ics_reader vdir_events)
if ! [[ "$seconds" =~ ^[0-9]+$ ]]; then
  echo "fuzz: FUZZ_SECONDS must be a whole number of seconds, not '$seconds'" >&2
  exit 1
fi
if ((seconds == 0)); then
  echo "fuzz: skipped (FUZZ_SECONDS=0)"
  exit 0
fi

# What fuzzing needs beyond a fresh machine: clang with its sanitizer and libFuzzer runtimes.
fuzzer_links() {
  command -v clang++ >/dev/null &&
    printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' |
    clang++ -x c++ -fsanitize=fuzzer,address,undefined - -o /dev/null 2>/dev/null
}
if ! fuzzer_links; then
  if [ "$(id -u)" = 0 ]; then
    echo "fuzz: installing clang libclang-rt-dev"
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq clang libclang-rt-dev >/dev/null
  else
    echo "Please install clang and its runtimes (e.g. sudo apt-get install clang libclang-rt-dev)" >&2
    exit 1
  fi
fi

echo "fuzz: building ${targets[*]} with clang"
mkdir -p "$build"
if ! { CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRINDLEMARK_FUZZ=ON \
         -DBRINDLEMARK_SANITIZE=ON -DBRINDLEMARK_WERROR=OFF &&
       cmake --build "$build" -j"$(nproc)" --target "${targets[@]/%/_fuzz}"; } >"$build/build.log" 2>&1; then
  grep -E 'error|Error' "$build/build.log" | head -n 20 >&2
  echo "fuzz: the build failed, see $build/build.log" >&2
  exit 1
fi

# Scratch space on a memory file system when there is one: the store target writes a file per input.
scratch_parent=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch_parent=/dev/shm
scratch="$(mktemp -d "$scratch_parent/brindlemark-fuzz.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
export TMPDIR="$scratch"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

failed=0
for target in "${targets[@]}"; do
  found="$scratch/$target-new"
  crashes="$scratch/$target-crashes"
  log="$scratch/$target.log"
  mkdir -p "$found" "$crashes"
  printf 'fuzz %s for %ss: ' "$target" "$seconds"
  if "$build/tests/fuzz/${target}_fuzz" "$found" "$root/tests/fuzz/corpus/$target" -artifact_prefix="$crashes/" \
      -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=4096 -timeout=10 -print_final_stats=1 >"$log" 2>&1; then
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)"
    cover="$(grep -o 'cov: [0-9]*' "$log" | tail -n1)"
    echo "ok, ${runs:-?} inputs, ${cover:-cov: ?}, $(ls "$found" | wc -l) new inputs (not kept)"
  else
    failed=1
    echo "FAILED"
    grep -E 'broken rule|ERROR|runtime error|Assertion|SUMMARY| in (bm::|LLVMFuzzerTestOneInput)' "$log" | head -n 30 | sed 's/^/  /'
    # The failing input outlives the scratch space: add it to the corpus once it is fixed.
    for crash in "$crashes"/*; do
      [ -f "$crash" ] || continue
      cp "$crash" "$build/" && echo "  input kept as $build/$(basename "$crash")"
    done
  fi
done
exit "$failed"
