#!/usr/bin/env bash
# Pages that cost far more than their text (tests/support/page_cost_fixtures.h):
# 20 pages sharing a 2,500 x 2,500 JPEG 2000 scan, a page whose inline image
# declares 100,000 x 100,000 pixels, a page of 64 MiB of junk after its text,
# and 3 pages holding a declared-huge inline image beside JPEG 2000 images
# reached in every way. The engine against pdftotext on each (pdftotext -q
# for the junk, as quiet as the engine); the figures are medians over RUNS
# rounds (default 5) of wall time.
#
#   bench/page_cost_bench.sh [BUILD_DIR] [OTHER_ENGINE]
#
# Targets: the scans within about 5 x pdftotext, the declared-huge image
# within 0.1 s, the junk within about 3 x pdftotext -q. pdftotext itself
# reads every byte a declared-huge inline image declares, so for the pages
# holding one, and for OTHER_ENGINE (say, a build of the branch point), each
# run is stopped after CAP seconds (default 60).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
other=${2:-}
runs=${RUNS:-5}
cap=${CAP:-60}
engine="$build/quorvinconv"
cmake --build "$build" --target quorvinconv driver_pdf_gen >/dev/null
gen=$(find "$build" -name driver_pdf_gen -type f -perm -u+x | head -n1)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$gen" costly "$work"

# once NAME CMD...: appends "NAME wall" to $work/times ("NAME over" past the cap)
once() {
    local name=$1 start end
    shift
    start=$(date +%s%N)
    if timeout "$cap" "$@" >/dev/null 2>&1; then
        end=$(date +%s%N)
        awk -v n="$name" -v a="$start" -v b="$end" 'BEGIN{printf "%s %.4f\n", n, (b - a) / 1e9}' >>"$work/times"
    else
        echo "$name over" >>"$work/times"
    fi
}

median() {
    awk -v n="$1" '$1 == n {print $2}' "$work/times" | sort -g |
        awk '{v[NR] = $1} END{if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}

docs=(jpx-pages inline-declared-huge junk-content jpx-beside-inline)
: >"$work/times"
for ((r = 0; r < runs; r++)); do
    for doc in "${docs[@]}"; do
        once "engine-$doc" "$engine" --src="$work/$doc.pdf" --dest="$work/out.xls"
        [[ -n $other ]] && once "other-$doc" "$other" --src="$work/$doc.pdf" --dest="$work/out.xls"
        quiet=$([[ $doc == junk-content ]] && echo -q || true)
        once "pdftotext-$doc" pdftotext $quiet "$work/$doc.pdf" "$work/out.txt"
    done
done

echo "medians of $runs rounds on $(nproc) cores (a run past $cap s counts as over); load average $(cut -d' ' -f1-3 /proc/loadavg)"
printf "%-22s %10s %10s %12s %10s\n" document engine_s other_s pdftotext_s ratio
for doc in "${docs[@]}"; do
    e=$(median "engine-$doc") t=$(median "pdftotext-$doc")
    o=$([[ -n $other ]] && median "other-$doc" || echo "-")
    awk -v d="$doc" -v e="$e" -v o="$o" -v t="$t" 'BEGIN{
        ratio = (t + 0 > 0 && e + 0 > 0) ? sprintf("%.1f x", e / t) : "-";
        printf "%-22s %10s %10s %12s %10s\n", d, e, o, t, ratio }'
done
echo "ratio = engine / pdftotext (-q for the junk); targets: jpx-pages <= 5 x, junk-content <= 3 x, inline-declared-huge <= 0.1 s"
