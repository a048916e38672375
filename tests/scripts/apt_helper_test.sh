#!/usr/bin/env bash
# scripts/lib/apt.sh against fake dpkg-query, apt-get and sudo on PATH: which package states
# count as installed, and the wait for another package manager's lock.
#   apt_helper_test.sh REPO WORK
set -euo pipefail
repo=$1 work=$2
rm -rf "$work"
mkdir -p "$work/bin"
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# dpkg-query answers from $work/states (package<TAB>status); a package not listed is unknown.
cat >"$work/bin/dpkg-query" <<'FAKE'
#!/usr/bin/env bash
package=${!#}
status=$(awk -F'\t' -v p="$package" '$1 == p { print $2 }' "$FAKE_WORK/states")
[ -n "$status" ] || { echo "dpkg-query: no packages found matching $package" >&2; exit 1; }
printf '%s' "$status"
FAKE
# apt-get records what it is asked to install; while $work/lock exists, an install fails as
# apt does when dpkg's lock is held.
cat >"$work/bin/apt-get" <<'FAKE'
#!/usr/bin/env bash
case " $* " in
*" update "*) exit 0 ;;
*" --print-uris "*) exit 0 ;;
esac
if [ -e "$FAKE_WORK/lock" ]; then
    echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (unattended-upgr)" >&2
    exit 100
fi
for arg in "$@"; do
    case $arg in -* | install | *=*) ;; *) echo "$arg" >>"$FAKE_WORK/installed" ;; esac
done
FAKE
printf '#!/usr/bin/env bash\nexec "$@"\n' >"$work/bin/sudo"
chmod +x "$work/bin/"*
export FAKE_WORK=$work PATH="$work/bin:$PATH"

# Runs apt_install on PACKAGES with the wait limit LIMIT (seconds); its output in $work/out.
install() { # limit package...
    local limit=$1
    shift
    rm -f "$work/installed"
    (
        . "$repo/scripts/lib/apt.sh"
        apt_wait_limit=$limit
        apt_install check "$@"
    ) >"$work/out" 2>&1
}

# Which states count as installed: only dpkg's "install ok installed" does.
printf '%s\t%s\n' \
    present 'install ok installed' \
    half 'install reinstreq half-installed' \
    removed 'deinstall ok config-files' \
    unpacked 'install ok unpacked' >"$work/states"
install 900 present half removed unpacked absent || fail "apt_install failed: $(cat "$work/out")"
[ "$(tr '\n' ' ' <"$work/installed")" = "half removed unpacked absent " ] ||
    fail "installed $(tr '\n' ' ' <"$work/installed" 2>/dev/null), expected all but the installed one"
install 900 present || fail "apt_install failed with nothing to do: $(cat "$work/out")"
[ ! -e "$work/installed" ] || fail "apt-get ran although everything was installed"
[ ! -s "$work/out" ] || fail "nothing to install, yet it said: $(cat "$work/out")"

# A lock that another package manager releases after a while: waited for, and said.
touch "$work/lock"
(sleep 2 && rm -f "$work/lock") &
install 60 absent || fail "apt_install did not wait for the lock: $(cat "$work/out")"
wait
grep -q "waiting for another package manager to finish (held by process 4242" "$work/out" ||
    fail "the wait was not said: $(cat "$work/out")"
[ "$(cat "$work/installed")" = absent ] || fail "not installed after the wait"

# A lock never released: the wait ends at its limit, with apt's own words.
touch "$work/lock"
start=$SECONDS
if install 1 absent; then
    fail "apt_install succeeded although the lock was never released"
fi
[ $((SECONDS - start)) -lt 30 ] || fail "the wait went on past its limit ($((SECONDS - start)) s)"
grep -q "Could not get lock" "$work/out" || fail "apt's own output was not shown: $(cat "$work/out")"
grep -q "apt-get failed" "$work/out" || fail "the failure was not said: $(cat "$work/out")"
echo "ok: apt helper"
