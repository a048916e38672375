#!/usr/bin/env bash
# Drives the Windows installer and the installed plenvik.exe under Wine, in a fresh prefix of its
# own on a private Xvfb, as a user would: install, look, press, open the about dialog, uninstall.
#   wine_app_test.sh STEP WORKDIR [ARGS...]
# Steps share WORKDIR: setup makes the prefix, the display and a fake browser registered on this
# host the freedesktop way (Wine's browser bridge hands https addresses to the host's xdg-open).
set -euo pipefail

source "$(dirname "$0")/../../support/wine.sh"
wine_driver "$1" "$2"
shift 2
source "$here/wine_app.sh"

# A step that stops without its own message says where, and what stopped it: a command's status
# (set -e) or a signal. One that fails leaves no application running: the next step starts its
# own at the home screen.
set -E
trap 'echo "FAIL: $step: line $LINENO: \"$BASH_COMMAND\" ended with status $?" >&2' ERR
for signal in HUP INT TERM PIPE; do
    trap "echo 'FAIL: $step: ended by SIG$signal' >&2; exit 1" "$signal"
done
[ "$step" = setup ] || [ "$step" = cleanup ] || at_exit '[ "$step_status" -eq 0 ] || stop_app'

# The NSIS installer's per-machine install.
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/$shortcut_name"
uninstall_key="$uninstall_root\\$product"

case $step in
setup) # LINUX_APP
    wine_app_setup "$1"
    ;;
install) # INSTALLER
    installer=$1
    # Per machine, as IT installs it; tests/windows/installer tests both kinds.
    "$wine" "$installer" /S /AllUsers
    "$wineserver" -w
    for file in plenvik.exe Uninstall.exe qt.conf Qt6Core.dll Qt6Quick.dll plugins/platforms/qwindows.dll \
            qml/QtQuick/qmldir libstdc++-6.dll; do
        [ -f "$install_dir/$file" ] || fail "not installed: $file"
    done
    [ -f "$shortcut" ] || fail "no Start-menu shortcut named $shortcut_name: $(ls "$(dirname "$shortcut")" 2>&1)"
    entry=$(wine_reg_dump "$uninstall_key") || fail "no uninstall entry $uninstall_key"
    [ "$(wine_reg_field DisplayName <<<"$entry")" = "$product" ] || fail "DisplayName"
    [ "$(wine_reg_field DisplayVersion <<<"$entry")" = "$PLENVIK_VERSION" ] || fail "DisplayVersion is not $PLENVIK_VERSION"
    [ "$(wine_reg_field Publisher <<<"$entry")" = "$product" ] || fail "Publisher"
    [ "$(wine_reg_field DisplayIcon <<<"$entry")" = "$exe_path" ] ||
        fail "DisplayIcon is $(wine_reg_field DisplayIcon <<<"$entry")"
    size=$(wine_reg_field EstimatedSize <<<"$entry")
    actual_kb=$(du -sk "$install_dir" | cut -f1)
    [ -n "$size" ] && [ $((size)) -gt $((actual_kb / 2)) ] && [ $((size)) -lt $((actual_kb * 2)) ] ||
        fail "EstimatedSize $size KiB, the folder holds $actual_kb KiB"

    # Again over an installed older version (the registry says so) and over the same version.
    "$wine" reg add "$uninstall_key" /v DisplayVersion /d 0.9.0 /f >/dev/null 2>&1
    for round in older same; do
        "$wine" "$installer" /S /AllUsers
        "$wineserver" -w
        [ -f "$install_dir/plenvik.exe" ] || fail "installing over the $round version lost plenvik.exe"
        version=$(wine_reg_value "$uninstall_key" DisplayVersion)
        [ "$version" = "$PLENVIK_VERSION" ] || fail "after installing over the $round version, DisplayVersion is $version"
    done
    # Every entry whose key has the product's name in it, in any case.
    entries=$(wine_reg_dump "$uninstall_root" | awk -F'\t' -v name="$product" \
        'index(tolower($1), tolower(name)) { sub(/\\.*/, "", $1); print $1 }' | sort -u | wc -l)
    [ "$entries" -eq 1 ] || fail "$entries uninstall entries for $product"
    ;;
