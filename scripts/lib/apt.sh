# Sourced by the set-up scripts: installs the Debian packages given that are not installed yet.
#   apt_install WHO PACKAGE...
# apt's output goes to a log that is shown only when it fails. Another apt or dpkg (unattended
# upgrades on a new machine) is waited for, up to 15 minutes, and the wait is said.

apt_wait_limit=900

# The Debian release this machine runs (12, 13, ...); nothing on other systems.
debian_release() {
    (. /etc/os-release 2>/dev/null && [ "${ID:-}" = debian ] && echo "${VERSION_ID:-}") || true
}

apt_install() {
    local who=$1 p
    shift
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "$who: installing ${missing[*]} needs root: run it as root, or install sudo and add yourself to the sudo group" >&2
            return 1
        fi
        sudo=(sudo)
    fi
    # The lists are Debian 12's and 13's package names; elsewhere they may be missing or different.
    case "$(debian_release)" in
    12 | 13) ;;
    *) echo "$who: these are Debian 12's and 13's packages; this system is $(. /etc/os-release 2>/dev/null && echo "${PRETTY_NAME:-unknown}"), so some may be missing" >&2 ;;
    esac
    echo "$who: installing ${missing[*]}"
    local log
    log=$(mktemp)
    echo "$who: updating the package lists"
    if ! _apt_locked "$who" "$log" "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -qq update; then
        _apt_failed "$who" "$log"
        return 1
    fi
    # What it comes to, with what they pull in: a new machine takes minutes, which are said.
    local count=0 megabytes=0
    read -r count megabytes < <(apt-get -qq --print-uris install -y --no-install-recommends "${missing[@]}" 2>/dev/null |
        awk '/^\x27/ { n++; bytes += $3 } END { printf "%d %d\n", n, (bytes + 524288) / 1048576 }') || true
    [ "$count" -gt 0 ] &&
        echo "$who: $count packages to install ($megabytes MB to download); on a new machine that takes up to $(( (count * 7 / 10 + 59) / 60 )) min"
    if ! _apt_locked "$who" "$log" "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get -qq -o APT::Status-Fd=1 install -y --no-install-recommends "${missing[@]}"; then
        _apt_failed "$who" "$log"
        return 1
    fi
    rm -f "$log"
}

_apt_failed() {
    cat "$2" >&2
    rm -f "$2"
    echo "$1: apt-get failed (its output is above)" >&2
}

# Says every quarter of the download and of the installation, from the status lines apt writes
# with APT::Status-Fd; everything else it reads goes to the log.
_apt_progress() {
    local who=$1 log=$2 line kind percent downloaded=0 installed=0
    while IFS= read -r line; do
        kind=${line%%:*}
        case "$kind" in
        dlstatus | pmstatus)
            percent=${line#*:*:}
            percent=${percent%%[.:]*}
            percent=$((percent / 25 * 25))
            if [ "$kind" = dlstatus ] && [ "$percent" -gt "$downloaded" ]; then
                downloaded=$percent
                echo "$who: downloaded $percent %"
            elif [ "$kind" = pmstatus ] && [ "$percent" -gt "$installed" ]; then
                installed=$percent
                echo "$who: installed $percent %"
            fi
            ;;
        *) printf '%s\n' "$line" >>"$log" ;;
        esac
    done
}

# Runs an apt-get command, again every few seconds while another process holds apt's or dpkg's
# lock, up to the limit. apt's own DPkg::Lock::Timeout waits for dpkg's lock only: apt-get
# update's lock on the package lists has no wait, and one loop serves both. Its output goes to
# the log, but for the progress it reports, which is said.
_apt_locked() {
    local who=$1 log=$2 start=$SECONDS said="" attempt status
    shift 2
    attempt=$(mktemp)
    while :; do
        : >"$attempt"
        "$@" 2>&1 | _apt_progress "$who" "$attempt" && status=0 || status=${PIPESTATUS[0]}
        cat "$attempt" >>"$log"
        if [ "$status" -eq 0 ]; then
            rm -f "$attempt"
            return 0
        fi
        if ! grep -q 'Could not get lock' "$attempt" || [ $((SECONDS - start)) -ge "$apt_wait_limit" ]; then
            rm -f "$attempt"
            return 1
        fi
        if [ -z "$said" ]; then
            echo "$who: waiting for another package manager to finish ($(grep -m1 -o 'held by process.*' "$attempt" || echo 'it holds the lock')), up to $((apt_wait_limit / 60)) minutes"
            said=1
        fi
        sleep 5
    done
}
