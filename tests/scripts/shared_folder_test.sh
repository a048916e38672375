#!/usr/bin/env bash
# scripts/lib/shared.sh against checkouts and local clones in temporary folders: where the
# workplace's shared folder is taken from, and the variables that move the Windows Qt's inputs.
#   shared_folder_test.sh REPO WORK
set -euo pipefail
repo=$1 work=$2
rm -rf "$work"
mkdir -p "$work/home"
work=$(cd "$work" && pwd)
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# git without this machine's or this user's settings, which could rewrite the addresses.
export HOME="$work/home" GIT_CONFIG_NOSYSTEM=1
unset PLENVIK_THIRD_PARTY PLENVIK_WIN_QT_PREBUILT
git_repo() { # folder: a repository with one commit
    git init -q "$1"
    git -C "$1" -c user.name=test -c user.email=test@example.invalid commit -q --allow-empty -m first
}

# Makes the folders of LAYOUT in the current folder and prints the checkout's path in it.
#   beside     ws/checkout with ws/shared next to it
#   clone      elsewhere/clone, cloned from ws/main, which has ws/shared next to it
#   relative   the same, cloned by a relative path (its origin then reads elsewhere/../ws/main)
#   both       the clone with elsewhere/shared of its own, and ws/shared next to its origin
#   none       the clone, and no shared folder anywhere
#   remote     ws/checkout whose origin is a remote address, no shared folder anywhere
layout() {
    case $1 in
    beside)
        git_repo ws/checkout
        mkdir ws/shared
        echo ws/checkout
        ;;
    clone | relative | both | none)
        git_repo ws/main
        [ "$1" = none ] || mkdir ws/shared
        [ "$1" != both ] || mkdir -p elsewhere/shared
        mkdir -p elsewhere
        if [ "$1" = relative ]; then
            (cd elsewhere && git clone -q ../ws/main clone)
        else
            git clone -q "$PWD/ws/main" elsewhere/clone
        fi
        echo elsewhere/clone
        ;;
    remote)
        git_repo ws/checkout
        git -C ws/checkout remote add origin https://example.invalid/plenvik.git
        echo ws/checkout
        ;;
    *) fail "no layout $1" ;;
    esac
}

# case | layout | PLENVIK_THIRD_PARTY | PLENVIK_WIN_QT_PREBUILT | shared folder | sources | prebuilt
# A relative path expected is in the case's folder; the variables' values are taken as they are.
cases=(
    "shared next to the checkout|beside|||ws/shared|ws/shared/third-party|ws/shared/prebuilt"
    "a clone elsewhere takes its origin's|clone|||ws/shared|ws/shared/third-party|ws/shared/prebuilt"
    "a clone by a relative path takes its origin's|relative|||ws/shared|ws/shared/third-party|ws/shared/prebuilt"
    "a clone with one of its own keeps it|both|||elsewhere/shared|elsewhere/shared/third-party|elsewhere/shared/prebuilt"
    "the variables move both, next to the checkout|beside|/srv/archives|/srv/prebuilt|ws/shared|/srv/archives|/srv/prebuilt"
    "the variables move both, next to the origin|clone|/srv/archives|/srv/prebuilt|ws/shared|/srv/archives|/srv/prebuilt"
    "one variable moves only its own|clone||/srv/prebuilt|ws/shared|ws/shared/third-party|/srv/prebuilt"
    "neither has one: the checkout's, not there|none|||elsewhere/shared|elsewhere/shared/third-party|elsewhere/shared/prebuilt"
    "a remote origin is not looked in|remote|||ws/shared|ws/shared/third-party|ws/shared/prebuilt"
    "the variables move both where there is none|none|/srv/archives|/srv/prebuilt|elsewhere/shared|/srv/archives|/srv/prebuilt"
)
n=0
for case in "${cases[@]}"; do
    IFS='|' read -r what kind third_party prebuilt_var want_shared want_sources want_prebuilt <<<"$case"
    n=$((n + 1))
    dir="$work/$n"
    mkdir "$dir"
    checkout=$(cd "$dir" && layout "$kind")
    # Relative expectations are in the case's folder; the lookup runs from somewhere else.
    expected=""
    for path in "$want_shared" "$want_sources" "$want_prebuilt"; do
        case $path in /*) ;; *) path="$dir/$path" ;; esac
        expected+="$path|"
    done
    got=$(
        cd "$work/home"
        [ -z "$third_party" ] || export PLENVIK_THIRD_PARTY="$third_party"
        [ -z "$prebuilt_var" ] || export PLENVIK_WIN_QT_PREBUILT="$prebuilt_var"
        . "$repo/scripts/lib/shared.sh"
        windows_qt_inputs "$dir/$checkout"
        printf '%s|%s|%s|' "$shared_dir" "$sources" "$prebuilt"
    )
    [ "$got" = "$expected" ] ||
        fail "$what: shared folder, sources and prebuilt were ${got//|/ }, expected ${expected//|/ }"
done
echo "ok: shared folder"