bundle) # OBJDUMP LICENSE_INDEX
    check_bundle "$1" "$2"
    ;;
window)
    start_app
    screenshot "$work/home.png"
    /usr/bin/python3 "$here/screens.py" compare-home "$work/linux/home.png" "$work/home.png"
    ;;
cloak) # DWM_PROBE_DLL
    # The window is cloaked when Qt creates it and uncloaked after its first frame. Wine has no
    # compositor to show either, so a dwmapi.dll of the tests' own next to plenvik.exe records
    # what is asked for; that the compositor then shows the window is Windows' part.
    stop_app
    cp "$1" "$install_dir/dwmapi.dll"
    at_exit 'stop_app; rm -f "$install_dir/dwmapi.dll"'
    export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;dwmapi=n,b" PLENVIK_DWM_LOG="Z:${work//\//\\}\\dwm.log"
    rm -f "$work/dwm.log"
    start_app
    wait_until 10 grep -q ' 0$' "$work/dwm.log" 2>/dev/null || true
    [ -f "$work/dwm.log" ] || fail "the window was never cloaked (no call reached the probe dwmapi.dll)"
    tr -d '\r' <"$work/dwm.log" >"$work/dwm.txt"
    window=$(sed -n 's/^cloak \([^ ]*\) 1$/\1/p' "$work/dwm.txt" | head -1)
    [ -n "$window" ] || fail "the window was never cloaked: $(cat "$work/dwm.txt")"
    [ "$(sed -n "s/^cloak $window //p" "$work/dwm.txt" | tail -1)" = 0 ] ||
        fail "the window was cloaked and never uncloaked within 10 s of showing: $(cat "$work/dwm.txt")"
    ;;
pipeline_cache)
    # Qt Quick's compiled pipelines, kept in the user's cache folder: written when the window
    # closes, read at the next start. A truncated or a random file there never stops a start
    # (Qt checks the header and leaves one it cannot use), and is written anew. Under Wine this
    # is the OpenGL backend's cache, Direct3D's on Windows.
    cache="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Local/plenvik/cache/pipelines.bin"
    close_app() { # as the user closes it; the cache is written then
        "$wine" taskkill /im plenvik.exe >/dev/null 2>&1 || true
        wait_until 10 eval '! app_window_shows' || true
        wait_until 10 test -s "$cache" || true
        sleep 1 # written whole
        stop_app
    }
    stop_app
    rm -f "$cache"
    start_app
    close_app
    [ -s "$cache" ] || fail "no pipeline cache in $(dirname "$cache") after the window closed: $(ls -la "$(dirname "$cache")" 2>&1)"
    size=$(stat -c %s "$cache")
    for damage in truncated random; do
        case $damage in
        truncated) head -c $((size / 2)) "$cache" >"$cache.damaged" ;;
        random) head -c 4096 /dev/urandom >"$cache.damaged" ;;
        esac
        mv "$cache.damaged" "$cache"
        before=$(sha256sum <"$cache")
        start_app
        screenshot "$work/home-$damage-cache.png"
        /usr/bin/python3 "$here/screens.py" compare-home "$work/linux/home.png" "$work/home-$damage-cache.png" ||
            fail "with a $damage pipeline cache the home screen differs from the Linux build's"
        close_app
        [ -s "$cache" ] && [ "$(sha256sum <"$cache")" != "$before" ] || fail "the $damage pipeline cache was not written anew"
    done
    ;;
second_start)
    # A second start asks the first to come forward and ends with 0; no second window appears.
    # (Without a window manager, Wine keeps its own windows on top, so the raise itself does not
    # show in the stacking order here.)
    app_alive || start_app
    first=$(cat "$work/window")
    wine_start "$work/second.log" "$exe_path"
    second=$wine_pid
    wait_until 60 eval '! kill -0 "$second" 2>/dev/null' || true
    kill -0 "$second" 2>/dev/null && fail "the second start still runs after 60 s: $(cat "$work/second.log")"
    code=0
    wait "$second" || code=$?
    [ "$code" -eq 0 ] || fail "the second start ended with $code: $(cat "$work/second.log")"
    ids=$(xdotool search --onlyvisible --name "$title" 2>/dev/null || true)
    [ "$ids" = "$first" ] || fail "windows titled $product after the second start: $ids (the first: $first)"
    app_alive || fail "the application went away"
    ;;
