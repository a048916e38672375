#!/usr/bin/env bash
# Builds the .deb from the build tree, checks what it declares and holds, validates its desktop
# integration files, lints it, checks the binary's hardening, and starts the packaged binary
# offscreen until it has drawn its first frame.
#   check_deb.sh CPACK BUILD_DIR WORK_DIR APP_ID VERSION RELEASE_DATE
set -euo pipefail
cpack=$1 build=$2 work=$3 app_id=$4 version=$5 release_date=$6

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

rm -rf "$work"
mkdir -p "$work"
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack could not build the package"; }
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb, found: ${debs[*]}"
deb=${debs[0]}

# Control fields. The QML modules are loaded at run time, so they must be declared by hand; the
# libraries (GLib's, for the URL opener, among them) come from the shared-library scan, under the
# names of this release's packages (Debian 13 renamed some: libqt6core6t64, libglib2.0-0t64).
# QCoro's library is not among them: only its headers are used.
[ "$(dpkg-deb -f "$deb" Package)" = plenvik ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version"
depends=$(dpkg-deb -f "$deb" Depends)
library_packages=()
for library in libQt6Core.so.6 libQt6Gui.so.6 libQt6Qml.so.6 libQt6Quick.so.6 libgio-2.0.so.0; do
    owner=$(dpkg-query -S "/usr/lib/*/$library" 2>/dev/null | head -1 | cut -d: -f1 || true)
    [ -n "$owner" ] || fail "no installed package holds $library"
    library_packages+=("$owner")
done
for package in qml6-module-qtqml qml6-module-qtqml-workerscript qml6-module-qtquick \
    qml6-module-qtquick-templates qml6-module-qtquick-window "${library_packages[@]}"; do
    [[ ", $depends," == *", $package"[\ ,]* ]] || fail "Depends lacks $package: $depends"
done
# and apt can install it here, with everything it depends on.
apt-get install --simulate --no-install-recommends "$deb" >"$work/apt.log" 2>&1 &&
    grep -q '^Inst plenvik ' "$work/apt.log" ||
    { cat "$work/apt.log" >&2; fail "apt-get cannot install the package on this system"; }

root="$work/root"
dpkg-deb -x "$deb" "$root"
[ -x "$root/usr/bin/plenvik" ] || fail "usr/bin/plenvik is missing or not executable"
desktop="$root/usr/share/applications/$app_id.desktop"
metainfo="$root/usr/share/metainfo/$app_id.metainfo.xml"
[ -f "$desktop" ] || fail "no desktop file at ${desktop#"$root"}"
[ -f "$metainfo" ] || fail "no metainfo at ${metainfo#"$root"}"
[ -f "$root/usr/share/doc/plenvik/copyright" ] || fail "no copyright file"
# The changelog names this version; the manual page is the program's own help.
zcat "$root/usr/share/doc/plenvik/changelog.gz" | head -1 | grep -qF "plenvik ($version) " ||
    fail "changelog.gz does not begin with $version: $(zcat "$root/usr/share/doc/plenvik/changelog.gz" | head -1)"
manual=$(MANWIDTH=100 man -l "$root/usr/share/man/man1/plenvik.1.gz" 2>&1) || fail "man cannot show plenvik.1.gz"
for option in --help --version -platform; do
    grep -qF -- "$option" <<<"$manual" || fail "the manual page does not mention $option"
done

# Debian's own checks: lintian finds no error and no warning, and the binary is hardened: PIE,
# stack protector, read-only relocations, immediate binding (stack-clash protection shows only in
# functions with large frames, which may be "unknown" and passes). Two checks cannot be passed
# on Debian 12 whatever the build does, and are left out:
# - FORTIFY_SOURCE: it is compiled in, but replaces only calls whose buffer size is known at
#   compile time, and the only ones here (memcpy, memmove, from Qt's and the standard library's
#   inline containers) have sizes known at run time only.
# - control-flow protection (CET): our objects carry it, but Debian 12's glibc start files
#   (Scrt1.o, crti.o, crtn.o) do not, so the linker drops it from every program linked there.
# Debian 13's hardening-check also asks for branch protection, which is arm64's (PAC and BTI):
# an amd64 program cannot have it.
lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 ||
    { cat "$work/lintian.log" >&2; fail "lintian"; }
not_here=(--nofortify --nocfprotection)
if [ "$(dpkg --print-architecture)" != arm64 ] && [[ "$(hardening-check --help 2>&1)" == *--nobranchprotection* ]]; then
    not_here+=(--nobranchprotection)
fi
hardening-check "${not_here[@]}" "$root/usr/bin/plenvik" >"$work/hardening.log" 2>&1 ||
    { cat "$work/hardening.log" >&2; fail "hardening-check"; }
desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 ||
    { cat "$work/appstream.log" >&2; fail "appstreamcli validate"; }
# Its release is this version, on the day the version was released.
grep -q "<release version=\"$version\" date=\"$release_date\"/>" "$metainfo" ||
    fail "the metainfo's release is not $version of $release_date: $(grep '<release ' "$metainfo")"

# The desktop file names what the package really installs.
value() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(value Name)" = Plenvik ] || fail "Name=$(value Name)"
[ "$(value Exec)" = plenvik ] || fail "Exec=$(value Exec)"
[[ "$(value Categories)" == *Education\;* ]] || fail "Categories=$(value Categories)"
[ "$(value Icon)" = "$app_id" ] || fail "Icon=$(value Icon)"
for size in 16 24 32 48 64 128 256 512; do
    png="$root/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    file "$png" | grep -q "PNG image data, $size x $size," || fail "icon ${size}x$size: $(file "$png")"
done
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$app_id.svg" ] || fail "no scalable icon"

# The packaged binary against the system's Qt: it reaches its first frame with nothing to complain about.
runtime="$work/runtime"
mkdir -m 700 "$runtime"
log="$work/run.log"
XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=offscreen QSG_RENDER_LOOP=basic \
    QT_LOGGING_RULES="qt.scenegraph.time.renderloop.debug=true" \
    "$root/usr/bin/plenvik" >"$log" 2>&1 &
pid=$!
for _ in $(seq 200); do
    grep -q "Frame rendered" "$log" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
done
alive=yes
kill -0 "$pid" 2>/dev/null || alive=no
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
grep -q "Frame rendered" "$log" || { cat "$log" >&2; fail "no first frame within 10 s (still running: $alive)"; }
[ "$alive" = yes ] || { cat "$log" >&2; fail "the binary exited by itself"; }
if grep -v "^qt.scenegraph.time.renderloop:" "$log" | grep -q .; then
    cat "$log" >&2
    fail "the packaged binary printed warnings"
fi
echo "ok: $(basename "$deb")"
