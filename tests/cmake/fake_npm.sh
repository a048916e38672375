#!/usr/bin/env bash
# Stands in for npm where the fetch is tested, so nothing reaches a registry. Each call is recorded
# in $FAKE_NPM_LOG as a line "working folder|arguments|SHA-256 of ./package-lock.json". "npm ci"
# refuses as npm does without package.json and package-lock.json, and otherwise writes what npm
# would: node_modules anew, with a folder holding a package.json for each package the lock lists.
# With FAKE_NPM_FAIL set it fails as npm does when it refuses a lock, before node_modules is touched.
set -euo pipefail
lock_sum=$(sha256sum package-lock.json 2>/dev/null | cut -d' ' -f1 || true)
echo "$PWD|$*|$lock_sum" >>"$FAKE_NPM_LOG"
usage_error() {
    echo "npm ERR! code EUSAGE" >&2
    echo "npm ERR! $*" >&2
    exit 1
}
[ "${1:-}" = ci ] || usage_error "this fake knows only npm ci"
[ -z "${FAKE_NPM_FAIL:-}" ] || usage_error "package.json and package-lock.json are not in sync"
{ [ -f package.json ] && [ -f package-lock.json ]; } || usage_error "npm ci needs package.json and package-lock.json"
rm -rf node_modules
sed -n 's|^ *"node_modules/\([^"]*\)": *{.*|\1|p' package-lock.json | while read -r name; do
    mkdir -p "node_modules/$name"
    printf '{ "name": "%s" }\n' "$name" >"node_modules/$name/package.json"
done
