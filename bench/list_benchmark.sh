#!/usr/bin/env bash
# The script list against separate runs: 20 small scripts (2 cards each) written as PNG images,
# once through one "/LIST" run and once through 20 runs of the program, each timed whole.
#
#   bench/list_benchmark.sh [BUILD_FOLDER]    (default: $QUARVEX_BENCH_BUILD, else build-rel)
#
# The Release program of the build folder is used as it is (build it first). RUNS sets how
# often each is timed (default 5); the median wall time of each is printed.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-${QUARVEX_BENCH_BUILD:-build-rel}}
[[ $build == /* ]] || build=$repo/$build
program=$build/src/app/quarvex
[[ -x $program ]] || { echo "list_benchmark: no program at $program" >&2; exit 1; }
runs=${RUNS:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

for i in $(seq -w 1 20); do
    printf 'CARDS=2\nCARDSIZE=2,3\nDPI=100\nRECTANGLE=,0,0,100%%,100%%,#000000,#FF00%s,0\nTEXT=,"card {\xc2\xa7}",0,0,100%%,100%%\n' \
        "$i" >"$work/s$i.txt"
done
(cd "$work" && ls s*.txt >list.txt)

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
time_runs() {
    for _ in $(seq "$runs"); do
        local start end
        start=$(date +%s.%N)
        "$@" >/dev/null 2>&1
        end=$(date +%s.%N)
        echo "$end - $start" | bc
    done | median
}
separate() {
    for script in "$work"/s*.txt; do "$program" "$script" /CREATEPNG /NOINISAVE; done
}

echo "one /LIST run of 20 scripts: $(time_runs "$program" /LIST /CREATEPNG /NOINISAVE "$work/list.txt") s"
echo "20 separate runs:            $(time_runs separate) s"
