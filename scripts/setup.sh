# Sourced by the run and test commands: installs the Debian packages that are missing
# (through sudo when not run as root), generates locales, and configures and builds a
# CMake preset. The commands run from the project's folder; ud_caller_dir is the folder
# they were started from.
set -euo pipefail
ud_caller_dir=$PWD
cd "$(dirname "${BASH_SOURCE[0]}")/.."
ud_root=$PWD

# The calculations need the 80-bit extended precision of x86-64.
if [[ $(dpkg --print-architecture) != amd64 ]]; then
    echo "The program needs an x86-64 (amd64) system for its 80-bit extended precision;" \
        "this one is $(dpkg --print-architecture)." >&2
    exit 1
fi

ud_is_root() { [[ $(id -u) -eq 0 ]]; }

# Runs a command as root: directly when we are root, through sudo otherwise.
ud_as_root() {
    if ud_is_root; then
        "$@"
    else
        sudo "$@"
    fi
}

# Stops with advice when WHAT needs root and there is neither root nor sudo. HOW tells
# what root should do instead.
ud_need_root() {
    local what=$1 how=$2
    ud_is_root && return 0
    command -v sudo >/dev/null && return 0
    cat >&2 <<EOF
$what needs root, and sudo is not installed.
Either install sudo and allow yourself to use it (as root: apt-get install sudo, then
adduser $(id -un) sudo, then log in again) and run this command again, or, as root:
    $how
EOF
    exit 1
}

# The packages of the given lists in scripts/ that are not installed.
ud_missing_packages() {
    local list line pkg
    for list in "$@"; do
        while read -r line; do
            pkg=${line%%#*}
            pkg=${pkg//[[:space:]]/}
            [[ -z "$pkg" ]] && continue
            dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" ||
                echo "$pkg"
        done <"scripts/$list"
    done
}

# Installs the missing packages of the given lists.
ud_install_packages() {
    local missing
    mapfile -t missing < <(ud_missing_packages "$@")
    ((${#missing[@]})) || return 0
    local command="apt-get update && apt-get install --no-install-recommends ${missing[*]}"
    ud_need_root "Installing the Debian packages ${missing[*]}" "$command"
    echo "Installing the Debian packages: ${missing[*]}"
    if ! ud_as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq ||
        ! ud_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
            --no-install-recommends "${missing[@]}"; then
        echo "Installing the Debian packages failed; as root, run: $command" >&2
        exit 1
    fi
}

# Generates the given locales (such as ru_RU.UTF-8) unless they are installed: enables
# their lines in /etc/locale.gen, adding those it lacks, and runs locale-gen.
ud_generate_locales() {
    local have name missing=()
    have=$(locale -a | tr '[:upper:]' '[:lower:]' | tr -d -- -)
    for name in "$@"; do
        grep -qx "$(tr '[:upper:]' '[:lower:]' <<<"$name" | tr -d -- -)" <<<"$have" || missing+=("$name")
    done
    ((${#missing[@]})) || return 0
    ud_need_root "Generating the locales ${missing[*]}" \
        "enable their lines in /etc/locale.gen and run locale-gen"
    echo "Generating the locales: ${missing[*]}"
    for name in "${missing[@]}"; do
        ud_as_root sed -i -E "s/^# *(${name//./\\.} UTF-8)\$/\\1/" /etc/locale.gen
        grep -qx "$name UTF-8" /etc/locale.gen ||
            echo "$name UTF-8" | ud_as_root tee -a /etc/locale.gen >/dev/null
    done
    ud_as_root locale-gen
}

# Configures (the first time) and builds a preset.
ud_build() {
    local preset=$1 dir
    # An earlier run as root leaves folders that the user can't write to.
    for dir in build "build/$preset"; do
        if [[ -e "$dir" && ! -w "$dir" ]]; then
            echo "$ud_root/$dir belongs to $(stat -c %U "$dir"), probably from a run as root." \
                "Remove it (sudo rm -rf '$ud_root/$dir') and run this command again." >&2
            exit 1
        fi
    done
    if [[ ! -f "build/$preset/build.ninja" ]]; then
        cmake --preset "$preset"
    fi
    cmake --build --preset "$preset"
}
