#!/usr/bin/env bash
# Proof that a change left every workbook as it was: builds a base commit
# beside this tree and compares, byte for byte, the workbooks both write
#   - in the test suite (every workbook any test leaves in its temporary
#     folders, kept through QUORVIN_KEEP_WORKBOOKS);
#   - for the example, the robustness corpus and the benchmark documents;
#   - for a generated corpus of varied pages, with and without --no_graph;
# together with each run's exit code and console output. Nothing is
# normalised: workbooks carry fixed time stamps, so equal input gives equal
# bytes. The heavy pages are left out (the base needs minutes for each); the
# test suite compares them with their twins.
#
#   bench/compare_workbooks.sh [BUILD_DIR]        (default: build)
#
# BASE: the commit to compare with (default: git merge-base HEAD main), built
# from git archive in a temporary folder; when its test support cannot keep
# workbooks yet, this tree's kept_workbooks.{h,cpp} are copied into it (test
# support only; its engine is untouched). JOBS (3), VARIED_DOCS (50) and
# VARIED_PAGES (12), CORPUS_COUNT (150), LIMIT (seconds a run may take, 120),
# KEEP=1 keeps the work folder and prints its name.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
base=${BASE:-$(git merge-base HEAD main)}
jobs=${JOBS:-3}
limit=${LIMIT:-120}
work=$(mktemp -d)
if [[ ${KEEP:-} == 1 ]]; then echo "work folder: $work"; else trap 'rm -rf "$work"' EXIT; fi

echo "base $(git rev-parse --short "$base"), this tree $(git rev-parse --short HEAD)$(git diff --quiet HEAD || echo ' plus uncommitted changes')"
mkdir -p "$work/base-src"
git archive "$base" | tar -x -C "$work/base-src"
support="$work/base-src/tests/support"
if ! grep -q keep_workbooks_of "$support/run_process.cpp"; then
    cp tests/support/kept_workbooks.h tests/support/kept_workbooks.cpp "$support/"
    sed -i 's|^temp_dir::~temp_dir() {$|&\n    keep_workbooks_of(dir);|' "$support/run_process.cpp"
    sed -i '0,/^#include "run_process.h"$/s||&\n#include "kept_workbooks.h"|' "$support/run_process.cpp"
fi
echo "building base and this tree"
cmake -S "$work/base-src" -B "$work/base-build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$work/base-build.log" 2>&1
cmake --build "$work/base-build" -j"$jobs" >>"$work/base-build.log" 2>&1 || { tail -20 "$work/base-build.log"; exit 1; }
cmake --build "$build" -j"$jobs" >/dev/null
old="$work/base-build/quorvinconv" new="$build/quorvinconv"
gen=$(find "$build" -name driver_pdf_gen -type f -perm -u+x | head -n1)

# --- the test suites ----------------------------------------------------------
echo "running both test suites"
for side in base new; do
    dir=$([[ $side == base ]] && echo "$work/base-build" || echo "$build")
    QUORVIN_KEEP_WORKBOOKS="$work/suite-$side" ctest --test-dir "$dir" -j"$jobs" >"$work/suite-$side.log" 2>&1 ||
        echo "  $side: $(grep -o '[0-9]* tests failed out of [0-9]*' "$work/suite-$side.log"):" \
            "$(grep -A100 'The following tests FAILED' "$work/suite-$side.log" | grep -o ' - [^ ]*' | tr -d '\n')"
done
suite_same=0 suite_diff=0 suite_only=0
while IFS= read -r rel; do
    if [[ ! -f $work/suite-new/$rel || ! -f $work/suite-base/$rel ]]; then
        suite_only=$((suite_only + 1))
    elif cmp -s "$work/suite-base/$rel" "$work/suite-new/$rel"; then
        suite_same=$((suite_same + 1))
    else
        suite_diff=$((suite_diff + 1))
        echo "  DIFFERS in the test suite: $rel"
    fi
done < <( (cd "$work/suite-base" 2>/dev/null && find . -name '*.xls'; cd "$work/suite-new" 2>/dev/null && find . -name '*.xls') | sort -u)

# --- the engine on documents ----------------------------------------------------
mkdir -p "$work/pdf" "$work/runs"
cp examples/ruled-table.pdf "$work/pdf/example.pdf"
"$gen" corpus "${CORPUS_COUNT:-150}" "$work/pdf"
"$gen" varied "${VARIED_DOCS:-50}" "${VARIED_PAGES:-12}" "$work/pdf"
"$gen" bench ruled 20 "$work/pdf/bench-ruled.pdf"
"$gen" bench text 20 "$work/pdf/bench-text.pdf"
pages=$(for f in "$work"/pdf/varied-*.pdf; do pdfinfo "$f" 2>/dev/null | awk '/^Pages:/{print $2}'; done | awk '{s+=$1} END{print s+0}')

# run_both PDF OPTION...: one line "same|DIFFERS <what> <name>" per document
run_both() {
    local pdf=$1 tag
    shift
    tag=$(basename "$pdf" .pdf)${1:+-nograph}
    local a="$work/runs/$tag-base" b="$work/runs/$tag-new"
    timeout -s KILL "$limit" "$old" --src="$pdf" --dest="$a.xls" "$@" >"$a.out" 2>&1; echo "exit $?" >>"$a.out"
    timeout -s KILL "$limit" "$new" --src="$pdf" --dest="$b.xls" "$@" >"$b.out" 2>&1; echo "exit $?" >>"$b.out"
    local what=""
    cmp -s "$a.out" "$b.out" || what="output"
    if [[ -f $a.xls || -f $b.xls ]]; then
        cmp -s "$a.xls" "$b.xls" 2>/dev/null || what="$what workbook"
        [[ -z $what ]] && echo "same workbook $tag" || echo "DIFFERS $what $tag"
    else
        [[ -z $what ]] && echo "same none $tag" || echo "DIFFERS $what $tag"
    fi
    rm -f "$a.xls" "$b.xls"
}
export -f run_both
export work old new limit
echo "running both engines on the documents"
{
    find "$work/pdf" -name '*.pdf' | sort | xargs -P "$jobs" -I{} bash -c 'run_both "$1"' _ {}
    find "$work/pdf" -name 'varied-*.pdf' -o -name 'example.pdf' | sort | xargs -P "$jobs" -I{} bash -c 'run_both "$1" --no_graph' _ {}
} >"$work/runs.txt"
grep '^DIFFERS' "$work/runs.txt" | sed 's/^/  /' || true

runs=$(wc -l <"$work/runs.txt")
books=$(grep -c '^same workbook' "$work/runs.txt" || true)
diffs=$(grep -c '^DIFFERS' "$work/runs.txt" || true)
echo
echo "test suite: $suite_same workbooks identical, $suite_diff differ, $suite_only written by one side only"
echo "documents: $runs runs ($pages varied pages in ${VARIED_DOCS:-50} documents, with and without --no_graph): $books identical workbooks, $((runs - books - diffs)) identical runs without one, $diffs differ"
[[ $suite_diff -eq 0 && $diffs -eq 0 ]]
