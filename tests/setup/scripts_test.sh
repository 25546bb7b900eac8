#!/usr/bin/env bash
# The set-up commands scripts/run and scripts/test, run on a copy of scripts/ with the
# system's tools replaced by stand-ins that log what they are asked: which packages are
# installed and how (through sudo or not), which locales are generated, which preset is
# built and in which folder the program starts. Nothing is installed or built.
# Usage: scripts_test.sh SOURCE_DIR
set -uo pipefail
source_dir=$(realpath "$1")
run_env=$(command -v env)

t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
mkdir -p "$t/repo" "$t/bin" "$t/sudo" "$t/elsewhere"
cp -r "$source_dir/scripts" "$t/repo/"
log=$t/log

# The real tools that the scripts use, and nothing else of the system's.
for tool in bash env grep tr cat dirname stat mkdir chmod; do
    ln -s "$(command -v "$tool")" "$t/bin/$tool"
done
stub() {
    printf '#!%s\n%s\n' "$(command -v bash)" "$2" >"$1"
    chmod +x "$1"
}
stub "$t/bin/id" 'case $1 in -u) echo "$FAKE_UID" ;; -un) echo tester ;; *) exit 1 ;; esac'
stub "$t/bin/dpkg" 'echo "${FAKE_ARCH:-amd64}"'
stub "$t/bin/dpkg-query" 'for p in $FAKE_MISSING; do [[ $p == "${!#}" ]] && exit 1; done
printf "install ok installed"'
stub "$t/bin/locale" 'printf "%s\n" C C.utf8 POSIX $FAKE_LOCALES'
for tool in apt-get locale-gen sed ctest; do
    stub "$t/bin/$tool" "echo \"$tool\${*:+ \$*}\${DEBIAN_FRONTEND:+ [\$DEBIAN_FRONTEND]}\" >>$log"
done
stub "$t/bin/tee" "cat >/dev/null; echo \"tee \$*\" >>$log"
# The built program logs where it runs and with what.
stub "$t/bin/cmake" "echo \"cmake \$*\" >>$log
if [[ \"\$*\" == '--build --preset app' ]]; then
    mkdir -p build/app/src
    printf '#!/bin/sh\\necho \"program in \$PWD with \$*\" >>$log\\n' >build/app/src/unit-designer
    chmod +x build/app/src/unit-designer
fi"
# Like sudo, it runs the command in a reset environment.
stub "$t/sudo/sudo" "echo \"sudo \$*\" >>$log; exec $run_env -i PATH=\"\$PATH\" \"\$@\""

fail=0
case_name=""
# run_case NAME UID MISSING_PACKAGES INSTALLED_LOCALES with|without(sudo) COMMAND, on the
# display $display (none when empty) and the processor $arch (amd64 when empty).
display=:0
run_case() {
    case_name=$1
    local path=$t/bin
    [[ $5 == with ]] && path=$t/sudo:$path
    : >"$log"
    rm -rf "$t/repo/build"
    (cd "$t/elsewhere" && "$run_env" -i HOME="$t" PATH="$path" FAKE_UID="$2" \
        FAKE_MISSING="$3" FAKE_LOCALES="$4" FAKE_ARCH="${arch:-}" ${display:+DISPLAY=$display} \
        bash "$t/repo/scripts/$6" first "second arg") >"$t/out" 2>&1
    status=$?
}
failed() {
    echo "FAIL ($case_name): $1"
    echo "--- output:"
    cat "$t/out"
    echo "--- log:"
    cat "$log"
    fail=1
}
expect_status() { [[ $status == "$1" ]] || failed "exit code $status, expected $1"; }
expect_log() { grep -qxE -- "$1" "$log" || failed "no line '$1' in the log"; }
expect_no_log() { ! grep -qE -- "$1" "$log" || failed "unexpected '$1' in the log"; }
expect_output() { grep -qF -- "$1" "$t/out" || failed "no '$1' in the output"; }

run_case "run as a user with sudo" 1000 "g++ libgtest-dev" "" with run
expect_status 0
expect_log "sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq"
expect_log "apt-get install -y -qq --no-install-recommends g\+\+ \[noninteractive\]"
expect_log "sudo env DEBIAN_FRONTEND=noninteractive apt-get install .*"
expect_no_log "libgtest-dev|locale-gen|release"
expect_log "cmake --preset app"
expect_log "cmake --build --preset app"
expect_log "program in $t/elsewhere with first second arg"

run_case "run as root" 0 "g++" "" with run
expect_status 0
expect_output "as your own user"
expect_log "apt-get install -y -qq --no-install-recommends g\+\+ \[noninteractive\]"
expect_no_log "sudo"
expect_log "program in $t/elsewhere with first second arg"

display="" run_case "run without a desktop" 1000 "g++" "" with run
expect_status 1
expect_output "no desktop"
expect_no_log "."

run_case "run without sudo" 1000 "g++ qt6-base-dev" "" without run
expect_status 1
expect_output "sudo is not installed"
expect_output "apt-get update && apt-get install --no-install-recommends g++ qt6-base-dev"
expect_no_log "."

arch=arm64 run_case "test on another processor" 1000 "cmake" "" with test
expect_status 1
expect_output "needs an x86-64 (amd64) system"
expect_no_log "."

run_case "test as root" 0 "cmake libgtest-dev locales" "de_DE.utf8" with test
expect_status 0
expect_log "apt-get install -y -qq --no-install-recommends cmake libgtest-dev locales \[noninteractive\]"
expect_no_log "sudo|de_DE"
expect_log "sed -i -E s/\^# \*\(ru_RU.*/etc/locale.gen"
expect_log "sed -i -E s/\^# \*\(en_US.*/etc/locale.gen"
expect_log "locale-gen"
expect_log "cmake --build --preset release"
expect_log "ctest --preset release .*"

run_case "test as a user with sudo" 1000 "" "de_DE.utf8 en_US.utf8" with test
expect_status 0
expect_no_log "apt-get|de_DE|en_US"
expect_log "sudo sed -i -E s/\^# \*\(ru_RU.*/etc/locale.gen"
expect_log "sudo locale-gen"
expect_log "ctest --preset release .*"

run_case "test with everything in place" 1000 "" "de_DE.utf8 en_US.utf8 ru_RU.utf8" without test
expect_status 0
expect_no_log "sudo|apt-get|locale-gen"
expect_log "ctest --preset release .*"

((fail == 0)) && echo "ok: the set-up commands install, generate, build and start as expected"
exit "$fail"
