#!/usr/bin/env bash
# What the rule pass costs, measured side by side in one run:
#   - a 100-page document of ruled tables: the engine against pdftotext
#     -layout plus pdftoppm -r 150 on the same file (target: at most 0.25 x);
#   - a 20-page scanned document, one 200-dpi JPEG and a line of text a page
#     (the JPEG is pdftoppm's picture of a page of text): the engine against
#     pdftotext -layout alone (target: at most 5 x);
#   - a page with a ruled table that also draws a full-page isolated
#     transparency group holding one rule 1,000 times, against the same page
#     drawing it once (target: at most 3 x);
#   - the heavy page of a thousand finely dashed strokes beside its table,
#     against the same page without them.
# Each round runs every command once, one after the other, so that the
# machine's load falls on all of them alike; the figures are medians over
# RUNS rounds (default 7) of wall time and of CPU time (user + system), with
# peak resident memory, and the load average before and after.
#
#   bench/raster_pass_bench.sh [BUILD_DIR] [OTHER_ENGINE]
#
# OTHER_ENGINE, a second quorvinconv (say, a build of the branch point), is
# timed in the same rounds. CALLGRIND=1 adds the engines' instruction counts
# (valgrind), which a busy machine does not blur.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
other=${2:-}
runs=${RUNS:-7}
engine="$build/quorvinconv"
cmake --build "$build" --target quorvinconv driver_pdf_gen >/dev/null
gen=$(find "$build" -name driver_pdf_gen -type f -perm -u+x | head -n1)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$gen" bench ruled 100 "$work/ruled.pdf"
"$gen" bench text 1 "$work/one.pdf"
pdftoppm -r 200 -jpeg -singlefile "$work/one.pdf" "$work/scan"
"$gen" scanned 20 "$work/scan.jpg" "$work/scanned.pdf"
"$gen" groups 1 "$work/groups-1.pdf"
"$gen" groups 1000 "$work/groups-1000.pdf"
mkdir "$work/heavy"
"$gen" heavy "$work/heavy"

# once NAME CMD...: appends "NAME wall cpu peak_kb" to $work/times
once() {
    local name=$1 start end
    shift
    start=$(date +%s%N)
    /usr/bin/time -f "%U %S %M" -o "$work/time" "$@" >/dev/null 2>&1 || { echo "raster_pass_bench: failed: $*" >&2; exit 1; }
    end=$(date +%s%N)
    read -r user sys peak <"$work/time"
    awk -v n="$name" -v a="$start" -v b="$end" -v u="$user" -v s="$sys" -v m="$peak" \
        'BEGIN{printf "%s %.4f %.2f %d\n", n, (b - a) / 1e9, u + s, m}' >>"$work/times"
}

# median NAME FIELD: the median of one column (2 wall, 3 cpu, 4 peak) over the rounds
median() {
    awk -v n="$1" -v f="$2" '$1 == n {print $f}' "$work/times" | sort -g |
        awk '{v[NR] = $1} END{if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
: >"$work/times"
for ((r = 0; r < runs; r++)); do
    once engine-ruled "$engine" --src="$work/ruled.pdf" --dest="$work/out.xls"
    [[ -n $other ]] && once other-ruled "$other" --src="$work/ruled.pdf" --dest="$work/out.xls"
    once pdftotext-ruled pdftotext -layout "$work/ruled.pdf" "$work/out.txt"
    once pdftoppm-ruled pdftoppm -r 150 "$work/ruled.pdf" "$work/page"
    rm -f "$work"/page*
    once engine-scanned "$engine" --src="$work/scanned.pdf" --dest="$work/out.xls"
    [[ -n $other ]] && once other-scanned "$other" --src="$work/scanned.pdf" --dest="$work/out.xls"
    once pdftotext-scanned pdftotext -layout "$work/scanned.pdf" "$work/out.txt"
    for doc in groups-1 groups-1000; do
        once "engine-$doc" "$engine" --src="$work/$doc.pdf" --dest="$work/out.xls"
        [[ -n $other ]] && once "other-$doc" "$other" --src="$work/$doc.pdf" --dest="$work/out.xls"
    done
    for doc in dashed-strokes dashed-strokes-twin; do
        once "engine-$doc" "$engine" --src="$work/heavy/$doc.pdf" --dest="$work/out.xls"
        [[ -n $other ]] && once "other-$doc" "$other" --src="$work/heavy/$doc.pdf" --dest="$work/out.xls"
    done
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

echo "medians of $runs rounds on $(nproc) cores; load average before: $load_before, after: $load_after"
printf "%-26s %9s %9s %9s\n" command wall_s cpu_s peak_MB
for name in engine-ruled other-ruled pdftotext-ruled pdftoppm-ruled engine-scanned other-scanned pdftotext-scanned \
    engine-groups-1 other-groups-1 engine-groups-1000 other-groups-1000 \
    engine-dashed-strokes other-dashed-strokes engine-dashed-strokes-twin other-dashed-strokes-twin; do
    grep -q "^$name " "$work/times" || continue
    awk -v n="$name" -v w="$(median "$name" 2)" -v c="$(median "$name" 3)" -v m="$(median "$name" 4)" \
        'BEGIN{printf "%-26s %9.3f %9.2f %9.1f\n", n, w, c, m / 1024}'
done
ratios() {
    local who=$1
    awk -v e="$(median "$who-ruled" 2)" -v t="$(median pdftotext-ruled 2)" -v p="$(median pdftoppm-ruled 2)" \
        -v es="$(median "$who-scanned" 2)" -v ts="$(median pdftotext-scanned 2)" -v w="$who" \
        'BEGIN{printf "%s: ruled %.3f x (pdftotext + pdftoppm), target <= 0.25; scanned %.1f x pdftotext, target <= 5\n", w, e / (t + p), es / ts}'
    awk -v g1="$(median "$who-groups-1" 2)" -v g1000="$(median "$who-groups-1000" 2)" -v c1="$(median "$who-groups-1" 3)" \
        -v c1000="$(median "$who-groups-1000" 3)" -v d="$(median "$who-dashed-strokes" 2)" -v dt="$(median "$who-dashed-strokes-twin" 2)" -v w="$who" \
        'BEGIN{printf "%s: 1,000 groups %.1f x one group (cpu %.1f x), target <= 3; dashed strokes %.1f x the page without them\n", w, g1000 / g1, c1000 / (c1 > 0 ? c1 : 0.01), d / dt}'
}
ratios engine
[[ -n $other ]] && ratios other

if [[ ${CALLGRIND:-} == 1 ]]; then
    count() { valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null | awk '/Collected/{print $NF}'; }
    for doc in ruled scanned; do
        echo "instructions, $doc: engine $(count "$engine" --src="$work/$doc.pdf" --dest="$work/out.xls")" \
            "${other:+other $(count "$other" --src="$work/$doc.pdf" --dest="$work/out.xls")}"
    done
fi
