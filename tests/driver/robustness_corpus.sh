#!/usr/bin/env bash
# Runs quorvinconv over the whole damaged-document corpus (truncations and
# byte overwrites of the test fixtures at many offsets). Every run must end
# with a workbook, with no file and no output (a document left without
# pages), or with the cannot-read message, within the time limit; a crash,
# an abort, a hang or any other output is a failure. The hostile inputs
# ("hostile-*", with their passwords from "*.pswd") must end with a workbook.
# The pages with heavy non-text content (tiny tiles, giant masks and images,
# a thousand transparency groups, a thousand finely dashed strokes) join the
# corpus damaged, and whole they must also give their twins' workbooks.
#
# In a sanitizer build every report is a failure. The engine keeps standard
# error away from the console, so AddressSanitizer reports go to log files;
# UndefinedBehaviorSanitizer, combined with it, writes to standard error
# whatever its log_path says, so such a build must stop at undefined
# behaviour (-fno-sanitize-recover=undefined) for its exit status to tell.
#
#   tests/driver/robustness_corpus.sh [BUILD_DIR] [COUNT]   (defaults: build, 150)
set -uo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
count=${2:-150}
limit=${TIME_LIMIT:-30}
engine="$build/quorvinconv"
cmake --build "$build" --target quorvinconv driver_pdf_gen >/dev/null || exit 1
gen=$(find "$build" -name driver_pdf_gen -type f -perm -u+x | head -n1)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus"
"$gen" corpus "$count" "$work/corpus" || exit 1
mkdir "$work/heavy"
"$gen" heavy "$work/heavy" "$count" || exit 1
mv "$work"/heavy/*-damaged-*.pdf "$work/corpus/"

expected_error=$'Error:\nThe program cannot read PDF document. It might be corrupted or does not comply with Adobe PDF format.'
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}log_path=$work/sanitizer"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}halt_on_error=1:print_stacktrace=1:log_path=$work/sanitizer"
total=0 books=0 empty=0 refused=0 bad=0
for pdf in "$work"/corpus/*.pdf; do
    total=$((total + 1))
    rm -f "$work/o.xls" "$work"/sanitizer.*
    args=(--src="$pdf" --dest="$work/o.xls")
    [[ -f ${pdf%.pdf}.pswd ]] && args+=(--pswd="$(cat "${pdf%.pdf}.pswd")")
    timeout -s KILL "$limit" "$engine" "${args[@]}" >"$work/out" 2>"$work/err"
    rc=$?
    out=$(cat "$work/out"); err=$(cat "$work/err")
    verdict=""
    reports=$(cat "$work"/sanitizer.* 2>/dev/null)
    if [[ -n $reports ]]; then
        verdict="sanitizer report: $reports"
    elif [[ $(basename "$pdf") == hostile-* && ! ( $rc -eq 0 && -z $out$err && -f $work/o.xls ) ]]; then
        verdict="hostile input without a silent workbook: exit $rc, stdout [$out], stderr [$err]"
    elif [[ $rc -eq 0 && -z $err ]]; then
        if [[ -f $work/o.xls ]]; then
            if /usr/bin/python3 tests/support/xls_dump.py "$work/o.xls" >/dev/null 2>"$work/oracle"; then
                books=$((books + 1))
            else
                verdict="unreadable workbook: $(cat "$work/oracle")"
            fi
        elif [[ -z $out ]]; then
            empty=$((empty + 1))
        else
            verdict="exit 0 without a workbook but with output"
        fi
    elif [[ $rc -eq 255 && $out == "$expected_error" && -z $err && ! -f $work/o.xls ]]; then
        refused=$((refused + 1))
    elif [[ $rc -eq 137 ]]; then
        verdict="hung (killed after ${limit}s)"
    else
        verdict="exit $rc, stdout [$out], stderr [$err]"
    fi
    if [[ -n $verdict ]]; then
        bad=$((bad + 1))
        echo "FAIL $(basename "$pdf"): $verdict"
        cp "$pdf" "/tmp/robustness-$(basename "$pdf")"
    fi
done
echo "$total runs: $books workbooks, $empty without pages, $refused refused, $bad failures"

# heavy_pages: each whole heavy page ends within the limit, silently, with
# the workbook of its twin (the plain page).
heavy_pages() {
    local pdf name rc heavy_bad=0 heavy_total=0
    for pdf in "$work"/heavy/*.pdf; do
        [[ $pdf == *-twin.pdf ]] && continue
        name=$(basename "$pdf" .pdf)
        heavy_total=$((heavy_total + 1))
        rm -f "$work/h.xls" "$work/t.xls" "$work"/sanitizer.*
        timeout -s KILL "$limit" "$engine" --src="$pdf" --dest="$work/h.xls" >"$work/out" 2>&1
        rc=$?
        "$engine" --src="$work/heavy/$name-twin.pdf" --dest="$work/t.xls" >/dev/null 2>&1
        reports=$(cat "$work"/sanitizer.* 2>/dev/null)
        if [[ $rc -ne 0 || -s $work/out || -n $reports ]] || ! cmp -s "$work/h.xls" "$work/t.xls"; then
            heavy_bad=$((heavy_bad + 1))
            echo "FAIL $name: exit $rc, output [$(cat "$work/out")], sanitizer [$reports], workbook $(cmp -s "$work/h.xls" "$work/t.xls" && echo same || echo differs)"
            cp "$pdf" "/tmp/robustness-$name.pdf"
        fi
    done
    echo "$heavy_total heavy pages: $heavy_bad failures"
    [[ $heavy_bad -eq 0 ]]
}
heavy_pages || bad=$((bad + 1))
[[ $bad -eq 0 ]]
