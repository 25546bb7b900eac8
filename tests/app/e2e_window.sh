#!/usr/bin/env bash
# Starts the real unit-designer on a virtual X server, waits for its window and checks its
# title, place, fixed size and frame hints at the screen's default density and at 120 dpi,
# and saves a screenshot of each: window-96dpi.png and window.png (at 120 dpi, the layout's
# own size). At 120 dpi it then designs a six-legged walker by keyboard alone (the hull at
# its heaviest, a gun and a rocket launcher fitted), checks that the deficit reads black on
# red, and saves window-walker.png, the picture of docs/window.png. Under an English locale
# the window is Russian all the same; with --language en it is English, and the same
# walker gives window-en-walker.png, the picture of docs/window-en.png. F2 then opens the
# charts window, which the program loads from its module on first use, F3 the army
# window, whose cells follow an edited coefficient, and Ctrl+G the goal dialog, loaded from
# its module as the charts are.
# Usage: e2e_window.sh PROGRAM ARTIFACT_DIR
# Exits 77 (skipped) when the X tools are missing.
set -euo pipefail

program=$(realpath "$1")
artifacts=$2

for tool in xvfb-run xdotool xwininfo xprop import convert; do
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
# The program's own settings (the recent designs) and its autosave go there too, not to
# the user's.
export XDG_CONFIG_HOME=$work/config
export XDG_DATA_HOME=$work/data

# Starts the program in the working folder and prints its process id.
start_program() {
    (cd "$work" && QT_QPA_PLATFORM=xcb QT_FONT_DPI=120 exec "$program" "$@") >/dev/null 2>&1 &
    echo $!
}

# The picture of a window.
shot() {
    import -window "$1" "$2"
}

# Starts the program (with the given arguments) and waits for its window titled as the
# pattern: sets pid and id, or says what failed and returns 1.
open_window() {
    local title=$1 what=$2
    shift 2
    pid=$(start_program "$@")
    id=$(wait_window "$title" "$pid")
    if [[ -z "$id" ]]; then
        echo "FAIL: no window $what"
        kill "$pid" 2>/dev/null || true
        return 1
    fi
}

# Ends the program started last. Killed, it leaves its unsaved work, which the next start
# would offer: that goes too.
end_program() {
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    rm -rf "$XDG_DATA_HOME"
}

# Whether the window's Motif frame hints offer moving and closing but neither resizing
# nor maximising.
fixed_frame() {
    local hints flags functions decorations
    hints=$(xprop -id "$1" _MOTIF_WM_HINTS)
    [[ $hints =~ =\ *(0x[0-9a-f]+),\ *(0x[0-9a-f]+),\ *(0x[0-9a-f]+) ]] || {
        echo "FAIL: no Motif frame hints: $hints"
        return 1
    }
    flags=${BASH_REMATCH[1]} functions=${BASH_REMATCH[2]} decorations=${BASH_REMATCH[3]}
    # Functions: 0x2 resize, 0x4 move, 0x10 maximise, 0x20 close. Decorations: 0x4
    # resize handles, 0x40 maximise button.
    if ((!(flags & 0x1) || !(flags & 0x2) || (functions & 0x13) ||
        (functions & 0x24) != 0x24 || (decorations & 0x45))); then
        echo "FAIL: the frame hints offer resizing or maximising: $hints"
        return 1
    fi
}

# Presses a key n times.
press() {
    local n=$1 key=$2
    # shellcheck disable=SC2046
    xdotool key --delay 20 $(for _ in $(seq "$n"); do echo "$key"; done)
}

# Designs a six-legged walker by keyboard, from the focus that the window opens with:
# the body type, the hull at its heaviest, then five tonnes of gun and three of rocket
# launcher.
design_walker() {
    local id=$1
    xdotool windowfocus --sync "$id"
    sleep 0.2
    press 3 Tab                               # the body-type selector
    xdotool key --delay 20 Down Down Down    # "Шагающий 6-х ногий"
    press 14 Tab                              # the hull slider
    xdotool key End
    press 13 shift+Tab                        # the gun slider
    xdotool key --delay 20 Right Right Right Right Right Tab Right Right Right
    sleep 0.5
}

