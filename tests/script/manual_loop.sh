#!/usr/bin/env bash
# The manual's loop that regenerates every design after a change of world.ini, taken from
# docs/manual.md itself and run on the example designs under locales whose separator differs
# from the team's decimal comma: with the same world, no file may change, neither a command
# nor a comment.
# Usage: manual_loop.sh DRIVER PROJECT_ROOT
set -euo pipefail
driver=$(realpath "$1")
root=$(realpath "$2")

loop=$(awk '/^ *for f in designs\/\*\.ud; do$/ { on = 1 } on { print } on && /^ *done$/ { exit }' \
    "$root/docs/manual.md")
[[ -n $loop ]] || { echo "FAIL: no regeneration loop in docs/manual.md"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/designs"
ln -s "$driver" "$work/bin/unit-designer-script"
cp "$root"/examples/*.ud "$work/designs/"
fail=0
for locale in en_US.UTF-8 C.UTF-8 ru_RU.UTF-8; do
    (cd "$work" && LC_ALL=$locale PATH="$work/bin:$PATH" bash -c "$loop")
    for f in "$root"/examples/*.ud; do
        if ! cmp -s "$f" "$work/designs/${f##*/}"; then
            echo "FAIL: under $locale the loop rewrote ${f##*/}:"
            diff "$f" "$work/designs/${f##*/}" || true
            cp "$f" "$work/designs/"
            fail=1
        fi
    done
done
((fail == 0)) && echo "the manual's loop keeps every example design as it is, under any locale"
exit "$fail"
