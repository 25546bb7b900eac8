#!/usr/bin/env bash
# Starts the real unit-designer on a virtual X server, waits for its window and checks its
# title, place and fixed size at the screen's default density and at 120 dpi, and saves a
# screenshot of each: window-96dpi.png and window.png (at 120 dpi, the layout's own size).
# Usage: e2e_window.sh PROGRAM ARTIFACT_DIR
# Exits 77 (skipped) when the X tools are missing.
set -euo pipefail

program=$(realpath "$1")
artifacts=$2

for tool in xvfb-run xdotool xwininfo xprop import; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done
mkdir -p "$artifacts"
artifacts=$(realpath "$artifacts")

# The checks run inside the X server: the script starts itself again under xvfb-run.
if [[ -z "${UD_E2E_SERVER:-}" ]]; then
    UD_E2E_SERVER=1 exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$0" "$program" "$artifacts"
fi

# A fresh working folder: the program reads and writes world.ini there.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Starts the program with the given font density (empty: the
# server's default), checks its window and saves its picture.
check_window() {
    local dpi=$1 width=$2 height=$3 shot=$4
    # The X11 platform whatever the environment says (a QT_QPA_PLATFORM=offscreen left
    # there by the other window tests would show no window).
    (cd "$work" && QT_QPA_PLATFORM=xcb QT_FONT_DPI=$dpi exec "$program") &
    local pid=$!
    local id=""
    # Up to a minute: a sanitizer build on a busy machine starts slowly.
    for _ in $(seq 600); do
        id=$(xdotool search --onlyvisible --name '^Проектирование юнитов$' 2>/dev/null | head -1) || true
        [[ -n "$id" ]] && break
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "FAIL: the program ended without showing its window"
            return 1
        fi
        sleep 0.1
    done
    if [[ -z "$id" ]]; then
        echo "FAIL: no window appeared within a minute"
        kill "$pid" 2>/dev/null || true
        return 1
    fi
    sleep 0.5 # let the first paint reach the screen
    local info hints fail=0
    info=$(xwininfo -id "$id")
    hints=$(xprop -id "$id" WM_NORMAL_HINTS)
    local title
    title=$(xdotool getwindowname "$id")
    expect() {
        if ! grep -qE "$2" <<<"$1"; then
            echo "FAIL: expected '$2' in:"
            echo "$1"
            fail=1
        fi
    }
    expect "$title" '^Проектирование юнитов$'
    expect "$info" "Width: $width\$"
    expect "$info" "Height: $height\$"
    expect "$info" 'Absolute upper-left X: +328$'
    expect "$info" 'Absolute upper-left Y: +124$'
    expect "$hints" "minimum size: $width by $height"
    expect "$hints" "maximum size: $width by $height"
    import -window "$id" "$artifacts/$shot"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    if [[ -f "$work/world.ini" ]]; then
        echo "FAIL: the program wrote world.ini without being asked"
        fail=1
    fi
    ((fail == 0)) && echo "ok: ${dpi:-default} dpi, ${width}x${height}, $artifacts/$shot"
    return "$fail"
}
check_window "" 692 522 window-96dpi.png
check_window 120 865 652 window.png