press)
    app_alive || start_app
    rm -f "$opened"
    click_at open
    wait_until 20 openings_reached 1 || fail "the browser was not started within 20 s: $(cat "$work/app.log")"
    sleep 2 # a second, unwanted start would show up here
    [ "$(opened "$work")" = "$PLENVIK_URL/" ] || fail "the browser got: $(opened "$work")"
    # A fast double click is two presses.
    rm -f "$opened"
    click_at open 2
    wait_until 20 openings_reached 2 || fail "a double click started the browser $(wc -l <"$opened" 2>/dev/null || echo 0) times"
    sleep 2
    [ "$(wc -l <"$opened")" -eq 2 ] || fail "a double click started the browser $(wc -l <"$opened") times"
    app_alive || fail "the application went away"
    ;;
about) # LINUX_LICENSE_INDEX WINDOWS_LICENSE_INDEX
    rows() { /usr/bin/python3 -c 'import json, sys; print(len(json.load(open(sys.argv[1]))))' "$1"; }
    linux_rows=$(rows "$1") windows_rows=$(rows "$2")
    app_alive || start_app
    click_at about
    sleep 2
    screenshot "$work/about.png"
    /usr/bin/python3 "$here/screens.py" compare-about "$work/linux/about.png" "$work/about.png"
    # The licence page, from the dialog's first action: the rows both lists share are where the
    # Linux build has them, and the scroll bar shows the Windows build's longer list.
    /usr/bin/python3 "$here/screens.py" about-targets "$work/about.png" >>"$work/targets"
    click_at licenses
    sleep 2
    screenshot "$work/licenses.png"
    /usr/bin/python3 "$here/screens.py" compare-licenses "$work/linux/licenses.png" "$work/licenses.png" "$linux_rows" "$windows_rows"
    # Back to the home screen: the licence page, then the dialog.
    xdotool key --window "$(cat "$work/window")" Escape
    sleep 0.5
    xdotool key --window "$(cat "$work/window")" Escape
    sleep 1
    screenshot "$work/home-again.png"
    /usr/bin/python3 "$here/screens.py" compare-home "$work/linux/home.png" "$work/home-again.png" ||
        fail "Escape twice did not bring the home screen back"
    app_alive || fail "the application went away"
    ;;
screen_reader) # UIA_TREE_EXE DESCRIPTION ADDRESS LEGAL_LINE
    # What a Windows screen reader reads, through UI Automation (uia_tree.cpp): the home screen's
    # and then the about dialog's elements, each with its control type, its name and bounds on
    # the window. A name or a role that goes missing fails.
    uia="Z:$(sed 's|/|\\|g' <<<"$1")"
    description=$2 address=$3 legal=$4
    app_alive || start_app
    tree() { # file: the window's tree, now
        "$wine" "$uia" "$product" 30 "Z:$(sed 's|/|\\|g' <<<"$1")" || fail "the UI Automation client failed ($?)"
        tr -d '\r' <"$1" >"$1.txt"
        echo "--- $(basename "$1"):" >&2
        cat "$1.txt" >&2
    }
    has() { # file depth-pattern type name: one element of that type and name, with bounds of its own
        grep -qxE "$2$3 \"$(sed 's/[][\.^$*+?(){}|]/\\&/g' <<<"$4")\" [0-9-]+,[0-9-]+,[1-9][0-9]*,[1-9][0-9]*" "$1" ||
            fail "$(basename "$1" .txt): no $3 named \"$4\" with bounds"
    }
    tree "$work/uia-home"
    has "$work/uia-home.txt" "" Window "$product"
    # The heading: Qt 6.8 gives UI Automation no heading type or level for a Qt Quick item (its
    # level goes through an attributes interface Qt Quick does not have), so Text.
    has "$work/uia-home.txt" "  +" Text "$product"
    has "$work/uia-home.txt" "  +" Text "$description"
    has "$work/uia-home.txt" "  +" Button "Platformani ochish"
    has "$work/uia-home.txt" "  +" Button "Ilova haqida"
    has "$work/uia-home.txt" "  +" Text "$address"
    # Nothing the reader meets is nameless or of no known role.
    if grep -nE '^ +(Other|[A-Za-z]+ "") ' "$work/uia-home.txt" >&2; then
        fail "the home screen has elements without a role or a name (above)"
    fi
    click_at about
    sleep 2
    tree "$work/uia-about"
    # The dialog is announced by its name, and holds what it shows.
    has "$work/uia-about.txt" "  +" Window "$product"
    has "$work/uia-about.txt" "  +" Text "Version $PLENVIK_VERSION"
    has "$work/uia-about.txt" "  +" Text "$legal"
    has "$work/uia-about.txt" "  +" Button "View licenses"
    has "$work/uia-about.txt" "  +" Button "Close"
    if grep -nE '^ +(Other|[A-Za-z]+ "") ' "$work/uia-about.txt" >&2; then
        fail "the dialog has elements without a role or a name (above)"
    fi
    xdotool key --window "$(cat "$work/window")" Escape
    sleep 1
    ;;
