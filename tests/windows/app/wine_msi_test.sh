#!/usr/bin/env bash
# Drives the MSI under Wine as an IT department's deployment would: a silent per-machine install,
# the application started from its Start-menu shortcut, a newer version over it while it runs
# (with DESKTOPSHORTCUT=1), a silent removal. (Its refusal of Windows 7 is an installer test's
# step, in a prefix of that version.)
#   wine_msi_test.sh STEP WORKDIR [ARGS...]
# The prefix, the display and the helpers are those of wine_app_test.sh (wine_app.sh).
set -euo pipefail

source "$(dirname "$0")/../../support/wine.sh"
wine_driver "$1" "$2"
shift 2
source "$here/wine_app.sh"

# Windows puts a per-machine package's shortcut in the common Start menu (ProgramData); Wine's
# msiexec puts it in the installing user's.
wine_user=$(id -un) # Wine's user is the Unix one
msi_start_menu="$WINEPREFIX/drive_c/users/$wine_user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
shortcut="$msi_start_menu/$shortcut_name"
# Wine links the user's Desktop to the Unix home: made a folder of the prefix before a shortcut
# goes there. Windows puts DESKTOPSHORTCUT's in the common desktop; Wine's msiexec in the user's.
desktop_dir="$WINEPREFIX/drive_c/users/$wine_user/Desktop"
desktop_shortcut="$desktop_dir/$shortcut_name"

msi_property() { # msi name
    msiinfo export "$1" Property | tr -d '\r' | sed -n "s/^$2\t//p"
}

# msiexec's exit code, with its log in WORKDIR/NAME.log for a failure's message.
run_msiexec() { # name args...
    local name=$1 rc=0
    shift
    "$wine" msiexec "$@" /qn /l*v "$(winepath_w "$work/$name.log")" || rc=$?
    wine_wait
    return $rc
}
winepath_w() { "$wine" winepath -w "$1" 2>/dev/null | tr -d '\r'; }

# What a package installed: exactly the bundle it was made from, its shortcut, and one uninstall
# entry for its product code that says what Add/Remove Programs shows.
check_installed() { # msi bundle version [shortcuts]
    local msi=$1 bundle=$2 version=$3 shortcuts=${4:-1} code entries
    diff -r "$bundle" "$install_dir" >"$work/diff.log" 2>&1 ||
        fail "the installed files are not the bundle: $(head -5 "$work/diff.log")"
    [ -f "$shortcut" ] || fail "no Start-menu shortcut $shortcut_name in $msi_start_menu: $(ls "$msi_start_menu" 2>&1)"
    found=$(find "$WINEPREFIX/drive_c" -iname "$product*.lnk" | wc -l)
    [ "$found" -eq "$shortcuts" ] || fail "$found shortcuts named $product in the prefix, expected $shortcuts"
    code=$(msi_property "$msi" ProductCode)
    entries=$(product_entries)
    [ "$entries" = "$code" ] || fail "expected one uninstall entry, for $code; found: ${entries:-none}"
    local entry
    entry=$(wine_reg_dump "$uninstall_root\\$code") || fail "no uninstall entry $code"
    local -A expected=([DisplayVersion]=$version [Publisher]=$product [URLInfoAbout]=$PLENVIK_URL
        [UninstallString]="MsiExec.exe /X$code" [NoModify]=1)
    for name in "${!expected[@]}"; do
        [ "$(wine_reg_field "$name" <<<"$entry")" = "${expected[$name]}" ] ||
            fail "$name is $(wine_reg_field "$name" <<<"$entry"), not ${expected[$name]}"
    done
    # The icon Add/Remove Programs shows: Wine registers it with the product (Windows also names it
    # in the entry's DisplayIcon, which Wine leaves out).
    icon=$(wine_reg_dump 'HKLM\Software\Classes\Installer\Products' | awk -F'\t' '$2 == "ProductIcon" { print $3 }')
    [ -n "$icon" ] || fail "no product icon registered"
    cmp -s "$("$wine" winepath -u "$icon" 2>/dev/null | tr -d '\r')" "$PLENVIK_ICON" || fail "the product icon $icon is not the application's"
}