# Whether the energy balance field of a 120 dpi picture (the menu bar's height given)
# shows a dark number on red.
deficit_readable() {
    local colours red dark
    colours=$(convert "$1" -crop 45x24+328+$((592 + $2)) +repage -format %c histogram:info:-)
    # Lines of "count: (r,g,b) ...".
    red=$(grep -cE '^ *[0-9]+: \(255,0,0\)' <<<"$colours" || true)
    dark=$(grep -cE '^ *[0-9]+: \([0-4]?[0-9],[0-4]?[0-9],[0-4]?[0-9]\)' <<<"$colours" || true)
    if ((red == 0 || dark == 0)); then
        echo "FAIL: the deficit is not a dark number on red:"
        echo "$colours"
        return 1
    fi
}

# The window's title, the program's arguments and the locale of the next check_window.
title='Проектирование юнитов'
arguments=()
locale=C.UTF-8

# Starts the program with the given font density (empty: the server's default), checks
# its window and saves its picture; with a fifth argument, then designs the walker and
# saves that picture too.
check_window() {
    local dpi=$1 width=$2 height=$3 shot=$4 walker=${5:-}
    # The X11 platform whatever the environment says (a QT_QPA_PLATFORM=offscreen left
    # there by the other window tests would show no window).
    (cd "$work" && LC_ALL=$locale LANG=$locale LANGUAGE=${locale%%.*} QT_QPA_PLATFORM=xcb \
        QT_FONT_DPI=$dpi exec "$program" "${arguments[@]}") &
    local pid=$!
    local id=""
    # Up to a minute: a sanitizer build on a busy machine starts slowly.
    for _ in $(seq 600); do
        id=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -1) || true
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
    local shown
    shown=$(xdotool getwindowname "$id")
    expect() {
        if ! grep -qE "$2" <<<"$1"; then
            echo "FAIL: expected '$2' in:"
            echo "$1"
            fail=1
        fi
    }
    expect "$shown" "^$title\$"
    # The menu bar sits above the layout's area: the window is that much higher.
    local outer menu
    outer=$(sed -n 's/^ *Height: \([0-9]*\)$/\1/p' <<<"$info")
    menu=$((outer - height))
    if ((menu < 10 || menu > 60)); then
        echo "FAIL: no menu bar's height above the layout's $height pixels: $outer"
        fail=1
    fi
    height=$outer
    expect "$info" "Width: $width\$"
    expect "$info" 'Absolute upper-left X: +328$'
    expect "$info" 'Absolute upper-left Y: +124$'
    expect "$hints" "minimum size: $width by $height"
    expect "$hints" "maximum size: $width by $height"
    fixed_frame "$id" || fail=1
    import -window "$id" "$artifacts/$shot"
    if [[ -n "$walker" ]]; then
        design_walker "$id"
        import -window "$id" "$artifacts/$walker"
        deficit_readable "$artifacts/$walker" "$menu" || fail=1
    fi
    end_program
    if [[ -f "$work/world.ini" ]]; then
        echo "FAIL: the program wrote world.ini without being asked"
        fail=1
    fi
    ((fail == 0)) && echo "ok: ${dpi:-default} dpi, ${width}x${height}, $artifacts/$shot"
    return "$fail"
}
check_window "" 692 522 window-96dpi.png
check_window 120 865 652 window.png window-walker.png
# English is the user's choice, never the locale's.
locale=en_US.UTF-8
check_window 120 865 652 window-en-locale.png
title='Unit designer'
arguments=(--language en)
check_window 120 865 652 window-en.png window-en-walker.png

