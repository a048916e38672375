# shellcheck shell=bash
# Sourced by the set-up scripts: where the workplace's shared folder (the Windows Qt's source
# archives and prebuilt archive) is.

# Prints the shared folder for the checkout REPO: the one next to it, or, for a local clone made
# elsewhere, the one next to the repository it was cloned from; where neither has one, the
# checkout's (which is not there).
shared_folder() { # repo
    local repo=$1 dir origin
    dir="$(cd "$repo/.." && pwd)/shared"
    origin=$(git -C "$repo" config --get remote.origin.url 2>/dev/null || true)
    if [ ! -d "$dir" ] && [ -n "$origin" ] && [ -d "$origin/../shared" ]; then
        dir="$(cd "$origin/.." && pwd)/shared"
    fi
    echo "$dir"
}

# Sets shared_dir (shared_folder REPO) and the folders the Windows Qt is taken from, in it unless
# the variables point elsewhere: sources, its source archives and their SHA256SUMS
# (PLENVIK_THIRD_PARTY), and prebuilt, its prebuilt archive (PLENVIK_WIN_QT_PREBUILT).
# shellcheck disable=SC2034 # the caller's variables
windows_qt_inputs() { # repo
    shared_dir=$(shared_folder "$1")
    sources="${PLENVIK_THIRD_PARTY:-$shared_dir/third-party}"
    prebuilt="${PLENVIK_WIN_QT_PREBUILT:-$shared_dir/prebuilt}"
}
