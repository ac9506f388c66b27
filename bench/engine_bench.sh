#!/usr/bin/env bash
# Times quorvinconv against pdftotext -layout plus pdftoppm -r 150 on the same
# generated documents (1, 10 and 100 pages of ruled tables and of plain text)
# and prints the ratios and the engine's peak memory; then a page drawing one
# small form 100,000 times against pdftotext -layout alone.
#
#   bench/engine_bench.sh [BUILD_DIR]      (default: build)
#
# Target: engine time <= 1.5 x (pdftotext + pdftoppm), time linear in pages,
# memory flat in pages apart from the workbook; the form page no slower than
# pdftotext. Each figure is the best of RUNS runs (default 3).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${RUNS:-3}
engine="$build/quorvinconv"
cmake --build "$build" --target quorvinconv driver_pdf_gen >/dev/null
gen=$(find "$build" -name driver_pdf_gen -type f -perm -u+x | head -n1)
[[ -x $engine && -n $gen ]] || { echo "engine_bench: build quorvinconv and driver_pdf_gen first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# best_of CMD...: prints "seconds peak_kb" of the fastest of $runs runs
# (wall time in nanoseconds from date, peak resident memory from time).
best_of() {
    local best_t="" best_m="" t m start end
    for ((i = 0; i < runs; i++)); do
        start=$(date +%s%N)
        /usr/bin/time -f "%M" -o "$work/time" "$@" >/dev/null 2>&1 || { echo "engine_bench: failed: $*" >&2; exit 1; }
        end=$(date +%s%N)
        t=$(awk -v a="$start" -v b="$end" 'BEGIN{printf "%.4f", (b - a) / 1e9}')
        read -r m <"$work/time"
        if [[ -z $best_t ]] || awk "BEGIN{exit !($t < $best_t)}"; then best_t=$t; best_m=$m; fi
    done
    echo "$best_t $best_m"
}

printf "%-6s %5s | %9s %9s | %9s %9s | %6s | %8s %9s\n" kind pages engine_s per_page pdftotext_s pdftoppm_s ratio peak_MB xls_KB
for kind in ruled text; do
    for pages in 1 10 100; do
        pdf="$work/$kind-$pages.pdf"
        "$gen" bench "$kind" "$pages" "$pdf"
        read -r te me < <(best_of "$engine" --src="$pdf" --dest="$work/out.xls")
        read -r tt _ < <(best_of pdftotext -layout "$pdf" "$work/out.txt")
        read -r tp _ < <(best_of pdftoppm -r 150 "$pdf" "$work/page")
        rm -f "$work"/page*
        size=$(( $(stat -c %s "$work/out.xls") / 1024 ))
        awk -v k="$kind" -v n="$pages" -v te="$te" -v tt="$tt" -v tp="$tp" -v me="$me" -v sz="$size" 'BEGIN{
            ref = tt + tp; ratio = ref > 0 ? te / ref : 0;
            printf "%-6s %5d | %9.3f %9.4f | %9.3f %9.3f | %6.2f | %8.1f %9d\n", k, n, te, te / n, tt, tp, ratio, me / 1024, sz }'
    done
done
echo "ratio = engine / (pdftotext -layout + pdftoppm -r 150); target <= 1.5"

# The same page converted 100 times: the text layer is the same each time, so
# any growth of peak memory over the 1-page run is the workbook's.
"$gen" bench ruled 1 "$work/one.pdf"
pages=$(printf '1,%.0s' $(seq 100)); pages=${pages%,}
read -r t1 m1 < <(best_of "$engine" --src="$work/one.pdf" --dest="$work/out.xls")
read -r t100 m100 < <(best_of "$engine" --src="$work/one.pdf" --dest="$work/out.xls" --pages="$pages")
awk -v m1="$m1" -v m100="$m100" 'BEGIN{printf "ruled page 1 once: %.1f MB peak; 100 times (100 sheets): %.1f MB peak\n", m1 / 1024, m100 / 1024}'


# One page drawing a small form 100,000 times, the form's font made anew for
# every drawing, at one place and spread over 8 by 60 places: the engine
# (best of RUNS) against one run of pdftotext -layout, which is stopped after
# PDFTOTEXT_CAP seconds (default 600). Target: engine <= pdftotext.
cap=${PDFTOTEXT_CAP:-600}
printf "\n%-18s | %9s %8s | %11s\n" page engine_s peak_MB pdftotext_s
for place in same spread; do
    pdf="$work/form-$place.pdf"
    "$gen" form 100000 "$place" "$pdf"
    read -r te me < <(best_of "$engine" --src="$pdf" --dest="$work/out.xls")
    start=$(date +%s%N)
    if timeout "$cap" pdftotext -layout "$pdf" "$work/out.txt" 2>/dev/null; then
        tt=$(awk -v a="$start" -v b="$(date +%s%N)" 'BEGIN{printf "%.3f", (b - a) / 1e9}')
    else
        tt="over $cap"
    fi
    awk -v p="form-100000-$place" -v te="$te" -v me="$me" -v tt="$tt" 'BEGIN{printf "%-18s | %9.3f %8.1f | %11s\n", p, te, me / 1024, tt}'
done