# Prints the id of the first visible window whose title matches, once it shows: within a
# minute, and, when pid is given, a window of that process while it still runs (a window of
# a program ended just before may still be on the screen for a moment under the same title).
wait_window() {
    local title=$1 pid=${2:-} id="" owner=()
    [[ -n "$pid" ]] && owner=(--all --pid "$pid")
    for _ in $(seq 600); do
        id=$(xdotool search --onlyvisible "${owner[@]}" --name "$title" 2>/dev/null | head -1) || true
        [[ -n "$id" ]] && break
        [[ -n "$pid" ]] && ! kill -0 "$pid" 2>/dev/null && break
        sleep 0.1
    done
    echo "$id"
}

# A design named on the command line opens at start: its name in the title, no error box;
# with the file menu open, the picture of docs/window-menu.png.
check_design() {
    printf 'select 2\nslide tbReactor 5\nslide tbGun 3\ndump\n' >"$work/walker.ud"
    local pid id fail=0
    open_window '^walker\.ud — Проектирование юнитов$' \
        "titled after the design given on the command line" walker.ud || return 1
    sleep 0.5
    if xdotool search --onlyvisible --name '^Unit-designer$' >/dev/null 2>&1; then
        echo "FAIL: opening the design showed an error box"
        fail=1
    fi
    xdotool mousemove --window "$id" 25 10 click 1
    sleep 0.5
    import -window root -crop "$(xwininfo -id "$id" | awk '/Width:/{w=$2} /Height:/{h=$2}
        /Absolute upper-left X:/{x=$4} /Absolute upper-left Y:/{y=$4}
        END{printf "%dx%d+%d+%d", w, h, x, y}')" +repage "$artifacts/window-menu.png"
    end_program
    ((fail == 0)) && echo "ok: the design on the command line, $artifacts/window-menu.png"
    return "$fail"
}
check_design

# F2 opens the charts window, built the first time from its module beside the program:
# it appears as a window of its own, with no error box, and F2 closes it again.
check_charts() {
    local pid id charts="" fail=0
    open_window '^Проектирование юнитов$' "for the charts" || return 1
    xdotool windowfocus --sync "$id"
    sleep 0.2
    xdotool key F2
    charts=$(wait_window '^Графики$' "$pid")
    if [[ -z "$charts" ]]; then
        echo "FAIL: F2 showed no charts window"
        fail=1
    elif xdotool search --onlyvisible --name '^Unit-designer$' >/dev/null 2>&1; then
        echo "FAIL: opening the charts showed an error box"
        fail=1
    else
        sleep 0.5
        import -window root "$artifacts/window-charts.png"
        xdotool windowfocus --sync "$id"
        sleep 0.2
        xdotool key F2
        sleep 0.5
        if xdotool search --onlyvisible --name '^Графики$' >/dev/null 2>&1; then
            echo "FAIL: F2 left the charts window open"
            fail=1
        fi
    fi
    end_program
    ((fail == 0)) && echo "ok: the charts window from its module, $artifacts/window-charts.png"
    return "$fail"
}
check_charts

# F3 opens the army window over the designs of the open design's folder; an edit of the
# gun's energy coefficient in the designer window (a click into its field at 120 dpi, the
# last figure changed) marks the walker's changed cells, and the army's picture changes.
check_army() {
    printf 'select 2\nslide tbReactor 5\nslide tbGun 3\ndump\n' >"$work/walker.ud"
    local pid id army="" fail=0
    open_window '^walker\.ud — Проектирование юнитов$' "for the army" walker.ud || return 1
    xdotool windowfocus --sync "$id"
    sleep 0.2
    xdotool key F3
    army=$(wait_window '^Армия$' "$pid")
    if [[ -z "$army" ]]; then
        echo "FAIL: F3 showed no army window"
        fail=1
    else
        sleep 1
        shot "$army" "$artifacts/army-before.png"
        xdotool windowfocus --sync "$id"
        xdotool mousemove --window "$id" 294 416 click --repeat 3 1
        xdotool key End BackSpace 8 Return
        sleep 1.5
        shot "$army" "$artifacts/army.png"
        local differ
        differ=$(compare -metric AE "$artifacts/army-before.png" "$artifacts/army.png" \
            null: 2>&1 || true)
        if [[ "$differ" == 0 ]]; then
            echo "FAIL: the army did not change after a coefficient edit"
            fail=1
        fi
    fi
    end_program
    ((fail == 0)) && echo "ok: F3 shows the army, a coefficient edit marks it, $artifacts/army.png"
    return "$fail"
}
check_army

