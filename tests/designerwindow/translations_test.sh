#!/usr/bin/env bash
# The English translation is complete: lupdate, run on the sources as the build target
# update_translations runs it, finds exactly the texts of the committed .ts, and each of
# them has its English. A text added or changed in the sources without its translation
# fails here, and the diff names it.
# Usage: translations_test.sh LUPDATE TS_FILE "OPTIONS" "SOURCES" (lists separated by ";")
set -euo pipefail
lupdate=$1 ts=$2
IFS=';' read -ra options <<<"$3"
IFS=';' read -ra sources <<<"$4"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
copy="$work/$(basename "$ts")"
cp "$ts" "$copy"
"$lupdate" -silent "${options[@]}" "${sources[@]}" -ts "$copy"

fail=0
if ! diff -u "$ts" "$copy"; then
    echo "FAIL: $ts is not up to date with the sources: build the target" \
        "update_translations and give the new entries their English"
    fail=1
fi
if grep -nE '<translation type="(unfinished|vanished|obsolete)"|<translation/>|<translation></translation>' "$ts"; then
    echo "FAIL: entries of $ts without their English"
    fail=1
fi
((fail == 0)) && echo "ok: $(grep -c '<message>' "$ts") texts, each with its English"
exit "$fail"
