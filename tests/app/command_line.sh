#!/usr/bin/env bash
# The window program's command line, without a display: --help and --version print to
# standard output and exit 0, a wrong option is one line on standard error and exit 2,
# and without a display the program says so in one line and exits 1.
set -u
program="$1"
fail=0
check() { # what, expected exit code, actual exit code
    if [[ "$2" != "$3" ]]; then
        echo "FAIL: $1: exit $3, expected $2"
        fail=1
    fi
}
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

out=$("$program" --help 2>/dev/null); check "--help" 0 $?
grep -q -- "--language" <<<"$out" || { echo "FAIL: --help does not name --language"; fail=1; }
grep -q "^Usage: unit-designer " <<<"$out" || { echo "FAIL: --help usage line: $out"; fail=1; }

out=$("$program" --version 2>/dev/null); check "--version" 0 $?
[[ "$out" =~ ^unit-designer\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "FAIL: --version: $out"; fail=1; }

# A wrong command line is one line, worded as unit-designer-script words it: the option
# exactly as typed. The window takes its decimal separator from the regional settings,
# never from the command line.
while IFS='|' read -r bad expected; do
    # shellcheck disable=SC2086
    err=$("$program" $bad 2>&1 >/dev/null); check "$bad" 2 $?
    [[ "$err" == "unit-designer: $expected; see --help" ]] || { echo "FAIL: $bad: $err"; fail=1; }
done <<'END'
--bogus|unknown option '--bogus'
-x|unknown option '-x'
--language|option '--language' needs a value
-l|option '-l' needs a value
--language de|unknown language 'de': use ru or en
a.ud b.ud|one design file at most
--separator 5|unknown option '--separator'
--separator ,|unknown option '--separator'
END

err=$("$program" 2>&1 >/dev/null); check "no display" 1 $?
[[ $(wc -l <<<"$err") -eq 1 ]] || { echo "FAIL: no display: not one line: $err"; fail=1; }
grep -q "graphical display" <<<"$err" || { echo "FAIL: no display: $err"; fail=1; }
grep -q "unit-designer-script" <<<"$err" || { echo "FAIL: no display: $err"; fail=1; }
grep -qi "reinstall" <<<"$err" && { echo "FAIL: Qt's own advice shown: $err"; fail=1; }

# A display that can't be reached says the same.
err=$(DISPLAY=:97 "$program" 2>&1 >/dev/null); check "unreachable display" 1 $?
grep -q "graphical display" <<<"$err" || { echo "FAIL: unreachable display: $err"; fail=1; }

exit $fail
