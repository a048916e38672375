#!/usr/bin/env bash
# The installer's two kinds of install under Wine, in a prefix of its own set to Windows 10: per
# user and per machine, each over an older version of itself, the two side by side, the switches,
# the uninstallers, a running Plenvik, a file that cannot be written, the pages in each language,
# a signed build of the same installer script, and (in a Windows 7 prefix) the refusal of the .exe
# and the MSI.
#   wine_installer_test.sh STEP WORKDIR [ARGS...]
# Wine runs every program as an administrator. What a standard user meets is seen through a build
# of the same script whose account check says User (/AllUsers refused, the per-user update by the
# install's own uninstaller); the elevated side is what every other run gets.
# Every installer runs on a display, under a time limit: a message box waiting for an answer in a
# silent install fails the step instead of passing unseen.
set -euo pipefail

source "$(dirname "$0")/../../support/wine.sh"
wine_driver "$1" "$2"
shift 2
# No menu entries on this host for the shortcuts made here (winemenubuilder mirrors them).
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
# Wine links the user's Desktop to $HOME: the desktop shortcuts made here stay in the work folder.
export HOME="$work/home"
[ -f "$work/display" ] && DISPLAY=$(cat "$work/display") && export DISPLAY
version=${PLENVIK_VERSION:-} # the version being tested
old_version=0.9.0
product=${PLENVIK_PRODUCT_NAME:?is set by the tests of CMake}
shortcut_name=${PLENVIK_SHORTCUT_NAME:?is set by the tests of CMake}
product_re=$(regex_escape "$product")
uninstall_key="Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$product"