case $step in
package) # MSI UPGRADE_CODE
    # What an administrator's tools read before installing: per machine, 64-bit, the product's
    # upgrade code, and the sizes Windows adds up for the entry's EstimatedSize (Wine writes 0).
    msi=$1
    [ "$(msi_property "$msi" ALLUSERS)" = 1 ] || fail "ALLUSERS is $(msi_property "$msi" ALLUSERS), not 1 (per machine)"
    [ "$(msi_property "$msi" UpgradeCode)" = "{$2}" ] || fail "UpgradeCode is $(msi_property "$msi" UpgradeCode)"
    [ "$(msi_property "$msi" ProductVersion)" = "$PLENVIK_VERSION" ] || fail "ProductVersion is $(msi_property "$msi" ProductVersion)"
    template=$(msiinfo suminfo "$msi" | sed -n 's/^Template: //p')
    [ "$template" = "x64;1033" ] || fail "the package's platform and language are $template, not x64;1033"
    listed=$(msiinfo export "$msi" File | tr -d '\r' | awk -F'\t' 'NR > 3 { sum += $4 } END { print sum }')
    bundled=$(find "$PLENVIK_MSI_BUNDLE" -type f -printf '%s\n' | awk '{ sum += $1 } END { print sum }')
    [ "$listed" = "$bundled" ] || fail "the File table holds $listed bytes, the bundle $bundled"
    # Windows 10 1809 or later, by the build number in the registry (plenvik.wxs.in says why).
    msiinfo export "$msi" LaunchCondition | tr -d '\r' | grep -Fxq "Installed OR WINDOWSBUILD >= 17763	$product needs Windows 10 version 1809 or later." ||
        fail "no launch condition on the Windows build: $(msiinfo export "$msi" LaunchCondition)"
    msiinfo export "$msi" RegLocator | tr -d '\r' | grep -Fxq "WindowsBuild	2	SOFTWARE\Microsoft\Windows NT\CurrentVersion	CurrentBuildNumber	18" ||
        fail "WINDOWSBUILD is not read from the 64-bit registry's CurrentBuildNumber: $(msiinfo export "$msi" RegLocator)"
    ;;
bundle) # OBJDUMP LICENSE_INDEX: the folder the MSI installed, by the NSIS tests' rules
    check_bundle "$1" "$2"
    ;;
install) # MSI
    if [ -L "$desktop_dir" ]; then
        rm "$desktop_dir"
        mkdir "$desktop_dir"
    fi
    run_msiexec install /i "$(winepath_w "$1")" || fail "msiexec /i failed ($?): $(tail -20 "$work/install.log" | tr -d '\r')"
    check_installed "$1" "$PLENVIK_MSI_BUNDLE" "$PLENVIK_VERSION"
    ;;
window)
    # From the Start-menu shortcut, as a user starts it. start returns at once, so the window is
    # what is waited for, and its process must be the installed plenvik.exe.
    "$wine" start "$(winepath_w "$shortcut")" >"$work/app.log" 2>&1 || fail "start of the shortcut failed: $(cat "$work/app.log")"
    ids=$(wait_for_window "$title" 60) || fail "no window titled $product appeared within 60 s"
    [ "$(wc -w <<<"$ids")" -eq 1 ] || fail "expected one window titled $product, found: $ids"
    command=$(tr '\0' ' ' <"/proc/$(xdotool getwindowpid "$ids")/cmdline")
    [[ "$command" == "$exe_path"* ]] || fail "the window belongs to: $command"
    "$wine" taskkill /f /im plenvik.exe >/dev/null 2>&1 || true
    "$wineserver" -w
    ;;
