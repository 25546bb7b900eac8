#!/usr/bin/env bash
# Compares the designer window's start-up with a bare Qt Widgets window built the same way:
# the time from starting the process to its first painted window, and the peak resident
# memory until then. The bare window has the designer window's frame, size, title,
# background and font and one line of text; an empty window, which never draws any text
# and so never loads a font, is shown for reference. The probes run in turn on one virtual
# X server; the medians and the ratios to the bare window are printed.
# Targets: both ratios under 1.15.
# Usage: bench/gui/startup.sh [BUILD_DIR] [RUNS]   (default build/release, 21 runs)
set -euo pipefail

build=$(realpath "${1:-build/release}")
runs=${2:-21}
probe=$build/bench/gui/startup_probe
bare=$build/bench/gui/startup_probe_bare
empty=$build/bench/gui/startup_probe_empty
for p in "$probe" "$bare" "$empty"; do
    [[ -x "$p" ]] || { echo "missing $p: build with UD_BUILD_BENCH=ON" >&2; exit 2; }
done
command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed" >&2; exit 2; }

if [[ -z "${UD_STARTUP_SERVER:-}" ]]; then
    UD_STARTUP_SERVER=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$runs"
fi

# A fresh working folder, without a settings file.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# One run: prints "milliseconds kilobytes".
measure() {
    local start out shown peak
    start=$(date +%s%N)
    out=$("$1" 2>/dev/null)
    shown=$(sed -n 's/.*shown_ns=\([0-9]*\).*/\1/p' <<<"$out")
    peak=$(sed -n 's/.*peak_kb=\([0-9]*\).*/\1/p' <<<"$out")
    echo "$(((shown - start) / 1000)) $peak"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Warm the file cache first.
for p in "$probe" "$bare" "$empty"; do "$p" >/dev/null 2>&1; done
: >designer.txt
: >bare.txt
: >empty.txt
for ((i = 0; i < runs; i++)); do
    measure "$probe" >>designer.txt
    measure "$bare" >>bare.txt
    measure "$empty" >>empty.txt
done

column() { cut -d' ' -f"$2" "$1.txt" | median; }
awk -v dt="$(column designer 1)" -v bt="$(column bare 1)" -v et="$(column empty 1)" \
    -v dm="$(column designer 2)" -v bm="$(column bare 2)" -v em="$(column empty 2)" \
    -v n="$runs" 'BEGIN {
    printf "%-26s %9s %9s %7s %9s %7s\n", "median of " n " runs", "designer", "bare", "ratio",
           "empty", "ratio"
    printf "%-26s %9.1f %9.1f %7.3f %9.1f %7.3f\n", "first painted window, ms",
           dt / 1000, bt / 1000, dt / bt, et / 1000, dt / et
    printf "%-26s %9d %9d %7.3f %9d %7.3f\n", "peak resident memory, kB",
           dm, bm, dm / bm, em, dm / em
    ok = (dt / bt < 1.15 && dm / bm < 1.15)
    print ok ? "targets met: both ratios to the bare window under 1.15" \
             : "over target: a ratio to the bare window of 1.15 or more"
}'
