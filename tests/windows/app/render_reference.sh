#!/usr/bin/env bash
# Renders the Linux build's home screen, about dialog and licence page at 1280x720 on the current
# display, as the reference the Windows build is compared with (at QT_SCALE_FACTOR, if set).
#   render_reference.sh PLENVIK OUTDIR
set -euo pipefail
app=$1 out=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/pointer.sh"
mkdir -p "$out"
"$app" >"$out/app.log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
window=""
for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --pid "$pid" --name '^Plenvik$' 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { cat "$out/app.log" >&2; echo "no window" >&2; exit 1; }
# 1280x720 in the corner. A window that is still settling can keep showing a frame of another size
# after that, so a retry sets the size anew, from a pixel narrower (a resize to the size it has
# already would change nothing, and xdotool's --sync would wait for that change for good).
place() {
    timeout 5 xdotool windowsize --sync "$window" 1279 720 || true
    timeout 5 xdotool windowsize --sync "$window" 1280 720 || true
    timeout 5 xdotool windowmove --sync "$window" 0 0 || true
}
place
shot() { # file; the pointer out of the way first, so nothing shows a hover
    pointer_to "$window" 1 1
    sleep 1
    import -silent -window "$window" "$1"
}
# A busy machine may take a few seconds for the first frame at the new size (a scaled one more).
shot_until() { # file screens.py-command: shoots until the command finds its targets, for up to 20 s
    for _ in $(seq 20); do
        shot "$1"
        /usr/bin/python3 "$here/screens.py" "$2" "$1" >"$1.targets" 2>/dev/null && return 0
        place
    done
    return 1
}
shot_until "$out/home.png" targets || { echo "no home screen" >&2; exit 1; }
read -r x y < <(sed -n 's/^about //p' "$out/home.png.targets")
pointer_to "$window" "$x" "$y"
xdotool click 1
shot_until "$out/about.png" about-targets || { echo "no about dialog" >&2; exit 1; }
read -r x y < <(sed -n 's/^licenses //p' "$out/about.png.targets")
pointer_to "$window" "$x" "$y"
xdotool click 1
shot "$out/licenses.png"
