#!/usr/bin/env bash
# The installer's two kinds of install under Wine, in a prefix of its own: per user and per
# machine, each over an older version of itself, the two side by side, the switches, the
# uninstallers, and a signed build of the same installer script.
#   wine_installer_test.sh STEP WORKDIR [ARGS...]
# Wine runs every program as an administrator, so what a standard user meets (no prompt, the
# per-user default, /AllUsers refused) cannot be seen here; what an administrator gets can.
# Every installer runs on a display, under a time limit: a message box waiting for an answer in a
# silent install fails the step instead of passing unseen.
set -euo pipefail

step=$1 work=$2
shift 2
wine=${PLENVIK_WINE64:-/usr/lib/wine/wine64}
wineserver=$(dirname "$wine")/wineserver
# No menu entries on this host for the shortcuts made here (winemenubuilder mirrors them).
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
[ -f "$work/display" ] && export DISPLAY=$(cat "$work/display")
version=${PLENVIK_VERSION:-} # the version being tested
old_version=0.9.0
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Plenvik'

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

run() { # program args...: waits for it and everything it started, two minutes at most
    local rc=0
    timeout 120 "$wine" "$@" || rc=$?
    [ $rc -ne 124 ] || fail "$* still running after 120 s (a message box waiting?)"
    [ $rc -eq 0 ] || fail "$* ended with exit code $rc"
    timeout 120 "$wineserver" -w || fail "$* left something running"
}

# A registry key's values, read with one start of Wine: "$work/values" holds NAME<tab>VALUE lines
# (strings as they are, numbers in decimal). Fails when there is no such key.
read_key() { # key
    rm -f "$work/key.reg"
    "$wine" reg export "$1" "Z:${work//\//\\}\\key.reg" /y >/dev/null 2>&1 || return 1
    /usr/bin/python3 - "$work/key.reg" >"$work/values" <<'EOS'
import re, sys
text = open(sys.argv[1], encoding="utf-16").read()
for name, string, dword in re.findall(r'^"((?:[^"\\]|\\.)*)"=(?:"((?:[^"\\]|\\.)*)"|dword:([0-9a-f]{8}))$', text, re.M):
    unescape = lambda s: re.sub(r'\\(.)', r'\1', s)
    print(f"{unescape(name)}\t{unescape(string) if not dword else int(dword, 16)}")
EOS
}
value() { sed -n "s/^$1\t//p" "$work/values"; } # name, from the key read_key read last

has_key() { "$wine" reg query "$1" >/dev/null 2>&1; }

