#!/usr/bin/env bash
# The deck benchmark: a deck of 1,000 cards linked to a CSV table (10 shape lines and 3 TEXT
# lines a card, one of them fitted to its box), built by the Release program once for each
# output, under /usr/bin/time -v. Prints wall time, peak memory and what each run wrote, and the
# PNG run set against plain libpng writing the same card images.
#
#   bench/deck_benchmark.sh [BUILD_FOLDER]    (default: $QUARVEX_BENCH_BUILD, else build-rel)
#
# A build folder without a CMake cache is configured as a Release build; the program and the
# baseline are brought up to date in it. CARDS sets another card count (default 1000) and
# JOBS the build's parallel jobs.
#
# ART=1 times the card-art deck instead: 200 cards (CARDS) of 6 x 9 cm at 300 DPI, each drawing
# one of five 2400 x 3600 photo-like JPEG pictures into a 5 x 6 cm box and one TEXT line, built
# with /EXEC, /CREATEPNG and /CREATEPDF; beside it the same deck whose pictures are already the
# 591 x 709 pixels they are drawn at, and the ratio of the two.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-${QUARVEX_BENCH_BUILD:-build-rel}}
[[ $build == /* ]] || build=$repo/$build
art=${ART:-0}
[[ $art == 0 || $art == 1 ]] || { echo "deck_benchmark: ART must be 0 or 1" >&2; exit 1; }
cards=${CARDS:-$((art == 1 ? 200 : 1000))}
jobs=${JOBS:-$(nproc)}

fail() {
    echo "deck_benchmark: $*" >&2
    exit 1
}

[[ $cards =~ ^[1-9][0-9]{0,4}$ ]] || fail "CARDS must be a whole number from 1 to 99999"
[[ -x /usr/bin/time ]] || fail "/usr/bin/time is missing: install the Debian package time (bash scripts/install-deps.sh)"
command -v pdfinfo > /dev/null || fail "pdfinfo is missing: install the Debian package poppler-utils (bash scripts/install-deps.sh)"

if [[ ! -f $build/CMakeCache.txt ]]; then
    cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
fi
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
[[ $build_type == Release ]] || echo "deck_benchmark: warning: $build is a '$build_type' build, not Release" >&2
cmake --build "$build" -j "$jobs" --target quarvex deck_png_baseline deck_art_pictures > /dev/null
quarvex=$build/src/app/quarvex
baseline=$build/bench/deck_png_baseline
art_pictures=$build/bench/deck_art_pictures

work=$(mktemp -d "${TMPDIR:-/tmp}/quarvex-deck-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/deck" "$work/config"

# The table: one row a card. Every column is a label of the same name on its card.
write_table() {
    local kinds=(Harbour Market Tower Forest Mine Shrine Bridge Farm)
    local colors=("#4A6FA5" "#A54A4A" "#4AA56F" "#A5894A" "#7A4AA5" "#4AA5A0" "#A54A8C" "#6F7F3A")
    echo "Name,Kind,Value,Color,Rule"
    local i
    for ((i = 1; i <= cards; i++)); do
        local k=$((i % ${#kinds[@]}))
        local rule="Gain $((i % 5 + 1)) coins"
        # Every third rule is long enough that its fitted box has to shrink it.
        ((i % 3 == 0)) && rule="$rule and draw a card whenever a neighbouring ${kinds[k]} is built"
        echo "${kinds[k]} $i,${kinds[k]},$((i % 9 + 1)),${colors[k]},$rule"
    done
}

# The script: ten shape lines (the line and the polygon drawn as a thin rectangle and a rhombus,
# the shapes the engine draws), three with a gradient, and three TEXT lines, the second fitted.
write_script() {
    cat << 'SCRIPT'
LINK=deck.csv
CARDSIZE=6.3,8.8
DPI=300
[INK]=#1B2A41
[PAPER]=#F7F1E3
RECTANGLE=,0,0,100%,100%,[INK],#0B4F6C#9FD8E8@90,0
ROUNDRECT=,0.3,0.3,5.7,8.2,[COLOR],[PAPER],0.08,0.4,0.4,R
ELLIPSE=,1.65,1.5,3,3,[INK],#FFFFFF#C8D8E8@45,0.05
CIRCLE=,2.65,2.5,1,1,[INK],[PAPER],0.03
RECTANGLE=,0.6,5.2,5.1,0.05,[INK],[INK],0
RECTANGLE=,0.6,6.6,{[VALUE]*0.5},0.5,[INK],#E8B040#F7F1E3@0,0.03
RHOMBUS=,0.2,6.5,0.4,0.7,[INK],[PAPER],0.03
RHOMBUS=,5.7,6.5,0.4,0.7,[INK],[COLOR],0.03
ELLIPSE=,4.6,0.5,1,1,[INK],[COLOR],0.03
ROUNDRECT=,0.6,7.4,5.1,0.9,[INK],EMPTY,0.03,0.2,0.2,R
FONT=Arial,16,TB,[INK]
TEXT=,[NAME],0.5,0.6,5.3,0.8,CENTER,CENTER
FONT=Arial,14,TF,[INK]
TEXT=,[RULE],0.6,5.4,5.1,1.1,CENTER,CENTER
FONT=Arial,12,T,[INK]
TEXT=,"[KIND] - [VALUE]",0.6,7.4,5.1,0.9,CENTER,CENTER
SCRIPT
}


# Seconds from /usr/bin/time's "h:mm:ss" or "m:ss.ss".
wall_seconds() {
    awk -F': ' '/Elapsed \(wall clock\) time/ { print $NF }' "$1" \
        | awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; printf "%.2f", s }'
}
cpu_seconds() {
    awk -F': ' '/(User|System) time \(seconds\)/ { s += $NF } END { printf "%.2f", s }' "$1"
}
peak_mib() {
    sed -n 's/^.*Maximum resident set size (kbytes): //p' "$1" | awk '{ printf "%.0f", $1 / 1024 }'
}
folder_bytes() {
    find "$1" -type f -printf '%s\n' | awk '{ s += $1 } END { printf "%d", s }'
}

# One run of the program: the deck with the given switch, its files in their own folder, its
# settings in a folder of the run's own, without a display.
run_quarvex() {
    local name=$1 switch=$2 deck=${3:-$work/deck}
    mkdir -p "$work/out-$name"
    if ! env XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=offscreen \
        /usr/bin/time -v -o "$work/time-$name.txt" \
        "$quarvex" "$deck/deck.txt" "$switch" /NOINISAVE "/OUTPUT=$work/out-$name/" \
        > "$work/log-$name.txt" 2>&1; then
        cat "$work/log-$name.txt" >&2
        fail "the $switch run failed"
    fi
}

# Milliseconds a card of a number of seconds.
per_card_ms() {
    awk -v s="$1" -v n="$cards" 'BEGIN { printf "%.1f", s * 1000 / n }'
}

# The card-art deck: its table names one of five pictures a card; the full-size deck and the
# pre-sized one differ only in their pictures.
if [[ $art == 1 ]]; then
    write_art_deck() {
        local folder=$1 width=$2 height=$3 i
        mkdir -p "$folder"
        "$art_pictures" "$folder" 5 "$width" "$height" || fail "the pictures were not written"
        {
            echo "Name,Art"
            for ((i = 1; i <= cards; i++)); do
                echo "Card $i,art$((i % 5 + 1)).jpg"
            done
        } > "$folder/deck.csv"
        cat > "$folder/deck.txt" << 'SCRIPT'
LINK=deck.csv
CARDSIZE=6,9
DPI=300
RECTANGLE=,0,0,100%,100%,#1B2A41,#F7F1E3,0
IMAGE=,[ART],0.5,0.5,5,6
FONT=Arial,16,TB,#1B2A41
TEXT=,[NAME],0.5,7,5,1.2,CENTER,CENTER
SCRIPT
    }
    write_art_deck "$work/art" 2400 3600
    write_art_deck "$work/art-sized" 591 709
    echo "Deck: $cards cards of 6 x 9 cm at 300 DPI, each with one of five 2400 x 3600 JPEG pictures"
    echo "drawn into a 5 x 6 cm box (591 x 709 pixels) and one TEXT line; the control deck's"
    echo "pictures are 591 x 709 already."
    echo "Program: $quarvex ($build_type); $(nproc) cores; load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"
    echo
    run_quarvex art-exec /EXEC "$work/art"
    run_quarvex art-png /CREATEPNG "$work/art"
    run_quarvex art-pdf /CREATEPDF "$work/art"
    run_quarvex sized-exec /EXEC "$work/art-sized"
    run_quarvex sized-png /CREATEPNG "$work/art-sized"
    png_files=$(find "$work/out-art-png" -name '*.png' | wc -l)
    [[ $png_files -eq $cards ]] || fail "the PNG run wrote $png_files files, not $cards"
    line_format='%-24s %9s %9s %12s %12s %15s\n'
    printf "$line_format" run "wall (s)" "CPU (s)" "wall ms/card" "CPU ms/card" "peak RSS (MiB)"
    for run in art-exec art-png art-pdf sized-exec sized-png; do
        wall=$(wall_seconds "$work/time-$run.txt")
        cpu=$(cpu_seconds "$work/time-$run.txt")
        printf "$line_format" "$run" "$wall" "$cpu" "$(per_card_ms "$wall")" "$(per_card_ms "$cpu")" \
            "$(peak_mib "$work/time-$run.txt")"
    done
    echo
    awk -v a="$(wall_seconds "$work/time-art-exec.txt")" -v b="$(wall_seconds "$work/time-sized-exec.txt")" \
        -v c="$(wall_seconds "$work/time-art-png.txt")" -v d="$(wall_seconds "$work/time-sized-png.txt")" 'BEGIN {
        printf "full-size pictures / pre-sized pictures, /EXEC wall time:      %.2f\n", a / b
        printf "full-size pictures / pre-sized pictures, /CREATEPNG wall time: %.2f\n", c / d
    }'
    exit 0
fi

write_table > "$work/deck/deck.csv"
write_script > "$work/deck/deck.txt"

echo "Deck: $cards cards of 6.3 x 8.8 cm at 300 DPI from a linked CSV; 10 shape lines and 3 TEXT lines a card"
echo "Program: $quarvex ($build_type); $(nproc) cores; load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"
echo

run_quarvex exec /EXEC
run_quarvex png /CREATEPNG
run_quarvex pdf /CREATEPDF

png_files=$(find "$work/out-png" -name '*.png' | wc -l)
[[ $png_files -eq $cards ]] || fail "the PNG run wrote $png_files files, not $cards"
pdf_file=$(find "$work/out-pdf" -name '*.pdf' | head -n 1)
[[ -n $pdf_file ]] || fail "the PDF run wrote no PDF"
pdf_pages=$(pdfinfo "$pdf_file" | sed -n 's/^Pages: *//p')

baseline_out=$("$baseline" "$work/out-png")
baseline_seconds=$(sed -n 's/^encode_seconds //p' <<< "$baseline_out")
baseline_bytes=$(sed -n 's/^bytes //p' <<< "$baseline_out")
baseline_decode=$(sed -n 's/^decode_seconds //p' <<< "$baseline_out")

line_format='%-18s %9s %9s %12s %12s %15s %12s %10s\n'
printf "$line_format" output "wall (s)" "CPU (s)" "wall ms/card" "CPU ms/card" "peak RSS (MiB)" files/pages bytes
row() {
    local wall cpu
    wall=$(wall_seconds "$work/time-$2.txt")
    cpu=$(cpu_seconds "$work/time-$2.txt")
    printf "$line_format" "$1" "$wall" "$cpu" "$(per_card_ms "$wall")" "$(per_card_ms "$cpu")" \
        "$(peak_mib "$work/time-$2.txt")" "$3" "$4"
}
row "none (/EXEC)" exec "-" 0
row "PNG (/CREATEPNG)" png "$png_files files" "$(folder_bytes "$work/out-png")"
row "PDF (/CREATEPDF)" pdf "$pdf_pages pages" "$(folder_bytes "$work/out-pdf")"
printf "$line_format" "libpng only" "$baseline_seconds" "-" "$(per_card_ms "$baseline_seconds")" "-" "-" \
    "$png_files files" "$baseline_bytes"
echo

png_seconds=$(wall_seconds "$work/time-png.txt")
exec_seconds=$(wall_seconds "$work/time-exec.txt")
awk -v png="$png_seconds" -v base="$exec_seconds" -v lib="$baseline_seconds" 'BEGIN {
    printf "quarvex PNG run wall time / libpng-only encoding time: %.2f\n", png / lib
    printf "(PNG run - /EXEC run) / libpng-only encoding time:     %.2f\n", (png - base) / lib
}'
echo "Decoding the same files with Qt and converting them to RGBA took $baseline_decode s (not in the figures above)."
cat << 'NOTE'

What the numbers hold:
- CPU: user and system time of the run, all its threads and child processes together.
- ms/card: the run's seconds over the number of cards, the start of the program included; the
  /EXEC run's CPU ms/card is the build's cost of a card on one core.
- Each program run: start of the program and its windows (offscreen), the start timer's second,
  loading the script and the table, validation, the build of every card into the card store,
  then the output (none, the PNG files, or the PDF), and the end of the program.
- libpng only: each card image written by the PNG run, decoded and converted to RGBA untimed,
  then encoded by plain libpng at its default settings and written to a file, one after
  another on one thread; only the encoding and writing are timed.
- The second ratio takes the /EXEC run (everything but the output) off the PNG run: what is
  left is the PNG output itself, reading each card back from the card store included.
NOTE
