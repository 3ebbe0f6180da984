#!/bin/sh
# Rebuilds sample_contract.doc from its source with the installed office,
# using a throw-away profile so a running office is not disturbed.
set -e
here=$(cd "$(dirname "$0")" && pwd)
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
soffice -env:UserInstallation="file://$profile" --headless --norestore \
    --convert-to doc:"MS Word 97" --outdir "$here" "$here/sample_contract.fodt"
