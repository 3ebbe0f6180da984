#!/usr/bin/env bash
# Installs the Debian 12 packages Сепрана needs to build, run and test.
# Idempotent and quick when everything is present. Run as root (or via sudo).
set -euo pipefail

packages=(
    build-essential cmake pkg-config ccache
    qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql qt6-qpa-plugins qt6-translations-l10n
    libsqlite3-dev libsodium-dev sqlite3 zlib1g-dev
    postgresql libpq-dev
    libreoffice-writer libreoffice-gtk3 libreoffice-dev libreoffice-l10n-ru hunspell-ru
    cups printer-driver-cups-pdf poppler-utils unzip
    xvfb xauth matchbox-window-manager fonts-dejavu-core xdotool xdg-utils
    # Metric twins of the fonts Word templates name (Times New Roman, Arial,
    # Calibri, Cambria): a document keeps its lines and pages on any machine.
    fonts-liberation2 fonts-crosextra-carlito fonts-crosextra-caladea
    desktop-file-utils librsvg2-bin dpkg-dev fakeroot
)
# npm fetches the name declension rules below; a machine whose Node.js
# brings its own npm keeps it.
command -v npm >/dev/null 2>&1 || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
if [[ ${#missing[@]} -gt 0 ]]; then
    SUDO=""
    if [[ $(id -u) -ne 0 ]]; then
        SUDO="sudo"
    fi
    echo "Installing: ${missing[*]}"
    $SUDO apt-get update -q
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q "${missing[@]}"
fi

# The rules the program declines signatories' names by (data, not code).
"$(dirname "$0")/fetch-petrovich.sh"
