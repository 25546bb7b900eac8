#!/usr/bin/env bash
# The program and its modules share one copy of the core, the library unit-designer-core:
# no module defines a symbol that the library defines for itself (the code of its classes,
# such as TFormDesigner and DesignDocument, and their static data, such as a metaobject),
# and each module takes some of the core from that library, which it finds.
# Weak symbols (templates, inline functions) may be emitted anywhere and are left out.
# Usage: module_symbols.sh CORE_LIBRARY MODULE...
set -euo pipefail
core=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The core's own symbols are those of C++ (mangled), not the linker's (_end, _edata).
nm -D --defined-only "$core" | awk '$2 ~ /^[TDBR]$/ && $3 ~ /^_Z/ { print $3 }' |
    sort -u >"$work/core"
[[ -s $work/core ]] || { echo "FAIL: $core defines no symbol"; exit 1; }
fail=0
for module in "$@"; do
    name=$(basename "$module")
    # Every symbol the module defines: its symbol table where it keeps one (local symbols
    # too, as a copy of the core built into it would be), its dynamic table otherwise.
    { nm --defined-only "$module" 2>/dev/null || true; nm -D --defined-only "$module"; } |
        awk 'NF == 3 { print $3 }' | sort -u >"$work/defined"
    comm -12 "$work/core" "$work/defined" >"$work/copies"
    if [[ -s $work/copies ]]; then
        echo "FAIL: $name defines $(wc -l <"$work/copies") symbols of the core, such as:"
        c++filt <"$work/copies" | head -n 5
        fail=1
    fi
    nm -D --undefined-only "$module" | awk '{ print $2 }' | sort -u |
        comm -12 "$work/core" - >"$work/taken"
    if [[ ! -s $work/taken ]]; then
        echo "FAIL: $name takes nothing from the core"
        fail=1
    fi
    if ! grep -qF "$(basename "$core") => /" <<<"$(ldd "$module")"; then
        echo "FAIL: $name does not find $(basename "$core")"
        fail=1
    fi
done
((fail == 0)) && echo "ok: the modules take the core from $(basename "$core")"
exit $fail
