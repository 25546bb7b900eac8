#!/usr/bin/env bash
# Every option that a program's --help lists is in its manual page, with its short form
# where it has one ("-h, --help"), so that neither tells of an option the other lacks.
set -u
program="$1"
page="$2"
unset DISPLAY WAYLAND_DISPLAY
help=$(QT_QPA_PLATFORM=offscreen "$program" --help) || { echo "FAIL: $program --help"; exit 1; }
# The page as text: "\-" is a dash, font changes go.
text=$(sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' "$page")
fail=0
found=0
# Option lines of --help: "  -h, --help ..." or "  --settings PATH ...".
while read -r names; do
    found=1
    grep -qF -- "$names" <<<"$text" || { echo "FAIL: $page lacks '$names'"; fail=1; }
done < <(sed -nE 's/^ +((-[[:alnum:]], )?--[[:alnum:]-]+).*/\1/p' <<<"$help")
[[ $found == 1 ]] || { echo "FAIL: no options found in --help of $program"; fail=1; }
exit $fail
