#!/bin/sh
# Rebuilds resources/program/Инструкция.doc from manual.fodt with the
# installed LibreOffice (run after editing the manual's text).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
soffice -env:UserInstallation="file://$tmp/profile" --headless --convert-to doc --outdir "$tmp" "$here/manual.fodt"
mv "$tmp/manual.doc" "$here/../program/Инструкция.doc"
rm -rf "$tmp"