# Ctrl+G opens the goal dialog «Подбор», built the first time from its module beside the
# program: it appears as a window of its own, with no error box.
check_goal() {
    local pid id goal="" fail=0
    open_window '^Проектирование юнитов$' "for the goal dialog" || return 1
    xdotool windowfocus --sync "$id"
    sleep 0.2
    xdotool key ctrl+g
    goal=$(wait_window '^Подбор$' "$pid")
    if [[ -z "$goal" ]]; then
        echo "FAIL: Ctrl+G showed no goal dialog"
        fail=1
    elif xdotool search --onlyvisible --name '^Unit-designer$' >/dev/null 2>&1; then
        echo "FAIL: opening the goal dialog showed an error box"
        fail=1
    else
        sleep 0.5
        shot "$goal" "$artifacts/goal.png"
    fi
    end_program
    ((fail == 0)) && echo "ok: Ctrl+G opens the goal dialog from its module, $artifacts/goal.png"
    return "$fail"
}
check_goal

# A slider moved by keys and Ctrl+Z: the window's picture is the one before the keys, and
# its title loses the mark of a changed unit again.
check_undo() {
    local pid id fail=0
    open_window '^Проектирование юнитов$' "for undo" || return 1
    xdotool windowfocus --sync "$id"
    sleep 0.2
    sleep 0.3
    shot "$id" "$artifacts/undo-before.png"
    # The reactor's slider has the keyboard at start.
    xdotool key --delay 30 Right Right Right
    sleep 0.3
    if [[ -z "$(wait_window '^Проектирование юнитов\*$' "$pid")" ]]; then
        echo "FAIL: the keys did not mark the unit as changed"
        fail=1
    fi
    xdotool key ctrl+z
    # A loaded machine (the sanitizers' build) may take a while over the keys: the title
    # tells when the undo has run, and the picture is taken once it has painted.
    wait_window '^Проектирование юнитов$' "$pid" >/dev/null
    sleep 0.5
    shot "$id" "$artifacts/undo-after.png"
    if [[ "$(xdotool getwindowname "$id")" != 'Проектирование юнитов' ]]; then
        echo "FAIL: after Ctrl+Z the title is $(xdotool getwindowname "$id")"
        fail=1
    fi
    local differ
    differ=$(compare -metric AE "$artifacts/undo-before.png" "$artifacts/undo-after.png" \
        /dev/null 2>&1) || true
    if [[ "$differ" != 0 ]]; then
        echo "FAIL: after Ctrl+Z $differ pixels differ from the picture before the keys"
        fail=1
    fi
    end_program
    ((fail == 0)) && echo "ok: keys on a slider, Ctrl+Z, the same picture"
    return "$fail"
}
check_undo

# A changed unit survives a killed window: the next start asks to restore it, and Yes
# brings the changed unit back.
check_recovery() {
    rm -rf "$XDG_DATA_HOME"
    local pid id box fail=0
    open_window '^Проектирование юнитов$' "for the autosave" || return 1
    xdotool windowfocus --sync "$id"
    sleep 0.2
    xdotool key --delay 30 Right Right
    # The autosave follows a change after two seconds.
    sleep 3
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null || true
    pid=$(start_program)
    box=$(wait_window '^Unit-designer$' "$pid")
    if [[ -z "$box" ]]; then
        echo "FAIL: the next start did not offer the unsaved unit"
        fail=1
    else
        shot "$box" "$artifacts/recovery-question.png"
        xdotool windowfocus --sync "$box"
        xdotool key Return
        if [[ -z "$(wait_window '^Проектирование юнитов\*$' "$pid")" ]]; then
            echo "FAIL: Yes did not bring the changed unit back"
            fail=1
        fi
    fi
    end_program
    ((fail == 0)) && echo "ok: a killed window's unit offered and restored"
    return "$fail"
}
check_recovery
