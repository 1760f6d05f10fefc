#!/usr/bin/env bash
# Builds the libFuzzer programs in their own folder (clang with the fuzzer's coverage and the
# sanitizers) and runs each target for a fixed time, a few at once; prints per target the
# executions, the time, executions per second, the coverage reached and whether it found a fault.
#
#   fuzz/run_fuzzers.sh [build folder] [seconds per target] [targets...]
# FUZZ_PARALLEL fuzzers run at once (default 4), FUZZ_RUNS caps each target's executions
# (default: none), JOBS is the build's parallelism. With FUZZ_KEEP_GOING=1 a target keeps
# fuzzing after a fault (libFuzzer's fork mode with one worker) and saves every fault it meets;
# with FUZZ_BUILD_ONLY=1 the targets are built and not run, unoptimised and without debug
# information: that build only shows that the configuration compiles, and does so in half the time.
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build-fuzz}
seconds=${2:-60}
shift $(( $# > 2 ? 2 : $# ))
parallel=${FUZZ_PARALLEL:-4}
jobs=${JOBS:-3}

# No precompiled headers: clang's carry the checkout's folder, so with them the compiler cache
# would serve no other checkout.
build_type=RelWithDebInfo
[[ -n "${FUZZ_BUILD_ONLY:-}" ]] && build_type=None
if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=$build_type \
    -DCMAKE_CXX_COMPILER=clang++-14 -DQUARVEX_FUZZ=ON -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON \
    -DQUARVEX_BUILD_TESTS=OFF -DQUARVEX_BUILD_BENCH=OFF -DQUARVEX_CHECK_LAYERS=OFF || exit 1
fi
targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  mapfile -t targets < <(ls "$root/fuzz/corpus")
fi
cmake --build "$build" -j "$jobs" --target "${targets[@]/#/fuzz_}" || exit 1
[[ -n "${FUZZ_BUILD_ONLY:-}" ]] && exit 0

export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/fuzz/lsan.supp}
# Absolute, because libFuzzer saves a fault relative to the folder the target is in when it
# fails, and validation moves into the deck's folder.
results="$(cd "$build" && pwd)/fuzz-results"
mkdir -p "$results"

run_target() {
  local target=$1
  local corpus="$results/$target/corpus" artifacts="$results/$target/faults/"
  mkdir -p "$corpus" "$artifacts"
  local options=(-max_total_time="$seconds" -rss_limit_mb=2048 -timeout=5 -print_final_stats=1
    -artifact_prefix="$artifacts")
  [[ -n "${FUZZ_RUNS:-}" ]] && options+=(-runs="$FUZZ_RUNS")
  [[ -n "${FUZZ_KEEP_GOING:-}" ]] && options+=(-fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
  [[ -f "$root/fuzz/$target.dict" ]] && options+=(-dict="$root/fuzz/$target.dict")
  # New inputs go to the build folder; the seeds in the source tree are read only.
  local start=$SECONDS
  "$build/fuzz/fuzz_$target" "${options[@]}" "$corpus" "$root/fuzz/corpus/$target" \
    >"$results/$target/log" 2>&1
  echo $? >"$results/$target/status"
  echo $(( SECONDS - start )) >"$results/$target/seconds"
}

running=0
for target in "${targets[@]}"; do
  if (( running >= parallel )); then
    wait -n
    running=$(( running - 1 ))
  fi
  echo "fuzzing $target for ${seconds}s"
  run_target "$target" &
  running=$(( running + 1 ))
done
wait

printf '%-12s %12s %6s %8s %7s %7s  %s\n' target executions time exec/s cov ft result
failed=0
for target in "${targets[@]}"; do
  dir="$results/$target"
  # libFuzzer's last status line: "#<executions> ... cov: <n> ft: <n> ... exec/s[:] <n>".
  last=$(grep -E '^#[0-9]+' "$dir/log" | tail -1)
  executions=$(sed -n 's/^#\([0-9]*\).*/\1/p' <<<"$last")
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  time=$(cat "$dir/seconds")
  rate=$(( time > 0 ? ${executions:-0} / time : 0 ))
  faults=$(ls "$dir/faults" 2>/dev/null | tr '\n' ' ')
  result=ok
  if [[ -n "$faults" || "$(cat "$dir/status")" != 0 ]]; then
    result="FAULT: ${faults:-see log} ($(grep -m1 -E 'ERROR: |runtime error' "$dir/log"))"
    failed=1
  fi
  printf '%-12s %12s %5ss %8s %7s %7s  %s\n' "$target" "${executions:-?}" "$time" "$rate" "${cov:-?}" "${ft:-?}" "$result"
done
exit $failed
