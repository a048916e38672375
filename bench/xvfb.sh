# Sourced by the benchmarks: start_xvfb WORK starts an X server of our own and sets `display` and
# `xvfb_pid`. Nothing else draws on it, no window manager, a plain black root. A random high
# number, since other X servers on the machine sit on the low ones, and one holding a display's
# abstract socket would take our clients. No reset when the last client leaves: a server resetting
# between two runs refuses the next one's connection.
start_xvfb() { # work-dir
    display=""
    xvfb_pid=""
    local n
    for _ in $(seq 5); do
        n=$((200 + RANDOM % 29800))
        [ -e "/tmp/.X$n-lock" ] && continue
        grep -q "@/tmp/.X11-unix/X$n\$" /proc/net/unix && continue
        Xvfb ":$n" -screen 0 1920x1080x24 -br -noreset -nolisten tcp 2>"$1/xvfb.log" &
        xvfb_pid=$!
        for _ in $(seq 100); do [ -S "/tmp/.X11-unix/X$n" ] && break; kill -0 "$xvfb_pid" 2>/dev/null || break; sleep 0.05; done
        if [ -S "/tmp/.X11-unix/X$n" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
            display=":$n"
            return 0
        fi
        kill "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=""
    done
    cat "$1/xvfb.log" >&2
    echo "bench: Xvfb did not start" >&2
    return 1
}

# The median of the numbers on standard input, one per line.
median() {
    sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