upgrade) # MSI UPGRADE_DIR
    # The next patch version from the same bundle, then the one installed before over it.
    msi=$1 dir=$2
    IFS=. read -r major minor patch <<<"$PLENVIK_VERSION"
    newer="$major.$minor.$((patch + 1))"
    rm -rf "$dir"
    mkdir -p "$dir"
    cmake "-DWXS=$PLENVIK_WXS" "-DBUNDLE=$PLENVIK_MSI_BUNDLE" "-DVERSION=$newer" "-DICON=$PLENVIK_ICON" \
        "-DWORK=$dir" "-DOUTPUT=$dir/$product-$newer-win64.msi" -DWIXL=wixl -DWIXL_HEAT=wixl-heat \
        -P "$PLENVIK_BUILD_MSI" >"$dir/build.log" 2>&1 || { cat "$dir/build.log" >&2; fail "no MSI for $newer"; }
    # While the application runs. Windows Installer would close it through Restart Manager (or replace its
    # files at the next start, with exit code 3010); Wine rewrites the files in place and leaves it
    # running, so what shows here is the exit code and the files.
    "$wine" start "$(winepath_w "$install_dir/plenvik.exe")" >"$work/app.log" 2>&1 || fail "$product did not start: $(cat "$work/app.log")"
    wait_for_window "$title" 60 >/dev/null || true
    [ ! -e "$desktop_shortcut" ] || fail "a desktop shortcut without DESKTOPSHORTCUT=1"
    rc=0
    "$wine" msiexec /i "$(winepath_w "$dir/$product-$newer-win64.msi")" DESKTOPSHORTCUT=1 /qn /l*v "$(winepath_w "$work/upgrade.log")" || rc=$?
    "$wine" taskkill /f /im plenvik.exe >/dev/null 2>&1 || true
    "$wineserver" -w
    [ $rc = 0 ] || fail "msiexec /i of $newer failed ($rc): $(tail -20 "$work/upgrade.log" | tr -d '\r')"
    check_installed "$dir/$product-$newer-win64.msi" "$PLENVIK_MSI_BUNDLE" "$newer" 2
    [ -f "$desktop_shortcut" ] || fail "no desktop shortcut with DESKTOPSHORTCUT=1: $(find "$WINEPREFIX/drive_c" -iname "$product*.lnk")"
    strings "$desktop_shortcut" | grep -Fxq "$exe_path" || fail "the desktop shortcut does not point at plenvik.exe"
    # An older version does not go over a newer one, and leaves it as it was.
    rc=0
    run_msiexec downgrade /i "$(winepath_w "$msi")" || rc=$?
    [ $rc -ne 0 ] || fail "$PLENVIK_VERSION installed over $newer"
    # Wine's log leaves out the launch condition's message; the property that trips it is there.
    grep -q "^Property(S): WIX_DOWNGRADE_DETECTED = {" "$work/downgrade.log" ||
        fail "the downgrade was refused ($rc), but not for being older: $(tail -5 "$work/downgrade.log" | tr -d '\r')"
    check_installed "$dir/$product-$newer-win64.msi" "$PLENVIK_MSI_BUNDLE" "$newer" 2
    ;;
uninstall)
    # By the product code, as the entry's UninstallString does.
    entries=$(product_entries)
    [ "$(wc -l <<<"$entries")" -eq 1 ] && [ -n "$entries" ] || fail "expected one uninstall entry, found: ${entries:-none}"
    code=${entries##*\\}
    run_msiexec uninstall /x "$code" || fail "msiexec /x $code failed ($?): $(tail -20 "$work/uninstall.log" | tr -d '\r')"
    [ ! -e "$install_dir" ] || fail "files left behind: $(find "$install_dir" | head)"
    [ ! -e "$shortcut" ] || fail "the Start-menu shortcut is left behind"
    [ ! -e "$desktop_shortcut" ] || fail "the desktop shortcut is left behind"
    entries=$(product_entries)
    [ -z "$entries" ] || fail "uninstall entries left behind: $entries"
    wine_reg_dump 'HKLM\Software\Classes\Installer\Products' |
        awk -F'\t' -v name="$product" '$2 == "ProductName" && index($3, name) { found = 1 } END { exit !found }' &&
        fail "the product is still registered with Windows Installer"
    true
    ;;
setup) # LINUX_APP
    wine_app_setup "$1"
    ;;
cleanup)
    wine_app_cleanup
    ;;
*)
    fail "unknown step $step"
    ;;
esac
