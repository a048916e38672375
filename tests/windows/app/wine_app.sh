# Sourced by the drivers of the installed application under Wine (wine_app_test.sh for the NSIS
# installer, wine_msi_test.sh for the MSI), after tests/support/wine.sh and fake_desktop.sh, with
# $step and $work set (wine_driver): where the application is installed, and starting, placing, clicking and
# stopping it on the work folder's display. The product name, the shortcut's and the version come
# from the tests' CMake (PLENVIK_PRODUCT_NAME, PLENVIK_SHORTCUT_NAME, PLENVIK_VERSION).
#
#   wine_app_setup LINUX_APP   a new work folder: display, prefix, the Linux build's reference
#   wine_app_cleanup
#   start_app / stop_app / app_alive, place_window, screenshot, click_at, set_dpi, check_bundle,
#   product_entries (below)

# shellcheck disable=SC2034,SC2154 # $step and $work are the driver's; the rest is for it
product=${PLENVIK_PRODUCT_NAME:?is set by the tests of CMake}
shortcut_name=${PLENVIK_SHORTCUT_NAME:?is set by the tests of CMake}
# The application's window is titled with the product name, as xdotool's --name matches it.
title="^${product//./\\.}\$"
install_dir="$WINEPREFIX/drive_c/Program Files/$product"
exe_path="C:\\Program Files\\$product\\plenvik.exe"
uninstall_root='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
opened="$work/opened" # the fake browser's record (tests/support/fake_desktop.sh)
# Qt Quick's default backend, Direct3D 11, as on a school PC: Wine 10 draws it (through wined3d
# on Mesa's llvmpipe).
source "$(dirname "${BASH_SOURCE[0]}")/pointer.sh"

wine_app_setup() { # linux_app
    [ -d "$work" ] && "$wineserver" -k 2>/dev/null || true
    rm -rf "$work"
    mkdir -p "$work"
    fake_desktop "$work"
    start_xvfb "$work" || fail "Xvfb did not start"

    wine_prefix_init || fail "no Windows 10 prefix"

    # The Linux build's own rendering of the same screens at the same size: the reference.
    QT_QPA_PLATFORM=xcb QSG_RENDER_LOOP=basic "$here/render_reference.sh" "$1" "$work/linux" ||
        fail "the Linux reference rendering failed"
    /usr/bin/python3 "$here/screens.py" targets "$work/linux/home.png" >"$work/targets" ||
        fail "no controls found in the Linux rendering"
}

wine_app_cleanup() {
    "$wineserver" -k 2>/dev/null || true
    [ -f "$work/xvfb.pid" ] && kill "$(cat "$work/xvfb.pid")" 2>/dev/null || true
    rm -rf "$work"
}

start_app() { # starts the installed application; records its pid and window
    [ -f "$install_dir/plenvik.exe" ] || fail "plenvik.exe is not installed"
    wine_start "$work/app.log" "$exe_path"
    echo "$wine_pid" >"$work/app.pid"
    local ids
    ids=$(wait_for_window "$title" 60 "$wine_pid") || { cat "$work/app.log" >&2; fail "no window titled $product appeared"; }
    [ "$(wc -w <<<"$ids")" -eq 1 ] || fail "expected one window titled $product, found: $ids"
    place_window "$ids"
}

place_window() { # window: records it, and makes it 1280x720 in the corner, from the Windows side
    echo "$1" >"$work/window"
    local place="Z:$(sed 's|/|\\|g' <<<"${PLENVIK_PLACE_WINDOW:?is set by the tests of CMake}")"
    # A scaled window can still be settling when it shows and then keep its first size.
    for _ in $(seq 10); do
        "$wine" "$place" "$product" 0 0 1280 720 || fail "place_window.exe could not place the window ($?)"
        sleep 1
        [ "$(xdotool getwindowgeometry "$1" | sed -n 's/^ *Geometry: //p')" = 1280x720 ] && break
    done
    sleep 2 # the resized frame
}

screenshot() { # file; the pointer is moved out of the way first, so nothing shows a hover
    pointer_to "$(cat "$work/window")" 1 1
    sleep 0.5
    import -silent -window "$(cat "$work/window")" "$1"
}

app_window_shows() { xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; }

app_alive() {
    [ -f "$work/app.pid" ] && kill -0 "$(cat "$work/app.pid")" 2>/dev/null && app_window_shows
}

# Positions come from the Linux build's rendering at the same size (setup writes them).
click_at() { # name [repeat]
    local x y
    read -r x y < <(sed -n "s/^$1 //p" "${targets:-$work/targets}")
    [ -n "$x" ] || fail "no position for $1"
    pointer_to "$(cat "$work/window")" "$x" "$y"
    xdotool click --repeat "${2:-1}" --delay 80 1
}

openings_reached() { [ -f "$opened" ] && [ "$(wc -l <"$opened")" -ge "$1" ]; } # count

stop_app() {
    [ -f "$work/app.pid" ] || return 0
    "$wine" taskkill /f /im plenvik.exe >/dev/null 2>&1 || true
    "$wineserver" -w
    rm -f "$work/app.pid"
}

# The system DPI, as the display settings set it (both keys; fonts and windows read either),
# taking effect with a fresh wineserver.
set_dpi() { # dots per inch
    "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
    "$wine" reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' /v LogPixels \
        /t REG_DWORD /d "$1" /f >/dev/null 2>&1
    "$wineserver" -k 2>/dev/null || true
    "$wineserver" -w
}

# The installed files against the bundle's rules (check_bundle.py).
check_bundle() { # objdump license_index
    /usr/bin/python3 "$here/check_bundle.py" "$1" "$install_dir" "$WINEPREFIX/drive_c/windows/system32" "$2"
}

# The uninstall entries named after the product (by their DisplayName), one key a line.
product_entries() {
    wine_reg_dump "$uninstall_root" | awk -F'\t' -v name="$product" '$2 == "DisplayName" && $3 == name { print $1 }'
}

# The steps after setup run on its display, with its fake browser registered the freedesktop way
# (Wine's browser bridge hands https addresses to the host's xdg-open).
if [ "$step" != setup ] && [ "$step" != cleanup ]; then
    fake_desktop "$work"
    DISPLAY=$(cat "$work/display")
    export DISPLAY
fi
