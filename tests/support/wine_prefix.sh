# Sourced by the Wine tests and benchmarks: a fresh Wine prefix that says it is Windows 10, and
# variables for the Windows processes started in it. The caller sets $wine (wine64) and exports
# WINEPREFIX; functions return non-zero with a line on stderr when something did not take.
#
#   wine_prefix_init [win7]
#                         makes $WINEPREFIX and sets it to Windows 10 before anything is installed
#                         (a fresh prefix says Windows 7, which Qt 6 no longer supports; Qt 6.4
#                         needs 10 1809, build 17763); with win7, to Windows 7, for the refusals
#   wine_setenv NAME VAL  sets NAME for every Windows process started from now on, and checks
#                         that one sees it. Wine does not hand QT_* variables from the Unix
#                         environment to Windows processes, so these go through HKCU\Environment,
#                         which Wine reads at each process start, as Windows does at log-on.
#   wine_unsetenv NAME    removes it again

wine_prefix_init() {
    local wineserver ver
    wineserver=$(dirname "$wine")/wineserver
    "$wine" wineboot --init >/dev/null 2>&1
    "$wineserver" -w
    [ -f "$WINEPREFIX/system.reg" ] || { echo "wineboot made no prefix in $WINEPREFIX" >&2; return 1; }
    "$wine" winecfg -v "${1:-win10}" >/dev/null 2>&1
    "$wineserver" -w
    ver=$("$wine" cmd /c ver 2>/dev/null | tr -d '\r')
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
    seen=$("$wine" cmd /c "echo [%$1%]" 2>/dev/null | tr -d '\r')
    [ "$seen" = "[$2]" ] || { echo "$1 does not reach Windows processes: they see $seen" >&2; return 1; }
}

wine_unsetenv() { # name
    "$wine" reg delete 'HKCU\Environment' /v "$1" /f >/dev/null 2>&1 || true
    local seen
    seen=$("$wine" cmd /c "echo [%$1%]" 2>/dev/null | tr -d '\r')
    [ "$seen" = "[%$1%]" ] || { echo "$1 is still set for Windows processes: $seen" >&2; return 1; }
}