unassociated)
    app_alive || start_app
    "$wine" reg delete 'HKEY_CLASSES_ROOT\https' /f >/dev/null 2>&1 || fail "could not remove the https association"
    rm -f "$opened"
    click_at open
    sleep 4
    [ ! -e "$opened" ] || fail "something was opened: $(opened "$work")"
    app_alive || fail "the application went away after a press without an association"
    ;;
window_*) # LINUX_APP [LINUX_LICENSE_INDEX WINDOWS_LICENSE_INDEX]
    # The home screen at another display scaling (window_120: 125 %, window_144: 150 %) against
    # the Linux build at the same scale; with the licence indexes, the about dialog and the
    # licence page too. Moving a window between screens of different scales (per-monitor DPI,
    # WM_DPICHANGED) cannot be tried under Wine, which has one DPI for all screens: that stays
    # to be seen on Windows.
    dpi=${step#window_} linux_app=$1
    scale=$(/usr/bin/python3 -c "import sys; print(int(sys.argv[1]) / 96)" "$dpi")
    reference="$work/linux-$dpi" targets="$work/targets-$dpi"
    stop_app # its window would cover the reference's
    QT_SCALE_FACTOR=$scale QT_QPA_PLATFORM=xcb QSG_RENDER_LOOP=basic "$here/render_reference.sh" "$linux_app" "$reference" ||
        fail "the Linux reference rendering at $scale failed"
    /usr/bin/python3 "$here/screens.py" targets "$reference/home.png" >"$targets" ||
        fail "no controls found in the Linux rendering at $scale"
    set_dpi "$dpi"
    at_exit 'stop_app; set_dpi 96'
    start_app
    screenshot "$work/home-$dpi.png"
    # Each screen is compared even where one before it differs.
    failed=""
    /usr/bin/python3 "$here/screens.py" compare-home "$reference/home.png" "$work/home-$dpi.png" || failed+=" home screen"
    if [ $# -ge 3 ]; then
        rows() { /usr/bin/python3 -c 'import json, sys; print(len(json.load(open(sys.argv[1]))))' "$1"; }
        click_at about
        sleep 2
        screenshot "$work/about-$dpi.png"
        /usr/bin/python3 "$here/screens.py" compare-about "$reference/about.png" "$work/about-$dpi.png" ||
            failed+=" about dialog"
        /usr/bin/python3 "$here/screens.py" about-targets "$work/about-$dpi.png" >>"$targets"
        click_at licenses
        sleep 2
        screenshot "$work/licenses-$dpi.png"
        /usr/bin/python3 "$here/screens.py" compare-licenses "$reference/licenses.png" "$work/licenses-$dpi.png" \
            "$(rows "$2")" "$(rows "$3")" || failed+=" licence page"
    fi
    [ -z "$failed" ] || fail "at $dpi DPI, these differ from the Linux build's:$failed"
    ;;
foreign_plugins)
    # Another program's Qt plugin folder in QT_PLUGIN_PATH and QT_QPA_PLATFORM_PLUGIN_PATH, with
    # a platform plugin that Qt finds (its metadata is intact) but that cannot load (it imports a
    # Qt library this machine does not have, as one built for another Qt does): the bundle's own
    # plugins are used all the same. (Qt 6.4 searches the second variable's folder after the
    # bundle's, so only the first can break a start there; both are set, as installers do.)
    stop_app
    decoy="$WINEPREFIX/drive_c/decoy"
    rm -rf "$decoy"
    mkdir -p "$decoy/platforms"
    /usr/bin/python3 - "$install_dir/plugins/platforms/qwindows.dll" "$decoy/platforms/qwindows.dll" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
assert b"Qt6Gui.dll" in data, "qwindows.dll imports no Qt6Gui.dll"
open(sys.argv[2], "wb").write(data.replace(b"Qt6Gui.dll", b"Qt6Gux.dll"))
PY
    at_exit 'stop_app; wine_unsetenv QT_PLUGIN_PATH; wine_unsetenv QT_QPA_PLATFORM_PLUGIN_PATH'
    wine_setenv QT_PLUGIN_PATH 'C:\decoy' || fail "QT_PLUGIN_PATH does not reach Windows processes"
    wine_setenv QT_QPA_PLATFORM_PLUGIN_PATH 'C:\decoy\platforms' ||
        fail "QT_QPA_PLATFORM_PLUGIN_PATH does not reach Windows processes"
    start_app
    # xdotool matches names ignoring case, and Qt's own box is titled "plenvik".
    shown=$(xdotool getwindowname "$(cat "$work/window")")
    [ "$shown" = "$product" ] || fail "a window titled \"$shown\" instead of $product's"
    screenshot "$work/home-foreign.png"
    /usr/bin/python3 "$here/screens.py" compare-home "$work/linux/home.png" "$work/home-foreign.png" ||
        fail "with the decoy plugin folder, the home screen differs from the Linux build's"
    ;;
damaged_bundle) # MESSAGE_BOX_TEXT_EXE
    # One QML plugin the home screen needs is gone: plenvik.exe says so in a box and ends with 1.
    stop_app
    plugin="$install_dir/qml/QtQuick/Templates/qtquicktemplates2plugin.dll"
    [ -f "$plugin" ] || fail "no $plugin to remove"
    mv "$plugin" "$work/quarantined.dll"
    at_exit 'mv "$work/quarantined.dll" "$plugin"; stop_app'
    cp "$1" "$WINEPREFIX/drive_c/message_box_text.exe"
    wine_start "$work/damaged.log" "$exe_path"
    damaged=$wine_pid
    echo "$damaged" >"$work/app.pid"
    rm -f "$work/box.txt"
    "$wine" 'C:\message_box_text.exe' "$product" 60 'Z:'"$(sed 's|/|\\|g' <<<"$work/box.txt")" ||
        fail "no message box titled $product appeared: $(cat "$work/damaged.log")"
    wait_until 30 eval '! kill -0 "$damaged" 2>/dev/null' || true
    kill -0 "$damaged" 2>/dev/null && fail "plenvik.exe still runs 30 s after its box was closed"
    code=0
    wait "$damaged" || code=$?
    rm -f "$work/app.pid"
    [ "$code" -eq 1 ] || fail "plenvik.exe ended with $code, not 1"
    text=$(tr -d '\r' <"$work/box.txt")
    echo "the box says: $text" >&2
    case $(head -1 <<<"$text") in
    "$product ishga tushmadi: "*qtquicktemplates2plugin*) ;;
    *) fail "the box's first line does not name what is missing: $text" ;;
    esac
    [ "$(tail -1 <<<"$text")" = "${product}ni qayta o'rnating." ] || fail "the box's last line: $(tail -1 <<<"$text")"
    ;;
