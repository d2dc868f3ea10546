#!/bin/sh
# Renders the application icon resources/icons/oblu-lang-editor.svg into the
# hicolor PNG sizes the desktop menus and window title bars pick from
# (resources/icons/hicolor/<size>x<size>/apps/oblu-lang-editor.png). The PNGs
# are committed; run this after changing the SVG.
# Needs rsvg-convert (Debian package librsvg2-bin) and optipng if present.
set -eu
cd "$(dirname "$0")/../resources/icons"

if ! command -v rsvg-convert >/dev/null 2>&1; then
    echo "make-app-icons: rsvg-convert not found (apt-get install librsvg2-bin)" >&2
    exit 2
fi

for size in 16 22 24 32 48 64 128 256; do
    folder="hicolor/${size}x${size}/apps"
    mkdir -p "$folder"
    rsvg-convert --width "$size" --height "$size" --format png \
        --output "$folder/oblu-lang-editor.png" oblu-lang-editor.svg
    if command -v optipng >/dev/null 2>&1; then
        optipng -quiet -o7 -strip all "$folder/oblu-lang-editor.png"
    fi
done