# Windows folders as this prefix has them; C: is drive_c.
win_env() { "$wine" cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }
host_path() { # C:\... -> the folder on this machine
    local path=${1#[Cc]:\\}
    echo "$WINEPREFIX/drive_c/${path//\\//}"
}

# The two kinds, by name: their uninstall entry, default folder and Start-menu shortcut.
kind() { # AllUsers|CurrentUser -> sets hive, default_dir, shortcut
    if [ "$1" = AllUsers ]; then
        hive=HKLM default_dir="C:\\Program Files\\Plenvik"
        shortcut="$(cat "$work/common_programs")/Plenvik.lnk"
    else
        hive=HKCU default_dir="$(cat "$work/local_app_data")\\Programs\\Plenvik"
        shortcut="$(cat "$work/user_programs")/Plenvik.lnk"
    fi
}

# An install of KIND at DIR with VERSION: files, shortcut, every value of its uninstall entry.
check_installed() { # kind dir version
    kind "$1"
    local dir=$2 host
    host=$(host_path "$dir")
    read_key "$hive\\$uninstall_key" || fail "$1: no uninstall entry in $hive"
    for file in plenvik.exe Uninstall.exe qt.conf Qt6Core.dll Qt6Quick.dll plugins/platforms/qwindows.dll \
            qml/QtQuick/qmldir libstdc++-6.dll; do
        [ -f "$host/$file" ] || fail "$1: not installed in $dir: $file"
    done
    [ -f "$shortcut" ] || fail "$1: no Start-menu shortcut at $shortcut"
    strings "$shortcut" | grep -Fxq "$dir\\plenvik.exe" || fail "$1: the shortcut does not point at $dir\\plenvik.exe"
    local -A expected=(
        [DisplayName]=Plenvik [DisplayVersion]=$3 [Publisher]=Plenvik [InstallLocation]=$dir
        [DisplayIcon]="$dir\\plenvik.exe" [UninstallString]="\"$dir\\Uninstall.exe\""
        [QuietUninstallString]="\"$dir\\Uninstall.exe\" /S")
    for name in "${!expected[@]}"; do
        [ "$(value "$name")" = "${expected[$name]}" ] || fail "$1: $name is '$(value "$name")', expected '${expected[$name]}'"
    done
    local size actual_kb
    size=$(value EstimatedSize)
    actual_kb=$(du -sk "$host" | cut -f1)
    [ -n "$size" ] && [ $((size)) -gt $((actual_kb / 2)) ] && [ $((size)) -lt $((actual_kb * 2)) ] ||
        fail "$1: EstimatedSize $size KiB, the folder holds $actual_kb KiB"
}

check_absent() { # kind dir: no file, shortcut or entry of that kind
    kind "$1"
    local host
    host=$(host_path "$2")
    [ ! -e "$host" ] || fail "$1: left behind in $2: $(find "$host" | head)"
    [ ! -e "$shortcut" ] || fail "$1: the shortcut $shortcut is left behind"
    ! has_key "$hive\\$uninstall_key" || fail "$1: the uninstall entry in $hive is left behind"
    ! has_key "$hive\\Software\\Plenvik" || fail "$1: $hive\\Software\\Plenvik is left behind"
}

# Ends this prefix's Wine and waits until its server is gone: a server outliving its deleted
# prefix would serve the next prefix made on the same inode.
stop_wine() {
    "$wineserver" -k 2>/dev/null || true
    timeout 30 "$wineserver" -w 2>/dev/null || true
}

# A value the installer never writes: gone when that kind's install was replaced.
mark() { "$wine" reg add "$1\\$uninstall_key" /v TestMark /d kept /f >/dev/null 2>&1; }
marked() { read_key "$1\\$uninstall_key" && [ "$(value TestMark)" = kept ]; }

case $step in
setup) # SCRIPT BUNDLE: the prefix, a display, and an older version built from the same script
    script=$1 bundle=$2
    if [ -d "$work" ]; then # what an interrupted run left
        stop_wine
        [ -f "$work/xvfb.pid" ] && kill "$(cat "$work/xvfb.pid")" 2>/dev/null || true
    fi
    rm -rf "$work"
    mkdir -p "$work/old"
    # A display of our own: the server whose pid its lock file holds is ours, not one that
    # another test started on the same number a moment earlier.
    for _ in $(seq 5); do
        n=$((200 + RANDOM % 29800))
        [ -e "/tmp/.X$n-lock" ] && continue
        Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
        pid=$!
        echo $pid >"$work/xvfb.pid"
        for _ in $(seq 200); do
            [ -S "/tmp/.X11-unix/X$n" ] && [ "$(tr -d ' \n' <"/tmp/.X$n-lock" 2>/dev/null)" = "$pid" ] &&
                { echo ":$n" >"$work/display"; break 2; }
            kill -0 $pid 2>/dev/null || break
            sleep 0.05
        done
        kill $pid 2>/dev/null || true
    done
    [ -f "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=$(cat "$work/display")
    "$wine" wineboot --init >/dev/null 2>&1
    "$wineserver" -w
    win_env LOCALAPPDATA >"$work/local_app_data"
    host_path "$(win_env APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs" >"$work/user_programs"
    host_path "$(win_env ProgramData)\\Microsoft\\Windows\\Start Menu\\Programs" >"$work/common_programs"
    [ -d "$(cat "$work/user_programs")" ] && [ -d "$(cat "$work/common_programs")" ] ||
        fail "no Start-menu folders at $(cat "$work/user_programs") and $(cat "$work/common_programs")"
    # The older version ships a file this one does not: an upgrade must not leave it behind.
    cp -al "$bundle" "$work/old/bundle"
    echo "only in $old_version" >"$work/old/bundle/obsolete.txt"
    env -u PLENVIK_SIGN_PKCS12 makensis -V1 -INPUTCHARSET UTF8 -DNOCOMPRESS -DVERSION=$old_version \
        -DBUNDLE="$work/old/bundle" -DOUTDIR="$work/old" "$script" || fail "makensis failed for the older version"
    ;;
per-user) # INSTALLER: a silent install without a switch, over an older one of its kind
    installer=$1
    kind CurrentUser
    dir=$default_dir
    run "$work/old/Plenvik-$old_version-win64.exe" /S
    check_installed CurrentUser "$dir" $old_version
    [ -f "$(host_path "$dir")/obsolete.txt" ] || fail "the older version's own file is not there"
    run "$installer" /S
    check_installed CurrentUser "$dir" "$version"
    [ ! -e "$(host_path "$dir")/obsolete.txt" ] || fail "the upgrade left the older version's file behind"
    check_absent AllUsers "C:\\Program Files\\Plenvik"
    ;;
