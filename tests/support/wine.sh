# Sourced by the Wine tests and benchmarks: a prefix of their own, its registry, and the Windows
# programs started in it. The caller may set $wine (wine64) first; otherwise PLENVIK_WINE64 or
# Debian's. Functions return non-zero with a line on stderr when something did not take.
#
#   wine_driver STEP WORKDIR
#                         for a driver of steps (DRIVER STEP WORKDIR ARGS...): sets $step, $work,
#                         $here (the driver's folder) and the prefix, WORKDIR/prefix
#   fail MESSAGE...       "FAIL: MESSAGE" on stderr, and the step ends with 1
#   at_exit COMMAND       runs COMMAND when the step ends, however it ends, the latest first;
#                         $step_status holds the step's exit status meanwhile
#   wine_use_prefix DIR   exports WINEPREFIX=DIR and what every test runs Wine with
#   wine_cmd ARGS...      what `cmd /c ARGS...` prints, its carriage returns dropped
#   wine_prefix_init [win7]
#                         makes $WINEPREFIX and sets it to Windows 10 before anything is installed
#                         (a fresh prefix says Windows 7, which Qt 6 no longer supports; Qt 6.4
#                         needs 10 1809, build 17763); with win7, to Windows 7, for the refusals
#   wine_setenv NAME VAL  sets NAME for every Windows process started from now on, and checks
#                         that one sees it. Wine does not hand QT_* variables from the Unix
#                         environment to Windows processes, so these go through HKCU\Environment,
#                         which Wine reads at each process start, as Windows does at log-on.
#   wine_unsetenv NAME    removes it again
#   wine_reg_dump KEY     KEY and every key below it, read with one start of Wine: a line
#                         SUBKEY<tab>NAME<tab>VALUE a value, SUBKEY relative to KEY ("" for KEY
#                         itself), NAME "@" for the default value, strings as they are, numbers
#                         in decimal. Non-zero when there is no such key.
#   wine_reg_field NAME [SUBKEY]
#                         the value NAME of SUBKEY (default: the key itself) in a dump on stdin
#   wine_reg_value KEY NAME
#   wine_reg_has KEY
#   wine_start LOG [NAME=VALUE...] PROGRAM [ARGS...]
#                         starts PROGRAM under Wine in a session of its own, in LOG's folder,
#                         with its output in LOG, and returns at once; $wine_pid is its process
#   wait_until SECONDS COMMAND...
#                         runs COMMAND every 0.1 s until it succeeds; non-zero after SECONDS
#   wait_for_window TITLE SECONDS [PID]
#                         the ids of the visible windows titled TITLE (a regular expression),
#                         once there is one; non-zero after SECONDS, or when PID has ended
#   regex_escape TEXT     TEXT as a regular expression that matches it, for xdotool's --name
#   wine_wait [SECONDS]   waits until every process of the prefix has ended (120 s at most)
#   wine_stop             ends every process of the prefix and waits until its server is gone:
#                         a server outliving its deleted prefix would serve the next prefix made
#                         on the same inode

wine=${wine:-${PLENVIK_WINE64:-/usr/lib/wine/wine64}}
wineserver=$(dirname "$wine")/wineserver
# The display and the fake browser the tests run Windows programs with.
# shellcheck source=fake_desktop.sh
source "$(dirname "${BASH_SOURCE[0]}")/fake_desktop.sh"

wine_driver() { # step workdir
    step=$1 work=$2
    here=$(cd "$(dirname "$0")" && pwd)
    wine_use_prefix "$work/prefix"
}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