no3d) # LINUX_APP
    # A PC whose graphics cannot do Direct3D 11 (Wine's Direct3D without a renderer), with Qt
    # Quick's default backend: the start that fails hands over to one on the software renderer,
    # and ends; that one's window is the home screen, alone, and its press opens the browser.
    # The reference is the Linux build on the software renderer too; its text on Windows is
    # Windows' own antialiasing, not FreeType's: under Wine 8 0.74 to 0.98 of its ink, under
    # Wine 10 (Qt 6.8, DirectWrite) 1.03 to 1.12, with the glyphs' shapes the same. The ink may
    # differ more here; the shapes are held as everywhere.
    stop_app
    QT_QUICK_BACKEND=software QT_QPA_PLATFORM=xcb QSG_RENDER_LOOP=basic "$here/render_reference.sh" "$1" "$work/linux-software" ||
        fail "the Linux reference rendering on the software renderer failed"
    unset QSG_RHI_BACKEND
    d3d='HKCU\Software\Wine\Direct3D'
    "$wine" reg add "$d3d" /v renderer /d no3d /f >/dev/null 2>&1 || fail "could not set the Direct3D renderer"
    at_exit 'stop_app; "$wine" reg delete "$d3d" /v renderer /f >/dev/null 2>&1 || true'
    wine_start "$work/app.log" "$exe_path"
    first=$wine_pid
    echo "$first" >"$work/app.pid" # for stop_app, which ends every plenvik.exe
    # The window that counts is the new start's: the first one's goes (under Wine its process
    # may outlive it, as after any close: see uninstall).
    ids=""
    for _ in $(seq 600); do
        ids=$(xdotool search --onlyvisible --name "$title" 2>/dev/null || true)
        if [ -n "$ids" ] && [ "$(wc -w <<<"$ids")" -eq 1 ] &&
            [ "$(xdotool getwindowpid "$ids" 2>/dev/null || echo "$first")" != "$first" ]; then
            break
        fi
        ids=""
        sleep 0.1
    done
    [ -n "$ids" ] || fail "no window titled $product from a second process within 60 s; windows: $(xdotool search --onlyvisible --name "$title" 2>/dev/null | tr '\n' ' ')"
    sleep 2 # a second window would show up here
    [ "$(xdotool search --onlyvisible --name "$title" 2>/dev/null)" = "$ids" ] ||
        fail "expected one window titled $product, found: $(xdotool search --onlyvisible --name "$title" 2>/dev/null | tr '\n' ' ')"
    place_window "$ids"
    screenshot "$work/home-no3d.png"
    SCREENS_LIGHTER_INK=0.4 SCREENS_HEAVIER_INK=0.2 /usr/bin/python3 "$here/screens.py" compare-home "$work/linux-software/home.png" "$work/home-no3d.png" ||
        fail "the home screen on the software renderer differs from the Linux build's"
    rm -f "$opened"
    click_at open
    wait_until 20 openings_reached 1 || fail "the browser was not started within 20 s"
    [ "$(opened "$work")" = "$PLENVIK_URL/" ] || fail "the browser got: $(opened "$work")"
    ;;
