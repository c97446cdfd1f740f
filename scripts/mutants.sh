#!/usr/bin/env bash
# A small mutation check of the test suite: applies, one at a time, faults
# written by hand to the places that matter, builds the Linux program and its
# tests with each, and runs the Linux test suite (unit and end-to-end).
# Every mutant must make the suite fail; a mutant the suite lets through is a
# behaviour no test holds. Works on a copy of the committed tree (git
# worktree), so the checkout is never touched. Takes 10-20 minutes.
#   scripts/mutants.sh            all mutants
#   scripts/mutants.sh NAME...    only those
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test >/dev/null
work=$(mktemp -d)
trap 'git worktree remove --force "$work/tree" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
git worktree add --detach "$work/tree" HEAD >/dev/null 2>&1
tree=$work/tree

# NAME FILE OLD NEW: OLD (a literal text, found exactly once) becomes NEW.
mutants=(
  "linking-skips-a-cell|diagram/Linking.h|        if (other != own)|        if (other != own \&\& other != row[3])"
  "linking-cuts-a-pair|diagram/Linking.h|            other->SetText(own->Text());|            other->SetText(own->Text().size() > 1 \&\& (own->Text().back() \& 0xFC00) == 0xDC00 ? own->Text().substr(0, own->Text().size() - 1) : own->Text());"
  "no-equal-text-guard|toolkit/Edit.cpp|    if (Text() != text)|    if (true)"
  "clearing-misses-row-d|app/Unit1.cpp|b1, b2, b3, b4, c1, c2, c3, c4, d1, d2, d3, d4});|b1, b2, b3, b4, c1, c2, c3, c4, c1, c2, c3, c4});"
  "tab-order-swapped|diagram/Layout.cpp|FontRole::Cell, kRowB, 8,|FontRole::Cell, kRowB, 13,"
  "fit-rule-takes-the-larger|toolkit/Fit.cpp|const double room = std::min(|const double room = std::max("
  "circle-moved-a-pixel|diagram/Picture.cpp|{\"upper sperm cell\", {194, 436}|{\"upper sperm cell\", {195, 436}"
  "report-in-a-system-folder|toolkit/CrashReport.cpp|    if (!os::IsSystemFolder(programFolder) \&\& canWriteIn(programFolder))|    if (canWriteIn(programFolder))"
)

apply() {  # FILE OLD NEW
    python3 - "$tree/$1" "$2" "$3" <<'PY'
import sys
path, old, new = sys.argv[1], sys.argv[2].replace('\\&', '&'), sys.argv[3].replace('\\&', '&')
text = open(path).read()
if text.count(old) != 1:
    sys.exit(f"{path}: the mutant's text is found {text.count(old)} times")
open(path, 'w').write(text.replace(old, new))
PY
}

cmake -S "$tree" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
survived=()
killed=0
for m in "${mutants[@]}"; do
    IFS='|' read -r name file old new <<<"$m"
    [[ $# -gt 0 && " $* " != *" $name "* ]] && continue
    git -C "$tree" checkout -- . >/dev/null
    apply "$file" "$old" "$new"
    if ! cmake --build "$work/build" -j "$(nproc)" >"$work/build.log" 2>&1; then
        echo "mutant $name: does not build"; tail -n 20 "$work/build.log"; exit 2
    fi
    if ctest --test-dir "$work/build" -j "$(nproc)" --timeout 300 >"$work/$name.log" 2>&1; then
        echo "mutant $name: SURVIVED (the suite passed)"
        survived+=("$name")
    else
        echo "mutant $name: killed by $(grep -oE '[0-9]+ - [A-Za-z0-9_.]+ \((Failed|Timeout)\)' "$work/$name.log" \
            | sed 's/^[0-9]* - //; s/ (.*//' | tr '\n' ' ')"
        killed=$((killed + 1))
    fi
done
git -C "$tree" checkout -- . >/dev/null
echo "mutants: $killed killed, ${#survived[@]} survived${survived:+: ${survived[*]}}"
[[ ${#survived[@]} -eq 0 ]]
