#!/usr/bin/env bash
# Builds the Debian package, installs it, runs the installed programs' checks and removes
# it again. Needs root; skipped otherwise, and when the package is already installed (so
# that a developer's own installation is never removed).
# Usage: deb_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
skip=77

if [[ $(id -u) -ne 0 ]]; then
    echo "skipped: installing a package needs root"
    exit $skip
fi
if dpkg-query -W -f='${Status}' unit-designer 2>/dev/null | grep -q "install ok installed"; then
    echo "skipped: unit-designer is already installed on this machine"
    exit $skip
fi

(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/package/unit-designer_*.deb | head -n 1)
echo "package: $(basename "$deb")"
dpkg-deb -f "$deb" Depends

cleanup() { dpkg -r unit-designer >/dev/null 2>&1 || true; }
trap cleanup EXIT
dpkg -i "$deb"

work=$(mktemp -d)
cd "$work"
output=$(command -v unit-designer-script >/dev/null && unit-designer-script --separator , \
    "$source/examples/heavy-tank.ud")
grep -q '"errors": \[\]' <<<"$output"
grep -q '"massBody": "400"' <<<"$output"
desktop-file-validate /usr/share/applications/unit-designer.desktop
[[ -f /usr/share/man/man1/unit-designer-script.1.gz || -f /usr/share/man/man1/unit-designer-script.1 ]]
for size in 16 32 48 64 128 256; do
    icon=/usr/share/icons/hicolor/${size}x${size}/apps/unit-designer.png
    [[ -f $icon ]] || { echo "missing icon $icon"; exit 1; }
done
if [[ -x /usr/bin/unit-designer ]]; then :; else echo "missing /usr/bin/unit-designer"; exit 1; fi
rm -rf "$work"
echo "the package installs, runs and validates"