uninstall)
    if [ -f "$work/app.pid" ]; then
        # As Windows closes an application politely: WM_CLOSE to its windows. The window must go.
        "$wine" taskkill /im plenvik.exe >/dev/null 2>&1 || true
        wait_until 5 eval '! app_window_shows' || fail "the window did not close on WM_CLOSE"
        # Under Wine the process of a Qt Quick program outlives its closed window (the floor
        # program built with the same Qt does the same), so it is ended before uninstalling.
        wait_until 3 eval '! kill -0 "$(cat "$work/app.pid")" 2>/dev/null' || true
        "$wine" taskkill /f /im plenvik.exe >/dev/null 2>&1 || true
        "$wineserver" -w
    fi
    "$wine" "C:\\Program Files\\$product\\Uninstall.exe" /S || fail "Uninstall.exe /S ended with $?"
    wine_wait 120 ||
        fail "Wine's processes were still running 120 s after the uninstaller: $(ps -eo pid,args | grep -i '[.]exe' || true)"
    # The uninstaller runs from a copy of itself and removes the original when done.
    wait_until 10 test ! -e "$install_dir" || true
    [ ! -e "$install_dir" ] || fail "files left behind: $(find "$install_dir" | head)"
    [ ! -e "$shortcut" ] || fail "the Start-menu shortcut is left behind"
    wine_reg_has "$uninstall_key" && fail "the uninstall entry is still in the registry"
    wine_reg_has "HKLM\\Software\\$product" && fail "HKLM\\Software\\$product is still in the registry"
    true
    ;;
cleanup)
    wine_app_cleanup
    ;;
*)
    fail "unknown step $step"
    ;;
esac
