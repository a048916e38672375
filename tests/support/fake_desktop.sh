# Sourced by the shell tests and the benchmarks (tests/app/atspi_client.py runs it through bash):
# an X display of our own, and a private desktop whose default browser is tests/support/fake_browser.
#
#   start_xvfb WORK    starts Xvfb; exports DISPLAY, sets xvfb_pid, and writes WORK/display and
#                      WORK/xvfb.pid for steps that run as processes of their own
#   fake_desktop WORK  private XDG folders under WORK/xdg (made once, exported every time) in which
#                      the fake browser opens http and https: the system's applications are hidden,
#                      its MIME database and GLib's schemas stay visible. Also writes WORK/desktop.env
#                      (NAME=VALUE lines) and leaves a private XDG_RUNTIME_DIR. The browser appends
#                      a line to WORK/opened each time it starts: the time, a space, the address.
#   opened WORK        the addresses the browser was given, one per line
#   opened_times WORK  the times it started (seconds since the epoch), one per line
#
# Nothing else draws on the display: no window manager, a plain black root. Its number is a
# random high one, since other X servers on the machine sit on the low ones, and one holding a
# display's abstract socket would take our clients.

fake_desktop_support=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

start_xvfb() { # work-dir
    local n
    xvfb_pid=""
    rm -f "$1/display" "$1/xvfb.pid"
    for _ in $(seq 5); do
        n=$((200 + RANDOM % 29800))
        [ -e "/tmp/.X$n-lock" ] && continue
        grep -q "@/tmp/.X11-unix/X$n\$" /proc/net/unix && continue
        # A session of its own, so that it outlives the step that started it; no reset when the
        # last client goes, which would turn away the next one for a moment (bench/measure starts
        # one program right after another).
        setsid Xvfb ":$n" -screen 0 1920x1080x24 -br -noreset -nolisten tcp </dev/null >"$1/xvfb.log" 2>&1 &
        xvfb_pid=$!
        for _ in $(seq 100); do
            [ -S "/tmp/.X11-unix/X$n" ] && break
            kill -0 "$xvfb_pid" 2>/dev/null || break
            sleep 0.05
        done
        if [ -S "/tmp/.X11-unix/X$n" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
            export DISPLAY=":$n"
            echo "$DISPLAY" >"$1/display"
            echo "$xvfb_pid" >"$1/xvfb.pid"
            return 0
        fi
        kill "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=""
    done
    cat "$1/xvfb.log" >&2
    echo "Xvfb did not start" >&2
    return 1
}

fake_desktop() { # work-dir
    local xdg="$1/xdg"
    if [ ! -d "$xdg" ]; then
        # Exec= takes the paths as they are: xdg-open's own reading of a desktop entry (what Wine's
        # browser bridge goes through) knows no quoting.
        case "$fake_desktop_support$1" in
        *[[:space:]\"\'\\]*)
            echo "fake_desktop: no spaces, quotes or backslashes in $fake_desktop_support or $1, please" >&2
            return 1
            ;;
        esac
        mkdir -p "$xdg/data/applications" "$xdg/config" "$xdg/config-dirs" "$xdg/system"
        mkdir -m 700 "$xdg/runtime"
        ln -s /usr/share/mime "$xdg/system/mime"
        ln -s /usr/share/glib-2.0 "$xdg/system/glib-2.0"
        printf '[Desktop Entry]\nType=Application\nName=Fake browser\nExec=%s %s %%u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\nNoDisplay=true\n' \
            "$fake_desktop_support/fake_browser" "$1/opened" >"$xdg/data/applications/fake-browser.desktop"
        printf '[Default Applications]\nx-scheme-handler/https=fake-browser.desktop\nx-scheme-handler/http=fake-browser.desktop\n' \
            >"$xdg/config/mimeapps.list"
        printf '%s\n' "XDG_DATA_HOME=$xdg/data" "XDG_CONFIG_HOME=$xdg/config" "XDG_DATA_DIRS=$xdg/system" \
            "XDG_CONFIG_DIRS=$xdg/config-dirs" "XDG_RUNTIME_DIR=$xdg/runtime" >"$1/desktop.env"
    fi
    local line
    while IFS= read -r line; do export "${line?}"; done <"$1/desktop.env"
    # No desktop-specific handlers or lists.
    unset BROWSER XDG_CURRENT_DESKTOP DESKTOP_SESSION
}

opened() { # work-dir
    if [ -f "$1/opened" ]; then cut -d' ' -f2- "$1/opened"; fi
}

opened_times() { # work-dir
    if [ -f "$1/opened" ]; then cut -d' ' -f1 "$1/opened"; fi
}
