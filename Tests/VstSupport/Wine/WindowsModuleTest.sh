#!/usr/bin/env bash
# ThrumvaneVST.dll in the Windows build of thrumvane-host under Wine, against ThrumvaneVST.so in
# the Linux build of the same host: the same description (identity, parameters with their texts,
# programs), the same output bit for bit for every factory program, and chunks made by either
# build loading in the other with the same result.
#
# WindowsModuleTest.sh LINUX_BUILD WINDOWS_HOST WINDOWS_MODULE WORK_DIR EMULATOR...
set -euo pipefail
linux_build=$1 windows_host=$2 windows_module=$3 work=$4
shift 4
emulator=("$@")
linux_host="$linux_build/Tools/Host/thrumvane-host"
linux_module="$linux_build/VstSupport/ThrumvaneVST.so"
tone_burst="$linux_build/Tools/Demo/thrumvane-tone-burst"
for file in "$linux_host" "$linux_module" "$tone_burst"; do
    if [ ! -x "$file" ] && [ ! -f "$file" ]; then
        echo "missing $file: build the default preset first" >&2
        exit 1
    fi
done

rm -rf "$work"
mkdir -p "$work"
failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}
win() { "${emulator[@]}" "$windows_host" "$@"; }
lin() { "$linux_host" "$@"; }
# The first line names the module file, which differs between the builds.
describe() { "$@" | tail -n +2 | tr -d '\r'; }

describe win info "$windows_module" > "$work/info-windows.txt"
describe lin info "$linux_module" > "$work/info-linux.txt"
grep -q '^Parameters: *31$' "$work/info-windows.txt" || fail "the Windows module does not list 31 parameters"
grep -q '^Programs: *21 ' "$work/info-windows.txt" || fail "the Windows module does not list 21 programs"
diff -u "$work/info-linux.txt" "$work/info-windows.txt" || fail "the builds describe the module differently"

"$tone_burst" "$work/input.wav" 44100 > /dev/null
for program in $(seq 0 20); do
    win process "$windows_module" "$work/input.wav" "$work/windows-$program.f32" --program "$program" > /dev/null
    lin process "$linux_module" "$work/input.wav" "$work/linux-$program.f32" --program "$program" > /dev/null
    cmp -s "$work/linux-$program.f32" "$work/windows-$program.f32" ||
        fail "program $program: the Windows module's output differs from the Linux module's"
done

# A program chunk and a bank chunk of edited settings from each build, loaded in the other.
settings=(--program 9 --set 0=1 --set "Zone 2 Ratio=0.4" --set "In Gain=0.6")
for kind in program bank; do
    bank=()
    [ "$kind" = bank ] && bank=(--bank)
    win chunk save "$windows_module" "$work/windows-$kind.chunk" "${settings[@]}" "${bank[@]}" > /dev/null
    lin chunk save "$linux_module" "$work/linux-$kind.chunk" "${settings[@]}" "${bank[@]}" > /dev/null
    for made in windows linux; do
        chunk="$work/$made-$kind.chunk"
        describe win chunk load "$windows_module" "$chunk" "${bank[@]}" > "$work/load-$made-$kind-windows.txt"
        describe lin chunk load "$linux_module" "$chunk" "${bank[@]}" > "$work/load-$made-$kind-linux.txt"
        diff -q "$work/load-$made-$kind-linux.txt" "$work/load-$made-$kind-windows.txt" > /dev/null ||
            fail "the $kind chunk made by the $made build loads differently in the two builds"
        win process "$windows_module" "$work/input.wav" "$work/$made-$kind-windows.f32" --chunk "$chunk" "${bank[@]}" > /dev/null
        lin process "$linux_module" "$work/input.wav" "$work/$made-$kind-linux.f32" --chunk "$chunk" "${bank[@]}" > /dev/null
        cmp -s "$work/$made-$kind-linux.f32" "$work/$made-$kind-windows.f32" ||
            fail "the $kind chunk made by the $made build sounds differently in the two builds"
    done
    cmp -s "$work/windows-$kind-windows.f32" "$work/linux-$kind-windows.f32" ||
        fail "the $kind chunks of the two builds give different sound"
    grep -q 'Zone 2 Ratio' "$work/load-windows-$kind-linux.txt" || fail "no parameters after loading the $kind chunk"
done

if [ "$failures" -ne 0 ]; then
    echo "$failures failed" >&2
    exit 1
fi
echo "the Windows and Linux builds agree: description, 21 programs rendered bit for bit, chunks both ways"
