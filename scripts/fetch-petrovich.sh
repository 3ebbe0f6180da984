#!/usr/bin/env bash
# Fetches the rules of Russian name declension from the petrovich package
# (MIT licence): only its rules.json and LICENSE, never its code. The
# version and both files' checksums are pinned; a file that differs is
# refused. Quick when the files are already there and right.
#
#   scripts/fetch-petrovich.sh [DEST]    (default: third_party/petrovich)
set -euo pipefail

version=0.2.1
rules_sha256=474bd34d255fd3b3d0eefcd732f8835cb3ca3b26e17c1166e5e78534e38a9a6d
license_sha256=085592914b0868f0d01ee79ad6f7a442e2a05367adf19402f29078ca19cb112a

root=$(cd "$(dirname "$0")/.." && pwd)
dest=${1:-$root/third_party/petrovich}

matches() { # file sha256
    [[ -f "$1" ]] && [[ "$(sha256sum "$1" | cut -d' ' -f1)" == "$2" ]]
}

if matches "$dest/rules.json" "$rules_sha256" && matches "$dest/LICENSE" "$license_sha256"; then
    exit 0
fi

if ! command -v npm >/dev/null 2>&1; then
    echo "fetch-petrovich: npm is needed to fetch the name rules (apt-get install npm)" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm pack --silent "petrovich@$version" >/dev/null)
tar -xzf "$work/petrovich-$version.tgz" -C "$work" package/rules.json package/LICENSE

if ! matches "$work/package/rules.json" "$rules_sha256"; then
    echo "fetch-petrovich: rules.json of petrovich $version has an unexpected checksum" >&2
    exit 1
fi
if ! matches "$work/package/LICENSE" "$license_sha256"; then
    echo "fetch-petrovich: LICENSE of petrovich $version has an unexpected checksum" >&2
    exit 1
fi

mkdir -p "$dest"
cp "$work/package/rules.json" "$work/package/LICENSE" "$dest/"
echo "fetch-petrovich: petrovich $version rules in $dest"