per-machine) # INSTALLER: /AllUsers beside the user's install; then an update without a switch
    installer=$1
    user_dir="$(cat "$work/local_app_data")\\Programs\\Plenvik"
    mark HKCU
    run "$work/old/Plenvik-$old_version-win64.exe" /S /AllUsers
    check_installed AllUsers "C:\\Program Files\\Plenvik" $old_version
    # An administrator's update without a switch goes to the machine's install.
    run "$installer" /S
    check_installed AllUsers "C:\\Program Files\\Plenvik" "$version"
    [ ! -e "$(host_path "C:\\Program Files\\Plenvik")/obsolete.txt" ] || fail "the upgrade left the older version's file behind"
    # The user's own install was not touched by either.
    check_installed CurrentUser "$user_dir" "$version"
    marked HKCU || fail "installing per machine replaced the per-user install"
    ;;
switches) # INSTALLER: with both kinds there, each switch updates its own kind; /D= moves it
    installer=$1
    user_dir="$(cat "$work/local_app_data")\\Programs\\Plenvik"
    mark HKCU
    mark HKLM
    run "$installer" /S /CurrentUser
    marked HKCU && fail "/CurrentUser did not replace the per-user install"
    marked HKLM || fail "/CurrentUser replaced the per-machine install"
    check_installed CurrentUser "$user_dir" "$version"
    mark HKCU
    # /D= moves an install of the chosen kind; the other kind stays.
    run "$installer" /S /AllUsers "/D=C:\\Apps\\Plenvik"
    check_installed AllUsers "C:\\Apps\\Plenvik" "$version"
    [ ! -e "$(host_path "C:\\Program Files\\Plenvik")" ] || fail "/D= left the earlier per-machine folder"
    marked HKCU || fail "/AllUsers /D= replaced the per-user install"
    run "$installer" /S /CurrentUser "/D=C:\\users\\Public\\Tools\\Plenvik"
    check_installed CurrentUser "C:\\users\\Public\\Tools\\Plenvik" "$version"
    [ ! -e "$(host_path "$user_dir")" ] || fail "/D= left the earlier per-user folder"
    # Without /D= an update stays where the install is.
    run "$installer" /S /CurrentUser
    check_installed CurrentUser "C:\\users\\Public\\Tools\\Plenvik" "$version"
    check_installed AllUsers "C:\\Apps\\Plenvik" "$version"
    ;;
