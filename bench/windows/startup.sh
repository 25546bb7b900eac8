#!/usr/bin/env bash
# Compares the designer window's start-up with its floor: a window holding the same
# widgets (the menu bar and the 154 controls of the layout table, as plain widgets of their
# kinds at their places, in the same font and colours) and no logic. For each probe: the
# time from starting the process to its first painted window, the CPU time it used until
# its event loop first went idle after that, and its peak resident memory then. A bare
# window (one line of text) is shown for reference. The probes run interleaved on one
# virtual X server at 120 dpi; the medians and the ratios to the floor are printed.
# Target: each of the three ratios to the floor at most 1.10.
# Usage: bench/windows/startup.sh [BUILD_DIR] [RUNS]   (default build/release, 21 runs)
set -euo pipefail

build=$(realpath "${1:-build/release}")
runs=${2:-21}
probe=$build/bench/windows/startup_probe
floor=$build/bench/windows/startup_probe_floor
bare=$build/bench/windows/startup_probe_bare
for p in "$probe" "$floor" "$bare"; do
    [[ -x "$p" ]] || { echo "missing $p: build with UD_BUILD_BENCH=ON" >&2; exit 2; }
done
command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed" >&2; exit 2; }

if [[ -z "${UD_STARTUP_SERVER:-}" ]]; then
    UD_STARTUP_SERVER=1 exec xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 120" "$0" "$build" "$runs"
fi
echo 'Xft.dpi: 120' | xrdb -merge 2>/dev/null || true

# A fresh working folder, without a settings file.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# The designer's autosave in the folder too, not in the user's.
export XDG_DATA_HOME=$work/data

# One run: prints "milliseconds-to-paint cpu-milliseconds kilobytes".
measure() {
    local start out shown cpu peak
    start=$(date +%s%N)
    out=$(LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb "$1" 2>/dev/null)
    shown=$(sed -n 's/.*shown_ns=\([0-9]*\).*/\1/p' <<<"$out")
    cpu=$(sed -n 's/.*cpu_us=\([0-9]*\).*/\1/p' <<<"$out")
    peak=$(sed -n 's/.*peak_kb=\([0-9]*\).*/\1/p' <<<"$out")
    echo "$(((shown - start) / 1000)) $cpu $peak"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Warm the file cache first.
for p in "$probe" "$floor" "$bare"; do QT_QPA_PLATFORM=xcb "$p" >/dev/null 2>&1; done
: >designer.txt
: >floor.txt
: >bare.txt
for ((i = 0; i < runs; i++)); do
    measure "$probe" >>designer.txt
    measure "$floor" >>floor.txt
    measure "$bare" >>bare.txt
done

column() { cut -d' ' -f"$2" "$1.txt" | median; }
awk -v dt="$(column designer 1)" -v ft="$(column floor 1)" -v bt="$(column bare 1)" \
    -v dc="$(column designer 2)" -v fc="$(column floor 2)" -v bc="$(column bare 2)" \
    -v dm="$(column designer 3)" -v fm="$(column floor 3)" -v bm="$(column bare 3)" \
    -v n="$runs" 'BEGIN {
    printf "%-28s %9s %9s %7s %9s\n", "median of " n " runs", "designer", "floor", "ratio", "bare"
    printf "%-28s %9.1f %9.1f %7.3f %9.1f\n", "first painted window, ms",
           dt / 1000, ft / 1000, dt / ft, bt / 1000
    printf "%-28s %9.1f %9.1f %7.3f %9.1f\n", "CPU until idle, ms",
           dc / 1000, fc / 1000, dc / fc, bc / 1000
    printf "%-28s %9d %9d %7.3f %9d\n", "peak resident memory, kB", dm, fm, dm / fm, bm
    ok = (dt / ft <= 1.10 && dc / fc <= 1.10 && dm / fm <= 1.10)
    print ok ? "targets met: each ratio to the floor at most 1.10" \
             : "over target: a ratio to the floor above 1.10"
}'
