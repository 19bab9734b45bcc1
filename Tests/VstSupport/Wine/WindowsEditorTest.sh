#!/usr/bin/env bash
# ThrumvaneVST.dll's editor in a host window of the Windows build of thrumvane-host, under Wine
# in a virtual X display: it draws its skin, and a click on the workspace switch's B selects B
# (the switch shows B lit and A dark).
#
# WindowsEditorTest.sh WINDOWS_HOST WINDOWS_MODULE WORK_DIR EMULATOR...
set -euo pipefail
windows_host=$1 windows_module=$2 work=$3
shift 3
emulator=("$@")
rm -rf "$work"
mkdir -p "$work"

# A point of each of the switch's buttons off its letter, in editor coordinates.
a_button=(195 394)
b_button=(233 394)

"${emulator[@]}" "$windows_host" editor "$windows_module" "$work/before.bmp" --idle-ms 300 > /dev/null
"${emulator[@]}" "$windows_host" editor "$windows_module" "$work/after.bmp" --idle-ms 300 \
    --click "${b_button[0]},${b_button[1]}" > /dev/null

# "RRGGBB" of a pixel of the host's 24-bit bottom-up BMP picture.
pixel() {
    local file=$1 x=$2 y=$3
    local width height stride offset
    width=$(od -An -tu4 -j18 -N4 "$file" | tr -d ' ')
    height=$(od -An -tu4 -j22 -N4 "$file" | tr -d ' ')
    stride=$(((width * 3 + 3) / 4 * 4))
    offset=$((54 + (height - 1 - y) * stride + x * 3))
    od -An -tx1 -j"$offset" -N3 "$file" | awk '{ print $3 $2 $1 }'
}
# Whether a colour is lit: blue well above red.
lit() {
    local rgb=$1
    [ $((16#${rgb:4:2})) -gt $((16#${rgb:0:2} + 60)) ]
}

failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}
[ "$(od -An -tu4 -j18 -N4 "$work/before.bmp" | tr -d ' ')" = 632 ] || fail "the editor is not 632 pixels wide"
[ "$(od -An -tu4 -j22 -N4 "$work/before.bmp" | tr -d ' ')" = 419 ] || fail "the editor is not 419 pixels high"
# It draws: the skin's many colours along a row through the meters and the switch.
colours=$(for x in $(seq 0 8 631); do pixel "$work/before.bmp" "$x" 399; pixel "$work/before.bmp" "$x" 150; done | sort -u | wc -l)
[ "$colours" -ge 12 ] || fail "the editor shows $colours colours: it did not draw"

a_before=$(pixel "$work/before.bmp" "${a_button[@]}")
b_before=$(pixel "$work/before.bmp" "${b_button[@]}")
a_after=$(pixel "$work/after.bmp" "${a_button[@]}")
b_after=$(pixel "$work/after.bmp" "${b_button[@]}")
echo "A: $a_before -> $a_after, B: $b_before -> $b_after"
lit "$a_before" || fail "workspace A is not lit when the editor opens"
lit "$b_before" && fail "workspace B is lit when the editor opens"
lit "$b_after" || fail "the click on B did not light B"
lit "$a_after" && fail "A stays lit after the click on B"

if [ "$failures" -ne 0 ]; then
    echo "$failures failed" >&2
    exit 1
fi
echo "the editor draws in its host window and the click selects workspace B"
