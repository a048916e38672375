#!/usr/bin/env bash
# Drives tst_win32_shell.exe under Wine against a prefix of its own.
#   wine_shell_test.sh setup|associated|delegated|unassociated|run|cleanup WORKDIR [EXE ARGS...]
# setup creates the prefix once per run (that takes Wine a while); the cases reuse it.
set -euo pipefail

source "$(dirname "$0")/../support/wine.sh"
wine_driver "$1" "$2"
shift 2
# Wine's browser bridge hands https addresses to the host's xdg-open: ours hands them straight to
# the fake browser, which records them (no display here, which the real xdg-open would want).
export PATH="$work/bin:$PATH"
opened="$work/opened"

# The bridge starts xdg-open asynchronously.
openings_reached() { [ -f "$opened" ] && [ "$(wc -l <"$opened")" -ge "$1" ]; }

case $step in
setup)
    rm -rf "$work"
    mkdir -p "$work/bin"
    # shellcheck disable=SC2154 # fake_desktop.sh's, which wine.sh sources
    printf '#!/bin/sh\nexec "%s" "%s" "$@"\n' "$fake_desktop_support/fake_browser" "$opened" >"$work/bin/xdg-open"
    chmod +x "$work/bin/xdg-open"
    wine_prefix_init || fail "no Windows 10 prefix"
    wine_reg_has 'HKEY_CLASSES_ROOT\https\shell\open\command' ||
        fail "the fresh prefix has no https association"
    ;;
associated)
    exe=$1
    shift
    rm -f "$opened"
    "$wine" "$exe" associated "$@"
    wait_until 10 openings_reached $# || fail "xdg-open was called $(cat "$opened" 2>/dev/null | wc -l) times, want $#"
    sleep 1 # a late extra call would show up here
    # Wine's bridge canonicalises an empty path to "/", as browsers do; nothing else may change.
    expected=()
    for url in "$@"; do
        [[ $url =~ ^https://[^/]+$ ]] && url="$url/"
        expected+=("$url")
    done
    diff <(printf '%s\n' "${expected[@]}" | sort) <(opened "$work" | sort) ||
        fail "xdg-open did not receive exactly the addresses"
    ;;
delegated)
    # A handler registered the way packaged browsers are: a COM verb, no command line. Once for a
    # scheme of its own, once with https itself re-registered that way. Then https with an empty
    # DelegateExecute and still no command, and https with an empty command: neither names a
    # handler, so neither can open.
    exe=$1
    key='HKEY_CLASSES_ROOT\plenvik-delegated'
    "$wine" reg add "$key" /v "URL Protocol" /d "" /f >/dev/null 2>&1 || fail "could not register the scheme"
    "$wine" reg add "$key\shell\open\command" /v DelegateExecute /d "{00000000-0000-0000-0000-0000000000a1}" /f \
        >/dev/null 2>&1 || fail "could not register the handler"
    "$wine" "$exe" delegated plenvik-delegated
    https='HKEY_CLASSES_ROOT\https\shell\open\command'
    "$wine" reg export "$https" "$work/https-command.reg" /y >/dev/null 2>&1 || fail "could not save the https command"
    "$wine" reg delete "$https" /f >/dev/null 2>&1 || fail "could not remove the https command"
    "$wine" reg add "$https" /v DelegateExecute /d "{00000000-0000-0000-0000-0000000000a1}" /f >/dev/null 2>&1 ||
        fail "could not register https with DelegateExecute"
    status=0
    "$wine" "$exe" delegated https || status=$?
    "$wine" reg add "$https" /v DelegateExecute /d "" /f >/dev/null 2>&1 || fail "could not empty DelegateExecute"
    "$wine" "$exe" unhandled https || status=$?
    "$wine" reg delete "$https" /f >/dev/null 2>&1
    "$wine" reg add "$https" /ve /d "" /f >/dev/null 2>&1 || fail "could not register an empty https command"
    "$wine" "$exe" unhandled https || status=$?
    "$wine" reg delete "$https" /f >/dev/null 2>&1
    "$wine" reg import "$work/https-command.reg" >/dev/null 2>&1 || fail "could not restore the https command"
    [ -n "$(wine_reg_value "$https" @)" ] || fail "the https command did not come back"
    exit $status
    ;;
unassociated)
    exe=$1
    shift
    "$wine" reg delete 'HKEY_CLASSES_ROOT\https' /f >/dev/null 2>&1 || fail "could not remove the association"
    rm -f "$opened"
    "$wine" "$exe" unassociated "$@"
    sleep 2 # give a wrongly started bridge time to call xdg-open
    [ ! -e "$opened" ] || fail "something was opened: $(opened "$work")"
    ;;
run)
    "$wine" "$@"
    ;;
cleanup)
    wine_stop
    rm -rf "$work"
    ;;
*)
    fail "unknown step $step"
    ;;
esac