uninstall) # each kind's uninstaller, as its entry says, removes that kind only
    user_dir="C:\\users\\Public\\Tools\\Plenvik" machine_dir="C:\\Apps\\Plenvik"
    read_key "HKCU\\$uninstall_key" || fail "no per-user uninstall entry"
    quiet=$(value QuietUninstallString)
    [[ $quiet =~ ^\"([^\"]+)\"\ (.*)$ ]] || fail "QuietUninstallString is '$quiet'"
    run "${BASH_REMATCH[1]}" ${BASH_REMATCH[2]}
    # The uninstaller runs from a copy of itself and removes the original when done.
    for _ in $(seq 100); do [ -e "$(host_path "$user_dir")" ] || break; sleep 0.1; done
    check_absent CurrentUser "$user_dir"
    check_installed AllUsers "$machine_dir" "$version"
    read_key "HKLM\\$uninstall_key" || fail "no per-machine uninstall entry"
    plain=$(value UninstallString)
    [[ $plain =~ ^\"([^\"]+)\"$ ]] || fail "UninstallString is '$plain'"
    run "${BASH_REMATCH[1]}" /S
    for _ in $(seq 100); do [ -e "$(host_path "$machine_dir")" ] || break; sleep 0.1; done
    check_absent AllUsers "$machine_dir"
    check_absent CurrentUser "$user_dir"
    ;;
interactive) # INSTALLER: an administrator clicks through and chooses "for everyone"
    installer=$1
    (exec setsid "$wine" "$installer" >"$work/interactive.log" 2>&1) &
    echo $! >"$work/interactive.pid"
    for _ in $(seq 600); do
        id=$(xdotool search --onlyvisible --name '^Plenvik Setup$' 2>/dev/null | head -1 || true)
        [ -n "$id" ] && break
        sleep 0.1
    done
    [ -n "$id" ] || fail "no installer window appeared"
    page() { import -silent -window "$id" rgb:- 2>/dev/null | md5sum; }
    press() { # key: sends it and waits until the window shows something else
        local before
        before=$(page)
        xdotool key --window "$id" "$1" 2>/dev/null
        for _ in $(seq 200); do
            [ "$(page)" != "$before" ] && { sleep 1; return 0; }
            sleep 0.2
        done
        import -silent -window "$id" "$work/stuck.png" || true
        fail "nothing changed on $1 (the window is in $work/stuck.png)"
    }
    sleep 2
    press Return # welcome
    press Return # licence: I agree
    press alt+e # who uses it: everyone (nothing installed, so "for me only" was chosen)
    press Return
    press Return # the folder, Program Files for everyone: install
    # Installed: the entry's last value is written (or, if it never is, two minutes went by).
    deadline=$((SECONDS + 120))
    while [ $SECONDS -lt $deadline ]; do
        read_key "HKLM\\$uninstall_key" && [ -n "$(value EstimatedSize)" ] && break
        sleep 0.5
    done
    sleep 3 # the finish page
    press alt+r # do not start Plenvik
    xdotool key --window "$id" Return 2>/dev/null # finish
    for _ in $(seq 300); do kill -0 "$(cat "$work/interactive.pid")" 2>/dev/null || break; sleep 0.2; done
    ! kill -0 "$(cat "$work/interactive.pid")" 2>/dev/null || fail "the installer did not finish"
    "$wineserver" -w
    check_installed AllUsers "C:\\Program Files\\Plenvik" "$version"
    check_absent CurrentUser "$(cat "$work/local_app_data")\\Programs\\Plenvik"
    run "C:\\Program Files\\Plenvik\\Uninstall.exe" /S
    for _ in $(seq 100); do [ -e "$(host_path "C:\\Program Files\\Plenvik")" ] || break; sleep 0.1; done
    check_absent AllUsers "C:\\Program Files\\Plenvik"
    ;;
signed) # SCRIPT BUNDLE SIGN_SCRIPT: the same script signed with a throwaway certificate
    script=$1 bundle=$2 sign=$3
    keys="$work/signing"
    mkdir -m 700 "$keys"
    openssl rand -hex 16 >"$keys/password"
    openssl req -x509 -newkey rsa:2048 -sha256 -days 2 -nodes -subj "/CN=Plenvik test signing" \
        -addext keyUsage=critical,digitalSignature -addext extendedKeyUsage=codeSigning \
        -keyout "$keys/key.pem" -out "$keys/cert.pem" 2>/dev/null
    openssl pkcs12 -export -inkey "$keys/key.pem" -in "$keys/cert.pem" -out "$keys/cert.p12" -passout "file:$keys/password"
    verify() { osslsigncode verify -CAfile "$keys/cert.pem" -in "$1" >"$work/verify.log" 2>&1; }
    # What the build does with a certificate: the bundle's plenvik.exe, then the installer.
    # sign-windows replaces the file, so the build's own bundle, linked here, keeps its copy.
    cp -al "$bundle" "$work/signed-bundle"
    export PLENVIK_SIGN_PKCS12="$keys/cert.p12" PLENVIK_SIGN_PASSWORD_FILE="$keys/password"
    "$sign" "$work/signed-bundle/plenvik.exe"
    mkdir "$work/signed"
    makensis -V1 -INPUTCHARSET UTF8 -DNOCOMPRESS -DBUNDLE="$work/signed-bundle" -DOUTDIR="$work/signed" "$script" ||
        fail "makensis failed with a certificate"
    unset PLENVIK_SIGN_PKCS12 PLENVIK_SIGN_PASSWORD_FILE
    signed_installer="$work/signed/Plenvik-$version-win64.exe"
    verify "$signed_installer" || fail "the installer's signature: $(cat "$work/verify.log")"
    grep -q 'Message digest algorithm *: SHA256' "$work/verify.log" || fail "not signed with SHA-256: $(cat "$work/verify.log")"
    ! grep -aqF "$(cat "$keys/password")" "$signed_installer" || fail "the password is in the installer"
    dir="C:\\Signed\\Plenvik"
    run "$signed_installer" /S /CurrentUser "/D=$dir"
    check_installed CurrentUser "$dir" "$version"
    host=$(host_path "$dir")
    verify "$host/plenvik.exe" || fail "the installed plenvik.exe's signature: $(cat "$work/verify.log")"
    verify "$host/Uninstall.exe" || fail "the installed Uninstall.exe's signature: $(cat "$work/verify.log")"
    # One byte changed after signing, in the middle of the code: the signature no longer holds.
    cp "$host/plenvik.exe" "$work/changed.exe"
    offset=$(($(stat -c %s "$work/changed.exe") / 2))
    byte=$(od -An -tu1 -j "$offset" -N1 "$work/changed.exe" | tr -d ' ')
    printf "\\$(printf %03o $(((byte + 1) % 256)))" | dd of="$work/changed.exe" bs=1 seek="$offset" conv=notrunc status=none
    cmp -s "$host/plenvik.exe" "$work/changed.exe" && fail "the byte was not changed"
    ! verify "$work/changed.exe" || fail "a changed plenvik.exe still verifies"
    run "$host/Uninstall.exe" /S
    for _ in $(seq 100); do [ -e "$host" ] || break; sleep 0.1; done
    check_absent CurrentUser "$dir"
    ;;
cleanup)
    stop_wine
    [ -f "$work/xvfb.pid" ] && kill "$(cat "$work/xvfb.pid")" 2>/dev/null || true
    rm -rf "$work"
    ;;
*)
    fail "unknown step $step"
    ;;
esac
