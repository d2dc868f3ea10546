#!/bin/sh
# Installs every Debian package needed to build, run, test and benchmark the
# editor. Safe to run twice: apt-get skips what is already installed.
set -eu

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi

PACKAGES="
    build-essential cmake ninja-build pkg-config ccache
    qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
    libqt6sql6-sqlite
    libgl-dev libxkbcommon-dev
    libicu-dev libpugixml-dev libhunspell-dev
    hunspell-en-us hunspell-de-de
    libgtest-dev libgmock-dev libbenchmark-dev
    clang clang-format clang-tidy libclang-rt-dev
    xvfb xauth
    appstream desktop-file-utils file lintian
    aapt translate-toolkit python3-lxml gettext
    libxml2-utils php-symfony-translation
"

# Only ask the package lists when something is missing, so a second run is
# quick and works without network.
missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -n "$missing" ]; then
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update
    # shellcheck disable=SC2086
    $SUDO apt-get install -y --no-install-recommends $missing
fi