run() { # program args...: waits for it and everything it started, two minutes at most
    run_expecting 0 "$@"
}
run_expecting() { # exit_code program args...: the whole exit code, through wintext.exe
    run_alone "$@"
    wine_wait 120 || fail "$2 ${*:3} left something running"
}
run_alone() { # exit_code program args...: as run_expecting, without waiting for what it left
    local expected=$1 program=$2 rc=0 out
    shift 2
    # A path in the prefix as Windows names it (C:\...), as wine itself would start it.
    [[ $program == /* ]] && program=$("$wine" winepath -w "$program" 2>/dev/null | tr -d '\r')
    out=$(timeout 120 "$wine" "$work/wintext.exe" run "$program" "$@") || rc=$?
    [ $rc -ne 124 ] || fail "$program $* still running after 120 s (a message box waiting?)"
    [ $rc -eq 0 ] || fail "$program $* could not be run ($rc)"
    [ "$(tr -d '\r' <<<"$out")" = "exit $expected" ] || fail "$program $* ended with '$out', expected exit code $expected"
}

# A registry key's values, read with one start of Wine into "$work/values". Fails when there is
# no such key.
read_key() { wine_reg_dump "$1" >"$work/values"; } # key
value() { wine_reg_field "$1" <"$work/values"; } # name, from the key read_key read last

# Windows folders as this prefix has them; C: is drive_c.
win_env() { wine_cmd echo "%$1%"; }
host_path() { # C:\... -> the folder on this machine
    local path=${1#[Cc]:\\}
    echo "$WINEPREFIX/drive_c/${path//\\//}"
}

# The two kinds, by name: their uninstall entry, default folder, Start-menu and desktop shortcut.
kind() { # AllUsers|CurrentUser -> sets hive, default_dir, shortcut, desktop
    if [ "$1" = AllUsers ]; then
        hive=HKLM default_dir="C:\\Program Files\\${product}"
        shortcut="$(cat "$work/common_programs")/$shortcut_name"
        desktop="$(cat "$work/common_desktop")/$shortcut_name"
    else
        hive=HKCU default_dir="$(cat "$work/local_app_data")\\Programs\\${product}"
        shortcut="$(cat "$work/user_programs")/$shortcut_name"
        desktop="$(cat "$work/user_desktop")/$shortcut_name"
    fi
}
has_desktop_shortcut() { # kind dir: a desktop shortcut of that kind, to DIR's plenvik.exe
    kind "$1"
    [ -f "$desktop" ] || fail "$1: no desktop shortcut at $desktop"
    strings "$desktop" | grep -Fxq "$2\\plenvik.exe" || fail "$1: the desktop shortcut does not point at $2\\plenvik.exe"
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
        [DisplayName]=${product} [DisplayVersion]=$3 [Publisher]=${product} [InstallLocation]=$dir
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
    [ ! -e "$desktop" ] || fail "$1: the desktop shortcut $desktop is left behind"
    ! wine_reg_has "$hive\\$uninstall_key" || fail "$1: the uninstall entry in $hive is left behind"
    ! wine_reg_has "$hive\\Software\\${product}" || fail "$1: $hive\\Software\\${product} is left behind"
}

# Neither kind installed, for a step that needs that: when an earlier step stopped and left an
# install behind, it is removed by its own uninstaller, and what that leaves, by hand.
nothing_installed() {
    local kind_ location
    for kind_ in CurrentUser AllUsers; do
        kind "$kind_"
        read_key "$hive\\$uninstall_key" || continue
        location=$(value InstallLocation)
        echo "an earlier step left the $kind_ install in $location; removing it" >&2
        timeout 120 "$wine" "$location\\Uninstall.exe" /S >/dev/null 2>&1 || true
        wine_wait 120 || true
        wait_until 10 test ! -e "$(host_path "$location")" || rm -rf "$(host_path "$location")"
        "$wine" reg delete "$hive\\$uninstall_key" /f >/dev/null 2>&1 || true
        "$wine" reg delete "$hive\\Software\\$product" /f >/dev/null 2>&1 || true
        rm -f "$shortcut" "$desktop"
    done
}

# The text of every window titled like the product, as wintext.exe reads it, into page.txt.
read_page() { "$wine" "$work/wintext.exe" "$product" 2>/dev/null | tr -d '\r' >"$work/page.txt" || true; }

# The windows of the installer started in the background as $pid (setsid and wine exec), not
# the application's, titled alike: a dialog in front of the pages before them (the pages' window
# is titled with a space at the end, the language dialog and the message boxes without).
installer_window() {
    local w pages=""
    for w in $(xdotool search --onlyvisible --name "$product_re" 2>/dev/null); do
        [ "$(xdotool getwindowpid "$w" 2>/dev/null)" = "$pid" ] || continue
        [[ "$(xdotool getwindowname "$w" 2>/dev/null)" == *" " ]] || { echo "$w"; return 0; }
        pages=$w
    done
    echo "$pages"
}
# Whether the pages' window (in page.txt) shows the page that installs, which goes on to the
# next by itself: a key there could land on that next page.
installing() {
    awk -F'\t' '/^window\t/ { pages = ($2 ~ / $/) } pages && /^msctls_progress32/ { found = 1 } END { exit !found }' \
        "$work/page.txt"
}
# Return (each page's default button) on each window of the installer's until TEXT shows
# (none: until the installer has ended): once per page, and again on a page unchanged for
# 15 s, a key lost to a window Wine had just replaced. Never on the page that installs.
return_until() { # text seconds
    local since=-100 id
    rm -f "$work/pressed-on.txt"
    for _ in $(seq $(($2 * 2))); do
        read_page
        if [ -n "$1" ]; then
            grep -Fq "$1" "$work/page.txt" && return 0
        else
            kill -0 "$pid" 2>/dev/null || return 0
        fi
        if ! cmp -s "$work/page.txt" "$work/pressed-on.txt" || [ $((SECONDS - since)) -ge 15 ]; then
            id=$(installer_window)
            [[ -n "$id" && "$(xdotool getwindowname "$id" 2>/dev/null)" == *" " ]] && installing && id=""
            if [ -n "$id" ] && xdotool key --window "$id" Return 2>/dev/null; then
                cp "$work/page.txt" "$work/pressed-on.txt"
                since=$SECONDS
            fi
        fi
        sleep 0.5
    done
    return 1
}

# A value the installer never writes: gone when that kind's install was replaced.
mark() { "$wine" reg add "$1\\$uninstall_key" /v TestMark /d kept /f >/dev/null 2>&1; }
marked() { read_key "$1\\$uninstall_key" && [ "$(value TestMark)" = kept ]; }

case $step in
setup) # SCRIPT BUNDLE: the prefix, a display, and an older version built from the same script
    script=$1 bundle=$2
    if [ -d "$work" ]; then # what an interrupted run left
        wine_stop
        [ -f "$work/xvfb.pid" ] && kill "$(cat "$work/xvfb.pid")" 2>/dev/null || true
    fi
    rm -rf "$work"
    mkdir -p "$work/old" "$work/user" "$HOME" "$work/screens"
    start_xvfb "$work" || fail "Xvfb did not start"
    wine_prefix_init || fail "no Windows 10 prefix"
    win_env LOCALAPPDATA >"$work/local_app_data"
    host_path "$(win_env APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs" >"$work/user_programs"
    host_path "$(win_env ProgramData)\\Microsoft\\Windows\\Start Menu\\Programs" >"$work/common_programs"
    host_path "$(win_env USERPROFILE)\\Desktop" >"$work/user_desktop"
    host_path "$(win_env PUBLIC)\\Desktop" >"$work/common_desktop"
    mkdir -p "$(cat "$work/common_desktop")"
    [ -d "$(cat "$work/user_programs")" ] && [ -d "$(cat "$work/common_programs")" ] && [ -d "$(cat "$work/user_desktop")" ] ||
        fail "no Start-menu and desktop folders at $(cat "$work/user_programs"), $(cat "$work/common_programs") and $(cat "$work/user_desktop")"
    "${PLENVIK_MINGW_CC:-x86_64-w64-mingw32-gcc}" -municode -O1 -Wall -o "$work/wintext.exe" "$here/wintext.c" || fail "wintext.exe did not build"
    # The older version ships a file this one does not: an upgrade must not leave it behind. Its
    # uninstaller takes 3 s before it removes anything: an update that does not wait for it
    # would have its new files deleted.
    cp -al "$bundle" "$work/old/bundle"
    echo "only in $old_version" >"$work/old/bundle/obsolete.txt"
    sed 's/^Section Uninstall$/&\n    Sleep 3000/' "$script" >"$work/old/installer.nsi"
    grep -q '^    Sleep 3000$' "$work/old/installer.nsi" || fail "no uninstall section in $script to slow down"
    env -u PLENVIK_SIGN_PKCS12 makensis -V1 -INPUTCHARSET UTF8 -DNOCOMPRESS -DVERSION=$old_version \
        -DBUNDLE="$work/old/bundle" -DOUTDIR="$work/old" "$work/old/installer.nsi" || fail "makensis failed for the older version"
    # This version as a standard user runs it: the account check says User.
    sed 's/^\( *\)UserInfo::GetAccountType$/\1Push User/' "$script" >"$work/user/installer.nsi"
    [ "$(grep -c '^ *Push User$' "$work/user/installer.nsi")" = 1 ] || fail "no account check in $script to replace"
    env -u PLENVIK_SIGN_PKCS12 makensis -V1 -INPUTCHARSET UTF8 -DNOCOMPRESS \
        -DBUNDLE="$bundle" -DOUTDIR="$work/user" "$work/user/installer.nsi" || fail "makensis failed for the standard user's build"
    ;;
per-user) # INSTALLER: a silent install without a switch, over an older one of its kind
    installer=$1
    kind CurrentUser
    dir=$default_dir host=$(host_path "$default_dir")
    run "$work/old/${product}-$old_version-win64.exe" /S
    check_installed CurrentUser "$dir" $old_version
    [ -f "$host/obsolete.txt" ] || fail "the older version's own file is not there"
    # A standard user's update: the older install's own (slow) uninstaller, waited for.
    run "$work/user/${product}-$version-win64.exe" /S
    check_installed CurrentUser "$dir" "$version"
    [ ! -e "$host/obsolete.txt" ] || fail "the upgrade left the older version's file behind"
    check_absent AllUsers "C:\\Program Files\\${product}"
    # An elevated update of a per-user install starts no program from that folder (the stand-in
    # uninstaller there would leave C:\uninstaller-ran.txt); files only an older version had stay.
    cp "$work/wintext.exe" "$host/Uninstall.exe"
    echo "only in an older version" >"$host/older.txt"
    run "$installer" /S
    ran="$WINEPREFIX/drive_c/uninstaller-ran.txt"
    [ ! -e "$ran" ] || fail "the elevated installer ran the per-user install's Uninstall.exe"
    check_installed CurrentUser "$dir" "$version"
    ! cmp -s "$work/wintext.exe" "$host/Uninstall.exe" || fail "the per-user install's Uninstall.exe was not replaced"
    [ -f "$host/older.txt" ] || fail "the elevated update removed a file that is not this version's"
    rm "$host/older.txt"
    ;;
per-machine) # INSTALLER: /AllUsers beside the user's install; then an update without a switch
    installer=$1
    user_dir="$(cat "$work/local_app_data")\\Programs\\${product}"
    mark HKCU
    run "$work/old/${product}-$old_version-win64.exe" /S /AllUsers
    check_installed AllUsers "C:\\Program Files\\${product}" $old_version
    # An administrator's update without a switch goes to the machine's install.
    run "$installer" /S
    check_installed AllUsers "C:\\Program Files\\${product}" "$version"
    [ ! -e "$(host_path "C:\\Program Files\\${product}")/obsolete.txt" ] || fail "the upgrade left the older version's file behind"
    # The user's own install was not touched by either.
    check_installed CurrentUser "$user_dir" "$version"
    marked HKCU || fail "installing per machine replaced the per-user install"
    ;;
switches) # INSTALLER: with both kinds there, each switch updates its own kind; /D= moves it
    installer=$1
    user_dir="$(cat "$work/local_app_data")\\Programs\\${product}"
    mark HKCU
    mark HKLM
    run "$installer" /S /CurrentUser
    marked HKCU && fail "/CurrentUser did not replace the per-user install"
    marked HKLM || fail "/CurrentUser replaced the per-machine install"
    check_installed CurrentUser "$user_dir" "$version"
    mark HKCU
    # /D= moves an install of the chosen kind; the other kind stays.
    run "$installer" /S /AllUsers "/D=C:\\Apps\\${product}"
    check_installed AllUsers "C:\\Apps\\${product}" "$version"
    [ ! -e "$(host_path "C:\\Program Files\\${product}")" ] || fail "/D= left the earlier per-machine folder"
    marked HKCU || fail "/AllUsers /D= replaced the per-user install"
    run "$installer" /S /CurrentUser "/D=C:\\users\\Public\\Tools\\${product}"
    check_installed CurrentUser "C:\\users\\Public\\Tools\\${product}" "$version"
    [ ! -e "$(host_path "$user_dir")" ] || fail "/D= left the earlier per-user folder"
    # Without /D= an update stays where the install is.
    run "$installer" /S /CurrentUser
    check_installed CurrentUser "C:\\users\\Public\\Tools\\${product}" "$version"
    check_installed AllUsers "C:\\Apps\\${product}" "$version"
    ;;
uninstall) # each kind's uninstaller, as its entry says, removes that kind only
    user_dir="C:\\users\\Public\\Tools\\${product}" machine_dir="C:\\Apps\\${product}"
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
    # Files of the user's own in the install's folder, beside and among the installed ones, stay.
    host=$(host_path "$machine_dir")
    echo mine >"$host/notes.txt"
    echo mine >"$host/qml/mine.txt"
    run "${BASH_REMATCH[1]}" /S
    for _ in $(seq 100); do [ -e "$host/Uninstall.exe" ] || break; sleep 0.1; done
    [ -d "$host" ] || fail "the removal deleted the whole folder $machine_dir, the user's own files in it too"
    left=$(cd "$host" && find . | sort | tr '\n' ' ')
    [ "$left" = ". ./notes.txt ./qml ./qml/mine.txt " ] || fail "after the removal $machine_dir holds: $left"
    rm -r "$host"
    check_absent AllUsers "$machine_dir"
    check_absent CurrentUser "$user_dir"
    ;;
interactive) # INSTALLER: clicked through in each language, every page's text read and checked
    installer=$1
    nothing_installed
    # An installer left on a page would fail every later step of the chain.
    at_exit '[ "$step_status" = 0 ] || wine_stop'
    # What each page must say, by language; the pages are screenshot into WORKDIR/screens.
    declare -A says=(
        [uz:welcome]="${product} o'rnatish dasturiga xush kelibsiz"
        [ru:welcome]="Вас приветствует мастер установки ${product}"
        [en:welcome]="Welcome to ${product} Setup"
        [uz:licence]="Litsenziya shartnomasi" [ru:licence]="Лицензионное соглашение" [en:licence]="License Agreement"
        [uz:mode]="${product} kim uchun o'rnatilsin" [ru:mode]="Для кого установить ${product}" [en:mode]="Choose who uses ${product}"
        [uz:folder]="O'rnatish joyini tanlang" [ru:folder]="Выбор папки установки" [en:folder]="Choose Install Location"
        [uz:finish]="Ish stolida yorliq yaratish" [ru:finish]="Создать ярлык на рабочем столе" [en:finish]="Create a desktop shortcut"
        [uz:confirm]="${product} ilovasini o'chirish" [ru:confirm]="Удаление ${product}" [en:confirm]="Uninstall ${product}"
        [uz:removed]="O'chirish tugallandi" [ru:removed]="Удаление завершено" [en:removed]="Uninstallation Complete")
    # The box that would start Plenvik from this elevated installer, in each language.
    declare -A run_box=([uz]="ilovasini ishga tushirish" [ru]="Запустить ${product}" [en]="Run ${product}")
    window_id() { xdotool search --onlyvisible --name "$product_re" 2>/dev/null | head -1 || true; }
    # The page whose text holds what LANG:PAGE says, within 60 s; then its checks. A key that
    # reached a window just replaced is lost: when after 15 s the installer still shows the page
    # it showed before that key, the key is sent once more.
    expect_page() { # lang page
        local want=${says[$1:$2]} i
        for i in $(seq 120); do
            read_page
            sed 's/&//g' "$work/page.txt" | grep -Fq "$want" && break
            if [ "$i" = 30 ] && [ -n "$last_key" ] && cmp -s "$work/page.txt" "$work/before-key.txt"; then
                echo "$1: still on the page before $last_key after 15 s; sending it again" >&2
                send_key "$last_key"
            fi
            sleep 0.5
        done
        last_key=""
        id=$(window_id)
        cp "$work/page.txt" "$work/screens/$1-$2.txt"
        import -silent -window "$id" "$work/screens/$1-$2.png" 2>/dev/null || true
        sed 's/&//g' "$work/page.txt" | grep -Fq "$want" ||
            fail "$1: no $2 page saying '$want'; the window reads: $(cat "$work/page.txt")"
        # Only English pages in English (the licence's text and the version line aside), and no
        # text in the wrong code page (Latin-1 letters in place of Cyrillic).
        /usr/bin/python3 - "$1" "$work/page.txt" "$product" <<'EOS' || fail "$1: the $2 page: $(cat "$work/problems.txt")"
import re, sys
lang, path, product = sys.argv[1], sys.argv[2], sys.argv[3]
english = re.compile(r"\b(Next|Back|Cancel|Install|Setup|Browse|Finish|Agree|Close|Details|Space|Choose|Folder|Welcome|License|Click|Uninstall|Completed)\b", re.I)
problems = []
for line in open(path, encoding="utf-8"):
    cls, _, text = line.rstrip("\n").partition("\t")
    if cls in ("RichEdit20W", "Edit") or re.fullmatch(re.escape(product) + r" [0-9.]+ ?", text):
        continue
    text = text.replace("&", "")
    if re.search("[\u0080-\u00aa\u00ac-\u00ba\u00bc-\u00ff]", text):
        problems.append(f"not in the language's letters: {text}")
    if lang != "en" and english.search(text):
        problems.append(f"English: {text}")
open(path.rsplit("/", 1)[0] + "/problems.txt", "w").write("\n".join(problems))
sys.exit(1 if problems else 0)
EOS
    }
    # Under Wine 10 a page change can replace the window found a moment before (BadWindow): a
    # key is sent until one window takes it. A dialog that closes on the key's press makes its
    # release fail: the key has been taken when the page is another.
    send_key() {
        for _ in $(seq 20); do
            xdotool key --window "$(window_id)" "$1" 2>/dev/null && { sleep 0.5; return 0; }
            sleep 0.5
            read_page
            cmp -s "$work/page.txt" "$work/before-key.txt" || return 0
        done
        fail "no installer window took the key $1 within 20 s"
    }
    last_key=""
    # The last page's key ends PID and closes every window of the installer (the uninstaller's
    # pages are those of a copy of it) within 60 s; sent again once as expect_page does.
    ends() { # pid
        local i
        for i in $(seq 120); do
            read_page
            ! kill -0 "$1" 2>/dev/null && ! grep -q '^window' "$work/page.txt" && return 0
            if [ "$i" = 30 ] && cmp -s "$work/page.txt" "$work/before-key.txt"; then
                echo "still on the page before $last_key after 15 s; sending it again" >&2
                send_key "$last_key"
            fi
            sleep 0.5
        done
        return 1
    }
    key() { # the key, remembered with the page it was sent to, for expect_page
        read_page
        cp "$work/page.txt" "$work/before-key.txt"
        last_key=$1
        send_key "$1"
    }
    # lang, the language dialog's choice (keys), the mode page's keys, the kind and folder that
    # gives, and the environment the installer runs in.
    install_in() { # lang dialog_keys mode_keys kind dir [env...]
        local lang=$1 dialog_keys=$2 mode_keys=$3 kind_=$4 dir=$5
        shift 5
        (exec env "$@" setsid "$wine" "$installer" >"$work/interactive.log" 2>&1) &
        local pid=$!
        for _ in $(seq 300); do
            read_page
            grep -q '^ComboBox' "$work/page.txt" && break
            sleep 0.2
        done
        cp "$work/page.txt" "$work/screens/$lang-language.txt"
        local chosen
        chosen=$(sed -n 's/^item\*\t//p' "$work/page.txt")
        [ "$(sed -n 's/^item\*\?\t//p' "$work/page.txt" | sort | tr '\n' ' ')" = "English O'zbekcha Русский " ] ||
            fail "$lang: the language dialog offers: $(cat "$work/page.txt")"
        [ "$chosen" = "${preselected[$lang]}" ] || fail "$lang: the language dialog preselects '$chosen', not '${preselected[$lang]}'"
        for k in $dialog_keys; do key "$k"; done
        key Return
        expect_page "$lang" welcome
        key Return
        expect_page "$lang" licence
        # The licence flows: each paragraph of LICENSE is one line, wrapped by the control.
        grep -q '^RichEdit20W.*may be copied, modified, distributed' "$work/page.txt" ||
            fail "$lang: the licence text has hard line breaks: $(grep '^RichEdit' "$work/page.txt")"
        key Return
        expect_page "$lang" mode
        for k in $mode_keys; do key "$k"; done
        key Return
        expect_page "$lang" folder
        grep -Fxq "Edit	$dir" "$work/page.txt" || fail "$lang: the folder page proposes $(grep '^Edit' "$work/page.txt")"
        key Return
        expect_page "$lang" finish
        grep -A1 -F "${says[$lang:finish]}" <(sed 's/&//g' "$work/page.txt") | grep -q '^checked' ||
            fail "$lang: the desktop shortcut's box is not checked"
        ! sed 's/&//g' "$work/page.txt" | grep -Fq "${run_box[$lang]}" || fail "$lang: the elevated installer offers to start ${product}"
        key Return
        ends "$pid" || fail "$lang: the installer did not finish: $(cat "$work/page.txt")"
        wine_wait 120 || fail "$lang: the installer left something running"
        check_installed "$kind_" "$dir" "$version"
        has_desktop_shortcut "$kind_" "$dir"
    }
    # The uninstaller, started as Add/Remove Programs does, in this host's (English) environment.
    uninstall_in() { # lang kind dir
        (exec setsid "$wine" "$2\\Uninstall.exe" >"$work/uninstall.log" 2>&1) &
        local pid=$!
        expect_page "$1" confirm
        key Return
        expect_page "$1" removed
        key Return
        ends "$pid" || fail "$1: the uninstaller did not finish: $(cat "$work/page.txt")"
        wine_wait 120 || fail "$1: the uninstaller left something running"
        for _ in $(seq 100); do [ -e "$(host_path "$2")" ] || break; sleep 0.1; done
        check_absent "$3" "$2"
    }
    declare -A preselected=([uz]="O'zbekcha" [ru]="Русский" [en]="O'zbekcha")
    user_dir="$(cat "$work/local_app_data")\\Programs\\${product}"
    # Uzbek on an English Windows; "for everyone" by its access key.
    install_in uz "" alt+h AllUsers "C:\\Program Files\\${product}"
    check_absent CurrentUser "$user_dir"
    uninstall_in uz "C:\\Program Files\\${product}" AllUsers
    # Russian on a Russian Windows, for the user.
    install_in ru "" "" CurrentUser "$user_dir" LC_ALL=ru_RU.UTF-8
    uninstall_in ru "$user_dir" CurrentUser
    # English, chosen in the dialog (it lists English above Uzbek).
    install_in en Up "" CurrentUser "$user_dir"
    uninstall_in en "$user_dir" CurrentUser
    ;;
signed) # SCRIPT BUNDLE SIGN_SCRIPT: the same script signed with a throwaway certificate
    script=$1 bundle=$2 sign=$3
    keys="$work/signing"
    mkdir -m 700 "$keys"
    openssl rand -hex 16 >"$keys/password"
    openssl req -x509 -newkey rsa:2048 -sha256 -days 2 -nodes -subj "/CN=${product} test signing" \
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
    signed_installer="$work/signed/${product}-$version-win64.exe"
    verify "$signed_installer" || fail "the installer's signature: $(cat "$work/verify.log")"
    grep -q 'Message digest algorithm *: SHA256' "$work/verify.log" || fail "not signed with SHA-256: $(cat "$work/verify.log")"
    ! grep -aqF "$(cat "$keys/password")" "$signed_installer" || fail "the password is in the installer"
    dir="C:\\Signed\\${product}"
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
running) # INSTALLER: an update and a removal while the application runs from the install
    installer=$1
    dir="C:\\Running\\${product}"
    run "$installer" /S /CurrentUser "/D=$dir"
    start_plenvik() {
        (exec setsid "$wine" "$dir\\plenvik.exe" >"$work/app.log" 2>&1) &
        for _ in $(seq 600); do
            xdotool search --onlyvisible --name "^$product_re\$" >/dev/null 2>&1 && return 0
            sleep 0.1
        done
        fail "${product}'s window did not appear: $(cat "$work/app.log")"
    }
    plenvik_runs() { pgrep -f "Running\\\\$product_re\\\\plenvik\\.exe" >/dev/null; }
    # Ended is gone within a few seconds: Wine's process outlives the Windows one for a moment.
    plenvik_ended() { wait_until 10 eval '! plenvik_runs'; }
    at_exit '[ "$step_status" = 0 ] || wine_stop'
    start_plenvik
    # run waits for every program of the prefix: a Plenvik left running fails it.
    run "$installer" /S /CurrentUser
    plenvik_ended || fail "the installer left ${product} running"
    check_installed CurrentUser "$dir" "$version"
    # Interactive, it says so first (in Uzbek here), on the way through its pages.
    start_plenvik
    (exec setsid "$wine" "$installer" /CurrentUser >"$work/interactive.log" 2>&1) &
    pid=$!
    notice="${product} ochiq. Davom etish uchun u yopiladi."
    return_until "$notice" 120 || fail "the interactive installer did not say it closes ${product}: $(cat "$work/page.txt")"
    plenvik_runs || fail "${product} was ended before the installer said so"
    # Return on the notice's box (the installer's, too) goes on.
    return_until "${product} o'rnatildi" 60 || fail "no finish page after closing ${product}: $(cat "$work/page.txt")"
    plenvik_ended || fail "the interactive installer left ${product} running"
    return_until "" 30 || fail "the installer did not end on its finish page: $(cat "$work/page.txt")"
    wine_wait 120 || fail "the interactive installer left something running"
    check_installed CurrentUser "$dir" "$version"
    start_plenvik
    run "$dir\\Uninstall.exe" /S
    plenvik_ended || fail "the uninstaller left ${product} running"
    for _ in $(seq 100); do [ -e "$(host_path "$dir")" ] || break; sleep 0.1; done
    check_absent CurrentUser "$dir"
    ;;
blocked) # INSTALLER: files that cannot be written or removed fail the run, silent or not
    installer=$1
    nothing_installed
    at_exit '[ "$step_status" = 0 ] || wine_stop'
    dir="C:\\Blocked\\${product}"
    host=$(host_path "$dir")
    # A file that cannot be written (a folder in its place) fails the install.
    mkdir -p "$host/qt.conf"
    run_expecting 2 "$installer" /S /CurrentUser "/D=$dir"
    ! wine_reg_has "HKCU\\$uninstall_key" || fail "a failed install wrote an uninstall entry"
    [ ! -e "$host/Uninstall.exe" ] || fail "a failed install went on after the file it could not write"
    # Interactive, the installer says so in its own words, with only OK: NSIS's own box would
    # offer Retry and Ignore, and Ignore goes on without the file.
    (exec setsid "$wine" "$installer" /CurrentUser "/D=$dir" >"$work/blocked.log" 2>&1) &
    pid=$!
    return_until "faylini yozib bo'lmadi" 120 ||
        fail "the interactive installer did not say that it could not write qt.conf: $(cat "$work/page.txt")"
    grep -Fq "$dir\\qt.conf faylini yozib bo'lmadi" "$work/page.txt" || fail "the message names another file: $(cat "$work/page.txt")"
    ! grep -Eq '^Button'$'\t''&?(Retry|Ignore|Abort)$' "$work/page.txt" || fail "the box offers to go on without the file: $(cat "$work/page.txt")"
    # OK on the box; the install stops there, on its page, for the user to close.
    message_gone() { read_page; ! grep -Fq "faylini yozib bo'lmadi" "$work/page.txt"; }
    for _ in 1 2 3; do
        xdotool key --window "$(installer_window)" Return 2>/dev/null || true
        wait_until 10 message_gone && break
    done
    message_gone || fail "the message did not close: $(cat "$work/page.txt")"
    sleep 2
    wine_stop
    ! wine_reg_has "HKCU\\$uninstall_key" || fail "a failed interactive install wrote an uninstall entry"
    [ ! -e "$host/Uninstall.exe" ] || fail "a failed interactive install went on after the file it could not write"
    rm -rf "$(host_path "C:\\Blocked")"

    # A file in use, open in a program that does not let it go: the update that must remove it
    # (a file only the older version has, removed by the older install's uninstaller, which a
    # standard user's update runs) and the uninstall fail with exit code 2 and say so, where a
    # removal deferred to the next restart would report success and leave it.
    hold() { # windows path: held open until release
        (exec setsid "$wine" "$work/wintext.exe" hold "$1" >"$work/hold.log" 2>&1) &
        holder=$!
        wait_until 30 grep -q held "$work/hold.log" || fail "could not hold $1 open: $(cat "$work/hold.log")"
    }
    release() { kill "${holder:-}" 2>/dev/null || true; wine_wait 30 || true; }
    at_exit 'release'
    run "$work/old/${product}-$old_version-win64.exe" /S /CurrentUser "/D=$dir"
    hold "$dir\\obsolete.txt"
    run_alone 2 "$work/user/${product}-$version-win64.exe" /S
    [ -f "$host/obsolete.txt" ] || fail "the held file is gone"
    release
    run "$work/user/${product}-$version-win64.exe" /S
    check_installed CurrentUser "$dir" "$version"
    [ ! -e "$host/obsolete.txt" ] || fail "the update left the older version's file behind"
    hold "$dir\\Qt6Core.dll"
    run_alone 2 "$dir\\Uninstall.exe" /S "_?=$dir"
    [ -f "$host/Qt6Core.dll" ] || fail "the held file is gone"
    wine_reg_has "HKCU\\$uninstall_key" || fail "an uninstall that failed removed the uninstall entry"
    release
    run "$dir\\Uninstall.exe" /S
    wait_until 10 test ! -e "$host" || true
    check_absent CurrentUser "$dir"
    ! "$wine" reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' /v PendingFileRenameOperations >/dev/null 2>&1 ||
        fail "a file was left for Windows to remove at the next restart"
    rm -rf "$(host_path "C:\\Blocked")"
    ;;
desktop-shortcut) # INSTALLER: a silent install makes a desktop shortcut when asked; an update keeps it
    installer=$1
    nothing_installed
    for kind_ in CurrentUser AllUsers; do
        kind "$kind_"
        dir=$default_dir
        run "$installer" /S "/$kind_"
        check_installed "$kind_" "$dir" "$version"
        [ ! -e "$desktop" ] || fail "$kind_: a silent install made a desktop shortcut nobody asked for"
        run "$installer" /S "/$kind_" /DesktopShortcut
        has_desktop_shortcut "$kind_" "$dir"
        # A deployment tool's update, without the switch, keeps the shortcut the user has.
        run "$installer" /S "/$kind_"
        has_desktop_shortcut "$kind_" "$dir"
        run "$dir\\Uninstall.exe" /S
        wait_until 10 test ! -e "$(host_path "$dir")" || true
        check_absent "$kind_" "$dir"
    done
    ;;
no-rights) # /AllUsers as a standard user: refused with 740, nothing installed
    nothing_installed
    run_expecting 740 "$work/user/${product}-$version-win64.exe" /S /AllUsers
    check_absent AllUsers "C:\\Program Files\\${product}"
    ;;
old-windows) # INSTALLER MSI: in a Windows 7 prefix neither installs, and both say why
    installer=$1 msi=$2
    export WINEPREFIX="$work/windows7"
    wine_prefix_init win7 || fail "no Windows 7 prefix"
    installed() { find "$WINEPREFIX/drive_c" -iname plenvik.exe -o -iname "$shortcut_name" | head -3; }
    run_expecting 1150 "$installer" /S
    [ -z "$(installed)" ] || fail "installed on Windows 7: $(installed)"
    ! wine_reg_has "HKCU\\$uninstall_key" || fail "an uninstall entry on Windows 7"
    # Interactive: the message, in the installer's language, and nothing else.
    (exec setsid "$wine" "$work/wintext.exe" run "Z:${installer//\//\\}" >"$work/old-windows.rc" 2>&1) &
    for _ in $(seq 300); do
        "$wine" "$work/wintext.exe" "$product" 2>/dev/null | tr -d '\r' >"$work/page.txt" || true
        grep -q 'Windows 10' "$work/page.txt" && break
        sleep 0.2
    done
    grep -Fq "${product} ishlashi uchun Windows 10 ning 1809 versiyasi yoki undan yangisi kerak." "$work/page.txt" ||
        fail "no message that Windows 10 1809 is needed: $(cat "$work/page.txt")"
    # Return on the box until the installer ends: under Wine 10 the window found may already
    # have been replaced by the time the key is sent (BadWindow), and one Return is then lost.
    for _ in $(seq 100); do
        grep -q exit "$work/old-windows.rc" && break
        box=$(xdotool search --onlyvisible --name "$product_re" 2>/dev/null | head -1)
        [ -z "$box" ] || xdotool key --window "$box" Return 2>/dev/null || true
        sleep 0.2
    done
    [ "$(tr -d '\r' <"$work/old-windows.rc")" = "exit 1150" ] || fail "the interactive installer ended with '$(cat "$work/old-windows.rc")'"
    "$wineserver" -w
    [ -z "$(installed)" ] || fail "installed on Windows 7: $(installed)"
    # The MSI: its launch condition on the build number it reads (VersionNT cannot tell).
    run_expecting 1603 "C:\\windows\\system32\\msiexec.exe" /i "Z:${msi//\//\\}" /qn /l*v "Z:${work//\//\\}\\msi7.log"
    grep -aq "WINDOWSBUILD = 7601" "$work/msi7.log" ||
        fail "the MSI did not read the build number: $(tail -5 "$work/msi7.log")"
    [ -z "$(installed)" ] || fail "the MSI installed on Windows 7: $(installed)"
    wine_stop
    ;;
cleanup)
    wine_stop
    [ -f "$work/xvfb.pid" ] && kill "$(cat "$work/xvfb.pid")" 2>/dev/null || true
    rm -rf "$work"
    ;;
*)
    fail "unknown step $step"
    ;;
esac
