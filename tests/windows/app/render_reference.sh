#!/usr/bin/env bash
# Renders the Linux build's home screen, about dialog and licence page at 1280x720 on the current
# display, as the reference the Windows build is compared with.
#   render_reference.sh PLENVIK OUTDIR
set -euo pipefail
app=$1 out=$2
here=$(cd "$(dirname "$0")" && pwd)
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
xdotool windowsize --sync "$window" 1280 720
xdotool windowmove --sync "$window" 0 0
shot() { # file; the pointer out of the way first, so nothing shows a hover
    xdotool mousemove --sync --window "$window" 1 1
    sleep 1
    import -silent -window "$window" "$1"
}
shot "$out/home.png"
read -r x y < <(/usr/bin/python3 "$here/screens.py" targets "$out/home.png" | sed -n 's/^about //p')
xdotool mousemove --sync --window "$window" "$x" "$y" click 1
shot "$out/about.png"
read -r x y < <(/usr/bin/python3 "$here/screens.py" about-targets "$out/about.png" | sed -n 's/^licenses //p')
xdotool mousemove --sync --window "$window" "$x" "$y" click 1
shot "$out/licenses.png"
