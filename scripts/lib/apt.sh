# Sourced by the set-up scripts: installs the Debian packages given that are not installed yet.
#   apt_install WHO PACKAGE...
# apt's output goes to a log that is shown only when it fails. Another apt or dpkg (unattended
# upgrades on a new machine) is waited for, up to 15 minutes, and the wait is said.

apt_wait_limit=900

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
    # The lists are Debian 12's package names; elsewhere they may be missing or different.
    if ! grep -qsx 'VERSION_ID="12"' /etc/os-release || ! grep -qsx 'ID=debian' /etc/os-release; then
        echo "$who: these are Debian 12's packages; this system is $(. /etc/os-release 2>/dev/null && echo "${PRETTY_NAME:-unknown}"), so some may be missing" >&2
    fi
    echo "$who: installing ${missing[*]}"
    local log
    log=$(mktemp)
    if ! _apt_locked "$who" "$log" "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -qq update ||
        ! _apt_locked "$who" "$log" "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
            apt-get -qq install -y --no-install-recommends "${missing[@]}"; then
        cat "$log" >&2
        rm -f "$log"
        echo "$who: apt-get failed (its output is above)" >&2
        return 1
    fi
    rm -f "$log"
}

# Runs an apt-get command, again every few seconds while another process holds apt's or dpkg's
# lock (apt-get update has no lock timeout of its own), up to the limit.
_apt_locked() {
    local who=$1 log=$2 start=$SECONDS said="" out
    shift 2
    while :; do
        if out=$("$@" 2>&1); then
            printf '%s\n' "$out" >>"$log"
            return 0
        fi
        printf '%s\n' "$out" >>"$log"
        grep -q 'Could not get lock' <<<"$out" && [ $((SECONDS - start)) -lt "$apt_wait_limit" ] || return 1
        if [ -z "$said" ]; then
            echo "$who: waiting for another package manager to finish ($(grep -m1 -o 'held by process.*' <<<"$out" || echo 'it holds the lock')), up to $((apt_wait_limit / 60)) minutes"
            said=1
        fi
        sleep 5
    done
}
