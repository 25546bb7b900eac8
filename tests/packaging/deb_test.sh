#!/usr/bin/env bash
# Builds the Debian package, checks it with lintian (errors and warnings fail), validates
# its desktop entry and AppStream metainfo, installs it, runs the installed programs'
# checks and removes it again. Needs root; skipped otherwise, and when the package is
# already installed (so that a developer's own installation is never removed).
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

# Pedantic and informational tags are shown but do not fail.
lintian --fail-on error,warning --display-info "$deb"

work=$(mktemp -d)
cleanup() {
    dpkg -r unit-designer >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT

# The metainfo's launchable desktop entry and the rest of the tree, as the package has them.
dpkg-deb -x "$deb" "$work/tree"
appstreamcli validate-tree --no-net "$work/tree"
metainfo=$(ls "$work"/tree/usr/share/metainfo/*.metainfo.xml)
# Design files open in the designer only when the desktop entry and the metainfo name the
# same type.
mime=$(sed -n 's/^MimeType=\(.*\);$/\1/p' "$work/tree/usr/share/applications/unit-designer.desktop")
[[ -n $mime ]] && grep -q "<mediatype>$mime</mediatype>" "$metainfo" ||
    { echo "desktop entry and metainfo disagree on the design type (${mime:-none})"; exit 1; }
# The shared MIME-info file registers that type for *.ud.
mimeinfo=$work/tree/usr/share/mime/packages/unit-designer.xml
xmllint --noout "$mimeinfo"
grep -q "<mime-type type=\"$mime\">" "$mimeinfo" && grep -q '<glob pattern="\*\.ud"/>' "$mimeinfo" ||
    { echo "the MIME-info file does not register $mime for *.ud"; exit 1; }

dpkg -i "$deb"
mkdir "$work/run"
cd "$work/run"
output=$(command -v unit-designer-script >/dev/null && unit-designer-script --separator , \
    "$source/examples/heavy-tank.ud")
grep -q '"errors": \[\]' <<<"$output"
grep -q '"massBody": "400"' <<<"$output"
desktop-file-validate /usr/share/applications/unit-designer.desktop
appstreamcli validate --no-net "/usr/share/metainfo/$(basename "$metainfo")"
for page in unit-designer unit-designer-script; do
    gzip -t "/usr/share/man/man1/$page.1.gz" || { echo "missing manual page $page"; exit 1; }
done
for size in 16 32 48 64 128 256; do
    icon=/usr/share/icons/hicolor/${size}x${size}/apps/unit-designer.png
    [[ -f $icon ]] || { echo "missing icon $icon"; exit 1; }
done
if [[ -x /usr/bin/unit-designer ]]; then :; else echo "missing /usr/bin/unit-designer"; exit 1; fi
# The charts window is a module in the program's own library folder, where the program
# finds it; the program itself starts without Qt Charts.
module=$(dpkg -L unit-designer | grep '/unit-designer/unit-designer-charts\.so$' || true)
[[ -n $module && -f $module ]] || { echo "missing the charts module"; exit 1; }
[[ $module == /usr/lib/*/unit-designer/* ]] ||
    { echo "the charts module is not in the program's library folder: $module"; exit 1; }
if ldd /usr/bin/unit-designer | grep Qt6Charts >/dev/null; then
    echo "the program links Qt Charts itself"; exit 1
fi
ldd "$module" | grep Qt6Charts >/dev/null || { echo "the charts module lacks Qt Charts"; exit 1; }
# The goal dialog «Подбор» is a module beside it, loaded on the first Ctrl+G.
goal=$(dpkg -L unit-designer | grep '/unit-designer/unit-designer-goal\.so$' || true)
[[ -n $goal && -f $goal ]] || { echo "missing the goal dialog's module"; exit 1; }
[[ $(dirname "$goal") == $(dirname "$module") ]] ||
    { echo "the goal dialog's module is not beside the charts module: $goal"; exit 1; }
ldd "$goal" | grep Qt6Charts >/dev/null || { echo "the goal dialog's module lacks Qt Charts"; exit 1; }
# The core is one private library beside the modules: the program and the modules find it
# through their RUNPATH, and no module carries a copy of it (the driver links its own).
core=$(dpkg -L unit-designer | grep '/unit-designer/libunit-designer-core\.so$' || true)
[[ -n $core && -f $core ]] || { echo "missing the core library"; exit 1; }
[[ $(dirname "$core") == $(dirname "$module") ]] ||
    { echo "the core library is not beside the modules: $core"; exit 1; }
for program in /usr/bin/unit-designer; do
    found=$(ldd "$program" | sed -n 's/^\s*libunit-designer-core\.so => \(\S*\) .*/\1/p')
    [[ -n $found && $(realpath "$found") == $(realpath "$core") ]] ||
        { echo "$program does not find the core library (${found:-none})"; exit 1; }
done
"$source/tests/packaging/module_symbols.sh" "$core" "$module" "$goal"
echo "the package installs, runs and validates"