wine_exit_commands=()
wine_run_exit_commands() {
    step_status=$?
    local i
    for ((i = ${#wine_exit_commands[@]} - 1; i >= 0; i--)); do
        eval "${wine_exit_commands[i]}" || true
    done
    exit "$step_status"
}
at_exit() { # command
    wine_exit_commands+=("$1")
    trap wine_run_exit_commands EXIT
}

wine_use_prefix() { # dir
    # No Mono or Gecko installers: nothing here needs them, and they would ask for the network.
    export WINEPREFIX="$1" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
}

# Wine now and then fails to start cmd.exe on a busy machine ("ShellExecuteEx failed"): that
# start is tried again, up to three times.
wine_cmd() {
    local out try
    for try in 1 2 3; do
        out=$("$wine" cmd /c "$@" 2>/dev/null | tr -d '\r')
        [[ $out == *"ShellExecuteEx failed"* ]] || break
        echo "wine could not start cmd (try $try): $out" >&2
        "$wineserver" -w
        sleep 1
    done
    printf '%s\n' "$out"
}

wine_prefix_init() {
    local ver
    "$wine" wineboot --init >/dev/null 2>&1
    "$wineserver" -w
    [ -f "$WINEPREFIX/system.reg" ] || { echo "wineboot made no prefix in $WINEPREFIX" >&2; return 1; }
    "$wine" winecfg -v "${1:-win10}" >/dev/null 2>&1
    "$wineserver" -w
    ver=$(wine_cmd ver)
    if [ "${1:-}" = win7 ]; then
        [[ $ver =~ Windows\ 6\.1\. ]] || { echo "the prefix is not Windows 7: ${ver:-no answer from cmd /c ver}" >&2; return 1; }
    elif ! [[ $ver =~ Windows\ 10\.0\.([0-9]+) ]] || [ "${BASH_REMATCH[1]}" -lt 17763 ]; then
        echo "the prefix is not Windows 10 1809 or later: ${ver:-no answer from cmd /c ver}" >&2
        return 1
    fi
}

wine_setenv() { # name value
    local seen
    "$wine" reg add 'HKCU\Environment' /v "$1" /d "$2" /f >/dev/null 2>&1 ||
        { echo "could not set $1 in HKCU\\Environment" >&2; return 1; }
    seen=$(wine_cmd "echo [%$1%]")
    [ "$seen" = "[$2]" ] || { echo "$1 does not reach Windows processes: they see $seen" >&2; return 1; }
}

wine_unsetenv() { # name
    "$wine" reg delete 'HKCU\Environment' /v "$1" /f >/dev/null 2>&1 || true
    local seen
    seen=$(wine_cmd "echo [%$1%]")
    [ "$seen" = "[%$1%]" ] || { echo "$1 is still set for Windows processes: $seen" >&2; return 1; }
}

wine_reg_dump() { # key
    local file rc=0
    file=$(mktemp --suffix=.reg)
    "$wine" reg export "$1" "Z:${file//\//\\}" /y >/dev/null 2>&1 || rc=1
    [ $rc -eq 0 ] && /usr/bin/python3 - "$file" <<'EOS' || rc=1
import re, sys
# A .reg file as regedit writes it: UTF-16, [key] sections, "name"=value lines, long hex values
# continued on the next line after a backslash.
text = re.sub(r"\\\r?\n\s*", "", open(sys.argv[1], encoding="utf-16").read())
unescape = lambda s: re.sub(r"\\(.)", r"\1", s)
def value(data):
    if data.startswith('"'):
        return unescape(data[1:-1])
    if data.startswith("dword:"):
        return str(int(data[6:], 16))
    kind, _, hexes = data.partition(":")
    raw = bytes.fromhex(hexes.replace(",", ""))
    if kind in ("hex(2)", "hex(7)"):  # expandable and multi-strings, UTF-16 with zeros between
        return raw.decode("utf-16-le").rstrip("\0").replace("\0", "\n")
    return raw.hex()
root = None
for line in text.splitlines():
    if line.startswith("[") and line.endswith("]"):
        key = line[1:-1]
        root = key if root is None else root
        sub = key[len(root):].lstrip("\\")
    elif root is not None:
        m = re.fullmatch(r'(@|"((?:[^"\\]|\\.)*)")=(.*)', line)
        if m:
            name = "@" if m[1] == "@" else unescape(m[2])
            print(f"{sub}\t{name}\t{value(m[3])}")
EOS
    rm -f "$file"
    return $rc
}

wine_reg_field() { # name [subkey]
    awk -F'\t' -v name="$1" -v key="${2:-}" '$1 == key && $2 == name { print $3 }'
}

wine_reg_value() { # key name
    wine_reg_dump "$1" | wine_reg_field "$2"
}

wine_reg_has() { # key
    wine_reg_dump "$1" >/dev/null
}

wine_start() { # log [NAME=VALUE...] program [args...]
    local log=$1 vars=()
    shift
    while [[ ${1:-} == [A-Za-z_]*=* ]]; do
        vars+=("$1")
        shift
    done
    (cd "$(dirname "$log")" && exec env "${vars[@]}" setsid "$wine" "$@" >"$log" 2>&1) &
    # shellcheck disable=SC2034 # the caller's
    wine_pid=$!
}

wait_until() { # seconds command...
    local tries=$(($1 * 10))
    shift
    for _ in $(seq "$tries"); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

wait_for_window() { # title seconds [pid]
    local ids
    for _ in $(seq $(($2 * 10))); do
        ids=$(xdotool search --onlyvisible --name "$1" 2>/dev/null || true)
        [ -n "$ids" ] && { echo "$ids"; return 0; }
        [ -z "${3:-}" ] || kill -0 "$3" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

regex_escape() { # text
    # shellcheck disable=SC2001 # a character class, which ${//} does not have
    sed 's/[][\\.^$*+?(){}|]/\\&/g' <<<"$1"
}

wine_wait() { # [seconds]
    timeout "${1:-120}" "$wineserver" -w
}

wine_stop() {
    "$wineserver" -k 2>/dev/null || true
    timeout 30 "$wineserver" -w 2>/dev/null || true
}
